/*
 * Keeps a form as a window element that the page's script shows and hides. Showing it, modally or
 * not, first runs the callbacks that wait for that. A click on the close box goes to Close, which
 * leaves the modal state, ends the program or hides the window.
 */
#include "platform/Forms.h"

#include "platform/Application.h"

#include <utility>

using emscripten::val;

TFormPeer::TFormPeer(TForm* form, const TFormDesign& design)
    : TControl(form, design.Name,
               CallPage<val>("createWindow", design.Name, design.Caption, design.Bounds.Left,
                             design.Bounds.Top, design.Bounds.Width, design.Bounds.Height))
    , FClient(CallPage<val>("clientArea", Element())) {
    Style(FClient, {{"background-color", CssColor(design.Color)}});
    SetFont(*this, design.Font);
    FCloseBox.Listen(CallPage<val>("closeBox", Element()), [form] { form->Close(); });
}

TFormPeer::~TFormPeer() {
    Element().call<void>("remove");
}

bool TFormPeer::Hidden() const {
    return Element()["hidden"].as<bool>();
}

void TFormPeer::WhenShown(std::function<void()> shown) {
    FWhenShown.push_back(std::move(shown));
}

void TFormPeer::Showing() {
    // The list is emptied before the first call, so each callback runs once, and one added
    // meanwhile waits for the next showing.
    for (const auto& shown : std::exchange(FWhenShown, {}))
        shown();
}

TForm::TForm(const TFormDesign& design)
    : TFormPeer(this, design) {}

// The form is its own client area, below the menu bar.
TWinControl* TForm::Client() const {
    return const_cast<TForm*>(this);
}

void TForm::Show() {
    Showing();
    CallPage<void>("showWindow", Element());
}

TModalResult TForm::ShowModal() {
    Showing();
    FModal = true;
    CallPage<void>("showModal", Element());
    // No choice of the user's comes back here: the result is mrNone whatever happens, and FModal
    // stays set until Close takes its EndModal branch.
    return mrNone;
}

void TForm::Close() {
    switch (Closing(*this, FModal)) {
    case TClosing::EndModal:
        FModal = false;
        CallPage<void>("endModal", Element());
        break;
    case TClosing::EndProgram:
        Application->Terminate();
        break;
    case TClosing::Hide:
        CallPage<void>("hideWindow", Element());
    }
}

void TForm::SetTabOrder(std::span<TControl* const> tabStops) {
    val elements = val::array();
    for (TControl* control : tabStops)
        elements.call<void>("push", control->Element());
    CallPage<void>("orderTabStops", elements);
}
