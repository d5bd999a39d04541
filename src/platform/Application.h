#pragma once

#include "platform/Backend.h"
#include "platform/Controls.h"
#include "platform/ErrorMessage.h"
#include "platform/Forms.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// How the starting process asked the main form to open. Windows hands such a request over in the
// start-up information; elsewhere there is no such channel and the backend answers scNormal.
enum TShowCommand { scNormal, scMaximized, scMinimizedNoActivate };

TShowCommand StartupShowCommand();

// The one place where the layer calls an event handler. Nothing the handler throws goes further:
// EAbort and its descendants are dropped, any other exception goes to the error dialog.
void CallHandler(const TNotifyEvent& handler, TObject* sender) noexcept;

// The forms of the application object: the first created is the main form. They are destroyed
// last first, and each one's reference is cleared with it.
class TOwnedForms {
public:
    TOwnedForms() = default;
    ~TOwnedForms() { Clear(); }
    TOwnedForms(const TOwnedForms&) = delete;
    TOwnedForms& operator=(const TOwnedForms&) = delete;

    // Creates a form and stores it in its reference until the form is destroyed.
    template <class TFormClass> void Create(TFormClass*& reference) {
        auto form = std::make_unique<TFormClass>();
        reference = form.get();
        FForms.push_back({std::move(form), [&reference] { reference = nullptr; }});
    }
    void Clear();
    TForm* Main() const { return FForms.empty() ? nullptr : FForms.front().Form.get(); }

private:
    struct TOwnedForm {
        std::unique_ptr<TForm> Form;
        std::function<void()> ForgetReference;
    };

    std::vector<TOwnedForm> FForms;
};

// What the application object is on every system: the program's title, the start-up show
// command, the forms it owns (the first created is the main form), and the way an error reaches
// the error dialog. Each backend's TApplication derives from it and supplies the message loop
// and the error box.
class TApplicationBase {
public:
    TApplicationBase(const TApplicationBase&) = delete;
    TApplicationBase& operator=(const TApplicationBase&) = delete;

    // Readies the toolkit for the program's forms, as far as it needs.
    virtual void Initialize() {}
    // Creates a form, hidden, and stores it in its reference until the form is destroyed.
    template <class TFormClass> void CreateForm(TFormClass*& reference) {
        ShowTitle();
        FForms.Create(reference);
    }
    // Shows the main form as the show command asks and runs the message loop until Terminate.
    void Run();
    // Ends the message loop that Run entered.
    virtual void Terminate() = 0;
    // The error dialog: the title as its caption and the error's message with the full stop.
    void ShowException(const std::exception& error);

    TForm* MainForm() const { return FForms.Main(); }

    std::string Title;
    TShowCommand ShowCommand = StartupShowCommand();

protected:
    TApplicationBase() = default;
    virtual ~TApplicationBase() = default;

    // A backend destroys the forms before the windows or the toolkit that they stand on.
    void DestroyForms() { FForms.Clear(); }

    // Shows the title where the system shows the application's own, as the forms are created
    // and when the program runs.
    virtual void ShowTitle() {}
    // Shows the main form as command asks and handles messages until Terminate; or, where the
    // backend's LoopOutlivesMain says so, returns and leaves the messages to a loop that runs on
    // after the program main.
    virtual void RunMessageLoop(TForm& main, TShowCommand command) = 0;
    // The error box, modal to all of the program's windows, with the stop sign and one OK button.
    virtual void ShowErrorBox(const std::string& caption, const TErrorMessage& message) = 0;

private:
    TOwnedForms FForms;
};

// What a program's run needs of the backend beside its TApplication: TToolkit (in the backend's
// header), started before the application object and ended after it (or kept with it for the
// page's life); the program file's name;
// and the "Application Error" box, without an owner.
std::string ProgramFileName();
void ShowStartupFailure(const std::string& text);

#include SUMAREL_BACKEND_HEADER(Application.h)

extern TApplication* Application;

// Runs a program main with the toolkit and the application object around it, and returns the
// process exit code: 0 after a normal end, or in a page once the main form is shown; 1 after an
// exception left the program main (a failed start-up), which the "Application Error" box reports
// first. The command line is not read.
int RunProgram(char* argv[], const std::function<void()>& program);
