/*
 * A table view that owns its model and lays out columns and rows again after each fill and, with
 * refitOnResize, at each resize. populate() passes the data to the model, then setUpColumns()
 * applies titles, widths and hidden columns, picks one way of using the spare width and fits the
 * rows last, because the height of a wrapped text depends on its column's width. In a long list
 * unfittedRows marks the rows still to be measured, and scrolling works them off. Clicks and the
 * marking actions write check states into the model. releaseModel() can take the model away while
 * the view lives on, hence the tests of the pointer.
 */
#include "qpoptableview.h"

#include "QGUIExtenderGui.h"
#include "markingactions.h"
#include "qpopstandarditemmodel.h"

#include <QHash>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

// The model is created without a parent, so the view alone owns it; the destructor or
// releaseModel() deletes it.
QPopTableView::QPopTableView(QWidget *parent)
    : QTableView(parent)
    , model(new QPopStandardItemModel(nullptr))
{
    setModel(model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setFocusPolicy(Qt::NoFocus);
    verticalHeader()->hide();
    setFontWeight(this, QFont::Normal);

    createMarkingActions(this);

    connect(this, &QAbstractItemView::clicked, this, &QPopTableView::isClicked);
    // Rows that a long list left unmeasured get their height when scrolling brings them into view.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &QPopTableView::fitRowsInView);
}

QPopTableView::~QPopTableView()
{
    delete model;
}

void QPopTableView::populate(const QString &query)
{
    this->query = query;
    // The row count alone would not reveal new content: a refill with as many rows as before would
    // keep the widths measured for the old texts.
    contentNeeds.clear();
    wordNeeds.clear();
    if (model) {
        if (query.isEmpty())
            model->clear();
        else
            model->populate(query, true);
    }
    setUpColumns();
}

void QPopTableView::populate(const QStringList &list, int columns, bool decorate)
{
    contentNeeds.clear();
    wordNeeds.clear();
    if (model)
        model->populate(list, columns, decorate);
    setUpColumns();
}

void QPopTableView::setUpColumns()
{
    // Emitted before the settings are read, so titles, widths or hidden columns that a handler
    // sets here take effect in this same pass.
    emit columnsInfo();
    if (!titles.isEmpty())
        setColumnsTitles(titles);
    if (!widths.isEmpty())
        setColumnsWidth(widths);
    setColumnsHidden(hiddenColumns);
    // Reset before the fit, since setRowsHeight() does nothing while wrapped is true. The old
    // value tells whether the rows still have wrapped heights that must go back to rowHeight.
    const bool wasWrapped = wrapped;
    wrapped = false;
    // Only one way applies, in this order: wrapping columns, scaling all columns (0x01, with 0x02
    // allowing them to shrink), stretching a single column.
    if (!wrapColumns.isEmpty())
        wrapped = fitColumnsToContents();
    else if (fitFlags & 0x01)
        fitColumnsWidth(fitFlags & 0x02);
    else if (stretchColumn >= 0)
        stretchColumnWidth(stretchColumn);
    // Without rows there is nothing to fit: an empty list still shows its titles whole.
    if (model && model->rowCount() == 0)
        widenToTitles();
    else if (model && (rowsFitContents || wrapped))
        fitRows();
    else if (wasWrapped)
        setRowsHeight(rowHeight);
    // With fixed row heights an empty mask turns fitRowsInView() off, so scrolling does not resize
    // rows.
    if (!(rowsFitContents || wrapped))
        unfittedRows.clear();
}

void QPopTableView::fitRows()
{
    // A long list fits the rows in view, and the others as they come into view: a fill or a
    // resize then takes the same time however many rows the list holds.
    const int fitAtOnce = 500;
    unfittedRows.clear();
    // 500 rows are all measured now and leave the mask empty; 501 rows get a mask, and only those
    // in view are measured.
    if (model->rowCount() <= fitAtOnce) {
        for (int row = 0; row < model->rowCount(); ++row)
            fitRow(row);
        return;
    }
    unfittedRows.fill(true, model->rowCount());
    fitRowsInView();
}

void QPopTableView::fitRowsInView()
{
    // The mask's size serves as the switch: it differs from the row count when no fitting is
    // pending, or when rows came or went since the mask was made.
    if (!model || unfittedRows.size() != model->rowCount())
        return;
    const int first = qMax(0, rowAt(0));
    int last = rowAt(viewport()->height() - 1);
    // No row at the bottom edge means the list ends above it, so the last row is the limit.
    if (last < 0)
        last = model->rowCount() - 1;
    for (int row = first; row <= last; ++row) {
        if (unfittedRows.at(row)) {
            fitRow(row);
            unfittedRows[row] = false;
        }
    }
}

// The height is first fitted to the full text and then cut to rowLinesLimit lines, so short rows
// stay short. A limit of 0 or less leaves the full height.
void QPopTableView::fitRow(int row)
{
    resizeRowToContents(row);
    if (rowLinesLimit <= 0)
        return;
    const int most = rowLinesHeight();
    // The qualified call reaches the base class's function, which this class's own rowHeight
    // hides.
    if (QTableView::rowHeight(row) > most)
        setRowHeight(row, most);
}

// Lets the style measure a sample text of as many lines as allowed, so that its margins are
// counted as in a real cell. A limit of 3 gives "X" three times with two line separators between
// them.
int QPopTableView::rowLinesHeight() const
{
    if (rowLinesLimit <= 0)
        return QWIDGETSIZE_MAX;
    QStyleOptionViewItem option = viewOptions();
    option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::WrapText;
    option.text = QStringLiteral("X");
    for (int line = 1; line < rowLinesLimit; ++line)
        option.text += QChar(QChar::LineSeparator) + QStringLiteral("X");
    const int height
        = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
    // As a row's fitted height: the grid line below it.
    return showGrid() ? height + 1 : height;
}

// Asks the delegate what size the text wants at the present column width. A wrapped text that is
// cut shows up in the height, an unwrapped one in the width, so both are compared.
bool QPopTableView::cellCut(const QModelIndex &index) const
{
    QStyleOptionViewItem option = viewOptions();
    option.rect.setWidth(columnWidth(index.column()));
    if (wordWrap())
        option.features |= QStyleOptionViewItem::WrapText;
    const QSize need = itemDelegate(index)->sizeHint(option, index);
    return need.height() > QTableView::rowHeight(index.row())
        || need.width() > columnWidth(index.column());
}

int QPopTableView::captionWidth(int column) const
{
    return headerCaptionWidth(horizontalHeader(),
                              model->headerData(column, Qt::Horizontal).toString());
}

// Gives each shown column the width of its caption or widest cell, then narrows the wrapping
// columns if the total exceeds the room, and hands any width left to one column. Returns true when
// a column became narrower than its need, which tells setUpColumns() that texts wrap and the rows
// must be fitted.
bool QPopTableView::fitColumnsToContents()
{
    if (!model)
        return false;
    // The cells are measured once a fill: a resize only shares the room anew.
    if (contentNeedsRows != model->rowCount()) {
        contentNeeds.clear();
        wordNeeds.clear();
        contentNeedsRows = model->rowCount();
    }
    for (int column = 0; column < model->columnCount(); ++column) {
        // A hidden column is not measured; one shown later is measured at the next pass.
        if (!isColumnHidden(column) && !contentNeeds.contains(column))
            contentNeeds.insert(column, sizeHintForColumn(column));
    }
    QHash<int, int> needs;
    QList<int> shown;
    int fixedNeed = 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        const int need = qMax(captionWidth(column), contentNeeds.value(column));
        needs.insert(column, need);
        shown << column;
        if (!wrapColumns.contains(column))
            fixedNeed += need;
    }
    // A wrapping column never narrows below its caption or its widest word, which no line
    // break shortens.
    QHash<int, int> floors;
    for (const int column : wrapColumns) {
        if (!needs.contains(column))
            continue;
        if (!wordNeeds.contains(column))
            wordNeeds.insert(column, widestWordWidth(this, column));
        // The floor is held at or below the need, so that the bounds in widthAt() stay in order.
        floors.insert(
            column, qMin(needs.value(column), qMax(captionWidth(column), wordNeeds.value(column))));
    }
    // The widest texts wrap first: every wrapping column gets its need up to a common limit,
    // the largest at which they all fit beside the others, but never less than its floor.
    const auto widthAt = [&](int column, int limit) {
        return qBound(floors.value(column), limit, needs.value(column));
    };
    const auto usedAt = [&](int limit) {
        int used = fixedNeed;
        for (auto floor = floors.cbegin(); floor != floors.cend(); ++floor)
            used += widthAt(floor.key(), limit);
        return used;
    };
    // Starts at the largest need, where no column is narrowed; if that fits, the search is
    // skipped.
    int limit = 0;
    for (const int need : qAsConst(needs))
        limit = qMax(limit, need);
    if (usedAt(limit) > spareWidth(0)) {
        // Finds the largest limit that fits. With 100 fixed, wrapping needs of 300 and 120, floors
        // of 50 and room for 350, it ends at 130: 100 + 130 + 120 fills the room exactly, and only
        // the wider column is narrowed. If even the floors do not fit, it ends at 0 and each
        // wrapping column keeps its floor.
        int low = 0;
        while (low < limit) {
            // Rounded up, because with low 3 and limit 4 a middle of 3 would set low to 3 again
            // without end.
            const int middle = (low + limit + 1) / 2;
            if (usedAt(middle) <= spareWidth(0))
                low = middle;
            else
                limit = middle - 1;
        }
    }
    bool narrowed = false;
    int used = 0;
    for (const int column : qAsConst(shown)) {
        int width = needs.value(column);
        if (floors.contains(column) && widthAt(column, limit) < width) {
            width = widthAt(column, limit);
            narrowed = true;
        }
        setColumnWidth(column, width);
        used += width;
    }
    // Room left over goes to stretchColumn if it is shown, otherwise to the first shown column of
    // wrapColumns. After narrowing this can be a few pixels, as when two columns share 251 at a
    // limit of 125.
    int stretched = stretchColumn >= 0 && needs.contains(stretchColumn) ? stretchColumn : -1;
    for (const int column : wrapColumns) {
        if (stretched < 0 && needs.contains(column))
            stretched = column;
    }
    if (stretched >= 0 && used < spareWidth(0))
        setColumnWidth(stretched, columnWidth(stretched) + spareWidth(0) - used);
    return narrowed;
}

