#ifndef DECISIONFIGURES_H
#define DECISIONFIGURES_H

#include "exactvotes.h"

#include <QList>
#include <QString>
#include <QStringList>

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
    // From `usual` on, the decimals at which the votes "за" and "против" keep their relations
    // to the threshold as a reader takes it of the base printed at `baseDecimals`, where no
    // threshold in votes is printed beside them.
    int voteDecimalsBesideBase(int usual, int baseDecimals) const;
    // Whether "за" and "против" at `decimals` keep their relations to each other, to the
    // threshold in votes and to the threshold as a reader takes it of the base printed at
    // `baseDecimals`.
    bool votesShownAt(int decimals, int baseDecimals) const;
    // The same as voteDecimals for percentages of `whole`: the threshold counts where `whole`
    // is the decision's base.
    int percentDecimals(int usual, const ExactVotes &whole) const;
    // The parts as percentages of `whole`, each rounded once at the decimals (2 to 5) at which
    // they come closest to 100, or at more where those would misplace "за" against the
    // threshold or "против"; the decimals taken go to *decimals when given.
    QStringList percentTexts(const QList<ExactVotes> &parts, const ExactVotes &whole,
                             int *decimals = nullptr) const;
    // The same from `fewestDecimals` on, whatever the parts add up to.
    QStringList percentTextsFrom(const QList<ExactVotes> &parts, const ExactVotes &whole,
                                 int fewestDecimals, int *decimals = nullptr) const;

private:
    struct Shown
    {
        ExactVotes forValue;
        ExactVotes against;
        ExactVotes threshold;
        bool hasThreshold;
    };
    bool shownAt(int decimals, const Shown &exact) const;
    bool shownBesideBase(int decimals, int baseDecimals) const;

    ExactVotes m_for;
    ExactVotes m_against;
    ExactVotes m_base;
    ExactVotes m_threshold;
    quint64 m_numerator;
    quint64 m_denominator;
};

// The exact votes rounded half up to `decimals`, as a figure printed at them reads.
ExactVotes roundedVotes(const ExactVotes &votes, int decimals);

// The one form of every vote and percentage a tab or a paper of a meeting shows: rounded half
// up at `decimals`, with a decimal comma, trailing zeros dropped.
QString figureText(const ExactVotes &value, int decimals);
// The same with exactly `decimals` fraction digits.
QString fixedFigureText(const ExactVotes &value, int decimals);
// An owner's votes, as registers, ballots, notices and voting lists print them.
QString ownerVotesFigure(const ExactVotes &votes);

// The parts as percentages of `whole` that add up to the percentage of their sum as printed:
// each at the decimals, from 2 to 5, at which the parts rounded alone come closest to it, the
// units their rounding loses or gains handed to the largest remainders. The decimals taken go
// to *decimals when given.
QStringList apportionedPercentTexts(const QList<ExactVotes> &parts, const ExactVotes &whole,
                                    int *decimals = nullptr);

// The figures of an agenda item's vote, as the protocol, the results sheet and the voting tab
// print them: the sums (For, Against, Abstained, Spoiled, DidNotVote, not taking part) and
// their percentages of all owners' votes; for a simple majority also the first five of the
// votes of those taking part. With `fewestPercentDecimals` the percentages of all owners' votes
// take those decimals, or more where the decision needs them, instead of the ones closest to 100.
struct ItemFigures
{
    ItemFigures(const QString &decisionType, const QList<ExactVotes> &sums,
                const ExactVotes &allOwners, const ExactVotes &takingPart,
                int fewestPercentDecimals = -1);

    QStringList votes;
    QStringList percents;
    QStringList takingPartPercents;
    int voteDecimals = AreaDecimals;
    int percentDecimals = 2;
    // All the sums together, at voteDecimals, and their percentage at percentDecimals.
    QString votesTotal;
    QString percentsTotal;
};

#endif // DECISIONFIGURES_H
