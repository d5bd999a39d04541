#include "Exception.h"
#include "TrackSheet.h"

#include <QTest>

Q_DECLARE_METATYPE(TTotalFormat)

namespace {

constexpr TTotalFormat Formats[] = {tfHhMmSs, tfMmSs, tfSs};
const QByteArray OutOfRange = "Výsledek je mimo rozsah od -2147483648 do 2147483647";

// The edit boxes and check boxes of the main window as the handlers see them: runs an
// operation the way its handler does and applies what it gives back, in order.
class TSheet {
public:
    TSheet() {
        for (auto* texts : {&Tracks.Minutes, &Tracks.Seconds})
            texts->fill("0");
        Results = {"0", "0", "0"};
        Included.fill(true);
    }

    // "3:45 ~4:30": minutes:seconds of tracks 1, 2, ...; "~" leaves a track out.
    static TSheet WithTracks(const QString& description) {
        TSheet sheet;
        const QStringList tracks = description.split(' ', Qt::SkipEmptyParts);
        for (int i = 0; i < tracks.size(); ++i) {
            QString track = tracks[i];
            if (track.startsWith('~')) {
                sheet.Included[i] = false;
                track.remove(0, 1);
            }
            const QStringList parts = track.split(':');
            sheet.Tracks.Minutes[i] = parts[0].toStdString();
            sheet.Tracks.Seconds[i] = parts.value(1).toStdString();
        }
        return sheet;
    }

    // "M16=1:30", "CS=abc", "CheckBox5=off".
    void Set(const QStringList& assignments) {
        for (const QString& assignment : assignments) {
            const qsizetype at = assignment.indexOf('=');
            const QString name = assignment.left(at);
            const QString text = assignment.mid(at + 1);
            if (name.startsWith("CheckBox"))
                Included[name.mid(8).toInt() - 1] = text != "off";
            else
                Box(BoxNamed(name)) = text.toStdString();
        }
    }

    std::string& Box(const TSheetBox& box) {
        switch (box.Kind) {
        case TSheetBox::TrackMinutes:
            return Tracks.Minutes[box.Track - 1];
        case TSheetBox::TrackSeconds:
            return Tracks.Seconds[box.Track - 1];
        case TSheetBox::ResultHours:
            return Results.Hours;
        case TSheetBox::ResultMinutes:
            return Results.Minutes;
        case TSheetBox::ResultSeconds:
            return Results.Seconds;
        }
        Q_UNREACHABLE();
    }

    static QString BoxName(const TSheetBox& box) {
        switch (box.Kind) {
        case TSheetBox::TrackMinutes:
            return "M" + QString::number(box.Track);
        case TSheetBox::TrackSeconds:
            return "S" + QString::number(box.Track);
        case TSheetBox::ResultHours:
            return "CH";
        case TSheetBox::ResultMinutes:
            return "CM";
        case TSheetBox::ResultSeconds:
            return "CS";
        }
        Q_UNREACHABLE();
    }

    static TSheetBox BoxNamed(const QString& name) {
        if (name == "CH")
            return {TSheetBox::ResultHours};
        if (name == "CM")
            return {TSheetBox::ResultMinutes};
        if (name == "CS")
            return {TSheetBox::ResultSeconds};
        const auto kind = name.startsWith('M') ? TSheetBox::TrackMinutes : TSheetBox::TrackSeconds;
        return {kind, name.mid(1).toInt()};
    }

    // Every edit box as "name=text", in the order a clear writes them.
    QStringList Texts() const {
        QStringList texts{"CH=" + QString::fromStdString(Results.Hours)};
        for (int i = 0; i < TrackCount; ++i)
            texts << QString("M%1=").arg(i + 1) + QString::fromStdString(Tracks.Minutes[i]);
        texts << "CM=" + QString::fromStdString(Results.Minutes);
        for (int i = 0; i < TrackCount; ++i)
            texts << QString("S%1=").arg(i + 1) + QString::fromStdString(Tracks.Seconds[i]);
        texts << "CS=" + QString::fromStdString(Results.Seconds);
        return texts;
    }

