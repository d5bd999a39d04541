#include "Controls.h"

#include "Application.h"
#include "Forms.h"
#include "Picture.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QShortcut>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace {

// Longer texts are drawn by TEdit itself: Qt's paint of a line edit costs about a millisecond per
// few thousand characters.
constexpr qsizetype LongText = 4096;
// QLineEdit's blank between the frame's contents and the text.
constexpr int TextMargin = 2;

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

// Lets the cursor of the focused box blink at the desktop's rate for a while after the last input
// in a box, then keeps it on, as desktops do: a program left alone stays asleep.
class TCaretBlink : public QObject {
public:
    static TCaretBlink& Instance() {
        static QPointer<TCaretBlink> instance;
        if (!instance)
            instance = new TCaretBlink(QCoreApplication::instance());
        return *instance;
    }

    // After input in a box, the cursor blinks on for a while; the cursor of a box that draws it
    // steadily stops blinking at once.
    void AfterInput(bool blinking) {
        if (!blinking) {
            Stop();
            return;
        }
        if (FStopped)
            QGuiApplication::styleHints()->setCursorFlashTime(FFlashTime);
        FStopped = false;
        FTimeout->start();
    }

private:
    explicit TCaretBlink(QObject* parent)
        : QObject(parent)
        , FTimeout(new QTimer(this)) {
        FTimeout->setObjectName("CaretBlinkTimeout");
        FTimeout->setSingleShot(true);
        FTimeout->setInterval(CaretBlinkTimeout);
        connect(FTimeout, &QTimer::timeout, this, &TCaretBlink::Stop);
    }

    void Stop() {
        FTimeout->stop();
        if (FStopped)
            return;
        FFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
        FStopped = true;
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }

    QTimer* FTimeout;
    int FFlashTime = 0; // the desktop's, while the blinking is stopped
    bool FStopped = false;
};

} // namespace

TGroupBox::TGroupBox(QWidget* parent, const QString& name, const QString& caption,
                     const QRect& bounds)
    : QGroupBox(caption, parent) {
    Place(*this, name, bounds);
}

// An etched frame, a dark line with a light one beside it, in shades of the ground so that it
// shows on any ground; its top runs through the middle of the caption, which stands 8 pixels in
// on the ground.
void TGroupBox::paintEvent(QPaintEvent* /*event*/) {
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
        SelectWholeText();
    NoteInput();
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll))
        SelectWholeText();
    else
        QLineEdit::keyPressEvent(event);
    NoteInput();
}

// As selectAll() does, without the layout of the whole line that selectAll() redoes.
void TEdit::SelectWholeText() {
    setSelection(0, static_cast<int>(text().size()));
}

// The part of a long text that fills the box's line with the cursor in sight, laid out. It moves
// only as far as the cursor needs, as QLineEdit scrolls its text.
class TEdit::TShownPart {
public:
    TShownPart(TEdit& box, const QRect& line);

    qsizetype Start;
    qsizetype End;
    QTextLayout Layout;
    QPointF Origin; // the layout's top left in the box
};

TEdit::TShownPart::TShownPart(TEdit& box, const QRect& line) {
    const QString text = box.text();
    const QFontMetricsF metrics(box.font());
    const auto advance = [&](qsizetype i) { return metrics.horizontalAdvance(text.at(i)); };
    const qsizetype cursor = box.cursorPosition();
    const qreal width = line.width() - 1;

    // Scrolled right no further than the text before the cursor needs, then filled to the right;
    // a text that ends short of the right edge scrolls back to fill the line.
    Start = std::min(box.FShownStart, cursor);
    qreal used = 0;
    qsizetype first = cursor;
    while (first > Start && used + advance(first - 1) <= width)
        used += advance(--first);
    Start = first;
    End = cursor;
    while (End < text.size() && used < width)
        used += advance(End++);
    while (Start > 0 && used < width)
        used += advance(--Start);
    if (Start > 0 && text.at(Start).isLowSurrogate())
        --Start;
    if (End < text.size() && text.at(End).isLowSurrogate())
        ++End;
    box.FShownStart = Start;

    Layout.setText(text.mid(Start, End - Start));
    Layout.setFont(box.font());
    Layout.beginLayout();
    const QTextLine shownLine = Layout.createLine();
    Layout.endLayout();
    Origin = {static_cast<qreal>(line.left()),
              line.top() - (shownLine.ascent() - metrics.ascent())};
}

