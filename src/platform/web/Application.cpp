#include "platform/Application.h"

#include "platform/web/Graphics.h"

#include <emscripten/emscripten.h>
#include <stdexcept>

using emscripten::val;

TApplication* Application = nullptr;

// A page is opened by a link or an address: there is no show command to hand over.
int StartupShowCommand() {
    return SW_SHOWNORMAL;
}

TApplication::TApplication() {
    Application = this;
}

TApplication::~TApplication() {
    FForms.Clear();
    Application = nullptr;
}

void TApplication::Run() {
    val::global("document").set("title", Title);
    if (TForm* main = MainForm())
        main->Show();
}

void TApplication::Terminate() {
    if (FTerminated)
        return;
    FTerminated = true;
    Page().call<void>("end");
    emscripten_async_call(&TApplication::DestroyForms, this, 0);
}

void TApplication::DestroyForms(void* application) {
    static_cast<TApplication*>(application)->FForms.Clear();
}

void TApplication::ShowException(const std::exception& error) {
    ShowErrorBox(Title, AppendFullStop(error.what()));
}

std::string AppendFullStop(std::string_view message) {
    std::string text(message);
    if (TakesFullStop(message))
        text += '.';
    return text;
}

void ShowErrorBox(const std::string& caption, const std::string& text) {
    Page().call<void>("showError", caption, text);
}

// The application object lives as long as the page: the program main returns at once, and the
// page's handlers run the program from then on.
int RunProgram(char* /*argv*/[], const std::function<void()>& program) {
    static TApplication application;
    try {
        program();
        return 0;
    } catch (const std::exception& error) {
        ShowErrorBox("Application Error", StartupFailureText(&error, "sumarel.wasm"));
    } catch (...) {
        ShowErrorBox("Application Error", StartupFailureText(nullptr, "sumarel.wasm"));
    }
    return 1;
}
