#include "decisionfigures.h"
#include "decisionreading.h"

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

ExactVotes figure(const QString &text)
{
    return ExactVotes::fromDecimal(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
}

ExactVotes added(const QStringList &figures)
{
    ExactVotes sum;
    for (const QString &text : figures)
        sum += figure(text);
    return sum;
}

// -1, 0 or 1 as a is below, equal to or above b.
int relation(const ExactVotes &a, const ExactVotes &b)
{
    return a.compare(b);
}

const QString simpleMajority = QStringLiteral("30013");

// An item's six sums: "за" and "против", the rest of those taking part abstaining, the rest of
// all owners not taking part.
QList<ExactVotes> itemSums(const ExactVotes &forVotes, const ExactVotes &against,
                           const ExactVotes &takingPart, const ExactVotes &all)
{
    ExactVotes abstained = takingPart;
    abstained -= forVotes;
    abstained -= against;
    ExactVotes absent = all;
    absent -= takingPart;
    return { forVotes, against, abstained, ExactVotes(), ExactVotes(), absent };
}

// "за" as printed stands to "против" where the exact votes do, and on the side of the threshold
// they are on: in votes, beside the threshold printed at their decimals, beside the one worked
// out from the base printed at them, and beside the threshold the result text prints next to
// them; in the percentages judged against the threshold.
void verifyDecisionKept(const QString &type, const QList<ExactVotes> &sums, const ExactVotes &all,
                        const ExactVotes &takingPart, const ItemFigures &figures)
{
    const DecisionFigures decision
        = DecisionFigures::ofItem(type, sums.at(0), sums.at(1), all, takingPart);
    const ExactVotes &threshold = decision.threshold();
    const bool reaching = decision.reachingSuffices();
    const int forAgainst = relation(sums.at(0), sums.at(1));
    // "за" and "против" shown, beside a threshold read, and the exact ones beside theirs.
    const auto verifySides = [&](const QList<ExactVotes> &shown, const ExactVotes &thresholdRead,
                                 const QList<ExactVotes> &exact, const ExactVotes &exactThreshold) {
        for (int i = 0; i < 2; ++i)
            QVERIFY(
                readsItsSide(shown.at(i), thresholdRead, exact.at(i), exactThreshold, reaching));
    };

    const ExactVotes forShown = figure(figures.votes.at(0));
    const ExactVotes againstShown = figure(figures.votes.at(1));
    const int decimals = figures.voteDecimals;
    QCOMPARE(relation(forShown, againstShown), forAgainst);
    const QList<ExactVotes> shown { forShown, againstShown };
    verifySides(shown, roundedVotes(threshold, decimals), sums, threshold);
    const ExactVotes &base = type == simpleMajority ? takingPart : all;
    verifySides(
        shown,
        roundedVotes(
            roundedVotes(base, decimals).scaled(decision.numerator(), decision.denominator()),
            decimals),
        sums, threshold);
    const int besideFor = decision.thresholdDecimals(AreaDecimals, figures.voteDecimals);
    QVERIFY(besideFor <= figures.voteDecimals);
    verifySides(shown, roundedVotes(threshold, besideFor), sums, threshold);

    QCOMPARE(relation(figure(figures.percents.at(0)), figure(figures.percents.at(1))), forAgainst);
    const ExactVotes thresholdPercent = threshold.percentOf(base);
    if (type == simpleMajority) {
        const QStringList &ofTakingPart = figures.takingPartPercents;
        QCOMPARE(relation(figure(ofTakingPart.at(0)), figure(ofTakingPart.at(1))), forAgainst);
        QVERIFY(readsItsSide(figure(ofTakingPart.at(0)), votes(QStringLiteral("50")),
                             sums.at(0).percentOf(base), thresholdPercent, reaching));
    } else {
        verifySides({ figure(figures.percents.at(0)), figure(figures.percents.at(1)) },
                    roundedVotes(thresholdPercent, figures.percentDecimals),
                    { sums.at(0).percentOf(all), sums.at(1).percentOf(all) }, thresholdPercent);
    }
}

// The fraction digits of a figure printed at fixed decimals.
int decimalsOf(const QString &text)
{
    return text.section(QLatin1Char(','), 1).size();
}

} // namespace

Q_DECLARE_METATYPE(QList<ExactVotes>)

