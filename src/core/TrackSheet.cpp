/*
 * Turns box texts into numbers, computes with them in the caller's TWorkingValues and returns the
 * resulting texts as an ordered list of box writes. ComputeTotal and CarryTotal parse all their
 * texts before computing, and a bad text or an oversized result leaves as an exception, so the
 * caller then has no writes to apply. CarryTotal and ClearSheet share ZeroSheet and differ in the
 * track it starts from.
 */
#include "TrackSheet.h"

#include "Exception.h"

#include <limits>

namespace {

constexpr std::int64_t SecondsPerMinute = 60;

// Takes the value in 64 bits so that the range can be tested before narrowing; the cast alone
// would wrap silently.
TFieldValue FitBox(std::int64_t value) {
    if (value < std::numeric_limits<TFieldValue>::min() ||
        value > std::numeric_limits<TFieldValue>::max())
        throw ERangeError("Výsledek je mimo rozsah od -2147483648 do 2147483647");
    return static_cast<TFieldValue>(value);
}

// Stops at the first text that does not parse; the values before it have already been replaced by
// then.
void ConvertTrackBoxes(const std::array<std::string, TrackCount>& texts,
                       std::array<TFieldValue, TrackCount>& values) {
    for (int i = 0; i < TrackCount; ++i)
        values[i] = ParseFieldText(texts[i]);
}

TSheetBox TrackMinutesBox(int track) {
    return {TSheetBox::TrackMinutes, track};
}
TSheetBox TrackSecondsBox(int track) {
    return {TSheetBox::TrackSeconds, track};
}
constexpr TSheetBox HoursBox{TSheetBox::ResultHours};
constexpr TSheetBox MinutesBox{TSheetBox::ResultMinutes};
constexpr TSheetBox SecondsBox{TSheetBox::ResultSeconds};

// Zeroes CH, then the minutes boxes from firstTrack on, CM, the seconds boxes from firstTrack
// on, and CS, with the working values behind them.
void ZeroSheet(int firstTrack, TWorkingValues& values, TBoxWrites& writes) {
    // Entries are appended, so writes the caller queued beforehand stay in front. Tracks count
    // from 1 and the arrays from 0, hence the track - 1 below.
    values.TotalHours = 0;
    writes.push_back({HoursBox, "0"});
    for (int track = firstTrack; track <= TrackCount; ++track) {
        values.TrackMinutes[track - 1] = 0;
        writes.push_back({TrackMinutesBox(track), "0"});
    }
    values.TotalMinutes = 0;
    writes.push_back({MinutesBox, "0"});
    for (int track = firstTrack; track <= TrackCount; ++track) {
        values.TrackSeconds[track - 1] = 0;
        writes.push_back({TrackSecondsBox(track), "0"});
    }
    values.TotalSeconds = 0;
    writes.push_back({SecondsBox, "0"});
}

TTrackFlags AllTracks(bool included) {
    TTrackFlags flags;
    flags.fill(included);
    return flags;
}

} // namespace

TBoxWrites ComputeTotal(const TTrackTexts& tracks, const TTrackFlags& included, TTotalFormat format,
                        TWorkingValues& values) {
    // Every box is converted before the flags are looked at, so a bad text raises an error even in
    // a track that is not included.
    ConvertTrackBoxes(tracks.Minutes, values.TrackMinutes);
    ConvertTrackBoxes(tracks.Seconds, values.TrackSeconds);

    values.MinuteSum = 0;
    values.SecondSum = 0;
    for (int i = 0; i < TrackCount; ++i) {
        // An excluded track is zeroed in the working values too, so the sums always match the
        // arrays.
        if (!included[i]) {
            values.TrackMinutes[i] = 0;
            values.TrackSeconds[i] = 0;
        }
        values.MinuteSum += values.TrackMinutes[i];
        values.SecondSum += values.TrackSeconds[i];
    }

    // C++ division truncates toward zero and the remainder takes the dividend's sign.
    const std::int64_t carriedMinutes = values.MinuteSum + values.SecondSum / SecondsPerMinute;
    // With sums of 125 minutes and 130 seconds, carriedMinutes is 127 and secondRest is 10. A sum
    // of -70 seconds gives -1 minute and -10 seconds.
    const std::int64_t secondRest = values.SecondSum % SecondsPerMinute;
    switch (format) {
    // 127 minutes and 10 seconds become 2, 7 and 10.
    case tfHhMmSs:
        values.TotalHours = FitBox(carriedMinutes / SecondsPerMinute);
        values.TotalMinutes = FitBox(carriedMinutes % SecondsPerMinute);
        values.TotalSeconds = FitBox(secondRest);
        break;
    // The minutes are not reduced to hours: the same sums give 0, 127 and 10.
    case tfMmSs:
        values.TotalHours = 0;
        values.TotalMinutes = FitBox(carriedMinutes);
        values.TotalSeconds = FitBox(secondRest);
        break;
    // Uses the raw sums, not the carried ones: 125 * 60 + 130 = 7630. The 64-bit product cannot
    // overflow with sixteen 32-bit boxes.
    case tfSs:
        values.TotalHours = 0;
        values.TotalMinutes = 0;
        values.TotalSeconds = FitBox(values.MinuteSum * SecondsPerMinute + values.SecondSum);
        break;
    }

    return {{HoursBox, FormatFieldValue(values.TotalHours)},
            {MinutesBox, FormatFieldValue(values.TotalMinutes)},
            {SecondsBox, FormatFieldValue(values.TotalSeconds)}};
}

TBoxWrites CarryTotal(const TResultTexts& results, TWorkingValues& values) {
    // Parsed into locals, so that a bad text, an overflow or an empty carry leaves the working
    // values untouched.
    const TFieldValue hours = ParseFieldText(results.Hours);
    const TFieldValue minutes = ParseFieldText(results.Minutes);
    const TFieldValue seconds = ParseFieldText(results.Seconds);
    const TFieldValue carriedMinutes =
        FitBox(std::int64_t{minutes} + std::int64_t{hours} * SecondsPerMinute);
    // A second click right after a carry finds zeros in the result boxes; carrying them would
    // wipe the running total in track 1 and any tracks typed since.
    if (carriedMinutes == 0 && seconds == 0)
        return {};

    // Hours are folded into minutes, but seconds are carried as they stand: 2, 7 and 75 put 127
    // and 75 into track 1.
    values.CarryHours = hours;
    values.CarryMinutes = carriedMinutes;
    values.CarrySeconds = seconds;
    TBoxWrites writes{{TrackMinutesBox(1), FormatFieldValue(values.CarryMinutes)},
                      {TrackSecondsBox(1), FormatFieldValue(values.CarrySeconds)}};
    // Starts at track 2 because track 1 has just received the carried duration.
    ZeroSheet(2, values, writes);
    return writes;
}

TTrackFlags MarkAllTracks() {
    return AllTracks(true);
}

TTrackFlags UnmarkAllTracks() {
    return AllTracks(false);
}

TBoxWrites ClearSheet(TWorkingValues& values) {
    TBoxWrites writes;
    ZeroSheet(1, values, writes);
    return writes;
}
