/*
 * Runs backupDatabase and restoreDatabase against a live server that is started once, filled with
 * the vt_demo database and stopped after the last test. The tests keep their archives in one
 * temporary folder and check the returned bool together with the archive, the failure text or the
 * restored row counts. Roles and databases created by a test stay on the server, so their names
 * must not repeat. Passwords travel as an argument or through PGPASSFILE, which is process-wide
 * and has to be reset after use.
 */
#include "databaseunload.h"
#include "pgtestserver.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

// The unload against a real PostgreSQL server, with Debian's pg_dump and pg_restore.
class TestDatabaseUnloadServer : public QObject
{
    Q_OBJECT

private:
    PgTestServer m_server;
    QTemporaryDir m_dir;
    const QString m_user = QStringLiteral("vt_dumper");
    // The spaces and the quote would break a password that is passed on without proper quoting.
    const QString m_password = QStringLiteral("dump pass w'rd");

    // Overwrites the same file on each call and returns its path, or an empty string when it
    // cannot be opened.
    QString writePasswordFile(const QString &password)
    {
        const QString path = m_dir.filePath(QStringLiteral("pgpass"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        QString escaped = password;
        // Backslashes go first: a:b\c becomes a:b\\c and then a\:b\\c. In the other order the
        // backslash put before the colon would itself be doubled, and the colon would end the
        // field.
        escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        escaped.replace(QLatin1Char(':'), QStringLiteral("\\:"));
        // The three asterisks match any host, port and database, so the entry serves whatever port
        // the server got.
        file.write(QStringLiteral("*:*:*:%1:%2\n").arg(m_user, escaped).toUtf8());
        // libpq ignores a password file that others may read.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The QFile destructor flushes and closes the file on return, before the caller hands the
        // path to libpq.
        return path;
    }

private slots:
    void initTestCase()
    {
        // An inherited PGPASSWORD would take precedence over the password file and hide whether
        // the file was used.
        qunsetenv("PGPASSWORD");
        qunsetenv("PGPASSFILE");
        QVERIFY(m_dir.isValid());
        QVERIFY2(m_server.startWithDemo(m_user, m_password), qPrintable(m_server.errorString()));
    }

    void cleanupTestCase() { m_server.stop(); }

    void dumpsWithTheGivenPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("passwordFileHolds");
        QTest::addColumn<bool>("result");

        QTest::newRow("password given") << m_password << QString() << true;
        QTest::newRow("wrong password") << "wrong" << QString() << false;
        // The file holds the right password here, so a successful dump would mean that the
        // argument was ignored.
        QTest::newRow("the given password wins over the file") << "wrong" << m_password << false;
        QTest::newRow("no password, the password file serves") << QString() << m_password << true;
    }

    void dumpsWithTheGivenPassword()
    {
        QFETCH(QString, password);
        QFETCH(QString, passwordFileHolds);
        QFETCH(bool, result);

        // With the variable unset libpq would fall back to the password file in the home folder;
        // /dev/null gives it an empty one.
        const QString passwordFile = passwordFileHolds.isEmpty()
            ? QStringLiteral("/dev/null")
            : writePasswordFile(passwordFileHolds);
        QVERIFY(!passwordFile.isEmpty());
        qputenv("PGPASSFILE", passwordFile.toLocal8Bit());
        // The row's tag in the name keeps a dump left by an earlier row from satisfying this one.
        const QString file
            = m_dir.filePath(QStringLiteral("dump %1.backup").arg(QTest::currentDataTag()));
        const bool dumped = backupDatabase(QString(), PgTestServer::host(), m_user, password, file,
                                           QStringLiteral("vt_demo"), true);
        // Reset before the checks, because a failed QCOMPARE leaves the function at once and the
        // variable would reach later tests.
        qunsetenv("PGPASSFILE");

        QCOMPARE(dumped, result);
        if (result) {
            QVERIFY(TestFiles::read(file).startsWith("PGDMP"));
            QVERIFY(PgTestServer::archiveContents(file).contains(
                QStringLiteral("TABLE DATA public vt_owners")));
        }
    }

    // pg_dump ends with the statement it ran ("Query was: LOCK TABLE ..."): the failure names
    // the cause before it.
    void aRefusedDumpNamesTheCause()
    {
        // The role can log in but is granted nothing, so the dump gets past the connection and
        // fails on table rights.
        QVERIFY2(m_server.execute(QStringLiteral("postgres"),
                                  QStringLiteral("CREATE ROLE vt_no_rights LOGIN")),
                 qPrintable(m_server.errorString()));
        QString failure;
        QVERIFY(!backupDatabase(QString(), PgTestServer::host(), QStringLiteral("vt_no_rights"),
                                QString(), m_dir.filePath(QStringLiteral("refused.backup")),
                                QStringLiteral("vt_demo"), true, &failure));
        QVERIFY2(failure.contains(QStringLiteral("permission denied")), qPrintable(failure));
        QVERIFY2(!failure.contains(QStringLiteral("Query was"), Qt::CaseInsensitive),
                 qPrintable(failure));
    }

    // What pg_dump says in its English is told in words, its own line kept after them.
    void aFailedDumpIsToldInWords_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("said");
        // /dev/full takes the file and refuses every write as a full disk does.
        QTest::newRow("a full disk")
            << PgTestServer::host() << QStringLiteral("/dev/full")
            << QStringLiteral("на диске папки выгрузки не осталось места, выгрузка не записана");
        // The .invalid domain is reserved and never resolves.
        QTest::newRow("a host name that does not resolve")
            << QStringLiteral("nonexistent.invalid")
            << m_dir.filePath(QStringLiteral("unresolved.backup"))
            << QStringLiteral("сервер базы данных с таким именем не найден в сети: проверьте имя "
                              "сервера в настройке Server");
    }
    void aFailedDumpIsToldInWords()
    {
        QFETCH(QString, host);
        QFETCH(QString, file);
        QFETCH(QString, said);
        QString failure;
        QVERIFY(!backupDatabase(QString(), host, QStringLiteral("postgres"), QString(), file,
                                QStringLiteral("vt_demo"), true, &failure));
        // Only the start is compared, since the rest of pg_dump's line varies.
        QVERIFY2(failure.startsWith(said + QStringLiteral(" (pg_dump: error: ")),
                 qPrintable(failure));
    }

