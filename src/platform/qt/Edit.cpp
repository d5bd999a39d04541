#include "platform/qt/Edit.h"

#include "platform/qt/CaretBlink.h"
#include "platform/qt/Controls.h"
#include "platform/qt/EditAccessible.h"
#include "platform/qt/QuietScreenReaders.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// A long text up to this length is measured whole when the cursor jumps far, to round the view's
// place as Qt rounds it.
constexpr qsizetype MeasuredLimit = 65536;

// Control characters show as blanks, as Qt shows them in a shorter text.
QString Displayed(QString text) {
    for (QChar& c : text) {
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter)
            c = u' ';
    }
    return text;
}

// Lays the text out on one line as Qt's line edit lays out its text, in the whole line's direction.
QTextLine LayOut(QTextLayout& layout, const QString& text, const QFont& font, bool rightToLeft) {
    QTextOption option;
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.setText(Displayed(text));
    layout.setFont(font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line;
}

// Whether QTextLine::xToCursor, with which Qt's line edit places a click, answers for x a place at
// neither edge of the character there. Near some characters after a cluster drawn as several
// glyphs (combining marks, emoji sequences), Qt answers the end of its text item, in either of
// its ways of placing, up to 4096 characters away.
bool IsMisplaced(const QTextLayout& layout, qreal x, int position) {
    const QTextLine line = layout.lineAt(0);
    if (x <= 0 || x >= line.naturalTextWidth())
        return false;
    const int on = line.xToCursor(x, QTextLine::CursorOnCharacter);
    const qreal far = 3 * line.height();
    return (position != on && position != layout.nextCursorPosition(on)) ||
           (std::abs(line.cursorToX(on) - x) > far && std::abs(line.cursorToX(position) - x) > far);
}

// Whether the character that starts at i is a strong one of the line's own direction. Laid out at
// the line's base level, its place counts from what lies before it in the line, or after it in a
// right-to-left line, whatever an edit elsewhere does to the direction of the characters around.
bool IsBaseStrong(const QString& text, qsizetype i, bool rightToLeft) {
    if (text.at(i).isLowSurrogate())
        return false;
    const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size()
                           ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                           : text.at(i).unicode();
    const QChar::Direction direction = QChar::direction(c);
    return rightToLeft ? direction == QChar::DirR || direction == QChar::DirAL
                       : direction == QChar::DirL;
}

// Of the characters from `from` towards the line's left end, down to `to`, the first strong one of
// the line's own direction, if any.
std::optional<qsizetype> BaseStrongTowardsLeft(const QString& text, qsizetype from, qsizetype to,
                                               bool rightToLeft) {
    for (qsizetype i = from; rightToLeft ? i < to : i >= to; i += rightToLeft ? 1 : -1) {
        if (IsBaseStrong(text, i, rightToLeft))
            return i;
    }
    return std::nullopt;
}

// The cursor place whose x lies nearest to x.
int Nearest(const QTextLayout& layout, qreal x) {
    const QTextLine line = layout.lineAt(0);
    int nearest = 0;
    for (int position = 0, previous = -1; position != previous;
         previous = position, position = layout.nextCursorPosition(position)) {
        if (std::abs(line.cursorToX(position) - x) < std::abs(line.cursorToX(nearest) - x))
            nearest = position;
    }
    return nearest;
}

void Copy(const TLineText& line, QClipboard::Mode mode) {
    if (line.HasSelection())
        QGuiApplication::clipboard()->setText(line.SelectedText(), mode);
}

} // namespace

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

