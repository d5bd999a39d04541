#include "platform/web/Graphics.h"

#include <cstdio>

using emscripten::val;

// The stand-ins of the Linux build, where the system colours are not to be had either.
const TColor clWindowFrame{100, 100, 100};
const TColor clMenuHighlight{51, 153, 255};

val Page() {
    static const val page = val::global("SumarelPage");
    return page;
}

val NewElement(const char* tag) {
    return val::global("document").call<val>("createElement", val(tag));
}

void Style(const val& element,
           std::initializer_list<std::pair<const char*, std::string>> properties) {
    val style = element["style"];
    for (const auto& [name, value] : properties)
        style.call<void>("setProperty", val(name), val(value));
}

std::string Pixels(int pixels) {
    return std::to_string(pixels) + "px";
}

std::string CssColor(const TColor& color) {
    char text[8];
    std::snprintf(text, sizeof(text), "#%02x%02x%02x", color.Red, color.Green, color.Blue);
    return text;
}
