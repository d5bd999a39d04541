#pragma once

#include "platform/qt/edit/LineText.h"

#include <QClipboard>
#include <functional>
#include <optional>

class QKeyEvent;

// What a key does in a box by the rules of Qt's line edit, as an action on the box's text.
class TKeyCommand {
public:
    // The command of a key, or none for a key that Qt's line edit leaves to others or handles as
    // it does in any widget.
    static std::optional<TKeyCommand> Of(const QKeyEvent& event, bool leftToRight);
    static void Copy(const TLineText& line, QClipboard::Mode mode);

    bool Edits;
    // Typed text leaves the X11 selection as it was; after any other command it is what is
    // selected.
    bool Typed;
    std::function<void(TLineText&)> Perform;
};
