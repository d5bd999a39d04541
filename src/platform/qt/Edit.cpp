#include "platform/Controls.h"

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/qt/AccessibleText.h"
#include "platform/qt/Picture.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QShortcut>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace {

// Longer texts are drawn by TEdit itself: Qt's paint of a line edit costs about a millisecond per
// few thousand characters.
constexpr qsizetype LongText = 4096;
// Of a long text, at most this many characters either side of the cursor are laid out: however
// narrow they are, or without width at all, the work of a paint stays bounded.
constexpr qsizetype ShownLimit = 512;
// A step of the cursor over a cluster of combining characters stops after this many characters,
// as normalisers limit such runs; a text of nothing but combining marks would be one cluster.
constexpr qsizetype ClusterLimit = 32;
// QLineEdit's blank between the frame's contents and the text.
constexpr int TextMargin = 2;

void Place(QWidget& control, const std::string& name, const TRect& bounds) {
    control.setObjectName(ToQString(name));
    control.setGeometry(ToQRect(bounds));
}

// Check boxes and radio buttons are drawn in the system's colours; only their captions take the
// layout's text colour.
void KeepSystemIndicator(QWidget& control) {
    QPalette colors = control.palette();
    colors.setColor(QPalette::Text, QApplication::palette().color(QPalette::Text));
    control.setPalette(colors);
}

void PlaceSized(QWidget& control, const std::string& name, const TPoint& position) {
    control.setObjectName(ToQString(name));
    control.move(ToQPoint(position));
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

// A stretch of a text around an offset, read by Qt's own rules for characters, words and
// sentences. Qt would scan the whole text for each reading, and screen readers read at every move
// of the cursor; a stretch of LongText characters either side takes in the whole of a short text.
class TTextStretch : public TPlainAccessibleText {
public:
    TTextStretch(const QString& text, qsizetype offset)
        : Start(std::clamp<qsizetype>(offset - LongText, 0, text.size()))
        , FText(text.mid(Start, 2 * LongText)) {}

    const qsizetype Start;

    QString text(int startOffset, int endOffset) const override {
        return FText.mid(startOffset, std::max(endOffset - startOffset, 0));
    }
    int characterCount() const override { return static_cast<int>(FText.size()); }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}

private:
    QString FText;
};

} // namespace

