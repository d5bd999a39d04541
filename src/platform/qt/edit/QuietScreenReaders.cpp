#include "platform/qt/edit/QuietScreenReaders.h"

TQuietScreenReaders::TQuietScreenReaders(QObject* box, TKept kept)
    : FBox(box)
    , FKept(kept)
    , FPrevious(QAccessible::installUpdateHandler(&Filter)) {
    Current = this;
}

TQuietScreenReaders::~TQuietScreenReaders() {
    QAccessible::installUpdateHandler(FPrevious);
    Current = nullptr;
}

void TQuietScreenReaders::Filter(QAccessibleEvent* event) {
    const QAccessible::Event type = event->type();
    if (event->object() == Current->FBox &&
        (Current->FKept == TKept::Everything || type == QAccessible::TextUpdated ||
         type == QAccessible::TextCaretMoved || type == QAccessible::TextInserted ||
         type == QAccessible::TextRemoved ||
         (Current->FKept == TKept::EditsAndSelection && type == QAccessible::TextSelectionChanged)))
        return;
    // Any other report goes where it went before.
    const QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(Current->FPrevious);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(self);
}
