#pragma once

#include "platform/Backend.h"
#include "platform/Graphics.h"

#include <string>

// Where a form opens and how it looks, as its layout gives it.
struct TFormDesign {
    std::string Name;
    std::string Caption;
    TRect Bounds; // on the screen, frame and title bar included
    TFont Font;
    TColor Color;
};

enum TModalResult { mrNone, mrOk, mrCancel };

// A top-level window with a sizing frame, minimise and close boxes and no maximise box. Its
// controls keep their designed places; a larger window shows more ground, a smaller one scrolls.
// Closing the application's main form ends the program, closing any other form hides it. Each
// backend defines TForm with the members that Contract.h requires.
#include SUMAREL_BACKEND_HEADER(Forms.h)