// The figures printed beside a decision, rounded once from the exact votes, stand to the
// threshold and to each other as the exact votes do.
class TestDecisionFigures : public QObject
{
    Q_OBJECT

private slots:
    // Rounded parts made to add up to their whole: each at its nearest rounding, a unit moved
    // from or to the part nearest that boundary, never one of equal parts alone, nor a part
    // shown exactly.
    void apportionedParts_data()
    {
        QTest::addColumn<QList<ExactVotes>>("parts");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<int>("servedLast");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("decimals");

        QTest::newRow("largest remainder")
            << QList<ExactVotes> { votes("1.004"), votes("2.006"), votes("3") } << "6.01" << 0
            << QStringList { "1,00", "2,01", "3,00" } << 2;
        QTest::newRow("served last among equal remainders")
            << QList<ExactVotes> { votes("1.005"), votes("2.005"), votes("3.005") } << "6.02" << 2
            << QStringList { "1,01", "2,01", "3,00" } << 2;
        QTest::newRow("equally near, the smaller goes down")
            << QList<ExactVotes> { votes("50.005"), votes("49.995") } << "100" << 2
            << QStringList { "50,01", "49,99" } << 2;
        QTest::newRow("equal parts take units together")
            << QList<ExactVotes> { votes("10.006"), votes("10.006"), votes("5.003") } << "25.02"
            << 0 << QStringList { "10,01", "10,01", "5,00" } << 2;
        // "за" 30 and "против" 30 of 90: the odd unit comes off the part not tied.
        QTest::newRow("odd unit past a tie")
            << QList<ExactVotes> { votes("10.005"), votes("10.005"), votes("5.004") } << "25.01"
            << 2 << QStringList { "10,01", "10,01", "4,99" } << 2;
        QTest::newRow("none but exact parts past a tie: over")
            << QList<ExactVotes> { votes("10.005"), votes("10.005"), votes("5") } << "25.01" << 0
            << QStringList { "10,01", "10,01", "5,00" } << 2;
        const ExactVotes third = shares(1, 3, QStringLiteral("100"));
        QTest::newRow("three thirds: short") << QList<ExactVotes> { third, third, third } << "100"
                                             << 0 << QStringList { "33,33", "33,33", "33,33" } << 2;
        const ExactVotes thirdOf200 = shares(1, 3, QStringLiteral("200"));
        QTest::newRow("an exact zero stays zero")
            << QList<ExactVotes> { thirdOf200, thirdOf200, ExactVotes() } << "133.33" << 0
            << QStringList { "66,67", "66,67", "0,00" } << 2;
        QTest::newRow("exact parts stay beside a tie")
            << QList<ExactVotes> { thirdOf200, thirdOf200, votes("50") } << "183.33" << 0
            << QStringList { "66,67", "66,67", "50,00" } << 2;
        const ExactVotes thirdOf50 = shares(1, 3, QStringLiteral("50"));
        QTest::newRow("thirds of 50 at their nearest")
            << QList<ExactVotes> { thirdOf50, thirdOf50, thirdOf50 } << "50" << 0
            << QStringList { "16,66667", "16,66667", "16,66667" } << 5;
        const ExactVotes seventh = shares(1, 7, QStringLiteral("1"));
        QTest::newRow("five sevenths and two sevenths add up past their tie")
            << QList<ExactVotes> { seventh, seventh, seventh,
                                   seventh, seventh, shares(2, 7, QStringLiteral("1")) }
            << "1" << 0
            << QStringList { "0,14286", "0,14286", "0,14286", "0,14286", "0,14286", "0,28570" }
            << 5;
    }

    void apportionedParts()
    {
        QFETCH(QList<ExactVotes>, parts);
        QFETCH(QString, whole);
        QFETCH(int, servedLast);
        QFETCH(QStringList, shown);
        QFETCH(int, decimals);
        QStringList texts;
        for (const ExactVotes &part : apportioned(parts, votes(whole), decimals, servedLast))
            texts << fixedFigureText(part, decimals);
        QCOMPARE(texts, shown);
    }

    // The owners' percentages add up to the percentage of all of them as printed; equal ones
    // print equal, at 5 decimals the block short of its whole by a unit.
    void ownerPercentages_data()
    {
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("decimals");
        QTest::newRow("thirds") << "90"
                                << "100,00000" << QStringList { "33,33333", "33,33333", "33,33333" }
                                << 5;
        QTest::newRow("three of four owners")
            << "120"
            << "75,00" << QStringList { "25,00", "25,00", "25,00" } << 2;
    }

