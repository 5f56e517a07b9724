/*
 * Merges rows of texts under multi-value keys by walking the map from its first row instead of
 * using the map's own lookup, since a key also agrees with a shorter one that begins it. An
 * insertion searches first: a match changes the row in place, and only an unmatched key goes to
 * the map. Merging needs equal values, while the placement hint uses the key order.
 */
#include "qgroupedrows.h"

#include "decimaltext.h"

namespace {

bool keysAgree(const QList<QVariant> &a, const QList<QVariant> &b)
{
    const int common = qMin(a.size(), b.size());
    for (int i = 0; i < common; ++i) {
        if (a.at(i) != b.at(i))
            return false;
    }
    return true;
}

// How a row's key stands to key for the insertion hint: as the summary matrix order, except
// that booleans decide nothing here.
int positionOrder(const QList<QVariant> &rowKey, const QList<QVariant> &key)
{
    const int common = qMin(rowKey.size(), key.size());
    for (int i = 0; i < common; ++i) {
        // Row key {true, 5} against {false, 7}: the booleans are passed over and 5 before 7 gives
        // -1.
        if (rowKey.at(i).userType() == QMetaType::Bool)
            continue;
        const int order = compareKeyValue(rowKey.at(i), key.at(i));
        if (order != 0)
            return order;
    }
    return 0;
}

} // namespace

QGroupedRows::QGroupedRows(const QList<int> &summedColumns, int direction)
    : summedColumns(summedColumns)
    , direction(direction)
{ }

SummaryMatrix::iterator QGroupedRows::find(const QList<QVariant> &key)
{
    auto it = rows.begin();
    while (it != rows.end() && !keysAgree(it.key(), key))
        ++it;
    return it;
}

SummaryMatrix::const_iterator QGroupedRows::find(const QList<QVariant> &key) const
{
    auto it = rows.cbegin();
    while (it != rows.cend() && !keysAgree(it.key(), key))
        ++it;
    return it;
}

void QGroupedRows::insert(const QList<QVariant> &key, const QStringList &values, bool sorted)
{
    const auto found = find(key);
    if (found == rows.end()) {
        // The hint only shortens the map's search; the map's own order still decides where the row
        // stands.
        if (sorted)
            rows.insert(upperPosition(key), key, values);
        else
            rows.insert(key, values);
        return;
    }
    QStringList &row = found.value();
    // Padding makes row[i] valid for each new value; a row longer than values keeps its tail. With
    // position 1 summed, "A", "2" merged with "B", "3" becomes "B", "5".
    while (row.size() < values.size())
        row.append(QString());
    for (int i = 0; i < values.size(); ++i)
        row[i] = summedColumns.contains(i) ? decimalAdd(row.at(i), values.at(i)) : values.at(i);
}

SummaryMatrix::iterator QGroupedRows::upperPosition(const QList<QVariant> &key)
{
    auto it = rows.begin();
    while (it != rows.end() && positionOrder(it.key(), key) <= 0)
        ++it;
    return it;
}

SummaryMatrix::iterator QGroupedRows::lowerPosition(const QList<QVariant> &key)
{
    auto it = rows.begin();
    while (it != rows.end() && positionOrder(it.key(), key) >= 0)
        ++it;
    return it;
}
