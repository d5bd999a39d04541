#pragma once

#include <QAccessible>

// Keeps Qt's report of a whole new text from screen readers while the box sets the text of an
// edit, and Qt's moves of the cursor to the text's end and back: they hear of the edit itself,
// which for a text of megabytes costs them far less, and then of the cursor where it stands. While
// Qt lets go of the text for an edit, they hear nothing of the box at all. One may be made while
// others are in force, as for an edit of a box made while another box stores its own: what any of
// them keeps is kept until it ends.
class TQuietScreenReaders {
public:
    // Qt's reports of the text and the cursor; those and of the selection; or all of the box's.
    enum class TKept { Edits, EditsAndSelection, Everything };

    TQuietScreenReaders(QObject* box, TKept kept);
    ~TQuietScreenReaders();
    TQuietScreenReaders(const TQuietScreenReaders&) = delete;
    TQuietScreenReaders& operator=(const TQuietScreenReaders&) = delete;

private:
    bool Keeps(const QAccessibleEvent& event) const;
    static void Filter(QAccessibleEvent* event);

    // The last made of those in force, and where reports went before the first of them.
    static inline TQuietScreenReaders* Current = nullptr;
    static inline QAccessible::UpdateHandler Passed = nullptr;
    QObject* FBox;
    TKept FKept;
    TQuietScreenReaders* FOuter; // in force when this one was made
};
