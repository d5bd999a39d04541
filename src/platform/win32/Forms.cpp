#include "platform/Forms.h"

#include "platform/Application.h"
#include "platform/win32/Dpi.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr wchar_t FormClass[] = L"SumarelForm";
constexpr int LineStep = 16;
// Between the controls and the edge of a client area grown to hold them, at 96 DPI.
constexpr int ContentMargin = 8;
// Posted to a form that was maximised against its rule, so that it is restored once the change
// that maximised it is over.
constexpr UINT WM_UNDOMAXIMIZE = WM_APP + 1;

ATOM RegisterFormClass(WNDPROC procedure) {
    WNDCLASSEXW form{};
    form.cbSize = sizeof(form);
    form.style = CS_DBLCLKS;
    form.lpfnWndProc = procedure;
    form.hInstance = GetModuleHandleW(nullptr);
    form.hIcon = LoadIconW(form.hInstance, L"MAINICON");
    form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    form.lpszClassName = FormClass;
    return RegisterClassExW(&form);
}

// Windows sends WM_DPICHANGED itself and never posts it: a posted one is another program's, and
// its lParam points nowhere in this process. Every loop on the thread, a message box's or a menu's
// as well as the program's own, hands such a message on without it.
LRESULT CALLBACK ForgetPostedRectangle(int code, WPARAM removal, LPARAM message) noexcept {
    if (code == HC_ACTION) {
        auto* posted = reinterpret_cast<MSG*>(message);
        if (posted->message == WM_DPICHANGED)
            posted->lParam = 0;
    }
    return CallNextHookEx(nullptr, code, removal, message);
}

struct TSize {
    std::int64_t Width;
    std::int64_t Height;
};

BOOL CALLBACK HoldsSize(HMONITOR handle, HDC, RECT*, LPARAM size) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    const auto* wanted = reinterpret_cast<const TSize*>(size);
    // Going on with the enumeration while the monitor cannot hold it.
    return !GetMonitorInfoW(handle, &monitor) ||
           wanted->Width > monitor.rcWork.right - monitor.rcWork.left ||
           wanted->Height > monitor.rcWork.bottom - monitor.rcWork.top;
}

bool SomeWorkAreaHolds(const TSize& size) {
    // The enumeration fails when the callback stopped it, at a monitor that holds the size.
    return !EnumDisplayMonitors(nullptr, nullptr, &HoldsSize, reinterpret_cast<LPARAM>(&size));
}

// The rectangle a WM_DPICHANGED suggests, when it can be read and makes sense: the system's own
// message, sent on this thread, with a window of a size that some monitor's work area holds. A
// message another thread or program sends, which Windows never does, has no rectangle this
// process could read either.
std::optional<RECT> SuggestedRectangle(LPARAM lParam) {
    if (!lParam || (InSendMessageEx(nullptr) & ISMEX_SEND))
        return std::nullopt;
    const RECT suggested = *reinterpret_cast<const RECT*>(lParam);
    const TSize size{std::int64_t{suggested.right} - suggested.left,
                     std::int64_t{suggested.bottom} - suggested.top};
    if (size.Width <= 0 || size.Height <= 0 || !SomeWorkAreaHolds(size))
        return std::nullopt;
    return suggested;
}

// A window of this size at this place, moved in as far as it must to lie within the work area of
// its monitor, its top left corner first, and no larger than that work area.
RECT MovedIntoWorkArea(int left, int top, int width, int height) {
    const RECT wanted{left, top, left + width, top + height};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    width = std::min<int>(width, work.right - work.left);
    height = std::min<int>(height, work.bottom - work.top);
    left = std::max<int>(std::min<int>(left, work.right - width), work.left);
    top = std::max<int>(std::min<int>(top, work.bottom - height), work.top);
    return {left, top, left + width, top + height};
}

// The far corner of what the form's controls cover, unscrolled.
SIZE ContentSize(const TFormPeer& form) {
    SIZE size{};
    for (const TControl* control : TControl::ControlsOf(form)) {
        const TRect& bounds = control->Bounds();
        size.cx = std::max<LONG>(size.cx, bounds.Left + bounds.Width);
        size.cy = std::max<LONG>(size.cy, bounds.Top + bounds.Height);
    }
    return size;
}

} // namespace

