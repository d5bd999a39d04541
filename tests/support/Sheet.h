#pragma once

#include <string>
#include <vector>

// The main window's sheet as the tests of both backends read it.

// The main window's boxes in the order a total reads them: the minutes of tracks 1 to 16, their
// seconds, then CH, CM and CS.
std::vector<std::string> SheetBoxNames();

// The main window's sixteen ticks as a string of 1 and 0, track 1 first.
std::string SheetTicks();
