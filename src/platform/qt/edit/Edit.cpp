#include "platform/qt/edit/Edit.h"

#include "platform/qt/CaretBlink.h"
#include "platform/qt/Place.h"
#include "platform/qt/Text.h"
#include "platform/qt/edit/EditAccessible.h"
#include "platform/qt/edit/KeyCommand.h"
#include "platform/qt/edit/QtLineEditSeam.h"
#include "platform/qt/edit/QuietScreenReaders.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTimerEvent>
#include <algorithm>
#include <limits>
#include <optional>

TEdit::TEdit(QWidget* parent, const std::string& name, const TRect& bounds)
    : QLineEdit(parent) {
    static const bool accessible = (QAccessible::installFactory(&TEditAccessible::Create), true);
    Q_UNUSED(accessible);
    Place(*this, name, bounds);
    setMaxLength(std::numeric_limits<int>::max());
    // As in a Windows edit box, text is not dropped in; Qt would insert it character by character.
    setAcceptDrops(false);
    // A text the program sets cannot be undone: what the user did before is gone with it. So is
    // the history at any change made by Qt itself, which the history would not know of.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!FEditing) {
            FLine.Forget();
            FView = {};
        }
        TQtLineEditSeam::FollowLength(*this, text().size());
    });
    // A move of the cursor by the mouse or the program ends a run of typing, as in Qt.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        if (!FEditing)
            FLine.Separate();
    });
}

std::string TEdit::Text() const {
    return ToStdString(text());
}

void TEdit::SetText(const std::string& text) {
    setText(ToQString(text));
}

void TEdit::SetColor(TColor ground) {
    QPalette colors = palette();
    colors.setColor(QPalette::Base, ToQColor(ground));
    setPalette(colors);
}

void TEdit::SetAccessibleName(const std::string& name) {
    setAccessibleName(ToQString(name));
}

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        SelectWholeText();
    NoteInput();
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    const std::optional<TKeyCommand> command =
        TKeyCommand::Of(*event, !text().isEmpty() && !TLineText::IsRightToLeft(text()));
    if (command) {
        Perform(command->Perform, command->Edits);
        if (!command->Typed && QGuiApplication::clipboard()->supportsSelection())
            CopyTo(QClipboard::Selection);
        event->accept();
    } else {
        QLineEdit::keyPressEvent(event);
    }
    NoteInput();
}

// As selectAll() does, without the layout of the whole line that selectAll() redoes.
void TEdit::SelectWholeText() {
    setSelection(0, static_cast<int>(text().size()));
}

// A long text's cursor is drawn steadily; any other blinks again for a while.
void TEdit::NoteInput() const {
    TCaretBlink::Instance().AfterInput(!IsLong());
}

bool TEdit::IsLong() const {
    return text().size() > LongTextLength;
}

// Composed text goes into the text as typing does; the composition still open is Qt's to show.
void TEdit::inputMethodEvent(QInputMethodEvent* event) {
    const bool input = !event->commitString().isEmpty() || event->preeditString() != FPreedit ||
                       event->replacementLength() > 0;
    FPreedit = event->preeditString();
    if (!input || isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        NoteInput();
        return;
    }
    Perform(
        [event](TLineText& line) {
            line.RemoveSelectedText();
            const QString& commit = event->commitString();
            const qsizetype from = event->replacementStart();
            const qsizetype length = event->replacementLength();
            qsizetype cursor = line.Cursor;
            if (from <= 0)
                cursor += commit.size() - std::min(-from, length);
            line.Cursor = std::max<qsizetype>(line.Cursor + from, 0);
            if (length > 0) {
                line.SelectionStart = line.Cursor;
                line.SelectionEnd = line.Cursor + length;
                line.RemoveSelectedText();
            }
            if (commit.isEmpty())
                line.Cursor = std::clamp<qsizetype>(cursor, 0, line.Text.size());
            else
                line.InsertRun(commit);
        },
        true);
    QInputMethodEvent composition(event->preeditString(), event->attributes());
    FEditing = true;
    QLineEdit::inputMethodEvent(&composition);
    FEditing = false;
    event->accept();
    NoteInput();
}

