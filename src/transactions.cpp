#include "transactions.h"

#include "globals.h"
#include "qsqlquerywithlog.h"

#include <QHash>

namespace {

struct TransactionState
{
    int depth = 0;
    QSqlError error;
};

// A connection is used in the thread that opened it only: each thread keeps its own.
QHash<QString, TransactionState> &states()
{
    static thread_local QHash<QString, TransactionState> connections;
    return connections;
}

QString savepointName(int level)
{
    return QStringLiteral("vt_level_%1").arg(level);
}

// Runs one transaction statement; a failure is kept as the connection's last error.
bool execStatement(const QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    states()[db.connectionName()].error = query.lastError();
    return false;
}

bool rollbackLevel(QSqlDatabase db, TransactionState &state)
{
    bool ok;
    if (state.depth == 1) {
        ok = db.rollback();
        if (!ok)
            state.error = db.lastError();
    } else {
        const QString savepoint = savepointName(state.depth);
        // ROLLBACK TO keeps the savepoint open; RELEASE closes the level.
        ok = execStatement(db, QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint)
            && execStatement(db, QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
    }
    --state.depth;
    return ok;
}

} // namespace

bool beginTransaction(const QSqlDatabase &db)
{
    TransactionState &state = states()[db.connectionName()];
    if (state.depth == 0) {
        if (db.driverName() == QLatin1String("QSQLITE")) {
            if (!execStatement(db, QStringLiteral("BEGIN IMMEDIATE")))
                return false;
        } else {
            QSqlDatabase connection = db;
            // A server restarted since the last statement has dropped the connection: with no
            // transaction to lose, a new one begins instead.
            if (!connection.transaction()
                && !(connectionLost(connection) && restoreConnection(connection)
                     && connection.transaction())) {
                state.error = connection.lastError();
                return false;
            }
        }
    } else if (!execStatement(db, QStringLiteral("SAVEPOINT ") + savepointName(state.depth + 1))) {
        return false;
    }
    if (state.depth++ == 0)
        noteTransactionBegun(db);
    return true;
}

bool commitTransaction(const QSqlDatabase &db)
{
    TransactionState &state = states()[db.connectionName()];
    if (state.depth == 0)
        return false;
    QSqlDatabase connection = db;
    bool ok;
    if (state.depth == 1 && db.driverName() == QLatin1String("QSQLITE")) {
        // The driver's own commit drops SQLite's code, which tells a busy file.
        ok = execStatement(db, QStringLiteral("COMMIT"));
    } else if (state.depth == 1) {
        ok = connection.commit();
        if (!ok)
            state.error = connection.lastError();
    } else {
        ok = execStatement(db, QStringLiteral("RELEASE SAVEPOINT ") + savepointName(state.depth));
    }
    if (ok) {
        if (--state.depth == 0)
            noteChangeCommitted(db);
        return true;
    }
    const QSqlError commitError = state.error;
    // The server may have committed before the connection was lost with its answer.
    const bool answerLost = state.depth == 1 && connectionLost(connection);
    rollbackLevel(connection, state);
    state.error = commitError;
    if (answerLost) {
        commitAnswerLostMessage(commitError);
        return true;
    }
    return false;
}

bool rollbackTransaction(const QSqlDatabase &db)
{
    TransactionState &state = states()[db.connectionName()];
    if (state.depth == 0)
        return false;
    return rollbackLevel(db, state);
}

int transactionDepth(const QSqlDatabase &db)
{
    return states().value(db.connectionName()).depth;
}

QSqlError lastTransactionError(const QSqlDatabase &db)
{
    return states().value(db.connectionName()).error;
}

void transactionErrorMessage(QWidget *parent, const QString &step, const QSqlDatabase &db)
{
    errorMessage(parent, step, lastTransactionError(db));
}

// A transaction that cannot be begun or committed fails the whole run: otherwise the steps
// would run without a transaction, or be lost while the caller reports success. A failed
// commit has already been rolled back by commitTransaction.
bool runTransaction(QWidget *parent, const std::function<bool()> &steps, const QSqlDatabase &db)
{
    if (!beginTransaction(db)) {
        transactionErrorMessage(parent, QStringLiteral("BEGIN"), db);
        return false;
    }
    if (!steps()) {
        rollbackTransaction(db);
        return false;
    }
    if (!commitTransaction(db)) {
        transactionErrorMessage(parent, QStringLiteral("COMMIT"), db);
        return false;
    }
    return true;
}

bool runTransaction(const std::function<bool()> &steps, QSqlError *error, const QSqlDatabase &db)
{
    if (!beginTransaction(db)) {
        *error = lastTransactionError(db);
        return false;
    }
    if (!steps()) {
        rollbackTransaction(db);
        return false;
    }
    if (!commitTransaction(db)) {
        *error = lastTransactionError(db);
        return false;
    }
    return true;
}

bool isUniqueViolation(const QSqlError &error)
{
    // SQLite reports the constraint's class (19) or, with extended codes, the primary key
    // (1555) or unique index (2067); PostgreSQL its SQLSTATE.
    static const QStringList codes { QStringLiteral("19"), QStringLiteral("1555"),
                                     QStringLiteral("2067"), QStringLiteral("23505") };
    return codes.contains(error.nativeErrorCode());
}

namespace {

bool lockRow(const QString &table, const QString &keyColumn, const QString &key,
             const QString &strength, bool *found, QSqlError *error, const QSqlDatabase &db)
{
    const bool onFile = db.driverName() == QLatin1String("QSQLITE");
    if (onFile && !found)
        return true;
    QSqlQuery query(db);
    // On a file the write lock is held already: the row is only looked for.
    const QString taking = onFile ? QString() : QStringLiteral(" FOR ") + strength;
    if (query.exec(QStringLiteral("SELECT %2 FROM %1 WHERE %2 = %3%4")
                       .arg(table, keyColumn, keyOrNull(key), taking))) {
        if (found)
            *found = query.next();
        return true;
    }
    *error = query.lastError();
    return false;
}

} // namespace

bool lockRowForWriting(const QString &table, const QString &keyColumn, const QString &key,
                       QSqlError *error, const QSqlDatabase &db)
{
    return lockRow(table, keyColumn, key, QStringLiteral("UPDATE"), nullptr, error, db);
}

bool lockRowForWriting(const QString &table, const QString &keyColumn, const QString &key,
                       bool *found, QSqlError *error, const QSqlDatabase &db)
{
    return lockRow(table, keyColumn, key, QStringLiteral("UPDATE"), found, error, db);
}

bool lockRowForSharing(const QString &table, const QString &keyColumn, const QString &key,
                       QSqlError *error, const QSqlDatabase &db)
{
    return lockRow(table, keyColumn, key, QStringLiteral("SHARE"), nullptr, error, db);
}

bool lockTableForInserts(const QString &table, QSqlError *error, const QSqlDatabase &db)
{
    if (db.driverName() == QLatin1String("QSQLITE"))
        return true;
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table)))
        return true;
    *error = query.lastError();
    return false;
}

