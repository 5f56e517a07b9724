#include "mainschema.h"

#include "QGUIExtender.h"
#include "globals.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "qsqlquerywithlog.h"
#include "transactions.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>

namespace MainSchema {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MainSchema", text);
}

bool isSqlite(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QSQLITE");
}

bool hasTable(const QSqlDatabase &db, const QString &table)
{
    return db.tables().contains(table, Qt::CaseInsensitive);
}

// An index of the database's own schema; none, with *error, when the catalogue cannot be read.
std::optional<bool> hasIndex(const QSqlDatabase &db, const QString &index, QSqlError *error)
{
    QSqlQuery query(db);
    const QString catalogue = isSqlite(db)
        ? QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = %1")
        : QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname = %1");
    if (!query.exec(catalogue.arg(sqlQuoted(index))) || !query.next()) {
        *error = query.lastError();
        return std::nullopt;
    }
    return query.value(0).toInt() > 0;
}

// A stored date as a field shows it.
QString shownDate(const QVariant &value)
{
    const QDate date = QDate::fromString(value.toString().left(10), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : value.toString();
}

// One step's run: where it writes, what failed, and what the user is told of it.
struct StepRun
{
    const QSqlDatabase &db;
    QSqlError error;
    // Rows the step cannot take as they are, in words; the step is refused.
    QStringList repeats;
    // What the step kept, for the message of the update.
    QString note;
    // Logins a new table could not be given their rights to; the step is refused.
    QStringList rightsNotGiven;

    bool exec(const QString &statement)
    {
        QSqlQueryWithLog query(db);
        if (query.exec(statement))
            return true;
        error = query.lastError();
        return false;
    }
};

// A unique index that keeps two copies of the program from storing one thing twice, and the
// rows it would refuse, each said in words from the first columns of the statement's rows
// (their count last).
struct UniqueIndex
{
    QString name;
    QString definition;
    QString repeatsStatement;
    std::function<QString(const QSqlQuery &)> repeatText;
};

QList<UniqueIndex> uniqueIndexes()
{
    const auto owner = [](const QSqlQuery &row, int column) {
        return tr("«%1», помещение %2")
            .arg(variantText(row.value(column)), variantText(row.value(column + 1)));
    };
    return {
        { QStringLiteral("vt_meetings_number_once"),
          QStringLiteral("vt_meetings (house_code, meeting_date, meeting_number)"),
          QStringLiteral("SELECT H.house_name, M.meeting_number, M.meeting_date, count(*) FROM "
                         "%1vt_meetings M LEFT JOIN %1houses H ON H.house_code = M.house_code "
                         "WHERE M.house_code IS NOT NULL AND M.meeting_date IS NOT NULL AND "
                         "M.meeting_number IS NOT NULL GROUP BY M.house_code, H.house_name, "
                         "M.meeting_number, M.meeting_date HAVING count(*) > 1")
              .arg(schemaPrefix),
          [](const QSqlQuery &row) {
              return tr("собрание № %1 от %2, дом %3")
                  .arg(variantText(row.value(1)), shownDate(row.value(2)),
                       variantText(row.value(0)));
          } },
        { QStringLiteral("vt_meeting_items_number"),
          QStringLiteral("vt_meeting_items (meeting_key, item_number)"),
          QStringLiteral("SELECT meeting_key, item_number, count(*) FROM %1vt_meeting_items WHERE "
                         "meeting_key IS NOT NULL AND item_number IS NOT NULL GROUP BY "
                         "meeting_key, item_number HAVING count(*) > 1")
              .arg(schemaPrefix),
          [](const QSqlQuery &row) {
              return tr("собрание с кодом %1: вопрос повестки № %2")
                  .arg(variantText(row.value(0)), variantText(row.value(1)));
          } },
        { QStringLiteral("vt_meeting_participants_owner_once"),
          QStringLiteral("vt_meeting_participants (meeting_key, owner_key) WHERE "
                         "participant_type > %1")
              .arg(ParticipantType::Invited),
          QStringLiteral("SELECT MP.meeting_key, P.person_name, A.flat, count(*) FROM "
                         "%1vt_meeting_participants MP LEFT JOIN %1vt_owners O ON O.owner_key = "
                         "MP.owner_key LEFT JOIN %1persons P ON P.person_code = O.person_code "
                         "LEFT JOIN %1accounts A ON A.account_code = O.account_code WHERE "
                         "MP.participant_type > %2 AND MP.meeting_key IS NOT NULL AND "
                         "MP.owner_key IS NOT NULL GROUP BY MP.meeting_key, MP.owner_key, "
                         "P.person_name, A.flat HAVING count(*) > 1")
              .arg(schemaPrefix)
              .arg(ParticipantType::Invited),
          [owner](const QSqlQuery &row) {
              return tr("собрание с кодом %1: собственник %2 зарегистрирован")
                  .arg(variantText(row.value(0)), owner(row, 1));
          } },
        { QStringLiteral("vt_owners_ownership_once"),
          QStringLiteral("vt_owners (person_code, account_code, ownership_date) WHERE archive = 0"),
          QStringLiteral("SELECT P.person_name, A.flat, O.ownership_date, count(*) FROM "
                         "%1vt_owners O LEFT JOIN %1persons P ON P.person_code = O.person_code "
                         "LEFT JOIN %1accounts A ON A.account_code = O.account_code WHERE "
                         "O.archive = 0 AND O.person_code IS NOT NULL AND O.account_code IS NOT "
                         "NULL AND O.ownership_date IS NOT NULL GROUP BY O.person_code, "
                         "O.account_code, O.ownership_date, P.person_name, A.flat HAVING "
                         "count(*) > 1")
              .arg(schemaPrefix),
          [owner](const QSqlQuery &row) {
              return tr("собственность %1 с %2").arg(owner(row, 0), shownDate(row.value(2)));
          } },
    };
}

// The index the unique item numbers replaced.
const QString formerItemsIndex = QStringLiteral("vt_meeting_items_meeting");

std::optional<bool> lacksUniqueIndexes(const QSqlDatabase &db, QSqlError *error)
{
    for (const UniqueIndex &index : uniqueIndexes()) {
        const std::optional<bool> has = hasIndex(db, index.name, error);
        if (!has || !*has)
            return has ? std::optional<bool>(true) : std::nullopt;
    }
    return false;
}

bool makeUniqueIndexes(StepRun &run)
{
    const QList<UniqueIndex> indexes = uniqueIndexes();
    for (const UniqueIndex &index : indexes) {
        QSqlQuery repeats(run.db);
        if (!repeats.exec(index.repeatsStatement)) {
            run.error = repeats.lastError();
            return false;
        }
        while (repeats.next())
            run.repeats << tr("%1 (записей: %2)")
                               .arg(index.repeatText(repeats),
                                    variantText(repeats.value(repeats.record().count() - 1)));
    }
    if (!run.repeats.isEmpty())
        return false;
    const std::optional<bool> former = hasIndex(run.db, formerItemsIndex, &run.error);
    if (!former)
        return false;
    if (*former && !run.exec(QStringLiteral("DROP INDEX %1").arg(formerItemsIndex)))
        return false;
    for (const UniqueIndex &index : indexes) {
        if (!run.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2%3")
                          .arg(index.name, schemaPrefix, index.definition)))
            return false;
    }
    return true;
}

