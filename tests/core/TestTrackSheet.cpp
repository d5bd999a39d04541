#include "Exception.h"
#include "TrackSheet.h"

#include <cstdint>
#include <cstdlib>
#include <doctest/doctest.h>
#include <string>
#include <vector>

// The total, continue adding and the sheet commands, run against a sheet of boxes. Each table row
// is named after the rule it checks; a failure names its row.

namespace {

using TTexts = std::vector<std::string>;

constexpr TTotalFormat Formats[] = {tfHhMmSs, tfMmSs, tfSs};
const std::string OutOfRange = "Výsledek je mimo rozsah od -2147483648 do 2147483647";

// What a button of the main window does to the sheet.
enum class TCommand { Total, Carry, Clear, MarkAll, UnmarkAll };

// Empty pieces are kept: "5:" gives "5" and "", and two separators in a row give an empty piece
// between them. Callers that don't want those must skip them.
TTexts Split(const std::string& text, char separator) {
    TTexts parts;
    std::string::size_type start = 0;
    // The step moves start past the separator before searching again, so the order of its two
    // assignments matters.
    for (auto end = text.find(separator); end != std::string::npos;
         start = end + 1, end = text.find(separator, start))
        parts.push_back(text.substr(start, end - start));
    // The rest after the last separator is added even when empty, so the result has at least one
    // element and parts[0] can be read without a check.
    parts.push_back(text.substr(start));
    return parts;
}

// The space goes in only once something has been joined, so empty texts at the front leave no
// trace. An empty list gives an empty string.
std::string Join(const TTexts& texts) {
    std::string joined;
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : " ") + text;
    return joined;
}

// The edit boxes and check boxes of the main window as the handlers see them: runs an
// operation the way its handler does and applies what it gives back, in order.
class TSheet {
public:
    // Zeros everywhere and all tracks included. The clear and carry tests use a new sheet as their
    // expected result, so changing these defaults changes what they demand.
    TSheet() {
        for (auto* texts : {&Tracks.Minutes, &Tracks.Seconds})
            texts->fill("0");
        Results = {"0", "0", "0"};
        Included.fill(true);
    }

    // "3:45 ~4:30": minutes:seconds of tracks 1, 2, ...; "~" leaves a track out.
    static TSheet WithTracks(const std::string& description) {
        // Tracks the description doesn't mention keep the constructor's "0" and stay included.
        // There is no bounds check, so a description may name at most TrackCount tracks.
        TSheet sheet;
        int i = 0;
        for (std::string track : Split(description, ' ')) {
            // Extra spaces produce empty pieces; skipping them keeps i in step with the tracks
            // really named.
            if (track.empty())
                continue;
            if (track.front() == '~') {
                sheet.Included[i] = false;
                track.erase(0, 1);
            }
            const TTexts parts = Split(track, ':');
            sheet.Tracks.Minutes[i] = parts[0];
            // A track without a colon gets an empty seconds box, not "0", and an empty box makes
            // the total fail.
            sheet.Tracks.Seconds[i] = parts.size() > 1 ? parts[1] : "";
            ++i;
        }
        return sheet;
    }

    // "M16=1:30", "CS=abc", "CheckBox5=off".
    void Set(const TTexts& assignments) {
        for (const std::string& assignment : assignments) {
            // The text starts after the first '=', so "M4=" empties the box. Each assignment needs
            // an '='.
            const auto at = assignment.find('=');
            const std::string name = assignment.substr(0, at);
            const std::string text = assignment.substr(at + 1);
            // Tested before BoxNamed, which would take the name for a seconds box and fail on its
            // number. Numbers count from 1, so "CheckBox5=off" clears Included[4]; a text other
            // than "off" includes the track.
            if (name.starts_with("CheckBox"))
                Included[std::stoi(name.substr(8)) - 1] = text != "off";
            else
                Box(BoxNamed(name)) = text;
        }
    }

    // Returns a reference to the stored text, so Set and Apply write through it. box.Track counts
    // from 1 while the arrays count from 0: M16 is Minutes[15].
    std::string& Box(const TSheetBox& box) {
        switch (box.Kind) {
        case TSheetBox::TrackMinutes:
            return Tracks.Minutes[box.Track - 1];
        case TSheetBox::TrackSeconds:
            return Tracks.Seconds[box.Track - 1];
        case TSheetBox::ResultHours:
            return Results.Hours;
        case TSheetBox::ResultMinutes:
            return Results.Minutes;
        case TSheetBox::ResultSeconds:
            return Results.Seconds;
        }
        // Reached only if Kind holds none of the values above; without it the function could end
        // without returning a reference.
        std::abort();
    }

