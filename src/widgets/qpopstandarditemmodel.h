#ifndef QPOPSTANDARDITEMMODEL_H
#define QPOPSTANDARDITEMMODEL_H

#include "qgroupedrows.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>

// The row layout of every lookup model; further columns are free.
enum PopModelLayout {
    PopNameColumn = 0, // the shown name
    PopCodeColumn = 1 // the record's key
};

// The name a line shows without what tells it apart from the lines of the same name, held by a
// name cell that shows more than the name.
const int PopPlainNameRole = Qt::UserRole + 1;

// The item model behind the lookup combo boxes and pick tables, filled from SQL or from a list
// of texts. Rows follow PopModelLayout: the shown name in column 0, the code in column 1,
// further columns free. Every value is held as display text.
class QPopStandardItemModel : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit QPopStandardItemModel(QObject *parent = nullptr);

    QList<int> alignments; // per column, applied when decorating
    // One ColumnNumberFormat per formatted column: key [column], values minDecimals,
    // maxDecimals, groupDigits (0 or 1).
    QGroupedRows numberFormats;
    QList<int> checkColumns; // columns shown as check marks
    bool blankCheckText = true; // check columns show the mark without the value's text
    QSqlDatabase database; // where the queries run
    // A column whose text, in parentheses, follows a shown name that other rows share (an
    // owner of two premises, namesakes), so that every row reads as its own; -1 for none.
    int distinctionColumn = -1;
    QList<int> namedColumns { PopNameColumn }; // the names that distinctionColumn tells apart

    // Replaces the whole content by the result of query; an empty query only empties it.
    virtual void populate(const QString &query, bool decorate);
    // Replaces the whole content by list read row by row, cols texts a row; a trailing
    // incomplete row is dropped.
    virtual void populate(const QStringList &list, int cols, bool decorate);
    virtual void setColumnData(int column, const QVariant &value, int role);
    // Turns the texts of column into check marks, whether or not it is a check column.
    virtual void checksFromValues(int column, bool clearText);
    virtual void setColumnChecked(int column, bool checked);
    // The operations on single cells touch check columns only.
    virtual void setChecked(int row, int column, bool checked);
    virtual bool isChecked(int row, int column) const;
    virtual void toggleChecked(int row, int column);
    virtual void setColumnsAlignment(const QList<int> &alignments);

    // A column that already has a format gets the new one.
    void setColumnsFormat(const QList<int> &columns, int minDecimals, int maxDecimals,
                          bool groupDigits);
    // The display form of one value of column: its number format, or an ISO date under
    // SQLite as "dd.MM.yyyy".
    QString formatValue(int column, const QString &text) const;

signals:
    void rowPopulated(int row, const QSqlQuery &qry);

private:
    // One change of every cell, after a fill that wrote them without signals.
    void announceCells();
    void tellSharedNamesApart();
    void setCheckCell(const QModelIndex &cell, const QString &text, bool checked);
};

#endif // QPOPSTANDARDITEMMODEL_H
