#include "platform/qt/Edit.h"

#include "platform/Controls.h"
#include "platform/qt/CaretBlink.h"
#include "platform/qt/EditAccessible.h"
#include "platform/qt/QuietScreenReaders.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>
#include <limits>
#include <optional>

TEdit::TEdit(QWidget* parent, const std::string& name, const TRect& bounds)
    : QLineEdit(parent) {
    static const bool accessible = (QAccessible::installFactory(&TAccessible::Create), true);
    Q_UNUSED(accessible);
    Place(*this, name, bounds);
    setMaxLength(std::numeric_limits<int>::max());
    // As in a Windows edit box, text is not dropped in; Qt would insert it character by character.
    setAcceptDrops(false);
    // A text the program sets cannot be undone: what the user did before is gone with it. So is
    // the history at any change made by Qt itself, which the history would not know of. The box's
    // copy of the text goes too, which may be megabytes the box no longer shows.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!FEditing) {
            FLine.Forget();
            FLine.Text = text();
            FScrollAnchor = 0;
            FScrollOffset = 0;
            FScrollFraction = 0;
        }
        FollowLength(text().size());
    });
    // A move of the cursor by the mouse or the program ends a run of typing, as in Qt.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        if (!FEditing)
            FLine.Separate();
    });
    FLine.BeforeSharedChange = [this] { LetGoOfText(); };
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
    if (PerformKey(*event))
        event->accept();
    else
        QLineEdit::keyPressEvent(event);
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

// A long text is kept from Qt's display: Qt then lays out nothing. The input method hints stay
// those of an ordinary box.
void TEdit::FollowLength(qsizetype length) {
    const EchoMode mode = length > LongTextLength ? NoEcho : Normal;
    if (echoMode() == mode)
        return;
    const Qt::InputMethodHints hints = inputMethodHints();
    setEchoMode(mode);
    setInputMethodHints(hints);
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
    Perform([event](TLineText& line) {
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
    });
    QInputMethodEvent composition(event->preeditString(), event->attributes());
    FEditing = true;
    QLineEdit::inputMethodEvent(&composition);
    FEditing = false;
    event->accept();
    NoteInput();
}

// The commands of QLineEdit's menu, each done the box's way.
void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    Load();
    const bool editable = !isReadOnly();
    const bool selected = FLine.HasSelection();
    const bool all = selected && FLine.SelectionEnd - FLine.SelectionStart == FLine.Text.size();
    const struct {
        const char* Caption;
        std::optional<QKeySequence::StandardKey> Keys;
        bool Enabled;
        std::function<void()> Perform;
    } commands[] = {
        {"&Undo", QKeySequence::Undo, editable && FLine.CanUndo(),
         [this] { Perform([](TLineText& line) { line.Undo(); }); }},
        {"&Redo", QKeySequence::Redo, editable && FLine.CanRedo(),
         [this] { Perform([](TLineText& line) { line.Redo(); }); }},
        {},
        {"Cu&t", QKeySequence::Cut, editable && selected,
         [this] {
             CopyTo(QClipboard::Clipboard);
             Perform([](TLineText& line) { line.Delete(); });
         }},
        {"&Copy", QKeySequence::Copy, selected, [this] { CopyTo(QClipboard::Clipboard); }},
        {"&Paste", QKeySequence::Paste, editable && !QGuiApplication::clipboard()->text().isEmpty(),
         [this] { PasteFrom(QClipboard::Clipboard); }},
        {"Delete", std::nullopt, editable && selected,
         [this] { Perform([](TLineText& line) { line.RemoveSelection(); }); }},
        {},
        {"Select All", QKeySequence::SelectAll, !FLine.Text.isEmpty() && !all,
         [this] { Perform([](TLineText& line) { line.SelectAll(); }); }},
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

void TEdit::Perform(const std::function<void(TLineText&)>& action) {
    Load();
    action(FLine);
    Store();
}

void TEdit::Load() {
    FLine.Text = text();
    FLine.Cursor = cursorPosition();
    FLine.SelectionStart = hasSelectedText() ? selectionStart() : 0;
    FLine.SelectionEnd = hasSelectedText() ? selectionEnd() : 0;
    FLine.Changes.clear();
}

// A long text is hidden from Qt's display before Qt sees it, so Qt never lays it out. Screen
// readers hear of the changes themselves, not of a new text.
void TEdit::Store() {
    const bool changed = !FLine.Changes.empty();
    // Qt may have let go of a long text for the edit; its display is still hidden.
    const bool wasLong = echoMode() == NoEcho;
    FEditing = true;
    if (changed) {
        if (FLine.Text.size() > LongTextLength && !wasLong) {
            TakeViewFromQt();
            FollowLength(FLine.Text.size());
        }
        const TQuietScreenReaders quiet(this, TQuietScreenReaders::TKept::TextChanges);
        setText(FLine.Text);
    }
    const auto start = static_cast<int>(std::max<qsizetype>(FLine.SelectionStart, 0));
    const auto end = static_cast<int>(FLine.SelectionEnd);
    if (FLine.HasSelection())
        setSelection(FLine.Cursor == start ? end : start,
                     FLine.Cursor == start ? start - end : end - start);
    else
        setCursorPosition(static_cast<int>(FLine.Cursor));
    if (wasLong && !IsLong())
        HandViewToQt();
    FEditing = false;
    if (changed) {
        ReportChanges();
        emit textEdited(text());
    }
}

// Qt's line edit lets go of a long text while the box changes it, so that the box's copy is the
// only one and is changed in place: a copy of megabytes costs milliseconds, and tens of them when
// its memory is fresh. No one hears of the text emptied; Store gives Qt the changed text.
void TEdit::LetGoOfText() {
    if (!IsLong())
        return;
    const QSignalBlocker quietBox(this);
    const TQuietScreenReaders quietReaders(this, TQuietScreenReaders::TKept::Everything);
    setText(QString());
}

// An edit by a screen reader: one undo step, as a paste is.
void TEdit::Replace(qsizetype from, qsizetype to, const QString& with) {
    Perform([&](TLineText& line) {
        line.Separate();
        line.SetSelection(from, to - from);
        line.Insert(with);
        line.Separate();
    });
}

void TEdit::Copy(const TLineText& line, QClipboard::Mode mode) {
    if (line.HasSelection())
        QGuiApplication::clipboard()->setText(line.SelectedText(), mode);
}

void TEdit::CopyTo(QClipboard::Mode mode) {
    Load();
    Copy(FLine, mode);
}

void TEdit::PasteFrom(QClipboard::Mode mode) {
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    Perform([&](TLineText& line) { line.Paste(pasted); });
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
