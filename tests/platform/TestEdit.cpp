#include "PlainForm.h"
#include "platform/Application.h"
#include "platform/qt/CaretBlink.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <optional>
#include <utility>
#ifdef SUMAREL_SCREEN_READER
#include "ListenAsScreenReader.h"
#endif

namespace {

// The form that holds the boxes under test.
using TBoxForm = TPlainForm<300>;
TBoxForm* Form = nullptr;

// Texts long enough for the box to draw them itself, and their short twins that Qt draws.
const QString Opening = "12 345 6789 ";
const QString LongText = Opening + QString(5000, u'8');
const QString ShortText = Opening + QString(100, u'8');

// The rows of the accessibility tests: a text and a word near its end, out of sight until the box
// scrolls.
void AddAccessibleRows() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::newRow("a short text") << ShortText + " 4321 0"
                                  << "4321";
    QTest::newRow("a long text") << LongText + " 4321 0"
                                 << "4321";
    QTest::newRow("a long run of combining accents")
        << "a" + QString(5000, QChar(0x0301)) + " 4321 0"
        << "4321";
}

// The text changes that reach a screen reader, as (position, removed, inserted).
QList<std::tuple<int, QString, QString>> TextChanges;

void NoteTextChange(QAccessibleEvent* event) {
    if (event->type() == QAccessible::TextUpdated) {
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        TextChanges.append(
            {update->changePosition(), update->textRemoved(), update->textInserted()});
    } else if (event->type() == QAccessible::TextInserted) {
        const auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
        TextChanges.append({insert->changePosition(), {}, insert->textInserted()});
    } else if (event->type() == QAccessible::TextRemoved) {
        const auto* remove = static_cast<QAccessibleTextRemoveEvent*>(event);
        TextChanges.append({remove->changePosition(), remove->textRemoved(), {}});
    }
}

enum TMouse { Click, ShiftClick, DoubleClick, Drag };
enum TInput { Key, MouseButton, Focus };

QTimer* CaretBlinkTimer() {
    return QCoreApplication::instance()->findChild<QTimer*>("CaretBlinkTimeout");
}

int FlashTime() {
    return QGuiApplication::styleHints()->cursorFlashTime();
}

// How often a widget is painted while the program waits.
int PaintsWhileWaiting(QWidget* widget, int milliseconds) {
    struct TCounter : QObject {
        int Paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            Paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    widget->installEventFilter(&counter);
    QTest::qWait(milliseconds);
    widget->removeEventFilter(&counter);
    return counter.Paints;
}

void Press(TEdit* box, TMouse mouse, int from, int to) {
    switch (mouse) {
    case Click:
        QTest::mouseClick(box, Qt::LeftButton, {}, {from, box->height() / 2});
        break;
    case ShiftClick:
        QTest::mouseClick(box, Qt::LeftButton, {}, {from, box->height() / 2});
        QTest::mouseClick(box, Qt::LeftButton, Qt::ShiftModifier, {to, box->height() / 2});
        break;
    case DoubleClick:
        QTest::mouseDClick(box, Qt::LeftButton, {}, {from, box->height() / 2});
        break;
    case Drag:
        QTest::mousePress(box, Qt::LeftButton, {}, {from, box->height() / 2});
        QTest::mouseMove(box, {to, box->height() / 2});
        QTest::mouseRelease(box, Qt::LeftButton, {}, {to, box->height() / 2});
        break;
    }
}

} // namespace

// The edit box: a text of any length is shown and edited around the cursor, the same way
// whether Qt draws it or, for a long text, the box itself.
class TestEdit : public QObject {
    Q_OBJECT

private:
    std::optional<TApplication> FApplication;

    TEdit* NewBox(const QString& text, int top) {
        auto* box = new TEdit(Form->Client(), "Box", {10, top, 60, 24});
        box->SetColor(clWindowFrame);
        box->setText(text);
        box->setCursorPosition(0);
        box->show();
        return box;
    }

private slots:
    void init() { QVERIFY(TBoxForm::ShowIn(FApplication, Form)); }
    void cleanup() {
        if (QTimer* timer = CaretBlinkTimer())
            timer->setInterval(CaretBlinkTimeout);
        FApplication.reset();
    }

