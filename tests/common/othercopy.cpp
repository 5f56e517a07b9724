/*
 * Plays a second user of the main database: it opens further connections, holds locks, makes
 * writes fail and cuts reads off. Each trick has a SQLite and a PostgreSQL form, chosen by the
 * driver name. The failures are planted in the database itself as triggers, functions and a view
 * under fixed names, so the code under test runs unchanged. The concurrent helpers build on one
 * another: a common start, a delayed start, and a write kept open while a save runs.
 */
#include "othercopy.h"

#include "QGUIExtender.h"
#include "startup.h"
#include "transactions.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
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

// Logs the statement with the database's error, so a helper that returns false leaves its reason
// in the test output.
bool exec(QSqlDatabase db, const QString &statement)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    qWarning("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
    return false;
}

} // namespace

// Qt allows a connection to be used only in the thread that created it, so a thread that needs one
// calls this itself. The connection is returned even when opening failed.
QSqlDatabase open(const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(mainDatabase.driverName(), connectionName);
    db.setDatabaseName(mainDatabase.databaseName());
    db.setHostName(mainDatabase.hostName());
    db.setPort(mainDatabase.port());
    db.setUserName(mainDatabase.userName());
    db.setPassword(mainDatabase.password());
    // SQLite functions belong to a connection and not to the file, so each new connection
    // registers them again.
    if (db.open() && isSqlite(db))
        registerUnicodeFunctions(db);
    return db;
}

bool setMainLockWait(int milliseconds)
{
    // The wait is set while the connection is closed and holds from the next opening. Closing also
    // drops the functions registered on the connection, which is why they are registered again
    // below.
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
    // On SQLite this is the same statement as in holdAgainstReading(); the two differ on
    // PostgreSQL alone.
    if (isSqlite(db))
        return exec(db, QStringLiteral("BEGIN EXCLUSIVE"));
    // Locked against writers; readers go on.
    return lockEveryTable(db, QStringLiteral("EXCLUSIVE"));
}

bool holdAgainstReading(QSqlDatabase db)
{
    if (isSqlite(db))
        return exec(db, QStringLiteral("BEGIN EXCLUSIVE"));
    // ACCESS EXCLUSIVE conflicts even with the lock a plain SELECT takes, which EXCLUSIVE lets
    // through.
    return lockEveryTable(db, QStringLiteral("ACCESS EXCLUSIVE"));
}

bool release(QSqlDatabase db)
{
    // Ends the transaction that either hold began, and its locks with it.
    return exec(db, QStringLiteral("ROLLBACK"));
}

