#pragma once

#include "BehaviourDriver.h"

// The behaviour tables' driver for the Qt build's windows on Qt's offscreen platform: it drives
// them as QTest does a user, and reads the widgets' own states.
class TQtDriver : public TBehaviourDriver {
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
    // Qt draws the quote's isolates without writing them into the text.
    bool WritesIsolates() const override { return false; }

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
};
