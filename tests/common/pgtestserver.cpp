/*
 * Runs a private PostgreSQL server for tests in a temporary folder, handing the work to a shell
 * script and to the psql and pg_restore programs. start() comes first: it picks the port and sets
 * m_running, on which stopping, restarting and pausing depend. SQL goes through psql() as the
 * superuser, and the database and role helpers are built on it. Steps report success as a bool and
 * chain with &&, while m_error keeps the text of the failure.
 */
#include "pgtestserver.h"

#include "testsupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QThread>

namespace {

// In milliseconds, so two minutes for one run of a program; creating a cluster or loading a demo
// file has to fit in it.
const int scriptTimeout = 120000;

// Doubles the quotes inside, so it's becomes 'it''s' and stays one SQL string.
QString literal(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// Runs a program to its end; its standard error becomes the error text on failure.
bool runProgram(QProcess &process, const QString &program, const QStringList &arguments,
                QString *error)
{
    process.start(program, arguments);
    // False also when the program could not be started at all; errorString() then says so.
    if (!process.waitForFinished(scriptTimeout)) {
        *error = QStringLiteral("%1 did not finish: %2").arg(program, process.errorString());
        // The wait after the kill lets the process end before its QProcess object is destroyed.
        process.kill();
        process.waitForFinished();
        return false;
    }
    // The exit status is checked first, because the exit code means nothing after a crash.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("%1 failed: %2")
                     .arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
        return false;
    }
    // Standard output is left unread in the process, for psql() and archiveContents() to fetch.
    return true;
}

} // namespace

PgTestServer::PgTestServer() = default;

// Listening on port 0 makes the system choose a free port. The probe closes on return, which frees
// the port for the server; 0 means that none was found.
int PgTestServer::freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// The body runs before the members are destroyed, so the server is down before its folder goes.
PgTestServer::~PgTestServer()
{
    stop();
}

bool PgTestServer::start()
{
    if (m_running)
        return true;
    if (!m_dir.isValid())
        return fail(QStringLiteral("no temporary folder: %1").arg(m_dir.errorString()));
    // Another program may take the free port before the server binds it: then a new cluster
    // tries another port.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_port = freeLoopbackPort();
        if (m_port == 0)
            return fail(QStringLiteral("no free loopback port"));
        if (runScript({ QStringLiteral("start"), m_dir.path(), QString::number(m_port) })) {
            m_running = true;
            // Changes the environment of the whole test process: libpq connections and programs
            // started from it that name no port now reach this server.
            qputenv("PGPORT", QByteArray::number(m_port));
            return true;
        }
        // Saved because a failing stop below would overwrite it, and the caller needs the reason
        // why the start failed.
        const QString error = m_error;
        // A failed start may leave a server half up, so it is stopped before its data folder is
        // deleted. The next attempt then begins with no cluster in place.
        runScript({ QStringLiteral("stop"), m_dir.path() });
        QDir(m_dir.filePath(QStringLiteral("data"))).removeRecursively();
        m_error = error;
    }
    return false;
}

// Meant for one call per server: a second would pass start() but fail on the existing database.
bool PgTestServer::startWithDemo(const QString &role, const QString &password)
{
    return start() && createMainDatabase(QStringLiteral("vt_demo"), true)
        && createPasswordRole(role, password);
}

// The flag is cleared first and the script's result is ignored, so a later call, such as the
// destructor's, does nothing.
void PgTestServer::stop()
{
    if (!m_running)
        return;
    m_running = false;
    runScript({ QStringLiteral("stop"), m_dir.path() });
}

bool PgTestServer::restart()
{
    return m_running && runScript({ QStringLiteral("restart"), m_dir.path() });
}

// m_running stays true during the pause; startAgain() requires it, and the destructor still cleans
// up if the server is never brought back.
bool PgTestServer::stopForAWhile()
{
    return m_running && runScript({ QStringLiteral("away"), m_dir.path() });
}

// Passes the same port again, so PGPORT and the settings of clients remain valid.
bool PgTestServer::startAgain()
{
    return m_running
        && runScript({ QStringLiteral("back"), m_dir.path(), QString::number(m_port) });
}

bool PgTestServer::runScript(const QStringList &arguments)
{
    QProcess script;
    return runProgram(
        script, QStringLiteral("bash"),
        QStringList { TestDb::sourcePath(QStringLiteral("scripts/pg-test-server.sh")) } + arguments,
        &m_error);
}

// The options make the output bare values with no headings and keep a user's psqlrc out.
// ON_ERROR_STOP matters for files: without it psql would go on after a failed statement and still
// exit with 0. The host is a folder, which means the Unix socket in it, so rules for TCP logins
// don't touch this connection.
bool PgTestServer::psql(const QString &database, const QStringList &arguments, QString *output)
{
    QProcess client;
    const QStringList common { QStringLiteral("-X"), QStringLiteral("-q"),
                               QStringLiteral("-A"), QStringLiteral("-t"),
                               QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                               QStringLiteral("-h"), m_dir.path(),
                               QStringLiteral("-p"), QString::number(m_port),
                               QStringLiteral("-U"), QStringLiteral("postgres"),
                               QStringLiteral("-d"), database };
    if (!runProgram(client, QStringLiteral("psql"), common + arguments, &m_error))
        return false;
    if (output)
        *output = QString::fromUtf8(client.readAllStandardOutput());
    return true;
}

