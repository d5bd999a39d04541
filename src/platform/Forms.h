#pragma once

#include "platform/Backend.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"

#include <span>
#include <string>

// Where a form opens and how it looks, as its layout gives it.
struct TFormDesign {
    std::string Name;
    std::string Caption;
    TRect Bounds; // on the screen, frame and title bar included
    TFont Font;
    TColor Color;
};

enum TModalResult { mrNone, mrOk, mrCancel };

// The backend's peer of TForm, TFormPeer, holds the toolkit's part of a form.
#include SUMAREL_BACKEND_HEADER(Forms.h)

// A top-level window with a sizing frame, minimise and close boxes and no maximise box. Its
// controls keep their designed places; a larger window shows more ground, a smaller one scrolls.
// It opens at its designed place, moved in as far as the screen requires. Closing the
// application's main form ends the program, closing any other form hides it; the other forms
// belong to the main form's taskbar entry.
class TForm : public TFormPeer {
public:
    explicit TForm(const TFormDesign& design);

    // The parent of the form's controls: the client area, below the menu bar.
    TWinControl* Client() const;

    // Makes the form visible, raises it and activates it.
    void Show();
    // Shows the form with every other window of the program disabled until it is closed, and
    // returns mrCancel then. A page cannot wait for that: there the call returns at once, with
    // mrNone.
    TModalResult ShowModal();
    // As the close box does.
    void Close();

    // Chains the tab stops in the given order; Tab from the last goes back to the first.
    static void SetTabOrder(std::span<TWinControl* const> tabStops);
};

// What closing a form does: a modal form ends its modal state, the application's main form ends
// the program, any other form hides.
enum class TClosing { EndModal, EndProgram, Hide };
TClosing Closing(const TForm& form, bool modal);
