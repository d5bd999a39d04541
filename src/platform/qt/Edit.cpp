#include "platform/qt/Edit.h"

#include "platform/qt/Controls.h"
#include "platform/qt/EditAccessible.h"
#include "platform/qt/Memory.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace {

// Of a long text, at most this many characters either side of the cursor are laid out: however
// narrow they are, or without width at all, the work of a paint stays bounded.
constexpr qsizetype ShownLimit = 512;
// A step of the cursor over a cluster of combining characters stops after this many characters,
// as normalisers limit such runs; a text of nothing but combining marks would be one cluster.
constexpr qsizetype ClusterLimit = 32;

// Lets the cursor of the focused box blink at the desktop's rate for a while after the last input
// in a box, then keeps it on, as desktops do: a program left alone stays asleep.
class TCaretBlink : public QObject {
public:
    static TCaretBlink& Instance() {
        static QPointer<TCaretBlink> instance;
        if (!instance)
            instance = new TCaretBlink(QCoreApplication::instance());
        return *instance;
    }

    // After input in a box, the cursor blinks on for a while; the cursor of a box that draws it
    // steadily stops blinking at once.
    void AfterInput(bool blinking) {
        if (!blinking) {
            Stop();
            return;
        }
        if (FStopped)
            QGuiApplication::styleHints()->setCursorFlashTime(FFlashTime);
        FStopped = false;
        FTimeout->start();
    }

private:
    explicit TCaretBlink(QObject* parent)
        : QObject(parent)
        , FTimeout(new QTimer(this)) {
        FTimeout->setObjectName("CaretBlinkTimeout");
        FTimeout->setSingleShot(true);
        FTimeout->setInterval(CaretBlinkTimeout);
        connect(FTimeout, &QTimer::timeout, this, &TCaretBlink::Stop);
    }

    void Stop() {
        FTimeout->stop();
        if (FStopped)
            return;
        FFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
        FStopped = true;
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }

    QTimer* FTimeout;
    int FFlashTime = 0; // the desktop's, while the blinking is stopped
    bool FStopped = false;
};

} // namespace

TEdit::TEdit(QWidget* parent, const std::string& name, const TRect& bounds)
    : QLineEdit(parent) {
    static const bool accessible = (QAccessible::installFactory(&TAccessible::Create), true);
    Q_UNUSED(accessible);
    Place(*this, name, bounds);
    setMaxLength(std::numeric_limits<int>::max());
    // As in a Windows edit box, text is not dropped in; Qt would insert it character by character.
    setAcceptDrops(false);
    connect(this, &QLineEdit::textEdited, this, [this] { FEdited = true; });
    connect(this, &QLineEdit::textChanged, this, [this] {
        // A text the program sets cannot be undone; what the user did before is gone with it.
        if (!FEditing && !FEdited)
            FUndo.reset();
        FEdited = false;
        FollowLength(text().size());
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
    if (event->matches(QKeySequence::SelectAll))
        SelectWholeText();
    else if (event->matches(QKeySequence::Paste) && !isReadOnly())
        PasteFrom(QClipboard::Clipboard);
    else if (event->matches(QKeySequence::Undo) && !isReadOnly())
        Undo();
    else if (event->matches(QKeySequence::Redo) && !isReadOnly())
        Redo();
    else if (!IsLong() || !PerformOnLongText(*event))
        QLineEdit::keyPressEvent(event);
    NoteInput();
}

// As selectAll() does, without the layout of the whole line that selectAll() redoes.
void TEdit::SelectWholeText() {
    setSelection(0, static_cast<int>(text().size()));
}

TEdit::TShownPart::TShownPart(TEdit& box, const QRect& line) {
    const QString text = box.text();
    const QFontMetricsF metrics(box.font());
    const auto advance = [&](qsizetype i) { return metrics.horizontalAdvance(text.at(i)); };
    const qsizetype cursor = box.cursorPosition();
    const qreal width = line.width() - 1;

    // Scrolled right no further than the text before the cursor needs, then filled to the right;
    // a text that ends short of the right edge scrolls back to fill the line. Characters without
    // width never fill it, so each way stops after a bounded number of characters.
    Start = std::clamp(box.FShownStart, cursor - ShownLimit, cursor);
    qreal used = 0;
    qsizetype first = cursor;
    while (first > Start && used + advance(first - 1) <= width)
        used += advance(--first);
    Start = first;
    End = cursor;
    while (End < text.size() && End - cursor < ShownLimit && used < width)
        used += advance(End++);
    while (Start > 0 && End - Start < 2 * ShownLimit && used < width)
        used += advance(--Start);
    if (Start > 0 && text.at(Start).isLowSurrogate())
        --Start;
    if (End < text.size() && text.at(End).isLowSurrogate())
        ++End;
    box.FShownStart = Start;

    // Control characters show as blanks, as Qt shows them in a shorter text.
    QString shown = text.mid(Start, End - Start);
    for (QChar& c : shown) {
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter)
            c = u' ';
    }
    Layout.setText(shown);
    Layout.setFont(box.font());
    Layout.beginLayout();
    const QTextLine shownLine = Layout.createLine();
    Layout.endLayout();
    Origin = {static_cast<qreal>(line.left()),
              line.top() - (shownLine.ascent() - metrics.ascent())};
}

// A long text's cursor is drawn steadily; any other blinks again for a while.
void TEdit::NoteInput() const {
    TCaretBlink::Instance().AfterInput(!IsLong());
}

bool TEdit::IsLong() const {
    return text().size() > LongTextLength;
}

// A long text is kept from Qt's display: Qt then lays out nothing, and the box draws the text.
// The input method hints stay those of an ordinary box.
void TEdit::FollowLength(qsizetype length) {
    const EchoMode mode = length > LongTextLength ? NoEcho : Normal;
    if (echoMode() == mode)
        return;
    const Qt::InputMethodHints hints = inputMethodHints();
    setEchoMode(mode);
    setInputMethodHints(hints);
}

QRect TEdit::TextLine() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                               .marginsRemoved(textMargins());
    const int height = fontMetrics().height();
    return {contents.left() + TextMargin, contents.top() + (contents.height() - height + 1) / 2,
            contents.width() - 2 * TextMargin, height};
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
    painter.setClipRect(line.adjusted(-TextMargin, 0, TextMargin, 0));
    const TShownPart shown(*this, line);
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

// Past either end of the line, the position one character beyond what is shown, so that
// dragging there scrolls.
int TEdit::PositionAt(qreal x) {
    const QRect line = TextLine();
    const TShownPart shown(*this, line);
    if (x < line.left())
        return static_cast<int>(std::max<qsizetype>(shown.Start - 1, 0));
    if (x > line.right())
        return static_cast<int>(std::min(shown.End + 1, text().size()));
    return static_cast<int>(shown.Start + shown.Layout.lineAt(0).xToCursor(x - shown.Origin.x()));
}

// Composed text that replaces a selection in a long text is inserted by the box, as typing is.
void TEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (IsLong() && !isReadOnly() && event->preeditString().isEmpty() &&
        event->replacementLength() == 0 && !event->commitString().isEmpty()) {
        ReplaceSelection(event->commitString());
        event->accept();
    } else {
        QLineEdit::inputMethodEvent(event);
    }
    NoteInput();
}

