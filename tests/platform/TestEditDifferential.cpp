#include "PlainForm.h"
#include "platform/Application.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <optional>
#include <random>
#ifdef SUMAREL_SCREEN_READER
#include "ListenAsScreenReader.h"
#endif

namespace {

// A form to hold the box under test and Qt's own line edit beside it.
using TBoxForm = TPlainForm<420>;
TBoxForm* Form = nullptr;

// The kinds of text the boxes hold: each a pool of words, repeated to the length wanted.
QStringList Words(const QString& kind) {
    const QString accents = "e" + QString(40, QChar(0x0301));
    if (kind == "words")
        return {"slovo,", "další.", "12+34",    "foo.bar", "(závorka)",
                "a-b",    "x/y",    "\"text\"", "čas:",    "3:45"};
    if (kind == "accents")
        return {accents, "a\u0301", "o\u0308\u0301", "slovo", "u\u030a."};
    if (kind == "emoji")
        return {"😀", "👍🏽", "👨‍👩‍👧", "🇨🇿", "a😀b", "ok!"};
    if (kind == "plain")
        return {"slovo", "12", "čas", "345", "a\nb"};
    if (kind == "controls")
        return {"\x01\x02", "a\tb", "\u2028", "x\x1f", "\r\n", "\u2029"};
    if (kind == "hebrew")
        return {"שלום", "עולם", "ספר,", "מה?", "טוב.", "12"};
    return {"slovo", "שלום", "12", "عربي", "😀", "x.y", "e\u0301"};
}

// Words of the kind in a fixed order, cut to the length; never half a surrogate pair.
QString MakeText(const QString& kind, int length) {
    const QStringList words = Words(kind);
    QString text;
    for (quint32 i = 0; text.size() < length; ++i)
        text += words.at(i < 4 ? i : (i * 7 + i / 3) % words.size()) + u' ';
    text.truncate(length);
    if (text.back().isHighSurrogate())
        text.back() = u'.';
    return text;
}

// What a box holds after a sequence of input.
struct TOutcome {
    QString Text;
    int Cursor;
    int SelectionStart;
    QString Selected;
    QString Clipboard;
    QString Primary;
    // Where an input method opens its window; not its top, which in Qt's line edit follows the
    // fallback fonts of characters anywhere in the line.
    QRect InputMethodCursor;

    bool operator==(const TOutcome&) const = default;
};

QString Describe(const TOutcome& outcome, const TOutcome& other) {
    qsizetype same = 0;
    while (same < outcome.Text.size() && same < other.Text.size() &&
           outcome.Text.at(same) == other.Text.at(same))
        ++same;
    const auto shown = [](const QString& text) {
        return text.size() > 40 ? text.left(20) + "…(" + QString::number(text.size()) + ")" : text;
    };
    const QRect& input = outcome.InputMethodCursor;
    return QString("length %1, differs from %2: \"%3\"; cursor %4, selection %5 \"%6\", "
                   "clipboard \"%7\", primary \"%8\", input method's cursor %9,%10 %11x%12")
        .arg(outcome.Text.size())
        .arg(same)
        .arg(outcome.Text.mid(same, 12))
        .arg(outcome.Cursor)
        .arg(outcome.SelectionStart)
        .arg(shown(outcome.Selected), shown(outcome.Clipboard), shown(outcome.Primary))
        .arg(input.x())
        .arg(input.y())
        .arg(input.width())
        .arg(input.height());
}

bool HasPrimary() {
    return QGuiApplication::clipboard()->supportsSelection();
}

void Type(QWidget* box, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        const QString typed = text.mid(i, length);
        const Qt::Key key =
            typed.size() == 1 && typed.at(0).isLetterOrNumber() && typed.at(0).unicode() < 0x80
                ? Qt::Key(typed.at(0).toUpper().unicode())
                : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, box, key, typed, Qt::NoModifier);
        i += length - 1;
    }
}

// Composed input: "im" and then commit=TEXT, from=N, length=N, preedit=TEXT as needed.
void Compose(QWidget* box, const QStringList& parts) {
    QString commit;
    QString preedit;
    int from = 0;
    int length = 0;
    for (const QString& part : parts) {
        const QString value = part.section(u'=', 1);
        if (part.startsWith("commit="))
            commit = value;
        else if (part.startsWith("preedit="))
            preedit = value;
        else if (part.startsWith("from="))
            from = value.toInt();
        else if (part.startsWith("length="))
            length = value.toInt();
    }
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit, from, length);
    QApplication::sendEvent(box, &event);
}

// An edit through a screen reader's interface: "reader insert AT TEXT", "reader delete FROM TO",
// "reader set TEXT".
void EditAsReader(QWidget* box, const QStringList& parts) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    QVERIFY(editable);
    if (parts.at(1) == "insert")
        editable->insertText(parts.at(2).toInt(), parts.at(3));
    else if (parts.at(1) == "delete")
        editable->deleteText(parts.at(2).toInt(), parts.at(3).toInt());
    else
        accessible->setText(QAccessible::Value, parts.mid(2).join(u' '));
}

