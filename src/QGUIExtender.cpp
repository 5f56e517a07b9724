#include "QGUIExtender.h"

#include "decimaltext.h"
#include "globals.h"
#include "qerrdialog.h"
#include "transactions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QEvent>
#include <QHash>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>

#include <sqlite3.h>

#include <optional>

QSqlDatabase mainDatabase;
QSqlDatabase fiasDatabase;

QString quotedOrNull(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("NULL");
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString sqlQuoted(const QString &text)
{
    return quotedOrNull(sqlDoubledQuotes(text));
}

QString sqlDoubledQuotes(const QString &text)
{
    return QString(text).replace(QLatin1Char('\''), QLatin1String("''"));
}

bool isIntegerKey(const QString &text)
{
    const int start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (text.size() <= start)
        return false;
    for (int i = start; i < text.size(); ++i) {
        const ushort c = text.at(i).unicode();
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

namespace {

// Fifteen significant digits (what a double holds exactly, without the binary noise) written
// out in full: the decimal arithmetic would read the sign of an exponent as a minus.
QString plainDecimalText(double value)
{
    if (!qIsFinite(value))
        return QString::number(value);
    constexpr int significantDigits = 15;
    const QString scientific = QString::number(qAbs(value), 'e', significantDigits - 1);
    const int exponentAt = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(exponentAt).remove(QLatin1Char('.'));
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    if (digits == QLatin1String("0"))
        return digits;
    const int integerDigits = scientific.mid(exponentAt + 1).toInt() + 1;
    QString text;
    if (integerDigits <= 0)
        text = QStringLiteral("0.") + QString(-integerDigits, QLatin1Char('0')) + digits;
    else if (integerDigits >= digits.size())
        text = digits + QString(integerDigits - digits.size(), QLatin1Char('0'));
    else
        text = digits.left(integerDigits) + QLatin1Char('.') + digits.mid(integerDigits);
    return value < 0 ? QLatin1Char('-') + text : text;
}

} // namespace

QString keyOrNull(const QString &text)
{
    return isIntegerKey(text) ? text : QStringLiteral("NULL");
}

QString variantText(const QVariant &value)
{
    switch (int(value.type())) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::Double:
    case QMetaType::Float:
        if (value.isNull())
            return QString();
        return plainDecimalText(value.toDouble());
    default:
        return value.isNull() ? QString() : value.toString();
    }
}

QString emptyIfZero(const QString &text)
{
    return decimalIsNonZero(text) ? text : QString();
}

QString zeroIfEmpty(const QString &text, int decimals)
{
    return text.isEmpty() ? decimalRound(QStringLiteral("0"), decimals) : text;
}

void setCurrentDatabase(const QString &connectionName)
{
    mainDatabase = QSqlDatabase::database(
        connectionName.isEmpty() ? QStringLiteral("defaultConnection") : connectionName, true);
}

QString currentConnectionName()
{
    return mainDatabase.connectionName();
}

int queryRowCount(QSqlQuery &query, const QSqlDatabase &db)
{
    if (db.driverName() != QLatin1String("QSQLITE"))
        return query.size();
    int count = 0;
    while (query.next())
        ++count;
    query.seek(-1);
    return count;
}

QString nextKey(const QString &statement)
{
    QSqlQuery query(liveDatabase());
    if (!query.exec(statement)) {
        errorMessage(nullptr, query);
        return QString();
    }
    if (!query.next())
        return QStringLiteral("1");
    return QString::number(query.value(0).toInt() + 1);
}

QVariant selectValue(const QString &statement)
{
    QVariant result;
    if (statement.isEmpty())
        return result;
    QSqlQuery query(liveDatabase());
    if (query.exec(statement) && query.next())
        result = query.value(0);
    errorMessage(nullptr, query);
    return result;
}

QString selectText(const QString &statement)
{
    return variantText(selectValue(statement));
}

bool readText(const QString &statement, QString *text)
{
    QSqlQuery query(liveDatabase());
    if (!query.exec(statement)) {
        errorMessage(nullptr, query);
        return false;
    }
    *text = query.next() ? variantText(query.value(0)) : QString();
    return true;
}

bool execSql(const QString &statement)
{
    if (statement.isEmpty())
        return true;
    QSqlQuery query(liveDatabase());
    const bool ok = query.exec(statement);
    errorMessage(nullptr, query);
    return ok;
}

namespace {

QString schemaQualifier(const QString &schema)
{
    return schema.isEmpty() ? QString() : schema + QLatin1Char('.');
}

// kind is "VIEW" or "TABLE"; the name is quoted as an identifier.
QString dropStatement(const QString &kind, const QString &name, const QString &schema)
{
    return QStringLiteral("DROP %1 %2%3 CASCADE")
        .arg(kind, schemaQualifier(schema),
             mainDatabase.driver()->escapeIdentifier(name, QSqlDriver::TableName));
}

} // namespace

QString adjustmentValue(const QString &key, const QString &schema)
{
    QString result;
    if (!isIntegerKey(key))
        return result;
    QSqlQuery query(liveDatabase());
    QString reference;
    if (query.exec(QStringLiteral("SELECT Adjustment_Value, Adjustment_Reference FROM "
                                  "%1Adjustment WHERE Adjustment_Key = %2")
                       .arg(schemaQualifier(schema), key))
        && query.next()) {
        result = variantText(query.value(0));
        reference = query.value(1).toString();
    }
    if (!result.isEmpty() && !reference.isEmpty()) {
        // The reference names a column to show, a key column and a table: "show;key;table".
        const QStringList items = reference.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (items.size() == 3
            && query.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                              .arg(items.at(0), items.at(2), items.at(1), sqlQuoted(result)))
            && query.next())
            result = query.value(0).toString();
    }
    errorMessage(nullptr, query);
    return result;
}

void dropTempRelations(const QString &schema)
{
    QSqlQuery query(liveDatabase());
    QList<QPair<QString, QString>> relations;
    if (query.exec(QStringLiteral(
            "SELECT Relname, Relkind FROM PG_Class WHERE Relkind IN ('v', 'r') AND (Relname "
            "LIKE 'view%' OR Relname LIKE 'table%') AND Relacl IS NULL"))) {
        while (query.next()) {
            const QString kind = query.value(1).toString() == QLatin1String("v")
                ? QStringLiteral("VIEW")
                : QStringLiteral("TABLE");
            relations.append({ kind, query.value(0).toString() });
        }
    }
    for (const auto &relation : qAsConst(relations))
        query.exec(dropStatement(relation.first, relation.second, schema));
    errorMessage(nullptr, query);
}

void dropTempRelation(const QString &name, const QString &schema)
{
    // Only a plain identifier is taken: letters, digits and underscores.
    for (const QChar c : name) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return;
    }
    QString kind;
    if (name.contains(QLatin1String("view")))
        kind = QStringLiteral("VIEW");
    else if (name.contains(QLatin1String("table")))
        kind = QStringLiteral("TABLE");
    QSqlQuery query(liveDatabase());
    if (!kind.isEmpty())
        query.exec(dropStatement(kind, name, schema));
    errorMessage(nullptr, query);
}

