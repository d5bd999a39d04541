#include "ModalCatcher.h"
#include "ProgramFixture.h"
#include "Unit1.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <cstdio>
#include <sys/resource.h>

// Pastes ten megabytes into a box of the main window, clicks the button that reads the box and
// measures how soon the error dialog is up, whether it shows the whole message on the screen, and
// how the program answers afterwards. benchmarks/huge-input runs it on the offscreen platform and
// on Xvfb; it prints figures, and fails only when a check fails.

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

double Milliseconds(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

double CpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

void Figure(const char* what, double milliseconds) {
    std::printf("  %-44s %9.1f ms\n", what, milliseconds);
}

bool Check(const char* what, bool holds) {
    std::printf("  %-44s %9s\n", what, holds ? "yes" : "NO");
    return holds;
}

// Replaces a box's text by the keyboard, as a user does.
void TypeOver(const char* name, const char* text) {
    TEdit* box = BoxNamed(name);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QCoreApplication::processEvents();
}

bool Run(const THugeCase& huge, const QString& picture) {
    std::printf("%s\n", huge.Title);
    const TProgramFixture program;
    TEdit* box = BoxNamed(huge.Box);
    auto* button = ControlNamed<TButton>(huge.Button);
    bool good = true;

    QGuiApplication::clipboard()->setText(huge.Text);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    Figure("paste and show the text", Milliseconds(clock));
    good &= Check("the box holds the whole text", box->text() == huge.Text);
    const double cpuBefore = CpuMilliseconds();
    QTest::qWait(2000);
    Figure("CPU in 2 s idle, the cursor in the box", CpuMilliseconds() - cpuBefore);

    double up = -1;
    int messageWidth = 0;
    bool scrolls = false;
    clock.restart();
    const auto dialog = CatchModal([&] { QTest::mouseClick(button, Qt::LeftButton); },
                                   [&](QWidget& window) {
                                       if (!QTest::qWaitForWindowExposed(&window))
                                           return;
                                       up = Milliseconds(clock);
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
    Figure("after OK, type into another box", Milliseconds(clock));
    clock.restart();
    TypeOver(huge.Box, "1");
    Figure("replace the huge text", Milliseconds(clock));
    clock.restart();
    good &= Check("the command then needs no dialog",
                  !CatchModal([&] { QTest::mouseClick(button, Qt::LeftButton); }));
    QCoreApplication::processEvents();
    Figure("the command on the corrected sheet", Milliseconds(clock));
    good &= Check("and gives the right result", BoxNamed(huge.Answer)->text() == huge.Expected);
    return good;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);
    // With a folder given, the dialogs are saved there as pictures.
    const QString pictures = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    std::printf("platform %s, screen %dx%d\n", qPrintable(QGuiApplication::platformName()),
                QGuiApplication::primaryScreen()->size().width(),
                QGuiApplication::primaryScreen()->size().height());

    const THugeCase cases[] = {
        {"10 MB of digits in M1, \"Celková délka\"", "M1", "Button1", QString(HugeSize, u'9'), "CM",
         "8"},
        {"10 MB of words in M1, \"Celková délka\"", "M1", "Button1", Repeated("12 abc "), "CM",
         "8"},
        {"10 MB of digits in CH, \"Pokračovat ve sčítání\"", "CH", "Button2",
         QString(HugeSize, u'9'), "M1", "60"},
    };
    bool good = true;
    int number = 0;
    for (const THugeCase& huge : cases) {
        ++number;
        good &= Run(huge, pictures.isEmpty()
                              ? QString()
                              : QString("%1/huge-input-%2.png").arg(pictures).arg(number));
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory %.0f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024);
    return good ? 0 : 1;
}
