/*
 * Checks how an error becomes the message a user sees, first as a whole and then cut down to a
 * length limit. An error is either provoked by parsing bad text or built by hand, then wrapped in
 * a TErrorMessage whose text, full stop and isolates are compared with tables of expected results.
 * IsolatedText is tested apart from that, on UTF-16 text with a span given directly. Spans count
 * UTF-16 units of the shown text and their end is exclusive, while std::string sizes count UTF-8
 * bytes, so the two agree only for ASCII.
 */
#include "Exception.h"
#include "FieldValue.h"
#include "platform/ErrorMessage.h"

#include <doctest/doctest.h>
#include <stdexcept>
#include <string>

// How every backend presents an error: the text with its full stop, what of a quotation is drawn
// as isolates, and how a long message is shortened. Built for every backend, so that the rules are
// checked as each build counts.

namespace {

// The opening quotation mark is left out because the tests put it before the typed text
// themselves. All of it is ASCII, so its 30 bytes are also 30 units, which the span arithmetic
// further down relies on.
const std::string Invalid = "' is not a valid integer value";

// Each isolate as "start-end", its units, and "openings:closings" after it when it seals more
// than its own.
std::string Shown(const std::vector<TIsolate>& isolates) {
    std::string shown;
    for (const TIsolate& isolate : isolates) {
        shown += std::string{shown.empty() ? "" : " "} + std::to_string(isolate.Span.Start) + "-" +
                 std::to_string(isolate.Span.End);
        // The usual one opening and one closing are left out, so "1-6" means 1:1 and only an
        // isolate that needs more gets a suffix such as "2:2".
        if (isolate.Openings != 1 || isolate.Closings != 1)
            shown += std::string{" "} + std::to_string(isolate.Openings) + ":" +
                     std::to_string(isolate.Closings);
    }
    return shown;
}

// The full stop is not part of Text(), so it is added here to compare the message as a reader sees
// it.
std::string ShownText(const TErrorMessage& message) {
    return std::string(message.Text()) + (message.FullStop() ? "." : "");
}

EConvertError ConversionError(const std::string& text) {
    try {
        ParseFieldText(text);
    } catch (const EConvertError& error) {
        return error;
    }
    // FAIL ends the test case by throwing, so the return after it only gives the function a value
    // on every path.
    FAIL("the text was accepted: " << text);
    return EConvertError("");
}

} // namespace

TEST_CASE("A quotation is isolated only when it could turn the message around") {
    struct TRow {
        std::string Rule;
        std::string Typed;
        // The opening quotation mark is unit 0, so a quotation starts at 1. Seven typed units,
        // four Hebrew letters, a space and "12", give "1-8". A character beyond 16 bits takes two
        // units, hence "1-3". Line breaks stay outside the isolates: in "1-2 3-5" the separator is
        // unit 2, and the first line is isolated although it holds only a digit, because the
        // quotation as a whole needs it.
        std::string Isolates; // by UTF-16 units of the shown text
    };
    const TRow rows[] = {
        {"a plain text is shown as the error says it", "-  3", ""},
        {"Czech letters and a character beyond 16 bits need no isolate", "Šířka ₂ 😀", ""},
        {"an empty quotation is left alone", "", ""},
        {"Hebrew is isolated", "\u05E9\u05DC\u05D5\u05DD 12", "1-8"},
        {"Arabic is isolated", "\u0645\u0631\u062D\u0628\u0627", "1-6"},
        {"a right-to-left script beyond 16 bits is isolated", "\U0001E900", "1-3"},
        {"a right-to-left override is isolated", "12\u202E34", "1-6"},
        {"a left-to-right mark is isolated", "\u200E5", "1-3"},
        {"each line of the quotation is isolated on its own", "1\u2029\u202E2", "1-2 3-5"},
        {"a line feed ends a line as well, and an empty line is left alone", "\u202E1\n\n2",
         "1-3 5-6"},
        {"an isolate the quotation closes early is opened again, one it leaves open is closed",
         "a\u2069\u202Eb\u2067c", "1-7 2:2"},
    };
    for (const TRow& row : rows) {
        INFO(row.Rule);
        const EConvertError error = ConversionError(row.Typed);
        const TErrorMessage message(error);
        // The text must stay as typed: isolates are reported beside it as spans, not written into
        // it.
        CHECK(ShownText(message) == "'" + row.Typed + Invalid + ".");
        CHECK(Shown(message.Isolates()) == row.Isolates);
        CHECK(message.Isolated().Empty() == row.Isolates.empty());
    }

    // Right-to-left text that no quotation marks is the message's own.
    const std::runtime_error foreign("\u05E9\u05DC\u05D5\u05DD");
    const TErrorMessage unquoted(foreign);
    CHECK(ShownText(unquoted) == "\u05E9\u05DC\u05D5\u05DD.");
    CHECK(unquoted.Isolates().empty());
}

