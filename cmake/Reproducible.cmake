# The same sources give the same files, byte for byte, whoever builds them, wherever and whenever:
# every time a built or packed file carries is SOURCE_DATE_EPOCH, which defaults to the time of the
# sources' latest commit, and no file holds the path of the sources or of the build folder.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(SUMAREL_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    # The commit is the sources' own only where they are the top of a git checkout: an unpacked
    # tarball inside someone else's checkout would take that checkout's time.
    find_program(SUMAREL_GIT git)
    set(found 1)
    if(SUMAREL_GIT)
        execute_process(COMMAND ${SUMAREL_GIT} rev-parse --show-toplevel --git-path logs/HEAD
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} RESULT_VARIABLE found
            OUTPUT_VARIABLE git_paths OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(found EQUAL 0)
        string(REPLACE "\n" ";" git_paths "${git_paths}")
        list(GET git_paths 0 top)
        list(GET git_paths 1 head_log)
        file(REAL_PATH "${top}" top)
        file(REAL_PATH "${PROJECT_SOURCE_DIR}" source)
        if(NOT top STREQUAL source)
            set(found 1)
        endif()
    endif()
    if(found EQUAL 0)
        execute_process(COMMAND ${SUMAREL_GIT} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE SUMAREL_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
        # A commit or checkout moves HEAD and writes its log: the build configures again, so a
        # build folder never keeps the time of an earlier commit.
        get_filename_component(head_log "${head_log}" ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
        if(EXISTS ${head_log})
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${head_log})
        endif()
    else()
        # Sources without their history: the changelog's time, which a tarball keeps.
        file(TIMESTAMP ${PROJECT_SOURCE_DIR}/resources/changelog SUMAREL_SOURCE_DATE_EPOCH "%s" UTC)
    endif()
endif()
if(NOT SUMAREL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR
        "SOURCE_DATE_EPOCH is \"${SUMAREL_SOURCE_DATE_EPOCH}\", not seconds since 1970")
endif()
message(STATUS "SOURCE_DATE_EPOCH: ${SUMAREL_SOURCE_DATE_EPOCH}")

# Tools run by the install scripts, strip among them, and by cpack read the time from the
# environment.
set(epoch_code "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${SUMAREL_SOURCE_DATE_EPOCH})
endif()
")
install(CODE "${epoch_code}")
file(WRITE ${PROJECT_BINARY_DIR}/CPackSourceDateEpoch.cmake "${epoch_code}")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackSourceDateEpoch.cmake)

# Paths in the debug information, in the build ID made over it and in __FILE__ are relative to
# the sources, and the build folder is "build" and the cross-built libraries' prefix "deps"
# wherever they are. The map given last is tried first, so a folder inside the sources takes its
# own name too; the slashes keep a map from taking the beginning of another folder's name.
set(prefix_maps -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=./
    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=build/)
foreach(deps IN ITEMS ${SUMAREL_WINDOWS_DEPS} ${SUMAREL_WEB_DEPS})
    list(APPEND prefix_maps -ffile-prefix-map=${deps}/=deps/)
endforeach()
target_compile_options(sumarel_build_options INTERFACE ${prefix_maps})

# Directories that the install makes do not take the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The linker writes the time into a Windows program's header.
if(WIN32)
    set(CMAKE_CXX_LINKER_LAUNCHER
        ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${SUMAREL_SOURCE_DATE_EPOCH})
endif()
