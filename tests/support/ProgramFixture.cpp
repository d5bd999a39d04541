#include "ProgramFixture.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QTest>

void CreateProgramWindows() {
    Application->Initialize();
    Application->Title = "Sumarel";
    Application->CreateForm(Main);
    Application->CreateForm(About);
    Application->CreateForm(Help);
}

bool WaitUntilActive(const QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

QString ReadTicks() {
    QString ticks;
    for (const TMain::TTrackRow& row : Main->Tracks)
        ticks += row.CheckBox->isChecked() ? u'1' : u'0';
    return ticks;
}

TProgramFixture::TProgramFixture() {
    CreateProgramWindows();
    Main->Show();
    if (!QTest::qWaitForWindowActive(Main))
        qFatal("The main window did not become active");
}