namespace {

quint64 &reportedFailures()
{
    static thread_local quint64 count = 0;
    return count;
}

struct ToldOnceScopes
{
    int open = 0;
    bool told = false;
};

ToldOnceScopes &toldOnceScopes()
{
    static thread_local ToldOnceScopes scopes;
    return scopes;
}

// What the user can do about a failure decides whether it is the same as one told before.
enum class FailureKind { Other = 0, LockWait = 1, ConnectionLost = 2 };

FailureKind failureKind(const QSqlError &error, const QSqlDatabase &db = mainDatabase)
{
    if (isLockWaitEnded(error))
        return FailureKind::LockWait;
    if (connectionLost(db))
        return FailureKind::ConnectionLost;
    return FailureKind::Other;
}

// The program's connection a query ran on: the address register's or the main one.
QSqlDatabase connectionOf(const QSqlQuery &query)
{
    if (fiasDatabase.isValid() && query.driver() == fiasDatabase.driver())
        return fiasDatabase;
    return mainDatabase;
}

// The kinds of failure told since the user last pressed a key or a mouse button, closed the
// message, or since a statement last ran: every read of one press meets the same loss, and one
// message says it.
int &kindsTold()
{
    static thread_local int kinds = 0;
    return kinds;
}

// A change stored but not shown was told since the user last pressed a key or a mouse button, or
// closed the message: every read that fails after it fails to show the same change.
bool &storedChangeTold()
{
    static thread_local bool told = false;
    return told;
}

// A change was committed on the main connection since the user's last press and since its last
// transaction began: a read that fails now fails to show a stored change.
bool &changeCommitted()
{
    static thread_local bool committed = false;
    return committed;
}

// The windows open as the change was committed: a press in any of them, the window that
// committed or one it was opened from, or with no modal window open, is the user's next; only a
// modal window opened since (the message the committing press shows) is answered within the
// press that committed.
QList<QPointer<QWidget>> &windowsAtCommit()
{
    static thread_local QList<QPointer<QWidget>> windows;
    return windows;
}

bool openAtCommit(const QWidget *window)
{
    for (const QPointer<QWidget> &open : qAsConst(windowsAtCommit())) {
        if (open == window)
            return true;
    }
    return false;
}

// A statement ran on the main connection: the server answers again. The address register's file
// answers beside a main database another copy holds, and proves nothing of it.
void forgetToldOnAnswer(const QSqlDatabase &db)
{
    if (db.driver() == mainDatabase.driver())
        kindsTold() = 0;
}

class UserInputWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
            kindsTold() = 0;
            storedChangeTold() = false;
            // The press reaches the window first, then its widget: the widget tells which.
            const auto *widget = qobject_cast<const QWidget *>(watched);
            if (widget && (!QApplication::activeModalWidget() || openAtCommit(widget->window())))
                changeCommitted() = false;
        }
        return QObject::eventFilter(watched, event);
    }
};

