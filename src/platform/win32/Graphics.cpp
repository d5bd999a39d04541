#include "platform/win32/Graphics.h"

#include "Exception.h"
#include "platform/PictureKinds.h"
#include "platform/win32/Dpi.h"
#include "platform/win32/Text.h"

#include <algorithm>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>

namespace {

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

struct TDeleteDC {
    void operator()(HDC context) const { DeleteDC(context); }
};

int CALLBACK NoteFace(const LOGFONTW* /*face*/, const TEXTMETRICW* /*metrics*/, DWORD type,
                      LPARAM found) {
    if (type & TRUETYPE_FONTTYPE)
        *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// The scalable face that stands in for MS Sans Serif: Microsoft Sans Serif, its TrueType
// version, where the system has it, else the face of the system's message boxes.
std::wstring FindScalableFace() {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    constexpr wchar_t TrueTypeFace[] = L"Microsoft Sans Serif";
    std::copy(std::begin(TrueTypeFace), std::end(TrueTypeFace), wanted.lfFaceName);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, &NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    if (found)
        return TrueTypeFace;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    return metrics.lfMessageFont.lfFaceName;
}

const std::wstring& ScalableFace() {
    static const std::wstring face = FindScalableFace();
    return face;
}

// A picture built into the program (an RCDATA resource of that name), decoded by its kind.
TGdiObject<HBITMAP> DecodeResource(const std::string& name, const TPictureKind& kind) {
    HRSRC resource = FindResourceW(nullptr, Widen(name).c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    HGLOBAL loaded = resource ? LoadResource(nullptr, resource) : nullptr;
    if (!loaded)
        throw Exception("The program holds no picture " + name);
    const std::span data(static_cast<const unsigned char*>(LockResource(loaded)),
                         SizeofResource(nullptr, resource));

    TGdiObject<HBITMAP> bitmap;
    kind.Decode(data, TPixelOrder::Bgr, [&bitmap](int width, int height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height; // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!bitmap)
            throw Exception("Not enough memory for a picture of " + std::to_string(width) + " × " +
                            std::to_string(height) + " pixels");
        // Rows of a DIB start on four-byte boundaries.
        return TPixelRows{static_cast<unsigned char*>(bits), (width * 3 + 3) / 4 * 4};
    });
    return bitmap;
}

} // namespace

const TColor clWindowFrame = SystemColor(COLOR_WINDOWFRAME);
const TColor clMenuHighlight = SystemColor(COLOR_MENUHILIGHT);

HFONT ScreenFont(const TFont& font, UINT dpi) {
    static std::map<std::tuple<int, bool, bool>, TGdiObject<HFONT>> fonts;
    // The bitmap face has its sizes for 96 DPI alone; at any other its characters would be
    // stretched or too small, so a scalable face takes its place there.
    const bool bitmapFace = dpi == DesignDpi;
    const int height = Scale(ShownHeight(font), dpi);
    auto& made = fonts[{height, font.Bold, bitmapFace}];
    if (!made) {
        const wchar_t* face = bitmapFace ? L"MS Sans Serif" : ScalableFace().c_str();
        // A negative height asks for the character height, internal leading excluded.
        made.reset(CreateFontW(-height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                               FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face));
    }
    return made.get();
}

HBRUSH SolidBrush(const TColor& color) {
    static std::map<COLORREF, TGdiObject<HBRUSH>> brushes;
    auto& made = brushes[ToColorRef(color)];
    if (!made)
        made.reset(CreateSolidBrush(ToColorRef(color)));
    return made.get();
}

SIZE TextSize(const std::wstring& text, HFONT font) {
    // One memory context for every measure: a window's own context costs a round trip to the
    // system each time it is got and released, under Wine about a fifth of a millisecond.
    static const std::unique_ptr<std::remove_pointer_t<HDC>, TDeleteDC> context(
        CreateCompatibleDC(nullptr));
    const HGDIOBJ previous = SelectObject(context.get(), font);
    SIZE size{};
    GetTextExtentPoint32W(context.get(), text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(context.get(), &metrics);
    SelectObject(context.get(), previous);
    return {size.cx, metrics.tmHeight};
}

HBITMAP ResourcePicture(const std::string& name) {
    return DecodedOnce<TGdiObject<HBITMAP>>(
               name, [&name](const TPictureKind& kind) { return DecodeResource(name, kind); })
        .get();
}
