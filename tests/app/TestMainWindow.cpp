/*
 * Drives the program's windows through clicks, keys and menu commands and compares what they show
 * with a designed layout table and with fixed expectations. Qt Test builds a fresh program before
 * a test function or data row and drops it afterwards, so the globals Main, About and Help are
 * used only in between. The test of ending the program is the exception: it drops that program and
 * starts its own with a message loop. One counter outlives the rows, which ties the check of
 * layout coverage to running after the layout rows. The free functions prepare inputs, list the
 * expected Tab order and measure whether captions fit.
 */
#include "DataRow.h"
#include "LayoutTable.h"
#include "ModalCatcher.h"
#include "ProgramFixture.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOption>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace {

// GroupBoxesShow() counts caption pixels by exact equality with this colour, so blended pixels at
// the edges of letters do not count.
constexpr QColor PaleBlue{128, 198, 255};

// Box texts by the box's name.
using TBoxTexts = QMap<QString, QString>;

// Texts go straight into the boxes without key events, while the format is chosen by a real click.
// Track numbers in unticked start at 1, and an empty format leaves the selection as it is.
void SetUpSheet(const TBoxTexts& typed, const QList<int>& unticked, const QString& format) {
    for (const auto& [name, text] : typed.asKeyValueRange())
        BoxNamed(name)->setText(text);
    // Tracks is indexed from 0, so track 1 is Tracks[0]; a 0 in the list would index before the
    // start.
    for (int track : unticked)
        Main->Tracks[track - 1].CheckBox->setChecked(false);
    if (!format.isEmpty())
        QTest::mouseClick(ControlNamed<TRadioButton>(format), Qt::LeftButton);
}

void ClickButton(const QString& name) {
    QTest::mouseClick(ControlNamed<TButton>(name), Qt::LeftButton);
}

// The Tab stops of the main window in order, with the given format button selected.
QStringList TabStops(const QString& format) {
    // Only the selected format button is a stop, because Tab enters an exclusive group at its
    // checked button. With 16 tracks the list has 57 stops: 32 track boxes, 5 from Button1 to the
    // format button, 16 check boxes and 4 buttons.
    QStringList cycle;
    for (int track = 1; track <= TrackCount; ++track)
        cycle << QString("M%1").arg(track) << QString("S%1").arg(track);
    // The minutes total comes before the seconds and the hours last; TabCycle() compares the order
    // exactly, so this list must follow any change of the tab order.
    cycle << "Button1"
          << "CM"
          << "CS"
          << "CH" << format;
    for (int track = 1; track <= TrackCount; ++track)
        cycle << QString("CheckBox%1").arg(track);
    return cycle << "ChckAll"
                 << "ChckNic"
                 << "ClearForm"
                 << "Button2";
}

// The room a control's caption has, as its style lays the control out; empty for controls
// without a caption of their own.
QRect CaptionRoom(const QWidget& control) {
    const QStyle& style = *control.style();
    // Check boxes and radio buttons are abstract buttons too, so one branch serves them all and
    // only the style element differs: their contents exclude the indicator, a push button's
    // exclude its frame.
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QStyle::SubElement room =
            qobject_cast<const QCheckBox*>(button)      ? QStyle::SE_CheckBoxContents
            : qobject_cast<const QRadioButton*>(button) ? QStyle::SE_RadioButtonContents
                                                        : QStyle::SE_PushButtonContents;
        return style.subElementRect(room, &option, button);
    }
    if (const auto* groupBox = qobject_cast<const QGroupBox*>(&control)) {
        QStyleOptionGroupBox option;
        option.initFrom(groupBox);
        option.text = groupBox->title();
        // The style is asked about the label alone, and its rectangle is then cut to the group
        // box, so a caption that sticks out counts only with the part that can be seen.
        option.subControls = QStyle::SC_GroupBoxLabel;
        return style
            .subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, groupBox)
            .intersected(groupBox->rect());
    }
    if (const auto* box = qobject_cast<const QLineEdit*>(&control)) {
        QStyleOptionFrame option;
        option.initFrom(box);
        // initFrom() fills in the general widget state but not the frame width, which the style
        // needs to work out the space left inside the border.
        option.lineWidth = style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
        return style.subElementRect(QStyle::SE_LineEditContents, &option, box);
    }
    return {};
}

