#ifndef DATABASEUNLOAD_H
#define DATABASEUNLOAD_H

#include <QString>

// Dumps a PostgreSQL database with pg_dump in its custom format; true when pg_dump ended with 0.
// A server that does not answer ends it after a bounded wait; *failure (when given) tells why it
// failed.
bool backupDatabase(const QString &binDir, const QString &host, const QString &user,
                    const QString &password, const QString &file, const QString &database,
                    bool silent, QString *failure = nullptr);

// Loads such a dump back with pg_restore.
bool restoreDatabase(const QString &binDir, const QString &host, const QString &user,
                     const QString &password, const QString &file, const QString &database,
                     bool silent);

#endif // DATABASEUNLOAD_H
