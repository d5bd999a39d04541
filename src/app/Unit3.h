#pragma once

#include "platform/Controls.h"
#include "platform/Forms.h"

// The Help window: a fixed page of instructions beside the main window, shown from its menu and
// hidden, not destroyed, when closed. It has nothing to click and nothing to type into.
class THelp : public TForm {
public:
    THelp();

    TImage* Image1{}; // the logo
};

extern THelp* Help;
