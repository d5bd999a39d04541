#pragma once

#include "platform/LongTextLength.h"
#include "platform/qt/Graphics.h"
#include "platform/qt/edit/LineText.h"
#include "platform/qt/edit/ReadableEdit.h"
#include "platform/qt/edit/ShownPart.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QLineEdit>
#include <functional>
#include <string>
#include <utility>

// A single-line box without a length limit. Focus gained other than by the mouse selects the whole
// text, so typing replaces it. A text of thousands of characters is drawn, and met by the mouse and
// the keyboard, only around the cursor: Qt would lay out the whole line for every change and every
// paint, seconds and hundreds of megabytes for a text of megabytes; its cursor does not blink,
// since each blink would measure the whole line again. The text is Qt's line edit's alone;
// whatever the length, the box edits it with Qt's line edit's keys and undo model (TLineText),
// which keeps the history, so an undo crosses from a short text to a long one and back, and a
// paste of megabytes is one record. Screen readers read the whole text, however long, and hear of
// each edit with the characters it changed.
class TEdit : public QLineEdit, public TReadableEdit {
public:
    TEdit(QWidget* parent, const std::string& name, const TRect& bounds);

    std::string Text() const;
    void SetText(const std::string& text);
    void SetColor(TColor ground);
    // The name a screen reader gives the box.
    void SetAccessibleName(const std::string& name);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    QRect CharacterRect(qsizetype offset) const override;
    qsizetype OffsetAt(const QPoint& at) const override;
    void Replace(qsizetype from, qsizetype to, const QString& with) override;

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
    void timerEvent(QTimerEvent* event) override;

private:
    void SelectWholeText();
    void NoteInput() const;
    bool IsLong() const;
    QRect TextLine() const;
    qsizetype PositionAt(qreal x) const;

    // Every action on the text goes through Perform, on the text lent by Qt's line edit.
    void Perform(const std::function<void(TLineText&)>& action, bool edits);
    void Store(bool lent, qsizetype cursorBefore, std::pair<int, int> selectionBefore);
    void ReportChanges();
    void CopyTo(QClipboard::Mode mode) const;
    void PasteFrom(QClipboard::Mode mode);

    TLineText FLine;         // the history; its text only while an action runs
    QString FPreedit;        // the composition the input method shows, not yet in the text
    TShownPart::TView FView; // of a long text, as last painted
    qsizetype FAnchor = 0;   // of a selection by the mouse in a long text
    // Of a long text, as in QLineEdit: while it runs, a third click near the double click
    // selects it all.
    QBasicTimer FTripleClick;
    QPoint FDoubleClickedAt;
    bool FEditing = false; // the box itself is changing its text
};
