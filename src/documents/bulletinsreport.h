#ifndef BULLETINSREPORT_H
#define BULLETINSREPORT_H

#include <QString>

class QStandardItemModel;

// One ballot per owner the meeting addresses (every owner of its house until its voting ends,
// then its registered owners), under the number it keeps for him, each on pages of its own; the
// path of the report file, or empty when the template could not be loaded.
QString CreateBulletinsReport(QString meetingKey);

// The meeting's head data: house, date, time, place, kind, voting form (genitive), notification
// form, decision date and place, review place.
void LoadBulletinsHeader(QStandardItemModel *model, QString meetingKey);
// Number, text and proposal of each agenda item.
void LoadBulletinsItems(QStandardItemModel *model, QString meetingKey);
// Name, premises, votes, ownership document and ballot number of each owner the meeting
// addresses, in the order of the numbers.
void LoadBulletinsOwners(QStandardItemModel *model, QString meetingKey);

#endif // BULLETINSREPORT_H
