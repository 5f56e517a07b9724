/*
 * Counts statements through SQLite's trace hook, installed by the constructor and removed by the
 * destructor, so the connection has to stay open meanwhile.
 */
#include "statementcount.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace {

int countStatement(unsigned int, void *context, void *, void *)
{
    ++*static_cast<int *>(context);
    return 0;
}

} // namespace

StatementCount::StatementCount(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Another driver's handle has another type name, which leaves m_handle null.
    if (qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_handle = *static_cast<sqlite3 *const *>(handle.data());
    if (m_handle)
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, countStatement, &m_count);
}

StatementCount::~StatementCount()
{
    if (m_handle)
        sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
}
