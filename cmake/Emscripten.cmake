# The web build, compiled to WebAssembly with Debian's emscripten:
#   emcmake cmake -S . -B build-web
# Every target catches C++ exceptions, which emscripten leaves out unless asked, with WebAssembly's
# own exception handling: a call that may throw costs no trip out to the script and back, as it
# does where the runtime's script catches for the program, and the program is smaller. Libraries come
# from emscripten's own tree and from build-web-deps/, where scripts/setup-web cross-builds
# libjpeg. Linking runs emscripten's optimiser on node, which finds Debian's acorn only through
# NODE_PATH when node is not Debian's own; the tests of the core run on node too, in WebAssembly.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

get_filename_component(deps ${CMAKE_CURRENT_LIST_DIR}/../build-web-deps ABSOLUTE)
set(SUMAREL_WEB_DEPS ${deps} CACHE PATH "Prefix of the libraries cross-built for the web")
list(APPEND CMAKE_FIND_ROOT_PATH ${SUMAREL_WEB_DEPS})

set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
# This emscripten's programs load their WebAssembly with fetch wherever there is one, and node's
# own fetch takes no file paths.
find_program(SUMAREL_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SUMAREL_NODE} --no-experimental-fetch)

# Debian's Python, whose modules scripts/setup-web installs (fonttools, selenium), even where
# another python3 comes first on the PATH.
find_program(SUMAREL_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
