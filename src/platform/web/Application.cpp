#include "platform/Application.h"

#include "platform/web/Graphics.h"
#include "platform/web/MessageText.h"

#include <emscripten/eventloop.h>

using emscripten::val;

namespace {

// The error dialog of the page: caption, stop sign, message and OK, modal to the whole page.
void ShowDialog(const std::string& caption, std::string_view text, bool fullStop) {
    CallPage<void>("showError", caption, ShortenedMessage(text, fullStop));
}

} // namespace

// A page is opened by a link or an address: there is no show command to hand over.
TShowCommand StartupShowCommand() {
    return scNormal;
}

std::string ProgramFileName() {
    return "sumarel.wasm";
}

void ShowStartupFailure(const std::string& text) {
    ShowDialog("Application Error", text, false);
}

TApplication::TApplication() {
    Application = this;
}

TApplication::~TApplication() {
    DestroyForms();
    Application = nullptr;
}

void TApplication::ShowTitle() {
    val::global("document").set("title", Title);
}

// A page has no window to maximise or minimise: the main form opens as it was designed. The
// program main then returns, and the runtime lives on for the page's handlers.
void TApplication::RunMessageLoop(TForm& main, TShowCommand /*command*/) {
    main.Show();
}

void TApplication::Terminate() {
    if (FTerminated)
        return;
    FTerminated = true;
    CallPage<void>("end");
    emscripten_set_timeout(&TApplication::DestroyFormsOf, 0, this);
}

void TApplication::DestroyFormsOf(void* application) {
    static_cast<TApplication*>(application)->DestroyForms();
}

void TApplication::ShowErrorBox(const std::string& caption, const TErrorMessage& message) {
    ShowDialog(caption, message.Text, message.FullStop);
}
