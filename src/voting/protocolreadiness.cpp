/*
 * Finds the first thing that keeps a meeting's protocol from being complete or printable, running
 * its checks in a fixed order and stopping at the first that fails. Both public functions count
 * the minutes once and hand the counts to missingPart, which goes on to the agenda, the officers
 * and the appendices; protocolReadiness puts its area checks before that call. A failed read ends
 * the chain with nullopt, so a caller must test the optional before it reads the text.
 */
#include "protocolreadiness.h"

#include "QGUIExtender.h"
#include "commonutilities.h"
#include "globals.h"
#include "meetingcodes.h"
#include "meetingdata.h"

namespace {

// How many items the meeting has, and how many of them have all three minutes.
struct MinutesCount
{
    QString items;
    QString complete;

    // Also true for an empty agenda, where both counts are 0, so missingPart tests for no items
    // separately.
    bool allWritten() const { return decimalCompare(items, QStringLiteral("="), complete); }
};

std::optional<MinutesCount> countMinutes(const QString &meetingKey)
{
    // A minute is filled when it holds more than blanks.
    const auto filled = [](const char *minute) {
        // A NULL minute makes the comparison NULL, which is not true, so its item is left out of
        // the complete count.
        return QStringLiteral("length(trim(%1))>0").arg(QLatin1String(minute));
    };
    MinutesCount count;
    if (!readText(QStringLiteral("SELECT count(*) FROM %1VT_meeting_items WHERE meeting_key = %2")
                      .arg(schemaPrefix, keyOrNull(meetingKey)),
                  &count.items)
        || !readText(QStringLiteral("SELECT count(*) FROM %1VT_meeting_items WHERE meeting_key = "
                                    "%2 AND %3 AND %4 AND %5")
                         .arg(schemaPrefix, keyOrNull(meetingKey), filled("listen"),
                              filled("propose"), filled("decide")),
                     &count.complete))
        return std::nullopt;
    return count;
}

std::optional<QString> missingPart(const QString &meetingKey, const MinutesCount &minutes)
{
    // With 5 items of which 4 are complete, the chain ends here.
    if (!minutes.allWritten())
        return QStringLiteral("Заполните все поля СЛУШАЛИ, ПРЕДЛОЖЕНО, ПОСТАНОВИЛИ во всех "
                              "вопросах повестки дня!");
    if (decimalCompare(minutes.items, QStringLiteral("="), QStringLiteral("0")))
        return QStringLiteral("Заполните повестку дня!");
    for (const int role : { ParticipantType::Chairman, ParticipantType::Secretary,
                            ParticipantType::CountingMember }) {
        // Each role costs a read, and the first one without a participant ends the loop; the
        // message is the same for all three.
        const std::optional<bool> held = hasParticipantOfType(QString::number(role), meetingKey);
        if (!held)
            return std::nullopt;
        if (!*held)
            return QStringLiteral("Введены не все типы участников собрания.\nПерейдите на "
                                  "вкладку 'Участники' и введите необходимых участников");
    }
    QString appendices;
    if (!readText(QStringLiteral("SELECT count(app_key) FROM  %1vt_protocol_app WHERE "
                                 "meeting_key = %2")
                      .arg(schemaPrefix, keyOrNull(meetingKey)),
                  &appendices))
        return std::nullopt;
    if (decimalCompare(appendices, QStringLiteral("="), QStringLiteral("0")))
        return QStringLiteral("Не добавлены приложения.\nНажмите на кнопку [Приложения], "
                              "сформируйте и сохраните список приложений");
    // An empty string inside a filled optional: nothing is missing, unlike nullopt.
    return QString();
}

} // namespace

std::optional<QString> missingProtocolPart(const QString &meetingKey)
{
    const std::optional<MinutesCount> minutes = countMinutes(meetingKey);
    if (!minutes)
        return std::nullopt;
    return missingPart(meetingKey, *minutes);
}

std::optional<QString> protocolReadiness(const QString &meetingKey)
{
    const std::optional<MinutesCount> minutes = countMinutes(meetingKey);
    if (!minutes)
        return std::nullopt;
    // The area is asked once the minutes are written.
    if (minutes->allWritten()) {
        // An agenda without items gets here too, so an area problem is reported before the empty
        // agenda.
        const std::optional<QString> area = meetingHouseArea(meetingKey);
        if (!area)
            return std::nullopt;
        if (area->isEmpty())
            return missingHouseAreaText();
        // The owners taking part hold the house's whole area at the meeting's month.
        const std::optional<QString> registered = registeredOwnersVotes(meetingKey);
        if (!registered)
            return std::nullopt;
        if (!sameArea(*area, *registered))
            return QStringLiteral("Не корректно значение суммы площадей помещений участников "
                                  "собрания.\nПроверьте список собственников!");
    }
    // When minutes are missing the area checks were skipped, and this call returns the minutes
    // message.
    return missingPart(meetingKey, *minutes);
}
