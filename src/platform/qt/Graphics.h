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
// UTF-8 as QString::toStdString() gives it, a lone surrogate as '?', but written once into a
// string of its final size: Qt's way makes a byte array and copies it, twice the memory for a
// text of megabytes.
std::string ToStdString(QStringView text);
// Asks that a buffer of megabytes, not yet written, be backed by huge pages where the system
// offers them: filling fresh memory page by page costs more than the work done in it.
void PreferHugePages(void* buffer, std::size_t size);

QFont ScreenFont(const TFont& font);
void SetFont(QWidget& control, const TFont& font);
