#ifndef DECISIONFIGURES_H
#define DECISIONFIGURES_H

#include "exactvotes.h"

#include <QString>

// The decimals at which figures printed beside a decision show it. "за" is judged against a
// threshold, a part of a base (more than half, at least two thirds), and beside "против";
// rounded too early a figure lands on the threshold or level with "против" while the exact
// votes are not, or the other way round. Each figure is rounded once, from the exact votes,
// at decimals that keep every relation the decision was taken on.
class DecisionFigures
{
public:
    // The threshold is numerator/denominator of base.
    DecisionFigures(const ExactVotes &forVotes, const ExactVotes &against, const ExactVotes &base,
                    quint64 numerator, quint64 denominator);
    // An agenda item under its DecisionType code: a simple majority of the votes of those
    // taking part, more than half of all owners' votes, or, for any other code, two thirds.
    static DecisionFigures ofItem(const QString &decisionType, const ExactVotes &forVotes,
                                  const ExactVotes &against, const ExactVotes &allOwners,
                                  const ExactVotes &takingPart);

    const ExactVotes &threshold() const { return m_threshold; }
    const ExactVotes &base() const { return m_base; }
    // From `usual` on, the decimals at which the votes "за" and "против" keep their relations
    // to each other and to the threshold in votes; `usual` where none up to ten do.
    int voteDecimals(int usual) const;
    // From `usual` on, the decimals of the threshold in votes printed beside "за" printed at
    // `forDecimals`; at most `forDecimals`.
    int thresholdDecimals(int usual, int forDecimals) const;
    // The same as voteDecimals for percentages of `whole`: the threshold counts where `whole`
    // is the decision's base.
    int percentDecimals(int usual, const ExactVotes &whole) const;

private:
    struct Shown
    {
        ExactVotes forValue;
        ExactVotes against;
        ExactVotes threshold;
        bool hasThreshold;
    };
    bool shownAt(int decimals, const Shown &exact) const;

    ExactVotes m_for;
    ExactVotes m_against;
    ExactVotes m_base;
    ExactVotes m_threshold;
};

// The exact votes rounded half up to `decimals`, as a figure printed at them reads.
ExactVotes roundedVotes(const ExactVotes &votes, int decimals);

#endif // DECISIONFIGURES_H
