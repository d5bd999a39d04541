#pragma once

#include "platform/Graphics.h"

#include <string>
#include <windows.h>

// The layer's colours, fonts and pictures in the terms of the Win32 API: COLORREF, GDI fonts,
// brushes and bitmaps. The fonts, brushes and pictures live until the program ends.

constexpr COLORREF ToColorRef(const TColor& color) {
    return RGB(color.Red, color.Green, color.Blue);
}

// "MS Sans Serif" at the font's character height, in the system's default character set: the
// texts go through the Unicode functions, so no Czech letter depends on the code page, and the
// font mapper keeps the face on systems of every locale. At a DPI other than 96, the height scaled
// to it in the scalable face that stands in for that face.
HFONT ScreenFont(const TFont& font, UINT dpi);
HBRUSH SolidBrush(const TColor& color);
// The width of a line of text in the font, and the height of the font's characters.
SIZE TextSize(const std::wstring& text, HFONT font);
// A picture built into the program (an RCDATA resource of that name), decoded by the picture kind
// its extension names the first time it is asked for, and shared by every control that shows it;
// raises Exception when it cannot be.
HBITMAP ResourcePicture(const std::string& name);
