// The rows of the shared behaviour tables run against the Qt build's windows on Qt's offscreen
// platform.
#include "BehaviourTable.h"
#include "ModalCatcher.h"
#include "ProgramFixture.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <optional>

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

const std::vector<TBehaviourRow>& Table(const std::string& name) {
    return BehaviourTable(name);
}

void AddRows(const std::string& table) {
    QTest::addColumn<int>("index");
    const std::vector<TBehaviourRow>& rows = Table(table);
    for (std::size_t i = 0; i < rows.size(); ++i)
        QTest::newRow(rows[i].Title().c_str()) << static_cast<int>(i);
}

// The row of the table that the test's data names.
const TBehaviourRow& FetchedRow(const std::string& table) {
    QFETCH(int, index);
    return Table(table)[index];
}

// The error box's text as the row expects this backend to show it: Qt draws the quote's
// isolates without writing them into the text.
QString ExpectedMessage(const TBehaviourRow& row) {
    return Q(row.Value("message"));
}

QMenuBar* MenuBar() {
    return Main->findChild<QMenuBar*>();
}

// What a user does, as the windows table names it.
void Choose(const QString& menuCaption, const QString& command) {
    for (QAction* title : MenuBar()->actions())
        if (title->text() == menuCaption && title->menu())
            for (QAction* item : title->menu()->actions())
                if (item->text() == command)
                    return item->trigger();
    QFAIL(qPrintable("no command " + menuCaption + " > " + command));
}

void Press(const QString& key) {
    static const QMap<QString, Qt::Key> keys{{"F10", Qt::Key_F10},     {"Alt", Qt::Key_Alt},
                                             {"Left", Qt::Key_Left},   {"Right", Qt::Key_Right},
                                             {"Down", Qt::Key_Down},   {"Esc", Qt::Key_Escape},
                                             {"Enter", Qt::Key_Return}};
    QVERIFY2(keys.contains(key), qPrintable("no key " + key));
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    QVERIFY(target);
    QTest::keyClick(target, keys[key]);
}

QStringList FormsWhere(const std::function<bool(const TForm&)>& holds) {
    QStringList forms;
    for (const TForm* form : std::initializer_list<const TForm*>{Main, Help, About})
        if (form->isVisible() && holds(*form))
            forms << form->objectName();
    return forms;
}

// Waits a little for a check to hold: the backend undoes a window manager's request, and moves
// the menu bar's highlight, after the event that asked for it.
void Eventually(const std::function<bool()>& holds) {
    static_cast<void>(QTest::qWaitFor(holds, 2000));
}

QString MenuState() {
    if (const auto* popup = qobject_cast<const QMenu*>(QApplication::activePopupWidget()))
        if (popup->activeAction())
            return "item " + popup->activeAction()->text();
    if (const QAction* title = MenuBar()->activeAction())
        return "menu " + title->text();
    return "focus " +
           (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
}

void See(const QStringList& words) {
    const QString what = words.value(0);
    const QStringList rest = words.mid(1);
    const QString joined = rest.join(' ');
    if (what == "windows") {
        const auto shown = [] { return FormsWhere([](const TForm&) { return true; }); };
        Eventually([&] { return shown() == rest; });
        QCOMPARE(shown(), rest);
    } else if (what == "active") {
        QVERIFY2(WaitUntilActive(FormNamed(joined)), qPrintable(joined + " is not active"));
    } else if (what == "modal") {
        QVERIFY(FormNamed(joined)->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), FormNamed(joined));
    } else if (what == "focus" || what == "menu" || what == "item") {
        Eventually([&] { return MenuState() == words.join(' '); });
        QCOMPARE(MenuState(), words.join(' '));
    } else if (what == "box") {
        QCOMPARE(BoxNamed(rest.value(0))->text(), rest.mid(1).join(' '));
    } else if (what == "maximised" || what == "minimised") {
        const bool maximised = what == "maximised";
        const auto in = [maximised](const TForm& form) {
            return maximised ? form.isMaximized() : form.isMinimized();
        };
        Eventually([&] { return FormsWhere(in) == rest; });
        QCOMPARE(FormsWhere(in), rest);
    } else {
        QFAIL(qPrintable("no check " + what));
    }
}

