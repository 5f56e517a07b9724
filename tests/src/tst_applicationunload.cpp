#include "application.h"
#include "pgtestserver.h"
#include "programrun.h"
#include "testsupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// The automatic unload of a whole run of the program, dumped from a real server.
class TestApplicationUnload : public QObject
{
    Q_OBJECT

private:
    PgTestServer m_server;
    QTemporaryDir m_dir;
    QTemporaryDir m_serverDir;
    QString m_unloadPath;

    void runProgram()
    {
        const ProgramRun::Result run = ProgramRun::run(m_dir.path());
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
    }

    QString unloadFile(const QString &mode) const
    {
        return QStringLiteral("%1vt_demo_%2_%3.backup")
            .arg(m_unloadPath, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), mode);
    }

private slots:
    void initTestCase()
    {
        qunsetenv("PGPASSWORD");
        qunsetenv("PGPASSFILE");
        QVERIFY(m_dir.isValid());
        QVERIFY2(
            m_server.startWithDemo(QStringLiteral("vt_unload"), QStringLiteral("Unload-Pass-7")),
            qPrintable(m_server.errorString()));

        // The program itself opens its SQLite demo databases of the same names.
        QVERIFY(ProgramRun::buildSqliteDatabase(
            m_dir.filePath(QStringLiteral("vt_demo")),
            { QStringLiteral("db/main_schema.sql"), QStringLiteral("db/demo_main.sql") }));
        QVERIFY(ProgramRun::buildSqliteDatabase(
            m_dir.filePath(QStringLiteral("fias_demo")),
            { QStringLiteral("db/fias_schema.sql"), QStringLiteral("db/demo_fias.sql") }));
        m_unloadPath = m_dir.filePath(QStringLiteral("unload")) + QLatin1Char('/');
        QVERIFY(TestFiles::write(m_dir.filePath(QStringLiteral("Veltrana.ini")),
                                 QStringLiteral("[Main]\n"
                                                "AutoUnload=1\n"
                                                "UnloadPath=%1\n"
                                                "DumpPath=\n"
                                                "Server=%2\n"
                                                // The login dialog's list: the run,
                                                // which has no login, dumps as the first.
                                                "User=vt_unload,postgres\n"
                                                "Password=Unload-Pass-7\n")
                                     .arg(m_unloadPath, PgTestServer::host())
                                     .toUtf8()));

        // The server edition, logged in from the settings, unloads into the same folder.
        QVERIFY(m_serverDir.isValid());
        QVERIFY(ProgramRun::buildSqliteDatabase(
            m_serverDir.filePath(QStringLiteral("fias_demo")),
            { QStringLiteral("db/fias_schema.sql"), QStringLiteral("db/demo_fias.sql") }));
        QVERIFY(TestFiles::write(m_serverDir.filePath(QStringLiteral("Veltrana.ini")),
                                 QStringLiteral("[Main]\n"
                                                "AutoUnload=1\n"
                                                "UnloadPath=%1\n"
                                                "DumpPath=\n"
                                                "Server=%2\n"
                                                "AutoLogin=1\n"
                                                "Base=vt_demo\n"
                                                "User=vt_unload\n"
                                                "Password=Unload-Pass-7\n")
                                     .arg(m_unloadPath, PgTestServer::host())
                                     .toUtf8()));
    }

    void cleanupTestCase() { m_server.stop(); }

    void aRunDumpsBeforeAndAfter()
    {
        runProgram();
        for (const QString &mode : { QStringLiteral("before"), QStringLiteral("after") }) {
            const QString file = unloadFile(mode);
            QVERIFY2(TestFiles::read(file).startsWith("PGDMP"), qPrintable(file));
            QVERIFY2(PgTestServer::archiveContents(file).contains(
                         QStringLiteral("TABLE DATA public vt_meetings")),
                     qPrintable(file));
        }
    }

    void aRunEndedByTheSystemDumpsAfter_data()
    {
        QTest::addColumn<QList<int>>("signalsSent");
        QTest::newRow("shutting down") << QList<int> { SIGTERM };
        QTest::newRow("the terminal closed") << QList<int> { SIGHUP };
        // logind ends a session's processes with both at once.
        QTest::newRow("logging off") << QList<int> { SIGTERM, SIGHUP };
    }

    // Ended from outside with its main window open, the server edition closes as its user
    // closes it: the run's "after" file is written and the exit is clean.
    void aRunEndedByTheSystemDumpsAfter()
    {
        QFETCH(QList<int>, signalsSent);
        QFile::remove(unloadFile(QStringLiteral("after")));

        const ProgramRun::Result run
            = ProgramRun::runUntilSignalled(m_serverDir.path(), { serverSwitch }, signalsSent);

        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.seen, QStringList { QStringLiteral("main window") });
        const QString file = unloadFile(QStringLiteral("after"));
        QVERIFY2(PgTestServer::archiveContents(file).contains(
                     QStringLiteral("TABLE DATA public vt_meetings")),
                 qPrintable(file));
    }

    // Two operators closing at once each dump into a file of their own: neither removes the
    // backup the other has just put in place, and none of their files is left behind.
    void copiesClosingAtOnceLeaveTheDaysBackup()
    {
        QVERIFY(TestFiles::write(unloadFile(QStringLiteral("after")), "the morning's run"));
        const QString failures
            = QStringLiteral("SELECT count(*) FROM Operation_Log WHERE Table_Name = 'backup'");
        const QString failedBefore = m_server.value(QStringLiteral("vt_demo"), failures);

        const QList<ProgramRun::Result> runs = ProgramRun::runCopiesUntilSignalled(
            2, m_serverDir.path(), { serverSwitch }, { SIGTERM });

        for (const ProgramRun::Result &run : runs) {
            QVERIFY(run.finished);
            QCOMPARE(run.exitCode, 0);
        }
        const QString file = unloadFile(QStringLiteral("after"));
        QVERIFY2(PgTestServer::archiveContents(file).contains(
                     QStringLiteral("TABLE DATA public vt_meetings")),
                 qPrintable(file));
        QCOMPARE(QDir(m_unloadPath).entryList({ QStringLiteral("*.part") }, QDir::Files),
                 QStringList());
        QCOMPARE(m_server.value(QStringLiteral("vt_demo"), failures), failedBefore);
    }

    // Later runs of the day keep the day's first "before" file and write "after" again.
    void aLaterRunKeepsTheDaysBeforeFile()
    {
        QVERIFY(TestFiles::write(unloadFile(QStringLiteral("before")), "first run"));
        QVERIFY(TestFiles::write(unloadFile(QStringLiteral("after")), "first run"));
        runProgram();
        QCOMPARE(TestFiles::read(unloadFile(QStringLiteral("before"))), QByteArray("first run"));
        QVERIFY(TestFiles::read(unloadFile(QStringLiteral("after"))).startsWith("PGDMP"));
    }
};

VT_PROGRAM_RUN_MAIN(TestApplicationUnload)

#include "tst_applicationunload.moc"
