#ifndef PROTOCOLREPORT_H
#define PROTOCOLREPORT_H

#include <QString>

// The protocol of a general meeting with its appendices, filled from the template "WP.xml":
// the whole protocol for a sheetKey "0" or empty, else only the appendix sheet of that name
// ("AppOwners", "AppDelivery", "AppInvitedes", "AppDelegates"), as an empty form when blank.
// The path of the report file, or empty when the template could not be loaded.
QString CreateProtocolReport(QString meetingKey, QString sheetKey, bool blank);

#endif // PROTOCOLREPORT_H
