#include "platform/Application.h"

TApplication* Application = nullptr;

void TOwnedForms::Clear() {
    while (!FForms.empty()) {
        TOwnedForm last = std::move(FForms.back());
        FForms.pop_back();
        last.Form.reset();
        last.ForgetReference();
    }
}

TApplication::TApplication() {
    Application = this;
}

TApplication::~TApplication() {
    DestroyForms();
    Application = nullptr;
}

void TApplication::Run() {
    ShowTitle();
    if (TForm* main = MainForm())
        RunMessageLoop(*main, ShowCommand);
}

void TApplication::ShowException(const std::exception& error) {
    ShowErrorBox(Title, TErrorMessage(error));
}

// On a desktop the message loop runs within the program main, and the toolkit and the application
// object end with it. In a page the browser's event loop runs the program after the program main
// has returned: they are kept until the page goes.
int RunProgram(char* argv[], const std::function<void()>& program) {
    auto toolkit = std::make_unique<TToolkit>(argv);
    auto application = std::make_unique<TApplication>();
    try {
        program();
        if constexpr (TApplication::LoopOutlivesMain) {
            static const std::unique_ptr<TToolkit> keptToolkit = std::move(toolkit);
            static const std::unique_ptr<TApplication> keptApplication = std::move(application);
        }
        return 0;
    } catch (const std::exception& error) {
        ShowStartupFailure(StartupFailureText(&error, ProgramFileName()));
    } catch (...) {
        ShowStartupFailure(StartupFailureText(nullptr, ProgramFileName()));
    }
    return 1;
}
