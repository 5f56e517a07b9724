#include "databaseunload.h"

#include "QGUIExtender.h"
#include "commonSupport.h"
#include "qsqlquerywithlog.h"
#include "transactions.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>

#include <filesystem>
#include <memory>

namespace {

// A server that takes the connection and never answers would hold the program at its start and
// at its end for good: the client gives up connecting after this many seconds (unless the
// environment says otherwise), and the whole run is ended after the wait limit.
const char *const connectTimeoutSeconds = "10";
const int waitLimitMilliseconds = 30 * 60 * 1000;
// The operation types 1 to 3 are the logged statements; a failed unload is logged as 4.
const int unloadFailedOperation = 4;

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
        if (!environment.contains(QStringLiteral("PGCONNECT_TIMEOUT")))
            environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"),
                               QLatin1String(connectTimeoutSeconds));
        process.setProcessEnvironment(environment);
    }

    // Shown until the run is over.
    void showWaitWindow(const QString &picture, const QString &message)
    {
        waitWindow = std::make_unique<QSplashScreen>(QPixmap(picture));
        waitWindow->show();
        waitWindow->showMessage(message, Qt::AlignHCenter | Qt::AlignBottom | Qt::AlignVCenter,
                                Qt::black);
        QApplication::processEvents();
    }

    void start()
    {
        process.start(QIODevice::ReadWrite);
        // A password prompt reading standard input gets end-of-file instead of blocking the
        // program for good.
        process.closeWriteChannel();
    }

    // failure (when given) gets why the run failed: the program's own last words when it said
    // any.
    bool finish(QString *failure = nullptr)
    {
        if (!waitForEnd() && process.error() != QProcess::FailedToStart) {
            process.kill();
            process.waitForFinished();
            setFailure(failure,
                       QObject::tr("%1 не завершилась за %2 мин")
                           .arg(process.program())
                           .arg(waitLimitMilliseconds / 60000));
            return false;
        }
        if (process.error() == QProcess::FailedToStart) {
            setFailure(failure, startFailure());
            return false;
        }
        if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return true;
        const QString cause
            = causeOfFailure(QString::fromLocal8Bit(process.readAllStandardError()));
        setFailure(failure,
                   cause.isEmpty() ? QObject::tr("%1 завершилась с кодом %2")
                                         .arg(process.program())
                                         .arg(process.exitCode())
                                   : reasonOf(cause));
        return false;
    }

private:
    // A wait window is drawn and redrawn while the client runs; what the user types or clicks
    // waits until it ends. False when the wait limit passed first.
    bool waitForEnd()
    {
        // A client started before the splash may end while the splash lets events through:
        // the process is then finished already, and no signal would end the wait.
        if (process.state() == QProcess::NotRunning)
            return true;
        if (!waitWindow)
            return process.waitForFinished(waitLimitMilliseconds);
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop,
                         &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop,
                         [&loop](QProcess::ProcessError error) {
                             if (error == QProcess::FailedToStart)
                                 loop.quit();
                         });
        limit.start(waitLimitMilliseconds);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        return process.state() == QProcess::NotRunning;
    }

    // The reason in words, the client's own line after it.
    static QString reasonOf(const QString &cause)
    {
        const auto says = [&cause](const char *words) {
            return cause.contains(QLatin1String(words), Qt::CaseInsensitive);
        };
        if (says("could not open output file"))
            return QObject::tr("файл выгрузки не удалось создать в папке выгрузки (%1)").arg(cause);
        if (says("no space left on device"))
            return QObject::tr("на диске папки выгрузки не осталось места, выгрузка не "
                               "записана (%1)")
                .arg(cause);
        if (says("could not write to output file") || says("could not close archive file"))
            return QObject::tr("файл выгрузки не удалось записать до конца (%1)").arg(cause);
        if (says("could not translate host name"))
            return QObject::tr("сервер базы данных с таким именем не найден в сети: проверьте "
                               "имя сервера в настройке Server (%1)")
                .arg(cause);
        if (says("connection to server") || says("could not connect")
            || says("authentication failed"))
            return QObject::tr("сервер базы данных не принял подключение для выгрузки (%1)")
                .arg(cause);
        if (says("permission denied"))
            return QObject::tr("сервер отказал пользователю в чтении базы для выгрузки (%1)")
                .arg(cause);
        if (says("server version mismatch"))
            return QObject::tr("программа выгрузки старше сервера базы данных: укажите в настройке "
                               "DumpPath папку программ PostgreSQL версии сервера (%1)")
                .arg(cause);
        return QObject::tr("выгрузку прервала ошибка (%1)").arg(cause);
    }

    // Why the client did not start, in words: the system's own ("execve: ...") says nothing to
    // the user.
    QString startFailure() const
    {
        const QString program = process.program();
        const QString name = QFileInfo(program).fileName();
        const bool searched = !program.contains(QLatin1Char('/'));
        const QString path = searched ? QStandardPaths::findExecutable(program) : program;
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return searched
                ? QObject::tr("программа %1 не найдена: её нет в папках поиска программ "
                              "системы, а папка программ PostgreSQL в настройке DumpPath не "
                              "указана")
                      .arg(name)
                : QObject::tr("программа %1 не найдена в папке «%2» (настройка DumpPath)")
                      .arg(name, QDir::toNativeSeparators(QFileInfo(program).path()));
        if (!QFileInfo(path).isExecutable())
            return QObject::tr("программу «%1» нельзя запустить: у файла нет права на запуск")
                .arg(QDir::toNativeSeparators(path));
        return QObject::tr("программу «%1» не удалось запустить")
            .arg(QDir::toNativeSeparators(path));
    }

    // The line that says what went wrong: the client's last error line, not the detail after it
    // ("Query was: LOCK TABLE ...") nor its progress lines; the last line when none is marked.
    static QString causeOfFailure(const QString &said)
    {
        const QStringList lines = said.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        static const QStringList marks { QStringLiteral("error:"), QStringLiteral("fatal:"),
                                         QStringLiteral("ошибка:"), QStringLiteral("важно:") };
        for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
            for (const QString &mark : marks) {
                if (line->contains(mark, Qt::CaseInsensitive))
                    return line->trimmed();
            }
        }
        return lines.isEmpty() ? QString() : lines.last().trimmed();
    }

    static void setFailure(QString *failure, const QString &text)
    {
        if (failure)
            *failure = text;
    }

    QProcess process;
    std::unique_ptr<QSplashScreen> waitWindow;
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
                    bool silent, QString *failure)
{
    WaitCursor cursor;
    ClientProgramRun run(binDir, QStringLiteral("pg_dump"),
                         connectionArguments(host, user)
                             << QStringLiteral("-F") << QStringLiteral("c") << QStringLiteral("-b")
                             << QStringLiteral("-v") << QStringLiteral("-f") << file
                             << dbnameArgument(database),
                         password);
    if (!silent)
        run.showWaitWindow(QStringLiteral(":/img/res/backup_static.png"),
                           QObject::tr("Идет выгрузка базы"));
    run.start();
    return run.finish(failure);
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
    if (!silent)
        run.showWaitWindow(QStringLiteral(":/img/res/restore_static.png"),
                           QObject::tr("Идет загрузка базы"));
    return run.finish();
}

