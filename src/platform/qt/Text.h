#pragma once

#include <QString>
#include <QStringView>
#include <string>

// The layer's UTF-8 texts as Qt's strings, and back.

inline QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}
// UTF-8 as QString::toStdString() gives it, a lone surrogate as '?', but written once into a
// string of its final size: Qt's way makes a byte array and copies it, twice the memory for a
// text of megabytes.
std::string ToStdString(QStringView text);