    // The inverse of BoxNamed: minutes of track 16 become "M16", and "M16" leads back to the same
    // box. Change both together.
    static std::string BoxName(const TSheetBox& box) {
        switch (box.Kind) {
        case TSheetBox::TrackMinutes:
            return std::string{"M"} + std::to_string(box.Track);
        case TSheetBox::TrackSeconds:
            return std::string{"S"} + std::to_string(box.Track);
        case TSheetBox::ResultHours:
            return "CH";
        case TSheetBox::ResultMinutes:
            return "CM";
        case TSheetBox::ResultSeconds:
            return "CS";
        }
        std::abort();
    }

    static TSheetBox BoxNamed(const std::string& name) {
        if (name == "CH")
            return {TSheetBox::ResultHours};
        if (name == "CM")
            return {TSheetBox::ResultMinutes};
        if (name == "CS")
            return {TSheetBox::ResultSeconds};
        // Whatever is not a result box and doesn't start with M counts as seconds, so a mistyped
        // name may land in the wrong box. The name must not be empty, and a number must follow its
        // first letter.
        const auto kind = name.front() == 'M' ? TSheetBox::TrackMinutes : TSheetBox::TrackSeconds;
        return {kind, std::stoi(name.substr(1))};
    }

    // Every edit box as "name=text", in the order a clear writes them.
    TTexts Texts() const {
        // Holds edit boxes only. The Included flags are missing from this snapshot, so a test that
        // cares about them has to compare them separately.
        TTexts texts{"CH=" + Results.Hours};
        for (int i = 0; i < TrackCount; ++i)
            texts.push_back(std::string{"M"} + std::to_string(i + 1) + "=" + Tracks.Minutes[i]);
        texts.push_back("CM=" + Results.Minutes);
        for (int i = 0; i < TrackCount; ++i)
            texts.push_back(std::string{"S"} + std::to_string(i + 1) + "=" + Tracks.Seconds[i]);
        texts.push_back("CS=" + Results.Seconds);
        return texts;
    }

    // Joins the raw texts without parsing, so "7" and "007" count as different here although
    // Duration treats them alike.
    std::string Shown() const { return Join({Results.Hours, Results.Minutes, Results.Seconds}); }

    // The duration the result boxes show, in seconds.
    std::int64_t Duration() const {
        // Widened to 64 bits before multiplying, since hours near the top of the 32-bit range
        // times 3600 would overflow. "1 23 45" and "0 83 45" both give 5025. A box that doesn't
        // parse raises.
        return std::int64_t{ParseFieldText(Results.Hours)} * 3600 +
               std::int64_t{ParseFieldText(Results.Minutes)} * 60 + ParseFieldText(Results.Seconds);
    }

    // Total, carry and clear only return writes; the boxes change when Apply runs. The mark
    // commands set Included right here and return an empty list. The format matters to the total
    // alone.
    TBoxWrites Run(TCommand command, TTotalFormat format = tfHhMmSs) {
        switch (command) {
        case TCommand::Total:
            return ComputeTotal(Tracks, Included, format, Values);
        case TCommand::Carry:
            return CarryTotal(Results, Values);
        case TCommand::Clear:
            return ClearSheet(Values);
        case TCommand::MarkAll:
            Included = MarkAllTracks();
            return {};
        case TCommand::UnmarkAll:
            Included = UnmarkAllTracks();
            return {};
        }
        std::abort();
    }

    // Writes go in list order, so if a box appeared twice the later text would stay.
    void Apply(const TBoxWrites& writes) {
        for (const TBoxWrite& write : writes)
            Box(write.Box) = write.Text;
    }

    // Runs a command as its handler does; gives the error message, empty on success.
    std::string Click(TCommand command, TTotalFormat format = tfHhMmSs) {
        try {
            // Run finishes before Apply starts, so an exception from the calculation leaves every
            // box untouched.
            Apply(Run(command, format));
            return {};
        } catch (const Exception& error) {
            return error.Message();
        }
    }

    // Index 0 is track 1 in the texts and in the flags, so both arrays must be read with the same
    // index.
    TTrackTexts Tracks;
    TResultTexts Results;
    TTrackFlags Included;
    // The same object goes to each total, carry and clear on this sheet, so it lives as long as
    // the boxes do.
    TWorkingValues Values;
};

