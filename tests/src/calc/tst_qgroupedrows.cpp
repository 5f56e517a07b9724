/*
 * Checks the order of keys made of several levels and the map of rows built on it. Keys are
 * compared position by position over their common length only, so a short key is equivalent to
 * every longer one that starts with it. Insertion, merging, searching and stepping to a
 * neighbouring row all follow from this, which is why the order is tested first, by itself, and
 * then through SummaryMatrix and QGroupedRows.
 */
#include "qgroupedrows.h"

#include <QDate>
#include <QtTest>

namespace {

// Gives a braced list a real type, which the test data stream and the comparison macros need.
// key({}) is the empty key.
QList<QVariant> key(std::initializer_list<QVariant> values)
{
    return QList<QVariant>(values);
}

// Walks the map in its own order, so the result shows the sorting and not the order of insertion.
// Dates turn into ISO text.
QStringList firstValues(const SummaryMatrix &rows)
{
    QStringList result;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        result << it.key().value(0).toString();
    return result;
}

} // namespace

class TestQGroupedRows : public QObject
{
    Q_OBJECT

private slots:
    void keyOrder_data()
    {
        QTest::addColumn<QVariantList>("a");
        QTest::addColumn<QVariantList>("b");
        // Both directions are stated for each pair: false in both means that the keys are
        // equivalent and would share one row in a map.
        QTest::addColumn<bool>("aBeforeB");
        QTest::addColumn<bool>("bBeforeA");
        const QDate january5(2019, 1, 5);
        const QDate february1(2019, 2, 1);
        QTest::newRow("integers by value") << key({ 2 }) << key({ 10 }) << true << false;
        // As texts '10' comes before '2', because only the first differing character counts; the
        // integers above go the other way.
        QTest::newRow("texts by code units") << key({ "10" }) << key({ "2" }) << true << false;
        QTest::newRow("upper case first") << key({ "B" }) << key({ "a" }) << true << false;
        QTest::newRow("second level decides")
            << key({ 1, QStringLiteral("А") }) << key({ 1, QStringLiteral("Б") }) << true << false;
        QTest::newRow("first level decides")
            << key({ 1, QStringLiteral("Я") }) << key({ 2, QStringLiteral("А") }) << true << false;
        QTest::newRow("dates by day") << key({ january5 }) << key({ february1 }) << true << false;
        QTest::newRow("no date first") << key({ QDate() }) << key({ january5 }) << true << false;
        QTest::newRow("false before true") << key({ false }) << key({ true }) << true << false;
        // The second level of the longer key has no counterpart and is not looked at.
        QTest::newRow("longer key equivalent") << key({ 1 }) << key({ 1, 5 }) << false << false;
        QTest::newRow("empty key equivalent") << key({}) << key({ 3 }) << false << false;
        // Doubles and 64-bit integers are not compared at all: such a position counts as a tie,
        // and the next one decides.
        QTest::newRow("doubles decide nothing") << key({ 1.5 }) << key({ 2.5 }) << false << false;
        QTest::newRow("64-bit integers decide nothing")
            << key({ qlonglong(1) }) << key({ qlonglong(2) }) << false << false;
        // The left value's type sets the comparison, so a < b compares integers here and b < a
        // compares texts.
        QTest::newRow("left type decides, equal") << key({ 3 }) << key({ "3" }) << false << false;
        // Int 5 against "abc" is 5 against 0; "abc" against "5" compares texts.
        QTest::newRow("left type decides, text no number")
            << key({ 5 }) << key({ "abc" }) << false << false;
        // 1.5 against 2.5 is a tie, then 2 against 1 puts b first.
        QTest::newRow("later position breaks the tie")
            << key({ 1.5, 2 }) << key({ 2.5, 1 }) << false << true;
    }

    void keyOrder()
    {
        QFETCH(QVariantList, a);
        QFETCH(QVariantList, b);
        QFETCH(bool, aBeforeB);
        QFETCH(bool, bBeforeA);
        QCOMPARE(a < b, aBeforeB);
        QCOMPARE(b < a, bBeforeA);
    }

