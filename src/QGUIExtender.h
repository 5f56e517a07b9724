#ifndef QGUIEXTENDER_H
#define QGUIEXTENDER_H

#include <QSqlDatabase>
#include <QString>

extern QSqlDatabase mainDatabase;
extern QSqlDatabase fiasDatabase;

void setCurrentDatabase(const QString &connectionName);
QString adjustmentValue(const QString &key, const QString &schema);

#endif // QGUIEXTENDER_H