// One action: a key as QKeySequence names it, "type TEXT", "im ...", "reader ...", or the mouse at
// a place: "click X", "shiftclick X", "dclick X", "tclick X", "middle X", "drag X Y".
void Perform(QWidget* box, const QString& action) {
    const QStringList parts = action.split(u' ');
    const auto at = [&](int i) { return QPoint(parts.at(i).toInt(), box->height() / 2); };
    const QString& verb = parts.front();
    if (verb == "reader") {
        EditAsReader(box, parts);
    } else if (verb == "type") {
        Type(box, action.mid(5));
    } else if (verb == "im") {
        Compose(box, parts.mid(1));
    } else if (verb == "click") {
        QTest::mouseClick(box, Qt::LeftButton, {}, at(1));
    } else if (verb == "shiftclick") {
        QTest::mouseClick(box, Qt::LeftButton, Qt::ShiftModifier, at(1));
    } else if (verb == "dclick" || verb == "tclick") {
        QTest::mouseDClick(box, Qt::LeftButton, {}, at(1));
        if (verb == "tclick")
            QTest::mouseClick(box, Qt::LeftButton, {}, at(1));
    } else if (verb == "middle") {
        QTest::mouseClick(box, Qt::MiddleButton, {}, at(1));
    } else if (verb == "drag") {
        QTest::mousePress(box, Qt::LeftButton, {}, at(1));
        QTest::mouseMove(box, at(2));
        QTest::mouseRelease(box, Qt::LeftButton, {}, at(2));
    } else if (verb == "Ctrl+KeypadPlus") {
        QTest::keyClick(box, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    } else {
        const QKeyCombination key = QKeySequence::fromString(action)[0];
        QVERIFY2(key.key() != Qt::Key_unknown && key.key() != 0, qPrintable(action));
        QTest::keyClick(box, key.key(), key.keyboardModifiers());
    }
}

// The strong direction of the character that starts at i: right-to-left, left-to-right or none.
std::optional<bool> StrongRightToLeft(const QString& text, qsizetype i) {
    char32_t c = text.at(i).unicode();
    if (text.at(i).isLowSurrogate())
        return std::nullopt;
    if (text.at(i).isHighSurrogate() && i + 1 < text.size())
        c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
    const QChar::Direction direction = QChar::direction(c);
    if (direction == QChar::DirL)
        return false;
    if (direction == QChar::DirR || direction == QChar::DirAL)
        return true;
    return std::nullopt;
}

// Whether a run of the other direction than the line's reaches across either edge of the stretch
// that a long box lays out around the place. Qt lays the whole run out reversed; the box only its
// part in the stretch, so its characters lie elsewhere.
bool RunCrossesStretch(const QString& text, qsizetype place) {
    const bool rightToLeft = text.isRightToLeft();
    const auto crosses = [&](qsizetype edge) {
        if (edge <= 0 || edge >= text.size())
            return false;
        std::optional<bool> before;
        for (qsizetype i = edge - 1; i >= 0 && !before; --i)
            before = StrongRightToLeft(text, i);
        std::optional<bool> after;
        for (qsizetype i = edge; i < text.size() && !after; ++i)
            after = StrongRightToLeft(text, i);
        return before == !rightToLeft && after == !rightToLeft;
    };
    return crosses(place - ShownLimit) || crosses(place + ShownLimit);
}

// Whether Qt's layout breaks a cluster of characters near the place: it cuts a line into items of
// at most 4096 characters, even inside a surrogate pair or a cluster of combining marks, and
// draws the two halves apart, wider than the whole that the box draws.
bool BreaksCluster(const QString& text, qsizetype place) {
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype cut = 4096; cut < text.size(); cut += 4096) {
        clusters.setPosition(cut);
        if (!clusters.isAtBoundary() && std::abs(cut - place) <= ShownLimit)
            return true;
    }
    return false;
}

// A line edit's text laid out as Qt lays it out, and the box's x of the line's left end as Qt
// scrolls it.
class TQtLine {
public:
    explicit TQtLine(const QLineEdit& box) {
        QString shown = box.text();
        for (QChar& c : shown) {
            if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator ||
                c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter)
                c = u' ';
        }
        Layout.setText(shown);
        Layout.setFont(box.font());
        QTextOption option;
        option.setTextDirection(shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        Layout.setTextOption(option);
        Layout.beginLayout();
        Line = Layout.createLine();
        Layout.endLayout();
        // Qt's cursor rectangle reaches five pixels left of the cursor, whose place Qt rounds.
        Left = box.inputMethodQuery(Qt::ImCursorRectangle).toRect().left() + 5 -
               qRound(Line.cursorToX(box.cursorPosition()));
        const qsizetype from = std::max<qsizetype>(box.cursorPosition() - ShownLimit, 0);
        const QString around = shown.mid(from, box.cursorPosition() + ShownLimit - from);
        InOrder = !shown.isRightToLeft() && std::none_of(around.begin(), around.end(), [](QChar c) {
            return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
        });
    }

