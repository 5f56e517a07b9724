#ifndef QFROZENCOLUMNSVIEW_H
#define QFROZENCOLUMNSVIEW_H

#include <QTableView>

// The leftmost columns of a table, up to and including lastColumn, held in place at the table's
// left edge while the rest scroll sideways: a view of the table's own model and selection laid
// over the table, which follows its column widths, row heights, vertical scroll and geometry.
// It shows only while the table is scrolled sideways, covering the cells that moved away from
// under it; unscrolled, the table shows the same cells itself. The table then stops only where a
// column starts right at the frozen edge, so no column shows cut or hidden in part beside them. A
// click on it selects and makes current as a click on the table would, gives the table the focus
// and reaches the table's click signals, its header's sorting and its context menu. The table owns
// it.
class QFrozenColumnsView : public QTableView
{
    Q_OBJECT
public:
    QFrozenColumnsView(QTableView *table, int lastColumn);

    int lastColumn() const { return last; }
    // The width the frozen columns take at the table's left edge.
    int coveredWidth() const;
    // Where the table should stand sideways after scrolling to a cell of the column from the
    // position before: a frozen column is always in view, any other must show beside it.
    int sidewaysPosition(int column, int before) const;
    // Takes the table's row heights over, which a fit of all rows to their contents changes
    // without a signal.
    void followRowHeights();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void updateGeometries() override;

private:
    void showWhileScrolled();
    // The sideways positions where a column starts at the frozen edge, from 0 up.
    QList<int> stops() const;
    void stopAtColumn();
    void reachLastColumn(int maximum);
    void followTable();
    void followGeometry();
    void followColumn(int column);
    void followRow(int row);
    void followSortIndicator();

    QTableView *table;
    int last;
    // The position the table last stopped at, which tells the way a scroll goes.
    int stopped = 0;
};

#endif // QFROZENCOLUMNSVIEW_H
