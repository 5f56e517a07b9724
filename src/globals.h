/*
 * Declares the values and the index that the whole program shares.
 */
#ifndef GLOBALS_H
#define GLOBALS_H

#include <QString>
#include <QStringList>

class KladrIndex;

// Program-wide values set once at start-up.
extern bool logOperations;
// Put straight before table names, so a schema name has to bring its own dot.
extern QString schemaPrefix;
extern QString currentYear;
extern QString currentMonth;
extern QString defaultFiasObject;
extern QString helpIndexFile;
extern QStringList helpDirectories;
extern KladrIndex kladrIndex;

#endif // GLOBALS_H
