/*
 * Parses a compiled resource file into a list held in Compiled, then checks the icon and version
 * entries found there by type and name. Qt Test runs initTestCase before the other tests, which
 * depend on the list it fills. Bytes pass through TReader, which splits the file into entries and
 * later splits the data of a single entry into fields. The version entry is parsed again for each
 * test row into a tree of nodes, which the tests walk by key.
 */
#include <QFile>
#include <QTest>
#include <algorithm>
#include <vector>

// Reads the compiled Windows resources (.res) of the program file and checks the icon group and
// the version block in them, field by field as Windows reads them.
class TestWindowsResources : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void IconGroupHoldsOneOpaqueImageOf50Pixels();
    void VersionBlockFixedFields_data();
    void VersionBlockFixedFields();
    void VersionBlockStrings_data();
    void VersionBlockStrings();
    void VersionBlockTranslation();
};

namespace {

const quint16 Czech = 0x0405;
const quint32 VersionSignature = 0xFEEF04BD;

// Little-endian fields from a block of bytes; alignment counts from the block's start, which both
// formats keep on a 32-bit boundary.
class TReader {
public:
    // Keeps a view, not a copy, so the bytes must outlive the reader.
    explicit TReader(QByteArrayView data)
        : FData(data) {}

    quint16 Word() {
        // The low byte is read in a statement of its own because the operands of | have no fixed
        // order of evaluation. The bytes 05 04 give 0x0405.
        const quint8 low = Byte();
        return static_cast<quint16>(low | Byte() << 8);
    }
    quint32 DWord() {
        // Split like Word to fix the order of reading. The high half is widened before the shift
        // so that it cannot run into the sign bit of an int.
        const quint32 low = Word();
        return low | static_cast<quint32>(Word()) << 16;
    }

    QString Text() {
        QString text;
        // The closing zero is consumed too, which leaves the reader on the field after the text.
        for (quint16 unit = Word(); unit != 0; unit = Word())
            text.append(QChar(unit));
        return text;
    }

    // A resource type or name: a number, written "#n" as resource scripts do, or a text.
    QString Id() {
        if (quint16 first = Word(); first == 0xFFFF)
            return QStringLiteral("#%1").arg(Word());
        // The unit just read is the first character of a text, so it is put back for Text to read
        // again.
        FOffset -= 2;
        return Text();
    }

    QByteArrayView Take(qsizetype size) {
        // A negative size becomes 0 and an excessive one becomes what is left, so a wrong length
        // in the data gives a short part instead of a read outside the block.
        size = std::clamp(size, qsizetype(0), FData.size() - FOffset);
        const QByteArrayView part = FData.sliced(FOffset, size);
        FOffset += size;
        return part;
    }

    // Rounds up to a multiple of 4: offset 5 becomes 8, and 8 stays 8. The cap keeps the offset
    // inside data that ends without padding.
    void Align() { FOffset = std::min((FOffset + 3) & ~qsizetype(3), FData.size()); }
    qsizetype Offset() const { return FOffset; }
    bool AtEnd() const { return FOffset >= FData.size(); }

private:
    // Past the end come zeros, which end every loop here and fail the checks that read them.
    quint8 Byte() { return AtEnd() ? 0 : static_cast<quint8>(FData[FOffset++]); }

    QByteArrayView FData;
    qsizetype FOffset = 0;
};

struct TResource {
    QString Type;
    QString Name;
    quint16 Language;
    QByteArray Data;
};

std::vector<TResource> ReadResources(QByteArrayView file) {
    std::vector<TResource> resources;
    TReader reader(file);
    while (!reader.AtEnd()) {
        // The header size in the file counts from here, including the two size fields.
        const qsizetype start = reader.Offset();
        const quint32 dataSize = reader.DWord();
        const quint32 headerSize = reader.DWord();
        TResource resource;
        resource.Type = reader.Id();
        resource.Name = reader.Id();
        reader.Align();
        reader.DWord(); // data version
        reader.Word();  // memory flags
        resource.Language = reader.Word();
        // Skips to the end of the header, whatever is left of it. With a numeric type and name, 24
        // bytes have been read, so a 32-byte header leaves 8.
        reader.Take(start + headerSize - reader.Offset()); // version, characteristics
        // Copies the bytes, because the view passed in may refer to a temporary, as it does in
        // initTestCase.
        resource.Data = reader.Take(dataSize).toByteArray();
        reader.Align();
        // Entries without data are dropped, such as the empty one that opens a 32-bit .res file.
        if (dataSize != 0)
            resources.push_back(std::move(resource));
    }
    return resources;
}

// Returns the first match whatever its language, or null. The pointer goes into the vector and
// holds until the vector changes.
const TResource* Find(const std::vector<TResource>& resources, const QString& type,
                      const QString& name) {
    const auto found = std::ranges::find_if(resources, [&](const TResource& resource) {
        return resource.Type == type && resource.Name == name;
    });
    return found == resources.end() ? nullptr : &*found;
}

// One node of a version block: a key, a value, and the nodes nested in it.
struct TVersionNode {
    QString Key;
    // Raw bytes, as a value may be text or binary; Text decodes them as UTF-16.
    QByteArray Value;
    std::vector<TVersionNode> Children;

