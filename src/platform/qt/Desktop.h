#pragma once

#include <QRect>
#include <Qt>
#include <functional>

class QWidget;

// What the program's windows ask of the desktop beyond Qt's own window handling: staying within
// the screen, one taskbar entry for the program, and no maximised windows where the window
// manager offers a maximise box all the same.

// Where a window's frame goes so that it lies within the available area: where it is when it
// fits, else moved in just as far as it must, the title bar's corner first; a frame larger than
// the area is shrunk to it.
QRect FitIntoArea(QRect frame, const QRect& area);

// Moves and, where it must, shrinks a top-level window before it is shown so that it lies within
// the available area of the screen it opens on. The frame is estimated by frameExtra, the size
// the frame adds, until the window has been shown once.
void KeepOnScreen(QWidget& window, const QSize& frameExtra);

// Shows a window by calling show, transient for the main window and off the taskbar, so that the
// program has one taskbar entry. Without a main window on the screen it only shows it.
void ShowOwnedByMainWindow(QWidget& window, QWidget* main, const std::function<void()>& show);

// For a window whose maximise or minimise box the window manager shows against the window's
// request: called on each change of its state, undoes the refused states at once, and the window
// returns to its size and place.
void UndoStates(QWidget& window, Qt::WindowStates refused);
