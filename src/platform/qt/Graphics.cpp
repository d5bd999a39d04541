#include "platform/qt/Graphics.h"

#include <QFontDatabase>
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
