/*
 * Tests a reader and writer of DBF tables, down to single bytes of the file. Helpers build a table
 * by the writer's required order: fields, header, records, then the file. The tests compare the
 * bytes on disk, read them back whole or in blocks, or alter chosen header bytes and expect a
 * refusal. Records travel in memory as field rows, in which each field takes its length plus one
 * NUL, while on disk a record is a flag byte followed by blank-padded fields. All files go to one
 * temporary folder, and each test writes those it needs.
 */
#include "dbffile.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <cstring>

namespace {

// Describes one column for the helpers. The name is only pointed to, so it should be a string
// literal or otherwise outlive the list.
struct Field
{
    const char *name;
    char type;
    int length;
};

// Takes an explicit size because rows contain NULs, at which a plain C string conversion would
// stop.
QByteArray bytes(const unsigned char *row, int size)
{
    return QByteArray(reinterpret_cast<const char *>(row), size);
}

// A field row of texts, each NUL-padded to its field's length and followed by one NUL.
QByteArray fieldRow(const QList<Field> &fields, const QList<QByteArray> &texts)
{
    QByteArray row;
    for (int i = 0; i < fields.size(); ++i) {
        // value() gives an empty text where the list is too short, and left() cuts one that is too
        // long, so the padding below is never negative. For a length of 5, "abc" becomes "abc",
        // two NULs of padding and the closing NUL.
        QByteArray text = texts.value(i).left(fields[i].length);
        text.append(QByteArray(fields[i].length - text.size(), '\0'));
        row += text + '\0';
    }
    return row;
}

// Follows the order the writer needs: the field count before any field, all fields before the
// header, and the header, which fixes the number of records, before the records. Returns false at
// the first refusal, so no later step works on a half-built table.
bool writeTable(const QString &path, const QList<Field> &fields, const QList<QByteArray> &records)
{
    DbfFile file;
    if (!file.createFields(fields.size()))
        return false;
    for (int i = 0; i < fields.size(); ++i) {
        if (!file.setField(i, fields[i].name, fields[i].type, fields[i].length, 0))
            return false;
    }
    if (!file.createHeader(records.size()))
        return false;
    for (int i = 0; i < records.size(); ++i) {
        if (!file.putRecord(i, reinterpret_cast<const unsigned char *>(records[i].constData()),
                            records[i].size()))
            return false;
    }
    return file.writeFile(QFile::encodeName(path).constData());
}

// data with value written at offset as an unsigned little-endian number of width bytes.
QByteArray withUnsigned(QByteArray data, int offset, int width, quint32 value)
{
    // The lowest byte goes first: 0xFFFF in two bytes gives FF FF, and 20 gives 14 00. The array
    // is taken by value, so the caller's copy stays intact for the next case.
    for (int i = 0; i < width; ++i, value >>= 8)
        data[offset + i] = char(value & 0xFF);
    return data;
}

} // namespace

class TestDbfFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
    QByteArray encoded(const QString &name) const { return QFile::encodeName(path(name)); }

    // A table of two character fields of 5 and 3 bytes and two records.
    QByteArray smallTable()
    {
        const QList<Field> fields = { { "NAME", 'C', 5 }, { "SOCR", 'C', 3 } };
        // An empty result stands for a failed write; a written table is never empty, as its header
        // alone takes 97 bytes.
        if (!writeTable(path("small.dbf"), fields,
                        { fieldRow(fields, { "abc", "xy" }), fieldRow(fields, { "defgh", "z" }) }))
            return QByteArray();
        return TestFiles::read(path("small.dbf"));
    }

    bool readSmallTable(DbfFile &file)
    {
        return !smallTable().isEmpty() && file.readFile(encoded("small.dbf").constData());
    }

