/*
 * Reads the sheet into standard strings, free of Qt types. SheetTicks() needs Main to exist;
 * SheetBoxNames() does not.
 */
#include "Sheet.h"

#include "Unit1.h"

std::vector<std::string> SheetBoxNames() {
    std::vector<std::string> names;
    for (const char* kind : {"M", "S"})
        for (int track = 1; track <= TrackCount; ++track)
            names.push_back(kind + std::to_string(track));
    // With 16 tracks, 32 + 3 = 35 names.
    names.insert(names.end(), {"CH", "CM", "CS"});
    return names;
}

std::string SheetTicks() {
    std::string ticks;
    for (const TMain::TTrackRow& row : Main->Tracks)
        ticks += row.CheckBox->Checked() ? '1' : '0';
    return ticks;
}
