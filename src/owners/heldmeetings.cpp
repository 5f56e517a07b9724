#include "heldmeetings.h"

#include "QGUIExtender.h"
#include "globals.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "ownersql.h"
#include "protocolreadiness.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

using namespace OwnerSql;

namespace HeldMeetings {

namespace {

const char isoDate[] = "yyyy-MM-dd";

// The meeting of the alias M has been held.
QString heldCondition()
{
    return QStringLiteral("(EXISTS (SELECT 1 FROM %1vt_meeting_items HI JOIN %1vt_votes HV ON "
                          "HV.item_key = HI.item_key WHERE HI.meeting_key = M.meeting_key) OR "
                          "M.meeting_date <= '%2')")
        .arg(schemaPrefix, QDate::currentDate().toString(QLatin1String(isoDate)));
}

// The owners a meeting registered, present or absent (alias MP).
QString registeredOwner()
{
    return QStringLiteral("MP.participant_type IN (%1, %2)")
        .arg(ParticipantType::OwnerPresent)
        .arg(ParticipantType::OwnerAbsent);
}

// The period of the meeting of the alias M, year × 100 + month.
QString meetingPeriod()
{
    const QString date = QStringLiteral("M.meeting_date");
    return QStringLiteral("(cast(%1 as integer)*100+cast(%2 as integer))")
        .arg(sqlDatePart(date, QStringLiteral("year")), sqlDatePart(date, QStringLiteral("month")));
}

// "№ 3 от 15.03.2024" of a row of number and date.
QString meetingName(const QSqlQuery &query)
{
    return QStringLiteral("№ %1 от %2")
        .arg(variantText(query.value(0)), shownDate(variantText(query.value(1))));
}

// The first meeting of "FROM ... WHERE ..." (vt_meetings as M) that meets the condition,
// earliest first: its number and date, then the further columns.
QString firstMeetingStatement(const QString &fromWhere, const QString &condition,
                              const QString &furtherColumns = QString())
{
    return QStringLiteral("SELECT M.meeting_number, M.meeting_date%3 %1 AND %2 ORDER BY "
                          "M.meeting_date, M.meeting_key LIMIT 1")
        .arg(fromWhere, condition,
             furtherColumns.isEmpty() ? QString() : QStringLiteral(", ") + furtherColumns);
}

// The statement of firstMeetingStatement, run once the meetings of fromWhere are held until the
// caller's transaction ends: a copy drawing up one of their protocols, or holding a meeting to
// write it, commits first, so that what is read is its row, and draws none up until this copy
// has saved. A database file lets one writer in at a time, which holds them already.
bool readFirstMeeting(QSqlQuery &query, const QString &fromWhere, const QString &condition,
                      const QString &furtherColumns = QString())
{
    if (query.driver()->dbmsType() != QSqlDriver::SQLite
        && !query.exec(QStringLiteral("SELECT M.meeting_key %1 FOR SHARE OF M").arg(fromWhere)))
        return false;
    return query.exec(firstMeetingStatement(fromWhere, condition, furtherColumns));
}

// The first meeting, read on the connection; false, with the error, when it cannot be read.
bool firstMeetingOn(const QString &fromWhere, const QString &condition, QString *meeting,
                    QSqlError *error, const QSqlDatabase &db)
{
    meeting->clear();
    QSqlQuery query(liveDatabase(db));
    if (!readFirstMeeting(query, fromWhere, condition)) {
        *error = query.lastError();
        return false;
    }
    if (query.next())
        *meeting = meetingName(query);
    return true;
}

bool firstMeeting(const QString &fromWhere, const QString &condition, QString *meeting)
{
    meeting->clear();
    QSqlQuery query(liveDatabase());
    if (!readFirstMeeting(query, fromWhere, condition)) {
        errorMessage(nullptr, query);
        return false;
    }
    if (query.next())
        *meeting = meetingName(query);
    return true;
}

bool firstHeld(const QString &fromWhere, QString *meeting)
{
    return firstMeeting(fromWhere, heldCondition(), meeting);
}

// The protocol of a meeting is drawn up, for what is kept elsewhere, once its day has passed.
QString protocolDrawnUp()
{
    return QStringLiteral("M.protocol_date < '%1'")
        .arg(QDate::currentDate().toString(QLatin1String(isoDate)));
}

bool firstProtocolled(const QString &fromWhere, QString *meeting)
{
    return firstMeeting(fromWhere, protocolDrawnUp(), meeting);
}

// A firm of the meeting's house (alias M) is its initiator: the papers name the firm with the
// contract the house is managed under on the meeting's date.
QString initiatedByFirmOfHouse()
{
    return QStringLiteral("EXISTS (SELECT 1 FROM %1vt_meeting_participants MP JOIN %1firms F ON "
                          "F.firm_code = MP.firm_key JOIN %1house_firms HF ON HF.firm_code = "
                          "F.firm_code AND HF.house_code = M.house_code WHERE MP.meeting_key = "
                          "M.meeting_key AND MP.participant_type = %2)")
        .arg(schemaPrefix)
        .arg(ParticipantType::Initiator);
}

// The one rule of whom a meeting's papers name: the ownership of the alias O is named by the
// meeting of the alias M in whatever part it takes there, as an owner registered, the holder
// of a role, or the owner a representative stands for.
QString namedByMeeting()
{
    return QStringLiteral("EXISTS (SELECT 1 FROM %1vt_meeting_participants NP LEFT JOIN "
                          "%1vt_inviteds NI ON NI.invited_key = NP.invited_key WHERE "
                          "NP.meeting_key = M.meeting_key AND O.owner_key IN (NP.owner_key, "
                          "NI.owner_key))")
        .arg(schemaPrefix);
}

// The meeting's own tabs take the protocol as drawn up once its day has passed and the program
// printed it on that day or later: until then what it would print can still be corrected,
// however late it is typed up. A print before its day is a draft.
QString protocolPrinted()
{
    return QStringLiteral("%1 AND EXISTS (SELECT 1 FROM %2vt_protocol_prints PP WHERE "
                          "PP.meeting_key = M.meeting_key AND PP.printed_date >= M.protocol_date)")
        .arg(protocolDrawnUp(), schemaPrefix);
}

// *meeting, of the print's test, is cleared while `missing` names a reason the protocol cannot
// be printed now; false when that read failed (said).
bool printableNow(const QString &meetingKey, QString *meeting,
                  std::optional<QString> (*missing)(const QString &))
{
    if (meeting->isEmpty())
        return true;
    const std::optional<QString> lacking = missing(meetingKey);
    if (!lacking)
        return false;
    if (!lacking->isEmpty())
        meeting->clear();
    return true;
}

QString meetingItself(const QString &meetingKey)
{
    return QStringLiteral("FROM %1vt_meetings M WHERE M.meeting_key = %2")
        .arg(schemaPrefix, meetingKey);
}

// The meetings (alias M) that name an ownership (alias O) of the condition.
QString namingMeetings(const QString &ownershipCondition)
{
    return QStringLiteral("FROM %1vt_meetings M JOIN %1vt_owners O ON %2 WHERE %3")
        .arg(schemaPrefix, ownershipCondition, namedByMeeting());
}

// The ownership (alias O) stands with the values' person, premises and share: one condition
// each, in the order of PrintedField.
QStringList samePersonPremisesShare(const Ownership &values)
{
    return { sameValue(QStringLiteral("O.person_code"), key(values.person)),
             sameValue(QStringLiteral("O.account_code"), key(values.account)),
             QStringLiteral("%1 AND %2")
                 .arg(sameValue(QStringLiteral("O.share_numerator"), key(values.numerator)),
                      sameValue(QStringLiteral("O.share_denominator"), key(values.denominator))) };
}

QString ownerMeetings()
{
    return QStringLiteral("FROM %1vt_owners O JOIN %1vt_meeting_participants MP ON MP.owner_key = "
                          "O.owner_key JOIN %1vt_meetings M ON M.meeting_key = MP.meeting_key "
                          "WHERE %2")
        .arg(schemaPrefix, registeredOwner());
}

// An area as an SQL number; NULL unless it is one.
QString areaLiteral(const QString &area)
{
    static const QRegularExpression number(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,10}(\\.[0-9]{1,2})?")));
    return number.match(area).hasMatch() ? area : QStringLiteral("NULL");
}

} // namespace

QString sameValue(const QString &column, const QString &value)
{
    return QStringLiteral("coalesce(%1 = %2, %1 IS NULL AND %2 IS NULL)").arg(column, value);
}

bool protocolledMeeting(const QString &meetingKey, QString *meeting)
{
    meeting->clear();
    return !isIntegerKey(meetingKey)
        || firstMeeting(meetingItself(meetingKey), protocolPrinted(), meeting);
}

bool protocolledMeeting(const QString &meetingKey, QString *meeting, QSqlError *error,
                        const QSqlDatabase &db)
{
    meeting->clear();
    return !isIntegerKey(meetingKey)
        || firstMeetingOn(meetingItself(meetingKey), protocolPrinted(), meeting, error, db);
}

bool attendanceProtocolled(const QString &meetingKey, QString *meeting)
{
    return protocolledMeeting(meetingKey, meeting)
        && printableNow(meetingKey, meeting, protocolReadiness);
}

bool attendanceProtocolled(const QString &meetingKey, QString *meeting, QSqlError *error,
                           const QSqlDatabase &db)
{
    // A failed read of the print's test has been said: no error is left to say.
    return protocolledMeeting(meetingKey, meeting, error, db)
        && printableNow(meetingKey, meeting, protocolReadiness);
}

bool recordProtocolPrint(const QString &meetingKey)
{
    // A meeting another copy deleted meanwhile leaves nothing for a later one of its key. A draft,
    // printed before its day, leaves nothing either: the day it bore may still be moved before
    // the print's.
    const QString today = QDate::currentDate().toString(QLatin1String(isoDate));
    return !isIntegerKey(meetingKey)
        || execSql(QStringLiteral("INSERT INTO %1vt_protocol_prints (meeting_key, printed_date) "
                                  "SELECT meeting_key, '%2' FROM %1vt_meetings WHERE meeting_key "
                                  "= %3 AND protocol_date <= '%2' ON CONFLICT (meeting_key) DO "
                                  "UPDATE SET printed_date = excluded.printed_date")
                       .arg(schemaPrefix, today, meetingKey));
}

QString protocolKeptText(const QString &meeting, const QString &kept)
{
    return QStringLiteral("Протокол собрания %1 уже составлен: %2").arg(meeting, kept);
}

QString attendanceKeptText(const QString &meeting)
{
    return protocolKeptText(meeting,
                            QStringLiteral("зарегистрированных на нём собственников и "
                                           "их присутствие изменить нельзя!"));
}

QString agendaKeptText(const QString &meeting)
{
    return protocolKeptText(meeting, QStringLiteral("повестку дня изменить нельзя!"));
}

bool protocolledWithInvited(const QString &invitedKey, QString *meeting)
{
    meeting->clear();
    if (!isIntegerKey(invitedKey))
        return true;
    return firstProtocolled(QStringLiteral("FROM %1vt_meetings M WHERE EXISTS (SELECT 1 FROM "
                                           "%1vt_meeting_participants MP WHERE MP.meeting_key = "
                                           "M.meeting_key AND MP.invited_key = %2)")
                                .arg(schemaPrefix, invitedKey),
                            meeting);
}

bool protocolledWithItems(const QStringList &itemKeys, QString *meeting, QSqlError *error,
                          const QSqlDatabase &db)
{
    meeting->clear();
    QStringList keys;
    for (const QString &key : itemKeys) {
        if (isIntegerKey(key))
            keys << key;
    }
    if (keys.isEmpty())
        return true;
    keys.removeDuplicates();
    // The items saved together are one meeting's.
    QSqlQuery query(liveDatabase(db));
    if (!readFirstMeeting(query,
                          QStringLiteral("FROM %1vt_meetings M WHERE M.meeting_key IN (SELECT "
                                         "meeting_key FROM %1vt_meeting_items WHERE item_key IN "
                                         "(%2))")
                              .arg(schemaPrefix, keys.join(QLatin1Char(','))),
                          protocolPrinted())) {
        *error = query.lastError();
        return false;
    }
    if (query.next())
        *meeting = meetingName(query);
    return true;
}

bool protocolledWithFirm(const QString &firmCode, QString *meeting)
{
    meeting->clear();
    if (!isIntegerKey(firmCode))
        return true;
    return firstProtocolled(QStringLiteral("FROM %1vt_meetings M WHERE EXISTS (SELECT 1 FROM "
                                           "%1vt_meeting_participants MP WHERE MP.meeting_key = "
                                           "M.meeting_key AND MP.firm_key = %2)")
                                .arg(schemaPrefix, firmCode),
                            meeting);
}

bool protocolledWithContract(const QString &contractCode, QString *meeting)
{
    meeting->clear();
    if (!isIntegerKey(contractCode))
        return true;
    return firstProtocolled(
        QStringLiteral("FROM %1vt_meetings M JOIN %1House_Management_Contracts HMC ON "
                       "HMC.house_code = M.house_code AND HMC.contract_start_date <= "
                       "M.meeting_date AND HMC.contract_end_date >= M.meeting_date WHERE "
                       "HMC.contract_code = %2 AND %3")
            .arg(schemaPrefix, contractCode, initiatedByFirmOfHouse()),
        meeting);
}

bool protocolledWithinContract(const QString &houseCode, const QDate &start, const QDate &end,
                               QString *meeting)
{
    meeting->clear();
    if (!isIntegerKey(houseCode) || !start.isValid() || !end.isValid())
        return true;
    return firstProtocolled(
        QStringLiteral("FROM %1vt_meetings M WHERE M.house_code = %2 AND M.meeting_date >= '%3' "
                       "AND M.meeting_date <= '%4' AND %5")
            .arg(schemaPrefix, houseCode, start.toString(QLatin1String(isoDate)),
                 end.toString(QLatin1String(isoDate)), initiatedByFirmOfHouse()),
        meeting);
}

bool countingOwnership(const QString &ownerKey, const Ownership &values, QString *meeting)
{
    meeting->clear();
    if (!isIntegerKey(ownerKey))
        return true;
    const QStringList same = samePersonPremisesShare(values)
        << sameValue(QStringLiteral("O.is_juristic"), key(values.kind))
        << sameValue(QStringLiteral("O.is_uninhabited"), key(values.uninhabited));
    return firstHeld(ownerMeetings()
                         + QStringLiteral(" AND O.owner_key = %1 AND NOT (%2)")
                               .arg(ownerKey, same.join(QStringLiteral(" AND "))),
                     meeting);
}

bool countingOwnArea(const QString &ownerKey, const QString &area, QString *meeting)
{
    meeting->clear();
    if (!isIntegerKey(ownerKey))
        return true;
    // Every ownership the meeting names shows its votes on its tabs, a role's as well.
    return firstHeld(
        namingMeetings(QStringLiteral("O.owner_key = %1").arg(ownerKey))
            + QStringLiteral(" AND %1 IS NULL AND case when O.area = %2 then 0 else 1 end = 1")
                  .arg(sqlRegisterAreaThen(meetingPeriod()), areaLiteral(area)),
        meeting);
}

bool namingPerson(const QString &personCode, QString *meeting)
{
    meeting->clear();
    if (!isIntegerKey(personCode))
        return true;
    return firstProtocolled(namingMeetings(QStringLiteral("O.person_code = %1").arg(personCode)),
                            meeting);
}

bool namingOwnership(const QString &ownerKey, QString *meeting)
{
    meeting->clear();
    if (!isIntegerKey(ownerKey))
        return true;
    return firstProtocolled(namingMeetings(QStringLiteral("O.owner_key = %1").arg(ownerKey)),
                            meeting);
}

bool printingOwnership(const QString &ownerKey, const Ownership &values, QString *meeting,
                       PrintedField *changed)
{
    meeting->clear();
    if (!isIntegerKey(ownerKey))
        return true;
    // In the order of PrintedField. A document left empty prints as none.
    const QStringList same = samePersonPremisesShare(values)
        << sameValue(QStringLiteral("O.ownership_date"), values.date)
        << sameValue(QStringLiteral("coalesce(O.ownership_document, '')"),
                     QStringLiteral("coalesce(%1, '')").arg(values.document));
    QString firstChanged = QStringLiteral("case");
    for (int field = 0; field < same.size(); ++field)
        firstChanged
            += QStringLiteral(" when NOT (%1) then %2").arg(same.at(field), QString::number(field));
    firstChanged += QStringLiteral(" end");
    QSqlQuery query(liveDatabase());
    if (!readFirstMeeting(query, namingMeetings(QStringLiteral("O.owner_key = %1").arg(ownerKey)),
                          QStringLiteral("%1 AND NOT (%2)")
                              .arg(protocolDrawnUp(), same.join(QStringLiteral(" AND "))),
                          firstChanged)) {
        errorMessage(nullptr, query);
        return false;
    }
    if (query.next()) {
        *meeting = meetingName(query);
        *changed = PrintedField(query.value(2).toInt());
    }
    return true;
}

bool readingAreasOfThisMonth(const QString &accountCode, QString *meeting)
{
    meeting->clear();
    if (!isIntegerKey(accountCode))
        return true;
    // The register's row of this month holds for every later month without a row of its own.
    const QDate today = QDate::currentDate();
    return firstHeld(QStringLiteral("FROM %1vt_meetings M WHERE M.house_code = (SELECT "
                                    "house_code FROM %1accounts WHERE account_code = %2) AND %3 "
                                    ">= %4")
                         .arg(schemaPrefix, accountCode, meetingPeriod(),
                              QString::number(today.year() * 100 + today.month())),
                     meeting);
}

bool changeRefusal(const QString &unchangedQuery,
                   const std::function<bool(QString *meeting)> &printedIn, const QString &kept,
                   QString *refusal)
{
    refusal->clear();
    QString unchanged;
    if (!readText(unchangedQuery, &unchanged))
        return false;
    if (!unchanged.isEmpty())
        return true;
    QString meeting;
    if (!printedIn(&meeting))
        return false;
    if (!meeting.isEmpty())
        *refusal = protocolKeptText(meeting, kept);
    return true;
}

} // namespace HeldMeetings
