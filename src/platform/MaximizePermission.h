#pragma once

// Whether a form may be maximised: only when it opened maximised, and only until it leaves that
// state. A maximise by any other means, a window manager's box, Win+Up or another program's call,
// is to be undone.
class TMaximizePermission {
public:
    void Grant() { FGranted = true; }
    // Follows a change of the window's state; true when the window is maximised against the rule.
    bool Follow(bool maximized) {
        FGranted = FGranted && maximized;
        return maximized && !FGranted;
    }
    bool Granted() const { return FGranted; }

private:
    bool FGranted = false;
};
