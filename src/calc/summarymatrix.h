#ifndef SUMMARYMATRIX_H
#define SUMMARYMATRIX_H

#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariant>

// The order of the keys of the summary matrix, one value per grouping level, most significant
// first. Each position compares by the type of the left value: Int, String (by UTF-16 code
// units), Date (no date before every date) and Bool; any other type decides nothing, and keys
// that agree over their common length are equivalent.
// It has to be declared before any QMap<QList<QVariant>, ...> is instantiated, or that map
// silently takes Qt's lexicographic QList ordering instead: include this header, not <QMap>
// alone, wherever such a map is used.
bool operator<(const QList<QVariant> &a, const QList<QVariant> &b);

// One position of that order: -1, 0 or 1 as left orders before, with or after right.
int compareKeyValue(const QVariant &left, const QVariant &right);

using SummaryMatrix = QMap<QList<QVariant>, QStringList>;

#endif // SUMMARYMATRIX_H
