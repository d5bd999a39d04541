/*
 * Checks the labels, logo, icon, focus and opening of the Help and About windows, with a new
 * program fixture for each test and data row. LabelTexts supplies the expected texts and is itself
 * compared with the labels found in the windows. Help can be inspected in the test's own flow, but
 * About is modal: its checks run in callbacks handed to CatchModal while the click that opened it
 * has not yet returned. The last test swaps the JPEG decoder for one program run and then puts it
 * back.
 */
#include "DataRow.h"
#include "ModalCatcher.h"
#include "ProgramFixture.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "platform/JpegDecoder.h"
#include "platform/PictureKinds.h"

#include <QAccessible>
#include <QApplication>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <optional>

#ifdef SUMAREL_SCREEN_READER
#include "ListenAsScreenReader.h"
#endif

namespace {

constexpr QColor White{255, 255, 255};
constexpr QColor LightBlue{62, 168, 255};
constexpr QColor PaleBlue{128, 198, 255};
// Expected near the corner of the logo and at the corner of the program's icon.
constexpr QColor Grey{77, 77, 77};

// The text of every label of the three windows, each row named after what the label says.
struct TLabelText {
    // Becomes the data row's name, so a failure says which label is wrong.
    const char* Rule;
    // Together with Name this forms the key, as in "Help.Label20", by which EveryLabelIsRead
    // matches entries with controls. Label names repeat between windows, so neither is enough
    // alone.
    const char* Form;
    const char* Name;
    const char* Text;
};
// Used twice: LabelsRead compares each text with its label, and EveryLabelIsRead compares the set
// of entries with the labels that exist. Texts are matched exactly, so the blank that closes the
// introduction's first line has to stay.
constexpr TLabelText LabelTexts[] = {
    {"Main: the total's hours are hod", "Main", "Label52", "hod"},
    {"Main: the total's minutes are min", "Main", "Label49", "min"},
    {"Main: the total's seconds are sec", "Main", "Label50", "sec"},
    {"Main: the notice line", "Main", "Label51", "Šířeno zdarma pod licencí MIT."},

    {"Help: the program's name", "Help", "Label1", "Sumarel"},
    {"Help: the version", "Help", "Label2", "Verze 0.7"},
    {"Help: the date", "Help", "Label5", "1.8.2011"},
    {"Help: the introduction, line 1", "Help", "Label3",
     "Tento program by měl primárně sloužit pro sčítání délek skladeb, popřípadě jiných "},
    {"Help: the introduction, line 2", "Help", "Label4",
     "zvukových záznamů. Dále jej lze používat k jakýmkoli časovým součtům, kde stačí"},
    {"Help: the introduction, line 3", "Help", "Label6", "počítání s minutami a vteřinami."},
    {"Help: the heading Licence", "Help", "Label14", "Licence"},
    {"Help: the licence, line 1", "Help", "Label7",
     "Sumarel je svobodný software pod licencí MIT: smíte jej zdarma používat, kopírovat,"},
    {"Help: the licence, line 2", "Help", "Label8",
     "upravovat i šířit, pokud ke každé kopii přiložíte upozornění o autorských právech"},
    {"Help: the licence, line 3", "Help", "Label15",
     "a text licence. Program se poskytuje tak, jak je, bez jakékoli záruky."},
    {"Help: the heading Ovládání programu", "Help", "Label9", "Ovládání programu"},
    {"Help: the controls, line 1", "Help", "Label10",
     "Program klade důraz na jednoduchost ovládání."},
    {"Help: the controls, line 2", "Help", "Label16",
     "Klikněte na \"Označit vše\" pro výpočet se všemi hodnotami, na \"Zrušit označení\""},
    {"Help: the controls, line 3", "Help", "Label17",
     "pro odznačení položek a na \"Vyčistit formulář\" pro smazání všech hodnot z formuláře."},
    {"Help: the controls, line 4", "Help", "Label11",
     "Kolonky \"min\" (minuty) a \"sec\" (sekundy) u bodů \"Track 1\" až \"Track 16\" vyplňte"},
    {"Help: the controls, line 5", "Help", "Label12",
     "vlastními hodnotami. Vyberte jeden z formátů výsledného času. Klikněte na tlačítko"},
    {"Help: the controls, line 6", "Help", "Label13",
     "\"Celková délka\" a program vypočítá celkovou délku v závislosti na zvoleném formátu."},
    {"Help: the controls, line 7", "Help", "Label19",
     "Pokud je počet položek příliš vysoký (více než 16), sečtěte nejprve prvních"},
    {"Help: the controls, line 8", "Help", "Label20",
     "16 položek. Poté klikněte na tlačítko \"Pokračovat ve sčítání\". Program automaticky"},
    {"Help: the controls, line 9", "Help", "Label21",
     "přepíše součet prvních 16 položek do kolonky Track 1. Pokračujte jako při prvním"},
    {"Help: the controls, line 10", "Help", "Label22", "sčítání."},

    {"About: the program's name", "About", "Label1", "Sumarel"},
    {"About: the version", "About", "Label2", "Verze 0.7"},
    {"About: the date", "About", "Label5", "1.8.2011"},
    {"About: the field Autor:", "About", "Label6", "Autor:"},
    {"About: the maker", "About", "Label3", "Vývojáři Sumarelu"},
    {"About: the field Web:", "About", "Label7", "Web:"},
    {"About: the web address", "About", "Label4", "sumarel.example.org"},
    {"About: the field E-mail:", "About", "Label8", "E-mail:"},
    {"About: the e-mail address", "About", "Label9", "sumarel@example.org"},
    {"About: the notice line", "About", "Label51", "Šířeno zdarma pod licencí MIT."},
};

// What a user can change in the main window: every box, every tick and the format.
QStringList SheetState() {
    // AboutBlocksTheOtherWindows takes this list before and after its attempts at input and
    // compares the two, so whatever a blocked click or key might change has to be in it.
    QStringList state;
    // Each box is written as name=text, so a mismatch shows which box changed.
    for (const TEdit* box : Main->Client()->findChildren<TEdit*>())
        state << box->objectName() + "=" + box->text();
    // The two flags are joined into one entry: "10" is RadioButton2, "01" is RadioButton3 and "00"
    // is neither of them.
    return state << ReadTicks()
                 << QString::number(Main->RadioButton2->isChecked()) +
                        QString::number(Main->RadioButton3->isChecked());
}

} // namespace

