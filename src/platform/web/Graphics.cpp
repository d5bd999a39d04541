#include "platform/web/Graphics.h"

#include <cstdio>

using emscripten::val;

// One call into the page for all the properties: start-up styles some two hundred elements.
void Style(const val& element,
           std::initializer_list<std::pair<const char*, std::string>> properties) {
    std::string declarations;
    for (const auto& [name, value] : properties)
        declarations.append(name).append(":").append(value).append(";");
    CallPage<void>("addStyle", element, declarations);
}

std::string Pixels(int pixels) {
    return std::to_string(pixels) + "px";
}

std::string CssColor(const TColor& color) {
    char text[8];
    std::snprintf(text, sizeof(text), "#%02x%02x%02x", color.Red, color.Green, color.Blue);
    return text;
}
