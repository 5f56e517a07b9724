/*
 * Checks the local test databases, each test building its own with the demo data. Two tests hold
 * the tables against the lists of names the program uses, one looks at the query plan for the
 * regions, and one checks facts in the demo data that rest on several tables.
 */
#include "testsupport.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

// The program creates no tables: every table and column it reads or writes must be in the schema.
class TestSchema : public QObject
{
    Q_OBJECT

private:
    static void checkColumns(QSqlDatabase db, const QString &listFile)
    {
        const QList<TestDb::ListedTable> tables = TestDb::readTableList(listFile);
        QVERIFY(!tables.isEmpty());
        for (const TestDb::ListedTable &listed : tables) {
            // A table that does not exist gives an empty record, which is reported before its
            // columns are looked for. Column names are matched without regard to case.
            const QSqlRecord record = db.record(listed.table);
            QVERIFY2(!record.isEmpty(),
                     qPrintable(QStringLiteral("no table %1").arg(listed.table)));
            for (const QString &column : listed.columns)
                QVERIFY2(record.contains(column),
                         qPrintable(QStringLiteral("no column %1.%2").arg(listed.table, column)));
        }
    }

private slots:
    void mainSchemaHoldsEveryTableAndColumn()
    {
        checkColumns(TestDb::createMain(QString(), true), QStringLiteral("db/tables.txt"));
    }

    void fiasSchemaHoldsEveryTableAndColumn()
    {
        checkColumns(TestDb::createFias(QString(), true), QStringLiteral("db/fias_tables.txt"));
    }

    void regionListUsesAnIndex()
    {
        // The address dialog asks for the regions at every opening: no scan of all objects.
        QSqlQuery plan(TestDb::createFias(QString(), true));
        // SQLite describes each step of its plan in the fourth column, hence value(3) below. The
        // index is named there only if the planner chose it, and a failure prints the whole plan.
        QVERIFY(plan.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT OffName, AOGUID FROM Addrob "
                                         "WHERE AOLevel = 1 AND ActStatus = 1 ORDER BY OffName")));
        QStringList steps;
        while (plan.next())
            steps << plan.value(3).toString();
        QVERIFY2(steps.join(QLatin1Char('\n')).contains(QStringLiteral("addrob_level")),
                 qPrintable(steps.join(QLatin1Char('\n'))));
    }

    void demoMeetingHouseIsConsistent()
    {
        QSqlDatabase db = TestDb::createMain(QString(), true);
        // Shares are summed in whole units of 1/720720, without rounding: 1/3 and 2/3 give 240240
        // + 480480 = 720720. Multiplying before dividing matters, as 1/3 alone would be 0 in
        // integers. Grouping by room, or by flat where there is no room, joins several accounts of
        // one premises.
        QSqlQuery query(db);
        // Every premises of the meeting house is owned whole: shares add up to one.
        QVERIFY(query.exec(QStringLiteral(
            "SELECT count(*) FROM (SELECT sum(O.share_numerator * 720720 / O.share_denominator) "
            "AS total FROM vt_owners O JOIN accounts A ON A.account_code = O.account_code "
            "WHERE O.archive = 0 AND A.house_code = 1 GROUP BY coalesce(A.room_code, A.flat_code)) "
            "WHERE total <> 720720")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 0);

        // The comparison with a Cyrillic name also fails if the data was loaded in a wrong
        // encoding.
        QVERIFY(query.exec(QStringLiteral(
            "SELECT Internal_List_Name FROM Internal_Lists WHERE Internal_List_Key = 30012")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("присутствующий"));
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
