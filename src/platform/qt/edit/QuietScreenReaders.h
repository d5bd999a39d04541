#pragma once

#include <QAccessible>

// Keeps Qt's report of a whole new text from screen readers while the box sets the text of an
// edit: they hear of the edit itself, which for a text of megabytes costs them far less. While Qt
// lets go of the text for an edit, they hear nothing of the box at all.
class TQuietScreenReaders {
public:
    enum class TKept { TextChanges, Everything };

    TQuietScreenReaders(QObject* box, TKept kept);
    ~TQuietScreenReaders();
    TQuietScreenReaders(const TQuietScreenReaders&) = delete;
    TQuietScreenReaders& operator=(const TQuietScreenReaders&) = delete;

private:
    static void Filter(QAccessibleEvent* event);

    static inline TQuietScreenReaders* Current = nullptr;
    QObject* FBox;
    TKept FKept;
    QAccessible::UpdateHandler FPrevious;
};
