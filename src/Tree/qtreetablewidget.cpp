/*
 * Keeps a table whose rows read as a tree: there are no parent links, just a level in a row's
 * tree-column cell, so its descendants are the rows right below it with a higher level. Finding a
 * parent and selecting or toggling a branch walk the rows on that rule, which holds while rows
 * stay in tree order. New rows get their level before they enter the table, and mouse clicks drive
 * selection and toggling through the same walks. Fits to contents go through a delegate that
 * caches cell sizes for the length of one fit.
 */
#include "qtreetablewidget.h"

#include "QGUIExtenderGui.h"
#include "markingactions.h"
#include "qfrozencolumnsview.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>

#include <algorithm>

// The table's delegate: while it measures, the size of a cell that looks like one measured
// before is taken from that one, as laying out its text again would give the same.
class QTreeTableWidget::MeasuringDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Set just for the length of one fit. Outside it a changed font or style would leave cached
    // sizes stale, so sizeHint() then measures afresh.
    bool measuring = false;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!measuring)
            return QStyledItemDelegate::sizeHint(option, index);
        const QVariant text = index.data(Qt::DisplayRole);
        // The key below describes a plain text cell. A cell with its own font, icon or size hint,
        // or with a value that is not a string, could differ in size from another with the same
        // key, so it is measured by itself.
        if ((text.isValid() && text.userType() != QMetaType::QString)
            || index.data(Qt::FontRole).isValid() || index.data(Qt::DecorationRole).isValid()
            || index.data(Qt::SizeHintRole).isValid())
            return QStyledItemDelegate::sizeHint(option, index);
        const QVariant check = index.data(Qt::CheckStateRole);
        // A cell without a check box gets -1, as Qt::Unchecked is 0 and its box takes room. Of the
        // height only its presence counts, so like cells in rows of different heights share one
        // size.
        const CellLook look { text.toString(),
                              text.isValid() && !text.isNull(),
                              index.column(),
                              index.data(Qt::TextAlignmentRole).toInt(),
                              check.isValid() ? check.toInt() : -1,
                              option.rect.width(),
                              option.rect.height() > 0 };
        auto known = sizes.constFind(look);
        if (known == sizes.cend())
            known = sizes.insert(look, QStyledItemDelegate::sizeHint(option, index));
        return known.value();
    }

    void forget() { sizes.clear(); }

private:
    // What may make two plain cells differ in size. A further source of difference has to join
    // both these fields and operator==, or sizeHint() would hand out a size measured for another
    // look.
    struct CellLook
    {
        QString text;
        bool displayed; // a null text shows no text at all, an empty one an empty line
        int column;
        int alignment;
        int checkState;
        int width;
        bool hasHeight;

        bool operator==(const CellLook &other) const
        {
            return text == other.text && displayed == other.displayed && column == other.column
                && alignment == other.alignment && checkState == other.checkState
                && width == other.width && hasHeight == other.hasHeight;
        }
    };

    friend uint qHash(const CellLook &look, uint seed)
    {
        // Equal looks must hash alike, but unequal ones may collide: displayed is left out, so a
        // null and an empty text in otherwise like cells share a hash and operator== separates
        // them.
        return qHash(look.text, seed) ^ qHash(look.column, seed) ^ qHash(look.width << 8, seed)
            ^ uint(look.alignment << 4) ^ uint(look.checkState + 2) ^ uint(look.hasHeight);
    }

    // Mutable because sizeHint() is const in the base class and still has to fill it.
    mutable QHash<CellLook, QSize> sizes;
};

QTreeTableWidget::QTreeTableWidget(QWidget *parent)
    : QTableWidget(parent)
    , measuringDelegate(new MeasuringDelegate(this))
{
    setItemDelegate(measuringDelegate);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    // A selection is one contiguous run of rows, which is why selectBranch() has to change the
    // mode for a moment to add to it.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    verticalHeader()->hide();

    setFontWeight(this, QFont::Normal);

    createMarkingActions(this);

    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    setEditableColumns(QList<int>());

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            &QTreeTableWidget::headerClicked);
}