namespace {

// The unload leaves no message; a failed one is kept in the operation log, whatever its switch
// says, so that it can be found: the table "backup", the file and the reason.
void logFailedUnload(const QString &fileName, const QString &reason)
{
    const QDateTime now = QDateTime::currentDateTime();
    QString key;
    QSqlError error;
    runTransaction(
        [&] {
            return insertWithNewKey(
                       QStringLiteral("SELECT MAX(Log_Code) FROM Operation_Log"),
                       [&](const QString &newKey) {
                           key = newKey;
                           return QStringLiteral(
                                      "INSERT INTO Operation_Log (Log_Code, Operation_Type, "
                                      "Operation_Date, Operation_Time, Host_Name, User_Name, "
                                      "Table_Name) VALUES (%1, %2, '%3', '%4', %5, %6, 'backup')")
                               .arg(newKey)
                               .arg(unloadFailedOperation)
                               .arg(now.toString(QStringLiteral("yyyy-MM-dd")),
                                    now.toString(QStringLiteral("hh:mm:ss")),
                                    sqlQuoted(QHostInfo::localHostName()),
                                    sqlQuoted(mainDatabase.userName()));
                       },
                       &error)
                && QSqlQueryWithLog(mainDatabase)
                       .exec(QStringLiteral("INSERT INTO Operation_Log_Lines (Log_Code, "
                                            "Column_Name, Column_Old_Value, Column_New_Value) "
                                            "VALUES (%1, %2, NULL, %3)")
                                 .arg(key, sqlQuoted(fileName), sqlQuoted(reason)));
        },
        &error);
}

std::filesystem::path filePath(const QString &name)
{
    return std::filesystem::path(name.toStdU16String());
}

// A complete dump takes the place of the day's backup in one step: at no moment is there no
// backup, and a backup another copy has just put there is replaced, never deleted.
bool replaceFile(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(filePath(from), filePath(to), error);
    return !error;
}

// pg_dump empties its file before it even connects: it writes beside the backup, into a file of
// this copy of the program alone (copies closing at once dump at once, perhaps on several
// computers sharing the folder), and only a complete dump replaces the one there.
bool dumpInPlace(const QString &dumpPath, const QString &server, const QString &user,
                 const QString &password, const QString &fileName, const QString &databaseName,
                 QString *failure)
{
    const QString partial = QStringLiteral("%1.%2-%3.part")
                                .arg(fileName, QHostInfo::localHostName())
                                .arg(QCoreApplication::applicationPid());
    const QFileInfo folder(QFileInfo(fileName).absolutePath());
    if (!folder.isDir())
        *failure = QObject::tr("папки выгрузки «%1» нет, и создать её не удалось (настройка "
                               "UnloadPath)")
                       .arg(QDir::toNativeSeparators(folder.filePath()));
    else if (!folder.isWritable())
        *failure = QObject::tr("в папку выгрузки «%1» нельзя записывать")
                       .arg(QDir::toNativeSeparators(folder.filePath()));
    else if (backupDatabase(dumpPath, server, user, password, partial, databaseName, false,
                            failure)) {
        if (replaceFile(partial, fileName))
            return true;
        *failure = QObject::tr("готовую выгрузку не удалось записать под именем «%1»")
                       .arg(QDir::toNativeSeparators(fileName));
    }
    QFile::remove(partial);
    logFailedUnload(fileName, *failure);
    return false;
}

} // namespace

namespace spaceCommonSupport {

QString unloadBase(const QString &unloadPath, const QString &dumpPath, const QString &server,
                   const QString &user, const QString &password, const QString &mode,
                   const QString &autoUnload, bool uniqueName, bool keepExisting, QString *failure)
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
    QString reason;
    if (dump && !dumpInPlace(dumpPath, server, user, password, fileName, databaseName, &reason)
        && failure)
        *failure = reason.isEmpty() ? QObject::tr("выгрузка не удалась") : reason;
    return fileName;
}

} // namespace spaceCommonSupport
