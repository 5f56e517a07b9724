/*
 * Checks the builders of SQL text pieces in two ways: some tests compare the generated text
 * itself, others run it on a test database and compare the values that come back. The tests that
 * run SQL first build a database with TestDb::createMain, then read the first result column
 * through one helper. The house tests share a fixed set of rows and one ordering query, used once
 * with a plain table name and once with a schema prefix. That prefix is the global schemaPrefix,
 * which outlives a single test, so each house test sets or clears it before asking for the join
 * text.
 */
#include "QGUIExtender.h"
#include "globals.h"
#include "testsupport.h"

#include <QSqlError>
#include <QtTest>

class TestSqlFragments : public QObject
{
    Q_OBJECT

private:
    // Runs on mainDatabase, so the caller must have built the database before. A NULL comes back
    // as empty text and can't be told from an empty string here.
    static QStringList column(const QString &statement)
    {
        QStringList values;
        QSqlQuery query(mainDatabase);
        // A failed statement only prints its error: next() then returns false, the list stays
        // empty, and the caller's comparison with its expected rows fails.
        if (!query.exec(statement))
            qWarning("%s", qPrintable(query.lastError().text()));
        while (query.next())
            values << query.value(0).toString();
        return values;
    }

    // The keys are deliberately out of step with the sorted order, so insertion order can't pass
    // for a correct sort. houseSortJoinWithSchema redirects these rows by replacing the text "INTO
    // houses", so each statement has to keep that spelling.
    static QString houses()
    {
        return QStringLiteral(
            "INSERT INTO houses VALUES (1, 'ул. Ленина, д. 10', '10', NULL, NULL);"
            "INSERT INTO houses VALUES (2, 'ул. Ленина, д. 2', '2', NULL, NULL);"
            "INSERT INTO houses VALUES (3, 'ул. Ленина, д. 1а', '1а', NULL, NULL);"
            "INSERT INTO houses VALUES (4, 'ул. Ленина, д. 20', '20', NULL, NULL);"
            "INSERT INTO houses VALUES (5, 'ул. Ленина, д. 11', '11', NULL, NULL);"
            "INSERT INTO houses VALUES (6, 'ул. Ленина, д. 2а', '2а', NULL, NULL);"
            "INSERT INTO houses VALUES (7, 'ул. Ленина, д. 1 корп. 1', '1', '1', NULL);"
            "INSERT INTO houses VALUES (8, 'ул. Ленина, д. 1', '1', NULL, NULL);"
            "INSERT INTO houses VALUES (9, 'ул. Абрикосовая, д. 30', '30', NULL, NULL);");
    }

