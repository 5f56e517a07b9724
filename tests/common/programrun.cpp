/*
 * Runs the test executable a second time as the program itself and collects what that child
 * prints. The parent puts its orders into environment variables, starts its own executable file
 * and turns the child's standard output into a Result. In the child a startup hook finds the
 * variable and installs a polling timer, which answers windows and reports them line by line. The
 * two sides share the environment, the line format, the exit code and, for runs left open, the
 * signals sent.
 */
#include "programrun.h"

#include "application.h"
#include "testsupport.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QSqlDatabase>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

const char programRunVariable[] = "VT_TEST_RUN_PROGRAM";
const char actionsVariable[] = "VT_TEST_RUN_ACTIONS";
// Set: the main window stays open for the test to end the run from outside.
const char keepOpenVariable[] = "VT_TEST_RUN_KEEP_OPEN";
const QString mainWindowShown = QStringLiteral("main window");

// Flushed after each line: standard output is a pipe here and would be block buffered, while the
// parent waits for the main window line from a child that is still running.
void report(const QString &line)
{
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

// Triggers the main window's actions named in the environment and minimises the windows they
// open beside it.
void openAndMinimise(QWidget *mainWindow)
{
    const QStringList actions
        = qEnvironmentVariable(actionsVariable).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // A name without a matching QAction is passed over silently; a test notices it by the absence
    // of the "minimised" line.
    for (const QString &name : actions) {
        if (auto *action = mainWindow->findChild<QAction *>(name))
            action->trigger();
    }
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        if (widget == mainWindow || !widget->isVisible() || widget->isMinimized()
            || qobject_cast<QMessageBox *>(widget))
            continue;
        report(QStringLiteral("minimised|%1").arg(widget->windowTitle()));
        widget->showMinimized();
    }
}

// Qt calls this when the application object is constructed, in the ordinary test process too,
// where it must do nothing.
void answerWindowsOnceShown()
{
    if (!ProgramRun::isProgramRun())
        return;
    auto *poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [] {
        // Events processed before the loop starts (the splash waiting for the window) would
        // lose the quit.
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
                if (qEnvironmentVariableIsSet(keepOpenVariable)) {
                    // The timer comes back every 50 ms while the window stays open; the flag keeps
                    // the line from being repeated.
                    static bool reported = false;
                    if (!std::exchange(reported, true))
                        report(mainWindowShown);
                    continue;
                }
                report(mainWindowShown);
                openAndMinimise(widget);
                // A window still visible after close() is reported and closed again on the next
                // tick, so "main window" may appear more than once.
                widget->close();
            }
        }
    });
    poll->start(50);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(answerWindowsOnceShown)

namespace ProgramRun {

bool isProgramRun()
{
    return qEnvironmentVariableIsSet(programRunVariable);
}

int runProgram(int argc, char **argv)
{
    return runApplication(argc, argv);
}

namespace {

void start(QProcess *program, const QString &folder, const QStringList &arguments,
           const QStringList &actionsBeforeClosing, bool keepOpen)
{
    program->setWorkingDirectory(folder);
    // Built on the current environment, so that variables the test exported, such as PGPORT, reach
    // the child.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(programRunVariable), QStringLiteral("1"));
    // The names travel as one comma-separated value, so a name must not contain a comma itself.
    environment.insert(QString::fromLatin1(actionsVariable),
                       actionsBeforeClosing.join(QLatin1Char(',')));
    if (keepOpen)
        environment.insert(QString::fromLatin1(keepOpenVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program->setProcessEnvironment(environment);
    // Errors of the child show up in the test's own error output, which leaves standard output to
    // the report lines.
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start(QCoreApplication::applicationFilePath(), arguments);
}

// A timeout or a crash gives the default Result: finished false, exitCode -1 and nothing seen. The
// bytes read earlier are joined with the rest before decoding, so a line or UTF-8 sequence split
// between two reads stays whole.
Result finish(QProcess *program, const QByteArray &readBefore)
{
    Result result;
    if (!program->waitForFinished(60000) || program->exitStatus() != QProcess::NormalExit)
        return result;
    result.finished = true;
    result.exitCode = program->exitCode();
    result.seen = QString::fromUtf8(readBefore + program->readAllStandardOutput())
                      .split('\n', Qt::SkipEmptyParts);
    return result;
}

} // namespace

Result run(const QString &folder, const QStringList &arguments,
           const QStringList &actionsBeforeClosing)
{
    QProcess program;
    start(&program, folder, arguments, actionsBeforeClosing, false);
    return finish(&program, QByteArray());
}

Result runUntilSignalled(const QString &folder, const QStringList &arguments,
                         const QList<int> &signalsSent)
{
    return runCopiesUntilSignalled(1, folder, arguments, signalsSent).value(0);
}

QList<Result> runCopiesUntilSignalled(int copies, const QString &folder,
                                      const QStringList &arguments, const QList<int> &signalsSent)
{
    std::vector<std::unique_ptr<QProcess>> programs;
    QList<QByteArray> outputs;
    for (int copy = 0; copy < copies; ++copy) {
        programs.push_back(std::make_unique<QProcess>());
        start(programs.back().get(), folder, arguments, QStringList(), true);
        outputs.append(QByteArray());
    }
    // One clock serves the whole list: the copies share about 60 seconds to show their windows.
    QElapsedTimer clock;
    clock.start();
    for (int copy = 0; copy < copies; ++copy) {
        QProcess *program = programs.at(copy).get();
        while (!outputs.at(copy).contains(mainWindowShown.toUtf8()) && clock.elapsed() < 60000
               && program->state() != QProcess::NotRunning) {
            program->waitForReadyRead(1000);
            // Reading takes the bytes out of the process, so they are kept here and handed to
            // finish() later.
            outputs[copy] += program->readAllStandardOutput();
        }
    }
    // A signal goes to the whole list before the next one is sent: with two copies and signals A,
    // B the order is A, A, B, B.
    for (const int sent : signalsSent) {
        for (const auto &program : programs)
            ::kill(static_cast<pid_t>(program->processId()), sent);
    }
    QList<Result> results;
    for (int copy = 0; copy < copies; ++copy)
        results.append(finish(programs.at(copy).get(), outputs.at(copy)));
    return results;
}

bool buildSqliteDatabase(const QString &path, const QStringList &sqlFiles)
{
    bool built = true;
    {
        // The path doubles as the connection name. The inner block destroys this handle before
        // removeDatabase(), which otherwise warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), path);
        db.setDatabaseName(path);
        built = db.open();
        // After the first failure the remaining files are skipped, as later ones may build on
        // earlier ones.
        for (const QString &file : sqlFiles)
            built = built && TestDb::runSqlFile(db, TestDb::sourcePath(file));
        db.close();
    }
    QSqlDatabase::removeDatabase(path);
    return built;
}

} // namespace ProgramRun
