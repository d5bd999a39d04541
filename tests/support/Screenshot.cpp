#include "ProgramFixture.h"
#include "Unit1.h"

#include <QApplication>
#include <QTest>

// Draws the main window with a small sheet totalled, and saves the picture to the path given.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        qCritical("usage: sumarel_screenshot PICTURE.png");
        return 2;
    }
    QApplication qt(argc, argv);
    const TProgramFixture program;
    const char* sheet[][2] = {{"3", "45"}, {"4", "30"}, {"5", "12"}, {"2", "58"}, {"6", "7"}};
    for (int i = 0; i < 5; ++i) {
        Main->Tracks[i].M->setText(sheet[i][0]);
        Main->Tracks[i].S->setText(sheet[i][1]);
    }
    Main->Tracks[3].CheckBox->setChecked(false);
    QTest::mouseClick(Main->Button1, Qt::LeftButton);
    return Main->grab().save(argv[1]) ? 0 : 1;
}
