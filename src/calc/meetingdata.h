#ifndef MEETINGDATA_H
#define MEETINGDATA_H

#include "decimaltext.h"
#include "decisionfigures.h"
#include "exactvotes.h"
#include "meetingcodes.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class QSqlError;
struct KeyColumn;

// The keys the program gives the rows of a meeting: its agenda items, participants, votes and
// appendices.
const KeyColumn &meetingItemKeys();
const KeyColumn &participantKeys();
const KeyColumn &voteKeys();
const KeyColumn &appendixKeys();

// The area of the meeting's house for the month of its date: the votes of all the house's
// owners. Empty when the house has no area (or only 0) for that month; none when a read failed.
std::optional<QString> meetingHouseArea(const QString &meetingKey);

// A name as two are compared: its words in one case, its quotes read as blanks, "ё" as "е".
QString comparedName(const QString &name);
// An organisation's name as two are compared: comparedName with a legal form written in full
// read as its standard abbreviation ("общество с ограниченной ответственностью" as "ооо").
QString comparedOrganisationName(const QString &name);

// An owner registered in a meeting, as the meeting counts him.
struct RegisteredOwner
{
    QString participantKey;
    QString ownerKey;
    QString personCode;
    // Who owns, one text for all the ownerships of one person in a meeting's roll: those of one
    // person row, a natural person's of one name and birth date, both stored, and an
    // organisation's (any OwnerKind but a natural person) of one kind and name, its legal form
    // in full or abbreviated, as the housing register keeps a person row per account. Natural
    // persons are never joined by their names alone: namesakes are two.
    QString person;
    QString name;
    // "dd.MM.yyyy"; empty where the register holds none.
    QString birthDate;
    // The flat, followed by ", комн. " and the room when the account has one.
    QString premises;
    // "numerator/denominator".
    QString share;
    // The area of his premises in the meeting's month (his own recorded area where the
    // register has none).
    DecimalText area;
    ExactVotes votes;
    // The ownership document, " от " and its date; empty without either.
    QString ownershipDocument;
    int ownerKind = 0;
    bool uninhabited = false;
    // Listed present; else listed absent.
    bool present = false;
    // The number of his ballot among the meeting's papers (meetingAddressees); 0 unnumbered.
    int ballot = 0;
    bool takesPart = false;
    // The VoteValue recorded on each agenda item, by item key.
    QHash<QString, int> itemVotes;
};

// The roll of a meeting as of its dates: every owner it registered, with the votes he held
// then. Each counts whatever was recorded afterwards (an archive mark, a buyer), with his share
// of the area his premises had in the meeting's month. Read once: a document judging several
// items asks for them again and again; every tab and paper of the meeting reads its figures here.
class MeetingVotes
{
public:
    // The six figures of an item's vote, in the order every tab and paper prints them.
    enum ItemSum { ForSum, AgainstSum, AbstainedSum, SpoiledSum, DidNotVoteSum, NotTakingPartSum };

    explicit MeetingVotes(const QString &meetingKey);
    const QString &meetingKey() const { return m_meetingKey; }
    // Every read of the roll came: else its figures are no meeting's, and a failure was said.
    bool isRead() const { return m_read; }

