#include "ModalCatcher.h"
#include "ProgramFixture.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <variant>

namespace {

// The sheet as the user should see it, kept by rules of its own: the program's arithmetic is not
// called, so a fault in it shows as a difference.
struct TModelSheet {
    QMap<QString, QString> Boxes; // by box name: M1 to M16, S1 to S16, CH, CM, CS
    std::array<bool, TrackCount> Ticks;
    int Format = 0; // 0 hh:mm:ss, 1 mm:ss, 2 ss
    bool HelpShown = false;

    TModelSheet() {
        for (const QString& name : BoxNames())
            Boxes[name] = "0";
        Ticks.fill(true);
    }
};

constexpr std::int64_t Int32Min = -2147483648LL;
constexpr std::int64_t Int32Max = 2147483647LL;
constexpr std::int64_t TwoTo32 = 4294967296LL;

// What a box text stands for, read with a pattern instead of digit by digit: leading spaces, one
// sign, then decimal digits or a hexadecimal prefix and digits, and nothing after them.
std::optional<std::int64_t> ModelValue(const QString& text) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        R"( *([+-]?)(?:(\$|0[xX]|[xX])([0-9A-Fa-f]+)|([0-9]+)))"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const bool hexadecimal = !match.captured(2).isEmpty();
    QString digits = match.captured(hexadecimal ? 3 : 4);
    while (digits.size() > 1 && digits.front() == u'0')
        digits.remove(0, 1);
    if (digits.size() > (hexadecimal ? 8 : 10))
        return std::nullopt;
    std::int64_t value = digits.toLongLong(nullptr, hexadecimal ? 16 : 10);
    if (match.captured(1) == "-")
        value = -value;
    if (!hexadecimal)
        return value < Int32Min || value > Int32Max ? std::nullopt : std::optional(value);
    // Hexadecimal digits give 32 bits, read as a signed number after the sign has acted on them.
    value = (value % TwoTo32 + TwoTo32) % TwoTo32;
    return value > Int32Max ? value - TwoTo32 : value;
}

// Division by 60 that truncates toward zero, written out by the sign.
std::int64_t Whole(std::int64_t value) {
    return value < 0 ? -(-value / 60) : value / 60;
}
std::int64_t Rest(std::int64_t value) {
    return value - 60 * Whole(value);
}

// A command either writes box texts or stops with the error dialog's text.
using TOutcome = std::variant<QMap<QString, QString>, QString>;

QString ConvertMessage(const QString& text) {
    return "'" + text + "' is not a valid integer value.";
}

const QString RangeMessage = "Výsledek je mimo rozsah od -2147483648 do 2147483647.";

// Reads the named boxes in order; the first one that holds no number ends the command.
std::variant<QList<std::int64_t>, QString> ModelRead(const TModelSheet& sheet,
                                                     const QStringList& names) {
    QList<std::int64_t> values;
    for (const QString& name : names) {
        const auto value = ModelValue(sheet.Boxes[name]);
        if (!value)
            return ConvertMessage(sheet.Boxes[name]);
        values << *value;
    }
    return values;
}

TOutcome ModelTotal(const TModelSheet& sheet) {
    const auto read = ModelRead(sheet, BoxNames().mid(0, 2 * TrackCount));
    if (const auto* message = std::get_if<QString>(&read))
        return *message;
    const auto& values = std::get<QList<std::int64_t>>(read);
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;
    for (int i = 0; i < TrackCount; ++i)
        if (sheet.Ticks[i]) {
            minutes += values[i];
            seconds += values[TrackCount + i];
        }
    const std::int64_t carried = minutes + Whole(seconds);
    const std::array<std::int64_t, 3> shown =
        sheet.Format == 0   ? std::array{Whole(carried), Rest(carried), Rest(seconds)}
        : sheet.Format == 1 ? std::array{std::int64_t{0}, carried, Rest(seconds)}
                            : std::array{std::int64_t{0}, std::int64_t{0}, 60 * minutes + seconds};
    for (const std::int64_t value : shown)
        if (value < Int32Min || value > Int32Max)
            return RangeMessage;
    return QMap<QString, QString>{{"CH", QString::number(shown[0])},
                                  {"CM", QString::number(shown[1])},
                                  {"CS", QString::number(shown[2])}};
}

TOutcome ModelCarry(const TModelSheet& sheet) {
    const auto read = ModelRead(sheet, {"CH", "CM", "CS"});
    if (const auto* message = std::get_if<QString>(&read))
        return *message;
    const auto& values = std::get<QList<std::int64_t>>(read);
    const std::int64_t minutes = values[0] * 60 + values[1];
    if (minutes < Int32Min || minutes > Int32Max)
        return RangeMessage;
    QMap<QString, QString> writes;
    if (minutes == 0 && values[2] == 0)
        return writes;
    for (const QString& name : BoxNames())
        writes[name] = "0";
    writes["M1"] = QString::number(minutes);
    writes["S1"] = QString::number(values[2]);
    return writes;
}