    // Of a line whose places lie in order, left to right, the place nearest to the line's x.
    int Nearest(qreal x) const {
        int before = 0;
        int after = Line.textLength();
        while (after - before > 1) {
            const int middle = (before + after) / 2;
            (Line.cursorToX(middle) <= x ? before : after) = middle;
        }
        before =
            Layout.isValidCursorPosition(before) ? before : Layout.previousCursorPosition(before);
        const int next = Layout.nextCursorPosition(before);
        return std::abs(Line.cursorToX(next) - x) < std::abs(Line.cursorToX(before) - x) ? next
                                                                                         : before;
    }

    // Whether Qt places a click at x at neither edge of the character there. Near some characters
    // after a cluster drawn as several glyphs (combining marks, emoji sequences), QTextLine's
    // xToCursor answers the end of its text item, up to 4096 characters away: where places lie in
    // order, elsewhere than at the nearest one; else where its own CursorOnCharacter answer finds
    // the character clicked, or far from the click in both ways.
    bool Misplaces(int x) const {
        const qreal at = x - Left;
        const int position = Line.xToCursor(at);
        if (InOrder)
            return position != Nearest(at);
        const int on = Line.xToCursor(at, QTextLine::CursorOnCharacter);
        const qreal far = 3 * Line.height();
        // Qt cuts a long run into items of 4096 characters: such an end may lie near the click,
        // yet beside no character under it.
        const QFontMetricsF metrics(Layout.font());
        const auto width = [&](int from, int to) {
            return metrics.horizontalAdvance(Layout.text().mid(from, to - from));
        };
        const bool cut = position > 0 && position % 4096 == 0 &&
                         std::abs(Line.cursorToX(position) - at) >
                             1 + std::max(width(Layout.previousCursorPosition(position), position),
                                          width(position, Layout.nextCursorPosition(position)));
        return at > 0 && at < Line.naturalTextWidth() &&
               (cut || (position != on && position != Layout.nextCursorPosition(on)) ||
                (std::abs(Line.cursorToX(on) - at) > far &&
                 std::abs(Line.cursorToX(position) - at) > far));
    }

    QTextLayout Layout;
    QTextLine Line;
    int Left;
    bool InOrder; // no character runs right to left near the cursor of a left-to-right line
};

// Whether a click of the action in a long text lands in Qt's line edit where the box cannot
// follow it: where Qt misplaces a click (the box lands at the place nearest the click), where a
// run of the other direction than the line's reaches beyond the stretch that the box lays out
// around the cursor or the place a press lands, or where Qt draws a cluster there broken.
bool LandsApart(const QLineEdit& box, const QString& action) {
    static const QStringList verbs = {"click", "shiftclick", "dclick", "tclick", "middle", "drag"};
    const QStringList parts = action.split(u' ');
    if (!verbs.contains(parts.front()))
        return false;
    const TQtLine qt(box);
    const QString& shown = qt.Layout.text();
    for (const int place : {box.cursorPosition(), qt.Line.xToCursor(parts.at(1).toInt() - qt.Left)})
        if (RunCrossesStretch(shown, place) || BreaksCluster(shown, place))
            return true;
    return std::any_of(parts.begin() + 1, parts.end(),
                       [&](const QString& x) { return qt.Misplaces(x.toInt()); });
}

// The random actions: the keys of Qt's key bindings for a line edit, typing of each kind,
// clipboard commands, undo and redo, and, with mouse, clicks at places.
QStringList RandomActions(std::mt19937& random, const QString& kind, int count) {
    static const QStringList keys = {"Left",
                                     "Right",
                                     "Shift+Left",
                                     "Shift+Right",
                                     "Ctrl+Left",
                                     "Ctrl+Right",
                                     "Ctrl+Shift+Left",
                                     "Ctrl+Shift+Right",
                                     "Home",
                                     "End",
                                     "Shift+Home",
                                     "Shift+End",
                                     "Backspace",
                                     "Del",
                                     "Ctrl+Backspace",
                                     "Ctrl+Del",
                                     "Ctrl+K",
                                     "Ctrl+U",
                                     "Ctrl+A",
                                     "Ctrl+C",
                                     "Ctrl+X",
                                     "Ctrl+V",
                                     "Shift+Ins",
                                     "Ctrl+Ins",
                                     "Shift+Del",
                                     "Ctrl+Shift+Ins",
                                     "Ctrl+Z",
                                     "Ctrl+Shift+Z",
                                     "Ctrl+Y",
                                     "Ctrl+Home",
                                     "Ctrl+Shift+Home",
                                     "Ctrl+End",
                                     "Ctrl+KeypadPlus",
                                     "Ctrl+Shift+Backspace"};
    const QStringList words = Words(kind);
    QStringList actions;
    int lastDoubleClick = -100;
    for (int i = 0; i < count; ++i) {
        const int choice = static_cast<int>(random() % 100);
        if (choice < 62) {
            actions << keys.at(static_cast<int>(random() % keys.size()));
        } else if (choice < 80) {
            const QString word = words.at(static_cast<int>(random() % words.size()));
            actions << "type " + (random() % 2 ? word.left(random() % 3 + 1) : word);
            if (actions.back().back().isHighSurrogate())
                actions.back().chop(1);
        } else {
            static const QStringList verbs = {"click", "shiftclick", "dclick", "middle", "drag"};
            const QString verb = verbs.at(static_cast<int>(random() % verbs.size()));
            int x = static_cast<int>(random() % 200);
            // A click near a double click would make a triple click, which depends on timing.
            if (std::abs(x - lastDoubleClick) < 16)
                x = (x + 40) % 200;
            QString action = verb + " " + QString::number(x);
            if (verb == "drag")
                action += " " + QString::number(random() % 240);
            lastDoubleClick = verb == "dclick" ? x : -100;
            actions << action;
        }
    }
    return actions;
}

