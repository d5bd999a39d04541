#pragma once

#include "platform/qt/Graphics.h"
#include "platform/qt/LineText.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QLineEdit>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

// Longer texts than LongTextLength are drawn by TEdit itself: Qt's paint of a line edit costs
// about a millisecond per few thousand characters.
// Of a long text, at most this many characters either side of the cursor are laid out: however
// narrow they are, or without width at all, the work of a paint stays bounded.
inline constexpr qsizetype ShownLimit = 512;
// QLineEdit's blank between the frame's contents and the text.
inline constexpr int TextMargin = 2;

// How long the cursor of a box blinks after the last input in a box; then it stays on, as it does
// on desktops such as GNOME, and an idle program sleeps.
inline constexpr std::chrono::milliseconds CaretBlinkTimeout{10000};

// A single-line box without a length limit. Focus gained other than by the mouse selects the whole
// text, so typing replaces it. A text of thousands of characters is drawn, and met by the mouse and
// the keyboard, only around the cursor: Qt would lay out the whole line for every change and every
// paint, seconds and hundreds of megabytes for a text of megabytes; its cursor does not blink,
// since each blink would measure the whole line again. Whatever the length, the box edits the text
// itself with Qt's line edit's keys and undo model (TLineText), so an undo crosses from a short
// text to a long one and back, and a paste of megabytes is one record. Screen readers read the
// whole text, however long, and hear of each edit with the characters it changed.
class TEdit : public QLineEdit {
public:
    TEdit(QWidget* parent, const std::string& name, const TRect& bounds);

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
    void timerEvent(QTimerEvent* event) override;

private:
    class TShownPart;
    class TAccessible;

    void SelectWholeText();
    void NoteInput() const;
    bool IsLong() const;
    void FollowLength(qsizetype length);
    void TakeViewFromQt();
    void HandViewToQt();
    QRect TextLine() const;
    int PositionAt(qreal x);

    // Edits and moves go through FLine, loaded from the box and stored back.
    void Perform(const std::function<void(TLineText&)>& action);
    void Load();
    void Store();
    void LetGoOfText();
    void ReportChanges();
    bool PerformKey(const QKeyEvent& event);
    void Replace(qsizetype from, qsizetype to, const QString& with);
    void CopyTo(QClipboard::Mode mode);
    static void Copy(const TLineText& line, QClipboard::Mode mode);
    void PasteFrom(QClipboard::Mode mode);

    TLineText FLine;
    QString FPreedit; // the composition the input method shows, not yet in the text
    // Of a long text, the view: a character at the left edge, counted from the line's left end
    // (0 for that end itself), the pixels the edge lies right of it, and the fraction of a pixel
    // at which it lies on the whole line.
    qsizetype FScrollAnchor = 0;
    qreal FScrollOffset = 0;
    qreal FScrollFraction = 0;
    int FAnchor = 0; // of a selection by the mouse in a long text
    // Of a long text, as in QLineEdit: while it runs, a third click near the double click
    // selects it all.
    QBasicTimer FTripleClick;
    QPoint FDoubleClickedAt;
    bool FEditing = false; // the box itself is changing its text
};
