/*
 * Encodes UTF-16 as UTF-8 in two passes over the same decoding step: the first counts bytes, the
 * second writes them through an unchecked pointer. The byte counts and the writing branches must
 * therefore agree.
 */
#include "platform/qt/Text.h"

#include "platform/qt/Memory.h"

std::string ToStdString(QStringView text) {
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    // The character at c, stepping past it; a surrogate without its partner reads as '?'.
    const auto next = [end](const char16_t*& c) -> char32_t {
        // The bound is tested before c[1] is read, so a high surrogate at the end counts as
        // unpaired.
        if (QChar::isHighSurrogate(*c) && c + 1 < end && QChar::isLowSurrogate(c[1])) {
            c += 2;
            return QChar::surrogateToUcs4(c[-2], c[-1]);
        }
        const char32_t u = *c++;
        return QChar::isSurrogate(u) ? U'?' : u;
    };
    std::size_t size = 0;
    for (const char16_t* c = begin; c < end;) {
        const char32_t u = next(c);
        size += u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
    }
    std::string encoded;
    encoded.reserve(size);
    // The advice goes between reserve and resize, because resize writes zeros and so touches the
    // fresh pages.
    PreferHugePages(encoded.data(), size);
    encoded.resize(size);
    auto* out = reinterpret_cast<unsigned char*>(encoded.data());
    const auto put = [&out](char32_t bits) { *out++ = static_cast<unsigned char>(bits); };
    for (const char16_t* c = begin; c < end;) {
        const char32_t u = next(c);
        if (u < 0x80) {
            put(u);
        } else if (u < 0x800) {
            put(0xC0 | u >> 6);
            put(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            // U+20AC becomes E2 82 AC: its top 4 bits, then two groups of 6.
            put(0xE0 | u >> 12);
            put(0x80 | (u >> 6 & 0x3F));
            put(0x80 | (u & 0x3F));
        } else {
            put(0xF0 | u >> 18);
            put(0x80 | (u >> 12 & 0x3F));
            put(0x80 | (u >> 6 & 0x3F));
            put(0x80 | (u & 0x3F));
        }
    }
    return encoded;
}
