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

int RunProgram(char* argv[], const std::function<void()>& program) {
    const TToolkit toolkit(argv);
    TApplication application;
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