class TestHelpAbout : public QObject {
    Q_OBJECT

    std::optional<TProgramFixture> FProgram;

private slots:
    // QTest calls this before every test function and every data row, so no moved window or typed
    // value carries over to the next.
    void init() { FProgram.emplace(); }
    // QTest calls this after a failed test too, so the old program is gone before init makes the
    // next one.
    void cleanup() { FProgram.reset(); }

    // Picks labels that differ in place, size, weight or colour and gives the full look of each;
    // the texts of the others are left to LabelsRead. The values in a row follow the order of the
    // columns.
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
        // The expected 11 is the size the label ends up with, the smallest in this table, not the
        // size it asks for.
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
        // Looks below the form's client widget, since the same label name occurs in more than one
        // window.
        const auto* label = FormNamed(form)->Client()->findChild<TLabel*>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        // A widget's position is relative to its parent, so moving the window on the screen does
        // not affect it.
        QCOMPARE(label->pos(), position);
        // Qt gives -1 here for a font set in points, so the check also requires a size set in
        // pixels.
        QCOMPARE(label->font().pixelSize(), pixelSize);
        QCOMPARE(label->font().bold(), bold);
        QCOMPARE(label->palette().color(QPalette::WindowText), color);
        // The label has to be exactly as large as its text needs, neither cutting it off nor
        // spreading beyond it.
        QCOMPARE(label->size(), label->sizeHint());
    }

    // Makes one row per entry of LabelTexts, so one wrong text fails under its own name and the
    // rest are still checked.
    void LabelsRead_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        for (const TLabelText& label : LabelTexts)
            AddRow(label.Rule, QString(label.Form), QString(label.Name), QString(label.Text));
    }
    void LabelsRead() {
        QFETCH(QString, form);
        QFETCH(QString, name);
        QFETCH(QString, text);
        const auto* label = FormNamed(form)->Client()->findChild<TLabel*>(name);
        // Names the window and the label, because a missing label would otherwise show only as a
        // null pointer.
        QVERIFY2(label, qPrintable(form + " has no " + name));
        QCOMPARE(label->text(), text);
    }

    // A label added or renamed fails here until LabelTexts gives its text.
    void EveryLabelIsRead() {
        // Collects keys such as "Help.Label20" from the live windows. Controls that are also
        // TStaticText are passed over, so they need no entry in LabelTexts.
        QSet<QString> onForms;
        for (const TForm* form : std::initializer_list<const TForm*>{Main, Help, About})
            // Qt's own casts take every QLabel, the logo and the rows' units included.
            for (const QWidget* control : form->Client()->findChildren<QWidget*>())
                if (dynamic_cast<const TLabel*>(control) &&
                    !dynamic_cast<const TStaticText*>(control))
                    onForms << form->objectName() + "." + control->objectName();
        // The same keys, built from the table's side.
        QSet<QString> inTable;
        for (const TLabelText& label : LabelTexts)
            inTable << QString("%1.%2").arg(label.Form, label.Name);
        // The difference is taken both ways: a label without an entry is unread, and an entry
        // without a label is gone. A renamed label therefore turns up in both, and the first check
        // reports its new name.
        const QStringList unread = (onForms - inTable).values();
        const QStringList gone = (inTable - onForms).values();
        QVERIFY2(unread.isEmpty(), qPrintable("No text to check for " + unread.join(", ")));
        QVERIFY2(gone.isEmpty(), qPrintable("No such label: " + gone.join(", ")));
    }

    void PagesFitTheirWindows_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("labels");
        QTest::addColumn<QPoint>("logo");
        // The count equals the number of Help's entries in LabelTexts, so a label added to the
        // window has to be counted here as well as entered there.
        AddRow("Help shows its 21 labels and the logo unscrolled", "Help", 21, QPoint(32, 112));
        AddRow("About shows its 10 labels and the logo unscrolled", "About", 10, QPoint(232, 8));
    }
    void PagesFitTheirWindows() {
        QFETCH(QString, form);
        QFETCH(int, labels);
        QFETCH(QPoint, logo);
        TForm* window = FormNamed(form);
        // The scroll bar checks need a window on show: in a hidden window nothing is visible, and
        // they would pass whatever the size of the page.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QList<QWidget*> controls = window->Client()->findChildren<QWidget*>();
        // Casts each control with dynamic_cast, since findChildren on TLabel itself would go by
        // Qt's own cast and count every QLabel, the logo included.
        QCOMPARE(std::count_if(
                     controls.cbegin(), controls.cend(),
                     [](const QWidget* control) { return dynamic_cast<const TLabel*>(control); }),
                 labels);
        const auto* scrollArea = window->findChild<QScrollArea*>();
        // A page larger than its window would bring up one of these bars.
        QVERIFY(!scrollArea->horizontalScrollBar()->isVisible());
        QVERIFY(!scrollArea->verticalScrollBar()->isVisible());

        const auto* image = window->Client()->findChild<TImage*>("Image1");
        // Checks place and size together: Help's logo covers x from 32 to 181 and y from 112 to
        // 261.
        QCOMPARE(image->geometry(), QRect(logo, QSize(150, 150)));
        // The geometry tells only how large the control is; the picture it holds is measured
        // separately.
        const QImage shown = image->pixmap().toImage();
        QCOMPARE(shown.size(), QSize(150, 150));
        // Reads a pixel just inside the corner and compares its red value with 77.
        QCOMPARE(QColor(shown.pixel(2, 2)).red(), Grey.red());
    }

    void NothingTakesTheFocus_data() {
        QTest::addColumn<QString>("form");
        AddRow("Help", "Help");
        AddRow("About", "About");
    }
    void NothingTakesTheFocus() {
        QFETCH(QString, form);
        // Searches from the form, not its client widget, so the scroll area and its parts are
        // covered too. NoFocus rules out focus by click as well as by Tab.
        for (const QWidget* control : FormNamed(form)->findChildren<QWidget*>())
            QVERIFY2(control->focusPolicy() == Qt::NoFocus, qPrintable(control->objectName()));
    }

    void WindowsCarryTheProgramIcon() {
        // QIcon does not enlarge a smaller picture to the size asked for, so the size check below
        // shows that the icon really holds one of 50 by 50.
        const QImage icon = QApplication::windowIcon().pixmap(50, 50).toImage();
        QCOMPARE(icon.size(), QSize(50, 50));
        QCOMPARE(QColor(icon.pixel(0, 0)), Grey);
        // Icons have no comparison of their own, so the pictures they give are compared pixel by
        // pixel.
        for (const TForm* form : std::initializer_list<const TForm*>{Main, About, Help})
            QCOMPARE(form->windowIcon().pixmap(50, 50).toImage(), icon);
    }

    // Closing Help only hides it, so the same window with its place and size is shown again by the
    // second click.
    void HelpReopensWhereItWasClosed() {
        Main->Npovda1->Click();
        QVERIFY(QTest::qWaitForWindowExposed(Help));
        // Both place and size are changed, so a window that went back to its starting geometry
        // would fail either check at the end.
        Help->move(100, 90);
        Help->resize(500, 250);
        Help->close();
        QVERIFY(Help->isHidden());
        // Closing Help must not take the main window with it.
        QVERIFY(Main->isVisible());
        Main->Npovda1->Click();
        QVERIFY(QTest::qWaitForWindowExposed(Help));
        QCOMPARE(Help->pos(), QPoint(100, 90));
        QCOMPARE(Help->size(), QSize(500, 250));
    }

    void AboutBlocksTheOtherWindows() {
        // Help is opened first, so that About has two other windows to block.
        Main->Npovda1->Click();
        QVERIFY(QTest::qWaitForWindowExposed(Help));
        // Opening Help took the activation; Main gets it back, so that it is the window About is
        // opened from and should return to.
        Main->activateWindow();
        QVERIFY(WaitUntilActive(Main));
        // Puts a value in the sheet, so that a click which got through has something to change.
        Main->Tracks[0].M->setText("7");
        const QStringList before = SheetState();

        const auto caught =
            CatchModal([] { Main->Oprogramu1->Click(); },
                       [](QWidget& about) {
                           // A failed check inside this callback leaves only the callback, though
                           // it still marks the test as failed.
                           QVERIFY(QTest::qWaitForWindowActive(&about));
                           // The clicks go to Main's window handle, not to the controls, because
                           // that path passes Qt's check for a blocking modal window; an event
                           // sent to a widget directly would skip it. mapTo turns each control's
                           // centre into the window's coordinates.
                           for (const QWidget* control : {static_cast<QWidget*>(Main->ChckNic),
                                                          static_cast<QWidget*>(Main->Button2)})
                               QTest::mouseClick(Main->windowHandle(), Qt::LeftButton, {},
                                                 control->mapTo(Main, control->rect().center()));
                           // If this got through, the digit would land in whichever box has the
                           // focus and show up in SheetState.
                           QTest::keyClick(Main->windowHandle(), Qt::Key_5);
                           QTest::keyClick(Help->windowHandle(), Qt::Key_Tab);
                       });
        // Without this, a click that opened nothing would let the unchanged sheet pass for a
        // blocked one.
        QVERIFY(caught);
        QVERIFY(caught->ApplicationModal);
        QCOMPARE(SheetState(), before);
        QVERIFY(WaitUntilActive(Main));
        QVERIFY(About->isHidden());
    }

    // A window opened from the menu is the one that screen readers hear of: the window that the
    // menu was opened over is neither focused nor activated again, on the way or after. Also on X11
    // (test_help_about_x11), where the window system hands the focus back as the menu closes.
    void MenuOpensItsWindowAlone_data() {
        // The number of Down presses that lead from the menu's first item to the wanted one: none
        // for Help, one for About.
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("downs");
        AddRow("Help", "Help", 0);
        AddRow("About", "About", 1);
    }
    void MenuOpensItsWindowAlone() {
#ifndef SUMAREL_SCREEN_READER
        QSKIP("no screen reader interface to listen through (no qt6-base-private-dev)");
#else
        QFETCH(QString, form);
        QFETCH(int, downs);
        // Gives a control in Main the focus, so there is something the closing menu could wrongly
        // hand back and report.
        Main->Button1->setFocus();
        QVERIFY(WaitUntilActive(Main));
        const TForm* opened = FormNamed(form);
        // Each report of a focus or an activation, by the window and the control.
        static QStringList heard;
        // Captures nothing, which is possible because heard is static, so it can serve as a plain
        // function. An event about something other than a widget is ignored. A window's own
        // activation is noted with its name twice, as "Help Help".
        const auto hear = [](QAccessibleEvent* event) {
            const auto* control = qobject_cast<QWidget*>(event->object());
            if (control &&
                (event->type() == QAccessible::Focus ||
                 (event->type() == QAccessible::StateChanged &&
                  static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().active)))
                heard << control->window()->objectName() + " " + control->objectName();
        };
        // Opens the menu by keyboard: F10 brings up the first menu, Right moves to the next one,
        // and Down is pressed as often as the row asks.
        const auto choose = [&] {
            QTest::keyClick(Main->windowHandle(), Qt::Key_F10);
            QTRY_VERIFY(QApplication::activePopupWidget());
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
            // Lets the neighbouring menu open before the next key is sent to whatever popup is
            // active then.
            QTest::qWait(100);
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
            // Moving through the menus makes reports of its own, and the static list still holds
            // those of the row before. Clearing here leaves only what follows the choice.
            heard.clear();
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
        };
        QStringList whileOpen;
        // Waits for the window to be active and reported, then a little longer for any late report
        // about Main. The list is copied at that point because closing About activates Main again,
        // which is right and must not count.
        const auto untilActive = [&] {
            QTRY_VERIFY(opened->isActiveWindow());
            QTRY_VERIFY(heard.contains(form + " " + form));
            QTest::qWait(100);
            whileOpen = heard;
        };
        ListenAsScreenReader(hear, [&] {
            // Choosing About does not return until About closes, so its waiting has to run in
            // CatchModal's callback. Choosing Help returns at once, and the wait simply follows.
            if (opened == About) {
                QVERIFY(CatchModal(choose, [&](QWidget&) { untilActive(); }));
            } else {
                choose();
                untilActive();
            }
        });
        // Every entry starts with its window's name, so anything left by this filter is a report
        // about Main or one of its controls.
        QCOMPARE(whileOpen.filter(QRegularExpression("^Main ")), QStringList());
#endif
    }

    // That About stays open on Enter and Esc is a row of the behaviour tables.
    void AboutReopensWhereLeft() {
        // The first opening moves About, and the second only reads where it stands.
        QVERIFY(CatchModal([] { Main->Oprogramu1->Click(); },
                           [](QWidget& about) { about.move(300, 200); }));
        // Stays empty if the second callback never runs, and an empty value equals no point.
        std::optional<QPoint> reopenedAt;
        QVERIFY(CatchModal([] { Main->Oprogramu1->Click(); },
                           [&](QWidget& about) { reopenedAt = about.pos(); }));
        QCOMPARE(reopenedAt, QPoint(300, 200));
    }

    void BrokenLogoFailsTheStart() {
        // The fixture's program has to be gone before this test starts one of its own. The reset
        // in cleanup then finds nothing to do.
        FProgram.reset();
        // The same kind, fed only the first half of every picture it is given.
        RegisterPictureKind("jpg", "JPEG Image File",
                            [](std::span<const unsigned char> data, TPixelOrder order,
                               const TAllocateRows& allocate) {
                                // A picture of 1000 bytes reaches the real decoder as its first
                                // 500, so the error comes from the decoder itself.
                                DecodeJpegRows(data.first(data.size() / 2), order, allocate);
                            });
        // Stays -1 unless the run returns, which keeps a run that never ended apart from one that
        // ended with 1.
        int exitCode = -1;
        // The whole program run is the action here, because the error box appears inside it and
        // the run cannot go on until the box is closed.
        const auto caught = CatchModal([&] {
            exitCode = RunProgramNamed("sumarel", [] {
                InitializeProgram();
                Application->Run();
            });
        });
        // Put back before any check, because a failed check leaves the test at once and later
        // programs in this process would still get half pictures.
        RegisterPictureKind("jpg", "JPEG Image File", &DecodeJpegRows);
        QCOMPARE(exitCode, 1);
        QVERIFY(caught);
        QCOMPARE(caught->Caption, "Application Error");
        // The module's name and the address differ from build to build, so the pattern fixes only
        // the wording around them and requires JPEG to be mentioned in the message.
        QVERIFY2(
            QRegularExpression(R"(^Exception Exception in module [^ ]+ at [0-9A-F]+\.\n.*JPEG)")
                .match(caught->Text)
                .hasMatch(),
            qPrintable(caught->Text));
    }
};

QTEST_MAIN(TestHelpAbout)
#include "TestHelpAbout.moc"
