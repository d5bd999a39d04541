# Optimised builds of our targets take Debian's hardening flags, as Debian's own packages do: the stack
# protector, fortified library calls and read-only relocations bound at start. Optimisation and
# debug information stay the build type's; sanitized and fuzzing builds take none of them, and
# neither do the Windows and web builds, whose linkers and runtimes they are not written for.
if(SUMAREL_SANITIZE OR SUMAREL_FUZZ OR WIN32 OR EMSCRIPTEN
        OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    return()
endif()
find_program(SUMAREL_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT SUMAREL_DPKG_BUILDFLAGS)
    return()
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${SUMAREL_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g|O[0-9s]?|ffile-prefix-map=.*)$")
    if(kind STREQUAL "LDFLAGS")
        target_link_options(sumarel_build_options INTERFACE ${flags})
    else()
        target_compile_options(sumarel_build_options INTERFACE ${flags})
    endif()
endforeach()
