#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <windows.h>

// The program file run as a process of its own, as another program on the desktop meets it: its
// windows are reached only through their handles and messages.

std::wstring WindowText(HWND window);
RECT ScreenRect(HWND window);
// A child's bounds in its parent's client area.
RECT BoundsInParent(HWND child);
// The child of a window with this caption, or nullptr.
HWND ChildWithCaption(HWND parent, const std::wstring& caption);
// Waits until ready() holds, at most ten seconds.
bool WaitUntil(const std::function<bool()>& ready,
               std::chrono::milliseconds longest = std::chrono::seconds(10));

class TSumarelProcess {
public:
    TSumarelProcess();
    ~TSumarelProcess();
    TSumarelProcess(const TSumarelProcess&) = delete;
    TSumarelProcess& operator=(const TSumarelProcess&) = delete;

    HANDLE Process() const { return FProcess.hProcess; }
    DWORD Id() const { return FProcess.dwProcessId; }
    HWND Main() const { return FMain; }
    // Whether the program still runs and answers its messages.
    bool Answers() const;
    // The child of Main with this caption, or nullptr.
    HWND Child(const std::wstring& caption) const;
    // Waits until Main has handled everything posted to it before.
    bool HandledPosted() const;
    // Closes Main by its close box; the exit code, or 99 when the program did not end.
    DWORD Close() const;

private:
    PROCESS_INFORMATION FProcess{};
    HWND FMain = nullptr;
};
