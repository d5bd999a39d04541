/*
 * Watches for a modal window from inside the event loop that the action itself runs, since such a
 * loop keeps action() from returning until the window closes. A polling timer finds the window,
 * lets the caller inspect it, records what it shows and closes it, so that the action can end. One
 * deadline covers these stages and is restarted with a new description at each.
 */
#include "ModalCatcher.h"

#include "Deadline.h"
#include "platform/qt/ErrorBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

bool ShowsStopSign(const QWidget& window) {
    const auto* icon = window.findChild<QLabel*>("Icon");
    if (!icon)
        return false;
    const QPixmap shown = icon->pixmap();
    // Rendered at the logical size of the icon shown, since images of different sizes never
    // compare equal.
    const QPixmap stopSign = window.style()
                                 ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &window)
                                 .pixmap(shown.deviceIndependentSize().toSize());
    return !shown.isNull() && shown.toImage() == stopSign.toImage();
}

TCaughtDialog Describe(QWidget& window) {
    TCaughtDialog caught;
    caught.Caption = window.windowTitle();
    if (const auto* box = dynamic_cast<const TErrorBox*>(&window))
        caught.Text = box->Text();
    caught.StopSign = ShowsStopSign(window);
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->isVisible())
            caught.Buttons << button->text();
    caught.ApplicationModal = window.windowModality() == Qt::ApplicationModal;
    caught.Frame = window.frameGeometry();
    caught.Screen = window.screen()->availableGeometry();
    return caught;
}

} // namespace

std::optional<TCaughtDialog> CatchModal(const std::function<void()>& action,
                                        const std::function<void(QWidget& modal)>& whileOpen,
                                        const std::source_location& where) {
    std::optional<TCaughtDialog> caught;
    TDeadline deadline("a modal window to open, or the action to end", where);
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // Stopped before whileOpen, which may run an event loop of its own: another tick there
        // would enter this handler again for the same window.
        poll.stop();
        deadline.Restart("the checks on the open modal window");
        if (whileOpen)
            whileOpen(*modal);
        // Must come before close(), since the buttons of a hidden window no longer count as
        // visible.
        caught = Describe(*modal);
        modal->close();
        deadline.Restart("the action to end once its modal window was closed");
    });
    poll.start();
    action();
    poll.stop();
    return caught;
}
