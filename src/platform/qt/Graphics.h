#pragma once

#include "platform/Graphics.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>

// The layer's places, colours and fonts in Qt's terms. Drawing with them is left to Qt.

constexpr QPoint ToQPoint(const TPoint& point) {
    return {point.X, point.Y};
}
constexpr QRect ToQRect(const TRect& rect) {
    return {rect.Left, rect.Top, rect.Width, rect.Height};
}
constexpr QColor ToQColor(const TColor& color) {
    return {color.Red, color.Green, color.Blue};
}

QFont ScreenFont(const TFont& font);
