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

void TApplicationBase::Run() {
    ShowTitle();
    if (TForm* main = MainForm())
        RunMessageLoop(*main, ShowCommand);
}

void TApplicationBase::ShowException(const std::exception& error) {
    ShowErrorBox(Title, ErrorMessage(error));
}

// The toolkit and the application object live on the heap: in a page the program main gives the
// browser's event loop the lead and is left without returning or destroying anything, and its
// stack is used again by every handler the page calls after it.
int RunProgram(char* argv[], const std::function<void()>& program) {
    const auto toolkit = std::make_unique<TToolkit>(argv);
    const auto application = std::make_unique<TApplication>();
    try {
        program();
        return 0;
    } catch (const std::exception& error) {
        ShowStartupFailure(StartupFailureText(&error, ProgramFileName()));
    } catch (...) {
        ShowStartupFailure(StartupFailureText(nullptr, ProgramFileName()));
    }
    return 1;
}
