/*
 * Drives an application object, its forms and its error boxes through Qt's test runner. A new
 * application is made before each test, with First shown and one button on it, and is destroyed
 * afterwards together with its forms. Tests of errors put a throwing handler on that button, click
 * it under CatchModal and examine the modal box that comes up. The forms are kept in globals that
 * CreateForm fills, which lets a test see them turn null when the application goes. The functions
 * that deal only in text or rectangles are checked from data tables in the same fixture.
 */
#include "DataRow.h"
#include "Deadline.h"
#include "Exception.h"
#include "ModalCatcher.h"
#include "ProgramFixture.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/ErrorBox.h"
#include "platform/qt/Graphics.h"
#include "platform/qt/MessageText.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QGroupBox>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>
#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#endif
#include <memory>
#include <optional>
#include <stdexcept>

using TThrow = std::function<void()>;
// A test data column needs a type declared to Qt's metatypes; this lets HandlerExceptions_data
// keep functions in its raise column.
Q_DECLARE_METATYPE(TThrow)

namespace {

// Built on demand: the system colours are set while the platform's globals are initialised, after
// this file's own globals may have been.
TFormDesign PlainDesign() {
    return {"Plain", "Plain", {100, 100, 300, 200}, {13, false, clWhite}, clWindowFrame};
}

// Has a constructor without arguments because CreateForm is handed nothing but the pointer to
// fill.
class TPlainForm : public TForm {
public:
    TPlainForm()
        : TForm(PlainDesign()) {}
};

// A form whose layout cannot be read.
class TBrokenForm : public TForm {
public:
    // TForm is complete when the body throws, so its destructor runs, and the exception leaves
    // through CreateForm before the caller's pointer can receive a finished form.
    TBrokenForm()
        : TForm(PlainDesign()) {
        throw EConvertError("broken layout");
    }
};

// Lets HandlerExceptions check that the silent case covers classes derived from EAbort and not
// just EAbort itself.
class EQuiet : public EAbort {
public:
    using EAbort::EAbort;
};

// The message of an error box as a screen reader finds it: the one text among the alert's parts.
QAccessibleInterface* AccessibleMessage(QAccessibleInterface* box) {
    // Children are tried in order and the first with the StaticText role is taken, so the
    // message's place among the buttons and icon does not matter.
    for (int i = 0; i < box->childCount(); ++i)
        if (QAccessibleInterface* child = box->child(i); child->role() == QAccessible::StaticText)
            return child;
    return nullptr;
}

#if __has_include(<xcb/xcb.h>)
// Needs the xcb platform: on another one nativeInterface returns null, so the platform's name has
// to be checked before any of these helpers is called.
xcb_connection_t* X11Connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The 0 for only_if_exists makes the server create an atom for a name it has not met, so a missing
// atom means that the request failed.
xcb_atom_t Atom(const char* name) {
    xcb_connection_t* connection = X11Connection();
    // The reply is allocated with malloc and belongs to the caller, hence free as the deleter.
    // With no place given for an error, a failure shows only as a null reply.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A window's property of 32-bit values, such as atoms or windows, as the desktop reads it.
QList<quint32> Property(const QWidget& window, const char* name, xcb_atom_t type) {
    xcb_connection_t* connection = X11Connection();
    // Offset 0 and length 64 count units of 32 bits, so at most 64 values are read; the 0 after
    // the connection keeps the property from being deleted by the read.
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0,
                                                static_cast<xcb_window_t>(window.winId()),
                                                Atom(name), type, 0, 64),
                               nullptr),
        &std::free);
    if (!reply)
        return {};
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: two atoms arrive as 8 bytes and make a list of 2. A property that is
    // absent or of another type has length 0 and gives an empty list. The values are copied before
    // the reply is freed.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// What the window manager and the taskbar read of a window that belongs to the main window.
void VerifyBelongsToMainWindow(const QWidget& window, const QWidget& main) {
    // The whole list is compared, so the property must name exactly one owner. A failed check
    // returns from this helper only: the test is marked as failed, but its caller goes on.
    QCOMPARE(Property(window, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW),
             QList<quint32>{static_cast<quint32>(main.winId())});
    // The state is a set that the window manager may add to, so only the presence of this atom is
    // checked.
    QVERIFY(Property(window, "_NET_WM_STATE", XCB_ATOM_ATOM)
                .contains(Atom("_NET_WM_STATE_SKIP_TASKBAR")));
}
#endif

// The application owns the forms, not these pointers. Ending it destroys the forms, and the tests
// check that First and Third are then null. A test that uses Second or Third has to create it
// first.
TPlainForm* First = nullptr;
TPlainForm* Second = nullptr;
TPlainForm* Third = nullptr;

} // namespace

