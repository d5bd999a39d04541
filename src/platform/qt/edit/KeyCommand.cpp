/*
 * Turns a key event into an action on a line's text in three stages: the platform's standard key
 * bindings, looked up in a table, then Backspace, then the event's own text. Choosing a command
 * changes nothing; the text is touched only when the caller runs the returned Perform on a line.
 * Facts about the event that an action needs later, such as the line's direction, are fixed when
 * the key is matched and travel inside the command. Copying and cutting reach the system clipboard
 * through one function, which relies on the line still having its selection.
 */
#include "platform/qt/edit/KeyCommand.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <algorithm>
#include <vector>

namespace {

using TLine = TLineText;
using Key = QKeySequence::StandardKey;

// What a command needs to know beyond the text.
struct TKeyContext {
    // Qt's keys follow the direction of the line: forward is left in right-to-left text.
    bool LeftToRight;
    bool Primary; // the paste is of the X11 selection (Ctrl+Shift+Insert)
    // Only Windows' bindings move from a selection's cursor rather than from its edge.
    bool WindowsKeys;
};

// One action and the standard keys that trigger it. The actions capture nothing, as a plain
// function pointer requires, so whatever depends on the event comes in through the context.
struct TKeyRow {
    std::vector<Key> Keys;
    // Set by the kind of command, not its outcome: a cut with nothing selected still counts as an
    // edit.
    bool Edits;
    void (*Perform)(TLine&, const TKeyContext&);
};

// Here next means later in the text, not rightwards. Callers pass LeftToRight for a forward key
// and its negation for a backward one, so in right-to-left text MoveToNextChar goes to the
// previous character.
void Step(TLine& line, bool select, bool next) {
    line.MoveCursor(next ? line.NextCharacter(line.Cursor) : line.PreviousCharacter(line.Cursor),
                    select);
}

void Word(TLine& line, bool select, bool next) {
    line.MoveCursor(next ? line.NextWord(line.Cursor) : line.PreviousWord(line.Cursor), select);
}

// The length may reach past the end, since SetSelection clamps it: from cursor 4 in a text of 10,
// a length of 10 selects 4 to 10. The copy must come before Delete, which clears the selection.
// With the cursor already at the end nothing is selected, so the clipboard keeps its content and
// Delete finds no character.
void SelectAndCut(TLine& line, qsizetype start, qsizetype length) {
    line.SetSelection(start, length);
    TKeyCommand::Copy(line, QClipboard::Clipboard);
    line.Delete();
}

// Qt's line edit's keys, in the order it matches them.
const TKeyRow KeyRows[] = {
    {.Keys = {Key::Undo}, .Edits = true, .Perform = [](TLine& l, const TKeyContext&) { l.Undo(); }},
    {.Keys = {Key::Redo}, .Edits = true, .Perform = [](TLine& l, const TKeyContext&) { l.Redo(); }},
    {.Keys = {Key::SelectAll},
     .Edits = false,
     .Perform = [](TLine& l, const TKeyContext&) { l.SelectAll(); }},
    {.Keys = {Key::Copy},
     .Edits = false,
     .Perform = [](TLine& l, const TKeyContext&) { TKeyCommand::Copy(l, QClipboard::Clipboard); }},
    {.Keys = {Key::Paste},
     .Edits = true,
     .Perform =
         [](TLine& l, const TKeyContext& c) {
             // The clipboard is read when the command runs, not when the key is matched. Empty
             // clipboard text still removes a selection.
             l.Paste(QGuiApplication::clipboard()->text(c.Primary ? QClipboard::Selection
                                                                  : QClipboard::Clipboard));
         }},
    {.Keys = {Key::Cut},
     .Edits = true,
     .Perform =
         [](TLine& l, const TKeyContext&) {
             // Without a selection, Delete would remove the character after the cursor.
             if (l.HasSelection()) {
                 TKeyCommand::Copy(l, QClipboard::Clipboard);
                 l.Delete();
             }
         }},
    {.Keys = {Key::DeleteEndOfLine},
     .Edits = true,
     .Perform = [](TLine& l, const TKeyContext&) { SelectAndCut(l, l.Cursor, l.Text.size()); }},
    {.Keys = {Key::MoveToStartOfLine, Key::MoveToStartOfBlock},
     .Edits = false,
     .Perform = [](TLine& l, const TKeyContext&) { l.MoveCursor(0, false); }},
    {.Keys = {Key::MoveToEndOfLine, Key::MoveToEndOfBlock},
     .Edits = false,
     .Perform = [](TLine& l, const TKeyContext&) { l.MoveCursor(l.Text.size(), false); }},
    {.Keys = {Key::SelectStartOfLine, Key::SelectStartOfBlock},
     .Edits = false,
     .Perform = [](TLine& l, const TKeyContext&) { l.MoveCursor(0, true); }},
    {.Keys = {Key::SelectEndOfLine, Key::SelectEndOfBlock},
     .Edits = false,
     .Perform = [](TLine& l, const TKeyContext&) { l.MoveCursor(l.Text.size(), true); }},
    {.Keys = {Key::MoveToNextChar},
     .Edits = false,
     .Perform =
         [](TLine& l, const TKeyContext& c) {
             // With 2 to 5 selected and the cursor at 2, this goes to 5; with Windows' bindings it
             // steps from 2 to 3 in left-to-right text. The edge taken does not depend on the
             // line's direction.
             if (l.HasSelection() && !c.WindowsKeys)
                 l.MoveCursor(l.SelectionEnd, false);
             else
                 Step(l, false, c.LeftToRight);
         }},
    {.Keys = {Key::SelectNextChar},
     .Edits = false,
     .Perform = [](TLine& l, const TKeyContext& c) { Step(l, true, c.LeftToRight); }},
    {.Keys = {Key::MoveToPreviousChar},
     .Edits = false,
     .Perform =
         [](TLine& l, const TKeyContext& c) {
             if (l.HasSelection() && !c.WindowsKeys)
                 l.MoveCursor(l.SelectionStart, false);
             else
                 Step(l, false, !c.LeftToRight);
         }},
    {.Keys = {Key::SelectPreviousChar},
     .Edits = false,
     .Perform = [](TLine& l, const TKeyContext& c) { Step(l, true, !c.LeftToRight); }},
    {.Keys = {Key::MoveToNextWord},
     .Edits = false,
     .Perform = [](TLine& l, const TKeyContext& c) { Word(l, false, c.LeftToRight); }},
    {.Keys = {Key::MoveToPreviousWord},
     .Edits = false,
     .Perform = [](TLine& l, const TKeyContext& c) { Word(l, false, !c.LeftToRight); }},
    {.Keys = {Key::SelectNextWord},
     .Edits = false,
     .Perform = [](TLine& l, const TKeyContext& c) { Word(l, true, c.LeftToRight); }},
    {.Keys = {Key::SelectPreviousWord},
     .Edits = false,
     .Perform = [](TLine& l, const TKeyContext& c) { Word(l, true, !c.LeftToRight); }},
    {.Keys = {Key::Delete},
     .Edits = true,
     .Perform = [](TLine& l, const TKeyContext&) { l.Delete(); }},
    {.Keys = {Key::DeleteEndOfWord},
     .Edits = true,
     .Perform =
         [](TLine& l, const TKeyContext&) {
             // Selecting first makes the whole word one removal, and takes in a selection the
             // cursor already ends.
             Word(l, true, true);
             l.Delete();
         }},
    {.Keys = {Key::DeleteStartOfWord},
     .Edits = true,
     .Perform =
         [](TLine& l, const TKeyContext&) {
             Word(l, true, false);
             // At the start of the text the word move selects nothing, and Delete would then take
             // the character after the cursor.
             if (l.HasSelection())
                 l.Delete();
         }},
    {.Keys = {Key::DeleteCompleteLine},
     .Edits = true,
     .Perform = [](TLine& l, const TKeyContext&) { SelectAndCut(l, 0, l.Text.size()); }},
};

} // namespace

