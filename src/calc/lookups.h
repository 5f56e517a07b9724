#ifndef LOOKUPS_H
#define LOOKUPS_H

#include <QString>

// "dir/Local/fileName" when a site keeps its own copy of the template there, else
// "dir/fileName"; a relative dir is taken from the working directory.
QString templatePath(const QString &fileName, const QString &dir);

// The house list in natural order, street by street and number by number: house_name,
// house_code, the street part and the number's sort key. `tail` (empty, or "WHERE ... ")
// restricts the houses.
QString houseListSql(const QString &tail);

// The first value of resultColumn in table where keyColumn equals value (exact) or contains it,
// case ignored; `extra` follows the condition. Empty when nothing is found or on failure.
QString lookupValue(const QString &table, const QString &resultColumn, const QString &keyColumn,
                    const QString &value, bool exact, const QString &extra);

#endif // LOOKUPS_H
