#ifndef BULLETINSREPORT_H
#define BULLETINSREPORT_H

#include <QString>

class QStandardItemModel;

// One ballot per owner the meeting addresses (its registered owners once it has any), each on
// pages of its own; the path of the report file, or empty when the template could not be loaded.
QString CreateBulletinsReport(QString meetingKey);

// The meeting's head data: house, date, time, place, kind, voting form (genitive), notification
// form, decision date and place, review place.
void LoadBulletinsHeader(QStandardItemModel *model, QString meetingKey);
// Number, text and proposal of each agenda item.
void LoadBulletinsItems(QStandardItemModel *model, QString meetingKey);
// Name, premises, votes and ownership document of each owner the meeting addresses.
void LoadBulletinsOwners(QStandardItemModel *model, QString meetingKey);

#endif // BULLETINSREPORT_H
