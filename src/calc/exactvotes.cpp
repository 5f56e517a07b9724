/*
 * Keeps votes as fractions of big unsigned integers, so that nothing is rounded before a text is
 * asked for. Texts come in through fromDecimal and ofShare, sums and scalings stay exact, and
 * fixedText does the rounding, with text trimming its result. The private constructor reduces a
 * fraction and turns one with a zero part into the default 0/1, so a denominator is not zero.
 * operator+= may leave a fraction unreduced, which is why compare multiplies crosswise instead of
 * comparing the parts.
 */
#include "exactvotes.h"

#include "sharetext.h"

namespace {

BigUnsigned powerOfTen(int exponent)
{
    BigUnsigned power = 1;
    for (int i = 0; i < exponent; ++i)
        power = power * BigUnsigned(10);
    return power;
}

// True for an empty text too, so fromDecimal takes ",5" as 5/10; ofShare has to test for emptiness
// itself.
bool allDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

ExactVotes::ExactVotes(const BigUnsigned &numerator, const BigUnsigned &denominator)
{
    if (numerator.isZero() || denominator.isZero())
        return;
    const BigUnsigned divisor = greatestCommonDivisor(numerator, denominator);
    BigUnsigned::divide(numerator, divisor, &m_numerator, nullptr);
    BigUnsigned::divide(denominator, divisor, &m_denominator, nullptr);
}

ExactVotes ExactVotes::fromDecimal(const DecimalText &value)
{
    QString text = value;
    text.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).replace(QLatin1Char(','), QLatin1Char('.'));
    const QString whole = text.section(QLatin1Char('.'), 0, 0);
    const QString fraction = text.section(QLatin1Char('.'), 1);
    if (text.count(QLatin1Char('.')) > 1 || !allDigits(whole) || !allDigits(fraction))
        return ExactVotes();
    // The digits without the point stand over ten to the number of fraction digits: "1 234,50"
    // becomes 123450/100, reduced to 2469/2.
    return ExactVotes(BigUnsigned::fromDigits(QString(whole + fraction)),
                      powerOfTen(fraction.size()));
}

ExactVotes ExactVotes::ofShare(const QString &area, const QString &numerator,
                               const QString &denominator)
{
    const QString top = numerator.trimmed();
    const QString bottom = denominator.trimmed();
    if (top.isEmpty() || bottom.isEmpty() || !allDigits(top) || !allDigits(bottom))
        return ExactVotes();
    // An unreadable area gives zero votes here and so a zero product. An area of 50,5 with the
    // share 1/3 gives 101/2 × 1/3 = 101/6.
    const ExactVotes votes = fromDecimal(area);
    return ExactVotes(votes.m_numerator * BigUnsigned::fromDigits(top),
                      votes.m_denominator * BigUnsigned::fromDigits(bottom));
}

ExactVotes &ExactVotes::operator+=(const ExactVotes &other)
{
    if (other.isZero())
        return *this;
    if (isZero())
        return *this = other;
    // A running total keeps the denominator it reached: an addend over a part of it is added
    // unreduced, and a sum over a large house does not search a common divisor per owner.
    if (m_denominator == other.m_denominator) {
        m_numerator += other.m_numerator;
        return *this;
    }
    BigUnsigned factor;
    BigUnsigned rest;
    BigUnsigned::divide(m_denominator, other.m_denominator, &factor, &rest);
    if (rest.isZero()) {
        m_numerator += other.m_numerator * factor;
        return *this;
    }
    // Also reached when this denominator is the smaller: for 1/3 + 1/6 the division of 3 by 6
    // leaves a remainder, the sum is taken over 6, and 3/6 is reduced to 1/2.
    const CommonMultiple common = commonDenominator(m_denominator, other.m_denominator);
    *this = ExactVotes(m_numerator * common.factor1 + other.m_numerator * common.factor2,
                       common.multiple);
    return *this;
}

ExactVotes &ExactVotes::operator-=(const ExactVotes &other)
{
    // Tested first because the numerators are unsigned and the difference below must stay
    // positive.
    if (compare(other) <= 0)
        return *this = ExactVotes();
    const CommonMultiple common = commonDenominator(m_denominator, other.m_denominator);
    *this = ExactVotes(m_numerator * common.factor1 - other.m_numerator * common.factor2,
                       common.multiple);
    return *this;
}

ExactVotes ExactVotes::scaled(quint64 numerator, quint64 denominator) const
{
    return ExactVotes(m_numerator * BigUnsigned(numerator),
                      m_denominator * BigUnsigned(denominator));
}

int ExactVotes::compare(const ExactVotes &other) const
{
    return (m_numerator * other.m_denominator).compare(other.m_numerator * m_denominator);
}

ExactVotes ExactVotes::percentOf(const ExactVotes &whole) const
{
    if (whole.isZero())
        return ExactVotes();
    return ExactVotes(m_numerator * whole.m_denominator * BigUnsigned(100),
                      m_denominator * whole.m_numerator);
}

DecimalText ExactVotes::fixedText(int decimals) const
{
    BigUnsigned quotient;
    BigUnsigned remainder;
    BigUnsigned::divide(m_numerator * powerOfTen(decimals), m_denominator, &quotient, &remainder);
    // Twice the remainder against the denominator rounds a half up without fractions: 2/3 at 2
    // decimals is 200/3 = 66, remainder 2, and 4 >= 3 makes it 67.
    if (remainder + remainder >= m_denominator)
        quotient += BigUnsigned(1);
    QString digits = quotient.toString();
    // Zeros in front leave at least one digit before the point: 67 at 2 decimals becomes "067",
    // then "0.67".
    if (digits.size() <= decimals)
        digits = QString(decimals + 1 - digits.size(), QLatin1Char('0')) + digits;
    if (decimals == 0)
        return digits;
    return digits.left(digits.size() - decimals) + QLatin1Char('.') + digits.right(decimals);
}

DecimalText ExactVotes::text(int decimals) const
{
    QString number = fixedText(decimals);
    // Without a fraction the zeros belong to the whole number: trimming "100" would leave "1".
    if (decimals > 0) {
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
        if (number.endsWith(QLatin1Char('.')))
            number.chop(1);
    }
    return number;
}
