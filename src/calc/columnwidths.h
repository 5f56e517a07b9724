#ifndef COLUMNWIDTHS_H
#define COLUMNWIDTHS_H

#include <QList>

// Spreads totalWidth less reserve over a table's columns: fixed and kept columns keep their
// widths (kept ones count in neither sum), every other column is scaled by the room left
// beside the fixed ones, truncated, but never below 1; a width of 0 becomes 1. With no room
// the widths come back unchanged.
QList<int> fitColumnWidths(const QList<int> &widths, const QList<int> &fixedColumns,
                           const QList<int> &keptColumns, int totalWidth, int reserve);

#endif // COLUMNWIDTHS_H
