#include "decisionfigures.h"

#include <QtTest>

namespace {

ExactVotes votes(const QString &decimal)
{
    return ExactVotes::fromDecimal(decimal);
}

ExactVotes shares(int numerator, int denominator, const QString &area)
{
    return ExactVotes::ofShare(area, QString::number(numerator), QString::number(denominator));
}

// -1, 0 or 1 as a is below, equal to or above b.
int relation(const ExactVotes &a, const ExactVotes &b)
{
    return a.compare(b);
}

} // namespace

// The figures printed beside a decision, rounded once from the exact votes, stand to the
// threshold and to each other as the exact votes do.
class TestDecisionFigures : public QObject
{
    Q_OBJECT

private slots:
    void decimals_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("forVotes");
        QTest::addColumn<QString>("against");
        QTest::addColumn<QString>("takingPart");
        QTest::addColumn<int>("voteDecimals");
        QTest::addColumn<int>("ofAll");
        QTest::addColumn<int>("ofTakingPart");

        const QString simple = QStringLiteral("30013");
        const QString ofAll = QStringLiteral("30014");
        const QString twoThirds = QStringLiteral("30015");
        // All votes 1000: a tie, and "за" a thousandth above and below half, level with
        // "против" at two decimals.
        QTest::newRow("tie") << ofAll << "500"
                             << "500"
                             << "1000" << 2 << 2 << 2;
        QTest::newRow("half and a thousandth") << ofAll << "500.001"
                                               << "499.999"
                                               << "1000" << 3 << 4 << 4;
        QTest::newRow("half less a thousandth") << ofAll << "499.999"
                                                << "500.001"
                                                << "1000" << 3 << 4 << 4;
        QTest::newRow("two thirds of 300 less a thousandth") << twoThirds << "199.999"
                                                             << "100.001"
                                                             << "300" << 3 << 3 << 3;
        // "за" and "против" apart only after the fourth decimal.
        QTest::newRow("apart in the fifth decimal") << ofAll << "400.00004"
                                                    << "400.00001"
                                                    << "1000" << 5 << 6 << 6;
        // All votes 381.18 (two thirds 254.12, half 190.59), 250.48 of them taking part (half
        // 125.24): on each threshold, a thousandth above and below.
        const struct
        {
            const char *name;
            QString type;
            const char *votes[3];
            int above[3];
            int below[3];
        } thresholds[] = {
            { "two thirds",
              twoThirds,
              { "254.12", "254.121", "254.119" },
              { 3, 4, 4 },
              { 3, 3, 3 } },
            { "more than half of all",
              ofAll,
              { "190.59", "190.591", "190.589" },
              { 3, 4, 4 },
              { 3, 4, 4 } },
            { "simple majority",
              simple,
              { "125.24", "125.241", "125.239" },
              { 3, 2, 4 },
              { 3, 2, 4 } },
        };
        for (const auto &t : thresholds) {
            const QString takingPart = t.type == simple ? QStringLiteral("250.48") : "381.18";
            QTest::addRow("%s: on", t.name)
                << t.type << t.votes[0] << "0" << takingPart << 2 << 2 << 2;
            QTest::addRow("%s: above", t.name) << t.type << t.votes[1] << "0" << takingPart
                                               << t.above[0] << t.above[1] << t.above[2];
            QTest::addRow("%s: below", t.name) << t.type << t.votes[2] << "0" << takingPart
                                               << t.below[0] << t.below[1] << t.below[2];
        }
    }

    void decimals()
    {
        QFETCH(QString, type);
        QFETCH(QString, forVotes);
        QFETCH(QString, against);
        QFETCH(QString, takingPart);
        QFETCH(int, voteDecimals);
        QFETCH(int, ofAll);
        QFETCH(int, ofTakingPart);
        const ExactVotes all
            = votes(takingPart == QLatin1String("250.48") ? QStringLiteral("381.18") : takingPart);
        const DecisionFigures figures = DecisionFigures::ofItem(
            type, votes(forVotes), votes(against), all, votes(takingPart));
        QCOMPARE(figures.voteDecimals(2), voteDecimals);
        QCOMPARE(figures.percentDecimals(2, all), ofAll);
        QCOMPARE(figures.percentDecimals(2, votes(takingPart)), ofTakingPart);
    }

    // Owners' shares in thirds, sevenths and elevenths of a house of 1234,57: "за" exactly on
    // each threshold and a ten-thousandth of a vote above and below it. No such vote is a
    // finite decimal; the figures printed must still stand where the exact ones do.
    void sharesAtThresholds_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("denominator");
        QTest::addColumn<int>("offset"); // ten-thousandths of a vote added to "за"
        const QString types[]
            = { QStringLiteral("30013"), QStringLiteral("30014"), QStringLiteral("30015") };
        for (const QString &type : types)
            for (const int denominator : { 3, 7, 11 })
                for (const int offset : { 0, 1, -1 })
                    QTest::addRow("%s, %dths, %+d", qPrintable(type), denominator, offset)
                        << type << denominator << offset;
    }

    void sharesAtThresholds()
    {
        QFETCH(QString, type);
        QFETCH(int, denominator);
        QFETCH(int, offset);
        const QString house = QStringLiteral("1234.57");
        const ExactVotes all = votes(house);
        const bool twoThirds = type == QLatin1String("30015");
        // "за" exactly on the threshold: the house's part written as shares of the house.
        ExactVotes forVotes = all.scaled(twoThirds ? 2 : 1, twoThirds ? 3 : 2);
        const ExactVotes tenThousandth = votes(QStringLiteral("0.0001"));
        if (offset > 0)
            forVotes += tenThousandth;
        else if (offset < 0)
            forVotes -= tenThousandth;
        // "против" the rest, a whole number of the denominator's parts.
        const ExactVotes against = shares(denominator - 1, denominator, house).scaled(1, 10);
        const DecisionFigures figures = DecisionFigures::ofItem(type, forVotes, against, all, all);
        const ExactVotes &threshold = figures.threshold();

        const int voteDecimals = figures.voteDecimals(2);
        QCOMPARE(
            relation(roundedVotes(forVotes, voteDecimals), roundedVotes(threshold, voteDecimals)),
            relation(forVotes, threshold));
        QCOMPARE(
            relation(roundedVotes(forVotes, voteDecimals), roundedVotes(against, voteDecimals)),
            relation(forVotes, against));
        // The threshold in votes beside "за" printed at four decimals or more.
        const int forDecimals = figures.voteDecimals(4);
        const int thresholdDecimals = figures.thresholdDecimals(2, forDecimals);
        QVERIFY(thresholdDecimals <= forDecimals);
        QCOMPARE(relation(roundedVotes(forVotes, forDecimals),
                          roundedVotes(threshold, thresholdDecimals)),
                 relation(forVotes, threshold));

        const int percentDecimals = figures.percentDecimals(2, all);
        const ExactVotes percent = forVotes.percentOf(all);
        const ExactVotes thresholdPercent = threshold.percentOf(all);
        QCOMPARE(relation(roundedVotes(percent, percentDecimals),
                          roundedVotes(thresholdPercent, percentDecimals)),
                 relation(forVotes, threshold));
    }

    // The examples an inspector read: a two-thirds decision never shows below two thirds.
    void twoThirdsPrinted_data()
    {
        QTest::addColumn<QString>("house");
        QTest::addColumn<int>("thirds");
        QTest::addColumn<QString>("percent");
        // Four owners of a third of each of two flats of 100 m².
        QTest::newRow("thirds of 200") << "200" << 2 << "66.66667";
        QTest::newRow("thirds of 1234,57") << "1234.57" << 2 << "66.66667";
    }

    void twoThirdsPrinted()
    {
        QFETCH(QString, house);
        QFETCH(int, thirds);
        QFETCH(QString, percent);
        const ExactVotes all = votes(house);
        const ExactVotes forVotes = shares(thirds, 3, house);
        const ExactVotes against = shares(3 - thirds, 3, house);
        const DecisionFigures figures
            = DecisionFigures::ofItem(QStringLiteral("30015"), forVotes, against, all, all);
        // The decimals where the two percentages come closest to 100 are 5.
        const int decimals = figures.percentDecimals(5, all);
        QCOMPARE(forVotes.percentOf(all).fixedText(decimals), percent);
    }
};

QTEST_MAIN(TestDecisionFigures)
#include "tst_decisionfigures.moc"