namespace {

// How long an insert waits on a key another copy's insert holds before it tries another key,
// and how many keys it tries so: the last lies 2^16 keys on, beyond the longest addition.
const int keyWaitMilliseconds = 50;
const int keysTried = 16;

// Until the transaction ends, or the savepoint it is set in is rolled back.
bool setLocalLockWait(const QSqlDatabase &db, const QString &wait, QSqlError *error)
{
    QSqlQuery query(db);
    if (query.exec(
            QStringLiteral("SELECT set_config('lock_timeout', %1, true)").arg(sqlQuoted(wait))))
        return true;
    *error = query.lastError();
    return false;
}

} // namespace

bool insertUnderFreeKey(QSqlQueryWithLog &query, const QString &firstKey,
                        const std::function<QString(const QString &key)> &insertStatement,
                        QSqlError *error, const QSqlDatabase &db)
{
    if (db.driverName() != QLatin1String("QPSQL") || !isIntegerKey(firstKey)) {
        if (query.exec(insertStatement(firstKey)))
            return true;
        *error = query.lastError();
        return false;
    }
    QSqlQuery setting(db);
    if (!setting.exec(QStringLiteral("SELECT current_setting('lock_timeout')"))
        || !setting.next()) {
        *error = setting.lastError();
        return false;
    }
    const QString statementWait = setting.value(0).toString();
    qlonglong key = firstKey.toLongLong();
    qlonglong distance = 1;
    for (int attempt = 0; attempt <= keysTried; ++attempt) {
        // The last key waits as long as any statement does: what holds it then is no key.
        const bool lastAttempt = attempt == keysTried;
        if (!beginTransaction(db)) {
            *error = lastTransactionError(db);
            return false;
        }
        if (!lastAttempt && !setLocalLockWait(db, QString::number(keyWaitMilliseconds), error)) {
            rollbackTransaction(db);
            return false;
        }
        if (query.exec(insertStatement(QString::number(key)))) {
            if (!setLocalLockWait(db, statementWait, error)) {
                rollbackTransaction(db);
                return false;
            }
            if (commitTransaction(db))
                return true;
            *error = lastTransactionError(db);
            return false;
        }
        *error = query.lastError();
        // The savepoint's rollback also undoes the short wait.
        rollbackTransaction(db);
        if (!isLockWaitEnded(*error))
            return false;
        key += distance;
        distance *= 2;
    }
    return false;
}

