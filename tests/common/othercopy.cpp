#include "othercopy.h"

#include "QGUIExtender.h"
#include "startup.h"
#include "transactions.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <sqlite3.h>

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

// The condition a prepared read of the lost table holds; empty while reads are kept.
QByteArray &lostReadCondition()
{
    static QByteArray condition;
    return condition;
}

// The filter of the table's stand-in view on a database file: a prepared read under way with the
// lost condition fails as a read of a held file does.
void keptRow(sqlite3_context *context, int, sqlite3_value **)
{
    sqlite3 *db = sqlite3_context_db_handle(context);
    const QByteArray &condition = lostReadCondition();
    for (sqlite3_stmt *statement = sqlite3_next_stmt(db, nullptr);
         statement && !condition.isEmpty(); statement = sqlite3_next_stmt(db, statement)) {
        if (sqlite3_stmt_busy(statement) && sqlite3_bind_parameter_count(statement) > 0
            && QByteArray(sqlite3_sql(statement)).contains(condition)) {
            sqlite3_result_error_code(context, SQLITE_BUSY);
            return;
        }
    }
    sqlite3_result_int(context, 1);
}

} // namespace

bool loseAtPreparedReadsOf(const QString &table, const QString &keyColumn)
{
    const QString rows = table + QStringLiteral("_kept");
    if (!exec(mainDatabase, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, rows)))
        return false;
    if (isSqlite(mainDatabase)) {
        lostReadCondition() = (keyColumn + QStringLiteral(" = ")).toUtf8();
        sqlite3 *db = *static_cast<sqlite3 *const *>(mainDatabase.driver()->handle().constData());
        if (sqlite3_create_function(db, "vt_test_kept_row", 0, SQLITE_UTF8, nullptr, &keptRow,
                                    nullptr, nullptr)
            != SQLITE_OK)
            return false;
    } else if (!exec(mainDatabase, QStringLiteral("CREATE SEQUENCE vt_test_lost_reads"))
               || !exec(mainDatabase,
                        QStringLiteral("CREATE FUNCTION vt_test_kept_row() RETURNS boolean "
                                       "LANGUAGE plpgsql VOLATILE AS $$BEGIN IF current_query() "
                                       "LIKE 'EXECUTE %' AND nextval('vt_test_lost_reads') = 1 "
                                       "THEN PERFORM pg_terminate_backend(pg_backend_pid()); END "
                                       "IF; RETURN true; END$$"))) {
        return false;
    }
    return exec(mainDatabase,
                QStringLiteral("CREATE VIEW %1 AS SELECT * FROM %2 WHERE vt_test_kept_row()")
                    .arg(table, rows));
}

void keepPreparedReads()
{
    lostReadCondition().clear();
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

void aMomentLater(const std::function<void(QSqlDatabase db)> &other,
                  const std::function<void()> &mine)
{
    atTheSameInstant(other, [&mine] {
        QThread::msleep(300);
        mine();
    });
}

bool writtenWhileSaving(const QString &statement, const std::function<void()> &save,
                        const LockedRow &locked)
{
    bool written = false;
    aMomentLater(
        [&](QSqlDatabase db) {
            QSqlQuery query(db);
            QSqlError error;
            written = beginTransaction(db)
                && (locked.table.isEmpty()
                    || lockRowForWriting(locked.table, locked.keyColumn, locked.key, &error, db))
                && query.exec(statement);
            QThread::msleep(1500);
            written = commitTransaction(db) && written;
        },
        save);
    return written;
}

VoteEntry::StoreResult votesStoredAtLength(QSqlDatabase db, const QList<VoteEntry::Change> &changes)
{
    VoteEntry::StoreResult stored = VoteEntry::StoreFailed;
    QSqlError error;
    runTransaction(
        [&] {
            stored = VoteEntry::store(changes, &error, db);
            QThread::msleep(1500);
            return stored == VoteEntry::Stored;
        },
        &error, db);
    return stored;
}

} // namespace OtherCopy
