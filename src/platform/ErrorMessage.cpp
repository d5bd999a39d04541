#include "platform/ErrorMessage.h"

#include "Exception.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace {

std::string ClassName(const std::exception& error) {
    const char* name = typeid(error).name();
#if __has_include(<cxxabi.h>)
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    if (status == 0)
        return readable.get();
#endif
    return name;
}

// The code address of the fault is not known to portable C++; the box shows where the exception
// object lies, which tells one failure from another just as well.
std::string Address(const void* address) {
    char digits[2 * sizeof(void*) + 1];
    std::snprintf(digits, sizeof(digits), "%0*jX", static_cast<int>(2 * sizeof(void*)),
                  static_cast<std::uintmax_t>(reinterpret_cast<std::uintptr_t>(address)));
    return digits;
}

constexpr char32_t LeftToRightIsolate = 0x2066;
constexpr char32_t FirstStrongIsolate = 0x2068;
constexpr char32_t PopDirectionalIsolate = 0x2069;
constexpr std::string_view Ellipsis = "\u2026";

// The blocks of the scripts written right to left, with the numbers and marks they hold, which
// may turn around the text beside them as well.
constexpr char32_t RightToLeftBlocks[][2] = {
    {0x0590, 0x08FF}, {0xFB1D, 0xFDFF}, {0xFE70, 0xFEFE}, {0x10800, 0x10FFF}, {0x1E800, 0x1EFFF},
};

