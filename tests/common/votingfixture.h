#ifndef VOTINGFIXTURE_H
#define VOTINGFIXTURE_H

#include <QString>
#include <QStringList>

// Meetings for the vote panels, all in house 1. Owners (flat = owner key, share 1/1 unless said):
//   1-5 areas 10, 20, 30, 40, 50; 6 archived; 7 area 30; 8 area 70; 9 share 1/0 area 50;
//   10-12 area 10 each; 13 area 0; 14 flat 14 room 2, area 25.
// Meeting 1: items 1-5 (item 5 with a text of 82 characters), owners 1-5 present (participants
//   1-5), a chairman (6, owner 1), an invited person (7) and archived owner 6 present (8).
//   Votes: item 1 participant 1 For (key 1), item 2 participant 1 did not vote (key 2), item 1
//   participant 2 did not vote (key 3).
// Meeting 2: item 6; owners 7 and 8 and the zero-denominator owner 9 present (participants 9-11).
// Meeting 3: item 7; owner 10 present, 11 absent, 12 present (participants 12-14); the absent
//   owner has a stored vote For on item 7 (key 4).
// Meeting 4: no agenda; owner 1 present (participant 15).
// Meeting 5: item 8; only a chairman (participant 16).
// Meeting 6: items 9-18 numbered 1-10, the first with a text of 61 characters; owner 14
//   present (participant 17).
// Meeting 7: item 19; owner 13 present (participant 18).
namespace VotingFixture {

QString sql();
// A fresh main database with the meetings above.
void createDatabase();
// After a test function: its windows deleted, no transaction left open, the database dropped.
void finishTest();
// Meeting 1 without the archived owner's registration: its voting tab then has the five rows
// of the individual voting's five items, which the tests of the shared vote entry walk alike.
QString fiveOwnerRows();
// The text of 61 characters of meeting 6's first item and the 82 of meeting 1's fifth.
QString longItemText();
QString longerItemText();
// Every row of a statement, its columns joined with "|".
QStringList rows(const QString &statement);

} // namespace VotingFixture

#endif // VOTINGFIXTURE_H