    QString Shown() const {
        return QString::fromStdString(Results.Hours + " " + Results.Minutes + " " +
                                      Results.Seconds);
    }

    // The duration the result boxes show, in seconds.
    std::int64_t Duration() const {
        return std::int64_t{ParseFieldText(Results.Hours)} * 3600 +
               std::int64_t{ParseFieldText(Results.Minutes)} * 60 + ParseFieldText(Results.Seconds);
    }

    TBoxWrites Run(const QString& command, TTotalFormat format = tfHhMmSs) {
        if (command == "total")
            return ComputeTotal(Tracks, Included, format, Values);
        if (command == "carry")
            return CarryTotal(Results, Values);
        if (command == "clear")
            return ClearSheet(Values);
        Included = command == "mark" ? MarkAllTracks() : UnmarkAllTracks();
        return {};
    }

    void Apply(const TBoxWrites& writes) {
        for (const TBoxWrite& write : writes)
            Box(write.Box) = write.Text;
    }

    // Runs a command as its handler does; gives the error message, empty on success.
    QByteArray Click(const QString& command, TTotalFormat format = tfHhMmSs) {
        try {
            Apply(Run(command, format));
            return {};
        } catch (const Exception& error) {
            return QByteArray::fromStdString(error.Message());
        }
    }

    TTrackTexts Tracks;
    TResultTexts Results;
    TTrackFlags Included;
    TWorkingValues Values;
};

QByteArray NotValid(const QByteArray& text) {
    return "'" + text + "' is not a valid integer value";
}

QString Repeat(const QString& track, int count) {
    return QStringList(count, track).join(' ');
}

// "M2-M16" style runs of box names, for write orders.
QString Boxes(const QString& prefix, int first, int last) {
    QStringList names;
    for (int track = first; track <= last; ++track)
        names << prefix + QString::number(track);
    return names.join(' ');
}

} // namespace

// The total, continue adding and the sheet commands, run against a sheet of boxes.
class TestTrackSheet : public QObject {
    Q_OBJECT
private slots:
    void TotalInEveryFormat_data() {
        QTest::addColumn<QString>("tracks");
        QTest::addColumn<QString>("hhmmss");
        QTest::addColumn<QString>("mmss");
        QTest::addColumn<QString>("ss");
        const auto row = [](const char* rule, const QString& tracks, const char* hhmmss,
                            const char* mmss, const char* ss) {
            QTest::newRow(rule) << tracks << QString(hhmmss) << QString(mmss) << QString(ss);
        };
        row("seconds of 60 or more carry into minutes", "3:45 4:30", "0 8 15", "0 8 15", "0 0 495");
        row("minutes of 60 or more fold into hours", Repeat("5:0", 16), "1 20 0", "0 80 0",
            "0 0 4800");
        row("carried seconds complete an hour", "59:59 0:1", "1 0 0", "0 60 0", "0 0 3600");
        row("hours never fold into days", "1500:0", "25 0 0", "0 1500 0", "0 0 90000");
        row("seconds alone carry", "0:75", "0 1 15", "0 1 15", "0 0 75");
        row("the last track counts", Repeat("0:0", 15) + " 1:2", "0 1 2", "0 1 2", "0 0 62");
        row("an excluded track does not count", "3:45 ~4:30", "0 3 45", "0 3 45", "0 0 225");
        row("every track excluded gives zero", Repeat("~9:9", 16), "0 0 0", "0 0 0", "0 0 0");
        row("negative seconds keep their sign", "2:-30", "0 2 -30", "0 2 -30", "0 0 90");
        row("negative seconds carry toward zero", "0:-75", "0 -1 -15", "0 -1 -15", "0 0 -75");
        row("negative minutes split toward zero", "-90:0", "-1 -30 0", "0 -90 0", "0 0 -5400");
        row("negative and positive tracks cancel", "-5:0 10:0", "0 5 0", "0 5 0", "0 0 300");
        row("boxes count by value, not text", "$1A:007", "0 26 7", "0 26 7", "0 0 1567");
    }

