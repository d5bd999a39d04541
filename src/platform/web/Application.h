#pragma once

#include "platform/web/Page.h"

// A page needs nothing started before the program's forms, the browser being there already,
// but its script must offer what the program calls.
class TToolkit {
public:
    explicit TToolkit(char* /*argv*/[]) { CheckPage(); }
};

// The toolkit's part of the application object in a page. The browser's event loop is the message
// loop: the program main returns into it, the runtime lives on, and the page calls the forms'
// handlers from then on.
class TApplicationPeer {
public:
    static constexpr bool LoopOutlivesMain = true;

protected:
    bool FTerminated = false;
};
