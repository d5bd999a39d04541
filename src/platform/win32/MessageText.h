#pragma once

#include "platform/ErrorMessage.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <windows.h>

// The error box's text as the system message box shows it. The box lays out the whole text it is
// given and grows to fit it, past the edges of the screen if need be, so a long message is
// shortened to what fits on the work area first. The message the error carries stays as it is.

// Where the box's text must fit: at most Lines lines no wider than Width pixels. CharWidth gives
// the width of one character (a UTF-16 unit or a surrogate pair) in the box's font; a tab
// advances to the next multiple of TabWidth, as the box expands tabs.
struct TMessageArea {
    int Width;
    std::size_t Lines;
    int TabWidth;
    std::function<int(std::wstring_view character)> CharWidth;
};

// The message in lines that fit the area, each line's part of the isolated span written as its
// isolates. A line wider than the area is broken after its last blank that fits, or where it
// reaches the edge when none does; when there are more lines than the area holds, those in the
// middle give way to a line with an ellipsis. A message whose words all fit and whose lines,
// broken at blanks, are few enough keeps its lines: the box's own breaking at blanks, on a line
// at least as wide, gives no more lines.
std::wstring FittedMessage(const std::wstring& message, TTextSpan isolated,
                           const TMessageArea& area);

// The area of a message box on the work area of the owner's monitor, or the primary monitor's,
// in the system's message font; its lines no wider than a message box breaks its lines at.
TMessageArea MessageBoxArea(HWND owner);

// The message as the error box shows it: shortened, with its stop, fitted and with its quote
// isolated where it needs to be.
std::wstring ShownMessage(const TErrorMessage& message, HWND owner);
