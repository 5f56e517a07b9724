#include "databaseunload.h"

#include "QGUIExtender.h"
#include "commonSupport.h"
#include "qsqlquerywithlog.h"
#include "transactions.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QStringList>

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
        if (!environment.contains(QStringLiteral("PGCONNECT_TIMEOUT")))
            environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"),
                               QLatin1String(connectTimeoutSeconds));
        process.setProcessEnvironment(environment);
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
        // A client started before the splash may end while the splash lets events through:
        // the process is then finished already, and waiting for it would report a failure.
        if (process.state() != QProcess::NotRunning
            && !process.waitForFinished(waitLimitMilliseconds)
            && process.error() != QProcess::FailedToStart) {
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
    // The reason in words, the client's own line after it.
    static QString reasonOf(const QString &cause)
    {
        const auto says = [&cause](const char *words) {
            return cause.contains(QLatin1String(words), Qt::CaseInsensitive);
        };
        if (says("could not open output file"))
            return QObject::tr("файл выгрузки не удалось создать в папке выгрузки (%1)").arg(cause);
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
    std::unique_ptr<QSplashScreen> splash;
    if (!silent)
        splash = showSplash(QStringLiteral(":/img/res/backup_static.png"),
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
    std::unique_ptr<QSplashScreen> splash;
    if (!silent)
        splash = showSplash(QStringLiteral(":/img/res/restore_static.png"),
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

// pg_dump empties its file before it even connects: it writes beside the backup, and only a
// complete dump replaces the one there.
bool dumpInPlace(const QString &dumpPath, const QString &server, const QString &user,
                 const QString &password, const QString &fileName, const QString &databaseName,
                 QString *failure)
{
    const QString partial = fileName + QStringLiteral(".part");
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
        QFile::remove(fileName);
        QFile dumped(partial);
        if (dumped.rename(fileName))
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