void watchUserInput()
{
    static QPointer<UserInputWatch> watch;
    if (!watch && QCoreApplication::instance()) {
        watch = new UserInputWatch(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watch);
    }
}

// Whether a failure is shown to the user: not after the first inside a SqlFailureToldOnce, nor
// when the same loss or wait, or a stored change not shown, was told since the user's last press.
bool failureShown(FailureKind kind, bool changeStored)
{
    ToldOnceScopes &scopes = toldOnceScopes();
    if (scopes.open > 0 && scopes.told)
        return false;
    if (kind != FailureKind::Other && (kindsTold() & int(kind)) != 0)
        return false;
    if (changeStored && storedChangeTold())
        return false;
    if (scopes.open > 0)
        scopes.told = true;
    if (kind != FailureKind::Other) {
        kindsTold() |= int(kind);
        storedChangeTold() = storedChangeTold() || changeStored;
        watchUserInput();
    }
    return true;
}

} // namespace

SqlFailureToldOnce::SqlFailureToldOnce()
{
    if (toldOnceScopes().open++ == 0)
        toldOnceScopes().told = false;
}

SqlFailureToldOnce::~SqlFailureToldOnce()
{
    --toldOnceScopes().open;
}

namespace {

bool isMainConnection(const QSqlDatabase &db)
{
    return db.driver() == mainDatabase.driver();
}

// The failed statement only read what a change committed before it shows.
bool showsStoredChange(const QString &statement)
{
    return changeCommitted() && transactionDepth(mainDatabase) == 0
        && statement.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

} // namespace

void noteTransactionBegun(const QSqlDatabase &db)
{
    if (isMainConnection(db))
        changeCommitted() = false;
}

void noteChangeCommitted(const QSqlDatabase &db)
{
    if (!isMainConnection(db))
        return;
    changeCommitted() = true;
    QList<QPointer<QWidget>> &windows = windowsAtCommit();
    windows.clear();
    for (QWidget *window : QApplication::topLevelWidgets())
        windows << window;
    watchUserInput();
}

SqlBookkeepingWrites::SqlBookkeepingWrites()
    : m_userChangeCommitted(changeCommitted())
    , m_windowsAtCommit(windowsAtCommit())
{ }

SqlBookkeepingWrites::~SqlBookkeepingWrites()
{
    changeCommitted() = m_userChangeCommitted;
    windowsAtCommit() = m_windowsAtCommit;
}

SqlFailureWatch::SqlFailureWatch()
    : m_reportedBefore(reportedFailures())
{ }

bool SqlFailureWatch::failed() const
{
    return reportedFailures() != m_reportedBefore;
}

bool debugSqlError(const QString &statement, const QSqlError &error)
{
    if (!error.isValid())
        return false;
    ++reportedFailures();
    qDebug().noquote() << QLatin1Char('"') + statement + QLatin1Char('"');
    qDebug().noquote() << QLatin1Char('"') + error.text() + QLatin1Char('"');
    qDebug();
    return true;
}

bool debugSqlError(const QSqlQuery &query)
{
    return debugSqlError(query.lastQuery(), queryFailure(query));
}

bool isLockWaitEnded(const QSqlError &error)
{
    // PostgreSQL's lock_not_available; SQLite's busy and locked.
    static const QStringList codes { QStringLiteral("55P03"), QStringLiteral("5"),
                                     QStringLiteral("6") };
    return codes.contains(error.nativeErrorCode());
}

namespace {

// The connections closed to be opened again that did not open: the server is still away.
QSet<QString> &connectionsAway()
{
    static thread_local QSet<QString> names;
    return names;
}

QHash<QString, qint64> &openings()
{
    static thread_local QHash<QString, qint64> counts;
    return counts;
}

} // namespace

bool connectionLost(const QSqlDatabase &db)
{
    if (db.driverName() != QLatin1String("QPSQL"))
        return false;
    if (!db.isOpen()) {
        // The driver marks closed a connection the server ended, keeping its client handle;
        // a connection closed on purpose has none.
        const QVariant handle = db.driver()->handle();
        const bool ended = handle.isValid() && qstrcmp(handle.typeName(), "PGconn*") == 0
            && *static_cast<void *const *>(handle.constData()) != nullptr;
        return ended || connectionsAway().contains(db.connectionName());
    }
    QSqlQuery probe(db);
    // A transaction that a failed statement aborted refuses the probe as well, on a sound
    // connection (in_failed_sql_transaction).
    return !probe.exec(QStringLiteral("SELECT 1"))
        && probe.lastError().nativeErrorCode() != QLatin1String("25P02");
}

bool restoreConnection(QSqlDatabase db)
{
    if (!connectionLost(db))
        return true;
    if (transactionDepth(db) > 0)
        return false;
    db.close();
    connectionsAway().insert(db.connectionName());
    ++openings()[db.connectionName()];
    if (!db.open())
        return false;
    connectionsAway().remove(db.connectionName());
    if (connectionLost(db))
        return false;
    kindsTold() = 0;
    return true;
}

QSqlDatabase liveDatabase(const QSqlDatabase &db)
{
    if (!db.isOpen() && connectionLost(db))
        restoreConnection(db);
    return db;
}

qint64 connectionOpenings(const QString &connectionName)
{
    return openings().value(connectionName);
}

namespace {

// What the failure did to the user's change: kept it from being made, only from being shown
// once committed (the user who repeated the action would make the change twice), or left unknown
// whether it was made (the answer to its commit was lost).
enum class ChangeState { NotMade, Stored, Unknown };

QString failureAdvice(FailureKind kind, ChangeState change = ChangeState::NotMade)
{
    if (kind == FailureKind::LockWait) {
        if (change == ChangeState::Stored)
            return QObject::tr("База данных занята другой копией программы, которая сейчас "
                               "сохраняет свои данные. Изменения сохранены, но показать их не "
                               "удалось: повторять действие не нужно.");
        return QObject::tr("База данных занята другой копией программы, которая сейчас сохраняет "
                           "свои данные. Действие не выполнено: повторите его немного позже.");
    }
    if (kind != FailureKind::ConnectionLost)
        return QString();
    QString lost;
    switch (change) {
    case ChangeState::NotMade:
        lost = QObject::tr("Соединение с сервером потеряно, действие не выполнено.");
        break;
    case ChangeState::Stored:
        lost = QObject::tr("Соединение с сервером потеряно. Изменения сохранены, но показать их "
                           "не удалось: повторять действие не нужно.");
        break;
    case ChangeState::Unknown:
        lost = QObject::tr("Соединение с сервером потеряно в момент сохранения, поэтому "
                           "неизвестно, сохранены ли изменения: проверьте, прежде чем повторять "
                           "действие.");
        break;
    }
    if (transactionDepth(mainDatabase) > 0)
        return lost + QLatin1Char(' ') + QObject::tr("Повторите действие.");
    // Every connection the server ended: the rest of the press reads on, the loss once said.
    bool restored = true;
    for (const QSqlDatabase &db : { mainDatabase, fiasDatabase })
        restored = (!db.isValid() || restoreConnection(db)) && restored;
    if (change != ChangeState::NotMade)
        return lost + QLatin1Char(' ')
            + (restored ? QObject::tr("Соединение восстановлено.")
                        : QObject::tr("Сервер недоступен: если он не заработает, перезапустите "
                                      "программу."));
    if (restored)
        return lost + QLatin1Char(' ')
            + QObject::tr("Соединение восстановлено: повторите действие.");
    return lost + QLatin1Char(' ')
        + QObject::tr("Сервер недоступен: повторите действие, когда он снова заработает, или "
                      "перезапустите программу.");
}

// The change a failure of the statement concerns: a read that shows a committed change failed
// to show it alone.
ChangeState changeOf(FailureKind kind, const QString &statement)
{
    return kind != FailureKind::Other && showsStoredChange(statement) ? ChangeState::Stored
                                                                      : ChangeState::NotMade;
}

// The report's debug half always; its window only when the failure is one to show.
void reportFailure(QWidget *parent, const QString &statement, const QSqlError &error,
                   const QString &otherAdvice = QString(), const QSqlDatabase &db = mainDatabase,
                   std::optional<ChangeState> change = std::nullopt)
{
    if (!debugSqlError(statement, error)) {
        forgetToldOnAnswer(db);
        return;
    }
    const FailureKind kind = failureKind(error, db);
    const ChangeState changed = change.value_or(changeOf(kind, statement));
    if (!failureShown(kind, changed == ChangeState::Stored))
        return;
    const QString advice = otherAdvice.isEmpty() || kind != FailureKind::Other
        ? failureAdvice(kind, changed)
        : otherAdvice;
    auto *dialog = new QErrDialog(parent, error.text(), advice);
    if (kind != FailureKind::Other) {
        // Its window closed (by the title bar's button, too), the loss is told again.
        const auto forget = [] {
            kindsTold() = 0;
            storedChangeTold() = false;
        };
        QObject::connect(dialog, &QDialog::finished, forget);
        QObject::connect(dialog, &QObject::destroyed, forget);
    }
    dialog->show();
}

} // namespace

QString databaseFailureAdvice(const QSqlError &error)
{
    return failureAdvice(failureKind(error));
}

QString databaseFailureText(const QSqlError &error)
{
    return databaseFailureText(error, error.text());
}

QString databaseFailureText(const QSqlError &error, const QString &otherwise)
{
    const QString advice = databaseFailureAdvice(error);
    return advice.isEmpty() ? otherwise : advice;
}

void errorMessage(QWidget *parent, const QString &statement, const QSqlError &error)
{
    reportFailure(parent, statement, error);
}

void commitAnswerLostMessage(const QSqlError &error)
{
    reportFailure(nullptr, QStringLiteral("COMMIT"), error, QString(), mainDatabase,
                  ChangeState::Unknown);
}

void newKeyInsertFailureMessage(QWidget *parent, const QString &statement, const QSqlError &error)
{
    reportFailure(parent, statement, error,
                  isUniqueViolation(error)
                      ? QObject::tr("Другая копия программы в это же время сохраняла свои "
                                    "записи под теми же номерами. Информация не сохранена: "
                                    "сохраните её ещё раз.")
                      : QString());
}

QSqlError queryFailure(const QSqlQuery &query)
{
    if (query.lastError().isValid() || query.isActive())
        return query.lastError();
    // Qt runs nothing on a closed connection and leaves the query without an error.
    const QSqlDriver *driver = query.driver();
    if (!driver || driver->isOpen() || !connectionLost(connectionOf(query)))
        return QSqlError();
    return QSqlError(QString(), QObject::tr("Соединение с сервером закрыто"),
                     QSqlError::ConnectionError);
}

void errorMessage(QWidget *parent, const QSqlQuery &query)
{
    reportFailure(parent, query.lastQuery(), queryFailure(query), QString(), connectionOf(query));
}

bool databaseFailureBox(QWidget *parent, const QSqlQuery &query)
{
    const QSqlError failure = queryFailure(query);
    const QSqlDatabase db = connectionOf(query);
    if (!debugSqlError(query.lastQuery(), failure)) {
        forgetToldOnAnswer(db);
        return false;
    }
    const FailureKind kind = failureKind(failure, db);
    const ChangeState change = changeOf(kind, query.lastQuery());
    if (failureShown(kind, change == ChangeState::Stored))
        QMessageBox::critical(parent, QObject::tr("Ошибка"),
                              kind == FailureKind::Other ? failure.text()
                                                         : failureAdvice(kind, change),
                              QMessageBox::Ok);
    return true;
}

QString sqlDialectForm(const QString &sqliteForm, const QString &postgresForm)
{
    return mainDatabase.driverName() == QLatin1String("QPSQL") ? postgresForm : sqliteForm;
}

namespace {

// instr(text, part) of SQLite is strpos(text, part) on PostgreSQL.
QString positionFunction()
{
    return sqlDialectForm(QStringLiteral("instr"), QStringLiteral("strpos"));
}

} // namespace

QString sqlSubstr(const QString &expression, const QString &length)
{
    return QStringLiteral("substr(%1, 1, %2)").arg(expression, length);
}

QString sqlTimeText(const QString &expression)
{
    return QStringLiteral("substr(cast(%1 as text),  1, 5)").arg(expression);
}

QString sqlDateText(const QString &expression)
{
    return QStringLiteral("substr(cast(%1 as text), 9, 2)||'.' ||substr(cast(%1 as text), 6, "
                          "2)||'.' || substr(cast(%1 as text), 1, 4)")
        .arg(expression);
}

QString sqlPadLeft(const QString &expression, int width, QChar pad)
{
    return QStringLiteral("substr('%1', 1, %2-length(%3))||%3")
        .arg(QString(50, pad), QString::number(width), expression);
}

QString sqlInstr(const QString &text, const QString &part)
{
    return QStringLiteral(" %1(%2, %3)").arg(positionFunction(), text, part);
}

QString sqlDatePart(const QString &expression, const QString &part)
{
    QString start;
    QString length = QStringLiteral("2");
    if (part == QLatin1String("year")) {
        start = QStringLiteral("1");
        length = QStringLiteral("4");
    } else if (part == QLatin1String("month")) {
        start = QStringLiteral("6");
    } else if (part == QLatin1String("day")) {
        start = QStringLiteral("9");
    } else {
        return QString();
    }
    return QStringLiteral("substr(cast(%1 as text), %2, %3)").arg(expression, start, length);
}

QString sqlCastReal(const QString &expression)
{
    // PostgreSQL's real has only six digits.
    return sqlDialectForm(QStringLiteral("cast(%1 as real)"),
                          QStringLiteral("cast(%1 as double precision)"))
        .arg(expression);
}

QString sqlRoundedText(const QString &expression, int decimals)
{
    // PostgreSQL rounds only numerics and writes every decimal of their scale: trailing zeros
    // go, one decimal stays, as in SQLite's text of a real.
    return sqlDialectForm(QStringLiteral("cast(round(%1, %2) as text)"),
                          QStringLiteral("regexp_replace(cast(round(cast(%1 as numeric), %2) as "
                                         "text), '(\\.\\d)(\\d*?)0+$', '\\1\\2')"))
        .arg(expression, QString::number(decimals));
}

QString sqlNumericText(const QString &expression)
{
    // SQLite keeps a NUMERIC value as an integer when it is whole, else as a real; PostgreSQL
    // writes the column's scale.
    return sqlDialectForm(QStringLiteral("cast(%1 as text)"),
                          QStringLiteral("cast(trim_scale(%1) as text)"))
        .arg(expression);
}

QString sqlHouseSortJoin()
{
    return QStringLiteral(
               "(SELECT house_code AS code, case when NoChifr='' then house else case when "
               "%2(house, NoChifr) = 0 then house else substr(house, 1, %2(house, "
               "NoChifr)-1)end end AS Hleft, case when NoChifr='' then '' else case when "
               "%2(house, NoChifr) = 0 then '' else substr(house, %2(house, NoChifr), "
               "length(house)-%2(house, NoChifr)+1) end end AS Hright FROM(SELECT house_code, "
               "house, replace(replace(replace(replace(replace(replace(replace(replace(replace("
               "replace(house, '0', ''), '1', ''), '2', ''), '3', ''), '4', ''), '5', ''), '6', "
               "''), '7', ''), '8', ''), '9', '') AS NoChifr FROM %1houses) AS DopTab1) AS DopTab "
               "ON DopTab.code = H.house_code, (SELECT Hlen, COALESCE(Blen, 0) AS Blen, "
               "COALESCE(Slen, 0) AS Slen FROM (SELECT max(length(house)) AS Hlen, "
               "max(length(building)) AS Blen, max(length(structure)) AS Slen FROM %1houses) AS "
               "LenTab0) LenTab ")
        .arg(schemaPrefix, positionFunction());
}

QString sqlHouseSortKey()
{
    const QString blanks(50, QLatin1Char(' '));
    QStringList parts {
        QStringLiteral("substr(house_name, 1, %1(house_name, 'д. '))").arg(positionFunction())
    };
    const QList<QPair<QString, QString>> components {
        { QStringLiteral("Hlen"), QStringLiteral("Hleft") },
        { QStringLiteral("Hlen"), QStringLiteral("Hright") },
        { QStringLiteral("Blen"), QStringLiteral("building") },
        { QStringLiteral("Slen"), QStringLiteral("structure") },
    };
    for (const auto &component : components) {
        // A null component counts as empty, or it would turn the whole key into NULL.
        const QString value
            = QStringLiteral("case when %1 is null then '' else %1 end").arg(component.second);
        parts
            << QStringLiteral("substr('%1', 1, %2-length(%3))").arg(blanks, component.first, value)
            << value;
    }
    return parts.join(QLatin1String(" || ")) + QLatin1Char(' ');
}

namespace {

void convertCase(sqlite3_context *context, sqlite3_value *argument, bool upper)
{
    if (sqlite3_value_type(argument) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = static_cast<const ushort *>(sqlite3_value_text16(argument));
    const int units = sqlite3_value_bytes16(argument) / int(sizeof(ushort));
    const QString source = QString::fromUtf16(text, units);
    const QString result = upper ? source.toUpper() : source.toLower();
    sqlite3_result_text16(context, result.utf16(), result.size() * int(sizeof(ushort)),
                          SQLITE_TRANSIENT);
}

void sqliteLower(sqlite3_context *context, int, sqlite3_value **arguments)
{
    convertCase(context, arguments[0], false);
}

void sqliteUpper(sqlite3_context *context, int, sqlite3_value **arguments)
{
    convertCase(context, arguments[0], true);
}

} // namespace

bool registerUnicodeFunctions(const QSqlDatabase &db)
{
    if (!db.isOpen() || db.driverName() != QLatin1String("QSQLITE"))
        return false;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    if (!connection)
        return false;
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    return sqlite3_create_function(connection, "lower", 1, flags, nullptr, &sqliteLower, nullptr,
                                   nullptr)
        == SQLITE_OK
        && sqlite3_create_function(connection, "upper", 1, flags, nullptr, &sqliteUpper, nullptr,
                                   nullptr)
        == SQLITE_OK;
}