// The frozen columns follow the table's headers and scroll bars, which outlive this part of it.
QTreeTableWidget::~QTreeTableWidget()
{
    delete frozenView;
}

void QTreeTableWidget::freezeColumns(int lastColumn)
{
    // At most one frozen view exists, so the earlier one goes first. A negative lastColumn leaves
    // the pointer null, which scrollTo() and resizeRowsToContents() test for.
    delete frozenView;
    frozenView = lastColumn >= 0 ? new QFrozenColumnsView(this, lastColumn) : nullptr;
}

void QTreeTableWidget::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // Taken before the base call, which may itself move the bar: the frozen view works out the
    // final position from the old one.
    const int sideways = horizontalScrollBar()->value();
    QTableWidget::scrollTo(index, hint);
    if (frozenView && index.isValid())
        horizontalScrollBar()->setValue(frozenView->sidewaysPosition(index.column(), sideways));
}

void QTreeTableWidget::resizeRowsToContents()
{
    // The flag has to fall and the cache to empty again after the base call, since cell texts and
    // fonts may change before the next fit.
    measuringDelegate->measuring = true;
    QTableWidget::resizeRowsToContents();
    measuringDelegate->measuring = false;
    measuringDelegate->forget();
    if (frozenView)
        frozenView->followRowHeights();
    // stretchColumnWidth() compares later widths with this one to tell whether the wrapped texts
    // need new row heights; -1 keeps it from queuing a refit.
    rowsFittedWidth = stretchColumn >= 0 ? columnWidth(stretchColumn) : -1;
}

void QTreeTableWidget::resizeColumnToContents(int column)
{
    measuringDelegate->measuring = true;
    QTableWidget::resizeColumnToContents(column);
    measuringDelegate->measuring = false;
    measuringDelegate->forget();
}

void QTreeTableWidget::clearContents()
{
    // The base method empties the cells but keeps the rows, so the rows are dropped separately;
    // columns and headers stay.
    QTableWidget::clearContents();
    setRowCount(0);
}

void QTreeTableWidget::setRowForeground(int row, const QBrush &brush)
{
    for (int column = 0; column < columnCount(); ++column) {
        if (QTableWidgetItem *cell = item(row, column))
            cell->setForeground(brush);
    }
}

void QTreeTableWidget::insertRow(int row, int level)
{
    QVector<QTableWidgetItem *> cells;
    for (int column = 0; column < columnCount(); ++column)
        cells << newCell(column);
    insertFilledRow(row, level, cells);
}

QTableWidgetItem *QTreeTableWidget::newCell(int column) const
{
    // The maker may be unset or answer null for a column; either way the cell falls back to the
    // plain sortable kind. The caller owns the result until insertFilledRow() takes it.
    QTableWidgetItem *cell = cellMaker ? cellMaker(column) : nullptr;
    if (!cell)
        cell = new QUserSortedTableWidgetItem();
    if (column < alignments.size())
        cell->setData(Qt::TextAlignmentRole, alignments.at(column));
    return cell;
}

void QTreeTableWidget::insertFilledRow(int row, int level, const QVector<QTableWidgetItem *> &cells)
{
    // A fill that returned no rows asks for a row below an empty table.
    if (row < 0 || row > rowCount()) {
        // This method takes over the cells even when it refuses the row, so a caller must not use
        // or delete them afterwards.
        qDeleteAll(cells);
        return;
    }
    // Done while the cells are still outside the table, so these writes signal no change. A row
    // starts as expanded, even before it has children; a flat table skips this.
    if (treeColumn >= 0 && treeColumn < cells.size()) {
        cells.at(treeColumn)->setData(LevelRole, level);
        cells.at(treeColumn)->setData(ExpandedRole, true);
    }
    // Named with its class because the two-argument insertRow() of this class hides the base one.
    QTableWidget::insertRow(row);
    for (int column = 0; column < cells.size(); ++column)
        setItem(row, column, cells.at(column));
    applyRowHeight(row);
}

