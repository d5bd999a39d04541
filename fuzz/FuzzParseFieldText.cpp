/*
 * Puts each input through two tests, once as the text of a field and once, if long enough, as the
 * raw bytes of a field value. The text must be accepted or rejected alike by ParseFieldText and
 * ReferenceParse, and an accepted value must format as ReferenceFormat does. Nothing is kept from
 * one input to the next, so a failing input fails again by itself.
 */
#include "Exception.h"
#include "FieldValue.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

// Feeds arbitrary bytes to ParseFieldText and checks its answer against a second, plainer
// reading of the same rules; any disagreement aborts so libFuzzer keeps the input.

namespace {

void Check(bool holds, const char* property) {
    if (holds)
        return;
    std::fprintf(stderr, "fuzz_parse_field_text: %s does not hold\n", property);
    std::abort();
}

// Letters are folded to lower case first, so both 'B' and 'b' give 11. The caller must pass a
// hexadecimal digit, because a failed find has no useful value as an int.
int HexDigit(char c) {
    const char lower = c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c;
    return static_cast<int>(std::string_view("0123456789abcdef").find(lower));
}

// Strips the leading zeros and reads the rest in 64 bits, with the range checked once at the
// end instead of digit by digit.
std::optional<std::int32_t> ReferenceParse(std::string_view text) {
    // A text of blanks alone gives npos here, which the min turns into the whole length, leaving
    // an empty text to be rejected below.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    bool negative = false;
    if (text.starts_with('+') || text.starts_with('-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    bool hexadecimal = false;
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix)) {
            hexadecimal = true;
            text.remove_prefix(prefix.size());
            break;
        }
    }
    const std::string_view digits = hexadecimal ? "0123456789abcdefABCDEF" : "0123456789";
    // Rejects a lone sign or prefix too, and keeps size() - 1 below from wrapping round.
    if (text.empty() || text.find_first_not_of(digits) != std::string_view::npos)
        return std::nullopt;
    // The last digit always stays, so "000" becomes "0".
    text.remove_prefix(std::min(text.find_first_not_of('0'), text.size() - 1));
    // Eight hexadecimal digits fill 32 bits and ten decimal digits fit easily in 64, so the sum
    // below cannot overflow.
    if (text.size() > (hexadecimal ? 8u : 10u))
        return std::nullopt;

    std::int64_t magnitude = 0;
    for (const char c : text)
        magnitude = magnitude * (hexadecimal ? 16 : 10) + HexDigit(c);
    if (hexadecimal) {
        // Hexadecimal digits are a bit pattern, not a range-checked number: "$FFFFFFFF" gives -1,
        // and a minus sign negates modulo 2^32.
        const auto bits = static_cast<std::uint32_t>(magnitude);
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    // Negated before the range check, so "-2147483648" is accepted while "2147483648" is not.
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string ReferenceFormat(std::int32_t value) {
    // Widened before the negation, which would overflow 32 bits for INT32_MIN.
    std::int64_t magnitude = value < 0 ? -std::int64_t{value} : value;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return value < 0 ? "-" + digits : digits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::optional<TFieldValue> value;
    try {
        value = ParseFieldText(text);
    } catch (const EConvertError& error) {
        Check(error.Message() == "'" + std::string(text) + "' is not a valid integer value",
              "the rejection message");
        Check(error.Message().substr(error.Quoted().Start, error.Quoted().Length) == text,
              "the quoted range of the rejection message");
    }
    // Two empty optionals compare equal, so this covers rejections as well as values.
    Check(value == ReferenceParse(text), "agreement with the reference reading");

    if (value) {
        const std::string formatted = FormatFieldValue(*value);
        Check(formatted == ReferenceFormat(*value), "plain decimal formatting");
        Check(ParseFieldText(formatted) == *value, "the round trip of an accepted text");
    }

    // The same bytes taken as a field value: every value must survive the round trip.
    if (size >= sizeof(TFieldValue)) {
        TFieldValue raw;
        // Copied because the fuzzer's bytes need not be aligned for a TFieldValue; bytes beyond
        // its size are ignored.
        std::memcpy(&raw, data, sizeof raw);
        Check(ParseFieldText(FormatFieldValue(raw)) == raw, "the round trip of a value");
    }
    return 0;
}
