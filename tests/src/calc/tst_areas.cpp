/*
 * Checks the functions that read and save the areas of rooms, flats, houses and accounts. Reading
 * picks the row in force at a period written as yyyymm, and an empty text means that no area was
 * found. Saving writes a row for the current month, updating it if it is there and inserting it if
 * not. init() builds the database from the fixture before each test and cleanup() drops it, so
 * rows saved by one test are not seen by the next.
 */
#include "QGUIExtender.h"
#include "areas.h"
#include "qerrdialog.h"
#include "testsupport.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// House 1: flats 10 (two accounts) and 11, and flat 101 with its history. Flat 102 holds room
// 201. House 2 has no accounts; house 3 has one account for the whole house. Account 2 is a
// divided account with an area of its own from March 2019.
const char fixture[] = R"(
INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, is_nonresidential, Current_Year,
    Current_Month) VALUES
    (101, NULL, 40.5, 0, 2019, 1), (101, NULL, 42.25, 0, 2019, 6),
    (102, NULL, 60, 0, 2019, 5), (201, 102, 15.25, 0, 2019, 3),
    (10, NULL, 50.5, 0, 2019, 1), (11, NULL, 30.25, 0, 2019, 1);
INSERT INTO Rooms (Room_Code, Parent_Code) VALUES (201, 102);
INSERT INTO accounts (account_code, house_code, flat_code, room_code) VALUES
    (1, 1, 10, NULL), (2, 1, 10, NULL), (3, 1, 11, NULL), (4, 3, NULL, NULL),
    (5, 1, 102, 201);
INSERT INTO Account_Info (Account_Code, Area_Common, is_divided, Current_Year, Current_Month)
    VALUES (2, 20.25, 1, 2019, 3);
INSERT INTO house_additions (addition_code, house_code, current_year, current_month, area,
    attic_area, levels_max, provider_name, common_meeting_protocol_date, heat_load_by_hour,
    energy_efficiency, alarm_failure_document_date) VALUES
    (1, 3, 2019, 1, 1000, NULL, 9, 'ООО ''Ромашка''', '2019-03-15', 0.1234, '007', NULL),
    (2, 3, 2019, 7, 1200.5, 12.75, 9, 'ООО ''Ромашка''', '2019-03-15', 0.1234, '007',
     '2019-06-30');
)";

} // namespace

class TestAreas : public QObject
{
    Q_OBJECT

private:
    // The save functions report into this one object. It lives as long as the test object, and
    // init() does not reset it.
    QSqlError m_error;

    static QList<QVariantList> rows(const QString &statement)
    {
        QList<QVariantList> result;
        QSqlQuery query(mainDatabase);
        // A failed statement gives an empty list. Callers read it with value(0), which then yields
        // a default value, so a comparison fails where at(0) would run past the end.
        if (!query.exec(statement))
            return result;
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i);
            result << row;
        }
        return result;
    }

