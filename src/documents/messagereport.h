#ifndef MESSAGEREPORT_H
#define MESSAGEREPORT_H

#include <QString>

#include <optional>

class QStandardItemModel;
class QWidget;
class XmlReport;

// The notice of a general meeting: the announcement for the house and the individual notices to
// each owner. The path of the report file, or empty when the template could not be loaded.
QString CreateMessageReport(QString meetingKey, bool announcement, bool individual, bool asAppendix,
                            QString appHeadText);

// Fills the notice into the workbook of `report` (a copy shares the workbook): the announcement
// on the sheet current now, the individual notices on a sheet "Notify" added for them. fileDate
// receives the meeting date as "yyyyMMdd", pageCount the pages the filling counted.
void FillMessageReport(XmlReport report, QString meetingKey, bool announcement, bool individual,
                       QString &fileDate, int &pageCount, bool asAppendix, QString appHeadText);

// House, date, time, place, kind, voting form (genitive), notification form, decision date and
// place, review place, voting form code.
void LoadMessageHeader(QStandardItemModel *model, QString meetingKey);
// Name, premises, document (or contract) and "1" for a firm / "0" for an owner, per initiator;
// meetingDate as "dd.MM.yyyy" chooses the firm's contracts in force.
void LoadMessageInitiators(QStandardItemModel *model, QString meetingKey, QString meetingDate);
// How many initiators the meeting's notice names, read as the notice reads them: a firm without
// a contract in force on the meeting's date is none. None when a read failed (said).
std::optional<int> noticeInitiatorCount(const QString &meetingKey);
// Whether a print of `document` ("уведомление", "протокол"), which names the meeting's initiator,
// goes on: without one registered the user is asked first, "Нет" by default. False also when a
// read failed (said).
bool initiatorAbsenceAccepted(QWidget *parent, const QString &title, const QString &meetingKey,
                              const QString &document);
// Number and text of each agenda item.
void LoadMessageItems(QStandardItemModel *model, QString meetingKey);
// Name, premises, votes, ownership document and ballot number of each owner the meeting addresses
// (every owner of its house until its voting ends, then its registered owners), by premises as
// written, then by name.
void LoadMessageOwners(QStandardItemModel *model, QString meetingKey);

#endif // MESSAGEREPORT_H
