#pragma once

#include "platform/Graphics.h"
#include "platform/web/Page.h"

#include <emscripten/val.h>
#include <initializer_list>
#include <string>
#include <utility>

// The layer's places, colours and fonts in the terms of CSS, and the page's script
// (page/, by role), which does what is plainer in a page's own language: windows that
// move, rise and close, the menus and their keys, Tab's wrapping, the error dialog.

// Sets CSS properties of an element: name and value pairs.
void Style(const emscripten::val& element,
           std::initializer_list<std::pair<const char*, std::string>> properties);
std::string Pixels(int pixels);
std::string CssColor(const TColor& color);
