#ifndef PROTOCOLTEXTS_H
#define PROTOCOLTEXTS_H

#include <QString>

// The sentences of a meeting's protocol, worded as the protocols have always printed them.

// "Годовое собрание в форме очного голосования в многоквартирном доме по адресу <house>."
QString protocolGeneralHeader(const QString &kind, const QString &formGenitive,
                              const QString &houseName);
// When, where, and what kind of meeting was held.
QString protocolGeneralText(const QString &meetingDate, const QString &decisionDate,
                            const QString &houseName, const QString &kind,
                            const QString &formGenitive);
QString protocolResidentText(const QString &meetingDate, const QString &startTime,
                             const QString &place);
QString protocolDistantText(const QString &meetingDate, const QString &decisionDate,
                            const QString &decisionPlace);

// Those present: owners, representatives of owners and invited persons (the last two left out
// when there are none), and the appendix that lists them (none for 0).
QString attendanceText(int appendixNumber, const QString &owners, const QString &representatives,
                       const QString &invited, const QString &all);

// The lists of those taking part that the protocol attaches as one appendix.
struct AttendanceLists
{
    bool presence = false;
    bool ballotReceipts = false;
    bool voting = false;
    bool representatives = false;
    bool invited = false;

    bool any() const;
};

// The appendix's name in the list of appendices: the list of those present names the whole, of
// which the other lists are parts; without it each list is named, as "Списки получивших решения
// (бюллетени) и принявших участие в голосовании".
QString attendanceAppendixName(const AttendanceLists &lists);

// The house's area sentence as the database composes it, with its end made a sentence: without
// the parts the dangling ", из них " goes, without a non-residential part the trailing ", ".
QString tidyAreaText(QString areaText);

QString ownerVotesText(const QString &ownerVotes);
// Who took part in the vote, their votes and their share of all votes in percent.
QString participationText(const QString &votedCount, const QString &votedVotes,
                          const QString &percent);
QString quorumText(bool quorum);
// Why the items were not voted on; an in-person meeting adds what the owners may do instead.
QString noQuorumText(const QString &formGenitive);

// A line of the list of appendices: "<n>. <name> (на <pages> листах)".
QString appendixPagesLine(int number, const QString &name, int pages);
// "<n>. <name> (в количестве <count> шт.)".
QString appendixCountLine(int number, const QString &name, const QString &count);
// "<n>. <name>", with its sheets when the appendix names a count other than 0.
QString userAppendixLine(int number, const QString &name, const QString &pages);

#endif // PROTOCOLTEXTS_H
