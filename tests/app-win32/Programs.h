#pragma once

#include "platform/Application.h"

#include <chrono>
#include <functional>
#include <objbase.h>
#include <string>
#include <windows.h>

// The program's windows as the tests of the Windows build meet them: made in the test process as
// the program main makes them, or in the program file run as a process of its own, as another
// program on the desktop meets it, whose windows are reached only through their handles and
// messages.

std::wstring WindowText(HWND window);
RECT ScreenRect(HWND window);
// A child's bounds in its parent's client area.
RECT BoundsInParent(HWND child);
// A designed size or place at 96 DPI, scaled as the system rounds.
int Scaled(int designed, UINT dpi);
// The size of a control's text in its font.
SIZE TextExtent(HWND control);
// The child of a window with this caption, or nullptr.
HWND ChildWithCaption(HWND parent, const std::wstring& caption);
// The system message box a thread shows, or nullptr; and the text it shows.
HWND MessageBoxOf(DWORD thread);
std::wstring MessageBoxText(HWND box);
// Waits until ready() holds, at most ten seconds.
bool WaitUntil(const std::function<bool()>& ready,
               std::chrono::milliseconds longest = std::chrono::seconds(10));

// Lets what the window system does in answer to the test's last step happen: a window manager's
// answers, say, come as messages of their own a little later. Handles the messages of the test's
// thread meanwhile when called on it.
void Settle(std::chrono::milliseconds time = std::chrono::milliseconds(500));

// COM on the test's thread, for the accessible objects it asks for.
class TComScope {
public:
    TComScope() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~TComScope() { CoUninitialize(); }
    TComScope(const TComScope&) = delete;
    TComScope& operator=(const TComScope&) = delete;
};

// The program's windows in the test process, with Main shown.
class TProgram {
public:
    TProgram();

private:
    TApplication FApplication;
};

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
