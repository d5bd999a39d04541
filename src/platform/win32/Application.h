#pragma once

#include "platform/NoToolkit.h"
#include "platform/win32/MessageText.h"

#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

// Windows needs nothing started before the program's windows.
using TToolkit = TNoToolkit;

// The toolkit's part of the application object over the Win32 API: the hidden application
// window that owns the forms and carries the program's title and its one taskbar entry, the
// message loop with the dialog manager's keys, and the system message box for errors.
class TApplicationPeer {
public:
    static constexpr bool LoopOutlivesMain = false;

    TApplicationPeer();
    ~TApplicationPeer();
    TApplicationPeer(const TApplicationPeer&) = delete;
    TApplicationPeer& operator=(const TApplicationPeer&) = delete;

    // Waits for one message and handles it; false, with the quit message left for any outer
    // loop, once the program is to end.
    bool HandleMessage();
    // Handles the messages that are waiting, and returns.
    void ProcessMessages();

    HWND Handle() const { return FHandle; }
    // The window that owns Help and About: never shown, so that a window manager, which
    // minimises a window's owner and the owner's other windows with it, minimises either alone.
    // Main belongs to the application's window, its minimise box minimising the program.
    HWND FormOwner() const { return FFormOwner; }
    // A form was activated: the one the taskbar entry brings back.
    void FormActivated(HWND form) { FLastActiveForm = form; }

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) noexcept;
    static void ActivateLastForm(HWND window, bool restored);

protected:
    HWND FHandle;
    HWND FFormOwner;
    HWND FActiveForm = nullptr;     // the form that was active when the program was minimised
    HWND FLastActiveForm = nullptr; // the form active last
};

// Disables the program's other windows while a modal window or message box is up; afterwards
// they are enabled again and the window that was active is active again.
class TModalScope {
public:
    explicit TModalScope(HWND modal);
    ~TModalScope();
    TModalScope(const TModalScope&) = delete;
    TModalScope& operator=(const TModalScope&) = delete;

private:
    HWND FActive;
    std::vector<HWND> FDisabled;
};

// The system message box with the stop sign and OK, modal to all of the program's windows: owned
// by the application's window for a command's error, by none for a failed start-up.
void ShowErrorBox(HWND owner, const std::string& caption, const TErrorMessage& message,
                  UINT extraFlags = 0);
