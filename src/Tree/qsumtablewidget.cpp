/*
 * Turns a stream of rows, sorted by their group codes, into a table with totals per group. For
 * each row the owner first sets the codes, then the groups whose codes changed are closed from the
 * inside out, and then the row itself is written as level 0. Closing a level outputs its sums,
 * adds them to the next level and clears them, so the sums of outer groups build up in totalModel
 * as the inner ones end. A fill runs between beginFill() and endFill(), which hold back sorting,
 * drawing and layout. The totals table is kept in step by header and scroll bar signals.
 */
#include "qsumtablewidget.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "qprogresspanel.h"
#include "workguard.h"

#include <QApplication>
#include <QHeaderView>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScrollBar>

QSumTableWidget::QSumTableWidget(QWidget *parent)
    : QTreeTableWidget(parent)
    , levelColours { qRgb(0x00, 0x00, 0x00), qRgb(0x00, 0xaa, 0x00), qRgb(0x00, 0x00, 0xff),
                     qRgb(0xff, 0x00, 0xff), qRgb(0xff, 0x00, 0x00), qRgb(0x00, 0xff, 0x00),
                     qRgb(0x00, 0x00, 0xaa), qRgb(0xaa, 0x00, 0xaa), qRgb(0xaa, 0x00, 0x00),
                     qRgb(0x80, 0x80, 0x80) }
    , totalTable(new QTreeTableWidget(this))
{
    // Neither table takes drops: a drop would reload the rows from tree queries they lack.
    setDragEnabled(false);
    setAcceptDrops(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    totalTable->setDragEnabled(false);
    totalTable->setAcceptDrops(false);
    totalTable->setDragDropMode(QAbstractItemView::NoDragDrop);
    setUpOnResize = false;
    stretchColumn = -1;
    fitFlags = 0;
    setDefaultBlockNames();

    totalTable->setObjectName(QStringLiteral("totalTable"));
    totalTable->setFocusPolicy(Qt::NoFocus);
    totalTable->horizontalHeader()->hide();
    totalTable->setUpOnResize = false;
    // Both are children of this table, and the viewport would otherwise cover the totals table
    // where the two overlap.
    viewport()->stackUnder(totalTable);
    totalTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    totalTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    totalTable->hide();
    totalTable->setStyleSheet(QStringLiteral(
        "QTableView {border: none; border-top: 1px groove black; border-radius: 0px;}"));
    updateTotalTableGeometry();

    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            &QSumTableWidget::updateTotalTableColumnWidth);
    connect(horizontalHeader(), &QHeaderView::geometriesChanged, this,
            &QSumTableWidget::updateTotalTableGeometry);
    // The two connections form a ring that comes to rest by itself: a scroll bar emits
    // valueChanged only when its value really changes, so the echo of a scroll ends after one
    // round.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, totalTable->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(totalTable->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(),
            &QScrollBar::setValue);
}

QSumTableWidget::~QSumTableWidget()
{
    // The header outlives this part of the table: hidden as the base class goes, it would
    // resize the totals table through a table that is no longer there.
    disconnect(horizontalHeader(), nullptr, this, nullptr);
}

// Must be paired with endFill(), which takes back the override cursor pushed here and needs the
// returned sorting state.
bool QSumTableWidget::beginFill(bool clear)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool sorting = isSortingEnabled();
    // With sorting on, a row could move as soon as its cells are set, and the row numbers kept for
    // the heads of the open groups would point at other rows.
    setSortingEnabled(false);
    setUpdatesEnabled(false);
    filling = true;
    if (clear)
        setRowCount(0);
    if (clear || clearTotalsOnPopulate)
        totalTable->setRowCount(0);
    // isHidden() rather than isVisible(): a totals table that was switched on counts even while
    // the panel around it is not on screen yet.
    if (!totalTable->isHidden())
        shownLevel = totalModel.levels() - 1;
    return sorting;
}

// The order matters: updateGeometries() returns at once while filling is set, so the flag falls
// first, and this one call makes up for the layouts skipped during the fill. Sorting comes back
// last, when the rows are complete.
void QSumTableWidget::endFill(bool sorting)
{
    filling = false;
    updateGeometries();
    setUpdatesEnabled(true);
    setSortingEnabled(sorting);
    QApplication::restoreOverrideCursor();
}

