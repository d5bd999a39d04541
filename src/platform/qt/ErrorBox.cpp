#include "platform/qt/ErrorBox.h"

#include "platform/Application.h"
#include "platform/qt/AccessibleText.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/Memory.h"

#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringDecoder>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

// Read-only text wrapped at word boundaries, or anywhere in a word wider than a line or longer than
// MessageLineLimit. It breaks lines by summing cached character widths and lays out only the lines
// it paints, so a message of megabytes opens at once (a text layout of the whole message would take
// seconds to minutes). Its isolated span is drawn as isolates: direction marks in a quotation
// cannot turn the rest of the message around.
class TMessageText : public QAbstractScrollArea {
public:
    TMessageText(const QString& text, TTextSpan isolated, const QSize& limit, QWidget* parent);

    QSize sizeHint() const override { return FHint; }

    const QString& Text() const { return FText; }
    // Scrolls the line that holds the character at index into view.
    void ScrollTo(qsizetype index);

protected:
    // The keys that scroll a text, pressed on a control it watches, scroll the text.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TLine {
        qsizetype Start;
        qsizetype Length;
    };

    // Breaks the text into lines no wider than width, or only into the first lineLimit + 1 of
    // them; returns the widest line's width.
    int Wrap(int width, std::size_t lineLimit = std::numeric_limits<std::size_t>::max());
    qreal Advance(qsizetype index, qsizetype length);
    void UpdateScrollBar();
    QString ShownLine(const TLine& line) const;

    QString FText;
    TTextSpan FIsolated;
    QFontMetricsF FMetrics;
    std::vector<float> FAdvances; // by UTF-16 code unit, negative until measured
    std::unordered_map<char32_t, float> FPairAdvances; // of characters beyond 16 bits
    std::vector<TLine> FLines;
    int FWrapWidth = 0;
    int FWidest = 0;
    QSize FHint;
};

TMessageText::TMessageText(const QString& text, TTextSpan isolated, const QSize& limit,
                           QWidget* parent)
    : QAbstractScrollArea(parent)
    , FText(text)
    , FIsolated(isolated)
    , FMetrics(font())
    , FAdvances(0x10000, -1.0f) {
    setFrameShape(QFrame::NoFrame);
    // As in a system message box, the focus stays on the buttons: the message is read from there.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Window);

    const int lineHeight = std::ceil(FMetrics.lineSpacing());
    const auto fittingLines = static_cast<std::size_t>(limit.height() / lineHeight);
    const int widest = Wrap(limit.width(), fittingLines);
    if (FLines.size() <= fittingLines) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FHint = {widest, static_cast<int>(FLines.size()) * lineHeight};
    } else {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        FHint = {Wrap(limit.width() - bar) + bar, limit.height()};
    }
}

qreal TMessageText::Advance(qsizetype index, qsizetype length) {
    if (length > 1) {
        const char32_t pair = QChar::surrogateToUcs4(FText.at(index), FText.at(index + 1));
        const auto [cached, added] = FPairAdvances.try_emplace(pair, 0.0f);
        if (added)
            cached->second = static_cast<float>(FMetrics.horizontalAdvance(FText.mid(index, 2)));
        return cached->second;
    }
    const QChar c = FText.at(index);
    float& advance = FAdvances[c.unicode()];
    if (advance < 0)
        advance = static_cast<float>(FMetrics.horizontalAdvance(c));
    return advance;
}

