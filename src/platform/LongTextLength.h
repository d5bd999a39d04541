// The length beyond which a box's text counts as long, for every backend and the page.
#pragma once

// Texts longer than this in a box are the long ones, which a backend draws, or lets its cursor
// blink, otherwise than its toolkit would: the toolkit's way costs too much for them (Qt's paint
// of a line edit, for one, costs about a millisecond per few thousand characters).
inline constexpr int LongTextLength = 4096;
