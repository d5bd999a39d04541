#include "Controls.h"

#include "Application.h"
#include "Forms.h"
#include "Picture.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <limits>

namespace {

void Place(QWidget& control, const QString& name, const QRect& bounds) {
    control.setObjectName(name);
    control.setGeometry(bounds);
}

// Check boxes and radio buttons are drawn in the system's colours; only their captions take the
// layout's text colour.
void KeepSystemIndicator(QWidget& control) {
    QPalette colors = control.palette();
    colors.setColor(QPalette::Text, QApplication::palette().color(QPalette::Text));
    control.setPalette(colors);
}

void PlaceSized(QWidget& control, const QString& name, const QPoint& position) {
    control.setObjectName(name);
    control.move(position);
    control.adjustSize();
}

} // namespace

TGroupBox::TGroupBox(QWidget* parent, const QString& name, const QString& caption,
                     const QRect& bounds)
    : QGroupBox(caption, parent) {
    Place(*this, name, bounds);
}

TButton::TButton(QWidget* parent, const QString& name, const QString& caption, const QRect& bounds)
    : QPushButton(caption, parent) {
    Place(*this, name, bounds);
    // Enter clicks the focused button, as Space does.
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this] { CallHandler(OnClick, this); });
}

TEdit::TEdit(QWidget* parent, const QString& name, const QRect& bounds)
    : QLineEdit(parent) {
    Place(*this, name, bounds);
    setMaxLength(std::numeric_limits<int>::max());
}

void TEdit::SetColor(TColor ground) {
    QPalette colors = palette();
    colors.setColor(QPalette::Base, ground);
    setPalette(colors);
}

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectAll();
}

TCheckBox::TCheckBox(QWidget* parent, const QString& name, const QString& caption,
                     const QRect& bounds)
    : QCheckBox(caption, parent) {
    Place(*this, name, bounds);
    KeepSystemIndicator(*this);
}

TRadioButton::TRadioButton(QWidget* parent, const QString& name, const QString& caption,
                           const QRect& bounds)
    : QRadioButton(caption, parent) {
    Place(*this, name, bounds);
    KeepSystemIndicator(*this);
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QAbstractButton::toggled, this,
            [this](bool selected) { setFocusPolicy(selected ? Qt::StrongFocus : Qt::ClickFocus); });
}

TLabel::TLabel(QWidget* parent, const QString& name, const QString& caption, const QPoint& position)
    : QLabel(caption, parent) {
    PlaceSized(*this, name, position);
}

void TLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}

void CreateLabels(QWidget* parent, std::span<const TLabelDesign> designs) {
    for (const TLabelDesign& design : designs) {
        auto* label = new TLabel(parent, design.Name, design.Caption, design.Position);
        SetFont(*label, design.Font);
    }
}

TImage::TImage(QWidget* parent, const QString& name, const QRect& bounds)
    : QLabel(parent) {
    Place(*this, name, bounds);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TImage::SetPicture(const QImage& picture) {
    setPixmap(QPixmap::fromImage(picture));
}

void TImage::LoadFromFile(const QString& fileName) {
    TPicture picture;
    picture.LoadFromFile(fileName);
    SetPicture(picture.Image());
}

TMainMenu::TMainMenu(TForm* form, const QString& name)
    : QMenuBar(form) {
    setObjectName(name);
    // A global menu bar elsewhere on the desktop would take the height the layout gives it.
    setNativeMenuBar(false);
    form->SetMenu(this);
}

TMenuItem::TMenuItem(TMainMenu* menuBar, const QString& name, const QString& caption)
    : QObject(menuBar)
    , FMenu(menuBar->addMenu(caption))
    , FAction(FMenu->menuAction()) {
    setObjectName(name);
}

TMenuItem::TMenuItem(TMenuItem* menu, const QString& name, const QString& caption)
    : QObject(menu)
    , FAction(menu->FMenu->addAction(caption)) {
    setObjectName(name);
    connect(FAction, &QAction::triggered, this, [this] { CallHandler(OnClick, this); });
}

void TMenuItem::Click() {
    FAction->trigger();
}
