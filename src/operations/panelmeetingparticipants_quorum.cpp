// Whether the meeting has a quorum by the owners listed, and whether its roles are filled.

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "commonutilities.h"
#include "decimaltext.h"
#include "globals.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "meetingforms.h"
#include "panelmeetingparticipants.h"

#include <QLabel>

namespace {

const QString good = QStringLiteral("Blue");
const QString bad = QStringLiteral("Red");
const QString undecided = QStringLiteral("maroon");

void showState(QLabel *label, const QString &text, const QString &colour)
{
    label->setText(text);
    setLabelColour(label, colour);
}

} // namespace

void PanelMeetingParticipants::GetQuorum()
{
    const DecimalText area = meetingHouseArea(meetingKey);
    const auto votesOf = [this](int type) {
        return selectText(
            QStringLiteral("SELECT sum(%4) FROM %2VT_meeting_participants MP JOIN %2vt_owners O "
                           "ON MP.owner_key = O.owner_key WHERE MP.meeting_key = %1 AND "
                           "O.archive = 0 AND participant_type=%3")
                .arg(keyOrNull(meetingKey), schemaPrefix, QString::number(type),
                     shareVotesExpression()));
    };
    const DecimalText present = votesOf(ParticipantType::OwnerPresent);
    const DecimalText absent = votesOf(ParticipantType::OwnerAbsent);
    const DecimalText listed = decimalAdd(present, absent);

    // Until owners are listed there is nothing to judge, and the figures would stand empty.
    if (present.isEmpty() && absent.isEmpty())
        showState(lblQuorum1, QString(), QString());
    // Without the house's area the owners present could hold any part of the house.
    else if (area.isEmpty())
        showState(lblQuorum1, missingHouseAreaText(), undecided);
    else if (!sameArea(area, listed))
        showState(lblQuorum1,
                  tr("Не совпадают сумма площадей помещений (%1) и сумма площадей помещений "
                     "участников собрания (%2). Проверьте список собственников!")
                      .arg(areaText(area), areaText(listed)),
                  undecided);
    else if (decimalCompare(present, QStringLiteral(">"), absent))
        showState(lblQuorum1, tr("Кворум имеется, собрание правомочно"), good);
    else
        showState(lblQuorum1, tr("Кворум отсутствует, собрание НЕ правомочно"), bad);

    const QPair<int, QString> roles[] = {
        { ParticipantType::Initiator, tr("инициатор собрания. ") },
        { ParticipantType::Chairman, tr("председатель собрания. ") },
        { ParticipantType::Secretary, tr("секретарь собрания. ") },
        { ParticipantType::CountingMember, tr("счётная комиссия собрания. ") },
    };
    QString missing;
    for (const auto &role : roles) {
        if (hasParticipantOfType(QString::number(role.first), meetingKey))
            continue;
        // The first role reads "Отсутствует инициатор собрания. " on its own.
        if (role.first == ParticipantType::Initiator)
            missing += tr("Отсутствует ") + role.second;
        else
            missing = lblQuorum2ReplaceText(missing) + role.second;
    }
    if (missing.isEmpty())
        showState(lblQuorum2,
                  tr("Инициатор, председатель, секретарь и счётная комиссия в списке участников "
                     "имеются."),
                  good);
    else
        showState(lblQuorum2, missing, bad);
}

QString PanelMeetingParticipants::lblQuorum2ReplaceText(QString lblText)
{
    if (lblText.isEmpty())
        return tr("Отсутствует ");
    lblText.chop(2);
    lblText += QStringLiteral(", ");
    return lblText.replace(QStringLiteral("Отсутствует"), QStringLiteral("Отсутствуют"));
}
