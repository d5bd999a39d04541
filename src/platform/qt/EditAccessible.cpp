#include "platform/qt/EditAccessible.h"

#include "platform/Controls.h"
#include "platform/qt/AccessibleText.h"
#include "platform/qt/EditView.h"

#include <QTextLayout>
#include <algorithm>

namespace {

// A stretch of a text around an offset, read by Qt's own rules for characters, words, sentences
// and lines. Qt would scan the whole text for each reading, and screen readers read at every move
// of the cursor; a stretch of LongTextLength characters either side takes in the whole of a short
// text, and sentences, which run longer, are read in a stretch of SentenceReach. Lines end only at
// line feeds, which are found in the whole text as fast as memory is read.
class TTextStretch : public TPlainAccessibleText {
public:
    TTextStretch(const QString& text, qsizetype offset, qsizetype reach)
        : Start(std::clamp<qsizetype>(offset - reach, 0, text.size()))
        , FText(Start == 0 && reach >= text.size() ? text : text.mid(Start, 2 * reach)) {}

    const qsizetype Start;

    QString text(int startOffset, int endOffset) const override {
        return FText.mid(startOffset, std::max(endOffset - startOffset, 0));
    }
    int characterCount() const override { return static_cast<int>(FText.size()); }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}

private:
    QString FText;
};

constexpr qsizetype SentenceReach = 65536;

} // namespace

// Offset -2 stands for the cursor and -1 for the end, as screen readers ask.
QString TEdit::TAccessible::Read(TReading reading, int offset, QAccessible::TextBoundaryType type,
                                 int* startOffset, int* endOffset) const {
    const QString all = Box().text();
    offset = offset == -2 ? cursorPosition() : offset == -1 ? static_cast<int>(all.size()) : offset;
    if (offset < 0 || offset > all.size()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // Qt's reading of the word or sentence at the end of a text that ends in one never returns.
    const bool item = type == QAccessible::WordBoundary || type == QAccessible::SentenceBoundary;
    if (item && reading == &QAccessibleTextInterface::textAtOffset && offset == all.size()) {
        *startOffset = *endOffset = offset;
        return {};
    }
    if (type == QAccessible::NoBoundary) {
        *startOffset = 0;
        *endOffset = static_cast<int>(all.size());
        return all;
    }
    const qsizetype reach =
        type == QAccessible::SentenceBoundary ? SentenceReach
        : type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary
            ? all.size()
            : LongTextLength;
    const TTextStretch stretch(all, offset, reach);
    const QString read =
        (stretch.*reading)(static_cast<int>(offset - stretch.Start), type, startOffset, endOffset);
    for (int* bound : {startOffset, endOffset}) {
        if (*bound >= 0)
            *bound += static_cast<int>(stretch.Start);
    }
    return read;
}

// The place of a character as the box shows it now, on screen; empty for one scrolled out of
// sight or without width. A short text lies where Qt draws it, scrolled so far as to put Qt's
// cursor where Qt reports it: in the middle of Qt's cursor rectangle.
QRect TEdit::TAccessible::characterRect(int offset) const {
    TEdit& box = Box();
    const QString all = box.text();
    if (offset < 0 || offset >= all.size())
        return {};
    const QRect line = box.TextLine();
    box.Load();
    const qsizetype next = box.FLine.NextCharacter(offset);
    qreal left = 0;
    qreal right = 0;
    if (box.IsLong()) {
        const TShownPart shown(box, line, TShownPart::TScroll::ToCursor);
        if (offset < shown.Start || offset >= shown.End)
            return {};
        const QTextLine shownLine = shown.Layout.lineAt(0);
        left = shown.Origin.x() + shownLine.cursorToX(static_cast<int>(offset - shown.Start));
        right = shown.Origin.x() +
                shownLine.cursorToX(static_cast<int>(std::min(next, shown.End) - shown.Start));
    } else {
        QTextLayout layout(box.displayText(), box.font());
        layout.beginLayout();
        const QTextLine textLine = layout.createLine();
        layout.endLayout();
        const qreal scrolled = QRectF(box.cursorRect()).center().x() -
                               qRound(textLine.cursorToX(box.cursorPosition()));
        left = scrolled + textLine.cursorToX(offset);
        right = scrolled + textLine.cursorToX(static_cast<int>(next));
    }
    const QRect shown = line.adjusted(-TextMargin, 0, TextMargin, 0);
    const QRect character =
        QRectF(left, line.top(), right - left, line.height()).normalized().toAlignedRect() & shown;
    return character.isEmpty() ? QRect() : character.translated(box.mapToGlobal(QPoint()));
}

int TEdit::TAccessible::offsetAtPoint(const QPoint& point) const {
    TEdit& box = Box();
    const QPoint at = box.mapFromGlobal(point);
    if (!box.rect().contains(at))
        return -1;
    return box.IsLong() ? box.PositionAt(at.x()) : box.cursorPositionAt(at);
}

// Edits of a read-only box are refused, as they are from the keyboard.
void TEdit::TAccessible::Edit(qsizetype from, qsizetype to, const QString& with) {
    TEdit& box = Box();
    if (box.isReadOnly())
        return;
    const qsizetype size = box.text().size();
    from = std::clamp<qsizetype>(from, 0, size);
    box.Replace(from, std::clamp(to, from, size), with);
}
