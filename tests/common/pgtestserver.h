#ifndef PGTESTSERVER_H
#define PGTESTSERVER_H

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A throw-away PostgreSQL server for one test program, run by scripts/pg-test-server.sh: the
// cluster lives in a temporary folder, listens on a free loopback port and on a socket in that
// folder, and trusts the superuser "postgres" there. start() also exports PGPORT, so QPSQL
// connections and child processes such as pg_dump reach it by host name alone.
class PgTestServer
{
public:
    PgTestServer();
    ~PgTestServer();

    PgTestServer(const PgTestServer &) = delete;
    PgTestServer &operator=(const PgTestServer &) = delete;

    bool start();
    // Starts the server with the demo database "vt_demo" and a password role (see
    // createPasswordRole), as the tests of logging in and dumping need it.
    bool startWithDemo(const QString &role, const QString &password);
    void stop();
    // Stops the server as an administrator does, ending every connection, and starts it again
    // on the same port.
    bool restart();
    // Stops the server, keeping its data, and starts it again on the same port.
    bool stopForAWhile();
    bool startAgain();
    QString errorString() const { return m_error; }

    static QString host() { return QStringLiteral("127.0.0.1"); }
    // A loopback port no program listens on now; 0 when none is found.
    static int freeLoopbackPort();
    int port() const { return m_port; }

    // Runs psql as the superuser over the socket; stdout goes to output.
    bool psql(const QString &database, const QStringList &arguments, QString *output = nullptr);
    bool execute(const QString &database, const QString &sql, QString *output = nullptr);
    // The first value of a query, as psql prints it unaligned.
    QString value(const QString &database, const QString &sql);

    // A new database made by the SQL files of the source tree, in their order.
    bool createDatabase(const QString &name, const QStringList &sqlFiles);
    // A new database holding the main schema (and the demo data when asked).
    bool createMainDatabase(const QString &name, bool withDemoData);
    bool createFiasDatabase(const QString &name, bool withDemoData);

    // A login role that may read every table and that must give its password over loopback.
    bool createPasswordRole(const QString &name, const QString &password);

    // The table of contents of a pg_dump archive, which pg_restore --list reads without a
    // server; empty when the file is no archive.
    static QString archiveContents(const QString &path);

private:
    bool runScript(const QStringList &arguments);
    bool fail(const QString &message);

    QTemporaryDir m_dir;
    int m_port = 0;
    bool m_running = false;
    QString m_error;
};

#endif // PGTESTSERVER_H
