#include "platform/Controls.h"

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/qt/HeldFocusReports.h"
#include "platform/qt/Picture.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QStyleOptionButton>

namespace {

// Check boxes and radio buttons are drawn in the system's colours; only their captions take the
// layout's text colour.
void KeepSystemIndicator(QWidget& control) {
    QPalette colors = control.palette();
    colors.setColor(QPalette::Text, QApplication::palette().color(QPalette::Text));
    control.setPalette(colors);
}

// What the button's caption reads without its mnemonic's marks: "&&" is one '&'.
QString WithoutMnemonic(const QString& caption) {
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        text += caption[i];
    }
    return text;
}

// Screen readers meet the button as they meet Qt's own radio button, and take the caption of the
// group box it is labelled by for its group's, as Qt names a group box's children by its caption.
class TAccessibleRadioButton : public QAccessibleWidget {
public:
    explicit TAccessibleRadioButton(TRadioButtonPeer* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {
        addControllingSignal(QStringLiteral("toggled(bool)"));
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            const QString name = Button().accessibleName().isEmpty()
                                     ? WithoutMnemonic(Button().text())
                                     : Button().accessibleName();
            if (!name.isEmpty())
                return name;
        }
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button().isChecked();
        state.pressed = Button().isDown();
        return state;
    }
    QRect rect() const override {
        return Button().isVisible()
                   ? Button().ClickArea().translated(Button().mapToGlobal(QPoint(0, 0)))
                   : QRect();
    }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto related = QAccessibleWidget::relations(match);
        if (QGroupBox* group = Button().LabelledBy();
            match & QAccessible::Label && group && !group->title().isEmpty())
            related.append({QAccessible::queryAccessibleInterface(group), QAccessible::Label});
        return related;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (Button().isEnabled())
            names << toggleAction();
        return names << QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (!Button().isEnabled())
            return;
        if (action == toggleAction())
            Button().toggle();
        else
            QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString& /*action*/) const override { return {}; }

private:
    TRadioButtonPeer& Button() const { return *static_cast<TRadioButtonPeer*>(widget()); }
};

QAccessibleInterface* AccessibleRadioButton(const QString& /*className*/, QObject* object) {
    if (auto* button = object->isWidgetType() ? dynamic_cast<TRadioButtonPeer*>(object) : nullptr)
        return new TAccessibleRadioButton(button);
    return nullptr;
}

void PlaceSized(QWidget& control, const std::string& name, const TPoint& position) {
    control.setObjectName(ToQString(name));
    control.move(ToQPoint(position));
    control.adjustSize();
}

} // namespace

TGroupBox::TGroupBox(TWinControl* parent, const std::string& name, const std::string& caption,
                     const TRect& bounds)
    : TGroupBoxPeer(ToQString(caption), parent) {
    Place(*this, name, bounds);
}

// An etched frame, a dark line with a light one beside it, in shades of the ground so that it
// shows on any ground; its top runs through the middle of the caption, which stands 8 pixels in
// on the ground.
void TGroupBoxPeer::paintEvent(QPaintEvent* /*event*/) {
    constexpr int CaptionLeft = 8;
    constexpr int CaptionPadding = 2;
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const QColor ground = palette().color(QPalette::Window);
    const int frameTop = metrics.height() / 2;
    painter.setPen(ground.darker(200));
    painter.drawRect(rect().adjusted(0, frameTop, -2, -2));
    painter.setPen(ground.lighter(200));
    painter.drawRect(rect().adjusted(1, frameTop + 1, -1, -1));

    const QString caption = title();
    const QRect captionRect(CaptionLeft, 0, metrics.horizontalAdvance(caption) + 2 * CaptionPadding,
                            metrics.height());
    painter.fillRect(captionRect, ground);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(captionRect, Qt::AlignCenter, caption);
}

TButton::TButton(TWinControl* parent, const std::string& name, const std::string& caption,
                 const TRect& bounds)
    : QPushButton(ToQString(caption), parent) {
    Place(*this, name, bounds);
    // Enter clicks the focused button, as Space does.
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this] { CallHandler(OnClick, this); });
}

std::string TButton::Caption() const {
    return ToStdString(text());
}

TCheckBox::TCheckBox(TWinControl* parent, const std::string& name, const std::string& caption,
                     const TRect& bounds)
    : QCheckBox(ToQString(caption), parent) {
    Place(*this, name, bounds);
    KeepSystemIndicator(*this);
}