TGroupBox::TGroupBox(TWinControl* parent, const std::string& name, const std::string& caption,
                     const TRect& bounds)
    : QGroupBox(ToQString(caption), parent) {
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

// What a screen reader reads of a box and does in it: the whole text, however long, where Qt's
// interface would hide a text kept from Qt's display as it hides a password. Places on screen are
// those the box shows; edits are the box's own, one undo step each. Qt's line edit still reports
// changes of the text, with the text, whatever it displays.
class TEdit::TAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit TAccessible(TEdit* box)
        : QAccessibleWidget(box, QAccessible::EditableText) {}

    static QAccessibleInterface* Create(const QString& /*className*/, QObject* object) {
        auto* box = dynamic_cast<TEdit*>(object);
        return box ? new TAccessible(box) : nullptr;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? Box().text() : QAccessibleWidget::text(kind);
    }
    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind == QAccessible::Value)
            Edit(0, characterCount(), text);
        else
            QAccessibleWidget::setText(kind, text);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = Box().isReadOnly();
        state.editable = !state.readOnly;
        state.selectableText = true;
        return state;
    }

    QString text(int startOffset, int endOffset) const override {
        return Box().text().mid(startOffset, std::max(endOffset - startOffset, 0));
    }
    int characterCount() const override { return static_cast<int>(Box().text().size()); }
    int cursorPosition() const override { return Box().cursorPosition(); }
    void setCursorPosition(int position) override { Box().setCursorPosition(position); }
    // Moving the cursor to the start scrolls the box to it, as a keyboard user would.
    void scrollToSubstring(int startIndex, int /*endIndex*/) override {
        Box().setCursorPosition(startIndex);
    }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        const bool selected = selectionIndex == 0 && Box().hasSelectedText();
        *startOffset = selected ? Box().selectionStart() : 0;
        *endOffset = selected ? Box().selectionEnd() : 0;
    }
    int selectionCount() const override { return Box().hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0)
            Box().deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0)
            Box().setSelection(startOffset, endOffset - startOffset);
    }
    QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override {
        return Read(&QAccessibleTextInterface::textBeforeOffset, offset, type, startOffset,
                    endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override {
        return Read(&QAccessibleTextInterface::textAtOffset, offset, type, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override {
        return Read(&QAccessibleTextInterface::textAfterOffset, offset, type, startOffset,
                    endOffset);
    }

    void deleteText(int startOffset, int endOffset) override { Edit(startOffset, endOffset, {}); }
    void insertText(int offset, const QString& text) override { Edit(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        Edit(startOffset, endOffset, text);
    }

private:
    using TReading = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*,
                                                           int*) const;

    TEdit& Box() const { return *static_cast<TEdit*>(widget()); }
    QString Read(TReading reading, int offset, QAccessible::TextBoundaryType type, int* startOffset,
                 int* endOffset) const;
    void Edit(qsizetype from, qsizetype to, const QString& with);
};

TEdit::TEdit(TWinControl* parent, const std::string& name, const TRect& bounds)
    : QLineEdit(parent) {
    static const bool accessible = (QAccessible::installFactory(&TAccessible::Create), true);
    Q_UNUSED(accessible);
    Place(*this, name, bounds);
    setMaxLength(std::numeric_limits<int>::max());
    // As in a Windows edit box, text is not dropped in; Qt would insert it character by character.
    setAcceptDrops(false);
    connect(this, &QLineEdit::textEdited, this, [this] { FEdited = true; });
    connect(this, &QLineEdit::textChanged, this, [this] {
        // A text the program sets cannot be undone; what the user did before is gone with it.
        if (!FEditing && !FEdited)
            FUndo.reset();
        FEdited = false;
        FollowLength(text().size());
    });
}

std::string TEdit::Text() const {
    return ToStdString(text());
}

void TEdit::SetText(const std::string& text) {
    setText(ToQString(text));
}

void TEdit::SetColor(TColor ground) {
    QPalette colors = palette();
    colors.setColor(QPalette::Base, ToQColor(ground));
    setPalette(colors);
}

void TEdit::SetAccessibleName(const std::string& name) {
    setAccessibleName(ToQString(name));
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
    else if (event->matches(QKeySequence::Paste) && !isReadOnly())
        PasteFrom(QClipboard::Clipboard);
    else if (event->matches(QKeySequence::Undo) && !isReadOnly())
        Undo();
    else if (event->matches(QKeySequence::Redo) && !isReadOnly())
        Redo();
    else if (!IsLong() || !PerformOnLongText(*event))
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
    // a text that ends short of the right edge scrolls back to fill the line. Characters without
    // width never fill it, so each way stops after a bounded number of characters.
    Start = std::clamp(box.FShownStart, cursor - ShownLimit, cursor);
    qreal used = 0;
    qsizetype first = cursor;
    while (first > Start && used + advance(first - 1) <= width)
        used += advance(--first);
    Start = first;
    End = cursor;
    while (End < text.size() && End - cursor < ShownLimit && used < width)
        used += advance(End++);
    while (Start > 0 && End - Start < 2 * ShownLimit && used < width)
        used += advance(--Start);
    if (Start > 0 && text.at(Start).isLowSurrogate())
        --Start;
    if (End < text.size() && text.at(End).isLowSurrogate())
        ++End;
    box.FShownStart = Start;

    // Control characters show as blanks, as Qt shows them in a shorter text.
    QString shown = text.mid(Start, End - Start);
    for (QChar& c : shown) {
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter)
            c = u' ';
    }
    Layout.setText(shown);
    Layout.setFont(box.font());
    Layout.beginLayout();
    const QTextLine shownLine = Layout.createLine();
    Layout.endLayout();
    Origin = {static_cast<qreal>(line.left()),
              line.top() - (shownLine.ascent() - metrics.ascent())};
}

// The box has one line: reading by lines or paragraphs gives the whole text. Offset -2 stands for
// the cursor and -1 for the end, as screen readers ask.
QString TEdit::TAccessible::Read(TReading reading, int offset, QAccessible::TextBoundaryType type,
                                 int* startOffset, int* endOffset) const {
    const QString all = Box().text();
    offset = offset == -2 ? cursorPosition() : offset == -1 ? static_cast<int>(all.size()) : offset;
    if (offset < 0 || offset > all.size()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    if (type != QAccessible::CharBoundary && type != QAccessible::WordBoundary &&
        type != QAccessible::SentenceBoundary) {
        *startOffset = 0;
        *endOffset = static_cast<int>(all.size());
        return all;
    }
    const TTextStretch stretch(all, offset);
    const QString read =
        (stretch.*reading)(static_cast<int>(offset - stretch.Start), type, startOffset, endOffset);
    for (int* bound : {startOffset, endOffset}) {
        if (*bound >= 0)
            *bound += static_cast<int>(stretch.Start);
    }
    return read;
}

// The place of a character as the box shows it now, on screen; empty for one scrolled out of
// sight or without width. A short text lies where Qt draws it, scrolled so far as to put Qt's
// cursor where Qt reports it: in the middle of Qt's cursor rectangle.
QRect TEdit::TAccessible::characterRect(int offset) const {
    TEdit& box = Box();
    const QString all = box.text();
    if (offset < 0 || offset >= all.size())
        return {};
    const QRect line = box.TextLine();
    const qsizetype next = box.NextCursorPosition(offset);
    qreal left = 0;
    qreal right = 0;
    if (box.IsLong()) {
        const TShownPart shown(box, line);
        if (offset < shown.Start || offset >= shown.End)
            return {};
        const QTextLine shownLine = shown.Layout.lineAt(0);
        left = shown.Origin.x() + shownLine.cursorToX(static_cast<int>(offset - shown.Start));
        right = shown.Origin.x() +
                shownLine.cursorToX(static_cast<int>(std::min(next, shown.End) - shown.Start));
    } else {
        QTextLayout layout(box.displayText(), box.font());
        layout.beginLayout();
        const QTextLine textLine = layout.createLine();
        layout.endLayout();
        const qreal scrolled = QRectF(box.cursorRect()).center().x() -
                               qRound(textLine.cursorToX(box.cursorPosition()));
        left = scrolled + textLine.cursorToX(offset);
        right = scrolled + textLine.cursorToX(static_cast<int>(next));
    }
    const QRect shown = line.adjusted(-TextMargin, 0, TextMargin, 0);
    const QRect character =
        QRectF(left, line.top(), right - left, line.height()).normalized().toAlignedRect() & shown;
    return character.isEmpty() ? QRect() : character.translated(box.mapToGlobal(QPoint()));
}

int TEdit::TAccessible::offsetAtPoint(const QPoint& point) const {
    TEdit& box = Box();
    const QPoint at = box.mapFromGlobal(point);
    if (!box.rect().contains(at))
        return -1;
    return box.IsLong() ? box.PositionAt(at.x()) : box.cursorPositionAt(at);
}

// Edits of a read-only box are refused, as they are from the keyboard.
void TEdit::TAccessible::Edit(qsizetype from, qsizetype to, const QString& with) {
    TEdit& box = Box();
    if (box.isReadOnly())
        return;
    const qsizetype size = box.text().size();
    from = std::clamp<qsizetype>(from, 0, size);
    box.Replace(from, std::clamp(to, from, size), with);
}

// A long text's cursor is drawn steadily; any other blinks again for a while.
void TEdit::NoteInput() const {
    TCaretBlink::Instance().AfterInput(!IsLong());
}

bool TEdit::IsLong() const {
    return text().size() > LongText;
}

// A long text is kept from Qt's display: Qt then lays out nothing, and the box draws the text.
// The input method hints stay those of an ordinary box.
void TEdit::FollowLength(qsizetype length) {
    const EchoMode mode = length > LongText ? NoEcho : Normal;
    if (echoMode() == mode)
        return;
    const Qt::InputMethodHints hints = inputMethodHints();
    setEchoMode(mode);
    setInputMethodHints(hints);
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

// Composed text that replaces a selection in a long text is inserted by the box, as typing is.
void TEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (IsLong() && !isReadOnly() && event->preeditString().isEmpty() &&
        event->replacementLength() == 0 && !event->commitString().isEmpty()) {
        ReplaceSelection(event->commitString());
        event->accept();
    } else {
        QLineEdit::inputMethodEvent(event);
    }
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

// The middle button pastes the X11 selection, and a selection by the mouse becomes it.
void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    const bool selection = QGuiApplication::clipboard()->supportsSelection();
    if (selection && event->button() == Qt::MiddleButton && !isReadOnly()) {
        deselect();
        PasteFrom(QClipboard::Selection);
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (selection && IsLong() && event->button() == Qt::LeftButton)
        CopyTo(QClipboard::Selection);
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

// The commands of QLineEdit's menu, each done the box's way.
void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText();
    const struct {
        const char* Caption;
        QKeySequence::StandardKey Keys;
        bool Enabled;
        std::function<void()> Perform;
    } commands[] = {
        {"&Undo", QKeySequence::Undo, editable && (isUndoAvailable() || (FUndo && !FUndone)),
         [this] { Undo(); }},
        {"&Redo", QKeySequence::Redo, editable && (isRedoAvailable() || (FUndo && FUndone)),
         [this] { Redo(); }},
        {},
        {"Cu&t", QKeySequence::Cut, editable && selected,
         [this] {
             CopyTo(QClipboard::Clipboard);
             ReplaceSelection({});
         }},
        {"&Copy", QKeySequence::Copy, selected, [this] { CopyTo(QClipboard::Clipboard); }},
        {"&Paste", QKeySequence::Paste, editable && !QGuiApplication::clipboard()->text().isEmpty(),
         [this] { PasteFrom(QClipboard::Clipboard); }},
        {"Delete", QKeySequence::Delete, editable && selected, [this] { ReplaceSelection({}); }},
        {},
        {"Select All", QKeySequence::SelectAll, !text().isEmpty(), [this] { SelectWholeText(); }},
    };
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& command : commands) {
        if (!command.Caption) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QLineEdit::tr(command.Caption), command.Perform);
        action->setShortcut(command.Keys);
        action->setEnabled(command.Enabled);
    }
    menu->popup(event->globalPos());
}

// Cursor movement and editing of a long text, which Qt's line edit would do on a layout of the
// whole line, or record character by character. Returns whether the key was one of them.
bool TEdit::PerformOnLongText(const QKeyEvent& event) {
    const qsizetype cursor = cursorPosition();
    const qsizetype from = hasSelectedText() ? selectionStart() : cursor;
    const qsizetype to = hasSelectedText() ? selectionEnd() : cursor;
    const qsizetype size = text().size();
    using Key = QKeySequence::StandardKey;
    const auto nextChar = [&] { return NextCursorPosition(cursor); };
    const auto previousChar = [&] { return PreviousCursorPosition(cursor); };
    const auto nextWord = [&] { return NextWord(cursor); };
    const auto previousWord = [&] { return PreviousWord(cursor); };
    const auto start = [] { return qsizetype{0}; };
    const auto end = [&] { return size; };
    const struct {
        Key Keys;
        std::function<qsizetype()> To;
        bool Select;
    } moves[] = {
        {Key::MoveToNextChar, nextChar, false},     {Key::MoveToPreviousChar, previousChar, false},
        {Key::SelectNextChar, nextChar, true},      {Key::SelectPreviousChar, previousChar, true},
        {Key::MoveToNextWord, nextWord, false},     {Key::MoveToPreviousWord, previousWord, false},
        {Key::SelectNextWord, nextWord, true},      {Key::SelectPreviousWord, previousWord, true},
        {Key::MoveToStartOfLine, start, false},     {Key::MoveToStartOfBlock, start, false},
        {Key::MoveToStartOfDocument, start, false}, {Key::MoveToEndOfLine, end, false},
        {Key::MoveToEndOfBlock, end, false},        {Key::MoveToEndOfDocument, end, false},
        {Key::SelectStartOfLine, start, true},      {Key::SelectStartOfBlock, start, true},
        {Key::SelectStartOfDocument, start, true},  {Key::SelectEndOfLine, end, true},
        {Key::SelectEndOfBlock, end, true},         {Key::SelectEndOfDocument, end, true},
    };
    for (const auto& move : moves) {
        if (event.matches(move.Keys)) {
            MoveTo(move.To(), move.Select);
            return true;
        }
    }
    if (event.matches(Key::Copy)) {
        CopyTo(QClipboard::Clipboard);
        return true;
    }
    if (isReadOnly())
        return false;
    if (event.matches(Key::Cut)) {
        CopyTo(QClipboard::Clipboard);
        ReplaceSelection({});
    } else if (hasSelectedText() && (event.matches(Key::Delete) || event.matches(Key::Backspace) ||
                                     event.key() == Qt::Key_Backspace)) {
        ReplaceSelection({});
    } else if (event.matches(Key::Delete)) {
        Replace(cursor, NextCursorPosition(cursor), {});
    } else if (event.matches(Key::Backspace) || event.key() == Qt::Key_Backspace) {
        // Backspace takes one character back, so an accent can be typed again.
        const bool pair = cursor > 1 && text().at(cursor - 1).isLowSurrogate() &&
                          text().at(cursor - 2).isHighSurrogate();
        Replace(std::max<qsizetype>(cursor - (pair ? 2 : 1), 0), cursor, {});
    } else if (event.matches(Key::DeleteEndOfWord)) {
        Replace(from, NextWord(to), {});
    } else if (event.matches(Key::DeleteStartOfWord)) {
        Replace(PreviousWord(from), to, {});
    } else if (event.matches(Key::DeleteEndOfLine)) {
        Replace(from, size, {});
    } else if (event.matches(Key::DeleteCompleteLine)) {
        Replace(0, size, {});
    } else {
        // Typed text, by the rules of Qt's line edit: printable or a format character, and not a
        // shortcut with Ctrl alone.
        const QString typed = event.text();
        const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
        if (typed.isEmpty())
            return false;
        const QChar c = typed.front();
        const bool format = c.category() == QChar::Other_Format;
        const bool shortcut = modifiers == Qt::ControlModifier ||
                              modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
        const bool printable = c.isPrint() || c.category() == QChar::Other_PrivateUse ||
                               (c.isHighSurrogate() && typed.size() > 1);
        if (!format && (shortcut || !printable))
            return false;
        ReplaceSelection(typed);
    }
    return true;
}

void TEdit::ReplaceSelection(const QString& with) {
    const qsizetype cursor = cursorPosition();
    if (hasSelectedText())
        Replace(selectionStart(), selectionEnd(), with);
    else
        Replace(cursor, cursor, with);
}

void TEdit::Replace(qsizetype from, qsizetype to, const QString& with) {
    if (from == to && with.isEmpty())
        return;
    const QString old = text();
    FUndo = TUndoStep{old, cursorPosition()};
    FUndone = false;
    const qsizetype size = old.size() - (to - from) + with.size();
    QString edited;
    edited.reserve(size);
    PreferHugePages(edited.data(), static_cast<std::size_t>(size) * sizeof(QChar));
    edited.append(QStringView(old).first(from)).append(with).append(QStringView(old).sliced(to));
    SetEditedText(edited, from + with.size());
}

// Sets the text as an edit of the user's: textEdited is emitted as for Qt's own editing. A long
// text is hidden from Qt's display before Qt sees it, so Qt never lays it out.
void TEdit::SetEditedText(const QString& text, qsizetype cursor) {
    FEditing = true;
    if (text.size() > LongText)
        FollowLength(text.size());
    setText(text);
    setCursorPosition(static_cast<int>(cursor));
    FEditing = false;
    emit textEdited(text);
    FEdited = false;
}

// One step back; Qt's own records of typing in a short text come first.
void TEdit::Undo() {
    if (isUndoAvailable()) {
        undo();
    } else if (FUndo && !FUndone) {
        TUndoStep redo{text(), cursorPosition()};
        SetEditedText(FUndo->Text, FUndo->Cursor);
        FUndo = std::move(redo);
        FUndone = true;
    }
}

void TEdit::Redo() {
    if (isRedoAvailable()) {
        redo();
    } else if (FUndo && FUndone) {
        TUndoStep undo{text(), cursorPosition()};
        SetEditedText(FUndo->Text, FUndo->Cursor);
        FUndo = std::move(undo);
        FUndone = false;
    }
}

// Qt's line edit copies nothing from a text hidden from its display.
void TEdit::CopyTo(QClipboard::Mode mode) const {
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText(), mode);
}

// A paste is one step, however long; Qt would record each character.
void TEdit::PasteFrom(QClipboard::Mode mode) {
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    if (!pasted.isEmpty() || hasSelectedText())
        ReplaceSelection(pasted);
}

void TEdit::MoveTo(qsizetype position, bool select) {
    if (!select) {
        setCursorPosition(static_cast<int>(position));
        return;
    }
    const qsizetype cursor = cursorPosition();
    const qsizetype anchor = !hasSelectedText()           ? cursor
                             : cursor == selectionStart() ? selectionEnd()
                                                          : selectionStart();
    setSelection(static_cast<int>(anchor), static_cast<int>(position - anchor));
}

// The next grapheme boundary, found in a window of ClusterLimit characters.
qsizetype TEdit::NextCursorPosition(qsizetype position) const {
    const QString all = text();
    const qsizetype end = std::min(all.size(), position + ClusterLimit);
    if (position >= end)
        return position;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, all.constData() + position,
                               end - position);
    qsizetype next = position + std::max<qsizetype>(finder.toNextBoundary(), 1);
    if (next < all.size() && all.at(next).isLowSurrogate())
        ++next;
    return std::min(next, all.size());
}

