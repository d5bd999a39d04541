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

// "MS Sans Serif" at the font's character height, in the system's default character set: the
// texts go through the Unicode functions, so no Czech letter depends on the code page, and the
// font mapper keeps the face on systems of every locale.
HFONT ScreenFont(const TFont& font);
HBRUSH SolidBrush(const TColor& color);
