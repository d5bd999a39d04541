#pragma once

#include "platform/Graphics.h"

#include <windows.h>

// The layouts are designed at 96 pixels per inch; these give a window's DPI and scale designed
// places, sizes and font heights to it as the system rounds (MulDiv). The per-monitor functions
// of Windows 10 are looked up when first needed, so that the program still starts on Windows 7
// and 8.1, where the system's DPI stands for every window's.

inline constexpr UINT DesignDpi = 96;

UINT WindowDpi(HWND window);
int Scale(int designed, UINT dpi);
TRect Scale(const TRect& designed, UINT dpi);

// The frame, title bar and menu bar that a window of this style adds around its client area at
// a DPI: how far each edge of the window lies outside the client area.
RECT NonClientFrame(HWND window, UINT dpi);
