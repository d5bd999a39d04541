/*
 * Checks ParseFieldText and FormatFieldValue against fixed tables. Accepted and Rejected drive the
 * parser; Formatted drives the writer and then feeds its text back to the parser, so the two
 * functions are also tested as inverses on those rows. The rows share no state and can be
 * reordered or extended freely.
 */
#include "Exception.h"
#include "FieldValue.h"

#include <cstdint>
#include <doctest/doctest.h>
#include <string>

// Reading box texts into field values and writing them back as decimal text. Each table row is
// named after the rule it checks; a failure names its row.

namespace {

using namespace std::string_literals;

struct TParsed {
    std::string Rule;
    std::string Text;
    std::int32_t Value;
};

// A hex text gives a 32-bit pattern that is read as signed: $1A is 1*16 + 10 = 26, $FFFFFFFF is
// -1, and a minus sign then negates with wrapping, so -$80000000 stays at the bottom of the range.
// The bottom is written as -2147483647 - 1 because 2147483648 alone does not fit a 32-bit int.
const TParsed Accepted[] = {
    {"zero", "0", 0},
    {"minus zero is zero", "-0", 0},
    {"plus sign has no effect on zero", "+0", 0},
    {"plus sign has no effect", "+7", 7},
    {"minus sign negates", "-7", -7},
    {"leading spaces are skipped", "  42", 42},
    {"leading spaces before a sign are skipped", "   -5", -5},
    {"leading zero is a decimal digit", "007", 7},
    {"no octal form", "0012", 12},
    {"any number of leading zeros", "000000000000000000002147483647", 2147483647},
    {"decimal top of the range", "2147483647", 2147483647},
    {"decimal bottom of the range", "-2147483648", -2147483647 - 1},
    {"hex prefix 0x", "0x1A", 26},
    {"hex prefix 0X, digits of either case", "0X1a", 26},
    {"hex prefix x", "x1A", 26},
    {"hex prefix X", "X1A", 26},
    {"hex prefix $", "$1A", 26},
    {"hex after plus sign", "+$1A", 26},
    {"hex after minus sign, $", "-$1A", -26},
    {"hex after minus sign, x", "-x1A", -26},
    {"hex after minus sign, 0x", "-0x1A", -26},
    {"hex leading zeros do not count", "$0000000001", 1},
    {"hex top signed value", "$7FFFFFFF", 2147483647},
    {"hex high bit reads as negative", "$80000000", -2147483647 - 1},
    {"hex negation wraps at 32 bits", "-$80000000", -2147483647 - 1},
    {"hex all bits set is minus one", "$FFFFFFFF", -1},
    {"hex minus all bits set is one", "-$FFFFFFFF", 1},
};

struct TRejected {
    std::string Rule;
    std::string Text;
};

// The NUL row needs the s suffix to keep its length of three characters, and the split literal
// stops the 2 from being read as part of the octal escape.
const TRejected Rejected[] = {
    {"empty text", ""},
    {"spaces only", "   "},
    {"trailing space", "42 "},
    {"leading tab", "\t12"},
    {"leading no-break space", "\u00A012"},
    {"lone minus", "-"},
    {"lone plus", "+"},
    {"lone prefix $", "$"},
    {"lone prefix x", "x"},
    {"lone prefix 0x", "0x"},
    {"space after sign", "- 5"},
    {"second sign", "--5"},
    {"mixed signs", "+-5"},
    {"prefix after a zero digit", "00x5"},
    {"$ after a zero digit", "0$1"},
    {"sign after $", "$-1"},
    {"sign after 0x", "0x-1"},
    {"space after $", "$ 1"},
    {"hex beyond 32 bits", "$100000000"},
    {"hex letter past F", "$1G"},
    {"decimal one past the top", "2147483648"},
    {"decimal one below the bottom", "-2147483649"},
    {"decimal far beyond the range", "99999999999"},
    {"hex digit in decimal", "12a"},
    {"letter first", "a12"},
    {"decimal point", "1.5"},
    {"digit grouping", "1,000"},
    {"exponent", "1e3"},
    {"space between digits", "1 2"},
    {"binary prefix", "0b101"},
    {"time notation", "1:30"},
    {"accented letter", "1\u011B"},
    {"full-width digit", "\uFF11"},
    {"NUL byte", "1\0"s
                 "2"},
    {"percent copied, not interpreted", "50%"},
    {"format directive copied", "%s%d"},
    {"spaces on both sides kept", "  7 "},
};

// Only canonical texts belong here, since the comparison runs in both directions; "007" would
// parse to 7 but could not be written back.
const TParsed Formatted[] = {
    {"zero", "0", 0},
    {"one digit", "7", 7},
    {"several digits", "495", 495},
    {"negative", "-15", -15},
    {"top of the range", "2147483647", 2147483647},
    {"bottom of the range", "-2147483648", -2147483647 - 1},
};

} // namespace

TEST_CASE("ParseFieldText accepts") {
    for (const TParsed& row : Accepted) {
        INFO(row.Rule);
        CHECK(ParseFieldText(row.Text) == row.Value);
    }
}

TEST_CASE("ParseFieldText rejects with a message quoting the whole text") {
    for (const TRejected& row : Rejected) {
        INFO(row.Rule);
        try {
            ParseFieldText(row.Text);
            // FAIL_CHECK records the failure without leaving the test, so the remaining rows still
            // run.
            FAIL_CHECK("the text was accepted");
        } catch (const EConvertError& error) {
            CHECK(error.Message() == "'" + row.Text + "' is not a valid integer value");
            // Quoted() must span the text between the quotes: for "42 " that is three characters,
            // trailing space included, and for the empty text a length of zero.
            CHECK(error.Message().substr(error.Quoted().Start, error.Quoted().Length) == row.Text);
        }
    }
}

TEST_CASE("FormatFieldValue writes plain decimal that reads back") {
    for (const TParsed& row : Formatted) {
        INFO(row.Rule);
        CHECK(FormatFieldValue(row.Value) == row.Text);
        CHECK(ParseFieldText(row.Text) == row.Value);
    }
}
