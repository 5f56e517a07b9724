/*
 * Runs prepared statements across reconnections: prepare() notes the connection's count of
 * openings, and exec() compares it with the current one, preparing and binding again when the two
 * differ.
 */
#include "qpreparedquery.h"

#include "QGUIExtender.h"

#include <QVariantList>

QPreparedQuery::QPreparedQuery(QSqlDatabase db)
    : QSqlQuery(liveDatabase(db))
    , m_connection(db.connectionName())
{ }

bool QPreparedQuery::prepare(const QString &statement)
{
    m_statement = statement;
    m_preparedAt = -1;
    if (!QSqlQuery::prepare(statement))
        return false;
    m_preparedAt = connectionOpenings(m_connection);
    return true;
}

bool QPreparedQuery::exec()
{
    // The false keeps database() from opening the connection itself.
    liveDatabase(QSqlDatabase::database(m_connection, false));
    if (!m_statement.isEmpty() && m_preparedAt != connectionOpenings(m_connection)
        && !prepareAgain())
        return false;
    return QSqlQuery::exec();
}

bool QPreparedQuery::exec(const QString &statement)
{
    liveDatabase(QSqlDatabase::database(m_connection, false));
    m_statement.clear();
    m_preparedAt = -1;
    return QSqlQuery::exec(statement);
}

bool QPreparedQuery::prepareAgain()
{
    // Preparing clears the bound values, so they are copied out first and bound again by position.
    QVariantList values;
    for (int i = 0; i < boundValues().size(); ++i)
        values << boundValue(i);
    if (!prepare(m_statement))
        return false;
    for (int i = 0; i < values.size(); ++i)
        bindValue(i, values.at(i));
    return true;
}
