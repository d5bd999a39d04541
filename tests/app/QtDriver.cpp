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
#include <memory>
#include <stdexcept>

namespace {

// Takes the text as UTF-8, which keeps accented captions whole.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

TForm* Form(const std::string& name) {
    return FormNamed(Q(name));
}

QMenuBar* MenuBar() {
    return Main->findChild<QMenuBar*>();
}

// The behaviour tables' driver for the Qt build's windows on Qt's offscreen platform: it drives
// them as QTest does a user, and reads the widgets' own states.
class TQtDriver final : public TBehaviourDriver {
public:
    // Qt draws the quote's isolates without writing them into the text.
    bool WritesIsolates() const override { return false; }

    // Replaces the box's whole text in one step, not key by key.
    void Type(const std::string& box, const std::string& text) override {
        BoxNamed(Q(box))->setText(Q(text));
    }

    void Click(const std::string& button) override {
        QTest::mouseClick(ControlNamed<QAbstractButton>(Q(button)), Qt::LeftButton);
    }

    // The tables count tracks from 1 and Tracks from 0, so track 3 is element 2. A box that is
    // already unticked stays as it is.
    void Untick(int track) override { Main->Tracks.at(track - 1).CheckBox->setChecked(false); }

    // Unlike the Windows driver, which posts keys, this delivers the press and release directly to
    // one widget, so finding the right widget is the method's main work.
    void Press(const std::string& key) override {
        static const QMap<QString, Qt::Key> keys{{"F10", Qt::Key_F10},     {"Alt", Qt::Key_Alt},
                                                 {"Left", Qt::Key_Left},   {"Right", Qt::Key_Right},
                                                 {"Down", Qt::Key_Down},   {"Esc", Qt::Key_Escape},
                                                 {"Enter", Qt::Key_Return}};
        if (!keys.contains(Q(key)))
            throw std::runtime_error("no key " + key);
        // An open menu takes the keyboard from the focused widget in real use, but QTest would
        // send the key wherever it is told. The popup is therefore asked for first, then the
        // focused widget, then the active window.
        QWidget* target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        if (!target)
            throw std::runtime_error("no window takes the key");
        QTest::keyClick(target, keys[Q(key)]);
    }

    // Captions are compared exactly as the actions hold them. The return leaves both loops after
    // the first match, so the exception is reached only when nothing matched. A command that opens
    // a modal form returns only when that form has closed.
    void Choose(const std::string& menu, const std::string& command) override {
        for (QAction* title : MenuBar()->actions())
            if (title->text() == Q(menu) && title->menu())
                for (QAction* item : title->menu()->actions())
                    if (item->text() == Q(command))
                        return item->trigger();
        throw std::runtime_error("no command " + menu + " > " + command);
    }

    // Activation arrives later as an event, so this waits for it; otherwise the next key could go
    // to the window that was active before.
    void Activate(const std::string& form) override {
        Form(form)->activateWindow();
        if (!WaitUntilActive(Form(form)))
            throw std::runtime_error(form + " did not become active");
    }

    void Close(const std::string& form) override { Form(form)->close(); }

    // The new state replaces the old one whole, so minimising a maximised form also drops its
    // maximised flag.
    void Minimise(const std::string& form) override {
        Form(form)->setWindowState(Qt::WindowMinimized);
    }

    void Maximise(const std::string& form) override {
        Form(form)->setWindowState(Qt::WindowMaximized);
    }

    // Clears both states, so one call brings back a minimised or a maximised form.
    void Restore(const std::string& form) override {
        Form(form)->setWindowState(Qt::WindowNoState);
    }

    void StartMaximised(const std::string& form) override { Form(form)->ShowMaximized(); }

    // The steps learn which window is modal from its object name.
    void WhileModal(const std::function<void()>& action,
                    const std::function<void(const std::string& modal)>& meanwhile) override {
        CatchModal(action, [&](QWidget& modal) { meanwhile(modal.objectName().toStdString()); });
    }

    // Gives nothing when no dialog came up. Of several faults only the first in the order below is
    // reported, and the last check waits for Main to become active again.
    std::optional<TCaughtErrorBox> ClickCatchingErrorBox(const std::string& button) override {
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

    bool Shown(const std::string& form) override { return Form(form)->isVisible(); }

    bool Maximised(const std::string& form) override { return Form(form)->isMaximized(); }

    bool Minimised(const std::string& form) override { return Form(form)->isMinimized(); }

    // With no modal window every form takes input. With one, only that window does, so a modal
    // message box gives false for all the forms.
    bool TakesInput(const std::string& form) override {
        const QWidget* modal = QApplication::activeModalWidget();
        return !modal || modal == Form(form);
    }

    std::string ActiveForm() override {
        const QWidget* active = QApplication::activeWindow();
        return active ? active->objectName().toStdString() : std::string();
    }

    // Answers in the same three shapes as the Windows driver: "item X", "menu X" or "focus X". An
    // open menu with nothing highlighted falls through to the active title of the bar, and without
    // one to the focused widget.
    std::string MenuState() override {
        if (const auto* popup = qobject_cast<const QMenu*>(QApplication::activePopupWidget()))
            if (popup->activeAction())
                return "item " + popup->activeAction()->text().toStdString();
        if (const QAction* title = MenuBar()->activeAction())
            return "menu " + title->text().toStdString();
        const QWidget* focus = QApplication::focusWidget();
        return "focus " + (focus ? focus->objectName().toStdString() : std::string());
    }

    std::string BoxText(const std::string& box) override {
        return BoxNamed(Q(box))->text().toStdString();
    }

    std::string Ticks() override { return ReadTicks().toStdString(); }

    // The :: reaches the free function; the bare name would call this method again.
    std::string SelectedFormat() override { return ::SelectedFormat().toStdString(); }

    // Runs the event loop while it waits, so that posted events and timers are handled; a plain
    // sleep would hold them up.
    void Settle() override { QTest::qWait(10); }
};

} // namespace

std::unique_ptr<TBehaviourDriver> MakeQtDriver() {
    return std::make_unique<TQtDriver>();
}