bool IsDirectionalFormat(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

bool TurnsTextAround(char32_t c) {
    return IsDirectionalFormat(c) ||
           std::any_of(std::begin(RightToLeftBlocks), std::end(RightToLeftBlocks),
                       [c](const auto& block) { return c >= block[0] && c <= block[1]; });
}

// Where directional isolates and embeddings end: the paragraph separators of the bidirectional
// algorithm.
bool IsParagraphSeparator(char32_t c) {
    return c == U'\n' || c == U'\r' || (c >= 0x1C && c <= 0x1E) || c == 0x85 || c == 0x2029;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// UTF-16 units of the character a UTF-8 byte starts: two for one beyond the Basic Multilingual
// Plane, none for a continuation byte.
std::size_t UnitsStartedBy(unsigned char byte) {
    return IsContinuation(byte) ? 0 : byte >= 0xF0 ? 2 : 1;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (const char byte : text)
        units += UnitsStartedBy(static_cast<unsigned char>(byte));
    return units;
}

// The character whose UTF-8 starts at index; index moves past it.
char32_t NextCharacter(std::string_view text, std::size_t& index) {
    const auto lead = static_cast<unsigned char>(text[index++]);
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t c = more == 0 ? lead : lead & (0x3F >> more);
    for (int i = 0; i < more && index < text.size(); ++i) {
        const auto next = static_cast<unsigned char>(text[index]);
        if (!IsContinuation(next))
            break;
        c = c << 6 | (next & 0x3F);
        ++index;
    }
    return c;
}

std::u16string Utf16(std::string_view text) {
    std::u16string units;
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextCharacter(text, i);
        if (c >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    return units;
}

std::string_view MessageOf(const std::exception& error) {
    const auto* own = dynamic_cast<const Exception*>(&error);
    return own ? std::string_view(own->Message()) : error.what();
}

TQuotedRange QuotedIn(const std::exception& error) {
    const auto* own = dynamic_cast<const Exception*>(&error);
    return own ? own->Quoted() : TQuotedRange{};
}

bool TakesFullStop(std::string_view text) {
    return !text.empty() && static_cast<unsigned char>(text.back()) > '.';
}

bool TurnsTextAround(std::string_view text) {
    for (std::size_t i = 0; i < text.size();)
        if (TurnsTextAround(NextCharacter(text, i)))
            return true;
    return false;
}

// Bytes of the longest run of whole characters at the start of text within limit units.
std::size_t Head(std::string_view text, std::size_t limit) {
    std::size_t units = 0;
    std::size_t end = 0;
    while (end < text.size()) {
        std::size_t next = end + 1;
        while (next < text.size() && IsContinuation(static_cast<unsigned char>(text[next])))
            ++next;
        units += UnitsStartedBy(static_cast<unsigned char>(text[end]));
        if (units > limit)
            break;
        end = next;
    }
    return end;
}

// Where the longest run of whole characters at the end of text within limit units starts.
std::size_t Tail(std::string_view text, std::size_t limit) {
    std::size_t units = 0;
    std::size_t start = text.size();
    std::size_t at = text.size();
    while (at > 0) {
        --at;
        units += UnitsStartedBy(static_cast<unsigned char>(text[at]));
        if (units > limit)
            break;
        if (!IsContinuation(static_cast<unsigned char>(text[at])))
            start = at;
    }
    return start;
}

template <typename Char> TIsolate Sealed(std::basic_string_view<Char> text, TTextSpan span) {
    std::size_t open = 0;
    std::size_t closedAhead = 0;
    for (std::size_t i = span.Start; i < span.End; ++i) {
        const auto c = static_cast<char32_t>(text[i]);
        if (c >= 0x2066 && c <= FirstStrongIsolate)
            ++open;
        else if (c == PopDirectionalIsolate && open > 0)
            --open;
        else if (c == PopDirectionalIsolate)
            ++closedAhead;
    }
    return {span, 1 + closedAhead, 1 + open};
}

} // namespace

TTextSpan TTextSpan::Within(std::size_t start, std::size_t length) const {
    const auto inside = [&](std::size_t at) {
        return std::clamp(at, start, start + length) - start;
    };
    return {inside(Start), inside(End)};
}

template <typename Char>
std::vector<TIsolate> Isolates(std::basic_string_view<Char> text, TTextSpan span) {
    std::vector<TIsolate> isolates;
    const std::size_t end = std::min(span.End, text.size());
    std::size_t start = span.Start;
    for (std::size_t i = start; i <= end; ++i)
        if (i == end || IsParagraphSeparator(static_cast<char32_t>(text[i]))) {
            if (i > start)
                isolates.push_back(Sealed(text, {start, i}));
            start = i + 1;
        }
    return isolates;
}

// Each piece opens with one U+2068 FIRST STRONG ISOLATE right before it; the isolates it closes
// early are U+2066 LEFT-TO-RIGHT ISOLATE, the message's own direction, before the quotation's
// opening mark where the piece starts the quotation. So the quotation holds the box's text code
// for code after one U+2068, and a PDI of the text, which closes nothing in the box, ends that
// isolate early: the rest of the text stays apart from the message, left to right as the box
// shows it.
template <typename Char>
std::basic_string<Char> IsolatedText(std::basic_string_view<Char> text, TTextSpan span) {
    std::basic_string<Char> shown;
    shown.reserve(text.size() + 4);
    std::size_t at = 0;
    for (const TIsolate& isolate : Isolates(text, span)) {
        const bool afterMark = isolate.Span.Start == span.Start && span.Start > 0;
        const std::size_t reopenAt = afterMark ? isolate.Span.Start - 1 : isolate.Span.Start;
        shown.append(text.substr(at, reopenAt - at));
        shown.append(isolate.Openings - 1, static_cast<Char>(LeftToRightIsolate));
        shown.append(text.substr(reopenAt, isolate.Span.Start - reopenAt));
        shown.push_back(static_cast<Char>(FirstStrongIsolate));
        shown.append(text.substr(isolate.Span.Start, isolate.Span.End - isolate.Span.Start));
        shown.append(isolate.Closings, static_cast<Char>(PopDirectionalIsolate));
        at = isolate.Span.End;
    }
    shown.append(text.substr(at));
    return shown;
}

template std::vector<TIsolate> Isolates(std::u16string_view text, TTextSpan span);
template std::vector<TIsolate> Isolates(std::wstring_view text, TTextSpan span);
template std::u16string IsolatedText(std::u16string_view text, TTextSpan span);
template std::wstring IsolatedText(std::wstring_view text, TTextSpan span);

TErrorMessage::TErrorMessage(const std::exception& error)
    : TErrorMessage(nullptr, MessageOf(error), TakesFullStop(MessageOf(error)), QuotedIn(error)) {}

TErrorMessage::TErrorMessage(std::string_view text)
    : TErrorMessage(nullptr, text, false, {}) {}

TErrorMessage::TErrorMessage(std::shared_ptr<const std::string> kept, std::string_view text,
                             bool fullStop, TQuotedRange quoted)
    : FKept(std::move(kept))
    , FText(text)
    , FFullStop(fullStop)
    , FQuoted{std::min(quoted.Start, text.size()),
              std::min(quoted.Length, text.size() - std::min(quoted.Start, text.size()))}
    , FUnits(Utf16Length(text) + (fullStop ? 1 : 0)) {
    const std::string_view quote = text.substr(FQuoted.Start, FQuoted.Length);
    if (TurnsTextAround(quote)) {
        const std::size_t start = Utf16Length(text.substr(0, FQuoted.Start));
        FIsolated = {start, start + Utf16Length(quote)};
    }
}

std::vector<TIsolate> TErrorMessage::Isolates() const {
    std::u16string shown = Utf16(FText);
    if (FFullStop)
        shown += u'.';
    return ::Isolates(std::u16string_view(shown), FIsolated);
}

TErrorMessage TErrorMessage::Shortened() const {
    if (FUnits <= LongestShownMessage)
        return *this;
    const std::size_t half = LongestShownMessage / 2;
    const std::size_t head = Head(FText, half);
    const std::size_t tail = Tail(FText, half - (FFullStop ? 1 : 0));
    auto kept = std::make_shared<std::string>(FText.substr(0, head));
    kept->append(Ellipsis).append(FText.substr(tail));
    // A quote that starts or ends in the part left out keeps the ellipsis.
    const auto shown = [&](std::size_t at, std::size_t inCut) {
        return at <= head ? at : at >= tail ? at - tail + head + Ellipsis.size() : inCut;
    };
    const std::size_t start = shown(FQuoted.Start, head);
    const std::size_t end = shown(FQuoted.Start + FQuoted.Length, head + Ellipsis.size());
    return {kept, *kept, FFullStop, {start, end - start}};
}

std::string StartupFailureText(const std::exception* error, const std::string& module) {
    return "Exception " + (error ? ClassName(*error) : std::string("unknown")) + " in module " +
           module + " at " + Address(error) + ".\n" + (error ? error->what() : "");
}
