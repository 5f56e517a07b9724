#include "decisionfigures.h"

#include "decimaltext.h"
#include "meetingcodes.h"

#include <algorithm>
#include <map>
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

QStringList fixedTexts(const QList<ExactVotes> &values, int decimals)
{
    QStringList texts;
    for (const ExactVotes &value : values)
        texts << fixedFigureText(value, decimals);
    return texts;
}

bool addsUpTo(const QList<ExactVotes> &shown, const ExactVotes &shownWhole)
{
    ExactVotes sum;
    for (const ExactVotes &value : shown)
        sum += value;
    return sum == shownWhole;
}

// The decimals up to which equal parts are tried at more decimals before their block is let fall
// short, as the rounding choice tries them.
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
    // Each rounded down first; the units short of the whole go to the largest remainders, the
    // earlier part first among equal ones, but the first `servedLast` parts after the others.
    // Equal parts print equal: a unit goes to all of them or, too few being left, to the parts
    // further down; what none can take leaves the sum short.
    const ExactVotes unit = ExactVotes::fromDecimal(
        decimals == 0
            ? QStringLiteral("1")
            : QStringLiteral("0.") + QString(decimals - 1, QLatin1Char('0')) + QLatin1Char('1'));
    QList<ExactVotes> shown;
    QList<ExactVotes> remainders;
    ExactVotes shownSum;
    std::map<ExactVotes, QVector<int>> equals;
    for (int i = 0; i < parts.size(); ++i) {
        const ExactVotes &part = parts.at(i);
        ExactVotes down = roundedVotes(part, decimals);
        if (down > part)
            down -= unit;
        ExactVotes remainder = part;
        remainder -= down;
        shown << down;
        remainders << remainder;
        shownSum += down;
        equals[part] << i;
    }
    ExactVotes missing = shownWhole;
    missing -= shownSum;
    QVector<int> order(parts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (!(remainders.at(a) == remainders.at(b)))
            return remainders.at(a) > remainders.at(b);
        return (a >= servedLast) > (b >= servedLast);
    });
    qint64 units = qMin<qint64>(unitsOf(missing, decimals), order.size());
    QVector<bool> judged(parts.size(), false);
    for (int i = 0; i < order.size() && units > 0; ++i) {
        const int part = order.at(i);
        // A part shown exactly takes no unit.
        if (judged.at(part) || remainders.at(part).isZero())
            continue;
        const QVector<int> &group = equals.at(parts.at(part));
        for (const int equal : group)
            judged[equal] = true;
        if (group.size() > units)
            continue;
        for (const int equal : group)
            shown[equal] += unit;
        units -= group.size();
    }
    return shown;
}

QStringList apportionedPercentTexts(const QList<ExactVotes> &parts, const ExactVotes &whole,
                                    const ExactVotes &shownTotal, int *decimalsOut)
{
    QList<ExactVotes> percentages;
    for (const ExactVotes &part : parts)
        percentages << part.percentOf(whole);
    int decimals = commonDecimals(percentages, shownTotal.fixedText(12));
    while (decimals < maxDecimals && !(roundedVotes(shownTotal, decimals) == shownTotal))
        ++decimals;
    QList<ExactVotes> shown = apportioned(percentages, shownTotal, decimals);
    while (!addsUpTo(shown, shownTotal) && decimals < tieDecimals)
        shown = apportioned(percentages, shownTotal, ++decimals);
    if (decimalsOut)
        *decimalsOut = decimals;
    return fixedTexts(shown, decimals);
}

namespace {

// The six sums of an item as shown: those taking part and those not split the whole shown, then
// the five of those taking part split theirs; so every level adds up to the figure above it,
// but where equal sums could not take a unit alike (*complete false then).
QList<ExactVotes> splitShown(const QList<ExactVotes> &sums, int decimals, bool *complete)
{
    ExactVotes takingPart;
    for (const ExactVotes &sum : sums.mid(0, 5))
        takingPart += sum;
    ExactVotes whole = takingPart;
    whole += sums.value(5);
    const ExactVotes wholeShown = roundedVotes(whole, decimals);
    const QList<ExactVotes> levels
        = apportioned({ takingPart, sums.value(5) }, wholeShown, decimals);
    QList<ExactVotes> shown = apportioned(sums.mid(0, 5), levels.at(0), decimals, 2);
    *complete = addsUpTo(levels, wholeShown) && addsUpTo(shown, levels.at(0));
    shown << levels.at(1);
    return shown;
}

// Whether "за" and "против" shown keep their relations to each other and, where given, to the
// threshold as a reader takes it.
bool keepsDecision(const ExactVotes &forShown, const ExactVotes &againstShown,
                   const ExactVotes &forValue, const ExactVotes &against,
                   const ExactVotes *threshold = nullptr,
                   const ExactVotes *thresholdShown = nullptr)
{
    if (forShown.compare(againstShown) != forValue.compare(against))
        return false;
    return !threshold
        || (forShown.compare(*thresholdShown) == forValue.compare(*threshold)
            && againstShown.compare(*thresholdShown) == against.compare(*threshold));
}

// Whether every sum cast shows as more than none.
bool noneVanishes(const QList<ExactVotes> &shown, const QList<ExactVotes> &sums)
{
    for (int i = 0; i < sums.size(); ++i)
        if (!sums.at(i).isZero() && shown.at(i).isZero())
            return false;
    return true;
}

// The first five shown: those taking part.
ExactVotes takingPartSum(const QList<ExactVotes> &shown)
{
    ExactVotes sum;
    for (const ExactVotes &value : shown.mid(0, 5))
        sum += value;
    return sum;
}

// What the five taking part leave of a total shown: never less than none, the total rising to
// the five where their units took it beyond.
ExactVotes listedRest(const QList<ExactVotes> &shown, const ExactVotes &total)
{
    ExactVotes rest = total;
    rest -= takingPartSum(shown);
    return rest;
}

QList<ExactVotes> percentagesOf(const QList<ExactVotes> &parts, const ExactVotes &whole)
{
    QList<ExactVotes> percentages;
    for (const ExactVotes &part : parts)
        percentages << part.percentOf(whole);
    return percentages;
}

} // namespace