const QString ballotsTable = QStringLiteral("vt_meeting_ballots");
const QString markTable = QStringLiteral("vt_schema_version");

// The owners registered, present or absent, in meetings whose voting runs and that keep no
// ballot number (with the rows of `joins` beside them): the meetings the release before the kept
// numbers printed, whether the table of the numbers is missing or was made empty by hand with
// the last release's upgrade script.
QString unnumberedOwnersSource(const QString &joins = QString())
{
    return QStringLiteral("%1vt_meeting_participants MP JOIN %1vt_owners O ON O.owner_key = "
                          "MP.owner_key%2 WHERE MP.participant_type IN (%3, %4) AND "
                          "MP.meeting_key IN (SELECT meeting_key FROM %1vt_meetings) AND "
                          "MP.meeting_key NOT IN (SELECT meeting_key FROM %1vt_meetings WHERE %5) "
                          "AND MP.meeting_key NOT IN (SELECT meeting_key FROM %1%6)")
        .arg(schemaPrefix, joins)
        .arg(ParticipantType::OwnerPresent)
        .arg(ParticipantType::OwnerAbsent)
        .arg(votingEndedCondition(), ballotsTable);
}

// The table of kept numbers is missing, or a meeting of the release before it lacks its numbers.
std::optional<bool> lacksKeptBallotNumbers(const QSqlDatabase &db, QSqlError *error)
{
    if (!hasTable(db, ballotsTable))
        return true;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM %1").arg(unnumberedOwnersSource()))
        || !query.next()) {
        *error = query.lastError();
        return std::nullopt;
    }
    return query.value(0).toInt() > 0;
}