// The commands of QLineEdit's menu, each done the box's way.
void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText();
    const bool all = selected && selectionLength() == text().size();
    const struct {
        const char* Caption;
        std::optional<QKeySequence::StandardKey> Keys;
        bool Enabled;
        std::function<void()> Perform;
    } commands[] = {
        {"&Undo", QKeySequence::Undo, editable && FLine.CanUndo(),
         [this] { Perform([](TLineText& line) { line.Undo(); }, true); }},
        {"&Redo", QKeySequence::Redo, editable && FLine.CanRedo(),
         [this] { Perform([](TLineText& line) { line.Redo(); }, true); }},
        {},
        {"Cu&t", QKeySequence::Cut, editable && selected,
         [this] {
             CopyTo(QClipboard::Clipboard);
             Perform([](TLineText& line) { line.Delete(); }, true);
         }},
        {"&Copy", QKeySequence::Copy, selected, [this] { CopyTo(QClipboard::Clipboard); }},
        {"&Paste", QKeySequence::Paste, editable && !QGuiApplication::clipboard()->text().isEmpty(),
         [this] { PasteFrom(QClipboard::Clipboard); }},
        {"Delete", std::nullopt, editable && selected,
         [this] { Perform([](TLineText& line) { line.RemoveSelection(); }, true); }},
        {},
        {"Select All", QKeySequence::SelectAll, !text().isEmpty() && !all,
         [this] { Perform([](TLineText& line) { line.SelectAll(); }, false); }},
    };
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& command : commands) {
        if (!command.Caption) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QLineEdit::tr(command.Caption), command.Perform);
        if (command.Keys)
            action->setShortcut(*command.Keys);
        action->setEnabled(command.Enabled);
    }
    menu->popup(event->globalPos());
}

// Qt's line edit lends its text to the model for the action. For an edit of a long text, Qt lets
// go of it, so that the model's is the only one and is changed in place: a copy of megabytes costs
// milliseconds, and tens of them when its memory is fresh. No one hears of Qt's text emptied;
// Store gives Qt the text back.
void TEdit::Perform(const std::function<void(TLineText&)>& action, bool edits) {
    const qsizetype cursorBefore = cursorPosition();
    const std::pair selectionBefore(selectionStart(), selectionEnd());
    FLine.Text = text();
    FLine.Cursor = cursorPosition();
    FLine.SelectionStart = hasSelectedText() ? selectionStart() : 0;
    FLine.SelectionEnd = hasSelectedText() ? selectionEnd() : 0;
    FLine.Changes.clear();
    const bool lent = edits && IsLong();
    if (lent) {
        const QSignalBlocker quietBox(this);
        const TQuietScreenReaders quietReaders(this, TQuietScreenReaders::TKept::Everything);
        setText(QString());
    }
    action(FLine);
    Store(lent, cursorBefore, selectionBefore);
    FLine.Text = QString();
}

// A long text is hidden from Qt's display before Qt sees it, so Qt never lays it out. Screen
// readers hear, as from Qt's line edit, of the changes themselves, not of a new text, then of the
// selection if the edit changed it, and then of the cursor if it moved.
void TEdit::Store(bool lent, qsizetype cursorBefore, std::pair<int, int> selectionBefore) {
    const bool changed = !FLine.Changes.empty();
    const bool edited = changed || lent;
    // Qt has let go of a long text for the edit; its display is still hidden.
    const bool wasLong = echoMode() == NoEcho;
    FEditing = true;
    if (changed && FLine.Text.size() > LongTextLength && !wasLong) {
        FView = TQtLineEditSeam::TakeView(*this, TextLine(), FLine.Changes, FLine.IsRightToLeft());
        TQtLineEditSeam::FollowLength(*this, FLine.Text.size());
    }
    {
        // Qt's new text would report the selection ended before the edit; Qt's line edit reports
        // it after, and so does the box below.
        const TQuietScreenReaders quiet(this, edited ? TQuietScreenReaders::TKept::EditsAndSelection
                                                     : TQuietScreenReaders::TKept::Edits);
        if (edited)
            setText(FLine.Text);
        const auto start = static_cast<int>(std::max<qsizetype>(FLine.SelectionStart, 0));
        const auto end = static_cast<int>(FLine.SelectionEnd);
        if (FLine.HasSelection())
            setSelection(FLine.Cursor == start ? end : start,
                         FLine.Cursor == start ? start - end : end - start);
        else
            setCursorPosition(static_cast<int>(FLine.Cursor));
        if (wasLong && !IsLong())
            TQtLineEditSeam::HandView(*this, TextLine(), FView);
    }
    FEditing = false;
    ReportChanges();
    const std::pair selection(selectionStart(), selectionEnd());
    if (QAccessible::isActive() && edited && selection != selectionBefore) {
        QAccessibleTextSelectionEvent selected(this, selection.first, selection.second);
        selected.setCursorPosition(cursorPosition());
        QAccessible::updateAccessibility(&selected);
    }
    // A selection reaches them as Qt reports it, with its cursor.
    if (QAccessible::isActive() && !hasSelectedText() && cursorPosition() != cursorBefore) {
        QAccessibleTextCursorEvent moved(this, cursorPosition());
        QAccessible::updateAccessibility(&moved);
    }
    if (changed)
        emit textEdited(text());
}

