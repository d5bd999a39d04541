#include "platform/qt/edit/EditView.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>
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

} // namespace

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
