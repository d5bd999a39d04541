#include "platform/win32/Graphics.h"

#include <algorithm>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

namespace {

// MS Sans Serif is a bitmap face whose smallest size has characters 11 pixels high; smaller
// requests show at that size, also where a scalable face stands in for it.
constexpr int SmallestHeight = 11;

TColor SystemColor(int index) {
    const COLORREF color = GetSysColor(index);
    return {GetRValue(color), GetGValue(color), GetBValue(color)};
}

// GDI objects deleted when the program ends.
struct TDeleteObject {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
template <class THandle>
using TGdiObject = std::unique_ptr<std::remove_pointer_t<THandle>, TDeleteObject>;

} // namespace

const TColor clWindowFrame = SystemColor(COLOR_WINDOWFRAME);
const TColor clMenuHighlight = SystemColor(COLOR_MENUHILIGHT);

HFONT ScreenFont(const TFont& font) {
    static std::map<std::pair<int, bool>, TGdiObject<HFONT>> fonts;
    const int height = std::max(font.Height, SmallestHeight);
    auto& made = fonts[{height, font.Bold}];
    if (!made)
        // A negative height asks for the character height, internal leading excluded.
        made.reset(CreateFontW(-height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                               FALSE, EASTEUROPE_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif"));
    return made.get();
}

HBRUSH SolidBrush(const TColor& color) {
    static std::map<COLORREF, TGdiObject<HBRUSH>> brushes;
    auto& made = brushes[ToColorRef(color)];
    if (!made)
        made.reset(CreateSolidBrush(ToColorRef(color)));
    return made.get();
}
