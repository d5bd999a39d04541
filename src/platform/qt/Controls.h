#pragma once

#include "platform/qt/Graphics.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <chrono>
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

// How long the cursor of a box blinks after the last input in a box; then it stays on, as it does
// on desktops such as GNOME, and an idle program sleeps.
inline constexpr std::chrono::milliseconds CaretBlinkTimeout{10000};

// A single-line box without a length limit. Focus gained other than by the mouse selects the whole
// text, so typing replaces it. A text of thousands of characters is drawn, and met by the mouse and
// the keyboard, only around the cursor: Qt would lay out the whole line for every change and every
// paint, seconds and hundreds of megabytes for a text of megabytes; its cursor does not blink,
// since each blink would measure the whole line again. Pasting, and any edit of a long text, is
// one undo step that the box keeps itself, where Qt would keep one record per character. Screen
// readers read the whole text, however long, and edit it the same way.
class TEdit : public QLineEdit {
public:
    TEdit(TWinControl* parent, const std::string& name, const TRect& bounds);

    std::string Text() const;
    void SetText(const std::string& text);
    void SetColor(TColor ground);
    // The name a screen reader gives the box.
    void SetAccessibleName(const std::string& name);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class TShownPart;
    class TAccessible;
    // The text and cursor before the box's own last edit, or after it once that is undone.
    struct TUndoStep {
        QString Text;
        qsizetype Cursor;
    };

    void SelectWholeText();
    void NoteInput() const;
    bool IsLong() const;
    void FollowLength(qsizetype length);
    QRect TextLine() const;
    int PositionAt(qreal x);

    bool PerformOnLongText(const QKeyEvent& event);
    void Replace(qsizetype from, qsizetype to, const QString& with);
    void ReplaceSelection(const QString& with);
    void SetEditedText(const QString& text, qsizetype cursor);
    void Undo();
    void Redo();
    void CopyTo(QClipboard::Mode mode) const;
    void PasteFrom(QClipboard::Mode mode);
    void MoveTo(qsizetype position, bool select);
    qsizetype NextCursorPosition(qsizetype position) const;
    qsizetype PreviousCursorPosition(qsizetype position) const;
    qsizetype NextWord(qsizetype position) const;
    qsizetype PreviousWord(qsizetype position) const;

    qsizetype FShownStart = 0; // of a long text, the first character shown
    int FAnchor = 0;           // of a selection by the mouse in a long text
    std::optional<TUndoStep> FUndo;
    bool FUndone = false;  // FUndo holds the text after the edit, for a redo
    bool FEditing = false; // the box itself is changing its text
    bool FEdited = false;  // Qt's own editing is changing the text, not the program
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
    TLabel(TWinControl* parent, const std::string& name, const std::string& caption,
           const TPoint& position);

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
