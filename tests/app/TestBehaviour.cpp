// The rows of the shared behaviour tables run against the Qt build's windows on Qt's offscreen
// platform.
#include "ProgramFixture.h"
#include "QtDriver.h"
#include "RowRunner.h"

#include <QTest>
#include <map>
#include <optional>

namespace {

const char* const Tables[] = {"sheet", "windows"};

} // namespace

class TestBehaviour : public QObject {
    Q_OBJECT

    std::optional<TProgramFixture> FProgram;
    // The rows each table ran to their end, by the table's name.
    std::map<std::string, std::size_t> FRan;

    void AddRows(const std::string& table) {
        QTest::addColumn<int>("index");
        const std::vector<TBehaviourRow>& rows = BehaviourTable(table);
        for (std::size_t i = 0; i < rows.size(); ++i)
            QTest::newRow(rows[i].Title().c_str()) << static_cast<int>(i);
    }

    void RunRow(const std::string& table) {
        QFETCH(int, index);
        const TBehaviourRow& row = BehaviourTable(table)[index];
        if (const std::string why = row.NotRunOn("qt"); !why.empty())
            QSKIP(why.c_str());
        const std::unique_ptr<TBehaviourDriver> driver = MakeQtDriver();
        const std::string failure = TRowRunner(*driver).Run(table, row);
        QVERIFY2(failure.empty(), failure.c_str());
        ++FRan[table];
    }

private slots:
    // A malformed table stops the run here, with the file and line.
    void initTestCase() {
        for (const char* table : Tables)
            try {
                BehaviourTable(table);
            } catch (const std::exception& error) {
                QFAIL(error.what());
            }
    }
    void init() { FProgram.emplace(); }
    void cleanup() { FProgram.reset(); }

    void Sheet_data() { AddRows("sheet"); }
    void Sheet() { RunRow("sheet"); }

    void Windows_data() { AddRows("windows"); }
    void Windows() { RunRow("windows"); }

    // Last, after a run of every row: each table's rows that this backend runs all ran to their
    // end. A run of some rows alone leaves it out.
    void EveryRowRan() {
        for (const char* table : Tables) {
            const std::size_t expected = RowsRunOn(BehaviourTableFile(table), "qt");
            qInfo("%s: %zu rows run of the %zu that Qt runs", table, FRan[table], expected);
            QCOMPARE(FRan[table], expected);
        }
    }
};

QTEST_MAIN(TestBehaviour)
#include "TestBehaviour.moc"