    void restoresIntoAnotherDatabase()
    {
        const QString file = m_dir.filePath(QStringLiteral("copy.backup"));
        QVERIFY(backupDatabase(QString(), PgTestServer::host(), QStringLiteral("postgres"),
                               QString(), file, QStringLiteral("vt_demo"), true));
        QVERIFY2(
            m_server.execute(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE vt_copy")),
            qPrintable(m_server.errorString()));
        QVERIFY(restoreDatabase(QString(), PgTestServer::host(), QStringLiteral("postgres"),
                                QString(), file, QStringLiteral("vt_copy"), true));

        // Joins three counts into one value such as 3/12/40, so a difference in one table changes
        // the whole string.
        const QString counts = QStringLiteral(
            "SELECT (SELECT count(*) FROM vt_owners) || '/' || (SELECT count(*) FROM "
            "vt_meeting_items) || '/' || (SELECT count(*) FROM vt_votes)");
        const QString original = m_server.value(QStringLiteral("vt_demo"), counts);
        // Two failed queries could both give an empty value and compare as equal.
        QVERIFY(!original.isEmpty());
        QCOMPARE(m_server.value(QStringLiteral("vt_copy"), counts), original);

        // The archive has just been restored successfully, so the missing database is what makes
        // this call fail.
        QVERIFY(!restoreDatabase(QString(), PgTestServer::host(), QStringLiteral("postgres"),
                                 QString(), file, QStringLiteral("vt_missing"), true));
    }
};

QTEST_MAIN(TestDatabaseUnloadServer)
#include "tst_databaseunloadserver.moc"
