#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

// The system message boxes the program shows, found and read from their own windows.

struct TCaughtBox {
    std::wstring Caption;
    std::wstring Text;
    HWND Owner;
    bool MainEnabled;
    bool HelpEnabled;
    RECT Frame;
    RECT Ok;
    RECT WorkArea; // of the box's monitor
};

// The system message boxes a process shows.
std::vector<HWND> MessageBoxes(DWORD process = GetCurrentProcessId());

// Runs an action, a click say, and presses OK on the system message box it opens; returns what
// the box showed, or nothing when the action opened none.
std::optional<TCaughtBox> CatchMessageBox(const std::function<void()>& action);
