#include "databaseunload.h"

#include "QGUIExtender.h"
#include "commonSupport.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSplashScreen>
#include <QStringList>

#include <memory>

namespace {

// One argument per value, so no setting can add options of its own; an empty host or user is
// left to the client's defaults.
QStringList connectionArguments(const QString &host, const QString &user)
{
    QStringList arguments;
    if (!host.isEmpty())
        arguments << QStringLiteral("-h") << host;
    if (!user.isEmpty())
        arguments << QStringLiteral("-U") << user;
    return arguments;
}

std::unique_ptr<QSplashScreen> showSplash(const QString &picture, const QString &message)
{
    auto splash = std::make_unique<QSplashScreen>(QPixmap(picture));
    splash->show();
    splash->showMessage(message, Qt::AlignHCenter | Qt::AlignBottom | Qt::AlignVCenter, Qt::black);
    QApplication::processEvents();
    return splash;
}

class ClientProgramRun
{
public:
    ClientProgramRun(const QString &binDir, const QString &name, const QStringList &arguments,
                     const QString &password)
    {
        process.setProgram(binDir + name);
        process.setArguments(arguments);
        // The password reaches only the child; without one, a .pgpass file can serve.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!password.isEmpty())
            environment.insert(QStringLiteral("PGPASSWORD"), password);
        process.setProcessEnvironment(environment);
    }

    void start()
    {
        process.start(QIODevice::ReadWrite);
        // A password prompt reading standard input gets end-of-file instead of blocking the
        // program for good.
        process.closeWriteChannel();
    }

    bool finish()
    {
        // A client started before the splash may end while the splash lets events through:
        // the process is then finished already, and waiting for it would report a failure.
        if (process.state() != QProcess::NotRunning)
            process.waitForFinished(-1);
        return process.state() == QProcess::NotRunning && process.error() != QProcess::FailedToStart
            && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

private:
    QProcess process;
};

class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Bound to its option, so that a name beginning with "-" is never read as an option itself.
QString dbnameArgument(const QString &database)
{
    return QStringLiteral("--dbname=") + database;
}

} // namespace

bool backupDatabase(const QString &binDir, const QString &host, const QString &user,
                    const QString &password, const QString &file, const QString &database,
                    bool silent)
{
    WaitCursor cursor;
    ClientProgramRun run(binDir, QStringLiteral("pg_dump"),
                         connectionArguments(host, user)
                             << QStringLiteral("-F") << QStringLiteral("c") << QStringLiteral("-b")
                             << QStringLiteral("-v") << QStringLiteral("-f") << file
                             << dbnameArgument(database),
                         password);
    std::unique_ptr<QSplashScreen> splash;
    if (!silent)
        splash = showSplash(QStringLiteral(":/img/res/backup_static.png"),
                            QObject::tr("Идет выгрузка базы"));
    run.start();
    return run.finish();
}

bool restoreDatabase(const QString &binDir, const QString &host, const QString &user,
                     const QString &password, const QString &file, const QString &database,
                     bool silent)
{
    WaitCursor cursor;
    ClientProgramRun run(binDir, QStringLiteral("pg_restore"),
                         connectionArguments(host, user)
                             << QStringLiteral("-v") << dbnameArgument(database)
                             << QStringLiteral("--") << file,
                         password);
    run.start();
    std::unique_ptr<QSplashScreen> splash;
    if (!silent)
        splash = showSplash(QStringLiteral(":/img/res/restore_static.png"),
                            QObject::tr("Идет загрузка базы"));
    return run.finish();
}

namespace spaceCommonSupport {

QString unloadBase(const QString &unloadPath, const QString &dumpPath, const QString &server,
                   const QString &user, const QString &password, const QString &mode,
                   const QString &autoUnload, bool uniqueName, bool keepExisting)
{
    const QString databaseName = mainDatabase.databaseName();
    if (!unloadPath.isEmpty())
        QDir().mkdir(unloadPath);
    const QString stamp = QDateTime::currentDateTime().toString(
        uniqueName ? QStringLiteral("yyyy-MM-dd-hh.mm.ss.zzz") : QStringLiteral("yyyy-MM-dd"));
    const QString modeSuffix = mode.isEmpty() ? QString() : QStringLiteral("_%1").arg(mode);
    const QString fileName
        = QStringLiteral("%1%2_%3%4.backup").arg(unloadPath, databaseName, stamp, modeSuffix);

    if (!uniqueName && keepExisting && QFile::exists(fileName))
        return fileName;

    bool dump = false;
    if (autoUnload == QLatin1String("1")) {
        const QString word = mode.toLower();
        if (word == QLatin1String("before"))
            dump = !QFile::exists(fileName);
        else
            dump = word == QLatin1String("after") || word.isEmpty();
    } else {
        dump = mode.isEmpty();
    }
    if (dump)
        backupDatabase(dumpPath, server, user, password, fileName, databaseName, false);
    return fileName;
}

} // namespace spaceCommonSupport