    void LongTextLooksLikeShortText() {
        TEdit* shortBox = NewBox(ShortText, 10);
        TEdit* longBox = NewBox(LongText, 40);
        QCOMPARE(longBox->grab().toImage(), shortBox->grab().toImage());

        // Focused in turn: the selection and the cursor look the same too.
        QList<QImage> focused;
        for (TEdit* box : {shortBox, longBox}) {
            box->setFocus();
            box->setSelection(3, 4);
            focused << box->grab().toImage();
        }
        QCOMPARE(focused[1], focused[0]);
    }

    void LongTextShowsThePartAtTheCursor() {
        TEdit* first = NewBox(LongText + "1234", 10);
        TEdit* second = NewBox(LongText + "5678", 40);
        QCOMPARE(first->grab().toImage(), second->grab().toImage());
        for (TEdit* box : {first, second})
            box->end(false);
        QVERIFY(first->grab().toImage() != second->grab().toImage());
        for (TEdit* box : {first, second})
            box->home(false);
        QCOMPARE(first->grab().toImage(), second->grab().toImage());
    }

    void MouseMeetsTheShownText_data() {
        QTest::addColumn<TMouse>("mouse");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("a click puts the cursor at the character clicked") << Click << 30 << 0;
        QTest::newRow("a shift-click selects from the cursor") << ShiftClick << 12 << 40;
        QTest::newRow("a double click selects the word") << DoubleClick << 30 << 0;
        QTest::newRow("a drag selects what it passes") << Drag << 45 << 20;
    }
    void MouseMeetsTheShownText() {
        QFETCH(TMouse, mouse);
        QFETCH(int, from);
        QFETCH(int, to);
        TEdit* shortBox = NewBox(ShortText, 10);
        TEdit* longBox = NewBox(LongText, 40);
        // Each is read before the other takes the focus, which clears a selection.
        QList<std::pair<int, QString>> results;
        for (TEdit* box : {shortBox, longBox}) {
            Press(box, mouse, from, to);
            results.append({box->cursorPosition(), box->selectedText()});
        }
        QCOMPARE(results[1], results[0]);
    }

    void CursorBlinksUntilAPause() {
        TEdit* box = NewBox("12", 10);
        box->setFocus();
        QVERIFY(box->hasFocus());
        QTimer* timer = CaretBlinkTimer();
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->intervalAsDuration(), CaretBlinkTimeout);
        const int flashTime = FlashTime();
        QVERIFY(flashTime >= 2);
        QVERIFY(PaintsWhileWaiting(box, flashTime) > 0);

