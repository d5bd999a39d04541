#include "platform/qt/Graphics.h"

#include <QFontDatabase>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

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

void PreferHugePages(void* buffer, std::size_t size) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;
    if (size < 2 * HugePage)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(buffer);
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (start + page - 1) & ~(page - 1);
    const std::uintptr_t to = (start + size) & ~(page - 1);
    // Only advice: where it is refused, the buffer is filled as before.
    madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    Q_UNUSED(buffer);
    Q_UNUSED(size);
#endif
}

std::string ToStdString(QStringView text) {
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    // The character at c, stepping past it; a surrogate without its partner reads as '?'.
    const auto next = [end](const char16_t*& c) -> char32_t {
        if (QChar::isHighSurrogate(*c) && c + 1 < end && QChar::isLowSurrogate(c[1])) {
            c += 2;
            return QChar::surrogateToUcs4(c[-2], c[-1]);
        }
        const char32_t u = *c++;
        return QChar::isSurrogate(u) ? U'?' : u;
    };
    std::size_t size = 0;
    for (const char16_t* c = begin; c < end;) {
        const char32_t u = next(c);
        size += u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
    }
    std::string encoded;
    encoded.reserve(size);
    PreferHugePages(encoded.data(), size);
    encoded.resize(size);
    auto* out = reinterpret_cast<unsigned char*>(encoded.data());
    const auto put = [&out](char32_t bits) { *out++ = static_cast<unsigned char>(bits); };
    for (const char16_t* c = begin; c < end;) {
        const char32_t u = next(c);
        if (u < 0x80) {
            put(u);
        } else if (u < 0x800) {
            put(0xC0 | u >> 6);
            put(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            put(0xE0 | u >> 12);
            put(0x80 | (u >> 6 & 0x3F));
            put(0x80 | (u & 0x3F));
        } else {
            put(0xF0 | u >> 18);
            put(0x80 | (u >> 12 & 0x3F));
            put(0x80 | (u >> 6 & 0x3F));
            put(0x80 | (u & 0x3F));
        }
    }
    return encoded;
}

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
