# The web build, compiled to WebAssembly with Debian's emscripten:
#   emcmake cmake -S . -B build-web
# Every target catches C++ exceptions, which emscripten leaves out unless asked, through the
# runtime's script: a call that may throw goes out to a script function that catches for the
# program. WebAssembly's own exception handling would save that trip, but WebKit's interpreter
# tier finds no handler, and runs no destructor, in a frame whose throwing call was an indirect
# one (a virtual call, a std::function): the page's error dialog never came there, and the stray
# throw ran into std::terminate (docs/web.md). Libraries come from emscripten's own tree
# and from build-web-deps/, where scripts/setup-web cross-builds libjpeg. Linking runs
# emscripten's optimiser on node, which finds Debian's acorn only through NODE_PATH when node is
# not Debian's own; the tests of the core run on node too, in WebAssembly.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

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
