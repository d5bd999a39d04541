#include "platform/qt/edit/ShownPart.h"

#include "platform/qt/edit/LineText.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace {

// A long text up to this length is measured whole when the cursor jumps far, to round the view's
// place as Qt rounds it.
constexpr qsizetype MeasuredLimit = 65536;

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

QTextLine TShownPart::LayOut(QTextLayout& layout, const QString& text, const QFont& font,
                             bool rightToLeft) {
    QTextOption option;
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.setText(TLineText::Displayed(text));
    layout.setFont(font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line;
}

std::optional<qsizetype> TShownPart::BaseStrongTowardsLeft(const QString& text, qsizetype from,
                                                           qsizetype to, bool rightToLeft) {
    for (qsizetype i = from; rightToLeft ? i < to : i >= to; i += rightToLeft ? 1 : -1) {
        if (IsBaseStrong(text, i, rightToLeft))
            return i;
    }
    return std::nullopt;
}

// QLineEdit's scrolling, on a stretch of the text around the cursor laid out with the whole
// line's direction: Qt keeps the pixels of the line left of the box's left edge; the box keeps
// them from a character at that edge, counted from the line's left end, so that edits right of it
// leave the view where Qt leaves it.
TShownPart::TShownPart(const QString& text, qsizetype cursor, const QFont& font, const QRect& line,
                       const TView& view, TScroll scrolling) {
    const qsizetype size = text.size();
    const bool rightToLeft = TLineText::IsRightToLeft(text);
    // As painted, the view lies right of its anchor, wherever a press has put the cursor since.
    if (scrolling == TScroll::ToCursor) {
        Start = cursor - ShownLimit;
        End = cursor + ShownLimit;
    } else {
        const qsizetype anchor = rightToLeft ? size - view.Anchor : view.Anchor;
        Start = anchor - (rightToLeft ? 2 : 1) * ShownLimit;
        End = anchor + (rightToLeft ? 1 : 2) * ShownLimit;
    }
    Start = std::clamp<qsizetype>(Start, 0, size);
    End = std::clamp<qsizetype>(End, 0, size);
    // A tab reaches the next of the tab stops that Qt sets from the whole line's left end; the
    // stretch starts at one, after a tab, so that its own tabs reach the stops Qt's reach.
    if (!rightToLeft && Start > 0) {
        const qsizetype from = std::max<qsizetype>(Start - ShownLimit, 0);
        const qsizetype tab = QStringView(text)
                                  .sliced(from, std::min(Start + ShownLimit / 2, End) - from)
                                  .lastIndexOf(u'\t');
        if (tab >= 0)
            Start = from + tab + 1;
    }
    if (Start > 0 && Start < size && text.at(Start).isLowSurrogate())
        --Start;
    if (End < size && text.at(End).isLowSurrogate())
        ++End;

    const QTextLine shownLine = LayOut(Layout, text.mid(Start, End - Start), font, rightToLeft);
    const auto x = [&](qsizetype position) {
        return shownLine.cursorToX(static_cast<int>(position - Start));
    };

    // Qt scrolls by whole pixels of the whole line, whose advances may be fractions: the box
    // keeps the fraction of its anchor's place on the whole line to round as Qt rounds.
    const qreal width = line.width();
    constexpr qreal far = 1e9;
    const qsizetype anchor = rightToLeft ? size - view.Anchor : view.Anchor;
    const bool anchored = anchor >= Start && anchor <= End;
    const bool leftEnd = rightToLeft ? End == size : Start == 0;
    const bool rightEnd = rightToLeft ? Start == 0 : End == size;
    // The anchor 0 is the line's left end, from which Qt counts its scroll.
    const qreal anchorX = view.Anchor == 0 ? 0 : x(anchor);
    // Far from the anchor, the place of the stretch on the whole line is measured, in a text
    // short enough to measure at once; in a longer one, its fraction of a pixel is lost.
    const auto measured = [&] {
        if (size > MeasuredLimit)
            return qreal(0);
        QTextLayout before;
        return LayOut(before, rightToLeft ? text.mid(End) : text.first(Start), font, rightToLeft)
            .naturalTextWidth();
    };
    const qreal base = anchored ? view.Fraction - anchorX : measured();
    qreal scroll = anchored         ? anchorX + base + view.Offset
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
    View.Anchor = leftEnd ? 0 : rightToLeft ? size - edge : edge;
    View.Offset = scroll - edgeX;
    View.Fraction = edgeX + base - std::floor(edgeX + base);
    const QFontMetricsF metrics(font);
    Origin = {line.left() - scroll, line.top() - (shownLine.ascent() - metrics.ascent())};
}

// Where Qt's answer lies at neither edge of the character clicked, the box takes the place nearest
// to the click.
qsizetype TShownPart::PositionAt(qreal x) const {
    const qreal at = x - Origin.x();
    int position = Layout.lineAt(0).xToCursor(at);
    if (IsMisplaced(Layout, at, position))
        position = Nearest(Layout, at);
    return Start + position;
}