qsizetype TEdit::PreviousCursorPosition(qsizetype position) const {
    const QString all = text();
    const qsizetype start = std::max<qsizetype>(0, position - ClusterLimit);
    if (start >= position)
        return position;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, all.constData() + start,
                               position - start);
    finder.toEnd();
    qsizetype previous = start + std::max<qsizetype>(finder.toPreviousBoundary(), 0);
    if (previous == position)
        --previous;
    if (previous > 0 && all.at(previous).isLowSurrogate())
        --previous;
    return previous;
}

// Words are runs of characters between blanks, as for a double click.
qsizetype TEdit::NextWord(qsizetype position) const {
    const QString all = text();
    while (position < all.size() && !all.at(position).isSpace())
        ++position;
    while (position < all.size() && all.at(position).isSpace())
        ++position;
    return position;
}

qsizetype TEdit::PreviousWord(qsizetype position) const {
    const QString all = text();
    while (position > 0 && all.at(position - 1).isSpace())
        --position;
    while (position > 0 && !all.at(position - 1).isSpace())
        --position;
    return position;
}

TCheckBox::TCheckBox(TWinControl* parent, const std::string& name, const std::string& caption,
                     const TRect& bounds)
    : QCheckBox(ToQString(caption), parent) {
    Place(*this, name, bounds);
    KeepSystemIndicator(*this);
}

