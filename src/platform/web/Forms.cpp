#include "platform/Forms.h"

#include "platform/Application.h"

#include <utility>

using emscripten::val;

TForm::TForm(const TFormDesign& design)
    : TControl(this, design.Name,
               CallPage<val>("createWindow", design.Name, design.Caption, design.Bounds.Left,
                             design.Bounds.Top, design.Bounds.Width, design.Bounds.Height))
    , FClient(Element().call<val>("querySelector", val(".client"))) {
    Style(FClient, {{"background-color", CssColor(design.Color)}});
    SetFont(*this, design.Font);
    HearClicks(Element().call<val>("querySelector", val(".close")));
}

TForm::~TForm() {
    Element().call<void>("remove");
}

bool TForm::Hidden() const {
    return Element()["hidden"].as<bool>();
}

void TForm::DrawPictures() {
    for (TImage* picture : std::exchange(FPictures, {}))
        picture->Draw();
}

void TForm::Show() {
    DrawPictures();
    CallPage<void>("showWindow", Element());
}

TModalResult TForm::ShowModal() {
    DrawPictures();
    FModal = true;
    CallPage<void>("showModal", Element());
    return mrNone;
}

void TForm::Close() {
    if (Application && this == Application->MainForm()) {
        Application->Terminate();
    } else if (FModal) {
        FModal = false;
        CallPage<void>("endModal", Element());
    } else {
        CallPage<void>("hideWindow", Element());
    }
}

void TForm::SetTabOrder(std::span<TControl* const> tabStops) {
    val elements = val::array();
    for (TControl* control : tabStops)
        elements.call<void>("push", control->Element());
    CallPage<void>("orderTabStops", elements);
}
