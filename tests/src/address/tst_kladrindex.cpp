/*
 * Checks how KladrIndex loads, enumerates, looks up and searches address rows, using small DBF
 * files that KladrFixture writes. One folder and one index are filled in initTestCase() and shared
 * by the tests, so a test that moves a file has to put it back. Cases that need an unloaded or
 * failing index make their own. The index works on char buffers holding digit codes and
 * Windows-1251 names, which the helpers convert from and to QString. Each _data slot supplies the
 * rows for the slot of the same name.
 */
#include "kladrfixture.h"
#include "kladrindex.h"
#include "testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <clocale>
#include <cstring>

namespace {

// The index takes and returns Windows-1251 text, one byte for a letter, so names must be converted
// before they are searched for.
QByteArray cp1251(const QString &text)
{
    return QTextCodec::codecForName("Windows-1251")->fromUnicode(text);
}

QString fromCp1251(const char *text)
{
    return QTextCodec::codecForName("Windows-1251")->toUnicode(text);
}

// QTemporaryDir::path() ends without a slash, so one is added. Callers take constData() of the
// returned temporary, which lives until the full expression, and so the load() call, has ended.
QByteArray folder(const QTemporaryDir &dir)
{
    return QFile::encodeName(dir.path() + QLatin1Char('/'));
}

} // namespace

class TestKladrIndex : public QObject
{
    Q_OBJECT

private:
    // Deleted from disk together with the test object. Slots run in the order they are declared,
    // so failedLoads() reads this folder after loading() has moved a file out and back.
    QTemporaryDir sample;
    KladrIndex index;

    // Every code and text find() enumerates.
    QStringList enumerate(int level, const char *code)
    {
        QStringList found;
        char codeOut[32];
        char textOut[64];
        // The search starts at the given row, so row + 1 steps past the one just returned; a
        // negative row ends the loop. The single size, 32, bounds both buffers and must not exceed
        // the smaller one, codeOut.
        for (int row = index.find(level, false, 0, code, codeOut, textOut, 32); row >= 0;
             row = index.find(level, false, row + 1, code, codeOut, textOut, 32))
            found << QString::fromLatin1(codeOut) + QLatin1Char(' ') + fromCp1251(textOut);
        return found;
    }

private slots:
    // Runs once before the tests. If it fails, Qt Test runs none of them, so they may rely on a
    // loaded index.
    void initTestCase() { QVERIFY(KladrFixture::loadSample(sample.path(), index)); }

    void loading()
    {
        QCOMPARE(index.objectRows(), KladrFixture::sampleObjects().size());
        QCOMPARE(index.streetRows(), KladrFixture::sampleStreets().size());

        // A loaded index is kept: the files are not read again.
        QTemporaryDir moved;
        // With kladr.dbf out of the folder, a load that went to the disk would fail, so the
        // success below shows that the rows in memory were used.
        QVERIFY(QFile::rename(sample.filePath("kladr.dbf"), moved.filePath("kladr.dbf")));
        QVERIFY(index.load(folder(sample).constData()));
        QCOMPARE(index.objectRows(), KladrFixture::sampleObjects().size());
        // The directory moved deletes its contents at the end of this scope, so the file has to
        // return first or later loads of the sample would fail.
        QVERIFY(QFile::rename(moved.filePath("kladr.dbf"), sample.filePath("kladr.dbf")));
    }

    void failedLoads()
    {
        QTemporaryDir onlyObjects;
        QVERIFY(KladrFixture::writeObjects(onlyObjects.filePath("kladr.dbf"),
                                           KladrFixture::sampleObjects()));
        KladrIndex other;
        // street.dbf is absent, so the load fails as a whole: no object rows remain, although
        // kladr.dbf itself could be read.
        QVERIFY(!other.load(folder(onlyObjects).constData()));
        QCOMPARE(other.objectRows(), 0);
        QVERIFY(!other.isLoaded());

        // Objects written in the layout of streets.
        QTemporaryDir swapped;
        QVERIFY(KladrFixture::writeStreets(swapped.filePath("kladr.dbf"),
                                           KladrFixture::sampleStreets()));
        QVERIFY(KladrFixture::writeStreets(swapped.filePath("street.dbf"),
                                           KladrFixture::sampleStreets()));
        // Both files exist this time, so it is the layout of kladr.dbf that has to be refused.
        QVERIFY(!other.load(folder(swapped).constData()));
        QCOMPARE(other.streetRows(), 0);
        QVERIFY(!other.load(nullptr));

        // After a failure the next load reads.
        QVERIFY(other.load(folder(sample).constData()));
        // Without clear() the next load would succeed on the rows already held and prove nothing
        // about reading again.
        other.clear();
        QCOMPARE(other.objectRows(), 0);
        QVERIFY(other.load(folder(sample).constData()));
    }

