/*
 * Checks how the next document number is found, how the working period is read, and the helpers
 * for typed times, default dates and calendar days. The numbering and period tests share one
 * database that initTestCase() fills once and cleanupTestCase() drops; no test inserts rows, so
 * each may rely on the initial ones. The default dates are measured from the current day, while
 * the time and calendar checks use fixed values.
 */
#include "numbering.h"
#include "qerrdialog.h"
#include "testsupport.h"

#include <QtTest>

class TestNumbering : public QObject
{
    Q_OBJECT

private slots:
    // Several cases take their maximum from the same few rows, so a row added here can change the
    // expected number of more than one case.
    void initTestCase()
    {
        // Meetings of house 1 numbered 9 and 10 in 2019, 30 in 2018; house 2 has 4 in 2019.
        // The documents table keeps its numbers as text, suffixes included.
        TestDb::createMain(QStringLiteral(
            "INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, meeting_date) "
            "VALUES (1, 1, 9, '2019-03-01'), (2, 1, 10, '2019-11-20'), (3, 1, 30, '2018-05-05'), "
            "(4, 2, 4, '2019-06-01');"
            "CREATE TABLE docs (doc_number TEXT, doc_date TEXT, kind INTEGER);"
            "INSERT INTO docs VALUES ('7', '2020-01-10', 1), ('7-А', '2020-02-03', 2), "
            "('6-А', '2020-02-28', 2), ('9', '2020-03-01', 3), ('10', '2020-03-02', 3);"
            "INSERT INTO Period (Current_Year, Current_Month) VALUES (2019, 4);"));
    }

    // Dropped once at the end and not after each test, because the tests share the data.
    void cleanupTestCase() { TestDb::drop(QStringLiteral("VT_BASE")); }

    void nextNumber_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("expected");

