/*
 * Exercises the helpers that turn values into SQL text, run statements, read single values back
 * and report failures. Tests that need a database begin with freshMain, which clears old error
 * windows and sets up the main connection, after which the helpers find that connection through
 * global state. Results are judged by the returned text, by the number of open QErrDialog windows
 * and by the messages a DebugCapture collects. A slot with a _data partner runs once for each row
 * that partner adds.
 */
#include "QGUIExtender.h"
#include "qerrdialog.h"
#include "qsqlquerywithlog.h"
#include "startup.h"
#include "testsupport.h"

#include <QDateTime>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QtTest>

// The class has no data members, so what passes from one slot to the next is global: the main
// connection and the top-level windows. A test that counts windows therefore has to call freshMain
// first. Several slots share their name with the function under test, which is why those calls
// carry a leading "::"; without it the name would resolve to the slot itself.
class TestSqlHelpers : public QObject
{
    Q_OBJECT

private:
    // The list is collected anew on each call, so a count has to be taken after the action it
    // judges; a list kept from before would not show later windows.
    static QList<QErrDialog *> errorWindows() { return topLevelWindows<QErrDialog>(); }

    // Callers may pass several statements in extraSql, separated by semicolons, to add tables and
    // rows the test needs.
    static QSqlDatabase freshMain(const QString &extraSql = QString())
    {
        // Windows left by an earlier test or data row would be added to this one's count, so they
        // are deleted before anything new can fail.
        qDeleteAll(errorWindows());
        return TestDb::createMain(extraSql);
    }

private slots:
    // An empty text becomes the keyword NULL without quotes, while a single blank is a real value
    // and is quoted.
    void quotedOrNullKeepsItsContract_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << "NULL";
        QTest::newRow("blank") << " "
                               << "' '";
        // The text is only wrapped, and the inner apostrophe stays single. sqlQuoted doubles it,
        // as escapingHelpers_data shows, so swapping one function for the other changes the
        // resulting SQL.
        QTest::newRow("apostrophe not doubled") << "O'Neil"
                                                << "'O'Neil'";
    }
    void quotedOrNullKeepsItsContract()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(quotedOrNull(text), expected);
    }

    // Each row fixes one rule for turning a QVariant into text. The type inside the variant
    // decides the form: a QDate is written day first, but a string that looks like a date passes
    // through unchanged.
    void variantText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        // A variant can carry a type and still be null. Such values give an empty text for a date,
        // a string and a double alike, so a null number is not shown as 0.
        QTest::newRow("null date") << QVariant(QVariant::Date) << "";
        // The time of day is dropped: 13:05 on 30 April 2019 leaves just the date.
        QTest::newRow("date time")
            << QVariant(QDateTime(QDate(2019, 4, 30), QTime(13, 5))) << "30.04.2019";
        QTest::newRow("date") << QVariant(QDate(2019, 1, 2)) << "02.01.2019";
        QTest::newRow("integer") << QVariant(5) << "5";
        QTest::newRow("null text") << QVariant(QVariant::String) << "";
        QTest::newRow("null double") << QVariant(QVariant::Double) << "";
        // Doubles are cut to fifteen significant digits: two before the point and thirteen after
        // it here. Trailing zeros are not written, so 50.0 in the next row gives 50.
        QTest::newRow("fifteen digits") << QVariant(100.0 / 3) << "33.3333333333333";
        QTest::newRow("whole double") << QVariant(50.0) << "50";
        QTest::newRow("decimal point") << QVariant(1234.5) << "1234.5";
        // Small and large values come out without an exponent.
        QTest::newRow("small double") << QVariant(0.00005) << "0.00005";
        QTest::newRow("small negative double") << QVariant(-5e-7) << "-0.0000005";
        // Zeros before the first significant digit do not count towards the fifteen, so the text
        // has more than fifteen decimals.
        QTest::newRow("small with many digits")
            << QVariant(1.0 / 3000000) << "0.000000333333333333333";
        QTest::newRow("large double") << QVariant(1e20) << "100000000000000000000";
        // All fifteen digits are used up before the point, so .67 is rounded into the last one and
        // ...345 becomes ...346.
        QTest::newRow("large with a fraction lost")
            << QVariant(123456789012345.67) << "123456789012346";
        // A double keeps a sign on zero; the text must not show it as "-0".
        QTest::newRow("negative zero") << QVariant(-0.0) << "0";
        QTest::newRow("zero") << QVariant(0.0) << "0";
        QTest::newRow("negative fraction") << QVariant(-2.5) << "-2.5";
        QTest::newRow("text") << QVariant(QStringLiteral("2019-04-30")) << "2019-04-30";
    }
    void variantText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(::variantText(value), expected);
    }

    // The two helpers are near opposites. emptyIfZero blanks a zero whatever its number of
    // decimals; zeroIfEmpty fills an empty text with a zero whose decimals come from the second
    // argument, 2 giving 0.00 and 0 giving 0. A text that is already filled is not reformatted: 7
    // stays 7 even with two decimals asked for.
    void zeroAndEmptyTexts()
    {
        QCOMPARE(emptyIfZero(QString()), QString());
        QCOMPARE(emptyIfZero(QStringLiteral("0.00")), QString());
        QCOMPARE(emptyIfZero(QStringLiteral("0")), QString());
        QCOMPARE(emptyIfZero(QStringLiteral("12.50")), QStringLiteral("12.50"));
        QCOMPARE(zeroIfEmpty(QString(), 2), QStringLiteral("0.00"));
        QCOMPARE(zeroIfEmpty(QString(), 0), QStringLiteral("0"));
        QCOMPARE(zeroIfEmpty(QStringLiteral("7"), 2), QStringLiteral("7"));
    }

    // Runs the rounding rule on a value that comes from the driver instead of a hand-made variant.
    // The ".0" matters, because SQLite divides two integers as integers and 100/3 would yield 33.
    void variantTextOfAnSqliteDivision()
    {
        freshMain();
        QCOMPARE(selectText(QStringLiteral("select 100.0/3")), QStringLiteral("33.3333333333333"));
        QCOMPARE(selectText(QStringLiteral("select 100.0/2")), QStringLiteral("50"));
    }

    void escapingHelpers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << "NULL";
        QTest::newRow("apostrophe") << "O'Brien"
                                    << "'O''Brien'";
        // Both apostrophes are doubled to four and the enclosing pair makes six.
        QTest::newRow("only quotes") << "''"
                                     << "''''''";
        QTest::newRow("injection") << "'; DROP TABLE vt_owners; --"
                                   << "'''; DROP TABLE vt_owners; --'";
    }
    void escapingHelpers()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(sqlQuoted(text), expected);
    }

    // A text of a column's length is stored whole, a quote counting once against it.
    void quotesCountOnceAgainstTheColumn()
    {
        // sqlDoubledQuotes adds no outer quotes, unlike sqlQuoted, so the statement below has to
        // supply its own around %1.
        QCOMPARE(sqlDoubledQuotes(QStringLiteral("ab'c'")), QStringLiteral("ab''c''"));
        freshMain(QStringLiteral("CREATE TABLE notes (v VARCHAR(5))"));
        QSqlQueryWithLog query(mainDatabase);
        // Five apostrophes fill the five characters of the column. They become ten inside the
        // literal, and reading back five shows that the doubling exists only in the statement.
        const QString quotes(5, QLatin1Char('\''));
        QVERIFY(query.exec(
            QStringLiteral("INSERT INTO notes (v) VALUES ('%1')").arg(sqlDoubledQuotes(quotes))));
        QCOMPARE(selectText(QStringLiteral("SELECT v FROM notes")), quotes);
    }

    // The texts hold what could upset a statement that is taken apart by characters: apostrophes,
    // a semicolon, a comma and a line break.
    void typedTextIsStoredVerbatim_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("injection") << "'; DROP TABLE vt_owners; --";
        QTest::newRow("apostrophe") << "O'Brien";
        QTest::newRow("line break") << "a\nb, 'c'";
    }
    // Sends each text through an INSERT and then an UPDATE. The UPDATE is the harder path, since
    // QSqlQueryWithLog rewrites a bracketed SET list into single assignments (see
    // errorMessageShowsTheRewrittenStatement) and must not split at a comma inside a quoted text.
    void typedTextIsStoredVerbatim()
    {
        QFETCH(QString, text);
        freshMain(QStringLiteral("CREATE TABLE notes (k INTEGER, a TEXT, b TEXT)"));
        QSqlQueryWithLog insert(mainDatabase);
        QVERIFY2(insert.exec(QStringLiteral("INSERT INTO notes (k, a, b) VALUES (1, %1, 'x')")
                                 .arg(sqlQuoted(text))),
                 qPrintable(insert.lastError().text()));
        QCOMPARE(selectText(QStringLiteral("SELECT a FROM notes WHERE k = 1")), text);

        QSqlQueryWithLog update(mainDatabase);
        // One arg call replaces both %1 markers, so the two columns get the same literal and each
        // is checked on its own below.
        QVERIFY2(update.exec(QStringLiteral("UPDATE notes SET (a, b) = (%1, %1) WHERE k = 1")
                                 .arg(sqlQuoted(text))),
                 qPrintable(update.lastError().text()));
        QCOMPARE(selectText(QStringLiteral("SELECT a FROM notes WHERE k = 1")), text);
        QCOMPARE(selectText(QStringLiteral("SELECT b FROM notes WHERE k = 1")), text);
        // The first data row spells out a DROP of this table; finding it still there shows that
        // the text was stored and not run.
        QVERIFY(mainDatabase.tables().contains(QStringLiteral("vt_owners"), Qt::CaseInsensitive));
    }

    // A key is an optional minus followed by at least one digit and nothing else; a blank in front
    // is already enough to refuse it.
    void integerKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("digits") << "42" << true;
        QTest::newRow("negative") << "-7" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("sign only") << "-" << false;
        QTest::newRow("blank") << " 1" << false;
        QTest::newRow("decimal") << "1.5" << false;
        QTest::newRow("injection") << "1 OR 1=1" << false;
        // Unicode classes this character as a decimal digit, so a test built on QChar::isDigit
        // would accept it. Only 0 to 9 may count.
        QTest::newRow("arabic-indic digit") << QString::fromUtf8("\u0661") << false;
    }
    void integerKeys()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(isIntegerKey(text), expected);
    }

    // Covers three ways to have no highest key. MAX over an empty table returns one row holding
    // NULL, the k < 0 query returns no row at all, and both start numbering at 1. A failed query
    // gives an empty text instead, so callers can tell it from a first key. With 41 stored the
    // answer is 42.
    void nextKey()
    {
        freshMain(QStringLiteral("CREATE TABLE keys (k INTEGER)"));
        QCOMPARE(::nextKey(QStringLiteral("SELECT MAX(k) FROM keys")), QStringLiteral("1"));
        QVERIFY(execSql(QStringLiteral("INSERT INTO keys VALUES (41)")));
        QCOMPARE(::nextKey(QStringLiteral("SELECT MAX(k) FROM keys")), QStringLiteral("42"));
        QCOMPARE(::nextKey(QStringLiteral("SELECT k FROM keys WHERE k < 0")), QStringLiteral("1"));
        QCOMPARE(errorWindows().size(), 0);

        DebugCapture capture;
        QCOMPARE(::nextKey(QStringLiteral("SELECT MAX(x) FROM nosuch")), QString());
        QCOMPARE(errorWindows().size(), 1);
    }

    // An empty statement and a query without rows are ordinary outcomes and stay silent; only a
    // statement the database rejects is reported.
    void selectTextReportsOnlyFailures()
    {
        // The inner block ends the first capture before the second begins, so the failure's
        // messages are counted from zero.
        freshMain(QStringLiteral("CREATE TABLE t (v TEXT)"));
        {
            DebugCapture capture;
            QCOMPARE(selectText(QString()), QString());
            QCOMPARE(selectText(QStringLiteral("SELECT v FROM t")), QString());
            // selectText gives the same empty result for no row and for an empty value;
            // selectValue marks the absence of a row with an invalid variant.
            QVERIFY(!selectValue(QStringLiteral("SELECT v FROM t")).isValid());
            QCOMPARE(capture.programMessages(), QStringList());
            QCOMPARE(errorWindows().size(), 0);
        }
        DebugCapture capture;
        QCOMPARE(selectText(QStringLiteral("SELEKT 1")), QString());
        QCOMPARE(errorWindows().size(), 1);
        // One failure writes three messages; errorMessageReportsFailuresOnly lists them.
        QCOMPARE(capture.programMessages().size(), 3);
    }

    void execSqlReportsFailures()
    {
        freshMain();
        // Having nothing to run counts as success, so a caller may pass on an empty statement
        // without checking it first.
        QVERIFY(execSql(QString()));
        QVERIFY(execSql(QStringLiteral("CREATE TABLE e (v TEXT)")));
        DebugCapture capture;
        QVERIFY(!execSql(QStringLiteral("INSERT INTO nosuch VALUES (1)")));
        QCOMPARE(errorWindows().size(), 1);
    }

    // SQLite knows no CASCADE: a DROP that runs is reported, one never composed is not.
    void dropTempRelationTakesOnlyAPlainName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("runs");
        QTest::newRow("plain") << "table_1" << true;
        // Letters outside ASCII are allowed in a name, while a comma, a quote, a dot or a blank
        // makes the helper refuse it.
        QTest::newRow("Cyrillic letters") << "table_данные" << true;
        QTest::newRow("two names") << "table_1, table_2" << false;
        QTest::newRow("quote") << "table_1\"; DROP TABLE table_2; --" << false;
        QTest::newRow("dot") << "main.table_1" << false;
        QTest::newRow("blank") << "table_1 " << false;
    }
    // The two outcomes are told apart by their traces. For an accepted name the DROP appears in
    // the messages and SQLite's refusal opens one window; for a refused name neither happens. Both
    // tables survive either way, so the final count is 2 in each row.
    void dropTempRelationTakesOnlyAPlainName()
    {
        QFETCH(QString, name);
        QFETCH(bool, runs);
        freshMain(QStringLiteral("CREATE TABLE table_1 (v TEXT); CREATE TABLE table_2 (v TEXT)"));
        DebugCapture capture;
        dropTempRelation(name, QString());
        QCOMPARE(capture.messages().join(QLatin1Char('\n')).contains(QLatin1String("DROP TABLE")),
                 runs);
        QCOMPARE(errorWindows().size(), runs ? 1 : 0);
        QCOMPARE(selectText(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE "
                                           "'table%'")),
                 QStringLiteral("2"));
        qDeleteAll(errorWindows());
    }

    // Counting has to step through the rows, as the SQLite driver does not report a result's size.
    // The helper must then put the query back before its first row: next() has to deliver 7, not
    // run off the end after 9.
    void queryRowCountRewindsTheQuery()
    {
        freshMain(QStringLiteral("CREATE TABLE r (v INTEGER); INSERT INTO r VALUES (7); "
                                 "INSERT INTO r VALUES (8); INSERT INTO r VALUES (9)"));
        QSqlQuery query(mainDatabase);
        QVERIFY(query.exec(QStringLiteral("SELECT v FROM r ORDER BY v")));
        QCOMPARE(queryRowCount(query, mainDatabase), 3);
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 7);
    }

    // The third column of Adjustment steers the result. "Name;Code;T" means: take Name from the
    // row of T whose Code equals the stored value, so key 46 turns v1 into its name. With no
    // reference, just two items or no matching row, the stored value itself is returned.
    void adjustmentValue_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no reference") << "44"
                                      << "12345";
        QTest::newRow("two items") << "45"
                                   << "v1";
        QTest::newRow("looked up") << "46"
                                   << "Первый";
        // The reference for this key has extra semicolons at both ends and in the middle, and the
        // lookup must still run without a report.
        QTest::newRow("lookup finds nothing") << "47"
                                              << "v9";
        QTest::newRow("apostrophe in value") << "48"
                                             << "Found";
        // The looked-up day is a text column, so it is not turned into the day-first form that
        // variantText gives a QDate.
        QTest::newRow("date kept in driver form") << "49"
                                                  << "2019-04-30";
        QTest::newRow("missing key") << "50"
                                     << "";
        QTest::newRow("empty key") << ""
                                   << "";
        // A key that is not a whole number yields an empty text without any report, just like a
        // key that has no row.
        QTest::newRow("key not a number") << "44 OR 1=1"
                                          << "";
    }
    void adjustmentValue()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        freshMain(QStringLiteral("CREATE TABLE T (Code TEXT, Name TEXT, Day TEXT);"
                                 "INSERT INTO T VALUES ('v1', 'Первый', '2019-04-30');"
                                 "INSERT INTO T VALUES ('O''Neil', 'Found', NULL);"
                                 "INSERT INTO Adjustment VALUES (44, '12345', NULL);"
                                 "INSERT INTO Adjustment VALUES (45, 'v1', 'Name;Code');"
                                 "INSERT INTO Adjustment VALUES (46, 'v1', 'Name;Code;T');"
                                 "INSERT INTO Adjustment VALUES (47, 'v9', ';Name;;Code;T;');"
                                 "INSERT INTO Adjustment VALUES (48, 'O''Neil', 'Name;Code;T');"
                                 "INSERT INTO Adjustment VALUES (49, 'v1', 'Day;Code;T')"));
        DebugCapture capture;
        QCOMPARE(::adjustmentValue(key, QString()), expected);
        QCOMPARE(capture.programMessages(), QStringList());
        QCOMPARE(errorWindows().size(), 0);
    }

    // The second argument names the schema that holds the Adjustment table. An attached database
    // belongs to one connection, so it is attached through the handle freshMain returns. An
    // unknown schema is a real failure and opens a window, unlike an unknown key.
    void adjustmentValueWithSchemaAndFailure()
    {
        QSqlDatabase db = freshMain();
        QVERIFY(TestDb::runSql(db,
                               QStringLiteral("ATTACH DATABASE ':memory:' AS s;"
                                              "CREATE TABLE s.Adjustment (Adjustment_Key "
                                              "INTEGER, Adjustment_Value TEXT, "
                                              "Adjustment_Reference TEXT);"
                                              "INSERT INTO s.Adjustment VALUES (44, 'x', '')")));
        QCOMPARE(::adjustmentValue(QStringLiteral("44"), QStringLiteral("s")), QStringLiteral("x"));
        DebugCapture capture;
        QCOMPARE(::adjustmentValue(QStringLiteral("44"), QStringLiteral("nosuch")), QString());
        QCOMPARE(errorWindows().size(), 1);
    }

    // An empty name leaves mainDatabase invalid and the connection name empty. The connection was
    // closed beforehand, so finding it open after its name is chosen shows that selecting it also
    // opens it.
    void setCurrentDatabase()
    {
        QSqlDatabase db = freshMain();
        db.close();
        ::setCurrentDatabase(QString());
        QVERIFY(!mainDatabase.isValid());
        QCOMPARE(currentConnectionName(), QString());
        ::setCurrentDatabase(QStringLiteral("VT_BASE"));
        QVERIFY(mainDatabase.isOpen());
        QCOMPARE(currentConnectionName(), QStringLiteral("VT_BASE"));
    }

    void errorMessageReportsFailuresOnly()
    {
        freshMain();
        // The first error window becomes a child of this widget and is destroyed with it when the
        // test ends. The later one, made without a parent, remains until the next cleanup.
        QWidget parent;
        {
            DebugCapture capture;
            // A query that was never executed has no error to show, so it must be as silent as one
            // that succeeded.
            QSqlQuery neverRun(mainDatabase);
            errorMessage(&parent, neverRun);
            QSqlQuery succeeded(mainDatabase);
            QVERIFY(succeeded.exec(QStringLiteral("SELECT 1")));
            errorMessage(&parent, succeeded);
            QCOMPARE(capture.programMessages(), QStringList());
            QCOMPARE(errorWindows().size(), 0);
        }

        DebugCapture capture;
        QSqlQuery failed(mainDatabase);
        QVERIFY(!failed.exec(QStringLiteral("SELECT * FROM nosuch")));
        errorMessage(&parent, failed);
        // The expected lines are the statement, the driver's text and a blank one. The first two
        // carry quotation marks because qDebug puts them around a QString.
        const QStringList expected { QStringLiteral("\"SELECT * FROM nosuch\""),
                                     QLatin1Char('"') + failed.lastError().text()
                                         + QLatin1Char('"'),
                                     QString() };
        QCOMPARE(capture.programMessages(), expected);
        QVERIFY(failed.lastError().text().contains(QStringLiteral("nosuch")));
        QCOMPARE(errorWindows().size(), 1);
        QErrDialog *window = errorWindows().constFirst();
        QCOMPARE(window->parentWidget(), &parent);
        QVERIFY(window->isVisible());
        // The window must not be modal, so the code that reported the error carries on while it
        // stays open.
        QVERIFY(!window->isModal());
        // The details field is filled only on expanding. The slot is called by name through the
        // meta-object, which needs no access to it from this class.
        QCOMPARE(window->findChild<QPlainTextEdit *>()->toPlainText(), QString());
        QMetaObject::invokeMethod(window, "pbExpand_clicked");
        QCOMPARE(window->findChild<QPlainTextEdit *>()->toPlainText(), failed.lastError().text());

        errorMessage(nullptr, failed);
        QCOMPARE(errorWindows().size(), 2);
        // The second report adds another three messages to the same capture.
        QCOMPARE(capture.programMessages().size(), 6);
    }

    void errorMessageShowsTheRewrittenStatement()
    {
        freshMain(QStringLiteral("CREATE TABLE t (k INTEGER, a TEXT)"));
        DebugCapture capture;
        QSqlQueryWithLog query(mainDatabase);
        QVERIFY(!query.exec(QStringLiteral("UPDATE t SET (a, nosuch) = ('x', 1) WHERE k = 1")));
        errorMessage(nullptr, query);
        // The log must show the statement that was sent, with the bracketed lists paired up: a
        // with 'x' and nosuch with 1. Blanks after the commas in the input are kept, hence the
        // double spaces. value(0) returns an empty text if nothing was captured, so the comparison
        // fails instead of reading past the list.
        QCOMPARE(capture.programMessages().value(0),
                 QStringLiteral("\"UPDATE t SET a = 'x',  nosuch =  1  WHERE k = 1\""));
    }

    // SQLite's own lower and upper change ASCII letters only, so these results depend on functions
    // the program adds to a connection. They are checked on one opened by name and again on the
    // main one.
    void cyrillicCaseOnProgramConnections()
    {
        ConnectionSettings settings;
        settings.databaseName = QStringLiteral(":memory:");
        QVERIFY(openConnection(QStringLiteral("QSQLITE"), &settings, QStringLiteral("CYR")));
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("CYR")));
        // NULL must stay NULL and a number must come back as text, as with the built-in functions.
        // LIKE also ignores case for ASCII only, which is why both sides are lowered.
        QVERIFY(query.exec(QStringLiteral(
            "SELECT lower('САДОВАЯ ул.'), upper('ёлки'), lower(NULL) IS NULL, lower(12), "
            "lower('Садовая') LIKE lower('%САДОВ%')")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("садовая ул."));
        QCOMPARE(query.value(1).toString(), QStringLiteral("ЁЛКИ"));
        QCOMPARE(query.value(2).toInt(), 1);
        QCOMPARE(query.value(3).toString(), QStringLiteral("12"));
        QCOMPARE(query.value(4).toInt(), 1);
        // Qt warns when a connection is removed while a query still uses it, so the query lets go
        // of it first.
        query = QSqlQuery();
        closeConnection(QStringLiteral("CYR"));

        freshMain();
        QCOMPARE(selectText(QStringLiteral("SELECT lower('САДОВАЯ')")), QStringLiteral("садовая"));
    }
};

QTEST_MAIN(TestSqlHelpers)
#include "tst_sqlhelpers.moc"
