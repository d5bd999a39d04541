#pragma once

#include "platform/Controls.h"
#include "platform/Forms.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Start-up show commands that open the main form other than normally; Windows' own header
// defines them with the same values.
#ifndef SW_SHOWNORMAL
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
#endif

// The show command the starting process asked for. Windows hands one over in the start-up
// information; elsewhere there is no such channel and the answer is SW_SHOWNORMAL.
int StartupShowCommand();

// The one place where the layer calls an event handler. Nothing the handler throws goes further:
// EAbort and its descendants are dropped, any other exception goes to the error dialog.
void CallHandler(const TNotifyEvent& handler, TObject* sender) noexcept;

// Whether the error dialog appends a full stop to a UTF-8 message: when the message is not empty
// and its last byte, compared unsigned, is greater than '.'. Each backend's AppendFullStop gives
// the dialog's text in its own kind of string, decoded once.
bool TakesFullStop(std::string_view message);

// The "Application Error" box's text for an exception that left the program main, or for one
// that was no std::exception (nullptr); module is the program file's name.
std::string StartupFailureText(const std::exception* error, const std::string& module);

// Runs a program main with the toolkit and the application object around it, and returns the
// process exit code: 0 after a normal end; 1 after an exception left the program main (a failed
// start-up), which the "Application Error" box reports first. The command line is not read.
int RunProgram(char* argv[], const std::function<void()>& program);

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

// The program's application object: its title, the forms it owns (the first created is the main
// form), the message loop and the error dialog. Each backend's TApplication has these public
// members: Initialize(), CreateForm(), Run(), Terminate(), ShowException(), MainForm(), Title
// and ShowCommand.
#ifdef _WIN32
#include "platform/win32/Application.h"
#elif defined(SUMAREL_BACKEND_WEB)
#include "platform/web/Application.h"
#else
#include "platform/qt/Application.h"
#endif

extern TApplication* Application;
