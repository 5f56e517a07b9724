/*
 * Collects a base and a share per group and splits an amount over the groups by their bases.
 * Groups live in a plain list searched from the front, so their order settles both which group a
 * partial key reaches and who receives rounding units first. The mark on a group is the shared
 * switch: adding sets it, and sums and spreading pass over groups without it. Bases have to be
 * added before an amount is distributed, as the ratio comes from their sum.
 */
#include "qgrouptotals.h"

namespace {

bool keysAgree(const QStringList &a, const QStringList &b)
{
    const int common = qMin(a.size(), b.size());
    for (int i = 0; i < common; ++i) {
        if (a.at(i) != b.at(i))
            return false;
    }
    return true;
}

} // namespace

QGroupTotal::QGroupTotal(const DecimalText &base, const DecimalText &share, bool marked)
{
    set(base, share, marked);
}

void QGroupTotal::set(const DecimalText &base, const DecimalText &share, bool marked)
{
    this->base = base;
    this->share = share;
    this->marked = marked;
    extra.clear();
}

void QGroupTotal::clear()
{
    set(QString(), QString(), false);
}

QGroupTotals::QGroupTotals(int decimals)
{
    reset(decimals);
}

void QGroupTotals::reset(int decimals)
{
    m_entries.clear();
    // A negative count would give a negative length to the zeros of the unit text in distribute.
    m_decimals = qMax(0, decimals);
}

void QGroupTotals::add(const QStringList &key, const DecimalText &base, const DecimalText &share)
{
    // A partial key is added to the first group it matches, and that group keeps its own key.
    QGroupTotal *group = find(key);
    if (!group) {
        m_entries.append({ key, QGroupTotal(base, share, true) });
        return;
    }
    group->base = decimalAdd(group->base, base);
    group->share = decimalAdd(group->share, share);
    group->marked = true;
}

DecimalText QGroupTotals::sum(int which) const
{
    DecimalText total;
    for (const Entry &entry : m_entries) {
        if (entry.total.marked)
            total = decimalAdd(total, which == SumOfBases ? entry.total.base : entry.total.share);
    }
    return total;
}

void QGroupTotals::distribute(const DecimalText &amount)
{
    const DecimalText total = sum(SumOfBases);
    // A zero sum of bases cannot be a divisor; with ratio 1 each marked share is its own base,
    // rounded.
    const DecimalText ratio = decimalCompare(total, QStringLiteral("="), QStringLiteral("0"))
        ? QStringLiteral("1")
        : decimalDiv(amount, total);
    for (Entry &entry : m_entries) {
        QGroupTotal &group = entry.total;
        group.share = group.marked ? decimalMul(group.base, ratio, m_decimals) : QString();
    }

    // Two decimals give "0." + "0" + "1" = "0.01"; no decimals need the separate "1", as there is
    // no fraction to build.
    const DecimalText unit = m_decimals == 0
        ? QStringLiteral("1")
        : QStringLiteral("0.%1%2").arg(QString(m_decimals - 1, QLatin1Char('0')),
                                       QStringLiteral("1"));
    const DecimalText shares = sum(SumOfShares);
    // 100 over bases 1, 1, 1 with two decimals gives 33.33 three times, and the missing 0.01 makes
    // the first share 33.34. With no decimals, an amount of 1 rounds to three zero shares; the
    // whole amount is then handed out by base, because a test on the shares would skip every
    // group.
    if (decimalIsNonZero(shares))
        spreadRemainder(decimalRound(decimalSub(amount, shares), m_decimals), unit, false);
    else if (decimalIsNonZero(total) && decimalIsNonZero(amount))
        spreadRemainder(amount, unit, true);
}

// A remainder that is no whole number of units (an amount with more decimals than the shares,
// or a rounded "-0.00") is handed out while at least one unit is left, never past zero.
void QGroupTotals::spreadRemainder(const DecimalText &remainder, const DecimalText &unit,
                                   bool byBase)
{
    DecimalText left = remainder;
    // Shares rounded up can exceed the amount: 2 over three equal bases without decimals gives 1,
    // 1, 1, so the step is -1 and the first share drops to 0.
    const DecimalText step = decimalCompare(left, QStringLiteral("<"), QStringLiteral("0"))
        ? decimalMul(unit, QStringLiteral("-1"), m_decimals)
        : unit;
    const auto unitLeft = [&left, &unit] {
        return decimalCompare(decimalMagnitude(left), QStringLiteral(">="), unit);
    };
    // A pass that finds no group to give to ends the loop, which would otherwise run forever with
    // units still left.
    bool handedOut = true;
    while (handedOut && unitLeft()) {
        handedOut = false;
        for (Entry &entry : m_entries) {
            // Checked before each group too, as fewer units than groups may remain in a pass.
            if (!unitLeft())
                break;
            QGroupTotal &group = entry.total;
            if (!group.marked || !decimalIsNonZero(byBase ? group.base : group.share))
                continue;
            group.share = decimalAdd(group.share, step);
            left = decimalSub(left, step);
            handedOut = true;
        }
    }
}

// The pointer leads into m_entries, so it holds only until a group is appended or the list is
// reset.
QGroupTotal *QGroupTotals::find(const QStringList &key)
{
    // qAsConst selects the const overload; without it this method would call itself endlessly.
    return const_cast<QGroupTotal *>(qAsConst(*this).find(key));
}

const QGroupTotal *QGroupTotals::find(const QStringList &key) const
{
    for (const Entry &entry : m_entries) {
        if (keysAgree(entry.key, key))
            return &entry.total;
    }
    return nullptr;
}

void QGroupTotals::clearMarks()
{
    // The groups stay findable with their values; a later add puts its amounts on top of those and
    // marks the group again.
    for (Entry &entry : m_entries)
        entry.total.marked = false;
}

void QGroupTotals::clearValues()
{
    for (Entry &entry : m_entries) {
        entry.total.base.clear();
        entry.total.share.clear();
    }
}

void QGroupTotals::clearEntry(const QStringList &key)
{
    if (QGroupTotal *group = find(key)) {
        group->base.clear();
        group->share.clear();
    }
}

void QGroupTotals::addToExisting(const QStringList &key, const DecimalText &value)
{
    // An unknown key is ignored here and in setExtra: only add creates groups.
    if (QGroupTotal *group = find(key))
        group->extra = decimalAdd(group->extra, value);
}

void QGroupTotals::setExtra(const QStringList &key, const DecimalText &text)
{
    if (QGroupTotal *group = find(key))
        group->extra = text;
}

void decimalAddTo(DecimalText &target, const DecimalText &value)
{
    target = decimalAdd(target, value);
}
