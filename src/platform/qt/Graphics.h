#pragma once

#include "platform/Graphics.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <string>

class QWidget;

// The layer's places, colours, fonts and texts in Qt's terms. Drawing with them is left to Qt.

constexpr QPoint ToQPoint(const TPoint& point) {
    return {point.X, point.Y};
}
constexpr QRect ToQRect(const TRect& rect) {
    return {rect.Left, rect.Top, rect.Width, rect.Height};
}
constexpr QColor ToQColor(const TColor& color) {
    return {color.Red, color.Green, color.Blue};
}
inline QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

QFont ScreenFont(const TFont& font);
void SetFont(QWidget& control, const TFont& font);