        timer->setInterval(50); // a shorter pause, to spare the test ten seconds
        QTRY_COMPARE(FlashTime(), 0);
        QCOMPARE(PaintsWhileWaiting(box, flashTime), 0);
    }

    void InputInABoxResumesTheBlinking_data() {
        QTest::addColumn<TInput>("input");
        QTest::newRow("a key") << Key;
        QTest::newRow("a mouse button") << MouseButton;
        QTest::newRow("the focus coming back") << Focus;
    }
    void InputInABoxResumesTheBlinking() {
        QFETCH(TInput, input);
        TEdit* box = NewBox("12", 10);
        TEdit* other = NewBox("34", 40);
        box->setFocus();
        const int flashTime = FlashTime();
        CaretBlinkTimer()->setInterval(50);
        QTRY_COMPARE(FlashTime(), 0);

        if (input == Key)
            QTest::keyClick(box, Qt::Key_Left);
        else if (input == MouseButton)
            QTest::mouseClick(box, Qt::LeftButton);
        else
            QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(FlashTime(), flashTime);
        QCOMPARE(QApplication::focusWidget(), input == Focus ? other : box);
    }

    void LongTextsCursorStaysOn() {
        TEdit* box = NewBox(LongText, 10);
        box->setFocus();
        QCOMPARE(FlashTime(), 0);
        QCoreApplication::processEvents(); // the repaint for the focus
        QCOMPARE(PaintsWhileWaiting(box, 1000), 0);
    }

    // Keys edit and move the same way in a long text, which the box handles itself, as in a short
    // one, which Qt handles.
    void KeysActOnLongTextAsOnShortText_data() {
        QTest::addColumn<QTestEventList>("keys");
        // Keys as QKeySequence names them, one blank between keys.
        const auto keys = [](const QString& names) {
            QTestEventList events;
            for (const QString& name : names.split(u' ')) {
                const QKeyCombination key = QKeySequence(name)[0];
                events.addKeyClick(key.key(), key.keyboardModifiers());
            }
            return events;
        };
        QTest::newRow("arrows move by characters") << keys("Right Right Right Left");
        QTest::newRow("shifted arrows select") << keys("Right Shift+Right Shift+Right");
        QTest::newRow("an arrow ends a selection") << keys("Shift+Right Shift+Right Left");
        QTest::newRow("control arrows move by words")
            << keys("Ctrl+Right Ctrl+Right Right Ctrl+Left");
        QTest::newRow("backspace and delete take one character")
            << keys("Right Right Backspace Del");
        QTest::newRow("typing replaces the selection") << keys("Shift+Right Shift+Right X");
        QTest::newRow("delete takes the selection") << keys("Shift+Right Shift+Right Del");
        QTest::newRow("control delete takes a word") << keys("Ctrl+Del Right");
        QTest::newRow("cut and paste move text")
            << keys("Shift+Right Shift+Right Ctrl+X Ctrl+Right Ctrl+V");
        QTest::newRow("undo and redo") << keys("Shift+Right X Ctrl+Z Ctrl+Z Ctrl+Shift+Z");
        QTest::newRow("end goes past the end of the opening") << keys("End Ctrl+Left Shift+Home");
    }
    void KeysActOnLongTextAsOnShortText() {
        QFETCH(QTestEventList, keys);
        QList<QStringList> results;
        for (const QString& text : {ShortText, LongText}) {
            TEdit* box = NewBox(text, 10);
            box->setFocus();
            box->home(false);
            keys.simulate(box);
            // What lies past the opening differs only in length.
            const qsizetype tail = box->text().size() - text.size() + Opening.size();
            results.append({box->text().left(tail), box->text().mid(tail).remove(u'8'),
                            QString::number(std::min<qsizetype>(box->cursorPosition(), tail)),
                            box->selectedText().left(tail)});
            delete box;
        }
        QCOMPARE(results[1], results[0]);
    }

    // The context menu copies from and pastes into a long text, which Qt's own menu cannot.
    void MenuCopiesAndPastesLongText() {
        TEdit* box = NewBox(LongText, 10);
        box->setFocus();
        box->setSelection(3, 3);
        const auto command = [box](QKeySequence::StandardKey keys) {
            QContextMenuEvent click(QContextMenuEvent::Keyboard, {5, 5},
                                    box->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(box, &click);
            auto* menu = box->findChild<QMenu*>();
            QVERIFY(menu);
            for (QAction* action : menu->actions()) {
                if (action->shortcut() == QKeySequence(keys))
                    action->trigger();
            }
            menu->close();
            QTRY_VERIFY(!box->findChild<QMenu*>());
        };
        command(QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), "345");
        box->end(false);
        command(QKeySequence::Paste);
        QCOMPARE(box->text(), LongText + "345");
    }

    // A paste undoes as one step, however long; a text the program sets cannot be undone.
    void PasteIsOneUndoStep_data() {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("a few digits") << QString("345");
        QTest::newRow("a long text") << QString(3 * 4096, u'7');
        QTest::newRow("a long run of combining accents") << QString(3 * 4096, QChar(0x0301));
    }
    void PasteIsOneUndoStep() {
        QFETCH(QString, pasted);
        TEdit* box = NewBox("12", 10);
        box->setFocus();
        box->end(false);
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), "12" + pasted);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), "12");
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(box->text(), "12" + pasted);
        QCOMPARE(box->cursorPosition(), box->text().size());

        box->setText("0");
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), "0");
    }

    // After a redo the box holds no selection the user never made, so the next key types at the
    // cursor, however long the text: Qt marks a removal made from a selection's start with a
    // selection that is none.
    void RedoSelectsNothingUnasked_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("a short text") << QString();
        QTest::newRow("a long text") << LongText;
    }
    void RedoSelectsNothingUnasked() {
        QFETCH(QString, text);
        TEdit* box = NewBox(text, 10);
        box->setFocus();
        box->end(false);
        QTest::keyClicks(box, "125");
        const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
            {Qt::Key_End, {}},
            {Qt::Key_Left, Qt::ShiftModifier},
            {Qt::Key_Delete, {}},
            {Qt::Key_Z, Qt::ControlModifier},
            {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}};
        for (const auto& [key, modifiers] : keys)
            QTest::keyClick(box, key, modifiers);
        QCOMPARE(box->text(), text + "12");
        QCOMPARE(box->selectedText(), QString());
        QTest::keyClicks(box, "7");
        QCOMPARE(box->text(), text + "127");
    }

    // Keys change a long text where it lies, once the box has a copy of its own: a copy of a
    // text of megabytes for each key costs tens of milliseconds in fresh memory.
    void KeysChangeALongTextInPlace() {
        TEdit* box = NewBox(LongText, 10);
        box->setFocus();
        box->end(false);
        QTest::keyClick(box, Qt::Key_5);
        const QChar* characters = box->text().constData();
        const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
            {Qt::Key_6, {}},
            {Qt::Key_Backspace, {}},
            {Qt::Key_Home, {}},
            {Qt::Key_7, {}},
            {Qt::Key_Delete, {}},
            {Qt::Key_Z, Qt::ControlModifier},
            {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}};
        for (const auto& [key, modifiers] : keys) {
            QTest::keyClick(box, key, modifiers);
            QCOMPARE(box->text().constData(), characters);
        }
        QCOMPARE(box->text(), "7" + LongText.mid(1) + "5");
    }

    // A long text cut down to a short one keeps no room of the long one's size.
    void ALongTextCutShortLetsGoOfItsRoom() {
        TEdit* box = NewBox(LongText, 10);
        box->setFocus();
        box->end(false);
        QTest::keyClick(box, Qt::Key_5);
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_Right);
        QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(box, Qt::Key_X);
        QCOMPARE(box->text(), "1x");
        QCOMPARE_LT(box->text().capacity(), LongText.size() / 4);
    }

    // A text the program sets takes the place of the box's own: nothing holds on to the text
    // it replaced, megabytes as that may be.
    void AProgramsTextLetsGoOfTheOldOne() {
        TEdit* box = NewBox(LongText, 10);
        box->setFocus();
        box->end(false);
        QTest::keyClick(box, Qt::Key_5);
        const QString replaced = box->text();
        box->SetText("0");
        QVERIFY2(replaced.isDetached(), "the box still holds the text it replaced");
    }

    // However many combining marks follow one another, a step of the cursor passes a bounded
    // number: a cluster of a short text's length at most.
    void CursorStepsOverCombiningMarksBoundedly() {
        TEdit* box = NewBox("a" + QString(20 * 4096, QChar(0x0301)), 10);
        box->setFocus();
        box->home(false);
        QTest::keyClick(box, Qt::Key_Right);
        QVERIFY(box->cursorPosition() > 1);
        QVERIFY(box->cursorPosition() <= 4096 + 1);
        QTest::keyClick(box, Qt::Key_Left);
        QCOMPARE(box->cursorPosition(), 0);
    }

    // A screen reader reads and moves in a box of any length as in a short one: the text is never
    // hidden as a password's would be.
    void ScreenReaderReadsTheWholeText_data() { AddAccessibleRows(); }
    void ScreenReaderReadsTheWholeText() {
        QFETCH(QString, text);
        QFETCH(QString, word);
        TEdit* box = NewBox(text, 10);
        box->SetAccessibleName("Celkem");
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QCOMPARE(accessible->text(QAccessible::Name), "Celkem");
        QCOMPARE(accessible->text(QAccessible::Value), text);
        QVERIFY(!accessible->state().passwordEdit);
        QVERIFY(accessible->state().editable);
        QVERIFY(accessible->state().selectableText);
        QAccessibleTextInterface* reading = accessible->textInterface();
        QVERIFY(reading);
        QCOMPARE(reading->characterCount(), text.size());
        QCOMPARE(reading->text(0, static_cast<int>(text.size())), text);

        const int at = static_cast<int>(text.indexOf(word));
        int start = -1;
        int end = -1;
        QCOMPARE(reading->textAtOffset(at + 1, QAccessible::WordBoundary, &start, &end), word);
        QCOMPARE(std::pair(start, end), std::pair(at, at + static_cast<int>(word.size())));
        QCOMPARE(reading->textAtOffset(at, QAccessible::LineBoundary, &start, &end), text);
        // At the end, after the last word, there is none; Qt's own reading would never return.
        QCOMPARE(reading->textAtOffset(-1, QAccessible::WordBoundary, &start, &end), QString());

        reading->setCursorPosition(at);
        QCOMPARE(box->cursorPosition(), at);
        QCOMPARE(reading->cursorPosition(), at);
        reading->setSelection(0, at, at + 2);
        QCOMPARE(box->selectedText(), word.left(2));
        QCOMPARE(reading->selectionCount(), 1);
        reading->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(at, at + 2));
        reading->removeSelection(0);
        QCOMPARE(reading->selectionCount(), 0);
    }

    // The place of a character on screen, and the character at a place, as the box shows them
    // after it scrolled to the cursor.
    void ScreenReaderFindsTheCharacterAtTheCursor_data() { AddAccessibleRows(); }
    void ScreenReaderFindsTheCharacterAtTheCursor() {
        QFETCH(QString, text);
        QFETCH(QString, word);
        TEdit* box = NewBox(text, 10);
        box->setFocus();
        const int at = static_cast<int>(text.indexOf(word)) + 1;
        box->setCursorPosition(at);
        box->repaint();
        QAccessibleTextInterface* reading =
            QAccessible::queryAccessibleInterface(box)->textInterface();
        const QRect character = reading->characterRect(at);
        QVERIFY(!character.isEmpty());
        QVERIFY2(QRect(box->mapToGlobal(QPoint()), box->size()).contains(character),
                 qPrintable(QString("%1,%2 %3x%4")
                                .arg(character.x())
                                .arg(character.y())
                                .arg(character.width())
                                .arg(character.height())));
        QCOMPARE(reading->offsetAtPoint({character.left() + 1, character.center().y()}), at);
        box->home(false);
        box->repaint();
        QVERIFY(reading->characterRect(static_cast<int>(text.size()) - 1).isEmpty());
    }

    // A long text, which the box draws, and a short one, which Qt draws, place their characters
    // alike.
    void ScreenReaderFindsCharactersOfLongAndShortTextAlike() {
        QList<QList<QRect>> places;
        for (const QString& text : {ShortText, LongText}) {
            TEdit* box = NewBox(text, 10);
            box->setCursorPosition(2);
            box->repaint();
            QAccessibleTextInterface* reading =
                QAccessible::queryAccessibleInterface(box)->textInterface();
            QList<QRect>& boxPlaces = places.emplace_back();
            for (int offset : {0, 2, 4})
                boxPlaces << reading->characterRect(offset).translated(-box->mapToGlobal(QPoint()));
        }
        QVERIFY(!places[0].contains(QRect()));
        QCOMPARE(places[1], places[0]);
    }

    // Edits by a screen reader go the box's way: each is one undo step, however long the text.
    void ScreenReaderEditsAreOneUndoStep_data() { AddAccessibleRows(); }
    void ScreenReaderEditsAreOneUndoStep() {
        QFETCH(QString, text);
        TEdit* box = NewBox("12", 10);
        box->setFocus();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        QAccessibleEditableTextInterface* editing = accessible->editableTextInterface();
        QVERIFY(editing);
        accessible->setText(QAccessible::Value, text);
        QCOMPARE(box->text(), text);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), "12");
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(box->text(), text);

        editing->insertText(1, "7");
        QCOMPARE(box->text(), text.left(1) + "7" + text.mid(1));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), text);
        editing->replaceText(0, 1, "65");
        QCOMPARE(box->text(), "65" + text.mid(1));
        editing->deleteText(0, 2);
        QCOMPARE(box->text(), text.mid(1));
    }

    // An edit by a screen reader or a dictation tool that ends at the text's end is a step of its
    // own, as a paste is: typing that follows undoes without it.
    void ScreenReaderEditAtTheEndIsAStepOfItsOwn_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("dictated");
        for (const QString& text : {ShortText, LongText}) {
            const char* length = text == ShortText ? "short" : "long";
            QTest::addRow("a new text, %s", length) << QString("12") << "set" << text;
            QTest::addRow("an insertion at the end, %s", length) << text << "insert" << text + "34";
            QTest::addRow("a deletion at the end, %s", length) << text + "34"
                                                               << "delete" << text;
        }
    }
    void ScreenReaderEditAtTheEndIsAStepOfItsOwn() {
        QFETCH(QString, before);
        QFETCH(QString, edit);
        QFETCH(QString, dictated);
        TEdit* box = NewBox(before, 10);
        box->setFocus();
        box->end(false);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        const auto end = static_cast<int>(before.size());
        if (edit == "set")
            accessible->setText(QAccessible::Value, dictated);
        else if (edit == "insert")
            accessible->editableTextInterface()->insertText(end, "34");
        else
            accessible->editableTextInterface()->deleteText(end - 2, end);
        QCOMPARE(box->text(), dictated);
        QTest::keyClicks(box, "x");
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), dictated);
        QCOMPARE(box->selectedText(), QString());
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), before);
    }

    // A paste into a long text reaches a screen reader as the text pasted, and nothing more.
    void ScreenReaderHearsOfAPasteIntoALongText() {
#ifndef SUMAREL_SCREEN_READER
        QSKIP("Qt's private headers are not installed");
#else
        TEdit* box = NewBox(LongText, 10);
        box->setFocus();
        box->end(false);
        QGuiApplication::clipboard()->setText("4321");
        TextChanges.clear();
        QVERIFY(ListenAsScreenReader(
            &NoteTextChange, [&] { QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); }));
        QCOMPARE(box->text(), LongText + "4321");
        // Only what changed: a reader sent the whole text again would read it all again.
        const QList<std::tuple<int, QString, QString>> pasted = {
            {static_cast<int>(LongText.size()), {}, "4321"}};
        QCOMPARE(TextChanges, pasted);
