#ifndef QGROUPTOTALS_H
#define QGROUPTOTALS_H

#include "decimaltext.h"

#include <QStringList>
#include <QVector>

// One group of QGroupTotals: the value an amount is spread by, the group's part of it, and
// whether the group takes part in sums and spreading.
class QGroupTotal
{
public:
    QGroupTotal(const DecimalText &base = QString(), const DecimalText &share = QString(),
                bool marked = false);

    // Sets the three fields and empties extra.
    void set(const DecimalText &base, const DecimalText &share, bool marked);
    void clear();

    DecimalText base;
    DecimalText share;
    bool marked = false;
    DecimalText extra;
};

// Totals under group keys, in the order the keys were first added, with the spreading of an
// amount over the groups in proportion to their bases so that the rounded shares add up to
// the amount. A key matches a group when the two agree text by text over the shorter of
// them, so a leading part of a key, and the empty key, match too.
class QGroupTotals
{
public:
    enum Sum { SumOfBases = 1, SumOfShares = 2 };

    struct Entry
    {
        QStringList key;
        QGroupTotal total;
    };

    // The shares get `decimals` fraction digits (0 when below 1).
    explicit QGroupTotals(int decimals = 0);

    void reset(int decimals);
    // Adds into the matching group and marks it, or adds a new marked group last.
    void add(const QStringList &key, const DecimalText &base, const DecimalText &share);
    // Bases (SumOfBases) or else shares of the marked groups.
    DecimalText sum(int which) const;
    // Sets the share of every marked group to its base × amount ÷ the sum of the bases and
    // hands the rounding remainder out one unit of the last decimal at a time, from the first
    // group on; unmarked groups get an empty share.
    void distribute(const DecimalText &amount);

    QGroupTotal *find(const QStringList &key);
    const QGroupTotal *find(const QStringList &key) const;
    void clearMarks();
    void clearValues();
    void clearEntry(const QStringList &key);
    void addToExisting(const QStringList &key, const DecimalText &value);
    void setExtra(const QStringList &key, const DecimalText &text);

    int decimals() const { return m_decimals; }
    const QVector<Entry> &entries() const { return m_entries; }

private:
    void spreadRemainder(const DecimalText &remainder, const DecimalText &unit, bool byBase);

    int m_decimals = 0;
    QVector<Entry> m_entries;
};

// target = target + value, as decimal texts.
void decimalAddTo(DecimalText &target, const DecimalText &value);

#endif // QGROUPTOTALS_H
