#pragma once

#include "platform/Graphics.h"

#include <span>

// The controls the window layouts are built from, placed at their designed bounds under their
// layout names. Each backend defines the same classes with the same public members:
//   TObject, TNotifyEvent        a click handler's sender, and the handler
//   TWinControl                  what controls are placed on: a form's client area or a control
//   TGroupBox                    a captioned frame
//   TButton                      Caption(), OnClick
//   TEdit                        Text(), SetText(), SetColor(), SetAccessibleName()
//   TCheckBox, TRadioButton      Checked(), SetChecked()
//   TLabel, TStaticText          a text sized to itself
//   TImage                       LoadFromResource()
//   TMainMenu, TMenuItem         the menu bar and its items; Click(), OnClick
//   SetFont(control, font)
// Texts are UTF-8 throughout.
#ifdef _WIN32
#include "platform/win32/Controls.h"
#elif defined(SUMAREL_BACKEND_WEB)
#include "platform/web/Controls.h"
#else
#include "platform/qt/Controls.h"
#endif

// One row of a layout's table of labels.
struct TLabelDesign {
    const char* Name;
    const char* Caption;
    TPoint Position;
    TFont Font;
};

void CreateLabels(TWinControl* parent, std::span<const TLabelDesign> designs);
