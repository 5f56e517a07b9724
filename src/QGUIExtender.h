#ifndef QGUIEXTENDER_H
#define QGUIEXTENDER_H

#include <QList>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

class QWidget;

extern QSqlDatabase mainDatabase;
extern QSqlDatabase fiasDatabase;

// Values as SQL literals. quotedOrNull quotes as it is (callers that double quotes themselves
// rely on that); sqlQuoted doubles the quotes of raw text first.
QString quotedOrNull(const QString &text);
QString sqlQuoted(const QString &text);
// Raw text for a literal the caller quotes itself: its quotes doubled. Nothing is cut: a
// field keeps within its column while it is typed in (keepWithinLength, maxLength).
QString sqlDoubledQuotes(const QString &text);
// A key spliced into SQL must be a whole number.
bool isIntegerKey(const QString &text);
// A key for SQL: the whole number itself, or NULL for anything else (an empty key included).
QString keyOrNull(const QString &text);

QString variantText(const QVariant &value);
QString emptyIfZero(const QString &text);
QString zeroIfEmpty(const QString &text, int decimals);

void setCurrentDatabase(const QString &connectionName);
QString currentConnectionName();
int queryRowCount(QSqlQuery &query, const QSqlDatabase &db);
QString nextKey(const QString &statement);
QVariant selectValue(const QString &statement);
QString selectText(const QString &statement);
// selectText for a read whose failure must not pass for an empty result: false, after the same
// report, when the statement failed.
bool readText(const QString &statement, QString *text);
bool execSql(const QString &statement);
QString adjustmentValue(const QString &key, const QString &schema);
void dropTempRelations(const QString &schema);
void dropTempRelation(const QString &name, const QString &schema);

// What a statement failed with: the query's error or, for a statement that a server connection
// ended by the server refused without a word (the driver says nothing once it closed it), an
// error of the lost connection. No error for a statement that ran.
QSqlError queryFailure(const QSqlQuery &query);

// The database-error report: three debug lines and a non-modal error window; nothing when the
// query holds no failure. A lost connection (of the main database or the address register) or a
// lock wait told since the user's last key or mouse press, or since a statement last ran on the
// main connection, goes to the debug output only: one press, one message.
void errorMessage(QWidget *parent, const QSqlQuery &query);
// The same report in a critical box "Ошибка", as the document loaders give it; false, and
// nothing shown, when the query holds no failure.
bool databaseFailureBox(QWidget *parent, const QSqlQuery &query);
// The same report for a statement whose error is not held by a query (BEGIN, COMMIT).
void errorMessage(QWidget *parent, const QString &statement, const QSqlError &error);
// The report of an insert under a new key that failed: a key that another copy took even on the
// retry is said in words, any other failure as above.
void newKeyInsertFailureMessage(QWidget *parent, const QString &statement, const QSqlError &error);
// The failure is a lock wait that ended: another copy of the program kept the rows or the
// database longer than a statement waits.
bool isLockWaitEnded(const QSqlError &error);
// The server connection no longer answers (the server was restarted or stopped).
bool connectionLost(const QSqlDatabase &db);
// A server connection that no longer answers is opened again; true when it answers now (and for
// a connection that never lost the server). Never inside a transaction, which a new connection
// would not continue.
bool restoreConnection(QSqlDatabase db);
// The connection for a statement: one that an earlier failure left closed, the server being
// away then, is opened again first, so the first statement after the server is back runs.
QSqlDatabase liveDatabase(const QSqlDatabase &db = mainDatabase);
// How often restoreConnection opened the named connection anew: what was prepared on it before
// is gone.
qint64 connectionOpenings(const QString &connectionName);
// A failure in the words the user can act on: a lock wait that ended, or a connection lost to
// the server, which is opened again here with every other connection the server ended, when no
// transaction is left to end (the words say whether they were); empty for any other failure.
QString databaseFailureAdvice(const QSqlError &error);
// The advice when there is one, else the database's own text.
QString databaseFailureText(const QSqlError &error);
// The advice when there is one, else the caller's own words.
QString databaseFailureText(const QSqlError &error, const QString &otherwise);
// The debug half of the report alone; false when the query holds no error.
bool debugSqlError(const QSqlQuery &query);
bool debugSqlError(const QString &statement, const QSqlError &error);

