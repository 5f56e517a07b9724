/*
 * Exercises the transaction helpers: nested levels on one connection, their depth count, the retry
 * of an insert whose key was taken, and the write lock between two connections. init() sets up a
 * table t and a child table whose foreign key is checked only at commit; cleanup() demands depth
 * 0, so a test has to close the levels it opens. Outcomes are judged through committedRows(),
 * which reads over another connection and so does not see work that is still open. SQLite and
 * PostgreSQL lock differently, which is why some steps depend on TestDb::onServer().
 */
#include "othercopy.h"
#include "startup.h"
#include "testsupport.h"
#include "transactions.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QTemporaryDir>
#include <QtTest>

class TestTransactions : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_file;

    // What another connection sees: only committed rows.
    QStringList committedRows() const
    {
        return TestDb::committedValues(m_file, QStringLiteral("SELECT v FROM t ORDER BY v"));
    }

    // Writes over the main connection, inside whatever level is open there. v is the primary key,
    // so a value that is already stored makes it return false.
    static bool insert(const QString &value)
    {
        QSqlQuery query(mainDatabase);
        return query.exec(QStringLiteral("INSERT INTO t (v) VALUES (%1)").arg(sqlQuoted(value)));
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("tx.sqlite"));
        TestDb::createMainFile(
            m_file,
            (TestDb::onServer() ? QString() : QStringLiteral("PRAGMA foreign_keys = ON;"))
                + QStringLiteral("CREATE TABLE t (v TEXT PRIMARY KEY);"
                                 "CREATE TABLE child (v TEXT REFERENCES t (v) "
                                 "DEFERRABLE INITIALLY DEFERRED)"));
    }

    void cleanup()
    {
        QCOMPARE(transactionDepth(), 0);
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    void innerRollbackKeepsTheOuterWrites()
    {
        QVERIFY(beginTransaction());
        QVERIFY(insert("outer"));
        QVERIFY(beginTransaction());
        QCOMPARE(transactionDepth(), 2);
        QVERIFY(insert("inner"));
        // Undoes only what was written since the second begin: "inner" goes, "outer" stays, and
        // "after" is then written on level 1.
        QVERIFY(rollbackTransaction());
        QCOMPARE(transactionDepth(), 1);
        QVERIFY(insert("after"));
        QCOMPARE(committedRows(), QStringList());
        QVERIFY(commitTransaction());
        QCOMPARE(committedRows(), (QStringList { "after", "outer" }));
    }

    void innerCommitWaitsForTheOuterLevel()
    {
        QVERIFY(beginTransaction());
        QVERIFY(insert("outer"));
        QVERIFY(beginTransaction());
        QVERIFY(beginTransaction());
        QCOMPARE(transactionDepth(), 3);
        QVERIFY(insert("deepest"));
        QVERIFY(commitTransaction());
        QVERIFY(commitTransaction());
        QCOMPARE(committedRows(), QStringList());
        // The two inner commits only handed "deepest" to the level above, so this one rollback
        // discards it together with "outer".
        QVERIFY(rollbackTransaction());
        QCOMPARE(committedRows(), QStringList());
    }

    void failedOuterCommitLeavesTheDatabaseAsItWas()
    {
        QVERIFY(insert("kept"));
        QVERIFY(beginTransaction());
        QVERIFY(insert("new"));
        QSqlQuery orphan(mainDatabase);
        // Accepted for now, as the reference to the absent 'nobody' is checked at commit.
        QVERIFY(orphan.exec(QStringLiteral("INSERT INTO child VALUES ('nobody')")));
        QVERIFY(!commitTransaction());
        // SQLite leaves a transaction open when its COMMIT fails on a deferred key. Depth 0, and
        // "later" being visible to others right after its insert, show that the helper rolled it
        // back.
        QCOMPARE(transactionDepth(), 0);
        QVERIFY(lastTransactionError().isValid());
        QCOMPARE(committedRows(), QStringList { "kept" });
        QVERIFY(insert("later"));
        QCOMPARE(committedRows(), (QStringList { "kept", "later" }));
    }

    void failedInnerCommitRollsBackThatLevelOnly()
    {
        QVERIFY(beginTransaction());
        QVERIFY(insert("outer"));
        QVERIFY(beginTransaction());
        QVERIFY(insert("inner"));
        // Closing the savepoint under the helper's feet makes its RELEASE fail.
        QSqlQuery sabotage(mainDatabase);
        // The name follows the depth: the second level is the savepoint vt_level_2. Its release
        // here hands "inner" to the outer level, so the final rollback has to remove both rows.
        QVERIFY(sabotage.exec(QStringLiteral("RELEASE SAVEPOINT vt_level_2")));
        QVERIFY(!commitTransaction());
        QCOMPARE(transactionDepth(), 1);
        QVERIFY(lastTransactionError().isValid());
        QVERIFY(rollbackTransaction());
        QCOMPARE(committedRows(), QStringList());
    }

    void stepsWithoutAnOpenLevelFail()
    {
        QVERIFY(!commitTransaction());
        QVERIFY(!rollbackTransaction());
        QCOMPARE(transactionDepth(), 0);
        // With the connection closed a begin cannot succeed, and a failed begin must not count as
        // a level.
        mainDatabase.close();
        QVERIFY(!beginTransaction());
        QCOMPARE(transactionDepth(), 0);
    }

    // Another copy stored the key just taken: the insert is run once more, and what the
    // transaction wrote before stays.
    void aTakenKeyIsRetriedOnceWithAFreshOne_data()
    {
        // One key for each run of the insert; "taken" is stored beforehand. The second row shows
        // the limit: two refusals end in false after 2 attempts, without a third.
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("inserted");
        QTest::addColumn<int>("attempts");
        QTest::newRow("taken, then free") << QStringList { "taken", "fresh" } << true << 2;
        QTest::newRow("taken twice") << QStringList { "taken", "taken" } << false << 2;
        QTest::newRow("free at once") << QStringList { "fresh" } << true << 1;
    }

    void aTakenKeyIsRetriedOnceWithAFreshOne()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, inserted);
        QFETCH(int, attempts);
        QVERIFY(insert("taken"));
        QVERIFY(beginTransaction());
        QVERIFY(insert("before"));
        int attempt = 0;
        QSqlError error;
        // Each run takes the next key. value() gives an empty string past the end of the list, so
        // a run too many would show up as a wrong count and not as a crash.
        const bool done = insertRetryingOnce(
            [&](QSqlError *failure) {
                QSqlQuery query(mainDatabase);
                if (query.exec(QStringLiteral("INSERT INTO t (v) VALUES ('%1')")
                                   .arg(keys.value(attempt++))))
                    return true;
                *failure = query.lastError();
                return false;
            },
            &error);
        QCOMPARE(done, inserted);
        QCOMPARE(attempt, attempts);
        // PostgreSQL rejects further statements in a transaction after one has failed. That
        // "before" can still be committed shows that the failed insert was confined to itself.
        QVERIFY(commitTransaction());
        QVERIFY(inserted || isUniqueViolation(error));
        QCOMPARE(committedRows(),
                 inserted ? QStringList({ "before", "fresh", "taken" })
                          : QStringList({ "before", "taken" }));
    }

    void anyOtherFailureIsNotRetried()
    {
        QVERIFY(beginTransaction());
        int attempts = 0;
        QSqlError error;
        QVERIFY(!insertRetryingOnce(
            [&](QSqlError *failure) {
                ++attempts;
                QSqlQuery query(mainDatabase);
                // A table that does not exist fails for a reason no other key could cure, so the
                // insert has to run only once.
                query.exec(QStringLiteral("INSERT INTO missing (v) VALUES ('x')"));
                *failure = query.lastError();
                return false;
            },
            &error));
        QCOMPARE(attempts, 1);
        QVERIFY(error.isValid());
        QVERIFY(!isUniqueViolation(error));
        QVERIFY(rollbackTransaction());
    }

    // A row whose insert failed after it took its key is inserted by the next save, not
    // updated where it never was.
    void aFailedInsertForgetsItsKey()
    {
        TestDb::exec(QStringLiteral("CREATE TABLE named (k INTEGER PRIMARY KEY, name TEXT NOT "
                                    "NULL)"));
        QString key;
        QVERIFY(beginTransaction());
        // The NULL name breaks the NOT NULL rule after a key was taken. If key kept its value, the
        // next call would take the row for a stored one.
        QVERIFY(!writeRowUnderKey(QStringLiteral("named"), QStringLiteral("k"), &key,
                                  QStringLiteral("name"), QStringLiteral("NULL")));
        QVERIFY(rollbackTransaction());
        deleteTopLevelWidgets();
        QCOMPARE(key, QString());
        QVERIFY(beginTransaction());
        QVERIFY(writeRowUnderKey(QStringLiteral("named"), QStringLiteral("k"), &key,
                                 QStringLiteral("name"), QStringLiteral("'Энск'")));
        QVERIFY(commitTransaction());
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT k, name FROM named")),
                 QStringList { key + QStringLiteral("|Энск") });
    }

    // A transaction holds the database for writing from its start: another connection cannot
    // begin one until it ends, so no key read inside it is taken by another copy meanwhile.
    void aTransactionHoldsTheWriteLockFromItsStart()
    {
        if (TestDb::onServer())
            QSKIP("PostgreSQL locks what a transaction writes, not the database at its start: "
                  "see aKeyWrittenMeanwhileWaitsBoundedly");
        QSqlDatabase other
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("OTHER"));
        other.setDatabaseName(m_file);
        setLockWait(other, 100);
        QVERIFY(other.open());
        QVERIFY(beginTransaction());
        // The main transaction has written nothing yet, so this refusal shows that the lock is
        // taken at the begin. The wait of 100 ms keeps it short.
        QVERIFY(!beginTransaction(other));
        QVERIFY(lastTransactionError(other).text().contains(QStringLiteral("locked")));
        QVERIFY(commitTransaction());
        QVERIFY(beginTransaction(other));
        QVERIFY(rollbackTransaction(other));
        other.close();
        // The handle is let go before removeDatabase, as Qt warns about a connection that is still
        // in use.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("OTHER"));
    }

    // Another copy writing the key an unfinished transaction wrote gives up within its lock
    // wait; once the transaction is committed it finds the key taken, which a save retries.
    void aKeyWrittenMeanwhileWaitsBoundedly()
    {
        QSqlDatabase other = OtherCopy::open(QStringLiteral("OTHER"));
        // Closed and opened again around setLockWait, so that the new wait applies to the
        // connection from its opening.
        other.close();
        setLockWait(other, 100);
        QVERIFY(other.open());
        QVERIFY(beginTransaction());
        QVERIFY(insert("k"));
        QSqlQuery write(other);
        const QString statement = QStringLiteral("INSERT INTO t (v) VALUES ('k')");
        QElapsedTimer clock;
        clock.start();
        // On SQLite the begin already fails; on a server the begin succeeds and the insert gives
        // up waiting for the key.
        QVERIFY(!(beginTransaction(other) && write.exec(statement)));
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        // Only where the begin succeeded is a level left open, and it has to be closed before the
        // statement can be tried afresh.
        if (transactionDepth(other) > 0)
            QVERIFY(rollbackTransaction(other));
        QVERIFY(commitTransaction());
        QVERIFY(!write.exec(statement));
        QVERIFY2(isUniqueViolation(write.lastError()), qPrintable(write.lastError().text()));
        QCOMPARE(committedRows(), QStringList { "k" });
        write = QSqlQuery();
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("OTHER"));
    }

    void depthIsKeptPerConnection()
    {
        QSqlDatabase other
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("OTHER"));
        // A database in memory shares no file with the main one, so the two open transactions
        // cannot block each other and only the counting is tested.
        other.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(other.open());
        QVERIFY(beginTransaction(other));
        QCOMPARE(transactionDepth(other), 1);
        QCOMPARE(transactionDepth(), 0);
        QVERIFY(beginTransaction());
        QVERIFY(insert("main"));
        QVERIFY(commitTransaction());
        QVERIFY(rollbackTransaction(other));
        QCOMPARE(committedRows(), QStringList { "main" });
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("OTHER"));
    }
};

QTEST_MAIN(TestTransactions)
#include "tst_transactions.moc"
