#include "platform/qt/edit/KeyCommand.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <algorithm>
#include <vector>

namespace {

using TLine = TLineText;

void Step(TLine& line, bool select, int steps) {
    line.MoveCursor(
        steps > 0 ? line.NextCharacter(line.Cursor) : line.PreviousCharacter(line.Cursor), select);
}

void Word(TLine& line, bool select, bool next) {
    line.MoveCursor(next ? line.NextWord(line.Cursor) : line.PreviousWord(line.Cursor), select);
}

void SelectAndCut(TLine& line, qsizetype start, qsizetype length) {
    line.SetSelection(start, length);
    TKeyCommand::Copy(line, QClipboard::Clipboard);
    line.Delete();
}

} // namespace

void TKeyCommand::Copy(const TLineText& line, QClipboard::Mode mode) {
    if (line.HasSelection())
        QGuiApplication::clipboard()->setText(line.SelectedText(), mode);
}

// Qt's line edit's handling of keys, in its order.
// Qt's keys for the direction of the line: forward is left in right-to-left text.
std::optional<TKeyCommand> TKeyCommand::Of(const QKeyEvent& event, bool leftToRight) {
    if (event.key() == Qt::Key_Enter || event.key() == Qt::Key_Return)
        return std::nullopt;
    using Key = QKeySequence::StandardKey;
    const int forward = leftToRight ? 1 : -1;
    // Only Windows' bindings move from a selection's cursor rather than from its edge.
    static const bool windowsKeys =
        QKeySequence::keyBindings(Key::Redo).contains(QKeySequence(Qt::CTRL | Qt::Key_Y));
    const bool primary = event.key() == Qt::Key_Insert &&
                         event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    const struct {
        std::vector<Key> Keys;
        bool Edits;
        std::function<void(TLine&)> Perform;
    } commands[] = {
        {{Key::Undo}, true, [](TLine& l) { l.Undo(); }},
        {{Key::Redo}, true, [](TLine& l) { l.Redo(); }},
        {{Key::SelectAll}, false, [](TLine& l) { l.SelectAll(); }},
        {{Key::Copy}, false, [](TLine& l) { Copy(l, QClipboard::Clipboard); }},
        {{Key::Paste},
         true,
         [primary](TLine& l) {
             l.Paste(QGuiApplication::clipboard()->text(primary ? QClipboard::Selection
                                                                : QClipboard::Clipboard));
         }},
        {{Key::Cut},
         true,
         [](TLine& l) {
             if (l.HasSelection()) {
                 Copy(l, QClipboard::Clipboard);
                 l.Delete();
             }
         }},
        {{Key::DeleteEndOfLine}, true, [](TLine& l) { SelectAndCut(l, l.Cursor, l.Text.size()); }},
        {{Key::MoveToStartOfLine, Key::MoveToStartOfBlock},
         false,
         [](TLine& l) { l.MoveCursor(0, false); }},
        {{Key::MoveToEndOfLine, Key::MoveToEndOfBlock},
         false,
         [](TLine& l) { l.MoveCursor(l.Text.size(), false); }},
        {{Key::SelectStartOfLine, Key::SelectStartOfBlock},
         false,
         [](TLine& l) { l.MoveCursor(0, true); }},
        {{Key::SelectEndOfLine, Key::SelectEndOfBlock},
         false,
         [](TLine& l) { l.MoveCursor(l.Text.size(), true); }},
        {{Key::MoveToNextChar},
         false,
         [=](TLine& l) {
             if (l.HasSelection() && !windowsKeys)
                 l.MoveCursor(l.SelectionEnd, false);
             else
                 Step(l, false, forward);
         }},
        {{Key::SelectNextChar}, false, [=](TLine& l) { Step(l, true, forward); }},
        {{Key::MoveToPreviousChar},
         false,
         [=](TLine& l) {
             if (l.HasSelection() && !windowsKeys)
                 l.MoveCursor(l.SelectionStart, false);
             else
                 Step(l, false, -forward);
         }},
        {{Key::SelectPreviousChar}, false, [=](TLine& l) { Step(l, true, -forward); }},
        {{Key::MoveToNextWord}, false, [=](TLine& l) { Word(l, false, leftToRight); }},
        {{Key::MoveToPreviousWord}, false, [=](TLine& l) { Word(l, false, !leftToRight); }},
        {{Key::SelectNextWord}, false, [=](TLine& l) { Word(l, true, leftToRight); }},
        {{Key::SelectPreviousWord}, false, [=](TLine& l) { Word(l, true, !leftToRight); }},
        {{Key::Delete}, true, [](TLine& l) { l.Delete(); }},
        {{Key::DeleteEndOfWord},
         true,
         [](TLine& l) {
             Word(l, true, true);
             l.Delete();
         }},
        {{Key::DeleteStartOfWord},
         true,
         [](TLine& l) {
             Word(l, true, false);
             if (l.HasSelection())
                 l.Delete();
         }},
        {{Key::DeleteCompleteLine}, true, [](TLine& l) { SelectAndCut(l, 0, l.Text.size()); }},
    };
    const auto known = std::find_if(std::begin(commands), std::end(commands), [&](const auto& c) {
        return std::any_of(c.Keys.begin(), c.Keys.end(),
                           [&](Key key) { return event.matches(key); });
    });
    if (known != std::end(commands))
        return TKeyCommand{known->Edits, false, known->Perform};
    if (event.key() == Qt::Key_Backspace) {
        if (event.modifiers().testFlag(Qt::ControlModifier))
            return TKeyCommand{true, false, [](TLine& l) {
                                   Word(l, true, false);
                                   l.Delete();
                               }};
        return TKeyCommand{true, false, [](TLine& l) { l.Backspace(); }};
    }
    // Typed text, by the rules of Qt's line edit: printable or a format character, and not a
    // shortcut with Ctrl alone.
    const QString typed = event.text();
    if (typed.isEmpty())
        return std::nullopt;
    const QChar c = typed.front();
    const bool format = c.category() == QChar::Other_Format;
    const bool shortcut = event.modifiers() == Qt::ControlModifier ||
                          event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    const bool printable =
        c.isPrint() || c.category() == QChar::Other_PrivateUse ||
        (c.isHighSurrogate() && typed.size() > 1 && typed.at(1).isLowSurrogate());
    if (!format && (shortcut || !printable))
        return std::nullopt;
    return TKeyCommand{true, true, [typed](TLine& l) { l.Insert(typed); }};
}
