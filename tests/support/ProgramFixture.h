#pragma once

#include "Program.h"
#include "Sheet.h"
#include "Unit1.h"
#include "platform/Application.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <source_location>

// Waits until the window itself is the application's active window, as a desktop shows it; Qt
// counts a window as active while a window transient for it is.
bool WaitUntilActive(const QWidget* window);

// Runs a program as RunProgram does, with the given name as its command line. A program whose
// message loop does not end fails the test run with a message that names the place of the call.
int RunProgramNamed(const char* name, const std::function<void()>& program,
                    const std::source_location& where = std::source_location::current());

// SheetBoxNames() and SheetTicks() as Qt's strings.
QStringList BoxNames();
QString ReadTicks();

// The text of every box of the main window by the box's name.
QMap<QString, QString> ReadBoxes();

// The name of the format button selected.
QString SelectedFormat();

// Ends the test run with a message that names what was looked for, so that a renamed control
// shows as such instead of as a crash on a null pointer.
[[noreturn]] void NotFound(const char* kind, const QString& name);

// The main window's control of the given kind and name.
template <class TControl> TControl* ControlNamed(const QString& name) {
    auto* control = Main->Client()->findChild<TControl*>(name);
    if (!control)
        NotFound("control", name);
    return control;
}

inline TEdit* BoxNamed(const QString& name) {
    return ControlNamed<TEdit>(name);
}

// Main, About or Help by its name.
TForm* FormNamed(const QString& name);

// The program's windows for one GUI test: created as the program main creates them, with Main
// shown and active; destroyed with the application object at the end of the test.
class TProgramFixture {
public:
    TProgramFixture();

private:
    TApplication FApplication;
};
