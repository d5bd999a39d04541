/*
 * Checks the way from JPEG bytes to pixels, both through TPicture and straight through the
 * decoder, and the pictures held in the program's resources. Qt Test calls a slot once for each
 * row that the slot of the same name ending in _data adds, and QFETCH takes the row's cells by
 * column name. The damaged inputs are mostly cut from the logo's own bytes, and MessageOf turns
 * what they raise into a string to compare. Colours are compared within a tolerance: some for the
 * JPEG logo, none for the icon.
 */
#include "Exception.h"
#include "platform/JpegDecoder.h"
#include "platform/PictureKinds.h"
#include "platform/qt/Picture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

// The logo and icon as the program carries them, the picture kinds registered before main, and
// the errors for pictures that cannot be read.
class TestPicture : public QObject {
    Q_OBJECT
private slots:
    void JpegKindIsRegisteredBeforeMain_data();
    void JpegKindIsRegisteredBeforeMain();
    void LogoIsBlueFigureOnDarkGrey();
    void IconIsOpaqueLogoReduced();
    void BrokenJpegRaises_data();
    void BrokenJpegRaises();
    void UnreadablePictureFileRaisesAndKeepsPicture_data();
    void UnreadablePictureFileRaisesAndKeepsPicture();
};

namespace {

const QColor Grey(77, 77, 77);
const QColor Blue(42, 167, 255);

// Compares channel by channel and leaves alpha out: with Grey and tolerance 4, each of the three
// channels may be 73 to 81.
bool IsNear(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

int CountNear(const QImage& image, QColor colour, int tolerance) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += IsNear(image.pixelColor(x, y), colour, tolerance);
    return count;
}

// The first corner of the image that is not near the colour, described; empty when none is.
QString CornerNotNear(const QImage& image, QColor colour, int tolerance) {
    // The image must have pixels: with a width of 0, right would be -1 and lie outside it. The
    // tests compare the size first.
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
        if (const QColor found = image.pixelColor(corner); !IsNear(found, colour, tolerance))
            return QStringLiteral("corner %1,%2 is %3")
                .arg(corner.x())
                .arg(corner.y())
                .arg(found.name());
    return {};
}

QByteArray LogoBytes() {
    QFile logo(QStringLiteral(":/logo.jpg"));
    // A helper cannot fail a test slot by returning, so a missing resource ends the whole run.
    if (!logo.open(QIODevice::ReadOnly))
        qFatal("the logo is not among the program's resources");
    return logo.readAll();
}

// The message of the Exception that the action raises; empty when it raises none.
template <typename TAction> QString MessageOf(TAction action) {
    // Other exception types pass through to the caller. As no exception gives an empty string,
    // callers must compare with a text that is not empty.
    try {
        action();
    } catch (const Exception& error) {
        return QString::fromStdString(error.Message());
    }
    return {};
}

} // namespace

void TestPicture::JpegKindIsRegisteredBeforeMain_data() {
    QTest::addColumn<QString>("extension");
    QTest::newRow("long extension") << "jpeg";
    QTest::newRow("short extension") << "jpg";
    QTest::newRow("extension in any letter case") << "JPG";
}

void TestPicture::JpegKindIsRegisteredBeforeMain() {
    QFETCH(QString, extension);
    const TPictureKind* kind = FindPictureKind(extension.toStdString());
    // A failed QVERIFY returns from the slot, so the null kind is not dereferenced below.
    QVERIFY(kind != nullptr);
    QCOMPARE(kind->Description, "JPEG Image File");
    // Ties the registered kind to the very function that BrokenJpegRaises hands to DecodeImage.
    QVERIFY(kind->Decode == &DecodeJpegRows);
}

void TestPicture::LogoIsBlueFigureOnDarkGrey() {
    TPicture picture;
    picture.LoadFromFile(QStringLiteral(":/logo.jpg"));
    const QImage& logo = picture.Image();
    QCOMPARE(logo.size(), QSize(150, 150));
    // JPEG is lossy, so the corners may be off by up to 4 in a channel.
    const QString corner = CornerNotNear(logo, Grey, 4);
    QVERIFY2(corner.isEmpty(), qPrintable(corner));
    // the note and the three letters cover roughly a fifth of the square
    const int blue = CountNear(logo, Blue, 16);
    // The bound is 22500 / 8 = 2812 pixels, well under the fifth (4500), as blended edge pixels do
    // not count as blue.
    QVERIFY2(blue > 150 * 150 / 8, qPrintable(QString::number(blue)));
}

void TestPicture::IconIsOpaqueLogoReduced() {
    const QImage icon(QStringLiteral(":/MAINICON"));
    QCOMPARE(icon.size(), QSize(50, 50));
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            QCOMPARE(qAlpha(icon.pixel(x, y)), 255);
    // Tolerance 0 asks for the exact grey.
    const QString corner = CornerNotNear(icon, Grey, 0);
    QVERIFY2(corner.isEmpty(), qPrintable(corner));
    // More than 250 of the 2500 pixels must be exactly blue.
    QVERIFY(CountNear(icon, Blue, 0) > 50 * 50 / 10);
}

void TestPicture::BrokenJpegRaises_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expected");
    const QByteArray logo = LogoBytes();
    QTest::newRow("empty data") << QByteArray() << "Invalid JPEG picture: Empty input";
    QTest::newRow("not a JPEG file")
        << QByteArray("GIF89a\x01\x00\x01\x00") << "Invalid JPEG picture: Not a JPEG file";
    QTest::newRow("cut within the header")
        << logo.left(100) << "Invalid JPEG picture: Premature end of JPEG file";
    QTest::newRow("cut within the picture data")
        << logo.left(logo.size() / 2) << "Invalid JPEG picture: Premature end of JPEG file";
}

void TestPicture::BrokenJpegRaises() {
    QFETCH(QByteArray, data);
    QFETCH(QString, expected);
    // Calls the decoder without a file or an extension, so the message can come only from the
    // data.
    const QString message = MessageOf([&data] { DecodeImage(&DecodeJpegRows, data); });
    QVERIFY2(message.startsWith(expected), qPrintable(message));
}

void TestPicture::UnreadablePictureFileRaisesAndKeepsPicture_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    // The content is a whole logo, so the extension alone is at fault.
    QTest::newRow("no kind for the extension")
        << "logo.png" << LogoBytes() << "Unknown picture file extension (.png) of ";
    // An empty name tells the test to write no file.
    QTest::newRow("missing file") << "" << QByteArray() << "Cannot open the picture file ";
    QTest::newRow("damaged content")
        << "logo.jpg" << LogoBytes().left(4000) << "Invalid JPEG picture: ";
}

void TestPicture::UnreadablePictureFileRaisesAndKeepsPicture() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    const QTemporaryDir folder;
    // The missing file still has the jpg extension, so that the error is about opening it and not
    // about its kind.
    const QString fileName = folder.filePath(name.isEmpty() ? QStringLiteral("missing.jpg") : name);
    if (!name.isEmpty()) {
        // The file closes at the end of this block, which flushes the content before LoadFromFile
        // reads it.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    TPicture picture;
    // Loads a good picture first, so that the failed load has something to keep; the size checked
    // at the end is this one's.
    picture.LoadFromFile(QStringLiteral(":/logo.jpg"));
    const QString message = MessageOf([&] { picture.LoadFromFile(fileName); });
    QVERIFY2(message.startsWith(expected), qPrintable(message));
    QCOMPARE(picture.Image().size(), QSize(150, 150));
}

QTEST_GUILESS_MAIN(TestPicture)
#include "TestPicture.moc"
