#include "decisionfigures.h"

#include "decimaltext.h"
#include "meetingcodes.h"

#include <algorithm>
#include <numeric>

namespace {

// Beyond these no owner's share of an area tells a figure from another.
const int maxDecimals = 10;

// The decimals, from 2 to 5, at which the percentages rounded alone add up to `total` or come
// closest to it.
int commonDecimals(const QList<ExactVotes> &percentages, const QString &total)
{
    // Enough decimals to choose among five without the choice itself rounding.
    const int choosingDecimals = 12;
    QStringList texts;
    for (const ExactVotes &percent : percentages)
        texts << percent.fixedText(choosingDecimals);
    int decimals = 2;
    QString difference = QStringLiteral("1");
    selectRounding(&decimals, 2, 5, difference, total, texts);
    return decimals;
}

QString withComma(QString number)
{
    return number.replace(QLatin1Char('.'), QLatin1Char(','));
}

// The units of the last of `decimals` in a difference of rounded values.
qint64 unitsOf(const ExactVotes &difference, int decimals)
{
    return difference.fixedText(decimals).remove(QLatin1Char('.')).toLongLong();
}

} // namespace

QString figureText(const ExactVotes &value, int decimals)
{
    return withComma(value.text(decimals));
}

QString fixedFigureText(const ExactVotes &value, int decimals)
{
    return withComma(value.fixedText(decimals));
}

QString ownerVotesFigure(const ExactVotes &votes)
{
    return figureText(votes, ShareVoteDecimals);
}

QStringList apportionedPercentTexts(const QList<ExactVotes> &parts, const ExactVotes &whole,
                                    int *decimalsOut)
{
    QList<ExactVotes> percentages;
    ExactVotes sum;
    for (const ExactVotes &part : parts) {
        percentages << part.percentOf(whole);
        sum += part;
    }
    const ExactVotes total = sum.percentOf(whole);
    const int decimals = commonDecimals(percentages, total.fixedText(12));
    if (decimalsOut)
        *decimalsOut = decimals;
    // Each rounded down first; the units short of the total rounded go to the largest
    // remainders, the earlier part first among equal ones.
    const ExactVotes unit = ExactVotes::fromDecimal(
        decimals == 0
            ? QStringLiteral("1")
            : QStringLiteral("0.") + QString(decimals - 1, QLatin1Char('0')) + QLatin1Char('1'));
    QList<ExactVotes> shown;
    QList<ExactVotes> remainders;
    ExactVotes shownSum;
    for (const ExactVotes &percent : qAsConst(percentages)) {
        ExactVotes down = roundedVotes(percent, decimals);
        if (down > percent)
            down -= unit;
        ExactVotes remainder = percent;
        remainder -= down;
        shown << down;
        remainders << remainder;
        shownSum += down;
    }
    ExactVotes missing = roundedVotes(total, decimals);
    missing -= shownSum;
    QVector<int> order(percentages.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return remainders.at(a) > remainders.at(b); });
    const qint64 units = qMin<qint64>(unitsOf(missing, decimals), order.size());
    for (qint64 i = 0; i < units; ++i)
        shown[order.at(int(i))] += unit;
    QStringList texts;
    for (const ExactVotes &percent : qAsConst(shown))
        texts << fixedFigureText(percent, decimals);
    return texts;
}

ItemFigures::ItemFigures(const QString &decisionType, const QList<ExactVotes> &sums,
                         const ExactVotes &allOwners, const ExactVotes &takingPart,
                         int fewestPercentDecimals)
{
    const DecisionFigures figures = DecisionFigures::ofItem(decisionType, sums.value(0),
                                                            sums.value(1), allOwners, takingPart);
    ExactVotes all;
    for (const ExactVotes &sum : sums)
        all += sum;
    // Printed beside the total of all votes, read against half or two thirds of it, and added
    // up by a reader: each printed sum keeps the decision, and together they make the total.
    const auto addsUp = [&](int decimals) {
        ExactVotes shown;
        for (const ExactVotes &sum : sums)
            shown += roundedVotes(sum, decimals);
        return shown == roundedVotes(all, decimals);
    };
    voteDecimals = figures.voteDecimals(AreaDecimals);
    for (int decimals = AreaDecimals; decimals <= maxDecimals; ++decimals) {
        if (figures.votesShownAt(decimals, AreaDecimals) && addsUp(decimals)) {
            voteDecimals = decimals;
            break;
        }
    }
    for (const ExactVotes &sum : sums)
        votes << figureText(sum, voteDecimals);
    votesTotal = figureText(all, voteDecimals);
    percents = fewestPercentDecimals < 0
        ? figures.percentTexts(sums, allOwners, &percentDecimals)
        : figures.percentTextsFrom(sums, allOwners, fewestPercentDecimals, &percentDecimals);
    percentsTotal = fixedFigureText(all.percentOf(allOwners), percentDecimals);
    if (decisionType == QString::number(DecisionType::SimpleMajority))
        takingPartPercents = figures.percentTexts(sums.mid(0, 5), takingPart);
}