private slots:
    void writerLayout()
    {
        const QByteArray file = smallTable();
        // The header takes 32 bytes, plus 32 for each of two fields and 1 for the terminator, 97
        // in all. A record is 1 flag byte plus 5 and 3, so 9. With the end mark the file has 97 +
        // 18 + 1 = 116 bytes.
        QCOMPARE(file.size(), 97 + 2 * 9 + 1);
        QCOMPARE(quint8(file[0]), quint8(3));
        QCOMPARE(quint8(file[4]), quint8(2));
        // Two-byte numbers are stored low byte first, so the second byte is shifted up by 8.
        QCOMPARE(quint8(file[8]) | quint8(file[9]) << 8, 97);
        QCOMPARE(quint8(file[10]) | quint8(file[11]) << 8, 9);
        QCOMPARE(quint8(file[29]), quint8(0));
        // The first descriptor starts at 32, with its name at the start, the type at 11 and the
        // length at 16.
        QCOMPARE(file.mid(32, 5), QByteArray("NAME\0", 5));
        QCOMPARE(file[32 + 11], 'C');
        QCOMPARE(quint8(file[32 + 16]), quint8(5));
        QCOMPARE(quint8(file[96]), quint8(0x0D));
        // The leading blank is the flag of a record that is not deleted. The NUL padding of the
        // field row must turn into blanks on disk: "abc" fills up to 5 and "xy" to 3.
        QCOMPARE(file.mid(97, 9), QByteArray(" abc  xy "));
        QCOMPARE(file.mid(106, 9), QByteArray(" defghz  "));
        QCOMPARE(quint8(file.back()), quint8(0x1A));
        // The month and day of the header are today's.
        QCOMPARE(int(quint8(file[2])), QDate::currentDate().month());
        QCOMPARE(int(quint8(file[3])), QDate::currentDate().day());
    }

    void roundTrip()
    {
        DbfFile file;
        QVERIFY(readSmallTable(file));
        QCOMPARE(file.recordCount(), 2);
        QCOMPARE(file.recordLength(), 9);
        QCOMPARE(file.fieldCountHeld(), 2);
        // Ten bytes hold 5 + 1 and 3 + 1. The row is therefore one byte longer than the 9-byte
        // record: it gains two NULs and loses the flag.
        unsigned char row[10];
        // The second record is read before the first, so the result cannot depend on reading in
        // order.
        QVERIFY(file.recordToFields(1, row, 10));
        QCOMPARE(bytes(row, 10), QByteArray("defgh\0z\0\0\0", 10));
        QVERIFY(file.recordToFields(0, row, 10));
        QCOMPARE(bytes(row, 10), QByteArray("abc\0\0\0xy\0\0", 10));
        // Records outside the file are refused, with the row zeroed.
        QVERIFY(!file.recordToFields(2, row, 10));
        QVERIFY(!file.recordToFields(-1, row, 10));
        QCOMPARE(bytes(row, 10), QByteArray(10, '\0'));
    }

    void rowOfAnotherSize_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("one byte short") << 9;
        QTest::newRow("one byte long") << 11;
    }

    void rowOfAnotherSize()
    {
        QFETCH(int, size);
        DbfFile file;
        QVERIFY(readSmallTable(file));
        unsigned char row[11];
        // Filled with a visible value, so that the comparison proves the refused call zeroed the
        // row. Only 10 bytes is accepted for this table, and the buffer has 11 to hold the longer
        // case.
        std::memset(row, 'x', sizeof row);
        QVERIFY(!file.recordToFields(0, row, size));
        QCOMPARE(bytes(row, size), QByteArray(size, '\0'));
    }

    void numbersAreRightAligned()
    {
        const QList<Field> fields = { { "AMOUNT", 'N', 4 }, { "NOTE", 'C', 2 } };
        QVERIFY(writeTable(path("number.dbf"), fields, { fieldRow(fields, { "12", "ab" }) }));
        // The flag blank is followed by "12" moved to the right of its 4 places, and then by the
        // text field, which stays on the left.
        QCOMPARE(TestFiles::read(path("number.dbf")).mid(97, 7), QByteArray("   12ab"));
    }

    void floatFields()
    {
        const QList<Field> fields = { { "RATE", 'F', 6 }, { "EMPTY", 'F', 3 } };
        QVERIFY(writeTable(path("float.dbf"), fields, { fieldRow(fields, { "12.5", "" }) }));
        // One flag blank, "12.5" right-aligned in 6 places and 3 blanks for the empty value make
        // up the 10 bytes. Reading back must drop the blanks on both sides of a number.
        QCOMPARE(TestFiles::read(path("float.dbf")).mid(97, 10), QByteArray("   12.5   "));
        DbfFile file;
        QVERIFY(file.readFile(encoded("float.dbf").constData()));
        unsigned char row[11];
        QVERIFY(file.recordToFields(0, row, 11));
        QCOMPARE(bytes(row, 11), QByteArray("12.5\0\0\0\0\0\0\0", 11));
    }

    void languageByte_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("codec");
        QTest::newRow("0: code page 866, converted") << 0 << "Windows-1251";
        QTest::newRow("0x65: left as it is") << 0x65 << "IBM866";
    }

    void languageByte()
    {
        QFETCH(int, language);
        QFETCH(QString, codec);
        const QByteArray moscow = QTextCodec::codecForName("IBM866")->fromUnicode("Москва");
        const QList<Field> fields = { { "NAME", 'C', 9 } };
        // "Москва" takes 6 bytes in a single-byte code page, and the 3 blanks fill the field of 9.
        // On reading the blanks become NULs, and with the closing one that makes the 4 expected at
        // the end.
        QVERIFY(writeTable(path("city.dbf"), fields, { fieldRow(fields, { moscow + "   " }) }));
        QByteArray data = TestFiles::read(path("city.dbf"));
        // Byte 29 of the header names the code page. The writer leaves 0 there, so the other case
        // has to be patched into the finished file.
        data[29] = char(language);
        QVERIFY(TestFiles::write(path("city.dbf"), data));

        DbfFile file;
        QVERIFY(file.readFile(encoded("city.dbf").constData()));
        unsigned char row[10];
        QVERIFY(file.recordToFields(0, row, 10));
        const QByteArray expected
            = QTextCodec::codecForName(codec.toLatin1())->fromUnicode("Москва");
        QCOMPARE(bytes(row, 10), expected + QByteArray(4, '\0'));
    }

    void oemToAnsi_data()
    {
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        // The values sit on the edges of the ranges. Letters from 0x80 to 0xAF move up by 0x40,
        // those from 0xE0 to 0xEF by 0x10, with box drawing between them left alone. Ё, ё and №
        // have places of their own.
        QTest::newRow("NUL") << 0x00 << 0x00;
        QTest::newRow("Latin") << 0x41 << 0x41;
        QTest::newRow("А") << 0x80 << 0xC0;
        QTest::newRow("п") << 0xAF << 0xEF;
        QTest::newRow("box drawing") << 0xB3 << 0xB3;
        QTest::newRow("р") << 0xE0 << 0xF0;
        QTest::newRow("я") << 0xEF << 0xFF;
        QTest::newRow("Ё") << 0xF0 << 0xA8;
        QTest::newRow("ё") << 0xF1 << 0xB8;
        QTest::newRow("№") << 0xFC << 0xB9;
        QTest::newRow("other") << 0xFD << 0xFD;
    }

    void oemToAnsi()
    {
        QFETCH(int, in);
        QFETCH(int, out);
        unsigned char byte = static_cast<unsigned char>(in);
        // The conversion works in place and returns the pointer it was given.
        QCOMPARE(DbfFile::oemToAnsi(&byte, 1), &byte);
        QCOMPARE(int(byte), out);
    }

    void descriptors()
    {
        smallTable();
        DbfFile file;
        char name[12];
        char type = 'x';
        // Before a file is read there are no descriptors: both calls refuse, and the type is set
        // to NUL instead of keeping its old 'x'.
        QVERIFY(!file.fieldName(0, name, 12));
        QVERIFY(!file.fieldType(0, &type));
        QCOMPARE(type, '\0');
        QVERIFY(file.readFile(encoded("small.dbf").constData()));
        QVERIFY(file.fieldName(1, name, 12));
        QCOMPARE(QByteArray(name), QByteArray("SOCR"));
        std::memset(name, 'x', sizeof name);
        // A name needs 12 bytes, 11 characters and a NUL. With 11 the call still returns true but
        // fills the buffer with zeros, so the result alone does not tell that a name was copied.
        QVERIFY(file.fieldName(1, name, 11));
        QCOMPARE(bytes(reinterpret_cast<unsigned char *>(name), 11), QByteArray(11, '\0'));
        QVERIFY(file.fieldType(0, &type));
        QCOMPARE(type, 'C');
        QCOMPARE(file.fieldLength(0), 5);
        // Indexes outside the fields give 0, the same on either side of the range.
        QCOMPARE(file.fieldLength(2), 0);
        QCOMPARE(file.fieldLength(-1), 0);
        QCOMPARE(file.fieldDecimals(5), 0);
        QVERIFY(!file.fieldName(2, name, 12));
    }

    void writerRefusals()
    {
        DbfFile file;
        // Fields cannot be set until createFields() has made room for them.
        QVERIFY(!file.setField(0, "A", 'C', 1, 0));
        QVERIFY(file.createFields(2));
        QVERIFY(!file.setField(2, "A", 'C', 1, 0));
        QVERIFY(!file.setField(-1, "A", 'C', 1, 0));
        // A descriptor keeps the length in one byte, so 255 is the largest that fits.
        QVERIFY(!file.setField(0, "A", 'C', 256, 0));
        // A long name is not refused but cut to its first 11 characters.
        QVERIFY(file.setField(0, "A_VERY_LONG_NAME", 'C', 2, 0));
        QVERIFY(file.setField(1, "B", 'N', 3, 1));
        QVERIFY(file.createHeader(1));
        char name[12];
        QVERIFY(file.fieldName(0, name, 12));
        QCOMPARE(QByteArray(name), QByteArray("A_VERY_LONG"));
        QCOMPARE(file.fieldDecimals(1), 1);
        // The literal is split on purpose: written as one, "\0123" would be read as the octal
        // escape \012 followed by 3. The row is 2 + 1 + 3 + 1 = 7 bytes.
        const QByteArray row("ab\0"
                             "123\0",
                             7);
        const auto *data = reinterpret_cast<const unsigned char *>(row.constData());
        // The header was made for one record, so index 1 is already outside it; the next call
        // fails on a row one byte short.
        QVERIFY(!file.putRecord(1, data, 7));
        QVERIFY(!file.putRecord(0, data, 6));
        QVERIFY(file.putRecord(0, data, 7));
        QVERIFY(
            !file.writeFile(QFile::encodeName(dir.filePath("missing/folder/t.dbf")).constData()));
        // A record counted but never held is not written from memory that is not there.
        QVERIFY(file.addRecord());
        QCOMPARE(file.recordCount(), 2);
        QVERIFY(!file.writeFile(encoded("counted.dbf").constData()));
        QVERIFY(!QFile::exists(path("counted.dbf")));
    }

    void currentDateParts()
    {
        char year[8], month[8], day[8];
        // Month and day keep their leading zero, as in "07", and each part ends with a NUL within
        // its 8 bytes.
        DbfFile::currentDateParts(year, month, day, 8);
        const QDate today = QDate::currentDate();
        QCOMPARE(QString::fromLatin1(year), QString::number(today.year()));
        QCOMPARE(QString::fromLatin1(month), today.toString("MM"));
        QCOMPARE(QString::fromLatin1(day), today.toString("dd"));
    }

    void streaming()
    {
        const QList<Field> fields = { { "N", 'C', 2 } };
        QVERIFY(writeTable(
            path("stream.dbf"), fields,
            { fieldRow(fields, { "a" }), fieldRow(fields, { "b" }), fieldRow(fields, { "c" }) }));
        DbfFile file;
        QVERIFY(file.openRead(encoded("stream.dbf").constData(), 2));
        unsigned char row[3];
        QVERIFY(file.readNext(row, 3));
        QCOMPARE(bytes(row, 3), QByteArray("a\0\0", 3));
        // Three is more than the block of 2 asked for at opening and more than the 2 records left.
        // The refusal must not use up records, since the next call still gets both.
        QVERIFY(!file.readBlock(3));
        QVERIFY(file.readBlock(2));
        // The index counts within the block just read: "c" is the third record of the file but
        // number 1 here.
        QVERIFY(file.recordToFields(1, row, 3));
        QCOMPARE(bytes(row, 3), QByteArray("c\0\0", 3));
        QVERIFY(!file.readNext(row, 3));
        file.closeRead();
        QCOMPARE(file.recordLength(), 0);
        QVERIFY(!file.openRead(encoded("nothing.dbf").constData(), 2));
        // A file left open is closed with the object.
        QVERIFY(file.openRead(encoded("stream.dbf").constData(), 1));
    }

    void reuse()
    {
        // Under memcheck a descriptor block kept from the file read before shows as a leak.
        const QList<Field> two = { { "A", 'C', 2 }, { "B", 'C', 3 } };
        const QList<Field> one = { { "C", 'C', 4 } };
        QVERIFY(writeTable(path("two.dbf"), two, { fieldRow(two, { "a", "b" }) }));
        QVERIFY(writeTable(path("one.dbf"), one, { fieldRow(one, { "c" }) }));
        DbfFile file;
        QVERIFY(file.readFile(encoded("two.dbf").constData()));
        QVERIFY(file.readFile(encoded("one.dbf").constData()));
        QCOMPARE(file.fieldCountHeld(), 1);
        char name[12];
        QVERIFY(file.fieldName(0, name, sizeof name));
        QCOMPARE(QByteArray(name), QByteArray("C"));
        // Switches the same object from whole-file reading to streaming and back; each opening
        // must replace the fields of the file before, 1, then 2, then 1 again.
        QVERIFY(file.openRead(encoded("two.dbf").constData(), 1));
        QCOMPARE(file.fieldCountHeld(), 2);
        QVERIFY(file.readFile(encoded("one.dbf").constData()));
        unsigned char row[5];
        QVERIFY(file.recordToFields(0, row, 5));
        QCOMPARE(bytes(row, 5), QByteArray("c\0\0\0\0", 5));
        file.closeRead();
    }

    void brokenFiles_data()
    {
        QTest::addColumn<QByteArray>("data");
        const QList<Field> fields = { { "NAME", 'C', 5 }, { "SOCR", 'C', 3 } };
        QVERIFY(writeTable(path("good.dbf"), fields,
                           { fieldRow(fields, { "abc", "xy" }), fieldRow(fields, { "d", "z" }) }));
        const QByteArray good = TestFiles::read(path("good.dbf"));
        // The cuts and offsets below rely on this layout: descriptors from 32, terminator at 96,
        // records from 97 to 114 and the end mark at 115.
        QCOMPARE(good.size(), 116);

        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("header cut short") << good.left(20);
        QTest::newRow("cut inside the descriptors") << good.left(70);
        QTest::newRow("cut inside the records") << good.left(110);
        // The counts aim at integer limits: 2^31 does not fit a signed 32-bit number, 2^31 - 1
        // fits but overflows once multiplied by the record length 9, and 2^32 - 1 turns into -1
        // when read as signed.
        QTest::newRow("record count 2^31") << withUnsigned(good, 4, 4, 0x80000000u);
        QTest::newRow("record count 2^31 - 1") << withUnsigned(good, 4, 4, 0x7FFFFFFFu);
        QTest::newRow("record count 2^32 - 1") << withUnsigned(good, 4, 4, 0xFFFFFFFFu);
        QTest::newRow("no records") << withUnsigned(good, 4, 4, 0);
        QTest::newRow("header length 0") << withUnsigned(good, 8, 2, 0);
        // 33 is the least a header can take, 32 bytes and the terminator.
        QTest::newRow("header length below 33") << withUnsigned(good, 8, 2, 20);
        QTest::newRow("header length past the end") << withUnsigned(good, 8, 2, 0xFFFF);
        QTest::newRow("record length 0") << withUnsigned(good, 10, 2, 0);
        QTest::newRow("record length past the end") << withUnsigned(good, 10, 2, 0xFFFF);
        QByteArray data = good;
        data[96] = ' ';
        QTest::newRow("no field terminator") << data;
    }

    void brokenFiles()
    {
        QFETCH(QByteArray, data);
        QVERIFY(TestFiles::write(path("broken.dbf"), data));
        DbfFile file;
        // A refused file must leave the object empty, with no count, length or field taken over
        // from the damaged header.
        QVERIFY(!file.readFile(encoded("broken.dbf").constData()));
        QCOMPARE(file.recordCount(), 0);
        QCOMPARE(file.recordLength(), 0);
        QCOMPARE(file.fieldCountHeld(), 0);
        unsigned char row[10];
        QVERIFY(!file.recordToFields(0, row, 10));
        // The same file streamed: refused as well, and closed on closeRead.
        if (data.mid(4, 4) != QByteArray(4, '\0')) {
            QVERIFY(!file.openRead(encoded("broken.dbf").constData(), 4));
            QCOMPARE(file.fieldCountHeld(), 0);
            file.closeRead();
        }
        QVERIFY(!file.readFile(encoded("no such file.dbf").constData()));
    }
};

// Nothing here needs a window, so the tests run on a QCoreApplication and work without a display.
QTEST_GUILESS_MAIN(TestDbfFile)
#include "tst_dbffile.moc"