const QString givenKeysTable = QStringLiteral("vt_given_keys");

QString largestKeyStatement(const KeyColumn &key, const QString &alsoTaken)
{
    return QStringLiteral("SELECT max(K) FROM (SELECT max(%3) AS K FROM %1%2 UNION ALL SELECT "
                          "max(last_key) FROM %1%4 WHERE table_name = %5%6) M")
        .arg(schemaPrefix, key.table, key.column, givenKeysTable, sqlQuoted(key.table.toLower()),
             alsoTaken.isEmpty() ? QString() : QStringLiteral(" UNION ALL ") + alsoTaken);
}

// Only a key past the one kept already is kept: a table deleted from often keeps few.
bool keepLargestKey(QSqlQuery &query, const KeyColumn &key)
{
    return query.exec(QStringLiteral("INSERT INTO %1%4 (table_name, last_key) SELECT %5, K FROM "
                                     "(SELECT max(%3) AS K FROM %1%2) M WHERE K > (SELECT "
                                     "coalesce(max(last_key), 0) FROM %1%4 WHERE table_name = %5)")
                          .arg(schemaPrefix, key.table, key.column, givenKeysTable,
                               sqlQuoted(key.table.toLower())));
}

bool insertRetryingOnce(const std::function<bool(QSqlError *error)> &insert, QSqlError *error,
                        const QSqlDatabase &db)
{
    return insertRetryingOnce(insert, {}, nullptr, error, db);
}

bool insertRetryingOnce(const std::function<bool(QSqlError *error)> &insert,
                        const std::function<bool(bool *stored, QSqlError *error)> &alreadyStored,
                        bool *storedMeanwhile, QSqlError *error, const QSqlDatabase &db)
{
    if (storedMeanwhile)
        *storedMeanwhile = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A failed statement aborts a PostgreSQL transaction: the savepoint keeps the rest.
        if (!beginTransaction(db)) {
            *error = lastTransactionError(db);
            return false;
        }
        if (insert(error)) {
            if (commitTransaction(db))
                return true;
            *error = lastTransactionError(db);
            return false;
        }
        rollbackTransaction(db);
        if (!isUniqueViolation(*error))
            return false;
        // The violation may be the row itself, stored by the other copy, not only its key.
        if (alreadyStored) {
            bool stored = false;
            if (!alreadyStored(&stored, error))
                return false;
            if (stored) {
                *storedMeanwhile = true;
                return false;
            }
        }
    }
    return false;
}

bool insertWithNewKey(const QString &maxKeyStatement,
                      const std::function<QString(const QString &key)> &insertStatement,
                      QSqlError *error, const QSqlDatabase &db)
{
    return insertWithNewKey(maxKeyStatement, insertStatement, {}, nullptr, error, db);
}

bool insertWithNewKey(const QString &maxKeyStatement,
                      const std::function<QString(const QString &key)> &insertStatement,
                      const std::function<bool(bool *stored, QSqlError *error)> &alreadyStored,
                      bool *storedMeanwhile, QSqlError *error, const QSqlDatabase &db)
{
    return insertRetryingOnce(
        [&](QSqlError *failure) {
            QSqlQuery maxKey(db);
            if (!maxKey.exec(maxKeyStatement)) {
                *failure = maxKey.lastError();
                return false;
            }
            const QString key = maxKey.next() && !maxKey.isNull(0)
                ? QString::number(maxKey.value(0).toLongLong() + 1)
                : QStringLiteral("1");
            maxKey.finish();
            QSqlQueryWithLog query(db);
            return insertUnderFreeKey(query, key, insertStatement, failure, db);
        },
        alreadyStored, storedMeanwhile, error, db);
}

bool writeRowUnderKey(const QString &table, const QString &keyColumn, QString *key,
                      const QString &columns, const QString &values)
{
    if (key->isEmpty()) {
        QString statement;
        QSqlError error;
        if (insertWithNewKey(
                largestKeyStatement({ table, keyColumn }),
                [&](const QString &newKey) {
                    *key = newKey;
                    statement = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES "
                                               "(%4, %5)")
                                    .arg(table, keyColumn, columns, keyOrNull(newKey), values);
                    return statement;
                },
                &error))
            return true;
        newKeyInsertFailureMessage(nullptr, statement, error);
        key->clear();
        return false;
    }
    // The key is spliced into the statement: only a whole number goes in.
    if (!isIntegerKey(*key))
        return false;
    QSqlQueryWithLog query(mainDatabase);
    const bool written = query.exec(QStringLiteral("UPDATE %1 SET (%2) = (%3) WHERE %4 = %5")
                                        .arg(table, columns, values, keyColumn, *key));
    errorMessage(nullptr, query);
    return written;
}
