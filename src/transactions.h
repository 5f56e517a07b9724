#ifndef TRANSACTIONS_H
#define TRANSACTIONS_H

#include "QGUIExtender.h"

// Transactions that nest on one connection: the outermost level begins, commits or rolls back;
// an inner level is a savepoint. Every result is checked: false means the step failed.
bool beginTransaction(const QSqlDatabase &db = mainDatabase);
bool commitTransaction(const QSqlDatabase &db = mainDatabase);
bool rollbackTransaction(const QSqlDatabase &db = mainDatabase);
int transactionDepth(const QSqlDatabase &db = mainDatabase);

#endif // TRANSACTIONS_H