// Without a selection the clipboard is left as it was rather than emptied.
void TKeyCommand::Copy(const TLineText& line, QClipboard::Mode mode) {
    if (line.HasSelection())
        QGuiApplication::clipboard()->setText(line.SelectedText(), mode);
}

// Qt's line edit's handling of keys, in its order.
std::optional<TKeyCommand> TKeyCommand::Of(const QKeyEvent& event, bool leftToRight) {
    if (event.key() == Qt::Key_Enter || event.key() == Qt::Key_Return)
        return std::nullopt;
    // Ctrl+Y bound to Redo serves as the sign of Windows' bindings. It is looked up once, on the
    // first call that gets here.
    static const bool windowsKeys =
        QKeySequence::keyBindings(Key::Redo).contains(QKeySequence(Qt::CTRL | Qt::Key_Y));
    const TKeyContext context{.LeftToRight = leftToRight,
                              .Primary =
                                  event.key() == Qt::Key_Insert &&
                                  event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier),
                              .WindowsKeys = windowsKeys};
    // The first matching row wins, so the order of the table decides when a platform binds one key
    // sequence to two actions.
    const auto known =
        std::find_if(std::begin(KeyRows), std::end(KeyRows), [&](const TKeyRow& row) {
            return std::any_of(row.Keys.begin(), row.Keys.end(),
                               [&](Key key) { return event.matches(key); });
        });
    // The action and context are copied into the command, so it does not depend on the event
    // living on.
    if (known != std::end(KeyRows))
        return TKeyCommand{
            .Edits = known->Edits,
            .Typed = false,
            .Perform = [perform = known->Perform, context](TLine& l) { perform(l, context); }};
    // Tested after the table, so a platform's own binding for Ctrl+Backspace takes precedence.
    if (event.key() == Qt::Key_Backspace) {
        if (event.modifiers().testFlag(Qt::ControlModifier))
            return TKeyCommand{.Edits = true, .Typed = false, .Perform = [](TLine& l) {
                                   Word(l, true, false);
                                   l.Delete();
                               }};
        return TKeyCommand{
            .Edits = true, .Typed = false, .Perform = [](TLine& l) { l.Backspace(); }};
    }
    // Typed text, by the rules of Qt's line edit: printable or a format character, and not a
    // shortcut with Ctrl alone.
    const QString typed = event.text();
    if (typed.isEmpty())
        return std::nullopt;
    // The first character decides for the whole text, which is then inserted in one piece.
    const QChar c = typed.front();
    const bool format = c.category() == QChar::Other_Format;
    // Compared exactly: Ctrl+Alt, as which Windows reports AltGr, is no shortcut, so characters
    // typed with it get through.
    const bool shortcut = event.modifiers() == Qt::ControlModifier ||
                          event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    // isPrint rejects private use characters and surrogates, so both are admitted here, a
    // surrogate only as a full pair: U+1F600 arrives as D83D DE00 and passes, a lone D83D does
    // not.
    const bool printable =
        c.isPrint() || c.category() == QChar::Other_PrivateUse ||
        (c.isHighSurrogate() && typed.size() > 1 && typed.at(1).isLowSurrogate());
    // A format character such as U+200D passes even with Ctrl+Shift held, while a letter with
    // Ctrl+Shift or a control character such as a tab gives no command.
    if (!format && (shortcut || !printable))
        return std::nullopt;
    return TKeyCommand{
        .Edits = true, .Typed = true, .Perform = [typed](TLine& l) { l.Insert(typed); }};
}