// The application object's life, its message loop and the one channel by which errors reach the
// user.
class TestApplication : public QObject {
    Q_OBJECT

private:
    // Optional, so that a test can end the application early or put another in its place, as
    // StartupFailureEndsWithCode1 and ShowCommand do.
    std::optional<TApplication> FApplication;
    // Usable only while the First made by init lives; the tests that replace that form leave the
    // button alone.
    TButton* FButton = nullptr;

private slots:
    // Qt Test calls this before each row of a data table too, so no row sees the state left by the
    // one before.
    void init() {
        FApplication.emplace();
        Application->Initialize();
        Application->Title = "Sumarel";
        Application->CreateForm(First);
        // Made before the form is shown, so that it appears with the form; a child added to a
        // visible widget stays hidden until it is shown itself.
        FButton = new TButton(First->Client(), "Button", "Go", {10, 10, 80, 25});
        First->Show();
        // When this fails, Qt Test does not run the test function, so the tests of focus and
        // activation can rely on an active First.
        QVERIFY(QTest::qWaitForWindowActive(First));
    }
    // Does no harm after a test that has already reset the application, as resetting an empty
    // optional does nothing.
    void cleanup() { FApplication.reset(); }

    // The last byte decides: one greater than '.' (0x2E) gets a full stop, others are left alone.
    // So '/' (0x2F) gets one, while '-' (0x2D) and ')' (0x29) do not.
    void FullStop_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("a letter gets a full stop") << QByteArray("abc") << QByteArray("abc.");
        QTest::newRow("a digit gets a full stop") << QByteArray("12") << QByteArray("12.");
        QTest::newRow("'/', just above '.', gets one") << QByteArray("a/") << QByteArray("a/.");
        // The last byte here is 0xA9. Taken as a signed char it would be negative and count as
        // lower than '.', so this row holds the comparison to unsigned values.
        QTest::newRow("a byte above 0x7F counts as greater")
            << QByteArray("m\xc3\xa9") << QByteArray("m\xc3\xa9.");
        QTest::newRow("a full stop is kept") << QByteArray("abc.") << QByteArray("abc.");
        QTest::newRow("a closing parenthesis is lower") << QByteArray("abc)") << QByteArray("abc)");
        QTest::newRow("'-', just below '.', is lower") << QByteArray("a-") << QByteArray("a-");
        QTest::newRow("a trailing blank is lower") << QByteArray("abc ") << QByteArray("abc ");
        QTest::newRow("a control character is lower") << QByteArray("a\n") << QByteArray("a\n");
        QTest::newRow("an empty message stays empty") << QByteArray() << QByteArray();
    }
    // The message enters as bytes through the exception and is turned back into UTF-8 for the
    // comparison, so a character damaged on the way would show as well as a wrong ending.
    void FullStop() {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, shown);
        const Exception error(message.toStdString());
        QCOMPARE(DialogText(TErrorMessage(error)).toUtf8(), shown);
    }

    // The boxes' texts reach the sheet as Qt would encode them, lone surrogates included.
    void TextsEncodeAsQtEncodesThem_data() {
        QTest::addColumn<QString>("text");
        const auto units = [](std::initializer_list<char16_t> list) {
            return QString(reinterpret_cast<const QChar*>(std::data(list)),
                           static_cast<qsizetype>(list.size()));
        };
        QTest::newRow("one to three bytes") << QString("1a\u00E9\u0800\u20AC\uFFFF");
        QTest::newRow("a pair is four bytes") << QString("\U0001F600\U0010FFFF");
        QTest::newRow("a NUL is kept") << units({u'a', 0, u'b'});
        QTest::newRow("a lone high surrogate at the end") << units({u'a', 0xD800});
        QTest::newRow("a high surrogate before a letter") << units({0xD800, u'b'});
        QTest::newRow("a lone low surrogate") << units({u'a', 0xDC00, u'b'});
        QTest::newRow("a low surrogate before a high one") << units({0xDC00, 0xD800});
        QTest::newRow("two high surrogates before a low one") << units({0xD800, 0xD800, 0xDC00});
        QTest::newRow("an empty text") << QString();
        // The fixed seed gives the same text in every run, so a failure can be repeated.
        QRandomGenerator random(10);
        QString mixed;
        for (int i = 0; i < 20000; ++i) {
            // The ranges give characters of one, two and three bytes, then high and low
            // surrogates. With each range drawn one time in five, a high surrogate meets a low one
            // at about one place in 25, some 800 valid pairs among many lone halves.
            const char16_t ranges[][2] = {
                {0x20, 0x7F}, {0x80, 0x7FF}, {0x800, 0xFFFF}, {0xD800, 0xDBFF}, {0xDC00, 0xDFFF}};
            const auto* range = ranges[random.bounded(5)];
            // The upper limit of bounded is exclusive, hence the + 1: the first range yields 0x20
            // up to and including 0x7F.
            mixed += QChar(static_cast<char16_t>(random.bounded(range[0], range[1] + 1)));
        }
        QTest::newRow("random units of every kind") << mixed;
    }
    // Qt's own conversion is the reference, so the rows carry no expected bytes.
    void TextsEncodeAsQtEncodesThem() {
        QFETCH(QString, text);
        QCOMPARE(ToStdString(text), text.toStdString());
    }

    // Rows hold functions that throw, not exception objects: an object stored as a common base
    // would be sliced and lose the class that decides how it is handled.
    void HandlerExceptions_data() {
        QTest::addColumn<TThrow>("raise");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("text");
        QTest::newRow("EAbort is dropped silently")
            << TThrow([] { throw EAbort("quiet"); }) << false << QString();
        QTest::newRow("a descendant of EAbort is dropped too")
            << TThrow([] { throw EQuiet("quiet"); }) << false << QString();
        QTest::newRow("a conversion error shows its message with a full stop")
            << TThrow([] { throw EConvertError("'1:30' is not a valid integer value"); }) << true
            << "'1:30' is not a valid integer value.";
        QTest::newRow("a message ending in a full stop shows unchanged")
            << TThrow([] { throw ERangeError("Mimo rozsah."); }) << true << "Mimo rozsah.";
        QTest::newRow("a standard exception shows too")
            << TThrow([] { throw std::runtime_error("disk full"); }) << true << "disk full.";
        // An int carries no message, so the box falls back on a fixed text.
        QTest::newRow("anything else shows a general error")
            << TThrow([] { throw 42; }) << true << "Unknown error.";
    }
    void HandlerExceptions() {
        QFETCH(TThrow, raise);
        QFETCH(bool, dialog);
        QFETCH(QString, text);
        // The handler refers to a local of this function, so the button must be clicked before the
        // function returns.
        FButton->OnClick = [&](TObject*) { raise(); };

        const auto caught = CatchModal([&] { QTest::mouseClick(FButton, Qt::LeftButton); });
        // An empty result means that no modal box came up, which is what the EAbort rows expect;
        // they have nothing further to compare.
        QCOMPARE(caught.has_value(), dialog);
        if (!dialog)
            return;
        QCOMPARE(caught->Caption, "Sumarel");
        QCOMPARE(caught->Text, text);
        QVERIFY(caught->StopSign);
        QCOMPARE(caught->Buttons, QStringList{"OK"});
        QVERIFY(caught->ApplicationModal);
    }

    // The box belongs to the main form even when another form is active, so closing it could bring
    // First forward. The test requires that Second, active before the error, is active again.
    void ErrorDialogGivesTheActiveWindowBack() {
        Application->CreateForm(Second);
        Second->Show();
        QVERIFY(QTest::qWaitForWindowActive(Second));
        FButton->OnClick = [](TObject*) { throw EConvertError("bad"); };

        // The button is on First, but click() runs its handler without activating that form, so
        // Second is still the active window when the error is raised.
        QVERIFY(CatchModal([&] { FButton->click(); }));
        QVERIFY(QTest::qWaitForWindowActive(Second));
    }

    void LongMessageWrapsOnTheScreen() {
        // 1,048,576 letters without a blank: there is no word boundary to break at, so the text
        // stays on the screen only if lines can end inside a word.
        const std::string message(1 << 20, 'x');
        FButton->OnClick = [&](TObject*) { throw EConvertError(message + " end"); };

        const auto caught = CatchModal([&] { FButton->click(); });
        QVERIFY(caught);
        // The ending is part of the comparison, so a text cut short to make the box fit would fail
        // here.
        QCOMPARE(caught->Text, QString::fromStdString(message + " end."));
        QVERIFY2(caught->Screen.contains(caught->Frame), "the dialog leaves the screen");
    }

    // Lines end at the width or after MessageLineLimit characters, whichever comes first, however
    // narrow the characters are.
    void MessageLinesHoldBoundedText_data() {
        QTest::addColumn<QString>("piece");
        QTest::newRow("zero-width joiners") << QString(QChar(0x200D));
        QTest::newRow("combining accents alone") << QString(QChar(0x0301));
        QTest::newRow("letters with combining accents") << QString("e\u0301");
        QTest::newRow("wide ideographs") << QString("\u6F22");
        QTest::newRow("emoji beyond 16 bits") << QString("\U0001F600");
        QTest::newRow("narrow digits") << QString("1");
    }
    void MessageLinesHoldBoundedText() {
        QFETCH(QString, piece);
        // Sizes count UTF-16 units, so the rows get texts of equal length: 60,000 joiners, but
        // 30,000 emoji, which take two units each.
        const QString text = piece.repeated(60'000 / piece.size());
        TErrorBox box("Sumarel", text, {}, First);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const auto* message = box.findChild<QAbstractScrollArea*>();
        const QScrollBar* bar = message->verticalScrollBar();
        // The scroll range plus one visible height is the height of the whole text, and a single
        // step is one line. For example, a maximum of 1,800 with a viewport of 200 and a step of
        // 20 makes 100 lines.
        const int lines = (bar->maximum() + message->viewport()->height()) / bar->singleStep();

        // Only the first 1,000 units are measured and the result is scaled up, here by 60, which
        // is enough because the text repeats one piece.
        const qreal width =
            message->fontMetrics().horizontalAdvance(text.left(1'000)) * (text.size() / 1'000.0);
        // The fewest lines that the character limit allows: at 300 to a line, as
        // MessageLinesAsDrawn has it, 60,000 units need 200.
        const int byLength = static_cast<int>(std::ceil(text.size() / double(MessageLineLimit)));
        const int byWidth = static_cast<int>(std::ceil(width / message->viewport()->width()));
        // Fewer lines than either limit demands would mean that some line is too long or too wide.
        QVERIFY2(lines >= std::max(byLength, byWidth), qPrintable(QString::number(lines)));
        // Leaves room for lines that end early because a cluster or a wide character does not fit.
        // Zero-width text that needs 200 lines by length may take up to 401.
        QVERIFY2(lines <= 2 * std::max(byLength, byWidth) + 1, qPrintable(QString::number(lines)));
    }

    // Tab and Shift+Tab stay on OK, as in Qt's own message box; from OK, the keys that scroll a
    // text scroll a long message, and Left and Right stay on OK as they do there.
    void ErrorBoxKeepsTheFocusOnOk() {
        TErrorBox box("Sumarel", QString("x ").repeated(100'000), {}, First);
        QMessageBox plain(QMessageBox::Critical, "Sumarel", "short", QMessageBox::Ok, First);
        // Qt's own box goes through the same keys, so the expected behaviour is checked on the
        // model as well as on the copy.
        for (QWidget* dialog : {static_cast<QWidget*>(&box), static_cast<QWidget*>(&plain)}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            const auto* ok = dialog->findChild<QPushButton*>();
            // Focus may arrive a little after activation, so it is waited for. The checks after
            // the keys need no wait, as keyClick delivers its events before it returns.
            QTRY_COMPARE(QApplication::focusWidget(), ok);
            for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Left, Qt::Key_Right}) {
                QTest::keyClick(QApplication::focusWidget(), key);
                QCOMPARE(QApplication::focusWidget(), ok);
            }
            // The dialog is put away so that the next one can become active and take the focus.
            dialog->hide();
        }

        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        const auto* ok = box.findChild<QPushButton*>();
        QTRY_COMPARE(QApplication::focusWidget(), ok);
        const QScrollBar* bar = box.findChild<QAbstractScrollArea*>()->verticalScrollBar();
        // With a page or less to scroll, the positions expected below would run into the end of
        // the range.
        QVERIFY(bar->maximum() > bar->pageStep());
        const int line = bar->singleStep();
        const int page = bar->pageStep();
        // Each value is the position after that key and the ones before it, so the order matters.
        // With a line of 20 and a page of 200 the bar goes to 20, 220, 200 and 0, then to its
        // maximum and back to 0.
        const std::pair<Qt::Key, int> scrolls[] = {
            {Qt::Key_Down, line}, {Qt::Key_PageDown, line + page}, {Qt::Key_Up, page},
            {Qt::Key_PageUp, 0},  {Qt::Key_End, bar->maximum()},   {Qt::Key_Home, 0},
        };
        for (const auto& [key, value] : scrolls) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QCOMPARE(bar->value(), value);
            QCOMPARE(QApplication::focusWidget(), ok);
        }
    }

    // A line holds MessageLineLimit characters, not one fewer, and never half of a pair; each
    // line drawn isolates its own part of the quote, and nothing else.
    void MessageLinesAsDrawn_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("quoteEnd"); // the quote starts after the first character
        QTest::addColumn<QStringList>("lines");
        const QString full(300, u'1');
        const QString alef(1, QChar(0x05D0));
        const QString error = "' is not a valid integer value.";
        // U+2068 opens an isolate whose direction comes from its first strong character, and
        // U+2069 closes it. Both have to be on the same line for the isolation to end there.
        const auto isolated = [](const QString& part) { return "\u2068" + part + "\u2069"; };
        AddRow("300 characters are one line", full, 0, QStringList{full});
        AddRow("301 are two", full + "1", 0, QStringList{full, "1"});
        // 299 digits and a pair make 301 units. Filling the line to 300 would split the pair, so
        // the line ends one short.
        AddRow("a pair that would end past the cap starts the next line",
               full.left(299) + "\U0001F600", 0, QStringList{full.left(299), "\U0001F600"});
        // The opening quote mark takes one of the first 300 places, so the 700 letters divide into
        // 299, 300 and 101. The isolates are added when drawn and do not count. The quote ends at
        // 1 + 700 = 701.
        AddRow("a quote over three lines, each part isolated on its own line",
               "'" + alef.repeated(700) + error, 701,
               QStringList{"'" + isolated(alef.repeated(299)), isolated(alef.repeated(300)),
                           isolated(alef.repeated(101)) + error});
        // The quote is a letter, the line break and a letter, at places 1 to 3, so it ends at 4.
        // The break itself appears in neither line.
        AddRow("a quote over a line break, each paragraph's part isolated",
               "'" + alef + "\n" + alef + error, 4,
               QStringList{"'" + isolated(alef), isolated(alef) + error});
    }
    // A quoteEnd of 0 stands for a message without a quotation and passes a default span.
    void MessageLinesAsDrawn() {
        QFETCH(QString, text);
        QFETCH(int, quoteEnd);
        QFETCH(QStringList, lines);
        // Wide and high enough that only the cap and the line breaks end lines.
        const TMessageText message(
            text, quoteEnd ? TTextSpan{1, static_cast<std::size_t>(quoteEnd)} : TTextSpan{},
            {100'000, 100'000}, nullptr);
        QStringList shown;
        for (std::size_t i = 0; i < message.LineCount(); ++i)
            shown << message.ShownLine(i);
        // Comparing the lists also fixes the number of lines, so an extra empty line would fail.
        QCOMPARE(shown, lines);
    }

    // Direction marks in the quoted text reach no further than the quotation.
    void QuotationKeepsItsDirectionMarks() {
        // U+202E makes the text after it run right to left. If it reached beyond the quotation,
        // the rest of the sentence would be drawn reversed. The mark itself is invisible, so both
        // pictures must be the same.
        QImage drawn[2];
        const std::string quoted[] = {"12\u202E", "12"};
        for (int i = 0; i < 2; ++i) {
            // The size counts bytes of UTF-8: the first text has 5, two digits and three bytes for
            // the mark, the second has 2.
            const EConvertError error("'" + quoted[i] + "' is not a valid integer value",
                                      {1, quoted[i].size()});
            const TErrorMessage message(error);
            TErrorBox box("Sumarel", DialogText(message), message.Isolated(), First);
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            drawn[i] = box.findChild<QAbstractScrollArea*>()->grab().toImage();
        }
        QCOMPARE(drawn[0], drawn[1]);
    }

    void StartupFailureEndsWithCode1() {
        // The program below gets its application from RunProgramNamed, so the fixture's own has to
        // be gone before it starts.
        FApplication.reset();
        // Starts at a value other than the expected 1, so the result has to come from the run.
        int exitCode = -1;
        const auto caught = CatchModal([&] {
            exitCode = RunProgramNamed("test_application", [] {
                Application->Initialize();
                Application->CreateForm(First);
                TBrokenForm* broken = nullptr;
                Application->CreateForm(broken);
            });
        });
        QCOMPARE(exitCode, 1);
        QVERIFY(caught);
        QCOMPARE(caught->Caption, "Application Error");
        // The address varies, so only its form is checked: capital hexadecimal digits. The message
        // itself gets no closing full stop here, unlike in the boxes for errors in handlers.
        const QRegularExpression expected(
            R"(^Exception EConvertError in module test_application at [0-9A-F]+\.\nbroken layout$)");
        QVERIFY2(expected.match(caught->Text).hasMatch(), qPrintable(caught->Text));
        QVERIFY(caught->StopSign);
        // First was made before the broken form failed, so null here shows that the failed start
        // still took down the forms it had.
        QCOMPARE(First, nullptr);
    }

    void FormsGoLastCreatedFirst() {
        Application->CreateForm(Second);
        Application->CreateForm(Third);
        QStringList destroyed;
        // The names are copied into the connections because, when destroyed is emitted, the
        // derived parts of the form are already gone. The list outlives the reset that fills it.
        for (TPlainForm* form : {First, Second, Third}) {
            form->setObjectName(form == First ? "First" : form == Second ? "Second" : "Third");
            connect(form, &QObject::destroyed, this,
                    [&destroyed, name = form->objectName()] { destroyed << name; });
        }
        FApplication.reset();
        QCOMPARE(destroyed, (QStringList{"Third", "Second", "First"}));
        QCOMPARE(First, nullptr);
        QCOMPARE(Third, nullptr);
    }

    void ClosingTheMainFormEndsTheLoop() {
        Application->CreateForm(Second);
        Second->Show();
        // The timer fires once Run is handling events. Second goes first, to show that closing
        // another form leaves the loop running; closing First, the main form, has to end it.
        QTimer::singleShot(0, [] {
            Second->close();
            QVERIFY(Second->isHidden());
            First->close();
        });
        const TDeadline deadline("closing the main form to end the loop");
        // Returns only when the loop has ended, so reaching the next line is the main part of the
        // result.
        Application->Run();
        QVERIFY(First->isHidden());
    }

    // The command travels as an int, which Qt's metatypes already know, and is cast back in
    // ShowCommand.
    void ShowCommand_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<Qt::WindowState>("state");
        QTest::newRow("maximised opens maximised") << int(scMaximized) << Qt::WindowMaximized;
        QTest::newRow("minimised opens minimised")
            << int(scMinimizedNoActivate) << Qt::WindowMinimized;
        QTest::newRow("normal opens normal") << int(scNormal) << Qt::WindowNoState;
    }
    void ShowCommand() {
        QFETCH(int, command);
        QFETCH(Qt::WindowState, state);
        // The fixture's main form is already on the screen. A new application is needed, as the
        // command applies when Run first shows the main form; hence there is no call to Show here.
        FApplication.emplace();
        Application->Initialize();
        Application->CreateForm(First);
        Application->ShowCommand = static_cast<TShowCommand>(command);
        Qt::WindowStates shown;
        QTimer::singleShot(0, [&] {
            // The state is read while the window is open, because the next line closes it.
            shown = First->windowState();
            First->close();
        });
        const TDeadline deadline("closing the main form to end the loop");
        Application->Run();
        QCOMPARE(shown, Qt::WindowStates(state));
    }

    void FitIntoArea_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("fitted");
        // The area of a 1280 x 1024 screen below a panel 24 high.
        QTest::newRow("a frame that fits stays where it is")
            << QRect(192, 124, 649, 576) << QRect(192, 124, 649, 576);
        QTest::newRow("a frame that touches the edges stays")
            << QRect(0, 24, 1280, 1000) << QRect(0, 24, 1280, 1000);
        // 1201 + 409 = 1610 is 330 past the edge at 1280, and 1201 - 330 = 871.
        QTest::newRow("past the right edge it moves left just enough")
            << QRect(1201, 147, 409, 232) << QRect(871, 147, 409, 232);
        // 900 + 232 = 1132 is 108 past the bottom at 24 + 1000 = 1024, and 900 - 108 = 792.
        QTest::newRow("past the bottom it moves up just enough")
            << QRect(600, 900, 409, 232) << QRect(600, 792, 409, 232);
        // Both directions are corrected at once: -50 becomes 0 and 0 becomes 24, with the size
        // kept.
        QTest::newRow("above the area its title bar comes down into it")
            << QRect(-50, 0, 409, 232) << QRect(0, 24, 409, 232);
        QTest::newRow("larger than the area it fills the area from its top left")
            << QRect(192, 124, 1400, 1100) << QRect(0, 24, 1280, 1000);
        // Each direction is settled by itself: the width is cut from 1400 to 1280 and the left
        // edge set to 0, while 124 + 576 = 700 fits and stays.
        QTest::newRow("wider only, it keeps its height and place down the area")
            << QRect(192, 124, 1400, 576) << QRect(0, 124, 1280, 576);
    }
    void FitIntoArea() {
        QFETCH(QRect, frame);
        QFETCH(QRect, fitted);
        // The leading :: reaches the function under test, since inside the class the plain name
        // means this test.
        QCOMPARE(::FitIntoArea(frame, QRect(0, 24, 1280, 1000)), fitted);
    }

    // Where the designed place does not fit, the window opens moved in; so does a window
    // reopened after it was left off the screen.
    void FormsOpenOnTheScreen() {
        const QRect area = First->screen()->availableGeometry();
        Application->CreateForm(Second);
        // Only 100 pixels are left to the right and below, less than the form's 300 by 200, so it
        // has to move in both directions.
        Second->move(area.right() - 100, area.bottom() - 100);
        Second->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Second));
        QTRY_VERIFY(area.contains(Second->frameGeometry()));
        // No further than the estimate of the frame, until the real one is known, makes room for.
        QVERIFY(Second->frameGeometry().right() > area.right() - 8);

        Second->hide();
        // Now the form lies beyond the left and top edges, where moving in just enough puts its
        // frame exactly at the area's corner.
        Second->move(area.left() - 200, area.top() - 200);
        Second->Show();
        QTRY_COMPARE(Second->frameGeometry().topLeft(), area.topLeft());
    }

    void OtherWindowsBelongToTheMainWindow() {
        Application->CreateForm(Second);
        Second->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Second));
        // The transient parent is what Qt passes to the window system as a window's owner.
        QCOMPARE(Second->windowHandle()->transientParent(), First->windowHandle());
        QCOMPARE(First->windowHandle()->transientParent(), nullptr);
        FButton->OnClick = [](TObject*) { throw EConvertError("bad"); };
        QWindow* owner = nullptr;
        // The box is there only while the click is being handled, so its owner is read in the
        // second function, which gets the open box.
        QVERIFY(CatchModal([&] { FButton->click(); },
                           [&](QWidget& box) { owner = box.windowHandle()->transientParent(); }));
        QCOMPARE(owner, First->windowHandle());
    }

    // The desktop's view of the same: run on X11 (test_application_x11).
    void WindowManagerProperties() {
#if __has_include(<xcb/xcb.h>)
        if (QGuiApplication::platformName() != "xcb")
            QSKIP("X11 only");
        Application->CreateForm(Second);
        Second->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Second));
        VerifyBelongsToMainWindow(*Second, *First);
        // The main form has to keep its place on the taskbar, as the other windows have none of
        // their own.
        QVERIFY(!Property(*First, "_NET_WM_STATE", XCB_ATOM_ATOM)
                     .contains(Atom("_NET_WM_STATE_SKIP_TASKBAR")));
        FButton->OnClick = [](TObject*) { throw EConvertError("bad"); };
        QVERIFY(CatchModal([&] { FButton->click(); },
                           [&](QWidget& box) { VerifyBelongsToMainWindow(box, *First); }));
