#pragma once

#include "platform/qt/edit/KeyCommand.h"
#include "platform/qt/edit/LineText.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QStringList>
#include <QTest>

// A key as QKeySequence names it, or "type TEXT", done on a box's model of its text as the box
// does it, with the key's command, in a left-to-right text.
inline void KeyOnModel(TLineText& line, const QString& action) {
    const bool typed = action.startsWith("type ");
    const QKeyCombination key =
        typed ? QKeyCombination(Qt::Key_unknown) : QKeySequence::fromString(action)[0];
    const QKeyEvent event(QEvent::KeyPress, key.key(), key.keyboardModifiers(),
                          typed ? action.mid(5) : QString());
    if (const std::optional<TKeyCommand> command =
            TKeyCommand::Of(event, !line.Text.isEmpty() && !line.IsRightToLeft()))
        command->Perform(line);
}

// The columns a table of keys played on a text starts with: the text, the cursor in it, the keys
// ("type TEXT" or a key's name) and the text they leave.
inline void AddKeyColumns() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("after");
}
