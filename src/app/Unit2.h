#pragma once

#include "Forms.h"

// The About window: a small fixed panel naming the program, its version and its maker, shown
// modally from the main window's menu.
class TAbout : public TForm {
public:
    TAbout();
};

extern TAbout* About;
