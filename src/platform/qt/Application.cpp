#include "platform/Application.h"

#include "Exception.h"
#include "platform/qt/ClassicStyle.h"
#include "platform/qt/ErrorBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <optional>

TApplication* Application = nullptr;

namespace {

void ShowStartupFailure(const std::exception* error) {
    const QString module = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    ShowErrorBox("Application Error", ToQString(StartupFailureText(error, module.toStdString())));
}

} // namespace

int StartupShowCommand() {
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
    // Desktops find the installed desktop entry, and so the icon, by this name.
    QGuiApplication::setDesktopFileName("io.github.sumarel.Sumarel");
    // Only closing the main form ends the program; the others merely hide.
    QApplication::setQuitOnLastWindowClosed(false);
    // The program's icon is its built-in MAINICON, when it has one; the forms have none of their
    // own.
    if (const QPixmap icon(":/MAINICON"); !icon.isNull())
        QApplication::setWindowIcon(QIcon(icon));
    if (!dynamic_cast<TClassicStyle*>(QApplication::style()))
        QApplication::setStyle(new TClassicStyle(QApplication::style()->name()));
}

void TApplication::Run() {
    TForm* main = MainForm();
    if (!main)
        return;
    switch (ShowCommand) {
    case SW_SHOWMAXIMIZED:
        main->showMaximized();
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
    const std::string message = own ? own->Message() : std::string(error.what());
    ShowErrorBox(ToQString(Title), ToQString(AppendFullStop(message)));
}

TForm* TApplication::MainForm() const {
    return FForms.empty() ? nullptr : FForms.front().Form.get();
}

int RunProgram(char* argv[], const std::function<void()>& program) {
    // Qt takes options from the command line; the program reads none, so Qt sees only its name.
    int qtArgumentCount = 1;
    std::optional<QApplication> qt;
    if (!QCoreApplication::instance())
        qt.emplace(qtArgumentCount, argv);
    TApplication application;
    try {
        program();
        return 0;
    } catch (const std::exception& error) {
        ShowStartupFailure(&error);
    } catch (...) {
        ShowStartupFailure(nullptr);
    }
    return 1;
}
