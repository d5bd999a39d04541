#include "platform/qt/ErrorBox.h"

#include "platform/Application.h"
#include "platform/qt/AccessibleText.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/Memory.h"
#include "platform/qt/MessageText.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStringDecoder>
#include <QStyle>

namespace {

// Screen readers meet the box as they meet a system message box: an alert, named by its caption,
// whose message is text. Readers speak a message by its name, which is the whole message, as Qt's
// own message box names its text: the error itself stands at the end of a long quotation. The
// text interface reads it in parts and scrolls to any of them.
class TAccessibleErrorBox : public QAccessibleWidget {
public:
    explicit TAccessibleErrorBox(QWidget* box)
        : QAccessibleWidget(box, QAccessible::AlertMessage) {}
};

class TAccessibleMessage : public QAccessibleWidget, public TPlainAccessibleText {
public:
    explicit TAccessibleMessage(TMessageText* message)
        : QAccessibleWidget(message, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? Message().Text() : QAccessibleWidget::text(kind);
    }

    QString text(int startOffset, int endOffset) const override {
        return Message().Text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Message().Text().size()); }
    void scrollToSubstring(int startIndex, int /*endIndex*/) override {
        Message().ScrollTo(startIndex);
    }

private:
    TMessageText& Message() const { return *static_cast<TMessageText*>(widget()); }
};

QAccessibleInterface* AccessibleErrorBoxPart(const QString& /*className*/, QObject* object) {
    if (auto* box = dynamic_cast<TErrorBox*>(object))
        return new TAccessibleErrorBox(box);
    if (auto* message = dynamic_cast<TMessageText*>(object))
        return new TAccessibleMessage(message);
    return nullptr;
}

} // namespace

TErrorBox::TErrorBox(const QString& caption, const QString& text, TTextSpan isolated,
                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , FText(text) {
    static const bool accessible = (QAccessible::installFactory(&AccessibleErrorBoxPart), true);
    Q_UNUSED(accessible);
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);

    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen->availableGeometry();
    // Like a system message box: lines up to half the screen wide, and height enough left for
    // the title bar, the margins and the button row.
    const QSize limit{room.width() / 2, room.height() - 160};

    auto* icon = new QLabel(this);
    icon->setObjectName("Icon");
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()
                        ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this)
                        .pixmap(iconSize, iconSize));
    auto* message = new TMessageText(text, isolated, limit, this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setHorizontalSpacing(layout->horizontalSpacing() * 2);
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    layout->addWidget(message, 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);

    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    ok->setFocus();
    ok->installEventFilter(message);
}

void TErrorBox::setVisible(bool visible) {
    if (!visible || !isHidden()) {
        QDialog::setVisible(visible);
        return;
    }
    ShowOwnedByMainWindow(*this, Application ? Application->MainForm() : nullptr,
                          [this] { QDialog::setVisible(true); });
}

void TErrorBox::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        // A minimised box would leave the program it blocks without a way back.
        UndoStates(*this, Qt::WindowMaximized | Qt::WindowMinimized);
}

void ShowErrorBox(const QString& caption, const QString& text, TTextSpan isolated) {
    const QPointer<QWidget> active = QApplication::activeWindow();
    TErrorBox box(caption, text, isolated, active);
    box.exec();
    if (active)
        active->activateWindow();
}

// Decoded once into a string with room for the stop: a message of megabytes is not copied again.
QString DialogText(const TErrorMessage& message) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text(utf8.requiredSpace(static_cast<qsizetype>(message.Text().size())) + 1,
                 Qt::Uninitialized);
    PreferHugePages(text.data(), message.Text().size() * sizeof(QChar));
    QChar* end = utf8.appendToBuffer(text.data(), QByteArrayView(message.Text()));
    if (message.FullStop())
        *end++ = u'.';
    text.truncate(end - text.constData());
    return text;
}
