#include "Exception.h"
#include "FieldValue.h"

#include <QTest>

// Reading box texts into field values and writing them back as decimal text.
class TestFieldValue : public QObject {
    Q_OBJECT
private slots:
    void ParseAccepts_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint32>("value");
        QTest::addRow("zero") << QByteArray("0") << 0;
        QTest::addRow("minus zero is zero") << QByteArray("-0") << 0;
        QTest::addRow("plus sign has no effect on zero") << QByteArray("+0") << 0;
        QTest::addRow("plus sign has no effect") << QByteArray("+7") << 7;
        QTest::addRow("minus sign negates") << QByteArray("-7") << -7;
        QTest::addRow("leading spaces are skipped") << QByteArray("  42") << 42;
        QTest::addRow("leading spaces before a sign are skipped") << QByteArray("   -5") << -5;
        QTest::addRow("leading zero is a decimal digit") << QByteArray("007") << 7;
        QTest::addRow("no octal form") << QByteArray("0012") << 12;
        QTest::addRow("any number of leading zeros")
            << QByteArray("000000000000000000002147483647") << 2147483647;
        QTest::addRow("decimal top of the range") << QByteArray("2147483647") << 2147483647;
        QTest::addRow("decimal bottom of the range")
            << QByteArray("-2147483648") << -2147483647 - 1;
        QTest::addRow("hex prefix 0x") << QByteArray("0x1A") << 26;
        QTest::addRow("hex prefix 0X, digits of either case") << QByteArray("0X1a") << 26;
        QTest::addRow("hex prefix x") << QByteArray("x1A") << 26;
        QTest::addRow("hex prefix X") << QByteArray("X1A") << 26;
        QTest::addRow("hex prefix $") << QByteArray("$1A") << 26;
        QTest::addRow("hex after plus sign") << QByteArray("+$1A") << 26;
        QTest::addRow("hex after minus sign, $") << QByteArray("-$1A") << -26;
        QTest::addRow("hex after minus sign, x") << QByteArray("-x1A") << -26;
        QTest::addRow("hex after minus sign, 0x") << QByteArray("-0x1A") << -26;
        QTest::addRow("hex leading zeros do not count") << QByteArray("$0000000001") << 1;
        QTest::addRow("hex top signed value") << QByteArray("$7FFFFFFF") << 2147483647;
        QTest::addRow("hex high bit reads as negative")
            << QByteArray("$80000000") << -2147483647 - 1;
        QTest::addRow("hex negation wraps at 32 bits")
            << QByteArray("-$80000000") << -2147483647 - 1;
        QTest::addRow("hex all bits set is minus one") << QByteArray("$FFFFFFFF") << -1;
        QTest::addRow("hex minus all bits set is one") << QByteArray("-$FFFFFFFF") << 1;
    }

    void ParseAccepts() {
        QFETCH(QByteArray, text);
        QFETCH(qint32, value);
        QCOMPARE(ParseFieldText(text.toStdString()), value);
    }

    void ParseRejects_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addRow("empty text") << QByteArray("");
        QTest::addRow("spaces only") << QByteArray("   ");
        QTest::addRow("trailing space") << QByteArray("42 ");
        QTest::addRow("leading tab") << QByteArray("\t12");
        QTest::addRow("leading no-break space") << QByteArray("\u00A012");
        QTest::addRow("lone minus") << QByteArray("-");
        QTest::addRow("lone plus") << QByteArray("+");
        QTest::addRow("lone prefix $") << QByteArray("$");
        QTest::addRow("lone prefix x") << QByteArray("x");
        QTest::addRow("lone prefix 0x") << QByteArray("0x");
        QTest::addRow("space after sign") << QByteArray("- 5");
        QTest::addRow("second sign") << QByteArray("--5");
        QTest::addRow("mixed signs") << QByteArray("+-5");
        QTest::addRow("prefix after a zero digit") << QByteArray("00x5");
        QTest::addRow("$ after a zero digit") << QByteArray("0$1");
        QTest::addRow("sign after $") << QByteArray("$-1");
        QTest::addRow("sign after 0x") << QByteArray("0x-1");
        QTest::addRow("space after $") << QByteArray("$ 1");
        QTest::addRow("hex beyond 32 bits") << QByteArray("$100000000");
        QTest::addRow("hex letter past F") << QByteArray("$1G");
        QTest::addRow("decimal one past the top") << QByteArray("2147483648");
        QTest::addRow("decimal one below the bottom") << QByteArray("-2147483649");
        QTest::addRow("decimal far beyond the range") << QByteArray("99999999999");
        QTest::addRow("hex digit in decimal") << QByteArray("12a");
        QTest::addRow("letter first") << QByteArray("a12");
        QTest::addRow("decimal point") << QByteArray("1.5");
        QTest::addRow("digit grouping") << QByteArray("1,000");
        QTest::addRow("exponent") << QByteArray("1e3");
        QTest::addRow("space between digits") << QByteArray("1 2");
        QTest::addRow("binary prefix") << QByteArray("0b101");
        QTest::addRow("time notation") << QByteArray("1:30");
        QTest::addRow("accented letter") << QByteArray("1\u011B");
        QTest::addRow("full-width digit") << QByteArray("\uFF11");
        QTest::addRow("NUL byte") << QByteArray("12").insert(1, char(0));
        QTest::addRow("percent copied, not interpreted") << QByteArray("50%");
        QTest::addRow("format directive copied") << QByteArray("%s%d");
        QTest::addRow("spaces on both sides kept") << QByteArray("  7 ");
    }

    void ParseRejects() {
        QFETCH(QByteArray, text);
        const QByteArray expected = "'" + text + "' is not a valid integer value";
        try {
            ParseFieldText(text.toStdString());
            QFAIL("the text was accepted");
        } catch (const EConvertError& error) {
            QCOMPARE(QByteArray::fromStdString(error.Message()), expected);
        }
    }

    void FormatWritesPlainDecimal_data() {
        QTest::addColumn<qint32>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::addRow("zero") << 0 << QByteArray("0");
        QTest::addRow("one digit") << 7 << QByteArray("7");
        QTest::addRow("several digits") << 495 << QByteArray("495");
        QTest::addRow("negative") << -15 << QByteArray("-15");
        QTest::addRow("top of the range") << 2147483647 << QByteArray("2147483647");
        QTest::addRow("bottom of the range") << -2147483647 - 1 << QByteArray("-2147483648");
    }

    void FormatWritesPlainDecimal() {
        QFETCH(qint32, value);
        QFETCH(QByteArray, text);
        QCOMPARE(QByteArray::fromStdString(FormatFieldValue(value)), text);
        QCOMPARE(ParseFieldText(text.toStdString()), value);
    }
};

QTEST_APPLESS_MAIN(TestFieldValue)
#include "TestFieldValue.moc"
