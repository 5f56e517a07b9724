#ifndef QPREPAREDQUERY_H
#define QPREPAREDQUERY_H

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// A statement prepared once and executed again and again with new values. A server connection
// opened anew holds none of the statements prepared on the one it replaced: the statement is
// then prepared again on it, with its values, before it runs.
class QPreparedQuery : public QSqlQuery
{
public:
    explicit QPreparedQuery(QSqlDatabase db);

    bool prepare(const QString &statement);
    bool exec();
    // A statement of its own: the prepared one is forgotten.
    bool exec(const QString &statement);

private:
    bool prepareAgain();

    const QString m_connection;
    QString m_statement;
    // The connection's openings when the statement was prepared; -1 while it needs preparing.
    qint64 m_preparedAt = -1;
};

#endif // QPREPAREDQUERY_H
