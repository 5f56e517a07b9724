/*
 * Fills a meeting's rows in the test database until the program's own checks accept its protocol.
 * The first function adds the items, minutes, officers, appendix and print record that are lacking
 * and then asks missingProtocolPart. The second takes a meeting prepared that way, sets areas by
 * the shares its registered owners hold and asks protocolReadiness. Keys are put into the SQL
 * unquoted, so they must be numbers in text form.
 */
#include "writtenprotocol.h"

#include "QGUIExtender.h"
#include "meetingcodes.h"
#include "protocolreadiness.h"
#include "testsupport.h"

#include <QDate>

namespace WrittenProtocol {

// Except for the print record, which is replaced, each step adds only what is absent, so a test's
// own items, texts and officers survive and a second call adds no duplicates.
bool complete(const QString &meetingKey, const QString &officerOwner)
{
    const QString meeting = QStringLiteral("meeting_key = %1").arg(meetingKey);
    // The count comes back as text, hence the comparison with "0". The aggregate in the INSERT
    // gives one row even from an empty table, where coalesce makes the first key 0 + 1 = 1.
    if (selectText(QStringLiteral("SELECT count(*) FROM vt_meeting_items WHERE ") + meeting)
        == QLatin1String("0"))
        TestDb::exec(QStringLiteral("INSERT INTO vt_meeting_items (item_key, meeting_key, "
                                    "decision_type, item_number, item_text, voiting_propose) "
                                    "SELECT coalesce(max(item_key), 0) + 1, %1, 30013, 1, "
                                    "'Вопрос', 'Решение' FROM vt_meeting_items")
                         .arg(meetingKey));
    // A minute that is NULL or holds only blanks counts as unwritten and is filled; one with any
    // other text is kept.
    for (const char *minute : { "listen", "propose", "decide" })
        TestDb::exec(QStringLiteral("UPDATE vt_meeting_items SET %1 = 'Записано' WHERE %2 AND "
                                    "(%1 IS NULL OR length(trim(%1)) = 0)")
                         .arg(QLatin1String(minute), meeting));
    // The maximum is taken in the subquery N so that NOT EXISTS can drop its single row; beside
    // the aggregate itself, the condition would still leave one row to insert. Each role has its
    // own statement, so the next key is counted after the previous insert.
    for (const int role :
         { ParticipantType::Chairman, ParticipantType::Secretary, ParticipantType::CountingMember })
        TestDb::exec(QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, "
                                    "meeting_key, participant_type, owner_key, self, "
                                    "election_in_current) SELECT N.k, %1, %2, %3, 1, 0 FROM "
                                    "(SELECT coalesce(max(participant_key), 0) + 1 AS k FROM "
                                    "vt_meeting_participants) N WHERE NOT EXISTS (SELECT 1 FROM "
                                    "vt_meeting_participants WHERE meeting_key = %1 AND "
                                    "participant_type = %2)")
                         .arg(meetingKey, QString::number(role), officerOwner));
    TestDb::exec(QStringLiteral("INSERT INTO vt_protocol_app (app_key, meeting_key, app_type, "
                                "app_number, name) SELECT N.k, %1, 10, 1, 'Реестр собственников' "
                                "FROM (SELECT coalesce(max(app_key), 0) + 1 AS k FROM "
                                "vt_protocol_app) N WHERE NOT EXISTS (SELECT 1 FROM "
                                "vt_protocol_app WHERE %2)")
                     .arg(meetingKey, meeting));
    // Printed today, as the program records a print.
    TestDb::exec(QStringLiteral("DELETE FROM vt_protocol_prints WHERE ") + meeting);
    // With the earlier prints deleted, this row alone dates the meeting's printing, whatever day a
    // test had recorded before.
    TestDb::exec(QStringLiteral("INSERT INTO vt_protocol_prints (meeting_key, printed_date) VALUES "
                                "(%1, '%2')")
                     .arg(meetingKey, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    // Only a present but empty text means that nothing is missing. No value at all is also a
    // failure, but has no words to print as a warning.
    const std::optional<QString> missing = missingProtocolPart(meetingKey);
    if (missing && !missing->isEmpty())
        qWarning("%s", qPrintable(*missing));
    return missing && missing->isEmpty();
}

// Sorts the house's premises by the sum of registered shares in units of 1/2520. Two owners with
// 1/3 each give 840 + 840 = 1680, partly held; a third brings 2520, wholly held; no registered
// owner gives 0. The updates write areas and the division mark, not shares or participants, so the
// later conditions still pick the same premises.
bool printable(const QString &meetingKey)
{
    // The house's premises by the share of them its registered owners hold; every share's
    // denominator here divides 2520.
    const QString heldShare
        = QStringLiteral("SELECT A.account_code FROM accounts A JOIN vt_meetings M ON "
                         "M.house_code = A.house_code WHERE M.meeting_key = %1 AND (SELECT "
                         "coalesce(sum(O.share_numerator * 2520 / O.share_denominator), 0) FROM "
                         "vt_owners O JOIN vt_meeting_participants MP ON MP.owner_key = "
                         "O.owner_key WHERE O.account_code = A.account_code AND MP.meeting_key = "
                         "M.meeting_key AND MP.participant_type IN (%2, %3)) ")
              .arg(meetingKey, QString::number(ParticipantType::OwnerPresent),
                   QString::number(ParticipantType::OwnerAbsent));
    // Premises they do not wholly hold count for nothing, in the house as in their votes.
    const QString partlyHeld = heldShare + QStringLiteral("< 2520");
    // An account with no room_code is matched by its flat_code.
    TestDb::exec(QStringLiteral("UPDATE Room_Info SET Area_Common = 0 WHERE Room_Code IN (SELECT "
                                "coalesce(room_code, flat_code) FROM accounts WHERE account_code "
                                "IN (%1))")
                     .arg(partlyHeld));
    // Only owners registered as present or absent at this meeting lose their area; other owners of
    // the same premises keep theirs.
    TestDb::exec(QStringLiteral("UPDATE vt_owners SET area = 0 WHERE account_code IN (%1) AND "
                                "owner_key IN (SELECT owner_key FROM vt_meeting_participants "
                                "WHERE meeting_key = %2 AND participant_type IN (%3, %4))")
                     .arg(partlyHeld, meetingKey, QString::number(ParticipantType::OwnerPresent),
                          QString::number(ParticipantType::OwnerAbsent)));
    // Splits the partly held premises from those at 0, because the two groups need different
    // account areas: 0 here, 1 below.
    const QString someHeld = heldShare + QStringLiteral("BETWEEN 1 AND 2519");
    TestDb::exec(
        QStringLiteral("UPDATE Account_Info SET Area_Common = 0 WHERE Account_Code IN (%1)")
            .arg(someHeld));
    // Premises none of them holds keep an area of their own for the owners' editor.
    const QString notHeld = heldShare + QStringLiteral("= 0");
    TestDb::exec(QStringLiteral("UPDATE Account_Info SET is_divided = 1, Area_Common = 1 WHERE "
                                "Account_Code IN (%1)")
                     .arg(notHeld));
    // The update above reaches only accounts that already have an Account_Info row. The rest get
    // one here, and NOT IN keeps the existing ones from being doubled.
    TestDb::exec(QStringLiteral("INSERT INTO Account_Info (Account_Code, Area_Common, is_divided, "
                                "Current_Year, Current_Month) SELECT account_code, 1, 1, 2000, 1 "
                                "FROM accounts WHERE account_code IN (%1) AND account_code NOT IN "
                                "(SELECT Account_Code FROM Account_Info)")
                     .arg(notHeld));
    const std::optional<QString> missing = protocolReadiness(meetingKey);
    if (missing && !missing->isEmpty())
        qWarning("%s", qPrintable(*missing));
    return missing && missing->isEmpty();
}

} // namespace WrittenProtocol
