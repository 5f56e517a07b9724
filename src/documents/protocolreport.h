#ifndef PROTOCOLREPORT_H
#define PROTOCOLREPORT_H

#include <QString>

// The protocol of a general meeting with its appendices, filled from the template "WP.xml":
// the whole protocol for a sheetKey "0" or empty, else only the appendix sheet of that name
// ("AppOwners", "AppDelivery", "AppInvitedes", "AppDelegates"), as an empty form when blank.
// The path of the report file, or empty when the template could not be loaded or the list
// asked for was not made; why not is then in refusal.
QString CreateProtocolReport(QString meetingKey, QString sheetKey, bool blank,
                             QString *refusal = nullptr);

#endif // PROTOCOLREPORT_H
