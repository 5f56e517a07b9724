#ifndef STATEMENTCOUNT_H
#define STATEMENTCOUNT_H

#include <QSqlDatabase>

struct sqlite3;

// Counts the statements SQLite starts on a database while it lives: how much a piece of work
// asks of the database, whatever the machine's speed. Counts nothing on other drivers.
class StatementCount
{
public:
    explicit StatementCount(const QSqlDatabase &db);
    ~StatementCount();

    StatementCount(const StatementCount &) = delete;
    StatementCount &operator=(const StatementCount &) = delete;

    bool counts() const { return m_handle != nullptr; }
    int count() const { return m_count; }

private:
    sqlite3 *m_handle = nullptr;
    int m_count = 0;
};

#endif // STATEMENTCOUNT_H
