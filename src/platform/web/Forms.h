#pragma once

#include "platform/web/Controls.h"

#include <span>
#include <vector>

// A window inside the page: a title bar with the icon, the caption and a close box, the menu bar
// if it has one, and the client area that holds its controls and scrolls when the window is made
// smaller than them. The page's script moves it by its title bar and raises it when clicked.
class TForm : public TControl {
public:
    explicit TForm(const TFormDesign& design);
    ~TForm() override;

    // The parent of the form's controls.
    TControl* Client() { return this; }
    const emscripten::val& ClientElement() const { return FClient; }

    // Makes the form visible, raises it and gives it the focus.
    void Show();
    // Shows the form with the rest of the page inert until it is closed. A page cannot wait for
    // that: the call returns at once, with mrNone.
    TModalResult ShowModal();
    // As the close box does.
    void Close();

    // Chains the tab stops in the given order; Tab from the last goes back to the first.
    static void SetTabOrder(std::span<TControl* const> tabStops);

private:
    friend class TImage;
    void Clicked() override { Close(); }
    bool Hidden() const;
    // Draws the pictures that waited for the form to show.
    void DrawPictures();

    emscripten::val FClient;
    std::vector<TImage*> FPictures; // the form's own, waiting
    bool FModal = false;
};
