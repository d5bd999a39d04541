/*
 * Answers DPI questions for the forms from user32.dll, falling back to older system-wide calls
 * where a per-monitor function is absent.
 */
#include "platform/win32/Dpi.h"

namespace {

template <class TFunction> TFunction* User32Function(const char* name) {
    // GetProcAddress gives a generic function pointer, to be cast to the function's real type.
    return reinterpret_cast<TFunction*>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

UINT SystemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return static_cast<UINT>(dpi);
}

} // namespace

UINT WindowDpi(HWND window) {
    static auto* const getDpiForWindow = User32Function<UINT WINAPI(HWND)>("GetDpiForWindow");
    // Zero stands for a missing function and for a window the system rejects; both end in the
    // system's DPI.
    const UINT dpi = getDpiForWindow ? getDpiForWindow(window) : 0;
    return dpi ? dpi : SystemDpi();
}

int Scale(int designed, UINT dpi) {
    // Rounds to the nearest pixel: 15 at 120 DPI is 18.75, so 19.
    return MulDiv(designed, static_cast<int>(dpi), DesignDpi);
}

TRect Scale(const TRect& designed, UINT dpi) {
    // Sizes are rounded apart from places, so a scaled right edge can be a pixel off Scale(Left +
    // Width).
    return {Scale(designed.Left, dpi), Scale(designed.Top, dpi), Scale(designed.Width, dpi),
            Scale(designed.Height, dpi)};
}

RECT NonClientFrame(HWND window, UINT dpi) {
    static auto* const adjustForDpi =
        User32Function<BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto extendedStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    const BOOL menu = GetMenu(window) != nullptr;
    // Grown from an empty client area, left and top come out negative, hence the sign change on
    // return.
    RECT frame{};
    if (adjustForDpi)
        adjustForDpi(&frame, style, menu, extendedStyle, dpi);
    else
        AdjustWindowRectEx(&frame, style, menu, extendedStyle);
    return {-frame.left, -frame.top, frame.right, frame.bottom};
}