// QLineEdit's scrolling, on a stretch of the text around the cursor laid out with the whole
// line's direction: Qt keeps the pixels of the line left of the box's left edge; the box keeps
// them from a character at that edge, counted from the line's left end, so that edits right of it
// leave the view where Qt leaves it.
TEdit::TShownPart::TShownPart(TEdit& box, const QRect& line, TScroll scrolling) {
    const QString text = box.text();
    const qsizetype size = text.size();
    const qsizetype cursor = box.cursorPosition();
    const bool rightToLeft = TLineText::IsRightToLeft(text);
    // As painted, the view lies right of its anchor, wherever a press has put the cursor since.
    if (scrolling == TScroll::ToCursor) {
        Start = cursor - ShownLimit;
        End = cursor + ShownLimit;
    } else {
        const qsizetype anchor = rightToLeft ? size - box.FScrollAnchor : box.FScrollAnchor;
        Start = anchor - (rightToLeft ? 2 : 1) * ShownLimit;
        End = anchor + (rightToLeft ? 1 : 2) * ShownLimit;
    }
    Start = std::clamp<qsizetype>(Start, 0, size);
    End = std::clamp<qsizetype>(End, 0, size);
    if (Start > 0 && Start < size && text.at(Start).isLowSurrogate())
        --Start;
    if (End < size && text.at(End).isLowSurrogate())
        ++End;

    const QTextLine shownLine =
        LayOut(Layout, text.mid(Start, End - Start), box.font(), rightToLeft);
    const auto x = [&](qsizetype position) {
        return shownLine.cursorToX(static_cast<int>(position - Start));
    };

    // Qt scrolls by whole pixels of the whole line, whose advances may be fractions: the box
    // keeps the fraction of its anchor's place on the whole line to round as Qt rounds.
    const qreal width = line.width();
    constexpr qreal far = 1e9;
    const qsizetype anchor = rightToLeft ? size - box.FScrollAnchor : box.FScrollAnchor;
    const bool anchored = anchor >= Start && anchor <= End;
    const bool leftEnd = rightToLeft ? End == size : Start == 0;
    const bool rightEnd = rightToLeft ? Start == 0 : End == size;
    // The anchor 0 is the line's left end, from which Qt counts its scroll.
    const qreal anchorX = box.FScrollAnchor == 0 ? 0 : x(anchor);
    // Far from the anchor, the place of the stretch on the whole line is measured, in a text
    // short enough to measure at once; in a longer one, its fraction of a pixel is lost.
    const auto measured = [&] {
        if (size > MeasuredLimit)
            return qreal(0);
        QTextLayout before;
        return LayOut(before, rightToLeft ? text.mid(End) : text.first(Start), box.font(),
                      rightToLeft)
            .naturalTextWidth();
    };
    const qreal base = anchored ? box.FScrollFraction - anchorX : measured();
    qreal scroll = anchored         ? anchorX + base + box.FScrollOffset
                   : anchor < Start ? (rightToLeft ? far : -far)
                                    : (rightToLeft ? -far : far);
    // Qt scrolls as it paints: a click in between meets the view as last painted.
    const bool scrolls = scrolling == TScroll::ToCursor || !anchored;
    const qreal cursorX = std::round(x(cursor) + base);
    const qreal used = rightEnd ? std::round(shownLine.naturalTextWidth() + base) + 1 : 2 * far;
    if (scrolls) {
        if (cursorX - scroll >= width)
            scroll = cursorX - width + 1;
        else if (cursorX - scroll < 0 && scroll < used)
            scroll = cursorX;
        else if (used - scroll < width)
            scroll = used - width + 1;
        else if (leftEnd)
            scroll = std::max(scroll, base);
    }
    scroll -= base;

    // With the line's left end laid out, the view is kept as Qt keeps it, whatever an edit moves;
    // else from a strong character of the line's direction at or left of the box's left edge,
    // whose place no edit in the view moves.
    qsizetype edge = 0;
    if (!leftEnd) {
        int onEdge = shownLine.xToCursor(scroll, QTextLine::CursorOnCharacter);
        if (IsMisplaced(Layout, scroll, onEdge))
            onEdge = Nearest(Layout, scroll);
        edge = Start + onEdge;
        edge = BaseStrongTowardsLeft(text, edge, rightToLeft ? End : Start, rightToLeft)
                   .value_or(edge);
    }
    const qreal edgeX = leftEnd ? 0 : x(edge);
    box.FScrollAnchor = leftEnd ? 0 : rightToLeft ? size - edge : edge;
    box.FScrollOffset = scroll - edgeX;
    box.FScrollFraction = edgeX + base - std::floor(edgeX + base);
    const QFontMetricsF metrics(box.font());
    Origin = {line.left() - scroll, line.top() - (shownLine.ascent() - metrics.ascent())};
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

// Of a text that an edit makes long, the box keeps the view where Qt last painted it: the pixels
// of the line left of the box's left edge, counted from a place that no change moved, a strong
// character of the line's direction left of every change, or from the line's left end where
// there is none or the edit turns the line's direction.
void TEdit::TakeViewFromQt() {
    const QString shown = text();
    const bool rightToLeft = TLineText::IsRightToLeft(shown);
    QTextLayout whole;
    const QTextLine line = LayOut(whole, shown, font(), rightToLeft);
    // Qt's cursor rectangle reaches five pixels left of the cursor, whose place Qt rounds.
    const qreal scroll = std::round(line.cursorToX(cursorPosition())) -
                         (cursorRect().left() + 5 - TextLine().left());
    if (rightToLeft != FLine.IsRightToLeft()) {
        FScrollAnchor = 0;
        FScrollOffset = scroll;
        FScrollFraction = 0;
        return;
    }
    // Unchanged characters at the line's left end: its start, or in a right-to-left line its end.
    qsizetype kept = shown.size();
    qsizetype size = shown.size();
    for (const TLineText::TChange& change : FLine.Changes) {
        kept = std::min(kept, rightToLeft ? size - change.Position - change.Removed.size()
                                          : change.Position);
        size += change.Inserted.size() - change.Removed.size();
    }
    const std::optional<qsizetype> anchor =
        BaseStrongTowardsLeft(shown, rightToLeft ? shown.size() - kept : kept - 1,
                              rightToLeft ? shown.size() : 0, rightToLeft);
    const qreal anchorX = anchor ? line.cursorToX(static_cast<int>(*anchor)) : 0;
    FScrollAnchor = !anchor ? 0 : rightToLeft ? shown.size() - *anchor : *anchor;
    FScrollOffset = scroll - anchorX;
    FScrollFraction = anchorX - std::floor(anchorX);
}

// Qt keeps the view of a text it shows as a scroll that it moves only as it paints, by its rules.
// When an edit hands a long text back to Qt's display, the box sets that scroll to the view it
// showed, by painting off screen twice: with the line wide enough for the whole text, which Qt
// then aligns, forgetting its scroll; and with the line narrowed so that the cursor lies past its
// right edge, which Qt scrolls into view by putting the edge where the box's view begins.
void TEdit::HandViewToQt() {
    const QString shown = text();
    const bool rightToLeft = TLineText::IsRightToLeft(shown);
    QTextLayout whole;
    const QTextLine line = LayOut(whole, shown, font(), rightToLeft);
    const int width = TextLine().width();
    if (std::round(line.naturalTextWidth()) + 1 <= width)
        return; // Qt aligns a text that fits, whatever its scroll
    const auto anchor = std::clamp<qsizetype>(
        rightToLeft ? shown.size() - FScrollAnchor : FScrollAnchor, 0, shown.size());
    const qreal anchorX = FScrollAnchor == 0 ? 0 : line.cursorToX(static_cast<int>(anchor));
    const auto scroll = static_cast<int>(std::round(anchorX + FScrollOffset));
    const auto cursorX = static_cast<int>(std::round(line.cursorToX(cursorPosition())));
    const QMargins margins = textMargins();
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    for (const int lineWidth : {1 << 24, cursorX - scroll + 1}) {
        setTextMargins(margins + QMargins(0, 0, width - lineWidth, 0));
        render(&image);
    }
    setTextMargins(margins);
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
    const TShownPart shown(*this, line, TShownPart::TScroll::ToCursor);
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

// Past either end of the line, what lies there, as Qt finds it: dragging there scrolls. Where
// Qt's answer lies at neither edge of the character clicked, the box takes the place nearest to
// the click.
int TEdit::PositionAt(qreal x) {
    const TShownPart shown(*this, TextLine(), TShownPart::TScroll::AsPainted);
    const qreal at = x - shown.Origin.x();
    int position = shown.Layout.lineAt(0).xToCursor(at);
    if (IsMisplaced(shown.Layout, at, position))
        position = Nearest(shown.Layout, at);
    return static_cast<int>(shown.Start + position);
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

void TEdit::mousePressEvent(QMouseEvent* event) {
    NoteInput();
    if (!IsLong() || event->button() == Qt::RightButton) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    if (FTripleClick.isActive() &&
        (at - FDoubleClickedAt).manhattanLength() < QApplication::startDragDistance()) {
        Perform([](TLineText& line) { line.SelectAll(); });
        FAnchor = 0;
        return;
    }
    const int position = PositionAt(at.x());
    if (event->modifiers().testFlag(Qt::ShiftModifier)) {
        const int cursor = cursorPosition();
        FAnchor = !hasSelectedText()           ? cursor
                  : cursor == selectionStart() ? selectionEnd()
                                               : selectionStart();
        setSelection(FAnchor, position - FAnchor);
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
    setSelection(FAnchor, PositionAt(event->position().x()) - FAnchor);
}

// The middle button pastes the X11 selection, and a selection by the mouse becomes it.
void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    const bool selection = QGuiApplication::clipboard()->supportsSelection();
    if (selection && event->button() == Qt::MiddleButton && !isReadOnly()) {
        Perform([](TLineText& line) { line.Deselect(); });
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
    const int at = PositionAt(event->position().x());
    Perform([at](TLineText& line) { line.SelectWordAt(at); });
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

// Qt's line edit's handling of keys, in its order, on the box's own text.
bool TEdit::PerformKey(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Enter || event.key() == Qt::Key_Return)
        return false;
    using Key = QKeySequence::StandardKey;
    Load();
    TLineText& line = FLine;
    const bool editable = !isReadOnly();
    // Qt's keys for the direction of the line: forward is left in right-to-left text.
    const bool leftToRight = !line.Text.isEmpty() && !line.IsRightToLeft();
    const int forward = leftToRight ? 1 : -1;
    // Only Windows' bindings move from a selection's cursor rather than from its edge.
    static const bool windowsKeys =
        QKeySequence::keyBindings(Key::Redo).contains(QKeySequence(Qt::CTRL | Qt::Key_Y));
    const auto step = [&](bool select, int steps) {
        line.MoveCursor(steps > 0 ? line.NextCharacter(line.Cursor)
                                  : line.PreviousCharacter(line.Cursor),
                        select);
    };
    const auto word = [&](bool select, bool next) {
        line.MoveCursor(next ? line.NextWord(line.Cursor) : line.PreviousWord(line.Cursor), select);
    };
    const auto copy = [&](QClipboard::Mode mode) { Copy(line, mode); };
    const auto selectAndCut = [&](qsizetype start, qsizetype length) {
        line.SetSelection(start, length);
        copy(QClipboard::Clipboard);
        line.Delete();
    };
    const struct {
        std::vector<Key> Keys;
        bool Edits;
        std::function<void()> Perform;
    } commands[] = {
        {{Key::Undo}, true, [&] { line.Undo(); }},
        {{Key::Redo}, true, [&] { line.Redo(); }},
        {{Key::SelectAll}, false, [&] { line.SelectAll(); }},
        {{Key::Copy}, false, [&] { copy(QClipboard::Clipboard); }},
        {{Key::Paste},
         true,
         [&] {
             const bool selection = event.key() == Qt::Key_Insert &&
                                    event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
             line.Paste(QGuiApplication::clipboard()->text(selection ? QClipboard::Selection
                                                                     : QClipboard::Clipboard));
         }},
        {{Key::Cut},
         true,
         [&] {
             if (line.HasSelection()) {
                 copy(QClipboard::Clipboard);
                 line.Delete();
             }
         }},
        {{Key::DeleteEndOfLine}, true, [&] { selectAndCut(line.Cursor, line.Text.size()); }},
        {{Key::MoveToStartOfLine, Key::MoveToStartOfBlock},
         false,
         [&] { line.MoveCursor(0, false); }},
        {{Key::MoveToEndOfLine, Key::MoveToEndOfBlock},
         false,
         [&] { line.MoveCursor(line.Text.size(), false); }},
        {{Key::SelectStartOfLine, Key::SelectStartOfBlock},
         false,
         [&] { line.MoveCursor(0, true); }},
        {{Key::SelectEndOfLine, Key::SelectEndOfBlock},
         false,
         [&] { line.MoveCursor(line.Text.size(), true); }},
        {{Key::MoveToNextChar},
         false,
         [&] {
             if (line.HasSelection() && !windowsKeys)
                 line.MoveCursor(line.SelectionEnd, false);
             else
                 step(false, forward);
         }},
        {{Key::SelectNextChar}, false, [&] { step(true, forward); }},
        {{Key::MoveToPreviousChar},
         false,
         [&] {
             if (line.HasSelection() && !windowsKeys)
                 line.MoveCursor(line.SelectionStart, false);
             else
                 step(false, -forward);
         }},
        {{Key::SelectPreviousChar}, false, [&] { step(true, -forward); }},
        {{Key::MoveToNextWord}, false, [&] { word(false, leftToRight); }},
        {{Key::MoveToPreviousWord}, false, [&] { word(false, !leftToRight); }},
        {{Key::SelectNextWord}, false, [&] { word(true, leftToRight); }},
        {{Key::SelectPreviousWord}, false, [&] { word(true, !leftToRight); }},
        {{Key::Delete}, true, [&] { line.Delete(); }},
        {{Key::DeleteEndOfWord},
         true,
         [&] {
             word(true, true);
             line.Delete();
         }},
        {{Key::DeleteStartOfWord},
         true,
         [&] {
             word(true, false);
             if (line.HasSelection())
                 line.Delete();
         }},
        {{Key::DeleteCompleteLine}, true, [&] { selectAndCut(0, line.Text.size()); }},
    };
    const auto known = std::find_if(std::begin(commands), std::end(commands), [&](const auto& c) {
        return std::any_of(c.Keys.begin(), c.Keys.end(),
                           [&](Key key) { return event.matches(key); });
    });
    if (known != std::end(commands)) {
        if (editable || !known->Edits)
            known->Perform();
    } else if (event.key() == Qt::Key_Backspace) {
        if (editable && event.modifiers().testFlag(Qt::ControlModifier)) {
            word(true, false);
            line.Delete();
        } else if (editable) {
            line.Backspace();
        }
    } else {
        // Typed text, by the rules of Qt's line edit: printable or a format character, and not a
        // shortcut with Ctrl alone.
        const QString typed = event.text();
        if (typed.isEmpty() || !editable)
            return false;
        const QChar c = typed.front();
        const bool format = c.category() == QChar::Other_Format;
        const bool shortcut = event.modifiers() == Qt::ControlModifier ||
                              event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        const bool printable =
            c.isPrint() || c.category() == QChar::Other_PrivateUse ||
            (c.isHighSurrogate() && typed.size() > 1 && typed.at(1).isLowSurrogate());
        if (!format && (shortcut || !printable))
            return false;
        line.Insert(typed);
        Store();
        return true;
    }
    Store();
    if (QGuiApplication::clipboard()->supportsSelection())
        copy(QClipboard::Selection);
    return true;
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
