/*
 * Pins down the text, file, base64, month name and log helpers through exact results, mostly
 * strings and bytes. QtTest runs each private slot as a test; a slot ending in _data fills a table
 * first, and its partner runs once per row and fetches the columns by name, so column names and
 * types must agree between the two. The file tests work in temporary folders that go when the slot
 * ends. The log test is the exception: it writes beside the program and cleans up itself.
 */
#include "commonutilities.h"
#include "testsupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestCommonUtilities : public QObject
{
    Q_OBJECT

private slots:
    void formatNumber_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("minDecimals");
        QTest::addColumn<int>("maxDecimals");
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("expected");
        QTest::newRow("trailing zeros dropped") << "1.500" << 0 << 2 << false << "1.5";
        QTest::newRow("separator dropped") << "1.000" << 0 << 2 << false << "1";
        // The maximum truncates: rounding would give 2.46 here, and 123 456,79 in the comma row
        // below.
        QTest::newRow("cut, not rounded") << "2.456" << 0 << 2 << false << "2.45";
        QTest::newRow("point appended") << "3" << 2 << 4 << false << "3.00";
        QTest::newRow("comma kept and padded") << "3,1" << 2 << 4 << false << "3,10";
        QTest::newRow("zeros kept down to min") << "1.000" << 1 << 3 << false << "1.0";
        QTest::newRow("no decimals wanted") << "7" << 0 << 2 << false << "7";
        QTest::newRow("grouped") << "1234567" << 0 << 0 << true << "1 234 567";
        // Counting characters instead of digits would see four here and put a space after the
        // minus.
        QTest::newRow("sign not grouped") << "-123" << 0 << 0 << true << "-123";
        QTest::newRow("grouped before the separator") << "-1234.5" << 0 << 2 << true << "-1 234.5";
        QTest::newRow("grouped with a comma") << "123456,789" << 2 << 2 << true << "123 456,78";
        // Empty input stays empty even though at least two decimals are asked for, so a blank does
        // not turn into a zero.
        QTest::newRow("empty") << "" << 2 << 4 << true << "";
    }

    void formatNumber()
    {
        QFETCH(QString, value);
        QFETCH(int, minDecimals);
        QFETCH(int, maxDecimals);
        QFETCH(bool, group);
        QFETCH(QString, expected);
        // The :: is needed because this slot has the same name and would hide the free function.
        QCOMPARE(::formatNumber(value, minDecimals, maxDecimals, group), expected);
    }

    // Sums of areas and votes as floating SQL returns them are read at the area's hundredths.
    void areasAsTheUserReadsThem_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("floating noise") << "100.00000000000003"
                                        << "100";
        QTest::newRow("a comma kept") << "195,3000000000002"
                                      << "195,3";
        // Unlike formatNumber, this rounds: 2244.9366... becomes 2244,94. The point also turns
        // into a comma.
        QTest::newRow("a third") << "2244.93666666667"
                                 << "2244,94";
        QTest::newRow("trailing zeros") << "229.25000000000"
                                        << "229,25";
        QTest::newRow("a half rounds up") << "0.005"
                                          << "0,01";
        QTest::newRow("negative") << "-12.5"
                                  << "-12,5";
        QTest::newRow("empty") << QString() << QString();
    }
    void areasAsTheUserReadsThem()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QCOMPARE(areaText(value), shown);
        // The shown text, comma included, must still count as the same area as the raw value, so
        // 0.005 has to match 0,01. The empty row skips this check.
        QVERIFY(value.isEmpty() || sameArea(value, shown));
    }

    void sameAreaAtHundredths()
    {
        QVERIFY(sameArea("100.0", "100.00000000000003"));
        QVERIFY(sameArea("99.99999999999999", "100"));
        QVERIFY(!sameArea("100", "100.01"));
        // 99.994 reads as 99.99 at hundredths, which is not 100, although the gap is below one
        // hundredth.
        QVERIFY(!sameArea("100", "99.994"));
        QVERIFY(sameArea(QString(), "0"));
    }

    void removeFilesDeletesOnlyMatchingFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char *name : { "report1.xml", "report2.xlsx", "report1.pdf", "a.xml" })
            QVERIFY(TestFiles::write(dir.filePath(QString::fromLatin1(name))));
        // A folder whose name fits report*.xml must survive, since only files may be deleted.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("report_x.xml")));

        removeFiles(dir.path(), { QStringLiteral("report*.xml"), QStringLiteral("report*.xlsx") });

        QDir folder(dir.path());
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                 QStringList({ "a.xml", "report1.pdf", "report_x.xml" }));
    }

    void removeFilesTakesRelativeFoldersFromTheWorkingDirectory()
    {
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        QVERIFY(QDir().mkdir(QStringLiteral("Reports")));
        QVERIFY(TestFiles::write(QStringLiteral("Reports/report7.xml")));
        removeFiles(QStringLiteral("Reports"), { QStringLiteral("report*.xml") });
        const bool left = QFile::exists(QStringLiteral("Reports/report7.xml"));
        // The working directory is restored before the check, because a failing QVERIFY leaves the
        // slot at once and later tests would run in the wrong folder. The file is looked up
        // earlier, while the relative path still leads to it.
        QDir::setCurrent(previous);
        QVERIFY(!left);
    }

    void uniqueFileNameMovesOnWhenTheNameIsTaken()
    {
        QTemporaryDir dir;
        // The folder is escaped because a path may hold characters with a meaning in a pattern,
        // such as dots.
        const QRegularExpression form(
            QStringLiteral("^%1/report\\d+\\.xml$").arg(QRegularExpression::escape(dir.path())));
        // Both calls may draw from the same seed; the second must pass the file just written.
        const QString first
            = uniqueFileName(dir.path(), QStringLiteral("report"), QStringLiteral("xml"));
        QVERIFY2(form.match(first).hasMatch(), qPrintable(first));
        QVERIFY(!QFile::exists(first));
        QVERIFY(TestFiles::write(first));
        const QString second
            = uniqueFileName(dir.path(), QStringLiteral("report"), QStringLiteral("xml"));
        QVERIFY2(form.match(second).hasMatch(), qPrintable(second));
        QVERIFY(second != first);
        QVERIFY(!QFile::exists(second));

        // With no folder given, the name is placed in the program's own folder.
        QVERIFY(uniqueFileName(QString(), QStringLiteral("r"), QStringLiteral("x"))
                    .startsWith(QCoreApplication::applicationDirPath() + QLatin1Char('/')));
        QVERIFY(QRegularExpression(QStringLiteral("^tmp\\d+$"))
                    .match(randomName(QStringLiteral("tmp")))
                    .hasMatch());
    }

    void base64_data()
    {
        // The cells below are wrapped in QByteArray because QtTest stores a bare literal as a
        // QString, which would not fit these columns.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("f") << QByteArray("f") << QByteArray("Zg==");
        QTest::newRow("fo") << QByteArray("fo") << QByteArray("Zm8=");
        QTest::newRow("foo") << QByteArray("foo") << QByteArray("Zm9v");
        QTest::newRow("foob") << QByteArray("foob") << QByteArray("Zm9vYg==");
        QTest::newRow("fooba") << QByteArray("fooba") << QByteArray("Zm9vYmE=");
        QTest::newRow("foobar") << QByteArray("foobar") << QByteArray("Zm9vYmFy");
        // The explicit length 3 keeps the final zero byte, where a plain literal would end. The 24
        // bits split into 63, 63, 56 and 0, which are '/', '/', '4' and 'A'.
        QTest::newRow("high bytes") << QByteArray("\xff\xfe\x00", 3) << QByteArray("//4A");
    }

    void base64()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, text);
        QCOMPARE(base64Encode(bytes.constData(), bytes.size()), text);
        QCOMPARE(base64Decode(text), bytes);
    }

    void base64DecodeStopsAtTheFirstForeignCharacter()
    {
        QCOMPARE(base64Decode("Zm9v*YmFy"), QByteArray("foo"));
        QCOMPARE(base64Decode("Zm9vYmFy=Zg=="), QByteArray("foobar"));
        // The lone Y carries only six bits, too few for a byte, so it is dropped.
        QCOMPARE(base64Decode("Zm9vY"), QByteArray("foo"));
        // A null pointer gives an empty result even when the length says 3.
        QCOMPARE(base64Encode(nullptr, 3), QByteArray());
    }

    void monthNames()
    {
        QCOMPARE(monthName(0), QString());
        QCOMPARE(monthName(13), QString());
        QCOMPARE(monthName(1), QStringLiteral("январь"));
        // The second argument picks the form used after a day number: мая instead of май.
        QCOMPARE(monthName(5, true), QStringLiteral("мая"));
        QCOMPARE(monthName(12, true), QStringLiteral("декабря"));
        QCOMPARE(monthNameOf(QStringLiteral("05"), true), QStringLiteral("мая"));
        // Only a month number in text form is understood; a month's name gives an empty string.
        QCOMPARE(monthNameOf(QStringLiteral("май")), QString());
    }

    void writeLogAppendsWindows1251Lines()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("import.log"));
        writeLog(path, QStringLiteral("Строка"));
        writeLog(path, QStringLiteral("2"));
        QCOMPARE(TestFiles::read(path), QByteArray("\xd1\xf2\xf0\xee\xea\xe0\n2\n"));
        // A log in a folder that does not exist loses the line quietly; neither the folder nor the
        // file is created.
        writeLog(dir.filePath(QStringLiteral("missing/x.log")), QStringLiteral("lost"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing/x.log"))));
    }

    void openLogFileEmptiesTheLogInTheProgramFolder()
    {
        // The process id keeps parallel runs from sharing one log in the program folder.
        const QString name
            = QStringLiteral("tst_commonutilities_%1.log").arg(QCoreApplication::applicationPid());
        const QString expected = QDir(QCoreApplication::applicationDirPath()).filePath(name);
        QFile::remove(expected);
        openLogFile(name);
        QCOMPARE(logFilePath, expected);
        // An empty path sends the line to the log opened last, whose path is in logFilePath.
        writeLog(QString(), QStringLiteral("one"));
        // Opening the same log again must drop "one"; otherwise both lines would be found below.
        openLogFile(name);
        writeLog(QString(), QStringLiteral("two"));
        // Read and remove before comparing, so that a failed comparison leaves no log behind.
        const QByteArray written = TestFiles::read(expected);
        QFile::remove(expected);
        QCOMPARE(written, QByteArray("two\n"));
    }
};

// Starts a QCoreApplication without a GUI, which applicationDirPath and applicationPid are used
// with above. The moc file is included afterwards because the Q_OBJECT class is declared in this
// .cpp.
QTEST_GUILESS_MAIN(TestCommonUtilities)
#include "tst_commonutilities.moc"
