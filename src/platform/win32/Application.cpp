#include "platform/Application.h"

#include <algorithm>

namespace {

constexpr wchar_t ApplicationClass[] = L"SumarelApplication";
// Posted to the application's window once it is restored from its taskbar entry.
constexpr UINT WM_ACTIVATEFORM = WM_APP + 1;

ATOM RegisterApplicationClass(WNDPROC procedure) {
    WNDCLASSEXW application{};
    application.cbSize = sizeof(application);
    application.lpfnWndProc = procedure;
    application.hInstance = GetModuleHandleW(nullptr);
    application.hIcon = LoadIconW(application.hInstance, L"MAINICON");
    application.lpszClassName = ApplicationClass;
    return RegisterClassExW(&application);
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

// The program's top-level windows.
std::vector<HWND> ThreadWindows() {
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), &CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

} // namespace

std::string ProgramFileName() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    // In C:\Apps\Tool.exe the last separator is at 7, so the name starts at 8. Without a
    // separator, npos + 1 wraps to 0 and the whole path is taken.
    return Narrow(path.substr(path.find_last_of(L"\\/") + 1));
}

TShowCommand StartupShowCommand() {
    STARTUPINFOW startup{};
    GetStartupInfoW(&startup);
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW))
        return scNormal;
    switch (startup.wShowWindow) {
    case SW_SHOWMAXIMIZED:
        return scMaximized;
    case SW_SHOWMINNOACTIVE:
        return scMinimizedNoActivate;
    default:
        return scNormal;
    }
}

