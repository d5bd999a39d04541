#pragma once

#include "platform/win32/MessageText.h"

#include <exception>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

// The program's application object: the hidden application window that owns the forms and
// carries the program's title and its one taskbar entry, the forms it owns (the first created
// is the main form), the message loop and the error dialog.
class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The application's window exists from the start; nothing is left to prepare.
    void Initialize() {}
    // Creates a form, hidden, and stores it in its reference until the form is destroyed.
    template <class TFormClass> void CreateForm(TFormClass*& reference);
    // Shows the main form as the show command asks and runs the message loop until Terminate.
    void Run();
    void Terminate();
    void ShowException(const std::exception& error);

    // Waits for one message and handles it; false, with the quit message left for any outer
    // loop, once the program is to end.
    bool HandleMessage();
    // Handles the messages that are waiting, and returns.
    void ProcessMessages();

    TForm* MainForm() const;
    HWND Handle() const { return FHandle; }

    std::string Title;
    int ShowCommand = StartupShowCommand();

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) noexcept;
    static void ActivateLastForm(HWND window);
    void ShowTitle() const;

    HWND FHandle;
    TOwnedForms FForms;
};

template <class TFormClass> void TApplication::CreateForm(TFormClass*& reference) {
    ShowTitle();
    FForms.Create(reference);
}

// Disables the program's other windows while a modal window or message box is up; afterwards
// they are enabled again and the window that was active is active again.
class TModalScope {
public:
    explicit TModalScope(HWND modal);
    ~TModalScope();
    TModalScope(const TModalScope&) = delete;
    TModalScope& operator=(const TModalScope&) = delete;

    // The window that was active before.
    HWND Active() const { return FActive; }

private:
    HWND FActive;
    std::vector<HWND> FDisabled;
};

// The error dialog's text for a UTF-8 message, with the full stop TakesFullStop asks for.
std::wstring AppendFullStop(std::string_view message);

// The system message box with the stop sign and OK, modal to all of the program's windows: owned
// by the application's window for a command's error, by none for a failed start-up.
void ShowErrorBox(HWND owner, const std::string& caption, const std::wstring& text,
                  UINT extraFlags = 0);
