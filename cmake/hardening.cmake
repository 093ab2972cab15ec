# The programs we ship (the release build, which make package installs) are built with the
# hardening Debian expects of its binaries: fortified libc calls, stack protector and
# stack-clash protection, control-flow protection where the target has it, position-independent
# executables and read-only relocations bound at start-up. Debug and sanitizer builds leave them
# out: fortification needs optimisation and conflicts with AddressSanitizer's own checks.
# PP_HARDEN=OFF builds a release without them, to measure what they cost (bench/engine).
option(PP_HARDEN "Harden the release build's programs" ON)
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

if(PP_HARDEN AND CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT PP_SANITIZE)
  add_compile_definitions(_FORTIFY_SOURCE=2)
  add_compile_options(-fstack-protector-strong)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "PP_HAS${flag}" var)
    check_cxx_compiler_flag(${flag} ${var})
    if(${var})
      add_compile_options(${flag})
    endif()
  endforeach()
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