// The numbers the release before the kept numbers printed on the ballots of a meeting whose
// voting runs: it numbered the owners registered in the meeting, present or absent, in the order
// of their premises, names and keys, anew at every print. Kept as its rule had them, so that the
// papers already with the owners name the same owners; that rule stays as it was whatever later
// builds print. A meeting that keeps numbers already keeps them as they are.
bool keepPreviousBallotNumbers(StepRun &run)
{
    const QString padded = QStringLiteral("case when A.%1 IS NULL then '' else A.%1  end");
    QSqlQuery owners(run.db);
    owners.setForwardOnly(true);
    if (!owners.exec(
            QStringLiteral("SELECT MP.meeting_key, O.owner_key FROM %1 ORDER BY MP.meeting_key, "
                           "%2 || %3, P.person_name, O.owner_key")
                .arg(unnumberedOwnersSource(
                         QStringLiteral(" LEFT JOIN %1accounts A ON A.account_code = "
                                        "O.account_code LEFT JOIN %1persons P ON P.person_code = "
                                        "O.person_code")
                             .arg(schemaPrefix)),
                     sqlPadLeft(padded.arg(QStringLiteral("flat")), 50, QLatin1Char(' ')),
                     sqlPadLeft(padded.arg(QStringLiteral("room")), 50, QLatin1Char(' '))))) {
        run.error = owners.lastError();
        return false;
    }
    QStringList rows;
    QString meeting;
    int number = 0;
    int meetings = 0;
    while (owners.next()) {
        const QString meetingKey = variantText(owners.value(0));
        const QString ownerKey = variantText(owners.value(1));
        if (!isIntegerKey(meetingKey) || !isIntegerKey(ownerKey))
            continue;
        if (meetingKey != meeting) {
            meeting = meetingKey;
            number = 0;
            ++meetings;
        }
        rows << QStringLiteral("(%1, %2, %3)").arg(meetingKey, ownerKey).arg(++number);
    }
    // A few hundred rows a statement: a large house's numbers go in at once.
    const int rowsPerStatement = 500;
    for (int first = 0; first < rows.size(); first += rowsPerStatement) {
        if (!run.exec(QStringLiteral("INSERT INTO %1%2 (meeting_key, owner_key, ballot_number) "
                                     "VALUES %3")
                          .arg(schemaPrefix, ballotsTable,
                               rows.mid(first, rowsPerStatement).join(QStringLiteral(", ")))))
            return false;
    }
    if (meetings > 0)
        run.note = tr("номера бюллетеней, которые прежняя версия напечатала для собраний, чьё "
                      "голосование ещё идёт (собраний: %1), закреплены за теми же "
                      "собственниками; собственник, добавленный позже, получит номер после "
                      "последнего")
                       .arg(meetings);
    return true;
}

const QString participantsTable = QStringLiteral("vt_meeting_participants");

// A table the update relies on, made by it or found, passes to the login that owns the
// program's other tables where this login may hand it over (a superuser, or a member of the
// owning group): the owner then gives and takes rights on it as on the others. The catalogue
// says whether it may, so that no failed statement ends the update's transaction.
bool handOverToTablesOwner(StepRun &run, const QString &table)
{
    QSqlQuery owners(run.db);
    if (!owners.exec(
            QStringLiteral(
                "SELECT pg_get_userbyid(P.relowner), P.relowner <> T.relowner, (SELECT rolsuper "
                "FROM pg_roles WHERE rolname = current_user) OR (pg_has_role(T.relowner, "
                "'USAGE') AND pg_has_role(P.relowner, 'MEMBER') AND "
                "has_schema_privilege(P.relowner, T.relnamespace, 'CREATE')) FROM pg_class P, "
                "pg_class T WHERE P.oid = to_regclass(%1) AND T.oid = to_regclass(%2)")
                .arg(sqlQuoted(schemaPrefix + participantsTable), sqlQuoted(schemaPrefix + table)))
        || !owners.next()) {
        run.error = owners.lastError();
        return false;
    }
    if (!owners.value(1).toBool() || !owners.value(2).toBool())
        return true;
    return run.exec(QStringLiteral("ALTER TABLE %1%2 OWNER TO %3")
                        .arg(schemaPrefix, table,
                             run.db.driver()->escapeIdentifier(owners.value(0).toString(),
                                                               QSqlDriver::TableName)));
}

