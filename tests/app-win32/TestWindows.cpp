/*
 * Drives Main, Help and About through window messages and checks what they show: places, tab
 * order, fonts, colours, accessible names, message boxes, minimising and exit codes. Most cases
 * create a TProgram in the test's own process and read the windows through its global forms. The
 * RunMain cases let the program code create the forms itself, and the TSumarelProcess cases work
 * by window handles alone. Where a modal form or the message loop holds the test's thread, a
 * watcher thread acts instead, and it is joined before the values it wrote are read.
 */
#include "Exception.h"
#include "LayoutTable.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "Program.h"
#include "Programs.h"
#include "Sheet.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "platform/Application.h"
#include "platform/JpegDecoder.h"
#include "platform/PictureKinds.h"
#include "platform/win32/Graphics.h"

#include <cstdlib>
#include <doctest/doctest.h>
#include <functional>
#include <oleacc.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The three windows of the Windows build as a user meets them, driven only through the messages
// any other program could send: WM_SETTEXT and WM_GETTEXT, BM_CLICK, BM_GETCHECK, the keys, and
// WM_COMMAND for the menu. The error box is the system's, read from its own windows.

namespace {

// Edges may coincide: a box whose right edge equals the work area's right edge still counts as
// inside.
bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The text without the line breaks and directional isolates that the box adds.
std::wstring Plain(std::wstring text) {
    // Line breaks that belong to the message itself go too, so both sides of a comparison have to
    // pass through here.
    std::erase_if(text, [](wchar_t c) { return c == L'\n' || c == L'\u2068' || c == L'\u2069'; });
    return text;
}

// Runs the program main on a command line as the program file's own, with this start-up and
// loop in place of the program's; its exit code.
int RunMain(const std::function<void()>& program) {
    // A writable array, because argv holds char* and a string literal does not convert to that.
    // The list ends with a null pointer, as main's own does.
    char name[] = "sumarel";
    char* argv[] = {name, nullptr};
    return RunProgram(argv, program);
}

// The key is posted, not sent: a sent message goes straight to the control's window procedure,
// past the message loop that turns Tab into a move of the focus. ProcessMessages then runs that
// loop, so the focus has moved by the time this returns.
void PressTab() {
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, VK_TAB, 1);
    // For a key release, bits 30 and 31 are set (the key was down, and is now going up) and the
    // low word is the repeat count, 1.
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
    // The window rectangle takes in the title bar and borders, so 649 by 576 is the outer size and
    // not the client area.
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
    // One character for each track, so sixteen ones mean that every track starts ticked.
    CHECK(SheetTicks() == std::string(16, '1'));
    CHECK(Checked("RadioButton1"));
    for (const auto& [name, text] : ReadBoxes())
        CHECK(text == L"0");
}

TEST_CASE("A long message is fitted to the work area, and the box keeps its text") {
    struct TRow {
        std::string Rule;
        std::wstring Message;
    };
    // Each row strains the fitting in another way: one word with nowhere to break, too many lines,
    // tabs that widen when drawn, wide glyphs, and words that can wrap only at the blanks.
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
        // A new program for each row, so that no row starts from the state the one before it left.
        const TProgram program;
        const auto box = CatchMessageBox([&] {
            // The exception carries the message without its final full stop, while the checks
            // below expect the box's text to end with one.
            Application->ShowException(
                EConvertError(Narrow(row.Message.substr(0, row.Message.size() - 1))));
        });
        REQUIRE(box);
        CHECK(Contains(box->WorkArea, box->Frame));
        CHECK(Contains(box->WorkArea, box->Ok));
        const std::wstring plain = Plain(box->Text);
        // Only the two ends are compared, since the middle may be left out to fit. The fixed
        // ending from the closing quote on is 31 characters, so the last 40 also cover nine
        // characters of the typed text.
        CHECK(plain.starts_with(Plain(row.Message.substr(0, 20))));
        CHECK(plain.ends_with(Plain(row.Message.substr(row.Message.size() - 40))));
    }
}

