#include "Program.h"
#include "Sheet.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "platform/Application.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <doctest/doctest.h>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// The three windows of the Windows build as a user meets them, driven only through the messages
// any other program could send: WM_SETTEXT and WM_GETTEXT, BM_CLICK, BM_GETCHECK, the keys, and
// WM_COMMAND for the menu. The error box is the system's, read from its own windows.

namespace {

using namespace std::chrono_literals;
using TBoxTexts = std::map<std::string, std::wstring>;

// The program's windows, created as the program main creates them, with Main shown.
class TProgram {
public:
    TProgram() {
        InitializeProgram();
        Main->Show();
        Application->ProcessMessages();
    }

private:
    TApplication FApplication;
};

HWND Control(const std::string& name) {
    for (HWND child = GetWindow(Main->Handle(), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
        if (const TControl* control = TControl::FromHandle(child);
            control && control->Name() == name)
            return child;
    FAIL("no control " << name);
    return nullptr;
}

std::wstring Text(HWND window) {
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(length + 1, L'\0');
    SendMessageW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return text;
}

void Type(const std::string& box, const std::wstring& text) {
    SendMessageW(Control(box), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Click(const std::string& button) {
    SendMessageW(Control(button), BM_CLICK, 0, 0);
}

bool Checked(const std::string& button) {
    return SendMessageW(Control(button), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void ChooseMenu(const TMenuItem* item) {
    SendMessageW(Main->Handle(), WM_COMMAND, item->Command(), 0);
}

TBoxTexts ReadBoxes() {
    TBoxTexts boxes;
    for (const std::string& name : SheetBoxNames())
        boxes[name] = Text(Control(name));
    return boxes;
}

// Waits on another thread until ready() holds, at most ten seconds.
bool WaitFor(const std::function<bool()>& ready) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(10ms))
        if (ready())
            return true;
    return false;
}

struct TCaughtBox {
    std::wstring Caption;
    std::wstring Text;
    HWND Owner;
    bool MainEnabled;
};

BOOL CALLBACK FindBoxOfProcess(HWND window, LPARAM found) {
    wchar_t name[16]{};
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
        GetClassNameW(window, name, 16) && std::wstring_view(name) == L"#32770") {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK ReadBoxText(HWND child, LPARAM text) {
    wchar_t name[16]{};
    if (GetClassNameW(child, name, 16) && std::wstring_view(name) == L"Static" &&
        (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
        *reinterpret_cast<std::wstring*>(text) += Text(child);
    return TRUE;
}

// Runs an action, a click say, and presses OK on the system message box it opens; returns what
// the box showed, or nothing when the action opened none.
std::optional<TCaughtBox> CatchMessageBox(const std::function<void()>& action) {
    std::atomic<bool> done = false;
    std::optional<TCaughtBox> caught;
    std::thread watcher([&] {
        HWND box = nullptr;
        WaitFor([&] {
            return done || (EnumWindows(&FindBoxOfProcess, reinterpret_cast<LPARAM>(&box)), box);
        });
        if (!box)
            return;
        TCaughtBox seen{
            Text(box), {}, GetWindow(box, GW_OWNER), Main && IsWindowEnabled(Main->Handle())};
        EnumChildWindows(box, &ReadBoxText, reinterpret_cast<LPARAM>(&seen.Text));
        caught = seen;
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    });
    action();
    done = true;
    watcher.join();
    return caught;
}

void SetUpSheet(const TBoxTexts& typed, const std::vector<int>& unticked,
                const std::string& format) {
    for (const auto& [box, text] : typed)
        Type(box, text);
    for (int track : unticked)
        Click("CheckBox" + std::to_string(track));
    if (!format.empty())
        Click(format);
}

void PressTab() {
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, VK_TAB, 1);
    PostMessageW(focus, WM_KEYUP, VK_TAB, 0xC0000001);
    Application->ProcessMessages();
}

} // namespace

TEST_CASE("Main opens where it was designed, owned by the window that carries the title") {
    const TProgram program;
    RECT frame;
    GetWindowRect(Main->Handle(), &frame);
    CHECK(frame.left == 192);
    CHECK(frame.top == 124);
    CHECK(frame.right - frame.left == 649);
    CHECK(frame.bottom - frame.top == 576);
    CHECK(Text(Main->Handle()) == L"Sumarel v0.7");
    HWND owner = GetWindow(Main->Handle(), GW_OWNER);
    CHECK(owner == Application->Handle());
    CHECK(Text(owner) == L"Sumarel");
    CHECK(GetWindow(Help->Handle(), GW_OWNER) == owner);
    CHECK(GetWindow(About->Handle(), GW_OWNER) == owner);
    CHECK(GetFocus() == Control("M1"));
    CHECK(SheetTicks() == std::string(16, '1'));
    CHECK(Checked("RadioButton1"));
    for (const auto& [name, text] : ReadBoxes())
        CHECK(text == L"0");
}

TEST_CASE("The buttons total, carry and command the sheet") {
    struct TRow {
        const char* Rule;
        TBoxTexts Typed;
        std::vector<int> Unticked;
        std::string Format;
        std::string Button;
        TBoxTexts Expected; // "*" stands for every box not named; boxes not named keep their texts
        std::string Ticks;
    };
    const std::string all(16, '1');
    const TRow rows[] = {
        {"the total adds the included tracks as hh:mm:ss",
         {{"M1", L"3"}, {"S1", L"45"}, {"M2", L"4"}, {"S2", L"30"}},
         {},
         "",
         "Button1",
         {{"CH", L"0"}, {"CM", L"8"}, {"CS", L"15"}},
         all},
        {"the total as mm:ss keeps the hours in the minutes",
         {{"M1", L"125"}, {"S9", L"75"}},
         {},
         "RadioButton2",
         "Button1",
         {{"CH", L"0"}, {"CM", L"126"}, {"CS", L"15"}},
         all},
        {"the total as ss gives seconds alone",
         {{"M1", L"125"}, {"S16", L"-5"}},
         {},
         "RadioButton3",
         "Button1",
         {{"CH", L"0"}, {"CM", L"0"}, {"CS", L"7495"}},
         all},
        {"an unticked track is left out of the total",
         {{"M1", L"3"}, {"S1", L"45"}, {"M2", L"4"}, {"S2", L"30"}},
         {2},
         "",
         "Button1",
         {{"CH", L"0"}, {"CM", L"3"}, {"CS", L"45"}},
         "1011111111111111"},
        {"continuing carries the result into track 1 and zeroes the rest",
         {{"CH", L"1"}, {"CM", L"23"}, {"CS", L"45"}, {"M5", L"7"}, {"S9", L"8"}},
         {1},
         "",
         "Button2",
         {{"*", L"0"}, {"M1", L"83"}, {"S1", L"45"}},
         "0111111111111111"},
        {"marking all ticks every track and keeps every text",
         {{"M3", L"5"}, {"CH", L"9"}},
         {2, 7, 16},
         "",
         "ChckAll",
         {},
         all},
        {"unmarking all clears every tick and keeps every text",
         {{"M3", L"5"}, {"CH", L"9"}},
         {2},
         "",
         "ChckNic",
         {},
         std::string(16, '0')},
        {"clearing the form zeroes every box, bad texts too, and keeps the ticks",
         {{"M1", L"abc"}, {"S16", L"7"}, {"CH", L"1"}, {"CS", L""}},
         {4},
         "RadioButton3",
         "ClearForm",
         {{"*", L"0"}},
         "1110111111111111"},
    };
    for (const TRow& row : rows) {
        CAPTURE(row.Rule);
        const TProgram program;
        SetUpSheet(row.Typed, row.Unticked, row.Format);
        const TBoxTexts before = ReadBoxes();

        CHECK(!CatchMessageBox([&] { Click(row.Button); }));

        const TBoxTexts after = ReadBoxes();
        for (const std::string& name : SheetBoxNames()) {
            CAPTURE(name);
            const auto named = row.Expected.find(name);
            const auto every = row.Expected.find("*");
            CHECK(after.at(name) == (named != row.Expected.end()   ? named->second
                                     : every != row.Expected.end() ? every->second
                                                                   : before.at(name)));
        }
        CHECK(SheetTicks() == row.Ticks);
    }
}

TEST_CASE("A bad box brings the system's error box with its text quoted, and nothing changes") {
    struct TRow {
        const char* Rule;
        TBoxTexts Typed;
        std::string Format;
        std::string Button;
        std::wstring Text;
    };
    // Wine's edit control takes seconds for a text of 100,000 characters; Windows' does not.
    const std::wstring longMessage =
        L"'" + std::wstring(20000, L'9') + L"' is not a valid integer value.";
    const TRow rows[] = {
        {"a bad minutes box stops the total",
         {{"M1", L"1:30"}, {"S1", L"5"}, {"CH", L"7"}},
         "",
         "Button1",
         L"'1:30' is not a valid integer value."},
        {"an emptied box is named by its empty text",
         {{"S3", L""}},
         "",
         "Button1",
         L"'' is not a valid integer value."},
        {"Czech and other texts are quoted unchanged",
         {{"M2", L"Šířka ₂ 😀"}},
         "",
         "Button1",
         L"'Šířka ₂ 😀' is not a valid integer value."},
        {"a total beyond the range of a box",
         {{"M1", L"35791395"}},
         "RadioButton3",
         "Button1",
         L"Výsledek je mimo rozsah od -2147483648 do 2147483647."},
        {"continuing names the hours box first",
         {{"CH", L"a"}, {"CM", L"b"}},
         "",
         "Button2",
         L"'a' is not a valid integer value."},
        {"a long text is shown with its middle left out, and the box keeps it whole",
         {{"S5", longMessage.substr(1, 20000)}},
         "",
         "Button1",
         longMessage.substr(0, LongestShownMessage / 2) + L"\u2026" +
             longMessage.substr(longMessage.size() - LongestShownMessage / 2)},
    };
    for (const TRow& row : rows) {
        CAPTURE(row.Rule);
        const TProgram program;
        SetUpSheet(row.Typed, {}, row.Format);
        const TBoxTexts boxes = ReadBoxes();
        const std::string ticks = SheetTicks();

        const auto box = CatchMessageBox([&] { Click(row.Button); });

        REQUIRE(box);
        CHECK(box->Caption == L"Sumarel");
        CHECK(box->Text == row.Text);
        CHECK(box->Owner == Main->Handle());
        CHECK(!box->MainEnabled);
        CHECK(ReadBoxes() == boxes);
        CHECK(SheetTicks() == ticks);
        CHECK(IsWindowEnabled(Main->Handle()));
    }
}

TEST_CASE("The shown message keeps surrogate pairs whole") {
    const std::wstring pair = L"\U0001F600";
    const std::wstring message = L"'" + std::wstring(LongestShownMessage / 2 - 2, L'9') + pair +
                                 std::wstring(LongestShownMessage, L'8') + L"'";
    const std::wstring shown = ShownMessage(message);
    CHECK(shown.find(L'\u2026') == LongestShownMessage / 2 - 1);
    CHECK(shown.size() == LongestShownMessage);
    CHECK(ShownMessage(L"'x'") == L"'x'");
}

TEST_CASE("Tab walks the designed order, selects a box's text, and stops at the selected format") {
    for (const char* format : {"RadioButton1", "RadioButton3"}) {
        CAPTURE(format);
        const TProgram program;
        Click(format);
        Type("M1", L"12");
        SetFocus(Control("S16"));
        std::vector<std::string> order;
        for (int track = 1; track <= TrackCount; ++track)
            order.insert(order.end(), {"M" + std::to_string(track), "S" + std::to_string(track)});
        order.insert(order.end(), {"Button1", "CM", "CS", "CH", format});
        for (int track = 1; track <= TrackCount; ++track)
            order.push_back("CheckBox" + std::to_string(track));
        order.insert(order.end(), {"ChckAll", "ChckNic", "ClearForm", "Button2", "M1"});

        for (const std::string& name : std::vector(order.begin() + 32, order.end())) {
            CAPTURE(name);
            PressTab();
            REQUIRE(GetFocus() == Control(name));
        }
        DWORD start = 1;
        DWORD end = 0;
        SendMessageW(Control("M1"), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        CHECK(start == 0);
        CHECK(end == 2);
        for (std::size_t i = 1; i < 32; ++i) {
            CAPTURE(order[i]);
            PressTab();
            REQUIRE(GetFocus() == Control(order[i]));
        }
        // Shift+Tab goes back the same way.
        CHECK(GetNextDlgTabItem(Main->Handle(), Control("CheckBox1"), TRUE) == Control(format));
    }
}

TEST_CASE("The boxes have no length limit, and a small window scrolls to its controls") {
    const TProgram program;
    CHECK(SendMessageW(Control("M1"), EM_GETLIMITTEXT, 0, 0) > 1000000);

    SetWindowPos(Main->Handle(), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    SCROLLINFO bar{sizeof(bar), SIF_ALL, 0, 0, 0, 0, 0};
    REQUIRE(GetScrollInfo(Main->Handle(), SB_VERT, &bar));
    CHECK(bar.nMax + 1 > static_cast<int>(bar.nPage));
    RECT before;
    GetWindowRect(Control("CH"), &before);
    SendMessageW(Main->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
    RECT after;
    GetWindowRect(Control("CH"), &after);
    CHECK(after.top == before.top - static_cast<int>(bar.nPage));

    SetWindowPos(Main->Handle(), nullptr, 0, 0, 649, 576, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(Control("M1"), &after);
    POINT client{after.left, after.top};
    ScreenToClient(Main->Handle(), &client);
    CHECK(client.x == 112);
    CHECK(client.y == 88);
}

TEST_CASE("Help opens beside Main and leaves it usable") {
    const TProgram program;
    ChooseMenu(Main->Npovda1);
    CHECK(IsWindowVisible(Help->Handle()));
    CHECK(IsWindowEnabled(Main->Handle()));
    CHECK(!IsWindowVisible(About->Handle()));
    Type("M1", L"2");
    Click("Button1");
    CHECK(Text(Control("CM")) == L"2");
    SendMessageW(Help->Handle(), WM_CLOSE, 0, 0);
    CHECK(!IsWindowVisible(Help->Handle()));
    CHECK(IsWindowVisible(Main->Handle()));
}

TEST_CASE("About is modal: the other windows are disabled until it closes, then Main is active") {
    const TProgram program;
    ChooseMenu(Main->Npovda1);
    Main->Show();
    bool mainEnabled = true;
    bool helpEnabled = true;
    std::thread watcher([&] {
        if (WaitFor([] { return IsWindowVisible(About->Handle()) != 0; })) {
            mainEnabled = IsWindowEnabled(Main->Handle());
            helpEnabled = IsWindowEnabled(Help->Handle());
        }
        PostMessageW(About->Handle(), WM_CLOSE, 0, 0);
    });
    ChooseMenu(Main->Oprogramu1);
    watcher.join();
    CHECK(!mainEnabled);
    CHECK(!helpEnabled);
    CHECK(!IsWindowVisible(About->Handle()));
    CHECK(IsWindowEnabled(Main->Handle()));
    CHECK(IsWindowEnabled(Help->Handle()));
    CHECK(GetActiveWindow() == Main->Handle());
}

TEST_CASE("Konec ends the message loop, and the program main with exit code 0") {
    int exitCode = -1;
    const auto box = CatchMessageBox([&] {
        char name[] = "sumarel";
        char* argv[] = {name, nullptr};
        exitCode = RunProgram(argv, [] {
            InitializeProgram();
            PostMessageW(Main->Handle(), WM_COMMAND, Main->Konec1->Command(), 0);
            Application->Run();
        });
    });
    CHECK(!box);
    CHECK(exitCode == 0);
    CHECK(Main == nullptr);
}

TEST_CASE("A failed start-up shows Application Error and ends with exit code 1") {
    int exitCode = -1;
    const auto box = CatchMessageBox([&] {
        char name[] = "sumarel";
        char* argv[] = {name, nullptr};
        exitCode = RunProgram(argv, [] {
            Application->CreateForm(Main);
            throw std::runtime_error("no room");
        });
    });
    REQUIRE(box);
    CHECK(box->Caption == L"Application Error");
    CHECK(box->Text.starts_with(L"Exception std::runtime_error in module test_windows.exe at "));
    CHECK(box->Text.ends_with(L".\nno room"));
    CHECK(exitCode == 1);
}

namespace {

struct TProcessWindow {
    DWORD Process;
    HWND Found;
};

BOOL CALLBACK FindMainOfProcess(HWND window, LPARAM search) {
    auto* wanted = reinterpret_cast<TProcessWindow*>(search);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == wanted->Process && IsWindowVisible(window) && Text(window) == L"Sumarel v0.7") {
        wanted->Found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

TEST_CASE("The program file opens Main where designed and ends with exit code 0 when it closes") {
    // The program file as Wine sees the build's path, through its drive Z:.
    std::wstring program = L"Z:" + Widen(SUMAREL_PROGRAM);
    std::replace(program.begin(), program.end(), L'/', L'\\');
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    REQUIRE(CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &process));
    TProcessWindow main{process.dwProcessId, nullptr};
    CHECK(WaitFor([&] {
        EnumWindows(&FindMainOfProcess, reinterpret_cast<LPARAM>(&main));
        return main.Found != nullptr;
    }));
    if (main.Found) {
        RECT frame;
        GetWindowRect(main.Found, &frame);
        CHECK(frame.left == 192);
        CHECK(frame.top == 124);
        // Menus belong to their process under Wine, so the close box stands in for Konec here.
        PostMessageW(main.Found, WM_CLOSE, 0, 0);
    }
    const bool ended = WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(process.hProcess, 99);
    DWORD exitCode = 99;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CHECK(ended);
    CHECK(exitCode == 0);
}
