#include "Programs.h"

#include "Program.h"
#include "Unit1.h"

#include <algorithm>
#include <doctest/doctest.h>
#include <thread>

int Scaled(int designed, UINT dpi) {
    return MulDiv(designed, static_cast<int>(dpi), 96);
}

SIZE TextExtent(HWND control) {
    const std::wstring text = WindowText(control);
    HDC screen = GetDC(nullptr);
    const HGDIOBJ previous =
        SelectObject(screen, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return extent;
}

TProgram::TProgram() {
    InitializeProgram();
    // The application's window is shown first, as the message loop shows it: the program's
    // taskbar entry, and for a window manager the window the forms belong to.
    ShowWindow(Application->Handle(), SW_SHOWNOACTIVATE);
    Main->Show();
    Application->ProcessMessages();
}

std::wstring WindowText(HWND window) {
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(length + 1, L'\0');
    SendMessageW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return text;
}

RECT ScreenRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT BoundsInParent(HWND child) {
    RECT bounds = ScreenRect(child);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

HWND ChildWithCaption(HWND parent, const std::wstring& caption) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (WindowText(child) == caption)
            return child;
    return nullptr;
}

bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds longest) {
    for (auto end = std::chrono::steady_clock::now() + longest;
         std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(std::chrono::milliseconds(10)))
        if (ready())
            return true;
    return false;
}

namespace {

BOOL CALLBACK FindMessageBox(HWND window, LPARAM found) {
    wchar_t name[16]{};
    if (IsWindowVisible(window) && GetClassNameW(window, name, 16) &&
        std::wstring_view(name) == L"#32770")
        *reinterpret_cast<HWND*>(found) = window;
    return TRUE;
}

} // namespace

HWND MessageBoxOf(DWORD thread) {
    HWND found = nullptr;
    EnumThreadWindows(thread, &FindMessageBox, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::wstring MessageBoxText(HWND box) {
    for (HWND child = FindWindowExW(box, nullptr, L"Static", nullptr); child;
         child = FindWindowExW(box, child, L"Static", nullptr))
        if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
            return WindowText(child);
    return {};
}

void Settle(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    const bool guiThread = Application && GetWindowThreadProcessId(Application->Handle(),
                                                                   nullptr) == GetCurrentThreadId();
    while (std::chrono::steady_clock::now() < end) {
        if (guiThread)
            Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

namespace {

struct TMainSearch {
    DWORD Process;
    HWND Found;
};

BOOL CALLBACK FindMain(HWND window, LPARAM search) {
    auto* wanted = reinterpret_cast<TMainSearch*>(search);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == wanted->Process && IsWindowVisible(window) &&
        WindowText(window) == L"Sumarel v0.7") {
        wanted->Found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

TSumarelProcess::TSumarelProcess() {
    // The program file as Wine sees the build's path, through its drive Z:.
    std::wstring program = L"Z:";
    for (const char c : std::string_view(SUMAREL_PROGRAM))
        program += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    // A crash ends the process at once, without the system's crash dialog and debugger, which
    // would keep it waiting for a user.
    SetErrorMode(GetErrorMode() | SEM_NOGPFAULTERRORBOX);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    REQUIRE(CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &FProcess));
    TMainSearch main{FProcess.dwProcessId, nullptr};
    WaitUntil([&] {
        EnumWindows(&FindMain, reinterpret_cast<LPARAM>(&main));
        return main.Found != nullptr;
    });
    FMain = main.Found;
    REQUIRE(FMain);
}

TSumarelProcess::~TSumarelProcess() {
    if (WaitForSingleObject(FProcess.hProcess, 0) != WAIT_OBJECT_0)
        TerminateProcess(FProcess.hProcess, 99);
    CloseHandle(FProcess.hThread);
    CloseHandle(FProcess.hProcess);
}

bool TSumarelProcess::Answers() const {
    DWORD_PTR result = 0;
    return WaitForSingleObject(FProcess.hProcess, 0) == WAIT_TIMEOUT &&
           SendMessageTimeoutW(FMain, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
}

HWND TSumarelProcess::Child(const std::wstring& caption) const {
    return ChildWithCaption(FMain, caption);
}

// A key posted to a box after the rest lengthens the box's text once it is handled. The text is
// asked for with a time limit: a program that crashed into the debugger would never answer.
bool TSumarelProcess::HandledPosted() const {
    HWND box = FindWindowExW(FMain, nullptr, L"Edit", nullptr);
    const auto length = [&] {
        DWORD_PTR length = 0;
        return Answers() && SendMessageTimeoutW(box, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000,
                                                &length)
                   ? static_cast<LONG_PTR>(length)
                   : -1;
    };
    const LONG_PTR before = length();
    // At the end of the text, with nothing selected, a key makes the text longer.
    PostMessageW(box, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
    PostMessageW(box, WM_CHAR, L'7', 1);
    return before >= 0 && WaitUntil([&] { return length() != before; }) && length() > before;
}

DWORD TSumarelProcess::Close() const {
    PostMessageW(FMain, WM_CLOSE, 0, 0);
    DWORD exitCode = 99;
    if (WaitForSingleObject(FProcess.hProcess, 20000) == WAIT_OBJECT_0)
        GetExitCodeProcess(FProcess.hProcess, &exitCode);
    return exitCode;
}