// Only widens: a column already broader than its title keeps its width.
void QPopTableView::widenToTitles()
{
    const QHeaderView *header = horizontalHeader();
    for (int column = 0; column < model->columnCount(); ++column) {
        if (!isColumnHidden(column))
            setColumnWidth(column, qMax(columnWidth(column), header->sectionSizeHint(column)));
    }
}

// Needed after every fill, as the model's clear() removes the titles with the columns. Titles
// beyond the last column are ignored by the model.
void QPopTableView::setColumnsTitles(const QStringList &titles)
{
    if (!model)
        return;
    for (int column = 0; column < titles.size(); ++column)
        model->setHeaderData(column, Qt::Horizontal, titles.at(column), Qt::DisplayRole);
}

void QPopTableView::setColumnsWidth(const QList<int> &widths)
{
    for (int column = 0; column < widths.size(); ++column)
        setColumnWidth(column, widths.at(column));
}

// Only hides; a column no longer in the list is not shown again by this call.
void QPopTableView::setColumnsHidden(const QList<int> &columns)
{
    for (int column : columns)
        setColumnHidden(column, true);
}

// The ways of filling the width all take their room from here, so they leave the same margin: a
// viewport of 800 and position 0 give 783.
int QPopTableView::spareWidth(int position) const
{
    return viewport()->width() - 1 - position - 16;
}

