#include "qpoptableview.h"

#include "qpopstandarditemmodel.h"

#include <QHeaderView>
#include <QMouseEvent>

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
    QFont normal = font();
    normal.setWeight(QFont::Normal);
    setFont(normal);
}

QPopTableView::~QPopTableView()
{
    delete model;
}

void QPopTableView::populate(const QString &query)
{
    this->query = query;
    model->populate(query, true);
    setUpColumns();
}

void QPopTableView::setUpColumns()
{
    emit columnsInfo();
    if (!titles.isEmpty())
        setColumnsTitles(titles);
    if (!widths.isEmpty())
        setColumnsWidth(widths);
    setColumnsHidden(hiddenColumns);
    if (stretchColumn >= 0)
        stretchColumnWidth(stretchColumn);
}

void QPopTableView::setColumnsTitles(const QStringList &titles)
{
    for (int column = 0; column < titles.size(); ++column)
        model->setHeaderData(column, Qt::Horizontal, titles.at(column), Qt::DisplayRole);
}

void QPopTableView::setColumnsWidth(const QList<int> &widths)
{
    for (int column = 0; column < widths.size(); ++column)
        setColumnWidth(column, widths.at(column));
}

void QPopTableView::setColumnsHidden(const QList<int> &columns)
{
    for (int column : columns)
        setColumnHidden(column, true);
}

void QPopTableView::stretchColumnWidth(int column)
{
    // 16 pixels stay free for the vertical scroll bar.
    int width = viewport()->width() - 1 - columnViewportPosition(column) - 16;
    for (int after = column + 1; after < model->columnCount(); ++after) {
        if (!isColumnHidden(after))
            width -= columnWidth(after);
    }
    if (width >= 0)
        setColumnWidth(column, width);
}

void QPopTableView::setRowsHeight(int height)
{
    // The header would otherwise keep its rows at the style's minimum, above what was asked.
    verticalHeader()->setMinimumSectionSize(qMin(height, verticalHeader()->minimumSectionSize()));
    for (int row = 0; row < model->rowCount(); ++row)
        setRowHeight(row, height);
}

QModelIndexList QPopTableView::selectedRows(int column) const
{
    return selectionModel()->selectedRows(column);
}

void QPopTableView::setColumnsAlignment(const QList<int> &alignments)
{
    model->setColumnsAlignment(alignments);
}

void QPopTableView::mousePressEvent(QMouseEvent *event)
{
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        emit rightClicked(indexAt(event->pos()));
}
