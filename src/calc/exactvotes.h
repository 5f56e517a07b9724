#ifndef EXACTVOTES_H
#define EXACTVOTES_H

#include "bigunsigned.h"
#include "decimaltext.h"

// A non-negative number of votes held as a fraction: owners of thirds and sixths of an area
// hold votes that no decimal text ends, and a threshold met exactly must stay met.
class ExactVotes
{
public:
    ExactVotes() = default;

    // The votes of a share numerator/denominator of an area (a decimal text, "," or ".");
    // none when the denominator is 0 or a part is no non-negative number.
    static ExactVotes ofShare(const QString &area, const QString &numerator,
                              const QString &denominator);
    static ExactVotes fromDecimal(const DecimalText &value);

    bool isZero() const { return m_numerator.isZero(); }
    ExactVotes &operator+=(const ExactVotes &other);
    // None where other is the larger.
    ExactVotes &operator-=(const ExactVotes &other);
    // This × numerator ÷ denominator; none for a zero denominator.
    ExactVotes scaled(quint64 numerator, quint64 denominator = 1) const;
    // -1, 0 or 1 as this is below, equal to or above other.
    int compare(const ExactVotes &other) const;
    // This as a percentage of `whole`; none of a zero whole.
    ExactVotes percentOf(const ExactVotes &whole) const;

    // Rounded half up to `decimals` fraction digits, trailing zeros dropped, with a point.
    DecimalText text(int decimals) const;
    // The same with exactly `decimals` fraction digits.
    DecimalText fixedText(int decimals) const;

    friend bool operator<(const ExactVotes &a, const ExactVotes &b) { return a.compare(b) < 0; }
    friend bool operator>(const ExactVotes &a, const ExactVotes &b) { return a.compare(b) > 0; }
    friend bool operator>=(const ExactVotes &a, const ExactVotes &b) { return a.compare(b) >= 0; }
    friend bool operator==(const ExactVotes &a, const ExactVotes &b) { return a.compare(b) == 0; }

private:
    ExactVotes(const BigUnsigned &numerator, const BigUnsigned &denominator);

    BigUnsigned m_numerator;
    BigUnsigned m_denominator = 1;
};

// Votes computed from shares, as every figure shows them: four decimals at most.
constexpr int ShareVoteDecimals = 4;
// Areas: two decimals.
constexpr int AreaDecimals = 2;

#endif // EXACTVOTES_H