void QSumTableWidget::populate(const QString &statement, bool clear)
{
    QSqlQuery query(liveDatabase());
    const bool sorting = beginFill(clear);
    if (!statement.isEmpty() && query.exec(statement)) {
        startProgress(queryRowCount(query, mainDatabase));
        emit beforeStartPopulateCycle(query);
        if (clear)
            setColumnCount(totalModel.columnCount());
        // Forgets the groups of an earlier fill, so that the first row opens its groups without
        // closing old ones.
        totalModel.resetLevels();
        const std::function<void(int)> startGroup
            = [this, &query](int level) { emit startTotal(level, query); };
        bool anyRow = false;
        // The cancel is read after the step to the next row: a cancelled fill still stands on
        // a row, and the groups it closes announce their successors as well.
        while (query.next() && !progressCanceled()) {
            anyRow = true;
            // The order within a row is fixed: its codes are set first, the old groups are closed
            // while level 0 does not yet hold the row's values, and then the values are read and
            // the row is inserted. Reading the values earlier would mix them into the groups being
            // closed.
            emit needCheckTotalData(query);
            closeLevels(changedLevel(), startGroup);
            emit getData(query);
            emit insertCurrentRow();
            stepProgress();
        }
        // The last groups have no following row to close them. After a full run the query is past
        // its end, so no new group is announced; a fill without rows outputs no totals.
        if (anyRow)
            closeLevels(totalModel.levels() - 1,
                        query.isValid() ? startGroup : std::function<void(int)>());
        finishProgress();
        setUpColumns();
    }
    endFill(sorting);
    // Comes after endFill(), so the normal cursor and drawing are back by then. It is reached for
    // a failed statement too.
    errorMessage(nullptr, query);
}

// Runs the same cycle as the query version, but without progress or cancelling.
void QSumTableWidget::populate(QGroupedRows *matrix, bool clear)
{
    const bool sorting = beginFill(clear);
    if (matrix && !matrix->rows.isEmpty()) {
        SummaryMatrix &rows = matrix->rows;
        emit beforeStartPopulateCycle(&rows);
        if (clear)
            setColumnCount(totalModel.columnCount());
        totalModel.resetLevels();
        const bool backwards = matrix->direction != 0;
        SummaryMatrix::iterator it = backwards ? std::prev(rows.end()) : rows.begin();
        // Counts the rows instead of comparing iterators, because a backward walk has no end
        // position before begin(). The step is skipped on the last row for the same reason.
        for (int remaining = rows.size(); remaining > 0; --remaining) {
            emit needCheckTotalData(it);
            closeLevels(changedLevel(), [this, it](int level) { emit startTotal(level, it); });
            emit getData(it);
            emit insertCurrentRow();
            if (remaining > 1)
                it = backwards ? std::prev(it) : std::next(it);
        }
        closeLevels(totalModel.levels() - 1, nullptr);
        setUpColumns();
    }
    endFill(sorting);
}

// Searches from the outermost level inwards, so a change of an outer code also closes the groups
// inside it, even if their own codes repeat. With four levels and a new code at level 2 the result
// is 2: levels 1 and 2 close and level 3 stays open.
int QSumTableWidget::changedLevel() const
{
    for (int level = totalModel.levels() - 1; level >= 1; --level) {
        if (totalModel.levelChanged(level))
            return level;
    }
    return 0;
}

void QSumTableWidget::closeLevels(int last, const std::function<void(int)> &startGroup)
{
    // Inner levels go first because closeTotal() adds each into the next: level 2 is complete only
    // once level 1 has been rolled up.
    for (int level = 1; level <= last; ++level) {
        // An empty code means that no group is open at this level, as before the first row, so
        // there is nothing to output.
        const QString code = totalModel.openCode(level);
        if (!code.isEmpty()) {
            emit finishTotal(level, code);
            closeTotal(level, groupCloseFlags);
        }
        if (startGroup)
            startGroup(level);
        totalModel.openLevel(level);
    }
    // A separate pass, since closing an outer level inserts rows above and moves the end of the
    // table. If a group's two rows stand at 0 and 1, its one total row goes in at 0, they move to
    // 1 and 2, and the next group begins at 3. Levels beyond last keep their heads, as the
    // insertions happen at or below them.
    for (int level = 1; level <= last; ++level)
        totalModel.setGroupRow(level, rowCount());
}