// Every other login is given on the table what it holds on the program's participants, so that
// the operators go on working once an administrator brought the database up; the owner of the
// participants, where the table is not his, every right with the right to give it on, as an
// owner holds them, so that he goes on giving operators their rights as before. The rights are
// read from the catalogue itself: the information schema shows a login only the rights it holds
// or granted, and an administrator who owns none of the tables would see none. Rights that did
// not pass refuse the step.
bool giveRightsAsParticipants(StepRun &run, const QString &table)
{
    // Grantee, its name, the right, whether it may be given on (always for the owner), and
    // whether the grantee owns the table the rights are given on.
    const QString rightsOf = QStringLiteral(
        "SELECT R.grantee, CASE WHEN R.grantee = 0 THEN 'PUBLIC' ELSE pg_get_userbyid(R.grantee) "
        "END, R.privilege_type, R.is_grantable OR R.grantee = C.relowner, R.grantee = (SELECT "
        "relowner FROM pg_class WHERE oid = to_regclass(%2)) FROM pg_class C CROSS JOIN LATERAL "
        "aclexplode(coalesce(C.relacl, acldefault('r', C.relowner))) R WHERE C.oid = "
        "to_regclass(%1) AND R.grantee <> (SELECT oid FROM pg_roles WHERE rolname = "
        "current_user)");
    const QString tableName = sqlQuoted(schemaPrefix + table);
    QSqlQuery rights(run.db);
    if (!rights.exec(rightsOf.arg(sqlQuoted(schemaPrefix + participantsTable), tableName))) {
        run.error = rights.lastError();
        return false;
    }
    static const QStringList privileges { "SELECT",   "INSERT",     "UPDATE", "DELETE",
                                          "TRUNCATE", "REFERENCES", "TRIGGER" };
    // Each right asked for, "grantee|privilege", with the grantee's name and whether it may be
    // given on.
    QHash<QString, QPair<QString, bool>> wanted;
    while (rights.next()) {
        const QString privilege = rights.value(2).toString();
        if (!privileges.contains(privilege))
            continue;
        const QString role = rights.value(1).toString();
        const bool grantable = rights.value(3).toBool();
        wanted.insert(rights.value(0).toString() + QLatin1Char('|') + privilege,
                      { role, grantable });
        // The table's owner holds every right on it already.
        if (rights.value(4).toBool())
            continue;
        const QString grantee = rights.value(0).toInt() == 0
            ? role
            : run.db.driver()->escapeIdentifier(role, QSqlDriver::TableName);
        if (!run.exec(QStringLiteral("GRANT %1 ON %2%3 TO %4%5")
                          .arg(privilege, schemaPrefix, table, grantee,
                               grantable ? QStringLiteral(" WITH GRANT OPTION") : QString())))
            return false;
    }
    // A grant that gives nothing only warns: what the table holds now is compared.
    QSqlQuery given(run.db);
    if (!given.exec(rightsOf.arg(tableName, tableName))) {
        run.error = given.lastError();
        return false;
    }
    while (given.next()) {
        const QString right
            = given.value(0).toString() + QLatin1Char('|') + given.value(2).toString();
        if (given.value(3).toBool() || !wanted.value(right).second)
            wanted.remove(right);
    }
    for (const QPair<QString, bool> &right : qAsConst(wanted)) {
        if (!run.rightsNotGiven.contains(right.first))
            run.rightsNotGiven << right.first;
    }
    return run.rightsNotGiven.isEmpty();
}

// The tables the update relies on, made or found, stand on a server as the program's other
// tables do.
bool standAsParticipants(StepRun &run, const QStringList &tables)
{
    if (isSqlite(run.db))
        return true;
    for (const QString &table : tables) {
        if (!handOverToTablesOwner(run, table) || !giveRightsAsParticipants(run, table))
            return false;
    }
    return true;
}

// The table of kept numbers where it is missing, and the numbers the meetings lack.
bool makeKeptBallotNumbers(StepRun &run)
{
    if (!hasTable(run.db, ballotsTable)
        && !run.exec(QStringLiteral("CREATE TABLE %1%2 (meeting_key INTEGER NOT NULL, owner_key "
                                    "INTEGER NOT NULL, ballot_number INTEGER NOT NULL, PRIMARY "
                                    "KEY (meeting_key, owner_key), UNIQUE (meeting_key, "
                                    "ballot_number))")
                         .arg(schemaPrefix, ballotsTable)))
        return false;
    return keepPreviousBallotNumbers(run);
}

// The largest keys tables held when rows were deleted from them, so that no key passes to
// another row (KeyColumn in transactions.h).
bool lacksGivenKeys(const QSqlDatabase &db, QSqlError *)
{
    return !hasTable(db, givenKeysTable);
}

bool makeGivenKeys(StepRun &run)
{
    return run.exec(QStringLiteral("CREATE TABLE %1%2 (table_name VARCHAR(64) NOT NULL, last_key "
                                   "INTEGER NOT NULL)")
                        .arg(schemaPrefix, givenKeysTable))
        && run.exec(QStringLiteral("CREATE INDEX %2_table ON %1%2 (table_name, last_key)")
                        .arg(schemaPrefix, givenKeysTable));
}

const QString printsTable = QStringLiteral("vt_protocol_prints");

std::optional<bool> lacksProtocolPrints(const QSqlDatabase &db, QSqlError *)
{
    return !hasTable(db, printsTable);
}

// The meetings the release before took as drawn up on their own tabs: the protocol's day has
// passed and it is written, every item with its three minutes, the officers registered and the
// appendices listed. They keep what they print, as printed on their day.
QString writtenBeforeCondition()
{
    const auto empty = [](const char *minute) {
        return QStringLiteral("coalesce(length(trim(I.%1)), 0) = 0").arg(QLatin1String(minute));
    };
    QString condition
        = QStringLiteral("M.protocol_date < '%1' AND EXISTS (SELECT 1 FROM %2vt_meeting_items I "
                         "WHERE I.meeting_key = M.meeting_key) AND NOT EXISTS (SELECT 1 FROM "
                         "%2vt_meeting_items I WHERE I.meeting_key = M.meeting_key AND (%3 OR "
                         "%4 OR %5)) AND EXISTS (SELECT 1 FROM %2vt_protocol_app A WHERE "
                         "A.meeting_key = M.meeting_key)")
              .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), schemaPrefix,
                   empty("listen"), empty("propose"), empty("decide"));
    for (const int role :
         { ParticipantType::Chairman, ParticipantType::Secretary, ParticipantType::CountingMember })
        condition += QStringLiteral(" AND EXISTS (SELECT 1 FROM %1vt_meeting_participants P WHERE "
                                    "P.meeting_key = M.meeting_key AND P.participant_type = %2)")
                         .arg(schemaPrefix)
                         .arg(role);
    return condition;
}

