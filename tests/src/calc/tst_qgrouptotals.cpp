/*
 * Checks the collection of group totals and the distribution of an amount among the groups in
 * proportion to their bases. Numbers travel as decimal texts. add() creates or merges a group and
 * marks it, and distribute() then gives each marked group a rounded share and settles the
 * remainder so that the shares fit the amount. The tests fill a QGroupTotals first and read the
 * shares back in entry order.
 */
#include "qgrouptotals.h"

#include <QtTest>

namespace {

// The shares come in the order of the entries, so a test can compare them with its list of bases
// by position.
QStringList shares(const QGroupTotals &totals)
{
    QStringList result;
    for (const QGroupTotals::Entry &entry : totals.entries())
        result << entry.total.share;
    return result;
}

QStringList keys(const QGroupTotals &totals)
{
    QStringList result;
    for (const QGroupTotals::Entry &entry : totals.entries())
        result << entry.key.join(QLatin1Char('|'));
    return result;
}

} // namespace

class TestQGroupTotals : public QObject
{
    Q_OBJECT

private slots:
    void keysMatchOnTheirCommonLength()
    {
        QGroupTotals totals(0);
        totals.add({ "a" }, QStringLiteral("1"), QString());
        // {a, b} agrees with {a} over the common length, so it is added to that group: base 1 + 2
        // = 3, and the key stays {a}.
        totals.add({ "a", "b" }, QStringLiteral("2"), QStringLiteral("1"));
        totals.add({ "c" }, QStringLiteral("3"), QString());
        totals.add({ "b" }, QStringLiteral("4"), QString());
        // Groups keep the order in which they were first added; they are not sorted.
        QCOMPARE(keys(totals), QStringList({ "a", "c", "b" }));
        QCOMPARE(totals.find({ "a" })->base, QStringLiteral("3"));
        QCOMPARE(totals.find({ "a" })->share, QStringLiteral("1"));
        // An empty key matches the first entry.
        QCOMPARE(totals.find({})->base, QStringLiteral("3"));
        QVERIFY(!totals.find({ "d" }));
        QCOMPARE(totals.sum(QGroupTotals::SumOfBases), QStringLiteral("10"));

        totals.distribute(QStringLiteral("10"));
        // The total of the bases is 10, so each share equals its base. The share of 1 that {a} had
        // before is replaced, not added to.
        QCOMPARE(shares(totals), QStringList({ "3", "3", "4" }));
    }

