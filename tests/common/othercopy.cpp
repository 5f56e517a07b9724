#include "othercopy.h"

#include "QGUIExtender.h"
#include "startup.h"

#include <QSqlError>
#include <QSqlQuery>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace OtherCopy {

namespace {

bool isSqlite(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QSQLITE");
}

bool exec(QSqlDatabase db, const QString &statement)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    qWarning("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
    return false;
}

} // namespace

QSqlDatabase open(const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(mainDatabase.driverName(), connectionName);
    db.setDatabaseName(mainDatabase.databaseName());
    db.setHostName(mainDatabase.hostName());
    db.setPort(mainDatabase.port());
    db.setUserName(mainDatabase.userName());
    db.setPassword(mainDatabase.password());
    if (db.open() && isSqlite(db))
        registerUnicodeFunctions(db);
    return db;
}

bool setMainLockWait(int milliseconds)
{
    mainDatabase.close();
    setLockWait(mainDatabase, milliseconds);
    if (!mainDatabase.open())
        return false;
    return !isSqlite(mainDatabase) || registerUnicodeFunctions(mainDatabase);
}

namespace {

// PostgreSQL locks tables: every table of the database in the mode given.
bool lockEveryTable(QSqlDatabase db, const QString &mode)
{
    return exec(db, QStringLiteral("BEGIN"))
        && exec(db,
                QStringLiteral("DO $$DECLARE t record; BEGIN FOR t IN SELECT tablename FROM "
                               "pg_tables WHERE schemaname = 'public' LOOP EXECUTE "
                               "format('LOCK TABLE %I IN %1 MODE', t.tablename); END "
                               "LOOP; END$$")
                    .arg(mode));
}

} // namespace

bool holdForWriting(QSqlDatabase db)
{
    if (isSqlite(db))
        return exec(db, QStringLiteral("BEGIN EXCLUSIVE"));
    // Locked against writers; readers go on.
    return lockEveryTable(db, QStringLiteral("EXCLUSIVE"));
}

bool holdAgainstReading(QSqlDatabase db)
{
    if (isSqlite(db))
        return exec(db, QStringLiteral("BEGIN EXCLUSIVE"));
    return lockEveryTable(db, QStringLiteral("ACCESS EXCLUSIVE"));
}

bool release(QSqlDatabase db)
{
    return exec(db, QStringLiteral("ROLLBACK"));
}

bool failInsertsFrom(const QString &table, int n)
{
    // The count the failing INSERT raises is undone with it, so every later one fails too.
    if (!exec(mainDatabase, QStringLiteral("CREATE TABLE vt_test_inserts (n INTEGER)"))
        || !exec(mainDatabase, QStringLiteral("INSERT INTO vt_test_inserts VALUES (0)")))
        return false;
    if (isSqlite(mainDatabase))
        return exec(mainDatabase,
                    QStringLiteral("CREATE TRIGGER vt_test_fail_insert BEFORE INSERT ON %1 BEGIN "
                                   "UPDATE vt_test_inserts SET n = n + 1; SELECT RAISE(ABORT, "
                                   "'disk I/O error') WHERE (SELECT n FROM vt_test_inserts) >= "
                                   "%2; END")
                        .arg(table)
                        .arg(n));
    return exec(mainDatabase,
                QStringLiteral("CREATE FUNCTION vt_test_fail_insert() RETURNS trigger LANGUAGE "
                               "plpgsql AS $$BEGIN UPDATE vt_test_inserts SET n = n + 1; IF "
                               "(SELECT n FROM vt_test_inserts) >= %1 THEN RAISE EXCEPTION 'disk "
                               "I/O error'; END IF; RETURN NEW; END$$")
                    .arg(n))
        && exec(mainDatabase,
                QStringLiteral("CREATE TRIGGER vt_test_fail_insert BEFORE INSERT ON %1 FOR EACH "
                               "ROW EXECUTE FUNCTION vt_test_fail_insert()")
                    .arg(table));
}

bool failUpdatesOf(const QString &table)
{
    if (isSqlite(mainDatabase))
        return exec(mainDatabase,
                    QStringLiteral("CREATE TRIGGER vt_test_fail_update BEFORE UPDATE ON %1 BEGIN "
                                   "SELECT RAISE(ABORT, 'disk I/O error'); END")
                        .arg(table));
    return exec(mainDatabase,
                QStringLiteral("CREATE FUNCTION vt_test_fail_update() RETURNS trigger LANGUAGE "
                               "plpgsql AS $$BEGIN RAISE EXCEPTION 'disk I/O error'; END$$"))
        && exec(mainDatabase,
                QStringLiteral("CREATE TRIGGER vt_test_fail_update BEFORE UPDATE ON %1 FOR EACH "
                               "ROW EXECUTE FUNCTION vt_test_fail_update()")
                    .arg(table));
}

namespace {

// Both parties go on once both have arrived.
class Barrier
{
public:
    void arriveAndWait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (++m_arrived == 2) {
            m_ready.notify_all();
            return;
        }
        m_ready.wait(lock, [this] { return m_arrived == 2; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    int m_arrived = 0;
};

} // namespace

void atTheSameInstant(const std::function<void(QSqlDatabase db)> &other,
                      const std::function<void()> &mine)
{
    Barrier barrier;
    const QString name = QStringLiteral("OTHER_COPY");
    std::thread thread([&]() {
        {
            QSqlDatabase db = open(name);
            barrier.arriveAndWait();
            other(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
    barrier.arriveAndWait();
    mine();
    thread.join();
}

} // namespace OtherCopy
