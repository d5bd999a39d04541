#include "platform/qt/Graphics.h"

#include <QFontDatabase>
#include <QPalette>
#include <QWidget>
#include <algorithm>

namespace {

// The layouts were drawn for MS Sans Serif, a bitmap face whose smallest size has characters 11
// pixels high; smaller requests show at that size.
constexpr int SmallestHeight = 11;

// Where MS Sans Serif is missing, the first installed face that measured narrow enough to keep
// every caption inside the control sizes the layouts give. The installed families are read once:
// QFontDatabase::hasFamily would run fontconfig's substitution rules on every candidate, and
// would count a name that fontconfig merely maps to another face as installed.
QString FaceName() {
    static const QString face = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* candidate : {"MS Sans Serif", "Tahoma", "Liberation Sans", "Arial"})
            if (installed.contains(QLatin1StringView(candidate), Qt::CaseInsensitive))
                return QString(candidate);
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return face;
}

} // namespace

// Stand-ins for the Windows system colours of the same names, as a classic desktop shows them.
const TColor clWindowFrame{100, 100, 100};
const TColor clMenuHighlight{51, 153, 255};

QFont ScreenFont(const TFont& font) {
    QFont screenFont(FaceName());
    screenFont.setPixelSize(std::max(font.Height, SmallestHeight));
    screenFont.setBold(font.Bold);
    return screenFont;
}

// A control that shows the font or the colour already, inherited from its parent, goes on
// inheriting it: setting it anyway would make Qt lay out and measure the control's text again.
void SetFont(QWidget& control, const TFont& font) {
    if (const QFont screenFont = ScreenFont(font); control.font() != screenFont)
        control.setFont(screenFont);
    QPalette palette = control.palette();
    if (!font.Color)
        return;
    const QColor color = ToQColor(*font.Color);
    if (palette.color(QPalette::WindowText) == color && palette.color(QPalette::Text) == color)
        return;
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    control.setPalette(palette);
}
