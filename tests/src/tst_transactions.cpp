#include "testsupport.h"
#include "transactions.h"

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
        TestDb::createMainFile(m_file,
                               QStringLiteral("PRAGMA foreign_keys = ON;"
                                              "CREATE TABLE t (v TEXT PRIMARY KEY);"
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
        QVERIFY(rollbackTransaction());
        QCOMPARE(committedRows(), QStringList());
    }

    void failedOuterCommitLeavesTheDatabaseAsItWas()
    {
        QVERIFY(insert("kept"));
        QVERIFY(beginTransaction());
        QVERIFY(insert("new"));
        QSqlQuery orphan(mainDatabase);
        QVERIFY(orphan.exec(QStringLiteral("INSERT INTO child VALUES ('nobody')")));
        QVERIFY(!commitTransaction());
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
        mainDatabase.close();
        QVERIFY(!beginTransaction());
        QCOMPARE(transactionDepth(), 0);
    }

    void depthIsKeptPerConnection()
    {
        QSqlDatabase other
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("OTHER"));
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
