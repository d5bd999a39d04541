#include "platform/qt/Desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define SUMAREL_HAS_XCB 1
#endif

namespace {

const QScreen* ScreenOpenedOn(const QRect& frame) {
    for (const QPoint& point : {frame.topLeft(), frame.center()})
        if (const QScreen* screen = QGuiApplication::screenAt(point))
            return screen;
    return QGuiApplication::primaryScreen();
}

#ifdef SUMAREL_HAS_XCB
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

xcb_connection_t* X11Connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && QGuiApplication::platformName() == "xcb" ? x11->connection() : nullptr;
}

// The window manager drops a window's state when the window is hidden, so the state is set anew
// before every showing; Qt adds its own states to it as it maps the window.
void SkipTaskbar(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    static const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    static const xcb_atom_t skipTaskbar = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    const auto* states =
        reply ? static_cast<const xcb_atom_t*>(xcb_get_property_value(reply)) : nullptr;
    const int count = reply ? xcb_get_property_value_length(reply) / 4 : 0;
    const bool present = std::find(states, states + count, skipTaskbar) != states + count;
    std::free(reply);
    if (!present)
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1,
                            &skipTaskbar);
}

// Qt names a transient parent to the window manager for dialogs only, and clears the property
// of any other window as it maps it; so it is written once the window is mapped.
void WriteTransientFor(QWidget& window, QWidget& main) {
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    const auto owner = static_cast<xcb_window_t>(main.winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &owner);
    xcb_flush(connection);
}
#else
void SkipTaskbar(QWidget&) {}
void WriteTransientFor(QWidget&, QWidget&) {}
#endif

} // namespace

QRect FitIntoArea(QRect frame, const QRect& area) {
    frame.setSize(frame.size().boundedTo(area.size()));
    frame.moveRight(std::min(frame.right(), area.right()));
    frame.moveBottom(std::min(frame.bottom(), area.bottom()));
    frame.moveLeft(std::max(frame.left(), area.left()));
    frame.moveTop(std::max(frame.top(), area.top()));
    return frame;
}

void KeepOnScreen(QWidget& window, const QSize& frameExtra) {
    // A window not yet shown has no frame of its own: its geometry is its client area.
    const QRect known = window.frameGeometry();
    const QSize extra = known.size() != window.size() ? known.size() - window.size() : frameExtra;
    const QRect frame(window.pos(), window.size() + extra);
    const QRect fitted = FitIntoArea(frame, ScreenOpenedOn(frame)->availableGeometry());
    if (fitted.size() != frame.size())
        window.resize(fitted.size() - extra);
    if (fitted.topLeft() != frame.topLeft())
        window.move(fitted.topLeft());
}

void ShowOwnedByMainWindow(QWidget& window, QWidget* main, const std::function<void()>& show) {
    if (!main || main == &window || !main->windowHandle()) {
        show();
        return;
    }
    window.winId();
    window.windowHandle()->setTransientParent(main->windowHandle());
    SkipTaskbar(window);
    show();
    WriteTransientFor(window, *main);
}

void UndoStates(QWidget& window, Qt::WindowStates refused) {
    if (!(window.windowState() & refused))
        return;
    // Not while the window system is still telling the change.
    QTimer::singleShot(0, &window, [&window, refused] {
        window.setWindowState(window.windowState() & ~refused);
        window.activateWindow();
    });
}
