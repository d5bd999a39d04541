#pragma once

#include "FieldValue.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The sheet of sixteen tracks and the operations on it, free of any window code.
// Each operation takes what its handler reads from the controls and gives back what the
// handler writes, in the order it writes it; the controls themselves stay the window's.

inline constexpr int TrackCount = 16;

enum TTotalFormat { tfHhMmSs, tfMmSs, tfSs };

// One edit box of the sheet: a track's minutes or seconds box, or one of the result boxes.
struct TSheetBox {
    enum TKind { TrackMinutes, TrackSeconds, ResultHours, ResultMinutes, ResultSeconds };

    TKind Kind;
    int Track = 0; // 1 to 16 for a track box, 0 for a result box

    friend bool operator==(const TSheetBox&, const TSheetBox&) = default;
};

struct TBoxWrite {
    TSheetBox Box;
    std::string Text;

    friend bool operator==(const TBoxWrite&, const TBoxWrite&) = default;
};

using TBoxWrites = std::vector<TBoxWrite>;
using TTrackFlags = std::array<bool, TrackCount>;

// The texts of the sixteen minutes boxes and the sixteen seconds boxes, track 1 first.
struct TTrackTexts {
    std::array<std::string, TrackCount> Minutes;
    std::array<std::string, TrackCount> Seconds;
};

// The texts of the result boxes, as the user may have edited them.
struct TResultTexts {
    std::string Hours;
    std::string Minutes;
    std::string Seconds;
};

// What the operations compute with. Every operation assigns a value before it reads it, so
// nothing here carries over from one operation to the next; the controls hold the sheet.
struct TWorkingValues {
    std::array<TFieldValue, TrackCount> TrackMinutes{}; // track n at index n - 1
    std::array<TFieldValue, TrackCount> TrackSeconds{};
    // Sixteen boxes can sum past 32 bits; the sums are kept exact.
    std::int64_t MinuteSum = 0;
    std::int64_t SecondSum = 0;
    TFieldValue TotalHours = 0;
    TFieldValue TotalMinutes = 0;
    TFieldValue TotalSeconds = 0;
    TFieldValue CarryHours = 0;
    TFieldValue CarryMinutes = 0;
    TFieldValue CarrySeconds = 0;
};

// Writes CH, CM, CS. Raises EConvertError for the first bad box (M1 to M16, then S1 to S16),
// and ERangeError when a result does not fit a box; either way before anything is written.
TBoxWrites ComputeTotal(const TTrackTexts& tracks, const TTrackFlags& included, TTotalFormat format,
                        TWorkingValues& values);

// Carries the duration the result boxes show into track 1 and writes "0" everywhere else.
// With nothing to carry (zero minutes and zero seconds) it writes nothing and changes nothing.
TBoxWrites CarryTotal(const TResultTexts& results, TWorkingValues& values);

TTrackFlags MarkAllTracks();
TTrackFlags UnmarkAllTracks();

// Writes "0" into every track box and result box.
TBoxWrites ClearSheet(TWorkingValues& values);