TRadioButton::TRadioButton(TWinControl* parent, const std::string& name, const std::string& caption,
                           const TRect& bounds)
    : QRadioButton(ToQString(caption), parent) {
    Place(*this, name, bounds);
    KeepSystemIndicator(*this);
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QAbstractButton::toggled, this,
            [this](bool selected) { setFocusPolicy(selected ? Qt::StrongFocus : Qt::ClickFocus); });
}

TLabel::TLabel(TWinControl* parent, const std::string& name, const std::string& caption,
               const TPoint& position)
    : QLabel(ToQString(caption), parent) {
    PlaceSized(*this, name, position);
}

void TLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}

TImage::TImage(TWinControl* parent, const std::string& name, const TRect& bounds)
    : QLabel(parent) {
    Place(*this, name, bounds);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TImage::SetPicture(const QImage& picture) {
    setPixmap(QPixmap::fromImage(picture));
}

void TImage::LoadFromResource(const std::string& name) {
    TPicture picture;
    picture.LoadFromFile(":/" + ToQString(name));
    SetPicture(picture.Image());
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

TMenuItem::TMenuItem(TMainMenu* menuBar, const std::string& name, const std::string& caption)
    : QObject(menuBar)
    , FMenu(menuBar->addMenu(ToQString(caption)))
    , FAction(FMenu->menuAction()) {
    setObjectName(ToQString(name));
}

TMenuItem::TMenuItem(TMenuItem* menu, const std::string& name, const std::string& caption)
    : QObject(menu)
    , FAction(menu->FMenu->addAction(ToQString(caption))) {
    setObjectName(ToQString(name));
    connect(FAction, &QAction::triggered, this, [this] { CallHandler(OnClick, this); });
}

void TMenuItem::Click() {
    FAction->trigger();
}
