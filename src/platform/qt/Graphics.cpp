#include "platform/qt/Graphics.h"

#include <QFontDatabase>

namespace {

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

QFont ScreenFont(const TFont& font) {
    QFont screenFont(FaceName());
    screenFont.setPixelSize(ShownHeight(font));
    screenFont.setBold(font.Bold);
    return screenFont;
}
