/*
 * Reads ownership shares from text, calculates with them exactly on big unsigned integers and
 * writes them back. Parsing yields whole part, numerator, denominator and a separate sign; sums
 * and comparisons first fold the whole part into one fraction and then bring both sides to a
 * common denominator. Because the integers have no sign, each operation handles the sign itself.
 * Sums end in normaliseShare, which moves whole multiples back out before the text is built.
 */
#include "sharetext.h"

#include "decimaltext.h"

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Walks a share text run by run.
class RunReader
{
public:
    RunReader(const QString &text, int position)
        : m_text(text)
        , m_position(position)
    { }

    // Reads the next run of digits into *number; false, leaving it alone, when none is left.
    bool next(BigUnsigned *number)
    {
        while (m_position < m_text.size() && !isDigit(m_text.at(m_position)))
            ++m_position;
        const int start = m_position;
        while (m_position < m_text.size() && isDigit(m_text.at(m_position)))
            ++m_position;
        // Only the end of the text leaves the run empty, since the first loop stops at a digit
        // otherwise.
        if (start == m_position)
            return false;
        *number = BigUnsigned::fromDigits(QStringView(m_text).mid(start, m_position - start));
        return true;
    }

    // Looks at the character directly after the last run, so it has to be asked before the next
    // run is read.
    bool atSlash() const
    {
        return m_position < m_text.size() && m_text.at(m_position) == QLatin1Char('/');
    }

private:
    // Held by reference: the text must outlive the reader.
    const QString &m_text;
    int m_position;
};

struct SignedFraction
{
    bool negative = false;
    BigUnsigned numerator;
    BigUnsigned denominator = 1;
};

SignedFraction fractionOf(const ShareParts &parts)
{
    // Turning a zero denominator into 0/1 here keeps commonDenominator from answering with all
    // zeros, which would wipe out the other share as well.
    if (parts.denominator.isZero())
        return SignedFraction();
    // "1 1/2" becomes (1 × 2 + 1)/2 = 3/2.
    return { parts.negative, parts.whole * parts.denominator + parts.numerator, parts.denominator };
}

int signOf(const SignedFraction &fraction)
{
    // Zero has no sign, so a negative zero compares equal to a plain one.
    if (fraction.numerator.isZero())
        return 0;
    return fraction.negative ? -1 : 1;
}

int relation(const SignedFraction &x, const SignedFraction &y)
{
    const int sign = signOf(x);
    if (sign != signOf(y))
        return sign < signOf(y) ? -1 : 1;
    if (sign == 0)
        return 0;
    // 1/2 and 2/3 get the factors 3 and 2, so 3 is compared with 4 and the first is smaller. For
    // two negative shares the larger magnitude is the smaller value, hence the reversal below.
    const CommonMultiple common = commonDenominator(x.denominator, y.denominator);
    const int magnitudes = (x.numerator * common.factor1).compare(y.numerator * common.factor2);
    return sign < 0 ? -magnitudes : magnitudes;
}

} // namespace

ShareParts parseShare(const ShareText &text)
{
    ShareParts parts;
    if (text.isEmpty() || decimalCompare(text, QStringLiteral("="), QStringLiteral("0")))
        return parts;
    // Leading blanks must not hide the sign.
    int start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    parts.negative = start < text.size() && text.at(start) == QLatin1Char('-');
    RunReader reader(text, parts.negative ? start + 1 : start);
    BigUnsigned first;
    reader.next(&first);
    // In "2/3" the slash follows the first run, which is therefore the numerator. In "1 1/2" a
    // blank follows, so 1 is the whole part and the next run the numerator. "3" leaves the
    // numerator at 0 and the denominator at its default 1.
    if (reader.atSlash()) {
        parts.numerator = first;
    } else {
        parts.whole = first;
        reader.next(&parts.numerator);
    }
    reader.next(&parts.denominator);
    return parts;
}