// An edit by a screen reader: one undo step, as a paste is, where Qt's line edit would forget what
// the user did before. As there, the cursor then stands at the end of the text, where it may
// already stand: typing that follows is a step of its own all the same.
void TEdit::Replace(qsizetype from, qsizetype to, const QString& with) {
    Perform(
        [&](TLineText& line) {
            line.Separate();
            line.SetSelection(from, to - from);
            line.Insert(with);
            line.MoveCursor(line.Text.size(), false);
            line.Separate();
        },
        true);
}

void TEdit::CopyTo(QClipboard::Mode mode) const {
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText(), mode);
}

void TEdit::PasteFrom(QClipboard::Mode mode) {
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    Perform([&](TLineText& line) { line.Paste(pasted); }, true);
}

// Each change as Qt's line edit reports its own: the characters inserted or removed.
void TEdit::ReportChanges() {
    if (QAccessible::isActive()) {
        for (const TLineText::TChange& change : FLine.Changes) {
            const auto position = static_cast<int>(change.Position);
            if (change.Removed.isEmpty()) {
                QAccessibleTextInsertEvent event(this, position, change.Inserted);
                event.setCursorPosition(cursorPosition());
                QAccessible::updateAccessibility(&event);
            } else if (change.Inserted.isEmpty()) {
                QAccessibleTextRemoveEvent event(this, position, change.Removed);
                event.setCursorPosition(cursorPosition());
                QAccessible::updateAccessibility(&event);
            } else {
                QAccessibleTextUpdateEvent event(this, position, change.Removed, change.Inserted);
                event.setCursorPosition(cursorPosition());
                QAccessible::updateAccessibility(&event);
            }
        }
    }
    FLine.Changes.clear();
}

QRect TEdit::TextLine() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return TQtLineEditSeam::TextLine(style()
                                         ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                                         .marginsRemoved(textMargins()),
                                     fontMetrics().height());
}

// The place of a character as the box shows it now, on screen; empty for one scrolled out of
// sight or without width. A short text lies where Qt draws it, scrolled so far as to put Qt's
// cursor where Qt reports it: in the middle of Qt's cursor rectangle.
QRect TEdit::CharacterRect(qsizetype offset) const {
    const QString all = text();
    if (offset < 0 || offset >= all.size())
        return {};
    const QRect line = TextLine();
    TLineText characters;
    characters.Text = all;
    const qsizetype next = characters.NextCharacter(offset);
    qreal left = 0;
    qreal right = 0;
    if (IsLong()) {
        const TShownPart shown(all, cursorPosition(), font(), line, FView,
                               TShownPart::TScroll::ToCursor);
        if (offset < shown.Start || offset >= shown.End)
            return {};
        const QTextLine shownLine = shown.Layout.lineAt(0);
        left = shown.Origin.x() + shownLine.cursorToX(static_cast<int>(offset - shown.Start));
        right = shown.Origin.x() +
                shownLine.cursorToX(static_cast<int>(std::min(next, shown.End) - shown.Start));
    } else {
        QTextLayout layout(displayText(), font());
        layout.beginLayout();
        const QTextLine textLine = layout.createLine();
        layout.endLayout();
        const qreal scrolled =
            QRectF(cursorRect()).center().x() - qRound(textLine.cursorToX(cursorPosition()));
        left = scrolled + textLine.cursorToX(static_cast<int>(offset));
        right = scrolled + textLine.cursorToX(static_cast<int>(next));
    }
    const QRect shown =
        line.adjusted(-TQtLineEditSeam::TextMargin, 0, TQtLineEditSeam::TextMargin, 0);
    return QRectF(left, line.top(), right - left, line.height()).normalized().toAlignedRect() &
           shown;
}

// Qt's cursorPositionAt only reads, though it is not declared const.
qsizetype TEdit::OffsetAt(const QPoint& at) const {
    return IsLong() ? PositionAt(at.x()) : const_cast<TEdit*>(this)->cursorPositionAt(at);
}