void QPopTableView::stretchColumnWidth(int column)
{
    if (!model)
        return;
    // The start position accounts for the columns before this one, the loop for the shown ones
    // after it. A viewport of 500, a start at 120 and 60 of later columns leave 500 - 1 - 120 - 16
    // - 60 = 303. If the result is negative the column keeps its width.
    int width = spareWidth(columnViewportPosition(column));
    for (int after = column + 1; after < model->columnCount(); ++after) {
        if (!isColumnHidden(after))
            width -= columnWidth(after);
    }
    if (width >= 0)
        setColumnWidth(column, width);
}

// Takes the base widths once, at the first call with rows present. Taking them again later would
// pick up widths already scaled, and each resize would scale on top of the last.
void QPopTableView::captureWidths()
{
    if (widthsCaptured || !model || model->rowCount() == 0)
        return;
    capturedWidths.clear();
    capturedTotal = 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        const int base = column < widths.size() ? widths.at(column) : columnWidth(column);
        capturedWidths.append(base);
        // Hidden columns keep their place in the list, so that positions match column numbers, but
        // do not count in the total.
        if (!isColumnHidden(column))
            capturedTotal += base;
    }
    widthsCaptured = true;
}

void QPopTableView::fitColumnsWidth(bool shrink)
{
    captureWidths();
    // A total of 0, as before the first rows arrive, would otherwise be the divisor below.
    if (capturedTotal == 0 || !model)
        return;
    const int available = spareWidth(columnViewportPosition(0));
    if (!shrink && available <= capturedTotal)
        return;
    // Base widths of 200 and 300 with 750 available give a factor of 1.5, so 300 and 450. Scaling
    // starts from the base widths each time, so rounding does not add up over many resizes.
    const float factor = float(available) / float(capturedTotal);
    for (int column = 0; column < model->columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        // A column added after the widths were taken is scaled from its present width.
        int base = columnWidth(column);
        if (column < widths.size())
            base = widths.at(column);
        else if (column < capturedWidths.size())
            base = capturedWidths.at(column);
        setColumnWidth(column, int(float(base) * factor));
    }
}

