#include "Exception.h"
#include "FieldValue.h"

#include <QTest>

// Placeholder until the full tables land.
class TestFieldValue : public QObject {
    Q_OBJECT
private slots:
    void RoundTrip() {
        QCOMPARE(ParseFieldText(FormatFieldValue(-2147483647 - 1)), -2147483647 - 1);
    }
};

QTEST_APPLESS_MAIN(TestFieldValue)
#include "TestFieldValue.moc"