    void mapUsesTheKeyOrder()
    {
        SummaryMatrix matrix;
        for (int column : { 0, 3, 1 })
            matrix.insert(key({ column }), { QString::number(column) });
        QCOMPARE(firstValues(matrix), QStringList({ "0", "1", "3" }));

        // Qt's own QList ordering would keep both keys.
        SummaryMatrix merged;
        merged.insert(key({ 1 }), { "first" });
        // {1, 5} is equivalent to {1}, so QMap replaces the value but keeps the key it already
        // holds.
        merged.insert(key({ 1, 5 }), { "second" });
        QCOMPARE(merged.size(), 1);
        QCOMPARE(merged.firstKey(), key({ 1 }));
        QCOMPARE(merged.first(), QStringList({ "second" }));
        // The empty key has no level to differ in, so it matches whatever row is there.
        QVERIFY(merged.contains(key({})));
    }

    void insertKeepsKeyOrder_data()
    {
        // The flag must not affect the resulting order, so the same checks run with both values.
        QTest::addColumn<bool>("sorted");
        QTest::newRow("with hint") << true;
        QTest::newRow("without hint") << false;
    }

    void insertKeepsKeyOrder()
    {
        QFETCH(bool, sorted);
        QGroupedRows numbers;
        // The columns arrive unsorted; 10 has to end up after 9, which text order would not give.
        for (int column : { 3, 1, 10, 2, 9 })
            numbers.insert(key({ column }), { QString::number(column) }, sorted);
        QCOMPARE(firstValues(numbers.rows), QStringList({ "1", "2", "3", "9", "10" }));

        QGroupedRows texts;
        for (const char *text : { "b", "B", "a", "A" })
            texts.insert(key({ QString::fromLatin1(text) }), {}, sorted);
        QCOMPARE(firstValues(texts.rows), QStringList({ "A", "B", "a", "b" }));

        QGroupedRows dates;
        for (const QDate &date : { QDate(2019, 2, 1), QDate(2018, 12, 31), QDate(2019, 1, 5) })
            dates.insert(key({ date }), {}, sorted);
        QCOMPARE(firstValues(dates.rows),
                 QStringList({ "2018-12-31", "2019-01-05", "2019-02-01" }));
    }

    void insertMergesARepeatedKey()
    {
        // Without columns to sum, the later row replaces the earlier one completely.
        QGroupedRows formats;
        formats.insert(key({ 2 }), { "0", "2", "1" }, true);
        formats.insert(key({ 2 }), { "1", "3", "0" }, true);
        QCOMPARE(formats.rows.size(), 1);
        QCOMPARE(formats.rows.first(), QStringList({ "1", "3", "0" }));

        // Column 0 is named for summing: 1.5 + 2.25 gives 3.75. The other columns take the later
        // values, the longer row adds its extra column, and the first key {2, x} stays.
        QGroupedRows sums({ 0 }, 0);
        sums.insert(key({ 2, QStringLiteral("x") }), { "1.5", "a" }, true);
        sums.insert(key({ 2 }), { "2.25", "b", "extra" }, true);
        QCOMPARE(sums.rows.size(), 1);
        QCOMPARE(sums.rows.firstKey(), key({ 2, QStringLiteral("x") }));
        QCOMPARE(sums.rows.first(), QStringList({ "3.75", "b", "extra" }));
    }

    void findAndPositions()
    {
        QGroupedRows rows;
        for (int column : { 1, 3, 5 })
            rows.insert(key({ column }), { QString::number(column) }, true);

        // {3, 5} finds the row {3} over the common length, and {} finds the first row.
        QCOMPARE(rows.find(key({ 3, 5 })).value(), QStringList({ "3" }));
        QCOMPARE(rows.find(key({})).value(), QStringList({ "1" }));
        // A missing key gives end(), which must be tested before value() is called.
        QVERIFY(rows.find(key({ 7 })) == rows.rows.end());
        const QGroupedRows &constRows = rows;
        QCOMPARE(constRows.find(key({ 5 })).value(), QStringList({ "5" }));

        // The neighbour is found whether or not the key itself is present: after 3 comes 5, and
        // after the absent 0 comes 1.
        QCOMPARE(rows.upperPosition(key({ 3 })).value(), QStringList({ "5" }));
        QCOMPARE(rows.upperPosition(key({ 0 })).value(), QStringList({ "1" }));
        QVERIFY(rows.upperPosition(key({ 6 })) == rows.rows.end());
        QCOMPARE(rows.lowerPosition(key({ 3 })).value(), QStringList({ "1" }));
        // Nothing lies before 0, and this too is reported as end(), not as the first row.
        QVERIFY(rows.lowerPosition(key({ 0 })) == rows.rows.end());
        QCOMPARE(rows.direction, 0);
    }
};

QTEST_GUILESS_MAIN(TestQGroupedRows)
#include "tst_qgroupedrows.moc"