    // Looks at direct children, not deeper ones. The result points into this node, so callers keep
    // the root in a local variable while they use it.
    const TVersionNode* Child(const QString& key) const {
        const auto found = std::ranges::find_if(
            Children, [&](const TVersionNode& child) { return child.Key == key; });
        return found == Children.end() ? nullptr : &*found;
    }

    QString Text() const {
        QString text;
        for (qsizetype i = 0; i + 1 < Value.size(); i += 2)
            text.append(
                QChar(static_cast<quint8>(Value[i]) | static_cast<quint8>(Value[i + 1]) << 8));
        while (text.endsWith(QChar(0)))
            text.chop(1);
        return text;
    }
};

// Calls itself for nested nodes. A child starts on a 4-byte boundary of its parent, so alignment
// counted from the child's own start agrees with the parent's.
TVersionNode ReadVersionNode(QByteArrayView block) {
    TReader reader(block);
    const qsizetype length = std::min<qsizetype>(reader.Word(), block.size());
    const quint16 valueLength = reader.Word();
    const bool isText = reader.Word() == 1;
    TVersionNode node;
    node.Key = reader.Text();
    reader.Align();
    // The length of a text counts 16-bit units and that of a binary value counts bytes, so 8 means
    // 16 bytes for a text.
    node.Value = reader.Take(isText ? valueLength * 2 : valueLength).toByteArray();
    reader.Align();
    // A node needs at least its three 16-bit header fields, hence the 6 bytes.
    while (reader.Offset() + 6 <= length) {
        const qsizetype start = reader.Offset();
        // Peeks at the length through a second reader, since the child's block must include that
        // field.
        const quint16 childLength = TReader(block.sliced(start)).Word();
        // A zero length would not move the reader, and the loop would never end.
        if (childLength == 0)
            break;
        node.Children.push_back(ReadVersionNode(reader.Take(childLength)));
        reader.Align();
    }
    return node;
}

std::vector<TResource> Compiled;

TVersionNode VersionBlock() {
    const TResource* version = Find(Compiled, QStringLiteral("#16"), QStringLiteral("#1"));
    // A missing entry gives an empty node, so the tests fail on a key or child check instead of
    // following a null pointer.
    return version == nullptr ? TVersionNode() : ReadVersionNode(version->Data);
}

} // namespace

void TestWindowsResources::initTestCase() {
    QFile file(QStringLiteral(SUMAREL_COMPILED_RESOURCES));
    // When this fails, Qt Test runs none of the other tests.
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    Compiled = ReadResources(file.readAll());
}

void TestWindowsResources::IconGroupHoldsOneOpaqueImageOf50Pixels() {
    // Windows numbers icon groups as type 14 and the single images they refer to as type 3.
    const TResource* group = Find(Compiled, QStringLiteral("#14"), QStringLiteral("MAINICON"));
    QVERIFY(group != nullptr);
    QCOMPARE(group->Language, Czech);
    TReader entries(group->Data);
    QCOMPARE(entries.Word(), 0); // reserved
    QCOMPARE(entries.Word(), 1); // icons, not cursors
    QCOMPARE(entries.Word(), 1); // images in the group
    const QByteArrayView size = entries.Take(4);
    // 0x32 is 50. The explicit length is needed because the literal contains zero bytes.
    QCOMPARE(size, QByteArrayView("\x32\x32\x00\x00", 4)); // width, height, colours, reserved
    QCOMPARE(entries.Word(), 1);                           // planes
    QCOMPARE(entries.Word(), 32);                          // bits per pixel
    const quint32 bytes = entries.DWord();
    const quint16 imageId = entries.Word();

    const TResource* image =
        Find(Compiled, QStringLiteral("#3"), QStringLiteral("#%1").arg(imageId));
    QVERIFY(image != nullptr);
    QCOMPARE(image->Language, Czech);
    QCOMPARE(quint32(image->Data.size()), bytes);
    TReader bitmap(image->Data);
    QCOMPARE(bitmap.DWord(), 40u);  // header size
    QCOMPARE(bitmap.DWord(), 50u);  // width
    QCOMPARE(bitmap.DWord(), 100u); // height of colours and mask together
    QCOMPARE(bitmap.Word(), 1);
    QCOMPARE(bitmap.Word(), 32);
    QCOMPARE(bitmap.DWord(), 0u); // uncompressed
    // Skips the rest of the 40-byte header, of which 20 bytes have been read.
    bitmap.Take(20);
    const QByteArrayView pixels = bitmap.Take(50 * 50 * 4);
    // Alpha is the last of the four bytes of a pixel, at offsets 3, 7, 11 and so on.
    for (qsizetype alpha = 3; alpha < pixels.size(); alpha += 4)
        QCOMPARE(quint8(pixels[alpha]), 255);
    // A mask row holds 50 bits, which fill 7 bytes and are padded to 8. A zero bit means the icon
    // covers that pixel.
    const QByteArrayView mask = bitmap.Take(8 * 50);
    QCOMPARE(mask.size(), 8 * 50);
    QVERIFY(std::ranges::all_of(mask, [](char bits) { return bits == 0; }));
    QVERIFY(bitmap.AtEnd());
}