    void emptyIndexFindsNothing()
    {
        KladrIndex empty;
        char code[32] = "unchanged";
        char text[32];
        QCOMPARE(empty.find(0, false, 0, "", code, text, 32), -1);
        // A find() without a result empties the code buffer. search() below leaves its buffer
        // alone, because the same buffer brings the parent code in.
        QCOMPARE(QByteArray(code), QByteArray());
        QVERIFY(!empty.postalIndex(4, "35000001000004500", code, 32));
        std::strcpy(code, "35");
        empty.search(0, 0, "Э", code, 32);
        QCOMPARE(QByteArray(code), QByteArray("35"));
    }

    void enumeration_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QStringList>("found");
        // Rows are expected in the order of the index, not by name or code: 35 comes before 77,
        // and 77 before 50.
        QTest::newRow("regions") << 0 << QByteArray()
                                 << QStringList { "3500000000000 Энская обл",
                                                  "7700000000000 Москва г",
                                                  "5000000000000 Московская обл" };
        // The city directly under the region (district 000) is no district.
        QTest::newRow("districts")
            << 1 << QByteArray("3500000000000")
            << QStringList { "3500500000000 Заречный р-н", "3500700000000 Лесной р-н" };
        // A city counts for the region when its district digits are 000. Ромашкино, 35 005 002,
        // belongs to district 005 and must not appear here.
        QTest::newRow("cities of the region")
            << 2 << QByteArray("3500000000000") << QStringList { "3500000100000 Энск г" };
        QTest::newRow("cities of a district")
            << 2 << QByteArray("3500500000000") << QStringList { "3500500200000 Ромашкино г" };
        // The first two rows share 35 005 000 012 and differ in the last two digits, 00 and 51;
        // enumeration keeps both.
        QTest::newRow("settlements of a district")
            << 3 << QByteArray("3500500000000")
            << QStringList { "3500500001200 Сосновка с", "3500500001251 Сосновка п",
                             "3500500001500 Берёзовка д" };
        QTest::newRow("streets of a city")
            << 4 << QByteArray("3500000100000")
            << QStringList { "35000001000004500 Садовая ул", "35000001000001200 Ленина ул" };
        QTest::newRow("nothing under Moscow") << 1 << QByteArray("7700000000000") << QStringList();
    }

    void enumeration()
    {
        QFETCH(int, level);
        QFETCH(QByteArray, code);
        QFETCH(QStringList, found);
        QCOMPARE(enumerate(level, code.constData()), found);
    }

    void exactRows_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("found");
        // Level 0 compares the region digits alone, so the longer code 35000001000 still finds
        // region 35.
        QTest::newRow("region of a street code") << 0 << QByteArray("35000001000") << "Энская обл";
        QTest::newRow("city") << 2 << QByteArray("3500000100000") << "Энск г";
        // The city digits of 35 005 000 are 000, so there is no city to find, even though the
        // district exists.
        QTest::newRow("no city group") << 2 << QByteArray("3500500000000") << QString();
        QTest::newRow("settlement 00") << 3 << QByteArray("3500500001200") << "Сосновка с";
        QTest::newRow("settlement 51") << 3 << QByteArray("3500500001251") << "Сосновка п";
        // An exact search compares the last two digits as well: 00 and 51 exist for this
        // settlement, 52 does not.
        QTest::newRow("settlement 52") << 3 << QByteArray("3500500001252") << QString();
        QTest::newRow("street") << 4 << QByteArray("35000001000001200") << "Ленина ул";
        // Street 0012 exists under city 001 but not under 002, so the parent digits must match
        // too.
        QTest::newRow("street of another city")
            << 4 << QByteArray("35000002000001200") << QString();
        QTest::newRow("level 5") << 5 << QByteArray("3500000100000") << QString();
    }

    void exactRows()
    {
        QFETCH(int, level);
        QFETCH(QByteArray, code);
        QFETCH(QString, found);
        char codeOut[32];
        char textOut[64];
        const int row = index.find(level, true, 0, code.constData(), codeOut, textOut, 32);
        QCOMPARE(row >= 0, !found.isEmpty());
        // textOut starts uninitialised, so for the rows without a result this comparison also
        // requires find() to write an empty text.
        QCOMPARE(fromCp1251(textOut), found);
    }

    void outputIsCutToTheBuffer()
    {
        char codeOut[6];
        char textOut[6];
        // A size of 6 leaves five bytes and the terminator: 3500000100000 becomes 35000, and "Энск
        // г" loses its last letter but keeps the blank.
        QVERIFY(index.find(2, true, 0, "3500000100000", codeOut, textOut, 6) >= 0);
        QCOMPARE(QByteArray(codeOut), QByteArray("35000"));
        QCOMPARE(fromCp1251(textOut), QStringLiteral("Энск "));
        // A null code returns -1 before the buffers are touched, so the code from the call above
        // is still there.
        QCOMPARE(index.find(2, true, 0, nullptr, codeOut, textOut, 6), -1);
        QCOMPARE(QByteArray(codeOut), QByteArray("35000"));
    }

    void searchByName_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("parent");
        QTest::addColumn<QByteArray>("code");
        // Both Москва and Московская begin with this text; the row that comes first in the index
        // wins. The next case is long enough to rule Москва out.
        QTest::newRow("мос") << 0 << "мос" << QByteArray("00000000000")
                             << QByteArray("7700000000000");
        QTest::newRow("МОСКОВ") << 0 << "МОСКОВ" << QByteArray() << QByteArray("5000000000000");
        QTest::newRow("xyz") << 0 << "xyz" << QByteArray("00000000000")
                             << QByteArray("00000000000");
        QTest::newRow("district") << 1 << "лес" << QByteArray("3500000000000")
                                  << QByteArray("3500700000000");
        // In Windows-1251 Ё and ё lie outside the blocks of the other letters and 16 apart instead
        // of 32, so a fold that shifts by 32 would miss them.
        QTest::newRow("ё and Ё") << 3 << "ёЛК" << QByteArray("3500700000000")
                                 << QByteArray("3500700000300");
        // An empty text selects nothing at level 3 and the parent code stays, while at level 4,
        // two cases below, it selects the first street.
        QTest::newRow("empty object text")
            << 3 << "" << QByteArray("3500500000000") << QByteArray("3500500000000");
        QTest::newRow("city of the region")
            << 2 << "энск г" << QByteArray("3500000000000") << QByteArray("3500000100000");
        QTest::newRow("first street")
            << 4 << "" << QByteArray("35005000012") << QByteArray("35005000012000300");
        QTest::newRow("street by name")
            << 4 << "лен" << QByteArray("3500000100000") << QByteArray("35000001000001200");
    }

    void searchByName()
    {
        QFETCH(int, level);
        QFETCH(QString, text);
        QFETCH(QByteArray, parent);
        QFETCH(QByteArray, code);
        // setlocale() with a null pointer only asks for the name. The QByteArray copies it, since
        // a later call may overwrite the returned string.
        const QByteArray before = std::setlocale(LC_ALL, nullptr);
        char buffer[19] = {};
        // The buffer carries the parent code in and the found code out. Its 19 bytes hold a
        // 17-digit street code and the terminator.
        std::strcpy(buffer, parent.constData());
        index.search(level, 0, cp1251(text).constData(), buffer, sizeof buffer);
        QCOMPARE(QByteArray(buffer), code);
        // The search folds letter case on its own: the process locale is left alone.
        QCOMPARE(QByteArray(std::setlocale(LC_ALL, nullptr)), before);
    }

    void postalIndex()
    {
        char out[10] = "garbage";
        QVERIFY(index.postalIndex(4, "35000001000004500", out, 10));
        QCOMPARE(QByteArray(out), QByteArray("162602"));
        QVERIFY(index.postalIndex(0, "3500000000000", out, 10));
        QCOMPARE(QByteArray(out), QByteArray("162000"));
        // The code is that of a city, which is no street, so level 4 fails and the earlier index
        // is wiped from the buffer.
        QVERIFY(!index.postalIndex(4, "3500000100000", out, 10));
        QCOMPARE(QByteArray(out), QByteArray());
        // A null code gives true here, unlike find(), which answers it with -1.
        QVERIFY(index.postalIndex(4, nullptr, out, 10));
        // Four bytes leave room for three digits and the terminator.
        QVERIFY(index.postalIndex(3, "3500500001251", out, 4));
        QCOMPARE(QByteArray(out), QByteArray("162"));
    }
};

// No widgets are created, so a QCoreApplication is enough. The moc include is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestKladrIndex)
#include "tst_kladrindex.moc"
