#include "ModalCatcher.h"
#include "ProgramFixture.h"
#include "Unit1.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>
#ifdef SUMAREL_SCREEN_READER
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#endif

// Pastes ten megabytes into a box of the main window, clicks the button that reads the box and
// measures how soon the error dialog is up, whether it shows the whole message on the screen, how
// the program answers afterwards and how much memory it took; then fills six boxes so and clears
// the sheet. benchmarks/huge-input runs it on the offscreen platform and on Xvfb; it prints
// figures, and fails only when a check fails.

namespace {

constexpr qsizetype HugeSize = 10'000'000;

// A huge text in a box, the button that reads the box, and what the button gives once the text is
// replaced by "1".
struct THugeCase {
    const char* Title;
    const char* Box;
    const char* Button;
    QString Text;
    const char* Answer; // the box that shows the command's result once the huge text is gone
    const char* Expected;
};

QString Repeated(const QString& piece) {
    QString text;
    text.reserve(HugeSize);
    while (text.size() < HugeSize)
        text += piece;
    text.truncate(HugeSize);
    return text;
}

double CpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

struct TLap {
    double Wall = -1;
    double Cpu = -1;
};

// Wall-clock and CPU time since the last restart; on a busy machine the CPU time is the steadier.
class TStopwatch {
public:
    TStopwatch() { restart(); }
    void restart() {
        FClock.start();
        FCpu = CpuMilliseconds();
    }
    TLap Lap() const {
        return {static_cast<double>(FClock.nsecsElapsed()) / 1e6, CpuMilliseconds() - FCpu};
    }

private:
    QElapsedTimer FClock;
    double FCpu = 0;
};

void Figure(const char* what, TLap lap) {
    std::printf("  %-44s %9.1f ms %9.1f ms CPU\n", what, lap.Wall, lap.Cpu);
}

bool Check(const char* what, bool holds) {
    std::printf("  %-44s %9s\n", what, holds ? "yes" : "NO");
    return holds;
}

// A figure of the kernel's account of this process, in MiB: VmRSS now, or VmHWM, the peak since
// the last ResetPeakMemory().
double MemoryFigure(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field + ":"))
            return std::stod(line.substr(field.size() + 1)) / 1024;
    }
    return -1;
}

void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void MemoryAbove(const char* what, double idle, const std::string& field) {
    std::printf("  %-44s %9.1f MiB\n", what, MemoryFigure(field) - idle);
}

// Replaces a box's text by the keyboard, as a user does.
void TypeOver(const char* name, const char* text) {
    TEdit* box = BoxNamed(name);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QCoreApplication::processEvents();
}

#ifdef SUMAREL_SCREEN_READER
// A screen reader as far as the program sees one: accessibility on, and each report of a text
// change read into UTF-8, as the bridge to the desktop's screen readers sends it.
class TListeningScreenReader {
public:
    TListeningScreenReader()
        : FPlatform(QGuiApplicationPrivate::platformIntegration()->accessibility()) {
        FPlatform->setActive(true);
        QAccessible::installUpdateHandler(&Hear);
    }
    ~TListeningScreenReader() {
        QAccessible::installUpdateHandler(nullptr);
        FPlatform->setActive(false);
    }
    TListeningScreenReader(const TListeningScreenReader&) = delete;
    TListeningScreenReader& operator=(const TListeningScreenReader&) = delete;

    static inline qsizetype Heard = 0; // bytes of changed text

private:
    QPlatformAccessibility* FPlatform;

    static void Hear(QAccessibleEvent* event) {
        if (event->type() == QAccessible::TextInserted)
            Heard +=
                static_cast<QAccessibleTextInsertEvent*>(event)->textInserted().toUtf8().size();
        else if (event->type() == QAccessible::TextRemoved)
            Heard += static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved().toUtf8().size();
        else if (event->type() == QAccessible::TextUpdated) {
            const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
            Heard += update->textRemoved().toUtf8().size() + update->textInserted().toUtf8().size();
        }
    }
};
#endif

bool Run(const THugeCase& huge, const QString& picture) {
    std::printf("%s\n", huge.Title);
    const TProgramFixture program;
    TEdit* box = BoxNamed(huge.Box);
    auto* button = ControlNamed<TButton>(huge.Button);
    bool good = true;
    QCoreApplication::processEvents();
    ResetPeakMemory();
    const double idle = MemoryFigure("VmRSS");

    QGuiApplication::clipboard()->setText(huge.Text);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    TStopwatch clock;
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    Figure("paste and show the text", clock.Lap());
    good &= Check("the box holds the whole text", box->text() == huge.Text);
    const double cpuBefore = CpuMilliseconds();
    QTest::qWait(2000);
    std::printf("  %-44s %9.1f ms CPU\n", "in 2 s idle, the cursor in the box",
                CpuMilliseconds() - cpuBefore);

    TLap up;
    int messageWidth = 0;
    bool scrolls = false;
    clock.restart();
    const auto dialog = CatchModal([&] { QTest::mouseClick(button, Qt::LeftButton); },
                                   [&](QWidget& window) {
                                       if (!QTest::qWaitForWindowExposed(&window))
                                           return;
                                       up = clock.Lap();
                                       const auto* message =
                                           window.findChild<QAbstractScrollArea*>();
                                       messageWidth = message->viewport()->width();
                                       scrolls = message->verticalScrollBar()->maximum() > 0;
                                       if (!picture.isEmpty())
                                           window.grab().save(picture);
                                   });
    Figure("click until the error dialog is up", up);
    good &= Check("an error dialog came up", dialog.has_value());
    if (!dialog)
        return false;
    good &= Check("it names the whole text",
                  dialog->Text == "'" + huge.Text + "' is not a valid integer value.");
    good &= Check("it lies within the screen", dialog->Screen.contains(dialog->Frame));
    good &= Check("its lines wrap within half the screen",
                  messageWidth > 0 && messageWidth <= dialog->Screen.width() / 2);
    good &= Check("the message scrolls", scrolls);

    clock.restart();
    good &= Check("the main window is active again", WaitUntilActive(Main));
    TypeOver("M2", "7");
    Figure("after OK, type into another box", clock.Lap());
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_End);
    QCoreApplication::processEvents();
    clock.restart();
    QTest::keyClick(box, Qt::Key_5);
    QCoreApplication::processEvents();
    Figure("a keystroke in the box", clock.Lap());
    good &= Check("it adds to the text", box->text() == huge.Text + "5");
    clock.restart();
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    Figure("undo it", clock.Lap());
    good &= Check("the paste is left", box->text() == huge.Text);