bool PgTestServer::execute(const QString &database, const QString &sql, QString *output)
{
    return psql(database, { QStringLiteral("-c"), sql }, output);
}

// Empty both for a failure and for an empty result; m_error tells the reason of a failure. Only
// the ends are trimmed, so several rows stay separated by line breaks.
QString PgTestServer::value(const QString &database, const QString &sql)
{
    QString output;
    if (!execute(database, sql, &output))
        return QString();
    return output.trimmed();
}

// The name goes into the statement unquoted, where PostgreSQL folds it to lower case, but psql
// gets it as written, so it must be a plain lower-case identifier. CREATE DATABASE can't run
// inside a transaction and is therefore sent alone. Files are run in the given order; if one
// fails, the database remains with what was loaded.
bool PgTestServer::createDatabase(const QString &name, const QStringList &sqlFiles)
{
    if (!execute(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(name)))
        return false;
    for (const QString &file : sqlFiles) {
        if (!psql(name, { QStringLiteral("-f"), TestDb::sourcePath(file) }))
            return false;
    }
    return true;
}

// The schema must come before the demo data, which fills its tables; the same order holds for
// createFiasDatabase().
bool PgTestServer::createMainDatabase(const QString &name, bool withDemoData)
{
    QStringList files { QStringLiteral("db/main_schema.sql") };
    if (withDemoData)
        files << QStringLiteral("db/demo_main.sql");
    return createDatabase(name, files);
}

bool PgTestServer::createFiasDatabase(const QString &name, bool withDemoData)
{
    QStringList files { QStringLiteral("db/fias_schema.sql") };
    if (withDemoData)
        files << QStringLiteral("db/demo_fias.sql");
    return createDatabase(name, files);
}

// Creates the role and then makes the server demand its password over TCP, returning once that
// rule is in force. Both statements go in one psql command and so in one transaction: a failed
// grant leaves no role behind.
bool PgTestServer::createPasswordRole(const QString &name, const QString &password)
{
    if (!execute(QStringLiteral("postgres"),
                 QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2; GRANT pg_read_all_data TO %1")
                     .arg(name, literal(password))))
        return false;

    QFile rules(m_dir.filePath(QStringLiteral("data/pg_hba.conf")));
    if (!rules.open(QIODevice::ReadWrite))
        return fail(QStringLiteral("cannot open %1").arg(rules.fileName()));
    // The first matching line decides, so the role's rule goes before the trust rules.
    const QByteArray rest = rules.readAll();
    // The file is rewritten from the start; the new text is longer than the old by the added rule,
    // so nothing of the old text is left over at the end.
    rules.seek(0);
    rules.write(QStringLiteral("host all %1 127.0.0.1/32 scram-sha-256\n").arg(name).toUtf8()
                + rest);
    // Closing writes out the buffer, which has to happen before the server is told to read the
    // file again.
    rules.close();
    if (!execute(QStringLiteral("postgres"), QStringLiteral("SELECT pg_reload_conf()")))
        return false;

    // The reload is asynchronous: wait until a login without the password is refused.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A password from the environment or the user's password file would let the login succeed and
    // hide the moment when the rule takes effect.
    environment.remove(QStringLiteral("PGPASSWORD"));
    environment.insert(QStringLiteral("PGPASSFILE"), QStringLiteral("/dev/null"));
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QProcess client;
        client.setProcessEnvironment(environment);
        // The -w option forbids a prompt, so a demanded password ends psql with an error at once
        // instead of leaving it waiting for input.
        client.start(QStringLiteral("psql"),
                     { QStringLiteral("-X"), QStringLiteral("-w"), QStringLiteral("-h"), host(),
                       QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-U"), name,
                       QStringLiteral("-d"), QStringLiteral("postgres"), QStringLiteral("-c"),
                       QStringLiteral("SELECT 1") });
        client.waitForFinished(scriptTimeout);
        if (client.exitCode() != 0)
            return true;
        QThread::msleep(50);
    }
    return fail(QStringLiteral("the server still lets %1 in without a password").arg(name));
}

// Reads the table of contents from the file itself, with no server needed. The error stays in a
// local variable, so m_error is unchanged and a failure shows as an empty text.
QString PgTestServer::archiveContents(const QString &path)
{
    QProcess lister;
    QString error;
    if (!runProgram(lister, QStringLiteral("pg_restore"), { QStringLiteral("--list"), path },
                    &error))
        return QString();
    return QString::fromUtf8(lister.readAllStandardOutput());
}

// Returns false so that a caller can record the message and leave in one statement.
bool PgTestServer::fail(const QString &message)
{
    m_error = message;
    return false;
}
