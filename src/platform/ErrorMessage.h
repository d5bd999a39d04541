#pragma once

#include "Exception.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Beyond this many UTF-16 units, its full stop included, a message is shown with its middle left
// out: a message box or a page lays out its whole text, which takes seconds for a megabyte.
inline constexpr std::size_t LongestShownMessage = 4000;

// However narrow its characters, or without width at all, a line of a dialog that wraps the
// message itself holds no more than this many: at half a screen's width, far more than any text
// of visible characters needs.
inline constexpr std::size_t MessageLineLimit = 300;

// UTF-16 units Start to End of a text.
struct TTextSpan {
    std::size_t Start = 0;
    std::size_t End = 0;

    bool Empty() const { return End <= Start; }
    // The part of the span within length units from start, counted from start.
    TTextSpan Within(std::size_t start, std::size_t length) const;
};

// One piece of an isolated span, a paragraph's part of it, drawn between Openings isolate
// initiators and Closings U+2069 POP DIRECTIONAL ISOLATE: one each, and one more for every
// isolate that the piece closes without opening it, or opens without closing it, so that the
// closing added last ends the opening added first. Where isolates are written as characters
// (IsolatedText), the piece keeps its text code for code after one U+2068 FIRST STRONG ISOLATE;
// the openings it closes early stand before it, outside the quotation's marks.
struct TIsolate {
    TTextSpan Span;
    std::size_t Openings;
    std::size_t Closings;
};

// The isolates of span in a UTF-16 text: its parts between the paragraph separators, which end
// any isolate, each sealed as one. Empty parts are left alone.
template <typename Char>
std::vector<TIsolate> Isolates(std::basic_string_view<Char> text, TTextSpan span);

// The text with the isolates of span written into it; span starts after the quotation's opening
// mark, when there is one in text.
template <typename Char>
std::basic_string<Char> IsolatedText(std::basic_string_view<Char> text, TTextSpan span);

// An error as every backend's error dialog presents it: the UTF-8 text, the full stop after it,
// and the quote to draw isolated. The quote is isolated only when it holds a character of strong
// right-to-left direction or a directional format character, which could turn the message
// around it; a plain message is shown exactly as the error says it, with its stop.
class TErrorMessage {
public:
    // The whole message, a NUL taken from a box's text included, for our own errors, with the
    // quote that they mark; what() for others. A full stop follows when the message is not empty
    // and its last byte, compared unsigned, is greater than '.'. The text is valid as long as the
    // error is.
    explicit TErrorMessage(const std::exception& error);
    TErrorMessage(const std::exception&& error) = delete;
    // A text of the program's own, shown as it is.
    explicit TErrorMessage(std::string_view text);
    TErrorMessage(const std::string&& text) = delete;

    std::string_view Text() const { return FText; }
    bool FullStop() const { return FFullStop; }
    // UTF-16 units of the text with its stop.
    std::size_t Units() const { return FUnits; }
    // The quote in UTF-16 units of the text when it needs isolating, else empty.
    TTextSpan Isolated() const { return FIsolated; }
    // The isolates of the shown text, its stop included.
    std::vector<TIsolate> Isolates() const;

    // The message whole up to LongestShownMessage units, else its first half and its last, stop
    // included, around an ellipsis; a character of two units on either edge is left out whole.
    // Keeps the text it cut in itself, and the quote as far as it is still shown.
    TErrorMessage Shortened() const;

private:
    TErrorMessage(std::shared_ptr<const std::string> kept, std::string_view text, bool fullStop,
                  TQuotedRange quoted);

    std::shared_ptr<const std::string> FKept; // the text, when it was shortened
    std::string_view FText;
    bool FFullStop;
    TQuotedRange FQuoted;
    std::size_t FUnits;
    TTextSpan FIsolated;
};

// The "Application Error" box's text for an exception that left the program main, or for one
// that was no std::exception (nullptr); module is the program file's name.
std::string StartupFailureText(const std::exception* error, const std::string& module);
