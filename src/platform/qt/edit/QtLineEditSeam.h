#pragma once

#include "platform/qt/edit/LineText.h"
#include "platform/qt/edit/ShownPart.h"

#include <QLineEdit>
#include <vector>

// Where the box meets Qt's line edit through behaviours that Qt does not document and an update
// of Qt may change. Each was read from Qt 6.4.2 (Debian 12); test_qt_line_edit_seam checks each
// against the Qt it runs on:
//   1. A line edit in NoEcho mode lays out and draws no text, however long its text, and keeps
//      its input method hints when switched back.
//   2. The cursor rectangle of a line edit (cursorRect(), Qt::ImCursorRectangle) reaches
//      CursorReach pixels left of the cursor's x on the line, which Qt rounds, and is as high as
//      the laid-out line and one pixel more, cut to whole pixels.
//   3. A line edit draws its text TextMargin pixels in from the style's SE_LineEditContents,
//      less the text margins, centred in its height.
//   4. A line edit scrolls its text only as it paints, and a paint with a line wide enough for
//      the whole text aligns it and forgets the scroll; a paint with the cursor past the line's
//      right edge scrolls so that the cursor lies at that edge.
// TLineText follows three more of Qt's line control, with which the seam test compares it:
//   5. Undo and redo steps: a run of typing is one, a move or a change of kind of edit ends it,
//      a selection typed over goes with the typing, and an undo selects again what it restores.
//   6. A word ends at a blank and at each of Qt's word separators (TLineText's list).
//   7. A redo that ends at a move puts Qt's cursor past the first character typed after the
//      move, which may lie past the end of the text; the model's cursor then stays at the end.
class TQtLineEditSeam {
public:
    static constexpr int CursorReach = 5;
    static constexpr int TextMargin = 2;

    // A long text is kept from Qt's display: Qt then lays out nothing (1). The input method
    // hints stay those of an ordinary box.
    static void FollowLength(QLineEdit& box, qsizetype length);
    // The line the text is drawn on, of the contents a line edit's style gives (3).
    static QRect TextLine(const QRect& contents, int fontHeight);
    // Of a text that the changes make long, the view where Qt last painted the text before them
    // (2): the box's view from then on.
    static TShownPart::TView TakeView(const QLineEdit& box, const QRect& line,
                                      const std::vector<TLineText::TChange>& changes,
                                      bool rightToLeftAfter);
    // Qt's rectangle moved to a cursor at x in the box on the line laid out (2).
    static QRect CursorRectangle(QRect qt, qreal x, const QTextLine& line);
    // Sets Qt's scroll of a text handed back to its display to the view the box showed (4).
    static void HandView(QLineEdit& box, const QRect& line, const TShownPart::TView& view);
};