TEST_CASE("Tab walks the designed order, selects a box's text, and stops at the selected format") {
    // Run with two different formats, because the tab stop among the radio buttons has to follow
    // the selection and not stay on the first button.
    for (const std::string format : {"RadioButton1", "RadioButton3"}) {
        CAPTURE(format);
        const TProgram program;
        Click(format);
        Type("M1", L"12");
        SetFocus(Control("S16"));
        // The expected ring, starting at M1: the 32 track boxes take indexes 0 to 31, so S16 is 31
        // and Button1 is 32. Of the radio buttons only the selected one is listed, and M1 stands
        // again at the end, where the ring closes.
        std::vector<std::string> order;
        for (int track = 1; track <= TrackCount; ++track)
            order.insert(order.end(), {"M" + std::to_string(track), "S" + std::to_string(track)});
        order.insert(order.end(), {"Button1", "CM", "CS", "CH", format});
        for (int track = 1; track <= TrackCount; ++track)
            order.push_back("CheckBox" + std::to_string(track));
        order.insert(order.end(), {"ChckAll", "ChckNic", "ClearForm", "Button2", "M1"});

        // The focus is on S16, index 31, so the first Tab must reach index 32. This loop runs
        // through the end of the list and leaves the focus on M1.
        for (const std::string& name : std::vector(order.begin() + 32, order.end())) {
            CAPTURE(name);
            PressTab();
            REQUIRE(GetFocus() == Control(name));
        }
        // Both start at values the check would refuse, so an unanswered message cannot pass. With
        // "12" in M1 a full selection reads 0 to 2.
        DWORD start = 1;
        DWORD end = 0;
        SendMessageW(Control("M1"), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        CHECK(start == 0);
        CHECK(end == 2);
        // M1 already has the focus, so the walk goes on from index 1, which is S1, to S16 at 31.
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
    // An edit control's default limit is 32,767 characters, so a figure above a million shows that
    // it was raised.
    CHECK(SendMessageW(Control("M1"), EM_GETLIMITTEXT, 0, 0) > 1000000);

    SetWindowPos(Main->Handle(), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    SCROLLINFO bar{sizeof(bar), SIF_ALL, 0, 0, 0, 0, 0};
    REQUIRE(GetScrollInfo(Main->Handle(), SB_VERT, &bar));
    // The range's upper end is inclusive and its lower end is 0, so it spans nMax + 1 positions.
    // There is something to scroll only if that exceeds one page.
    CHECK(bar.nMax + 1 > static_cast<int>(bar.nPage));
    RECT before;
    GetWindowRect(Control("CH"), &before);
    SendMessageW(Main->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
    RECT after;
    GetWindowRect(Control("CH"), &after);
    // One page down moves the controls up by the page's height: with a page of 140, a box at 480
    // goes to 340. This needs at least a full page of hidden form below, which a window 200 high
    // leaves of a form designed 576 high.
    CHECK(after.top == before.top - static_cast<int>(bar.nPage));

    // Back at the designed size nothing is left to scroll, so the earlier offset has to be gone
    // and M1 must stand at its designed 112, 88 in the client area.
    SetWindowPos(Main->Handle(), nullptr, 0, 0, 649, 576, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(Control("M1"), &after);
    POINT client{after.left, after.top};
    ScreenToClient(Main->Handle(), &client);
    CHECK(client.x == 112);
    CHECK(client.y == 88);
}

namespace {

// The DPI the test runs at: the one its ctest entry set in the Wine prefix, else 96.
UINT TestDpi() {
    // An unset variable gives a null pointer and so 96. A value that does not start with a number
    // makes stoi throw, which fails the test instead of running it at a wrong DPI.
    const char* dpi = std::getenv("SUMAREL_TEST_DPI");
    return dpi ? static_cast<UINT>(std::stoi(dpi)) : 96;
}

LOGFONTW FontOf(HWND control) {
    // Zeroed first: if the control answers WM_GETFONT with null, GetObjectW fills in nothing, and
    // the comparisons see zeros and an empty face name instead of leftover memory.
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font),
               &font);
    return font;
}

// The room a control leaves its caption: a push button its face within the frame, a check box or
// radio button what lies right of its glyph, a group box its top edge beyond the corners.
int CaptionRoom(HWND control, UINT dpi) {
    const int width = BoundsInParent(control).right - BoundsInParent(control).left;
    // The mask strips the other style bits, such as those for visibility and tab stops, which
    // would keep the value from matching any case.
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

// The colours the layer gives a control, as Main answers the control's WM_CTLCOLOR* message:
// the text's and the ground's, each nothing where the layer leaves the system's.
std::pair<std::optional<COLORREF>, std::optional<COLORREF>> ColorsOf(HWND control) {
    // A class name longer than 15 characters is cut to fit, which cannot make it equal to "Button"
    // or "Edit".
    wchar_t windowClass[16]{};
    GetClassNameW(control, windowClass, 16);
    const bool pushButton = std::wstring_view(windowClass) == L"Button" &&
                            (GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON;
    const UINT message = std::wstring_view(windowClass) == L"Edit" ? WM_CTLCOLOREDIT
                         : pushButton                              ? WM_CTLCOLORBTN
                                                                   : WM_CTLCOLORSTATIC;
    // Colours no layout uses, to tell what the answer set.
    constexpr COLORREF untouched = RGB(1, 2, 3);
    // Nothing is drawn. The memory context only carries the two colours into the message and back
    // out, and the brush that the answer returns is ignored.
    HDC context = CreateCompatibleDC(nullptr);
    SetTextColor(context, untouched);
    SetBkColor(context, untouched);
    // Sent, not posted, so that the answer is complete before the colours are read and the context
    // is deleted.
    SendMessageW(Main->Handle(), message, reinterpret_cast<WPARAM>(context),
                 reinterpret_cast<LPARAM>(control));
    const COLORREF text = GetTextColor(context);
    const COLORREF ground = GetBkColor(context);
    DeleteDC(context);
    // A colour that still has its starting value was not set by the answer, and it is reported as
    // nothing.
    return {text == untouched ? std::nullopt : std::optional(text),
            ground == untouched ? std::nullopt : std::optional(ground)};
}

// Every control of Main at its designed place and size scaled to the DPI, in its font at the
// scaled height and its colours, with no caption cut: the rows of the layout table, each counted.
void CheckMainLayout(UINT dpi) {
    // Counts the rows in which every expectation held. Compared at the end with the table's own
    // count, it also catches rows the loop never reached.
    std::size_t checked = 0;
    for (const TDesignedControl& design : DesignedLayout("Z:")) {
        CAPTURE(design.Row->Title());
        if (const std::string why = design.Row->NotRunOn("win32"); !why.empty())
            continue;
        HWND control = Control(design.Name);
        const RECT bounds = BoundsInParent(control);
        bool holds = true;
        // Reports a mismatch without stopping, so one run shows everything that is off in a row,
        // and clears holds so that the row is not counted.
        const auto expect = [&holds](const char* what, const auto& expected, const auto& seen) {
            CHECK_MESSAGE(seen == expected, std::string(what)
                                                << ": expected " << expected << ", saw " << seen);
            holds = holds && seen == expected;
        };
        expect("left", Scaled(design.MainLeft, dpi), bounds.left);
        expect("top", Scaled(design.MainTop, dpi), bounds.top);
        const LOGFONTW font = FontOf(control);
        // Negative, because a negative lfHeight gives the height of the characters, while a
        // positive one would give that of the whole cell.
        expect("font height", -Scaled(design.FontHeight, dpi), font.lfHeight);
        expect("bold", design.Bold, font.lfWeight == FW_BOLD);
        // The expected value is itself a condition: at 96 DPI the face must be MS Sans Serif, and
        // at any other DPI it must be a different one.
        expect("MS Sans Serif", dpi == 96, std::wstring_view(font.lfFaceName) == L"MS Sans Serif");
        const SIZE text = TextExtent(control);
        wchar_t windowClass[16]{};
        GetClassNameW(control, windowClass, 16);
        if (design.Width == 0) {
            // A text sized to itself.
            expect("width of the text", text.cx, bounds.right - bounds.left);
        } else {
            expect("width", Scaled(design.Width, dpi), bounds.right - bounds.left);
            expect("height", Scaled(design.Height, dpi), bounds.bottom - bounds.top);
            if (std::wstring_view(windowClass) == L"Button") {
                expect("caption fits across", true, text.cx <= CaptionRoom(control, dpi));
                expect("caption fits down", true, text.cy <= bounds.bottom - bounds.top);
            }
        }
        // The system's button text, which Main leaves to the system, or the layer's colour.
        const COLORREF buttonText = GetSysColor(COLOR_BTNTEXT);
        const auto [textColor, groundColor] = ColorsOf(control);
        // A colour the layer did not set is taken as the system's button text, so a row designed
        // with the system colour passes whether the layer says nothing or sets that same colour.
        if (design.Text)
            expect("text colour", design.Text->System ? buttonText : ToColorRef(design.Text->Color),
                   textColor.value_or(buttonText));
        if (design.Ground)
            expect("ground colour", ToColorRef(design.Ground->Color), groundColor.value_or(0));
        checked += holds;
    }
    // Taken from the table file and not from the loop, so that a row wrongly skipped above shows
    // as a difference.
    const std::size_t expected = RowsRunOn(BehaviourTableFile("layout", "Z:"), "win32");
    MESSAGE("layout: " << checked << " rows checked of the " << expected << " that Windows checks");
    CHECK(checked == expected);
}

} // namespace

TEST_CASE("DPI: Main is laid out at the system's DPI, its client area and controls scaled") {
    const TProgram program;
    const UINT dpi = TestDpi();
    REQUIRE(GetDpiForWindow(Main->Handle()) == dpi);
    // Adjusting an empty rectangle leaves the thickness of the frame and menu bar alone, with left
    // and top negative. If the borders add up to 16 at 96 DPI, the designed client width is 649 -
    // 16 = 633, and that is what gets scaled.
    RECT frame{};
    AdjustWindowRectExForDpi(&frame, GetWindowLongPtrW(Main->Handle(), GWL_STYLE), TRUE,
                             GetWindowLongPtrW(Main->Handle(), GWL_EXSTYLE), 96);
    RECT client;
    GetClientRect(Main->Handle(), &client);
    // One pixel of difference is allowed for rounding.
    CHECK(std::abs(client.right - Scaled(649 - (frame.right - frame.left), dpi)) <= 1);
    CHECK(std::abs(client.bottom - Scaled(576 - (frame.bottom - frame.top), dpi)) <= 1);
    RECT outer;
    GetWindowRect(Main->Handle(), &outer);
    // The position is not scaled: the window opens at the same 192, 124 at every DPI.
    CHECK(outer.left == 192);
    CHECK(outer.top == 124);
    const LONG_PTR style = GetWindowLongPtrW(Main->Handle(), GWL_STYLE);
    // Scroll bars here would mean that the scaled client area is too small for the scaled
    // controls.
    CHECK((style & WS_VSCROLL) == 0);
    CHECK((style & WS_HSCROLL) == 0);
    CheckMainLayout(dpi);
    // The logo, 150 pixels square at 96 DPI, is scaled with Help and About.
    for (const TForm* form : {static_cast<TForm*>(Help), static_cast<TForm*>(About)}) {
        CAPTURE(form->Name());
        HWND logo = nullptr;
        // Walks the form's direct children and stops at the first one named Image1. The handle
        // stays null if there is none, which the REQUIRE below turns into a failure.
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

// Takes over the string and frees it, so the caller must not use the BSTR afterwards. A null BSTR
// gives an empty text, and SysFreeString accepts null.
std::wstring TakeString(BSTR text) {
    std::wstring taken = text ? std::wstring(text, SysStringLen(text)) : L"";
    SysFreeString(text);
    return taken;
}

TAccessibleReading ReadAccessible(HWND control) {
    IAccessible* object = nullptr;
    // The object is used on every line below, so a failure here has to end the test case and not
    // merely be noted.
    REQUIRE(AccessibleObjectFromWindow(control, OBJID_CLIENT, __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&object)) == S_OK);
    VARIANT self{};
    self.vt = VT_I4;
    // Asks about the object itself and not about one of its numbered children.
    self.lVal = CHILDID_SELF;
    TAccessibleReading reading;
    BSTR text = nullptr;
    CHECK(object->get_accName(self, &text) == S_OK);
    reading.Name = TakeString(text);
    VARIANT role{};
    CHECK(object->get_accRole(self, &role) == S_OK);
    // A role may also come back as a string, in which case lVal means nothing. The -1 matches no
    // role constant.
    reading.Role = role.vt == VT_I4 ? role.lVal : -1;
    // The string read for the name is already freed, so the pointer is cleared before it is used
    // again.
    text = nullptr;
    // Not every control has a value to give, so a refusal is no failure here and leaves Value
    // empty.
    if (object->get_accValue(self, &text) == S_OK)
        reading.Value = TakeString(text);
    object->Release();
    return reading;
}

} // namespace

TEST_CASE("Screen readers read each box by its own name, with its role and text") {
    // Declared before the program and so destroyed after it, which keeps it in place for as long
    // as the windows exist.
    const TComScope com;
    const TProgram program;
    Type("M7", L"42");
    for (const std::string& box : SheetBoxNames()) {
        CAPTURE(box);
        const bool result = box.starts_with('C');
        // The test for a final H comes first, and the order of the rest matters little: M7 and CM
        // give "min", S7 and CS give "sec". So S7 must read "Track 7 sec" and CH "Celková délka
        // hod".
        const std::string unit = box.ends_with('H')                           ? "hod"
                                 : box.starts_with('M') || box.ends_with('M') ? "min"
                                                                              : "sec";
        const std::wstring name = result ? L"Celková délka " + Widen(unit)
                                         : L"Track " + Widen(box.substr(1)) + L" " + Widen(unit);
        const TAccessibleReading reading = ReadAccessible(Control(box));
        CHECK(Narrow(reading.Name) == Narrow(name));
        CHECK(reading.Role == ROLE_SYSTEM_TEXT);
        // Only M7 was typed into. The total boxes stay at 0 as well, because nothing here clicks
        // Button1.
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
    // Starts at a value that neither success nor a failed start-up gives, so a main that never
    // returned a code cannot pass.
    int exitCode = -1;
    const auto box = CatchMessageBox([&] {
        exitCode = RunMain([] {
            InitializeProgram();
            // Posted before the loop runs: the command waits in the thread's queue until Run takes
            // it out. A last argument of 0 marks a command that comes from no control.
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
            // The exception comes when a form already exists but the message loop has not begun,
            // so the failure is handled with the program half started.
            Application->CreateForm(Main);
            throw std::runtime_error("no room");
        });
    });
    REQUIRE(box);
    CHECK(box->Caption == L"Application Error");
    CHECK(box->Owner == nullptr);
    // The module named is the executable that is running, which is this test and not the program
    // file.
    CHECK(box->Text.starts_with(L"Exception std::runtime_error in module test_windows.exe at "));
    CHECK(box->Text.ends_with(L".\nno room"));
    CHECK(exitCode == 1);
}

namespace {

// The child of Main at this place in its client area.
HWND ChildAt(HWND main, POINT place) {
    // Goes by position because the window may belong to another process, where the global forms
    // cannot be used. Only direct children are looked at, and the top left corner must match to
    // the pixel. FAIL ends the test case, so the return after it is not reached.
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
    // The value is no address the program handed out, so code that followed it as a pointer would
    // most likely fault.
    SetWindowLongPtrW(foreign, GWLP_USERDATA, 0x7E57DA7A);
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), reinterpret_cast<LPARAM>(foreign));
    PostMessageW(main, WM_CTLCOLORSTATIC, 0, reinterpret_cast<LPARAM>(foreign));
    // The same data written into the program's own windows.
    SetWindowLongPtrW(main, GWLP_USERDATA, 0x7E57DA7A);
    SetWindowLongPtrW(total, GWLP_USERDATA, 0x7E57DA7A);
    // Shows that the write into the other process's window took effect, without which the checks
    // below would prove nothing.
    CHECK(GetWindowLongPtrW(total, GWLP_USERDATA) == 0x7E57DA7A);
    // Forces a repaint, so that the windows handle messages while the changed data is in place.
    InvalidateRect(main, nullptr, TRUE);
    CHECK(program.Answers());

    // The sheet still works.
    const std::wstring minutes = L"2";
    // The system copies the text of WM_SETTEXT into the other process, so a pointer from this one
    // may be passed. The place is that of M1.
    SendMessageW(ChildAt(main, POINT{112, 88}), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(minutes.c_str()));
    PostMessageW(total, BM_CLICK, 0, 0);
    HWND cm = ChildAt(main, POINT{280, 456});
    // The click is only posted, so the total appears some time later and has to be waited for. Two
    // minutes in M1 and 0 in the rest give 2 in CM.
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
        // Read before the key is posted, for otherwise the change could already have happened and
        // the wait would never see one. Each call types one more 7, so the function can be used
        // again.
        const std::wstring before = WindowText(s16);
        PostMessageW(s16, WM_CHAR, L'7', 1);
        return WaitUntil([&] { return WindowText(s16) != before; });
    };

    HWND total = program.Child(L"Celková délka");
    HWND track1 = program.Child(L"Track 1");
    REQUIRE(total);
    REQUIRE(track1);
    // The x in M1 makes the first click open the error box. The other 49 are still queued behind
    // it and must not open more.
    for (int click = 0; click < 50; ++click)
        PostMessageW(total, BM_CLICK, 0, 0);
    REQUIRE(WaitUntil([&] { return !MessageBoxes(program.Id()).empty(); }));
    // Had these clicks worked, the first would have cleared the x from M1 and the second would
    // have unticked Track 1, which is what the checks below look at.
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

    // Closes every box found, so that a failed count above does not leave one open and block the
    // rest of the test.
    for (HWND box : boxes)
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    // By now the loop has gone past everything queued before this key, so a click held back until
    // the box closed would have shown its own box.
    REQUIRE(afterPosted());
    CHECK(MessageBoxes(program.Id()).empty());
    CHECK(IsWindowEnabled(program.Main()));
    CHECK(program.Close() == 0);
}

namespace {

// GetFocus sees only the calling thread's focus, so this must run on the thread that owns the
// windows, with the control to be tested already focused.
void PressKey(WORD key) {
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
    Application->ProcessMessages();
}

// The text's length is the expected end: "125" needs 0 to 3. An empty box counts as wholly
// selected, since 0 to 0 covers it.
bool WholeTextSelected(HWND box) {
    DWORD start = 1;
    DWORD end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start == 0 && end == WindowText(box).size();
}

// Runs an action while About is shown modally, and closes About after it.
void WhileAboutIsUp(const std::function<void()>& action) {
    // ChooseMenu does not return while About is up, so the action has to run on this second
    // thread. If About never appears the action is skipped, and the caller's variables keep their
    // starting values.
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
        // Posted even when the waits above gave up, because ChooseMenu returns only once About has
        // closed.
        PostMessageW(About->Handle(), WM_CLOSE, 0, 0);
    });
    ChooseMenu(Main->Oprogramu1);
    watcher.join();
}

} // namespace

TEST_CASE("While the error box is up Main and Help take no input; after it the active form is") {
    const TProgram program;
    ChooseMenu(Main->Npovda1);
    // Help became active when it opened. Showing Main again makes it the active form, which the
    // last check expects to find restored after the box.
    Main->Show();
    Type("M2", L"x");
    const auto box = CatchMessageBox([] { Click("Button1"); });
    REQUIRE(box);
    // These two were recorded while the box was up. The IsWindowEnabled calls below ask again
    // after it has closed.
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
        // SendMessageW from the watcher waits until the window's own thread has handled the
        // command, so the state can be read on the next line.
        SendMessageW(About->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        // Main stays visible but disabled, because About is still modal while it is minimised.
        aboutAlone = IsIconic(About->Handle()) && !IsIconic(Application->Handle()) &&
                     IsWindowVisible(Main->Handle()) && !IsWindowEnabled(Main->Handle());
        SendMessageW(About->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
        aboutBack = IsWindowVisible(About->Handle()) && !IsIconic(About->Handle());
    });
    CHECK(aboutAlone);
    CHECK(aboutBack);
    CHECK(IsWindowEnabled(Main->Handle()));

    // Minimising Main passes to the application's window: that one becomes the icon, while Main
    // and Help are hidden and not minimised themselves.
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
    // Reduces the selection to a caret after the first character, so that a full selection
    // afterwards can only come from the reactivation.
    SendMessageW(Control("S3"), EM_SETSEL, 1, 1);
    Main->Show();
    CHECK(GetFocus() == Control("S3"));
    CHECK(WholeTextSelected(Control("S3")));
}

TEST_CASE("Started minimised, the program restored from its taskbar entry takes typing in M1") {
    GUITHREADINFO seen{};
    // GetGUIThreadInfo fails unless the structure's size is filled in beforehand.
    seen.cbSize = sizeof(seen);
    bool restored = false;
    bool hidden = false;
    const DWORD thread = GetCurrentThreadId();
    std::thread watcher([&] {
        // The watcher starts before the program does, so Application may still be null and is
        // tested first.
        WaitUntil([] { return Application && IsIconic(Application->Handle()); });
        hidden = !IsWindowVisible(Main->Handle());
        PostMessageW(Application->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
        // GetFocus and GetActiveWindow would answer for the watcher's own thread, so the main
        // thread is asked about by its id. The focus may arrive after the activation, hence the
        // wait for both.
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
        // Kept now, because Main is gone once RunMain returns and the control could no longer be
        // looked up. Afterwards only the handle's value is compared.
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
        // GetObjectW gives what the font was created with and not the face the system chose for
        // it, so the result does not depend on the fonts installed.
        CHECK(font.lfCharSet == DEFAULT_CHARSET);
        CHECK(std::wstring_view(font.lfFaceName) == L"MS Sans Serif");
    }
}

TEST_CASE("The JPEG kind is registered before main, and the logo is decoded through it") {
    // The capital spelling shows that the lookup ignores case.
    for (const std::string extension : {"jpeg", "jpg", "JPG"}) {
        CAPTURE(extension);
        const TPictureKind* kind = FindPictureKind(extension);
        REQUIRE(kind);
        CHECK(kind->Description == "JPEG Image File");
        // The inner parentheses hand doctest a finished bool, so that it does not take the
        // comparison apart and try to print function pointers.
        CHECK((kind->Decode == &DecodeJpegRows));
    }
    // The same kind, fed only the first half of every picture it is given.
    RegisterPictureKind(
        "jpg", "JPEG Image File",
        [](std::span<const unsigned char> data, TPixelOrder order, const TAllocateRows& allocate) {
            // Half of the bytes, rounded down, so the picture breaks off in the middle and the
            // decoder has to report an error.
            DecodeJpegRows(data.first(data.size() / 2), order, allocate);
        });
    int exitCode = -1;
    const auto box = CatchMessageBox([&] {
        exitCode = RunMain([] {
            Application->CreateForm(Main);
            Application->CreateForm(About);
        });
    });
    // Put back before the first REQUIRE, which leaves the test case when it fails. Otherwise the
    // halving decoder would stay registered for the cases that run later.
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
    // From the last button the selection wraps round to the first.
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
    // A count the check refuses, so the test cannot pass if the action never ran.
    std::size_t boxes = 99;
    WhileAboutIsUp([&] {
        // Each click would leave a trace: Button1 an error box because of the x in M1, ClearForm
        // an emptied M1, and ChckNic cleared ticks.
        for (const char* button : {"Button1", "ClearForm", "ChckNic"})
            PostMessageW(Control(button), BM_CLICK, 0, 0);
        PostMessageW(Main->Handle(), WM_COMMAND, Main->Npovda1->Command(), 0);
        // Posted last, so it is handled after the clicks.
        PostMessageW(Control("S16"), WM_CHAR, L'7', 1);
        // Posted messages are handled in order, so once S16 has changed the clicks and the menu
        // command before it have been dealt with.
        WaitUntil([] { return WindowText(Control("S16")) != L"0"; });
        boxes = MessageBoxes().size();
    });
    CHECK(boxes == 0);
    CHECK(WindowText(Control("M1")) == L"x");
    CHECK(SheetTicks() == std::string(16, '1'));
    CHECK(!IsWindowVisible(Help->Handle()));
}
