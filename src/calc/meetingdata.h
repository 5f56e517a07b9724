#ifndef MEETINGDATA_H
#define MEETINGDATA_H

#include "decimaltext.h"
#include "meetingcodes.h"

#include <QString>
#include <QStringList>

// The area of the meeting's house for the month of its date: the votes of all the house's
// owners. Empty when the house has no area (or only 0) for that month.
QString meetingHouseArea(const QString &meetingKey);

// meetingHouseArea of one meeting, read at its first use only: it adds up every premises of the
// house, which a document judging several items would otherwise do for each of them.
class MeetingHouseArea
{
public:
    explicit MeetingHouseArea(const QString &meetingKey);
    const QString &meetingKey() const { return m_meetingKey; }
    const DecimalText &value();

private:
    QString m_meetingKey;
    bool m_read = false;
    DecimalText m_area;
};

// The result of an agenda item's vote as the protocol prints it: the tally of the owners' votes
// by vote value, the majority the item's decision type asks for, and the outcome, which begins
// "Решение принято" or "Решение не принято". Exactly "Голосования не было" without vote rows.
// houseArea, when given for the item's meeting, stands in for reading meetingHouseArea.
QString voteResultText(const QString &itemKey, MeetingHouseArea *houseArea = nullptr);
// Why no quorum can be judged while meetingHouseArea is empty.
QString missingHouseAreaText();
// The votes of the owners registered in the meeting, present and absent.
QString registeredOwnersVotes(const QString &meetingKey);

// Whether votes are recorded for a "Meeting", an "Item" or a "Participant" (case-sensitive).
bool hasVotes(const QString &kind, const QString &key);
// Whether the meeting has a participant of the ParticipantType code.
bool hasParticipantOfType(const QString &participantType, const QString &meetingKey);

// The participants of the meeting elected by the item numbered `link`.
QStringList participantsWithRole(const QString &link, const QString &meetingKey);
// Exchanges two election links among the meeting's participants. Opens no transaction: the
// caller holds one and rolls it back on false.
bool swapRoles(const QString &linkA, const QString &linkB, const QString &meetingKey);
// Closes the gap a deleted agenda item leaves: later items and their election links move down
// by one, the removed item's elections become ElectionNotInAgenda. One transaction of its own,
// nested when the caller already holds one; true once it is committed.
bool closeItemNumberGap(int removedNumber, const QString &meetingKey);

#endif // MEETINGDATA_H