ShareParts normaliseShare(bool negative, const BigUnsigned &whole, const BigUnsigned &numerator,
                          const BigUnsigned &denominator)
{
    // A zero denominator must not reach the divisions below, and a zero numerator has nothing to
    // reduce.
    if (numerator.isZero() || denominator.isZero())
        return { negative, whole, numerator, denominator };
    // 6/4 has the divisor 2 and reduces to 3/2, which then splits into whole 1 and rest 1: 1 1/2.
    const BigUnsigned divisor = greatestCommonDivisor(numerator, denominator);
    BigUnsigned reducedNumerator;
    BigUnsigned reducedDenominator;
    BigUnsigned::divide(numerator, divisor, &reducedNumerator, nullptr);
    BigUnsigned::divide(denominator, divisor, &reducedDenominator, nullptr);
    BigUnsigned wholes;
    BigUnsigned rest;
    BigUnsigned::divide(reducedNumerator, reducedDenominator, &wholes, &rest);
    return { negative, whole + wholes, rest, reducedDenominator };
}

ShareParts normaliseShareParts(const ShareParts &parts)
{
    return normaliseShare(parts.negative, parts.whole, parts.numerator, parts.denominator);
}

CommonMultiple commonDenominator(const BigUnsigned &den1, const BigUnsigned &den2)
{
    if (den1.isZero() || den2.isZero())
        return { BigUnsigned(), BigUnsigned(), BigUnsigned() };
    if (den1 == den2)
        return { den1, 1, 1 };
    // For 4 and 6 the divisor is 2, the factors are 6 ÷ 2 = 3 and 4 ÷ 2 = 2, and the multiple is 4
    // × 3 = 12.
    const BigUnsigned divisor = greatestCommonDivisor(den1, den2);
    CommonMultiple common;
    BigUnsigned::divide(den2, divisor, &common.factor1, nullptr);
    BigUnsigned::divide(den1, divisor, &common.factor2, nullptr);
    common.multiple = den1 * common.factor1;
    return common;
}

BigUnsigned greatestCommonDivisor(BigUnsigned a, BigUnsigned b)
{
    // Euclid's algorithm: 4 and 6 become 6 and 4, then 4 and 2, then 2 and 0, giving 2. The
    // arguments are copies, used up on the way.
    while (!b.isZero()) {
        BigUnsigned rest;
        BigUnsigned::divide(a, b, nullptr, &rest);
        a = b;
        b = rest;
    }
    return a;
}

ShareParts addShareParts(const ShareParts &a, const ShareParts &b)
{
    const SignedFraction x = fractionOf(a);
    const SignedFraction y = fractionOf(b);
    const CommonMultiple common = commonDenominator(x.denominator, y.denominator);
    const BigUnsigned left = x.numerator * common.factor1;
    const BigUnsigned right = y.numerator * common.factor2;
    bool negative = x.negative;
    BigUnsigned sum;
    // With unlike signs the smaller magnitude is taken from the larger, whose sign the result
    // keeps: 1/2 and - 2/3 become 3 and 4 sixths, giving - 1/6.
    if (x.negative == y.negative) {
        sum = left + right;
    } else if (left >= right) {
        sum = left - right;
    } else {
        sum = right - left;
        negative = y.negative;
    }
    return normaliseShare(negative && !sum.isZero(), BigUnsigned(), sum, common.multiple);
}

ShareText shareText(const ShareParts &parts)
{
    QString text;
    if (parts.negative)
        text += QLatin1String("- ");
    if (!parts.whole.isZero())
        text += parts.whole.toString() + QLatin1Char(' ');
    if (!parts.numerator.isZero())
        text += parts.numerator.toString() + QLatin1Char('/') + parts.denominator.toString();
    // Trimming removes the blank that follows a whole part without a fraction.
    return text.trimmed();
}

ShareText addShares(const ShareText &a, const ShareText &b)
{
    return shareText(addShareParts(parseShare(a), parseShare(b)));
}

bool compareShares(const ShareText &a, const QString &op, const ShareText &b)
{
    // The order matters: relation's -1, 0 and 1, raised by one, are the indexes.
    static const QString relationTexts[]
        = { QStringLiteral("<"), QStringLiteral("="), QStringLiteral(">") };
    const int found = relation(fractionOf(normaliseShareParts(parseShare(a))),
                               fractionOf(normaliseShareParts(parseShare(b))));
    return op == relationTexts[found + 1];
}
