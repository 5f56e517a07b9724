#include "application.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <cstdio>

// Started with this variable set, the test program runs the program's own entry instead of the
// tests. It answers each message box with Ok and closes the main window once the event loop
// runs, and tells on its standard output what it saw, one line each.
static const char runProgramVariable[] = "VT_TEST_RUN_PROGRAM";

static void report(const QString &line)
{
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

static void answerWindowsOnceShown()
{
    if (!qEnvironmentVariableIsSet(runProgramVariable))
        return;
    auto *poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [] {
        if (QThread::currentThread()->loopLevel() == 0)
            return;
        const QWidgetList widgets = QApplication::topLevelWidgets();
        for (QWidget *widget : widgets) {
            if (!widget->isVisible())
                continue;
            if (auto *box = qobject_cast<QMessageBox *>(widget)) {
                report(QStringLiteral("box|%1|%2|%3")
                           .arg(int(box->icon()))
                           .arg(box->windowTitle(), box->text()));
                box->done(QMessageBox::Ok);
            } else if (qobject_cast<QMainWindow *>(widget)) {
                report(QStringLiteral("main window"));
                widget->close();
            }
        }
    });
    poll->start(50);
}
Q_COREAPP_STARTUP_FUNCTION(answerWindowsOnceShown)

// What the entry does when one of its two databases cannot be opened.
class TestStartupFailures : public QObject
{
    Q_OBJECT

private:
    struct Run
    {
        int exitCode = -1;
        QStringList seen;
    };

    static Run runProgram(const QString &folder)
    {
        Run run;
        QProcess program;
        program.setWorkingDirectory(folder);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(runProgramVariable), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(), QStringList());
        if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit)
            return run;
        run.exitCode = program.exitCode();
        run.seen
            = QString::fromUtf8(program.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        return run;
    }

    static QString failedOpenBox()
    {
        return QStringLiteral("box|%1|Ошибка|unable to open database file Ошибка открытия базы "
                              "данных")
            .arg(int(QMessageBox::Critical));
    }

    static bool buildMainDatabase(const QString &path)
    {
        bool built = true;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), path);
            db.setDatabaseName(path);
            built = db.open()
                && TestDb::runSqlFile(db, TestDb::sourcePath(QStringLiteral("db/main_schema.sql")));
            db.close();
        }
        QSqlDatabase::removeDatabase(path);
        return built;
    }

private slots:
    void aMainDatabaseThatDoesNotOpenEndsTheRun()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("Veltrana.ini")), "AutoUnload=0\n"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("vt_demo")));

        const Run run = runProgram(dir.path());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.seen, QStringList { failedOpenBox() });
    }

    void aFiasDatabaseThatDoesNotOpenIsReportedAndTheRunGoesOn()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("Veltrana.ini")), "AutoUnload=0\n"));
        QVERIFY(buildMainDatabase(dir.filePath(QStringLiteral("vt_demo"))));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("fias_demo")));

        const Run run = runProgram(dir.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.seen, QStringList({ failedOpenBox(), QStringLiteral("main window") }));
    }
};

// The test program's own entry: the tests, or the program run that the tests start.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(runProgramVariable))
        return runApplication(argc, argv);
    QApplication app(argc, argv);
    TestStartupFailures test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startupfailures.moc"
