#ifndef QTREETABLEWIDGET_H
#define QTREETABLEWIDGET_H

#include "qgroupedrows.h"
#include "treeicons.h"

#include <QModelIndex>
#include <QTableWidget>
#include <QTableWidgetItem>

#include <functional>

class QAction;
class QFrozenColumnsView;
class QMenu;
class QMimeData;

// Every cell of a tree table: it sorts by the typed key in its SortKeyRole, so that numbers,
// dates and flags sort by value and cells without a key keep their order.
class QUserSortedTableWidgetItem : public QTableWidgetItem
{
public:
    using QTableWidgetItem::QTableWidgetItem;

    bool operator<(const QTableWidgetItem &other) const override;
};

// A table whose rows may form a tree: each row carries a level in its tree-column cell, and the
// rows of a branch follow their parent directly. On top of the plain table it keeps a column
// layout that its owner fills in the public fields below and applies with setUpColumns(), check
// columns with a marking menu, editable columns with a cursor that stays on them, and a tree
// loaded from a parent-child link table whose rows the user rearranges by drag and drop.
class QTreeTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    enum ItemRoles {
        LevelRole = Qt::UserRole, // tree column: the row's level, 0 at the top
        ExpandedRole = Qt::UserRole + 1, // tree column: the row's children are shown
        SortKeyRole = Qt::UserRole + 2 // any cell: its typed sort key (typedValue)
    };

    explicit QTreeTableWidget(QWidget *parent = nullptr);
    ~QTreeTableWidget() override;

    // Column layout, applied by setUpColumns().
    bool setUpOnResize = false;
    bool baseWidthsTaken = false;
    QList<int> baseWidths;
    int baseWidthsSum = 0; // of the columns visible when the base widths were taken
    QList<int> alignments; // Qt::Alignment per column, for cells created afterwards
    QGroupedRows numberFormats; // [column] -> minDecimals, maxDecimals, groupDigits
    bool blankZeros = true; // formatValue shows zero and empty values as empty text
    bool blankCheckText = false; // check-column cells of a summary table get no text
    QStringList titles;
    QList<int> widths;
    QList<int> hiddenColumns;
    QList<int> checkColumns;
    QList<int> editableColumns;
    QList<int> sortColumns; // a header click on sortColumns[k] sorts by sortKeyColumns[k]
    QList<int> sortKeyColumns;
    QList<QVariant::Type> columnTypes; // the type of each column's sort keys
    int stretchColumn = -1; // widened to the viewport's right edge; -1 none
    // The least width of the stretch column: where the others leave it less, the table scrolls
    // sideways instead.
    int stretchMinimum = 0;
    // Where the stretched column would be narrower than stretchMinimum, this column gives up
    // its width for it, down to yieldMinimum; -1 none.
    int yieldColumn = -1;
    int yieldMinimum = 0;
    // setUpColumns() makes every row as high as its cells' texts, wrapped in their columns, need.
    bool rowsFitContents = false;
    int fitFlags = 0; // FitToViewport, FitMayNarrow

    // Statements of a linked tree (setTreeQueries); "%1" a record's code, "%2" its parent's.
    QString rootQuery;
    QString childQuery;
    QString parentQuery;
    QString unlinkQuery;
    QString linkQuery;

    int treeColumn = 1; // negative: a flat table
    int branchFlagColumn = -1; // the column telling whether a row may hold children
    int numberColumn = -1; // renumbered after a header-click sort
    int rowHeight = 20; // given to every new row (QTableView::rowHeight(int) reads a row's)

    QAction *actSelection;
    QAction *actSelectionSelected;
    QAction *actUnselection;
    QAction *actUnselectionSelected;
    QAction *actInvertion;
    QAction *actSelectionAll;
    QAction *actUnselectionAll;

    enum FitFlags {
        FitToViewport = 0x1, // setUpColumns() scales the visible columns to the viewport
        FitMayNarrow = 0x2 // the scaling may also narrow them
    };

    virtual void setColumnsAlignment(const QList<int> &alignments);
    virtual void setCheckColumns(const QList<int> &columns);
    virtual void setUpColumns();
    virtual void fitColumnsWidth(bool force);
    // Holds the columns up to and including lastColumn at the left edge while the rest scroll
    // sideways; -1 lets them scroll again.
    virtual void freezeColumns(int lastColumn);
    QFrozenColumnsView *frozenColumns() const { return frozenView; }
    // A frozen cell scrolls the table only up and down.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

    // Tree levels.
    void setRowForeground(int row, const QBrush &brush);
    int rowLevel(int row) const;
    int parentRow(int row) const;
    // The rows of the selected cells and the hidden descendants of the collapsed ones among
    // them, ascending.
    QList<int> selectedRows() const;
    // Toggles the selection of the descendants of row.
    void selectBranch(int row);
    // Expands or collapses row (toggle), or spreads a parent's state over a branch; returns the
    // first row after the branch.
    int toggleBranch(int row, bool toggle, int level, bool hide, bool show);
    int firstVisibleColumn() const;
    // The column the keys enter the row at: its first editable cell shown, else its first check
    // cell shown (Space changes it in place), else its first cell that can be current.
    int firstInputColumn(int row) const;
    void removeAllColumns();
    // A new cell of the column, aligned as the column's cells are, not yet in the table: filled
    // before insertFilledRow() puts it in, it tells its views of the change once.
    QTableWidgetItem *newCell(int column) const;
    // Makes the new cells of the columns it answers for (null for the others), for an owner
    // that keeps a part of their data beside them.
    std::function<QTableWidgetItem *(int column)> cellMaker;
    // Inserts a row of the cells (one per column, from newCell()); the tree column's cell gets
    // the level.
    void insertFilledRow(int row, int level, const QVector<QTableWidgetItem *> &cells);

    // Marks and editing.
    void setEditableColumns(const QList<int> &columns);
    enum MarkHow {
        MarkInvert = 0x1, // invert instead of setting the state
        MarkSelectedOnly = 0x2, // selectedRows() only, otherwise every row
        MarkNotify = 0x4 // emit checkStateChanged() afterwards
    };
    void markRows(int state, int how);
    void markRow(int state, int row, bool invert);
    void moveToNextEditable(int row, int column, int previousRow, int previousColumn);

    // Column formats and sorting.
    void setColumnsFormat(const QList<int> &columns, int minDecimals, int maxDecimals,
                          bool groupDigits);
    QString formatValue(int column, const QString &text) const;
    void setColumnsHeaderTitle(const QStringList &titles);
    QVariant typedValue(int column, const QString &text) const;
    void setSortingEnabled(bool enable);
    void setSortColumns(const QList<int> &columns, const QList<int> &keyColumns);
    void captureBaseWidths();
    void renumberRows();

    // Linked tree.
    void setTreeQueries(const QString &table, const QString &linkTable, const QString &codeColumn,
                        const QString &nameColumn, const QString &condition,
                        const QString &childColumn, const QString &parentColumn, int treeColumn);
    int populateTree(const QString &parentKey, int level);
    void appendTreeRow(const QStringList &values, const QString &indent, int level);
    bool mayHaveChildren(int row) const;
    bool moveSelectedRows(const QMimeData *data, int targetRow);
    void moveRow(int from, int to, int level, bool visible);
    bool saveParent(const QString &key, const QString &parentKey);

