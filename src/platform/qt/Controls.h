#pragma once

#include "platform/qt/Graphics.h"
#include "platform/qt/Text.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QImage;
class QMenu;
class TForm;

// The controls the window layouts are built from: Qt widgets placed at their designed bounds
// under their layout names (the object name). Layout, fonts and colours are the form's business.

using TObject = QObject;
using TWinControl = QWidget;
// A click handler; Sender is the control that raised the click.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// Gives a control its layout name and its designed bounds on its parent.
void Place(QWidget& control, const std::string& name, const TRect& bounds);

// A bare frame with a caption in its top edge; controls drawn over it need not be its children.
class TGroupBox : public QGroupBox {
public:
    TGroupBox(TWinControl* parent, const std::string& name, const std::string& caption,
              const TRect& bounds);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A push button; a click by mouse, Space or Enter calls OnClick.
class TButton : public QPushButton {
public:
    TButton(TWinControl* parent, const std::string& name, const std::string& caption,
            const TRect& bounds);

    std::string Caption() const;

    TNotifyEvent OnClick;
};

class TCheckBox : public QCheckBox {
public:
    TCheckBox(TWinControl* parent, const std::string& name, const std::string& caption,
              const TRect& bounds);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
};

// Radio buttons with one parent form one group; of a group only the selected button is a tab
// stop, and the arrow keys move the selection.
class TRadioButton : public QRadioButton {
public:
    TRadioButton(TWinControl* parent, const std::string& name, const std::string& caption,
                 const TRect& bounds);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
};

// A text sized to itself, left-aligned on its parent's ground.
class TLabel : public QLabel {
public:
    // In the form's font, or in a font of its own.
    TLabel(TWinControl* parent, const std::string& name, const std::string& caption,
           const TPoint& position, const std::optional<TFont>& font = {});

protected:
    // A label stays sized to its text when it gets another font.
    void changeEvent(QEvent* event) override;
};

// A text that a layout places as a window of its own; here it is the same as a label.
class TStaticText : public TLabel {
public:
    using TLabel::TLabel;
};

// A picture shown at its natural size from the top left corner: neither stretched nor centred.
class TImage : public QLabel {
public:
    TImage(TWinControl* parent, const std::string& name, const TRect& bounds);

    void SetPicture(const QImage& picture);
    // Decodes a picture built into the program by its kind; raises Exception when it cannot.
    void LoadFromResource(const std::string& name);
};

// The menu bar of a form; it takes its place above the form's client area when created. Alt and
// F10 open it from the keyboard.
class TMainMenu : public QMenuBar {
public:
    TMainMenu(TForm* form, const std::string& name);
};

// A menu on the menu bar, or a command in such a menu whose click calls OnClick.
class TMenuItem : public QObject {
public:
    TMenuItem(TMainMenu* menuBar, const std::string& name, const std::string& caption);
    TMenuItem(TMenuItem* menu, const std::string& name, const std::string& caption);

    void Click();
    QAction* Action() const { return FAction; }

    TNotifyEvent OnClick;

private:
    QMenu* FMenu = nullptr;
    QAction* FAction;
};

#include "platform/qt/edit/Edit.h"
