#ifndef QSQLQUERYWITHLOG_H
#define QSQLQUERYWITHLOG_H

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

// The query every data change runs through: rewrites row-value UPDATEs into plain assignments
// and, while the operation log is switched on, records what the statement changes.
class QSqlQueryWithLog : public QSqlQuery
{
public:
    explicit QSqlQueryWithLog(QSqlDatabase db = QSqlDatabase());
    QSqlQueryWithLog(const QString &query, QSqlDatabase db);

    bool exec(const QString &query);
    bool exec();

    static QString rewriteUpdate(const QString &query);
    static void splitValues(const QString &values, QStringList *list);
};

#endif // QSQLQUERYWITHLOG_H
