#include "BehaviourTable.h"
#include "Exception.h"
#include "Program.h"
#include "Programs.h"
#include "Sheet.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "platform/Application.h"
#include "platform/JpegDecoder.h"
#include "platform/PictureKinds.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <doctest/doctest.h>
#include <functional>
#include <map>
#include <oleacc.h>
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

HWND Control(const std::string& name) {
    for (HWND child = GetWindow(Main->Handle(), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
        if (const TControl* control = TControl::FromHandle(child);
            control && control->Name() == name)
            return child;
    FAIL("no control " << name);
    return nullptr;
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
        boxes[name] = WindowText(Control(name));
    return boxes;
}

struct TCaughtBox {
    std::wstring Caption;
    std::wstring Text;
    HWND Owner;
    bool MainEnabled;
    bool HelpEnabled;
    RECT Frame;
    RECT Ok;
    RECT WorkArea; // of the box's monitor
};

struct TProcessBoxes {
    DWORD Process;
    std::vector<HWND> Found;
};

BOOL CALLBACK CollectBoxOfProcess(HWND window, LPARAM boxes) {
    auto* wanted = reinterpret_cast<TProcessBoxes*>(boxes);
    wchar_t name[16]{};
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == wanted->Process && IsWindowVisible(window) && GetClassNameW(window, name, 16) &&
        std::wstring_view(name) == L"#32770")
        wanted->Found.push_back(window);
    return TRUE;
}

// The system message boxes a process shows.
std::vector<HWND> MessageBoxes(DWORD process = GetCurrentProcessId()) {
    TProcessBoxes boxes{process, {}};
    EnumWindows(&CollectBoxOfProcess, reinterpret_cast<LPARAM>(&boxes));
    return boxes.Found;
}

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The text without the line breaks and directional isolates that the box adds.
std::wstring Plain(std::wstring text) {
    std::erase_if(text, [](wchar_t c) { return c == L'\n' || c == L'\u2068' || c == L'\u2069'; });
    return text;
}

BOOL CALLBACK ReadBoxText(HWND child, LPARAM text) {
    wchar_t name[16]{};
    if (GetClassNameW(child, name, 16) && std::wstring_view(name) == L"Static" &&
        (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
        *reinterpret_cast<std::wstring*>(text) += WindowText(child);
    return TRUE;
}

// Runs an action, a click say, and presses OK on the system message box it opens; returns what
// the box showed, or nothing when the action opened none.
std::optional<TCaughtBox> CatchMessageBox(const std::function<void()>& action) {
    std::atomic<bool> done = false;
    std::optional<TCaughtBox> caught;
    std::thread watcher([&] {
        HWND box = nullptr;
        WaitUntil([&] {
            const std::vector<HWND> boxes = MessageBoxes();
            box = boxes.empty() ? nullptr : boxes.front();
            return done || box;
        });
        if (!box)
            return;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
        TCaughtBox seen{WindowText(box),
                        {},
                        GetWindow(box, GW_OWNER),
                        Main && IsWindowEnabled(Main->Handle()),
                        Help && IsWindowEnabled(Help->Handle()),
                        ScreenRect(box),
                        ScreenRect(GetDlgItem(box, IDOK)),
                        monitor.rcWork};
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

// Runs the program main on a command line as the program file's own, with this start-up and
// loop in place of the program's; its exit code.
int RunMain(const std::function<void()>& program) {
    char name[] = "sumarel";
    char* argv[] = {name, nullptr};
    return RunProgram(argv, program);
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
    CHECK(WindowText(Main->Handle()) == L"Sumarel v0.7");
    HWND owner = GetWindow(Main->Handle(), GW_OWNER);
    CHECK(owner == Application->Handle());
    CHECK(WindowText(owner) == L"Sumarel");
    // Help and About belong to a window that is never shown, so neither has a taskbar entry.
    CHECK(GetWindow(Help->Handle(), GW_OWNER) == Application->FormOwner());
    CHECK(GetWindow(About->Handle(), GW_OWNER) == Application->FormOwner());
    CHECK(!IsWindowVisible(Application->FormOwner()));
    CHECK(GetFocus() == Control("M1"));
    CHECK(SheetTicks() == std::string(16, '1'));
    CHECK(Checked("RadioButton1"));
    for (const auto& [name, text] : ReadBoxes())
        CHECK(text == L"0");
}

namespace {

const std::vector<TBehaviourRow>& Table(const std::string& name) {
    // The source tree as Wine sees it, through its drive Z:.
    return BehaviourTable(name, "Z:");
}

// Runs each row of the table that this backend runs, on the program's windows made afresh.
void RunRows(const std::string& table, const std::function<void(const TBehaviourRow&)>& run) {
    for (const TBehaviourRow& row : Table(table)) {
        CAPTURE(row.Title());
        if (const std::string why = row.NotRunOn("win32"); !why.empty()) {
            MESSAGE("not run: " << why);
            continue;
        }
        const TProgram program;
        run(row);
    }
}

// Whether the system's box shows the message the row expects: exactly the message, or where the
// quote needs isolating, the text the row gives in "shown" with the isolates the box writes.
bool ShowsMessage(const std::wstring& boxText, const TBehaviourRow& row) {
    const std::string shown = row.Value("shown");
    return boxText == Widen(shown.empty() ? row.Value("message") : shown);
}

} // namespace

TEST_CASE("The sheet's rows: the buttons total, carry and command it, or bring the error box") {
    RunRows("sheet", [](const TBehaviourRow& row) {
        for (const auto& [box, text] : row.Boxes("typed"))
            Type(box, Widen(text));
        for (const std::string& track : Words(row.Value("unticked")))
            Click("CheckBox" + track);
        if (const std::string format = row.Value("format"); !format.empty())
            Click(format);
        const TBoxTexts before = ReadBoxes();
        const std::string ticks = SheetTicks();
        const std::string message = row.Value("message");

        const auto box = CatchMessageBox([&] { Click(row.Value("action")); });

        REQUIRE(box.has_value() == !message.empty());
        if (box) {
            CHECK(box->Caption == L"Sumarel");
            CAPTURE(Narrow(box->Text));
            CHECK(ShowsMessage(box->Text, row));
            CHECK(box->Owner == Application->Handle());
            CHECK(!box->MainEnabled);
            CHECK(IsWindowEnabled(Main->Handle()));
        }
        TBoxTexts expected = before;
        const std::vector<TBoxText> boxes = row.Boxes("boxes");
        for (const auto& [name, text] : boxes)
            if (name == "*")
                for (auto& [_, value] : expected)
                    value = Widen(text);
        for (const auto& [name, text] : boxes)
            if (name != "*")
                expected[name] = Widen(text);
        const TBoxTexts after = ReadBoxes();
        for (const std::string& name : SheetBoxNames()) {
            CAPTURE(name);
            CHECK(Narrow(after.at(name)) == Narrow(expected.at(name)));
        }
        const std::string expectedTicks = row.Value("ticks");
        CHECK(SheetTicks() == (expectedTicks.empty() ? ticks : expectedTicks));
    });
}

TEST_CASE("A long message is fitted to the work area, and the box keeps its text") {
    struct TRow {
        std::string Rule;
        std::wstring Message;
    };
    const TRow rows[] = {
        {"a long word of digits",
         L"'" + std::wstring(20000, L'9') + L"' is not a valid integer value."},
        {"many short lines", L"'" +
                                 [] {
                                     std::wstring lines;
                                     for (int i = 0; i < 20000; ++i)
                                         lines += std::to_wstring(i % 10) + L"\n";
                                     return lines;
                                 }() +
                                 L"' is not a valid integer value."},
        {"many tabs", L"'1" + std::wstring(3000, L'\t') + L"2' is not a valid integer value."},
        {"wide characters",
         L"'" + std::wstring(3000, L'\u6F22') + L"' is not a valid integer value."},
        {"long words between blanks",
         [] {
             std::wstring words = L"'";
             for (int i = 0; i < 400; ++i)
                 words += L"abcdefghij ";
             return words + L"' is not a valid integer value.";
         }()},
    };
    for (const TRow& row : rows) {
        CAPTURE(row.Rule);
        const TProgram program;
        const auto box = CatchMessageBox([&] {
            Application->ShowException(
                EConvertError(Narrow(row.Message.substr(0, row.Message.size() - 1))));
        });
        REQUIRE(box);
        CHECK(Contains(box->WorkArea, box->Frame));
        CHECK(Contains(box->WorkArea, box->Ok));
        const std::wstring plain = Plain(box->Text);
        CHECK(plain.starts_with(Plain(row.Message.substr(0, 20))));
        CHECK(plain.ends_with(Plain(row.Message.substr(row.Message.size() - 40))));
    }
}

TEST_CASE("Tab walks the designed order, selects a box's text, and stops at the selected format") {
    for (const std::string format : {"RadioButton1", "RadioButton3"}) {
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

namespace {

// A control of Main as the layout places it at 96 DPI, in Main's client area, with its font's
// character height; a text sized to itself has no designed size.
struct TDesignedControl {
    std::string Name;
    TRect Bounds;
    int FontHeight;
    bool Bold;
};

std::vector<TDesignedControl> MainLayout() {
    std::vector<TDesignedControl> layout = {
        {"GroupBox2", {16, 8, 601, 49}, 13, true},
        {"GroupBox3", {16, 64, 601, 289}, 13, true},
        {"GroupBox1", {16, 360, 601, 49}, 13, true},
        {"ChckAll", {40, 32, 89, 17}, 11, false},
        {"ChckNic", {144, 32, 89, 17}, 11, false},
        {"ClearForm", {504, 32, 89, 17}, 11, false},
        {"RadioButton1", {48, 384, 113, 17}, 13, false},
        {"RadioButton2", {304, 384, 57, 17}, 13, false},
        {"RadioButton3", {544, 384, 33, 17}, 13, false},
        {"Button1", {16, 416, 465, 25}, 16, true},
        {"Button2", {480, 416, 137, 25}, 11, true},
        {"CH", {176, 456, 60, 21}, 11, true},
        {"CM", {280, 456, 60, 21}, 11, true},
        {"CS", {384, 456, 60, 21}, 11, true},
        {"Label52", {240, 464, 0, 0}, 11, true},
        {"Label49", {344, 464, 0, 0}, 11, true},
        {"Label50", {448, 464, 0, 0}, 11, true},
        // The notice asks for less than the face's smallest size, 11, and shows at that.
        {"Label51", {392, 496, 0, 0}, 11, false},
    };
    const int minTexts[] = {1, 4, 5, 6, 7, 8, 9, 10, 17, 18, 19, 20, 21, 22, 23, 24};
    const int secTexts[] = {2, 3, 11, 12, 13, 14, 15, 16, 25, 26, 27, 28, 29, 30, 31, 32};
    for (int track = 1; track <= TrackCount; ++track) {
        const std::string n = std::to_string(track);
        const int left = track > 8 ? 304 : 0;
        const int top = 88 + 32 * ((track - 1) % 8);
        layout.insert(layout.end(),
                      {{"CheckBox" + n, {32 + left, top + 8, track > 8 ? 73 : 65, 17}, 13, false},
                       {"M" + n, {112 + left, top, 60, 24}, 13, false},
                       {"S" + n, {216 + left, top, 60, 24}, 13, false},
                       {"StaticText" + std::to_string(minTexts[track - 1]),
                        {176 + left, top + 8, 0, 0},
                        13,
                        false},
                       {"StaticText" + std::to_string(secTexts[track - 1]),
                        {280 + left, top + 8, 0, 0},
                        13,
                        false}});
    }
    return layout;
}

// The DPI the test runs at: the one its ctest entry set in the Wine prefix, else 96.
UINT TestDpi() {
    const char* dpi = std::getenv("SUMAREL_TEST_DPI");
    return dpi ? static_cast<UINT>(std::stoi(dpi)) : 96;
}

LOGFONTW FontOf(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font),
               &font);
    return font;
}

// The room a control leaves its caption: a push button its face within the frame, a check box or
// radio button what lies right of its glyph, a group box its top edge beyond the corners.
int CaptionRoom(HWND control, UINT dpi) {
    const int width = BoundsInParent(control).right - BoundsInParent(control).left;
    switch (GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
        return width - Scaled(4, dpi);
    case BS_AUTOCHECKBOX:
    case BS_AUTORADIOBUTTON:
        return width - Scaled(16, dpi);
    default:
        return width - Scaled(16, dpi);
    }
}

// Every control of Main at its designed place and size scaled to the DPI, in its font at the
// scaled height, with no caption cut.
void CheckMainLayout(UINT dpi) {
    for (const TDesignedControl& design : MainLayout()) {
        CAPTURE(design.Name);
        HWND control = Control(design.Name);
        const RECT bounds = BoundsInParent(control);
        CHECK(bounds.left == Scaled(design.Bounds.Left, dpi));
        CHECK(bounds.top == Scaled(design.Bounds.Top, dpi));
        const LOGFONTW font = FontOf(control);
        CHECK(font.lfHeight == -Scaled(design.FontHeight, dpi));
        CHECK((font.lfWeight == FW_BOLD) == design.Bold);
        CHECK((std::wstring_view(font.lfFaceName) == L"MS Sans Serif") == (dpi == 96));
        const SIZE text = TextExtent(control);
        wchar_t windowClass[16]{};
        GetClassNameW(control, windowClass, 16);
        if (design.Bounds.Width == 0) {
            // A text sized to itself.
            CHECK(bounds.right - bounds.left == text.cx);
        } else {
            CHECK(bounds.right - bounds.left == Scaled(design.Bounds.Width, dpi));
            CHECK(bounds.bottom - bounds.top == Scaled(design.Bounds.Height, dpi));
            if (std::wstring_view(windowClass) == L"Button") {
                CHECK(text.cx <= CaptionRoom(control, dpi));
                CHECK(text.cy <= bounds.bottom - bounds.top);
            }
        }
    }
}

} // namespace

TEST_CASE("DPI: Main is laid out at the system's DPI, its client area and controls scaled") {
    const TProgram program;
    const UINT dpi = TestDpi();
    REQUIRE(GetDpiForWindow(Main->Handle()) == dpi);
    RECT frame{};
    AdjustWindowRectExForDpi(&frame, GetWindowLongPtrW(Main->Handle(), GWL_STYLE), TRUE,
                             GetWindowLongPtrW(Main->Handle(), GWL_EXSTYLE), 96);
    RECT client;
    GetClientRect(Main->Handle(), &client);
    CHECK(std::abs(client.right - Scaled(649 - (frame.right - frame.left), dpi)) <= 1);
    CHECK(std::abs(client.bottom - Scaled(576 - (frame.bottom - frame.top), dpi)) <= 1);
    RECT outer;
    GetWindowRect(Main->Handle(), &outer);
    CHECK(outer.left == 192);
    CHECK(outer.top == 124);
    const LONG_PTR style = GetWindowLongPtrW(Main->Handle(), GWL_STYLE);
    CHECK((style & WS_VSCROLL) == 0);
    CHECK((style & WS_HSCROLL) == 0);
    CheckMainLayout(dpi);
    // The logo, 150 pixels square at 96 DPI, is scaled with Help and About.
    for (const TForm* form : {static_cast<TForm*>(Help), static_cast<TForm*>(About)}) {
        CAPTURE(form->Name());
        HWND logo = nullptr;
        for (HWND child = GetWindow(form->Handle(), GW_CHILD); child && !logo;
             child = GetWindow(child, GW_HWNDNEXT))
            if (TControl::FromHandle(child)->Name() == "Image1")
                logo = child;
        REQUIRE(logo);
        RECT bounds;
        GetWindowRect(logo, &bounds);
        CHECK(bounds.right - bounds.left == Scaled(150, dpi));
        CHECK(bounds.bottom - bounds.top == Scaled(150, dpi));
    }
}

namespace {

// What a screen reader reads of a control through its accessible object.
struct TAccessibleReading {
    std::wstring Name;
    long Role = 0;
    std::wstring Value;
};

std::wstring TakeString(BSTR text) {
    std::wstring taken = text ? std::wstring(text, SysStringLen(text)) : L"";
    SysFreeString(text);
    return taken;
}

TAccessibleReading ReadAccessible(HWND control) {
    IAccessible* object = nullptr;
    REQUIRE(AccessibleObjectFromWindow(control, OBJID_CLIENT, __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&object)) == S_OK);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    TAccessibleReading reading;
    BSTR text = nullptr;
    CHECK(object->get_accName(self, &text) == S_OK);
    reading.Name = TakeString(text);
    VARIANT role{};
    CHECK(object->get_accRole(self, &role) == S_OK);
    reading.Role = role.vt == VT_I4 ? role.lVal : -1;
    text = nullptr;
    if (object->get_accValue(self, &text) == S_OK)
        reading.Value = TakeString(text);
    object->Release();
    return reading;
}

} // namespace

TEST_CASE("Screen readers read each box by its own name, with its role and text") {
    const TComScope com;
    const TProgram program;
    Type("M7", L"42");
    for (const std::string& box : SheetBoxNames()) {
        CAPTURE(box);
        const bool result = box.starts_with('C');
        const std::string unit = box.ends_with('H')                           ? "hod"
                                 : box.starts_with('M') || box.ends_with('M') ? "min"
                                                                              : "sec";
        const std::wstring name = result ? L"Celková délka " + Widen(unit)
                                         : L"Track " + Widen(box.substr(1)) + L" " + Widen(unit);
        const TAccessibleReading reading = ReadAccessible(Control(box));
        CHECK(Narrow(reading.Name) == Narrow(name));
        CHECK(reading.Role == ROLE_SYSTEM_TEXT);
        CHECK(Narrow(reading.Value) == (box == "M7" ? "42" : "0"));
    }
    const std::pair<std::string, const wchar_t*> captions[] = {{"CheckBox1", L"Track 1"},
                                                               {"CheckBox16", L"Track 16"},
                                                               {"Button1", L"Celková délka"},
                                                               {"RadioButton2", L"mm:ss"},
                                                               {"ChckNic", L"Zrušit označení"}};
    for (const auto& [control, caption] : captions) {
        CAPTURE(control);
        CHECK(Narrow(ReadAccessible(Control(control)).Name) == Narrow(caption));
    }
}

TEST_CASE("Konec ends the message loop, and the program main with exit code 0") {
    int exitCode = -1;
    const auto box = CatchMessageBox([&] {
        exitCode = RunMain([] {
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
        exitCode = RunMain([] {
            Application->CreateForm(Main);
            throw std::runtime_error("no room");
        });
    });
    REQUIRE(box);
    CHECK(box->Caption == L"Application Error");
    CHECK(box->Owner == nullptr);
    CHECK(box->Text.starts_with(L"Exception std::runtime_error in module test_windows.exe at "));
    CHECK(box->Text.ends_with(L".\nno room"));
    CHECK(exitCode == 1);
}

namespace {

// The child of Main at this place in its client area.
HWND ChildAt(HWND main, POINT place) {
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (const RECT bounds = BoundsInParent(child);
            bounds.left == place.x && bounds.top == place.y)
            return child;
    FAIL("no control at " << place.x << ", " << place.y);
    return nullptr;
}

} // namespace

TEST_CASE("The program file opens Main where designed and ends with exit code 0 when it closes") {
    const TSumarelProcess program;
    const RECT frame = ScreenRect(program.Main());
    CHECK(frame.left == 192);
    CHECK(frame.top == 124);
    // Menus belong to their process under Wine, so the close box stands in for Konec here.
    CHECK(program.Close() == 0);
}

TEST_CASE("Another program's window in a command, or data it writes into ours, crashes nothing") {
    const TSumarelProcess program;
    HWND main = program.Main();
    HWND total = program.Child(L"Celková délka");
    REQUIRE(total);
    // A window of this process whose user data the program could take for a pointer.
    HWND foreign = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(foreign, GWLP_USERDATA, 0x7E57DA7A);
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), reinterpret_cast<LPARAM>(foreign));
    PostMessageW(main, WM_CTLCOLORSTATIC, 0, reinterpret_cast<LPARAM>(foreign));
    // The same data written into the program's own windows.
    SetWindowLongPtrW(main, GWLP_USERDATA, 0x7E57DA7A);
    SetWindowLongPtrW(total, GWLP_USERDATA, 0x7E57DA7A);
    CHECK(GetWindowLongPtrW(total, GWLP_USERDATA) == 0x7E57DA7A);
    InvalidateRect(main, nullptr, TRUE);
    CHECK(program.Answers());

    // The sheet still works.
    const std::wstring minutes = L"2";
    SendMessageW(ChildAt(main, POINT{112, 88}), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(minutes.c_str()));
    PostMessageW(total, BM_CLICK, 0, 0);
    HWND cm = ChildAt(main, POINT{280, 456});
    CHECK(WaitUntil([&] { return WindowText(cm) == L"2"; }));
    DestroyWindow(foreign);
    CHECK(program.Close() == 0);
}

TEST_CASE("Commands another program posts behind the error box do nothing") {
    const TSumarelProcess program;
    HWND m1 = ChildAt(program.Main(), POINT{112, 88});
    HWND s16 = ChildAt(program.Main(), POINT{520, 312});
    const std::wstring bad = L"x";
    SendMessageW(m1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(bad.c_str()));
    // Handled after everything posted before it, as it changes S16.
    const auto afterPosted = [&] {
        const std::wstring before = WindowText(s16);
        PostMessageW(s16, WM_CHAR, L'7', 1);
        return WaitUntil([&] { return WindowText(s16) != before; });
    };

    HWND total = program.Child(L"Celková délka");
    HWND track1 = program.Child(L"Track 1");
    REQUIRE(total);
    REQUIRE(track1);
    for (int click = 0; click < 50; ++click)
        PostMessageW(total, BM_CLICK, 0, 0);
    REQUIRE(WaitUntil([&] { return !MessageBoxes(program.Id()).empty(); }));
    for (const wchar_t* caption : {L"Vyčistit formulář", L"Zrušit označení"}) {
        HWND command = program.Child(caption);
        REQUIRE(command);
        PostMessageW(command, BM_CLICK, 0, 0);
    }
    REQUIRE(afterPosted());
    const std::vector<HWND> boxes = MessageBoxes(program.Id());
    CHECK(boxes.size() == 1);
    CHECK(WindowText(m1) == bad);
    CHECK(SendMessageW(track1, BM_GETCHECK, 0, 0) == BST_CHECKED);

    for (HWND box : boxes)
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    REQUIRE(afterPosted());
    CHECK(MessageBoxes(program.Id()).empty());
    CHECK(IsWindowEnabled(program.Main()));
    CHECK(program.Close() == 0);
}

namespace {

void PressKey(WORD key) {
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
    Application->ProcessMessages();
}

bool WholeTextSelected(HWND box) {
    DWORD start = 1;
    DWORD end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start == 0 && end == WindowText(box).size();
}

// Runs an action while About is shown modally, and closes About after it.
void WhileAboutIsUp(const std::function<void()>& action) {
    std::thread watcher([&] {
        if (WaitUntil([] { return IsWindowVisible(About->Handle()) != 0; }))
            action();
        // About, disabled behind a message box the action opened, could not close.
        WaitUntil([] {
            for (HWND box : MessageBoxes())
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
            return MessageBoxes().empty();
        });
        PostMessageW(About->Handle(), WM_CLOSE, 0, 0);
    });
    ChooseMenu(Main->Oprogramu1);
    watcher.join();
}

} // namespace

TEST_CASE("While the error box is up Main and Help take no input; after it the active form is") {
    const TProgram program;
    ChooseMenu(Main->Npovda1);
    Main->Show();
    Type("M2", L"x");
    const auto box = CatchMessageBox([] { Click("Button1"); });
    REQUIRE(box);
    CHECK(!box->MainEnabled);
    CHECK(!box->HelpEnabled);
    CHECK(IsWindowEnabled(Main->Handle()));
    CHECK(IsWindowEnabled(Help->Handle()));
    CHECK(GetActiveWindow() == Main->Handle());
}

// Help minimising alone is a row of the windows table.
TEST_CASE("About minimises alone; Main's minimise box minimises the program") {
    const TProgram program;
    ChooseMenu(Main->Npovda1);

    bool aboutAlone = false;
    bool aboutBack = false;
    WhileAboutIsUp([&] {
        SendMessageW(About->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        aboutAlone = IsIconic(About->Handle()) && !IsIconic(Application->Handle()) &&
                     IsWindowVisible(Main->Handle()) && !IsWindowEnabled(Main->Handle());
        SendMessageW(About->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
        aboutBack = IsWindowVisible(About->Handle()) && !IsIconic(About->Handle());
    });
    CHECK(aboutAlone);
    CHECK(aboutBack);
    CHECK(IsWindowEnabled(Main->Handle()));

    SendMessageW(Main->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Application->ProcessMessages();
    CHECK(IsIconic(Application->Handle()));
    CHECK(!IsWindowVisible(Main->Handle()));
    CHECK(!IsWindowVisible(Help->Handle()));
}

TEST_CASE("Restored from the taskbar entry, the form that was active is again, its box selected") {
    const TProgram program;
    Type("S3", L"125");
    SetFocus(Control("S3"));
    SendMessageW(Main->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Application->ProcessMessages();
    REQUIRE(IsIconic(Application->Handle()));

    SendMessageW(Application->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    Application->ProcessMessages();
    CHECK(IsWindowVisible(Main->Handle()));
    CHECK(GetActiveWindow() == Main->Handle());
    CHECK(GetFocus() == Control("S3"));
    CHECK(WholeTextSelected(Control("S3")));

    // Reactivated after another form, Main selects its box's text as a dialog does.
    ChooseMenu(Main->Npovda1);
    REQUIRE(GetActiveWindow() == Help->Handle());
    SendMessageW(Control("S3"), EM_SETSEL, 1, 1);
    Main->Show();
    CHECK(GetFocus() == Control("S3"));
    CHECK(WholeTextSelected(Control("S3")));
}

TEST_CASE("Started minimised, the program restored from its taskbar entry takes typing in M1") {
    GUITHREADINFO seen{};
    seen.cbSize = sizeof(seen);
    bool restored = false;
    bool hidden = false;
    const DWORD thread = GetCurrentThreadId();
    std::thread watcher([&] {
        WaitUntil([] { return Application && IsIconic(Application->Handle()); });
        hidden = !IsWindowVisible(Main->Handle());
        PostMessageW(Application->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
        restored = WaitUntil([&] {
            return IsWindowVisible(Main->Handle()) && GetGUIThreadInfo(thread, &seen) &&
                   seen.hwndActive == Main->Handle() && seen.hwndFocus != nullptr;
        });
        PostMessageW(Main->Handle(), WM_CLOSE, 0, 0);
    });
    HWND m1 = nullptr;
    RunMain([&] {
        Application->Title = "Sumarel";
        Application->ShowCommand = scMinimizedNoActivate;
        Application->CreateForm(Main);
        Application->CreateForm(About);
        Application->CreateForm(Help);
        m1 = Control("M1");
        Application->Run();
    });
    watcher.join();
    CHECK(hidden);
    CHECK(restored);
    CHECK(seen.hwndFocus == m1);
}

TEST_CASE("The fonts ask for MS Sans Serif in the system's default character set") {
    const TProgram program;
    for (const std::string name :
         {"M1", "CheckBox1", "Button1", "RadioButton1", "CH", "GroupBox1"}) {
        CAPTURE(name);
        LOGFONTW font{};
        REQUIRE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Control(name), WM_GETFONT, 0, 0)),
                           sizeof(font), &font));
        CHECK(font.lfCharSet == DEFAULT_CHARSET);
        CHECK(std::wstring_view(font.lfFaceName) == L"MS Sans Serif");
    }
}

TEST_CASE("The JPEG kind is registered before main, and the logo is decoded through it") {
    for (const std::string extension : {"jpeg", "jpg", "JPG"}) {
        CAPTURE(extension);
        const TPictureKind* kind = FindPictureKind(extension);
        REQUIRE(kind);
        CHECK(kind->Description == "JPEG Image File");
        CHECK((kind->Decode == &DecodeJpegRows));
    }
    // The same kind, fed only the first half of every picture it is given.
    RegisterPictureKind(
        "jpg", "JPEG Image File",
        [](std::span<const unsigned char> data, TPixelOrder order, const TAllocateRows& allocate) {
            DecodeJpegRows(data.first(data.size() / 2), order, allocate);
        });
    int exitCode = -1;
    const auto box = CatchMessageBox([&] {
        exitCode = RunMain([] {
            Application->CreateForm(Main);
            Application->CreateForm(About);
        });
    });
    RegisterPictureKind("jpg", "JPEG Image File", &DecodeJpegRows);
    REQUIRE(box);
    CHECK(box->Text.find(L"JPEG") != std::wstring::npos);
    CHECK(exitCode == 1);
}

TEST_CASE("The arrow keys move the selection among the format buttons alone") {
    const TProgram program;
    SetFocus(Control("RadioButton1"));
    PressKey(VK_DOWN);
    CHECK(GetFocus() == Control("RadioButton2"));
    CHECK(Checked("RadioButton2"));
    PressKey(VK_DOWN);
    CHECK(GetFocus() == Control("RadioButton3"));
    PressKey(VK_DOWN);
    CHECK(GetFocus() == Control("RadioButton1"));
    CHECK(Checked("RadioButton1"));
    CHECK(!Checked("RadioButton3"));
    SetFocus(Control("CheckBox1"));
    PressKey(VK_DOWN);
    CHECK(GetFocus() == Control("CheckBox1"));
}

TEST_CASE("Commands posted to Main behind About do nothing") {
    const TProgram program;
    Type("M1", L"x");
    std::size_t boxes = 99;
    WhileAboutIsUp([&] {
        for (const char* button : {"Button1", "ClearForm", "ChckNic"})
            PostMessageW(Control(button), BM_CLICK, 0, 0);
        PostMessageW(Main->Handle(), WM_COMMAND, Main->Npovda1->Command(), 0);
        // Posted last, so it is handled after the clicks.
        PostMessageW(Control("S16"), WM_CHAR, L'7', 1);
        WaitUntil([] { return WindowText(Control("S16")) != L"0"; });
        boxes = MessageBoxes().size();
    });
    CHECK(boxes == 0);
    CHECK(WindowText(Control("M1")) == L"x");
    CHECK(SheetTicks() == std::string(16, '1'));
    CHECK(!IsWindowVisible(Help->Handle()));
}

namespace {

using TSteps = std::vector<std::pair<std::string, std::string>>;

// The windows table's steps, run in the test's thread or, while a modal form is up, in a
// watcher's: what they ask of the windows goes through messages and the GUI thread's state.
class TWindowSteps {
public:
    explicit TWindowSteps(TSteps steps)
        : FSteps(std::move(steps)) {}

    // The first failure, or nothing.
    std::string Run() { return Run(0, FSteps.size()); }

private:
    TSteps FSteps;
    DWORD FThread = GetCurrentThreadId();

    static TForm* FormNamed(const std::string& name) {
        for (TForm* form :
             {static_cast<TForm*>(Main), static_cast<TForm*>(Help), static_cast<TForm*>(About)})
            if (form->Name() == name)
                return form;
        return nullptr;
    }

    GUITHREADINFO GuiState() const {
        GUITHREADINFO state{};
        state.cbSize = sizeof(state);
        GetGUIThreadInfo(FThread, &state);
        return state;
    }

    // Waits a little for a check to hold: posted keys and a refused maximise are handled after
    // the step that sent them.
    bool Eventually(const std::function<bool()>& holds) const {
        for (auto end = std::chrono::steady_clock::now() + 2s;; std::this_thread::sleep_for(10ms)) {
            if (GetCurrentThreadId() == FThread)
                Application->ProcessMessages();
            if (holds())
                return true;
            if (std::chrono::steady_clock::now() > end)
                return false;
        }
    }

    static std::string FormsWhere(const std::function<bool(HWND)>& holds) {
        std::string forms;
        for (const char* name : {"Main", "Help", "About"})
            if (HWND form = FormNamed(name)->Handle(); IsWindowVisible(form) && holds(form))
                forms += (forms.empty() ? "" : " ") + std::string(name);
        return forms;
    }

    std::string MenuState() const {
        const GUITHREADINFO state = GuiState();
        if (state.flags & GUI_INMENUMODE) {
            HMENU bar = GetMenu(Main->Handle());
            for (int i = 0; i < GetMenuItemCount(bar); ++i) {
                MENUITEMINFOW title{};
                title.cbSize = sizeof(title);
                title.fMask = MIIM_STATE;
                GetMenuItemInfoW(bar, i, TRUE, &title);
                if (!(title.fState & MFS_HILITE))
                    continue;
                HMENU menu = GetSubMenu(bar, i);
                for (int j = 0; j < GetMenuItemCount(menu); ++j) {
                    MENUITEMINFOW item{};
                    item.cbSize = sizeof(item);
                    item.fMask = MIIM_STATE;
                    GetMenuItemInfoW(menu, j, TRUE, &item);
                    if (item.fState & MFS_HILITE)
                        return "item " + MenuString(menu, j);
                }
                return "menu " + MenuString(bar, i);
            }
        }
        const TControl* focused = TControl::FromHandle(state.hwndFocus);
        return "focus " + (focused ? focused->Name() : std::string());
    }

    static std::string MenuString(HMENU menu, int position) {
        wchar_t text[64]{};
        GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
        std::wstring caption = text;
        std::erase(caption, L'&');
        return Narrow(caption);
    }

    static UINT CommandOf(const std::string& menuCaption, const std::string& command) {
        HMENU bar = GetMenu(Main->Handle());
        for (int i = 0; i < GetMenuItemCount(bar); ++i)
            if (MenuString(bar, i) == menuCaption)
                for (int j = 0; j < GetMenuItemCount(GetSubMenu(bar, i)); ++j)
                    if (MenuString(GetSubMenu(bar, i), j) == command)
                        return GetMenuItemID(GetSubMenu(bar, i), j);
        return 0;
    }

    std::string See(const std::vector<std::string>& words) const {
        const std::string& what = words.at(0);
        std::string rest;
        for (std::size_t i = 1; i < words.size(); ++i)
            rest += (i > 1 ? " " : "") + words[i];
        std::string seen;
        const auto expect = [&](const std::function<std::string()>& state) {
            return Eventually([&] { return (seen = state()) == rest; })
                       ? std::string()
                       : "expected " + rest + ", saw " + seen;
        };
        if (what == "windows")
            return expect([] { return FormsWhere([](HWND) { return true; }); });
        if (what == "maximised")
            return expect([] { return FormsWhere([](HWND form) { return IsZoomed(form) != 0; }); });
        if (what == "minimised")
            return expect([] { return FormsWhere([](HWND form) { return IsIconic(form) != 0; }); });
        if (what == "active")
            return expect([&] {
                const TForm* form = nullptr;
                for (const char* name : {"Main", "Help", "About"})
                    if (FormNamed(name)->Handle() == GuiState().hwndActive)
                        form = FormNamed(name);
                return form ? form->Name() : std::string();
            });
        if (what == "modal")
            return expect([&] {
                HWND modal = FormNamed(rest)->Handle();
                for (const char* name : {"Main", "Help", "About"})
                    if (HWND form = FormNamed(name)->Handle();
                        IsWindowVisible(form) && (IsWindowEnabled(form) != 0) != (form == modal))
                        return "input to " + std::string(name);
                return IsWindowVisible(modal) ? rest : "no " + rest;
            });
        if (what == "box")
            return expect(
                [&] { return words.at(1) + " " + Narrow(WindowText(Control(words.at(1)))); });
        if (what == "focus" || what == "menu" || what == "item") {
            rest = what + " " + rest;
            return expect([&] { return MenuState(); });
        }
        return "no check " + what;
    }

    // A step; its index in FSteps, so that a modal form it brings can run the steps after it.
    std::string Do(const std::vector<std::string>& words, std::size_t& index) {
        const std::string& what = words.at(0);
        const std::string form = words.size() > 1 ? words[1] : "";
        if (what == "menu") {
            const auto arrow = std::find(words.begin(), words.end(), ">");
            const auto join = [](auto from, auto to) {
                std::string joined;
                for (auto word = from; word != to; ++word)
                    joined += (word == from ? "" : " ") + *word;
                return joined;
            };
            const UINT command =
                CommandOf(join(words.begin() + 1, arrow), join(arrow + 1, words.end()));
            if (!command)
                return "no command " + join(words.begin() + 1, words.end());
            return WatchingForModal(
                [command] { SendMessageW(Main->Handle(), WM_COMMAND, command, 0); }, index);
        }
        if (what == "type")
            Type(form, Widen(words.size() > 2 ? words[2] : ""));
        else if (what == "click")
            Click(form);
        else if (what == "press")
            return Press(form, index);
        else if (what == "activate")
            SetForegroundWindow(FormNamed(form)->Handle());
        else if (what == "close")
            PostMessageW(FormNamed(form)->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (what == "minimise")
            SendMessageW(FormNamed(form)->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        else if (what == "restore")
            SendMessageW(FormNamed(form)->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
        else if (what == "maximise") {
            // The window manager's request, then another program's.
            SendMessageW(FormNamed(form)->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            ShowWindow(FormNamed(form)->Handle(), SW_MAXIMIZE);
        } else if (what == "start" && form == "maximised")
            FormNamed(words.at(2))->ShowMaximized();
        else
            return "no step " + what;
        if (GetCurrentThreadId() == FThread)
            Application->ProcessMessages();
        return {};
    }

    // Posts the key as the keyboard sends it: F10 and Alt, which open the menu bar, as system
    // keys. In the test's thread a key that opens the menu bar starts the system's menu loop,
    // which runs the steps after it.
    std::string Press(const std::string& key, std::size_t& index) {
        static const std::map<std::string, WORD> keys{
            {"F10", VK_F10},   {"Alt", VK_MENU},   {"Left", VK_LEFT},   {"Right", VK_RIGHT},
            {"Down", VK_DOWN}, {"Esc", VK_ESCAPE}, {"Enter", VK_RETURN}};
        const auto found = keys.find(key);
        if (found == keys.end())
            return "no key " + key;
        const bool system = found->second == VK_F10 || found->second == VK_MENU;
        const LPARAM alt = found->second == VK_MENU ? 0x20000000 : 0;
        const auto post = [&] {
            const GUITHREADINFO state = GuiState();
            HWND target = state.hwndFocus ? state.hwndFocus : state.hwndActive;
            PostMessageW(target, system ? WM_SYSKEYDOWN : WM_KEYDOWN, found->second, alt | 1);
            PostMessageW(target, system ? WM_SYSKEYUP : WM_KEYUP, found->second, 0xC0000001);
        };
        if (GetCurrentThreadId() != FThread) {
            post();
            return {};
        }
        return WatchingForModal(post, index);
    }

    // Runs the action; when it brings About or the system's menu loop, which run until they
    // end, runs the steps after it in a watcher meanwhile: About's up to its close, which the
    // watcher makes, the menu loop's to the row's end, after which any menu still open is left.
    std::string WatchingForModal(const std::function<void()>& action, std::size_t& index) {
        std::atomic<bool> done = false;
        std::string failure;
        std::size_t next = index;
        std::thread watcher([&] {
            const auto inMenu = [this] { return (GuiState().flags & GUI_INMENUMODE) != 0; };
            WaitUntil([&] { return done || IsWindowVisible(About->Handle()) || inMenu(); });
            if (done)
                return;
            if (inMenu()) {
                failure = Run(index + 1, FSteps.size());
                next = FSteps.size();
                WaitUntil([&] {
                    if (inMenu())
                        PostMessageW(GuiState().hwndActive, WM_KEYDOWN, VK_ESCAPE, 1);
                    return !inMenu();
                });
                return;
            }
            std::size_t close = index + 1;
            while (close < FSteps.size() && FSteps[close].second != "close About")
                ++close;
            failure = Run(index + 1, close);
            next = close;
            // Closed last even after a failure, so that the test goes on.
            WaitUntil([] {
                for (HWND box : MessageBoxes())
                    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
                return MessageBoxes().empty();
            });
            PostMessageW(About->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        });
        action();
        Application->ProcessMessages();
        done = true;
        watcher.join();
        index = next;
        return failure;
    }

    std::string Run(std::size_t first, std::size_t end) {
        for (std::size_t i = first; i < end; ++i) {
            const std::string step = FSteps[i].first + " " + FSteps[i].second;
            const std::vector<std::string> words = Words(Unescaped(FSteps[i].second));
            const std::string failure = FSteps[i].first == "see" ? See(words) : Do(words, i);
            if (!failure.empty())
                return step + ": " + failure;
        }
        return {};
    }
};

} // namespace

TEST_CASE("The windows' rows: Help, About, the menu bar and the window manager's requests") {
    RunRows("windows", [](const TBehaviourRow& row) {
        TSteps steps;
        for (const auto& line : row.Lines)
            if (line.first == "do" || line.first == "see")
                steps.push_back(line);
        const std::string failure = TWindowSteps(steps).Run();
        CHECK_MESSAGE(failure.empty(), failure);
    });
}
