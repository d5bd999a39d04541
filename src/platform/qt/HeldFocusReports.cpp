#include "platform/qt/HeldFocusReports.h"

#include <QAccessible>
#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace {

// Far longer than a window system takes to activate a window shown on a command.
constexpr int LongestWait = 2000;

struct THeldReport {
    QPointer<QObject> Object;
    QAccessible::Event Type;
    QAccessible::State Changed;
};

struct THold {
    bool Active = false;
    QAccessible::UpdateHandler Previous = nullptr;
    QPointer<QWidget> Opening;
    std::vector<THeldReport> Held;
};

THold State;
// Tells a wait for a window that opened in an earlier hold from the current hold.
unsigned Generation = 0;

void Pass(QAccessibleEvent* event) {
    const QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(State.Previous);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(self);
}

// The menus' own reports, and the opening window's, go through.
bool Passes(const QObject* object) {
    if (!object || !object->isWidgetType())
        return true;
    const QWidget* window = static_cast<const QWidget*>(object)->window();
    return window == State.Opening || window->windowType() == Qt::Popup ||
           qobject_cast<const QMenuBar*>(object);
}

void Filter(QAccessibleEvent* event) {
    const bool activation =
        event->type() == QAccessible::StateChanged &&
        static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().active;
    if ((event->type() != QAccessible::Focus && !activation) || Passes(event->object())) {
        Pass(event);
        return;
    }
    State.Held.push_back({event->object(), event->type(),
                          activation
                              ? static_cast<QAccessibleStateChangeEvent*>(event)->changedStates()
                              : QAccessible::State{}});
}

void End(bool tell) {
    if (!State.Active)
        return;
    QAccessible::installUpdateHandler(State.Previous);
    std::vector<THeldReport> held;
    held.swap(State.Held);
    State = {};
    if (!tell)
        return;
    for (const THeldReport& report : held) {
        if (!report.Object)
            continue;
        if (report.Type == QAccessible::StateChanged) {
            QAccessibleStateChangeEvent event(report.Object, report.Changed);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleEvent event(report.Object, report.Type);
            QAccessible::updateAccessibility(&event);
        }
    }
}

// Once a menu's command has run, or the menu closed without one: while another menu is open the
// focus is there, and a window opening takes it; else it went back to the window.
void MenuSettled() {
    if (!State.Active)
        return;
    if (QApplication::activePopupWidget())
        State.Held.clear();
    else if (!State.Opening)
        End(true);
}

} // namespace

namespace HeldFocusReports {

void MenuOpened() {
    if (!QAccessible::isActive() || State.Active)
        return;
    State.Active = true;
    ++Generation;
    State.Previous = QAccessible::installUpdateHandler(&Filter);
}

void MenuClosed() {
    if (State.Active)
        QTimer::singleShot(0, qApp, &MenuSettled);
}

void Opening(QWidget& window) {
    if (!State.Active)
        return;
    if (window.isActiveWindow()) {
        End(false);
        return;
    }
    State.Opening = &window;
    QTimer::singleShot(LongestWait, &window, [generation = Generation] {
        if (generation == Generation)
            End(true);
    });
}

void Activated(const QWidget& window) {
    if (State.Active && State.Opening == &window && window.isActiveWindow())
        End(false);
}

} // namespace HeldFocusReports
