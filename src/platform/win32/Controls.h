#pragma once

#include "platform/win32/Graphics.h"
#include "platform/win32/Text.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TControl;
class TForm;

// The base of the layer's objects: it owns the objects made on it, as a form owns its controls
// and a menu bar its items, and destroys them with itself.
class TObject {
public:
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    // The object's name in its layout.
    const std::string& Name() const { return FName; }

protected:
    // An object with an owner is the owner's to destroy.
    TObject(TObject* owner, const std::string& name);

private:
    std::string FName;
    std::vector<std::unique_ptr<TObject>> FOwned;
};

// A click handler; Sender is the control or menu item that raised the click.
using TNotifyEvent = std::function<void(TObject* Sender)>;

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
    static std::vector<TControl*> ControlsOf(const TForm& form);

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

class TGroupBox : public TControl {
public:
    TGroupBox(TControl* parent, const std::string& name, const std::string& caption,
              const TRect& bounds);
};

// A push button; a click by mouse, Space or Enter calls OnClick.
class TButton : public TControl {
public:
    TButton(TControl* parent, const std::string& name, const std::string& caption,
            const TRect& bounds);

    std::string Caption() const;
    std::optional<TColor> GroundColor() const override { return std::nullopt; }
    void Notify(WORD code) override;

    TNotifyEvent OnClick;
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

class TCheckBox : public TControl {
public:
    TCheckBox(TControl* parent, const std::string& name, const std::string& caption,
              const TRect& bounds);

    bool Checked() const;
    void SetChecked(bool checked);
};

// Radio buttons with one parent form one group; of a group only the selected button is a tab
// stop, and the arrow keys move the selection.
class TRadioButton : public TControl {
public:
    TRadioButton(TControl* parent, const std::string& name, const std::string& caption,
                 const TRect& bounds);

    bool Checked() const;
    void SetChecked(bool checked);
    void Notify(WORD code) override;

private:
    void UpdateTabStops() const;
};

// A text sized to itself, left-aligned on its parent's ground.
class TLabel : public TControl {
public:
    // In the form's font, or in a font of its own.
    TLabel(TControl* parent, const std::string& name, const std::string& caption,
           const TPoint& position, const std::optional<TFont>& font = {});

protected:
    // A label stays sized to its text when it gets another font.
    void FontChanged() override;
};

// A text that a layout places as a window of its own; here it is the same as a label.
class TStaticText : public TLabel {
public:
    using TLabel::TLabel;
};

// A picture shown from the top left corner at its natural size at 96 DPI, and at any other
// scaled with the control, as the rest of the layout is.
class TImage : public TControl {
public:
    TImage(TControl* parent, const std::string& name, const TRect& bounds);

    // Shows a picture built into the program (an RCDATA resource of that name), decoded by the
    // picture kind its extension names; raises Exception when it cannot be.
    void LoadFromResource(const std::string& name);
};

class TMenuItem;

// The menu bar of a form.
class TMainMenu : public TObject {
public:
    TMainMenu(TForm* form, const std::string& name);

    HMENU Handle() const { return FHandle; }
    TForm& Form() const { return *FForm; }

private:
    TForm* FForm;
    HMENU FHandle;
};

// A menu on the menu bar, or a command in such a menu whose click calls OnClick.
class TMenuItem : public TObject {
public:
    TMenuItem(TMainMenu* menuBar, const std::string& name, const std::string& caption);
    TMenuItem(TMenuItem* menu, const std::string& name, const std::string& caption);
    ~TMenuItem() override;

    void Click();
    // The command identifier a command item sends in WM_COMMAND.
    UINT Command() const { return FCommand; }
    static TMenuItem* FromCommand(UINT command);

    TNotifyEvent OnClick;

private:
    HMENU FMenu = nullptr; // of a menu on the menu bar
    UINT FCommand = 0;     // of a command
};