void QPopTableView::setRowsHeight(int height)
{
    if (!model)
        return;
    // Wrapped texts keep the lines that setUpColumns() gave them.
    if (wrapped)
        return;
    // The header would otherwise keep its rows at the style's minimum, above what was asked.
    verticalHeader()->setMinimumSectionSize(qMin(height, verticalHeader()->minimumSectionSize()));
    for (int row = 0; row < model->rowCount(); ++row)
        setRowHeight(row, height);
}

QModelIndexList QPopTableView::selectedRows(int column) const
{
    return selectionModel() ? selectionModel()->selectedRows(column) : QModelIndexList();
}

// isChecked() answers false outside the check columns, so such a column gives an empty list.
QModelIndexList QPopTableView::checkedIndexes(int column) const
{
    QModelIndexList checked;
    if (!model)
        return checked;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->isChecked(row, column))
            checked.append(model->index(row, column));
    }
    return checked;
}

// Takes effect on cell contents at the next fill; texts already in the model are not turned into
// marks.
void QPopTableView::setCheckColumns(const QList<int> &columns)
{
    if (model)
        model->checkColumns = columns;
}

void QPopTableView::setColumnsAlignment(const QList<int> &alignments)
{
    if (model)
        model->setColumnsAlignment(alignments);
}

void QPopTableView::addMarkingActions(QWidget *menu)
{
    if (!menu || !model || model->checkColumns.isEmpty())
        return;
    menu->addActions(markingActions(this));
}

void QPopTableView::setColumnData(int column, const QVariant &value, int role)
{
    if (model)
        model->setColumnData(column, value, role);
}

// Changes the rows present now and is lost at the next fill, whereas setColumnsAlignment() is
// remembered by the model for later fills.
void QPopTableView::setColumnAlignment(int column, int alignment)
{
    setColumnData(column, alignment, Qt::TextAlignmentRole);
}

void QPopTableView::checksFromValues(int column, bool clearText)
{
    if (model)
        model->checksFromValues(column, clearText);
}

void QPopTableView::checksFromValues(const QList<int> &columns, bool clearText)
{
    for (int column : columns)
        checksFromValues(column, clearText);
}

void QPopTableView::setColumnChecked(int column, bool on)
{
    if (model)
        model->setColumnChecked(column, on);
}

void QPopTableView::setChecked(int row, int column, bool on)
{
    if (model)
        model->setChecked(row, column, on);
}

void QPopTableView::setColumnsFormat(const QList<int> &columns, int minDecimals, int maxDecimals,
                                     bool groupDigits)
{
    if (model)
        model->setColumnsFormat(columns, minDecimals, maxDecimals, groupDigits);
}

void QPopTableView::clearColumnsFormat()
{
    if (model)
        model->numberFormats.rows.clear();
}

void QPopTableView::setCheckTextHidden(bool hidden)
{
    if (model)
        model->blankCheckText = hidden;
}

// Takes the value as a query would deliver it, since the column's format is applied here.
void QPopTableView::setCellText(int row, int column, const QString &text)
{
    if (model)
        model->setData(model->index(row, column), model->formatValue(column, text), Qt::EditRole);
}

