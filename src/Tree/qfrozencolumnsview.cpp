/*
 * Keeps the first columns of a table in sight by laying a second table view over them, which shows
 * only while the table is scrolled sideways. Both views share one model and one selection model.
 * The table's signals drive everything: its sideways bar is first brought to rest at a column
 * edge, then the overlay is shown or hidden, and sizes, sorting and vertical position are copied
 * across. Mouse, wheel and menu input on the overlay is handed back to the table, which also keeps
 * the keyboard focus.
 */
#include "qfrozencolumnsview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// The table's focus frame around its current cell, also where this view covers the cell.
class TableFocusDelegate : public QStyledItemDelegate
{
public:
    TableFocusDelegate(QTableView *table, QObject *parent)
        : QStyledItemDelegate(parent)
        , table(table)
    { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem look(option);
        // The overlay never takes the focus itself, so the focus state has to come from the table.
        // The indexes compare directly because both views use the same model.
        if (table->hasFocus() && index == table->currentIndex())
            look.state |= QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, look, index);
    }

private:
    QTableView *table;
};

} // namespace

// The overlay is a child of the table and is deleted with it. The model and selection model are
// taken here once, so the table needs its model before this view is made.
QFrozenColumnsView::QFrozenColumnsView(QTableView *table, int lastColumn)
    : QTableView(table)
    , table(table)
    , last(lastColumn)
{
    setObjectName(QStringLiteral("frozenColumns"));
    setModel(table->model());
    // Comes after setModel(), which gives the view a fresh selection model of its own; sharing the
    // table's makes selection and current cell one for both.
    setSelectionModel(table->selectionModel());
    setItemDelegate(new TableFocusDelegate(table, this));
    // The table keeps the focus, so keys reach it whichever of the two was clicked.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    // Laid over the table's viewport: no border, not even one of the table's own style sheet.
    setStyleSheet(QStringLiteral("QTableView { border: none; border-radius: 0px; }"));
    // Hidden, yet still in use: this header holds the row heights that followRow() sets.
    verticalHeader()->hide();
    // Widths come from the table through followColumn(); the user cannot drag them here.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(ScrollPerPixel);
    // The bars are hidden but keep working in pixels. The table's vertical value is copied over as
    // it is and stops() counts in pixels, so the table has to scroll per pixel too.
    setVerticalScrollMode(ScrollPerPixel);
    // Only the table scrolls; this view follows it.
    setAutoScroll(false);
    // An explicit hide() keeps the view from appearing along with the table; from here on
    // isHidden() tells whether the overlay is in use.
    hide();

    QScrollBar *sideways = table->horizontalScrollBar();
    // Slots run in the order they are connected: the position settles at a stop before
    // showWhileScrolled() and followGeometry() act on it. They read the bar anew, so a value
    // changed meanwhile does no harm.
    connect(sideways, &QScrollBar::valueChanged, this, &QFrozenColumnsView::stopAtColumn);
    connect(sideways, &QScrollBar::rangeChanged, this,
            [this](int, int maximum) { reachLastColumn(maximum); });
    connect(sideways, &QScrollBar::valueChanged, this, &QFrozenColumnsView::showWhileScrolled);
    connect(sideways, &QScrollBar::rangeChanged, this, &QFrozenColumnsView::showWhileScrolled);
    connect(sideways, &QScrollBar::valueChanged, this, [this] {
        if (!isHidden())
            followGeometry();
    });
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
    const QHeaderView *columns = table->horizontalHeader();
    // Any resized column shifts the stops, so the position is settled again even while the overlay
    // is hidden or when the column is not a frozen one.
    connect(columns, &QHeaderView::sectionResized, this, [this](int column) {
        stopAtColumn();
        if (isHidden() || column > last)
            return;
        followColumn(column);
        followGeometry();
    });
    connect(columns, &QHeaderView::geometriesChanged, this, [this] {
        if (!isHidden())
            followGeometry();
    });
    connect(table->verticalHeader(), &QHeaderView::sectionResized, this, [this](int row) {
        if (!isHidden())
            followRow(row);
    });
    // Columns added to the model would show here by default; those behind the last frozen one are
    // hidden as they arrive.
    connect(horizontalHeader(), &QHeaderView::sectionCountChanged, this, [this](int, int count) {
        for (int column = last + 1; column < count; ++column)
            setColumnHidden(column, true);
    });

    // A click on a caption here sorts the table as a click on the table's own caption would.
    connect(columns, &QHeaderView::sortIndicatorChanged, this,
            &QFrozenColumnsView::followSortIndicator);
    // The table's header answers with its own sortIndicatorChanged, which leads back to
    // followSortIndicator(); the signals blocked there end the round.
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, columns,
            &QHeaderView::setSortIndicator);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, columns,
            &QHeaderView::sectionClicked);

    // Whoever listens to the table also hears of clicks on the overlay, with indexes that are
    // valid for the table.
    connect(this, &QAbstractItemView::pressed, table, &QAbstractItemView::pressed);
    connect(this, &QAbstractItemView::clicked, table, &QAbstractItemView::clicked);
    connect(this, &QAbstractItemView::doubleClicked, table, &QAbstractItemView::doubleClicked);
    connect(this, &QAbstractItemView::activated, table, &QAbstractItemView::activated);
    connect(this, &QAbstractItemView::entered, table, &QAbstractItemView::entered);

    table->viewport()->installEventFilter(this);
    table->installEventFilter(this);
}