// Also the way a detail row gets into the table, with level 0. A level that fails the check is
// neither output nor added to the next, but it is cleared in either case, so the next group starts
// from nothing.
void QSumTableWidget::closeTotal(int level, int flags)
{
    if (columnCount() != totalModel.columnCount())
        setColumnCount(totalModel.columnCount());
    if (!(flags & CheckNonZero) || totalModel.passesCheck(level)) {
        // Emitted before the rows are built and the level is rolled up, so a directly connected
        // handler can still change the values that both will use.
        emit dataPassedCheck(level);
        if (flags & InsertTotalRow) {
            if (level == shownLevel)
                showTotals();
            else
                insertTotalRows(level);
        }
        if (flags & AddToNextLevel)
            totalModel.rollUp(level);
    }
    totalModel.clearLevel(level);
}

// Levels outside the colour list take its nearest end: with ten colours and an offset of 0, level
// 12 gets the last colour, and a level below the offset gets the first.
QBrush QSumTableWidget::levelBrush(int level) const
{
    if (levelColours.isEmpty())
        return QBrush(Qt::black);
    const int index = qBound(0, level - colourOffset, levelColours.size() - 1);
    // A dark colour scheme would leave black rows and blue totals hard to read.
    return QBrush(
        readableOn(QColor::fromRgba(levelColours.at(index)), palette().color(QPalette::Base)));
}

void QSumTableWidget::insertTotalRows(int level)
{
    const int levels = totalModel.levels();
    if (level < 0 || level >= levels)
        return;
    // Tree depth runs opposite to the level number. With four levels, a detail row (0) has depth 3
    // and an indent of six spaces, while the last level (3) has depth 0 and none.
    const int treeLevel = levels - level - 1;
    const QString indent(2 * treeLevel, QLatin1Char(' '));
    const QBrush brush = levelBrush(level);
    // A group's totals stand at its head; rows of the detail level are appended.
    const int position
        = level == 0 ? rowCount() : qBound(0, totalModel.groupRow(level), rowCount());
    for (int line = 0; line < totalModel.rowsPerLevel(); ++line) {
        const int row = position + line;
        QVector<QTableWidgetItem *> cells;
        for (int column = 0; column < columnCount(); ++column) {
            QTableWidgetItem *cell = newCell(column);
            cells << cell;
            const QString value = totalModel.cellText(level, column, line);
            QString text = formatValue(column, value);
            if (column == indentColumn)
                text.prepend(indent);
            // Sorting uses this typed value instead of the shown text, which may carry an indent
            // and number formatting. A column paired in sortColumns has it replaced below by the
            // text of its key column.
            cell->setData(SortKeyRole,
                          typedValue(column, totalModel.keptText(level, column, line)));
            if (checkColumns.contains(column)) {
                if (blankCheckText)
                    text.clear();
                cell->setCheckState(value.toInt() == 1 ? Qt::Checked : Qt::Unchecked);
            }
            cell->setText(text);
            if (editableColumns.contains(column))
                cell->setFlags(cell->flags() | Qt::ItemIsEditable);
            else
                cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            cell->setForeground(brush);
            const int pair = sortColumns.indexOf(column);
            if (pair >= 0 && pair < sortKeyColumns.size())
                cell->setData(SortKeyRole,
                              totalModel.cellText(level, sortKeyColumns.at(pair), line));
        }
        insertFilledRow(row, treeLevel, cells);
        if (treeColumn >= 0 && treeColumn < columnCount()) {
            // A minus only where a row follows: a total inserted at the very end of the table has
            // nothing beneath it to fold.
            const bool heads = level > 0 && row < rowCount() - 1;
            item(row, treeColumn)->setIcon(treeIcon(heads ? TreeIcon::Minus : TreeIcon::Blank));
        }
    }
    totalModel.setGroupRow(level, rowCount());
}