TEST_CASE("Isolates are written into a line as the line shows its part of the quotation") {
    const std::u16string text = u"'a\u2069\u202Eb\u2067c' is not";
    const TTextSpan quote{1, 7};
    // The typed U+2069 closes the isolate opened after the mark, so one more U+2066 goes before
    // the mark to keep the rest sealed. Two closings follow: one for the typed U+2067, one for
    // that U+2066.
    CHECK(IsolatedText(std::u16string_view(text), quote) ==
          u"\u2066'\u2068a\u2069\u202Eb\u2067c\u2069\u2069' is not");
    // A line broken off after "b" holds the quotation's end.
    const std::u16string_view line = std::u16string_view(text).substr(4, 6);
    // Within turns the quotation into the line's own offsets, here 0 to 3. The stray closing lies
    // before this line, so a single opening is enough, and the open U+2067 still calls for a
    // second closing.
    CHECK(IsolatedText(line, quote.Within(4, line.size())) == u"\u2068b\u2067c\u2069\u2069' i");
    CHECK(IsolatedText(std::u16string_view(text), TTextSpan{}) == text);
}

TEST_CASE("The quotation holds the box's text unchanged after one isolate, whatever it holds") {
    const std::u16string invalid = u"' is not a valid integer value.";
    const struct {
        std::string Rule;
        std::u16string Typed;
        std::u16string Shown;
    } rows[] = {
        {"a stray closing is the text's own, and the isolate it ends early stands before the mark",
         u"x\u2069", u"\u2066'\u2068x\u2069\u2069" + invalid},
        {"two stray closings", u"\u2069\u202Ex\u2069",
         u"\u2066\u2066'\u2068\u2069\u202Ex\u2069\u2069" + invalid},
        {"an isolate the text leaves open is closed after it", u"\u05D0\u2067c",
         u"'\u2068\u05D0\u2067c\u2069\u2069" + invalid},
        {"a balanced text", u"\u2067\u05D0\u2069", u"'\u2068\u2067\u05D0\u2069\u2069" + invalid},
    };
    for (const auto& row : rows) {
        INFO(row.Rule);
        const std::u16string text = u"'" + row.Typed + invalid;
        const std::u16string shown =
            IsolatedText(std::u16string_view(text), TTextSpan{1, 1 + row.Typed.size()});
        CHECK(shown == row.Shown);
        // No row types an apostrophe, so the first one found is the opening mark, however many
        // extra openings stand before it.
        const std::size_t mark = shown.find(u'\'');
        CHECK(shown.substr(mark + 1, 1 + row.Typed.size()) == u"\u2068" + row.Typed);
    }
}

