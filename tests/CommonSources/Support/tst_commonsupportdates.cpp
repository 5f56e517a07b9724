/*
 * Checks the texts and counts the common support code makes from dates: month ranges, a month with
 * its year, period numbers, day counts, long dates, period keys and hours. The month names come
 * from two shared lists, monthNames and monthNamesGenitive, which have to be filled by
 * initMonthNames() before a text is asked for. Row-driven tests come in pairs, where the _data
 * slot lists inputs with the expected text and the slot of the same name runs once per row. The
 * last test empties the shared lists and fills them again.
 */
#include "commonSupport.h"
#include "decimaltext.h"

#include <QtTest>

using namespace spaceCommonSupport;

// QtTest finds the tests among the private slots and runs them in the order declared;
// initTestCase() comes first, and a slot ending in _data feeds the slot without that ending.
class TestCommonSupportDates : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. The lists are shared by the whole program, so this one fill
    // serves every later slot.
    void initTestCase() { initMonthNames(); }

    void monthListsHoldTwelveNamesAfterEveryFill()
    {
        // The lists are already full from initTestCase(), so these are the second and third fills.
        // If a fill only appended, the size would be 36 instead of 12.
        initMonthNames();
        initMonthNames();
        QCOMPARE(monthNames.size(), 12);
        QCOMPARE(monthNamesGenitive.size(), 12);
        QCOMPARE(monthNames.first(), QStringLiteral("Январь"));
        QCOMPARE(monthNames.last(), QStringLiteral("Декабрь"));
        // The lists count from zero, so month 5 is found at index 4.
        QCOMPARE(monthNamesGenitive.at(4), QStringLiteral("Мая"));
        QCOMPARE(monthNamesGenitive.last(), QStringLiteral("Декабря"));
    }

    void periodRangeText_data()
    {
        // The four texts are first year, first month, last year and last month, in the order the
        // function takes them.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one month") << QStringList { "2019", "1", "", "" } << "За Январь 2019 г.";
        QTest::newRow("same year")
            << QStringList { "2019", "1", "2019", "3" } << "С Января по Март 2019 г.";
        // The first month stands in the genitive and the last in the nominative. The first year is
        // written only when it differs from the second.
        QTest::newRow("two years")
            << QStringList { "2018", "11", "2019", "2" } << "С Ноября 2018 г. по Февраль 2019 г.";
        // "3" and "03" are the same month but different texts, so the result is a range and not
        // the single-month form "За Март 2019 г.".
        QTest::newRow("months compared as texts")
            << QStringList { "2019", "3", "2019", "03" } << "С Марта по Март 2019 г.";
        // From here on one unusable part empties the whole text, even when the other end of the
        // range is valid.
        QTest::newRow("no year") << QStringList { "", "1", "", "" } << "";
        QTest::newRow("month 13") << QStringList { "2019", "1", "2019", "13" } << "";
        QTest::newRow("month 0") << QStringList { "2019", "0", "", "" } << "";
        QTest::newRow("not a month") << QStringList { "2019", "май", "2020", "1" } << "";
    }

    void periodRangeText()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        // The full name is needed because the slot has the same name as the function and would be
        // found first inside the class.
        QCOMPARE(
            spaceCommonSupport::periodRangeText(args.at(0), args.at(1), args.at(2), args.at(3)),
            expected);
    }

    void monthYearText_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<bool>("genitive");
        QTest::addColumn<QString>("expected");
        QTest::newRow("genitive") << "2019"
                                  << "5" << true << "Мая 2019 г.";
        QTest::newRow("nominative") << "2019"
                                    << "12" << false << "Декабрь 2019 г.";
        // The month is read as a number, so a leading zero still finds May.
        QTest::newRow("leading zero") << "2019"
                                      << "05" << false << "Май 2019 г.";
        QTest::newRow("month 13") << "2019"
                                  << "13" << false << "";
        QTest::newRow("month 0") << "2019"
                                 << "0" << true << "";
        QTest::newRow("no year") << ""
                                 << "5" << false << "";
        QTest::newRow("no month") << "2019"
                                  << "" << false << "";
    }

    void monthYearText()
    {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(bool, genitive);
        QFETCH(QString, expected);
        QCOMPARE(spaceCommonSupport::monthYearText(year, month, genitive), expected);
    }

    void periodNumbers_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("text");
        // A period number is year * 12 + month: 2019 * 12 + 12 = 24240. December is the edge case,
        // since 24240 / 12 is 2020 with remainder 0, yet the answer must be month 12 of 2019.
        QTest::newRow("december") << 24240 << "2019"
                                  << "12"
                                  << "Декабрь 2019 г.";
        // 2019 * 12 + 1 = 24229, the number right after December 2018.
        QTest::newRow("january") << 24229 << "2019"
                                 << "1"
                                 << "Январь 2019 г.";
        QTest::newRow("march") << 24231 << "2019"
                               << "3"
                               << "Март 2019 г.";
        QTest::newRow("zero") << 0 << ""
                              << ""
                              << "";
        QTest::newRow("negative") << -5 << ""
                                  << ""
                                  << "";
    }

    void periodNumbers()
    {
        QFETCH(int, period);
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, text);
        // Starting from "old" shows that the zero and negative rows clear both outputs and do not
        // leave them untouched.
        QString splitYear = QStringLiteral("old");
        QString splitMonth = QStringLiteral("old");
        splitPeriodNumber(period, splitYear, splitMonth);
        QCOMPARE(splitYear, year);
        QCOMPARE(splitMonth, month);
        QCOMPARE(periodNumberText(period, false), text);
    }

    void daysInclusive_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("expected");
        // Both ends count, so the result is the difference plus one: 31 - 1 + 1 = 31.
        QTest::newRow("month") << "01.03.2019"
                               << "31.03.2019"
                               << "31";
        QTest::newRow("same day") << "05.03.2019"
                                  << "05.03.2019"
                                  << "1";
        // An end one day before the start gives 4 - 5 + 1 = 0, which differs from the empty text
        // for a missing or impossible date.
        QTest::newRow("day before") << "05.03.2019"
                                    << "04.03.2019"
                                    << "0";
        // February 2020 has 29 days, and the first of March makes 30.
        QTest::newRow("leap year") << "01.02.2020"
                                   << "01.03.2020"
                                   << "30";
        QTest::newRow("empty") << ""
                               << "04.03.2019"
                               << "";
        QTest::newRow("not a date") << "31.02.2019"
                                    << "04.03.2019"
                                    << "";
    }

    void daysInclusive()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, expected);
        QCOMPARE(spaceCommonSupport::daysInclusive(from, to), expected);
    }

    void daysBetween()
    {
        // Unlike daysInclusive(), this is the plain signed difference, so the first day is not
        // counted and swapped dates give a negative number. An invalid date gives 0.
        QCOMPARE(spaceCommonSupport::daysBetween(QDate(2019, 3, 1), QDate(2019, 3, 31)), 30);
        QCOMPARE(spaceCommonSupport::daysBetween(QDate(2019, 3, 31), QDate(2019, 3, 1)), -30);
        QCOMPARE(spaceCommonSupport::daysBetween(QDate(), QDate(2019, 3, 1)), 0);
    }

    void dateTexts_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("march") << "05.03.2019"
                               << "05 Марта 2019 г.";
        QTest::newRow("december") << "31.12.2019"
                                  << "31 Декабря 2019 г.";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("month 13") << "05.13.2019"
                                  << "";
        QTest::newRow("month 0") << "05.00.2019"
                                 << "";
        // The text must have three parts divided by points; anything else gives an empty text.
        QTest::newRow("two parts") << "05.03"
                                   << "";
        QTest::newRow("no points") << "05032019"
                                   << "";
    }

    void dateTexts()
    {
        QFETCH(QString, date);
        QFETCH(QString, expected);
        QCOMPARE(longDateText(date), expected);
    }

    void quotedDateText()
    {
        QCOMPARE(spaceCommonSupport::quotedDateText(QDate(2019, 3, 5)),
                 QStringLiteral("\"05\" Марта 2019 г."));
        QCOMPARE(spaceCommonSupport::quotedDateText(QDate()), QString());
    }

    void periodKey_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("expected");
        // A single digit is padded to two, so "3" becomes "03" behind the year, while a month that
        // already has two digits is taken over as it is.
        QTest::newRow("one digit") << "3"
                                   << "201903";
        QTest::newRow("two digits") << "11"
                                    << "201911";
        QTest::newRow("leading zero kept") << "03"
                                           << "201903";
    }

    void periodKey()
    {
        QFETCH(QString, month);
        QFETCH(QString, expected);
        QCOMPARE(spaceCommonSupport::periodKey(QStringLiteral("2019"), month), expected);
    }

    void hoursBetweenIgnoresSeconds()
    {
        // The expected value is made with the same decimal division, so the test does not depend
        // on how many digits that division writes.
        const QString ninetyMinutes = decimalDiv(QStringLiteral("90"), QStringLiteral("60"));
        // From 8:30:59 to 10:00 only 89 minutes and 1 second pass, but both times are cut to whole
        // minutes first, which gives 90.
        QCOMPARE(hoursBetween(QTime(8, 30, 59), QTime(10, 0)), ninetyMinutes);
        QCOMPARE(hoursBetween(QTime(8, 30), QTime(10, 0, 45, 999)), ninetyMinutes);
        QVERIFY(hoursBetween(QTime(10, 0), QTime(8, 30)).startsWith(QLatin1Char('-')));
    }

    void emptyListsGiveEmptyTexts()
    {
        // With no names to pick from, valid dates must give empty texts and not reach past the end
        // of a list.
        monthNames.clear();
        monthNamesGenitive.clear();
        QCOMPARE(longDateText(QStringLiteral("05.03.2019")), QString());
        QCOMPARE(spaceCommonSupport::periodRangeText(QStringLiteral("2019"), QStringLiteral("1"),
                                                     QString(), QString()),
                 QString());
        // Fills the shared lists again, so that code running after this test finds its month
        // names.
        initMonthNames();
    }
};

// No window is made here, so an application object without a GUI is enough. The moc file is
// included below because the class with Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCommonSupportDates)
#include "tst_commonsupportdates.moc"
