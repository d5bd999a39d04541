# Writes the page's service worker from its template with the files it keeps, each with the
# SHA-256 of its content as a fetch's integrity names it, and the version of the build: a hash of
# those files' hashes, so that a build that changes any of them has a new service worker and the
# browsers replace their copies.
#   cmake -DPAGE=page -DFILES="index.html;..." -DTEMPLATE=service-worker.js.in
#         -DOUTPUT=page/service-worker.js -P Offline.cmake
include(${CMAKE_CURRENT_LIST_DIR}/Base64.cmake)

set(hashes "")
set(quoted "")
foreach(name IN LISTS FILES)
    file(SHA256 "${PAGE}/${name}" hash)
    string(APPEND hashes "${hash} ${name}\n")
    base64("${hash}" integrity)
    list(APPEND quoted "\"${name}\": \"sha256-${integrity}\"")
endforeach()
string(SHA256 VERSION "${hashes}")
string(SUBSTRING "${VERSION}" 0 16 VERSION)
list(JOIN quoted ",\n    " FILES)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