    // In the order of the premises (flat, then room, as numbers), then of the names.
    const QVector<RegisteredOwner> &owners() const { return m_owners; }
    // The registered owner of a participant; null for any other participant.
    const RegisteredOwner *owner(const QString &participantKey) const;
    // The votes of a registered owner's participant; none for any other participant.
    ExactVotes ofParticipant(const QString &participantKey) const;
    // The votes, as of the meeting's dates, of the owner a participant stands for in any role
    // (registered, or a chairman, a secretary...); none for one standing for no owner.
    ExactVotes ofOwnerStoodFor(const QString &participantKey) const;
    // The owners who take no part: those registered listed absent, or without a decision where
    // the meeting does not sit, and the house's owners never registered in it.
    ExactVotes absent() const;
    // The votes of the house's owners the meeting never registered: all owners' votes beyond
    // those registered.
    ExactVotes notRegistered() const;
    // Those taking part, whether or not they marked a given item: present where the meeting
    // sits (held in person, or the in-person part of a mixed one), or with a decision handed in
    // (in person, by a representative, by ballot).
    ExactVotes takingPart() const { return m_takingPart; }
    // How many persons (ownerPerson) take part among the registered owners: one for several
    // premises.
    int takingPartCount() const { return m_takingPartCount; }
    // The owners registered, present and absent.
    ExactVotes registered() const { return m_registered; }
    // meetingHouseArea.
    const DecimalText &houseArea() const { return m_houseArea; }
    // The votes of all the house's owners: the house area, else those registered.
    ExactVotes allOwners() const;
    // Those taking part hold more than half of all owners' votes.
    bool hasQuorum() const;
    // The decimals every vote and percentage of the meeting is printed at: the fewest at which
    // each item's figures keep its decision and the participation keeps the quorum. Judged once.
    FigureDecimals figureDecimals();
    // The item's votes by ItemSum: each registered owner counts in exactly one of them, the
    // owners never registered among those not taking part.
    QList<ExactVotes> itemSums(const QString &itemKey) const;
    // Whether the lists of the meeting's owners end with a line of the owners it never
    // registered, so that the lines add up to all owners' votes.
    bool listsNotRegistered() const { return !notRegistered().isZero(); }
    // An item's figures under the lines of the owners, from sums as itemSums counts them: the
    // protocol's.
    ItemFigures listedFigures(const QString &decisionType, const QList<ExactVotes> &sums,
                              FigureDecimals fewest);
    // The lines' percentages of all owners' votes, in the order of owners(), then the line of
    // those never registered where listsNotRegistered(); their total reading as at
    // `totalDecimals` (an item's ItemFigures::percentDecimals); the decimals taken go to
    // *decimals, their total to *totalText.
    QStringList ownerPercents(int totalDecimals, int *decimals = nullptr,
                              QString *totalText = nullptr) const;
    // Where the owner counts on the item: his ItemSum.
    static ItemSum sumOf(const RegisteredOwner &owner, const QString &itemKey);

private:
    QString m_meetingKey;
    QVector<RegisteredOwner> m_owners;
    // The positions in m_owners by participant key.
    QHash<qint64, int> m_rows;
    QHash<QString, ExactVotes> m_standingFor;
    ExactVotes m_takingPart;
    int m_takingPartCount = 0;
    ExactVotes m_registered;
    // itemSums by item key, counted at the first ask.
    mutable QHash<QString, QList<ExactVotes>> m_itemSums;
    DecimalText m_houseArea;
    std::optional<FigureDecimals> m_figureDecimals;
    bool m_read = false;
};

// The condition on a vt_meetings row that its voting has ended: the day decisions were last taken
// (the decision date of a meeting taking them by ballot, else the meeting's date) has passed, or
// the protocol's day has.
QString votingEndedCondition();

// Those a meeting's papers address, each with his votes of the meeting's month and the number of
// his ballot, in the order of the numbers: until its voting ends (the last day of taking its
// decisions has passed, or its protocol's day has) every current owner of its house (not
// archived) and every owner it registered (those registered carry their participant key);
// afterwards its registered owners alone, where it registered any. A number
// once kept names its owner for the whole meeting, whoever is registered, added or removed
// afterwards; the others follow the last number in the premises' order. keepNumbers keeps
// theirs too, as a print does. None when a read or the keeping failed (said).
std::optional<QVector<RegisteredOwner>> meetingAddressees(const QString &meetingKey,
                                                          bool keepNumbers = false);
// The same of a roll read already.
std::optional<QVector<RegisteredOwner>> meetingAddressees(const MeetingVotes &roll,
                                                          bool keepNumbers = false);

// Whether the meeting a paper is made of is still stored: another copy may have deleted it since
// it was shown. When it is gone the user is told that the paper is not made, which counts as a
// failed statement; false also when the read failed (said). A key that is no whole number names
// no meeting to look for.
bool meetingStillStored(const QString &meetingKey);

