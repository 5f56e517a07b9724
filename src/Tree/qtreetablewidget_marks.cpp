/*
 * Sets the check boxes of whole rows and keeps the cursor on the columns that can be edited. The
 * marking operations differ only in the state and flags they pass to markRows, which applies
 * markRow to the selected rows or to all. With editable columns set, cell changes and mouse
 * releases run through handlers that send the cursor on to an editable cell. Those handlers
 * disconnect themselves while they move it and reconnect at the end.
 */
#include "qtreetablewidget.h"

#include "markingactions.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

void QTreeTableWidget::setCheckColumns(const QList<int> &columns)
{
    checkColumns = columns;
}

void QTreeTableWidget::setEditableColumns(const QList<int> &columns)
{
    editableColumns = columns;
    if (editableColumns.isEmpty()) {
        detachEditHandlers();
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    } else {
        attachEditHandlers();
        setEditTriggers(QAbstractItemView::AllEditTriggers);
    }
}

void QTreeTableWidget::attachEditHandlers()
{
    // The unique connection type keeps a repeated call, as from a second setEditableColumns, from
    // running the handler twice per signal.
    connect(this, &QTableWidget::currentCellChanged, this, &QTreeTableWidget::operateCellChanged,
            Qt::UniqueConnection);
    connect(this, &QTreeTableWidget::mouseReleased, this, &QTreeTableWidget::operateMouseReleased,
            Qt::UniqueConnection);
}

void QTreeTableWidget::detachEditHandlers()
{
    disconnect(this, &QTableWidget::currentCellChanged, this,
               &QTreeTableWidget::operateCellChanged);
    disconnect(this, &QTreeTableWidget::mouseReleased, this,
               &QTreeTableWidget::operateMouseReleased);
}

void QTreeTableWidget::operateSelection()
{
    markRows(Qt::Checked, MarkSelectedOnly | MarkNotify);
}

void QTreeTableWidget::operateSelectionSelected()
{
    // The first pass clears every row without MarkNotify, so listeners get one signal, after the
    // final state is reached.
    markRows(Qt::Unchecked, 0);
    markRows(Qt::Checked, MarkSelectedOnly | MarkNotify);
}

void QTreeTableWidget::operateUnselection()
{
    markRows(Qt::Unchecked, MarkSelectedOnly | MarkNotify);
}

void QTreeTableWidget::operateUnselectionSelected()
{
    markRows(Qt::Checked, 0);
    markRows(Qt::Unchecked, MarkSelectedOnly | MarkNotify);
}

void QTreeTableWidget::operateInvertion()
{
    // With MarkInvert the state passed is ignored.
    markRows(Qt::Checked, MarkInvert | MarkNotify);
}

void QTreeTableWidget::operateSelectionAll()
{
    markRows(Qt::Checked, MarkNotify);
}

void QTreeTableWidget::operateUnselectionAll()
{
    markRows(Qt::Unchecked, MarkNotify);
}

void QTreeTableWidget::markRows(int state, int how)
{
    const bool invert = how & MarkInvert;
    if (how & MarkSelectedOnly) {
        const QList<int> rows = selectedRows();
        for (const int row : rows)
            markRow(state, row, invert);
    } else {
        for (int row = 0; row < rowCount(); ++row)
            markRow(state, row, invert);
    }
    // One signal covers the whole pass, and it is sent even if no box changed.
    if (how & MarkNotify)
        emit checkStateChanged();
}

void QTreeTableWidget::markRow(int state, int row, bool invert)
{
    for (const int column : qAsConst(checkColumns)) {
        QTableWidgetItem *cell = item(row, column);
        if (!cell)
            continue;
        // A partially checked box counts as not checked here and becomes checked.
        if (invert)
            cell->setCheckState(cell->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        else
            cell->setCheckState(Qt::CheckState(state));
    }
}

void QTreeTableWidget::contextMenuEvent(QContextMenuEvent *event)
{
    if (checkColumns.isEmpty()) {
        QTableWidget::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    menu.addActions(markingActions(this));
    // Sent before the menu opens, so that receivers can still add to it. The menu lives on the
    // stack: its pointer is good only until this method returns.
    emit contextMenuFormed(&menu);
    menu.exec(event->globalPos());
}

void QTreeTableWidget::operateCellChanged(int currentRow, int currentColumn, int previousRow,
                                          int previousColumn)
{
    // The setCurrentCell calls below would emit currentCellChanged and enter this handler again.
    detachEditHandlers();
    if (currentRow >= rowCount())
        moveToNextEditable(currentRow, currentColumn, previousRow, previousColumn);
    else if (currentRow < 0 || currentColumn < 0)
        setCurrentCell(previousRow, previousColumn, QItemSelectionModel::NoUpdate);
    else if (editableColumns.contains(currentColumn))
        setCurrentCell(currentRow, currentColumn);
    else
        moveToNextEditable(currentRow, currentColumn, previousRow, previousColumn);
    attachEditHandlers();
}

void QTreeTableWidget::operateMouseReleased(const QPoint &pos)
{
    detachEditHandlers();
    const QModelIndex index = indexAt(pos);
    if (index.isValid()) {
        if (editableColumns.contains(index.column()))
            setCurrentCell(index.row(), index.column(), QItemSelectionModel::NoUpdate);
        else
            moveToNextEditable(index.row(), index.column(), index.row(), index.column());
    }
    attachEditHandlers();
}

// After the last editable column the cursor wraps to the first one of the same row; with a
// single editable column, leaving it sideways moves one row down. A move to another row keeps
// that row: Up and Down must not be turned into a step down.
void QTreeTableWidget::moveToNextEditable(int row, int column, int previousRow, int previousColumn)
{
    Q_UNUSED(column)
    if (editableColumns.isEmpty())
        return;
    // The next column is taken in the order of the list: with 2, 4, 6, leaving 2 leads to 4 and
    // leaving 6 leads to 2. A column not in the list gives -1, hence the first entry; a click on a
    // read-only cell arrives this way, with the clicked column as the previous one.
    const int position = editableColumns.indexOf(previousColumn);
    const int targetColumn = position == editableColumns.size() - 1
        ? editableColumns.first()
        : editableColumns.at(position + 1);
    int targetRow = row;
    // On the last row the cursor stays where it is.
    if (targetColumn == previousColumn && row == previousRow && row < rowCount() - 1)
        targetRow = row + 1;
    setCurrentCell(targetRow, targetColumn, QItemSelectionModel::NoUpdate);
}

void QTreeTableWidget::keyPressEvent(QKeyEvent *event)
{
    int target;
    switch (event->key()) {
    case Qt::Key_Down:
        // At either end the key is swallowed without rowChanged. An empty table also stops here:
        // its current row and its last row are both -1.
        if (currentRow() >= rowCount() - 1)
            return;
        target = currentRow() + 1;
        break;
    case Qt::Key_Up:
        if (currentRow() <= 0)
            return;
        target = currentRow() - 1;
        break;
    default:
        QTableWidget::keyPressEvent(event);
        return;
    }
    // On the row's first input, where Space or a typed value changes what the row holds.
    setCurrentCell(target, firstInputColumn(target));
    emit rowChanged(currentItem());
}
