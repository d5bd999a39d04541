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
        // Not make_unique: the layer's TObject lets only its makers put an object on the heap.
        std::unique_ptr<TFormClass> form(new TFormClass);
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

// The backend's peer of TApplication, TApplicationPeer, holds what the toolkit needs of the
// application object (the application's window, say) and says in LoopOutlivesMain whether the
// message loop runs on after the program main; TToolkit, made before the application object and
// ended after it, starts the toolkit itself.
#include SUMAREL_BACKEND_HEADER(Application.h)

// The application object: the program's title, the start-up show command, the forms it owns
// (the first created is the main form), the message loop and the error dialog. There is one at a
// time, and Application points to it while it lives. It is made after its peer and destroyed
// before it: its forms go first, the last made first, while Application still points to it.
class TApplication : public TApplicationPeer {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Readies the toolkit for the program's forms, as far as it needs.
    void Initialize();
    // Creates a form, hidden, and stores it in its reference until the form is destroyed.
    template <class TFormClass> void CreateForm(TFormClass*& reference) {
        ShowTitle();
        FForms.Create(reference);
    }
    // Shows the main form as the show command asks and runs the message loop until Terminate.
    void Run();
    // Ends the message loop that Run entered. In a page the windows go at once and the page says
    // that Sumarel has ended; the forms are destroyed once the handler that asked for it has
    // returned.
    void Terminate();
    // The error dialog: the title as its caption and the error's message with the full stop.
    void ShowException(const std::exception& error);

    TForm* MainForm() const { return FForms.Main(); }
    // Destroys the forms, the last made first.
    void DestroyForms() { FForms.Clear(); }

    std::string Title;
    TShowCommand ShowCommand = StartupShowCommand();

private:
    // Shows the title where the system shows the application's own, as the forms are created
    // and when the program runs.
    void ShowTitle();
    // Shows the main form as command asks and handles messages until Terminate; or, where
    // LoopOutlivesMain says so, returns and leaves the messages to a loop that runs on after the
    // program main.
    void RunMessageLoop(TForm& main, TShowCommand command);
    // The error box, modal to all of the program's windows, with the stop sign and one OK button.
    void ShowErrorBox(const std::string& caption, const TErrorMessage& message);

    TOwnedForms FForms;
};

extern TApplication* Application;

// What a program's run needs of the backend beside the application object: the program file's
// name, and the "Application Error" box, without an owner.
std::string ProgramFileName();
void ShowStartupFailure(const std::string& text);

// Runs a program main with the toolkit and the application object around it, and returns the
// process exit code: 0 after a normal end, or in a page once the main form is shown; 1 after an
// exception left the program main (a failed start-up), which the "Application Error" box reports
// first. The command line is not read.
int RunProgram(char* argv[], const std::function<void()>& program);
