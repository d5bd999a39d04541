# Our targets take Debian's hardening flags, as Debian's own packages do: the stack protector,
# read-only relocations bound at start and, where the build optimises, fortified library calls.
# Every build that can be packed gets them, Debug too, so that no package is ever unhardened;
# builds that do not optimise ask dpkg-buildflags as for Debian's `noopt`, which leaves out the
# fortified calls that need optimisation. Optimisation and debug information stay the build
# type's. Sanitized and fuzzing builds take none of them, and neither does the web build. The
# Windows build, whose linker and runtime Debian's flags are not written for, takes what
# mingw-w64 gives instead: the stack protector from libssp, linked in statically as the rest of
# the runtime is, fortified library calls where the build optimises, and a program marked for
# terminal servers, beside the linker's own ASLR with high entropy, DEP and relocations.
if(SUMAREL_SANITIZE OR SUMAREL_FUZZ OR EMSCRIPTEN)
    return()
endif()
if(WIN32)
    target_compile_options(sumarel_build_options INTERFACE -fstack-protector-strong
        $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
    target_link_options(sumarel_build_options INTERFACE -fstack-protector-strong
        -Wl,--tsaware,--dynamicbase,--high-entropy-va,--nxcompat)
    return()
endif()
find_program(SUMAREL_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT SUMAREL_DPKG_BUILDFLAGS)
    return()
endif()
set(build_options "")
if(NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    set(build_options noopt)
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            DEB_BUILD_OPTIONS=${build_options} ${SUMAREL_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # dpkg-buildflags maps the folder it runs in, which is wherever cmake was started; the maps
    # of the sources and the build folder come from Reproducible.cmake instead.
    list(FILTER flags EXCLUDE REGEX "^-(g|O[0-9s]?|ffile-prefix-map=.*)$")
    if(kind STREQUAL "LDFLAGS")
        target_link_options(sumarel_build_options INTERFACE ${flags})
    else()
        target_compile_options(sumarel_build_options INTERFACE ${flags})
    endif()
endforeach()
