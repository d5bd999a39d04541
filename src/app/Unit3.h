#pragma once

#include "Forms.h"

// The Help window: a fixed page of instructions beside the main window, shown from its menu and
// hidden, not destroyed, when closed.
class THelp : public TForm {
public:
    THelp();
};

extern THelp* Help;
