/*
 * Checks that votes computed as an area times an owner's fraction stay exact through adding,
 * subtracting, scaling and taking percentages, and are rounded only when turned into text. The
 * shareText and sumsInAnyOrder tests take their cases from the matching _data slot, which Qt Test
 * runs first, calling the test once for each row. The other two build their values inline. No
 * state is shared between the tests.
 */
#include "exactvotes.h"

#include <QtTest>

#include <algorithm>

class TestExactVotes : public QObject
{
    Q_OBJECT

private slots:
    // The same votes are printed two ways: "text" is cut to at most ShareVoteDecimals with
    // trailing zeros dropped, "fixed" always has two decimals. So 58.50 gives 58.5 in one and
    // 58.50 in the other.
    void shareText_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("numerator");
        QTest::addColumn<QString>("denominator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fixed");
        QTest::newRow("a third of 100") << "100"
                                        << "1"
                                        << "3"
                                        << "33.3333"
                                        << "33.33";
        QTest::newRow("two thirds rounds up") << "100"
                                              << "2"
                                              << "3"
                                              << "66.6667"
                                              << "66.67";
        // Areas may come with a decimal comma; the printed figure still has a point: 45,5 / 2 =
        // 22.75.
        QTest::newRow("a half of an area with a comma") << "45,5"
                                                        << "1"
                                                        << "2"
                                                        << "22.75"
                                                        << "22.75";
        QTest::newRow("a whole share") << "58.50"
                                       << "1"
                                       << "1"
                                       << "58.5"
                                       << "58.50";
        // 0.01 / 200 is 0.00005, exactly half a unit of the fourth decimal, so it goes up to
        // 0.0001. At two decimals the same votes are far below half a unit and print 0.00.
        QTest::newRow("half of the last decimal rounds up") << "0.01"
                                                            << "1"
                                                            << "200"
                                                            << "0.0001"
                                                            << "0.00";
        // A zero denominator must give zero votes instead of a division by zero.
        QTest::newRow("a zero denominator holds no votes") << "50"
                                                           << "1"
                                                           << "0"
                                                           << "0"
                                                           << "0.00";
        QTest::newRow("an area that is no number") << "5x"
                                                   << "1"
                                                   << "1"
                                                   << "0"
                                                   << "0.00";
        // Null strings stand for an owner with no share recorded, and count as zero.
        QTest::newRow("no share") << "50" << QString() << QString() << "0"
                                  << "0.00";
    }

    void shareText()
    {
        QFETCH(QString, area);
        QFETCH(QString, numerator);
        QFETCH(QString, denominator);
        QFETCH(QString, text);
        QFETCH(QString, fixed);
        const ExactVotes votes = ExactVotes::ofShare(area, numerator, denominator);
        QCOMPARE(votes.text(ShareVoteDecimals), text);
        QCOMPARE(votes.fixedText(2), fixed);
    }

    // Thirds add up to the whole exactly, where any decimal cut falls short.
    void thirdsAddUpExactly()
    {
        // Six thirds of 100.01 are 2 × 100.01 = 200.02. The comparison is for equality, with no
        // tolerance, so a sum of rounded thirds would fail it.
        ExactVotes sum;
        for (int i = 0; i < 6; ++i)
            sum += ExactVotes::ofShare(QStringLiteral("100.01"), QStringLiteral("1"),
                                       QStringLiteral("3"));
        QCOMPARE(sum.compare(ExactVotes::fromDecimal(QStringLiteral("200.02"))), 0);
        QVERIFY(sum.scaled(2, 3)
                == ExactVotes::ofShare(QStringLiteral("200.02"), QStringLiteral("2"),
                                       QStringLiteral("3")));
        QCOMPARE(sum.text(ShareVoteDecimals), QStringLiteral("200.02"));
        QVERIFY(sum.scaled(1, 3) < sum.scaled(1, 2));
    }

    // A running total keeps its denominator while the addends' denominators divide it: the sum
    // stays exact whatever the order, and taking the addends back leaves nothing.
    void sumsInAnyOrder_data()
    {
        QTest::addColumn<QStringList>("shares");
        QTest::addColumn<QString>("total");
        QTest::newRow("a sixth's total takes halves and thirds")
            << QStringList { "1/6", "1/2", "1/3" } << "1/1";
        QTest::newRow("sevenths after forty-seconds")
            << QStringList { "1/42", "5/42", "6/7" } << "1/1";
        // Over the common denominator 546 the addends are 182 + 78 + 273 + 42 + 156 = 731, so the
        // running total has to widen its denominator along the way.
        QTest::newRow("denominators that divide no total")
            << QStringList { "1/3", "1/7", "1/2", "1/13", "2/7" } << "731/546";
        QTest::newRow("one share many times")
            << QStringList(QVector<QString>(12, QStringLiteral("1/7")).toList()) << "12/7";
    }

    void sumsInAnyOrder()
    {
        QFETCH(QStringList, shares);
        QFETCH(QString, total);
        const QString area = QStringLiteral("70.01");
        const auto votesOf = [&area](const QString &share) {
            return ExactVotes::ofShare(area, share.section(QLatin1Char('/'), 0, 0),
                                       share.section(QLatin1Char('/'), 1, 1));
        };
        const ExactVotes expected = votesOf(total);
        // The reversed pass makes the total start from other denominators: 1/3, 1/2, 1/6 must grow
        // from thirds to sixths, while 1/6 first already fits the rest.
        for (const bool reversed : { false, true }) {
            QStringList order = shares;
            if (reversed)
                std::reverse(order.begin(), order.end());
            ExactVotes sum;
            for (const QString &share : qAsConst(order))
                sum += votesOf(share);
            QVERIFY(sum == expected);
            QCOMPARE(sum.text(ShareVoteDecimals), expected.text(ShareVoteDecimals));
            QCOMPARE(sum.percentOf(expected).text(10), QStringLiteral("100"));
            // Taking the same shares off again must end at exactly zero; a rounding remainder from
            // any step would show here.
            for (const QString &share : qAsConst(order))
                sum -= votesOf(share);
            QVERIFY(sum.isZero());
        }
    }

    void percentages()
    {
        const ExactVotes part = ExactVotes::fromDecimal(QStringLiteral("50"));
        QCOMPARE(part.percentOf(ExactVotes::fromDecimal(QStringLiteral("110"))).fixedText(2),
                 QStringLiteral("45.45"));
        // A percentage of an empty whole is zero, so a caller with no votes at all gets a
        // printable figure.
        QCOMPARE(part.percentOf(ExactVotes()).fixedText(2), QStringLiteral("0.00"));
    }
};

QTEST_MAIN(TestExactVotes)
#include "tst_exactvotes.moc"
