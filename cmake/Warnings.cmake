# quillmere_warnings(target): the project's warning set for one target.
function(quillmere_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wformat=2 -Wno-unused-parameter)
endfunction()