void Do(const QStringList& words) {
    const QString what = words.value(0);
    const QString form = words.value(1);
    if (what == "menu") {
        const qsizetype arrow = words.indexOf(">");
        Choose(words.mid(1, arrow - 1).join(' '), words.mid(arrow + 1).join(' '));
    } else if (what == "type") {
        BoxNamed(form)->setText(words.mid(2).join(' '));
    } else if (what == "click") {
        QTest::mouseClick(ControlNamed<TButton>(form), Qt::LeftButton);
    } else if (what == "press") {
        Press(form);
    } else if (what == "activate") {
        FormNamed(form)->activateWindow();
        QVERIFY(WaitUntilActive(FormNamed(form)));
    } else if (what == "close") {
        FormNamed(form)->close();
    } else if (what == "minimise") {
        FormNamed(form)->setWindowState(Qt::WindowMinimized);
    } else if (what == "maximise") {
        FormNamed(form)->setWindowState(Qt::WindowMaximized);
    } else if (what == "restore") {
        FormNamed(form)->setWindowState(Qt::WindowNoState);
    } else if (what == "start" && form == "maximised") {
        FormNamed(words.value(2))->ShowMaximized();
    } else {
        QFAIL(qPrintable("no step " + what));
    }
}

using TSteps = std::vector<std::pair<std::string, std::string>>;

// Runs the steps from first on. A menu command that brings a modal form runs the steps after it
// while the form is up, up to the form's close, which the catcher makes.
void RunSteps(const TSteps& steps, std::size_t first) {
    for (std::size_t i = first; i < steps.size(); ++i) {
        const auto& [key, value] = steps[i];
        const QStringList words = Q(Unescaped(value)).split(' ', Qt::SkipEmptyParts);
        if (key == "see") {
            See(words);
        } else if (words.value(0) == "menu") {
            std::size_t after = steps.size();
            const auto caught = CatchModal(
                [&] { Do(words); },
                [&](QWidget& modal) {
                    for (std::size_t j = i + 1; j < steps.size(); ++j)
                        if (steps[j].second == "close " + modal.objectName().toStdString()) {
                            RunSteps(TSteps(steps.begin() + i + 1, steps.begin() + j), 0);
                            after = j + 1;
                            return;
                        }
                    RunSteps(steps, i + 1);
                });
            if (caught)
                return RunSteps(steps, after);
        } else {
            Do(words);
        }
        if (QTest::currentTestFailed())
            return;
    }
}

} // namespace

class TestBehaviour : public QObject {
    Q_OBJECT

    std::optional<TProgramFixture> FProgram;

private slots:
    void init() { FProgram.emplace(); }
    void cleanup() { FProgram.reset(); }

    void Sheet_data() { AddRows("sheet"); }
    void Sheet() {
        const TBehaviourRow& row = FetchedRow("sheet");
        if (const std::string why = row.NotRunOn("qt"); !why.empty())
            QSKIP(why.c_str());
        for (const auto& [box, text] : row.Boxes("typed"))
            BoxNamed(Q(box))->setText(Q(text));
        for (const std::string& track : Words(row.Value("unticked")))
            Main->Tracks[std::stoi(track) - 1].CheckBox->setChecked(false);
        if (const QString format = Q(row.Value("format")); !format.isEmpty())
            QTest::mouseClick(ControlNamed<TRadioButton>(format), Qt::LeftButton);
        const QMap<QString, QString> before = ReadBoxes();
        const QString ticksBefore = ReadTicks();
        const QString format = SelectedFormat();

        const auto dialog = CatchModal([&] {
            QTest::mouseClick(ControlNamed<TButton>(Q(row.Value("action"))), Qt::LeftButton);
        });

        const QString message = ExpectedMessage(row);
        QCOMPARE(dialog.has_value(), !message.isEmpty());
        if (dialog) {
            QCOMPARE(dialog->Caption, "Sumarel");
            QCOMPARE(dialog->Text, message);
            QVERIFY(dialog->StopSign);
            QCOMPARE(dialog->Buttons, QStringList{"OK"});
            QVERIFY(WaitUntilActive(Main));
        }
        QMap<QString, QString> expected = before;
        const std::vector<TBoxText> boxes = row.Boxes("boxes");
        for (const auto& [box, text] : boxes)
            if (box == "*")
                for (QString& value : expected)
                    value = Q(text);
        for (const auto& [box, text] : boxes)
            if (box != "*")
                expected[Q(box)] = Q(text);
        const QMap<QString, QString> after = ReadBoxes();
        for (const QString& name : BoxNames())
            QCOMPARE(name + "=" + after[name], name + "=" + expected[name]);
        const QString ticks = Q(row.Value("ticks"));
        QCOMPARE(ReadTicks(), ticks.isEmpty() ? ticksBefore : ticks);
        QCOMPARE(SelectedFormat(), format);
    }

    void Windows_data() { AddRows("windows"); }
    void Windows() {
        const TBehaviourRow& row = FetchedRow("windows");
        if (const std::string why = row.NotRunOn("qt"); !why.empty())
            QSKIP(why.c_str());
        TSteps steps;
        for (const auto& line : row.Lines)
            if (line.first == "do" || line.first == "see")
                steps.push_back(line);
        RunSteps(steps, 0);
    }
};

QTEST_MAIN(TestBehaviour)
#include "TestBehaviour.moc"
