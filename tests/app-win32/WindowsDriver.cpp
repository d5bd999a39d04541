// The behaviour tables' driver for the Windows build's windows.
#include "WindowsDriver.h"

#include "MainWindow.h"
#include "MessageBoxes.h"
#include "Programs.h"
#include "Sheet.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

// Looks a form up by the name it carries at run time and throws when none of the three has it, so
// a misspelt name in a table ends with a message instead of a null form.
TForm* FormNamed(const std::string& name) {
    // The casts give the braced list one element type, which the loop needs because the three
    // globals are of different classes.
    for (TForm* form :
         {static_cast<TForm*>(Main), static_cast<TForm*>(Help), static_cast<TForm*>(About)})
        if (form->Name() == name)
            return form;
    throw std::runtime_error("no form " + name);
}

HWND Form(const std::string& name) {
    return FormNamed(name)->Handle();
}

// Reads a menu caption by position and drops the mnemonic marks, so "&Help" is compared as "Help".
// The zeroed buffer holds 63 characters and the terminator: a longer caption is cut, and an item
// without text gives an empty string.
std::string MenuString(HMENU menu, int position) {
    wchar_t text[64]{};
    GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
    std::wstring caption = text;
    std::erase(caption, L'&');
    return Narrow(caption);
}

// Searches the bar's titles and then the items one level below the matching title. Zero means that
// nothing matched, and Choose turns it into an exception.
UINT CommandOf(const std::string& menuCaption, const std::string& command) {
    HMENU bar = GetMenu(Main->Handle());
    for (int i = 0; i < GetMenuItemCount(bar); ++i)
        if (MenuString(bar, i) == menuCaption)
            for (int j = 0; j < GetMenuItemCount(GetSubMenu(bar, i)); ++j)
                if (MenuString(GetSubMenu(bar, i), j) == command)
                    return GetMenuItemID(GetSubMenu(bar, i), j);
    return 0;
}

// The behaviour tables' driver for the Windows build's windows, in the test's thread or, while a
// modal form or the system's menu loop is up, in a watcher's: what it asks of the windows goes
// through messages and the GUI thread's state, as another program's requests would.
class TWindowsDriver final : public TBehaviourDriver {
public:
    // The system's box shows the isolates it is given as part of its text.
    bool WritesIsolates() const override { return true; }

    // The leading :: reaches the free function; without it the name would mean this member, which
    // takes no wide text.
    void Type(const std::string& box, const std::string& text) override {
        ::Type(box, Widen(text));
    }

    // Without the :: this would call itself without end.
    void Click(const std::string& button) override { ::Click(button); }

    // The track number is the control's suffix as it stands: track 3 clicks CheckBox3. The box
    // gets a click, not a state.
    void Untick(int track) override { ::Click("CheckBox" + std::to_string(track)); }

    // Posts the key as the keyboard sends it: F10 and Alt, which open the menu bar, as system keys.
    void Press(const std::string& key) override {
        static const std::map<std::string, WORD> keys{
            {"F10", VK_F10},   {"Alt", VK_MENU},   {"Left", VK_LEFT},   {"Right", VK_RIGHT},
            {"Down", VK_DOWN}, {"Esc", VK_ESCAPE}, {"Enter", VK_RETURN}};
        const auto found = keys.find(key);
        if (found == keys.end())
            throw std::runtime_error("no key " + key);
        const bool system = found->second == VK_F10 || found->second == VK_MENU;
        // Bit 29 of the key data says that Alt is held down; F10 is a system key without it.
        const LPARAM alt = found->second == VK_MENU ? 0x20000000 : 0;
        const GUITHREADINFO state = GuiState();
        // A window can be active with the focus on none of its controls, and then the key goes to
        // the window itself.
        HWND target = state.hwndFocus ? state.hwndFocus : state.hwndActive;
        // Posted, not sent, so that whichever message loop is running, a form's or the menu's,
        // takes the key from the queue. The low word is the repeat count, 1.
        PostMessageW(target, system ? WM_SYSKEYDOWN : WM_KEYDOWN, found->second, alt | 1);
        // The two top bits mark a release of a key that was down; the low word is again one
        // repeat.
        PostMessageW(target, system ? WM_SYSKEYUP : WM_KEYUP, found->second, 0xC0000001);
    }

    // Sends the command as a menu would, with zero in the high word. The call returns only once
    // the handler has, so a command that opens a modal form belongs inside WhileModal.
    void Choose(const std::string& menu, const std::string& command) override {
        const UINT id = CommandOf(menu, command);
        if (!id)
            throw std::runtime_error("no command " + menu + " > " + command);
        SendMessageW(Main->Handle(), WM_COMMAND, id, 0);
    }

    void Activate(const std::string& form) override { SetForegroundWindow(Form(form)); }

    // Posted, so this returns before the form has closed; the close happens when the GUI thread
    // next takes messages.
    void Close(const std::string& form) override {
        PostMessageW(Form(form), WM_SYSCOMMAND, SC_CLOSE, 0);
    }