ItemFigures::ItemFigures(const QString &decisionType, const QList<ExactVotes> &sums,
                         const ExactVotes &allOwners, const ExactVotes &takingPart,
                         FigureDecimals fewest, const ExactVotes &unlisted)
{
    const DecisionFigures figures = DecisionFigures::ofItem(decisionType, sums.value(0),
                                                            sums.value(1), allOwners, takingPart);
    const bool simple = decisionType == QString::number(DecisionType::SimpleMajority);
    const ExactVotes &forValue = figures.forVotes();
    const ExactVotes &against = figures.against();
    ExactVotes all;
    for (const ExactVotes &sum : sums)
        all += sum;

    // Printed beside the total of all votes, read against half or two thirds of the total
    // printed, and added up by a reader: each printed sum keeps the decision, none cast reads
    // as none, and together they make the total.
    // Equal sums that cannot add up alike are tried at more decimals, up to tieDecimals.
    bool complete = false;
    QList<ExactVotes> shownVotes = splitShown(sums, fewest.votes, &complete);
    voteDecimals = fewest.votes;
    for (int decimals = fewest.votes; decimals <= maxDecimals; ++decimals) {
        const QList<ExactVotes> shown = splitShown(sums, decimals, &complete);
        const ExactVotes threshold = roundedVotes(figures.threshold(), decimals);
        const ExactVotes thresholdOfBase = roundedVotes(figures.base(), decimals)
                                               .scaled(figures.numerator(), figures.denominator());
        if ((complete || decimals >= tieDecimals) && noneVanishes(shown, sums)
            && keepsDecision(shown.at(0), shown.at(1), forValue, against, &figures.threshold(),
                             &threshold)
            && keepsDecision(shown.at(0), shown.at(1), forValue, against, &figures.threshold(),
                             &thresholdOfBase)) {
            voteDecimals = decimals;
            shownVotes = shown;
            break;
        }
    }
    takingPartTotal = figureText(takingPartSum(shownVotes), voteDecimals);

    // The percentages of all owners' votes: "за" read against the threshold's share of them, as
    // printed, where the threshold is of all owners' votes.
    const QList<ExactVotes> percentages = percentagesOf(sums, allOwners);
    const ExactVotes thresholdPercent = figures.threshold().percentOf(figures.base());
    const auto keepsPercents = [&](const QList<ExactVotes> &shown, const QList<ExactVotes> &exact,
                                   bool againstThreshold, int decimals) {
        const ExactVotes thresholdShown = roundedVotes(thresholdPercent, decimals);
        return keepsDecision(shown.at(0), shown.at(1), exact.at(0), exact.at(1),
                             againstThreshold ? &thresholdPercent : nullptr,
                             againstThreshold ? &thresholdShown : nullptr);
    };
    QList<ExactVotes> shownPercents = splitShown(percentages, fewest.percents, &complete);
    percentDecimals = fewest.percents;
    for (int decimals = fewest.percents; decimals <= maxDecimals; ++decimals) {
        const QList<ExactVotes> shown = splitShown(percentages, decimals, &complete);
        if ((complete || decimals >= tieDecimals)
            && keepsPercents(shown, percentages, !simple, decimals)) {
            percentDecimals = decimals;
            shownPercents = shown;
            break;
        }
    }
    shownPercentsTotal = roundedVotes(all.percentOf(allOwners), percentDecimals);
    if (!unlisted.isZero()) {
        // The lines are the registered owners: their votes make the total, its share of all
        // owners' votes the percentage, and the last sum is what the five leave of each.
        ExactVotes listed = all;
        listed -= unlisted;
        shownVotes[5] = listedRest(shownVotes, roundedVotes(listed, voteDecimals));
        shownPercents[5]
            = listedRest(shownPercents, roundedVotes(listed.percentOf(allOwners), percentDecimals));
        shownPercentsTotal = shownPercents.at(5);
        shownPercentsTotal += takingPartSum(shownPercents);
        all = takingPartSum(shownVotes);
        all += shownVotes.at(5);
    }
    for (const ExactVotes &value : qAsConst(shownVotes))
        votes << figureText(value, voteDecimals);
    votesTotal = figureText(all, voteDecimals);
    percents = fixedTexts(shownPercents, percentDecimals);
    percentsTotal = fixedFigureText(shownPercentsTotal, percentDecimals);
    if (!simple)
        return;
    // Of the votes of those taking part: the five add up to their whole, 100.
    const QList<ExactVotes> ofTakingPart = percentagesOf(sums.mid(0, 5), takingPart);
    ExactVotes whole;
    for (const ExactVotes &percent : ofTakingPart)
        whole += percent;
    int decimals = fewest.percents;
    QList<ExactVotes> shown = apportioned(ofTakingPart, roundedVotes(whole, decimals), decimals, 2);
    for (int more = decimals; more <= maxDecimals; ++more) {
        const ExactVotes wholeShown = roundedVotes(whole, more);
        const QList<ExactVotes> tried = apportioned(ofTakingPart, wholeShown, more, 2);
        if ((addsUpTo(tried, wholeShown) || more >= tieDecimals)
            && keepsPercents(tried, ofTakingPart, true, more)) {
            decimals = more;
            shown = tried;
            break;
        }
    }
    takingPartPercents = fixedTexts(shown, decimals);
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