#else
        // Without the xcb headers the helpers above are not compiled; the test stays in the list
        // and reports itself as skipped.
        QSKIP("X11 only");
#endif
    }

    // As a window manager that offers a maximise box against the request does it.
    void MaximiseIsUndone() {
        Application->CreateForm(Second);
        Second->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Second));
        for (TForm* form : {First, Second}) {
            // Taken before the change, because undoing it must bring back the place and size as
            // well as the state.
            const QRect normal = form->geometry();
            // The state is set on the window beneath the widget, so the form meets it as a change
            // from outside and not as a call of its own.
            form->windowHandle()->setWindowStates(Qt::WindowMaximized);
            // The form answers through later events, so state and geometry are both waited for.
            QTRY_COMPARE(form->windowState(), Qt::WindowNoState);
            QTRY_COMPARE(form->geometry(), normal);
        }

        // The error box, which offers only its close box, takes neither.
        FButton->OnClick = [](TObject*) { throw EConvertError("bad"); };
        QVERIFY(CatchModal(
            [&] { FButton->click(); },
            [](QWidget& box) {
                // Each round ends with the normal state restored, so minimising starts from the
                // same state as maximising did.
                for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowMinimized}) {
                    box.windowHandle()->setWindowStates(state);
                    QTRY_COMPARE(box.windowState(), Qt::WindowNoState);
                }
            }));
    }

    // Screen readers meet a form as they meet Qt's main window: a window named by its caption.
    void FormsAreWindowsToScreenReaders() {
        QMainWindow plain;
        plain.setWindowTitle("Plain");
        // The main window serves only as a reference for the role and need not be shown. The
        // form's active state relies on init having waited for it.
        const QAccessibleInterface* form = QAccessible::queryAccessibleInterface(First);
        QCOMPARE(form->role(), QAccessible::queryAccessibleInterface(&plain)->role());
        QCOMPARE(form->text(QAccessible::Name), "Plain");
        QVERIFY(form->state().active);
    }

    // Screen readers meet a radio button laid over a group box as Qt's own radio button inside
    // one: its caption, role, states, actions and click area are the same, and it is labelled by
    // the group box.
    void RadioButtonOverAGroupBoxReadsAsOneInside() {
        // The button is a sibling of the group box, not its child. Less the group's corner, 20 -
        // 10 and 60 - 40, it sits at 10, 20, which is where the plain button is placed inside its
        // own group box.
        auto* group = new TGroupBox(First->Client(), "Group", "Formát", {10, 40, 200, 49});
        auto* button = new TRadioButton(First->Client(), "Button", "mm:ss", {20, 60, 80, 17});
        // Without a parent group box to take the label from, the relation has to be stated.
        button->SetLabelledBy(group);
        QGroupBox plainGroup("Formát", First->Client());
        plainGroup.setGeometry(220, 40, 200, 49);
        auto* plainButton = new QRadioButton("mm:ss", &plainGroup);
        plainButton->setGeometry(10, 20, 80, 17);
        // The form is already visible, so its new children need showing; the plain button appears
        // with its parent.
        for (QWidget* control : {static_cast<QWidget*>(group), static_cast<QWidget*>(button),
                                 static_cast<QWidget*>(&plainGroup)})
            control->show();

        for (const bool checked : {false, true}) {
            button->SetChecked(checked);
            plainButton->setChecked(checked);
            QAccessibleInterface* ours = QAccessible::queryAccessibleInterface(button);
            QAccessibleInterface* qts = QAccessible::queryAccessibleInterface(plainButton);
            QCOMPARE(ours->role(), qts->role());
            QCOMPARE(ours->text(QAccessible::Name), qts->text(QAccessible::Name));
            QCOMPARE(ours->state().checked, qts->state().checked);
            QCOMPARE(ours->state().checkable, qts->state().checkable);
            QCOMPARE(ours->state().focusable, qts->state().focusable);
            QCOMPARE(ours->state().pressed, qts->state().pressed);
            // The two buttons stand in different places, so only the sizes can agree.
            QCOMPARE(ours->rect().size(), qts->rect().size());
            QCOMPARE(ours->actionInterface()->actionNames(), qts->actionInterface()->actionNames());
            // The labels are different objects in the two cases, so they are compared by name.
            const auto labels = [](QAccessibleInterface* control) {
                QStringList names;
                for (const auto& [label, relation] : control->relations(QAccessible::Label))
                    names << label->text(QAccessible::Name);
                return names;
            };
            QCOMPARE(labels(ours), labels(qts));
        }
        // The loop leaves the button checked, so it is cleared first; only then does the toggle
        // action prove that it works.
        button->SetChecked(false);
        QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
            QAccessibleActionInterface::toggleAction());
        QVERIFY(button->Checked());
    }

    // The lengths run from one line to over a million characters, so a limit on what is handed to
    // the reader would show in the longer rows.
    void ErrorBoxSpeaks_data() {
        QTest::addColumn<QString>("message");
        QTest::newRow("a short message") << "'1:30' is not a valid integer value";
        QTest::newRow("a box of 5,000 characters quoted")
            << "'" + QString(5'000, u'7') + "' is not a valid integer value";
        QTest::newRow("a message of a megabyte")
            << "'" + QString(1 << 20, u'7') + "' is not a valid integer value";
    }
    void ErrorBoxSpeaks() {
        QFETCH(QString, message);
        const QString shown = message + ".";
        FButton->OnClick = [&](TObject*) { throw EConvertError(message.toStdString()); };
        // The checks run in the second function because the box and its accessible parts exist
        // only while it is open.
        QVERIFY(CatchModal(
            [&] { FButton->click(); },
            [&](QWidget& box) {
                QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(&box);
                QCOMPARE(alert->role(), QAccessible::AlertMessage);
                QCOMPARE(alert->text(QAccessible::Name), "Sumarel");
                QAccessibleInterface* text = AccessibleMessage(alert);
                QVERIFY(text);
                // Read whole, as Qt's own message box reads its message.
                QMessageBox plain(QMessageBox::Critical, "Sumarel", shown);
                // Qt's box is asked first, which confirms that reading the whole message is what
                // Qt does.
                QCOMPARE(AccessibleMessage(QAccessible::queryAccessibleInterface(&plain))
                             ->text(QAccessible::Name),
                         shown);
                // Sizes come first, so that a text cut short is reported as two numbers.
                QCOMPARE(text->text(QAccessible::Name).size(), shown.size());
                QCOMPARE(text->text(QAccessible::Name), shown);
                QAccessibleTextInterface* reading = text->textInterface();
                QVERIFY(reading);
                QCOMPARE(reading->characterCount(), shown.size());
                QCOMPARE(reading->text(0, reading->characterCount()), shown);

                // The reader's way to the end of the message scrolls it into sight.
                auto* view = static_cast<QAbstractScrollArea*>(text->object());
                // Asks for the last character alone. A message short enough not to scroll has a
                // maximum of 0 and passes without moving.
                reading->scrollToSubstring(reading->characterCount() - 1,
                                           reading->characterCount());
                QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
            }));
    }

    // Without a Czech translation loaded, translate returns its source text, so this shows that
    // Qt's own texts are translated once init has set up the application.
    void QtTextsInCzech() {
        QCOMPARE(QCoreApplication::translate("QLineEdit", "Select All"), "Vybrat vše");
    }
};

// Makes one QApplication for the whole run, inside which the fixture's application comes and goes.
// The include below it is needed because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestApplication)
#include "TestApplication.moc"