QRect InputMethodCursor(const QWidget& box) {
    const QRect cursor = box.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return cursor.translated(0, -cursor.top());
}

// What a screen reader hears of the box listened to: the changes of its text, its selection and
// the moves of its cursor, and any other report by its kind, in order.
QStringList Heard;
QObject* Listened = nullptr;

void Hear(QAccessibleEvent* event) {
    if (event->object() != Listened)
        return;
    const auto shown = [](const QString& text) {
        return text.size() > 40 ? text.left(20) + "…(" + QString::number(text.size()) + ")" : text;
    };
    if (event->type() == QAccessible::TextInserted) {
        const auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
        Heard << QString("inserted at %1: \"%2\"")
                     .arg(insert->changePosition())
                     .arg(shown(insert->textInserted()));
    } else if (event->type() == QAccessible::TextRemoved) {
        const auto* remove = static_cast<QAccessibleTextRemoveEvent*>(event);
        Heard << QString("removed at %1: \"%2\"")
                     .arg(remove->changePosition())
                     .arg(shown(remove->textRemoved()));
    } else if (event->type() == QAccessible::TextUpdated) {
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        Heard << QString("replaced at %1: \"%2\" by \"%3\"")
                     .arg(update->changePosition())
                     .arg(shown(update->textRemoved()), shown(update->textInserted()));
    } else if (event->type() == QAccessible::TextCaretMoved) {
        Heard << QString("cursor at %1")
                     .arg(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
    } else if (event->type() == QAccessible::TextSelectionChanged) {
        const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
        Heard << QString("selection %1-%2, cursor at %3")
                     .arg(selection->selectionStart())
                     .arg(selection->selectionEnd())
                     .arg(selection->cursorPosition());
    } else {
        Heard << QString("report of kind %1").arg(event->type());
    }
}

} // namespace

// The edit box against Qt's own line edit: the same texts and the same keys, typing, composed
// input, clipboard commands and clicks in both leave the same text, cursor, selection, clipboard
// and X11 selection, whatever the length of the text.
class TestEditDifferential : public QObject {
    Q_OBJECT

private:
    std::optional<TApplication> FApplication;
    TEdit* FBox = nullptr;
    QLineEdit* FReference = nullptr;
    // Of the sequences chosen by hand: with a run of the other direction than the line's, or a
    // line drawn taller by a fallback font, the box's rectangle lies elsewhere.
    bool FCompareInputMethod = false;

