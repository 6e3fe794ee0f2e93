# The web build's libraries, under the emscripten toolchain. scripts/web-deps builds them into
# build/web-deps/prefix from Debian's source packages; scripts/web passes that folder as
# EMBER_WEB_PREFIX. They are static libraries, named here as the desktop build names the
# shared ones, so the modules link the same targets on both.
set(EMBER_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
  "The web build's libraries (scripts/web-deps)")
list(APPEND CMAKE_PREFIX_PATH "${EMBER_WEB_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH "${EMBER_WEB_PREFIX}")

# Our SDL2, not the package file of emscripten's own SDL2 port (which would download it).
find_package(SDL2 CONFIG REQUIRED PATHS "${EMBER_WEB_PREFIX}/lib/cmake/SDL2" NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH)
# SDL2_image reads PNG with its own loader (stb_image), yet its package file asks for libpng
# whenever PNG is on; an empty target answers it.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)

foreach(_pair "SDL2::SDL2;SDL2::SDL2-static" "SDL2_image::SDL2_image;SDL2_image::SDL2_image-static"
    "SDL2_ttf::SDL2_ttf;SDL2_ttf::SDL2_ttf-static")
  list(GET _pair 0 _name)
  list(GET _pair 1 _static)
  if(NOT TARGET ${_name})
    add_library(${_name} ALIAS ${_static})
  endif()
endforeach()

# Header-only: the Debian packages' headers, copied beside the libraries.
foreach(_name nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${_name} INTERFACE IMPORTED)
  set_target_properties(${_name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
    "${EMBER_WEB_PREFIX}/include")
endforeach()

# C++ exceptions are caught (the data readers and the command line throw), and nothing below
# uses threads: the browser page has one thread, so scene parsing and sound decoding run inline.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(EMBER_BUILD_TESTS OFF)
set(EMBER_BUILD_BENCH OFF)

# Debian's emscripten runs node with its own modules (acorn) at the link, which the machine's
# node may not look for by itself.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
