#ifndef MAINSCHEMA_H
#define MAINSCHEMA_H

#include <QSqlDatabase>
#include <QString>

// The main database's own tables as this build needs them. Each change of them since the
// previous release is a numbered step; the number of the last step a database holds stands in
// vt_schema_version (none there: a database made before the mark). db/main_schema.sql makes
// the end state of every step, marked with the last number.
namespace MainSchema {

// The number of the last step: what db/main_schema.sql marks a new database with.
int currentVersion();

// The version the database is marked with, 0 when it bears no mark; -1 when it cannot be read.
int storedVersion(const QSqlDatabase &db);

struct Upgrade
{
    enum Outcome {
        Current, // nothing to do
        BroughtUp, // the steps it lacked are made and marked
        Refused // nothing changed
    };
    Outcome outcome = Current;
    // What was made, or what is missing, why and what to do, in words for the user.
    QString text;
};

// Makes the steps the database lacks, in one transaction, and marks it current. On SQLite the
// database file is first copied aside, next to it. Refused, changing nothing, when a step
// cannot be made (the login may not create tables, rows repeat that a unique index keeps once)
// or when a later build marked it.
Upgrade bringUpToDate(const QSqlDatabase &db);

// The start-up's part: brings the main database up and says so in a box; false, after the
// critical box "Ошибка" saying what is missing and what to run, when the database cannot be
// used.
bool bringUpAtStart(const QSqlDatabase &db);

} // namespace MainSchema

#endif // MAINSCHEMA_H
