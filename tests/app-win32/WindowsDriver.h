#pragma once

#include "BehaviourDriver.h"

#include <windows.h>

// The behaviour tables' driver for the Windows build's windows, in the test's thread or, while a
// modal form or the system's menu loop is up, in a watcher's: what it asks of the windows goes
// through messages and the GUI thread's state, as another program's requests would.
class TWindowsDriver : public TBehaviourDriver {
public:
    void Type(const std::string& box, const std::string& text) override;
    void Click(const std::string& button) override;
    void Untick(int track) override;
    void Press(const std::string& key) override;
    void Choose(const std::string& menu, const std::string& command) override;
    void Activate(const std::string& form) override;
    void Close(const std::string& form) override;
    void Minimise(const std::string& form) override;
    void Maximise(const std::string& form) override;
    void Restore(const std::string& form) override;
    void StartMaximised(const std::string& form) override;
    void WhileModal(const std::function<void()>& action,
                    const std::function<void(const std::string& modal)>& meanwhile) override;
    std::optional<TCaughtErrorBox> ClickCatchingErrorBox(const std::string& button) override;
    // The system's box shows the isolates it is given as part of its text.
    bool WritesIsolates() const override { return true; }

    bool Shown(const std::string& form) override;
    bool Maximised(const std::string& form) override;
    bool Minimised(const std::string& form) override;
    bool TakesInput(const std::string& form) override;
    std::string ActiveForm() override;
    std::string MenuState() override;
    std::string BoxText(const std::string& box) override;
    std::string Ticks() override;
    std::string SelectedFormat() override;
    void Settle() override;

private:
    DWORD FThread = GetCurrentThreadId();

    bool OnGuiThread() const { return GetCurrentThreadId() == FThread; }
    GUITHREADINFO GuiState() const;
    bool InMenuLoop() const;
};
