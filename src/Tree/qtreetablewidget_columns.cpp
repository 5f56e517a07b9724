/*
 * Lays out the columns and turns cell texts into shown numbers and sort keys. A layout first lets
 * the owner refill the public lists through a signal, then applies titles, widths and hidden
 * columns, fits or stretches the widths, and sets row heights last because wrapped texts depend on
 * them. For sorting, typedValue() makes a key of the column's type and the cells' comparison reads
 * it from SortKeyRole. A header click may sort again by another column before the rows are
 * renumbered.
 */
#include "qtreetablewidget.h"

#include "commonutilities.h"
#include "decimaltext.h"

#include <QDate>
#include <QDebug>
#include <QHeaderView>
#include <QTimer>

namespace {

// What the columns leave free at the right edge of the viewport for the vertical scroll bar.
constexpr int scrollBarReserve = 17;

QList<QVariant> formatKey(int column)
{
    // setColumnsFormat() stores and formatValue() looks up under this key, so both have to build
    // it here.
    return QList<QVariant>() << QVariant(column);
}

// A number as a sort key: a decimal comma reads as a point, and a share "n/d" (with an optional
// whole part, "1 1/2") sorts by its value.
double numberSortKey(const QString &text)
{
    QString number = text.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    const int slash = number.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return number.toDouble();
    // For "1 1/2" the slash is at 3 and the blank at 1, giving whole 1, numerator 1 and
    // denominator 2, so 1.5. For "3/4" there is no blank: -1 makes the numerator start at 0, and
    // the result is 0.75.
    const int blank = number.lastIndexOf(QLatin1Char(' '), slash);
    const double whole = blank < 0 ? 0 : number.left(blank).toDouble();
    const double denominator = number.mid(slash + 1).toDouble();
    const double numerator = number.mid(blank + 1, slash - blank - 1).toDouble();
    // A zero or unreadable denominator leaves just the whole part, so "2 1/0" sorts as 2.
    return denominator > 0 ? whole + numerator / denominator : whole;
}

} // namespace

bool QUserSortedTableWidgetItem::operator<(const QTableWidgetItem &other) const
{
    const QVariant key = data(QTreeTableWidget::SortKeyRole);
    const QVariant otherKey = other.data(QTreeTableWidget::SortKeyRole);
    // The left cell's key type picks the comparison and the other key is converted to it, so the
    // keys of one column should share a type. Cells without keys compare as equal empty texts.
    switch (key.userType()) {
    case QMetaType::Bool:
        return !key.toBool() && otherKey.toBool();
    case QMetaType::QDate:
        return key.toDate() < otherKey.toDate();
    case QMetaType::Double:
    case QMetaType::Float:
        return key.toDouble() < otherKey.toDouble();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return key.toLongLong() < otherKey.toLongLong();
    default:
        return key.toString() < otherKey.toString();
    }
}

void QTreeTableWidget::setUpColumns()
{
    // Comes first so that a directly connected owner can fill the lists before they are read
    // below.
    emit columnsInfo();
    setHorizontalHeaderLabels(titles);
    for (int column = 0; column < widths.size(); ++column)
        setColumnWidth(column, widths.at(column));
    // Showing the lot before hiding brings back a column that has since left hiddenColumns.
    for (int column = 0; column < columnCount(); ++column)
        setColumnHidden(column, false);
    for (const int column : qAsConst(hiddenColumns))
        setColumnHidden(column, true);
    // Scaling and stretching exclude each other; with FitToViewport set, stretchColumn is not
    // widened.
    if (fitFlags & FitToViewport)
        fitColumnsWidth(fitFlags & FitMayNarrow);
    else if (stretchColumn >= 0)
        stretchColumnWidth(stretchColumn);
    if (rowsFitContents && rowCount() > 0)
        resizeRowsToContents();
}

void QTreeTableWidget::stretchColumnWidth(int column)
{
    // The room from the column's left edge to the scroll bar reserve, less the visible columns on
    // its right. In a viewport of 600, a column at 200 with one of 100 after it gets 600 - 200 -
    // 17 - 100 = 283.
    int available = viewport()->width() - columnViewportPosition(column) - scrollBarReserve;
    for (int right = column + 1; right < columnCount(); ++right) {
        if (!isColumnHidden(right))
            available -= columnWidth(right);
    }
    if (available < stretchMinimum && yieldColumn >= 0 && yieldColumn != column
        && !isColumnHidden(yieldColumn)) {
        // With 283 available, a minimum of 300 and a yield column of 100 that may shrink to 90, 17
        // are wanted and 10 given. The 293 is still too little, so the column is set to 300 and
        // the table scrolls. A yield column already below its minimum makes this negative and
        // gives nothing.
        const int given = qMin(stretchMinimum - available, columnWidth(yieldColumn) - yieldMinimum);
        if (given > 0) {
            setColumnWidth(yieldColumn, columnWidth(yieldColumn) - given);
            available += given;
        }
    }
    if (available >= stretchMinimum)
        setColumnWidth(column, available);
    else if (stretchMinimum > 0)
        setColumnWidth(column, stretchMinimum);
    // Rows fitted to other widths would cut the texts wrapped in a narrower column: they are
    // fitted anew once the resizing settles, not at each of its steps.
    if (rowsFittedWidth < 0 || columnWidth(column) == rowsFittedWidth || rowsRefitQueued)
        return;
    rowsRefitQueued = true;
    // Runs once control is back in the event loop, and not at all if the table is gone by then.
    // The state is tested again because the width may have returned to the fitted one or the rows
    // may have been removed.
    QTimer::singleShot(0, this, [this] {
        rowsRefitQueued = false;
        if (rowCount() > 0 && stretchColumn >= 0 && columnWidth(stretchColumn) != rowsFittedWidth)
            resizeRowsToContents();
    });
}

