#pragma once

class QWidget;

// Holds back from screen readers what they would hear of the windows' focus and activation from a
// menu's opening until its command has run, and until a window that the command opened is active:
// closing the menu gives the focus back to the window it was opened over, and on X11 the window
// system activates that window again before the new one. Readers would announce the old window's
// control first, then the new window; they hear only of the new one. What was held is dropped once
// the new window is active, or when another menu has opened, and told after all when the menus
// closed without opening a window.
namespace HeldFocusReports {

// A menu opens, and closes: its command, if one was chosen, runs just after.
void MenuOpened();
void MenuClosed();
// A window is shown and asked to become active.
void Opening(QWidget& window);
// A window's activation changed.
void Activated(const QWidget& window);

} // namespace HeldFocusReports