// The header's minimum, taken from the font, would otherwise override a lower row height.
void QTreeTableWidget::applyRowHeight(int row)
{
    if (verticalHeader()->minimumSectionSize() > rowHeight)
        verticalHeader()->setMinimumSectionSize(rowHeight);
    setRowHeight(row, rowHeight);
}

int QTreeTableWidget::rowLevel(int row) const
{
    // The -1 for a row past the end is relied on: it is lower than any real level, so the loops
    // that walk down a branch stop there without checking the row themselves.
    if (row < 0 || row >= rowCount() || treeColumn < 0 || treeColumn >= columnCount())
        return -1;
    const QTableWidgetItem *cell = item(row, treeColumn);
    return cell ? cell->data(LevelRole).toInt() : 0;
}

int QTreeTableWidget::parentRow(int row) const
{
    const int level = rowLevel(row);
    if (level <= 0)
        return -1;
    // The nearest row above that is one level higher up is the parent. With levels 0, 1, 2, 2, 1,
    // row 3 passes row 2 and finds row 1, while row 4 passes rows 3 to 1 and finds row 0.
    for (int above = row - 1; above >= 0; --above) {
        if (rowLevel(above) == level - 1)
            return above;
    }
    return -1;
}

bool QTreeTableWidget::isExpanded(int row) const
{
    const QTableWidgetItem *cell = item(row, treeColumn);
    return cell && cell->data(ExpandedRole).toBool();
}

void QTreeTableWidget::setTreeIcon(int row, TreeIcon kind)
{
    if (QTableWidgetItem *cell = item(row, treeColumn))
        cell->setIcon(treeIcon(kind));
}

