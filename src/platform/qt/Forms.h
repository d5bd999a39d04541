#pragma once

#include "platform/MaximizePermission.h"
#include "platform/qt/Graphics.h"

#include <QWidget>

class QEventLoop;
class QScrollArea;
class QVBoxLayout;
class TMainMenu;

// The toolkit's part of a form: a Qt window whose client area scrolls, at its designed place or
// where the user left it.
class TFormPeer : public QWidget {
public:
    // Opens the form maximised, which it stays until the user restores it.
    void ShowMaximized();
    void SetMenu(TMainMenu* menu);

    void setVisible(bool visible) override;

protected:
    explicit TFormPeer(const TFormDesign& design);

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

    QWidget* FClient;
    QEventLoop* FModalLoop = nullptr;

private:
    QSize FrameEstimate() const;

    QSize FClientSize;
    TMainMenu* FMenu = nullptr;
    bool FShown = false;
    TMaximizePermission FMaximize;
    QVBoxLayout* FLayout;
    QScrollArea* FScrollArea;
};
