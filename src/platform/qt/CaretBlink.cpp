/*
 * Switches the application-wide cursor flash time between its saved value and 0. Blinking input
 * restarts a single-shot timer, whose timeout calls Stop.
 */
#include "platform/qt/CaretBlink.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>

TCaretBlink& TCaretBlink::Instance() {
    // The application object owns the instance; once destroyed with it, the pointer reads null and
    // the next call makes a new one.
    static QPointer<TCaretBlink> instance;
    if (!instance)
        instance = new TCaretBlink(QCoreApplication::instance());
    return *instance;
}

void TCaretBlink::AfterInput(bool blinking) {
    if (!blinking) {
        Stop();
        return;
    }
    if (FStopped)
        QGuiApplication::styleHints()->setCursorFlashTime(FFlashTime);
    FStopped = false;
    FTimeout->start();
}

TCaretBlink::TCaretBlink(QObject* parent)
    : QObject(parent)
    , FTimeout(new QTimer(this)) {
    FTimeout->setObjectName("CaretBlinkTimeout");
    FTimeout->setSingleShot(true);
    FTimeout->setInterval(CaretBlinkTimeout);
    connect(FTimeout, &QTimer::timeout, this, &TCaretBlink::Stop);
}

void TCaretBlink::Stop() {
    FTimeout->stop();
    // A second pass would save the 0 set below as the rate to restore.
    if (FStopped)
        return;
    FFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
    FStopped = true;
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}
