#pragma once

#include "platform/Backend.h"
#include "platform/Graphics.h"

#include <span>

// The controls the window layouts are built from, placed at their designed bounds under their
// layout names. Each backend defines them with the members that Contract.h requires; texts are
// UTF-8 throughout.
#include SUMAREL_BACKEND_HEADER(Controls.h)

// Gives a control the layout's font: the character height, the weight and the text colour.
void SetFont(TWinControl& control, const TFont& font);

// One row of a layout's table of labels.
struct TLabelDesign {
    const char* Name;
    const char* Caption;
    TPoint Position;
    TFont Font;
};

void CreateLabels(TWinControl* parent, std::span<const TLabelDesign> designs);
