/*
 * Fixes the indicator size and caption gap of check boxes and radio buttons, using the same two
 * constants for single metrics and whole-control sizes so that the two agree, and leaves other
 * queries to the base style.
 */
#include "platform/qt/ClassicStyle.h"

#include <QStyleOptionButton>
#include <algorithm>

namespace {

constexpr int IndicatorSize = 13;
constexpr int CaptionSpacing = 4;

} // namespace

int TClassicStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                               const QWidget* widget) const {
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return IndicatorSize;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
        return CaptionSpacing;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize TClassicStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                      const QSize& contents, const QWidget* widget) const {
    if (type != CT_CheckBox && type != CT_RadioButton)
        return QProxyStyle::sizeFromContents(type, option, contents, widget);
    // The cast gives null for a missing or different option; the control then counts as having no
    // caption.
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    const int spacing = button && !button->text.isEmpty() ? CaptionSpacing : 0;
    // A captioned 50 by 16 content gives 13 + 4 + 50 = 67 by 16; heights under 13 grow to 13.
    return {IndicatorSize + spacing + contents.width(), std::max(IndicatorSize, contents.height())};
}
