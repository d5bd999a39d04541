// The system message boxes the program shows.
#include "MessageBoxes.h"

#include "Programs.h"
#include "Unit1.h"
#include "Unit3.h"

#include <atomic>
#include <thread>

namespace {

// Catches a modal message box while the thread that opened it is held inside the action. A second
// thread watches the process's top-level windows, reads the box it finds and posts OK, which lets
// the action return. The window enumerations hand their results back through the pointer passed as
// LPARAM.
struct TProcessBoxes {
    DWORD Process;
    std::vector<HWND> Found;
};

BOOL CALLBACK CollectBoxOfProcess(HWND window, LPARAM boxes) {
    auto* wanted = reinterpret_cast<TProcessBoxes*>(boxes);
    wchar_t name[16]{};
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // #32770 is the window class of system dialogs, so another visible dialog of the process would
    // match too.
    if (process == wanted->Process && IsWindowVisible(window) && GetClassNameW(window, name, 16) &&
        std::wstring_view(name) == L"#32770")
        wanted->Found.push_back(window);
    return TRUE;
}

BOOL CALLBACK ReadBoxText(HWND child, LPARAM text) {
    wchar_t name[16]{};
    // The box's icon is a Static control as well; its type sits in the low style bits, hence the
    // mask.
    if (GetClassNameW(child, name, 16) && std::wstring_view(name) == L"Static" &&
        (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
        *reinterpret_cast<std::wstring*>(text) += WindowText(child);
    return TRUE;
}

} // namespace

std::vector<HWND> MessageBoxes(DWORD process) {
    TProcessBoxes boxes{process, {}};
    EnumWindows(&CollectBoxOfProcess, reinterpret_cast<LPARAM>(&boxes));
    return boxes.Found;
}

std::optional<TCaughtBox> CatchMessageBox(const std::function<void()>& action) {
    std::atomic<bool> done = false;
    std::optional<TCaughtBox> caught;
    std::thread watcher([&] {
        HWND box = nullptr;
        // Setting done ends the wait early when the action returns without having opened a box.
        WaitUntil([&] {
            const std::vector<HWND> boxes = MessageBoxes();
            box = boxes.empty() ? nullptr : boxes.front();
            return done || box;
        });
        if (!box)
            return;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
        TCaughtBox seen{WindowText(box),
                        {},
                        GetWindow(box, GW_OWNER),
                        Main && IsWindowEnabled(Main->Handle()),
                        Help && IsWindowEnabled(Help->Handle()),
                        ScreenRect(box),
                        ScreenRect(GetDlgItem(box, IDOK)),
                        monitor.rcWork};
        // Everything is read before OK is posted, since the box's windows are gone once it closes.
        EnumChildWindows(box, &ReadBoxText, reinterpret_cast<LPARAM>(&seen.Text));
        caught = seen;
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    });
    action();
    done = true;
    // The watcher writes caught, so it must have finished before caught is returned.
    watcher.join();
    return caught;
}
