#include "transactions.h"

#include <QHash>

namespace {

struct TransactionState
{
    int depth = 0;
    QSqlError error;
};

QHash<QString, TransactionState> &states()
{
    static QHash<QString, TransactionState> connections;
    return connections;
}

QString savepointName(int level)
{
    return QStringLiteral("vt_level_%1").arg(level);
}

// Runs one savepoint statement; a failure is kept as the connection's last error.
bool execSavepoint(const QSqlDatabase &db, const QString &statement)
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
        ok = execSavepoint(db, QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint)
            && execSavepoint(db, QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
    }
    --state.depth;
    return ok;
}

} // namespace

bool beginTransaction(const QSqlDatabase &db)
{
    TransactionState &state = states()[db.connectionName()];
    if (state.depth == 0) {
        QSqlDatabase connection = db;
        if (!connection.transaction()) {
            state.error = connection.lastError();
            return false;
        }
    } else if (!execSavepoint(db, QStringLiteral("SAVEPOINT ") + savepointName(state.depth + 1))) {
        return false;
    }
    ++state.depth;
    return true;
}

bool commitTransaction(const QSqlDatabase &db)
{
    TransactionState &state = states()[db.connectionName()];
    if (state.depth == 0)
        return false;
    QSqlDatabase connection = db;
    bool ok;
    if (state.depth == 1) {
        ok = connection.commit();
        if (!ok)
            state.error = connection.lastError();
    } else {
        ok = execSavepoint(db, QStringLiteral("RELEASE SAVEPOINT ") + savepointName(state.depth));
    }
    if (ok) {
        --state.depth;
        return true;
    }
    const QSqlError commitError = state.error;
    rollbackLevel(connection, state);
    state.error = commitError;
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
