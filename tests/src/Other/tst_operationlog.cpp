/*
 * Checks what QSqlQueryWithLog writes to Operation_Log and Operation_Log_Lines when an update,
 * insert or delete passes through it, and what becomes of the statement when logging fails. A case
 * sends its statement through write(), then reads the header and lines back as text and compares
 * them. The cases share one server, one connection and the table log_target. Rows left by one case
 * are the old values expected by later ones, so the declaration order, in which Qt Test runs them,
 * must stay.
 */
#include "QGUIExtender.h"
#include "globals.h"
#include "pgtestserver.h"
#include "qsqlquerywithlog.h"
#include "testsupport.h"
#include "transactions.h"

#include <QHostInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QtTest>

// The operation log runs against a PostgreSQL server of its own, started for this test.
class TestOperationLog : public QObject
{
    Q_OBJECT

private:
    // Started in initTestCase() and stopped in cleanupTestCase(), so the data in it lives through
    // all the cases.
    PgTestServer m_server;

    // The log's tables exactly as the main schema defines them.
    static QString schemaTable(const QString &schema, const QString &table)
    {
        // The blank and parenthesis after the name keep a search for Operation_Log from matching
        // Operation_Log_Lines. The lazy .*? stops at the first line starting with ");", so later
        // tables are not swallowed, and the option lets the dot cross line breaks.
        const QRegularExpression statement(
            QStringLiteral("CREATE TABLE %1 \\(.*?\\n\\);").arg(table),
            QRegularExpression::DotMatchesEverythingOption);
        // Without a match this is an empty string, which initTestCase() reports as a missing
        // table.
        return statement.match(schema).captured(0);
    }

