// The behaviour tables' driver for the Qt build's windows.
#include "QtDriver.h"

#include "ModalCatcher.h"
#include "ProgramFixture.h"
#include "Unit1.h"

#include <QApplication>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <stdexcept>

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

TForm* Form(const std::string& name) {
    return FormNamed(Q(name));
}

QMenuBar* MenuBar() {
    return Main->findChild<QMenuBar*>();
}

} // namespace

void TQtDriver::Type(const std::string& box, const std::string& text) {
    BoxNamed(Q(box))->setText(Q(text));
}

void TQtDriver::Click(const std::string& button) {
    QTest::mouseClick(ControlNamed<QAbstractButton>(Q(button)), Qt::LeftButton);
}

void TQtDriver::Untick(int track) {
    Main->Tracks.at(track - 1).CheckBox->setChecked(false);
}

void TQtDriver::Press(const std::string& key) {
    static const QMap<QString, Qt::Key> keys{{"F10", Qt::Key_F10},     {"Alt", Qt::Key_Alt},
                                             {"Left", Qt::Key_Left},   {"Right", Qt::Key_Right},
                                             {"Down", Qt::Key_Down},   {"Esc", Qt::Key_Escape},
                                             {"Enter", Qt::Key_Return}};
    if (!keys.contains(Q(key)))
        throw std::runtime_error("no key " + key);
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        throw std::runtime_error("no window takes the key");
    QTest::keyClick(target, keys[Q(key)]);
}

void TQtDriver::Choose(const std::string& menu, const std::string& command) {
    for (QAction* title : MenuBar()->actions())
        if (title->text() == Q(menu) && title->menu())
            for (QAction* item : title->menu()->actions())
                if (item->text() == Q(command))
                    return item->trigger();
    throw std::runtime_error("no command " + menu + " > " + command);
}

void TQtDriver::Activate(const std::string& form) {
    Form(form)->activateWindow();
    if (!WaitUntilActive(Form(form)))
        throw std::runtime_error(form + " did not become active");
}

void TQtDriver::Close(const std::string& form) {
    Form(form)->close();
}

void TQtDriver::Minimise(const std::string& form) {
    Form(form)->setWindowState(Qt::WindowMinimized);
}

void TQtDriver::Maximise(const std::string& form) {
    Form(form)->setWindowState(Qt::WindowMaximized);
}

void TQtDriver::Restore(const std::string& form) {
    Form(form)->setWindowState(Qt::WindowNoState);
}

void TQtDriver::StartMaximised(const std::string& form) {
    Form(form)->ShowMaximized();
}

void TQtDriver::WhileModal(const std::function<void()>& action,
                           const std::function<void(const std::string& modal)>& meanwhile) {
    CatchModal(action, [&](QWidget& modal) { meanwhile(modal.objectName().toStdString()); });
}

std::optional<TCaughtErrorBox> TQtDriver::ClickCatchingErrorBox(const std::string& button) {
    const auto dialog = CatchModal([&] { Click(button); });
    if (!dialog)
        return {};
    TCaughtErrorBox box{dialog->Caption.toStdString(), dialog->Text.toStdString(), {}};
    if (!dialog->StopSign)
        box.Fault = "no stop sign";
    else if (dialog->Buttons != QStringList{"OK"})
        box.Fault = "buttons " + dialog->Buttons.join(' ').toStdString() + ", not OK alone";
    else if (!WaitUntilActive(Main))
        box.Fault = "Main not active after it";
    return box;
}

bool TQtDriver::Shown(const std::string& form) {
    return Form(form)->isVisible();
}

bool TQtDriver::Maximised(const std::string& form) {
    return Form(form)->isMaximized();
}

bool TQtDriver::Minimised(const std::string& form) {
    return Form(form)->isMinimized();
}

bool TQtDriver::TakesInput(const std::string& form) {
    const QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal == Form(form);
}

std::string TQtDriver::ActiveForm() {
    const QWidget* active = QApplication::activeWindow();
    return active ? active->objectName().toStdString() : std::string();
}

std::string TQtDriver::MenuState() {
    if (const auto* popup = qobject_cast<const QMenu*>(QApplication::activePopupWidget()))
        if (popup->activeAction())
            return "item " + popup->activeAction()->text().toStdString();
    if (const QAction* title = MenuBar()->activeAction())
        return "menu " + title->text().toStdString();
    const QWidget* focus = QApplication::focusWidget();
    return "focus " + (focus ? focus->objectName().toStdString() : std::string());
}

std::string TQtDriver::BoxText(const std::string& box) {
    return BoxNamed(Q(box))->text().toStdString();
}

std::string TQtDriver::Ticks() {
    return ReadTicks().toStdString();
}

std::string TQtDriver::SelectedFormat() {
    return ::SelectedFormat().toStdString();
}

void TQtDriver::Settle() {
    QTest::qWait(10);
}
