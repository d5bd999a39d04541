#pragma once

#include <QTextLayout>
#include <optional>

// Of a long text, at most this many characters either side of the cursor are laid out: however
// narrow they are, or without width at all, the work of a paint stays bounded.
inline constexpr qsizetype ShownLimit = 512;

// The part of a long text that fills the box's line with the cursor in sight, laid out, and the
// view that shows it. It moves only as far as the cursor needs, as QLineEdit scrolls its text, and
// as QLineEdit only when it paints: the mouse meets the view as last painted. Finding it changes
// nothing; the box keeps the view it paints.
class TShownPart {
public:
    // The view of a long text: a character at the left edge, counted from the line's left end
    // (0 for that end itself), the pixels the edge lies right of it, and the fraction of a pixel
    // at which it lies on the whole line.
    struct TView {
        qsizetype Anchor = 0;
        qreal Offset = 0;
        qreal Fraction = 0;
    };
    enum class TScroll { ToCursor, AsPainted };

    TShownPart(const QString& text, qsizetype cursor, const QFont& font, const QRect& line,
               const TView& view, TScroll scrolling);

    // The place of a click at x in the box. Past either end of the line, what lies there, as Qt
    // finds it: dragging there scrolls.
    qsizetype PositionAt(qreal x) const;

    // Lays the text out on one line as Qt's line edit lays out its text, in the whole line's
    // direction.
    static QTextLine LayOut(QTextLayout& layout, const QString& text, const QFont& font,
                            bool rightToLeft);
    // Of the characters from `from` towards the line's left end, down to `to`, the first strong
    // one of the line's own direction, if any.
    static std::optional<qsizetype> BaseStrongTowardsLeft(const QString& text, qsizetype from,
                                                          qsizetype to, bool rightToLeft);

    qsizetype Start;
    qsizetype End;
    QTextLayout Layout;
    QPointF Origin; // the layout's top left in the box
    TView View;     // as shown
};
