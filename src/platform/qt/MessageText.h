#pragma once

#include "platform/ErrorMessage.h"

#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QString>
#include <limits>
#include <unordered_map>
#include <vector>

// Read-only text wrapped at word boundaries, or anywhere in a word wider than a line or longer than
// MessageLineLimit. It breaks lines by summing cached character widths and lays out only the lines
// it paints, so a message of megabytes opens at once (a text layout of the whole message would take
// seconds to minutes). Its isolated span is drawn as isolates: direction marks in a quotation
// cannot turn the rest of the message around.
class TMessageText : public QAbstractScrollArea {
public:
    TMessageText(const QString& text, TTextSpan isolated, const QSize& limit, QWidget* parent);

    QSize sizeHint() const override { return FHint; }

    const QString& Text() const { return FText; }
    // Scrolls the line that holds the character at index into view.
    void ScrollTo(qsizetype index);
    // The lines as they are drawn, isolates written in.
    std::size_t LineCount() const { return FLines.size(); }
    QString ShownLine(std::size_t index) const { return ShownLine(FLines.at(index)); }

protected:
    // The keys that scroll a text, pressed on a control it watches, scroll the text.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TLine {
        qsizetype Start;
        qsizetype Length;
    };

    // Breaks the text into lines no wider than width, or only into the first lineLimit + 1 of
    // them; returns the widest line's width.
    int Wrap(int width, std::size_t lineLimit = std::numeric_limits<std::size_t>::max());
    qreal Advance(qsizetype index, qsizetype length);
    void UpdateScrollBar();
    QString ShownLine(const TLine& line) const;

    QString FText;
    TTextSpan FIsolated;
    QFontMetricsF FMetrics;
    std::vector<float> FAdvances; // by UTF-16 code unit, negative until measured
    std::unordered_map<char32_t, float> FPairAdvances; // of characters beyond 16 bits
    std::vector<TLine> FLines;
    int FWrapWidth = 0;
    int FWidest = 0;
    QSize FHint;
};
