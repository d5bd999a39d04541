#pragma once

#include "platform/web/Controls.h"

#include <functional>
#include <vector>

// The toolkit's part of a form: a window inside the page, with a title bar that holds the icon,
// the caption and a close box, the menu bar if it has one, and the client area that holds its
// controls and scrolls when the window is made smaller than them. The page's script moves it by
// its title bar and raises it when clicked. A modal form leaves the rest of the page inert.
class TFormPeer : public TControl {
public:
    ~TFormPeer() override;

    const emscripten::val& ClientElement() const { return FClient; }
    bool Hidden() const;
    // Has shown called the next time the form is shown, before the page shows it.
    void WhenShown(std::function<void()> shown);

protected:
    TFormPeer(TForm* form, const TFormDesign& design);

    // Runs what waited for the form to show.
    void Showing();

    bool FModal = false;

private:
    emscripten::val FClient;
    TClickListener FCloseBox;
    std::vector<std::function<void()>> FWhenShown;
};