TOutcome ModelClear() {
    QMap<QString, QString> writes;
    for (const QString& name : BoxNames())
        writes[name] = "0";
    return writes;
}

// The deterministic source of the session: the same seed gives the same actions on every
// machine, since nothing of the standard library's distributions is used.
class TDice {
public:
    explicit TDice(std::uint64_t seed)
        : FState(seed) {}

    // splitmix64
    std::uint64_t Next() {
        std::uint64_t z = (FState += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <class T> const T& Pick(const QList<T>& items) { return items[Below(items.size())]; }

private:
    std::uint64_t FState;
};

// Texts a user might type or paste: numbers in every form the boxes read, numbers at the edges of
// the range, and anything else a keyboard or a clipboard gives.
QString RandomText(TDice& dice, int longest) {
    static const QStringList edges{"2147483647",
                                   "-2147483648",
                                   "2147483648",
                                   "-2147483649",
                                   "35791394",
                                   "35791395",
                                   "-35791395",
                                   "$7FFFFFFF",
                                   "$80000000",
                                   "$FFFFFFFF",
                                   "-$FFFFFFFF",
                                   "$100000000",
                                   "99999999999",
                                   "000000000000000000002147483647",
                                   "0x",
                                   "-",
                                   "+",
                                   "$",
                                   "",
                                   " ",
                                   "1:30",
                                   "1.5",
                                   "1,000",
                                   "12 ",
                                   "\t12",
                                   "- 5",
                                   "--5",
                                   "+-5",
                                   "00x5"};
    static const QStringList prefixes{"", "", "", "$", "x", "X", "0x", "0X"};
    static const QString alphabet = "0123456789+-$xX ,.:;'\"%!?()/abcfABCF\t\u00a0čšřžýáíéůúČŠŘŽ";

    switch (dice.Below(10)) {
    case 0:
        return dice.Pick(edges);
    case 1: { // junk of any characters
        QString text;
        for (int i = dice.Below(8); i >= 0; --i)
            text += alphabet[dice.Below(alphabet.size())];
        return text;
    }
    case 2: { // a long text, mostly of digits: the dialog has to show it whole
        QString text;
        const QString chunk = dice.Chance(50) ? "9" : dice.Pick(QStringList{"12 ", "abc", "9$"});
        const int length = 1 + dice.Below(longest);
        while (text.size() < length)
            text += chunk;
        return text;
    }
    default: { // a number as people type it
        const QString prefix = dice.Pick(prefixes);
        const int roll = dice.Below(10);
        const int magnitude = roll < 7   ? dice.Below(200)
                              : roll < 9 ? dice.Below(100000000)
                                         : dice.Below(std::numeric_limits<int>::max());
        QString digits = QString::number(magnitude, prefix.isEmpty() ? 10 : 16);
        if (dice.Chance(10))
            digits.prepend(QString(dice.Below(4), u'0'));
        const QString sign = dice.Pick(QStringList{"", "", "", "-", "+"});
        return QString(dice.Chance(10) ? dice.Below(3) : 0, u' ') + sign + prefix + digits;
    }
    }
}

// One user action, with everything needed to repeat it.
struct TAction {
    enum TKind { Type, Paste, Click, Tick, Format, OpenHelp, CloseHelp, About, Tab };
    TKind Kind;
    QString Target{}; // box, button or format button name
    QString Text{};
    bool Append = false;
    int Track = 0;
    bool Backwards = false;
};

// A button of the main window that runs a command, with its caption for the replay.
struct TButtonCommand {
    const char* Name;
    const char* Caption;
};

constexpr TButtonCommand ButtonCommands[] = {
    {"Button1", "Celková délka"},       {"Button2", "Pokračovat ve sčítání"},
    {"ChckAll", "Označit vše"},         {"ChckNic", "Zrušit označení"},
    {"ClearForm", "Vyčistit formulář"},
};

const QStringList FormatNames{"RadioButton1", "RadioButton2", "RadioButton3"};
const QStringList FormatCaptions{"hh:mm:ss", "mm:ss", "ss"};

TAction RandomAction(TDice& dice, const TModelSheet& sheet, int longest) {
    const int roll = dice.Below(100);
    if (roll < 40) {
        const QStringList names = BoxNames();
        QStringList wrong; // a user who saw the error dialog corrects a box
        for (const QString& name : names)
            if (!ModelValue(sheet.Boxes[name]))
                wrong << name;
        const QString box = !wrong.isEmpty() && dice.Chance(40) ? dice.Pick(wrong)
                            : dice.Chance(20) ? names[2 * TrackCount + dice.Below(3)]
                                              : names[dice.Below(2 * TrackCount)];
        const QString text = RandomText(dice, longest);
        // Keys cannot give a tab, and nobody types thousands of characters.
        const bool paste = text.contains(u'\t') || text.size() > 40 || dice.Chance(10);
        return {.Kind = paste ? TAction::Paste : TAction::Type,
                .Target = box,
                .Text = text,
                .Append = dice.Chance(25)};
    }
    if (roll < 72) {
        // The total and the carry more often than the commands that reset the sheet.
        static const QList<int> weights{0, 0, 0, 0, 0, 1, 1, 1, 2, 3, 4};
        return {.Kind = TAction::Click, .Target = ButtonCommands[dice.Pick(weights)].Name};
    }
    if (roll < 84)
        return {.Kind = TAction::Tick, .Track = 1 + dice.Below(TrackCount)};
    if (roll < 90)
        return {.Kind = TAction::Format, .Target = FormatNames[dice.Below(3)]};
    if (roll < 96)
        return {.Kind = TAction::Tab, .Backwards = dice.Chance(30)};
    if (roll < 98)
        return {.Kind =
                    sheet.HelpShown && dice.Chance(70) ? TAction::CloseHelp : TAction::OpenHelp};
    return {.Kind = TAction::About};
}

QString Quoted(const QString& text) {
    QString shown = text.size() > 60 ? text.left(30) + "…" + text.right(20) : text;
    shown.replace("\\", "\\\\").replace("\"", "\\\"").replace("\t", "\\t");
    QString quoted = "\"" + shown + "\"";
    if (text.size() > 60)
        quoted += QString(" (%1 characters)").arg(text.size());
    return quoted;
}

QString Describe(const TAction& action) {
    switch (action.Kind) {
    case TAction::Type:
    case TAction::Paste:
        return QString("%1 %2 into %3%4")
            .arg(action.Kind == TAction::Type ? "type" : "paste", Quoted(action.Text),
                 action.Target, action.Append ? " after its text" : " over its text");
    case TAction::Click:
        for (const TButtonCommand& command : ButtonCommands)
            if (action.Target == command.Name)
                return QString("click \"%1\"").arg(command.Caption);
        break;
    case TAction::Tick:
        return QString("click the tick of Track %1").arg(action.Track);
    case TAction::Format:
        return QString("choose \"%1\"").arg(FormatCaptions[FormatNames.indexOf(action.Target)]);
    case TAction::OpenHelp:
        return "open Help from the menu";
    case TAction::CloseHelp:
        return "close Help by its close box";
    case TAction::About:
        return "open About from the menu and close it";
    case TAction::Tab:
        return action.Backwards ? "press Shift+Tab" : "press Tab";
    }
    return "?";
}

// A click on the main window: a desktop brings the window forward first.
void UseMain() {
    if (QApplication::activeWindow() != Main) {
        Main->activateWindow();
        if (!WaitUntilActive(Main))
            qWarning("the main window did not become active");
    }
}

void TypeText(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        const auto key = c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, box, key, QString(c), Qt::NoModifier);
    }
}

