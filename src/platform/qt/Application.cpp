#include "platform/Application.h"

#include "platform/qt/ClassicStyle.h"
#include "platform/qt/ErrorBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QPixmap>
#include <QPointer>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Desktops find the installed desktop entry, and so the icon, by this name; on X11 the window
// class, which the entry names as StartupWMClass, is the application name.
constexpr char DesktopFileName[] = "io.github.sumarel.Sumarel";
constexpr char ApplicationName[] = "sumarel";

// Qt ends the process with abort() and advice to reinstall when no windowing platform starts,
// which here means that no display could be opened. While the Qt application is constructed,
// messages are held back: a failure to start is told in one line and the process exits with 1;
// on success the held messages go on to the handler that was installed before.
class TDisplayCheck {
public:
    TDisplayCheck() { Previous = qInstallMessageHandler(&Hold); }
    ~TDisplayCheck() {
        qInstallMessageHandler(Previous);
        for (const THeld& held : Held)
            Previous(held.Type, QMessageLogContext(nullptr, 0, nullptr, held.Category),
                     held.Message);
        Held.clear();
    }
    TDisplayCheck(const TDisplayCheck&) = delete;
    TDisplayCheck& operator=(const TDisplayCheck&) = delete;

private:
    static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type != QtFatalMsg) {
            Held.push_back({type, context.category, message});
            return;
        }
        if (!message.contains("platform plugin")) {
            Previous(type, context, message);
            return;
        }
        std::fputs("Sumarel needs a graphical display, and none could be opened.\n", stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }

    struct THeld {
        QtMsgType Type;
        const char* Category; // a logging category's name, which lives as long as the program
        QString Message;
    };

    static inline QtMessageHandler Previous = nullptr;
    static inline std::vector<THeld> Held;
};

// The windows open at their designed places on the screen, which only X11 lets a program choose:
// on a Wayland desktop with XWayland the program runs on X11, unless the user chose a platform.
void PreferX11() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace

TShowCommand StartupShowCommand() {
    return scNormal;
}

TToolkit::TToolkit(char* argv[]) {
    if (!QCoreApplication::instance()) {
        PreferX11();
        const TDisplayCheck displayCheck;
        FApplication.emplace(FArgumentCount, argv);
    }
    QCoreApplication::setApplicationName(ApplicationName);
    QGuiApplication::setDesktopFileName(DesktopFileName);
}

void TApplication::Initialize() {
    // Only closing the main form ends the program; the others merely hide.
    QApplication::setQuitOnLastWindowClosed(false);
    // The program's icon is its built-in MAINICON, when it has one; the forms have none of their
    // own.
    if (const QPixmap icon(":/MAINICON"); !icon.isNull())
        QApplication::setWindowIcon(QIcon(icon));
    if (!dynamic_cast<TClassicStyle*>(QApplication::style()))
        QApplication::setStyle(new TClassicStyle(QApplication::style()->name()));
    // Qt's own texts, such as the boxes' context menu, in the program's language. A missing
    // translation leaves them in English.
    static QPointer<QTranslator> qtTexts;
    if (!qtTexts) {
        qtTexts = new QTranslator(QCoreApplication::instance());
        if (qtTexts->load("qtbase_cs", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qtTexts);
    }
}

// Qt shows no application title of its own.
void TApplication::ShowTitle() {}

void TApplication::RunMessageLoop(TForm& main, TShowCommand command) {
    switch (command) {
    case scMaximized:
        main.ShowMaximized();
        break;
    case scMinimizedNoActivate:
        main.setAttribute(Qt::WA_ShowWithoutActivating);
        main.showMinimized();
        break;
    case scNormal:
        main.Show();
    }
    QApplication::exec();
}

void TApplication::Terminate() {
    QCoreApplication::exit(0);
}

void TApplication::ShowErrorBox(const std::string& caption, const TErrorMessage& message) {
    ::ShowErrorBox(ToQString(caption), DialogText(message), message.Isolated());
}

std::string ProgramFileName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
}

void ShowStartupFailure(const std::string& text) {
    ShowErrorBox("Application Error", ToQString(text));
}