private slots:
    // Qt Test calls init() and cleanup() around every data row too, not just around every test
    // slot.
    void init() { TestDb::createMain(QString::fromUtf8(fixture)); }

    void cleanup()
    {
        // Checked after each test, so an error dialog left open by the code under test fails that
        // test even where it does not look for one.
        QCOMPARE(topLevelWindows<QErrDialog>().size(), 0);
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    void premisesAtPeriod_data()
    {
        QTest::addColumn<QString>("house");
        QTest::addColumn<QString>("flat");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("expected");
        // Flat 101 has rows for 201901 and 201906. For 201905 the later one is not yet in force,
        // so 40.5 applies; from 201906 on it is 42.25.
        QTest::newRow("between two rows") << ""
                                          << "101"
                                          << ""
                                          << "201905"
                                          << "40.5";
        QTest::newRow("on the later row's month") << ""
                                                  << "101"
                                                  << ""
                                                  << "201906"
                                                  << "42.25";
        // A period before the first row gives no area; the earliest row is not stretched
        // backwards.
        QTest::newRow("before the first row") << ""
                                              << "101"
                                              << ""
                                              << "201812" << QString();
        QTest::newRow("room alone") << ""
                                    << ""
                                    << "201"
                                    << "201904"
                                    << "15.25";
        // The room's row dates from 201903, but its flat's row from 201905. When the flat is
        // named, both must be in force, so 201904 gives nothing, although the room alone gives
        // 15.25.
        QTest::newRow("room before its flat has a row") << ""
                                                        << "102"
                                                        << "201"
                                                        << "201904" << QString();
        // Once both rows are in force the answer is the room's 15.25, not the flat's 60.
        QTest::newRow("room once its flat has a row") << ""
                                                      << "102"
                                                      << "201"
                                                      << "201905"
                                                      << "15.25";
        // The rows of house 3 in house_additions start in 201901 with 1000 and in 201907 with
        // 1200.5.
        QTest::newRow("house") << "3"
                               << ""
                               << ""
                               << "201906"
                               << "1000";
        QTest::newRow("house, later row") << "3"
                                          << ""
                                          << ""
                                          << "201907"
                                          << "1200.5";
        // The current month lies after both rows of the flat, so the later one applies.
        QTest::newRow("empty period is this month") << ""
                                                    << "101"
                                                    << ""
                                                    << ""
                                                    << "42.25";
        // If the text reached the statement as it stands, the condition would be true for every
        // row. A code that is not a number has to give an empty result.
        QTest::newRow("code that is no number") << ""
                                                << "101 OR 1=1"
                                                << ""
                                                << "201906" << QString();
    }

    void premisesAtPeriod()
    {
        QFETCH(QString, house);
        QFETCH(QString, flat);
        QFETCH(QString, room);
        QFETCH(QString, period);
        QFETCH(QString, expected);
        // value() is compared as text, so the number of decimals matters: "1000" and "1000.00"
        // would differ.
        QCOMPARE(premisesArea(house, flat, room, period).value(), expected);
    }

    void houseAndAccountAreas()
    {
        // Flat 10 counts once for its two accounts; room 201 has no row before May.
        QCOMPARE(houseArea("1", "201904").value(), QStringLiteral("80.75"));
        // 50.5 + 30.25 + 15.25 = 96.00. Account 5 adds room 201, not the 60 of its flat 102, and
        // does so from May, when the flat's row comes into force. A sum is written with two
        // decimals, while a single area appears as stored.
        QCOMPARE(houseArea("1", "201905").value(), QStringLiteral("96.00"));
        // House 2 has no accounts, so the result is empty and not a sum of zero.
        QCOMPARE(houseArea("2", "201906").value(), QString());
        // The one account of house 3 names neither flat nor room, so the area comes from
        // house_additions.
        QCOMPARE(houseArea("3", "201906").value(), QStringLiteral("1000"));

        // An account without an area of its own takes that of its flat, here flat 10.
        QCOMPARE(accountArea("1", "201906").value(), QStringLiteral("50.5"));
        QCOMPARE(accountArea("2", "201906").value(), QStringLiteral("20.25"));
        // The divided area of account 2 starts in 201903. In the month before, the account still
        // has the whole 50.5 of flat 10.
        QCOMPARE(accountArea("2", "201902").value(), QStringLiteral("50.5"));
        // Account 4 stands for the whole house, so it follows the house's row of 201907.
        QCOMPARE(accountArea("4", "201907").value(), QStringLiteral("1200.5"));
        QCOMPARE(accountArea("99", "201906").value(), QString());
    }

    void accountKeyQuotedOrNot_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "2"
                               << "20.25";
        // One pair of quotes around digits is taken off, so '2' names the same account as 2.
        QTest::newRow("quoted") << "'2'"
                                << "20.25";
        QTest::newRow("quoted negative") << "'-2'" << QString();
        QTest::newRow("quoted empty") << "''" << QString();
        // A lone quote is both the first and the last character, so taking off a pair needs at
        // least two characters.
        QTest::newRow("one quote") << "'" << QString();
        // One pair comes off and no more. What is left here still has quotes and is not a number.
        QTest::newRow("quoted twice") << "''2''" << QString();
        QTest::newRow("open quote") << "'2" << QString();
        QTest::newRow("quoted with a blank") << "' 2'" << QString();
        QTest::newRow("quoted injection") << "'2 OR 1=1'" << QString();
    }
    void accountKeyQuotedOrNot()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(accountArea(key, "201906").value(), expected);
    }

    void saveRoomAreaUpdatesOrInserts()
    {
        const QDate today = QDate::currentDate();
        // The date is read once and captured by value, so every query of this test looks at the
        // same month. All matching rows are returned, which lets the comparisons also catch a
        // second row for the month.
        const auto thisMonth = [today](int room) {
            return rows(QStringLiteral("SELECT flat_code, Area_Common, is_nonresidential FROM "
                                       "Room_Info WHERE Room_Code = %1 AND Current_Year = %2 AND "
                                       "Current_Month = %3")
                            .arg(room)
                            .arg(today.year())
                            .arg(today.month()));
        };

        // Room 201 has a row for 201903 but none for this month, so the first save inserts one,
        // which must carry flat code 102. The second save has to change that row and not add
        // another.
        QVERIFY(saveRoomArea("16.5", "201", 1, &m_error));
        QCOMPARE(thisMonth(201), (QList<QVariantList> { { qlonglong(102), 16.5, qlonglong(1) } }));
        QVERIFY(saveRoomArea("17.25", "201", 0, &m_error));
        QCOMPARE(thisMonth(201), (QList<QVariantList> { { qlonglong(102), 17.25, qlonglong(0) } }));
        QCOMPARE(premisesArea("", "", "201", "").value(), QStringLiteral("17.25"));
        // The row of 201903 is left as it was, so earlier periods keep their area.
        QCOMPARE(premisesArea("", "", "201", "201904").value(), QStringLiteral("15.25"));
        // An update of the month's row takes the flag it is given, not only the area.
        QVERIFY(saveRoomArea("18", "201", 1, &m_error));
        // A whole area comes back as an integer and a fractional one as a double, so 18 is
        // expected as qlonglong and 17.25 above as a double.
        QCOMPARE(thisMonth(201),
                 (QList<QVariantList> { { qlonglong(102), qlonglong(18), qlonglong(1) } }));

        // Room 999 is unknown to Rooms and Room_Info. Its row is still inserted, with NULL for the
        // flat code.
        QVERIFY(saveRoomArea("12", "999", 0, &m_error));
        const QList<QVariantList> first = thisMonth(999);
        QCOMPARE(first.size(), 1);
        QVERIFY(first.at(0).at(0).isNull());
        QCOMPARE(first.at(0).mid(1), (QVariantList { qlonglong(12), qlonglong(0) }));
        // A room code that is not a number is refused with false.
        QVERIFY(!saveRoomArea("12", "999 OR 1=1", 0, &m_error));
    }

    void saveHouseAreaCopiesTheLatestRow()
    {
        const QDate today = QDate::currentDate();
        const QString columns = QStringLiteral("SELECT * FROM house_additions WHERE "
                                               "addition_code = %1");
        // Read before the save, so that it can show later both what the copy must contain and that
        // the source row was not changed.
        const QVariantList latest = rows(columns.arg(2)).value(0);

        // The newest row, 2, is the one to copy. Row 1 has NULL in attic_area and in the alarm
        // date, so copying it instead would be noticed.
        QVERIFY(saveHouseArea("1300.75", "3", &m_error));
        QVariantList copy = rows(columns.arg(3)).value(0);
        QCOMPARE(copy.size(), latest.size());
        // SELECT * puts the code, house, year, month and area first. These five are set anew: the
        // code is one above the highest, 2 + 1 = 3, and the period is the current month.
        QCOMPARE(copy.mid(0, 5),
                 (QVariantList { qlonglong(3), qlonglong(3), qlonglong(today.year()),
                                 qlonglong(today.month()), 1300.75 }));
        // Every descriptive value as stored: NULLs, numbers, texts with quotes, dates.
        QCOMPARE(copy.mid(5), latest.mid(5));
        QCOMPARE(premisesArea("3", "", "", "").value(), QStringLiteral("1300.75"));

        // The current month now has its row, so this save updates it: the count stays at 3 and the
        // descriptive values stay too.
        QVERIFY(saveHouseArea("1310", "3", &m_error));
        QCOMPARE(rows("SELECT count(*) FROM house_additions").value(0).value(0), QVariant(3));
        copy = rows(columns.arg(3)).value(0);
        QCOMPARE(copy.at(4), QVariant(qlonglong(1310)));
        QCOMPARE(copy.mid(5), latest.mid(5));
        QCOMPARE(rows(columns.arg(2)).value(0), latest);
    }

    void saveHouseAreaAfterTheSameMonthOfAnEarlierYear()
    {
        const QDate today = QDate::currentDate();
        // House 4 gets one row for this month of last year. Looking for the month without the year
        // would take it for the current row and overwrite it.
        QVERIFY(QSqlQuery(mainDatabase)
                    .exec(QStringLiteral("INSERT INTO house_additions (addition_code, house_code, "
                                         "current_year, current_month, area) VALUES "
                                         "(5, 4, %1, %2, 500)")
                              .arg(today.year() - 1)
                              .arg(today.month())));
        QVERIFY(saveHouseArea("77", "4", &m_error));
        // The old row keeps its 500, and the new one gets code 6, one above the highest code in
        // the whole table.
        QCOMPARE(rows("SELECT addition_code, current_year, current_month, area FROM "
                      "house_additions WHERE house_code = 4 ORDER BY addition_code"),
                 (QList<QVariantList> { { qlonglong(5), qlonglong(today.year() - 1),
                                          qlonglong(today.month()), qlonglong(500) },
                                        { qlonglong(6), qlonglong(today.year()),
                                          qlonglong(today.month()), qlonglong(77) } }));
    }

    void saveHouseAreaWithoutAnyRow()
    {
        // House 2 has no row in house_additions to copy from, so false is returned and nothing is
        // inserted.
        QVERIFY(!saveHouseArea("100", "2", &m_error));
        QCOMPARE(rows("SELECT count(*) FROM house_additions").value(0).value(0), QVariant(2));
        // Nothing failed: there is no row to write the area from, which the caller says.
        QVERIFY(!m_error.isValid());
        QVERIFY(topLevelWindows<QErrDialog>().isEmpty());
    }
};

// The tests look for QErrDialog windows, so a full QApplication is needed.
QTEST_MAIN(TestAreas)
#include "tst_areas.moc"
