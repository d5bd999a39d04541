#pragma once

#include "platform/Graphics.h"

#include <string>
#include <string_view>
#include <windows.h>

// The layer's colours, fonts and texts in the terms of the Win32 API: COLORREF, GDI fonts and
// brushes, and UTF-16. The fonts and brushes live until the program ends.

std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

constexpr COLORREF ToColorRef(const TColor& color) {
    return RGB(color.Red, color.Green, color.Blue);
}

// "MS Sans Serif" at the font's character height, in Central European code page 1250; at a DPI
// other than 96, the height scaled to it in the scalable face that stands in for that face.
HFONT ScreenFont(const TFont& font, UINT dpi);
HBRUSH SolidBrush(const TColor& color);
