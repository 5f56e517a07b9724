#ifndef TRANSACTIONS_H
#define TRANSACTIONS_H

#include "QGUIExtender.h"
#include "qsqlquerywithlog.h"

#include <QSqlError>

#include <functional>

// Transactions that nest on one connection: the outermost level begins, commits or rolls back;
// an inner level is a savepoint. Every transaction of the program writes: on SQLite the outermost
// level takes the write lock at its BEGIN (BEGIN IMMEDIATE), so that a key read inside cannot be
// taken by another copy of the program before the row is stored. Every result is checked: false
// means the step failed. A level whose commit fails is rolled back and closed, so the caller's data
// is never half written. A commit whose answer a lost server connection kept may have taken
// effect: the user is told that it is unknown, and the level counts as committed, so that the
// caller shows what is stored, read anew, instead of taking the change for one not made.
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

// The same without any report: a failed BEGIN or COMMIT is written to *error, as the steps
// write theirs.
bool runTransaction(const std::function<bool()> &steps, QSqlError *error,
                    const QSqlDatabase &db = mainDatabase);
// The error says a unique key or constraint was violated: another copy stored the same key.
bool isUniqueViolation(const QSqlError &error);
// Runs an insert that takes a new key itself inside a savepoint of the running transaction; when
// another copy stored the same key meanwhile (a unique violation) it runs once more, taking a
// fresh key. False with *error when it fails.
bool insertRetryingOnce(const std::function<bool(QSqlError *error)> &insert, QSqlError *error,
                        const QSqlDatabase &db = mainDatabase);
// The same where another copy may have stored the row itself, which a unique index over what the
// row means refuses: before the second attempt alreadyStored() looks, inside the transaction,
// whether it is there now. When it is, nothing is inserted: false with *storedMeanwhile set.
// alreadyStored returns false with *error when it cannot tell.
bool insertRetryingOnce(const std::function<bool(QSqlError *error)> &insert,
                        const std::function<bool(bool *stored, QSqlError *error)> &alreadyStored,
                        bool *storedMeanwhile, QSqlError *error,
                        const QSqlDatabase &db = mainDatabase);
// Takes the row for this transaction's writes: another copy's transaction that takes it as well
// waits until this one ends, and then sees what this one wrote. On SQLite the write lock taken
// at BEGIN already keeps every other copy out. key is checked to be a whole number.
bool lockRowForWriting(const QString &table, const QString &keyColumn, const QString &key,
                       QSqlError *error, const QSqlDatabase &db = mainDatabase);
// The same, telling in *found whether the row is there to take: another copy may have deleted
// it, and a write that belongs to it must then not be made.
bool lockRowForWriting(const QString &table, const QString &keyColumn, const QString &key,
                       bool *found, QSqlError *error, const QSqlDatabase &db = mainDatabase);
// The same for a transaction that needs the row unchanged but leaves it alone: such transactions
// run side by side, and each waits for one that takes the row for writing.
bool lockRowForSharing(const QString &table, const QString &keyColumn, const QString &key,
                       QSqlError *error, const QSqlDatabase &db = mainDatabase);
// Takes the table for this transaction's inserts: another copy's transaction that writes it waits
// until this one ends, so that a check for a row before its insert sees every committed row.
// Readers are not held. On SQLite the write lock taken at BEGIN already does so.
bool lockTableForInserts(const QString &table, QSqlError *error,
                         const QSqlDatabase &db = mainDatabase);
// A table's key column, as SQL names them, without the schema: the program gives a new row the
// largest key plus one.
struct KeyColumn
{
    QString table;
    QString column;
};
// The table of the largest keys tables held when rows were deleted from them.
extern const QString givenKeysTable;
// The statement of the largest key the column holds or held when rows were deleted from it, and
// of the keys alsoTaken selects, a statement of one value, when given: the new key lies past it,
// so that a save of a row another copy deleted, made by the key it was loaded under, never lands
// on a row stored after the deletion.
QString largestKeyStatement(const KeyColumn &key, const QString &alsoTaken = QString());
// Keeps the largest key the column holds, in the transaction that deletes rows of it next; runs
// on query, which holds its failure.
bool keepLargestKey(QSqlQuery &query, const KeyColumn &key);
// Runs the insert of a row under a new key, firstKey first. On a server the largest committed
// key plus one may belong to another copy's insert not committed yet, and waiting on it would
// hold this copy as long as the other's transaction lasts: there the insert waits a moment only
// and, still held, tries a key further on, each time twice as far; the last try waits as long as
// any statement. The insert runs on query, which holds its last failure; a key that is no whole
// number is tried alone.
bool insertUnderFreeKey(QSqlQueryWithLog &query, const QString &firstKey,
                        const std::function<QString(const QString &key)> &insertStatement,
                        QSqlError *error, const QSqlDatabase &db = mainDatabase);
// Inserts one row under a new key, the value of maxKeyStatement (largestKeyStatement) plus one
// ("1" for none), retried as above.
bool insertWithNewKey(const QString &maxKeyStatement,
                      const std::function<QString(const QString &key)> &insertStatement,
                      QSqlError *error, const QSqlDatabase &db = mainDatabase);
// The same with the look for the row stored meanwhile, as insertRetryingOnce has it.
bool insertWithNewKey(const QString &maxKeyStatement,
                      const std::function<QString(const QString &key)> &insertStatement,
                      const std::function<bool(bool *stored, QSqlError *error)> &alreadyStored,
                      bool *storedMeanwhile, QSqlError *error,
                      const QSqlDatabase &db = mainDatabase);
// Writes one row of table given its columns and their values, each ready for SQL: the update of
// the row under *key or, when *key is empty, the insert under a new key, as above, which *key
// then holds. A failure is reported; a failed insert leaves *key empty, so that the next save
// does not update a row that was never written.
bool writeRowUnderKey(const QString &table, const QString &keyColumn, QString *key,
                      const QString &columns, const QString &values);

#endif // TRANSACTIONS_H
