/*
 * Loads the main and the address databases into a temporary PostgreSQL server and into the local
 * test databases, then compares them table by table. initTestCase builds both sides and leaves
 * named connections open. The data function turns the two column lists into one test row per
 * table, and the test finds the connections again by name.
 */
#include "pgtestserver.h"
#include "testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// The schema and demo files are written portably: the very same files load into PostgreSQL, and
// the program's unquoted names reach the same tables and columns there.
class TestPgSchema : public QObject
{
    Q_OBJECT

private:
    PgTestServer m_server;

    // A failed open is not reported here; initTestCase checks isOpen on the result. The PG_ prefix
    // keeps these connections apart from the local ones.
    static QSqlDatabase openServerDatabase(const QString &name)
    {
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("PG_") + name);
        db.setHostName(PgTestServer::host());
        db.setUserName(QStringLiteral("postgres"));
        db.setDatabaseName(name);
        db.open();
        return db;
    }

    // One row per table of a column list.
    static void addTableRows(const QString &database, const QString &listFile)
    {
        // An empty list is a failure, since otherwise no rows would be made and nothing would be
        // compared.
        const QList<TestDb::ListedTable> tables = TestDb::readTableList(listFile);
        QVERIFY(!tables.isEmpty());
        for (const TestDb::ListedTable &listed : tables)
            QTest::newRow(qPrintable(listed.table)) << database << listed.table << listed.columns;
    }

    // On failure the error text is returned in place of the number, so that the comparison shows
    // it.
    static QString count(QSqlDatabase db, const QString &table)
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT count(*) FROM %1").arg(table)) || !query.next())
            return query.lastError().text();
        return query.value(0).toString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        QVERIFY2(m_server.createMainDatabase(QStringLiteral("vt_demo"), true),
                 qPrintable(m_server.errorString()));
        QVERIFY2(m_server.createFiasDatabase(QStringLiteral("fias_demo"), true),
                 qPrintable(m_server.errorString()));
        for (const QString &name : { QStringLiteral("vt_demo"), QStringLiteral("fias_demo") }) {
            const QSqlDatabase db = openServerDatabase(name);
            QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        }
        // The returned handles are not needed: the test looks these databases up as VT_BASE and
        // FIAS_BASE.
        TestDb::createMain(QString(), true);
        TestDb::createFias(QString(), true);
    }

    // Qt Test calls this even when initTestCase has failed, so a server that started before a
    // later step failed is stopped too.
    void cleanupTestCase() { m_server.stop(); }

    void tablesHoldTheSameRows_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        addTableRows(QStringLiteral("vt_demo"), QStringLiteral("db/tables.txt"));
        addTableRows(QStringLiteral("fias_demo"), QStringLiteral("db/fias_tables.txt"));
    }

    void tablesHoldTheSameRows()
    {
        QFETCH(QString, database);
        QFETCH(QString, table);
        QFETCH(QStringList, columns);

        const QSqlDatabase server = QSqlDatabase::database(QStringLiteral("PG_") + database);
        QSqlQuery query(server);
        // The condition lets no row through, yet the server must still resolve the table and each
        // listed column, so a missing name fails here with its own message.
        QVERIFY2(query.exec(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0")
                                .arg(columns.join(QStringLiteral(", ")), table)),
                 qPrintable(query.lastError().text()));

        const QSqlDatabase local = QSqlDatabase::database(database == QLatin1String("vt_demo")
                                                              ? QStringLiteral("VT_BASE")
                                                              : QStringLiteral("FIAS_BASE"));
        // Only the numbers of rows are compared, not their contents.
        QCOMPARE(count(server, table), count(local, table));
    }
};

QTEST_GUILESS_MAIN(TestPgSchema)
#include "tst_pgschema.moc"
