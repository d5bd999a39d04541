#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <source_location>

class QWidget;

// What a modal window showed before the catcher closed it.
struct TCaughtDialog {
    QString Caption;
    QString Text; // an error box's text; empty for other windows
    bool StopSign = false;
    QStringList Buttons;
    bool ApplicationModal = false;
    QRect Frame;
    QRect Screen; // the available area of the screen it is on
};

// Runs an action, a click say, and closes the first modal window it opens; returns what that
// window showed, or nothing when the action opened none. whileOpen, when given, runs with the
// window still open, before the catcher looks at it and closes it. An action that keeps a loop
// running without a modal window, or goes on after its window closed, fails the test run with a
// message that names the place of the call.
std::optional<TCaughtDialog>
CatchModal(const std::function<void()>& action,
           const std::function<void(QWidget& modal)>& whileOpen = {},
           const std::source_location& where = std::source_location::current());
