/*
 * Switches the platform's accessibility on and installs the handler before the actions run, then
 * undoes both in reverse order, so events outside the actions do not reach the handler.
 */
#include "ListenAsScreenReader.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

bool ListenAsScreenReader(QAccessible::UpdateHandler hear, const std::function<void()>& actions) {
    QPlatformAccessibility* platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (!platform)
        return false;
    platform->setActive(true);
    QAccessible::installUpdateHandler(hear);
    actions();
    QAccessible::installUpdateHandler(nullptr);
    platform->setActive(false);
    return true;
}