    void TotalInEveryFormat() {
        QFETCH(QString, tracks);
        QFETCH(QString, hhmmss);
        QFETCH(QString, mmss);
        QFETCH(QString, ss);
        const std::pair<TTotalFormat, QString> expected[] = {
            {tfHhMmSs, hhmmss}, {tfMmSs, mmss}, {tfSs, ss}};
        for (const auto& [format, shown] : expected) {
            TSheet sheet = TSheet::WithTracks(tracks);
            QCOMPARE(sheet.Click("total", format), QByteArray());
            QCOMPARE(sheet.Shown(), shown);
        }
    }

    void TotalReportsFirstBadBox_data() {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QByteArray>("message");
        const auto row = [](const char* rule, const QStringList& boxes, const char* badText) {
            QTest::newRow(rule) << boxes << NotValid(badText);
        };
        row("a bad box in an excluded track blocks the total", {"CheckBox5=off", "M5=abc"}, "abc");
        row("every minutes box before any seconds box", {"S1=a", "M16=1:30"}, "1:30");
        row("lower minutes boxes first", {"M7=b", "M3=a"}, "a");
        row("lower seconds boxes first", {"S9=q", "S2=p"}, "p");
        row("an emptied box", {"M4="}, "");
        row("a trailing space", {"S16=5 "}, "5 ");
    }

    void TotalReportsFirstBadBox() {
        QFETCH(QStringList, boxes);
        QFETCH(QByteArray, message);
        for (const TTotalFormat format : Formats) {
            TSheet sheet;
            sheet.Set(boxes);
            sheet.Set({"CH=1", "CM=2", "CS=3"});
            const QStringList before = sheet.Texts();
            QCOMPARE(sheet.Click("total", format), message);
            QCOMPARE(sheet.Texts(), before);
        }
    }

    // Sums are exact; a result that does not fit its box raises before anything is written.
    void TotalAtTheEdgesOfTheRange_data() {
        QTest::addColumn<QString>("tracks");
        QTest::addColumn<TTotalFormat>("format");
        QTest::addColumn<QString>("shown"); // empty when the total is out of range
        const auto row = [](const char* rule, const QString& tracks, TTotalFormat format,
                            const char* shown) {
            QTest::newRow(rule) << tracks << format << QString(shown);
        };
        const QString largest = Repeat("2147483647:2147483647", 16);
        const QString smallest = Repeat("-2147483648:-2147483648", 16);
        row("mm:ss total of the largest value fits", "2147483647:0", tfMmSs, "0 2147483647 0");
        row("mm:ss total one past the largest raises", "2147483647:60", tfMmSs, "");
        row("mm:ss minutes of two tracks do not wrap", "2147483647:0 1:0", tfMmSs, "");
        row("mm:ss minute sum past 32 bits with a total that fits", "2147483647:0 1:-60", tfMmSs,
            "0 2147483647 0");
        row("mm:ss total of the smallest value fits", "-2147483648:-59", tfMmSs,
            "0 -2147483648 -59");
        row("mm:ss total one below the smallest raises", "-2147483648:-60", tfMmSs, "");
        row("mm:ss excluded tracks do not count toward the range", "2147483647:0 ~1:0", tfMmSs,
            "0 2147483647 0");
        row("ss total of the largest value fits", "35791394:7", tfSs, "0 0 2147483647");
        row("ss total one past the largest raises", "35791394:8", tfSs, "");
        row("ss total of the smallest value fits", "-35791394:-8", tfSs, "0 0 -2147483648");
        row("ss total one below the smallest raises", "-35791394:-9", tfSs, "");
        row("ss minutes past 32 bits as seconds with a total that fits", "35791395:-100", tfSs,
            "0 0 2147483600");
        row("hh:mm:ss sixteen largest tracks fit", largest, tfHhMmSs, "582206677 37 52");
        row("hh:mm:ss sixteen smallest tracks fit", smallest, tfHhMmSs, "-582206677 -54 -8");
        row("mm:ss sixteen largest tracks raise", largest, tfMmSs, "");
        row("ss sixteen smallest tracks raise", smallest, tfSs, "");
    }

