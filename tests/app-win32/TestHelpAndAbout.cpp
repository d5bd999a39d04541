#include "Programs.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <doctest/doctest.h>
#include <functional>
#include <thread>

// Help and About as the user meets them: their layout at the system's DPI, and how they come
// back when shown again, minimised, or after the program was minimised.

namespace {

HWND ChildNamed(const TForm& form, const std::string& name) {
    for (HWND child = GetWindow(form.Handle(), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
        if (const TControl* control = TControl::FromHandle(child); control->Name() == name)
            return child;
    FAIL("no control " << name);
    return nullptr;
}

struct TDesignedPlace {
    std::string Name;
    POINT Designed;
};

// The form opens without scroll bars, every text whole and within its client area, the controls
// at their designed places scaled.
void CheckLayout(const TForm& form, UINT dpi, std::initializer_list<TDesignedPlace> places) {
    CHECK((GetWindowLongPtrW(form.Handle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) == 0);
    RECT client{};
    GetClientRect(form.Handle(), &client);
    for (HWND child = GetWindow(form.Handle(), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        CAPTURE(TControl::FromHandle(child)->Name());
        const RECT bounds = BoundsInParent(child);
        CHECK(bounds.right <= client.right);
        CHECK(bounds.bottom <= client.bottom);
        if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP)
            CHECK(bounds.right - bounds.left == TextExtent(child).cx);
    }
    for (const TDesignedPlace& place : places) {
        CAPTURE(place.Name);
        const RECT bounds = BoundsInParent(ChildNamed(form, place.Name));
        CHECK(bounds.left == Scaled(place.Designed.x, dpi));
        CHECK(bounds.top == Scaled(place.Designed.y, dpi));
    }
}

} // namespace

TEST_CASE("DPI: Help and About open at the system's DPI without scroll bars, every line whole") {
    const TProgram program;
    const UINT dpi = GetDpiForSystem();
    Help->Show();
    Application->ProcessMessages();
    CAPTURE(dpi);
    {
        INFO("Help");
        CheckLayout(*Help, dpi,
                    {{"Label3", {224, 16}},
                     {"Label17", {216, 192}},
                     {"Label20", {216, 273}},
                     {"Label22", {216, 304}},
                     {"Image1", {32, 112}}});
    }
    ShowWindow(About->Handle(), SW_SHOWNOACTIVATE);
    Application->ProcessMessages();
    {
        INFO("About");
        CheckLayout(*About, dpi,
                    {{"Label9", {72, 136}}, {"Label51", {154, 172}}, {"Image1", {232, 8}}});
    }
    ShowWindow(About->Handle(), SW_HIDE);
}

namespace {

void ChooseMenu(const TMenuItem* item) {
    SendMessageW(Main->Handle(), WM_COMMAND, item->Command(), 0);
    Application->ProcessMessages();
}

void SystemCommand(HWND window, WPARAM command) {
    SendMessageW(window, WM_SYSCOMMAND, command, 0);
    Application->ProcessMessages();
}

// Whether one top-level window stands above another.
bool Above(HWND upper, HWND lower) {
    for (HWND window = GetWindow(lower, GW_HWNDPREV); window;
         window = GetWindow(window, GW_HWNDPREV))
        if (window == upper)
            return true;
    return false;
}

} // namespace

TEST_CASE("Nápověda raises a minimised Help above Main and leaves it minimised") {
    const TProgram program;
    ChooseMenu(Main->Npovda1);
    SystemCommand(Help->Handle(), SC_MINIMIZE);
    Main->Show();
    REQUIRE(IsIconic(Help->Handle()));
    ChooseMenu(Main->Npovda1);
    CHECK(IsIconic(Help->Handle()));
    CHECK(IsWindowVisible(Help->Handle()));
    CHECK(Above(Help->Handle(), Main->Handle()));
}

TEST_CASE("The program restored from its taskbar entry gives Help back when Help was active") {
    const TProgram program;
    ChooseMenu(Main->Npovda1);
    REQUIRE(GetActiveWindow() == Help->Handle());
    SystemCommand(Application->Handle(), SC_MINIMIZE);
    REQUIRE(IsIconic(Application->Handle()));
    SystemCommand(Application->Handle(), SC_RESTORE);
    CHECK(IsWindowVisible(Main->Handle()));
    CHECK(IsWindowVisible(Help->Handle()));
    CHECK(GetActiveWindow() == Help->Handle());
}

TEST_CASE("About minimised with the program comes back, restored, from the taskbar entry") {
    const TProgram program;
    bool back = false;
    const DWORD thread = GetCurrentThreadId();
    std::thread watcher([&] {
        if (WaitUntil([] { return IsWindowVisible(About->Handle()) != 0; })) {
            // As a window manager minimises the group of windows the taskbar entry owns.
            SendMessageW(About->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
            ShowWindow(Application->Handle(), SW_MINIMIZE);
            SendMessageW(Application->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
            back = WaitUntil([&] {
                GUITHREADINFO seen{};
                seen.cbSize = sizeof(seen);
                return IsWindowVisible(About->Handle()) && !IsIconic(About->Handle()) &&
                       GetGUIThreadInfo(thread, &seen) && seen.hwndActive == About->Handle();
            });
        }
        PostMessageW(About->Handle(), WM_CLOSE, 0, 0);
    });
    ChooseMenu(Main->Oprogramu1);
    watcher.join();
    CHECK(back);
    CHECK(GetActiveWindow() == Main->Handle());
}
