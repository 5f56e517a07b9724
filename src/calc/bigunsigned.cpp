/*
 * Arithmetic on 32-bit words, with each step computed in 64 bits so that the carry or borrow can
 * be taken from the upper half. A value has one representation only, with zero as the empty
 * vector: operations that can leave zero words at the top end in trim(), and compare() and
 * isZero() rely on it. Decimal text comes in through multiplyAdd() and goes out through
 * divideSmall(), both of which work in place. divide() settles the easy cases itself and leaves
 * divisors of two words or more to longDivide().
 */
#include "bigunsigned.h"

namespace {

constexpr int wordBits = 32;
// The largest power of ten that fits in a 32-bit word, so toString() needs the fewest divisions.
constexpr quint32 decimalChunk = 1000000000u; // nine decimal digits
constexpr int decimalChunkDigits = 9;

} // namespace

BigUnsigned::BigUnsigned(quint64 value)
{
    // Zero appends no word at all, the form isZero() tests for; 2^32 gives the two words 0 and 1.
    while (value != 0) {
        m_words.append(quint32(value));
        value >>= wordBits;
    }
}

BigUnsigned BigUnsigned::fromDigits(QStringView digits)
{
    BigUnsigned number;
    // Each digit shifts the number one decimal place: "12" goes 0, 1, 1 * 10 + 2 = 12. Leading
    // zeros add no word, and an empty text gives zero just as a bad character does.
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return BigUnsigned();
        number.multiplyAdd(10, quint32(c.unicode() - '0'));
    }
    return number;
}

QString BigUnsigned::toString() const
{
    if (isZero())
        return QStringLiteral("0");
    BigUnsigned rest = *this;
    QString text;
    // Nine digits are cut off the low end in each pass. Every chunk but the topmost is padded with
    // zeros: 5000000012 gives 12, written "000000012", and then 5, written "5".
    while (!rest.isZero()) {
        const quint32 chunk = rest.divideSmall(decimalChunk);
        const QString digits = QString::number(chunk);
        text.prepend(rest.isZero()
                         ? digits
                         : QString(decimalChunkDigits - digits.size(), QLatin1Char('0')) + digits);
    }
    return text;
}

int BigUnsigned::compare(const BigUnsigned &other) const
{
    // With no zero word at the top, more words always means a larger number. At equal length the
    // highest word that differs decides.
    if (m_words.size() != other.m_words.size())
        return m_words.size() < other.m_words.size() ? -1 : 1;
    for (int i = m_words.size() - 1; i >= 0; --i) {
        if (m_words.at(i) != other.m_words.at(i))
            return m_words.at(i) < other.m_words.at(i) ? -1 : 1;
    }
    return 0;
}

BigUnsigned &BigUnsigned::operator+=(const BigUnsigned &other)
{
    if (m_words.size() < other.m_words.size())
        m_words.resize(other.m_words.size());
    quint64 carry = 0;
    // The carry is 0 or 1, so one extra word at most is needed after the loop.
    for (int i = 0; i < m_words.size(); ++i) {
        const quint64 sum = quint64(m_words.at(i))
            + (i < other.m_words.size() ? other.m_words.at(i) : 0u) + carry;
        m_words[i] = quint32(sum);
        carry = sum >> wordBits;
    }
    if (carry != 0)
        m_words.append(quint32(carry));
    return *this;
}

BigUnsigned &BigUnsigned::operator-=(const BigUnsigned &other)
{
    Q_ASSERT(compare(other) >= 0);
    qint64 borrow = 0;
    for (int i = 0; i < m_words.size(); ++i) {
        qint64 difference = qint64(m_words.at(i))
            - (i < other.m_words.size() ? qint64(other.m_words.at(i)) : 0) - borrow;
        // A negative difference borrows 2^32 from the next word: 0 - 1 is stored as 0xffffffff
        // with a borrow of 1. Since other is not larger, no borrow is left after the top word.
        borrow = difference < 0 ? 1 : 0;
        m_words[i] = quint32(difference + (borrow << wordBits));
    }
    trim();
    return *this;
}

BigUnsigned BigUnsigned::operator*(const BigUnsigned &other) const
{
    BigUnsigned product;
    if (isZero() || other.isZero())
        return product;
    // A product has at most as many words as both factors together; it can be one shorter, hence
    // the trim() at the end.
    product.m_words.fill(0, m_words.size() + other.m_words.size());
    for (int i = 0; i < m_words.size(); ++i) {
        quint64 carry = 0;
        for (int j = 0; j < other.m_words.size(); ++j) {
            // The sum cannot overflow: (2^32 - 1)^2 + 2 * (2^32 - 1) is exactly 2^64 - 1.
            const quint64 value
                = quint64(m_words.at(i)) * other.m_words.at(j) + product.m_words.at(i + j) + carry;
            product.m_words[i + j] = quint32(value);
            carry = value >> wordBits;
        }
        product.m_words[i + other.m_words.size()] = quint32(carry);
    }
    product.trim();
    return product;
}