void TestWindowsResources::VersionBlockFixedFields_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<quint32>("expected");
    // The index counts 32-bit fields from the start of the fixed block. A version takes two of
    // them with 16 bits per part, so 0.5 is 0x00000005.
    QTest::newRow("signature") << 0 << VersionSignature;
    QTest::newRow("file version 0.5") << 2 << 0x00000005u;
    QTest::newRow("file version .0.0") << 3 << 0u;
    QTest::newRow("product version 0.5") << 4 << 0x00000005u;
    QTest::newRow("product version .0.0") << 5 << 0u;
    QTest::newRow("usual flags mask") << 6 << 0x3Fu;
    QTest::newRow("no flags") << 7 << 0u;
    QTest::newRow("32-bit Windows") << 8 << 4u;
    QTest::newRow("an application") << 9 << 1u;
}

void TestWindowsResources::VersionBlockFixedFields() {
    QFETCH(int, index);
    QFETCH(quint32, expected);
    const TVersionNode root = VersionBlock();
    QCOMPARE(root.Key, QStringLiteral("VS_VERSION_INFO"));
    // Checked before the field is read, since a short block would read as zeros and satisfy the
    // rows that expect 0.
    QCOMPARE(root.Value.size(), 13 * 4);
    TReader fixed(root.Value);
    fixed.Take(index * 4);
    QCOMPARE(fixed.DWord(), expected);
}

void TestWindowsResources::VersionBlockStrings_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("file version") << "FileVersion"
                                  << "0.5.0.0";
    QTest::newRow("product version") << "ProductVersion"
                                     << "0.5.0.0";
    for (const char* empty : {"CompanyName", "FileDescription", "InternalName", "LegalCopyright",
                              "LegalTrademarks", "OriginalFilename", "ProductName", "Comments"})
        QTest::newRow(qPrintable(QStringLiteral("%1 present and empty").arg(empty)))
            << empty << QString();
}

void TestWindowsResources::VersionBlockStrings() {
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const TVersionNode root = VersionBlock();
    const TVersionNode* strings = root.Child(QStringLiteral("StringFileInfo"));
    QVERIFY(strings != nullptr);
    QCOMPARE(strings->Children.size(), 1u);
    const TVersionNode& table = strings->Children.front();
    // The key joins the language 0405 and the code page 04E2 in hexadecimal, the same pair that
    // the translation entry holds.
    QCOMPARE(table.Key, QStringLiteral("040504E2"));
    // Two version strings and eight empty ones; an additional entry would fail here.
    QCOMPARE(table.Children.size(), 10u);
    const TVersionNode* entry = table.Child(key);
    QVERIFY(entry != nullptr);
    QCOMPARE(entry->Text(), expected);
}

void TestWindowsResources::VersionBlockTranslation() {
    const TVersionNode root = VersionBlock();
    const TVersionNode* variables = root.Child(QStringLiteral("VarFileInfo"));
    QVERIFY(variables != nullptr);
    const TVersionNode* translation = variables->Child(QStringLiteral("Translation"));
    QVERIFY(translation != nullptr);
    TReader pairs(translation->Value);
    QCOMPARE(pairs.Word(), Czech);
    QCOMPARE(pairs.Word(), 0x04E2); // code page 1250
    QVERIFY(pairs.AtEnd());
}

// No application object is created, as the tests just read a file and compare bytes.
QTEST_APPLESS_MAIN(TestWindowsResources)
#include "TestWindowsResources.moc"
