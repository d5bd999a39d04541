#include "platform/qt/edit/QtLineEditSeam.h"

#include "platform/LongTextLength.h"

#include <QImage>
#include <algorithm>
#include <cmath>

void TQtLineEditSeam::FollowLength(QLineEdit& box, qsizetype length) {
    const QLineEdit::EchoMode mode =
        length > LongTextLength ? QLineEdit::NoEcho : QLineEdit::Normal;
    if (box.echoMode() == mode)
        return;
    const Qt::InputMethodHints hints = box.inputMethodHints();
    box.setEchoMode(mode);
    box.setInputMethodHints(hints);
}

QRect TQtLineEditSeam::TextLine(const QRect& contents, int fontHeight) {
    return {contents.left() + TextMargin, contents.top() + (contents.height() - fontHeight + 1) / 2,
            contents.width() - 2 * TextMargin, fontHeight};
}

QRect TQtLineEditSeam::CursorRectangle(QRect qt, qreal x, const QTextLine& line) {
    qt.moveLeft(qRound(x) - CursorReach);
    qt.setHeight(static_cast<int>(line.height() + 1));
    return qt;
}

// The view counts from a place that no change moved, a strong character of the line's direction
// left of every change, or from the line's left end where there is none or the edit turns the
// line's direction.
TShownPart::TView TQtLineEditSeam::TakeView(const QLineEdit& box, const QRect& line,
                                            const std::vector<TLineText::TChange>& changes,
                                            bool rightToLeftAfter) {
    const QString shown = box.text();
    const bool rightToLeft = TLineText::IsRightToLeft(shown);
    QTextLayout whole;
    const QTextLine laidOut = TShownPart::LayOut(whole, shown, box.font(), rightToLeft);
    const QRect cursor = box.QLineEdit::inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const qreal scroll = std::round(laidOut.cursorToX(box.cursorPosition())) -
                         (cursor.left() + CursorReach - line.left());
    if (rightToLeft != rightToLeftAfter)
        return {0, scroll, 0};
    // Unchanged characters at the line's left end: its start, or in a right-to-left line its end.
    qsizetype kept = shown.size();
    qsizetype size = shown.size();
    for (const TLineText::TChange& change : changes) {
        kept = std::min(kept, rightToLeft ? size - change.Position - change.Removed.size()
                                          : change.Position);
        size += change.Inserted.size() - change.Removed.size();
    }
    const std::optional<qsizetype> anchor =
        TShownPart::BaseStrongTowardsLeft(shown, rightToLeft ? shown.size() - kept : kept - 1,
                                          rightToLeft ? shown.size() : 0, rightToLeft);
    const qreal anchorX = anchor ? laidOut.cursorToX(static_cast<int>(*anchor)) : 0;
    return {!anchor       ? 0
            : rightToLeft ? shown.size() - *anchor
                          : *anchor,
            scroll - anchorX, anchorX - std::floor(anchorX)};
}

// Painted off screen twice: with the line wide enough for the whole text, which Qt then aligns,
// forgetting its scroll; and with the line narrowed so that the cursor lies past its right edge,
// which Qt scrolls into view by putting the edge where the box's view begins.
void TQtLineEditSeam::HandView(QLineEdit& box, const QRect& line, const TShownPart::TView& view) {
    const QString shown = box.text();
    const bool rightToLeft = TLineText::IsRightToLeft(shown);
    QTextLayout whole;
    const QTextLine laidOut = TShownPart::LayOut(whole, shown, box.font(), rightToLeft);
    const int width = line.width();
    if (std::round(laidOut.naturalTextWidth()) + 1 <= width)
        return; // Qt aligns a text that fits, whatever its scroll
    const auto anchor = std::clamp<qsizetype>(
        rightToLeft ? shown.size() - view.Anchor : view.Anchor, 0, shown.size());
    const qreal anchorX = view.Anchor == 0 ? 0 : laidOut.cursorToX(static_cast<int>(anchor));
    const auto scroll = static_cast<int>(std::round(anchorX + view.Offset));
    const auto cursorX = static_cast<int>(std::round(laidOut.cursorToX(box.cursorPosition())));
    const QMargins margins = box.textMargins();
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    for (const int lineWidth : {1 << 24, cursorX - scroll + 1}) {
        box.setTextMargins(margins + QMargins(0, 0, width - lineWidth, 0));
        box.render(&image);
    }
    box.setTextMargins(margins);
}
