#include "decisionfigures.h"

#include "decimaltext.h"
#include "meetingcodes.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

// A guard only: figures that differ show their order at far fewer decimals, however wide the
// house and however fine the shares.
const int maxDecimals = 30;

QString withComma(QString number)
{
    return number.replace(QLatin1Char('.'), QLatin1Char(','));
}

// The units of the last of `decimals` in a difference of rounded values.
qint64 unitsOf(const ExactVotes &difference, int decimals)
{
    return difference.fixedText(decimals).remove(QLatin1Char('.')).toLongLong();
}

QList<ExactVotes> percentagesOf(const QList<ExactVotes> &parts, const ExactVotes &whole)
{
    QList<ExactVotes> percentages;
    for (const ExactVotes &part : parts)
        percentages << part.percentOf(whole);
    return percentages;
}

QStringList fixedTexts(const QList<ExactVotes> &values, int decimals)
{
    QStringList texts;
    for (const ExactVotes &value : values)
        texts << fixedFigureText(value, decimals);
    return texts;
}

// How far the parts shown lie from their whole shown.
ExactVotes gapOf(const QList<ExactVotes> &shown, const ExactVotes &shownWhole)
{
    ExactVotes sum;
    for (const ExactVotes &value : shown)
        sum += value;
    ExactVotes gap = sum < shownWhole ? shownWhole : sum;
    gap -= sum < shownWhole ? sum : shownWhole;
    return gap;
}

// The decimals up to which a block that does not add up is tried at more, as the rounding
// choice tries them.
const int tieDecimals = 5;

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

QList<ExactVotes> apportioned(const QList<ExactVotes> &parts, const ExactVotes &shownWhole,
                              int decimals, int servedLast)
{
    // Each part at its nearest rounding; the units the whole misses move the parts whose exact
    // value lies nearest the boundary that way, a part shown exactly never, equal parts together
    // or not at all, the first `servedLast` after the others.
    const ExactVotes unit = ExactVotes::fromDecimal(
        decimals == 0
            ? QStringLiteral("1")
            : QStringLiteral("0.") + QString(decimals - 1, QLatin1Char('0')) + QLatin1Char('1'));
    QList<ExactVotes> shown;
    ExactVotes shownSum;
    std::map<ExactVotes, QVector<int>> equals;
    for (int i = 0; i < parts.size(); ++i) {
        shown << roundedVotes(parts.at(i), decimals);
        shownSum += shown.last();
        equals[parts.at(i)] << i;
    }
    const bool up = shownSum < shownWhole;
    ExactVotes missing = up ? shownWhole : shownSum;
    missing -= up ? shownSum : shownWhole;
    qint64 units = unitsOf(missing, decimals);
    // How far a part moved a unit would lie from its exact value.
    QList<ExactVotes> distances;
    QVector<int> order;
    for (int i = 0; i < parts.size(); ++i) {
        ExactVotes distance = up ? shown.at(i) : parts.at(i);
        distance += unit;
        distance -= up ? parts.at(i) : shown.at(i);
        distances << distance;
        if (!(shown.at(i) == parts.at(i)) && (up || !shown.at(i).isZero()))
            order << i;
    }
    // Equally near, a smaller part goes down first and a larger one up, so that no part moves
    // past one it exceeds.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (!(distances.at(a) == distances.at(b)))
            return distances.at(a) < distances.at(b);
        if ((a >= servedLast) != (b >= servedLast))
            return a >= servedLast;
        return up ? parts.at(a) > parts.at(b) : parts.at(a) < parts.at(b);
    });
    QVector<bool> judged(parts.size(), false);
    for (int i = 0; i < order.size() && units > 0; ++i) {
        const int part = order.at(i);
        if (judged.at(part))
            continue;
        const QVector<int> &group = equals.at(parts.at(part));
        for (const int equal : group)
            judged[equal] = true;
        if (group.size() > units)
            continue;
        for (const int equal : group) {
            if (up)
                shown[equal] += unit;
            else
                shown[equal] -= unit;
        }
        units -= group.size();
    }
    return shown;
}