// Performs the action the way a user would, and changes the model as the action should.
// Returns the dialog the action is expected to open: an error text, or the About window's
// caption; nothing when it should open none.
std::optional<QString> Perform(const TAction& action, TModelSheet& sheet) {
    switch (action.Kind) {
    case TAction::Type:
    case TAction::Paste: {
        UseMain();
        TEdit* box = BoxNamed(action.Target);
        QTest::mouseClick(box, Qt::LeftButton);
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused, action.Append ? Qt::Key_End : Qt::Key_A,
                        action.Append ? Qt::NoModifier : Qt::ControlModifier);
        if (action.Kind == TAction::Type) {
            // Typing over a selection replaces it; typing nothing needs the Delete key.
            if (action.Text.isEmpty() && !action.Append)
                QTest::keyClick(focused, Qt::Key_Delete);
            TypeText(focused, action.Text);
        } else {
            QGuiApplication::clipboard()->setText(action.Text);
            QTest::keyClick(focused, Qt::Key_V, Qt::ControlModifier);
        }
        QString& text = sheet.Boxes[action.Target];
        text = action.Append ? text + action.Text : action.Text;
        return std::nullopt;
    }
    case TAction::Click: {
        UseMain();
        const TOutcome outcome = action.Target == "Button1"     ? ModelTotal(sheet)
                                 : action.Target == "Button2"   ? ModelCarry(sheet)
                                 : action.Target == "ClearForm" ? ModelClear()
                                                                : TOutcome{};
        if (action.Target == "ChckAll" || action.Target == "ChckNic")
            sheet.Ticks.fill(action.Target == "ChckAll");
        QTest::mouseClick(ControlNamed<TButton>(action.Target), Qt::LeftButton);
        if (const auto* message = std::get_if<QString>(&outcome))
            return *message;
        for (const auto& [name, text] : std::get<0>(outcome).asKeyValueRange())
            sheet.Boxes[name] = text;
        return std::nullopt;
    }
    case TAction::Tick:
        UseMain();
        QTest::mouseClick(Main->Tracks[action.Track - 1].CheckBox, Qt::LeftButton);
        sheet.Ticks[action.Track - 1] = !sheet.Ticks[action.Track - 1];
        return std::nullopt;
    case TAction::Format:
        UseMain();
        QTest::mouseClick(ControlNamed<TRadioButton>(action.Target), Qt::LeftButton);
        sheet.Format = FormatNames.indexOf(action.Target);
        return std::nullopt;
    case TAction::OpenHelp:
        UseMain();
        Main->Npovda1->Click();
        sheet.HelpShown = true;
        return std::nullopt;
    case TAction::CloseHelp:
        Help->close();
        sheet.HelpShown = false;
        return std::nullopt;
    case TAction::About:
        UseMain();
        Main->Oprogramu1->Click();
        return About->windowTitle();
    case TAction::Tab: {
        // With no window active, as after closing the active Help, the key goes nowhere.
        QWidget* focused = QApplication::focusWidget();
        if (QWidget* target = focused ? focused : QApplication::activeWindow())
            QTest::keyClick(target, Qt::Key_Tab,
                            action.Backwards ? Qt::ShiftModifier : Qt::NoModifier);
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// How the program differs from the model after an action, or nothing.
QString Difference(const TModelSheet& sheet, const std::optional<QString>& expected,
                   const std::optional<TCaughtDialog>& dialog, const TAction& action) {
    if (expected.has_value() != dialog.has_value())
        return dialog ? QString("a dialog \"%1\" came up saying %2")
                            .arg(dialog->Caption, Quoted(dialog->Text))
                      : QString("no dialog came up; expected %1").arg(Quoted(*expected));
    if (dialog && action.Kind == TAction::Click) {
        if (dialog->Text != *expected)
            return QString("the error dialog says %1, expected %2")
                .arg(Quoted(dialog->Text), Quoted(*expected));
        if (dialog->Caption != "Sumarel" || dialog->Buttons != QStringList{"OK"} ||
            !dialog->StopSign || !dialog->ApplicationModal)
            return "the error dialog is not the stop-sign box captioned Sumarel with one OK";
        if (!dialog->Screen.contains(dialog->Frame))
            return "the error dialog leaves the screen";
    }
    if (dialog && action.Kind == TAction::About && dialog->Caption != *expected)
        return QString("the About window is captioned \"%1\"").arg(dialog->Caption);

    for (const auto& [name, text] : sheet.Boxes.asKeyValueRange()) {
        const QString shown = BoxNamed(name)->text();
        if (shown != text)
            return QString("%1 holds %2, expected %3").arg(name, Quoted(shown), Quoted(text));
    }
    for (int i = 0; i < TrackCount; ++i)
        if (Main->Tracks[i].CheckBox->isChecked() != sheet.Ticks[i])
            return QString("the tick of Track %1 is %2")
                .arg(i + 1)
                .arg(sheet.Ticks[i] ? "clear" : "set");
    for (int i = 0; i < FormatNames.size(); ++i)
        if (ControlNamed<TRadioButton>(FormatNames[i])->isChecked() != (i == sheet.Format))
            return QString("\"%1\" is %2")
                .arg(FormatCaptions[i], i == sheet.Format ? "not chosen" : "chosen as well");
    if (!Main->isVisible() || About->isVisible() || Help->isVisible() != sheet.HelpShown)
        return QString("the windows shown are wrong: Main %1, About %2, Help %3")
            .arg(Main->isVisible())
            .arg(About->isVisible())
            .arg(Help->isVisible());
    if (action.Kind == TAction::Tab)
        if (const auto* box = qobject_cast<const QLineEdit*>(QApplication::focusWidget()))
            if (box->selectedText() != box->text())
                return QString("Tab reached %1 without selecting its text").arg(box->objectName());
    return {};
}

QString Replay(quint64 seed, const QStringList& actions, const QString& difference) {
    QString report = QString("after action %1: %2\nreplay: SUMAREL_RANDOM_SEED=%3 "
                             "SUMAREL_RANDOM_ACTIONS=%1 test_session -maxwarnings 0 RandomSession\n"
                             "actions:")
                         .arg(actions.size())
                         .arg(difference)
                         .arg(seed);
    for (qsizetype i = 0; i < actions.size(); ++i)
        report += QString("\n%1. %2").arg(i + 1, 5).arg(actions[i]);
    return report;
}

std::uint64_t Setting(const char* name, std::uint64_t standard) {
    bool valid = false;
    const std::uint64_t value = qEnvironmentVariable(name).toULongLong(&valid);
    return valid ? value : standard;
}

void WaitForActive(QWidget* window, QStringList& problems, const QString& when) {
    if (!QTest::qWaitForWindowActive(window))
        problems << QString("%1 is not active %2").arg(window->objectName(), when);
}

} // namespace

// Sessions of the program as a user has them: a long random one checked step by step against
// a model of the sheet, and a whole one from start to "Konec".
class TestSession : public QObject {
    Q_OBJECT

private slots:
    // SUMAREL_RANDOM_SEED and SUMAREL_RANDOM_ACTIONS choose another session; the default is a
    // short fixed one. SUMAREL_RANDOM_LONGEST caps the length of the long texts.
    void RandomSession() {
        const std::uint64_t seed = Setting("SUMAREL_RANDOM_SEED", 20250601);
        const auto count = static_cast<qsizetype>(Setting("SUMAREL_RANDOM_ACTIONS", 2000));
        const int longest = static_cast<int>(Setting("SUMAREL_RANDOM_LONGEST", 50000));
        qInfo("seed %llu, %lld actions", static_cast<unsigned long long>(seed),
              static_cast<long long>(count));
        const TProgramFixture program;
        TDice dice(seed);
        TModelSheet sheet;
        QStringList done;
        QMap<QString, int> outcomes;
        while (done.size() < count) {
            const TAction action = RandomAction(dice, sheet, longest);
            done << Describe(action);
            std::optional<QString> expected;
            const auto dialog = CatchModal([&] {
                expected = Perform(action, sheet);
                QCoreApplication::processEvents();
            });
            const QString difference = Difference(sheet, expected, dialog, action);
            if (!difference.isEmpty())
                QFAIL(qPrintable(Replay(seed, done, difference)));
            if (action.Kind == TAction::Click)
                ++outcomes[action.Target + (!dialog                        ? " wrote"
                                            : dialog->Text == RangeMessage ? " out of range"
                                                                           : " stopped")];
        }
        QStringList tally;
        for (const auto& [outcome, times] : outcomes.asKeyValueRange())
            tally << QString("%1 %2").arg(outcome).arg(times);
        qInfo("%s", qPrintable(tally.join(", ")));
    }

    // Start, a total, a carry, an error, Help, About and "Konec", through the program's own
    // message loop; the sanitized build checks that nothing of it leaks.
    void WholeSession() {
        QStringList problems;
        const int exitCode = RunProgramNamed("sumarel", [&] {
            InitializeProgram();
            QTimer::singleShot(0, [&] {
                WaitForActive(Main, problems, "after start-up");
                const QList<std::pair<int, const char*>> typed{{0, "3"}, {1, "4"}};
                for (const auto& [track, minutes] : typed) {
                    Main->Tracks[track].M->setText(minutes);
                    Main->Tracks[track].S->setText("45");
                }
                QTest::mouseClick(Main->Button1, Qt::LeftButton);
                QTest::mouseClick(Main->Button2, Qt::LeftButton);
                if (Main->Tracks[0].M->text() != "8" || Main->Tracks[0].S->text() != "30")
                    problems << "the total of 3:45 and 4:45 was not carried as 8:30";
                Main->Tracks[1].M->setText("1:30");
                const auto error =
                    CatchModal([] { QTest::mouseClick(Main->Button1, Qt::LeftButton); });
                if (!error || error->Text != ConvertMessage("1:30"))
                    problems << "no error dialog for 1:30";
                WaitForActive(Main, problems, "after the error dialog");
                Main->Npovda1->Click();
                WaitForActive(Help, problems, "after Nápověda");
                if (!CatchModal([] { Main->Oprogramu1->Click(); }))
                    problems << "O programu showed nothing";
                Main->Konec1->Click();
            });
            Application->Run();
        });
        QCOMPARE(exitCode, 0);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        QCOMPARE(Main, nullptr);
    }
};

QTEST_MAIN(TestSession)
#include "TestSession.moc"
