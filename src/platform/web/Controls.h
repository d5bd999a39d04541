#pragma once

#include "platform/Object.h"
#include "platform/web/Graphics.h"

#include <emscripten/val.h>
#include <functional>
#include <string>
#include <vector>

// Hears the clicks on an element of the page for the object that holds it: the page's script
// reports them by the listener's number, and a number whose listener is gone is ignored.
class TClickListener {
public:
    TClickListener() = default;
    ~TClickListener();
    TClickListener(const TClickListener&) = delete;
    TClickListener& operator=(const TClickListener&) = delete;

    // Has the page report clicks on element to clicked.
    void Listen(const emscripten::val& element, std::function<void()> clicked);

    // Called by the page's script when the element of the listener with that number was clicked.
    static void Dispatch(int number);

private:
    int FNumber = 0; // in the page's reports, once it listens
    std::function<void()> FClicked;
};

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
using TGroupBoxPeer = TControl;

class TButtonPeer : public TControl {
protected:
    using TControl::TControl;

    TClickListener FClicks;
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

// A check box or a radio button: the input and its caption in one label element. Radio buttons
// with one parent form one group: the browser makes the group one tab stop and moves the
// selection with the arrow keys.
class TToggle : public TControl {
protected:
    TToggle(TControl* parent, const std::string& name, const char* type, const std::string& caption,
            const TRect& bounds);

    bool InputChecked() const;
    void SetInputChecked(bool checked);

private:
    emscripten::val FInput;
};

using TCheckBoxPeer = TToggle;
using TRadioButtonPeer = TToggle;

// Blanks at a label's ends are kept.
using TLabelPeer = TControl;

// A picture drawn on a canvas. A picture for a hidden form is decoded and drawn as the form is
// shown: Help and About, which start hidden, cost the start nothing.
class TImagePeer : public TControl {
protected:
    using TControl::TControl;

    void Draw();

    std::string FResource; // the picture waiting to be drawn, if any
};

// The page's script opens the menu bar's menus and moves through them by keys.
class TMainMenuPeer : public TObject {
protected:
    TMainMenuPeer(TObject* owner, const std::string& name, const emscripten::val& element)
        : TObject(owner, name)
        , FElement(element) {}

    friend class TMenuItem; // adds its menu to FElement
    emscripten::val FElement;
};

class TMenuItemPeer : public TObject {
protected:
    TMenuItemPeer(TObject* owner, const std::string& name, const emscripten::val& element)
        : TObject(owner, name)
        , FElement(element) {}

    emscripten::val FElement; // a menu's list of commands, or a command
    TClickListener FClicks;
};
