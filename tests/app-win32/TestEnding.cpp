#include "Program.h"
#include "Programs.h"
#include "Unit1.h"
#include "Unit2.h"

#include <atomic>
#include <doctest/doctest.h>
#include <functional>
#include <string>
#include <thread>

// The program told to end while About or the error box is up: by the Close of its taskbar entry,
// a close sent to Main, or a log-off. Ending is no command behind the modal window: the modal
// loop ends, and the program with exit code 0.

namespace {

struct TModal {
    std::string What;
    // Opens the modal window from Main, by a message posted as the user's click or command.
    std::function<void()> Open;
    std::function<bool(DWORD thread)> Up;
};

const TModal Modals[] = {
    {"About", [] { PostMessageW(Main->Handle(), WM_COMMAND, Main->Oprogramu1->Command(), 0); },
     [](DWORD) { return IsWindowVisible(About->Handle()) != 0; }},
    {"the error box",
     [] {
         HWND m1 = FindWindowExW(Main->Handle(), nullptr, L"Edit", nullptr);
         SendMessageW(m1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"x"));
         PostMessageW(ChildWithCaption(Main->Handle(), L"Celková délka"), BM_CLICK, 0, 0);
     },
     [](DWORD thread) { return MessageBoxOf(thread) != nullptr; }},
};

} // namespace

TEST_CASE("Told to end behind About or the error box, the program ends with exit code 0") {
    const struct {
        std::string What;
        // Tells the program to end; false when it refused.
        std::function<bool()> End;
    } endings[] = {
        {"the taskbar entry's Close",
         [] { return !SendMessageW(Application->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"a close posted to the application's window",
         [] { return PostMessageW(Application->Handle(), WM_CLOSE, 0, 0) != 0; }},
        {"a close posted to Main",
         [] { return PostMessageW(Main->Handle(), WM_CLOSE, 0, 0) != 0; }},
        {"a log-off",
         [] {
             HWND application = Application->Handle();
             const bool agreed =
                 SendMessageW(application, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) != 0;
             SendMessageW(application, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
             return agreed;
         }},
    };
    for (const TModal& modal : Modals)
        for (const auto& ending : endings) {
            CAPTURE(modal.What);
            CAPTURE(ending.What);
            const DWORD thread = GetCurrentThreadId();
            std::atomic<bool> returned = false;
            bool up = false;
            bool agreed = false;
            bool ended = false;
            std::thread watcher([&] {
                WaitUntil([] { return Main != nullptr && IsWindowVisible(Main->Handle()); });
                modal.Open();
                up = WaitUntil([&] { return modal.Up(thread); });
                if (up)
                    agreed = ending.End();
                // Wine waits a while for the hidden windows to leave the screen.
                ended = WaitUntil([&] { return returned.load(); }, std::chrono::seconds(30));
                if (ended)
                    return;
                // Still running: the modal window is closed and the program ended as Konec does.
                if (HWND box = MessageBoxOf(thread))
                    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
                PostMessageW(About->Handle(), WM_CLOSE, 0, 0);
                WaitUntil([] { return IsWindowEnabled(Main->Handle()) != 0; });
                PostMessageW(Main->Handle(), WM_COMMAND, Main->Konec1->Command(), 0);
            });
            char name[] = "sumarel";
            char* argv[] = {name, nullptr};
            const int exitCode = RunProgram(argv, [] {
                InitializeProgram();
                Application->Run();
            });
            returned = true;
            watcher.join();
            CHECK(up);
            CHECK(agreed);
            CHECK(ended);
            CHECK(exitCode == 0);
            CHECK(Main == nullptr);
        }
}

TEST_CASE("The program file ends with exit code 0 on a log-off while the error box is up") {
    const TSumarelProcess program;
    HWND main = program.Main();
    SendMessageW(FindWindowExW(main, nullptr, L"Edit", nullptr), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(L"x"));
    PostMessageW(program.Child(L"Celková délka"), BM_CLICK, 0, 0);
    REQUIRE(WaitUntil([&] { return !IsWindowEnabled(main); }));
    HWND application = GetWindow(main, GW_OWNER);
    DWORD_PTR agreed = 0;
    REQUIRE(SendMessageTimeoutW(application, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                SMTO_ABORTIFHUNG, 5000, &agreed));
    CHECK(agreed);
    SendMessageTimeoutW(application, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000,
                        nullptr);
    DWORD exitCode = 99;
    if (WaitForSingleObject(program.Process(), 10000) == WAIT_OBJECT_0)
        GetExitCodeProcess(program.Process(), &exitCode);
    CHECK(exitCode == 0);
}