    static QString houseOrderSql(const QString &table)
    {
        // The building is printed because houses 7 and 8 both have the number 1 and would
        // otherwise read the same. The case is needed since joining text with a NULL building
        // would make the whole value NULL.
        return QStringLiteral("SELECT house || case when building is null then '' else ' корп. ' "
                              "|| building end FROM %1 H JOIN %2 ORDER BY %3")
            .arg(table, sqlHouseSortJoin(), sqlHouseSortKey());
    }

private slots:
    // The comparison is exact, spaces included, and needs no database.
    void exactTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("substr") << sqlSubstr("name", "3") << "substr(name, 1, 3)";
        QTest::newRow("time") << sqlTimeText("meeting_time_start")
                              << "substr(cast(meeting_time_start as text),  1, 5)";
        QTest::newRow("date") << sqlDateText("d")
                              << "substr(cast(d as text), 9, 2)||'.' ||substr(cast(d as text), "
                                 "6, 2)||'.' || substr(cast(d as text), 1, 4)";
        QTest::newRow("pad") << sqlPadLeft("x", 50, QLatin1Char(' '))
                             << "substr('" + QString(50, QLatin1Char(' '))
                + "', 1, 50-length(x))||x";
        // The filler stays 50 characters long whatever the width; only the cut changes. For a
        // one-character value and width 7, six zeros are taken and the value follows.
        QTest::newRow("pad other")
            << sqlPadLeft("y", 7, QLatin1Char('0'))
            << "substr('" + QString(50, QLatin1Char('0')) + "', 1, 7-length(y))||y";
        QTest::newRow("pad beyond Latin-1")
            << sqlPadLeft("z", 3, QChar(0x2007))
            << "substr('" + QString(50, QChar(0x2007)) + "', 1, 3-length(z))||z";
        // The leading space is part of the fragment: executed() puts it straight after "SELECT"
        // with no space between.
        QTest::newRow("instr") << sqlInstr("a", "b") << " instr(a, b)";
        QTest::newRow("year") << sqlDatePart("d", "year") << "substr(cast(d as text), 1, 4)";
        QTest::newRow("month") << sqlDatePart("d", "month") << "substr(cast(d as text), 6, 2)";
        QTest::newRow("day") << sqlDatePart("d", "day") << "substr(cast(d as text), 9, 2)";
        // Part names are matched by exact case, and an unknown one gives empty text.
        QTest::newRow("Year") << sqlDatePart("d", "Year") << "";
        QTest::newRow("quarter") << sqlDatePart("d", "quarter") << "";
        QTest::newRow("real") << sqlCastReal("area") << "cast(area as real)";
    }
    void exactTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // Run on SQLite and, as tst_sqlfragments_pg, on PostgreSQL: the same values.
    void executed()
    {
        TestDb::createMain();
        QCOMPARE(column("SELECT " + sqlDateText("'2019-04-30'")), QStringList { "30.04.2019" });
        // 'abc' has three characters, so 50 - 3 = 47 spaces come before it.
        QCOMPARE(column("SELECT " + sqlPadLeft("'abc'", 50, QLatin1Char(' '))),
                 QStringList { QString(47, QLatin1Char(' ')) + "abc" });
        QCOMPARE(column("SELECT " + sqlDatePart("'2019-04-30'", "month") + " || "
                        + sqlDatePart("'2019-04-30'", "year") + " || "
                        + sqlDatePart("'2019-04-30'", "day")),
                 QStringList { "04201930" });
        QCOMPARE(column("SELECT " + sqlTimeText("'09:45:00'")), QStringList { "09:45" });
        QCOMPARE(column("SELECT" + sqlInstr("'abcabc'", "'ca'")), QStringList { "3" });
        // The length counts characters, not bytes: these three Cyrillic letters take six bytes in
        // UTF-8.
        QCOMPARE(column("SELECT " + sqlSubstr("'Садовая'", "3")), QStringList { "Сад" });
        QCOMPARE(column("SELECT " + sqlCastReal("'2.5'") + " * 2"), QStringList { "5" });
        // Eight digits stay exact: no single precision.
        QCOMPARE(column("SELECT " + sqlRoundedText(sqlCastReal("'1234567.89'"), 2)),
                 QStringList { "1234567.89" });
    }

    void roundedText_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        // The factor 1.0 makes the division real; between integers 1 / 3 would give 0.
        QTest::newRow("third") << "1 * 1.0 / 3"
                               << "0.3333";
        QTest::newRow("half") << "1 * 1.0 / 2"
                              << "0.5";
        QTest::newRow("whole") << "60 * 1.0"
                               << "60.0";
        // An integer expression still reads "0.0", because roundedText() casts it to real before
        // rounding.
        QTest::newRow("integer zero") << "0"
                                      << "0.0";
        QTest::newRow("two decimals") << "49 * 1.0 / 4"
                                      << "12.25";
        QTest::newRow("rounded up") << "2 * 1.0 / 3"
                                    << "0.6667";
        QTest::newRow("ten thousandth") << "1 * 1.0 / 10000"
                                        << "0.0001";
        QTest::newRow("negative") << "-7 * 1.0 / 4"
                                  << "-1.75";
    }

    // A real rounded to four decimals reads as SQLite writes a real, on either database.
    void roundedText()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        TestDb::createMain();
        QCOMPARE(column("SELECT " + sqlRoundedText(sqlCastReal(expression), 4)),
                 QStringList { expected });
    }

    // Stored areas read back as text: whole ones without decimals, others without trailing
    // zeros, as SQLite keeps them.
    void numericText()
    {
        TestDb::createMain(QStringLiteral("CREATE TABLE areas (n INTEGER, area NUMERIC(10, 2));"
                                          "INSERT INTO areas VALUES (1, 45.50);"
                                          "INSERT INTO areas VALUES (2, '60.00');"
                                          "INSERT INTO areas VALUES (3, 0.05);"
                                          "INSERT INTO areas VALUES (4, 1234.56);"));
        // The list is wrapped in parentheses because the preprocessor would split the macro's
        // arguments at commas that stand only inside braces.
        QCOMPARE(column("SELECT " + sqlNumericText("area") + " FROM areas ORDER BY n"),
                 QStringList({ "45.5", "60", "0.05", "1234.56" }));
    }

    // Expects the street to be compared first, so number 30 on the other street leads. Numbers
    // then sort by value, 2 before 10, and within one number the plain house comes before its
    // building, and that before the lettered one.
    void houseOrder()
    {
        // A failed check leaves a test function at once, so the prefix set in
        // houseSortJoinWithSchema could still be there.
        schemaPrefix.clear();
        TestDb::createMain(houses());
        const QStringList expected { "30", "1", "1 корп. 1", "1а", "2", "2а", "10", "11", "20" };
        QCOMPARE(column(houseOrderSql("houses")), expected);
    }

    void houseNumberParts_data()
    {
        QTest::addColumn<QString>("house");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("letter") << "12а"
                                << "12"
                                << "а";
        QTest::newRow("fraction") << "12/3"
                                  << "12"
                                  << "/3";
        QTest::newRow("building in number") << "1к2"
                                            << "1"
                                            << "к2";
        QTest::newRow("digits only") << "7"
                                     << "7"
                                     << "";
        // Digits between letters keep the number whole on the left, while "1к2", with a single
        // letter, is split.
        QTest::newRow("letters split by digits") << "12а1б"
                                                 << "12а1б"
                                                 << "";
    }
    void houseNumberParts()
    {
        QFETCH(QString, house);
        QFETCH(QString, left);
        QFETCH(QString, right);
        schemaPrefix.clear();
        TestDb::createMain(
            QStringLiteral("INSERT INTO houses VALUES (1, 'x', '%1', NULL, NULL)").arg(house));
        // The right part must be empty text rather than NULL, or the joined value for "7" would be
        // NULL instead of "7|".
        QCOMPARE(column("SELECT Hleft || '|' || Hright FROM houses H JOIN " + sqlHouseSortJoin()),
                 QStringList { left + '|' + right });
    }

    void houseSortJoinWithSchema()
    {
        schemaPrefix = QStringLiteral("s.");
        const QString join = sqlHouseSortJoin();
        QCOMPARE(join.count(QStringLiteral("FROM s.houses")), 2);
        // Together with the count above, this shows that both mentions of the table carry the
        // prefix.
        QCOMPARE(join.count(QStringLiteral("houses")), 2);
        QVERIFY(join.endsWith(QStringLiteral(" LenTab ")));
        QVERIFY(sqlHouseSortKey().endsWith(QStringLiteral("structure end ")));

        QSqlDatabase db = TestDb::createMain();
        // SQLite has no CREATE SCHEMA; an attached in-memory database lets the same "s." name work
        // there.
        const QString schema = TestDb::onServer()
            ? QStringLiteral("CREATE SCHEMA s;")
            : QStringLiteral("ATTACH DATABASE ':memory:' AS s;");
        // The new table takes its columns from the main houses table, and the rewritten inserts
        // put the nine rows only into s.houses.
        QVERIFY(
            TestDb::runSql(db,
                           schema + QStringLiteral("CREATE TABLE s.houses AS SELECT * FROM houses;")
                               + QString(houses()).replace("INTO houses", "INTO s.houses")));
        const QStringList expected { "30", "1", "1 корп. 1", "1а", "2", "2а", "10", "11", "20" };
        QCOMPARE(column(houseOrderSql("s.houses")), expected);
        schemaPrefix.clear();
    }
};

QTEST_MAIN(TestSqlFragments)
#include "tst_sqlfragments.moc"
