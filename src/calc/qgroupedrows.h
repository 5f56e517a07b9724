#ifndef QGROUPEDROWS_H
#define QGROUPEDROWS_H

#include "summarymatrix.h"

// Rows of texts under keys of several values, kept in the summary matrix order. A row whose
// key comes again is merged: the values at the summed positions are added as decimal texts,
// the others replaced.
class QGroupedRows
{
public:
    explicit QGroupedRows(const QList<int> &summedColumns = QList<int>(), int direction = 0);

    // The first row whose key equals key value by value over their common length; an empty
    // key on either side matches the first row.
    SummaryMatrix::iterator find(const QList<QVariant> &key);
    SummaryMatrix::const_iterator find(const QList<QVariant> &key) const;
    // With sorted, the map is given upperPosition(key) as insertion hint.
    void insert(const QList<QVariant> &key, const QStringList &values, bool sorted);
    // The first row whose key orders after (before) key, comparing Int, String and Date
    // values only; the end when there is none.
    SummaryMatrix::iterator upperPosition(const QList<QVariant> &key);
    SummaryMatrix::iterator lowerPosition(const QList<QVariant> &key);

    SummaryMatrix rows;
    QList<int> summedColumns;
    // Non-zero: the summary table visits the rows from the last to the first.
    int direction;
};

#endif // QGROUPEDROWS_H