// Must cover the same control types as CaptionRoom(). A type known here but not there would get an
// empty room, and Misfit() would report its caption as too big.
QString Caption(const QWidget& control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text();
    if (const auto* groupBox = qobject_cast<const QGroupBox*>(&control))
        return groupBox->title();
    if (const auto* box = qobject_cast<const QLineEdit*>(&control))
        return box->text();
    return {};
}

// Why a control's caption does not fit it, or nothing when it does. Texts sized to themselves
// fit when they run into no other control.
QString Misfit(const QWidget& control) {
    // A label is judged by its neighbours rather than by its own room. Only direct children of the
    // same parent are compared, since their geometries share one coordinate system; group boxes
    // are left out because other controls lie over them.
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        for (const QWidget* other :
             control.parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (other != label && !qobject_cast<const QGroupBox*>(other) &&
                other->geometry().intersects(label->geometry()))
                return QString("runs into %1").arg(other->objectName());
        return {};
    }
    const QString caption = Caption(control);
    // Controls without a caption, and boxes with no text, count as fitting; this also keeps the
    // empty rectangle from CaptionRoom() out of the comparison.
    if (caption.isEmpty())
        return {};
    const QSize needed = control.fontMetrics().size(Qt::TextSingleLine, caption);
    const QRect room = CaptionRoom(control);
    if (room.width() < needed.width() || room.height() < needed.height())
        return QString("needs %1 x %2, has %3 x %4")
            .arg(needed.width())
            .arg(needed.height())
            .arg(room.width())
            .arg(room.height());
    return {};
}

} // namespace

// The main window on Qt's offscreen platform: layout, initial state, every button's path through
// the controls, keyboard order and the window's frame.
class TestMainWindow : public QObject {
    Q_OBJECT

private:
    // Empty outside a test. Being optional lets EndingExitsWithCode0() drop the program early,
    // after which the reset in cleanup() does nothing.
    std::optional<TProgramFixture> FProgram;
    // Adds up over the data rows of Layout(), as Qt Test uses one object for the whole run.
    // EveryLayoutRowChecked() reads it, so running that function alone finds 0.
    std::size_t FLayoutChecked = 0;

private slots:
    // A malformed layout table stops the run here, with the file and line.
    void initTestCase() {
        // Layout_data() and Layout() call DesignedLayout() without a handler, so an exception has
        // to come up here first, where its message can be reported.
        try {
            DesignedLayout();
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
    }
    // Qt Test calls this for each data row as well as each plain test function, so texts, ticks
    // and window positions changed by one row do not reach the next.
    void init() { FProgram.emplace(); }
    void cleanup() { FProgram.reset(); }

    // The layout table, which every backend checks.
    void Layout_data() {
        QTest::addColumn<int>("index");
        // The column carries only an index; Layout() looks the row up again and so relies on
        // DesignedLayout() giving the same order on each call.
        const std::vector<TDesignedControl>& layout = DesignedLayout();
        for (std::size_t i = 0; i < layout.size(); ++i)
            QTest::newRow(layout[i].Row->Title().c_str()) << static_cast<int>(i);
    }
    void Layout() {
        QFETCH(int, index);
        const TDesignedControl& design = DesignedLayout()[index];
        // QSKIP returns from the function, so a row that is not for Qt never reaches the counter
        // at the end.
        if (const std::string why = design.Row->NotRunOn("qt"); !why.empty())
            QSKIP(why.c_str());
        const auto* control = ControlNamed<QWidget>(QString::fromStdString(design.Name));
        // Controls designed directly on Main sit on an inner widget without an object name, not on
        // the form itself, hence the empty name expected for them.
        QCOMPARE(control->parentWidget()->objectName(),
                 design.Parent == "Main" ? QString() : QString::fromStdString(design.Parent));
        // A design with no width or no height makes the rectangle empty; then only the position is
        // compared, since the control's size is not laid down.
        const QRect bounds{design.Left, design.Top, design.Width, design.Height};
        if (bounds.isEmpty())
            QCOMPARE(control->pos(), bounds.topLeft());
        else
            QCOMPARE(control->geometry(), bounds);
        QCOMPARE(control->font().pixelSize(), design.FontHeight);
        QCOMPARE(control->font().bold(), design.Bold);
        // The palette role depends on the control: a line edit draws with Text on Base, a push
        // button's caption uses ButtonText, and the rest use WindowText; grounds other than a line
        // edit's are read from Window.
        const bool box = qobject_cast<const QLineEdit*>(control);
        const QPalette::ColorRole textRole = box ? QPalette::Text
                                             : qobject_cast<const QPushButton*>(control)
                                                 ? QPalette::ButtonText
                                                 : QPalette::WindowText;
        // A row without a text colour is not checked for one. A system colour is compared with the
        // application's palette instead of a fixed value, so it holds under any palette.
        if (design.Text)
            QCOMPARE(control->palette().color(textRole),
                     design.Text->System ? QApplication::palette().color(textRole)
                                         : ToQColor(design.Text->Color));
        if (design.Ground)
            QCOMPARE(control->palette().color(box ? QPalette::Base : QPalette::Window),
                     ToQColor(design.Ground->Color));
        // A failed QCOMPARE returns from the function, so only rows that passed all their
        // comparisons get here.
        ++FLayoutChecked;
    }
    // After a run of every layout row: all that Qt checks were checked to their end.
    void EveryLayoutRowChecked() {
        // The expected number is counted from the table file itself, so rows that were skipped
        // wrongly or failed show up as a difference.
        const std::size_t expected = RowsRunOn(BehaviourTableFile("layout"), "qt");
        qInfo("layout: %zu rows checked of the %zu that Qt checks", FLayoutChecked, expected);
        QCOMPARE(FLayoutChecked, expected);
    }

    // Layout() compares a line edit's Base role, so the Window role of M1 needs this row of its
    // own.
    void Colours_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPalette::ColorRole>("role");
        QTest::addColumn<QColor>("colour");
        // The controls' own colours are rows of the layout table.
        AddRow("the ground is clWindowFrame", "M1", QPalette::Window, ToQColor(clWindowFrame));
    }
    void Colours() {
        QFETCH(QString, name);
        QFETCH(QPalette::ColorRole, role);
        QFETCH(QColor, colour);
        QCOMPARE(ControlNamed<QWidget>(name)->palette().color(role), colour);
    }

