# Third-party libraries of the browser build, compiled here from the Debian sources that
# scripts/web-sources.sh unpacked into PP_WEB_SOURCES. They take the target names the native
# build gets from find_package, so the modules link them the same way.
if(NOT PP_WEB_SOURCES OR NOT EXISTS ${PP_WEB_SOURCES}/box2d/CMakeLists.txt)
  message(FATAL_ERROR "PP_WEB_SOURCES must name the folder scripts/web-sources.sh filled")
endif()

set(BOX2D_BUILD_UNIT_TESTS OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_TESTBED OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_DOCS OFF CACHE BOOL "" FORCE)
add_subdirectory(${PP_WEB_SOURCES}/box2d ${CMAKE_BINARY_DIR}/third_party/box2d EXCLUDE_FROM_ALL)
target_compile_options(box2d PRIVATE -w)  # not our code: its warnings are not ours to fix
add_library(box2d::box2d ALIAS box2d)

add_library(pp_web_json INTERFACE)
target_include_directories(pp_web_json SYSTEM INTERFACE ${PP_WEB_SOURCES}/nlohmann-json3/single_include)
add_library(nlohmann_json::nlohmann_json ALIAS pp_web_json)

# The stb implementations, which Debian ships compiled in libstb.so on the desktop.
add_library(pp_web_stb STATIC ${CMAKE_SOURCE_DIR}/src/platform/image/web_stb_implementation.c)
target_include_directories(pp_web_stb SYSTEM PUBLIC ${PP_WEB_SOURCES}/libstb)
target_compile_options(pp_web_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS pp_web_stb)

# utf8proc is one C file (its tables included) with one header.
add_library(pp_web_utf8proc STATIC ${PP_WEB_SOURCES}/utf8proc/utf8proc.c)
target_include_directories(pp_web_utf8proc SYSTEM PUBLIC ${PP_WEB_SOURCES}/utf8proc)
target_compile_definitions(pp_web_utf8proc PUBLIC UTF8PROC_STATIC)
target_compile_options(pp_web_utf8proc PRIVATE -w)
add_library(PkgConfig::UTF8PROC ALIAS pp_web_utf8proc)

# One thread in the browser: the modules that link the thread library need nothing more.
add_library(Threads::Threads INTERFACE IMPORTED)

# Standard headers this emscripten's libc++ lacks.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web_include)
# They are the standard's types under their older names, which this compiler warns of.
add_compile_options(-Wno-deprecated-experimental-coroutine)
