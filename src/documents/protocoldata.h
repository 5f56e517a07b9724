#ifndef PROTOCOLDATA_H
#define PROTOCOLDATA_H

#include "meetingdata.h"

#include "exactvotes.h"
#include <QHash>

#include <QString>
#include <QStringList>

class QStandardItemModel;

// The data of a meeting's protocol, read from the main database. The model loaders clear the
// caller's model; a failed statement shows its error in a box "Ошибка".

// One row of 15 texts: house, date, start time, place, "годовое"/"внеочередное", voting form in
// the genitive, notification code, decision date, decision place, review place, voting form
// code, protocol date, meeting number, storage places of the protocol and of its copy.
void LoadProtocolHeader(QStandardItemModel *model, QString meetingKey);

// Name, premises, document (or contract) and "1" for a firm / "0" for an owner, per initiator;
// meetingDate as "dd.MM.yyyy" chooses the firm's contracts in force.
void LoadProtocolInitiators(QStandardItemModel *model, QString meetingKey, QString meetingDate);

// One row per ownership registered, present or absent: name, premises, share, votes, ownership
// date and document, sort key, number of decisions cast, "; " and the name of each of the
// owner's representatives, "; " and each of their documents, the participant type, "1" where
// the owner takes part as the quorum counts him (else "0"), who the owner is
// (RegisteredOwner::person), "; " and each representative's name followed by his document in
// brackets, and "; " and each representative's document, empty where he has none, in the order
// of the names.
void LoadProtocolReestr(QStandardItemModel *model, QString meetingKey);
const int ReestrTakesPartColumn = 11;
const int ReestrPersonColumn = 12;
const int ReestrRepresentativesColumn = 13;
const int ReestrRepresentativeDocumentsColumn = 14;
const int ReestrColumns = 15;

// The votes of the owners taking part whose kind (is_juristic) and uninhabited flag are the
// given ones; empty when there is none.
QString GetProtocolShareSums(int ownerKind, int uninhabited, QString meetingKey);
// The same votes of every kind 0 to 2 and flag 0 and 1, read at once: kind + 3 × flag indexes
// them; rounded at `decimals`.
QStringList GetProtocolShareSums(QString meetingKey, int decimals = ShareVoteDecimals);

// The word after a count of sheets: "листе" or "листах".
QString PagesWord(int count);

// One row per agenda item: number, text, listen, propose, decide; the votes For, Against,
// Abstained, Spoiled, DidNotVote and notVotedVotes; those six as percentages of totalVotes;
// the decision type; for a simple majority the first five as percentages of the votes taking
// part. Every figure is rounded once from the exact sums: the votes at the area's decimals,
// each set of percentages at the decimals (2 to 5) at which they come closest to 100, and
// either at more where those would show "за" on the wrong side of the item's threshold or of
// "против".
void LoadProtocolItems(QStandardItemModel *model, QString meetingKey, QString totalVotes,
                       QString notVotedVotes);
// The same with the votes of those taking part apart (all owners' votes are not only of those
// registered), at the meeting's decimals or more.
void LoadProtocolItems(QStandardItemModel *model, const QString &meetingKey,
                       const ExactVotes &totalVotes, const ExactVotes &takingPart,
                       const ExactVotes &notVotedVotes, FigureDecimals decimals = FigureDecimals());

// The items of a meeting that elect its officers, each judged once for all the elections of a
// document.
class ElectingItems
{
public:
    explicit ElectingItems(const QString &meetingKey);
    const QString &meetingKey() const { return m_meetingKey; }
    // Whether an item of the agenda carries the election link: only such an item elects.
    bool carries(const QString &link);
    // Whether the item numbered `link` accepted its decision.
    bool accepted(const QString &link);

private:
    QString itemKey(const QString &link);

    QString m_meetingKey;
    std::optional<MeetingVotes> m_votes;
    QHash<QString, QString> m_keys;
    QHash<QString, bool> m_accepted;
};

// The owners registered with the participant type, but for those an item of the agenda elects
// whose decision was not taken: first those an item elected, then the others, each in the order
// of registering. A link to no item (none ticked, or the meeting had votes, the number was not
// given, the item was deleted) is no election by an item. *byItem tells whether an item of the
// agenda elects the first one listed, the one a paper names; items, when given for the same
// meeting, keeps the items judged for the next elections. participantKeys, when given, gets
// their participants' keys in the same order.
QStringList LoadProtocolElected(QString participantType, QString meetingKey, bool *byItem,
                                ElectingItems *items = nullptr,
                                QStringList *participantKeys = nullptr);

// The members of the counting commission named, one per row: the name, then "1" when an item
// elected him, else "0".
void LoadProtocolCounters(QStandardItemModel *model, QString meetingKey, bool *byItem,
                          ElectingItems *items = nullptr);

// Number, name and page count (empty when counted automatically) of each listed appendix of
// the type, one after the other.
QStringList LoadProtocolApps(int appType, QString meetingKey);

#endif // PROTOCOLDATA_H
