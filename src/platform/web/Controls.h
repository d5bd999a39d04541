#pragma once

#include "platform/web/Graphics.h"

#include <emscripten/val.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TForm;

// The base of the layer's objects: it owns the objects made on it, as a form owns its controls
// and a menu bar its items, and destroys them with itself. An object whose element the user can
// click hears of it through Clicked; the page's script reports the clicks by the object's number.
class TObject {
public:
    virtual ~TObject();
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    // The object's name in its layout.
    const std::string& Name() const { return FName; }

    // Called by the page's script when the element of the object with that number was clicked;
    // a number whose object is gone is ignored.
    static void Dispatch(int number);

protected:
    // An object with an owner is the owner's to destroy.
    TObject(TObject* owner, const std::string& name);

    // Has the page report clicks on element to Clicked.
    void HearClicks(const emscripten::val& element);
    virtual void Clicked() {}

private:
    std::string FName;
    std::vector<std::unique_ptr<TObject>> FOwned;
    int FNumber = 0; // in the page's reports, once the object hears clicks
};

// A click handler; Sender is the control or menu item that raised the click.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// An HTML element at its designed bounds on a form, with the id FORM-NAME. A control made on
// another control (a button on a group box) is placed relative to that control but is an element
// of the form's client area all the same, so that the form orders every control for Tab.
class TControl : public TObject {
public:
    const emscripten::val& Element() const { return FElement; }
    emscripten::val& Element() { return FElement; }
    TForm& Form() const { return *FForm; }

protected:
    // The form itself, whose element the page's script makes.
    TControl(TForm* form, const std::string& name, const emscripten::val& element);
    // Has the page's script function maker make the control's element whole, in one call, from
    // the form's client area, the element's id, its place and size and the extra arguments. A
    // width or height below 0 leaves the element sized to its content.
    template <class... Extra>
    TControl(TControl* parent, const std::string& name, TPageFunction maker, const TRect& bounds,
             const Extra&... extra)
        : TObject(parent, name)
        , FForm(&parent->Form())
        , FOrigin{parent->FOrigin.X + bounds.Left, parent->FOrigin.Y + bounds.Top}
        , FElement(CallPage<emscripten::val>(maker, FormClient(), ElementId(), FOrigin.X, FOrigin.Y,
                                             bounds.Width, bounds.Height, extra...)) {}

private:
    // For the template above, which cannot reach into TForm: this header only declares it.
    const emscripten::val& FormClient() const;
    std::string ElementId() const;

    TForm* FForm;
    TPoint FOrigin{0, 0}; // in the form's client area, where the control's own controls start
    emscripten::val FElement;
};

using TWinControl = TControl;

// A captioned frame: a fieldset with its legend.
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

    TNotifyEvent OnClick;

private:
    void Clicked() override;
};

// A single-line text input without a length limit. The browser selects its text when Tab
// reaches it.
class TEdit : public TControl {
public:
    TEdit(TControl* parent, const std::string& name, const TRect& bounds);

    std::string Text() const;
    void SetText(const std::string& text);
    void SetColor(TColor ground);
    void SetAccessibleName(const std::string& name);
};

// A check box or a radio button: the input and its caption in one label element.
class TToggle : public TControl {
public:
    bool Checked() const;
    void SetChecked(bool checked);

protected:
    TToggle(TControl* parent, const std::string& name, const char* type, const std::string& caption,
            const TRect& bounds);

private:
    emscripten::val FInput;
};

class TCheckBox : public TToggle {
public:
    TCheckBox(TControl* parent, const std::string& name, const std::string& caption,
              const TRect& bounds)
        : TToggle(parent, name, "checkbox", caption, bounds) {}
};

// Radio buttons with one parent form one group: the browser makes the group one tab stop and
// moves the selection with the arrow keys.
class TRadioButton : public TToggle {
public:
    TRadioButton(TControl* parent, const std::string& name, const std::string& caption,
                 const TRect& bounds)
        : TToggle(parent, name, "radio", caption, bounds) {}
};

// A text sized to itself, left-aligned on its parent's ground; blanks at its ends are kept.
class TLabel : public TControl {
public:
    // In the form's font, or in a font of its own.
    TLabel(TControl* parent, const std::string& name, const std::string& caption,
           const TPoint& position, const std::optional<TFont>& font = {});
};

// A text that a layout places as a window of its own; here it is the same as a label.
class TStaticText : public TLabel {
public:
    using TLabel::TLabel;
};

// A picture drawn on a canvas at its natural size from the top left corner. A picture for a
// hidden form is decoded and drawn as the form is shown: Help and About, which start hidden, cost
// the start nothing.
class TImage : public TControl {
public:
    TImage(TControl* parent, const std::string& name, const TRect& bounds);

    // Takes the JPEG picture built into the program under that name; raises Exception when there
    // is none, and when it cannot be decoded (for a hidden form, when the form is shown).
    void LoadFromResource(const std::string& name);

private:
    friend class TForm;
    void Draw();

    std::string FResource; // the picture waiting to be drawn, if any
};

class TMenuItem;

// The menu bar of a form; the page's script opens its menus and moves through them by keys.
class TMainMenu : public TObject {
public:
    TMainMenu(TForm* form, const std::string& name);

private:
    friend class TMenuItem;
    emscripten::val FElement;
};

// A menu on the menu bar, or a command in such a menu whose click calls OnClick.
class TMenuItem : public TObject {
public:
    TMenuItem(TMainMenu* menuBar, const std::string& name, const std::string& caption);
    TMenuItem(TMenuItem* menu, const std::string& name, const std::string& caption);

    void Click();

    TNotifyEvent OnClick;

private:
    void Clicked() override { Click(); }

    emscripten::val FElement; // a menu's list of commands, or a command
};
