#ifndef REESTRREPORT_H
#define REESTRREPORT_H

#include <QString>

class QStandardItemModel;

// The register of a house's current owners, one numbered line per ownership record; the path of
// the report file, or empty when the template could not be loaded.
QString CreateReestrReport(QString houseCode);

// Name, premises, share, area of the share, date and document of ownership, in flat order.
void LoadReestrRows(QStandardItemModel *model, QString houseCode);

#endif // REESTRREPORT_H