    void InitialState() {
        // Names are gathered from the window and compared as a whole, so a missing box and a
        // surplus one both fail. Both lists are sorted because the order of findChildren() need
        // not match BoxNames().
        QStringList boxes;
        for (const TEdit* box : Main->Client()->findChildren<TEdit*>()) {
            boxes << box->objectName();
            QCOMPARE(box->text(), "0");
        }
        boxes.sort();
        QStringList expected = BoxNames();
        expected.sort();
        QCOMPARE(boxes, expected);
        QCOMPARE(ReadTicks(), QString(16, u'1'));
        QCOMPARE(SelectedFormat(), "RadioButton1");
        // The first minutes box starts with the focus and its "0" selected, so the first key typed
        // replaces the zero instead of adding to it.
        QCOMPARE(QApplication::focusWidget(), Main->Tracks[0].M);
        QCOMPARE(Main->Tracks[0].M->selectedText(), "0");
        QVERIFY(About->isHidden());
        QVERIFY(Help->isHidden());
    }

    // The rows every backend runs are in the behaviour tables (test_behaviour); this one is Qt's
    // alone, as the other backends shorten a long message.
    void LongBoxText() {
        // Far too long for an integer, so the total stops with an error. The dialog must quote the
        // text whole, and the box must keep it for the user to correct.
        const QString longText(40000, u'9');
        Main->Tracks[4].S->setText(longText);
        const auto dialog = CatchModal([] { ClickButton("Button1"); });
        QVERIFY(dialog);
        QCOMPARE(dialog->Text, "'" + longText + "' is not a valid integer value.");
        QCOMPARE(Main->Tracks[4].S->text(), longText);
    }