    void ownerPercentages()
    {
        QFETCH(QString, whole);
        QFETCH(QString, total);
        QFETCH(QStringList, shown);
        QFETCH(int, decimals);
        const QList<ExactVotes> parts { votes("30"), votes("30"), votes("30") };
        int taken = 0;
        QString totalText;
        QCOMPARE(apportionedPercentTexts(parts, votes(whole), 5, &taken, &totalText), shown);
        QCOMPARE(taken, decimals);
        QCOMPARE(totalText, total);
    }

    void decimals_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("forVotes");
        QTest::addColumn<QString>("against");
        QTest::addColumn<QString>("takingPart");
        QTest::addColumn<int>("voteDecimals");
        QTest::addColumn<int>("ofAll");
        QTest::addColumn<int>("ofTakingPart");

        const QString &simple = simpleMajority;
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
            // Of all owners' votes when "за" is exactly on the threshold.
            int onOfAll;
        } thresholds[] = {
            { "two thirds",
              twoThirds,
              { "254.12", "254.121", "254.119" },
              // At two decimals "за" a thousandth above reads level: it reaches two thirds.
              { 2, 2, 2 },
              { 3, 3, 3 },
              2 },
            { "more than half of all",
              ofAll,
              { "190.59", "190.591", "190.589" },
              { 3, 4, 4 },
              { 3, 4, 4 },
              2 },
            { "simple majority",
              simple,
              { "125.24", "125.241", "125.239" },
              { 3, 2, 4 },
              { 3, 2, 4 },
              // "за" equals those who did not vote: 32,86 and 32,85 at two decimals.
              3 },
        };
        for (const auto &t : thresholds) {
            const QString takingPart = t.type == simple ? QStringLiteral("250.48") : "381.18";
            QTest::addRow("%s: on", t.name)
                << t.type << t.votes[0] << "0" << takingPart << 2 << t.onOfAll << 2;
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
        const QList<ExactVotes> sums
            = itemSums(votes(forVotes), votes(against), votes(takingPart), all);
        const ItemFigures figures(type, sums, all, votes(takingPart));
        verifyDecisionKept(type, sums, all, votes(takingPart), figures);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(figures.voteDecimals, voteDecimals);
        QCOMPARE(figures.percentDecimals, ofAll);
        // Only a simple majority prints percentages of those taking part; in the other rows all
        // the owners take part, so theirs are those of all.
        QCOMPARE(decimalsOf(type == simpleMajority ? figures.takingPartPercents.at(0)
                                                   : figures.percents.at(0)),
                 ofTakingPart);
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
        const QList<ExactVotes> sums = itemSums(forVotes, against, all, all);
        // Printed at the fewest decimals, and at four or more where the meeting took them.
        for (const FigureDecimals fewest : { FigureDecimals(), FigureDecimals { 4, 2 } }) {
            const ItemFigures figures(type, sums, all, all, fewest);
            verifyDecisionKept(type, sums, all, all, figures);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // An item's six sums, as the protocol, the results sheet and the voting tab print them: those
    // taking part and those not make all owners' votes, the five of those taking part make
    // theirs, in votes and in percentages, and "за" stays on its side of the threshold.
    void itemFiguresAddUp_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QList<ExactVotes>>("sums");
        // What the percentages of equal sums, shown equal, leave short of their whole.
        QTest::addColumn<QString>("shortBy");
        const QString house = QStringLiteral("1234.57");
        // Sevenths of 434,57 and thirteenths of 300: rounded alone, the five make 917,28 of the
        // 917,285 taking part; the rest never registered.
        const QList<ExactVotes> sevenths { [&] {
                                              ExactVotes sum
                                                  = shares(3, 7, QStringLiteral("434.57"));
                                              sum += shares(8, 13, QStringLiteral("300"));
                                              return sum;
                                          }(),
                                           [&] {
                                               ExactVotes sum
                                                   = shares(4, 7, QStringLiteral("434.57"));
                                               sum += votes(QStringLiteral("182.715"));
                                               return sum;
                                           }(),
                                           shares(5, 13, QStringLiteral("300")),
                                           ExactVotes(),
                                           ExactVotes(),
                                           votes(QStringLiteral("317.285")) };
        for (const char *type : { "30013", "30014", "30015" })
            QTest::addRow("sevenths, %s", type) << QString::fromLatin1(type) << sevenths << "0";
        // Thirds of 100 three ways: no decimals make three equal thirds 100; they print equal at
        // 5, a unit short.
        const ExactVotes third = shares(1, 3, QStringLiteral("100"));
        QTest::newRow("thirds") << "30013"
                                << QList<ExactVotes> { third,        third, ExactVotes(),
                                                       ExactVotes(), third, ExactVotes() }
                                << "0.00001";
        // A ten-thousandth of a vote "за" below two thirds of the house.
        ExactVotes below = votes(house).scaled(2, 3);
        below -= votes(QStringLiteral("0.0001"));
        ExactVotes rest = votes(house);
        rest -= below;
        QTest::newRow("a ten-thousandth below two thirds")
            << "30015" << QList<ExactVotes> { below,        rest,         ExactVotes(),
                                              ExactVotes(), ExactVotes(), ExactVotes() }
            << "0";
    }

    void itemFiguresAddUp()
    {
        QFETCH(QString, type);
        QFETCH(QList<ExactVotes>, sums);
        QFETCH(QString, shortBy);
        ExactVotes all;
        for (const ExactVotes &sum : sums)
            all += sum;
        ExactVotes takingPart = all;
        takingPart -= sums.at(5);
        const ItemFigures figures(type, sums, all, takingPart);
        ExactVotes votesShown = added(figures.votes.mid(0, 5));
        votesShown += votes(shortBy);
        QCOMPARE(votesShown, roundedVotes(takingPart, figures.voteDecimals));
        votesShown += figure(figures.votes.at(5));
        QCOMPARE(votesShown, roundedVotes(all, figures.voteDecimals));
        ExactVotes percentsShown = added(figures.percents.mid(0, 5));
        percentsShown += votes(shortBy);
        QCOMPARE(percentsShown, roundedVotes(takingPart.percentOf(all), figures.percentDecimals));
        percentsShown += figure(figures.percents.at(5));
        QCOMPARE(percentsShown, figure(figures.percentsTotal));
        for (int i = 0; i < sums.size(); ++i)
            for (int j = 0; j < i; ++j)
                if (sums.at(i) == sums.at(j)) {
                    QCOMPARE(figures.votes.at(i), figures.votes.at(j));
                    QCOMPARE(figures.percents.at(i), figures.percents.at(j));
                }
        for (int i = 0; i < sums.size(); ++i)
            QCOMPARE(figure(figures.votes.at(i)).isZero(), sums.at(i).isZero());
        const DecisionFigures decision
            = DecisionFigures::ofItem(type, sums.at(0), sums.at(1), all, takingPart);
        const ExactVotes &threshold = decision.threshold();
        QCOMPARE(
            relation(figure(figures.votes.at(0)), roundedVotes(threshold, figures.voteDecimals)),
            relation(sums.at(0), threshold));
        if (type != QLatin1String("30013"))
            QCOMPARE(relation(figure(figures.percents.at(0)),
                              roundedVotes(threshold.percentOf(all), figures.percentDecimals)),
                     relation(sums.at(0), threshold));
        else {
            ExactVotes ofTakingPart = added(figures.takingPartPercents);
            ofTakingPart += votes(shortBy);
            QCOMPARE(ofTakingPart, figure(QStringLiteral("100")));
        }
        verifyDecisionKept(type, sums, all, takingPart, figures);
    }

    // The examples an inspector read: a two-thirds decision never shows below two thirds.
    void twoThirdsPrinted_data()
    {
        QTest::addColumn<QString>("house");
        QTest::addColumn<int>("thirds");
        QTest::addColumn<QString>("percent");
        // Four owners of a third of each of two flats of 100 m².
        QTest::newRow("thirds of 200") << "200" << 2 << "66,66667";
        QTest::newRow("thirds of 1234,57") << "1234.57" << 2 << "66,66667";
    }

    void twoThirdsPrinted()
    {
        QFETCH(QString, house);
        QFETCH(int, thirds);
        QFETCH(QString, percent);
        const ExactVotes all = votes(house);
        const ExactVotes forVotes = shares(thirds, 3, house);
        const ExactVotes against = shares(3 - thirds, 3, house);
        const QList<ExactVotes> sums = itemSums(forVotes, against, all, all);
        // A meeting whose percentages come closest to 100 at five decimals.
        const ItemFigures figures(QStringLiteral("30015"), sums, all, all,
                                  FigureDecimals { AreaDecimals, 5 });
        QCOMPARE(figures.percents.at(0), percent);
        verifyDecisionKept(QStringLiteral("30015"), sums, all, all, figures);
    }
};

QTEST_MAIN(TestDecisionFigures)
#include "tst_decisionfigures.moc"
