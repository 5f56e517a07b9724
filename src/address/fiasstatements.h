#ifndef FIASSTATEMENTS_H
#define FIASSTATEMENTS_H

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Prepares the statement on the query (a query over fiasDatabase), binds the values in order
// and executes it; false when either step fails.
bool execFias(QSqlQuery &query, const QString &statement, const QVariantList &values);
// Today as the FIAS statements compare it with EndDate: "yyyy-MM-dd".
QString fiasToday();
// As many placeholders as values, for an IN list: "?, ?, ?".
QString placeholders(int count);

#endif // FIASSTATEMENTS_H
