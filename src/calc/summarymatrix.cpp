/*
 * Defines the key order that the summary map sorts by, letting the first position that differs
 * decide. The left value's type selects the comparison, and the right value is converted to that
 * type.
 */
#include "summarymatrix.h"

#include <QDate>

namespace {

template<typename T> int threeWay(const T &left, const T &right)
{
    // Needs only operator< of the type, asked both ways round.
    if (left < right)
        return -1;
    return right < left ? 1 : 0;
}

} // namespace

int compareKeyValue(const QVariant &left, const QVariant &right)
{
    switch (left.userType()) {
    case QMetaType::Int:
        return threeWay(left.toInt(), right.toInt());
    case QMetaType::QString:
        return threeWay(left.toString(), right.toString());
    case QMetaType::QDate:
        return threeWay(left.toDate(), right.toDate());
    case QMetaType::Bool:
        return threeWay(left.toBool(), right.toBool());
    default:
        return 0;
    }
}

bool operator<(const QList<QVariant> &a, const QList<QVariant> &b)
{
    const int common = qMin(a.size(), b.size());
    for (int i = 0; i < common; ++i) {
        const int order = compareKeyValue(a.at(i), b.at(i));
        if (order != 0)
            return order < 0;
    }
    // Keys without a deciding position must not order before each other; the map then treats them
    // as one key.
    return false;
}
