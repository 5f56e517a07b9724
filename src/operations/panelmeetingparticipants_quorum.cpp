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

void PanelMeetingParticipants::forgetQuorum()
{
    showState(lblQuorum1, QString(), QString());
    showState(lblQuorum2, QString(), QString());
}

void PanelMeetingParticipants::GetQuorum()
{
    MeetingVotes votes(meetingKey);
    const DecimalText &area = votes.houseArea();
    const ExactVotes listed = votes.registered();
    const DecimalText listedText = listed.text(ShareVoteDecimals);
    const std::optional<bool> present
        = hasParticipantOfType(QString::number(ParticipantType::OwnerPresent), meetingKey);
    const std::optional<bool> absent = present == false
        ? hasParticipantOfType(QString::number(ParticipantType::OwnerAbsent), meetingKey)
        : std::optional<bool>(false);

    // A read that failed has been said: no figure of it is judged.
    if (!votes.isRead() || !present || !absent) {
        forgetQuorum();
        return;
    }
    // Until owners are listed there is nothing to judge, and the figures would stand empty.
    if (!*present && !*absent)
        showState(lblQuorum1, QString(), QString());
    // Without the house's area the owners present could hold any part of the house.
    else if (area.isEmpty())
        showState(lblQuorum1, missingHouseAreaText(), undecided);
    else if (!sameArea(area, listedText))
        showState(lblQuorum1,
                  tr("Не совпадают сумма площадей помещений (%1) и сумма площадей помещений "
                     "участников собрания (%2). Проверьте список собственников!")
                      .arg(areaText(area), areaText(listedText)),
                  undecided);
    // As the results and the protocol judge it.
    else if (votes.hasQuorum())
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
        const std::optional<bool> held
            = hasParticipantOfType(QString::number(role.first), meetingKey);
        if (!held) {
            showState(lblQuorum2, QString(), QString());
            return;
        }
        if (*held)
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
