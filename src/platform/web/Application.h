#pragma once

#include "platform/web/Page.h"

#include <string>

// A page needs nothing started before the program's forms, the browser being there already,
// but its script must offer what the program calls.
class TToolkit {
public:
    explicit TToolkit(char* /*argv*/[]) { CheckPage(); }
};

// The application object in a page. The browser's event loop is the message loop: the program
// main returns into it, the runtime lives on, and the page calls the forms' handlers from then on.
class TApplication : public TApplicationBase {
public:
    static constexpr bool LoopOutlivesMain = true;

    TApplication();
    ~TApplication() override;

    // The windows go at once and the page says that Sumarel has ended; the forms are destroyed
    // once the handler that asked for it has returned.
    void Terminate() override;

private:
    void ShowTitle() override;
    void RunMessageLoop(TForm& main, TShowCommand command) override;
    void ShowErrorBox(const std::string& caption, const TErrorMessage& message) override;
    static void DestroyFormsOf(void* application);

    bool FTerminated = false;
};
