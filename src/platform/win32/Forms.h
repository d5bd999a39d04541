#pragma once

#include "platform/win32/Controls.h"
#include "platform/win32/Dpi.h"

#include <optional>
#include <span>

// A top-level window of the program, owned by the application's window so that it has no
// taskbar entry of its own. Its controls are child windows; Tab and Shift+Tab move through them
// in the order SetTabOrder gives, by the dialog manager that the message loop passes keys to.
// The form and its controls are laid out at the DPI of the monitor the form is on, and again
// when it moves to a monitor of another DPI.
class TForm : public TControl {
public:
    explicit TForm(const TFormDesign& design);
    ~TForm() override;

    // The parent of the form's controls: the form itself, whose client area lies below the menu
    // bar.
    TControl* Client() { return this; }

    // Makes the form visible, raises it above the program's other windows and activates it; a
    // minimised form stays minimised. The first time, the form is placed for its controls.
    void Show();
    // Opens the form maximised, which it stays until it is restored; it cannot be maximised
    // otherwise.
    void ShowMaximized();
    // Shows the form, restored, with every other window of the program disabled until it is
    // closed.
    TModalResult ShowModal();
    // As the close box does.
    void Close();

    void SetMenu(TMainMenu* menu);
    void MenuChanged();
    // Chains the tab stops in the given order; Tab from the last goes back to the first.
    static void SetTabOrder(std::span<TControl* const> tabStops);

    const TFont& DesignFont() const { return FFont; }
    TColor Color() const { return FColor; }
    UINT Dpi() const { return FDpi; }

    // The form a window is, or nullptr when it is not one of the program's forms.
    static TForm* FromWindow(HWND window);

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) noexcept;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ControlColor(UINT message, HDC context, HWND control);
    void PlaceOnScreen();
    void PlaceForControls();
    void ChangeDpi(const std::optional<RECT>& suggested);
    void UpdateScrollBars();
    void ScrollTo(int x, int y);
    void Scroll(int bar, WORD request);

    TRect FDesignBounds;
    TFont FFont;
    TColor FColor;
    UINT FDpi = DesignDpi;
    HWND FFocus = nullptr; // the control that had the focus when the form was last active
    TPoint FScrolled{0, 0};
    bool FShown = false;
    bool FMaximizeAllowed = false;
    bool FModal = false;
    bool FModalDone = false;
};
