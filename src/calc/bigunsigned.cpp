#include "bigunsigned.h"

namespace {

constexpr int wordBits = 32;
constexpr quint32 decimalChunk = 1000000000u; // nine decimal digits
constexpr int decimalChunkDigits = 9;

} // namespace

BigUnsigned::BigUnsigned(quint64 value)
{
    while (value != 0) {
        m_words.append(quint32(value));
        value >>= wordBits;
    }
}

BigUnsigned BigUnsigned::fromDigits(QStringView digits)
{
    BigUnsigned number;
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
    product.m_words.fill(0, m_words.size() + other.m_words.size());
    for (int i = 0; i < m_words.size(); ++i) {
        quint64 carry = 0;
        for (int j = 0; j < other.m_words.size(); ++j) {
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
    BigUnsigned q;
    BigUnsigned r;
    if (!divisor.isZero()) {
        const int bits = dividend.bitCount();
        q.m_words.fill(0, dividend.m_words.size());
        for (int i = bits - 1; i >= 0; --i) {
            r.shiftLeftOneBit();
            if (dividend.bit(i)) {
                if (r.isZero())
                    r.m_words.append(1);
                else
                    r.m_words[0] |= 1u;
            }
            if (r >= divisor) {
                r -= divisor;
                q.m_words[i / wordBits] |= 1u << (i % wordBits);
            }
        }
        q.trim();
    }
    if (quotient)
        *quotient = q;
    if (remainder)
        *remainder = r;
}

int BigUnsigned::bitCount() const
{
    if (isZero())
        return 0;
    quint32 top = m_words.last();
    int bits = (m_words.size() - 1) * wordBits;
    while (top != 0) {
        ++bits;
        top >>= 1;
    }
    return bits;
}

bool BigUnsigned::bit(int index) const
{
    return (m_words.at(index / wordBits) >> (index % wordBits)) & 1u;
}

void BigUnsigned::shiftLeftOneBit()
{
    quint32 carry = 0;
    for (quint32 &word : m_words) {
        const quint32 next = word >> (wordBits - 1);
        word = word << 1 | carry;
        carry = next;
    }
    if (carry != 0)
        m_words.append(carry);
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