void QTreeTableWidget::captureBaseWidths()
{
    // Taken once, since fitColumnsWidth() changes the widths: measuring again would scale widths
    // already scaled. An empty table waits until it has rows.
    if (baseWidthsTaken || rowCount() == 0)
        return;
    baseWidths.clear();
    baseWidthsSum = 0;
    for (int column = 0; column < columnCount(); ++column) {
        const int base = column < widths.size() ? widths.at(column) : columnWidth(column);
        baseWidths.append(base);
        // Hidden columns keep their place in baseWidths, which is indexed by column, but take no
        // room and so stay out of the sum.
        if (!isColumnHidden(column))
            baseWidthsSum += base;
    }
    baseWidthsTaken = true;
}

void QTreeTableWidget::fitColumnsWidth(bool force)
{
    captureBaseWidths();
    const int available = viewport()->width() - columnViewportPosition(0) - scrollBarReserve;
    // A zero sum, as before any rows were seen, would divide by zero below. Without force the
    // columns are only ever widened.
    if (baseWidthsSum == 0 || (!force && available <= baseWidthsSum))
        return;
    const float factor = float(available) / float(baseWidthsSum);
    for (int column = 0; column < columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        const int base = column < widths.size() ? widths.at(column) : baseWidths.value(column);
        // With a base sum of 400 and 600 available the factor is 1.5, so a base of 101 becomes
        // 151, the fraction being cut off.
        setColumnWidth(column, int(float(base) * factor));
    }
}

void QTreeTableWidget::setColumnsAlignment(const QList<int> &alignments)
{
    this->alignments = alignments;
}

void QTreeTableWidget::setColumnsFormat(const QList<int> &columns, int minDecimals, int maxDecimals,
                                        bool groupDigits)
{
    // formatValue() reads these three entries back by position, so their order must match there.
    const QStringList format = QStringList()
        << QString::number(minDecimals) << QString::number(maxDecimals)
        << QString::number(groupDigits ? 1 : 0);
    for (const int column : columns)
        numberFormats.insert(formatKey(column), format, true);
}

QString QTreeTableWidget::formatValue(int column, const QString &text) const
{
    // Tested before any format is looked up, so it also blanks zeros in columns that have none.
    if (blankZeros && !decimalIsNonZero(text))
        return QString();
    if (numberFormats.rows.isEmpty())
        return text;
    const auto format = numberFormats.find(formatKey(column));
    if (format == numberFormats.rows.cend())
        return text;
    const QStringList &entry = format.value();
    return formatNumber(text, entry.value(0).toInt(), entry.value(1).toInt(),
                        entry.value(2).toInt() != 0);
}

void QTreeTableWidget::setColumnsHeaderTitle(const QStringList &titles)
{
    for (int column = 0; column < columnCount() && column < titles.size(); ++column) {
        QTableWidgetItem *header = horizontalHeaderItem(column);
        qDebug() << "header item" << column << static_cast<const void *>(header);
        if (header)
            header->setText(titles.at(column));
        else
            setHorizontalHeaderItem(column, new QUserSortedTableWidgetItem(titles.at(column)));
        qDebug() << "item" << horizontalHeaderItem(column)->text();
    }
}

QVariant QTreeTableWidget::typedValue(int column, const QString &text) const
{
    // A column without a declared type sorts as text, where "10" comes before "9".
    if (column < 0 || column >= columnTypes.size())
        return text;
    switch (columnTypes.at(column)) {
    case QVariant::Bool:
        return textIsTrue(text);
    case QVariant::Date:
        // A text in another form gives an invalid date, which sorts before the valid ones.
        return QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    case QVariant::Double:
        return numberSortKey(text);
    case QVariant::Int:
        return text.toInt();
    default:
        return text;
    }
}

void QTreeTableWidget::setSortingEnabled(bool enable)
{
    QTableWidget::setSortingEnabled(enable);
}

void QTreeTableWidget::setSortColumns(const QList<int> &columns, const QList<int> &keyColumns)
{
    sortColumns = columns;
    sortKeyColumns = keyColumns;
}

// The base table has already sorted by the clicked column when the header reports the click.
void QTreeTableWidget::headerClicked(int column)
{
    if (!isSortingEnabled())
        return;
    const int position = sortColumns.indexOf(column);
    // The column's place in sortColumns picks its key column: with sortColumns 2 and
    // sortKeyColumns 5, a click on column 2 sorts by column 5 in the direction the header shows.
    if (position >= 0 && position < sortKeyColumns.size())
        sortItems(sortKeyColumns.at(position), horizontalHeader()->sortIndicatorOrder());
    // Comes after the sorting, as the numbers follow the rows' final places.
    renumberRows();
}

void QTreeTableWidget::renumberRows()
{
    if (numberColumn < 0 || numberColumn >= columnCount())
        return;
    // Hidden rows are counted too, so the visible numbers may have gaps.
    for (int row = 0; row < rowCount(); ++row) {
        QTableWidgetItem *cell = item(row, numberColumn);
        if (cell)
            cell->setText(QString::number(row + 1));
        else
            setItem(row, numberColumn, new QUserSortedTableWidgetItem(QString::number(row + 1)));
    }
}
