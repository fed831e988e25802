# With QUILLMERE_SANITIZE every target is built and linked with ASan and UBSan, and any report
# ends the process with a failure so that a test cannot pass over it.
if(QUILLMERE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
