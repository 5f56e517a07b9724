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
// at decimals that keep every relation the decision was taken on. A reader compares a figure
// with the threshold at the decimals printed: a figure exactly on it prints level with it.
class DecisionFigures
{
public:
    // The threshold is numerator/denominator of base; reached is enough where `reachingSuffices`
    // ("не менее"), else it must be passed ("более").
    DecisionFigures(const ExactVotes &forVotes, const ExactVotes &against, const ExactVotes &base,
                    quint64 numerator, quint64 denominator, bool reachingSuffices);
    // An agenda item under its DecisionType code: a simple majority of the votes of those
    // taking part, more than half of all owners' votes, or, for any other code, two thirds.
    static DecisionFigures ofItem(const QString &decisionType, const ExactVotes &forVotes,
                                  const ExactVotes &against, const ExactVotes &allOwners,
                                  const ExactVotes &takingPart);
    // The same decision in percentages of its base.
    DecisionFigures inPercent() const;

    const ExactVotes &forVotes() const { return m_for; }
    const ExactVotes &against() const { return m_against; }
    const ExactVotes &threshold() const { return m_threshold; }
    const ExactVotes &base() const { return m_base; }
    quint64 numerator() const { return m_numerator; }
    quint64 denominator() const { return m_denominator; }
    bool reachingSuffices() const { return m_reachingSuffices; }
    // Whether "за" and "против" printed at `decimals` show the decision: they stand to each
    // other as the exact ones do, and each on its side of the threshold printed at those
    // decimals and of the one worked out from the base printed at them.
    bool shownAt(const ExactVotes &forShown, const ExactVotes &againstShown, int decimals) const;
    // From `usual` on, the decimals of the threshold in votes printed beside "за" printed at
    // `forDecimals`; at most `forDecimals`.
    int thresholdDecimals(int usual, int forDecimals) const;

private:
    // The threshold a reader works out from the base printed at `decimals`, read at them.
    ExactVotes thresholdOfShownBase(int decimals) const;
    // Whether a figure printed as `shown` for the exact `value` stands to the threshold printed
    // as `thresholdShown` where the exact ones stand, or level with it where the value reaches
    // a threshold that reaching suffices for: no reader takes a false side from them.
    bool showsSide(const ExactVotes &shown, const ExactVotes &value,
                   const ExactVotes &thresholdShown) const;

    ExactVotes m_for;
    ExactVotes m_against;
    ExactVotes m_base;
    ExactVotes m_threshold;
    quint64 m_numerator;
    quint64 m_denominator;
    bool m_reachingSuffices;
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

// The parts rounded at `decimals` so that they add up to `shownWhole`: each at its nearest
// rounding, then, for each unit the sum misses, a part moved a unit towards the whole, the one
// whose exact value lies nearest that boundary first and the first `servedLast` parts after the
// others. A part shown exactly never moves, and equal parts move together or not at all: what
// no part can take leaves the sum off its whole.
QList<ExactVotes> apportioned(const QList<ExactVotes> &parts, const ExactVotes &shownWhole,
                              int decimals, int servedLast = 0);

// The parts as percentages of `whole`, apportioned to their total, at the fewest decimals from 2
// at which they add up to it, up to 5, where none does at those coming closest; never so few
// that the total reads otherwise than at `totalDecimals`. The decimals go to *decimals, the
// total at them, rounded from its exact value, to *totalText.
QStringList apportionedPercentTexts(const QList<ExactVotes> &parts, const ExactVotes &whole,
                                    int totalDecimals, int *decimals = nullptr,
                                    QString *totalText = nullptr);

// The fewest decimals of a meeting's votes and of its percentages: one meeting prints each
// figure at the same decimals wherever it stands. Percentages made to add up to their whole
// need no more than 2 for that.
struct FigureDecimals
{
    int votes = AreaDecimals;
    int percents = 2;
};

// The figures of an agenda item's vote, as the protocol, the results sheet, the voting tab and
// the result text print them: the sums (For, Against, Abstained, Spoiled, DidNotVote, not
// taking part) and their percentages of all owners' votes; for a simple majority also the first
// five of the votes of those taking part. Each total is its exact value rounded; each set is
// apportioned to the total it parts: those taking part and those not make the whole, the five
// sums of those taking part make theirs. Printed at the fewest decimals given at which the sets
// add up, up to 5, or at more only where fewer would show "за" or "против" on a false side of
// the threshold or "за" of "против"; where equal sums keep a set off its total, at those that
// come closest.
struct ItemFigures
{
    ItemFigures(const QString &decisionType, const QList<ExactVotes> &sums,
                const ExactVotes &allOwners, const ExactVotes &takingPart,
                FigureDecimals fewest = FigureDecimals());

    QStringList votes;
    QStringList percents;
    QStringList takingPartPercents;
    int voteDecimals = AreaDecimals;
    int percentDecimals = 2;
    // All the sums together, and those of the votes taking part, at voteDecimals; the
    // percentage of all the sums at percentDecimals.
    QString votesTotal;
    QString takingPartTotal;
    QString percentsTotal;
};

#endif // DECISIONFIGURES_H