    // Returns the result as text so that whole rows can be compared at once. SQL NULL becomes
    // "<NULL>", which keeps it apart from an empty string. A failed statement prints a warning and
    // yields an empty list, because next() returns false on an inactive query.
    static QList<QStringList> rows(const QString &statement)
    {
        QList<QStringList> result;
        QSqlQuery query(mainDatabase);
        if (!query.exec(statement))
            qWarning("%s", qPrintable(query.lastError().text()));
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << (query.isNull(i) ? QStringLiteral("<NULL>") : query.value(i).toString());
            result << row;
        }
        return result;
    }

    // Sorting by column name hides the order in which the lines were written. Cases that index
    // into a full list count alphabetically: a, b, c, d, k are 0 to 4.
    static QList<QStringList> linesOf(const QString &logCode)
    {
        return rows(QStringLiteral("SELECT Column_Name, Column_Old_Value, Column_New_Value FROM "
                                   "Operation_Log_Lines WHERE Log_Code = %1 ORDER BY Column_Name")
                        .arg(logCode));
    }

    // Takes the highest code as the latest logged statement, so it relies on codes that grow.
    static QString lastLogCode()
    {
        return selectText(QStringLiteral("SELECT MAX(Log_Code) FROM Operation_Log"));
    }

    static bool write(const QString &statement)
    {
        QSqlQueryWithLog query(mainDatabase);
        const bool ok = query.exec(statement);
        if (!ok)
            qWarning("%s", qPrintable(query.lastError().text()));
        return ok;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));

        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("VT_BASE"));
        db.setHostName(PgTestServer::host());
        db.setPort(m_server.port());
        db.setDatabaseName(QStringLiteral("postgres"));
        db.setUserName(QStringLiteral("postgres"));
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        setCurrentDatabase(QStringLiteral("VT_BASE"));

        const QString schema = QString::fromUtf8(
            TestFiles::read(TestDb::sourcePath(QStringLiteral("db/main_schema.sql"))));
        for (const QString &table :
             { QStringLiteral("Operation_Log"), QStringLiteral("Operation_Log_Lines"),
               QStringLiteral("Period") }) {
            const QString create = schemaTable(schema, table);
            QVERIFY2(!create.isEmpty(), qPrintable(table + " is missing from the schema"));
            QVERIFY(TestDb::runSql(db, create));
        }
        // Period holds 2019 and 4 while the globals below hold 2024 and 5, so a header that mixed
        // up its two pairs of year and month would show. Row k = 1 brings a NULL, a quote and a
        // date as old values.
        QVERIFY(TestDb::runSql(
            db,
            QStringLiteral(
                "INSERT INTO Period VALUES (2019, 4);"
                "CREATE TABLE log_target (k INTEGER PRIMARY KEY, a TEXT, b TEXT, c TEXT, d DATE);"
                "INSERT INTO log_target VALUES (1, 'old a', NULL, 'it''s', '2019-04-30')")));
        currentYear = QStringLiteral("2024");
        currentMonth = QStringLiteral("5");
    }

    void cleanupTestCase()
    {
        // The connection is dropped while its server is still running.
        logOperations = false;
        TestDb::drop(QStringLiteral("VT_BASE"));
        m_server.stop();
    }

    // Set anew before each case, since cleanup() and one of the cases turn it off. Qt Test runs
    // cleanup() even after a failed check.
    void init() { logOperations = true; }
    void cleanup() { logOperations = false; }

    void updateOfTwoColumnsLogsEveryColumn()
    {
        QVERIFY(write(QStringLiteral(
            "UPDATE public.log_target SET (a, b) = ('new a', 'x, ''y''') WHERE k = 1")));
        const QString code = lastLogCode();
        // Holds only while this is the first case to write with the log on.
        QCOMPARE(code, QStringLiteral("1"));
        const QList<QStringList> header = rows(QStringLiteral(
            "SELECT Operation_Type, Table_Name, Host_Name, User_Name, Current_Year, "
            "Current_Month, Real_Current_Year, Real_Current_Month, Operation_Date FROM "
            "Operation_Log"));
        QCOMPARE(header.size(), 1);
        // Type 2 marks an update; insertLogsTheNewValues() expects 1 for an insert. The "public."
        // prefix of the statement is not part of the logged table name, and an empty host name is
        // expected as NULL.
        QCOMPARE(header.at(0).mid(0, 8),
                 (QStringList { "2", "log_target",
                                QHostInfo::localHostName().isEmpty() ? "<NULL>"
                                                                     : QHostInfo::localHostName(),
                                "postgres", "2024", "5", "2019", "4" }));
        QCOMPARE(header.at(0).at(8), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        // Columns the statement does not set are logged too, with their old value and a NULL new
        // one. New values come from the statement text with quotes removed, so 'x, ''y''' is
        // logged as x, y although the table stores x, 'y'. Dates are logged day first: 2019-04-30
        // becomes 30.04.2019.
        const QList<QStringList> expected {
            { "a", "old a", "new a" },       { "b", "<NULL>", "x, y" }, { "c", "it's", "<NULL>" },
            { "d", "30.04.2019", "<NULL>" }, { "k", "1", "<NULL>" },
        };
        QCOMPARE(linesOf(code), expected);
        QCOMPARE(rows(QStringLiteral("SELECT a, b FROM log_target WHERE k = 1")),
                 QList<QStringList> { (QStringList { "new a", "x, 'y'" }) });
    }

    void plainUpdateLogsItsAssignments()
    {
        QVERIFY(write(QStringLiteral("UPDATE log_target SET c = 'plain' WHERE k = 1")));
        const QList<QStringList> lines = linesOf(lastLogCode());
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(2), (QStringList { "c", "it's", "plain" }));
        // The old value is what the previous case left in the row.
        QCOMPARE(lines.at(0), (QStringList { "a", "new a", "<NULL>" }));
    }

    void insertLogsTheNewValues()
    {
        QVERIFY(write(QStringLiteral(
            "INSERT INTO log_target (k, a, b, c) VALUES (2, 'a, b', NULL, 'O''Brien')")));
        // An insert logs just the columns it names, so d has no line. The literal NULL is logged
        // as the word "NULL", unlike the missing old value, which is a real NULL.
        const QList<QStringList> expected {
            { "a", "<NULL>", "a, b" },
            { "b", "<NULL>", "NULL" },
            { "c", "<NULL>", "OBrien" },
            { "k", "<NULL>", "2" },
        };
        QCOMPARE(linesOf(lastLogCode()), expected);
        QCOMPARE(rows(QStringLiteral("SELECT Operation_Type FROM Operation_Log WHERE Log_Code = ")
                      + lastLogCode()),
                 QList<QStringList> { QStringList { "1" } });
    }

    void deleteLogsEveryColumn()
    {
        QVERIFY(write(QStringLiteral("DELETE FROM log_target WHERE k = 2")));
        // Old values are read from the table, so O'Brien keeps the quote that the insert's log
        // line lost.
        QCOMPARE(linesOf(lastLogCode()),
                 (QList<QStringList> { { "a", "a, b", "<NULL>" },
                                       { "b", "<NULL>", "<NULL>" },
                                       { "c", "O'Brien", "<NULL>" },
                                       { "d", "<NULL>", "<NULL>" },
                                       { "k", "2", "<NULL>" } }));

        // No row has k = 99, yet the five columns still get their lines, with both values NULL.
        QVERIFY(write(QStringLiteral("DELETE FROM log_target WHERE k = 99")));
        const QList<QStringList> lines = linesOf(lastLogCode());
        QCOMPARE(lines.size(), 5);
        for (const QStringList &line : lines)
            QCOMPARE(line.mid(1), (QStringList { "<NULL>", "<NULL>" }));
    }

    void failingHeaderStopsTheStatement()
    {
        const QString codeBefore = lastLogCode();
        // NOT VALID lets the constraint be added despite the rows already there, while new rows
        // are still checked. As codes are positive, any new header is refused.
        QVERIFY(TestDb::runSql(mainDatabase,
                               QStringLiteral("ALTER TABLE Operation_Log ADD CONSTRAINT refuse "
                                              "CHECK (Log_Code < 0) NOT VALID")));
        QVERIFY(beginTransaction());
        DebugCapture capture;
        QSqlQueryWithLog query(mainDatabase);
        QVERIFY(!query.exec(QStringLiteral("UPDATE log_target SET (a) = ('refused') WHERE k = 1")));
        // The update itself was not sent, so the query carries no error of its own; the refusal
        // shows up among the captured messages instead.
        QVERIFY(!query.lastError().isValid());
        QVERIFY(capture.messages().join('\n').contains(QStringLiteral("refuse")));
        // The savepoint kept the transaction usable.
        QVERIFY(commitTransaction());
        QVERIFY(TestDb::runSql(mainDatabase,
                               QStringLiteral("ALTER TABLE Operation_Log DROP CONSTRAINT refuse")));
        QCOMPARE(selectText(QStringLiteral("SELECT a FROM log_target WHERE k = 1")),
                 QStringLiteral("new a"));
        QCOMPARE(lastLogCode(), codeBefore);
    }

    void failingLineKeepsTheEarlierLinesAndStopsTheStatement()
    {
        QVERIFY(TestDb::runSql(mainDatabase,
                               QStringLiteral("ALTER TABLE Operation_Log_Lines ADD CONSTRAINT "
                                              "refuse_c CHECK (Column_Name <> 'c') NOT VALID")));
        const QString codeBefore = lastLogCode();
        // The result is kept and checked further down, so that the constraint is gone before a
        // failing check can leave the function and spoil later cases.
        const bool written = write(QStringLiteral("UPDATE log_target SET (a) = ('x') WHERE k = 1"));
        QVERIFY(TestDb::runSql(
            mainDatabase,
            QStringLiteral("ALTER TABLE Operation_Log_Lines DROP CONSTRAINT refuse_c")));

        QVERIFY(!written);
        const QString code = lastLogCode();
        // Exactly one more, although the previous case had a header refused in between: a refused
        // header uses up no code.
        QCOMPARE(code, QString::number(codeBefore.toInt() + 1));
        // The set column first, then the table's others in their order, up to the refused one.
        QCOMPARE(linesOf(code),
                 (QList<QStringList> {
                     { "a", "new a", "x" }, { "b", "x, 'y'", "<NULL>" }, { "k", "1", "<NULL>" } }));
        QCOMPARE(selectText(QStringLiteral("SELECT a FROM log_target WHERE k = 1")),
                 QStringLiteral("new a"));
    }

    void theSwitchOffTouchesNoLogTable()
    {
        // Both counts are taken before the lock, which would block even a SELECT.
        const QString headers = selectText(QStringLiteral("SELECT COUNT(*) FROM Operation_Log"));
        const QString lines
            = selectText(QStringLiteral("SELECT COUNT(*) FROM Operation_Log_Lines"));
        // Another session holds the log tables: any statement that touched them would time out.
        {
            // A cloned connection is a separate server session, so its locks hold back
            // mainDatabase. Without lock_timeout a blocked statement would wait for as long as the
            // lock is held.
            QSqlDatabase locker
                = QSqlDatabase::cloneDatabase(mainDatabase, QStringLiteral("LOCKER"));
            QVERIFY(locker.open());
            QVERIFY(TestDb::runSql(locker,
                                   QStringLiteral("START TRANSACTION; LOCK TABLE "
                                                  "Operation_Log, Operation_Log_Lines IN "
                                                  "ACCESS EXCLUSIVE MODE")));
            QVERIFY(execSql(QStringLiteral("SET lock_timeout = '200ms'")));
            {
                DebugCapture quiet;
                // With the log on the write must fail, which proves that the lock works and gives
                // the three successes below their meaning.
                QVERIFY(
                    !write(QStringLiteral("UPDATE log_target SET (b) = ('logged') WHERE k = 1")));
            }
            logOperations = false;
            QVERIFY(write(QStringLiteral("UPDATE log_target SET (b) = ('quiet') WHERE k = 1")));
            QVERIFY(write(QStringLiteral("INSERT INTO log_target (k) VALUES (3)")));
            QVERIFY(write(QStringLiteral("DELETE FROM log_target WHERE k = 3")));
            QVERIFY(execSql(QStringLiteral("RESET lock_timeout")));
            // Releases the locks, without which the counts below would wait.
            QSqlQuery(QStringLiteral("ROLLBACK"), locker);
            locker.close();
        }
        // Comes after the inner scope because Qt wants no QSqlDatabase object using a connection
        // when it is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("LOCKER"));
        QCOMPARE(selectText(QStringLiteral("SELECT COUNT(*) FROM Operation_Log")), headers);
        QCOMPARE(selectText(QStringLiteral("SELECT COUNT(*) FROM Operation_Log_Lines")), lines);
        QCOMPARE(selectText(QStringLiteral("SELECT b FROM log_target WHERE k = 1")),
                 QStringLiteral("quiet"));
    }
};

QTEST_MAIN(TestOperationLog)
#include "tst_operationlog.moc"
