#ifndef MEETINGDATA_H
#define MEETINGDATA_H

#include "decimaltext.h"
#include "exactvotes.h"
#include "meetingcodes.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The area of the meeting's house for the month of its date: the votes of all the house's
// owners. Empty when the house has no area (or only 0) for that month.
QString meetingHouseArea(const QString &meetingKey);

// The votes of the owners registered in a meeting as they held them on its date: each counts
// whatever was recorded afterwards (an archive mark, a buyer), with his share of the area his
// premises had in the meeting's month (his own recorded area where the register has none).
// Read once: a document judging several items asks for them again and again.
class MeetingVotes
{
public:
    explicit MeetingVotes(const QString &meetingKey);
    const QString &meetingKey() const { return m_meetingKey; }

    // The votes of a registered owner's participant; none for any other participant.
    ExactVotes ofParticipant(const QString &participantKey) const;
    ExactVotes present() const { return m_present; }
    ExactVotes absent() const { return m_absent; }
    // Those taking part, whether or not they marked a given item: present where the meeting
    // sits (held in person, or the in-person part of a mixed one), or with a decision handed in
    // (in person, by a representative, by ballot).
    ExactVotes takingPart() const { return m_takingPart; }
    // How many registered owners' participants take part.
    int takingPartCount() const { return m_takingPartKeys.size(); }
    // The owners registered, present and absent.
    ExactVotes registered() const { return m_registered; }
    // meetingHouseArea, read at the first use.
    const DecimalText &houseArea();
    // The votes of all the house's owners: the house area, else those registered.
    ExactVotes allOwners();
    // Those taking part hold more than half of all owners' votes.
    bool hasQuorum();
    // The votes cast on the item, by VoteValue; those taking part who marked nothing on it
    // count as DidNotVote.
    QHash<int, ExactVotes> ofItem(const QString &itemKey) const;

private:
    QString m_meetingKey;
    QHash<QString, ExactVotes> m_participants;
    ExactVotes m_present;
    ExactVotes m_absent;
    ExactVotes m_takingPart;
    QSet<QString> m_takingPartKeys;
    ExactVotes m_registered;
    bool m_areaRead = false;
    DecimalText m_houseArea;
};

// The result of an agenda item's vote as the protocol prints it: the tally of the owners' votes
// by vote value, the majority the item's decision type asks for, and the outcome, which begins
// "Решение принято" or "Решение не принято". Exactly "Голосования не было" without vote rows.
// votes, when given for the item's meeting, stands in for reading them again.
QString voteResultText(const QString &itemKey, MeetingVotes *votes = nullptr);
// The year and month of the meeting's date as an SQL expression of the period (year × 100 +
// month).
QString sqlMeetingPeriod(const QString &meetingKey);
// The area an owner row (of vt_owners as `owner`) held in the period, an SQL expression: its
// account's own area when divided, else its premises' area, else (the register holding none)
// the owner's recorded area.
QString sqlOwnerAreaThen(const QString &period, const QString &owner = QStringLiteral("O"));
// The same as the register holds it alone: NULL where it holds no area (or only 0) for the
// owner row's premises up to the period.
QString sqlRegisterAreaThen(const QString &period, const QString &owner = QStringLiteral("O"));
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
