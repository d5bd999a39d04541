/*
 * Drives a TLineText with lists of actions and compares what they leave behind with a table of
 * expected results. Each row sets a starting text and cursor, plays its actions through Perform,
 * and checks text, cursor and selection. Only then is the model undone step by step, since undoing
 * changes all that was checked before. The texts this brings back show where one undo step ends
 * and the next begins.
 */
#include "KeyOnModel.h"

#include <QTest>

namespace {

// A key, "type TEXT" or "paste TEXT", done on the text as a box does it.
void Perform(TLineText& line, const QString& action) {
    // The text starts after the six characters of "paste "; typing and named keys both go to
    // KeyOnModel.
    if (action.startsWith("paste "))
        line.Paste(action.mid(6));
    else
        KeyOnModel(line, action);
}

QString Selection(const TLineText& line) {
    // The lower position comes first wherever the cursor is: selecting from 1 back to 0 gives
    // "0-1". No selection gives an empty string, which equals the "" in the rows.
    return line.HasSelection() ? QString("%1-%2").arg(line.SelectionStart).arg(line.SelectionEnd)
                               : QString();
}

} // namespace

// The model of a box's text alone, without a widget: keys and typing in, the text, cursor,
// selection and undo steps out, as Qt's line edit leaves them.
class TestLineText : public QObject {
    Q_OBJECT

private slots:
    void KeysLeaveTheTextAsQtsLineEditDoes_data() {
        // Adds the columns that come before those below, so each row has to stream text, cursor,
        // actions and resulting text first, in that order.
        AddKeyColumns();
        QTest::addColumn<int>("cursorAfter");
        QTest::addColumn<QString>("selection");
        // The texts that each undo in turn brings back, until there is nothing to undo.
        QTest::addColumn<QStringList>("undone");
        // The typed parameters turn the literals and brace lists into the exact types of the
        // columns, which Qt Test insists on.
        const auto row = [](const char* name, const QString& text, int cursor,
                            const QStringList& actions, const QString& after, int cursorAfter,
                            const QString& selection, const QStringList& undone) {
            QTest::newRow(name) << text << cursor << actions << after << cursorAfter << selection
                                << undone;
        };
        row("typing is one undo step", "ab", 2, {"type c", "type d"}, "abcd", 4, "", {"ab"});
        row("a cursor move ends an undo step", "ab", 2, {"type c", "Left", "type d"}, "abdc", 3, "",
            {"abc", "ab"});
        row("backspaces undo as one step", "abcd", 4, {"Backspace", "Backspace"}, "ab", 2, "",
            {"abcd"});
        // Del at 2 leaves "abd" and Backspace then takes the "b", so undoing passes through "abd"
        // before "abcd".
        row("a delete and a backspace are two steps", "abcd", 2, {"Del", "Backspace"}, "ad", 1, "",
            {"abd", "abcd"});
        row("typing over a selection undoes in one step", "abcd", 0,
            {"Shift+Right", "Shift+Right", "type x"}, "xcd", 1, "", {"abcd"});
        // The list of undone texts is empty because Ctrl+Z has already used up the only step.
        row("an undone removal selects its text again", "abcd", 0,
            {"Shift+Right", "Shift+Right", "Del", "Ctrl+Z"}, "abcd", 2, "0-2", {});
        row("a paste is a step of its own", "ab", 2, {"type c", "paste XY"}, "abcXY", 5, "",
            {"abc", "ab"});
        row("an undone step is redone", "ab", 2, {"type cd", "Ctrl+Z", "Ctrl+Shift+Z"}, "abcd", 4,
            "", {"ab"});
        // Qt records the move with the cursor already past the first character typed after it.
        row("a redo stops past the move's first character", "", 0,
            {"type ab", "Left", "type c", "Ctrl+Z", "Ctrl+Z", "Ctrl+Shift+Z"}, "ab", 2, "", {""});
        row("typing after an undo drops the redo", "ab", 2, {"type c", "Ctrl+Z", "type d"}, "abd",
            3, "", {"ab"});
        // The moves go to 3, before the dot, to 4, after it, and then past "bar" and its space to
        // 8.
        row("word moves stop at punctuation", "foo.bar baz", 0,
            {"Ctrl+Right", "Ctrl+Right", "Ctrl+Right"}, "foo.bar baz", 8, "", {});
        row("ctrl+backspace deletes to the word's start", "foo bar", 7, {"Ctrl+Backspace"}, "foo ",
            4, "", {"foo bar"});
        row("ctrl+delete deletes to the next word", "foo bar", 0, {"Ctrl+Del"}, "bar", 0, "",
            {"foo bar"});
        // Positions follow the order of the letters in memory, so moving right on screen lowers
        // the cursor from 2 to 1, then to 0.
        row("right moves back in right-to-left text", "שלום", 2, {"Right", "Shift+Right"}, "שלום",
            0, "0-1", {});
        // Right goes from 1 to 3, past the "e" and its combining accent together. Backspace then
        // removes only the accent and leaves the cursor at 2.
        row("an arrow steps over a cluster, a backspace takes one accent", "ae\u0301b", 1,
            {"Right", "Backspace"}, "aeb", 2, "", {"ae\u0301b"});
        row("delete takes a surrogate pair whole", "a😀b", 1, {"Del"}, "ab", 1, "", {"a😀b"});
        // Each character takes two units, so the cursor goes from 5 to 3 to 1, and one undo brings
        // both back.
        row("backspace takes a surrogate pair whole", "a😀𐤀b", 5, {"Backspace", "Backspace"}, "ab",
            1, "", {"a😀𐤀b"});
        row("home and end select to the line's ends", "abc", 1, {"Shift+End"}, "abc", 3, "1-3", {});
        row("select all selects the whole text", "abc", 1, {"Ctrl+A"}, "abc", 3, "0-3", {});
        row("a move ends a selection", "abcd", 0, {"Shift+Right", "Shift+Right", "Home"}, "abcd", 0,
            "", {});
    }
    void KeysLeaveTheTextAsQtsLineEditDoes() {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QStringList, actions);
        TLineText line;
        // Setting the fields directly records no undo step, so the starting text is the last one
        // that undoing can reach.
        line.Text = text;
        line.Cursor = cursor;
        for (const QString& action : actions)
            Perform(line, action);
        QTEST(line.Text, "after");
        // QTEST needs the same type as the column, which is int.
        QTEST(static_cast<int>(line.Cursor), "cursorAfter");
        QTEST(Selection(line), "selection");
        QStringList undone;
        // The limit ends the loop if CanUndo never turns false; the rows expect two texts at most,
        // so a runaway undo shows up as a mismatch instead of a hang.
        while (line.CanUndo() && undone.size() < 10) {
            line.Undo();
            undone << line.Text;
        }
        QTEST(undone, "undone");
    }
};

// Supplies main, which runs the test slot once for each row. The moc include after it is needed
// because a Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestLineText)
#include "TestLineText.moc"
