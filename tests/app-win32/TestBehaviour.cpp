#include "BehaviourTable.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "Programs.h"
#include "Sheet.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <doctest/doctest.h>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

// The rows of the shared behaviour tables run against the Windows build's windows.

namespace {

using namespace std::chrono_literals;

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
