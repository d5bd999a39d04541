#pragma once

#include "platform/Controls.h"
#include "platform/Forms.h"

// The About window: a small fixed panel naming the program, its version and its maker, shown
// modally from the main window's menu. It has nothing to click and nothing to type into.
class TAbout : public TForm {
public:
    TAbout();

    TImage* Image1{}; // the logo
};

extern TAbout* About;
