#pragma once

#include <QtGlobal>

// Longer texts are drawn by the box itself: Qt's paint of a line edit costs about a millisecond
// per few thousand characters.
inline constexpr qsizetype LongTextLength = 4096;
