#pragma once

#include "platform/Object.h"
#include "platform/win32/Graphics.h"
#include "platform/win32/Text.h"

#include <optional>
#include <string>
#include <vector>

class TFormPeer;
class TMenuItem;

// A system control window at its designed bounds on a form, scaled to the form's DPI. A control
// made on another control (a button on a group box) is placed relative to that control but is a
// child window of the form all the same, so that the form gets every control's notifications and
// colour requests.
class TControl : public TObject {
public:
    ~TControl() override;

    HWND Handle() const { return FHandle; }
    // The control's bounds in the form's unscrolled client area, in pixels at the form's DPI.
    const TRect& Bounds() const { return FBounds; }
    // Places the control, with its font, as its form's DPI asks.
    void ApplyDpi();
    TForm& Form() const { return *FForm; }

    // The text colour, or none for the system's.
    std::optional<TColor> TextColor() const;
    // The ground behind the text, or none for the system's.
    virtual std::optional<TColor> GroundColor() const;
    // A notification the control sent its form (WM_COMMAND).
    virtual void Notify(WORD /*code*/) {}

    // The control a window is, or nullptr when the window is none of the program's controls.
    static TControl* FromHandle(HWND handle);
    // The controls on a form, the form not among them, in no particular order. They come from the
    // program's own table: asking the system for a form's children costs a round trip each.
    static std::vector<TControl*> ControlsOf(const TFormPeer& form);

protected:
    // The form itself, whose window the form creates.
    TControl(TForm* form, const std::string& name);
    // A control without a designed size is made at the size of its caption in its font.
    TControl(TControl* parent, const std::string& name, const wchar_t* windowClass, DWORD style,
             const std::string& caption, const TRect& bounds, DWORD extendedStyle = 0,
             std::optional<TFont> font = {});

    friend void SetFont(TControl& control, const TFont& font);

    virtual void FontChanged() {}
    HFONT ShownFont() const;
    void Attach(HWND handle);
    // The window is no longer taken for the control, while it is destroyed say.
    void Detach();
    void Resize(int width, int height);

private:
    TForm* FForm;
    TRect FDesign{}; // at 96 DPI; a text sized to itself has no designed size
    TRect FBounds{};
    std::optional<TFont> FFont;
    HWND FHandle = nullptr;
};

using TWinControl = TControl;

// Sets or clears style bits of a window; the system is asked only when they change, since each
// change is a round of messages.
void SetStyle(HWND window, LONG_PTR bits, bool set);

using TGroupBoxPeer = TControl;

class TButtonPeer : public TControl {
public:
    std::optional<TColor> GroundColor() const override { return std::nullopt; }
    void Notify(WORD code) override;

protected:
    using TControl::TControl;
};

// A single-line box without a length limit. Focus gained by Tab selects the whole text.
class TEdit : public TControl {
public:
    TEdit(TControl* parent, const std::string& name, const TRect& bounds);

    std::string Text() const;
    void SetText(const std::string& text);
    void SetColor(TColor ground) { FGround = ground; }
    std::optional<TColor> GroundColor() const override;
    // The name screen readers give the box, in place of the text before it.
    void SetAccessibleName(const std::string& name) { FAccessibleName = Widen(name); }

private:
    static LRESULT CALLBACK BoxProcedure(HWND window, UINT message, WPARAM wParam,
                                         LPARAM lParam) noexcept;

    std::optional<TColor> FGround;
    std::wstring FAccessibleName;
    WNDPROC FEditProcedure; // the system's edit control's
};

using TCheckBoxPeer = TControl;

class TRadioButtonPeer : public TControl {
public:
    void Notify(WORD code) override;

protected:
    using TControl::TControl;

    // The other buttons of the group are cleared, and the selected one alone is a tab stop.
    void UpdateTabStops() const;
};

class TLabelPeer : public TControl {
protected:
    using TControl::TControl;

    void FontChanged() override;
};

using TImagePeer = TControl;

class TMainMenuPeer : public TObject {
public:
    HMENU Handle() const { return FHandle; }
    TForm& Form() const { return *FForm; }

protected:
    TMainMenuPeer(TForm* form, const std::string& name);

private:
    TForm* FForm;
    HMENU FHandle;
};

class TMenuItemPeer : public TObject {
public:
    ~TMenuItemPeer() override;

    // The command identifier a command item sends in WM_COMMAND.
    UINT Command() const { return FCommand; }
    static TMenuItem* FromCommand(UINT command);

protected:
    using TObject::TObject;

    HMENU FMenu = nullptr; // of a menu on the menu bar
    UINT FCommand = 0;     // of a command
};