// An input method opens its window at the cursor of a long text as the box shows it, past the
// composition; Qt would place it by a scroll it keeps for a text it no longer shows.
QVariant TEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    const QVariant answer = QLineEdit::inputMethodQuery(query);
    if (query != Qt::ImCursorRectangle || !IsLong())
        return answer;
    const TShownPart shown(text(), cursorPosition(), font(), TextLine(), FView,
                           TShownPart::TScroll::ToCursor);
    const QTextLine line = shown.Layout.lineAt(0);
    const qreal x = shown.Origin.x() +
                    line.cursorToX(static_cast<int>(cursorPosition() - shown.Start)) +
                    QFontMetricsF(font()).horizontalAdvance(FPreedit);
    return TQtLineEditSeam::CursorRectangle(answer.toRect(), x, line);
}

void TEdit::paintEvent(QPaintEvent* event) {
    if (!IsLong()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect line = TextLine();
    painter.setClipRect(
        line.adjusted(-TQtLineEditSeam::TextMargin, 0, TQtLineEditSeam::TextMargin, 0));
    const TShownPart shown(text(), cursorPosition(), font(), line, FView,
                           TShownPart::TScroll::ToCursor);
    FView = shown.View;
    QList<QTextLayout::FormatRange> selections;
    const qsizetype selectedFrom = std::max<qsizetype>(selectionStart(), shown.Start);
    const qsizetype selectedTo = std::min<qsizetype>(selectionEnd(), shown.End);
    if (hasSelectedText() && selectedFrom < selectedTo) {
        QTextLayout::FormatRange selected;
        selected.start = static_cast<int>(selectedFrom - shown.Start);
        selected.length = static_cast<int>(selectedTo - selectedFrom);
        selected.format.setBackground(palette().highlight());
        selected.format.setForeground(palette().highlightedText());
        selections << selected;
    }
    painter.setPen(palette().text().color());
    shown.Layout.draw(&painter, shown.Origin, selections);
    if (hasFocus() && !isReadOnly())
        shown.Layout.drawCursor(&painter, shown.Origin,
                                static_cast<int>(cursorPosition() - shown.Start),
                                style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this));
}

// As the mouse meets it: the view as last painted.
qsizetype TEdit::PositionAt(qreal x) const {
    return TShownPart(text(), cursorPosition(), font(), TextLine(), FView,
                      TShownPart::TScroll::AsPainted)
        .PositionAt(x);
}

void TEdit::mousePressEvent(QMouseEvent* event) {
    NoteInput();
    if (!IsLong() || event->button() == Qt::RightButton) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    if (FTripleClick.isActive() &&
        (at - FDoubleClickedAt).manhattanLength() < QApplication::startDragDistance()) {
        Perform([](TLineText& line) { line.SelectAll(); }, false);
        FAnchor = 0;
        return;
    }
    const auto position = static_cast<int>(PositionAt(at.x()));
    if (event->modifiers().testFlag(Qt::ShiftModifier)) {
        const qsizetype cursor = cursorPosition();
        FAnchor = !hasSelectedText()           ? cursor
                  : cursor == selectionStart() ? selectionEnd()
                                               : selectionStart();
        setSelection(static_cast<int>(FAnchor), position - static_cast<int>(FAnchor));
    } else {
        FAnchor = position;
        setCursorPosition(position);
    }
}

void TEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!IsLong() || !event->buttons().testFlag(Qt::LeftButton)) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    setSelection(static_cast<int>(FAnchor),
                 static_cast<int>(PositionAt(event->position().x()) - FAnchor));
}

// The middle button pastes the X11 selection, and a selection by the mouse becomes it.
void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    const bool selection = QGuiApplication::clipboard()->supportsSelection();
    if (selection && event->button() == Qt::MiddleButton && !isReadOnly()) {
        Perform([](TLineText& line) { line.Deselect(); }, false);
        PasteFrom(QClipboard::Selection);
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (selection && IsLong() && event->button() == Qt::LeftButton)
        CopyTo(QClipboard::Selection);
}

// Selects the word as QLineEdit selects it.
void TEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!IsLong() || event->button() != Qt::LeftButton) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    const qsizetype at = PositionAt(event->position().x());
    Perform([at](TLineText& line) { line.SelectWordAt(at); }, false);
    FAnchor = selectionStart();
    FTripleClick.start(QApplication::doubleClickInterval(), this);
    FDoubleClickedAt = event->position().toPoint();
}

void TEdit::timerEvent(QTimerEvent* event) {
    if (event->timerId() == FTripleClick.timerId())
        FTripleClick.stop();
    else
        QLineEdit::timerEvent(event);
}
