#include "platform/web/Page.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using emscripten::val;

const val& Page() {
    static const val page = val::global("SumarelPage");
    return page;
}

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "Sumarel cannot start: the page's script %s\n", what.c_str());
    std::abort();
}

} // namespace

void CheckPage() {
    if (Page().typeOf().as<std::string>() != "object")
        Fail("has no object SumarelPage");
    for (std::string_view name : PageFunctions)
        if (Page()[val(std::string(name))].typeOf().as<std::string>() != "function")
            Fail("lacks the function SumarelPage." + std::string(name));
    const val names = val::global("Object").call<val>("keys", Page());
    for (int i = 0, count = names["length"].as<int>(); i < count; ++i) {
        const std::string name = names[i].as<std::string>();
        if (std::find(PageFunctions.begin(), PageFunctions.end(), name) == PageFunctions.end())
            Fail("has SumarelPage." + name + ", which the program does not call");
    }
}
