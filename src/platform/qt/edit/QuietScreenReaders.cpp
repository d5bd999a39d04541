/*
 * Drops chosen accessibility reports about one object while an instance lives, through one
 * process-wide update handler that walks the instances from newest to oldest. They must end in the
 * reverse order of their making, since a destructor makes its own predecessor the newest again.
 */
#include "platform/qt/edit/QuietScreenReaders.h"

TQuietScreenReaders::TQuietScreenReaders(QObject* box, TKept kept)
    : FBox(box)
    , FKept(kept)
    , FOuter(Current) {
    // Only the outermost one installs the handler: a nested one would store Filter itself in
    // Passed and lose the earlier handler.
    if (!FOuter)
        Passed = QAccessible::installUpdateHandler(&Filter);
    Current = this;
}

TQuietScreenReaders::~TQuietScreenReaders() {
    Current = FOuter;
    if (!FOuter)
        QAccessible::installUpdateHandler(Passed);
}

bool TQuietScreenReaders::Keeps(const QAccessibleEvent& event) const {
    const QAccessible::Event type = event.type();
    return event.object() == FBox &&
           (FKept == TKept::Everything || type == QAccessible::TextUpdated ||
            type == QAccessible::TextCaretMoved || type == QAccessible::TextInserted ||
            type == QAccessible::TextRemoved ||
            (FKept == TKept::EditsAndSelection && type == QAccessible::TextSelectionChanged));
}

void TQuietScreenReaders::Filter(QAccessibleEvent* event) {
    for (const TQuietScreenReaders* quiet = Current; quiet; quiet = quiet->FOuter) {
        if (quiet->Keeps(*event))
            return;
    }
    // Any other report goes where it went before.
    const QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(Passed);
    // The earlier handler stands in during this call; with Filter installed, updateAccessibility
    // would call it again without end.
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(self);
}