void BigUnsigned::divide(const BigUnsigned &dividend, const BigUnsigned &divisor,
                         BigUnsigned *quotient, BigUnsigned *remainder)
{
    // The results are built in locals and assigned last, so quotient or remainder may point to an
    // operand. Either pointer may be null.
    BigUnsigned q;
    BigUnsigned r;
    if (divisor.isZero()) {
        // both stay zero
    } else if (dividend < divisor) {
        r = dividend;
    } else if (divisor.m_words.size() == 1) {
        q = dividend;
        r = BigUnsigned(q.divideSmall(divisor.m_words.first()));
    } else {
        longDivide(dividend, divisor, &q, &r);
    }
    if (quotient)
        *quotient = q;
    if (remainder)
        *remainder = r;
}

// Long division word by word (Knuth, The Art of Computer Programming, vol. 2, 4.3.1,
// algorithm D). The divisor has two words or more and does not exceed the dividend.
void BigUnsigned::longDivide(const BigUnsigned &dividend, const BigUnsigned &divisor,
                             BigUnsigned *quotient, BigUnsigned *remainder)
{
    constexpr quint64 base = quint64(1) << wordBits;
    const int n = divisor.m_words.size();
    const int m = dividend.m_words.size() - n;

    // Shifted so that the divisor's top word has its top bit set, which keeps every trial
    // quotient digit at most two above the true one.
    int shift = 0;
    for (quint32 top = divisor.m_words.last(); !(top & 0x80000000u); top <<= 1)
        ++shift;
    // The bits pushed out of a word go to the bottom of the next, which is why the word is then
    // completed with |=. A shift of 0 is kept apart because shifting a 32-bit word by 32 is
    // undefined.
    const auto shifted = [shift](const QVector<quint32> &words, int size) {
        QVector<quint32> result(size, 0);
        for (int i = 0; i < words.size(); ++i) {
            result[i] |= words.at(i) << shift;
            if (shift != 0 && i + 1 < size)
                result[i + 1] = words.at(i) >> (wordBits - shift);
        }
        return result;
    };
    const QVector<quint32> divisorWords = shifted(divisor.m_words, n);
    // The extra word takes the bits shifted out of the top, and gives the first step a word u[j +
    // n] to read.
    QVector<quint32> dividendWords = shifted(dividend.m_words, m + n + 1);
    const quint32 *v = divisorWords.constData();
    quint32 *u = dividendWords.data();

    quotient->m_words.fill(0, m + 1);
    quint32 *q = quotient->m_words.data();
    for (int j = m; j >= 0; --j) {
        // The trial digit comes from the top two words of what is left, divided by the divisor's
        // top word; the loop then lowers it with the help of the next word of each. Once rest
        // reaches base the test can no longer hold, and rest << wordBits would overflow.
        const quint64 top = quint64(u[j + n]) << wordBits | u[j + n - 1];
        quint64 digit = top / v[n - 1];
        quint64 rest = top % v[n - 1];
        while (digit >= base || digit * v[n - 2] > (rest << wordBits | u[j + n - 2])) {
            --digit;
            rest += v[n - 1];
            if (rest >= base)
                break;
        }

        // Subtracts digit * divisor in place. The borrow carries the product's high word plus
        // whatever the low words lacked; difference >> wordBits is negative in that case, so
        // subtracting it adds to the borrow.
        qint64 borrow = 0;
        for (int i = 0; i < n; ++i) {
            const quint64 product = digit * v[i];
            const qint64 difference = qint64(u[i + j]) - borrow - qint64(product & 0xffffffffu);
            u[i + j] = quint32(difference);
            borrow = qint64(product >> wordBits) - (difference >> wordBits);
        }
        const qint64 topWord = qint64(u[j + n]) - borrow;
        u[j + n] = quint32(topWord);
        if (topWord < 0) {
            // The trial digit was one too large: add the divisor back.
            --digit;
            quint64 carry = 0;
            for (int i = 0; i < n; ++i) {
                const quint64 sum = quint64(u[i + j]) + v[i] + carry;
                u[i + j] = quint32(sum);
                carry = sum >> wordBits;
            }
            // The carry out of the addition cancels the earlier borrow, and the cast drops it.
            u[j + n] = quint32(u[j + n] + carry);
        }
        q[j] = quint32(digit);
    }
    quotient->trim();

    // What remains in the low n words of u is the remainder, still shifted left, so it is shifted
    // back here.
    remainder->m_words.fill(0, n);
    quint32 *r = remainder->m_words.data();
    for (int i = 0; i < n; ++i) {
        r[i] = u[i] >> shift;
        if (shift != 0)
            r[i] |= u[i + 1] << (wordBits - shift);
    }
    remainder->trim();
}

void BigUnsigned::multiplyAdd(quint32 factor, quint32 addend)
{
    quint64 carry = addend;
    for (quint32 &word : m_words) {
        const quint64 value = quint64(word) * factor + carry;
        word = quint32(value);
        carry = value >> wordBits;
    }
    if (carry != 0)
        m_words.append(quint32(carry));
}

quint32 BigUnsigned::divideSmall(quint32 divisor)
{
    quint64 rest = 0;
    for (int i = m_words.size() - 1; i >= 0; --i) {
        // rest is below divisor, so each partial quotient fits in one word.
        const quint64 value = rest << wordBits | m_words.at(i);
        m_words[i] = quint32(value / divisor);
        rest = value % divisor;
    }
    trim();
    return quint32(rest);
}

void BigUnsigned::trim()
{
    while (!m_words.isEmpty() && m_words.last() == 0)
        m_words.removeLast();
}
