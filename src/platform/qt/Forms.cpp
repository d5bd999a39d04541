#include "platform/Forms.h"

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/HeldFocusReports.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The frame a layout's outer size includes, for as long as the real frame is unknown: the
// client area is the outer size less these, and less the menu bar's designed height.
constexpr QSize FrameSize{8, 34};
constexpr int DesignedMenuBarHeight = 20;

// The surface the controls are placed on. It asks for the room its controls span, so the
// scroll area shows scroll bars only when the window is smaller than that.
class TClientArea : public QWidget {
public:
    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override {
        const QRect spanned = childrenRect();
        return {spanned.right() + 1, spanned.bottom() + 1};
    }
};

// Screen readers meet a form as they meet Qt's main window, a window named by its caption; to them
// a plain widget, though a window on the screen, is only a part of one.
QAccessibleInterface* AccessibleForm(const QString& /*className*/, QObject* object) {
    if (auto* form = object->isWidgetType() ? dynamic_cast<TFormPeer*>(object) : nullptr)
        return new QAccessibleWidget(form, QAccessible::Window);
    return nullptr;
}

} // namespace

TFormPeer::TFormPeer(const TFormDesign& design)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint)
    , FClient(new TClientArea)
    , FClientSize(ToQRect(design.Bounds).size() - FrameSize)
    , FLayout(new QVBoxLayout(this))
    , FScrollArea(new QScrollArea) {
    static const bool accessible = (QAccessible::installFactory(&AccessibleForm), true);
    Q_UNUSED(accessible);
    setObjectName(ToQString(design.Name));
    setWindowTitle(ToQString(design.Caption));
    FLayout->setContentsMargins({});
    FLayout->setSpacing(0);
    FLayout->addWidget(FScrollArea);

    QPalette ground = FScrollArea->palette();
    ground.setColor(QPalette::Window, ToQColor(design.Color));
    FScrollArea->setPalette(ground);
    FScrollArea->setBackgroundRole(QPalette::Window);
    FScrollArea->setFrameShape(QFrame::NoFrame);
    FScrollArea->setFocusPolicy(Qt::NoFocus);
    FScrollArea->setWidgetResizable(true);
    FScrollArea->setWidget(FClient);
    SetFont(*FClient, design.Font);

    move(design.Bounds.Left, design.Bounds.Top);
    resize(FClientSize);
}

TForm::TForm(const TFormDesign& design)
    : TFormPeer(design) {}

QWidget* TForm::Client() const {
    return FClient;
}

void TForm::Show() {
    show();
    raise();
    activateWindow();
    HeldFocusReports::Opening(*this);
}

void TFormPeer::ShowMaximized() {
    FMaximize.Grant();
    showMaximized();
}

TModalResult TForm::ShowModal() {
    const QPointer<QWidget> active = QApplication::activeWindow();
    setWindowModality(Qt::ApplicationModal);
    Show();
    QEventLoop loop;
    FModalLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    FModalLoop = nullptr;
    const bool stillActive = isActiveWindow();
    hide();
    setWindowModality(Qt::NonModal);
    if (stillActive && active)
        active->activateWindow();
    return mrCancel;
}

void TForm::Close() {
    close();
}

void TFormPeer::SetMenu(TMainMenu* menu) {
    FLayout->setMenuBar(menu);
    FMenu = menu;
    FClientSize.rheight() -= DesignedMenuBarHeight;
}

void TFormPeer::setVisible(bool visible) {
    // The menu bar's height is known once its items are in; later showings keep the size the
    // user left.
    if (visible && !FShown && FMenu)
        resize(FClientSize + QSize(0, FMenu->sizeHint().height()));
    const bool showing = visible && isHidden();
    FShown = FShown || visible;
    if (!showing) {
        QWidget::setVisible(visible);
        return;
    }
    KeepOnScreen(*this, FrameEstimate());
    ShowOwnedByMainWindow(*this, Application ? Application->MainForm() : nullptr,
                          [this] { QWidget::setVisible(true); });
}

// Until the form's own frame is known, the window manager's frame of the main form stands for it,
// and before that the frame the layouts were drawn with.
QSize TFormPeer::FrameEstimate() const {
    const TForm* main = Application ? Application->MainForm() : nullptr;
    if (main && main->frameGeometry().size() != main->size())
        return main->frameGeometry().size() - main->size();
    return FrameSize;
}

void TForm::SetTabOrder(std::span<QWidget* const> tabStops) {
    for (std::size_t i = 1; i < tabStops.size(); ++i)
        setTabOrder(tabStops[i - 1], tabStops[i]);
}

void TFormPeer::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        HeldFocusReports::Activated(*this);
    if (event->type() != QEvent::WindowStateChange)
        return;
    FMaximize.Follow(isMaximized());
    UndoStates(*this, FMaximize.Granted() ? Qt::WindowNoState : Qt::WindowMaximized);
}

void TFormPeer::closeEvent(QCloseEvent* event) {
    switch (Closing(static_cast<const TForm&>(*this), FModalLoop != nullptr)) {
    case TClosing::EndModal:
        // The modal loop hides the form itself, once it has seen whether the form was still
        // the active window.
        event->ignore();
        FModalLoop->quit();
        break;
    case TClosing::EndProgram:
        QWidget::closeEvent(event);
        Application->Terminate();
        break;
    case TClosing::Hide:
        QWidget::closeEvent(event);
    }
}
