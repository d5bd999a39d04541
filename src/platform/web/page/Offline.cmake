# Writes the page's service worker from its template with the files it keeps and the version of
# the build: a hash of those files' hashes, so that a build that changes any of them has a new
# service worker and the browsers replace their copies.
#   cmake -DPAGE=page -DFILES="index.html;..." -DTEMPLATE=service-worker.js.in
#         -DOUTPUT=page/service-worker.js -P Offline.cmake
set(hashes "")
set(quoted "")
foreach(name IN LISTS FILES)
    file(SHA256 "${PAGE}/${name}" hash)
    string(APPEND hashes "${hash} ${name}\n")
    list(APPEND quoted "\"${name}\"")
endforeach()
string(SHA256 VERSION "${hashes}")
string(SUBSTRING "${VERSION}" 0 16 VERSION)
list(JOIN quoted ", " FILES)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