    void distribute_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QStringList>("bases");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("even split")
            << 0 << QStringList { "1", "1" } << "10" << QStringList { "5", "5" };
        // Each group gets 0.33, and the missing 0.01 goes to the first.
        QTest::newRow("remainder to the first")
            << 2 << QStringList { "1", "1", "1" } << "1" << QStringList { "0.34", "0.33", "0.33" };
        // 0.67 rounds to 1 three times, which is one too many, so the first group gives 1 back.
        QTest::newRow("negative remainder")
            << 0 << QStringList { "1", "1", "1" } << "2" << QStringList { "0", "1", "1" };
        // 5 / 6 is cut off before it is multiplied, so 3 times the ratio stays just under 2.5 and
        // rounds to 2. The unit left over goes to the first group.
        QTest::newRow("truncated ratio rounds down")
            << 0 << QStringList { "3", "3" } << "5" << QStringList { "3", "2" };
        QTest::newRow("column widths")
            << 0 << QStringList { "100", "100", "100" } << "10" << QStringList { "4", "3", "3" };
        QTest::newRow("all shares zero, spread by bases")
            << 0 << QStringList { "1000", "1000", "1000" } << "-1"
            << QStringList { "-1", "0", "0" };
        // 400 / 1004 gives the first group 398.4, rounded to 398, and the others 0.4, rounded to
        // 0. Both missing units go to the first group.
        QTest::newRow("more units than qualifying groups")
            << 0 << QStringList { "1000", "1", "1", "1", "1" } << "400"
            << QStringList { "400", "0", "0", "0", "0" };
        // Bases that add up to zero cannot be divided by; with the ratio 1 the shares stay 0 and
        // the amount is not handed out.
        QTest::newRow("zero bases take the ratio 1")
            << 1 << QStringList { "0", "0" } << "4" << QStringList { "0", "0" };
        // The spare unit goes to the first group with a base other than zero.
        QTest::newRow("zero base skipped") << 0 << QStringList { "0", "1000", "1000", "1000" }
                                           << "1" << QStringList { "0", "1", "0", "0" };
        QTest::newRow("fractional amount at 0 decimals")
            << 0 << QStringList { "1000", "1000", "1000" } << "1.005"
            << QStringList { "1", "0", "0" };
        // 0.998 rounds to 1.00 twice, and the remainder -0.004 rounds to zero at 2 decimals, so no
        // group is corrected.
        QTest::newRow("remainder rounded to minus zero")
            << 2 << QStringList { "1", "1" } << "1.996" << QStringList { "1.00", "1.00" };
    }

    void distribute()
    {
        QFETCH(int, decimals);
        QFETCH(QStringList, bases);
        QFETCH(QString, amount);
        QFETCH(QStringList, expected);
        QGroupTotals totals(decimals);
        for (int i = 0; i < bases.size(); ++i)
            totals.add({ QString::number(i) }, bases.at(i), QString());
        totals.distribute(amount);
        QCOMPARE(shares(totals), expected);
    }

    void unmarkedGroupsTakeNoPart()
    {
        QGroupTotals totals(0);
        for (const char *key : { "a", "b", "c" })
            totals.add({ QString::fromLatin1(key) }, QStringLiteral("1"), QString());
        // The groups and their bases stay, only the marks go. Adding to {b} marks it again and
        // raises its base to 2, so it alone is summed and takes the whole 5.
        totals.clearMarks();
        totals.add({ "b" }, QStringLiteral("1"), QString());
        QCOMPARE(totals.sum(QGroupTotals::SumOfBases), QStringLiteral("2"));
        totals.distribute(QStringLiteral("5"));
        QCOMPARE(shares(totals), QStringList({ "", "5", "" }));
    }

    void resetAndSmallOperations()
    {
        QGroupTotals totals(3);
        QCOMPARE(totals.decimals(), 3);
        totals.add({ "a" }, QStringLiteral("1"), QStringLiteral("2"));
        // reset() also drops the entries, and a negative number of decimals becomes 0, as in the
        // constructor.
        totals.reset(-1);
        QCOMPARE(totals.decimals(), 0);
        QVERIFY(totals.entries().isEmpty());
        QCOMPARE(QGroupTotals(-5).decimals(), 0);

        totals.add({ "a" }, QStringLiteral("1"), QStringLiteral("2"));
        totals.addToExisting({ "a" }, QStringLiteral("1.5"));
        totals.addToExisting({ "a" }, QStringLiteral("1"));
        // An unknown key is ignored and creates no entry; the size check below relies on this.
        totals.addToExisting({ "z" }, QStringLiteral("1"));
        QCOMPARE(totals.find({ "a" })->extra, QStringLiteral("2.5"));
        // The text is stored as given, even when it is not a number.
        totals.setExtra({ "a" }, QStringLiteral("x"));
        QCOMPARE(totals.find({ "a" })->extra, QStringLiteral("x"));
        // Empties the fields of the entry but leaves the entry in the list.
        totals.clearEntry({ "a" });
        QCOMPARE(totals.find({ "a" })->base, QString());
        QCOMPARE(totals.entries().size(), 1);

        QGroupTotal group(QStringLiteral("1"), QStringLiteral("2"), true);
        group.extra = QStringLiteral("3");
        group.clear();
        QVERIFY(group.base.isEmpty() && group.share.isEmpty() && group.extra.isEmpty());
        QVERIFY(!group.marked);

        QString target = QStringLiteral("1.5");
        // The added number may use a comma as its decimal separator. The result has a point and
        // keeps its one decimal: 4.0, not 4.
        decimalAddTo(target, QStringLiteral("2,5"));
        QCOMPARE(target, QStringLiteral("4.0"));
    }
};

QTEST_GUILESS_MAIN(TestQGroupTotals)
#include "tst_qgrouptotals.moc"