        // The condition is appended to the function's own filter, so it has to begin with AND.
        const QString house1 = QStringLiteral("AND house_code = '1' ");
        QTest::newRow("9 and 10 stored as numbers")
            << "vt_Meetings"
            << "Meeting_number"
            << "Meeting_date"
            << "year" << QDate(2019, 12, 1) << house1 << "11";
        // The day only selects the period: 1 January 2018 comes before the meeting of 5 May, yet
        // its number 30 counts and gives 31.
        QTest::newRow("another year's numbers are ignored")
            << "vt_Meetings"
            << "Meeting_number"
            << "Meeting_date"
            << "year" << QDate(2018, 1, 1) << house1 << "31";
        QTest::newRow("the house condition restricts")
            << "vt_Meetings"
            << "Meeting_number"
            << "Meeting_date"
            << "year" << QDate(2019, 1, 1) << "AND house_code = '2' "
            << "5";
        // With no row in the period the numbering starts at 1.
        QTest::newRow("no meeting in the year") << "vt_Meetings"
                                                << "Meeting_number"
                                                << "Meeting_date"
                                                << "year" << QDate(2021, 1, 1) << house1 << "1";
        QTest::newRow("plain number in the month")
            << "docs"
            << "doc_number"
            << "doc_date"
            << "month" << QDate(2020, 1, 31) << QString() << "8";
        // February holds 7-А and 6-А. The higher one is split at the dash, 7 becomes 8, and the
        // suffix is put back.
        QTest::newRow("suffix after the dash stays")
            << "docs"
            << "doc_number"
            << "doc_date"
            << "month" << QDate(2020, 2, 1) << QString() << "8-А";
        // In a TEXT column '9' sorts after '10', so the highest number is 9 and the result is 10.
        // Numeric order would give 11.
        QTest::newRow("text numbers sort as text") << "docs"
                                                   << "doc_number"
                                                   << "doc_date"
                                                   << "year" << QDate(2020, 6, 1) << "AND kind = 3"
                                                   << "10";
    }

    void nextNumber()
    {
        QFETCH(QString, table);
        QFETCH(QString, number);
        QFETCH(QString, date);
        QFETCH(QString, period);
        QFETCH(QDate, day);
        QFETCH(QString, condition);
        QFETCH(QString, expected);
        QCOMPARE(nextDocumentNumber(table, number, date, period, day, condition), expected);
        // A failing query reports through a QErrDialog, as the next test shows, so an open one
        // here means an error even if the number matches.
        QVERIFY(topLevelWindows<QErrDialog>().isEmpty());
    }

    void nextNumberOfABadColumn()
    {
        // A column that does not exist makes the query fail: the result is empty and exactly one
        // error window is left behind.
        QCOMPARE(nextDocumentNumber("vt_Meetings", "no_such_column", "Meeting_date", "year",
                                    QDate(2019, 1, 1), QString()),
                 QString());
        const QList<QErrDialog *> windows = topLevelWindows<QErrDialog>();
        QCOMPARE(windows.size(), 1);
        // The window outlives the call. If it stayed, it would be counted by any later look at the
        // top-level windows.
        qDeleteAll(windows);
    }

    void workingPeriod()
    {
        // The start values differ from the stored ones, which proves that both are overwritten.
        QString year = "x";
        QString month = "y";
        readWorkingPeriod(&year, &month);
        QCOMPARE(year, QStringLiteral("2019"));
        // The month comes back without a leading zero.
        QCOMPARE(month, QStringLiteral("4"));
        // A null pointer means that this half of the period is not wanted.
        readWorkingPeriod(&year, nullptr);
        QCOMPARE(year, QStringLiteral("2019"));
    }

    void timeMask_data()
    {
        // The mask keeps the part of the input that can still become a valid time. A second hour
        // digit that makes 24 or more is dropped, so 25 becomes 2, and a valid hour gets its colon
        // at once.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one digit") << "1"
                                   << "1";
        QTest::newRow("hour gets its colon") << "12"
                                             << "12:";
        QTest::newRow("no hour 25") << "25"
                                    << "2";
        QTest::newRow("no hour 24") << "24"
                                    << "2";
        QTest::newRow("minutes from 60 on") << "12:7"
                                            << "12:";
        QTest::newRow("too long") << "12:345"
                                  << "12:34";
        QTest::newRow("letter") << "a" << QString();
        QTest::newRow("complete") << "23:59"
                                  << "23:59";
        QTest::newRow("empty") << QString() << QString();
    }

    void timeMask()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QString text = typed;
        // The function changes its argument in place and also returns the text, so both have to
        // match.
        QCOMPARE(timeInputMask(text), expected);
        QCOMPARE(text, expected);
    }

    void defaultDates()
    {
        // The rule has three cases: the current month gives today, a past month its last day, a
        // future month its first day.
        const QDate today = QDate::currentDate();
        const auto defaultFor = [](const QDate &month) {
            return periodDefaultDate(QString::number(month.year()), QString::number(month.month()));
        };
        QCOMPARE(defaultFor(today), today);
        // Stepping back from January also changes the year, so year and month are both taken from
        // the shifted date. Its day is not used.
        const QDate previous = today.addMonths(-1);
        QCOMPARE(defaultFor(previous),
                 QDate(previous.year(), previous.month(), previous.daysInMonth()));
        const QDate next = today.addMonths(1);
        QCOMPARE(defaultFor(next), QDate(next.year(), next.month(), 1));
        QCOMPARE(periodDefaultDate(QString::number(today.year() - 1), "12"),
                 QDate(today.year() - 1, 12, 31));
        // Here the month is written with a leading zero, while the lambda above passes it without
        // one; both are accepted.
        QCOMPARE(periodDefaultDate(QString::number(today.year() + 1), "01"),
                 QDate(today.year() + 1, 1, 1));
        QVERIFY(!periodDefaultDate("x", "y").isValid());
    }

    void calendar()
    {
        // 2000 is a leap year because 400 divides it; 1900 is not, because 100 does and 400 does
        // not.
        QCOMPARE(daysInMonth(2, 2000), 29);
        QCOMPARE(daysInMonth(2, 1900), 28);
        QCOMPARE(daysInMonth(2, 2024), 29);
        QCOMPARE(daysInMonth(4, 2019), 30);
        // A month outside 1 to 12 has 0 days, but firstWorkingDay() answers 1 for it.
        QCOMPARE(daysInMonth(13, 2019), 0);
        QCOMPARE(daysInMonth(0, 2019), 0);
        // 1 June 2019 was a Saturday, so the first working day is Monday the 3rd; 1 September was
        // a Sunday, which gives the 2nd.
        QCOMPARE(firstWorkingDay(6, 2019), 3);
        QCOMPARE(firstWorkingDay(9, 2019), 2);
        QCOMPARE(firstWorkingDay(10, 2019), 1);
        QCOMPARE(firstWorkingDay(13, 2019), 1);
    }
};

// A full application is needed here, since a failed query creates a dialog.
QTEST_MAIN(TestNumbering)
#include "tst_numbering.moc"