    void KeyboardClicksTheFocusedButton_data() {
        QTest::addColumn<Qt::Key>("key");
        AddRow("Space", Qt::Key_Space);
        AddRow("Enter", Qt::Key_Return);
    }
    void KeyboardClicksTheFocusedButton() {
        QFETCH(Qt::Key, key);
        // 61 minutes tell a real total from untouched boxes: in the initial hh:mm:ss format they
        // give 1 hour and 1 minute, while both boxes held 0 before.
        Main->Tracks[0].M->setText("61");
        Main->Button1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Main->Button1, key);
        QCOMPARE(Main->CH->text(), "1");
        QCOMPARE(Main->CM->text(), "1");
    }

    void TabCycle_data() {
        QTest::addColumn<QString>("format");
        AddRow("hh:mm:ss selected is the format stop", "RadioButton1");
        AddRow("mm:ss selected is the format stop", "RadioButton2");
        AddRow("ss selected is the format stop", "RadioButton3");
    }
    void TabCycle() {
        QFETCH(QString, format);
        // Texts other than the initial zero, one with a space inside, show that arriving by Tab
        // selects the whole text of a box.
        SetUpSheet({{"S1", "12"}, {"CS", "x y"}}, {}, format);
        const QStringList cycle = TabStops(format);
        for (const bool forwards : {true, false}) {
            Main->Tracks[0].M->setFocus(Qt::MouseFocusReason);
            QStringList visited;
            for (qsizetype i = 0; i < cycle.size(); ++i) {
                // The key goes to whichever widget has the focus now, so each step continues from
                // the last. Shift with Tab is read by QWidget as a step backwards.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                                forwards ? Qt::NoModifier : Qt::ShiftModifier);
                const QWidget* focused = QApplication::focusWidget();
                visited << focused->objectName();
                if (const auto* box = qobject_cast<const QLineEdit*>(focused))
                    QCOMPARE(box->selectedText(), box->text());
            }
            // The walk starts on the first stop, so that stop is visited last. For stops A, B, C
            // the forward walk gives B, C, A and the backward one C, B, A, which is the plain
            // reversal. The copy needs expected to have its full size already.
            QStringList expected = cycle.mid(1) << cycle.first();
            if (!forwards)
                std::reverse_copy(cycle.begin(), cycle.end(), expected.begin());
            QCOMPARE(visited, expected);
        }
    }

    void FormatsAreExclusive() {
        SetUpSheet({{"CH", "4"}, {"CM", "5"}, {"CS", "6"}}, {}, "RadioButton2");
        QCOMPARE(SelectedFormat(), "RadioButton2");
        QTest::mouseClick(Main->RadioButton3, Qt::LeftButton);
        QCOMPARE(SelectedFormat(), "RadioButton3");
        // An arrow key moves the selection within the group, so Left from the third button has to
        // check the second and clear the third.
        QTest::keyClick(Main->RadioButton3, Qt::Key_Left);
        QCOMPARE(SelectedFormat(), "RadioButton2");
        // The three booleans add up as integers; a sum of 1 means exactly one button is checked.
        QCOMPARE(Main->RadioButton1->isChecked() + Main->RadioButton2->isChecked() +
                     Main->RadioButton3->isChecked(),
                 1);
        // Choosing a format does not recalculate: the 5 typed into the minutes total is still
        // there after three changes.
        QCOMPARE(ReadBoxes().value("CM"), "5");
    }

    void Windows_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QSize>("client"); // outer size less the frame, title and menu bars
        AddRow("Main", "Main", "Sumarel v0.7", QPoint(192, 124), QSize(641, 522));
        AddRow("About", "About", "O programu", QPoint(600, 147), QSize(401, 198));
        AddRow("Help", "Help", "Nápověda", QPoint(529, 172), QSize(641, 333));
    }
    void Windows() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QPoint, position);
        QFETCH(QSize, client);
        TForm* form = FormNamed(name);
        form->show();
        // Position and size are read only once the window is exposed, as the platform may still
        // change them while it is being shown.
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->windowTitle(), caption);
        QCOMPARE(form->pos(), position);
        QCOMPARE(form->findChild<QScrollArea*>()->size(), client);
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    }

    void ContentsStayAndScroll() {
        auto* scrollArea = Main->findChild<QScrollArea*>();
        const QPoint m1 = Main->Tracks[0].M->pos();
        Main->resize(400, 300);
        // The scroll bars appear when the layout has handled the resize, so this check polls; the
        // ones after it can then read settled values.
        QTRY_VERIFY(scrollArea->horizontalScrollBar()->isVisible());
        QVERIFY(scrollArea->verticalScrollBar()->isVisible());
        // Range plus visible height is the full height of the contents, which must end at the
        // lowest label. QRect::bottom() is the last row inside the rectangle, hence the 1: a label
        // at 500 with height 20 has bottom 519 and ends at 520.
        QCOMPARE(scrollArea->verticalScrollBar()->maximum() + scrollArea->viewport()->height(),
                 Main->Label51->geometry().bottom() + 1);

        Main->resize(900, 700);
        QTRY_VERIFY(!scrollArea->horizontalScrollBar()->isVisible());
        QVERIFY(!scrollArea->verticalScrollBar()->isVisible());
        QCOMPARE(Main->Tracks[0].M->pos(), m1);
        // With room to spare the client widget grows to fill the viewport, while the controls on
        // it keep their places.
        QCOMPARE(Main->Client()->size(), scrollArea->viewport()->size());
    }

    void MenuCommands() {
        // Help opens without being modal, so no dialog is caught and the window stays visible;
        // About below is the opposite case, modal and hidden again afterwards.
        QVERIFY(!CatchModal([] { Main->Npovda1->Click(); }));
        QVERIFY(Help->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(Help));

        const auto about = CatchModal([] { Main->Oprogramu1->Click(); });
        QVERIFY(about);
        QCOMPARE(about->Caption, "O programu");
        QVERIFY(about->ApplicationModal);
        QVERIFY(About->isHidden());
    }

    void EndingExitsWithCode0_data() {
        QTest::addColumn<bool>("byMenu");
        AddRow("Konec ends the program", true);
        AddRow("the close box ends the program", false);
    }
    void EndingExitsWithCode0() {
        QFETCH(bool, byMenu);
        // InitializeProgram() below sets up the program itself, so the fixture's program has to be
        // gone first; both would use the same globals.
        FProgram.reset();
        QStringList destroyed;
        const int exitCode = RunProgramNamed("sumarel", [&] {
            InitializeProgram();
            // The name is copied into the handler because the form is already being destroyed when
            // the signal arrives.
            for (TForm* form : std::initializer_list<TForm*>{Main, About, Help})
                QObject::connect(form, &QObject::destroyed,
                                 [&destroyed, name = form->objectName()] { destroyed << name; });
            // The timer fires only once Application->Run() turns its loop, so the program is ended
            // from inside the loop. Help is open and a box is filled by then, which must not hold
            // up the end.
            QTimer::singleShot(0, [byMenu] {
                Help->Show();
                Main->Tracks[0].M->setText("12");
                // close() returns a bool; the cast gives both branches of the conditional the same
                // type.
                byMenu ? Main->Konec1->Click() : void(Main->close());
            });
            Application->Run();
        });
        QCOMPARE(exitCode, 0);
        QCOMPARE(destroyed, (QStringList{"Help", "About", "Main"}));
        QCOMPARE(Main, nullptr);
    }

    void CaptionsFit() {
        // Misfits are collected over the three forms before the verdict, so one run names them all
        // with their form, control and measured sizes.
        QStringList misfits;
        for (const TForm* form : std::initializer_list<const TForm*>{Main, About, Help})
            for (const QWidget* control : form->Client()->findChildren<QWidget*>()) {
                const QString misfit = Misfit(*control);
                if (!misfit.isEmpty())
                    misfits << QString("%1.%2 %3")
                                   .arg(form->objectName(), control->objectName(), misfit);
            }
        QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join("; ")));
    }

    void AccessibleNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("spoken");
        // Spoken names of boxes join the caption of their row with their unit, since a box has no
        // caption of its own and its text is only its value.
        AddRow("a minutes box is named by its track", "M1", "Track 1 min");
        AddRow("a seconds box is named by its track", "S16", "Track 16 sec");
        AddRow("the hours box by the total and its unit", "CH", "Celková délka hod");
        AddRow("the minutes box by the total and its unit", "CM", "Celková délka min");
        AddRow("the seconds box by the total and its unit", "CS", "Celková délka sec");
        AddRow("a button by its caption", "Button2", "Pokračovat ve sčítání");
        AddRow("a sheet button by its caption", "ClearForm", "Vyčistit formulář");
        AddRow("a check box by its caption", "CheckBox12", "Track 12");
        AddRow("a format button by its caption", "RadioButton1", "hh:mm:ss");
    }
    void AccessibleNames() {
        QFETCH(QString, name);
        QFETCH(QString, spoken);
        // The interface pointer is null for an object without accessibility support, so it is
        // verified before its name is read.
        QAccessibleInterface* control =
            QAccessible::queryAccessibleInterface(ControlNamed<QWidget>(name));
        QVERIFY(control);
        QCOMPARE(control->text(QAccessible::Name), spoken);
    }

    // Screen readers read the format buttons' group by the caption of the group box they lie
    // over, beside it rather than inside it.
    void FormatButtonsAreLabelledByTheirGroupBox() {
        for (TRadioButton* button : {Main->RadioButton1, Main->RadioButton2, Main->RadioButton3}) {
            // The whole list is compared, so a second label on a button fails as much as a missing
            // one.
            QStringList labels;
            for (const auto& [label, relation] :
                 QAccessible::queryAccessibleInterface(button)->relations(QAccessible::Label))
                labels << label->text(QAccessible::Name);
            QCOMPARE(labels, QStringList{"Formát celkové délky"});
            QCOMPARE(button->parentWidget(), Main->GroupBox1->parentWidget());
        }
    }

    // Run with QT_SCALE_FACTOR=2 as well: the window is drawn at twice the pixels, not enlarged.
    void ScaledRendering() {
        // The function gives 0 for a variable that is unset or not a whole number, and the maximum
        // turns that into a scale of 1.
        const int scale = std::max(1, qEnvironmentVariableIntValue("QT_SCALE_FACTOR"));
        QCOMPARE(Main->findChild<QScrollArea*>()->size(), QSize(641, 522));
        const QPixmap picture = Main->grab();
        // Widget sizes stay in logical units while a grabbed picture counts device pixels: at
        // scale 2, a part 641 x 522 in size covers 1282 x 1044 pixels.
        QCOMPARE(picture.size(), Main->size() * scale);
        QCOMPARE(picture.devicePixelRatio(), scale);
    }

    // Each frame shows on the window's ground, its caption in the frame's top edge within the
    // group box's bounds.
    void GroupBoxesShow() {
        for (TGroupBox* groupBox : {Main->GroupBox1, Main->GroupBox2, Main->GroupBox3}) {
            const QImage picture = groupBox->grab().toImage();
            const int ground = ToQColor(clWindowFrame).lightness();
            // Lightness runs from 0 to 255, and the difference is taken without its sign, so a
            // frame may be lighter or darker than the ground.
            const auto contrast = [&](int x, int y) {
                return std::abs(picture.pixelColor(x, y).lightness() - ground);
            };
            const int bottom = picture.height() - 1;
            const int right = picture.width() - 1;
            // Three quarters down keeps the side samples below the caption. For a picture of 200 x
            // 100 the points are (0, 75), (1, 75), (199, 75), (99, 99) and (99, 98).
            const int middle = picture.height() * 3 / 4;
            for (const QPoint& edge : {QPoint(0, middle), QPoint(1, middle), QPoint(right, middle),
                                       QPoint(right / 2, bottom), QPoint(right / 2, bottom - 1)})
                QVERIFY2(contrast(edge.x(), edge.y()) >= 40,
                         qPrintable(groupBox->objectName() + " frame hardly shows"));

            const int captionHeight = groupBox->fontMetrics().height();
            int captionPixels = 0;
            bool frameBesideCaption = false;
            for (int y = 0; y < captionHeight; ++y) {
                for (int x = 0; x < picture.width(); ++x)
                    captionPixels += picture.pixelColor(x, y) == PaleBlue;
                // Looks near the right end, beyond the caption, within the rows the caption takes.
                // If the top edge were drawn lower than those rows, nothing there would stand out
                // from the ground.
                frameBesideCaption = frameBesideCaption || contrast(right - 4, y) >= 40;
            }
            QVERIFY2(captionPixels > 20, qPrintable(groupBox->objectName() + " has no caption"));
            QVERIFY2(frameBesideCaption,
                     qPrintable(groupBox->objectName() + " frame starts below its caption"));
        }
    }

    // Run at twice the scale on 1280 x 1024 as well, where the designed places leave the screen.
    void WindowsStayOnTheScreen() {
        // Both windows are shown without being modal, so the three can be on the screen together
        // and the loop can wait for each.
        About->Show();
        Help->Show();
        for (TForm* form : std::initializer_list<TForm*>{Main, About, Help}) {
            QVERIFY(QTest::qWaitForWindowExposed(form));
            // The frame is compared as well as the contents, against the part of the screen that
            // panels and taskbars leave free.
            QVERIFY2(form->screen()->availableGeometry().contains(form->frameGeometry()),
                     qPrintable(form->objectName()));
        }
        About->hide();
    }
};

// The generated main function runs the private slots in the order they are declared, which
// EveryLayoutRowChecked() depends on: it has to stay below Layout().
QTEST_MAIN(TestMainWindow)
#include "TestMainWindow.moc"