QList<int> QTreeTableWidget::selectedRows() const
{
    QSet<int> rows;
    const QModelIndexList cells = selectedIndexes();
    for (const QModelIndex &cell : cells) {
        const int row = cell.row();
        // The row came from another of its own cells, or from a collapsed ancestor that has
        // already brought in its whole branch.
        if (rows.contains(row))
            continue;
        rows.insert(row);
        // Children on view count only if selected themselves; hidden ones cannot be, so a
        // collapsed row brings them along. With levels 0, 1, 2, 1, 0 and row 0 collapsed and
        // selected, the result is rows 0 to 3.
        if (treeColumn < 0 || isExpanded(row))
            continue;
        const int level = rowLevel(row);
        for (int below = row + 1; below < rowCount() && rowLevel(below) > level; ++below)
            rows.insert(below);
    }
    // A set has no order, and sameBranchClick() takes the first entry as the topmost row.
    QList<int> sorted = rows.values();
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

void QTreeTableWidget::selectBranch(int row)
{
    if (row < 0)
        return;
    const QAbstractItemView::SelectionMode mode = selectionMode();
    // In this mode selectRow() toggles one row and leaves the others alone; in the table's usual
    // mode each call would replace the selection made before it.
    setSelectionMode(QAbstractItemView::MultiSelection);
    const int level = rowLevel(row);
    for (int below = row + 1; below < rowCount() && rowLevel(below) > level; ++below)
        selectRow(below);
    setSelectionMode(mode);
}

int QTreeTableWidget::toggleBranch(int row, bool toggle, int level, bool hide, bool show)
{
    if (treeColumn < 0 || row < 0 || !item(row, treeColumn))
        return row;
    const bool expanded = isExpanded(row);
    int childLevel;
    if (toggle) {
        childLevel = rowLevel(row) + 1;
        // A row without children keeps its state and icon, and its branch ends right below it.
        if (rowLevel(row + 1) != childLevel)
            return row + 1;
        item(row, treeColumn)->setData(ExpandedRole, !expanded);
        setTreeIcon(row, expanded ? TreeIcon::Plus : TreeIcon::Minus);
        hide = expanded;
    } else {
        childLevel = level + 1;
        // Children of a collapsed row stay hidden when an ancestor opens. With levels 0, 1, 2, 1
        // and row 1 collapsed, opening row 0 shows rows 1 and 3, leaves row 2 hidden and returns
        // 4.
        show = show && expanded;
    }
    int current = row + 1;
    while (rowLevel(current) == childLevel) {
        if (toggle || hide || show)
            setRowHidden(current, hide);
        // Runs even when nothing is to be shown or hidden, as the call also finds the next
        // sibling. Descendants keep their own expanded state, so reopening restores the branch as
        // it was.
        current = toggleBranch(current, false, childLevel, hide, show);
    }
    return current;
}

int QTreeTableWidget::firstVisibleColumn() const
{
    for (int column = 0; column < columnCount(); ++column) {
        if (!isColumnHidden(column))
            return column;
    }
    return 0;
}

int QTreeTableWidget::firstInputColumn(int row) const
{
    const auto takes = [this, row](int column, Qt::ItemFlag input) {
        if (column < 0 || column >= columnCount() || isColumnHidden(column))
            return false;
        // Asked of the model rather than the item, so that a cell without an item can answer too.
        const Qt::ItemFlags flags = model()->flags(model()->index(row, column));
        return (flags & Qt::ItemIsEnabled) && (flags & input);
    };
    for (const int column : editableColumns) {
        if (takes(column, Qt::ItemIsEditable))
            return column;
    }
    for (const int column : checkColumns) {
        if (takes(column, Qt::ItemIsUserCheckable))
            return column;
    }
    // A row that takes no input is still stood on where one of its cells can be current.
    for (int column = 0; column < columnCount(); ++column) {
        if (takes(column, Qt::ItemIsEnabled))
            return column;
    }
    return firstVisibleColumn();
}

void QTreeTableWidget::removeAllColumns()
{
    // From the last column down, so that a removal does not shift the columns still to go.
    for (int column = columnCount() - 1; column >= 0; --column)
        removeColumn(column);
}

// A click with Shift or Ctrl extends the selection only among the siblings of its first row.
bool QTreeTableWidget::sameBranchClick(const QMouseEvent *event) const
{
    if (!(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        return true;
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return true;
    // In a flat table levels and parents are -1 on both sides, so the click passes. In a tree a
    // click on empty space has level -1, unlike the selected row, and fails.
    const int row = indexAt(event->pos()).row();
    const int first = rows.first();
    return rowLevel(row) == rowLevel(first) && parentRow(row) == parentRow(first);
}

void QTreeTableWidget::mousePressEvent(QMouseEvent *event)
{
    // Has to be asked before the base handler, which changes the selection that the answer depends
    // on.
    const bool sameBranch = sameBranchClick(event);
    QTableWidget::mousePressEvent(event);
    const QModelIndex index = indexAt(event->pos());
    if (sameBranch && event->button() == Qt::LeftButton && index.isValid())
        selectBranch(index.row());
}

void QTreeTableWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Sent before the sibling test, so a right click with Shift or Ctrl is reported too; on empty
    // space the index is invalid.
    if (event->button() == Qt::RightButton)
        emit rightClicked(indexAt(event->pos()));
    const bool sameBranch = sameBranchClick(event);
    QTableWidget::mouseReleaseEvent(event);
    if (!sameBranch)
        return;
    emit mouseReleased(event->pos());
    const QModelIndex index = indexAt(event->pos());
    if (event->button() == Qt::LeftButton && index.isValid())
        selectBranch(index.row());
}

void QTreeTableWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (treeColumn < 0) {
        QTableWidget::mouseDoubleClickEvent(event);
        return;
    }
    if (!sameBranchClick(event))
        return;
    const QModelIndex index = indexAt(event->pos());
    // With toggle set the level argument is not read, and show lets the opening reach
    // grandchildren under expanded children.
    if (event->button() == Qt::LeftButton && index.isValid())
        toggleBranch(index.row(), true, 0, false, true);
    QTableWidget::mouseDoubleClickEvent(event);
}

void QTreeTableWidget::resizeEvent(QResizeEvent *event)
{
    // The base class goes first, then the columns are laid out to the new size.
    QTableWidget::resizeEvent(event);
    if (setUpOnResize)
        setUpColumns();
}

bool QTreeTableWidget::textIsTrue(const QString &text)
{
    // Texts are compared, not numbers: "0.00" and a single blank both count as true.
    return !(text.isEmpty() || text == QLatin1String("0")
             || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}