// Hidden columns count for nothing, and a model with fewer columns than are frozen is no error:
// widths of 60 and 40 around a hidden column give 100. A result of 0 switches off both the stops
// and the overlay.
int QFrozenColumnsView::coveredWidth() const
{
    int width = 0;
    const int columns = qMin(last + 1, table->horizontalHeader()->count());
    for (int column = 0; column < columns; ++column) {
        if (!table->isColumnHidden(column))
            width += table->columnWidth(column);
    }
    return width;
}

// The scroll positions at which a scrolling column begins right at the overlay's edge, ascending
// and without duplicates, as the binary searches need. With one frozen column of 100 and others of
// 80, 120 and 60, the sections begin at 100, 180 and 300, which gives 0, 80 and 200.
QList<int> QFrozenColumnsView::stops() const
{
    const QHeaderView *columns = table->horizontalHeader();
    const int covered = coveredWidth();
    QList<int> positions { 0 };
    for (int visual = 0; visual < columns->count(); ++visual) {
        const int column = columns->logicalIndex(visual);
        if (column <= last || columns->isSectionHidden(column))
            continue;
        const int position = columns->sectionPosition(column) - covered;
        if (position > positions.last())
            positions << position;
    }
    return positions;
}

// A drag of the slider stops at the nearest column, so that it follows the pointer; any other
// scroll goes on to the next column its way, so that a step never falls back to where it began.
void QFrozenColumnsView::stopAtColumn()
{
    // Read again: a view that follows this scroll may have stopped it while the signal went round.
    QScrollBar *sideways = table->horizontalScrollBar();
    const int position = sideways->value();
    if (coveredWidth() == 0) {
        stopped = position;
        return;
    }
    const QList<int> positions = stops();
    int target = 0;
    if (sideways->isSliderDown()) {
        // With stops 0, 80 and 200 a drag to 150 goes to 200; at 140, halfway, the strict
        // comparison keeps the lower stop, 80.
        for (const int stop : positions) {
            if (stop <= sideways->maximum() && qAbs(stop - position) < qAbs(target - position))
                target = stop;
        }
    } else {
        for (const int stop : positions) {
            if (stop <= position)
                target = stop;
        }
        // From stop 80 a step to 95 finds 80 behind it and goes on to 200, if the range reaches
        // that far. A step back from 200 to 185 needs no such care: the stop below, 80, already
        // lies its way.
        if (position > stopped && target < position) {
            const auto next = std::upper_bound(positions.cbegin(), positions.cend(), position);
            if (next != positions.cend() && *next <= sideways->maximum())
                target = *next;
        }
    }
    // Stored before setValue(), whose signal enters this method again; that inner call finds the
    // position on a stop and changes nothing.
    stopped = target;
    if (target != position)
        sideways->setValue(target);
}

// The last column shows whole only where the table stops: the range reaches on to that stop.
void QFrozenColumnsView::reachLastColumn(int maximum)
{
    if (maximum == 0 || coveredWidth() == 0)
        return;
    const QList<int> positions = stops();
    // With stops 0, 80 and 200 a maximum of 150 becomes 200. Setting it emits rangeChanged again,
    // and the second call ends because the maximum is now a stop.
    const auto stop = std::lower_bound(positions.cbegin(), positions.cend(), maximum);
    if (stop != positions.cend() && *stop != maximum)
        table->horizontalScrollBar()->setMaximum(*stop);
}

// Works out where the bar should stand so that the overlay does not cover the column's start; it
// does not scroll by itself. A frozen column shows at any position, so the one given as before is
// returned. With 100 covered and the column starting at 60 in the viewport, 40 lie underneath and
// position 200 becomes 160.
int QFrozenColumnsView::sidewaysPosition(int column, int before) const
{
    if (column <= last)
        return before;
    const int underneath = coveredWidth() - table->columnViewportPosition(column);
    const int position = table->horizontalScrollBar()->value();
    return underneath > 0 ? position - underneath : position;
}

void QFrozenColumnsView::showWhileScrolled()
{
    const bool scrolled = table->horizontalScrollBar()->value() > 0 && coveredWidth() > 0;
    // Only a change between shown and hidden goes further, so the full copy in followTable() is
    // not repeated at every scroll step.
    if (scrolled == !isHidden())
        return;
    if (!scrolled) {
        hide();
        return;
    }
    // The geometry is set before show(), so that the view does not appear in an old place;
    // followTable() comes after it, because followRowHeights() does nothing while the view is
    // hidden.
    followGeometry();
    show();
    raise();
    followTable();
}

