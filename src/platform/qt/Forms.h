#pragma once

#include "platform/qt/Graphics.h"

#include <QWidget>
#include <span>

class QEventLoop;
class QScrollArea;
class QVBoxLayout;
class TMainMenu;

// A top-level window with a sizing frame, minimise and close boxes and no maximise box. Its
// controls keep their designed places; a larger window shows more ground, a smaller one scrolls.
// It opens at its designed place, or where the user left it, moved in as far as the screen
// requires. Closing the application's main form ends the program, closing any other form hides
// it; the other forms belong to the main form's taskbar entry.
class TForm : public QWidget {
public:
    explicit TForm(const TFormDesign& design);

    // The parent of the form's controls: the client area, below the menu bar.
    QWidget* Client() const { return FClient; }

    // Makes the form visible, raises it and activates it.
    void Show();
    // Opens the form maximised, which it stays until the user restores it; the user cannot
    // maximise it.
    void ShowMaximized();
    // Shows the form with every other window of the program disabled until it is closed.
    TModalResult ShowModal();
    void Close() { close(); }

    void SetMenu(TMainMenu* menu);
    // Chains the tab stops in the given order; Tab from the last goes back to the first.
    static void SetTabOrder(std::span<QWidget* const> tabStops);

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QSize FrameEstimate() const;

    QSize FClientSize;
    TMainMenu* FMenu = nullptr;
    bool FShown = false;
    bool FMaximizeAllowed = false;
    QVBoxLayout* FLayout;
    QScrollArea* FScrollArea;
    QWidget* FClient;
    QEventLoop* FModalLoop = nullptr;
};