bool TCheckBox::Checked() const {
    return isChecked();
}

void TCheckBox::SetChecked(bool checked) {
    setChecked(checked);
}

TRadioButton::TRadioButton(TWinControl* parent, const std::string& name, const std::string& caption,
                           const TRect& bounds)
    : TRadioButtonPeer(parent) {
    // Before the caption, whose change is told to screen readers: the button's interface is
    // made for it, once, and then must be this button's.
    static const bool accessible = (QAccessible::installFactory(&AccessibleRadioButton), true);
    Q_UNUSED(accessible);
    setText(ToQString(caption));
    Place(*this, name, bounds);
    KeepSystemIndicator(*this);
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QAbstractButton::toggled, this,
            [this](bool selected) { setFocusPolicy(selected ? Qt::StrongFocus : Qt::ClickFocus); });
}

bool TRadioButton::Checked() const {
    return isChecked();
}

void TRadioButton::SetChecked(bool checked) {
    setChecked(checked);
}

void TRadioButton::SetLabelledBy(TGroupBox* groupBox) {
    FLabelledBy = groupBox;
}

QRect TRadioButtonPeer::ClickArea() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, this);
}

TLabel::TLabel(TWinControl* parent, const std::string& name, const std::string& caption,
               const TPoint& position, const std::optional<TFont>& font)
    : TLabelPeer(ToQString(caption), parent) {
    PlaceSized(*this, name, position);
    if (font)
        SetFont(*this, *font);
}

void TLabelPeer::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}

TImage::TImage(TWinControl* parent, const std::string& name, const TRect& bounds)
    : TImagePeer(parent) {
    Place(*this, name, bounds);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TImagePeer::SetPicture(const QImage& picture) {
    setPixmap(QPixmap::fromImage(picture));
}

void TImage::LoadFromResource(const std::string& name) {
    // Help and About show the same logo: it is decoded once.
    SetPicture(DecodedOnce<QImage>(name, [&name](const TPictureKind& kind) {
        return ReadImage(":/" + ToQString(name), kind);
    }));
}

TMainMenu::TMainMenu(TForm* form, const std::string& name)
    : QMenuBar(form) {
    setObjectName(ToQString(name));
    // A global menu bar elsewhere on the desktop would take the height the layout gives it.
    setNativeMenuBar(false);
    form->SetMenu(this);
    // F10 opens the first menu, as on desktops that follow Windows; Alt alone is Qt's own.
    auto* menuKey = new QShortcut(Qt::Key_F10, form);
    connect(menuKey, &QShortcut::activated, this, [this] {
        if (!actions().isEmpty())
            setActiveAction(actions().constFirst());
    });
}

TMenuItemPeer::TMenuItemPeer(QObject* owner, QMenu* menu)
    : QObject(owner)
    , FMenu(menu)
    , FAction(menu->menuAction()) {}

TMenuItemPeer::TMenuItemPeer(QObject* owner, QAction* action)
    : QObject(owner)
    , FAction(action) {}

TMenuItem::TMenuItem(TMainMenu* menuBar, const std::string& name, const std::string& caption)
    : TMenuItemPeer(menuBar, menuBar->addMenu(ToQString(caption))) {
    setObjectName(ToQString(name));
    connect(FMenu, &QMenu::aboutToShow, this, &HeldFocusReports::MenuOpened);
    connect(FMenu, &QMenu::aboutToHide, this, &HeldFocusReports::MenuClosed);
}

TMenuItem::TMenuItem(TMenuItem* menu, const std::string& name, const std::string& caption)
    : TMenuItemPeer(menu, menu->FMenu->addAction(ToQString(caption))) {
    setObjectName(ToQString(name));
    connect(FAction, &QAction::triggered, this, [this] { CallHandler(OnClick, this); });
}

void TMenuItem::Click() {
    FAction->trigger();
}

// A control that shows the font or the colour already, inherited from its parent, goes on
// inheriting it: setting it anyway would make Qt lay out and measure the control's text again.
void SetFont(TWinControl& control, const TFont& font) {
    if (const QFont screenFont = ScreenFont(font); control.font() != screenFont)
        control.setFont(screenFont);
    QPalette palette = control.palette();
    if (!font.Color)
        return;
    const QColor color = ToQColor(*font.Color);
    if (palette.color(QPalette::WindowText) == color && palette.color(QPalette::Text) == color)
        return;
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    control.setPalette(palette);
}