// Must match the parser's message to the letter, because Click's result is compared with it as a
// whole.
std::string NotValid(const std::string& text) {
    return "'" + text + "' is not a valid integer value";
}

// Repeat("5:0", 3) gives "5:0 5:0 5:0", ready for WithTracks.
std::string Repeat(const std::string& track, int count) {
    return Join(TTexts(count, track));
}

// "M2-M16" style runs of box names, for write orders.
std::string Boxes(const std::string& prefix, int first, int last) {
    // Both ends are included: Boxes("M", 2, 4) gives "M2 M3 M4". A first above last gives an empty
    // string.
    TTexts names;
    for (int track = first; track <= last; ++track)
        names.push_back(prefix + std::to_string(track));
    return Join(names);
}

} // namespace

// A failed comparison of box texts shows them, one box to a line.
template <> struct doctest::StringMaker<TTexts> {
    // The specialization has to stand before the first CHECK that compares TTexts, or the general
    // template would already be in use there. doctest's String copies the characters, so the local
    // string may go away on return.
    static String convert(const TTexts& texts) {
        std::string shown;
        for (const std::string& text : texts)
            shown += "\n  " + text;
        return shown.c_str();
    }
};

TEST_CASE("The total in every format") {
    struct TRow {
        std::string Rule;
        std::string Tracks;
        std::string HhMmSs, MmSs, Ss;
    };
    // 3:45 and 4:30 sum to 7 minutes 75 seconds: 8 and 15 with the carry, or 495 as seconds. Units
    // a format doesn't use show 0. Division drops toward zero, so -75 seconds become -1 and -15,
    // while 2:-30 borrows nothing and keeps its -30.
    const TRow rows[] = {
        {"seconds of 60 or more carry into minutes", "3:45 4:30", "0 8 15", "0 8 15", "0 0 495"},
        {"minutes of 60 or more fold into hours", Repeat("5:0", 16), "1 20 0", "0 80 0",
         "0 0 4800"},
        {"carried seconds complete an hour", "59:59 0:1", "1 0 0", "0 60 0", "0 0 3600"},
        {"hours never fold into days", "1500:0", "25 0 0", "0 1500 0", "0 0 90000"},
        {"seconds alone carry", "0:75", "0 1 15", "0 1 15", "0 0 75"},
        {"the last track counts", Repeat("0:0", 15) + " 1:2", "0 1 2", "0 1 2", "0 0 62"},
        {"an excluded track does not count", "3:45 ~4:30", "0 3 45", "0 3 45", "0 0 225"},
        {"every track excluded gives zero", Repeat("~9:9", 16), "0 0 0", "0 0 0", "0 0 0"},
        {"negative seconds keep their sign", "2:-30", "0 2 -30", "0 2 -30", "0 0 90"},
        {"negative seconds carry toward zero", "0:-75", "0 -1 -15", "0 -1 -15", "0 0 -75"},
        {"negative minutes split toward zero", "-90:0", "-1 -30 0", "0 -90 0", "0 0 -5400"},
        {"negative and positive tracks cancel", "-5:0 10:0", "0 5 0", "0 5 0", "0 0 300"},
        {"boxes count by value, not text", "$1A:007", "0 26 7", "0 26 7", "0 0 1567"},
    };
    for (const TRow& row : rows) {
        INFO(row.Rule);
        const std::pair<TTotalFormat, std::string> expected[] = {
            {tfHhMmSs, row.HhMmSs}, {tfMmSs, row.MmSs}, {tfSs, row.Ss}};
        for (const auto& [format, shown] : expected) {
            // A new sheet for each format, so the result boxes can't still show the previous
            // format's total.
            TSheet sheet = TSheet::WithTracks(row.Tracks);
            CHECK(sheet.Click(TCommand::Total, format) == "");
            CHECK(sheet.Shown() == shown);
        }
    }
}

