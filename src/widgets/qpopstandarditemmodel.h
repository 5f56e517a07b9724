#ifndef QPOPSTANDARDITEMMODEL_H
#define QPOPSTANDARDITEMMODEL_H

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>

// The item model behind the lookup combo boxes and pick tables, filled from SQL. Rows follow
// PopModelLayout: the shown name in column 0, the code in column 1, further columns free.
// Every value is held as display text.
class QPopStandardItemModel : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit QPopStandardItemModel(QObject *parent = nullptr);

    QList<int> alignments; // per column, applied when decorating
    QList<int> checkColumns; // columns shown as check marks
    bool blankCheckText = true; // check columns show the mark without the value's text
    QSqlDatabase database; // where the queries run

    // Replaces the whole content by the result of query; an empty query only empties it.
    virtual void populate(const QString &query, bool decorate);
    virtual void setColumnsAlignment(const QList<int> &alignments);

    QString formatValue(int column, const QString &text) const;

signals:
    void rowPopulated(int row, const QSqlQuery &qry);
};

#endif // QPOPSTANDARDITEMMODEL_H
