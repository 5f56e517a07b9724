#include "QGUIExtender.h"

QSqlDatabase mainDatabase;
QSqlDatabase fiasDatabase;

void setCurrentDatabase(const QString &connectionName)
{
    mainDatabase = QSqlDatabase::database(
        connectionName.isEmpty() ? QStringLiteral("defaultConnection") : connectionName, true);
}

QString adjustmentValue(const QString &, const QString &)
{
    // Not built yet: program settings are not read, every setting is empty.
    return QString();
}