TApplicationPeer::TApplicationPeer() {
    static const ATOM applicationClass =
        RegisterApplicationClass(&TApplicationPeer::WindowProcedure);
    // Visible but without size: the window is never seen, yet the taskbar shows its entry.
    FHandle = CreateWindowExW(0, MAKEINTATOM(applicationClass), L"",
                              WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    FFormOwner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
}

TApplicationPeer::~TApplicationPeer() {
    DestroyWindow(FFormOwner);
    DestroyWindow(FHandle);
}

void TApplication::Initialize() {}

// The application's window carries the title in its taskbar entry.
void TApplication::ShowTitle() {
    SetWindowTextW(FHandle, Widen(Title).c_str());
}

LRESULT CALLBACK TApplicationPeer::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                   LPARAM lParam) noexcept {
    switch (message) {
    case WM_ACTIVATE:
        // Activation through the taskbar entry goes on to the form that was last active.
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(window))
            ActivateLastForm(window, false);
        return 0;
    case WM_SIZE:
        // Restored from the taskbar entry, the window is activated while still minimised; the
        // forms are shown again only after that.
        if (wParam == SIZE_RESTORED && Application) {
            ShowOwnedPopups(Application->FormOwner(), TRUE);
            PostMessageW(window, WM_ACTIVATEFORM, 0, 0);
        }
        return 0;
    case WM_ACTIVATEFORM:
        if (!IsIconic(window))
            ActivateLastForm(window, true);
        return 0;
    case WM_SYSCOMMAND:
        // The taskbar entry's Close. DefWindowProc would ignore it while the window is disabled,
        // as the error box's owner is.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            return SendMessageW(window, WM_CLOSE, 0, 0);
        // A restore of a window that is not minimised changes nothing of its own; the program
        // restored from its taskbar entry brings back its forms all the same, About minimised
        // alone among them.
        if ((wParam & 0xFFF0) == SC_RESTORE) {
            DefWindowProcW(window, message, wParam, lParam);
            PostMessageW(window, WM_ACTIVATEFORM, 0, 0);
            return 0;
        }
        // Minimising hides the forms one by one, and each passes the activation on: the form to
        // give back is the one active before.
        if ((wParam & 0xFFF0) == SC_MINIMIZE && Application && !IsIconic(window)) {
            const HWND active = GetActiveWindow();
            DefWindowProcW(window, message, wParam, lParam);
            if (IsIconic(window)) {
                // Help and About go with the program, though another window owns them.
                ShowOwnedPopups(Application->FormOwner(), FALSE);
                static_cast<TApplication*>(Application)->FActiveForm = active;
            }
            return 0;
        }
        break;
    case WM_CLOSE:
        // The taskbar entry's Close asks Main to close, behind a modal window too.
        if (Application && Application->MainForm())
            Application->MainForm()->Close();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // A log-off or shut-down ends the program as Konec does, its modal loops with it.
        if (wParam && Application)
            Application->Terminate();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The form that was active when the program was minimised, else the one last active, or Main
// when none was yet (after a start minimised, say). A form minimised on its own, or with the
// program by a window manager, is restored: the taskbar entry brings back what it stands for.
void TApplicationPeer::ActivateLastForm(HWND window, bool restored) {
    TApplicationPeer* application = Application;
    HWND last = application && application->FLastActiveForm &&
                        IsWindow(application->FLastActiveForm) &&
                        IsWindowVisible(application->FLastActiveForm)
                    ? application->FLastActiveForm
                    : window;
    if (application && application->FActiveForm) {
        // Restored, the program's window is activated before the forms are shown again.
        if (!restored)
            return;
        if (TForm::FromWindow(application->FActiveForm) &&
            IsWindowVisible(application->FActiveForm))
            last = application->FActiveForm;
        application->FActiveForm = nullptr;
    }
    if (last == window && Application && Application->MainForm())
        last = Application->MainForm()->Handle();
    // Behind a modal window, which may itself be minimised, that window.
    if (!IsWindowEnabled(last))
        for (HWND other : ThreadWindows())
            if (other != window && IsWindowVisible(other) && IsWindowEnabled(other))
                last = other;
    if (last == window || !IsWindowVisible(last) || !IsWindowEnabled(last))
        return;
    if (IsIconic(last))
        ShowWindow(last, SW_RESTORE);
    SetActiveWindow(last);
}

void TApplication::RunMessageLoop(TForm& main, TShowCommand command) {
    ShowWindow(FHandle, SW_SHOWNOACTIVATE);
    switch (command) {
    case scMaximized:
        main.ShowMaximized();
        break;
    case scMinimizedNoActivate:
        // Hidden with the minimised window that owns it, and shown again when that is restored.
        ShowWindow(main.Handle(), SW_SHOWNOACTIVATE);
        ShowOwnedPopups(FHandle, FALSE);
        ShowWindow(FHandle, SW_SHOWMINNOACTIVE);
        break;
    case scNormal:
        main.Show();
    }
    while (HandleMessage()) {
    }
    // The outermost loop takes the quit message that ended it.
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

void TApplication::Terminate() {
    PostQuitMessage(0);
}

bool TApplicationPeer::HandleMessage() {
    MSG message;
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    // Keys for a form go through the dialog manager: Tab, Shift+Tab, the arrows in a group of
    // radio buttons, Space and Enter on buttons.
    if (TForm* form = TForm::FromWindow(GetAncestor(message.hwnd, GA_ROOT));
        form && IsDialogMessageW(form->Handle(), &message))
        return true;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

void TApplicationPeer::ProcessMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
        if (message.message == WM_QUIT || !HandleMessage())
            return;
    }
}

void TApplication::ShowErrorBox(const std::string& caption, const TErrorMessage& message) {
    ::ShowErrorBox(FHandle, caption, message);
}

TModalScope::TModalScope(HWND modal)
    : FActive(GetActiveWindow()) {
    // The application's window stays enabled: its taskbar entry restores, minimises and closes
    // the program while a modal window is up, and a window manager's restore reaches it.
    const HWND application = Application ? Application->Handle() : nullptr;
    for (HWND window : ThreadWindows())
        if (window != modal && window != application && IsWindowVisible(window) &&
            IsWindowEnabled(window)) {
            EnableWindow(window, FALSE);
            FDisabled.push_back(window);
        }
}

TModalScope::~TModalScope() {
    // The windows are enabled before the activation below, so that the one made active can take
    // input again. Some may have been destroyed in the meantime, hence IsWindow.
    for (HWND window : FDisabled)
        if (IsWindow(window))
            EnableWindow(window, TRUE);
    if (FActive && IsWindow(FActive) && IsWindowVisible(FActive))
        SetActiveWindow(FActive);
}

void ShowErrorBox(HWND owner, const std::string& caption, const TErrorMessage& message,
                  UINT extraFlags) {
    const TModalScope scope(nullptr);
    MessageBoxW(owner, ShownMessage(message, owner).c_str(), Widen(caption).c_str(),
                MB_OK | MB_ICONERROR | extraFlags);
}

void ShowStartupFailure(const std::string& text) {
    ShowErrorBox(nullptr, "Application Error", TErrorMessage(text), MB_TASKMODAL);
}
