# Writes the page with its style and scripts inline, so that a browser has the whole shell, and
# with it the program's script, in the one response to its first request; only the program's
# WebAssembly, the faces and the icon follow. The page's content security policy allows those
# inline elements by their hashes, and nothing from elsewhere: the policy is written into the
# shell's @POLICY@ with the hashes of what was inlined. The scripts go without their comments and
# spaces, written by emscripten's own minifier (MINIFY, a command given the file), which has
# written the program's script so already; the style goes without its comments.
#   cmake -DSHELL=index.html -DOUTPUT=page/index.html -DFILES="sumarel.css;windows.js;..."
#         "-DMINIFY=node;.../acorn-optimizer.js" -P Inline.cmake

include(${CMAKE_CURRENT_LIST_DIR}/Base64.cmake)

file(READ "${SHELL}" page)
set(scripts "")
set(styles "")
foreach(path IN LISTS FILES)
    get_filename_component(name "${path}" NAME)
    if(name MATCHES "\\.js$")
        execute_process(COMMAND ${MINIFY} ${path} minifyWhitespace OUTPUT_VARIABLE content
            RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "${name} could not be minified")
        endif()
    else()
        file(READ "${path}" content)
        string(FIND "${content}" "/*" open)
        while(NOT open EQUAL -1)
            string(SUBSTRING "${content}" ${open} -1 rest)
            string(FIND "${rest}" "*/" close)
            math(EXPR after "${close} + 2")
            string(SUBSTRING "${rest}" ${after} -1 rest)
            string(SUBSTRING "${content}" 0 ${open} content)
            string(APPEND content "${rest}")
            string(FIND "${content}" "/*" open)
        endwhile()
    endif()
    string(SHA256 digest "\n${content}")
    base64("${digest}" hash)
    if(name MATCHES "\\.css$")
        set(reference "<link rel=\"stylesheet\" href=\"${name}\">")
        set(element "<style>\n${content}</style>")
        string(APPEND styles " 'sha256-${hash}'")
    else()
        set(reference "<script src=\"${name}\"></script>")
        set(element "<script>\n${content}</script>")
        string(APPEND scripts " 'sha256-${hash}'")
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
# The program's WebAssembly is compiled from its bytes ('wasm-unsafe-eval'); it, the faces, the
# icons, the manifest and the service worker come from the page's own folder.
set(policy "default-src 'none'; script-src${scripts} 'wasm-unsafe-eval'; style-src${styles}; \
img-src 'self'; font-src 'self'; connect-src 'self'; manifest-src 'self'; worker-src 'self'; \
object-src 'none'; base-uri 'none'; form-action 'none'")
string(FIND "${page}" "@POLICY@" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${SHELL} has no @POLICY@ for the content security policy")
endif()
string(REPLACE "@POLICY@" "${policy}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