// The table of the days the meetings' protocols were printed, and the meetings drawn up before.
bool makeProtocolPrints(StepRun &run)
{
    return run.exec(QStringLiteral("CREATE TABLE %1%2 (meeting_key INTEGER NOT NULL PRIMARY KEY, "
                                   "printed_date TEXT NOT NULL)")
                        .arg(schemaPrefix, printsTable))
        && run.exec(QStringLiteral("INSERT INTO %1%2 (meeting_key, printed_date) SELECT "
                                   "M.meeting_key, M.protocol_date FROM %1vt_meetings M WHERE %3")
                        .arg(schemaPrefix, printsTable, writtenBeforeCondition()));
}

// One change of the schema: what it brings, in words; whether the database lacks it (none when
// that cannot be read); the change itself.
struct Step
{
    QString what;
    std::function<std::optional<bool>(const QSqlDatabase &, QSqlError *)> lacks;
    std::function<bool(StepRun &)> make;
};

// Every change since the previous release, in order; step N brings a database to version N.
// A later change of the schema is one more step here and the same change in db/main_schema.sql,
// whose mark follows the number of steps.
const QList<Step> &steps()
{
    static const QList<Step> list {
        { tr("уникальные индексы, которые не дают двум копиям программы записать дважды одно "
             "собрание, вопрос повестки, участника или право собственности"),
          lacksUniqueIndexes, makeUniqueIndexes },
        { tr("таблица номеров бюллетеней vt_meeting_ballots: номер, напечатанный на бюллетене, "
             "закреплён за собственником до конца собрания"),
          lacksKeptBallotNumbers, makeKeptBallotNumbers },
        { tr("таблица ключей удалённых записей vt_given_keys: ключ удалённой записи не переходит "
             "к новой, и изменения удалённой записи, сохранённые в другой копии программы, не "
             "попадают в чужую"),
          lacksGivenKeys, makeGivenKeys },
        { tr("таблица дней печати протоколов vt_protocol_prints: собрание можно исправить, "
             "пока его протокол не напечатан"),
          lacksProtocolPrints, makeProtocolPrints },
    };
    return list;
}

bool markCurrent(StepRun &run)
{
    if (!hasTable(run.db, markTable))
        return run.exec(QStringLiteral("CREATE TABLE %1%2 (version INTEGER NOT NULL)")
                            .arg(schemaPrefix, markTable))
            && run.exec(QStringLiteral("INSERT INTO %1%2 (version) VALUES (%3)")
                            .arg(schemaPrefix, markTable)
                            .arg(currentVersion()));
    return run.exec(QStringLiteral("DELETE FROM %1%2").arg(schemaPrefix, markTable))
        && run.exec(QStringLiteral("INSERT INTO %1%2 (version) VALUES (%3)")
                        .arg(schemaPrefix, markTable)
                        .arg(currentVersion()));
}

// A free name next to the database file for its copy: "<file>.<date>.bak", numbered when taken.
QString copyName(const QString &file)
{
    const QString stem
        = file + QLatin1Char('.') + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QString name = stem + QStringLiteral(".bak");
    for (int number = 2; QFileInfo::exists(name); ++number)
        name = stem + QStringLiteral("-%1.bak").arg(number);
    return name;
}

QString listed(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += QStringLiteral("\n– ") + line;
    return text;
}

QString databaseTitle(const QSqlDatabase &db)
{
    return QFileInfo(db.databaseName()).fileName();
}

// The database's own words for the failure, without the statement it quotes.
QString failureText(const QSqlError &error)
{
    QString text = error.databaseText().section(QLatin1Char('\n'), 0, 0).trimmed();
    text.remove(QRegularExpression(QStringLiteral("^ERROR:\\s*")));
    return text.isEmpty() ? error.text() : text;
}

// SQLite's read-only failure, whose own words the user would read in English.
bool isSqliteReadOnly(const QSqlError &error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    const int readOnly = 8;
    return number && (code & 0xff) == readOnly;
}

// The login that owns the program's tables on a server, the one to bring the database up; empty
// when it cannot be read.
QString tablesOwner(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT pg_get_userbyid(relowner) FROM pg_class WHERE oid = "
                                   "to_regclass(%1)")
                        .arg(sqlQuoted(schemaPrefix + participantsTable)))
        || !query.next())
        return QString();
    return query.value(0).toString();
}