void TEdit::mousePressEvent(QMouseEvent* event) {
    NoteInput();
    if (!IsLong() || event->button() == Qt::RightButton) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    const int at = PositionAt(event->position().x());
    if (event->modifiers().testFlag(Qt::ShiftModifier)) {
        const int cursor = cursorPosition();
        FAnchor = !hasSelectedText()           ? cursor
                  : cursor == selectionStart() ? selectionEnd()
                                               : selectionStart();
        setSelection(FAnchor, at - FAnchor);
    } else {
        FAnchor = at;
        setCursorPosition(at);
    }
}

void TEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!IsLong() || !event->buttons().testFlag(Qt::LeftButton)) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    setSelection(FAnchor, PositionAt(event->position().x()) - FAnchor);
}

// The middle button pastes the X11 selection, and a selection by the mouse becomes it.
void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    const bool selection = QGuiApplication::clipboard()->supportsSelection();
    if (selection && event->button() == Qt::MiddleButton && !isReadOnly()) {
        deselect();
        PasteFrom(QClipboard::Selection);
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (selection && IsLong() && event->button() == Qt::LeftButton)
        CopyTo(QClipboard::Selection);
}

// Selects the run of characters between blanks, as QLineEdit selects a word.
void TEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!IsLong() || event->button() != Qt::LeftButton) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    const QString all = text();
    int from = PositionAt(event->position().x());
    int to = from;
    while (from > 0 && !all.at(from - 1).isSpace())
        --from;
    while (to < all.size() && !all.at(to).isSpace())
        ++to;
    FAnchor = from;
    setSelection(from, to - from);
}

