#include "KeyOnModel.h"
#include "platform/qt/edit/QtLineEditSeam.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyleOptionFrame>
#include <QTest>
#include <cmath>

namespace {

// A plain line edit, with the line its text is drawn on as the box finds it.
class TProbe : public QLineEdit {
public:
    TProbe() {
        setGeometry(0, 0, 120, 24);
        show();
        Exposed = QTest::qWaitForWindowExposed(this);
    }

    bool Exposed; // painted as on screen

    QRect TextLine() const {
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        return TQtLineEditSeam::TextLine(
            style()
                ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                .marginsRemoved(textMargins()),
            fontMetrics().height());
    }
    QRect CursorRectangle() const { return inputMethodQuery(Qt::ImCursorRectangle).toRect(); }
    // The x of a place on the whole line, laid out as Qt lays it out, rounded as Qt rounds it.
    int X(qsizetype position) const {
        QTextLayout layout;
        const QTextLine line = TShownPart::LayOut(layout, text(), font(), false);
        return static_cast<int>(std::round(line.cursorToX(static_cast<int>(position))));
    }
};

const QString Words = QString("slovo další 12 ").repeated(20);

// A key as QKeySequence names it, or "type TEXT", to a line edit.
void Press(QLineEdit& box, const QString& action) {
    if (action.startsWith("type ")) {
        QTest::keyClicks(&box, action.mid(5));
        return;
    }
    const QKeyCombination key = QKeySequence::fromString(action)[0];
    QTest::keyClick(&box, key.key(), key.keyboardModifiers());
}

// The text, cursor and selection after the actions, and the texts each undo in turn brings back.
struct TEdited {
    QString Text;
    qsizetype Cursor;
    QString Selected;
    QStringList Undone;

    bool operator==(const TEdited&) const = default;
};

QString Describe(const TEdited& edited) {
    return QString("\"%1\", cursor %2, \"%3\" selected; undone: \"%4\"")
        .arg(edited.Text)
        .arg(edited.Cursor)
        .arg(edited.Selected, edited.Undone.join("\", \""));
}

TEdited EditInQt(const QString& text, int cursor, const QStringList& actions) {
    QLineEdit box;
    box.setText(text);
    box.setCursorPosition(cursor);
    for (const QString& action : actions)
        Press(box, action);
    TEdited edited{box.text(), box.cursorPosition(), box.selectedText(), {}};
    while (box.isUndoAvailable() && edited.Undone.size() < 10) {
        box.undo();
        edited.Undone << box.text();
    }
    return edited;
}

TEdited EditInTheModel(const QString& text, int cursor, const QStringList& actions) {
    TLineText line;
    line.Text = text;
    line.Cursor = cursor;
    for (const QString& action : actions)
        KeyOnModel(line, action);
    TEdited edited{line.Text, line.Cursor, line.SelectedText(), {}};
    while (line.CanUndo() && edited.Undone.size() < 10) {
        line.Undo();
        edited.Undone << line.Text;
    }
    return edited;
}

} // namespace