TEST_CASE("The total reports the first bad box and writes nothing") {
    struct TRow {
        std::string Rule;
        TTexts Boxes;
        std::string BadText;
    };
    // The expected search order is M1 to M16, then S1 to S16, whatever order the row sets them in.
    // With S1=a and M16=1:30 the message must therefore quote "1:30".
    const TRow rows[] = {
        {"a bad box in an excluded track blocks the total", {"CheckBox5=off", "M5=abc"}, "abc"},
        {"every minutes box before any seconds box", {"S1=a", "M16=1:30"}, "1:30"},
        {"lower minutes boxes first", {"M7=b", "M3=a"}, "a"},
        {"lower seconds boxes first", {"S9=q", "S2=p"}, "p"},
        {"an emptied box", {"M4="}, ""},
        {"a trailing space", {"S16=5 "}, "5 "},
    };
    for (const TRow& row : rows) {
        INFO(row.Rule);
        for (const TTotalFormat format : Formats) {
            CAPTURE(format);
            TSheet sheet;
            sheet.Set(row.Boxes);
            // Values other than zero, so that a failed total which reset or partly wrote the
            // result boxes would be noticed.
            sheet.Set({"CH=1", "CM=2", "CS=3"});
            const TTexts before = sheet.Texts();
            CHECK(sheet.Click(TCommand::Total, format) == NotValid(row.BadText));
            CHECK(sheet.Texts() == before);
        }
    }
}

// Sums are exact; a result that does not fit its box raises before anything is written.
TEST_CASE("The total at the edges of the range") {
    struct TRow {
        std::string Rule;
        std::string Tracks;
        TTotalFormat Format;
        std::string Shown; // empty when the total is out of range
    };
    // Sixteen such tracks give 34359738352 minutes and as many seconds. The seconds carry
    // 572662305 minutes and leave 52; the 34932400657 minutes then split into 582206677 hours and
    // 37 minutes, so only hh:mm:ss has room for the total.
    const std::string largest = Repeat("2147483647:2147483647", 16);
    const std::string smallest = Repeat("-2147483648:-2147483648", 16);
    // The ss limit comes from 35791394 * 60 + 7 = 2147483647; one more second raises. Only the
    // final value has to fit: 2147483647:0 with 1:-60 passes through 2147483648 minutes and ends
    // at 2147483647.
    const TRow rows[] = {
        {"mm:ss total of the largest value fits", "2147483647:0", tfMmSs, "0 2147483647 0"},
        {"mm:ss total one past the largest raises", "2147483647:60", tfMmSs, ""},
        {"mm:ss minutes of two tracks do not wrap", "2147483647:0 1:0", tfMmSs, ""},
        {"mm:ss minute sum past 32 bits with a total that fits", "2147483647:0 1:-60", tfMmSs,
         "0 2147483647 0"},
        {"mm:ss total of the smallest value fits", "-2147483648:-59", tfMmSs, "0 -2147483648 -59"},
        {"mm:ss total one below the smallest raises", "-2147483648:-60", tfMmSs, ""},
        {"mm:ss excluded tracks do not count toward the range", "2147483647:0 ~1:0", tfMmSs,
         "0 2147483647 0"},
        {"ss total of the largest value fits", "35791394:7", tfSs, "0 0 2147483647"},
        {"ss total one past the largest raises", "35791394:8", tfSs, ""},
        {"ss total of the smallest value fits", "-35791394:-8", tfSs, "0 0 -2147483648"},
        {"ss total one below the smallest raises", "-35791394:-9", tfSs, ""},
        {"ss minutes past 32 bits as seconds with a total that fits", "35791395:-100", tfSs,
         "0 0 2147483600"},
        {"hh:mm:ss sixteen largest tracks fit", largest, tfHhMmSs, "582206677 37 52"},
        {"hh:mm:ss sixteen smallest tracks fit", smallest, tfHhMmSs, "-582206677 -54 -8"},
        {"mm:ss sixteen largest tracks raise", largest, tfMmSs, ""},
        {"ss sixteen smallest tracks raise", smallest, tfSs, ""},
    };
    for (const TRow& row : rows) {
        INFO(row.Rule);
        TSheet sheet = TSheet::WithTracks(row.Tracks);
        sheet.Set({"CH=1", "CM=2", "CS=3"});
        const TTexts before = sheet.Texts();
        // An empty Shown selects both expectations: the range message here and unchanged boxes
        // below.
        CHECK(sheet.Click(TCommand::Total, row.Format) == (row.Shown.empty() ? OutOfRange : ""));
        if (row.Shown.empty())
            CHECK(sheet.Texts() == before);
        else
            CHECK(sheet.Shown() == row.Shown);
    }
}

