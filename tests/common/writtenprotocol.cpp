#include "writtenprotocol.h"

#include "QGUIExtender.h"
#include "meetingcodes.h"
#include "protocolreadiness.h"
#include "testsupport.h"

namespace WrittenProtocol {

bool complete(const QString &meetingKey, const QString &officerOwner)
{
    const QString meeting = QStringLiteral("meeting_key = %1").arg(meetingKey);
    if (selectText(QStringLiteral("SELECT count(*) FROM vt_meeting_items WHERE ") + meeting)
        == QLatin1String("0"))
        TestDb::exec(QStringLiteral("INSERT INTO vt_meeting_items (item_key, meeting_key, "
                                    "decision_type, item_number, item_text, voiting_propose) "
                                    "SELECT coalesce(max(item_key), 0) + 1, %1, 30013, 1, "
                                    "'Вопрос', 'Решение' FROM vt_meeting_items")
                         .arg(meetingKey));
    for (const char *minute : { "listen", "propose", "decide" })
        TestDb::exec(QStringLiteral("UPDATE vt_meeting_items SET %1 = 'Записано' WHERE %2 AND "
                                    "(%1 IS NULL OR length(trim(%1)) = 0)")
                         .arg(QLatin1String(minute), meeting));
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
    const std::optional<QString> missing = missingProtocolPart(meetingKey);
    if (missing && !missing->isEmpty())
        qWarning("%s", qPrintable(*missing));
    return missing && missing->isEmpty();
}

} // namespace WrittenProtocol
