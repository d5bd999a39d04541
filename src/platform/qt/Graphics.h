#pragma once

#include <QColor>
#include <QFont>
#include <optional>

class QWidget;

// Colours and fonts in the terms the window layouts use: system colours, and fonts given by
// their character height in pixels. Drawing with them is left to Qt.

using TColor = QColor;

inline constexpr TColor clWhite{255, 255, 255};
// The system's colours where it has them, else fixed stand-ins.
extern const TColor clWindowFrame;
extern const TColor clMenuHighlight;

// The system's button text colour, which Qt's style already gives push buttons.
inline constexpr std::nullopt_t clBtnText = std::nullopt;

// A layout font: the character height in pixels (internal leading excluded), the weight, and the
// text colour.
struct TFont {
    int Height;
    bool Bold;
    std::optional<TColor> Color;
};

QFont ScreenFont(const TFont& font);
void SetFont(QWidget& control, const TFont& font);