namespace {

// The six sums of an item as shown, the last the rest of their whole beside the five of those
// taking part: the five split their total, their total and the rest split the whole, each
// total rounded from its own exact value. *gap takes how far the blocks miss their totals.
QList<ExactVotes> splitShown(const QList<ExactVotes> &sums, int decimals, ExactVotes *gap)
{
    ExactVotes takingPart;
    for (const ExactVotes &sum : sums.mid(0, 5))
        takingPart += sum;
    ExactVotes whole = takingPart;
    whole += sums.value(5);
    const ExactVotes takingPartShown = roundedVotes(takingPart, decimals);
    ExactVotes restShown = roundedVotes(whole, decimals);
    restShown -= takingPartShown;
    QList<ExactVotes> shown = apportioned(sums.mid(0, 5), takingPartShown, decimals, 2);
    shown << apportioned({ sums.value(5) }, restShown, decimals).at(0);
    *gap = gapOf(shown.mid(0, 5), takingPartShown);
    *gap += gapOf({ shown.at(5) }, restShown);
    return shown;
}

// The fewest decimals from `fewest` at which the block `split` shows adds up to its whole and
// `keeps` holds, trying up to 5 or the fewest that keep; where none adds up, those keeping at
// which it comes closest, the fewer on a tie. Equal parts are never parted to add up.
template<typename Split, typename Keeps>
QList<ExactVotes> chosenRounding(int fewest, const Split &split, const Keeps &keeps, int *decimals)
{
    std::optional<int> best;
    ExactVotes bestGap;
    QList<ExactVotes> bestShown;
    for (int tried = fewest; tried <= maxDecimals; ++tried) {
        ExactVotes gap;
        const QList<ExactVotes> shown = split(tried, &gap);
        if (keeps(shown, tried)) {
            if (gap.isZero()) {
                *decimals = tried;
                return shown;
            }
            if (!best || gap < bestGap) {
                best = tried;
                bestGap = gap;
                bestShown = shown;
            }
        }
        if (best && tried >= tieDecimals)
            break;
    }
    if (!best) {
        ExactVotes gap;
        *decimals = maxDecimals;
        return split(maxDecimals, &gap);
    }
    *decimals = *best;
    return bestShown;
}

// Whether "за" and "против" shown stand to each other as the exact ones do.
bool keepsOrder(const QList<ExactVotes> &shown, const QList<ExactVotes> &exact)
{
    return shown.at(0).compare(shown.at(1)) == exact.at(0).compare(exact.at(1));
}

// Whether every sum cast shows as more than none.
bool noneVanishes(const QList<ExactVotes> &shown, const QList<ExactVotes> &sums)
{
    for (int i = 0; i < sums.size(); ++i)
        if (!sums.at(i).isZero() && shown.at(i).isZero())
            return false;
    return true;
}

} // namespace

ItemFigures::ItemFigures(const QString &decisionType, const QList<ExactVotes> &sums,
                         const ExactVotes &allOwners, const ExactVotes &takingPart,
                         FigureDecimals fewest)
{
    const DecisionFigures figures = DecisionFigures::ofItem(decisionType, sums.value(0),
                                                            sums.value(1), allOwners, takingPart);
    const bool simple = decisionType == QString::number(DecisionType::SimpleMajority);
    ExactVotes all;
    for (const ExactVotes &sum : sums)
        all += sum;

    // Printed beside the total of all votes, read against half or two thirds of the total
    // printed, and added up by a reader: each printed sum keeps the decision, none cast reads
    // as none, and together they make the total.
    QList<ExactVotes> shownVotes = chosenRounding(
        fewest.votes,
        [&](int decimals, ExactVotes *gap) { return splitShown(sums, decimals, gap); },
        [&](const QList<ExactVotes> &shown, int decimals) {
            return noneVanishes(shown, sums) && figures.shownAt(shown.at(0), shown.at(1), decimals);
        },
        &voteDecimals);
    ExactVotes takingPartExact = all;
    takingPartExact -= sums.value(5);
    takingPartTotal = figureText(takingPartExact, voteDecimals);

    // The percentages of all owners' votes: "за" read against the threshold's share of them
    // where the threshold is of all owners' votes.
    const QList<ExactVotes> percentages = percentagesOf(sums, allOwners);
    const DecisionFigures inPercent = figures.inPercent();
    QList<ExactVotes> shownPercents = chosenRounding(
        fewest.percents,
        [&](int decimals, ExactVotes *gap) { return splitShown(percentages, decimals, gap); },
        [&](const QList<ExactVotes> &shown, int decimals) {
            return simple ? keepsOrder(shown, percentages)
                          : inPercent.shownAt(shown.at(0), shown.at(1), decimals);
        },
        &percentDecimals);
    for (const ExactVotes &value : qAsConst(shownVotes))
        votes << figureText(value, voteDecimals);
    votesTotal = figureText(all, voteDecimals);
    percents = fixedTexts(shownPercents, percentDecimals);
    percentsTotal
        = fixedFigureText(roundedVotes(all.percentOf(allOwners), percentDecimals), percentDecimals);
    if (!simple)
        return;
    // Of the votes of those taking part: the five add up to their whole, 100.
    const QList<ExactVotes> ofTakingPart = percentagesOf(sums.mid(0, 5), takingPart);
    ExactVotes whole;
    for (const ExactVotes &percent : ofTakingPart)
        whole += percent;
    int decimals = fewest.percents;
    const QList<ExactVotes> shown = chosenRounding(
        fewest.percents,
        [&](int tried, ExactVotes *gap) {
            const ExactVotes wholeShown = roundedVotes(whole, tried);
            const QList<ExactVotes> parts = apportioned(ofTakingPart, wholeShown, tried, 2);
            *gap = gapOf(parts, wholeShown);
            return parts;
        },
        [&](const QList<ExactVotes> &parts, int tried) {
            return inPercent.shownAt(parts.at(0), parts.at(1), tried);
        },
        &decimals);
    takingPartPercents = fixedTexts(shown, decimals);
}

