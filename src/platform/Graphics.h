#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

// Places, sizes, colours and fonts in the terms the window layouts use: pixels on the screen,
// system colours, and fonts given by their character height in pixels. Drawing with them is
// left to the backend.

struct TPoint {
    int X;
    int Y;

    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

// A control's or a window's bounds: its top left corner and its outer size.
struct TRect {
    int Left;
    int Top;
    int Width;
    int Height;

    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

struct TColor {
    std::uint8_t Red;
    std::uint8_t Green;
    std::uint8_t Blue;

    friend constexpr bool operator==(const TColor&, const TColor&) = default;
};

inline constexpr TColor clWhite{255, 255, 255};
// The system's colours where it has them, else the stand-ins of StandInColors.cpp.
extern const TColor clWindowFrame;
extern const TColor clMenuHighlight;

// The system's button text colour, which the platform already gives push buttons.
inline constexpr std::nullopt_t clBtnText = std::nullopt;

// A layout font: the character height in pixels (internal leading excluded), the weight, and the
// text colour.
struct TFont {
    int Height;
    bool Bold;
    std::optional<TColor> Color;
};

// The height a font's characters show at. The layouts were drawn for MS Sans Serif, a bitmap face
// whose smallest size has characters 11 pixels high: smaller requests show at that size, also
// where another face stands in for it.
constexpr int ShownHeight(const TFont& font) {
    return std::max(font.Height, 11);
}