ExactVotes roundedVotes(const ExactVotes &votes, int decimals)
{
    return ExactVotes::fromDecimal(votes.fixedText(decimals));
}

DecisionFigures::DecisionFigures(const ExactVotes &forVotes, const ExactVotes &against,
                                 const ExactVotes &base, quint64 numerator, quint64 denominator)
    : m_for(forVotes)
    , m_against(against)
    , m_base(base)
    , m_threshold(base.scaled(numerator, denominator))
    , m_numerator(numerator)
    , m_denominator(denominator)
{ }

DecisionFigures DecisionFigures::ofItem(const QString &decisionType, const ExactVotes &forVotes,
                                        const ExactVotes &against, const ExactVotes &allOwners,
                                        const ExactVotes &takingPart)
{
    if (decisionType == QString::number(DecisionType::SimpleMajority))
        return DecisionFigures(forVotes, against, takingPart, 1, 2);
    if (decisionType == QString::number(DecisionType::MajorityOfAll))
        return DecisionFigures(forVotes, against, allOwners, 1, 2);
    return DecisionFigures(forVotes, against, allOwners, 2, 3);
}

bool DecisionFigures::shownAt(int decimals, const Shown &exact) const
{
    const ExactVotes forShown = roundedVotes(exact.forValue, decimals);
    const ExactVotes againstShown = roundedVotes(exact.against, decimals);
    if (forShown.compare(againstShown) != exact.forValue.compare(exact.against))
        return false;
    if (!exact.hasThreshold)
        return true;
    const ExactVotes thresholdShown = roundedVotes(exact.threshold, decimals);
    return forShown.compare(thresholdShown) == exact.forValue.compare(exact.threshold)
        && againstShown.compare(thresholdShown) == exact.against.compare(exact.threshold);
}

int DecisionFigures::voteDecimals(int usual) const
{
    for (int decimals = usual; decimals <= maxDecimals; ++decimals)
        if (shownAt(decimals, { m_for, m_against, m_threshold, true }))
            return decimals;
    return usual;
}

int DecisionFigures::thresholdDecimals(int usual, int forDecimals) const
{
    const ExactVotes forShown = roundedVotes(m_for, forDecimals);
    const ExactVotes againstShown = roundedVotes(m_against, forDecimals);
    for (int decimals = usual; decimals < forDecimals; ++decimals) {
        const ExactVotes thresholdShown = roundedVotes(m_threshold, decimals);
        if (forShown.compare(thresholdShown) == m_for.compare(m_threshold)
            && againstShown.compare(thresholdShown) == m_against.compare(m_threshold))
            return decimals;
    }
    return qMax(usual, forDecimals);
}

int DecisionFigures::percentDecimals(int usual, const ExactVotes &whole) const
{
    const bool ofBase = whole == m_base;
    const Shown exact { m_for.percentOf(whole), m_against.percentOf(whole),
                        ofBase ? m_threshold.percentOf(m_base) : ExactVotes(), ofBase };
    for (int decimals = usual; decimals <= maxDecimals; ++decimals)
        if (shownAt(decimals, exact))
            return decimals;
    return usual;
}

bool DecisionFigures::shownBesideBase(int decimals, int baseDecimals) const
{
    const ExactVotes threshold
        = roundedVotes(m_base, baseDecimals).scaled(m_numerator, m_denominator);
    return roundedVotes(m_for, decimals).compare(threshold) == m_for.compare(m_threshold)
        && roundedVotes(m_against, decimals).compare(threshold) == m_against.compare(m_threshold);
}

int DecisionFigures::voteDecimalsBesideBase(int usual, int baseDecimals) const
{
    for (int decimals = usual; decimals <= maxDecimals; ++decimals)
        if (shownBesideBase(decimals, baseDecimals))
            return decimals;
    return usual;
}

bool DecisionFigures::votesShownAt(int decimals, int baseDecimals) const
{
    return shownAt(decimals, { m_for, m_against, m_threshold, true })
        && shownBesideBase(decimals, baseDecimals);
}

QStringList DecisionFigures::percentTexts(const QList<ExactVotes> &parts, const ExactVotes &whole,
                                          int *decimalsOut) const
{
    QList<ExactVotes> percentages;
    for (const ExactVotes &part : parts)
        percentages << part.percentOf(whole);
    return percentTextsFrom(parts, whole, commonDecimals(percentages, QStringLiteral("100")),
                            decimalsOut);
}

QStringList DecisionFigures::percentTextsFrom(const QList<ExactVotes> &parts,
                                              const ExactVotes &whole, int fewestDecimals,
                                              int *decimalsOut) const
{
    QList<ExactVotes> percentages;
    for (const ExactVotes &part : parts)
        percentages << part.percentOf(whole);
    const int decimals = percentDecimals(fewestDecimals, whole);
    if (decimalsOut)
        *decimalsOut = decimals;
    QStringList texts;
    for (const ExactVotes &percent : qAsConst(percentages))
        texts << fixedFigureText(percent, decimals);
    return texts;
}