void QFrozenColumnsView::followTable()
{
    setSelectionMode(table->selectionMode());
    setSelectionBehavior(table->selectionBehavior());
    setEditTriggers(table->editTriggers());
    setAlternatingRowColors(table->alternatingRowColors());
    setWordWrap(table->wordWrap());
    setTextElideMode(table->textElideMode());
    setShowGrid(table->showGrid());
    setGridStyle(table->gridStyle());
    setIconSize(table->iconSize());
    const QHeaderView *columns = table->horizontalHeader();
    horizontalHeader()->setDefaultAlignment(columns->defaultAlignment());
    followSortIndicator();
    for (int column = 0; column < columns->count(); ++column)
        followColumn(column);
    const QHeaderView *rows = table->verticalHeader();
    verticalHeader()->setMinimumSectionSize(rows->minimumSectionSize());
    verticalHeader()->setDefaultSectionSize(rows->defaultSectionSize());
    followRowHeights();
    followGeometry();
    updateGeometries();
}

void QFrozenColumnsView::followRowHeights()
{
    if (isHidden())
        return;
    const int rows = table->verticalHeader()->count();
    for (int row = 0; row < rows; ++row)
        followRow(row);
}

void QFrozenColumnsView::followGeometry()
{
    const QRect area = table->viewport()->geometry();
    const QHeaderView *columns = table->horizontalHeader();
    const int headerHeight = columns->isHidden() ? 0 : columns->height();
    horizontalHeader()->setVisible(!columns->isHidden());
    if (headerHeight > 0)
        horizontalHeader()->setFixedHeight(headerHeight);
    // The coordinates are the table's, not its viewport's. Starting one header height above the
    // viewport puts this header over the table's and the rows level with its rows.
    setGeometry(area.left(), area.top() - headerHeight, coveredWidth(),
                area.height() + headerHeight);
}

void QFrozenColumnsView::followColumn(int column)
{
    const bool hidden = column > last || table->isColumnHidden(column);
    setColumnHidden(column, hidden);
    if (!hidden)
        setColumnWidth(column, table->columnWidth(column));
}

void QFrozenColumnsView::followRow(int row)
{
    const bool hidden = table->isRowHidden(row);
    setRowHidden(row, hidden);
    // Equal heights are left alone, which spares the header a resize for each row when all of them
    // are copied.
    if (!hidden && rowHeight(row) != table->rowHeight(row))
        setRowHeight(row, table->rowHeight(row));
}

void QFrozenColumnsView::followSortIndicator()
{
    const QHeaderView *columns = table->horizontalHeader();
    QHeaderView *own = horizontalHeader();
    // Without the blocker, setting the indicator would be reported back to the table's header as
    // if the user had clicked here.
    const QSignalBlocker quiet(own);
    own->setSectionsClickable(columns->sectionsClickable());
    own->setSortIndicatorShown(columns->isSortIndicatorShown());
    own->setSortIndicator(columns->sortIndicatorSection(), columns->sortIndicatorOrder());
}

// Row heights reach the table's scroll range later than its scroll position does.
void QFrozenColumnsView::updateGeometries()
{
    QTableView::updateGeometries();
    // A bar cuts a value to its range: a position of 900 copied while the maximum was still 600
    // stayed at 600. Once the base class has renewed the range, it is copied again.
    verticalScrollBar()->setValue(table->verticalScrollBar()->value());
}

bool QFrozenColumnsView::eventFilter(QObject *watched, QEvent *event)
{
    // Nothing needs following while hidden, as showWhileScrolled() copies everything anew.
    if (isHidden())
        return QTableView::eventFilter(watched, event);
    if (watched == table->viewport()
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        followGeometry();
    else if (watched == table
             && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        viewport()->update();
    return QTableView::eventFilter(watched, event);
}

void QFrozenColumnsView::mousePressEvent(QMouseEvent *event)
{
    // This view refuses the focus, so a click has to give it to the table by hand, where the table
    // takes focus by clicks at all.
    if (table->focusPolicy() & Qt::ClickFocus)
        table->setFocus(Qt::MouseFocusReason);
    QTableView::mousePressEvent(event);
}

void QFrozenColumnsView::wheelEvent(QWheelEvent *event)
{
    // The table scrolls, and its bars then bring this view along.
    QApplication::sendEvent(table->viewport(), event);
}

void QFrozenColumnsView::contextMenuEvent(QContextMenuEvent *event)
{
    // The position is mapped anew from the global one, since the two viewports have different
    // origins. The table's acceptance is copied back, so that an event it ignored still counts as
    // ignored.
    QContextMenuEvent forwarded(event->reason(),
                                table->viewport()->mapFromGlobal(event->globalPos()),
                                event->globalPos(), event->modifiers());
    QApplication::sendEvent(table->viewport(), &forwarded);
    event->setAccepted(forwarded.isAccepted());
}
