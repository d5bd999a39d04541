#pragma once

#include "platform/MaximizePermission.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dpi.h"

#include <optional>

// The toolkit's part of a form: a top-level window of the program, owned by the application's
// window so that it has no taskbar entry of its own. Its controls are child windows; Tab and
// Shift+Tab move through them in the order SetTabOrder gives, by the dialog manager that the
// message loop passes keys to. The form and its controls are laid out at the DPI of the monitor
// the form is on, and again when it moves to a monitor of another DPI.
class TFormPeer : public TControl {
public:
    ~TFormPeer() override;

    // Opens the form maximised, which it stays until it is restored.
    void ShowMaximized();

    void SetMenu(TMainMenu* menu);
    void MenuChanged();

    const TFont& DesignFont() const { return FFont; }
    TColor Color() const { return FColor; }
    UINT Dpi() const { return FDpi; }

    // The form a window is, or nullptr when it is not one of the program's forms.
    static TForm* FromWindow(HWND window);

protected:
    TFormPeer(TForm* form, const TFormDesign& design);

    // The controls are made after the form, and what they cover at its DPI may enlarge it: it is
    // placed again when it is first shown.
    void PlaceForControls();

    bool FModal = false;
    bool FModalDone = false;

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) noexcept;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ControlColor(UINT message, HDC context, HWND control);
    void PlaceOnScreen();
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
    TMaximizePermission FMaximize;
    bool FShown = false;
};
