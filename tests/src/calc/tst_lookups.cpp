/*
 * Checks the lookup helpers for templates, houses and single database values, and the arithmetic
 * that fits columns into a given width. The template test writes real files and the two database
 * tests each build their own main database; cleanup() removes both again, so the order of the
 * tests does not matter. The width test is table-driven and touches neither.
 */
#include "QGUIExtender.h"
#include "columnwidths.h"
#include "lookups.h"
#include "testsupport.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using Widths = QList<int>;

class TestLookups : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and each data row, so drop() also runs when no
    // database was created.
    void cleanup()
    {
        // The path is relative to the working directory, so the test has to run where a Templates
        // folder may be deleted.
        QDir(QStringLiteral("Templates")).removeRecursively();
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    void templatePrefersTheSiteCopy()
    {
        // With neither file present the main path still comes back, so the result does not prove
        // that the file exists.
        QCOMPARE(templatePath("WO.xml", "Templates"), QStringLiteral("Templates/WO.xml"));
        QVERIFY(TestFiles::write(QStringLiteral("Templates/WO.xml")));
        QCOMPARE(templatePath("WO.xml", "Templates"), QStringLiteral("Templates/WO.xml"));
        QVERIFY(TestFiles::write(QStringLiteral("Templates/Local/WO.xml")));
        QCOMPARE(templatePath("WO.xml", "Templates"), QStringLiteral("Templates/Local/WO.xml"));
        // Templates/Local exists by now but holds no WB.xml: the choice is made per file, not per
        // folder.
        QCOMPARE(templatePath("WB.xml", "Templates"), QStringLiteral("Templates/WB.xml"));
    }

    void housesInStreetAndNumberOrder()
    {
        // Code 5 has no street and comes first, then Мира, then Ленина with 1, 1а, 2, 2 корп. 1
        // and 10. Plain text order would put 10 before 2.
        TestDb::createMain(QStringLiteral(
            "INSERT INTO houses (house_code, house_name, house, building, structure) VALUES "
            "(1, 'ул. Ленина, д. 10', '10', NULL, NULL),"
            "(2, 'ул. Ленина, д. 2', '2', NULL, NULL),"
            "(3, 'ул. Ленина, д. 1а', '1а', NULL, NULL),"
            "(4, 'ул. Ленина, д. 1', '1', NULL, NULL),"
            "(5, 'д. 5', '5', NULL, NULL),"
            "(6, 'ул. Ленина, д. 2, корп. 1', '2', '1', NULL),"
            "(7, 'пр-кт Мира, д. 3', '3', NULL, NULL);"));
        QSqlQuery query(mainDatabase);
        QVERIFY2(query.exec(houseListSql(QString())), qPrintable(query.lastError().text()));
        QStringList codes;
        QString firstStreet;
        while (query.next()) {
            codes << query.value(1).toString();
            if (codes.size() == 1)
                firstStreet = query.value(2).toString();
        }
        QCOMPARE(codes.join(','), QStringLiteral("5,7,4,3,2,6,1"));
        QCOMPARE(firstStreet, QString());

        QVERIFY(query.exec(houseListSql(QStringLiteral("WHERE H.house_code IN (1, 2) "))));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("ул. Ленина, д. 2"));
        QCOMPARE(query.value(2).toString(), QStringLiteral("ул. Ленина, "));
    }

    void valueByKeyOrFragment()
    {
        TestDb::createMain(QStringLiteral(
            "INSERT INTO houses (house_code, house_name) VALUES (1, 'ул. Ленина, д. 1'), "
            "(2, 'ул. O''Нил, д. 2');"));
        QCOMPARE(lookupValue("houses", "house_name", "house_code", "2", true, QString()),
                 QStringLiteral("ул. O'Нил, д. 2"));
        QCOMPARE(lookupValue("houses", "house_code", "house_name", "ЛЕНИНА", false, QString()),
                 QStringLiteral("1"));
        QCOMPARE(lookupValue("houses", "house_code", "house_name", "o'нил", false, QString()),
                 QStringLiteral("2"));
        // Both names contain the fragment; the ordering tail puts code 2 first, and only the first
        // row's value is returned.
        QCOMPARE(lookupValue("houses", "house_code", "house_name", "д.", false,
                             QStringLiteral("ORDER BY 1 DESC")),
                 QStringLiteral("2"));
        // The quotes belong to the searched text, and no name contains it.
        QCOMPARE(
            lookupValue("houses", "house_code", "house_name", "x' OR '1'='1", false, QString()),
            QString());
        QCOMPARE(lookupValue("no_table", "a", "b", "1", true, QString()), QString());
    }

    void fittedWidths_data()
    {
        QTest::addColumn<Widths>("widths");
        QTest::addColumn<Widths>("fixed");
        QTest::addColumn<Widths>("kept");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("reserve");
        QTest::addColumn<Widths>("expected");
        // 375 - 25 leaves 350, the fixed 100 leaves 250 for 200 + 300, so those two are halved.
        QTest::newRow("one fixed column") << Widths { 100, 200, 300 } << Widths { 0 } << Widths {}
                                          << 375 << 25 << Widths { 100, 100, 150 };
        // The 250 goes to column 1 alone. Kept columns are not scaled, but a kept width of 0 still
        // rises to 1.
        QTest::newRow("kept columns count in neither sum")
            << Widths { 100, 200, 300, 0 } << Widths { 0 } << Widths { 3, 2 } << 375 << 25
            << Widths { 100, 250, 300, 1 };
        // 7 / 14 gives 5, 0.5 and 1.5, which are cut to whole numbers and raised to at least 1.
        QTest::newRow("truncated, at least 1")
            << Widths { 10, 1, 3 } << Widths {} << Widths {} << 7 << 0 << Widths { 5, 1, 1 };
        QTest::newRow("no room") << Widths { 100, 0 } << Widths {} << Widths {} << 25 << 25
                                 << Widths { 100, 0 };
        QTest::newRow("empty") << Widths {} << Widths {} << Widths {} << 1200 << 25 << Widths {};
        QTest::newRow("nothing to scale") << Widths { 0, 0, 50 } << Widths { 2 } << Widths {}
                                          << 1200 << 25 << Widths { 1, 1, 50 };
        // 475 - 1000 is negative: the fixed column keeps its width and the other drops to the
        // minimum of 1.
        QTest::newRow("fixed columns wider than the room")
            << Widths { 1000, 200 } << Widths { 0 } << Widths {} << 500 << 25 << Widths { 1000, 1 };
    }

    void fittedWidths()
    {
        QFETCH(Widths, widths);
        QFETCH(Widths, fixed);
        QFETCH(Widths, kept);
        QFETCH(int, total);
        QFETCH(int, reserve);
        QFETCH(Widths, expected);
        QCOMPARE(fitColumnWidths(widths, fixed, kept, total, reserve), expected);
    }
};

QTEST_MAIN(TestLookups)
#include "tst_lookups.moc"