void QPopTableView::setRowForeground(int row, const QBrush &brush)
{
    if (!model)
        return;
    for (int column = 0; column < model->columnCount(); ++column)
        model->setData(model->index(row, column), brush, Qt::ForegroundRole);
}

// The pointer must become null: the other methods test it, and the destructor deletes it again,
// which does nothing on null.
void QPopTableView::releaseModel()
{
    delete model;
    model = nullptr;
}

// Unlike populate() with an empty query, this keeps the stored query and does not lay out the
// columns.
void QPopTableView::clear()
{
    contentNeeds.clear();
    wordNeeds.clear();
    if (model)
        model->clear();
}

// A click outside the check columns changes nothing, because setChecked() in the model refuses it.
// No checkStateChanged() is emitted here.
void QPopTableView::isClicked(const QModelIndex &index)
{
    if (index.isValid() && model)
        model->toggleChecked(index.row(), index.column());
}

// The common worker of the marking actions. Rows are gathered before the first write; InvertMarks
// makes state irrelevant, and AnnounceMarks emits one signal for the whole operation instead of
// one per row.
void QPopTableView::mark(Qt::CheckState state, int flags)
{
    // Marks live in the first check column; a model without one has nothing to mark.
    if (!model || model->checkColumns.isEmpty())
        return;
    const int column = model->checkColumns.constFirst();
    QList<int> rows;
    if (flags & SelectedRowsOnly) {
        for (const QModelIndex &selected : selectedRows(0))
            rows.append(selected.row());
    } else {
        for (int row = 0; row < model->rowCount(); ++row)
            rows.append(row);
    }
    for (int row : qAsConst(rows)) {
        const QModelIndex cell = model->index(row, column);
        Qt::CheckState newState = state;
        if (flags & InvertMarks) {
            bool isNumber = false;
            const int current = cell.data(Qt::CheckStateRole).toInt(&isNumber);
            // A cell that has no check state yet gives no number and becomes checked.
            newState = isNumber && current == Qt::Checked ? Qt::Unchecked : Qt::Checked;
        }
        model->setData(cell, newState, Qt::CheckStateRole);
    }
    if (flags & AnnounceMarks)
        emit checkStateChanged();
}

void QPopTableView::operateSelection()
{
    mark(Qt::Checked, SelectedRowsOnly | AnnounceMarks);
}

void QPopTableView::operateSelectionSelected()
{
    // The first step runs without AnnounceMarks, so listeners hear once, when the marks are final:
    // exactly the selected rows checked.
    mark(Qt::Unchecked, 0);
    mark(Qt::Checked, SelectedRowsOnly | AnnounceMarks);
}

void QPopTableView::operateUnselection()
{
    mark(Qt::Unchecked, SelectedRowsOnly | AnnounceMarks);
}

void QPopTableView::operateUnselectionSelected()
{
    // The mirror case: everything checked except the selected rows, again with a single signal.
    mark(Qt::Checked, 0);
    mark(Qt::Unchecked, SelectedRowsOnly | AnnounceMarks);
}

void QPopTableView::operateInvertion()
{
    mark(Qt::Checked, InvertMarks | AnnounceMarks);
}

void QPopTableView::operateSelectionAll()
{
    mark(Qt::Checked, AnnounceMarks);
}

void QPopTableView::operateUnselectionAll()
{
    mark(Qt::Unchecked, AnnounceMarks);
}

void QPopTableView::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first, so the selection is already updated when rightClicked() handlers
    // run. Their index is invalid if the press was beside the cells.
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        emit rightClicked(indexAt(event->pos()));
}

bool QPopTableView::viewportEvent(QEvent *event)
{
    // Only a list with limited row lines shows the whole text of a cut cell; for other cells the
    // base class decides about the tip.
    if (event->type() == QEvent::ToolTip && rowLinesLimit > 0) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid() && cellCut(index)) {
            QToolTip::showText(help->globalPos(), index.data().toString(), viewport(),
                               visualRect(index));
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}

void QPopTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // This emits columnsInfo() at each resize too, but the measured cell widths are reused as long
    // as the row count is unchanged.
    if (refitOnResize)
        setUpColumns();
}