// With clearTotalsOnPopulate each call replaces the rows shown before; without it the new ones are
// added below them.
void QSumTableWidget::showTotals()
{
    const int levels = totalModel.levels();
    // Falls back to the last level if the number of levels has changed since shownLevel was set;
    // with no levels at all it becomes -1 and nothing is shown.
    if (shownLevel < 0 || shownLevel >= levels)
        shownLevel = levels - 1;
    if (shownLevel < 0)
        return;
    if (clearTotalsOnPopulate)
        totalTable->setRowCount(0);
    if (totalTable->columnCount() != totalModel.columnCount())
        totalTable->setColumnCount(totalModel.columnCount());
    const QBrush brush = levelBrush(shownLevel);
    for (int line = 0; line < totalModel.rowsPerLevel(); ++line) {
        const int row = totalTable->rowCount();
        totalTable->insertRow(row, levels - 1 - shownLevel);
        for (int column = 0; column < totalTable->columnCount(); ++column) {
            // Relies on insertRow() with a tree level having put an item into every column of the
            // new row.
            QTableWidgetItem *cell = totalTable->item(row, column);
            cell->setText(formatValue(column, totalModel.cellText(shownLevel, column, line)));
            cell->setForeground(brush);
        }
    }
}

void QSumTableWidget::setUpTotalTable(bool visible)
{
    totalTable->widths = widths;
    totalTable->setSelectionMode(selectionMode());
    totalTable->numberFormats = numberFormats;
    // Visibility is set before the geometry, which is left alone for a hidden totals table.
    // shownLevel is set even when hiding: that keeps the last level out of the main rows, as
    // closeTotal() then writes it to the hidden table.
    totalTable->setVisible(visible);
    shownLevel = totalModel.levels() - 1;
    updateTotalTableGeometry();
}

void QSumTableWidget::setCheckColumns(const QList<int> &columns)
{
    QTreeTableWidget::setCheckColumns(columns);
    hasCheckColumns = !columns.isEmpty();
}

void QSumTableWidget::setUpColumns()
{
    // The base class settles the column widths first, since the totals table copies the results.
    QTreeTableWidget::setUpColumns();
    setUpTotalColumns();
}

// Hidden columns reach the totals table as columns of width 0.
void QSumTableWidget::setUpTotalColumns()
{
    // The columns must exist before their widths can be set.
    totalTable->setColumnCount(totalModel.columnCount());
    for (int column = 0; column < columnCount(); ++column)
        totalTable->setColumnWidth(column, columnWidth(column));
    totalTable->hiddenColumns = hiddenColumns;
    totalTable->rowHeight = rowHeight;
    totalTable->setRowHeight(0, rowHeight);
}

void QSumTableWidget::clearContents()
{
    QTreeTableWidget::clearContents();
    totalTable->clearContents();
}

void QSumTableWidget::fitColumnsWidth(bool force)
{
    baseWidthsTaken = false;
    QTreeTableWidget::fitColumnsWidth(force);
}

void QSumTableWidget::freezeColumns(int lastColumn)
{
    QTreeTableWidget::freezeColumns(lastColumn);
    totalTable->freezeColumns(lastColumn);
}

void QSumTableWidget::resizeEvent(QResizeEvent *event)
{
    QTreeTableWidget::resizeEvent(event);
    updateTotalTableGeometry();
}

void QSumTableWidget::updateGeometries()
{
    if (filling)
        return;
    QTreeTableWidget::updateGeometries();
}