TForm::TForm(const TFormDesign& design)
    : TFormPeer(this, design) {}

TFormPeer::TFormPeer(TForm* form, const TFormDesign& design)
    : TControl(form, design.Name)
    , FDesignBounds(design.Bounds)
    , FFont(design.Font)
    , FColor(design.Color) {
    static const ATOM formClass = RegisterFormClass(&TFormPeer::WindowProcedure);
    [[maybe_unused]] static const HHOOK postedRectangles =
        SetWindowsHookExW(WH_GETMESSAGE, &ForgetPostedRectangle, nullptr, GetCurrentThreadId());
    // The designed bounds are the outer ones, frame, title bar and menu bar included. Main, the
    // first form, belongs to the application's window, the others to the window kept for them.
    const TRect& bounds = design.Bounds;
    CreateWindowExW(0, MAKEINTATOM(formClass), Widen(design.Caption).c_str(),
                    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
                    bounds.Left, bounds.Top, bounds.Width, bounds.Height,
                    Application->MainForm() ? Application->FormOwner() : Application->Handle(),
                    nullptr, GetModuleHandleW(nullptr), form);
    // The monitor at the designed place decides the DPI.
    FDpi = WindowDpi(Handle());
    PlaceOnScreen();
}

TFormPeer::~TFormPeer() {
    // The window outlives no part of the object: it goes first, its controls' windows with it.
    Detach();
    DestroyWindow(Handle());
}

TForm* TFormPeer::FromWindow(HWND window) {
    wchar_t name[std::size(FormClass) + 1]{};
    if (!window || GetClassNameW(window, name, static_cast<int>(std::size(name))) == 0 ||
        std::wstring_view(name) != FormClass)
        return nullptr;
    return static_cast<TForm*>(FromHandle(window));
}

// The form is its own client area, below the menu bar.
TWinControl* TForm::Client() const {
    return const_cast<TForm*>(this);
}

// The controls are made after the form, and what they cover at its DPI may enlarge it: it is
// placed again when it is first shown, and never after, so that it keeps where the user put it.
void TFormPeer::PlaceForControls() {
    if (!FShown)
        PlaceOnScreen();
    FShown = true;
}

void TForm::Show() {
    PlaceForControls();
    ShowWindow(Handle(), SW_SHOW);
    SetForegroundWindow(Handle());
    SetActiveWindow(Handle());
}

void TFormPeer::ShowMaximized() {
    PlaceForControls();
    FMaximize.Grant();
    ShowWindow(Handle(), SW_SHOWMAXIMIZED);
}

TModalResult TForm::ShowModal() {
    {
        const TModalScope scope(Handle());
        FModal = true;
        FModalDone = false;
        // With every other window disabled, a modal form that opened minimised would leave
        // nothing to click.
        if (IsIconic(Handle()))
            ShowWindow(Handle(), SW_RESTORE);
        Show();
        while (!FModalDone && Application->HandleMessage()) {
        }
        FModal = false;
        // The others are enabled again before this one hides, so that one of them takes over.
    }
    ShowWindow(Handle(), SW_HIDE);
    return mrCancel;
}

void TForm::Close() {
    SendMessageW(Handle(), WM_CLOSE, 0, 0);
}

void TFormPeer::SetMenu(TMainMenu* menu) {
    ::SetMenu(Handle(), menu->Handle());
    PlaceOnScreen();
}