// The track boxes hold texts the carry must neither read nor keep. A second click, as by a
// double click, changes nothing more: it finds zeros, or the same bad box.
TEST_CASE("Continue adding carries the total into track 1") {
    struct TRow {
        std::string Rule;
        TTexts Results;
        TTexts Track1; // what M1 and S1 receive; none: nothing changes
        std::string Message = {};
    };
    // Minutes carried are hours * 60 + minutes, so 1 and 23 give 83, and 35791394 and 7 give
    // exactly 2147483647. Seconds pass through unfolded. All three boxes are converted before the
    // range is checked, which is why a bad seconds box wins over a carry out of range.
    const TRow rows[] = {
        {"hours fold into minutes", {"CH=1", "CM=23", "CS=45"}, {"M1=83", "S1=45"}},
        {"an mm:ss total carries as it is", {"CH=0", "CM=83", "CS=45"}, {"M1=83", "S1=45"}},
        {"an ss total carries as seconds", {"CH=0", "CM=0", "CS=5025"}, {"M1=0", "S1=5025"}},
        {"a zero total carries nothing", {"CH=0", "CM=0", "CS=0"}, {}},
        {"a zero duration of non-zero parts carries nothing", {"CH=1", "CM=-60", "CS=0"}, {}},
        {"zero minutes with seconds carry", {"CH=0", "CM=0", "CS=-5"}, {"M1=0", "S1=-5"}},
        {"hand-typed hours carry", {"CH=2", "CM=0", "CS=0"}, {"M1=120", "S1=0"}},
        {"negative hours follow the same formula", {"CH=-1", "CM=30", "CS=0"}, {"M1=-30", "S1=0"}},
        {"values are rewritten in decimal", {"CH=0", "CM=$1A", "CS=007"}, {"M1=26", "S1=7"}},
        {"the largest carried minutes fit",
         {"CH=35791394", "CM=7", "CS=0"},
         {"M1=2147483647", "S1=0"}},
        {"one past the largest carried minutes raises",
         {"CH=35791394", "CM=8", "CS=0"},
         {},
         OutOfRange},
        {"the smallest carried minutes fit",
         {"CH=-35791394", "CM=-8", "CS=0"},
         {"M1=-2147483648", "S1=0"}},
        {"one below the smallest carried minutes raises",
         {"CH=-35791394", "CM=-9", "CS=0"},
         {},
         OutOfRange},
        {"a bad seconds box is named", {"CH=1", "CM=2", "CS=abc"}, {}, NotValid("abc")},
        {"a bad box is named even beside zeros", {"CH=0", "CM=x", "CS=0"}, {}, NotValid("x")},
        {"hours are converted before minutes", {"CH=h", "CM=m", "CS=0"}, {}, NotValid("h")},
        {"a bad box is reported before a carry out of range",
         {"CH=35791394", "CM=8", "CS=s"},
         {},
         NotValid("s")},
    };
    for (const TRow& row : rows) {
        INFO(row.Rule);
        // Texts that can't be parsed: a carry that read a track box would fail, and one that
        // forgot to zero a track would leave junk behind.
        TSheet sheet = TSheet::WithTracks(Repeat("junk:junk", 16));
        sheet.Set(row.Results);
        TSheet expected = sheet;
        // A successful carry must end as a zeroed sheet with only M1 and S1 filled. For errors and
        // zero durations the copy above stands, junk included.
        if (row.Message.empty() && !row.Track1.empty()) {
            expected = TSheet();
            expected.Set(row.Track1);
        }
        for (int click = 1; click <= 2; ++click) {
            CAPTURE(click);
            CHECK(sheet.Click(TCommand::Carry) == row.Message);
            CHECK(sheet.Texts() == expected.Texts());
        }
    }
}

// Total, continue adding and total again show the same duration whatever the two formats,
// and the same texts when both are the same.
TEST_CASE("Continue adding keeps the duration through a second total") {
    struct TRow {
        std::string Rule;
        const char* Tracks;
    };
    // The carried duration lands in track 1, so each row keeps that track included; a "~" there
    // would make the second total drop it. The last row is limited by the ss format, where it
    // shows 2147483647.
    const TRow rows[] = {
        {"one track over an hour", "83:45"},
        {"several tracks with carried seconds", "3:45 4:30 59:59 0:75"},
        {"excluded tracks stay out", "1:0 ~7:7 2:30"},
        {"negative durations", "-90:-15 0:-75"},
        {"mixed signs", "-5:0 10:-75 0:30"},
        {"the largest duration every format shows", "35791394:7"},
    };
    for (const TRow& row : rows) {
        INFO(row.Rule);
        for (const TTotalFormat first : Formats) {
            for (const TTotalFormat second : Formats) {
                CAPTURE(first);
                CAPTURE(second);
                TSheet sheet = TSheet::WithTracks(row.Tracks);
                CHECK(sheet.Click(TCommand::Total, first) == "");
                // Taken before the carry, which zeroes the result boxes these values are read
                // from.
                const std::int64_t duration = sheet.Duration();
                const std::string shown = sheet.Shown();
                CHECK(sheet.Click(TCommand::Carry) == "");
                CHECK(sheet.Click(TCommand::Total, second) == "");
                CHECK(sheet.Duration() == duration);
                // Different formats may spell one duration differently: 83:45 shows as "1 23 45"
                // or "0 83 45". The texts are therefore compared only when the formats agree.
                if (first == second)
                    CHECK(sheet.Shown() == shown);
            }
        }
    }
}