    // What the box holds after each action. Of QLineEdit, with fault given, the run stops before
    // a click in a long text that lands where the box cannot follow, or a redo that selects what
    // the user never selected or leaves the cursor past the end, and fault tells which.
    QList<TOutcome> Run(QLineEdit* box, const QString& text, const QStringList& actions,
                        std::optional<qsizetype>* fault = nullptr) {
        QGuiApplication::clipboard()->setText("schránka");
        if (HasPrimary())
            QGuiApplication::clipboard()->setText("výběr", QClipboard::Selection);
        // Both start from the view of an empty box, and the new text is on screen before the
        // first click, as the user sees it.
        box->setText({});
        box->repaint();
        box->setText(text);
        box->setFocus(Qt::MouseFocusReason);
        box->setCursorPosition(0);
        box->repaint();
        QList<TOutcome> outcomes;
        // Painted after each action as on screen: both scroll their text as they paint.
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const QString& action = actions.at(i);
            if (fault && box->text().size() > LongTextLength && LandsApart(*box, action)) {
                *fault = i;
                return {};
            }
            Perform(box, action);
            box->repaint();
            // Qt's redo of a removal made from a selection's start selects from before the text's
            // start, and a redo to a move can leave its cursor past the end, where the box keeps
            // both within the text; what follows is Qt's garbled text.
            if (fault && ((box->hasSelectedText() && box->selectionStart() < 0) ||
                          box->cursorPosition() > box->text().size())) {
                *fault = i;
                return {};
            }
            outcomes.append({box->text(), box->cursorPosition(), box->selectionStart(),
                             box->selectedText(), QGuiApplication::clipboard()->text(),
                             HasPrimary()
                                 ? QGuiApplication::clipboard()->text(QClipboard::Selection)
                                 : QString(),
                             FCompareInputMethod ? InputMethodCursor(*box) : QRect()});
        }
        box->setText({}); // what the box last held never shows in the other's run
        return outcomes;
    }

    // Empty when both boxes agree after every action, else what each holds after the first
    // action they part at. Where a click in a long text lands in QLineEdit where the box cannot
    // follow, the boxes are compared before that click.
    QString Difference(const QString& text, QStringList actions) {
        NewBoxes();
        std::optional<qsizetype> fault;
        QList<TOutcome> expected = Run(FReference, text, actions, &fault);
        if (fault) {
            actions = actions.first(*fault);
            NewBoxes();
            expected = Run(FReference, text, actions);
        }
        const QList<TOutcome> actual = Run(FBox, text, actions);
        for (qsizetype i = 0; i < actions.size(); ++i) {
            if (actual.at(i) != expected.at(i))
                return QString("\n  after %1 \"%2\"").arg(i + 1).arg(actions.at(i)) +
                       "\n  box:      " + Describe(actual.at(i), expected.at(i)) +
                       "\n  QLineEdit: " + Describe(expected.at(i), actual.at(i));
        }
        return {};
    }

    // The fewest actions, dropped one at a time, that still tell the boxes apart.
    QStringList Shrink(const QString& text, QStringList actions) {
        for (bool dropped = true; dropped;) {
            dropped = false;
            for (qsizetype i = 0; i < actions.size(); ++i) {
                QStringList fewer = actions;
                fewer.removeAt(i);
                if (!Difference(text, fewer).isEmpty()) {
                    actions = fewer;
                    dropped = true;
                    --i;
                }
            }
        }
        return actions;
    }

    // A fresh pair of boxes: no click of an earlier run makes a double or triple click.
    void NewBoxes() {
        delete FBox;
        delete FReference;
        FBox = new TEdit(Form->Client(), "Box", {10, 10, 200, 24});
        FReference = new QLineEdit(Form->Client());
        FReference->setGeometry(FBox->geometry().translated(0, 40));
        FReference->setStyle(FBox->style());
        FReference->setFont(FBox->font());
        FReference->setMaxLength(FBox->maxLength());
        FReference->setAcceptDrops(false);
        for (QWidget* box : {static_cast<QWidget*>(FBox), static_cast<QWidget*>(FReference)})
            box->show();
    }

    void AddColumns() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("length");
    }