QStringList apportionedPercentTexts(const QList<ExactVotes> &parts, const ExactVotes &whole,
                                    int totalDecimals, int *decimalsOut, QString *totalText)
{
    const QList<ExactVotes> percentages = percentagesOf(parts, whole);
    ExactVotes total;
    for (const ExactVotes &percent : percentages)
        total += percent;
    // No fewer than show the total as it reads elsewhere.
    const ExactVotes totalElsewhere = roundedVotes(total, totalDecimals);
    int fewest = 2;
    while (fewest < totalDecimals && !(roundedVotes(total, fewest) == totalElsewhere))
        ++fewest;
    int decimals = fewest;
    const QList<ExactVotes> shown = chosenRounding(
        fewest,
        [&](int tried, ExactVotes *gap) {
            const ExactVotes totalShown = roundedVotes(total, tried);
            const QList<ExactVotes> rounded = apportioned(percentages, totalShown, tried);
            *gap = gapOf(rounded, totalShown);
            return rounded;
        },
        [](const QList<ExactVotes> &, int) { return true; }, &decimals);
    if (decimalsOut)
        *decimalsOut = decimals;
    if (totalText)
        *totalText = fixedFigureText(total, decimals);
    return fixedTexts(shown, decimals);
}

ExactVotes roundedVotes(const ExactVotes &votes, int decimals)
{
    return ExactVotes::fromDecimal(votes.fixedText(decimals));
}

DecisionFigures::DecisionFigures(const ExactVotes &forVotes, const ExactVotes &against,
                                 const ExactVotes &base, quint64 numerator, quint64 denominator,
                                 bool reachingSuffices)
    : m_for(forVotes)
    , m_against(against)
    , m_base(base)
    , m_threshold(base.scaled(numerator, denominator))
    , m_numerator(numerator)
    , m_denominator(denominator)
    , m_reachingSuffices(reachingSuffices)
{ }

DecisionFigures DecisionFigures::ofItem(const QString &decisionType, const ExactVotes &forVotes,
                                        const ExactVotes &against, const ExactVotes &allOwners,
                                        const ExactVotes &takingPart)
{
    if (decisionType == QString::number(DecisionType::SimpleMajority))
        return DecisionFigures(forVotes, against, takingPart, 1, 2, false);
    if (decisionType == QString::number(DecisionType::MajorityOfAll))
        return DecisionFigures(forVotes, against, allOwners, 1, 2, false);
    return DecisionFigures(forVotes, against, allOwners, 2, 3, true);
}

DecisionFigures DecisionFigures::inPercent() const
{
    return DecisionFigures(m_for.percentOf(m_base), m_against.percentOf(m_base),
                           ExactVotes::fromDecimal(QStringLiteral("100")), m_numerator,
                           m_denominator, m_reachingSuffices);
}

ExactVotes DecisionFigures::thresholdOfShownBase(int decimals) const
{
    return roundedVotes(roundedVotes(m_base, decimals).scaled(m_numerator, m_denominator),
                        decimals);
}

bool DecisionFigures::showsSide(const ExactVotes &shown, const ExactVotes &value,
                                const ExactVotes &thresholdShown) const
{
    const int printed = shown.compare(thresholdShown);
    const int exact = value.compare(m_threshold);
    return printed == exact || (m_reachingSuffices && printed == 0 && exact > 0);
}

bool DecisionFigures::shownAt(const ExactVotes &forShown, const ExactVotes &againstShown,
                              int decimals) const
{
    if (forShown.compare(againstShown) != m_for.compare(m_against))
        return false;
    for (const ExactVotes &thresholdShown :
         { roundedVotes(m_threshold, decimals), thresholdOfShownBase(decimals) }) {
        if (!showsSide(forShown, m_for, thresholdShown)
            || !showsSide(againstShown, m_against, thresholdShown))
            return false;
    }
    return true;
}

int DecisionFigures::thresholdDecimals(int usual, int forDecimals) const
{
    const ExactVotes forShown = roundedVotes(m_for, forDecimals);
    const ExactVotes againstShown = roundedVotes(m_against, forDecimals);
    for (int decimals = usual; decimals < forDecimals; ++decimals) {
        const ExactVotes thresholdShown = roundedVotes(m_threshold, decimals);
        if (showsSide(forShown, m_for, thresholdShown)
            && showsSide(againstShown, m_against, thresholdShown))
            return decimals;
    }
    return qMax(usual, forDecimals);
}