// Notices every failed statement reported while it lives: what was read meanwhile has gaps
// that must not pass for data, nor be saved or printed as such.
class SqlFailureWatch
{
public:
    SqlFailureWatch();
    bool failed() const;

private:
    const quint64 m_reportedBefore;
};

// While one lives, the user is told of the first failed statement alone: the work it spoils is
// refused as a whole, and the failures after it (the same loss, met again) go to the debug
// output only.
class SqlFailureToldOnce
{
public:
    SqlFailureToldOnce();
    ~SqlFailureToldOnce();

    SqlFailureToldOnce(const SqlFailureToldOnce &) = delete;
    SqlFailureToldOnce &operator=(const SqlFailureToldOnce &) = delete;
};

// What the transactions of the main connection did, for the words of a failure: a change
// committed makes a lost server or busy database that a read meets after it, outside a
// transaction, until the user's next key or mouse press in any window open at the commit (one in
// a window opened after it, the committing press's message, excepted) or the next transaction, a
// change stored but not shown, which the user must not make again. A failed write keeps the words
// of a refusal.
void noteTransactionBegun(const QSqlDatabase &db);
void noteChangeCommitted(const QSqlDatabase &db);
// While one lives, what the transactions commit is the program's own bookkeeping (the numbers a
// print keeps), no change the user made: a read failing after it keeps the words of a refusal,
// and the change the user committed before, if any, still counts.
class SqlBookkeepingWrites
{
public:
    SqlBookkeepingWrites();
    ~SqlBookkeepingWrites();

    SqlBookkeepingWrites(const SqlBookkeepingWrites &) = delete;
    SqlBookkeepingWrites &operator=(const SqlBookkeepingWrites &) = delete;

private:
    bool m_userChangeCommitted;
    QList<QPointer<QWidget>> m_windowsAtCommit;
};
// The report of a commit whose answer a lost connection kept: the change may be stored or not,
// and the user is told to look before doing it again.
void commitAnswerLostMessage(const QSqlError &error);

// SQL fragments for the expressions whose spelling depends on the database: SQLite's, or
// PostgreSQL's when the main connection is a server one.
// The form of the main connection's dialect: the PostgreSQL form on a QPSQL connection.
QString sqlDialectForm(const QString &sqliteForm, const QString &postgresForm);
QString sqlSubstr(const QString &expression, const QString &length);
QString sqlTimeText(const QString &expression);
QString sqlDateText(const QString &expression);
QString sqlPadLeft(const QString &expression, int width, QChar pad);
QString sqlInstr(const QString &text, const QString &part);
QString sqlDatePart(const QString &expression, const QString &part);
QString sqlCastReal(const QString &expression);
// A real expression rounded to some decimals as SQLite writes a real: "0.5", "60.0", "0.3333".
QString sqlRoundedText(const QString &expression, int decimals);
// A stored NUMERIC column as SQLite gives it back as text: "45.5", "60", no trailing zeros.
QString sqlNumericText(const QString &expression);
// The join that splits house numbers into number and suffix; follows JOIN, houses aliased H.
QString sqlHouseSortJoin();
// Sort key of a house: street, then number, suffix, building and structure right-aligned.
QString sqlHouseSortKey();

// Unicode-aware lower() and upper() on an open SQLite connection, so that case-insensitive
// searches find Cyrillic text; false when the connection is not an open SQLite one.
bool registerUnicodeFunctions(const QSqlDatabase &db);

#endif // QGUIEXTENDER_H