// The table's own geometry update gives the viewport its full height back; this runs after it
// and keeps the bottom strip for the totals table.
void QSumTableWidget::updateTotalTableGeometry()
{
    if (totalTable->isHidden())
        return;
    // Positions are relative to the whole widget, not the viewport. At a height of 400, with one
    // row of 20, a scroll bar of 16 and a frame of 1, the strip starts at 400 - 20 - 17 = 363;
    // without the scroll bar it starts at 380.
    const int totalHeight = totalRowCount * rowHeight;
    const int frame = frameWidth();
    const QScrollBar *scrollBar = horizontalScrollBar();
    const int scrollBarHeight = scrollBar->isVisible() ? scrollBar->height() + frame : 0;
    const int headerWidth = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
    totalTable->setGeometry(frame + headerWidth - 1, height() - totalHeight - scrollBarHeight,
                            viewport()->width() + headerWidth, totalHeight);
    const int headerHeight = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    // Setting the margins replaces all four, so the room for the two headers has to be given again
    // along with the bottom strip.
    const QMargins margins(headerWidth, headerHeight, 0, totalHeight);
    // New margins resize the viewport, which can lead back here through resizeEvent(); comparing
    // first ends that circle.
    if (viewportMargins() != margins)
        setViewportMargins(margins);
}

void QSumTableWidget::setEnteredRow(QTableWidgetItem *enteredItem)
{
    // An item that belongs to no table reports row -1.
    if (!enteredItem || enteredItem->row() < 0)
        return;
    const int row = enteredItem->row();
    const QVariant background = enteredItem->data(Qt::BackgroundRole);
    for (int column = 0; column < columnCount(); ++column) {
        if (QTableWidgetItem *cell = item(row, column))
            cell->setData(Qt::BackgroundRole, background);
    }
}

// Hiding a section reports a new size of 0, so a hidden column closes up in the totals table as
// well.
void QSumTableWidget::updateTotalTableColumnWidth(int index, int, int newSize)
{
    totalTable->setColumnWidth(index, newSize);
}

void QSumTableWidget::startProgress(int maximum)
{
    progressSteps = 0;
    progressMaximum = maximum;
    if (progressPanel) {
        progressPanel->show();
        progressPanel->start(maximum);
        return;
    }
    delete progressDialog;
    progressDialog
        = new QProgressDialog(tr("Идет формирование сводной..."), tr("Отмена"), 0, maximum, this);
    progressDialog->setModal(true);
    // The callback uses progressDialog, so the guard must not outlive it; finishProgress()
    // therefore drops the guard first.
    progressGuard
        = std::make_unique<WorkGuard>(this, nullptr, [this] { progressDialog->cancel(); });
}

bool QSumTableWidget::progressCanceled() const
{
    if (progressPanel)
        return progressPanel->cancelled;
    if (progressDialog)
        return progressDialog->wasCanceled();
    return false;
}

void QSumTableWidget::stepProgress()
{
    ++progressSteps;
    // Passes on a step only when the whole percentage changes: of 1000 rows, steps 1 to 9 stay at
    // 0 and return, and step 10 reaches 1. The last step gets through in any case. A maximum of 0
    // never reaches the division, and 100LL keeps the product from overflowing an int on large
    // fills.
    if (progressMaximum > 100 && progressSteps < progressMaximum
        && progressSteps * 100LL / progressMaximum == (progressSteps - 1) * 100LL / progressMaximum)
        return;
    if (progressPanel)
        progressPanel->progressBar->setValue(progressSteps);
    else if (progressDialog)
        progressDialog->setValue(progressSteps);
}

void QSumTableWidget::finishProgress()
{
    if (progressPanel) {
        progressPanel->hide();
        return;
    }
    progressGuard.reset();
    delete progressDialog;
    // progressCanceled() and startProgress() test or delete this pointer later, so it must not
    // keep the old address.
    progressDialog = nullptr;
}

// The totals table follows through the header's sectionResized signal.
void QSumTableWidget::setColumnWidths(const QList<int> &widths)
{
    for (int column = 0; column < widths.size(); ++column)
        setColumnWidth(column, widths.at(column));
}

void QSumTableWidget::setHiddenColumns(const QList<int> &columns)
{
    // All columns are shown first, so the list replaces the earlier hidden set instead of adding
    // to it.
    for (int column = 0; column < columnCount(); ++column)
        setColumnHidden(column, false);
    for (const int column : columns)
        setColumnHidden(column, true);
}

// Reaches the first totals row only, and does nothing while that row or cell does not exist. A
// later fill that clears the totals drops the text, so it has to be set after populate().
void QSumTableWidget::setTotalText(int column, const QString &text)
{
    if (QTableWidgetItem *cell = totalTable->item(0, column))
        cell->setText(text);
}
