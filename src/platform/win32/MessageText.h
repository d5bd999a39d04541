#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <windows.h>

// The error box's text as the system message box shows it. The box lays out the whole text it is
// given and grows to fit it, past the edges of the screen if need be, so a long message is
// shortened to what fits on the work area first. The message the error carries stays as it is.

// Beyond this many UTF-16 units the message is shown with its middle left out: the box lays out
// its whole text, which takes seconds for a megabyte.
inline constexpr std::size_t LongestShownMessage = 4000;

// The message whole up to LongestShownMessage, else its beginning and end with an ellipsis
// between them; no surrogate pair is cut in two.
std::wstring ShortenedMessage(std::wstring message);

// Where the box's text must fit: at most Lines lines no wider than Width pixels. CharWidth gives
// the width of one character (a UTF-16 unit or a surrogate pair) in the box's font; a tab
// advances to the next multiple of TabWidth, as the box expands tabs.
struct TMessageArea {
    int Width;
    std::size_t Lines;
    int TabWidth;
    std::function<int(std::wstring_view character)> CharWidth;
};

// The message in lines that fit the area. A line wider than the area is broken after its last
// blank that fits, or where it reaches the edge when none does; when there are more lines than
// the area holds, those in the middle give way to a line with an ellipsis. A message whose words
// all fit and whose lines, broken at blanks, are few enough comes back unchanged: the box's own
// breaking at blanks, on a line at least as wide, gives no more lines.
std::wstring FittedMessage(const std::wstring& message, const TMessageArea& area);

// What the message quotes between its first and last apostrophe, isolated line by line between
// U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE, so that direction marks in the
// quote cannot turn the rest of the message around. Isolates the quote opens are closed within it.
std::wstring IsolatedQuote(const std::wstring& message);

// The area of a message box on the work area of the owner's monitor, or the primary monitor's,
// in the system's message font; its lines no wider than a message box breaks its lines at.
TMessageArea MessageBoxArea(HWND owner);

// The message as the error box shows it: shortened, fitted and with its quote isolated.
std::wstring ShownMessage(const std::wstring& message, HWND owner);