    void Minimise(const std::string& form) override {
        SendMessageW(Form(form), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    }

    void Maximise(const std::string& form) override {
        // The window manager's request, then another program's.
        SendMessageW(Form(form), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        // ShowWindow does not pass through WM_SYSCOMMAND, so a form that turns down the command
        // alone still ends up maximised here.
        ShowWindow(Form(form), SW_MAXIMIZE);
    }

    void Restore(const std::string& form) override {
        SendMessageW(Form(form), WM_SYSCOMMAND, SC_RESTORE, 0);
    }

    void StartMaximised(const std::string& form) override { FormNamed(form)->ShowMaximized(); }

    // About and the system's menu loop run until they end, in the test's thread: a watcher runs the
    // steps meanwhile, then closes About (even after a failure, so that the test goes on) or leaves
    // any menu still open. Elsewhere the action only posts, and nothing runs in it.
    void WhileModal(const std::function<void()>& action,
                    const std::function<void(const std::string& modal)>& meanwhile) override {
        // A call made from a watcher's step lands here: the action runs at once and meanwhile is
        // not called.
        if (!OnGuiThread())
            return action();
        // Shared by both threads, hence atomic. It releases the watcher when the action ends
        // without anything modal having come up.
        std::atomic<bool> done = false;
        std::thread watcher([&] {
            WaitUntil([&] { return done || IsWindowVisible(About->Handle()) || InMenuLoop(); });
            if (done)
                return;
            // No form is modal during the menu loop, so the steps get an empty name.
            if (InMenuLoop()) {
                meanwhile({});
                // One Esc may close just the open menu and leave the bar active, so Esc is posted
                // again until the menu loop has ended.
                WaitUntil([&] {
                    if (InMenuLoop())
                        PostMessageW(GuiState().hwndActive, WM_KEYDOWN, VK_ESCAPE, 1);
                    return !InMenuLoop();
                });
                return;
            }
            meanwhile("About");
            // A message box left over About runs its own loop inside About's, so the boxes go
            // first. Each gets the notification its OK button would send, until none is left.
            WaitUntil([] {
                for (HWND box : MessageBoxes())
                    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
                return MessageBoxes().empty();
            });
            // About's loop in the test's thread takes this message, and the action that opened
            // About can then return.
            PostMessageW(About->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        });
        // The exception is held back because destroying a thread that has not been joined ends the
        // whole process. It is thrown again after the join.
        std::exception_ptr failure;
        try {
            action();
            // Keys from Press are only posted, so a menu loop they start begins here, not in the
            // action.
            Application->ProcessMessages();
        } catch (...) {
            failure = std::current_exception();
        }
        // Must come before the join, or a watcher that saw nothing modal would still be waiting.
        done = true;
        watcher.join();
        if (failure)
            std::rethrow_exception(failure);
    }

    // Gives nothing when the click brought up no box. Otherwise the box comes back with the first
    // fault found, or with an empty Fault.
    std::optional<TCaughtErrorBox> ClickCatchingErrorBox(const std::string& button) override {
        const auto caught = CatchMessageBox([&] { ::Click(button); });
        if (!caught)
            return {};
        TCaughtErrorBox box{Narrow(caught->Caption), Narrow(caught->Text), {}};
        if (caught->Owner != Application->Handle())
            box.Fault = "not owned by the window that carries the title";
        else if (caught->MainEnabled)
            box.Fault = "Main took input behind it";
        else if (!IsWindowEnabled(Main->Handle()))
            box.Fault = "Main takes no input after it";
        return box;
    }

    // Goes by the window's visible style, so a minimised or covered form still counts as shown.
    bool Shown(const std::string& form) override { return IsWindowVisible(Form(form)) != 0; }

    bool Maximised(const std::string& form) override { return IsZoomed(Form(form)) != 0; }

    bool Minimised(const std::string& form) override { return IsIconic(Form(form)) != 0; }

    bool TakesInput(const std::string& form) override { return IsWindowEnabled(Form(form)) != 0; }

    // Compares handles with the GUI thread's active window, so it also works from a watcher. A
    // message box in front matches no form and gives an empty name.
    std::string ActiveForm() override {
        for (const char* name : {"Main", "Help", "About"})
            if (Form(name) == GuiState().hwndActive)
                return name;
        return {};
    }

    // Answers "item X" for a highlighted menu item, "menu X" for a highlighted title with no item
    // chosen, and otherwise "focus X" for the focused control.
    std::string MenuState() override {
        // One snapshot serves both the menu test and the focus, so the two belong to the same
        // moment.
        const GUITHREADINFO state = GuiState();
        if (state.flags & GUI_INMENUMODE) {
            HMENU bar = GetMenu(Main->Handle());
            for (int i = 0; i < GetMenuItemCount(bar); ++i) {
                MENUITEMINFOW title{};
                // The call below fails unless the structure's size is filled in.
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
        // Also reached in menu mode when no title of Main's bar is highlighted. A focus outside
        // the known controls gives "focus " with no name.
        const TControl* focused = TControl::FromHandle(state.hwndFocus);
        return "focus " + (focused ? focused->Name() : std::string());
    }

    std::string BoxText(const std::string& box) override {
        return Narrow(WindowText(Control(box)));
    }

    std::string Ticks() override { return SheetTicks(); }

    std::string SelectedFormat() override {
        for (const char* button : {"RadioButton1", "RadioButton2", "RadioButton3"})
            if (Checked(button))
                return button;
        return {};
    }

    // In a watcher the test's thread is already running a modal loop that takes the messages, so a
    // pause is enough there.
    void Settle() override {
        if (OnGuiThread())
            Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

private:
    // Taken when the driver is made, so the driver has to be made in the thread that owns the
    // windows.
    DWORD FThread = GetCurrentThreadId();

    bool OnGuiThread() const { return GetCurrentThreadId() == FThread; }

    // Asks for the GUI thread's state by its id, since GetFocus and its like answer only for the
    // calling thread. If the call fails, the zeroed structure reads as no focus, no active window
    // and no menu.
    GUITHREADINFO GuiState() const {
        GUITHREADINFO state{};
        state.cbSize = sizeof(state);
        GetGUIThreadInfo(FThread, &state);
        return state;
    }

    bool InMenuLoop() const { return (GuiState().flags & GUI_INMENUMODE) != 0; }
};

} // namespace

std::unique_ptr<TBehaviourDriver> MakeWindowsDriver() {
    return std::make_unique<TWindowsDriver>();
}
