#ifndef VOTESREPORT_H
#define VOTESREPORT_H

#include <QString>

class QStandardItemModel;

// The voting results of one agenda item: a line per owner taking part and the totals of each
// vote value. totalsDecimals are the decimals of the totals block's percentages, rowDecimals
// those of the percentage in each owner line. Returns the report file's path, "" when the
// template cannot be loaded.
QString CreateVotesReport(QString meetingKey, QString itemKey, int totalsDecimals, int rowDecimals);

// One row: "по адресу <house>", the meeting date "dd.MM.yyyy", the meeting number, the item
// number and the item text.
void LoadVotesHeader(QStandardItemModel *model, QString meetingKey, QString itemKey);

// One row per owner taking part, by flat and name: name, premises, share, votes, the votes'
// percentage of totalVotes with `decimals` decimals, and the marks "V" of For, Against,
// Abstained, Spoiled, DidNotVote and absence.
void LoadVotesRows(QStandardItemModel *model, QString meetingKey, QString itemKey,
                   QString totalVotes, int decimals);

#endif // VOTESREPORT_H
