#include "decisionfigures.h"

#include "meetingcodes.h"

namespace {

// Beyond these no owner's share of an area tells a figure from another.
const int maxDecimals = 10;

} // namespace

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
