#pragma once

#include "platform/ErrorMessage.h"

#include <QDialog>

// The error dialog: a caption, the stop-sign icon, the text and one OK button. The text wraps
// and, when it is taller than the screen allows, scrolls inside a box that stays on the screen;
// it is shown whole, however long, and the span it is told to isolate is drawn line by line as
// isolates. The focus stays on OK, as in a system message box, and the keys that scroll a text
// (Up, Down, Page Up, Page Down, Home, End) scroll the message from there. It belongs to the main
// window's taskbar entry and offers only its close box; a window manager's maximise or minimise of
// it is undone.
class TErrorBox : public QDialog {
public:
    TErrorBox(const QString& caption, const QString& text, TTextSpan isolated, QWidget* parent);

    const QString& Text() const { return FText; }

    void setVisible(bool visible) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    QString FText;
};

// Shows the box modal to all of the program's windows; afterwards the window that was active is
// active again.
void ShowErrorBox(const QString& caption, const QString& text, TTextSpan isolated = {});

// The error dialog's text for a message, decoded once with room for the full stop.
QString DialogText(const TErrorMessage& message);
