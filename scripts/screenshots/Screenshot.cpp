/*
 * Fills five track rows, clicks the total button and saves a picture of each form as PNG. The exit
 * code is 0 only if all the pictures were saved.
 */
#include "ProgramFixture.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QDir>
#include <QTest>

// Draws the three windows, the main window with a small sheet totalled, into the folder given.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        qCritical("usage: sumarel_screenshot FOLDER");
        return 2;
    }
    QApplication qt(argc, argv);
    const TProgramFixture program;
    const char* sheet[][2] = {{"3", "45"}, {"4", "30"}, {"5", "12"}, {"2", "58"}, {"6", "7"}};
    for (int i = 0; i < 5; ++i) {
        Main->Tracks[i].M->setText(sheet[i][0]);
        Main->Tracks[i].S->setText(sheet[i][1]);
    }
    // Leaves 3:45, 4:30, 5:12 and 6:07 ticked among the filled rows, 19:34 together.
    Main->Tracks[3].CheckBox->setChecked(false);
    QTest::mouseClick(Main->Button1, Qt::LeftButton);

    const QDir folder(argv[1]);
    bool saved = Main->grab().save(folder.filePath("main-window.png"));
    for (TForm* form : {static_cast<TForm*>(Help), static_cast<TForm*>(About)}) {
        form->show();
        // The &= still runs every save after one has failed, and remembers the failure.
        saved &= form->grab().save(folder.filePath(form->objectName().toLower() + "-window.png"));
    }
    return saved ? 0 : 1;
}