// A ballot number a meeting's print kept, with what the owners' register now holds of its owner.
struct PrintedBallot
{
    int number = 0;
    QString ownerKey;
    // Empty, as the premises, when the owner's row has been deleted since.
    QString name;
    QString premises;
    bool archived = false;
    bool deleted = false;
};

// Every number the meeting's prints kept, in their order; none when the read failed (said).
std::optional<QVector<PrintedBallot>> printedBallots(const QString &meetingKey);

// The result of an agenda item's vote as the protocol prints it: the tally of the owners' votes
// by vote value, the majority the item's decision type asks for, and the outcome, which begins
// "Решение принято" or "Решение не принято". Exactly "Голосования не было" without vote rows.
// votes, when given for the item's meeting, stands in for reading them again. None when a read
// failed.
std::optional<QString> voteResultText(const QString &itemKey, MeetingVotes *votes = nullptr);
// The same text of an item's sums by MeetingVotes::ItemSum in the meeting of votes: those
// taking part are the owners counted in the first five, those not taking part the last; with
// the votes not yet stored (the voting tab's ticks) it tells what a save would store.
QString itemResultText(const QString &decisionType, const QList<ExactVotes> &sums,
                       MeetingVotes *votes);
// Whether a decision holds a vote result copied into it ("Добавить в ПОСТАНОВИЛИ") that no
// longer says what voteText, the item's result now, does: the protocol would print other
// figures above it. Every line of the result as the program words it counts, alone or with the
// others; a decision worded by hand is not judged.
bool decisionHoldsOutdatedResult(const QString &decision, const QString &voteText);
// The decision with voteText in place of the first result copied into it, any later copy gone
// and the user's own words kept; with none copied, voteText as a paragraph of its own at the
// end.
QString decisionWithResult(const QString &decision, const QString &voteText);
// The numbers of the meeting's items whose decisions do so, in the agenda's order; none when a
// read failed (said).
std::optional<QStringList> itemsWithOutdatedResults(const QString &meetingKey);
// "Голосования не было": the text of an item without any vote.
QString noVotingText();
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
// The votes of the owners registered in the meeting, present and absent; empty without any,
// none when a read failed.
std::optional<QString> registeredOwnersVotes(const QString &meetingKey);

// Whether votes are recorded for a "Meeting", an "Item" or a "Participant" (case-sensitive);
// none when the read failed.
std::optional<bool> hasVotes(const QString &kind, const QString &key);
// Takes the meeting's row, inside the caller's transaction, for a write that holds only while
// the meeting has no votes (its agenda, its participants, the meeting itself), before it reads
// the votes: a vote save of the meeting waits until that transaction ends, and it waits for a
// vote save under way, so that the votes it reads stay as read. A failure is said.
bool holdMeetingVotes(const QString &meetingKey);
// Whether the meeting has a participant of the ParticipantType code; none when the read failed.
std::optional<bool> hasParticipantOfType(const QString &participantType, const QString &meetingKey);

// The participants of the meeting elected by the item numbered `link`; none when the read failed.
std::optional<QStringList> participantsWithRole(const QString &link, const QString &meetingKey);
// Exchanges two election links among the meeting's participants. Opens no transaction: the
// caller holds one and rolls it back on false; error gets the failed statement's error.
bool swapRoles(const QString &linkA, const QString &linkB, const QString &meetingKey,
               QSqlError *error);
// Closes the gap a deleted agenda item leaves: later items and their election links move down
// by one, the removed item's elections become ElectionNotInAgenda. One transaction of its own,
// nested when the caller already holds one; true once it is committed, else error gets why.
bool closeItemNumberGap(int removedNumber, const QString &meetingKey, QSqlError *error);
// What the user is told when closeItemNumberGap failed with the error: another copy holding
// the agenda, or a lost server, in the words of every other such failure.
QString itemRemovalFailureText(const QSqlError &error);

#endif // MEETINGDATA_H