public slots:
    virtual void clearContents();
    // QTableView's fit of every row's height to its cells, with cells that look alike (same
    // column, text, check box and alignment, no font or icon of their own) measured once.
    void resizeRowsToContents();
    // QTableView's fit of the column's width to its cells, measured as resizeRowsToContents does.
    void resizeColumnToContents(int column);
    void insertRow(int row, int level);
    void operateSelection();
    void operateSelectionSelected();
    void operateUnselection();
    void operateUnselectionSelected();
    void operateInvertion();
    void operateSelectionAll();
    void operateUnselectionAll();
    void operateCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
    void operateMouseReleased(const QPoint &pos);

signals:
    void columnsInfo();
    void mouseReleased(const QPoint &pos);
    void contextMenuFormed(QMenu *menu);
    void checkStateChanged();
    void rightClicked(const QModelIndex &index);
    void rowChanged(QTableWidgetItem *item);

protected slots:
    void headerClicked(int column);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    // Empty, "0" and "false" (in any case) are false.
    static bool textIsTrue(const QString &text);

private:
    class MeasuringDelegate;

    bool sameBranchClick(const QMouseEvent *event) const;
    bool isExpanded(int row) const;
    void setTreeIcon(int row, TreeIcon kind);
    void applyRowHeight(int row);
    void attachEditHandlers();
    void detachEditHandlers();
    void stretchColumnWidth(int column);
    bool isInDraggedBranch(int row, const QList<int> &draggedRows) const;

    // The codes of the rows whose children populateTree is loading, outermost first: a link
    // table with a cycle must not make the load descend for ever.
    QStringList loadingBranch;
    MeasuringDelegate *measuringDelegate;
    QFrozenColumnsView *frozenView = nullptr;
    // The stretch column's width when the rows were last made as high as their texts; -1 none.
    int rowsFittedWidth = -1;
    bool rowsRefitQueued = false;
};

#endif // QTREETABLEWIDGET_H
