/*
 * Checks how QSqlQueryWithLog treats statement text before the database sees it, and how it
 * behaves on SQLite with the log on or off. The static helpers rewriteUpdate() and splitValues()
 * are tested on bare strings from data tables. The other cases run statements through exec() or
 * the constructor on a database set up by TestDb::createMain() and read the outcome back. Between
 * them they pin down one rule: a row-value update becomes plain assignments when its names and
 * values pair up, and text inside single quotes stays as typed.
 */
#include "QGUIExtender.h"
#include "globals.h"
#include "qsqlquerywithlog.h"
#include "testsupport.h"

#include <QSqlError>
#include <QtTest>

class TestQueryWithLog : public QObject
{
    Q_OBJECT

private slots:
    // Runs after a failed check too, so the case that turns the log on cannot leave it on for the
    // next.
    void cleanup() { logOperations = false; }

    // The expected blanks follow from how the pieces are joined. Names and values keep the blank
    // that followed their comma, assignments are joined by ", " and one more blank precedes the
    // rest. So (a, b) = (1, 'x, y') gives "a = 1,  b =  'x, y'  WHERE", while (a,b)=(1,2) gives "a
    // = 1, b = 2  where".
    void rewriteUpdate_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lower case") << "update t set(a,b)=(1,2) where k=3"
                                    << "update t SET a = 1, b = 2  where k=3";
        QTest::newRow("comma in quotes") << "UPDATE t SET (a, b) = (1, 'x, y') WHERE k = 3"
                                         << "UPDATE t SET a = 1,  b =  'x, y'  WHERE k = 3";
        QTest::newRow("single column") << "UPDATE t SET (a) = (NULL) WHERE k = 1"
                                       << "UPDATE t SET a = NULL  WHERE k = 1";
        // The statement has to begin with UPDATE itself; a blank in front leaves it untouched.
        QTest::newRow("leading blank") << " UPDATE t SET (a) = (1) WHERE k = 1"
                                       << " UPDATE t SET (a) = (1) WHERE k = 1";
        QTest::newRow("plain form") << "UPDATE t\n SET a = 1\n WHERE k = 2"
                                    << "UPDATE t\n SET a = 1\n WHERE k = 2";
        QTest::newRow("insert") << "INSERT INTO t (a, b)\n VALUES(1,  2)"
                                << "INSERT INTO t (a, b)\n VALUES(1,  2)";
        // Two names against three values cannot be paired, so the text passes unchanged and the
        // database gets to reject it. The "too few values" row covers the opposite case.
        QTest::newRow("surplus value left to the database")
            << "UPDATE t SET (a, b) = (1, 2, 3) WHERE k = 1"
            << "UPDATE t SET (a, b) = (1, 2, 3) WHERE k = 1";
        // The value list ends at the parenthesis that closes it, not at the last one in the
        // statement, so the IN list survives.
        QTest::newRow("parentheses after the values")
            << "UPDATE t SET (a, b) = ('x', 'y') WHERE k IN (1, 2)"
            << "UPDATE t SET a = 'x',  b =  'y'  WHERE k IN (1, 2)";
        QTest::newRow("function call as a value")
            << "UPDATE t SET (a, b) = (COALESCE(c, 0), 'y') WHERE k = 1"
            << "UPDATE t SET a = COALESCE(c, 0),  b =  'y'  WHERE k = 1";
        // Parentheses inside quotes do not count towards nesting: neither ')' nor '(x' opens or
        // closes the list.
        QTest::newRow("parenthesis inside a quoted value")
            << "UPDATE t SET (a, b) = (')', '(x') WHERE k = (1)"
            << "UPDATE t SET a = ')',  b =  '(x'  WHERE k = (1)";
        QTest::newRow("too few values") << "UPDATE t SET (a, b) = (1) WHERE k = 1"
                                        << "UPDATE t SET (a, b) = (1) WHERE k = 1";
        // Tabs, line breaks and runs of blanks shrink to one blank outside quotes, while the two
        // blanks in 'x  y' stay.
        QTest::newRow("white space outside quotes")
            << "Update\tt  SET\n(a, b)=\n('x  y', '=(') WHERE k = 1"
            << "Update t SET a = 'x  y',  b =  '=('  WHERE k = 1";
        QTest::newRow("quoted row-value lookalike")
            << "UPDATE t SET a = 'SET (b) = (c)' WHERE k = 1"
            << "UPDATE t SET a = 'SET (b) = (c)' WHERE k = 1";
        // The pair '' does not end the quoted text, so the comma after it is still part of the
        // value.
        QTest::newRow("doubled quote") << "UPDATE t SET (a, b) = ('it''s, fine', 2) WHERE k = 1"
                                       << "UPDATE t SET a = 'it''s, fine',  b =  2  WHERE k = 1";
    }
    void rewriteUpdate()
    {
        QFETCH(QString, statement);
        QFETCH(QString, expected);
        QCOMPARE(QSqlQueryWithLog::rewriteUpdate(statement), expected);
    }

    // Pieces are not trimmed, which is why " 2" keeps its blank, and there is one more piece than
    // there are separating commas. Empty input therefore gives one empty piece, and "1," gives "1"
    // and an empty one.
    void splitValues_data()
    {
        QTest::addColumn<QString>("values");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << "" << QStringList { "" };
        QTest::newRow("trailing comma") << "1," << QStringList { "1", "" };
        QTest::newRow("doubled quote") << "'it''s', 2" << QStringList { "'it''s'", " 2" };
        QTest::newRow("nested parentheses hold together")
            << "f(1,2), (3, g(4, 5))" << QStringList { "f(1,2)", " (3, g(4, 5))" };
        QTest::newRow("quoted parenthesis") << "'(', 2" << QStringList { "'('", " 2" };
        // Only single quotes protect a comma, so "a,b" in double quotes falls apart.
        QTest::newRow("double quotes play no part") << "\"a,b\"" << QStringList { "\"a", "b\"" };
    }
    void splitValues()
    {
        QFETCH(QString, values);
        QFETCH(QStringList, expected);
        // The leftover entry shows that the list is replaced, not appended to.
        QStringList split { "stale" };
        QSqlQueryWithLog::splitValues(values, &split);
        QCOMPARE(split, expected);
        // A null list must be accepted; this passes if the call returns.
        QSqlQueryWithLog::splitValues(values, nullptr);
    }

    // Each text would be damaged if blanks were collapsed, or "=(" and keywords recognised, inside
    // quotes.
    void quotedValuesAreStoredAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("line break") << "line1\nline2";
        QTest::newRow("tab") << "a\tb";
        QTest::newRow("run of blanks") << "a    b";
        QTest::newRow("equals parenthesis") << "x =(y";
        QTest::newRow("keywords") << "SET(a)=(b) VALUES(c)";
        QTest::newRow("windows line break") << "Поставить вопрос:\r\n 1. Избрать";
    }
    void quotedValuesAreStoredAsTyped()
    {
        QFETCH(QString, text);
        TestDb::createMain(QStringLiteral("CREATE TABLE t (k INTEGER, a TEXT, b TEXT);"
                                          "INSERT INTO t VALUES (1, NULL, NULL)"));
        QSqlQueryWithLog query(mainDatabase);
        QVERIFY2(query.exec(QStringLiteral("UPDATE t SET (a, b) = (%1, 'same') WHERE k = 1")
                                .arg(sqlQuoted(text))),
                 qPrintable(query.lastError().text()));
        QCOMPARE(selectText(QStringLiteral("SELECT a FROM t WHERE k = 1")), text);
        // The second column shows that the first text did not shift where the values are split.
        QCOMPARE(selectText(QStringLiteral("SELECT b FROM t WHERE k = 1")), QStringLiteral("same"));
    }

    void rowValueUpdatesWithParenthesesChangeWhatTheySay()
    {
        TestDb::createMain(QStringLiteral("CREATE TABLE t (k INTEGER, a TEXT, b TEXT, c TEXT);"
                                          "INSERT INTO t VALUES (1, 'a1', 'b1', NULL), "
                                          "(2, 'a2', 'b2', 'c2'), (3, 'a3', 'b3', 'c3')"));
        QSqlQueryWithLog inList(mainDatabase);
        QVERIFY2(inList.exec(QStringLiteral("UPDATE t SET (a, b) = ('x', 'y') WHERE k IN (1, 2)")),
                 qPrintable(inList.lastError().text()));
        QSqlQueryWithLog call(mainDatabase);
        QVERIFY2(call.exec(QStringLiteral(
                     "UPDATE t SET (a, b) = (COALESCE(c, 'none'), 'z') WHERE k IN (1, 3)")),
                 qPrintable(call.lastError().text()));
        // Row 1 is changed twice: first to x and y, then, as its c is NULL, to none and z. Row 2
        // keeps x and y, and row 3 takes its own c, giving c3 and z.
        QCOMPARE(selectText(QStringLiteral("SELECT group_concat(k || a || b, ' ') FROM "
                                           "(SELECT * FROM t ORDER BY k)")),
                 QStringLiteral("1nonez 2xy 3c3z"));

        QSqlQueryWithLog surplus(mainDatabase);
        // The unpaired list reaches the database as written and fails there, so row 1 keeps the
        // value from the second update.
        QVERIFY(!surplus.exec(QStringLiteral("UPDATE t SET (a, b) = (1, 2, 3) WHERE k = 1")));
        QCOMPARE(selectText(QStringLiteral("SELECT a FROM t WHERE k = 1")), QStringLiteral("none"));
    }

    void plainUpdateAndOtherStatementsRunUnchanged()
    {
        TestDb::createMain(QStringLiteral("CREATE TABLE t (k INTEGER, a TEXT)"));
        QSqlQueryWithLog insert(mainDatabase);
        QVERIFY(insert.exec(QStringLiteral("INSERT INTO t (k, a)\nVALUES (1, 'x\n  y')")));
        // lastQuery() returns the text handed to the driver, so equality here means that not even
        // the line breaks were touched.
        QCOMPARE(insert.lastQuery(), QStringLiteral("INSERT INTO t (k, a)\nVALUES (1, 'x\n  y')"));
        QSqlQueryWithLog update(mainDatabase);
        QVERIFY(update.exec(QStringLiteral("UPDATE t\n SET a = 'p\n  q'\n WHERE k = 1")));
        QCOMPARE(update.lastQuery(), QStringLiteral("UPDATE t\n SET a = 'p\n  q'\n WHERE k = 1"));
        QCOMPARE(selectText(QStringLiteral("SELECT a FROM t")), QStringLiteral("p\n  q"));
        // The count must be that of the update itself, as callers read it from the same object.
        QCOMPARE(update.numRowsAffected(), 1);
    }

    void theLogSwitchedOffWritesNothing()
    {
        TestDb::createMain(QStringLiteral("CREATE TABLE t (k INTEGER, a TEXT)"));
        logOperations = false;
        DebugCapture capture;
        QSqlQueryWithLog query(mainDatabase);
        QVERIFY(query.exec(QStringLiteral("INSERT INTO t VALUES (1, 'a')")));
        QCOMPARE(capture.messages(), QStringList());
        QCOMPARE(selectText(QStringLiteral("SELECT COUNT(*) FROM Operation_Log")), "0");
    }

    // PG_Class is a PostgreSQL catalogue, so looking up the log table fails on SQLite. That
    // failure is printed and nothing is logged, but the insert still runs, unlike on PostgreSQL,
    // where a refused log row stops the statement.
    void theLogOnSqliteReportsItsCatalogueQueryAndGoesOn()
    {
        TestDb::createMain(QStringLiteral("CREATE TABLE t (k INTEGER, a TEXT)"));
        logOperations = true;
        DebugCapture capture;
        QSqlQueryWithLog query(mainDatabase);
        QVERIFY(query.exec(QStringLiteral("INSERT INTO t VALUES (1, 'a')")));
        const QStringList messages = capture.messages();
        // The three messages are the lookup, the database's complaint naming PG_Class, and an
        // empty line. The first is expected inside double quotes, which is how qDebug() prints a
        // QString.
        QCOMPARE(messages.size(), 3);
        QCOMPARE(messages.at(0),
                 QStringLiteral("\"SELECT * FROM PG_Class WHERE RelKind = 'r' AND RelName = "
                                "'operation_log'\""));
        QVERIFY(messages.at(1).contains(QStringLiteral("PG_Class"), Qt::CaseInsensitive));
        QCOMPARE(messages.at(2), QString());
        QCOMPARE(selectText(QStringLiteral("SELECT a FROM t WHERE k = 1")), QStringLiteral("a"));
        QCOMPARE(selectText(QStringLiteral("SELECT COUNT(*) FROM Operation_Log")), "0");
    }

    void constructorWithStatementRunsItAsGiven()
    {
        TestDb::createMain(QStringLiteral("CREATE TABLE t (k INTEGER, a TEXT);"
                                          "INSERT INTO t VALUES (1, 'a')"));
        QSqlQueryWithLog query(QStringLiteral("SELECT a FROM t"), mainDatabase);
        // The constructor has already run the statement, so next() works without a call to exec().
        QVERIFY(query.isActive());
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("a"));
    }
};

QTEST_MAIN(TestQueryWithLog)
#include "tst_querywithlog.moc"
