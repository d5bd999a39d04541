# Writes the page with its style and scripts inline, so that a browser has the whole shell, and
# with it the program's script, in the one response to its first request; only the program's
# WebAssembly, the faces and the icon follow.
#   cmake -DSHELL=index.html -DOUTPUT=page/index.html -DFILES="sumarel.css;sumarel-page.js;..."
#         -P Inline.cmake
file(READ "${SHELL}" page)
foreach(path IN LISTS FILES)
    get_filename_component(name "${path}" NAME)
    file(READ "${path}" content)
    if(name MATCHES "\\.css$")
        set(reference "<link rel=\"stylesheet\" href=\"${name}\">")
        set(element "<style>\n${content}</style>")
    else()
        set(reference "<script src=\"${name}\"></script>")
        set(element "<script>\n${content}</script>")
    endif()
    string(FIND "${page}" "${reference}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${SHELL} does not refer to ${name} as ${reference}")
    endif()
    if(content MATCHES "</(script|style)")
        message(FATAL_ERROR "${name} holds an end tag and cannot be written inline")
    endif()
    string(REPLACE "${reference}" "${element}" page "${page}")
endforeach()
file(WRITE "${OUTPUT}" "${page}")