// The logins that act as the role: the role itself, or the members of a group, which cannot
// log in; none when they cannot be read.
QStringList loginsOf(const QSqlDatabase &db, const QString &role)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT M.rolname FROM pg_roles R JOIN pg_roles M ON (M.oid = "
                                   "R.oid AND R.rolcanlogin) OR (M.oid IN (SELECT member FROM "
                                   "pg_auth_members WHERE roleid = R.oid) AND NOT R.rolcanlogin "
                                   "AND M.rolcanlogin) WHERE R.rolname = %1 ORDER BY M.rolname")
                        .arg(sqlQuoted(role))))
        return {};
    QStringList logins;
    while (query.next())
        logins << query.value(0).toString();
    return logins;
}

// A table the update relies on that a login other than the tables' owner made and this login
// may not act for (the last release's script run by the superuser, say): neither the owner nor
// this login can hand it over or give rights on it, its maker can. Its maker and the table; empty
// when there is none.
QPair<QString, QString> strayTable(const QSqlDatabase &db)
{
    QStringList tables;
    for (const QString &table : { markTable, ballotsTable, givenKeysTable })
        tables << QStringLiteral("to_regclass(%1)").arg(sqlQuoted(schemaPrefix + table));
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT pg_get_userbyid(C.relowner), C.relname FROM pg_class "
                                   "C WHERE C.oid IN (%1) AND C.relowner <> (SELECT relowner "
                                   "FROM pg_class WHERE oid = to_regclass(%2)) AND NOT "
                                   "pg_has_role(C.relowner, 'USAGE') ORDER BY C.relname")
                        .arg(tables.join(QStringLiteral(", ")),
                             sqlQuoted(schemaPrefix + participantsTable)))
        || !query.next())
        return {};
    return { query.value(0).toString(), query.value(1).toString() };
}

// Whether the login owns the program's tables, itself or as a member of the owning group.
bool actsAsTablesOwner(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("SELECT pg_has_role(relowner, 'USAGE') FROM pg_class WHERE "
                                     "oid = to_regclass(%1)")
                          .arg(sqlQuoted(schemaPrefix + participantsTable)))
        && query.next() && query.value(0).toBool();
}

// The owner of the tables in words, as the one asked for rights: a login, or the logins of a
// group.
QString tablesOwnerNamed(const QSqlDatabase &db)
{
    const QString owner = tablesOwner(db);
    const QStringList logins = owner.isEmpty() ? QStringList() : loginsOf(db, owner);
    if (logins.isEmpty())
        return tr("владельца базы");
    if (logins != QStringList { owner })
        return tr("одного из пользователей группы «%1» (%2), которой принадлежат таблицы базы "
                  "«%3»,")
            .arg(owner, logins.join(QStringLiteral(", ")), databaseTitle(db));
    return tr("пользователя «%1», владельца таблиц базы «%2»,").arg(owner, databaseTitle(db));
}

// A server lost or open for reading only is no missing right of the login: said as what it is,
// empty for any other failure.
QString serverStateReason(const QSqlDatabase &db, const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    // admin_shutdown, crash_shutdown and the connection exceptions.
    if (error.type() == QSqlError::ConnectionError || code.startsWith(QLatin1String("08"))
        || code.startsWith(QLatin1String("57P")) || connectionLost(db))
        return tr("Связь с сервером базы данных прервалась. Проверьте, что сервер работает и "
                  "доступен, и запустите программу снова.");
    // read_only_sql_transaction: a standby server, or a database closed for writing.
    if (code == QLatin1String("25006"))
        return tr("Сервер базы данных «%1» открыт только для чтения (резервный сервер или база, "
                  "закрытая для записи): дополнить её на нём нельзя.\nЗапустите программу на "
                  "основном сервере или откройте базу для записи и запустите программу снова.")
            .arg(databaseTitle(db));
    return QString();
}

// Who should bring the database up, in words.
QString whoShouldBringItUp(const QSqlDatabase &db)
{
    const QString owner = tablesOwner(db);
    const QString what = tr("программа дополнит базу сама и выдаст каждому пользователю на новые "
                            "таблицы те же права, что у него есть на таблицу участников собраний.");
    const QPair<QString, QString> stray = strayTable(db);
    if (!stray.first.isEmpty())
        return tr("Запустите программу один раз под пользователем «%1», создавшим таблицу %2, "
                  "или под суперпользователем сервера: %3")
            .arg(stray.first, stray.second, what);
    const QStringList logins = owner.isEmpty() ? QStringList() : loginsOf(db, owner);
    if (!logins.isEmpty() && logins != QStringList { owner })
        return tr("Запустите программу один раз под одним из пользователей группы «%1», которой "
                  "принадлежат таблицы базы «%2» (%3), или под другим, которому разрешено "
                  "создавать в ней таблицы и индексы: %4")
            .arg(owner, databaseTitle(db), logins.join(QStringLiteral(", ")), what);
    if (logins.isEmpty())
        return tr("Запустите программу один раз под пользователем, которому разрешено создавать "
                  "таблицы и индексы в базе «%1» (например, под её владельцем): %2")
            .arg(databaseTitle(db), what);
    return tr("Запустите программу один раз под пользователем «%1», владельцем таблиц базы «%2», "
              "или под другим, которому разрешено создавать в ней таблицы и индексы: %3")
        .arg(owner, databaseTitle(db), what);
}

