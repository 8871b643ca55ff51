# Adds the sanitizer flags named in TORVIK_SANITIZE to every target.
if(TORVIK_SANITIZE)
  set(_san_flags -fsanitize=${TORVIK_SANITIZE} -fno-omit-frame-pointer)
  if(TORVIK_SANITIZE MATCHES "undefined")
    list(APPEND _san_flags -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${_san_flags})
  add_link_options(${_san_flags})
endif()