private slots:
    void init() {
        QVERIFY(TBoxForm::ShowIn(FApplication, Form));
        NewBoxes();
    }
    void cleanup() {
        FApplication.reset();
        FBox = nullptr;
        FReference = nullptr;
    }

    // Sequences once found to tell the boxes apart, named after the rule they break.
    void KnownSequences_data() {
        AddColumns();
        QTest::addColumn<QStringList>("actions");
        const auto row = [](const char* name, const QString& kind, int length,
                            const QStringList& actions) {
            QTest::newRow(name) << kind << length << actions;
        };
        row("an undo across the switch-over upward keeps the text", "words", 4096,
            {"End", "type x", "Ctrl+Z"});
        row("an undo of two characters across the switch-over", "words", 4095,
            {"End", "type xy", "Ctrl+Z", "Ctrl+Shift+Z"});
        row("an undo across the switch-over downward keeps the text", "words", 4097,
            {"End", "Backspace", "type y", "Ctrl+Z", "Ctrl+Z"});
        row("ctrl with a keypad key types and undoes", "words", 5000,
            {"Ctrl+KeypadPlus", "Ctrl+Z"});
        row("composed text replacing a character undoes", "words", 5000,
            {"End", "im commit=é from=-1 length=1", "Ctrl+Z"});
        row("composed text committed over a pre-edit undoes", "words", 5000,
            {"im preedit=a", "im commit=á", "Ctrl+Z"});
        row("ctrl+k deletes from the cursor and copies", "words", 5000,
            {"Home", "Right", "Shift+Right", "Shift+Right", "Ctrl+K"});
        row("ctrl+u deletes the line and copies it", "words", 5000, {"Right", "Ctrl+U"});
        row("ctrl+backspace deletes to the word's start", "words", 5000,
            {"Ctrl+Right", "Right", "Right", "Ctrl+Backspace"});
        row("ctrl+shift+backspace deletes to the word's start", "words", 5000,
            {"Ctrl+Right", "Right", "Right", "Ctrl+Shift+Backspace"});
        row("ctrl+backspace with a selection", "words", 5000,
            {"Ctrl+Right", "Right", "Right", "Shift+Right", "Ctrl+Backspace"});
        row("ctrl+delete after a selection to the start", "words", 5000,
            {"Ctrl+Right", "Ctrl+Right", "Shift+Home", "Ctrl+Del"});
        row("word moves stop at punctuation", "words", 5000,
            {"Ctrl+Right", "Ctrl+Right", "Ctrl+Right", "Ctrl+Del", "Ctrl+Left", "Ctrl+Backspace"});
        row("typing undoes as one run", "words", 5000, {"type abc", "Ctrl+Z"});
        for (const int length : {300, 5000}) {
            QTest::addRow("a screen reader's insertion puts the cursor at the end, of %d", length)
                << "words" << length << QStringList{"Right", "reader insert 6 abc", "type x"};
            QTest::addRow("a screen reader's deletion puts the cursor at the end, of %d", length)
                << "words" << length << QStringList{"Right", "reader delete 2 8", "type x"};
            QTest::addRow("a screen reader's new text puts the cursor at the end, of %d", length)
                << "words" << length << QStringList{"Right", "reader set nový text", "type x"};
        }
        for (const int length : {300, 5000}) {
            QTest::addRow("a redo over a cursor move leaves the cursor where qt's does, of %d",
                          length)
                << "words" << length << QStringList{"type ab", "Right",        "type c", "Ctrl+Z",
                                                    "Ctrl+Z",  "Ctrl+Shift+Z", "type d"};
        }
        for (const auto& [length, x] : {std::pair(5780, 4), std::pair(6000, 6)})
            QTest::addRow("a click at the left edge of tabs scrolled to the end, of %d", length)
                << "controls" << length << QStringList{"End", QString("click %1").arg(x)};
        for (const int length : {300, 5000})
            QTest::addRow("an undo after a cursor move undoes the typing since, of %d", length)
                << "words" << length
                << QStringList{"End", "type ab", "Left", "type c", "Ctrl+Z", "Ctrl+Z"};
        row("every step undoes back to the start", "words", 5000,
            {"type a", "Right", "type b", "Ctrl+Z", "Ctrl+Z"});
        row("an undone cut selects its text again", "words", 5000,
            {"Shift+Right", "Shift+Right", "Ctrl+X", "Ctrl+Z"});
        row("an undone paste selects the replaced text again", "words", 5000,
            {"Shift+Right", "Ctrl+V", "Ctrl+Z"});
        row("right moves left in right-to-left text", "hebrew", 5000,
            {"Right", "Right", "Backspace"});
        row("an arrow after a selection ends it at its edge", "words", 5000,
            {"Shift+Right", "Shift+Right", "Shift+Right", "Right"});
        row("ctrl+home is no line edit key", "words", 5000, {"Right", "Right", "Ctrl+Home"});
        row("ctrl+shift+home is no line edit key", "words", 5000, {"Right", "Ctrl+Shift+Home"});
        row("a selection by the keyboard is the primary selection", "words", 5000,
            {"Shift+Right", "Shift+Right", "End", "middle 30"});
        row("select all is the primary selection", "words", 300, {"Ctrl+A"});
        row("ctrl+shift+insert pastes the primary selection", "words", 300, {"Ctrl+Shift+Ins"});
        row("delete takes a whole cluster of accents", "accents", 5000, {"Home", "Del"});
        row("a double click selects a word by qt's rules", "words", 5000, {"dclick 110"});
        row("a double click on punctuation selects it", "words", 5000, {"dclick 42"});
        row("a triple click selects all", "words", 5000, {"tclick 60"});
        row("a drag past the right edge selects what lies there", "words", 5000, {"drag 20 260"});
        row("a drag past the left edge selects what lies there", "words", 5000,
            {"End", "drag 150 -40"});
        row("a click lands where qt's would after scrolling", "words", 5000,
            {"End", "Ctrl+Left", "Ctrl+Left", "click 100"});
        row("the view stays put across the switch-over", "words", 4096,
            {"End", "type x", "Backspace", "click 100"});
        row("the view stays put after crossing upward", "words", 4096,
            {"End", "Left", "Left", "type x", "click 100"});
        row("a right-to-left text is aligned right", "hebrew", 5000, {"click 150"});
        row("a click in right-to-left text lands on qt's character", "hebrew", 5000, {"click 60"});
        row("a click in mixed text lands on qt's character", "mixed", 5000, {"click 80"});
        row("qt's view follows the box's after a drop under the switch-over", "words", 4095,
            {"End", "type foo.bar", "click 19", "shiftclick 54", "type 12", "click 131"});
        row("the view counts from a character no edit moves", "hebrew", 4096,
            {"dclick 93", "Ctrl+V", "shiftclick 146"});
        row("an edit in mixed text leaves the view where qt leaves it", "mixed", 4096,
            {"shiftclick 153", "Ctrl+Right", "Ctrl+KeypadPlus", "Ctrl+Del", "click 154"});
        row("typing at a right-to-left line's left end leaves the view", "mixed", 4095,
            {"type שלום", "End", "type e", "shiftclick 68"});
        row("a drag meets the view as last painted", "emoji", 5000, {"End", "drag 1 150"});
        row("a drag from a triple click selects from the start", "words", 5000,
            {"dclick 60", "drag 62 150"});
    }
    void KnownSequences() {
        QFETCH(QString, kind);
        QFETCH(int, length);
        QFETCH(QStringList, actions);
        FCompareInputMethod = true;
        const QString difference = Difference(MakeText(kind, length), actions);
        FCompareInputMethod = false;
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Seeded random sequences on texts just below, at and above the length where the box starts
    // drawing the text itself, and far above it. SUMAREL_EDIT_SEED picks other sequences.
    void RandomSequences_data() {
        AddColumns();
        for (const char* kind : {"words", "accents", "emoji", "hebrew", "mixed", "controls"}) {
            // A row name made without printf's "%s", which GCC 12 takes for a null argument.
            for (int length : {60, 4095, 4096, 4097, 20000})
                QTest::newRow(QByteArray(kind) + " of " + QByteArray::number(length))
                    << QString(kind) << length;
        }
    }
    void RandomSequences() {
        QFETCH(QString, kind);
        QFETCH(int, length);
        const unsigned seed = qEnvironmentVariableIsSet("SUMAREL_EDIT_SEED")
                                  ? qEnvironmentVariableIntValue("SUMAREL_EDIT_SEED")
                                  : 18;
        std::mt19937 random(seed + static_cast<unsigned>(length) + qHash(kind));
        const QString text = MakeText(kind, length);
        for (int sequence = 0; sequence < 6; ++sequence) {
            QStringList actions = RandomActions(random, kind, 14);
            // Half the sequences start at the end, where typing crosses the switch-over.
            if (sequence % 2)
                actions.prepend("End");
            if (Difference(text, actions).isEmpty())
                continue;
            const QStringList shrunk = Shrink(text, actions);
            QFAIL(qPrintable(QString("seed %1, sequence %2; as a row: \"%3\", %4, {\"%5\"}%6")
                                 .arg(seed)
                                 .arg(sequence)
                                 .arg(kind)
                                 .arg(length)
                                 .arg(shrunk.join("\", \""))
                                 .arg(Difference(text, shrunk))));
        }
    }
    // A screen reader hears of each edit of the box as of Qt's line edit: the change, with the
    // characters removed or inserted and their place, then the selection if it changed, and then
    // the cursor where it now stands.
    // Of an undo, which Qt's line edit keeps from it, it hears what the undo brought back.
    void ScreenReaderHearsAsFromQLineEdit_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("beyondQt");
        for (const int length : {300, 5000}) {
            const auto row = [length](const char* name, const QStringList& actions,
                                      const QStringList& beyondQt = {}) {
                QTest::addRow("%s, %d characters", name, length) << length << actions << beyondQt;
            };
            row("a backspace", {"End", "Backspace"});
            row("a delete", {"Right", "Del"});
            row("a cut", {"Shift+Right", "Shift+Right", "Ctrl+X"});
            row("a selection typed over", {"Shift+Right", "Shift+Right", "type x"});
            row("a selection from its end typed over",
                {"Right", "Right", "Shift+Left", "Shift+Left", "type x"});
            row("a selection deleted", {"Shift+Right", "Shift+Right", "Del"});
            row("a selection pasted over", {"Shift+Right", "Ctrl+V"});
            row("typing", {"Right", "type ab"});
            row("an undone delete", {"Right", "Right", "Del", "Ctrl+Z"}, {"inserted at 2: \"o\""});
            row("an undone cut", {"Shift+Right", "Shift+Right", "Ctrl+X", "Ctrl+Z"},
                {"inserted at 0: \"sl\"", "selection 0-2, cursor at 2"});
        }
    }
    void ScreenReaderHearsAsFromQLineEdit() {
#ifndef SUMAREL_SCREEN_READER
        QSKIP("Qt's private headers are not installed");
#else
        QFETCH(int, length);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, beyondQt);
        QList<QStringList> heard;
        for (QLineEdit* box : {FReference, static_cast<QLineEdit*>(FBox)}) {
            box->setText(MakeText("words", length));
            box->setFocus();
            box->setCursorPosition(0);
            box->repaint();
            Heard.clear();
            Listened = box;
            QVERIFY(ListenAsScreenReader(&Hear, [&] {
                for (const QString& action : actions) {
                    Perform(box, action);
                    box->repaint();
                }
            }));
            heard << Heard;
        }
        QCOMPARE(heard[1], heard[0] + beyondQt);