// The commands of QLineEdit's menu, each done the box's way.
void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText();
    const struct {
        const char* Caption;
        QKeySequence::StandardKey Keys;
        bool Enabled;
        std::function<void()> Perform;
    } commands[] = {
        {"&Undo", QKeySequence::Undo, editable && (isUndoAvailable() || (FUndo && !FUndone)),
         [this] { Undo(); }},
        {"&Redo", QKeySequence::Redo, editable && (isRedoAvailable() || (FUndo && FUndone)),
         [this] { Redo(); }},
        {},
        {"Cu&t", QKeySequence::Cut, editable && selected,
         [this] {
             CopyTo(QClipboard::Clipboard);
             ReplaceSelection({});
         }},
        {"&Copy", QKeySequence::Copy, selected, [this] { CopyTo(QClipboard::Clipboard); }},
        {"&Paste", QKeySequence::Paste, editable && !QGuiApplication::clipboard()->text().isEmpty(),
         [this] { PasteFrom(QClipboard::Clipboard); }},
        {"Delete", QKeySequence::Delete, editable && selected, [this] { ReplaceSelection({}); }},
        {},
        {"Select All", QKeySequence::SelectAll, !text().isEmpty(), [this] { SelectWholeText(); }},
    };
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& command : commands) {
        if (!command.Caption) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QLineEdit::tr(command.Caption), command.Perform);
        action->setShortcut(command.Keys);
        action->setEnabled(command.Enabled);
    }
    menu->popup(event->globalPos());
}

// Cursor movement and editing of a long text, which Qt's line edit would do on a layout of the
// whole line, or record character by character. Returns whether the key was one of them.
bool TEdit::PerformOnLongText(const QKeyEvent& event) {
    const qsizetype cursor = cursorPosition();
    const qsizetype from = hasSelectedText() ? selectionStart() : cursor;
    const qsizetype to = hasSelectedText() ? selectionEnd() : cursor;
    const qsizetype size = text().size();
    using Key = QKeySequence::StandardKey;
    const auto nextChar = [&] { return NextCursorPosition(cursor); };
    const auto previousChar = [&] { return PreviousCursorPosition(cursor); };
    const auto nextWord = [&] { return NextWord(cursor); };
    const auto previousWord = [&] { return PreviousWord(cursor); };
    const auto start = [] { return qsizetype{0}; };
    const auto end = [&] { return size; };
    const struct {
        Key Keys;
        std::function<qsizetype()> To;
        bool Select;
    } moves[] = {
        {Key::MoveToNextChar, nextChar, false},     {Key::MoveToPreviousChar, previousChar, false},
        {Key::SelectNextChar, nextChar, true},      {Key::SelectPreviousChar, previousChar, true},
        {Key::MoveToNextWord, nextWord, false},     {Key::MoveToPreviousWord, previousWord, false},
        {Key::SelectNextWord, nextWord, true},      {Key::SelectPreviousWord, previousWord, true},
        {Key::MoveToStartOfLine, start, false},     {Key::MoveToStartOfBlock, start, false},
        {Key::MoveToStartOfDocument, start, false}, {Key::MoveToEndOfLine, end, false},
        {Key::MoveToEndOfBlock, end, false},        {Key::MoveToEndOfDocument, end, false},
        {Key::SelectStartOfLine, start, true},      {Key::SelectStartOfBlock, start, true},
        {Key::SelectStartOfDocument, start, true},  {Key::SelectEndOfLine, end, true},
        {Key::SelectEndOfBlock, end, true},         {Key::SelectEndOfDocument, end, true},
    };
    for (const auto& move : moves) {
        if (event.matches(move.Keys)) {
            MoveTo(move.To(), move.Select);
            return true;
        }
    }
    if (event.matches(Key::Copy)) {
        CopyTo(QClipboard::Clipboard);
        return true;
    }
    if (isReadOnly())
        return false;
    if (event.matches(Key::Cut)) {
        CopyTo(QClipboard::Clipboard);
        ReplaceSelection({});
    } else if (hasSelectedText() && (event.matches(Key::Delete) || event.matches(Key::Backspace) ||
                                     event.key() == Qt::Key_Backspace)) {
        ReplaceSelection({});
    } else if (event.matches(Key::Delete)) {
        Replace(cursor, NextCursorPosition(cursor), {});
    } else if (event.matches(Key::Backspace) || event.key() == Qt::Key_Backspace) {
        // Backspace takes one character back, so an accent can be typed again.
        const bool pair = cursor > 1 && text().at(cursor - 1).isLowSurrogate() &&
                          text().at(cursor - 2).isHighSurrogate();
        Replace(std::max<qsizetype>(cursor - (pair ? 2 : 1), 0), cursor, {});
    } else if (event.matches(Key::DeleteEndOfWord)) {
        Replace(from, NextWord(to), {});
    } else if (event.matches(Key::DeleteStartOfWord)) {
        Replace(PreviousWord(from), to, {});
    } else if (event.matches(Key::DeleteEndOfLine)) {
        Replace(from, size, {});
    } else if (event.matches(Key::DeleteCompleteLine)) {
        Replace(0, size, {});
    } else {
        // Typed text, by the rules of Qt's line edit: printable or a format character, and not a
        // shortcut with Ctrl alone.
        const QString typed = event.text();
        const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
        if (typed.isEmpty())
            return false;
        const QChar c = typed.front();
        const bool format = c.category() == QChar::Other_Format;
        const bool shortcut = modifiers == Qt::ControlModifier ||
                              modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
        const bool printable = c.isPrint() || c.category() == QChar::Other_PrivateUse ||
                               (c.isHighSurrogate() && typed.size() > 1);
        if (!format && (shortcut || !printable))
            return false;
        ReplaceSelection(typed);
    }
    return true;
}

