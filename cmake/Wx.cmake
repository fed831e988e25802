# Two imported targets from wx-config: wx::base (wxBase only) for the libraries that must run without a
# display, and wx::gui for the editor's windows. wx-config's -DwxUSE_GUI=0 is not part of wx::base: it
# is set privately on the no-GUI libraries (quillmere_library NO_GUI), so that the layers above them
# still compile with the full toolkit.
find_program(WX_CONFIG NAMES wx-config REQUIRED)

function(quillmere_wx_target name libs)
  execute_process(COMMAND ${WX_CONFIG} --cxxflags ${libs} OUTPUT_VARIABLE cflags OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${WX_CONFIG} --libs ${libs} OUTPUT_VARIABLE ldflags OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(cflags UNIX_COMMAND "${cflags}")
  separate_arguments(ldflags UNIX_COMMAND "${ldflags}")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(incs "")
  set(opts "")
  foreach(f IN LISTS cflags)
    if(f MATCHES "^-I(.*)")
      list(APPEND incs "${CMAKE_MATCH_1}")
    elseif(NOT f STREQUAL "-DwxUSE_GUI=0")
      list(APPEND opts "${f}")
    endif()
  endforeach()
  # System includes keep wx's own warnings out of ours.
  set_target_properties(${name} PROPERTIES
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${incs}"
    INTERFACE_INCLUDE_DIRECTORIES "${incs}"
    INTERFACE_COMPILE_OPTIONS "${opts}"
    INTERFACE_LINK_LIBRARIES "${ldflags}")
endfunction()

quillmere_wx_target(wx_base "base")
quillmere_wx_target(wx_gui "std")
add_library(wx::base ALIAS wx_base)
add_library(wx::gui ALIAS wx_gui)

# quillmere_library(name [NO_GUI] [DEPS ...] [EXCLUDE file ...]): a static library of every source in the
# calling folder except the files EXCLUDE names (a program's own entry, for one). NO_GUI compiles it with
# wxUSE_GUI=0, so a GUI class there is a compile error.
function(quillmere_library name)
  cmake_parse_arguments(L "NO_GUI" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(f IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(srcs)
    add_library(${name} STATIC ${srcs} ${hdrs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
    if(L_NO_GUI)
      target_compile_definitions(${name} PRIVATE wxUSE_GUI=0)
    endif()
    quillmere_warnings(${name})
  else()
    # A layer with headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()
