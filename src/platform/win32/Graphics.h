#pragma once

#include "platform/Graphics.h"

#include <windows.h>

// The layer's colours and fonts in the terms of the Win32 API: COLORREF, GDI fonts and
// brushes. The fonts and brushes live until the program ends.

constexpr COLORREF ToColorRef(const TColor& color) {
    return RGB(color.Red, color.Green, color.Blue);
}

// "MS Sans Serif" at the font's character height, in Central European code page 1250.
HFONT ScreenFont(const TFont& font);
HBRUSH SolidBrush(const TColor& color);