// With n = 3 the first two rows raise the count to 1 and 2; the third makes it 3, fails and puts
// it back to 2, so the fourth meets 3 again. The triggers fire for each row, so an INSERT of
// several rows counts several times. Rolling a whole transaction back also takes back the counts
// of its earlier rows. The fixed names allow one such table in a database.
bool failInsertsFrom(const QString &table, int n)
{
    // The count the failing INSERT raises is undone with it, so every later one fails too.
    if (!exec(mainDatabase, QStringLiteral("CREATE TABLE vt_test_inserts (n INTEGER)"))
        || !exec(mainDatabase, QStringLiteral("INSERT INTO vt_test_inserts VALUES (0)")))
        return false;
    // SQLite holds the logic in the trigger itself, where the WHERE clause decides whether RAISE
    // is evaluated at all.
    if (isSqlite(mainDatabase))
        return exec(mainDatabase,
                    QStringLiteral("CREATE TRIGGER vt_test_fail_insert BEFORE INSERT ON %1 BEGIN "
                                   "UPDATE vt_test_inserts SET n = n + 1; SELECT RAISE(ABORT, "
                                   "'disk I/O error') WHERE (SELECT n FROM vt_test_inserts) >= "
                                   "%2; END")
                        .arg(table)
                        .arg(n));
    // PostgreSQL needs the function before the trigger that calls it. RETURN NEW lets the row
    // through; a NULL there would silently skip it.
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

// The trigger fires for each row, so an UPDATE that matches no row still succeeds.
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

// What the statement of a lost read holds, and whether it is a prepared one; an empty text while
// reads are kept.
struct LostRead
{
    // Kept as UTF-8 bytes, the form in which SQLite hands back a statement's text.
    QByteArray statementPart;
    bool prepared = false;
};

// One value for the whole process, shared by the functions that arm the loss and the SQLite
// callback that checks it. Arming again replaces the earlier one.
LostRead &lostRead()
{
    static LostRead read;
    return read;
}

// The filter of the table's stand-in view on a database file: a read under way by the lost
// statement fails as a read of a held file does.
void keptRow(sqlite3_context *context, int, sqlite3_value **)
{
    sqlite3 *db = sqlite3_context_db_handle(context);
    const LostRead &lost = lostRead();
    // Walks the connection's statements, because the callback is not told which of them asked for
    // the row. An empty statementPart ends the loop at once, and the row is kept.
    for (sqlite3_stmt *statement = sqlite3_next_stmt(db, nullptr);
         statement && !lost.statementPart.isEmpty(); statement = sqlite3_next_stmt(db, statement)) {
        // Busy means that the statement has been started and has not finished or been reset, which
        // leaves out those merely prepared. For a prepared read, bound parameters are required as
        // well.
        if (sqlite3_stmt_busy(statement)
            && (!lost.prepared || sqlite3_bind_parameter_count(statement) > 0)
            && QByteArray(sqlite3_sql(statement)).contains(lost.statementPart)) {
            sqlite3_result_error_code(context, SQLITE_BUSY);
            return;
        }
    }
    sqlite3_result_int(context, 1);
}

// The table becomes a view of its rows that loses the database at the first read the server's
// condition names, or on a file at every read lostRead() names; deletions still reach the rows.
// The server asks its filter first, before the reading statement's own conditions.
bool loseAtReads(const QString &table, const QString &keyColumn, const QString &serverCondition)
{
    // The real table moves to a name ending in _kept and the view takes its old name, so the code
    // under test reads through the filter unawares.
    const QString rows = table + QStringLiteral("_kept");
    if (!exec(mainDatabase, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, rows)))
        return false;
    // The server's filter draws from a sequence at a read that meets the condition: the first gets
    // 1 and ends its own connection. Sequence values are not rolled back, so later reads get 2 and
    // more and pass, on a new connection too.
    if (isSqlite(mainDatabase)) {
        // The driver's handle holds a pointer to sqlite3, so its data is the address of that
        // pointer. The function registered here goes when the main connection closes, so
        // setMainLockWait() has to come earlier.
        sqlite3 *db = *static_cast<sqlite3 *const *>(mainDatabase.driver()->handle().constData());
        if (sqlite3_create_function(db, "vt_test_kept_row", 0, SQLITE_UTF8, nullptr, &keptRow,
                                    nullptr, nullptr)
            != SQLITE_OK)
            return false;
    } else if (!exec(mainDatabase, QStringLiteral("CREATE SEQUENCE vt_test_lost_reads"))
               || !exec(mainDatabase,
                        QStringLiteral("CREATE FUNCTION vt_test_kept_row() RETURNS boolean "
                                       "LANGUAGE plpgsql VOLATILE AS $$BEGIN IF %1 AND "
                                       "nextval('vt_test_lost_reads') = 1 THEN PERFORM "
                                       "pg_terminate_backend(pg_backend_pid()); END IF; RETURN "
                                       "true; END$$ COST 0.0001")
                            .arg(serverCondition))) {
        return false;
    }
    if (!exec(mainDatabase,
              QStringLiteral("CREATE VIEW %1 AS SELECT * FROM %2 WHERE vt_test_kept_row()")
                  .arg(table, rows)))
        return false;
    // A server's view of one table takes writes itself.
    if (!isSqlite(mainDatabase))
        return true;
    // SQLite views take no writes, so INSTEAD OF triggers pass them on, built from the real
    // table's columns. For columns a and b the lists become "a,b", "NEW.a,NEW.b" and "a = NEW.a,b
    // = NEW.b". A column that an INSERT leaves out arrives as NULL, not as its default.
    const QSqlRecord record = mainDatabase.record(rows);
    QStringList columns;
    QStringList values;
    QStringList assignments;
    for (int i = 0; i < record.count(); ++i) {
        const QString column = record.fieldName(i);
        columns << column;
        values << QStringLiteral("NEW.") + column;
        assignments << QStringLiteral("%1 = NEW.%1").arg(column);
    }
    return exec(mainDatabase,
                QStringLiteral("CREATE TRIGGER vt_test_kept_delete INSTEAD OF DELETE ON %1 BEGIN "
                               "DELETE FROM %2 WHERE %3 = OLD.%3; END")
                    .arg(table, rows, keyColumn))
        && exec(
               mainDatabase,
               QStringLiteral("CREATE TRIGGER vt_test_kept_insert INSTEAD OF INSERT ON %1 BEGIN "
                              "INSERT INTO %2 (%3) VALUES (%4); END")
                   .arg(table, rows, columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))))
        && exec(mainDatabase,
                QStringLiteral("CREATE TRIGGER vt_test_kept_update INSTEAD OF UPDATE ON %1 BEGIN "
                               "UPDATE %2 SET %3 WHERE %4 = OLD.%4; END")
                    .arg(table, rows, assignments.join(QLatin1Char(',')), keyColumn));
}

} // namespace

