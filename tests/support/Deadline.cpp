/*
 * Arms a single-shot timer on construction and ends the run through qFatal if it fires; destroying
 * the object first cancels it, because the timer is a member.
 */
#include "Deadline.h"

#include <QFileInfo>
#include <utility>

TDeadline::TDeadline(QString awaited, const std::source_location& where,
                     const std::chrono::seconds limit)
    : FAwaited(std::move(awaited))
    , FWhere(QString("%1:%2").arg(QFileInfo(where.file_name()).fileName()).arg(where.line())) {
    FTimer.setSingleShot(true);
    FTimer.setInterval(limit);
    QObject::connect(&FTimer, &QTimer::timeout, [this, limit] {
        qFatal("Waited %lld s for %s (%s); a wait that long means it will never happen",
               static_cast<long long>(limit.count()), qPrintable(FAwaited), qPrintable(FWhere));
    });
    FTimer.start();
}

void TDeadline::Restart(QString awaited) {
    FAwaited = std::move(awaited);
    // Starting a running timer begins its full interval again.
    FTimer.start();
}
