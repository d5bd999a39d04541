#pragma once

#include "Controls.h"
#include "Forms.h"

#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Start-up show commands that open the main form other than normally.
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWMINNOACTIVE = 7;

// The show command the starting process asked for. Windows hands one over in the start-up
// information; elsewhere there is no such channel and the answer is SW_SHOWNORMAL.
int StartupShowCommand();

// The program's application object: its title, the forms it owns (the first created is the main
// form), the message loop and the error dialog. The Qt application underneath must exist first.
class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();
    // Creates a form, hidden, and stores it in its reference until the form is destroyed.
    template <class TFormClass> void CreateForm(TFormClass*& reference);
    // Shows the main form as the show command asks and runs the message loop until Terminate.
    void Run();
    void Terminate();
    void ShowException(const std::exception& error);

    TForm* MainForm() const;

    QString Title;
    int ShowCommand = StartupShowCommand();

private:
    struct TOwnedForm {
        std::unique_ptr<TForm> Form;
        std::function<void()> ForgetReference;
    };

    std::vector<TOwnedForm> FForms;
};

extern TApplication* Application;

template <class TFormClass> void TApplication::CreateForm(TFormClass*& reference) {
    auto form = std::make_unique<TFormClass>();
    reference = form.get();
    FForms.push_back({std::move(form), [&reference] { reference = nullptr; }});
}

// The one place where the layer calls an event handler. Nothing the handler throws goes further:
// EAbort and its descendants are dropped, any other exception goes to the error dialog.
void CallHandler(const TNotifyEvent& handler, TObject* sender) noexcept;

// The error dialog's text for a UTF-8 message: a full stop is appended when the message is not
// empty and its last byte, compared unsigned, is greater than '.'.
QString AppendFullStop(std::string_view message);

// Runs a program main with the Qt application and the application object around it, and returns
// the process exit code: 0 after a normal end; 1 after an exception left the program main (a
// failed start-up), which the "Application Error" box reports first. The command line is not
// read.
int RunProgram(char* argv[], const std::function<void()>& program);
