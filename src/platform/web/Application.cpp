#include "platform/Application.h"

#include "platform/web/Graphics.h"

#include <emscripten/eventloop.h>

using emscripten::val;

namespace {

// The error dialog of the page: caption, stop sign, message and OK, modal to the whole page. The
// browser lays out a text node whole, and the message crosses into the page's script as a copy,
// so a long message is shortened before it leaves the program; the page isolates what it is told
// to, by UTF-16 units, its own measure of a text.
void ShowDialog(const std::string& caption, const TErrorMessage& message) {
    const TErrorMessage shown = message.Shortened();
    std::string text(shown.Text());
    if (shown.FullStop())
        text += '.';
    val isolates = val::array();
    for (const TIsolate& isolate : shown.Isolates())
        isolates.call<void>("push", isolate.Span.Start, isolate.Span.End);
    CallPage<void>("showError", caption, text, isolates);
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
    ShowDialog("Application Error", TErrorMessage(text));
}

void TApplication::Initialize() {}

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
    emscripten_set_timeout(
        [](void* application) { static_cast<TApplication*>(application)->DestroyForms(); }, 0,
        this);
}

void TApplication::ShowErrorBox(const std::string& caption, const TErrorMessage& message) {
    ShowDialog(caption, message);
}
