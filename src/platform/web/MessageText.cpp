#include "platform/web/MessageText.h"

namespace {

constexpr std::string_view Ellipsis = "\u2026";

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// UTF-16 units of the character a UTF-8 byte starts: two for one beyond the Basic Multilingual
// Plane, none for a continuation byte.
std::size_t Units(unsigned char byte) {
    return IsContinuation(byte) ? 0 : byte >= 0xF0 ? 2 : 1;
}

// Bytes of the longest run of whole characters at the start of text within limit units.
std::size_t Head(std::string_view text, std::size_t limit) {
    std::size_t units = 0;
    std::size_t end = 0;
    while (end < text.size()) {
        std::size_t next = end + 1;
        while (next < text.size() && IsContinuation(static_cast<unsigned char>(text[next])))
            ++next;
        units += Units(static_cast<unsigned char>(text[end]));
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
        units += Units(static_cast<unsigned char>(text[at]));
        if (units > limit)
            break;
        if (!IsContinuation(static_cast<unsigned char>(text[at])))
            start = at;
    }
    return start;
}

} // namespace

std::string ShortenedMessage(std::string_view text, bool fullStop) {
    const std::size_t stop = fullStop ? 1 : 0;
    std::size_t units = stop;
    for (std::size_t i = 0; i < text.size() && units <= LongestShownMessage; ++i)
        units += Units(static_cast<unsigned char>(text[i]));
    if (units <= LongestShownMessage) {
        std::string whole(text);
        return fullStop ? whole + '.' : whole;
    }
    const std::size_t half = LongestShownMessage / 2;
    std::string shown(text.substr(0, Head(text, half - 1)));
    shown += Ellipsis;
    shown += text.substr(Tail(text, half - stop));
    if (fullStop)
        shown += '.';
    return shown;
}
