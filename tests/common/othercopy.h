#ifndef OTHERCOPY_H
#define OTHERCOPY_H

#include "voteentry.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

// What another copy of the program, or another program, does to the main database meanwhile.
// The parts that depend on the kind of database are kept here, one function each.
namespace OtherCopy {

// A second connection to the database the main connection has open (a database file: an
// in-memory database has no second connection).
QSqlDatabase open(const QString &connectionName);
// The main connection is closed and opened again with a lock wait of its own.
bool setMainLockWait(int milliseconds);
// The connection takes the database for writing, as another program saving at length does, and
// keeps it until release.
bool holdForWriting(QSqlDatabase db);
// The same, and readers wait as well: every read of the main connection fails after its wait.
bool holdAgainstReading(QSqlDatabase db);
bool release(QSqlDatabase db);
// From now on the n-th INSERT into the table and every one after it fails on the main database,
// as a save stops that is killed or that meets a full disk between its statements.
bool failInsertsFrom(const QString &table, int n);
// From now on every UPDATE of the table fails on the main database.
bool failUpdatesOf(const QString &table);
// The main database is lost in the middle of a piece of work, at its first read of the table
// through a prepared statement whose condition is `keyColumn = ?`: a server ends the connection
// there, as a restart does, and lets the connections opened after it be; a database file fails
// that read and every such read after it as a file held against reading does, until
// keepReads.
bool loseAtPreparedReadsOf(const QString &table, const QString &keyColumn);
// The same at the first read of the table by a plain statement that holds statementPart. Other
// reads and every write reach the table's rows, updates and deletions by their key, keyColumn.
bool loseAtReadsOf(const QString &table, const QString &keyColumn, const QString &statementPart);
void keepReads();
// Two copies pressing Ok at the same instant: other runs in a thread of its own on a second
// connection (opened there) while mine runs on this thread; both wait at a barrier until the
// other is ready, then start together. Returns once both are done.
void atTheSameInstant(const std::function<void(QSqlDatabase db)> &other,
                      const std::function<void()> &mine);
// The same, mine starting a moment after other: inside the transaction other keeps open.
void aMomentLater(const std::function<void(QSqlDatabase db)> &other,
                  const std::function<void()> &mine);

// A row a copy of the program takes for writing before it writes, as its saves do.
struct LockedRow
{
    QString table;
    QString keyColumn;
    QString key;
};

// Another copy, or another program, writes one statement and keeps its transaction open a
// while; this copy's save starts meanwhile. A copy of this program takes the locked row first
// when one is given. False when the other's write failed.
bool writtenWhileSaving(const QString &statement, const std::function<void()> &save,
                        const LockedRow &locked = {});

// Another copy stores votes as the voting tab does and keeps its transaction open a while.
VoteEntry::StoreResult votesStoredAtLength(QSqlDatabase db,
                                           const QList<VoteEntry::Change> &changes);

} // namespace OtherCopy

#endif // OTHERCOPY_H
