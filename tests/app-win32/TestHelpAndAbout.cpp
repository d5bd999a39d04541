/*
 * Each case builds a TProgram in the test process and uses Main, Help, About and Application only
 * while that object lives. Commands are sent as window messages to the program's own handlers,
 * then ProcessMessages handles whatever was queued meanwhile, and the outcome is read back from
 * the window handles. Help can be driven from the test's thread alone. About holds the thread that
 * opens it by its menu command, so that case works on it from a second thread, which must also
 * close it.
 */
#include "Programs.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <doctest/doctest.h>
#include <functional>
#include <thread>

// Help and About as the user meets them: their layout at the system's DPI, and how they come
// back when shown again, minimised, or after the program was minimised. The cases named
// "Minimise:" run again with a window manager, which minimises and restores windows itself.

namespace {

// Looks through the form's direct children by control name, since captions are long texts and
// images have none. Every child reached must belong to a TControl, as the result of FromHandle is
// used at once.
HWND ChildNamed(const TForm& form, const std::string& name) {
    for (HWND child = GetWindow(form.Handle(), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
        if (const TControl* control = TControl::FromHandle(child); control->Name() == name)
            return child;
    FAIL("no control " << name);
    // FAIL leaves the test case by an exception, so this return only satisfies the compiler.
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
        // An image has no text to measure. For the other children the width must equal the text's
        // extent in their own font, so a cut line or a stale width shows.
        if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP)
            CHECK(bounds.right - bounds.left == TextExtent(child).cx);
    }
    for (const TDesignedPlace& place : places) {
        CAPTURE(place.Name);
        const RECT bounds = BoundsInParent(ChildNamed(form, place.Name));
        CHECK(bounds.left == Scaled(place.Designed.x, dpi));
        // Scaled rounds to the nearest pixel: at 144 DPI Label20's top of 273 gives 409.5 and so
        // 410.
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
    // Shown directly, because the menu command would run About's modal loop and not return here
    // until About closed.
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

// The send returns once the command is handled, which for About means after it has closed.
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
    // GW_HWNDPREV steps upward, so windows standing between the two don't matter, and a window is
    // not above itself.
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
    // Help must still be minimised here, or the second choice would not be tried on a minimised
    // window.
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

namespace {

// Whether About is up, not minimised, and the active window of the test's thread.
bool AboutBack(DWORD thread) {
    // GetActiveWindow knows only the calling thread's windows, and the watcher asks from another
    // thread. The call fails unless cbSize is set.
    GUITHREADINFO seen{};
    seen.cbSize = sizeof(seen);
    return IsWindowVisible(About->Handle()) && !IsIconic(About->Handle()) &&
           GetGUIThreadInfo(thread, &seen) && seen.hwndActive == About->Handle();
}

} // namespace

TEST_CASE("Minimise: a minimised About comes back when the program is restored or activated") {
    const struct {
        std::string What;
        std::function<void(HWND application)> Restore;
    } ways[] = {
        {"the program minimised as well, then restored from its taskbar entry",
         [](HWND application) {
             // As a window manager minimises the group of windows the taskbar entry owns.
             ShowWindow(application, SW_MINIMIZE);
             SendMessageW(application, WM_SYSCOMMAND, SC_RESTORE, 0);
         }},
        {"the program minimised as well, then restored by ShowWindow",
         [](HWND application) {
             ShowWindow(application, SW_MINIMIZE);
             // ShowWindow sends no WM_SYSCOMMAND, so here About has to come back without that
             // command.
             ShowWindow(application, SW_RESTORE);
         }},
        {"the program's window restored from its taskbar entry",
         [](HWND application) { SendMessageW(application, WM_SYSCOMMAND, SC_RESTORE, 0); }},
        {"the program activated from its taskbar entry",
         [](HWND application) { SetForegroundWindow(application); }},
    };
    for (const auto& way : ways) {
        CAPTURE(way.What);
        const TProgram program;
        bool minimised = false;
        bool back = false;
        const DWORD thread = GetCurrentThreadId();
        // Started before the menu choice, which blocks this thread until About closes. If About
        // never shows, both flags stay false and the checks after the join fail.
        std::thread watcher([&] {
            if (WaitUntil([] { return IsWindowVisible(About->Handle()) != 0; })) {
                SendMessageW(About->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
                minimised = WaitUntil([] { return IsIconic(About->Handle()) != 0; });
                // On this thread Settle only sleeps; About's modal loop on the test's thread
                // handles the messages.
                Settle();
                way.Restore(Application->Handle());
                back = WaitUntil([&] { return AboutBack(thread); }, std::chrono::seconds(3));
            }
            // Posted whether or not About came back, since otherwise ChooseMenu would never return
            // and the join never be reached.
            PostMessageW(About->Handle(), WM_CLOSE, 0, 0);
        });
        ChooseMenu(Main->Oprogramu1);
        watcher.join();
        CHECK(minimised);
        CHECK(back);
        // Main is disabled while About is modal, so it has to be enabled and active again
        // afterwards.
        CHECK(IsWindowEnabled(Main->Handle()));
        CHECK(GetActiveWindow() == Main->Handle());
    }
}

TEST_CASE("Minimise: Help's minimise box minimises Help alone, and Main stays up") {
    const TProgram program;
    ChooseMenu(Main->Npovda1);
    REQUIRE(GetActiveWindow() == Help->Handle());
    // A window manager minimises the window and hears of the others it minimises with it.
    SystemCommand(Help->Handle(), SC_MINIMIZE);
    // Called on the test's thread, so it also handles messages that arrive late; checking at once
    // could miss a minimise that spreads to the other windows.
    Settle();
    CHECK(IsIconic(Help->Handle()));
    CHECK(!IsIconic(Application->Handle()));
    CHECK(IsWindowVisible(Main->Handle()));
    CHECK(!IsIconic(Main->Handle()));
    SystemCommand(Help->Handle(), SC_RESTORE);
    Settle();
    CHECK(IsWindowVisible(Help->Handle()));
    CHECK(!IsIconic(Help->Handle()));
    CHECK(IsWindowVisible(Main->Handle()));
}
