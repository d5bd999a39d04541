#include "Application.h"

#include "ClassicStyle.h"
#include "ErrorBox.h"
#include "Exception.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QPixmap>
#include <QPointer>
#include <QStringDecoder>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

TApplication* Application = nullptr;

namespace {

QString ClassName(const std::exception& error) {
    const char* name = typeid(error).name();
#if __has_include(<cxxabi.h>)
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    if (status == 0)
        return QString::fromUtf8(readable.get());
#endif
    return QString::fromUtf8(name);
}

// The code address of the fault is not known to portable C++; the box shows where the exception
// object lies, which tells one failure from another just as well.
QString Address(const void* address) {
    return QString::number(reinterpret_cast<quintptr>(address), 16)
        .toUpper()
        .rightJustified(2 * sizeof(void*), u'0');
}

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

void ShowStartupFailure(const QString& className, const QString& message, const void* address) {
    const QString module = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    ShowErrorBox("Application Error", QString("Exception %1 in module %2 at %3.\n%4")
                                          .arg(className, module, Address(address), message));
}

} // namespace

int StartupShowCommand() {
#ifdef Q_OS_WIN
    STARTUPINFOW startup{};
    GetStartupInfoW(&startup);
    if (startup.dwFlags & STARTF_USESHOWWINDOW)
        return startup.wShowWindow;
#endif
    return SW_SHOWNORMAL;
}

TApplication::TApplication() {
    Application = this;
}

TApplication::~TApplication() {
    while (!FForms.empty()) {
        TOwnedForm last = std::move(FForms.back());
        FForms.pop_back();
        last.Form.reset();
        last.ForgetReference();
    }
    Application = nullptr;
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

void TApplication::Run() {
    TForm* main = MainForm();
    if (!main)
        return;
    switch (ShowCommand) {
    case SW_SHOWMAXIMIZED:
        main->ShowMaximized();
        break;
    case SW_SHOWMINNOACTIVE:
        main->setAttribute(Qt::WA_ShowWithoutActivating);
        main->showMinimized();
        break;
    default:
        main->Show();
    }
    QApplication::exec();
}

void TApplication::Terminate() {
    QCoreApplication::exit(0);
}

void TApplication::ShowException(const std::exception& error) {
    // Our own errors carry their whole message, a NUL taken from a box's text included.
    const auto* own = dynamic_cast<const Exception*>(&error);
    ShowErrorBox(Title, AppendFullStop(own ? std::string_view(own->Message()) : error.what()));
}

TForm* TApplication::MainForm() const {
    return FForms.empty() ? nullptr : FForms.front().Form.get();
}

void CallHandler(const TNotifyEvent& handler, TObject* sender) noexcept {
    if (!handler)
        return;
    try {
        handler(sender);
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        Application->ShowException(error);
    } catch (...) {
        Application->ShowException(std::runtime_error("Unknown error"));
    }
}

// Decoded once into a string with room for the stop: a message of megabytes is not copied again.
QString AppendFullStop(std::string_view message) {
    const bool stop = !message.empty() && static_cast<unsigned char>(message.back()) > '.';
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text(utf8.requiredSpace(static_cast<qsizetype>(message.size())) + 1, Qt::Uninitialized);
    QChar* end = utf8.appendToBuffer(text.data(), QByteArrayView(message));
    if (stop)
        *end++ = u'.';
    text.truncate(end - text.constData());
    return text;
}

int RunProgram(char* argv[], const std::function<void()>& program) {
    // Qt takes options from the command line; the program reads none, so Qt sees only its name.
    int qtArgumentCount = 1;
    std::optional<QApplication> qt;
    if (!QCoreApplication::instance()) {
        PreferX11();
        const TDisplayCheck displayCheck;
        qt.emplace(qtArgumentCount, argv);
    }
    QCoreApplication::setApplicationName(ApplicationName);
    QGuiApplication::setDesktopFileName(DesktopFileName);
    TApplication application;
    try {
        program();
        return 0;
    } catch (const std::exception& error) {
        ShowStartupFailure(ClassName(error), QString::fromStdString(error.what()), &error);
    } catch (...) {
        ShowStartupFailure("unknown", {}, nullptr);
    }
    return 1;
}
