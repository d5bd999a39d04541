#pragma once

#include <QString>
#include <QTimer>
#include <chrono>
#include <source_location>

// Ends the test run with a message that names what a test was waiting for, and where, when the
// wait outlasts the limit: a modal window that never opens, or a message loop that never ends,
// fails within seconds instead of hanging until ctest's timeout. The limit is far above what any
// of these waits takes, even in the sanitized build on a busy machine. The deadline only fires
// while an event loop runs, which is when such a wait hangs.
class TDeadline {
public:
    static constexpr std::chrono::seconds Step{10};

    explicit TDeadline(QString awaited,
                       const std::source_location& where = std::source_location::current(),
                       std::chrono::seconds limit = Step);

    // Starts the limit anew, now for something else to happen.
    void Restart(QString awaited);

private:
    QString FAwaited;
    QString FWhere;
    QTimer FTimer;
};