TEST_CASE("A long message loses its middle, and no character of two units is cut") {
    // One character of four UTF-8 bytes and two UTF-16 units, so a cut counted in units can fall
    // inside it.
    const std::string pair = "\U0001F600";
    const std::string ellipsis = "\u2026";
    struct TRow {
        std::string Rule;
        std::string Message;
        std::string Shown; // the stop included
    };
    // The stop counts towards the limit: 3999 digits and a stop make 4000 and fit, 4000 digits and
    // a stop make 4001 and are cut. A pair on an edge makes its side one unit shorter instead of
    // being split: after 1999 digits it would fill units 1999 and 2000, so the head ends at 1999.
    const TRow rows[] = {
        {"a message of 4000 units with its stop is shown whole", std::string(3999, '9'),
         std::string(3999, '9') + "."},
        {"one unit more keeps 2000 and 2000, the stop among them", std::string(4000, '9'),
         std::string(2000, '9') + ellipsis + std::string(1999, '9') + "."},
        {"a message without a stop keeps 2000 and 2000 of its own", std::string(4000, '9') + "-",
         std::string(2000, '9') + ellipsis + std::string(1999, '9') + "-"},
        {"a pair across the head's edge is left out whole",
         std::string(1999, '9') + pair + std::string(4000, '8'),
         std::string(1999, '9') + ellipsis + std::string(1999, '8') + "."},
        {"a pair across the tail's edge is left out whole",
         std::string(4000, '8') + pair + std::string(1998, '9'),
         std::string(2000, '8') + ellipsis + std::string(1998, '9') + "."},
        {"a pair within the kept head counts two units",
         pair + std::string(1998, '9') + std::string(4000, '8'),
         pair + std::string(1998, '9') + ellipsis + std::string(1999, '8') + "."},
    };
    for (const TRow& row : rows) {
        INFO(row.Rule);
        const Exception error(row.Message);
        const TErrorMessage message(error);
        const TErrorMessage shortened = message.Shortened();
        CHECK(ShownText(shortened) == row.Shown);
        // The extra unit is the ellipsis, which comes on top of the units kept from the message.
        CHECK(shortened.Units() <= LongestShownMessage + 1);
        // Shortening gives a new message and must leave the one it was called on whole.
        CHECK(ShownText(message) == row.Message + (message.FullStop() ? "." : ""));
    }
}

TEST_CASE("A shortened message isolates what it still shows of its quotation") {
    const std::string hebrew = "\u05E9";
    {
        INFO("a quotation cut in its middle keeps its end");
        const EConvertError error = ConversionError(hebrew + std::string(5000, '1'));
        const TErrorMessage shortened = TErrorMessage(error).Shortened();
        CHECK(shortened.Units() == 4001);
        CHECK(shortened.Isolated().Start == 1);
        // What follows the quotation is Invalid and the stop, 31 units, so the end is 4001 - 31 =
        // 3970. The isolate thus spans the ellipsis and the digits kept on both sides of it.
        CHECK(shortened.Isolated().End == shortened.Units() - (Invalid.size() + 1));
        CHECK(ShownText(shortened).ends_with(std::string(1000, '1') + Invalid + "."));
    }
    {
        INFO("a quotation whose end is left out ends at the ellipsis");
        const std::string text =
            "'" + hebrew + std::string(3000, '1') + "'" + std::string(3000, '2');
        // The braces hold a start and a length in bytes, unlike the start and end of a TTextSpan.
        // The Hebrew letter is two bytes but one unit, so the message has to convert the range.
        const Exception error(text, {1, hebrew.size() + 3000});
        const TErrorMessage shortened = TErrorMessage(error).Shortened();
        CHECK(shortened.Isolated().Start == 1);
        // The head keeps units 0 to 1999 and the ellipsis is unit 2000, so an exclusive end of
        // 2001 takes the ellipsis into the isolate.
        CHECK(shortened.Isolated().End == 2001);
    }
    {
        INFO("a quotation left out whole is not isolated");
        const std::string text =
            std::string(3000, '1') + "'" + hebrew + "'" + std::string(3000, '2');
        // The letter is unit 3001 of 6004 with the stop. The head ends at 2000 and the tail starts
        // at 4004, so nothing of the quotation is left.
        const Exception error(text, {3001, hebrew.size()});
        CHECK(TErrorMessage(error).Shortened().Isolated().Empty());
    }
}
