#ifndef TRANSACTIONS_H
#define TRANSACTIONS_H

#include "QGUIExtender.h"

#include <QSqlError>

#include <functional>

// Transactions that nest on one connection: the outermost level begins, commits or rolls back;
// an inner level is a savepoint. Every result is checked: false means the step failed. A level
// whose commit fails is rolled back and closed, so the caller's data is never half written.
bool beginTransaction(const QSqlDatabase &db = mainDatabase);
bool commitTransaction(const QSqlDatabase &db = mainDatabase);
bool rollbackTransaction(const QSqlDatabase &db = mainDatabase);
int transactionDepth(const QSqlDatabase &db = mainDatabase);
// The error of the last step that failed on the connection.
QSqlError lastTransactionError(const QSqlDatabase &db = mainDatabase);
// Reports the failed step ("BEGIN", "COMMIT") like a failed statement, owned by parent.
void transactionErrorMessage(QWidget *parent, const QString &step,
                             const QSqlDatabase &db = mainDatabase);
// Runs steps inside one transaction level: committed when they return true, rolled back
// otherwise. A BEGIN or COMMIT that fails is reported, owned by parent. True once committed.
bool runTransaction(QWidget *parent, const std::function<bool()> &steps,
                    const QSqlDatabase &db = mainDatabase);

#endif // TRANSACTIONS_H
