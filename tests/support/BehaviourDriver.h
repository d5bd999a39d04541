#pragma once

#include <functional>
#include <optional>
#include <string>

// What a backend's harness does to the program's windows and reads of them, as the step words of
// the behaviour tables need it. A step it cannot take (a control, command or key it does not
// have) throws std::runtime_error, which fails the row with the message.

// The error box as a backend caught it.
struct TCaughtErrorBox {
    std::string Caption;
    std::string Text;
    // What the backend found wrong with the box beyond its caption and text, empty when nothing.
    std::string Fault;
};

class TBehaviourDriver {
public:
    virtual ~TBehaviourDriver() = default;

    // What a user does; the names are the controls', forms' and menus' in the program.
    virtual void Type(const std::string& box, const std::string& text) = 0;
    virtual void Click(const std::string& button) = 0;
    virtual void Untick(int track) = 0;
    virtual void Press(const std::string& key) = 0;
    virtual void Choose(const std::string& menu, const std::string& command) = 0;
    virtual void Activate(const std::string& form) = 0;
    // Clicks the form's close box.
    virtual void Close(const std::string& form) = 0;
    // What the window manager asks of a form.
    virtual void Minimise(const std::string& form) = 0;
    virtual void Maximise(const std::string& form) = 0;
    virtual void Restore(const std::string& form) = 0;
    // Shows the form maximised, as the program itself does.
    virtual void StartMaximised(const std::string& form) = 0;

    // Runs an action that may bring a modal form, or a loop of the system's that runs until it
    // is ended (a menu loop); while it is up, runs meanwhile with the form's name, or with an
    // empty name for such a loop, then closes what is left up. With nothing brought up, the
    // action alone runs.
    virtual void WhileModal(const std::function<void()>& action,
                            const std::function<void(const std::string& modal)>& meanwhile) = 0;
    // Clicks the button; the error box it brings, which the driver closes, or nothing.
    virtual std::optional<TCaughtErrorBox> ClickCatchingErrorBox(const std::string& button) = 0;
    // Whether the error box writes the isolates of a quote into its text.
    virtual bool WritesIsolates() const = 0;

    // What the windows show.
    virtual bool Shown(const std::string& form) = 0; // a minimised form counts
    virtual bool Maximised(const std::string& form) = 0;
    virtual bool Minimised(const std::string& form) = 0;
    // Whether the form takes input, no modal form standing before it.
    virtual bool TakesInput(const std::string& form) = 0;
    // The active form's name, empty when none is.
    virtual std::string ActiveForm() = 0;
    // "menu MENU" with the menu bar's MENU highlighted, "item COMMAND" with an open menu's COMMAND
    // highlighted, else "focus BOX" for Main's box with the focus.
    virtual std::string MenuState() = 0;
    virtual std::string BoxText(const std::string& box) = 0;
    // The sixteen ticks as 1 and 0, track 1 first.
    virtual std::string Ticks() = 0;
    virtual std::string SelectedFormat() = 0;
    // Lets the windows handle what is pending for a short while, where the thread may.
    virtual void Settle() = 0;
};
