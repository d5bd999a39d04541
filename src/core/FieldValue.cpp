/*
 * Turns a box's text into a 32-bit value and back. The reader moves one index past spaces, sign
 * and prefix to the digits, and answers nullopt for malformed or out-of-range text; ParseFieldText
 * alone turns that into an exception. A formatted value reads back as the same number.
 */
#include "FieldValue.h"

#include "Exception.h"

#include <cstdint>
#include <optional>

namespace {

std::optional<int> DigitValue(char c, bool hexadecimal) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (!hexadecimal)
        return std::nullopt;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

std::optional<TFieldValue> ReadFieldText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }

    bool hexadecimal = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hexadecimal = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hexadecimal = true;
        i += 2;
    }

    // An empty text, spaces alone, or a sign or prefix without digits ends here.
    if (i == text.size())
        return std::nullopt;

    // The magnitude is checked before each digit is added, so it never leaves 32 bits.
    const std::uint32_t base = hexadecimal ? 16 : 10;
    // The largest magnitude that can take one more digit: 214748364 * 10 + 9 is 2147483649, still
    // below 2^32, and 0x0FFFFFFF * 16 + 15 is 0xFFFFFFFF.
    const std::uint32_t lastSafe = hexadecimal ? 0x0FFFFFFF : 214748364;
    std::uint32_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const auto digit = DigitValue(text[i], hexadecimal);
        if (!digit || magnitude > lastSafe)
            return std::nullopt;
        magnitude = magnitude * base + static_cast<std::uint32_t>(*digit);
    }

    if (hexadecimal) {
        // The 32 bits are the value; a sign negates it modulo 2^32.
        const std::uint32_t bits = negative ? 0u - magnitude : magnitude;
        // "$FFFFFFFF" and "-$1" both give -1.
        return static_cast<TFieldValue>(bits);
    }
    // The loop lets decimals slightly past the signed range through; 2147483648 is accepted only
    // after a minus.
    if (magnitude > (negative ? 2147483648u : 2147483647u))
        return std::nullopt;
    return negative ? static_cast<TFieldValue>(0u - magnitude)
                    : static_cast<TFieldValue>(magnitude);
}

} // namespace

TFieldValue ParseFieldText(std::string_view text) {
    if (const auto value = ReadFieldText(text))
        return *value;
    std::string message;
    message.reserve(text.size() + 32);
    message.append("'").append(text).append("' is not a valid integer value");
    // The quoted range starts at 1 to skip the opening apostrophe.
    throw EConvertError(std::move(message), {1, text.size()});
}

std::string FormatFieldValue(TFieldValue value) {
    return std::to_string(value);
}
