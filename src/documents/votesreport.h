#ifndef VOTESREPORT_H
#define VOTESREPORT_H

#include <QString>

class MeetingVotes;
class QStandardItemModel;

// The voting results of one agenda item: a line per owner the meeting registered, one of the
// owners it never registered where it has any, and the totals
// of each vote value, the figures of the meeting's roll as its protocol prints them. Returns the
// report file's path, "" when the template cannot be loaded.
QString CreateVotesReport(QString meetingKey, QString itemKey);

// One row: "по адресу <house>", the meeting date "dd.MM.yyyy", the meeting number, the item
// number and the item text.
// The name on the line of the house's owners a meeting never registered.
QString notRegisteredOwnersName();

void LoadVotesHeader(QStandardItemModel *model, QString meetingKey, QString itemKey);

// One row per owner of the roll, in its order: name, premises, share, votes, the votes'
// percentage of all owners' votes (the lines adding up to the percentage of their sum), and the
// marks "V" of For, Against, Abstained, Spoiled, DidNotVote (also one taking part who marked
// nothing) and of not taking part; then, where the meeting never registered some of the house's
// owners, their line: notRegisteredOwnersName(), their votes and percentage, not taking part.
void LoadVotesRows(QStandardItemModel *model, MeetingVotes &votes, const QString &itemKey);

#endif // VOTESREPORT_H
