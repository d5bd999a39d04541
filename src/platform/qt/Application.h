#pragma once

#include <QApplication>
#include <optional>
#include <string>

// The Qt application that the program's windows need, made for the program's run unless one
// exists already (as in a test): on a desktop that offers X11 the program asks for it, and where
// no display can be opened it says so in one line and exits with 1.
class TToolkit {
public:
    explicit TToolkit(char* argv[]);

private:
    int FArgumentCount = 1; // Qt sees only the program's name: the program reads no options
    std::optional<QApplication> FApplication;
};

// Qt's part of the application object is empty: the Qt application it needs is the toolkit's,
// made before the application object and destroyed after it, and Qt's message loop ends with the
// program main.
class TApplicationPeer {
public:
    static constexpr bool LoopOutlivesMain = false;
};