// The designed client area, scaled to the form's DPI, in the frame and menu bar of that DPI, at
// its designed place moved in as far as it must to lie within the monitor's work area, its top
// left corner first; a form larger than the work area shrinks to it and scrolls. Where the
// controls reach beyond the scaled client area, as texts in a face wider than the designed one
// may at another DPI, the client area grows to hold them, with a margin.
void TFormPeer::PlaceOnScreen() {
    const RECT designedFrame = NonClientFrame(Handle(), DesignDpi);
    const RECT frame = NonClientFrame(Handle(), FDpi);
    const SIZE content = ContentSize(*this);
    const auto outer = [&](int designed, LONG designedBefore, LONG designedAfter, LONG before,
                           LONG after, LONG reach) {
        const int client = Scale(designed - designedBefore - designedAfter, FDpi);
        return (reach > client ? reach + Scale(ContentMargin, FDpi) : client) + before + after;
    };
    const RECT place =
        MovedIntoWorkArea(FDesignBounds.Left, FDesignBounds.Top,
                          outer(FDesignBounds.Width, designedFrame.left, designedFrame.right,
                                frame.left, frame.right, content.cx),
                          outer(FDesignBounds.Height, designedFrame.top, designedFrame.bottom,
                                frame.top, frame.bottom, content.cy));
    // Where it stands already, as a form made at its designed place at 96 DPI does, it is not
    // moved: a move of a frame costs a round of messages and of the window system's work.
    RECT now{};
    GetWindowRect(Handle(), &now);
    if (!EqualRect(&now, &place))
        SetWindowPos(Handle(), nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The DPI is the system's for the window, whatever the message says. The controls are placed
// anew, unscrolled, with fonts for that DPI, and the form takes the rectangle the system suggests
// for it; without one, it keeps its client area, scaled from the old DPI to the new, at its place,
// moved in as far as it must to lie within the work area.
void TFormPeer::ChangeDpi(const std::optional<RECT>& suggested) {
    const UINT dpi = WindowDpi(Handle());
    if (dpi == FDpi && !suggested)
        return;
    RECT target{};
    if (suggested) {
        target = *suggested;
    } else {
        RECT outer{};
        RECT client{};
        GetWindowRect(Handle(), &outer);
        GetClientRect(Handle(), &client);
        const RECT frame = NonClientFrame(Handle(), dpi);
        const auto rescale = [&](LONG size) {
            return MulDiv(size, static_cast<int>(dpi), static_cast<int>(FDpi));
        };
        target = MovedIntoWorkArea(outer.left, outer.top,
                                   rescale(client.right) + frame.left + frame.right,
                                   rescale(client.bottom) + frame.top + frame.bottom);
    }
    FDpi = dpi;
    ScrollTo(0, 0);
    for (TControl* control : ControlsOf(*this))
        control->ApplyDpi();
    SetWindowPos(Handle(), nullptr, target.left, target.top, target.right - target.left,
                 target.bottom - target.top, SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateScrollBars();
    InvalidateRect(Handle(), nullptr, TRUE);
}

void TFormPeer::MenuChanged() {
    // The menu bar's height is known once its items are in.
    if (GetMenu(Handle()))
        DrawMenuBar(Handle());
}

void TForm::SetTabOrder(std::span<TControl* const> tabStops) {
    bool inRadioGroup = false;
    HWND previous = HWND_TOP;
    for (TControl* control : tabStops) {
        SetWindowPos(control->Handle(), previous, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = control->Handle();
        // A run of radio buttons is one group for the dialog manager, every other stop its own.
        const bool radio = dynamic_cast<TRadioButton*>(control) != nullptr;
        SetStyle(control->Handle(), WS_GROUP, !(radio && inRadioGroup));
        inRadioGroup = radio;
    }
}

LRESULT CALLBACK TFormPeer::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) noexcept {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->Attach(window);
    }
    auto* form = static_cast<TForm*>(FromHandle(window));
    return form ? form->HandleMessage(message, wParam, lParam)
                : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TFormPeer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_CLOSE:
        // A form disabled behind a modal window or message box takes no input, and neither do
        // its controls and menu, whatever other programs post to them. A close of Main is the
        // program told to end, which no modal window holds up.
        if (!IsWindowEnabled(Handle()) && !(message == WM_CLOSE && Application->MainForm() == this))
            return 0;
        break;
    }
    switch (message) {
    case WM_COMMAND:
        if (lParam) {
            // Only the form's own controls; any other window, of another program say, is ignored.
            if (TControl* control = FromHandle(reinterpret_cast<HWND>(lParam));
                control && &control->Form() == this)
                control->Notify(HIWORD(wParam));
        } else if (HIWORD(wParam) == 0) {
            if (TMenuItem* item = TMenuItem::FromCommand(LOWORD(wParam)))
                item->Click();
        }
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return ControlColor(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(Handle(), &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, SolidBrush(FColor));
        return 1;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (HWND focus = GetFocus(); focus && IsChild(Handle(), focus))
                FFocus = focus;
        } else if (!IsIconic(Handle())) {
            Application->FormActivated(Handle());
            // As a dialog does: back to the control that had the focus, at first the first stop.
            if (!FFocus || !IsWindow(FFocus))
                FFocus = GetNextDlgTabItem(Handle(), nullptr, FALSE);
            SetFocus(FFocus ? FFocus : Handle());
            // A box that gets the focus so selects its text, as Tab does.
            if (FFocus && (SendMessageW(FFocus, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
                SendMessageW(FFocus, EM_SETSEL, 0, -1);
        }
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            // The program has one taskbar entry, the application's window: Main's minimise box
            // minimises that window, which hides the forms with it. Help and About minimise alone.
            if (Application->MainForm() != this)
                break;
            SendMessageW(Application->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
            return 0;
        case SC_MAXIMIZE:
            // From a window manager or Win+Up: the user cannot maximise a form.
            return 0;
        }
        break;
    case WM_CLOSE:
        switch (Closing(static_cast<const TForm&>(*this), FModal)) {
        case TClosing::EndModal:
            FModalDone = true;
            break;
        case TClosing::EndProgram:
            Application->Terminate();
            break;
        case TClosing::Hide:
            ShowWindow(Handle(), SW_HIDE);
        }
        return 0;
    case WM_SIZE:
        // Only a form opened maximised may be maximised, until it leaves that state; a maximise
        // by any other means, another program's ShowWindow say, is undone.
        if (FMaximize.Follow(wParam == SIZE_MAXIMIZED))
            PostMessageW(Handle(), WM_UNDOMAXIMIZE, 0, 0);
        UpdateScrollBars();
        return 0;
    case WM_DPICHANGED:
        ChangeDpi(SuggestedRectangle(lParam));
        return 0;
    case WM_UNDOMAXIMIZE:
        if (IsZoomed(Handle()) && !FMaximize.Granted())
            ShowWindow(Handle(), SW_RESTORE);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
        return 0;
    }
    return DefWindowProcW(Handle(), message, wParam, lParam);
}

// The designed text and ground colours; push buttons, which name neither, keep the system's.
LRESULT TFormPeer::ControlColor(UINT message, HDC context, HWND window) {
    const TControl* control = FromHandle(window);
    const std::optional<TColor> ground = control ? control->GroundColor() : std::nullopt;
    if (!ground)
        return DefWindowProcW(Handle(), message, reinterpret_cast<WPARAM>(context),
                              reinterpret_cast<LPARAM>(window));
    if (const std::optional<TColor> text = control->TextColor())
        SetTextColor(context, ToColorRef(*text));
    SetBkColor(context, ToColorRef(*ground));
    return reinterpret_cast<LRESULT>(SolidBrush(*ground));
}

// Scroll bars appear when the client area is smaller than what the controls cover.
void TFormPeer::UpdateScrollBars() {
    const SIZE content = ContentSize(*this);
    RECT client;
    GetClientRect(Handle(), &client);
    SCROLLINFO bar{sizeof(bar), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    bar.nMax = content.cx - 1;
    bar.nPage = client.right;
    SetScrollInfo(Handle(), SB_HORZ, &bar, TRUE);
    bar.nMax = content.cy - 1;
    bar.nPage = client.bottom;
    SetScrollInfo(Handle(), SB_VERT, &bar, TRUE);
    ScrollTo(GetScrollPos(Handle(), SB_HORZ), GetScrollPos(Handle(), SB_VERT));
}

void TFormPeer::ScrollTo(int x, int y) {
    if (x == FScrolled.X && y == FScrolled.Y)
        return;
    ScrollWindowEx(Handle(), FScrolled.X - x, FScrolled.Y - y, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    FScrolled = {x, y};
}

void TFormPeer::Scroll(int bar, WORD request) {
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(Handle(), bar, &info);
    const int page = static_cast<int>(info.nPage);
    int position = info.nPos;
    switch (request) {
    case SB_LINEUP:
        position -= LineStep;
        break;
    case SB_LINEDOWN:
        position += LineStep;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = 0;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    }
    position = std::clamp(position, 0, std::max(0, info.nMax - page + 1));
    SetScrollPos(Handle(), bar, position, TRUE);
    if (bar == SB_HORZ)
        ScrollTo(position, FScrolled.Y);
    else
        ScrollTo(FScrolled.X, position);
}
