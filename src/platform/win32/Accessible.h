#pragma once

#include <string>
#include <windows.h>

// Screen readers ask a window for its accessible object with WM_GETOBJECT. For a box this answers
// with the system's own object of the edit control, whose role, value, state and places stay the
// system's, under the box's accessible name in place of the one the system would guess from the
// text before the box. Each box has one object, made on the first request. The accessibility
// libraries are loaded then too, so that a start without a screen reader never loads them.
LRESULT AnswerAccessibleObject(HWND box, WPARAM flags, const std::wstring& name);
// Lets a box's object go, with the answers no client collected, as the box's window is destroyed.
void ForgetAccessibleObject(HWND box);