TEST_CASE("The order in which commands write the boxes") {
    struct TRow {
        std::string Rule;
        TCommand Command;
        std::string Boxes;
    };
    // Carry and clear each touch all 35 boxes once. In the carry the runs start at track 2 because
    // M1 and S1 have already been written, with the carried values.
    const TRow rows[] = {
        {"the total writes CH, CM, CS", TCommand::Total, "CH CM CS"},
        {"continue adding writes track 1, then zeroes the rest row by row", TCommand::Carry,
         "M1 S1 CH " + Boxes("M", 2, 16) + " CM " + Boxes("S", 2, 16) + " CS"},
        {"clear the form zeroes every box row by row", TCommand::Clear,
         "CH " + Boxes("M", 1, 16) + " CM " + Boxes("S", 1, 16) + " CS"},
    };
    for (const TRow& row : rows) {
        INFO(row.Rule);
        TSheet sheet;
        sheet.Set({"CH=1"}); // a duration to carry
        TTexts written;
        // Uses Run instead of Click, since Click would apply the list and discard its order.
        for (const TBoxWrite& write : sheet.Run(row.Command))
            written.push_back(TSheet::BoxName(write.Box));
        CHECK(Join(written) == row.Boxes);
    }
}

TEST_CASE("The sheet commands") {
    struct TRow {
        std::string Rule;
        std::string Tracks;
        TCommand Command;
        std::string Included;  // "+" or "-" per track afterwards
        std::int64_t Duration; // of the next total, in every format
        std::string Message = {};
    };
    const std::string tracks = "3:45 ~4:30 ~0:0 1:0";
    // Matches the "~" marks on tracks 2 and 3 in the rows that use it; the 13 further signs are
    // track 4 and the tracks not named, which stay included.
    const std::string mixed = "+--" + std::string(13, '+');
    const std::string all(16, '+');
    const std::string none(16, '-');
    // With every track marked the durations are 225 + 270 + 0 + 60 = 555 seconds. Leaving a track
    // out doesn't spare it from parsing, so "abc" still fails the total after unmarking all.
    const TRow rows[] = {
        {"mark all brings every track into the total", tracks, TCommand::MarkAll, all, 555},
        {"unmark all leaves every track out", tracks, TCommand::UnmarkAll, none, 0},
        {"a bad box still fails the total after unmark all", "3:45 abc:0", TCommand::UnmarkAll,
         none, 0, NotValid("abc")},
        {"clear the form zeroes the totals and keeps the flags", tracks, TCommand::Clear, mixed, 0},
        {"clear the form replaces bad texts without a message", "abc:1 ~2:50% ~x:$",
         TCommand::Clear, mixed, 0},
    };
    for (const TRow& row : rows) {
        INFO(row.Rule);
        TSheet sheet = TSheet::WithTracks(row.Tracks);
        // Results away from zero make a clear visible, and show that the mark commands leave the
        // old total standing.
        sheet.Set({"CH=7", "CM=8", "CS=9"});
        const TTexts before = sheet.Texts();
        CHECK(sheet.Click(row.Command) == "");
        std::string flags;
        for (const bool flag : sheet.Included)
            flags += flag ? '+' : '-';
        CHECK(flags == row.Included);
        CHECK(sheet.Texts() == (row.Command == TCommand::Clear ? TSheet().Texts() : before));
        for (const TTotalFormat format : Formats) {
            CAPTURE(format);
            // Totals a copy, so each format starts from the sheet exactly as the command left it.
            TSheet next = sheet;
            CHECK(next.Click(TCommand::Total, format) == row.Message);
            // After a failed total the result boxes still hold 7, 8 and 9, so their duration would
            // say nothing about this row.
            if (row.Message.empty())
                CHECK(next.Duration() == row.Duration);
        }
    }
}
