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
};

QTEST_MAIN(TestQtLineEditSeam)
#include "TestQtLineEditSeam.moc"
