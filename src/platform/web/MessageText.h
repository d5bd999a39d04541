#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The error dialog's text as the page shows it. The browser lays out a text node whole, which
// takes seconds for a megabyte, and the message crosses into the page's script as a copy, so a
// long message is shortened here, before it leaves the program. The message the error carries
// stays as it is.

// Beyond this many UTF-16 units, the page's measure of a text, the message is shown with its
// middle left out, as the Windows build's message box shows it.
inline constexpr std::size_t LongestShownMessage = 4000;

// The UTF-8 text, with a full stop after it when asked for, whole up to LongestShownMessage
// UTF-16 units; else its first 1999 units and its last 2000 with an ellipsis between them, fewer
// where a character of two units would be cut in two.
std::string ShortenedMessage(std::string_view text, bool fullStop);