#endif
    }
    // Where Qt's line edit would place a click at neither edge of the character clicked, a long
    // box lands at the place nearest the click.
    void ClickLandsWhereQtMisplacesIt() {
        const QString text = MakeText("accents", 5000);
        for (QLineEdit* box : {static_cast<QLineEdit*>(FBox), FReference}) {
            box->setText(text);
            box->setCursorPosition(0);
            box->repaint();
        }
        const TQtLine qt(*FReference);
        int x = 0;
        while (x < FReference->width() && !qt.Misplaces(x))
            ++x;
        QVERIFY2(x < FReference->width(), "Qt places every click in the view at the character");
        QTest::mouseClick(FBox, Qt::LeftButton, {}, QPoint(x, FBox->height() / 2));
        const int landed = FBox->cursorPosition();
        const auto distance = [&](int position) {
            return std::abs(qt.Line.cursorToX(position) - (x - qt.Left));
        };
        for (const int other :
             {qt.Layout.previousCursorPosition(landed), qt.Layout.nextCursorPosition(landed)})
            QVERIFY2(distance(landed) <= distance(other),
                     qPrintable(QString("a click at %1 lands at %2, %3 pixels away, not at %4")
                                    .arg(x)
                                    .arg(landed)
                                    .arg(distance(landed))
                                    .arg(other)));
    }
    // A screen reader reads characters, words, sentences and lines of the box as of Qt's line
    // edit, wherever it reads in a text of any length.
    void ScreenReaderReadsAsFromQLineEdit_data() {
        AddColumns();
        for (const char* kind : {"words", "plain", "mixed"}) {
            for (int length : {300, 10000})
                QTest::addRow("%s of %d", kind, length) << QString(kind) << length;
        }
    }
    void ScreenReaderReadsAsFromQLineEdit() {
        QFETCH(QString, kind);
        QFETCH(int, length);
        const QString text = MakeText(kind, length);
        using TReading = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType,
                                                               int*, int*) const;
        const struct {
            const char* Name;
            TReading Reading;
        } readings[] = {{"before", &QAccessibleTextInterface::textBeforeOffset},
                        {"at", &QAccessibleTextInterface::textAtOffset},
                        {"after", &QAccessibleTextInterface::textAfterOffset}};
        QList<QAccessibleTextInterface*> interfaces;
        for (QLineEdit* box : {static_cast<QLineEdit*>(FBox), FReference}) {
            box->setText(text);
            interfaces << QAccessible::queryAccessibleInterface(box)->textInterface();
        }
        for (const QAccessible::TextBoundaryType type :
             {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
              QAccessible::LineBoundary, QAccessible::ParagraphBoundary}) {
            for (const int offset : {0, 17, length / 2, length - 1, length}) {
                for (const auto& reading : readings) {
                    // Qt's line edit never answers for the word or sentence at the very end.
                    if (offset == length && reading.Reading == readings[1].Reading &&
                        (type == QAccessible::WordBoundary ||
                         type == QAccessible::SentenceBoundary))
                        continue;
                    QList<std::tuple<QString, int, int>> read;
                    for (QAccessibleTextInterface* interface : interfaces) {
                        int start = -1;
                        int end = -1;
                        const QString part =
                            (interface->*reading.Reading)(offset, type, &start, &end);
                        read.append({part.left(30), start, end});
                    }
                    QVERIFY2(read[0] == read[1],
                             qPrintable(QString("%1 offset %2, boundary %3: box %4-%5, "
                                                "QLineEdit %6-%7")
                                            .arg(reading.Name)
                                            .arg(offset)
                                            .arg(type)
                                            .arg(std::get<1>(read[0]))
                                            .arg(std::get<2>(read[0]))
                                            .arg(std::get<1>(read[1]))
                                            .arg(std::get<2>(read[1]))));
                }
            }
        }
    }
    // The context menu offers Qt's commands, enabled as Qt enables them.
    void MenuIsQLineEdits_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("all");
        for (int length : {300, 5000}) {
            QTest::addRow("%d characters, a few selected", length) << length << false;
            QTest::addRow("%d characters, all selected", length) << length << true;
        }
    }
    void MenuIsQLineEdits() {
        QFETCH(int, length);
        QFETCH(bool, all);
        QList<QStringList> menus;
        for (QLineEdit* box : {FReference, static_cast<QLineEdit*>(FBox)}) {
            box->setText(MakeText("words", length));
            box->setFocus();
            box->setSelection(0, all ? length : 3);
            QMenu* menu = nullptr;
            if (box == FReference) {
                menu = box->createStandardContextMenu();
            } else {
                QContextMenuEvent click(QContextMenuEvent::Keyboard, {5, 5},
                                        box->mapToGlobal(QPoint(5, 5)));
                QApplication::sendEvent(box, &click);
                menu = box->findChild<QMenu*>();
            }
            QVERIFY(menu);
            QStringList& items = menus.emplace_back();
            for (const QAction* action : menu->actions()) {
                const QString keys = action->shortcut().toString(QKeySequence::NativeText);
                items << QString("%1 %2 %3")
                             .arg(action->text().section(u'\t', 0, 0),
                                  keys.isEmpty() ? action->text().section(u'\t', 1) : keys,
                                  action->isEnabled() ? "on" : "off");
            }
            delete menu;
        }
        QCOMPARE(menus[1], menus[0]);
    }
};

QTEST_MAIN(TestEditDifferential)
#include "TestEditDifferential.moc"
