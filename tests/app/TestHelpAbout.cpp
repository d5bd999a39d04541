#include "DataRow.h"
#include "ModalCatcher.h"
#include "ProgramFixture.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "platform/PictureKinds.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <optional>

namespace {

constexpr QColor White{255, 255, 255};
constexpr QColor LightBlue{62, 168, 255};
constexpr QColor PaleBlue{128, 198, 255};
constexpr QColor Grey{77, 77, 77};

// What a user can change in the main window: every box, every tick and the format.
QStringList SheetState() {
    QStringList state;
    for (const TEdit* box : Main->Client()->findChildren<TEdit*>())
        state << box->objectName() + "=" + box->text();
    return state << ReadTicks()
                 << QString::number(Main->RadioButton2->isChecked()) +
                        QString::number(Main->RadioButton3->isChecked());
}

} // namespace

class TestHelpAbout : public QObject {
    Q_OBJECT

    std::optional<TProgramFixture> FProgram;

private slots:
    void init() { FProgram.emplace(); }
    void cleanup() { FProgram.reset(); }

    void Labels_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("color");
        AddRow("the program's name heads Help in light blue", "Help", "Label1", "Sumarel",
               QPoint(16, 64), 19, true, LightBlue);
        AddRow("the introduction's first line keeps its closing blank", "Help", "Label3",
               "Tento program by měl primárně sloužit pro sčítání délek skladeb, popřípadě jiných ",
               QPoint(224, 16), 11, false, White);
        AddRow("section headings are pale blue and bold", "Help", "Label9", "Ovládání programu",
               QPoint(216, 144), 11, true, PaleBlue);
        AddRow("Label20 stands one pixel below the pitch", "Help", "Label20",
               "16 položek. Poté klikněte na tlačítko \"Pokračovat ve sčítání\". Program "
               "automaticky",
               QPoint(216, 273), 11, false, White);
        AddRow("the version shows in the larger font", "Help", "Label2", "Verze 0.7",
               QPoint(24, 88), 13, false, White);
        AddRow("the program's name heads About in light blue", "About", "Label1", "Sumarel",
               QPoint(16, 8), 19, true, LightBlue);
        AddRow("About's field labels are pale blue", "About", "Label8", "E-mail:", QPoint(24, 136),
               13, false, PaleBlue);
        AddRow("About's date stands under the version", "About", "Label5", "1.8.2011",
               QPoint(24, 48), 13, false, White);
        AddRow("the notice asks below the smallest size and shows at it", "About", "Label51",
               "Šířeno zdarma pod licencí MIT.", QPoint(154, 172), 11, false, White);
    }
    void Labels() {
        QFETCH(QString, form);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QPoint, position);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(QColor, color);
        const auto* label = FormNamed(form)->Client()->findChild<TLabel*>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->pos(), position);
        QCOMPARE(label->font().pixelSize(), pixelSize);
        QCOMPARE(label->font().bold(), bold);
        QCOMPARE(label->palette().color(QPalette::WindowText), color);
        QCOMPARE(label->size(), label->sizeHint());
    }

    void PagesFitTheirWindows_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("labels");
        QTest::addColumn<QPoint>("logo");
        AddRow("Help shows its 21 labels and the logo unscrolled", "Help", 21, QPoint(32, 112));
        AddRow("About shows its 10 labels and the logo unscrolled", "About", 10, QPoint(232, 8));
    }
    void PagesFitTheirWindows() {
        QFETCH(QString, form);
        QFETCH(int, labels);
        QFETCH(QPoint, logo);
        TForm* window = FormNamed(form);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QList<QWidget*> controls = window->Client()->findChildren<QWidget*>();
        QCOMPARE(std::count_if(
                     controls.cbegin(), controls.cend(),
                     [](const QWidget* control) { return dynamic_cast<const TLabel*>(control); }),
                 labels);
        const auto* scrollArea = window->findChild<QScrollArea*>();
        QVERIFY(!scrollArea->horizontalScrollBar()->isVisible());
        QVERIFY(!scrollArea->verticalScrollBar()->isVisible());

        const auto* image = window->Client()->findChild<TImage*>("Image1");
        QCOMPARE(image->geometry(), QRect(logo, QSize(150, 150)));
        const QImage shown = image->pixmap().toImage();
        QCOMPARE(shown.size(), QSize(150, 150));
        QCOMPARE(QColor(shown.pixel(2, 2)).red(), Grey.red());
    }

    void NothingTakesTheFocus_data() {
        QTest::addColumn<QString>("form");
        AddRow("Help", "Help");
        AddRow("About", "About");
    }
    void NothingTakesTheFocus() {
        QFETCH(QString, form);
        for (const QWidget* control : FormNamed(form)->findChildren<QWidget*>())
            QVERIFY2(control->focusPolicy() == Qt::NoFocus, qPrintable(control->objectName()));
    }

    void WindowsCarryTheProgramIcon() {
        const QImage icon = QApplication::windowIcon().pixmap(50, 50).toImage();
        QCOMPARE(icon.size(), QSize(50, 50));
        QCOMPARE(QColor(icon.pixel(0, 0)), Grey);
        for (const TForm* form : std::initializer_list<const TForm*>{Main, About, Help})
            QCOMPARE(form->windowIcon().pixmap(50, 50).toImage(), icon);
    }

    void HelpOpensOnceInFront() {
        Main->Npovda1->Click();
        QVERIFY(QTest::qWaitForWindowActive(Help));
        Main->activateWindow();
        QVERIFY(WaitUntilActive(Main));
        Main->Npovda1->Click();
        QVERIFY(QTest::qWaitForWindowActive(Help));
        const QWidgetList windows = QApplication::topLevelWidgets();
        const auto visibleHelps =
            std::count_if(windows.cbegin(), windows.cend(), [](const QWidget* window) {
                return window->isVisible() && dynamic_cast<const THelp*>(window);
            });
        QCOMPARE(visibleHelps, 1);

        // The main window stays usable beside Help.
        QTest::mouseClick(Main->ChckNic, Qt::LeftButton);
        QCOMPARE(ReadTicks(), QString(16, u'0'));
    }

    void HelpReopensWhereItWasClosed() {
        Main->Npovda1->Click();
        QVERIFY(QTest::qWaitForWindowExposed(Help));
        Help->move(100, 90);
        Help->resize(500, 250);
        Help->close();
        QVERIFY(Help->isHidden());
        QVERIFY(Main->isVisible());
        Main->Npovda1->Click();
        QVERIFY(QTest::qWaitForWindowExposed(Help));
        QCOMPARE(Help->pos(), QPoint(100, 90));
        QCOMPARE(Help->size(), QSize(500, 250));
    }

    void AboutBlocksTheOtherWindows() {
        Main->Npovda1->Click();
        QVERIFY(QTest::qWaitForWindowExposed(Help));
        Main->activateWindow();
        QVERIFY(WaitUntilActive(Main));
        Main->Tracks[0].M->setText("7");
        const QStringList before = SheetState();

        const auto caught =
            CatchModal([] { Main->Oprogramu1->Click(); },
                       [](QWidget& about) {
                           QVERIFY(QTest::qWaitForWindowActive(&about));
                           for (const QWidget* control : {static_cast<QWidget*>(Main->ChckNic),
                                                          static_cast<QWidget*>(Main->Button2)})
                               QTest::mouseClick(Main->windowHandle(), Qt::LeftButton, {},
                                                 control->mapTo(Main, control->rect().center()));
                           QTest::keyClick(Main->windowHandle(), Qt::Key_5);
                           QTest::keyClick(Help->windowHandle(), Qt::Key_Tab);
                       });
        QVERIFY(caught);
        QVERIFY(caught->ApplicationModal);
        QCOMPARE(SheetState(), before);
        QVERIFY(WaitUntilActive(Main));
        QVERIFY(About->isHidden());
    }

    void AboutStaysOpenOnEnterAndEscAndReopensWhereLeft() {
        bool openAfterKeys = false;
        const auto first = CatchModal([] { Main->Oprogramu1->Click(); },
                                      [&](QWidget& about) {
                                          QTest::keyClick(about.windowHandle(), Qt::Key_Return);
                                          QTest::keyClick(about.windowHandle(), Qt::Key_Escape);
                                          openAfterKeys = about.isVisible();
                                          about.move(300, 200);
                                      });
        QVERIFY(first);
        QVERIFY(openAfterKeys);
        std::optional<QPoint> reopenedAt;
        QVERIFY(CatchModal([] { Main->Oprogramu1->Click(); },
                           [&](QWidget& about) { reopenedAt = about.pos(); }));
        QCOMPARE(reopenedAt, QPoint(300, 200));
    }

    void BrokenLogoFailsTheStart() {
        FProgram.reset();
        // The same kind, fed only the first half of every picture it is given.
        RegisterPictureKind("jpg", "JPEG Image File",
                            [](std::span<const unsigned char> data, TPixelOrder order,
                               const TAllocateRows& allocate) {
                                DecodeJpegRows(data.first(data.size() / 2), order, allocate);
                            });
        int exitCode = -1;
        const auto caught = CatchModal([&] {
            exitCode = RunProgramNamed("sumarel", [] {
                InitializeProgram();
                Application->Run();
            });
        });
        RegisterPictureKind("jpg", "JPEG Image File", &DecodeJpegRows);
        QCOMPARE(exitCode, 1);
        QVERIFY(caught);
        QCOMPARE(caught->Caption, "Application Error");
        QVERIFY2(
            QRegularExpression(R"(^Exception Exception in module [^ ]+ at [0-9A-F]+\.\n.*JPEG)")
                .match(caught->Text)
                .hasMatch(),
            qPrintable(caught->Text));
    }
};

QTEST_MAIN(TestHelpAbout)
#include "TestHelpAbout.moc"
