#include "platform/qt/edit/EditAccessible.h"

#include "platform/LongTextLength.h"
#include "platform/qt/AccessibleText.h"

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
QString TEditAccessible::Read(TReading reading, int offset, QAccessible::TextBoundaryType type,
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

QRect TEditAccessible::characterRect(int offset) const {
    const QRect character = FReadable.CharacterRect(offset);
    return character.isEmpty() ? QRect() : character.translated(Box().mapToGlobal(QPoint()));
}

int TEditAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint at = Box().mapFromGlobal(point);
    return Box().rect().contains(at) ? static_cast<int>(FReadable.OffsetAt(at)) : -1;
}

void TEditAccessible::Edit(qsizetype from, qsizetype to, const QString& with) {
    const qsizetype size = Box().text().size();
    from = std::clamp<qsizetype>(from, 0, size);
    FReadable.Replace(from, std::clamp(to, from, size), with);
}
