#pragma once

#include <QProxyStyle>

// The platform's widget style with the check box and radio button metrics the layouts were
// drawn for: a 13-pixel indicator with the caption 4 pixels beside it. Everything else, drawing
// included, is the platform style's.
class TClassicStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override;
};
