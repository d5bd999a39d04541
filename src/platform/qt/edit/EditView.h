#pragma once

#include "platform/qt/edit/Edit.h"

#include <QTextLayout>

// The part of a long text that fills the box's line with the cursor in sight, laid out. It moves
// only as far as the cursor needs, as QLineEdit scrolls its text, and as QLineEdit only when it
// paints: the mouse meets the view as last painted.
class TEdit::TShownPart {
public:
    enum class TScroll { ToCursor, AsPainted };

    TShownPart(TEdit& box, const QRect& line, TScroll scrolling);

    qsizetype Start;
    qsizetype End;
    QTextLayout Layout;
    QPointF Origin; // the layout's top left in the box
};