void TEdit::ReplaceSelection(const QString& with) {
    const qsizetype cursor = cursorPosition();
    if (hasSelectedText())
        Replace(selectionStart(), selectionEnd(), with);
    else
        Replace(cursor, cursor, with);
}

void TEdit::Replace(qsizetype from, qsizetype to, const QString& with) {
    if (from == to && with.isEmpty())
        return;
    const QString old = text();
    FUndo = TUndoStep{old, cursorPosition()};
    FUndone = false;
    const qsizetype size = old.size() - (to - from) + with.size();
    QString edited;
    edited.reserve(size);
    PreferHugePages(edited.data(), static_cast<std::size_t>(size) * sizeof(QChar));
    edited.append(QStringView(old).first(from)).append(with).append(QStringView(old).sliced(to));
    SetEditedText(edited, from + with.size());
}

// Sets the text as an edit of the user's: textEdited is emitted as for Qt's own editing. A long
// text is hidden from Qt's display before Qt sees it, so Qt never lays it out.
void TEdit::SetEditedText(const QString& text, qsizetype cursor) {
    FEditing = true;
    if (text.size() > LongTextLength)
        FollowLength(text.size());
    setText(text);
    setCursorPosition(static_cast<int>(cursor));
    FEditing = false;
    emit textEdited(text);
    FEdited = false;
}

// One step back; Qt's own records of typing in a short text come first.
void TEdit::Undo() {
    if (isUndoAvailable()) {
        undo();
    } else if (FUndo && !FUndone) {
        TUndoStep redo{text(), cursorPosition()};
        SetEditedText(FUndo->Text, FUndo->Cursor);
        FUndo = std::move(redo);
        FUndone = true;
    }
}

void TEdit::Redo() {
    if (isRedoAvailable()) {
        redo();
    } else if (FUndo && FUndone) {
        TUndoStep undo{text(), cursorPosition()};
        SetEditedText(FUndo->Text, FUndo->Cursor);
        FUndo = std::move(undo);
        FUndone = false;
    }
}

// Qt's line edit copies nothing from a text hidden from its display.
void TEdit::CopyTo(QClipboard::Mode mode) const {
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText(), mode);
}

// A paste is one step, however long; Qt would record each character.
void TEdit::PasteFrom(QClipboard::Mode mode) {
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    if (!pasted.isEmpty() || hasSelectedText())
        ReplaceSelection(pasted);
}

void TEdit::MoveTo(qsizetype position, bool select) {
    if (!select) {
        setCursorPosition(static_cast<int>(position));
        return;
    }
    const qsizetype cursor = cursorPosition();
    const qsizetype anchor = !hasSelectedText()           ? cursor
                             : cursor == selectionStart() ? selectionEnd()
                                                          : selectionStart();
    setSelection(static_cast<int>(anchor), static_cast<int>(position - anchor));
}

// The next grapheme boundary, found in a window of ClusterLimit characters.
qsizetype TEdit::NextCursorPosition(qsizetype position) const {
    const QString all = text();
    const qsizetype end = std::min(all.size(), position + ClusterLimit);
    if (position >= end)
        return position;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, all.constData() + position,
                               end - position);
    qsizetype next = position + std::max<qsizetype>(finder.toNextBoundary(), 1);
    if (next < all.size() && all.at(next).isLowSurrogate())
        ++next;
    return std::min(next, all.size());
}

qsizetype TEdit::PreviousCursorPosition(qsizetype position) const {
    const QString all = text();
    const qsizetype start = std::max<qsizetype>(0, position - ClusterLimit);
    if (start >= position)
        return position;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, all.constData() + start,
                               position - start);
    finder.toEnd();
    qsizetype previous = start + std::max<qsizetype>(finder.toPreviousBoundary(), 0);
    if (previous == position)
        --previous;
    if (previous > 0 && all.at(previous).isLowSurrogate())
        --previous;
    return previous;
}

// Words are runs of characters between blanks, as for a double click.
qsizetype TEdit::NextWord(qsizetype position) const {
    const QString all = text();
    while (position < all.size() && !all.at(position).isSpace())
        ++position;
    while (position < all.size() && all.at(position).isSpace())
        ++position;
    return position;
}

qsizetype TEdit::PreviousWord(qsizetype position) const {
    const QString all = text();
    while (position > 0 && all.at(position - 1).isSpace())
        --position;
    while (position > 0 && !all.at(position - 1).isSpace())
        --position;
    return position;
}