    void TotalAtTheEdgesOfTheRange() {
        QFETCH(QString, tracks);
        QFETCH(TTotalFormat, format);
        QFETCH(QString, shown);
        TSheet sheet = TSheet::WithTracks(tracks);
        sheet.Set({"CH=1", "CM=2", "CS=3"});
        const QStringList before = sheet.Texts();
        QCOMPARE(sheet.Click("total", format), shown.isEmpty() ? OutOfRange : QByteArray());
        if (shown.isEmpty())
            QCOMPARE(sheet.Texts(), before);
        else
            QCOMPARE(sheet.Shown(), shown);
    }

    void CarryIntoTrackOne_data() {
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<QStringList>("track1"); // what M1 and S1 receive; none: nothing changes
        QTest::addColumn<QByteArray>("message");
        const auto row = [](const char* rule, const QStringList& results, const QStringList& track1,
                            const QByteArray& message = {}) {
            QTest::newRow(rule) << results << track1 << message;
        };
        row("hours fold into minutes", {"CH=1", "CM=23", "CS=45"}, {"M1=83", "S1=45"});
        row("an mm:ss total carries as it is", {"CH=0", "CM=83", "CS=45"}, {"M1=83", "S1=45"});
        row("an ss total carries as seconds", {"CH=0", "CM=0", "CS=5025"}, {"M1=0", "S1=5025"});
        row("a zero total carries nothing", {"CH=0", "CM=0", "CS=0"}, {});
        row("a zero duration of non-zero parts carries nothing", {"CH=1", "CM=-60", "CS=0"}, {});
        row("zero minutes with seconds carry", {"CH=0", "CM=0", "CS=-5"}, {"M1=0", "S1=-5"});
        row("hand-typed hours carry", {"CH=2", "CM=0", "CS=0"}, {"M1=120", "S1=0"});
        row("negative hours follow the same formula", {"CH=-1", "CM=30", "CS=0"},
            {"M1=-30", "S1=0"});
        row("values are rewritten in decimal", {"CH=0", "CM=$1A", "CS=007"}, {"M1=26", "S1=7"});
        row("the largest carried minutes fit", {"CH=35791394", "CM=7", "CS=0"},
            {"M1=2147483647", "S1=0"});
        row("one past the largest carried minutes raises", {"CH=35791394", "CM=8", "CS=0"}, {},
            OutOfRange);
        row("the smallest carried minutes fit", {"CH=-35791394", "CM=-8", "CS=0"},
            {"M1=-2147483648", "S1=0"});
        row("one below the smallest carried minutes raises", {"CH=-35791394", "CM=-9", "CS=0"}, {},
            OutOfRange);
        row("a bad seconds box is named", {"CH=1", "CM=2", "CS=abc"}, {}, NotValid("abc"));
        row("a bad box is named even beside zeros", {"CH=0", "CM=x", "CS=0"}, {}, NotValid("x"));
        row("hours are converted before minutes", {"CH=h", "CM=m", "CS=0"}, {}, NotValid("h"));
        row("a bad box is reported before a carry out of range", {"CH=35791394", "CM=8", "CS=s"},
            {}, NotValid("s"));
    }

    // The track boxes hold texts the carry must neither read nor keep. A second click, as by a
    // double click, changes nothing more: it finds zeros, or the same bad box.
    void CarryIntoTrackOne() {
        QFETCH(QStringList, results);
        QFETCH(QStringList, track1);
        QFETCH(QByteArray, message);
        TSheet sheet = TSheet::WithTracks(Repeat("junk:junk", 16));
        sheet.Set(results);
        TSheet expected = sheet;
        if (message.isEmpty() && !track1.isEmpty()) {
            expected = TSheet();
            expected.Set(track1);
        }
        for (int click = 1; click <= 2; ++click) {
            QCOMPARE(sheet.Click("carry"), message);
            QCOMPARE(sheet.Texts(), expected.Texts());
        }
    }

    // Total, continue adding and total again show the same duration whatever the two formats,
    // and the same texts when both are the same.
    void CarryRoundTrip_data() {
        QTest::addColumn<QString>("tracks");
        QTest::addRow("one track over an hour") << "83:45";
        QTest::addRow("several tracks with carried seconds") << "3:45 4:30 59:59 0:75";
        QTest::addRow("excluded tracks stay out") << "1:0 ~7:7 2:30";
        QTest::addRow("negative durations") << "-90:-15 0:-75";
        QTest::addRow("mixed signs") << "-5:0 10:-75 0:30";
        QTest::addRow("the largest duration every format shows") << "35791394:7";
    }

