#ifndef QSQLQUERYWITHLOG_H
#define QSQLQUERYWITHLOG_H

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

// One column of a logged statement.
struct OperationLogLines
{
    QString columnName;
    QString oldValue;
    QString newValue;
};

// The query every data change runs through: rewrites row-value UPDATEs into plain assignments
// and, while the operation log is switched on, records what the statement changes.
class QSqlQueryWithLog : public QSqlQuery
{
public:
    explicit QSqlQueryWithLog(QSqlDatabase db = QSqlDatabase());
    QSqlQueryWithLog(const QString &query, QSqlDatabase db);

    bool exec(const QString &query);
    bool exec();
    // The data change just run found no row to change: another copy has deleted the row.
    bool changedNoRow() const;

    static QString rewriteUpdate(const QString &query);
    static void splitValues(const QString &values, QStringList *list);

    // The operation log (PostgreSQL only); every statement of it runs on mainDatabase.
    bool logging(const QString &query);
    QList<OperationLogLines> parseQuery(const QString &query, int operationType,
                                        const QString &tableName);
    void getOldValues(QList<OperationLogLines> *lines, const QString &query,
                      const QString &tableText);
};

#endif // QSQLQUERYWITHLOG_H