// The behaviours of Qt's line edit that the edit box relies on beyond Qt's documentation, each as
// the box's seam with Qt describes it: a test that fails names the one a Qt update changed.
class TestQtLineEditSeam : public QObject {
    Q_OBJECT

private slots:
    void NoEchoShowsNothingAndKeepsTheHints() {
        TProbe box;
        box.setInputMethodHints(Qt::ImhDigitsOnly);
        box.setText(QString(5000, u'8'));
        TQtLineEditSeam::FollowLength(box, box.text().size());
        QCOMPARE(box.echoMode(), QLineEdit::NoEcho);
        QCOMPARE(box.displayText(), QString());
        box.setText("8");
        TQtLineEditSeam::FollowLength(box, box.text().size());
        QCOMPARE(box.echoMode(), QLineEdit::Normal);
        QCOMPARE(box.inputMethodHints(), Qt::ImhDigitsOnly);
    }
    // Of a text that fits, unscrolled.
    void CursorRectangleReachesLeftOfTheCursorOnTheTextLine() {
        TProbe box;
        QVERIFY(box.Exposed);
        box.setText("slovo 12");
        for (const int cursor : {0, 3, 8}) {
            box.setCursorPosition(cursor);
            box.repaint();
            QCOMPARE(box.CursorRectangle().left() + TQtLineEditSeam::CursorReach,
                     box.TextLine().left() + box.X(cursor));
        }
        QTextLayout layout;
        const QTextLine line = TShownPart::LayOut(layout, box.text(), box.font(), false);
        const QRect moved = TQtLineEditSeam::CursorRectangle(box.CursorRectangle(), 0, line);
        QCOMPARE(moved.height(), box.CursorRectangle().height());
        QCOMPARE(moved.top(), box.CursorRectangle().top());
    }
    // A view taken from one line edit's paint and handed to another puts its text where the
    // first one's lies.
    void PaintsScrollAsTheSeamSetsThem() {
        TProbe painted;
        QVERIFY(painted.Exposed);
        painted.setText(Words);
        painted.end(false);
        painted.repaint();
        const QRect line = painted.TextLine();
        const TShownPart::TView view = TQtLineEditSeam::TakeView(painted, line, {}, false);
        const int scroll = painted.X(Words.size()) - (painted.CursorRectangle().left() +
                                                      TQtLineEditSeam::CursorReach - line.left());
        QCOMPARE_GT(scroll, 0);
        TProbe handed;
        handed.setText(Words);
        const qsizetype cursor = Words.size() - 5;
        handed.setCursorPosition(static_cast<int>(cursor));
        handed.repaint();
        TQtLineEditSeam::HandView(handed, line, view);
        handed.repaint();
        QCOMPARE(handed.CursorRectangle().left() + TQtLineEditSeam::CursorReach,
                 line.left() + handed.X(cursor) - scroll);
    }
    // Qt's line edit merges edits into undo steps as the box's model does: a run of typing is one
    // step, a move or a change of kind ends it, a removed selection goes with what replaced it,
    // an undo selects again what it brings back, and a redo stops past a move's first character.
    void UndoMergesAsInTheModel_data() {
        AddKeyColumns();
        QTest::addColumn<QStringList>("undone");
        const auto row = [](const char* name, const QString& text, int cursor,
                            const QStringList& actions, const QString& after,
                            const QStringList& undone) {
            QTest::newRow(name) << text << cursor << actions << after << undone;
        };
        row("typing is one step", "ab", 2, {"type cd"}, "abcd", {"ab"});
        row("a move ends a step", "ab", 2, {"type c", "Left", "type d"}, "abdc", {"abc", "ab"});
        row("backspaces are one step", "abcd", 4, {"Backspace", "Backspace"}, "ab", {"abcd"});
        row("a delete after a backspace is a step of its own", "abcd", 2, {"Backspace", "Del"},
            "ad", {"acd", "abcd"});
        row("typing over a selection is one step", "abcd", 0,
            {"Shift+Right", "Shift+Right", "type x"}, "xcd", {"abcd"});
        row("a removed selection is a step of its own", "ab", 2, {"type c", "Shift+Left", "Del"},
            "ab", {"abc", "ab"});
        row("a removed selection undoes selected again", "abcd", 0,
            {"Shift+Right", "Shift+Right", "Del", "Ctrl+Z"}, "abcd", {});
        row("a redo stops past the move's first character", "", 0,
            {"type ab", "Left", "type c", "Ctrl+Z", "Ctrl+Z", "Ctrl+Shift+Z"}, "ab", {""});
        row("typing after an undo ends the redo", "ab", 2, {"type c", "Ctrl+Z", "type d"}, "abd",
            {"ab"});
    }
    void UndoMergesAsInTheModel() {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QStringList, actions);
        const TEdited qt = EditInQt(text, cursor, actions);
        QTEST(qt.Text, "after");
        QTEST(qt.Undone, "undone");
        const TEdited model = EditInTheModel(text, cursor, actions);
        QVERIFY2(model == qt, qPrintable("model " + Describe(model) + "\n   Qt " + Describe(qt)));
    }
    // A word ends for Qt's line edit at a blank and at each of its separators, as in the model.
    void WordsEndAtQtsSeparators() {
        QString characters;
        for (char16_t c = 0x21; c < 0x7f; ++c)
            characters += QChar(c);
        characters += u"\u00a0\u00a7\u00ab\u00b7\u00e9\u2014\u2019\u3002\t";
        QString apart;
        for (const QChar c : characters) {
            const QString text = QString("ab") + c + "cd";
            const QStringList moves = {"Ctrl+Right", "Ctrl+Right", "Ctrl+Left"};
            const TEdited qt = EditInQt(text, 0, moves.first(1));
            QCOMPARE_GT(qt.Cursor, 0); // Qt's key bindings move by words here
            QList<qsizetype> stops;
            for (const TEdited& edited :
                 {qt, EditInQt(text, 0, moves), EditInTheModel(text, 0, moves.first(1)),
                  EditInTheModel(text, 0, moves)})
                stops << edited.Cursor;
            if (stops[0] != stops[2] || stops[1] != stops[3])
                apart += c;
        }
        QVERIFY2(apart.isEmpty(), qPrintable("words end elsewhere than in Qt at: " + apart));
    }
    // After a redo that ends at a move recorded past the end of the text, Qt's line edit puts its
    // cursor past the end, so the next key types a blank before its character; the model keeps
    // its cursor at the end.
    void RedoPutsQtsCursorPastTheEnd() {
        const QStringList actions = {"type ab", "Left",   "Right",       "type c",
                                     "Ctrl+Z",  "Ctrl+Z", "Ctrl+Shift+Z"};
        QLineEdit box;
        for (const QString& action : actions)
            Press(box, action);
        QCOMPARE(box.text(), "ab");
        QCOMPARE(box.cursorPosition(), 3);
        QTest::keyClicks(&box, "d");
        QCOMPARE(box.text(), "ab d");
        TLineText line;
        for (const QString& action : actions)
            KeyOnModel(line, action);
        QCOMPARE(line.Cursor, 2);
        KeyOnModel(line, "type d");
        QCOMPARE(line.Text, "abd");
    }
};

QTEST_MAIN(TestQtLineEditSeam)
#include "TestQtLineEditSeam.moc"