int TMessageText::Wrap(int width, std::size_t lineLimit) {
    FWrapWidth = width;
    FLines.clear();
    qreal widest = 0;
    qsizetype lineStart = 0;
    qreal lineWidth = 0;
    // Where the line may break: just past its last blank, with the widths of the line's text
    // before that run of blanks and up to the break.
    qsizetype breakAt = -1;
    qreal textWidth = 0;
    qreal breakWidth = 0;
    auto endLine = [&](qsizetype end, qreal shownWidth) {
        FLines.push_back({lineStart, end - lineStart});
        widest = std::max(widest, shownWidth);
        lineStart = end;
        breakAt = -1;
    };

    const QChar* text = FText.constData();
    const qsizetype size = FText.size();
    for (qsizetype i = 0; i < size && FLines.size() <= lineLimit;) {
        const QChar c = text[i];
        if (c == u'\n') {
            const bool crlf = i > lineStart && text[i - 1] == u'\r';
            endLine(i - (crlf ? 1 : 0), lineWidth);
            lineStart = ++i;
            lineWidth = 0;
            continue;
        }
        const qsizetype length =
            c.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate() ? 2 : 1;
        const qreal advance = Advance(i, length);
        // Blanks may hang past the edge; anything else starts a new line there. A full line
        // ends before any character.
        const bool full = i - lineStart + length > static_cast<qsizetype>(MessageLineLimit);
        if (c == u' ' && full) {
            endLine(i, textWidth);
            lineWidth = 0;
        } else if (c != u' ' && i > lineStart && (full || lineWidth + advance > width)) {
            if (breakAt > lineStart) {
                lineWidth -= breakWidth;
                endLine(breakAt, textWidth);
            } else {
                endLine(i, lineWidth);
                lineWidth = 0;
            }
        }
        if (c == u' ' && breakAt != i)
            textWidth = lineWidth;
        lineWidth += advance;
        if (c == u' ') {
            breakAt = i + 1;
            breakWidth = lineWidth;
        }
        i += length;
    }
    endLine(size, lineWidth);
    FWidest = static_cast<int>(std::ceil(widest));
    return FWidest;
}

void TMessageText::UpdateScrollBar() {
    const int lineHeight = std::ceil(FMetrics.lineSpacing());
    const int height = static_cast<int>(FLines.size()) * lineHeight;
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(lineHeight);
}

void TMessageText::ScrollTo(qsizetype index) {
    const auto line = std::upper_bound(FLines.begin(), FLines.end(), index,
                                       [](qsizetype at, const TLine& l) { return at < l.Start; });
    const auto number = std::max<std::ptrdiff_t>(line - FLines.begin() - 1, 0);
    verticalScrollBar()->setValue(static_cast<int>(number) *
                                  static_cast<int>(std::ceil(FMetrics.lineSpacing())));
}

bool TMessageText::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QAbstractScrollArea::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QAbstractSlider::SliderAction action{};
    switch (key->key()) {
    case Qt::Key_Up:
        action = QAbstractSlider::SliderSingleStepSub;
        break;
    case Qt::Key_Down:
        action = QAbstractSlider::SliderSingleStepAdd;
        break;
    case Qt::Key_PageUp:
        action = QAbstractSlider::SliderPageStepSub;
        break;
    case Qt::Key_PageDown:
        action = QAbstractSlider::SliderPageStepAdd;
        break;
    case Qt::Key_Home:
        action = QAbstractSlider::SliderToMinimum;
        break;
    case Qt::Key_End:
        action = QAbstractSlider::SliderToMaximum;
        break;
    default:
        return false;
    }
    verticalScrollBar()->triggerAction(action);
    return true;
}

void TMessageText::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Any width from the widest line up to the wrapping width gives the same lines.
    if (viewport()->width() < FWidest || viewport()->width() > FWrapWidth)
        Wrap(viewport()->width());
    UpdateScrollBar();
}

void TMessageText::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::WindowText));
    const int lineHeight = std::ceil(FMetrics.lineSpacing());
    const int top = verticalScrollBar()->value();
    const auto first = static_cast<std::size_t>(top / lineHeight);
    const auto end = std::min(
        FLines.size(), static_cast<std::size_t>((top + viewport()->height()) / lineHeight + 1));
    for (std::size_t i = first; i < end; ++i) {
        const qreal baseline = static_cast<qreal>(i) * lineHeight - top + FMetrics.ascent();
        painter.drawText(QPointF(0, baseline), ShownLine(FLines[i]));
    }
}

QString TMessageText::ShownLine(const TLine& line) const {
    const QStringView shown = QStringView(FText).mid(line.Start, line.Length);
    const TTextSpan isolated = FIsolated.Within(static_cast<std::size_t>(line.Start),
                                                static_cast<std::size_t>(line.Length));
    if (isolated.Empty())
        return shown.toString();
    return QString::fromStdU16String(IsolatedText(
        std::u16string_view(shown.utf16(), static_cast<std::size_t>(shown.size())), isolated));
}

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
