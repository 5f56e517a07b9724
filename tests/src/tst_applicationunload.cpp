#include "application.h"
#include "pgtestserver.h"
#include "testsupport.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QMainWindow>
#include <QProcess>
#include <QSqlError>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

// Started with this variable set, the test program runs the program's own entry instead of the
// tests, and closes the main window once it shows and the event loop runs, as a user would.
static const char runProgramVariable[] = "VT_TEST_RUN_PROGRAM";

static void closeMainWindowOnceShown()
{
    if (!qEnvironmentVariableIsSet(runProgramVariable))
        return;
    auto *poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [] {
        // Events processed before the loop starts (the splash waiting for the window) would
        // lose the quit.
        if (QThread::currentThread()->loopLevel() == 0)
            return;
        const QWidgetList widgets = QApplication::topLevelWidgets();
        for (QWidget *widget : widgets) {
            if (qobject_cast<QMainWindow *>(widget) && widget->isVisible())
                widget->close();
        }
    });
    poll->start(50);
}
Q_COREAPP_STARTUP_FUNCTION(closeMainWindowOnceShown)

// The automatic unload of a whole run of the program, dumped from a real server.
class TestApplicationUnload : public QObject
{
    Q_OBJECT

private:
    PgTestServer m_server;
    QTemporaryDir m_dir;
    QString m_unloadPath;

    static bool buildSqliteDatabase(const QString &path, const QStringList &sqlFiles)
    {
        bool built = true;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), path);
            db.setDatabaseName(path);
            built = db.open();
            for (const QString &file : sqlFiles)
                built = built && TestDb::runSqlFile(db, TestDb::sourcePath(file));
            db.close();
        }
        QSqlDatabase::removeDatabase(path);
        return built;
    }

    void runProgram()
    {
        QProcess program;
        program.setWorkingDirectory(m_dir.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(runProgramVariable), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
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
        QVERIFY(buildSqliteDatabase(
            m_dir.filePath(QStringLiteral("vt_demo")),
            { QStringLiteral("db/main_schema.sql"), QStringLiteral("db/demo_main.sql") }));
        QVERIFY(buildSqliteDatabase(
            m_dir.filePath(QStringLiteral("fias_demo")),
            { QStringLiteral("db/fias_schema.sql"), QStringLiteral("db/demo_fias.sql") }));
        m_unloadPath = m_dir.filePath(QStringLiteral("unload")) + QLatin1Char('/');
        QVERIFY(TestFiles::write(m_dir.filePath(QStringLiteral("Veltrana.ini")),
                                 QStringLiteral("[Main]\n"
                                                "AutoUnload=1\n"
                                                "UnloadPath=%1\n"
                                                "DumpPath=\n"
                                                "Server=%2\n"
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

// The test program's own entry: the tests, or the program run that the tests start.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(runProgramVariable))
        return runApplication(argc, argv);
    QApplication app(argc, argv);
    TestApplicationUnload test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_applicationunload.moc"