#endif
    }

    // An edit of one box while another box stores its own, as from a handler of its text's
    // change: each box's reports reach a screen reader, the change alone, and nothing of Qt's.
    void AnEditInsideAnotherBoxsEditIsHeard() {
        TEdit* first = NewBox("12", 10);
        TEdit* second = NewBox(LongText, 40);
        connect(first, &QLineEdit::textChanged, second, [second] {
            QAccessible::queryAccessibleInterface(second)->editableTextInterface()->insertText(0,
                                                                                               "7");
        });
        first->setFocus();
        first->end(false);
        TextChanges.clear();
        const auto type = [first] { QTest::keyClick(first, Qt::Key_3); };
#ifdef SUMAREL_SCREEN_READER
        QVERIFY(ListenAsScreenReader(&NoteTextChange, type));
        const QList<std::tuple<int, QString, QString>> heard = {{0, {}, "7"}, { 2, {}, "3" }};
        QCOMPARE(TextChanges, heard);
#else
        type();
#endif
        QCOMPARE(first->text(), "123");
        QCOMPARE(second->text(), "7" + LongText);
        QTest::keyClick(first, Qt::Key_4);
        QCOMPARE(second->text(), "77" + LongText);
    }

    void SelectAllSelectsTheWholeText() {
        TEdit* box = NewBox(LongText, 10);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(box->selectedText(), LongText);
        QCOMPARE(box->cursorPosition(), LongText.size());
    }
};

QTEST_MAIN(TestEdit)
#include "TestEdit.moc"
