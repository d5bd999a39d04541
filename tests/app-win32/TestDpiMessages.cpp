#include "Programs.h"
#include "Unit1.h"

#include <atomic>
#include <doctest/doctest.h>
#include <string>
#include <thread>

// WM_DPICHANGED as Windows sends it and as other programs may post or send it: the DPI is always
// the system's, and a rectangle is taken only from the system's own message, and only when a
// monitor can hold it.

namespace {

struct TPlacedControl {
    const wchar_t* Caption;
    RECT Designed; // left, top, width, height at 96 DPI
};

// Main's client area at its designed size scaled to the DPI, without scroll bars, and controls
// across it at their designed places and sizes, scaled.
void CheckMainLayout(HWND main, UINT dpi) {
    RECT frame{};
    AdjustWindowRectExForDpi(&frame, GetWindowLongPtrW(main, GWL_STYLE), TRUE,
                             GetWindowLongPtrW(main, GWL_EXSTYLE), 96);
    RECT client{};
    GetClientRect(main, &client);
    CHECK(std::abs(client.right - Scaled(649 - (frame.right - frame.left), dpi)) <= 1);
    CHECK(std::abs(client.bottom - Scaled(576 - (frame.bottom - frame.top), dpi)) <= 1);
    CHECK((GetWindowLongPtrW(main, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) == 0);
    const TPlacedControl controls[] = {{L"Označit vše", {40, 32, 89, 17}},
                                       {L"Track 1", {32, 96, 65, 17}},
                                       {L"Track 16", {336, 320, 73, 17}},
                                       {L"Celková délka", {16, 416, 465, 25}},
                                       {L"Pokračovat ve sčítání", {480, 416, 137, 25}}};
    for (const TPlacedControl& control : controls) {
        HWND window = ChildWithCaption(main, control.Caption);
        REQUIRE(window);
        const RECT bounds = BoundsInParent(window);
        const RECT& designed = control.Designed;
        CHECK(bounds.left == Scaled(designed.left, dpi));
        CHECK(bounds.top == Scaled(designed.top, dpi));
        CHECK(bounds.right - bounds.left == Scaled(designed.right, dpi));
        CHECK(bounds.bottom - bounds.top == Scaled(designed.bottom, dpi));
    }
}

// Main small and scrolled to its far corner, so that a layout made anew, or a scroll lost, shows.
void ShrinkAndScrollToFarCorner(HWND main) {
    SetWindowPos(main, nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(main, WM_VSCROLL, SB_BOTTOM, 0);
    SendMessageW(main, WM_HSCROLL, SB_BOTTOM, 0);
}

bool operator==(const RECT& one, const RECT& other) {
    return EqualRect(&one, &other);
}

// Rectangles written into the program's memory, so that a message can point at them there.
class TPlantedRectangles {
public:
    TPlantedRectangles(HANDLE process, std::initializer_list<RECT> rectangles)
        : FProcess(process)
        , FAt(VirtualAllocEx(process, nullptr, rectangles.size() * sizeof(RECT),
                             MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {
        REQUIRE(FAt);
        REQUIRE(WriteProcessMemory(process, FAt, rectangles.begin(),
                                   rectangles.size() * sizeof(RECT), nullptr));
    }
    ~TPlantedRectangles() { VirtualFreeEx(FProcess, FAt, 0, MEM_RELEASE); }
    TPlantedRectangles(const TPlantedRectangles&) = delete;
    TPlantedRectangles& operator=(const TPlantedRectangles&) = delete;

    LPARAM At(std::size_t index) const {
        return reinterpret_cast<LPARAM>(static_cast<RECT*>(FAt) + index);
    }

private:
    HANDLE FProcess;
    void* FAt;
};

} // namespace

TEST_CASE("DPI: WM_DPICHANGED that another program posts changes nothing, whatever it holds") {
    const TSumarelProcess program;
    HWND main = program.Main();
    const UINT dpi = GetDpiForSystem();
    CheckMainLayout(main, dpi);
    const RECT before = ScreenRect(main);
    const TPlantedRectangles planted(
        program.Process(), {{100, 100, 212, 128}, {0, 0, 200000, 200000}, {600, 400, 100, 50}});
    const struct {
        std::string What;
        WPARAM Dpi;
        LPARAM Rectangle;
    } messages[] = {
        {"a DPI of 65,535 and a small window", MAKEWPARAM(65535, 65535), planted.At(0)},
        {"a window of 200,000 pixels", MAKEWPARAM(dpi, dpi), planted.At(1)},
        {"an inverted window", MAKEWPARAM(dpi, dpi), planted.At(2)},
        {"no rectangle", MAKEWPARAM(dpi, dpi), 0},
        {"a rectangle at no address", MAKEWPARAM(dpi, dpi),
         static_cast<LPARAM>(0x4141414141414141)},
    };
    for (const auto& message : messages) {
        CAPTURE(message.What);
        REQUIRE(PostMessageW(main, WM_DPICHANGED, message.Dpi, message.Rectangle));
        REQUIRE(program.HandledPosted());
        CHECK(ScreenRect(main) == before);
        CheckMainLayout(main, dpi);
    }

    // Behind the error box, whose loop is the system's.
    const std::wstring bad = L"x";
    SendMessageW(FindWindowExW(main, nullptr, L"Edit", nullptr), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(bad.c_str()));
    PostMessageW(program.Child(L"Celková délka"), BM_CLICK, 0, 0);
    REQUIRE(WaitUntil([&] { return !IsWindowEnabled(main); }));
    PostMessageW(main, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 static_cast<LPARAM>(0x4141414141414141));
    REQUIRE(program.HandledPosted());
    CHECK(ScreenRect(main) == before);
    CheckMainLayout(main, dpi);
}

TEST_CASE("The system's WM_DPICHANGED lays Main out anew in its rectangle; no other does") {
    const TProgram program;
    HWND main = Main->Handle();
    const UINT dpi = GetDpiForSystem();
    const RECT designed = ScreenRect(main);
    ShrinkAndScrollToFarCorner(main);
    const RECT suggested{40, 30, 40 + designed.right - designed.left,
                         30 + designed.bottom - designed.top};
    SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    CHECK(ScreenRect(main) == suggested);
    CheckMainLayout(main, dpi);

    // On this thread, as the system sends it, but beyond what a monitor holds or inside out; and
    // a sane one from another thread, which the system never sends.
    const RECT huge{0, 0, 200000, 200000};
    const RECT inverted{600, 400, 100, 50};
    for (const RECT* rectangle : {&huge, &inverted}) {
        SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(65535, 65535),
                     reinterpret_cast<LPARAM>(rectangle));
        CHECK(ScreenRect(main) == suggested);
        CheckMainLayout(main, dpi);
    }
    const RECT small{100, 100, 212, 128};
    std::atomic<bool> sent = false;
    std::thread sender([&] {
        SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&small));
        sent = true;
    });
    while (!sent) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        Application->ProcessMessages();
    }
    sender.join();
    CHECK(ScreenRect(main) == suggested);
    CheckMainLayout(main, dpi);
}

TEST_CASE("DPI: a WM_DPICHANGED that changes nothing leaves a scrolled Main where it was") {
    const TProgram program;
    HWND main = Main->Handle();
    const UINT dpi = GetDpiForSystem();
    ShrinkAndScrollToFarCorner(main);
    HWND total = ChildWithCaption(main, L"Celková délka");
    const RECT frame = ScreenRect(main);
    const RECT scrolled = BoundsInParent(total);
    REQUIRE(GetScrollPos(main, SB_VERT) > 0);
    REQUIRE(GetScrollPos(main, SB_HORZ) > 0);
    // The same DPI, with no rectangle to take, as another program's message or a stray one of
    // the system's may come.
    const RECT huge{0, 0, 200000, 200000};
    for (const LPARAM rectangle : {LPARAM{0}, reinterpret_cast<LPARAM>(&huge)}) {
        SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), rectangle);
        CHECK(ScreenRect(main) == frame);
        CHECK(BoundsInParent(total) == scrolled);
        CHECK(GetScrollPos(main, SB_VERT) > 0);
        CHECK(GetScrollPos(main, SB_HORZ) > 0);
    }
}
