#include "platform/qt/MessageText.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

TMessageText::TMessageText(const QString& text, TTextSpan isolated, const QSize& limit,
                           QWidget* parent)
    : QAbstractScrollArea(parent)
    , FText(text)
    , FIsolated(isolated)
    , FMetrics(font())
    , FAdvances(0x10000, -1.0f) {
    setFrameShape(QFrame::NoFrame);
    // As in a system message box, the focus stays on the buttons: the message is read from there.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Window);

    const int lineHeight = std::ceil(FMetrics.lineSpacing());
    const auto fittingLines = static_cast<std::size_t>(limit.height() / lineHeight);
    const int widest = Wrap(limit.width(), fittingLines);
    if (FLines.size() <= fittingLines) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FHint = {widest, static_cast<int>(FLines.size()) * lineHeight};
    } else {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        FHint = {Wrap(limit.width() - bar) + bar, limit.height()};
    }
}

qreal TMessageText::Advance(qsizetype index, qsizetype length) {
    if (length > 1) {
        const char32_t pair = QChar::surrogateToUcs4(FText.at(index), FText.at(index + 1));
        const auto [cached, added] = FPairAdvances.try_emplace(pair, 0.0f);
        if (added)
            cached->second = static_cast<float>(FMetrics.horizontalAdvance(FText.mid(index, 2)));
        return cached->second;
    }
    const QChar c = FText.at(index);
    float& advance = FAdvances[c.unicode()];
    if (advance < 0)
        advance = static_cast<float>(FMetrics.horizontalAdvance(c));
    return advance;
}

int TMessageText::Wrap(int width, std::size_t lineLimit) {
    FWrapWidth = width;
    FLines.clear();
    qreal widest = 0;
    qsizetype lineStart = 0;
    qreal lineWidth = 0;
    // Where the line may break: just past its last blank, with the widths of the line's text
    // before that run of blanks and up to the break.
    qsizetype breakAt = -1;
    qreal textWidth = 0;
    qreal breakWidth = 0;
    auto endLine = [&](qsizetype end, qreal shownWidth) {
        FLines.push_back({lineStart, end - lineStart});
        widest = std::max(widest, shownWidth);
        lineStart = end;
        breakAt = -1;
    };

    const QChar* text = FText.constData();
    const qsizetype size = FText.size();
    for (qsizetype i = 0; i < size && FLines.size() <= lineLimit;) {
        const QChar c = text[i];
        if (c == u'\n') {
            const bool crlf = i > lineStart && text[i - 1] == u'\r';
            endLine(i - (crlf ? 1 : 0), lineWidth);
            lineStart = ++i;
            lineWidth = 0;
            continue;
        }
        const qsizetype length =
            c.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate() ? 2 : 1;
        const qreal advance = Advance(i, length);
        // Blanks may hang past the edge; anything else starts a new line there. A full line
        // ends before any character.
        const bool full = i - lineStart + length > static_cast<qsizetype>(MessageLineLimit);
        if (c == u' ' && full) {
            endLine(i, textWidth);
            lineWidth = 0;
        } else if (c != u' ' && i > lineStart && (full || lineWidth + advance > width)) {
            if (breakAt > lineStart) {
                lineWidth -= breakWidth;
                endLine(breakAt, textWidth);
            } else {
                endLine(i, lineWidth);
                lineWidth = 0;
            }
        }
        if (c == u' ' && breakAt != i)
            textWidth = lineWidth;
        lineWidth += advance;
        if (c == u' ') {
            breakAt = i + 1;
            breakWidth = lineWidth;
        }
        i += length;
    }
    endLine(size, lineWidth);
    FWidest = static_cast<int>(std::ceil(widest));
    return FWidest;
}

void TMessageText::UpdateScrollBar() {
    const int lineHeight = std::ceil(FMetrics.lineSpacing());
    const int height = static_cast<int>(FLines.size()) * lineHeight;
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(lineHeight);
}

void TMessageText::ScrollTo(qsizetype index) {
    const auto line = std::upper_bound(FLines.begin(), FLines.end(), index,
                                       [](qsizetype at, const TLine& l) { return at < l.Start; });
    const auto number = std::max<std::ptrdiff_t>(line - FLines.begin() - 1, 0);
    verticalScrollBar()->setValue(static_cast<int>(number) *
                                  static_cast<int>(std::ceil(FMetrics.lineSpacing())));
}

bool TMessageText::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QAbstractScrollArea::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    struct TScrollKey {
        int Key;
        QAbstractSlider::SliderAction Action;
    };
    static constexpr TScrollKey ScrollKeys[] = {
        {Qt::Key_Up, QAbstractSlider::SliderSingleStepSub},
        {Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub},
        {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_Home, QAbstractSlider::SliderToMinimum},
        {Qt::Key_End, QAbstractSlider::SliderToMaximum},
    };
    const auto* found =
        std::find_if(std::begin(ScrollKeys), std::end(ScrollKeys),
                     [key](const TScrollKey& row) { return row.Key == key->key(); });
    if (found == std::end(ScrollKeys))
        return false;
    verticalScrollBar()->triggerAction(found->Action);
    return true;
}

void TMessageText::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Any width from the widest line up to the wrapping width gives the same lines.
    if (viewport()->width() < FWidest || viewport()->width() > FWrapWidth)
        Wrap(viewport()->width());
    UpdateScrollBar();
}

void TMessageText::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::WindowText));
    const int lineHeight = std::ceil(FMetrics.lineSpacing());
    const int top = verticalScrollBar()->value();
    const auto first = static_cast<std::size_t>(top / lineHeight);
    const auto end = std::min(
        FLines.size(), static_cast<std::size_t>((top + viewport()->height()) / lineHeight + 1));
    for (std::size_t i = first; i < end; ++i) {
        const qreal baseline = static_cast<qreal>(i) * lineHeight - top + FMetrics.ascent();
        painter.drawText(QPointF(0, baseline), ShownLine(FLines[i]));
    }
}

QString TMessageText::ShownLine(const TLine& line) const {
    const QStringView shown = QStringView(FText).mid(line.Start, line.Length);
    const TTextSpan isolated = FIsolated.Within(static_cast<std::size_t>(line.Start),
                                                static_cast<std::size_t>(line.Length));
    if (isolated.Empty())
        return shown.toString();
    return QString::fromStdU16String(IsolatedText(
        std::u16string_view(shown.utf16(), static_cast<std::size_t>(shown.size())), isolated));
}
