# Writes the page's service worker twice over two folders whose kept files differ only in one
# byte of one file's content, and fails unless the two versions differ: browsers replace their
# copies only when the service worker changes.
#   cmake -DOFFLINE=Offline.cmake -DTEMPLATE=service-worker.js.in -DWORK=folder -P CheckOfflineVersion.cmake
function(version_of content result)
    set(page "${WORK}/${result}")
    file(WRITE "${page}/index.html" "<!doctype html>")
    file(WRITE "${page}/sumarel.wasm" "${content}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -DPAGE=${page} "-DFILES=index.html;sumarel.wasm"
        -DTEMPLATE=${TEMPLATE} -DOUTPUT=${page}/service-worker.js -P ${OFFLINE}
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "the service worker could not be written")
    endif()
    file(STRINGS "${page}/service-worker.js" line REGEX "^const version = ")
    string(REGEX MATCH "\"[^\"]*\"" version "${line}")
    set(${result} "${version}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
version_of("build one" first)
version_of("build two" second)
if(first STREQUAL second)
    message(FATAL_ERROR "a kept file's new content left the service worker's version as it was: ${first}")
endif()
message(STATUS "a kept file's new content gives a new version: ${first} -> ${second}")
