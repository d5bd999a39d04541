/*
 * Brings up the program's windows for a test and reads their state back by control name. The
 * fixture creates the windows and waits for Main to become active, which must come before the
 * readers, since they go through Main. A failed wait or lookup ends the whole run through qFatal
 * rather than returning an error.
 */
#include "ProgramFixture.h"

#include "Deadline.h"
#include "Program.h"
#include "Sheet.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QTest>
#include <string>

bool WaitUntilActive(const QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

int RunProgramNamed(const char* name, const std::function<void()>& program,
                    const std::source_location& where) {
    std::string programName = name;
    char* argv[] = {programName.data(), nullptr};
    // The limit is two steps, 20 seconds, so that an inner wait of 10 can expire first.
    return RunProgram(argv, [&] {
        // A program holds waits of its own, each with its deadline, which should speak first.
        const TDeadline deadline("the program to end", where, 2 * TDeadline::Step);
        program();
    });
}

QStringList BoxNames() {
    QStringList names;
    for (const std::string& name : SheetBoxNames())
        names << QString::fromStdString(name);
    return names;
}

void NotFound(const char* kind, const QString& name) {
    qFatal("No %s named \"%s\"", kind, qPrintable(name));
}

TForm* FormNamed(const QString& name) {
    // A form not created yet is null here and is passed over.
    TForm* const forms[] = {Main, About, Help};
    for (TForm* form : forms)
        if (form && form->objectName() == name)
            return form;
    NotFound("form", name);
}

QString ReadTicks() {
    return QString::fromStdString(SheetTicks());
}

QMap<QString, QString> ReadBoxes() {
    QMap<QString, QString> texts;
    for (const QString& name : BoxNames())
        texts[name] = BoxNamed(name)->text();
    return texts;
}

QString SelectedFormat() {
    for (const TRadioButton* button : {Main->RadioButton1, Main->RadioButton2, Main->RadioButton3})
        if (button->isChecked())
            return button->objectName();
    return {};
}

// FApplication is a member, so it is constructed before this body creates the windows.
TProgramFixture::TProgramFixture() {
    InitializeProgram();
    Main->Show();
    if (!QTest::qWaitForWindowActive(Main))
        qFatal("The main window did not become active");
}