    void CarryRoundTrip() {
        QFETCH(QString, tracks);
        for (const TTotalFormat first : Formats) {
            for (const TTotalFormat second : Formats) {
                TSheet sheet = TSheet::WithTracks(tracks);
                QCOMPARE(sheet.Click("total", first), QByteArray());
                const std::int64_t duration = sheet.Duration();
                const QString shown = sheet.Shown();
                QCOMPARE(sheet.Click("carry"), QByteArray());
                QCOMPARE(sheet.Click("total", second), QByteArray());
                QCOMPARE(sheet.Duration(), duration);
                if (first == second)
                    QCOMPARE(sheet.Shown(), shown);
            }
        }
    }

    void WriteOrder_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("boxes");
        QTest::newRow("the total writes CH, CM, CS") << QString("total") << QString("CH CM CS");
        QTest::newRow("continue adding writes track 1, then zeroes the rest row by row")
            << QString("carry")
            << "M1 S1 CH " + Boxes("M", 2, 16) + " CM " + Boxes("S", 2, 16) + " CS";
        QTest::newRow("clear the form zeroes every box row by row")
            << QString("clear") << "CH " + Boxes("M", 1, 16) + " CM " + Boxes("S", 1, 16) + " CS";
    }

    void WriteOrder() {
        QFETCH(QString, command);
        QFETCH(QString, boxes);
        TSheet sheet;
        sheet.Set({"CH=1"}); // a duration to carry
        QStringList written;
        for (const TBoxWrite& write : sheet.Run(command))
            written << TSheet::BoxName(write.Box);
        QCOMPARE(written.join(' '), boxes);
    }

    void SheetCommands_data() {
        QTest::addColumn<QString>("tracks");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("included"); // "+" or "-" per track afterwards
        QTest::addColumn<qint64>("duration");  // of the next total, in every format
        QTest::addColumn<QByteArray>("message");
        const auto row = [](const char* rule, const char* tracks, const char* command,
                            const QString& included, qint64 duration,
                            const QByteArray& message = {}) {
            QTest::newRow(rule) << QString(tracks) << QString(command) << included << duration
                                << message;
        };
        const char* tracks = "3:45 ~4:30 ~0:0 1:0";
        const QString mixed = "+--" + QString(13, '+');
        const QString all(16, '+');
        const QString none(16, '-');
        row("mark all brings every track into the total", tracks, "mark", all, 555);
        row("unmark all leaves every track out", tracks, "unmark", none, 0);
        row("a bad box still fails the total after unmark all", "3:45 abc:0", "unmark", none, 0,
            NotValid("abc"));
        row("clear the form zeroes the totals and keeps the flags", tracks, "clear", mixed, 0);
        row("clear the form replaces bad texts without a message", "abc:1 ~2:50% ~x:$", "clear",
            mixed, 0);
    }

    void SheetCommands() {
        QFETCH(QString, tracks);
        QFETCH(QString, command);
        QFETCH(QString, included);
        QFETCH(qint64, duration);
        QFETCH(QByteArray, message);
        TSheet sheet = TSheet::WithTracks(tracks);
        sheet.Set({"CH=7", "CM=8", "CS=9"});
        const QStringList before = sheet.Texts();
        QCOMPARE(sheet.Click(command), QByteArray());
        QString flags;
        for (const bool flag : sheet.Included)
            flags += flag ? '+' : '-';
        QCOMPARE(flags, included);
        if (command == "clear")
            QCOMPARE(sheet.Texts(), TSheet().Texts());
        else
            QCOMPARE(sheet.Texts(), before);
        for (const TTotalFormat format : Formats) {
            TSheet next = sheet;
            QCOMPARE(next.Click("total", format), message);
            if (message.isEmpty())
                QCOMPARE(next.Duration(), duration);
        }
    }
};

QTEST_APPLESS_MAIN(TestTrackSheet)
#include "TestTrackSheet.moc"
