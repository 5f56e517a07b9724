/*
 * Sums the fixed and the scalable widths in one pass, then shares out the room in proportion in a
 * second; a column in both lists counts as kept.
 */
#include "columnwidths.h"

QList<int> fitColumnWidths(const QList<int> &widths, const QList<int> &fixedColumns,
                           const QList<int> &keptColumns, int totalWidth, int reserve)
{
    const qint64 room = qint64(totalWidth) - reserve;
    if (room <= 0)
        return widths;
    qint64 fixedSum = 0;
    qint64 scalableSum = 0;
    for (int column = 0; column < widths.size(); ++column) {
        if (keptColumns.contains(column))
            continue;
        if (fixedColumns.contains(column))
            fixedSum += widths.at(column);
        else
            scalableSum += widths.at(column);
    }
    QList<int> result;
    result.reserve(widths.size());
    for (int column = 0; column < widths.size(); ++column) {
        qint64 width = widths.at(column);
        const bool scaled = !fixedColumns.contains(column) && !keptColumns.contains(column);
        // Whole-number arithmetic truncates exactly; a sum of 0 leaves nothing to scale.
        if (scaled && scalableSum != 0)
            width = qMax<qint64>(1, width * (room - fixedSum) / scalableSum);
        result << (width == 0 ? 1 : int(width));
    }
    return result;
}
