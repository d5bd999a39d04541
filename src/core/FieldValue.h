#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Conversions between an edit box's text and the 32-bit value the sheet computes with.
// Both are pure; reading a text that is not a whole number raises EConvertError.

using TFieldValue = std::int32_t;

// Leading spaces, one sign, then decimal digits or a hexadecimal number after "$", "x", "X",
// "0x" or "0X"; nothing may follow the digits.
TFieldValue ParseFieldText(std::string_view text);

// Plain decimal: no padding, no grouping, "-" before a negative value.
std::string FormatFieldValue(TFieldValue value);
