#pragma once

#include <QDialog>

// However narrow its characters, or without width at all, a line of the error dialog holds no
// more than this many: at half a screen's width, far more than any text of visible characters
// needs.
inline constexpr qsizetype MessageLineLimit = 300;

// The error dialog: a caption, the stop-sign icon, the text and one OK button. The text wraps
// and, when it is taller than the screen allows, scrolls inside a box that stays on the screen;
// it is shown whole, however long. It belongs to the main window's taskbar entry and offers only
// its close box; a window manager's maximise or minimise of it is undone.
class TErrorBox : public QDialog {
public:
    TErrorBox(const QString& caption, const QString& text, QWidget* parent);

    const QString& Text() const { return FText; }

    void setVisible(bool visible) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    QString FText;
};

// Shows the box modal to all of the program's windows; afterwards the window that was active is
// active again.
void ShowErrorBox(const QString& caption, const QString& text);