#ifdef SUMAREL_SCREEN_READER
    {
        const TListeningScreenReader reader;
        clock.restart();
        QTest::keyClick(box, Qt::Key_5);
        QCoreApplication::processEvents();
        Figure("a keystroke, a screen reader listening", clock.Lap());
        good &=
            Check("the reader hears of that character alone", TListeningScreenReader::Heard == 1);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    }
#endif
    MemoryAbove("peak memory above the idle program", idle, "VmHWM");
    clock.restart();
    TypeOver(huge.Box, "1");
    Figure("replace the huge text", clock.Lap());
    clock.restart();
    good &= Check("the command then needs no dialog",
                  !CatchModal([&] { QTest::mouseClick(button, Qt::LeftButton); }));
    QCoreApplication::processEvents();
    Figure("the command on the corrected sheet", clock.Lap());
    good &= Check("and gives the right result", BoxNamed(huge.Answer)->text() == huge.Expected);
    return good;
}

// Pastes the text into six boxes in turn, then clears the sheet.
bool FillSixBoxes(const QString& text) {
    std::printf("10 MB of digits in M1, S1, M2, S2, M3, S3, then \"Vyčistit formulář\"\n");
    const TProgramFixture program;
    QCoreApplication::processEvents();
    ResetPeakMemory();
    const double idle = MemoryFigure("VmRSS");
    QGuiApplication::clipboard()->setText(text);
    TStopwatch clock;
    for (const char* name : {"M1", "S1", "M2", "S2", "M3", "S3"}) {
        TEdit* box = BoxNamed(name);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    Figure("paste into six boxes", clock.Lap());
    MemoryAbove("peak memory above the idle program", idle, "VmHWM");
    QGuiApplication::clipboard()->clear();
    clock.restart();
    QTest::mouseClick(ControlNamed<TButton>("ClearForm"), Qt::LeftButton);
    QCoreApplication::processEvents();
    Figure("\"Vyčistit formulář\"", clock.Lap());
    MemoryAbove("memory above the idle program after it", idle, "VmRSS");
    return Check("every box is 0 again",
                 BoxNamed("M1")->text() == "0" && BoxNamed("S3")->text() == "0");
}

} // namespace

// Runs the case of the number given, each in a process of its own so that its memory figures
// start from an idle program; without a number, lists the numbers.
//   sumarel_huge_input [NUMBER [PICTURE_FOLDER]]
int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);
    const THugeCase cases[] = {
        {"10 MB of digits in M1, \"Celková délka\"", "M1", "Button1", QString(HugeSize, u'9'), "CM",
         "8"},
        {"10 MB of words in M1, \"Celková délka\"", "M1", "Button1", Repeated("12 abc "), "CM",
         "8"},
        {"10 MB of digits in CH, \"Pokračovat ve sčítání\"", "CH", "Button2",
         QString(HugeSize, u'9'), "M1", "60"},
        {"10 MB of U+0301 COMBINING ACUTE ACCENT in M1", "M1", "Button1",
         QString(HugeSize, QChar(0x0301)), "CM", "8"},
        {"10 MB of U+200D ZERO WIDTH JOINER in M1", "M1", "Button1",
         QString(HugeSize, QChar(0x200D)), "CM", "8"},
        {"10 MB of emoji in M1", "M1", "Button1", Repeated("\U0001F600\U0001F44D\uFE0F"), "CM",
         "8"},
        {"10 MB of mixed right-to-left text in M1", "M1", "Button1",
         Repeated("\u05E9\u05DC\u05D5\u05DD 12 \u202E\u0645\u0631\u062D\u0628\u0627 abc\u202C "),
         "CM", "8"},
    };
    const int count = std::size(cases) + 1; // the last fills six boxes
    if (argc < 2) {
        for (int number = 1; number <= count; ++number)
            std::printf("%d\n", number);
        return 0;
    }
    const int number = std::atoi(argv[1]);
    if (number == 1)
        std::printf("platform %s, screen %dx%d\n", qPrintable(QGuiApplication::platformName()),
                    QGuiApplication::primaryScreen()->size().width(),
                    QGuiApplication::primaryScreen()->size().height());
    if (number == count)
        return FillSixBoxes(QString(HugeSize, u'9')) ? 0 : 1;
    if (number < 1 || number > count)
        return 2;
    const QString picture =
        argc > 2 ? QString("%1/huge-input-%2.png").arg(QString::fromLocal8Bit(argv[2])).arg(number)
                 : QString();
    return Run(cases[number - 1], picture) ? 0 : 1;
}