// Why the database's version or catalogue could not be read, in words where they can be found.
QString unreadReason(const QSqlDatabase &db, const QSqlError &error)
{
    if (isSqlite(db))
        return failureText(error);
    const QString state = serverStateReason(db, error);
    if (!state.isEmpty())
        return state;
    // insufficient_privilege: the tables an earlier update made were not given to this login.
    if (error.nativeErrorCode() != QLatin1String("42501"))
        return failureText(error);
    const QString lacking = tr("у пользователя «%1» нет прав на таблицы %2 и %3 (%4).\n")
                                .arg(db.userName(), markTable, ballotsTable, failureText(error));
    // The owner would be asked to give rights to himself.
    if (actsAsTablesOwner(db))
        return lacking + whoShouldBringItUp(db);
    return lacking
        + tr("Попросите %1 выдать пользователю «%2» права на них, как на остальные таблицы "
             "программы.")
              .arg(tablesOwnerNamed(db), db.userName());
}

// Why the steps were not made, and what the user does about it.
QString refusalReason(const QSqlDatabase &db, const StepRun &run, const QString &copyFailure)
{
    if (!run.repeats.isEmpty())
        return tr("Эта версия хранит каждую из этих записей один раз, а в базе они "
                  "повторяются:%1\nУдалите лишние записи (в прежней версии программы или "
                  "средствами базы данных) и запустите программу снова.")
            .arg(listed(run.repeats));
    if (!copyFailure.isEmpty())
        return copyFailure;
    if (isLockWaitEnded(run.error))
        return tr("База данных сейчас занята другой копией программы. Запустите программу снова, "
                  "когда та закончит работу с базой.");
    if (isSqlite(db) && isSqliteReadOnly(run.error))
        return tr("Файл базы «%1» открыт только для чтения: программе не разрешено записывать в "
                  "него.\nРазрешите запись в файл базы и в его папку и запустите программу снова.")
            .arg(databaseTitle(db));
    if (isSqlite(db))
        return tr("Дополнить базу не удалось: %1\nПроверьте, что файл базы и его папка "
                  "доступны для записи, и запустите программу снова.")
            .arg(failureText(run.error));
    if (!run.rightsNotGiven.isEmpty())
        return tr("Пользователь «%1» не может выдать на новые таблицы права, которые есть на "
                  "таблицу участников собраний у пользователей: %2.\n%3")
            .arg(db.userName(), run.rightsNotGiven.join(QStringLiteral(", ")),
                 whoShouldBringItUp(db));
    const QString state = serverStateReason(db, run.error);
    if (!state.isEmpty())
        return state;
    return tr("Пользователь «%1» не может дополнить базу: %2\n%3")
        .arg(db.userName(), failureText(run.error), whoShouldBringItUp(db));
}

} // namespace

int currentVersion()
{
    return steps().size();
}

namespace {

// The stored version as storedVersion reads it, with *error when it cannot.
int readVersion(const QSqlDatabase &db, QSqlError *error)
{
    if (!hasTable(db, markTable))
        return 0;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT max(version) FROM %1%2").arg(schemaPrefix, markTable))
        || !query.next()) {
        *error = query.lastError();
        return -1;
    }
    return query.value(0).toInt();
}

} // namespace

int storedVersion(const QSqlDatabase &db)
{
    QSqlError error;
    return readVersion(db, &error);
}

