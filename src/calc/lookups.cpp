/*
 * Chooses template files, builds the statement of the house list and reads single values from the
 * live database. The functions share no state; the two that deal with tables put schemaPrefix
 * before the table names.
 */
#include "lookups.h"

#include "QGUIExtender.h"
#include "globals.h"

#include <QFile>

QString templatePath(const QString &fileName, const QString &dir)
{
    const QString local = QStringLiteral("%1/Local/%2").arg(dir, fileName);
    return QFile::exists(local) ? local : QStringLiteral("%1/%2").arg(dir, fileName);
}

QString houseListSql(const QString &tail)
{
    const QString houseMark = sqlInstr(QStringLiteral("house_name"), QStringLiteral("'д.'"));
    const QString street
        = sqlSubstr(QStringLiteral("house_name"), houseMark + QStringLiteral("-1"));
    // ORDER BY 3, 4 counts the selected columns, the street and the sort key, so a column added
    // before them changes the order of the houses.
    return QStringLiteral("SELECT house_name, H.house_code, case when %1 > 1 then %2 else '' end "
                          "AS StreetName, %3 AS HouseCode FROM %4houses H JOIN %5 %6 ORDER BY 3, 4")
        .arg(houseMark, street, sqlHouseSortKey(), schemaPrefix, sqlHouseSortJoin(), tail);
}

QString lookupValue(const QString &table, const QString &resultColumn, const QString &keyColumn,
                    const QString &value, bool exact, const QString &extra)
{
    QSqlQuery query(liveDatabase());
    const QString key = exact ? keyColumn : QStringLiteral("lower(%1)").arg(keyColumn);
    const QString comparison = exact ? QStringLiteral("= ?") : QStringLiteral("LIKE lower(?)");
    // Names and the text of extra become part of the statement, while value is bound to its one
    // placeholder; extra therefore cannot bring a placeholder of its own.
    if (!query.prepare(QStringLiteral("SELECT %2 FROM %6%1 WHERE %3 %4 %5")
                           .arg(table, resultColumn, key, comparison, extra, schemaPrefix))) {
        errorMessage(nullptr, query);
        return QString();
    }
    query.addBindValue(exact ? value : QLatin1Char('%') + value + QLatin1Char('%'));
    if (query.exec() && query.next())
        return variantText(query.value(0));
    errorMessage(nullptr, query);
    return QString();
}