bool loseAtPreparedReadsOf(const QString &table, const QString &keyColumn)
{
    // For the key column meeting_key the text sought is "meeting_key = ", with the spaces, so the
    // statement has to be written that way. On a server the driver sends a prepared statement as
    // EXECUTE, without the text of its condition, so there the first prepared read of the table
    // counts.
    lostRead() = { (keyColumn + QStringLiteral(" = ")).toUtf8(), true };
    return loseAtReads(table, keyColumn, QStringLiteral("current_query() LIKE 'EXECUTE %'"));
}

bool loseAtReadsOf(const QString &table, const QString &keyColumn, const QString &statementPart)
{
    // The part is put inside a quoted SQL string for the server, so its quotes are doubled: 'x'
    // becomes ''x''. The file's callback compares the text as it was given. strpos takes % and _
    // literally, as LIKE would not.
    lostRead() = { statementPart.toUtf8(), false };
    return loseAtReads(
        table, keyColumn,
        QStringLiteral("strpos(current_query(), '%1') > 0")
            .arg(QString(statementPart).replace(QLatin1Char('\''), QStringLiteral("''"))));
}

void keepReads()
{
    // The view and its triggers stay in place; an empty part makes the callback keep each row. It
    // has no effect on a server's filter.
    lostRead() = LostRead();
}

namespace {

// Both parties go on once both have arrived.
class Barrier
{
public:
    // The count is checked under the lock, so a wake-up without cause or a notice sent before the
    // wait does no harm. A barrier serves once: the count is never reset, and a third arrival
    // would wait for good.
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
    // The thread refers to locals of this function, which the join below keeps alive. Neither
    // action may throw: an exception leaving the thread, or destroying it before the join, ends
    // the program.
    std::thread thread([&]() {
        {
            // The connection is opened before the barrier, so connecting takes nothing from the
            // common start. The inner block destroys the handle before removeDatabase(), which
            // otherwise warns that the connection is still in use.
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
    // The pause is on this thread's side alone; the other begins right after the barrier.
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
            // With no table given the lock is skipped, as by a program that knows nothing of it. A
            // failed step stops the ones after it.
            written = beginTransaction(db)
                && (locked.table.isEmpty()
                    || lockRowForWriting(locked.table, locked.keyColumn, locked.key, &error, db))
                && query.exec(statement);
            // The save starts at about 300 ms and the transaction stays open for at least 1500 ms,
            // so the two overlap for about 1200.
            QThread::msleep(1500);
            // The commit stands first so that it is called even when the write failed; the other
            // order would skip it. The flag is read after the thread has been joined.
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
            // The pause is inside the transaction, after the votes are stored and before the
            // result is returned, so the other copy meets them uncommitted.
            QThread::msleep(1500);
            return stored == VoteEntry::Stored;
        },
        &error, db);
    return stored;
}

} // namespace OtherCopy
