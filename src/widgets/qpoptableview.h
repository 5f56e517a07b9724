#ifndef QPOPTABLEVIEW_H
#define QPOPTABLEVIEW_H

#include <QTableView>

class QPopStandardItemModel;

// The read-only record table of the reference panels over its own lookup model, filled from
// SQL, with whole-row selection and a column layout that its owner supplies for every fill.
class QPopTableView : public QTableView
{
    Q_OBJECT
public:
    explicit QPopTableView(QWidget *parent);
    ~QPopTableView() override;

    // The column layout, applied by setUpColumns() after every fill.
    QStringList titles;
    QList<int> widths;
    QList<int> hiddenColumns;
    int stretchColumn = 0; // takes the width the others leave; negative for none
    int rowHeight = 20; // what setRowsHeight() gives the rows of a reference panel
    QString query; // the last query given to populate()
    QPopStandardItemModel *model; // owned; hides QAbstractItemView::model()

    virtual void populate(const QString &query);
    virtual void setUpColumns();

    void setColumnsTitles(const QStringList &titles);
    void setColumnsWidth(const QList<int> &widths);
    void setColumnsHidden(const QList<int> &columns);
    void stretchColumnWidth(int column);
    void setRowsHeight(int height);
    QModelIndexList selectedRows(int column) const;
    void setColumnsAlignment(const QList<int> &alignments);

signals:
    void rightClicked(const QModelIndex &index);
    // Emitted before the layout is applied, so that the owner can fill it.
    void columnsInfo();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

#endif // QPOPTABLEVIEW_H
