#ifndef SHARETEXT_H
#define SHARETEXT_H

#include "bigunsigned.h"

#include <QString>

// An ownership share written as a fraction with an optional whole part: "2/3", "1 1/2", "3",
// "- 1/4"; an empty text is zero.
using ShareText = QString;

// A share taken apart. Zero is {false, 0, 0, 1}. A share whose denominator is 0 counts as a
// zero share in every sum and comparison, as it does in the vote weights.
struct ShareParts
{
    bool negative = false;
    BigUnsigned whole;
    BigUnsigned numerator;
    BigUnsigned denominator = 1;

    friend bool operator==(const ShareParts &a, const ShareParts &b)
    {
        return a.negative == b.negative && a.whole == b.whole && a.numerator == b.numerator
            && a.denominator == b.denominator;
    }
    friend bool operator!=(const ShareParts &a, const ShareParts &b) { return !(a == b); }
};

// A common multiple of two denominators with the factors that bring each to it.
struct CommonMultiple
{
    BigUnsigned multiple;
    BigUnsigned factor1;
    BigUnsigned factor2;
};

// Runs of the digits 0-9 are the numbers, every other character separates them; a leading "-"
// makes the share negative. "1 /2" therefore reads as whole 1, numerator 2, denominator 1.
ShareParts parseShare(const ShareText &text);
// Lowest terms with the whole multiples moved into the whole part; a zero numerator or
// denominator leaves the parts as they are.
ShareParts normaliseShare(bool negative, const BigUnsigned &whole, const BigUnsigned &numerator,
                          const BigUnsigned &denominator);
ShareParts normaliseShareParts(const ShareParts &parts);
// The least common multiple; all zeros when either denominator is zero.
CommonMultiple commonDenominator(const BigUnsigned &den1, const BigUnsigned &den2);
BigUnsigned greatestCommonDivisor(BigUnsigned a, BigUnsigned b);

// The exact sum in normal form; a zero sum carries no sign.
ShareParts addShareParts(const ShareParts &a, const ShareParts &b);
// "- " when negative, the whole part when not 0, "numerator/denominator" when the numerator is
// not 0; zero is an empty text.
ShareText shareText(const ShareParts &parts);
ShareText addShares(const ShareText &a, const ShareText &b);
// Whether op is exactly the relation of a to b: "<", "=" or ">"; any other op is false.
bool compareShares(const ShareText &a, const QString &op, const ShareText &b);

#endif // SHARETEXT_H
