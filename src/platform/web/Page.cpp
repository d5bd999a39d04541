#include "platform/web/Page.h"

#include <emscripten/emscripten.h>

using emscripten::val;

const val& Page() {
    static const val page = val::global("SumarelPage");
    return page;
}

// In the page's own terms, as the program starts: a few lines of script instead of a call across
// for each name.
// clang-format off
EM_JS(void, CheckPageFunctions, (const char* list), {
    const names = UTF8ToString(list).split(" ");
    const page = globalThis["SumarelPage"];
    const fail = (what) => {
        console.error("Sumarel cannot start: the page's script " + what);
        abort();
    };
    if (typeof page !== "object" || page === null) fail("has no object SumarelPage");
    for (const name of names)
        if (typeof page[name] !== "function") fail("lacks the function SumarelPage." + name);
    for (const name of Object.keys(page))
        if (!names.includes(name)) fail("has SumarelPage." + name + ", which the program does not call");
});
// clang-format on

void CheckPage() {
    CheckPageFunctions(PageFunctions.data());
}