namespace {

// What the steps after `version` would bring to the database, in words; none when the
// catalogue cannot be read (*error).
std::optional<QStringList> lacking(const QSqlDatabase &db, int version, QSqlError *error)
{
    QStringList lacked;
    for (int step = version; step < currentVersion(); ++step) {
        const std::optional<bool> lacks = steps().at(step).lacks(db, error);
        if (!lacks)
            return std::nullopt;
        if (*lacks)
            lacked << steps().at(step).what;
    }
    return lacked;
}

// The steps the database lacks, made under the transaction's write lock, which also keeps a
// second copy starting at once waiting until it finds the database up. On SQLite the file is
// copied first, nothing written yet.
bool makeLackingSteps(StepRun &run, QStringList *made, QStringList *notes, QString *copy,
                      QString *copyFailure)
{
    if (!lockTableForInserts(participantsTable, &run.error, run.db))
        return false;
    const int version = readVersion(run.db, &run.error);
    if (version < 0)
        return false;
    const std::optional<QStringList> lacked = lacking(run.db, version, &run.error);
    if (!lacked)
        return false;
    *made = *lacked;
    if (!made->isEmpty() && isSqlite(run.db) && QFileInfo(run.db.databaseName()).isFile()) {
        const QString name = copyName(run.db.databaseName());
        if (!QFile::copy(run.db.databaseName(), name)) {
            *copyFailure = tr("Копию базы перед обновлением не удалось сохранить в файл «%1». "
                              "Проверьте, что папка базы доступна для записи и на диске есть "
                              "место, и запустите программу снова.")
                               .arg(QFileInfo(name).fileName());
            return false;
        }
        *copy = name;
    }
    for (int step = version; step < currentVersion(); ++step) {
        if (!made->contains(steps().at(step).what))
            continue;
        run.note.clear();
        if (!steps().at(step).make(run))
            return false;
        if (!run.note.isEmpty())
            *notes << run.note;
    }
    return version >= currentVersion()
        || (markCurrent(run)
            && standAsParticipants(run, { ballotsTable, givenKeysTable, printsTable, markTable }));
}

QString lackingText(const QSqlDatabase &db, const QStringList &lacked)
{
    return tr("База данных «%1» создана прежней версией программы, и в ней нет того, что нужно "
              "этой версии:%2")
        .arg(databaseTitle(db), listed(lacked));
}

QString broughtUpText(const QSqlDatabase &db, const QStringList &made, const QStringList &notes,
                      const QString &copy)
{
    QString text = tr("База данных «%1» создана прежней версией программы. Программа дополнила "
                      "её тем, что нужно этой версии:%2")
                       .arg(databaseTitle(db), listed(made));
    if (!notes.isEmpty())
        text += QStringLiteral("\n\n") + tr("Сохранено: %1.").arg(notes.join(QStringLiteral("; ")));
    text += QStringLiteral("\n\n") + tr("Остальные данные не изменены.");
    if (!copy.isEmpty())
        text += QLatin1Char(' ')
            + tr("Копия базы в прежнем виде сохранена рядом с ней в файле «%1».")
                  .arg(QFileInfo(copy).fileName());
    return text;
}

} // namespace

Upgrade bringUpToDate(const QSqlDatabase &db)
{
    Upgrade upgrade;
    StepRun run { db, QSqlError(), QStringList(), QString(), QStringList() };
    const int version = readVersion(db, &run.error);
    if (version == currentVersion())
        return upgrade;
    upgrade.outcome = Upgrade::Refused;
    if (version > currentVersion()) {
        upgrade.text = tr("База данных «%1» изменена более новой версией программы (версия "
                          "базы %2, эта программа знает версии до %3). Запустите более новую "
                          "версию программы.")
                           .arg(databaseTitle(db))
                           .arg(version)
                           .arg(currentVersion());
        return upgrade;
    }
    const std::optional<QStringList> lacked
        = version < 0 ? std::nullopt : lacking(db, version, &run.error);
    if (!lacked) {
        upgrade.text = tr("База данных «%1» не прочитана: %2")
                           .arg(databaseTitle(db), unreadReason(db, run.error));
        return upgrade;
    }
    QStringList made;
    QStringList notes;
    QString copy;
    QString copyFailure;
    const bool committed = runTransaction(
        [&] { return makeLackingSteps(run, &made, &notes, &copy, &copyFailure); }, &run.error, db);
    // The helper counts a commit whose answer the server never sent as made: it may be either.
    if (committed && connectionLost(db)) {
        upgrade.text = lackingText(db, made.isEmpty() ? *lacked : made) + QStringLiteral("\n\n")
            + tr("Связь с сервером базы данных прервалась, когда обновление сохранялось: "
                 "неизвестно, дополнена ли база.\nЗапустите программу снова: она проверит базу и, "
                 "если нужно, дополнит её.");
        return upgrade;
    }
    if (committed) {
        upgrade.outcome = made.isEmpty() ? Upgrade::Current : Upgrade::BroughtUp;
        if (!made.isEmpty())
            upgrade.text = broughtUpText(db, made, notes, copy);
        return upgrade;
    }
    if (!copy.isEmpty())
        QFile::remove(copy);
    // A database made by this build before its version was marked lacks nothing but the mark.
    if (lacked->isEmpty() && made.isEmpty() && run.repeats.isEmpty() && copyFailure.isEmpty()) {
        upgrade.outcome = Upgrade::Current;
        return upgrade;
    }
    upgrade.text = lackingText(db, made.isEmpty() ? *lacked : made) + QStringLiteral("\n\n")
        + refusalReason(db, run, copyFailure) + QStringLiteral("\n\n") + tr("База не изменена.");
    return upgrade;
}

bool bringUpAtStart(const QSqlDatabase &db)
{
    const Upgrade upgrade = bringUpToDate(db);
    if (upgrade.outcome == Upgrade::BroughtUp)
        QMessageBox::information(nullptr, tr("Обновление базы данных"), upgrade.text);
    if (upgrade.outcome != Upgrade::Refused)
        return true;
    QMessageBox::critical(nullptr, tr("Ошибка"), upgrade.text, QMessageBox::Ok);
    return false;
}

} // namespace MainSchema
