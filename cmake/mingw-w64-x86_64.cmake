# Cross-builds for 64-bit Windows with Debian's mingw-w64 compilers:
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
# The POSIX thread model gives the full C++ thread library (std::mutex and friends, which the
# win32 model of this GCC lacks); its winpthread is linked in statically with the C and C++
# runtimes, so the program file imports nothing but DLLs that come with Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SUMAREL_MINGW_TARGET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SUMAREL_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SUMAREL_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${SUMAREL_MINGW_TARGET}-windres)
set(CMAKE_OBJDUMP ${SUMAREL_MINGW_TARGET}-objdump CACHE FILEPATH "")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Libraries for Windows come from the cross compiler's own tree and from the libraries that
# scripts/setup-windows cross-builds, never from the host's.
get_filename_component(deps ${CMAKE_CURRENT_LIST_DIR}/../build-windows-deps ABSOLUTE)
set(SUMAREL_WINDOWS_DEPS ${deps} CACHE PATH "Prefix of the libraries cross-built for Windows")
set(CMAKE_FIND_ROOT_PATH /usr/${SUMAREL_MINGW_TARGET} ${SUMAREL_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