// A long text's cursor is drawn steadily; any other blinks again for a while.
void TEdit::NoteInput() const {
    TCaretBlink::Instance().AfterInput(!IsLong());
}

bool TEdit::IsLong() const {
    return text().size() > LongText;
}

QRect TEdit::TextLine() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                               .marginsRemoved(textMargins());
    const int height = fontMetrics().height();
    return {contents.left() + TextMargin, contents.top() + (contents.height() - height + 1) / 2,
            contents.width() - 2 * TextMargin, height};
}

void TEdit::paintEvent(QPaintEvent* event) {
    if (!IsLong()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect line = TextLine();
    painter.setClipRect(line.adjusted(-TextMargin, 0, TextMargin, 0));
    const TShownPart shown(*this, line);
    QList<QTextLayout::FormatRange> selections;
    const qsizetype selectedFrom = std::max<qsizetype>(selectionStart(), shown.Start);
    const qsizetype selectedTo = std::min<qsizetype>(selectionEnd(), shown.End);
    if (hasSelectedText() && selectedFrom < selectedTo) {
        QTextLayout::FormatRange selected;
        selected.start = static_cast<int>(selectedFrom - shown.Start);
        selected.length = static_cast<int>(selectedTo - selectedFrom);
        selected.format.setBackground(palette().highlight());
        selected.format.setForeground(palette().highlightedText());
        selections << selected;
    }
    painter.setPen(palette().text().color());
    shown.Layout.draw(&painter, shown.Origin, selections);
    if (hasFocus() && !isReadOnly())
        shown.Layout.drawCursor(&painter, shown.Origin,
                                static_cast<int>(cursorPosition() - shown.Start),
                                style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this));
}

// Past either end of the line, the position one character beyond what is shown, so that
// dragging there scrolls.
int TEdit::PositionAt(qreal x) {
    const QRect line = TextLine();
    const TShownPart shown(*this, line);
    if (x < line.left())
        return static_cast<int>(std::max<qsizetype>(shown.Start - 1, 0));
    if (x > line.right())
        return static_cast<int>(std::min(shown.End + 1, text().size()));
    return static_cast<int>(shown.Start + shown.Layout.lineAt(0).xToCursor(x - shown.Origin.x()));
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
    QLineEdit::inputMethodEvent(event);
    NoteInput();
}

void TEdit::mousePressEvent(QMouseEvent* event) {
    NoteInput();
    if (!IsLong() || event->button() == Qt::RightButton) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    const int at = PositionAt(event->position().x());
    if (event->modifiers().testFlag(Qt::ShiftModifier)) {
        const int cursor = cursorPosition();
        FAnchor = !hasSelectedText()           ? cursor
                  : cursor == selectionStart() ? selectionEnd()
                                               : selectionStart();
        setSelection(FAnchor, at - FAnchor);
    } else {
        FAnchor = at;
        setCursorPosition(at);
    }
}

void TEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!IsLong() || !event->buttons().testFlag(Qt::LeftButton)) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    setSelection(FAnchor, PositionAt(event->position().x()) - FAnchor);
}

// Selects the run of characters between blanks, as QLineEdit selects a word.
void TEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!IsLong() || event->button() != Qt::LeftButton) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    const QString all = text();
    int from = PositionAt(event->position().x());
    int to = from;
    while (from > 0 && !all.at(from - 1).isSpace())
        --from;
    while (to < all.size() && !all.at(to).isSpace())
        ++to;
    FAnchor = from;
    setSelection(from, to - from);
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
    // F10 opens the first menu, as on desktops that follow Windows; Alt alone is Qt's own.
    auto* menuKey = new QShortcut(Qt::Key_F10, form);
    connect(menuKey, &QShortcut::activated, this, [this] {
        if (!actions().isEmpty())
            setActiveAction(actions().constFirst());
    });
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
