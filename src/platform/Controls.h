#pragma once

#include "platform/Backend.h"
#include "platform/Graphics.h"
#include "platform/LongTextLength.h"
#include "platform/Make.h"

#include <functional>
#include <optional>
#include <span>
#include <string>

class TForm;

// The controls the window layouts are built from, placed at their designed bounds on their
// parent under their layout names; texts are UTF-8 throughout. Each class is declared here once
// with what it promises; it derives from its backend's peer (T...Peer), which holds the
// toolkit's part of it, and the backend defines the members declared here. The backend's header
// also names TObject, the base of the layer's objects, and TWinControl, the base of its controls,
// and declares TEdit, whose box is the toolkit's own. Controls and menu items are made with Make.
#include SUMAREL_BACKEND_HEADER(Controls.h)

// A click handler; Sender is the control or menu item that raised the click.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A captioned frame; controls drawn over it need not be its children.
class TGroupBox : public TGroupBoxPeer {
public:
    TGroupBox(TWinControl* parent, const std::string& name, const std::string& caption,
              const TRect& bounds);
};

// A push button; a click by mouse, Space or Enter calls OnClick.
class TButton : public TButtonPeer {
public:
    TButton(TWinControl* parent, const std::string& name, const std::string& caption,
            const TRect& bounds);

    std::string Caption() const;

    TNotifyEvent OnClick;
};

class TCheckBox : public TCheckBoxPeer {
public:
    TCheckBox(TWinControl* parent, const std::string& name, const std::string& caption,
              const TRect& bounds);

    bool Checked() const;
    void SetChecked(bool checked);
};

// Radio buttons with one parent form one group; of a group only the selected button is a tab
// stop, and the arrow keys move the selection.
class TRadioButton : public TRadioButtonPeer {
public:
    TRadioButton(TWinControl* parent, const std::string& name, const std::string& caption,
                 const TRect& bounds);

    bool Checked() const;
    void SetChecked(bool checked);
    // Assistive technology takes the group box's caption for the label of the button's group,
    // though the button lies over the group box, not inside it.
    void SetLabelledBy(TGroupBox* groupBox);
};

// A text sized to itself, left-aligned on its parent's ground; it stays sized to its text when it
// gets another font.
class TLabel : public TLabelPeer {
public:
    // In the form's font, or in a font of its own.
    TLabel(TWinControl* parent, const std::string& name, const std::string& caption,
           const TPoint& position, const std::optional<TFont>& font = {});
};

// A text that a layout places as a window of its own; here it is the same as a label.
class TStaticText : public TLabel {
public:
    using TLabel::TLabel;
};

// A picture shown from the top left corner at its natural size: neither stretched nor centred.
class TImage : public TImagePeer {
public:
    TImage(TWinControl* parent, const std::string& name, const TRect& bounds);

    // Shows a picture built into the program under that name, decoded by the picture kind its
    // extension names; Help and About share the logo, which is decoded once. Raises Exception
    // when there is no such picture or it cannot be decoded.
    void LoadFromResource(const std::string& name);
};

// The menu bar of a form; it takes its place above the form's client area when created. Alt and
// F10 open it from the keyboard.
class TMainMenu : public TMainMenuPeer {
public:
    TMainMenu(TForm* form, const std::string& name);
};

// A menu on the menu bar, or a command in such a menu whose click calls OnClick.
class TMenuItem : public TMenuItemPeer {
public:
    TMenuItem(TMainMenu* menuBar, const std::string& name, const std::string& caption);
    TMenuItem(TMenuItem* menu, const std::string& name, const std::string& caption);

    void Click();

    TNotifyEvent OnClick;
};

// Gives a control the layout's font: the character height, the weight and the text colour.
void SetFont(TWinControl& control, const TFont& font);

// One row of a layout's table of labels.
struct TLabelDesign {
    const char* Name;
    const char* Caption;
    TPoint Position;
    TFont Font;
};

void CreateLabels(TWinControl* parent, std::span<const TLabelDesign> designs);
