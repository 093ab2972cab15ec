# pp_version: build_version.h with the project's version and the commit it was built from. The
# header is written again at every build (only when its text changes), so a new commit shows
# without a new configure.
set(PP_VERSION_DIR ${CMAKE_BINARY_DIR}/generated)
add_custom_target(pp_version_header
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUT=${PP_VERSION_DIR}/build_version.h
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/write_version.cmake
  BYPRODUCTS ${PP_VERSION_DIR}/build_version.h
  COMMENT "Version header"
  VERBATIM)
add_library(pp_version INTERFACE)
target_include_directories(pp_version INTERFACE ${PP_VERSION_DIR})
add_dependencies(pp_version pp_version_header)
