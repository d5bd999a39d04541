#pragma once

#include "Application.h"

// The program main's start-up without its message loop: the title, and Main, About and Help
// created in that order.
void CreateProgramWindows();

// Waits until the window itself is the application's active window, as a desktop shows it; Qt
// counts a window as active while a window transient for it is.
bool WaitUntilActive(const QWidget* window);

// The main window's sixteen ticks as a string of 1 and 0, track 1 first.
QString ReadTicks();

// The program's windows for one GUI test: created as the program main creates them, with Main
// shown and active; destroyed with the application object at the end of the test.
class TProgramFixture {
public:
    TProgramFixture();

private:
    TApplication FApplication;
};
