/*
 * Carries out a key press on FLine, between a Load and a Store. The press is tried against a table
 * of the platform's standard bindings, then as Backspace, then as typed text. False leaves the key
 * to the caller; true means it was taken, even where a read-only box barred the edit.
 */
#include "platform/qt/edit/Edit.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <algorithm>
#include <functional>
#include <vector>

// Qt's line edit's handling of keys, in its order, on the box's own text.
bool TEdit::PerformKey(const QKeyEvent& event) {
    // Returned before Load, so these keys leave the line as it was.
    if (event.key() == Qt::Key_Enter || event.key() == Qt::Key_Return)
        return false;
    using Key = QKeySequence::StandardKey;
    // Must come before anything reads the line. The later returns of false skip Store, which is
    // right only because nothing has changed the line by then.
    Load();
    TLineText& line = FLine;
    const bool editable = !isReadOnly();
    // Qt's keys for the direction of the line: forward is left in right-to-left text.
    const bool leftToRight = !line.Text.isEmpty() && !line.IsRightToLeft();
    // In right-to-left text MoveToNextChar becomes step(-1) and so goes to the previous character
    // of the text.
    const int forward = leftToRight ? 1 : -1;
    // Only Windows' bindings move from a selection's cursor rather than from its edge.
    static const bool windowsKeys =
        QKeySequence::keyBindings(Key::Redo).contains(QKeySequence(Qt::CTRL | Qt::Key_Y));
    // Only the sign of steps counts: the move is one character, whatever the number.
    const auto step = [&](bool select, int steps) {
        line.MoveCursor(steps > 0 ? line.NextCharacter(line.Cursor)
                                  : line.PreviousCharacter(line.Cursor),
                        select);
    };
    const auto word = [&](bool select, bool next) {
        line.MoveCursor(next ? line.NextWord(line.Cursor) : line.PreviousWord(line.Cursor), select);
    };
    const auto copy = [&](QClipboard::Mode mode) { Copy(line, mode); };
    // Copies before Delete takes the selected text away. With the cursor at 3 of 10 characters,
    // DeleteEndOfLine asks for 10 from there, so it counts on SetSelection to stop at the end of
    // the text.
    const auto selectAndCut = [&](qsizetype start, qsizetype length) {
        line.SetSelection(start, length);
        copy(QClipboard::Clipboard);
        line.Delete();
    };
    // Edits marks the rows that a read-only box must not perform. The functions capture this
    // call's locals by reference, so the table is built anew for each press and must not outlive
    // it.
    const struct {
        std::vector<Key> Keys;
        bool Edits;
        std::function<void()> Perform;
    } commands[] = {
        {{Key::Undo}, true, [&] { line.Undo(); }},
        {{Key::Redo}, true, [&] { line.Redo(); }},
        {{Key::SelectAll}, false, [&] { line.SelectAll(); }},
        {{Key::Copy}, false, [&] { copy(QClipboard::Clipboard); }},
        {{Key::Paste},
         true,
         [&] {
             const bool selection = event.key() == Qt::Key_Insert &&
                                    event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
             line.Paste(QGuiApplication::clipboard()->text(selection ? QClipboard::Selection
                                                                     : QClipboard::Clipboard));
         }},
        {{Key::Cut},
         true,
         [&] {
             // The Delete key runs the same line.Delete() with nothing selected, so without this
             // test Cut would take a character too.
             if (line.HasSelection()) {
                 copy(QClipboard::Clipboard);
                 line.Delete();
             }
         }},
        {{Key::DeleteEndOfLine}, true, [&] { selectAndCut(line.Cursor, line.Text.size()); }},
        {{Key::MoveToStartOfLine, Key::MoveToStartOfBlock},
         false,
         [&] { line.MoveCursor(0, false); }},
        {{Key::MoveToEndOfLine, Key::MoveToEndOfBlock},
         false,
         [&] { line.MoveCursor(line.Text.size(), false); }},
        {{Key::SelectStartOfLine, Key::SelectStartOfBlock},
         false,
         [&] { line.MoveCursor(0, true); }},
        {{Key::SelectEndOfLine, Key::SelectEndOfBlock},
         false,
         [&] { line.MoveCursor(line.Text.size(), true); }},
        {{Key::MoveToNextChar},
         false,
         [&] {
             // With 1 to 4 selected and the cursor at 1, this goes to 4; under Windows' bindings
             // it steps from 1 to 2.
             if (line.HasSelection() && !windowsKeys)
                 line.MoveCursor(line.SelectionEnd, false);
             else
                 step(false, forward);
         }},
        {{Key::SelectNextChar}, false, [&] { step(true, forward); }},
        {{Key::MoveToPreviousChar},
         false,
         [&] {
             if (line.HasSelection() && !windowsKeys)
                 line.MoveCursor(line.SelectionStart, false);
             else
                 step(false, -forward);
         }},
        {{Key::SelectPreviousChar}, false, [&] { step(true, -forward); }},
        {{Key::MoveToNextWord}, false, [&] { word(false, leftToRight); }},
        {{Key::MoveToPreviousWord}, false, [&] { word(false, !leftToRight); }},
        {{Key::SelectNextWord}, false, [&] { word(true, leftToRight); }},
        {{Key::SelectPreviousWord}, false, [&] { word(true, !leftToRight); }},
        {{Key::Delete}, true, [&] { line.Delete(); }},
        {{Key::DeleteEndOfWord},
         true,
         [&] {
             // The move extends a selection already there, so that goes along with the rest of the
             // word.
             word(true, true);
             line.Delete();
         }},
        {{Key::DeleteStartOfWord},
         true,
         [&] {
             word(true, false);
             // At the start of the text there is no word to select, and Delete would take the
             // character after the cursor.
             if (line.HasSelection())
                 line.Delete();
         }},
        {{Key::DeleteCompleteLine}, true, [&] { selectAndCut(0, line.Text.size()); }},
    };
    // The first matching row wins, so the order of rows decides for a key bound to several
    // commands.
    const auto known = std::find_if(std::begin(commands), std::end(commands), [&](const auto& c) {
        return std::any_of(c.Keys.begin(), c.Keys.end(),
                           [&](Key key) { return event.matches(key); });
    });
    if (known != std::end(commands)) {
        if (editable || !known->Edits)
            known->Perform();
    } else if (event.key() == Qt::Key_Backspace) {
        // Reached only if no row matched: where the platform binds Ctrl+Backspace to
        // DeleteStartOfWord, that row has taken it already.
        if (editable && event.modifiers().testFlag(Qt::ControlModifier)) {
            word(true, false);
            line.Delete();
        } else if (editable) {
            line.Backspace();
        }
    } else {
        // Typed text, by the rules of Qt's line edit: printable or a format character, and not a
        // shortcut with Ctrl alone.
        const QString typed = event.text();
        if (typed.isEmpty() || !editable)
            return false;
        const QChar c = typed.front();
        const bool format = c.category() == QChar::Other_Format;
        // Compared exactly, not by flag, so that Ctrl+Alt, which Windows reports for AltGr, can
        // still type characters such as @.
        const bool shortcut = event.modifiers() == Qt::ControlModifier ||
                              event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        // Only the first character decides for the whole text. An emoji such as U+1F600 arrives as
        // D83D DE00, whose first half is not printable by itself, so the pair is checked.
        const bool printable =
            c.isPrint() || c.category() == QChar::Other_PrivateUse ||
            (c.isHighSurrogate() && typed.size() > 1 && typed.at(1).isLowSurrogate());
        // A format character goes in even with Ctrl+Shift held, as some layouts type the
        // zero-width non-joiner U+200C.
        if (!format && (shortcut || !printable))
            return false;
        line.Insert(typed);
        Store();
        return true;
    }
    Store();
    // On X11 the selected text is what the middle button pastes. This follows every command and
    // Backspace, whether or not they selected anything; typed text has returned before it.
    if (QGuiApplication::clipboard()->supportsSelection())
        copy(QClipboard::Selection);
    return true;
}
