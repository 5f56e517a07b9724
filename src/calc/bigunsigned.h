#ifndef BIGUNSIGNED_H
#define BIGUNSIGNED_H

#include <QString>
#include <QVector>

// A non-negative integer of any size. Shares are added over common denominators, and the
// denominators of a register's sum outgrow every fixed-width integer.
class BigUnsigned
{
public:
    BigUnsigned(quint64 value = 0);

    // Reads a run of the decimal digits "0" to "9"; any other character makes it zero.
    static BigUnsigned fromDigits(QStringView digits);

    bool isZero() const { return m_words.isEmpty(); }
    QString toString() const;

    // -1, 0 or 1 as this is below, equal to or above other.
    int compare(const BigUnsigned &other) const;

    BigUnsigned &operator+=(const BigUnsigned &other);
    // other must not exceed this.
    BigUnsigned &operator-=(const BigUnsigned &other);
    BigUnsigned operator*(const BigUnsigned &other) const;

    // Quotient and remainder of a division by a non-zero divisor; a zero divisor gives zero
    // for both.
    static void divide(const BigUnsigned &dividend, const BigUnsigned &divisor,
                       BigUnsigned *quotient, BigUnsigned *remainder);

    friend BigUnsigned operator+(BigUnsigned a, const BigUnsigned &b) { return a += b; }
    friend BigUnsigned operator-(BigUnsigned a, const BigUnsigned &b) { return a -= b; }
    friend bool operator==(const BigUnsigned &a, const BigUnsigned &b)
    {
        return a.m_words == b.m_words;
    }
    friend bool operator!=(const BigUnsigned &a, const BigUnsigned &b) { return !(a == b); }
    friend bool operator<(const BigUnsigned &a, const BigUnsigned &b) { return a.compare(b) < 0; }
    friend bool operator>(const BigUnsigned &a, const BigUnsigned &b) { return a.compare(b) > 0; }
    friend bool operator<=(const BigUnsigned &a, const BigUnsigned &b) { return !(b < a); }
    friend bool operator>=(const BigUnsigned &a, const BigUnsigned &b) { return !(a < b); }

private:
    static void longDivide(const BigUnsigned &dividend, const BigUnsigned &divisor,
                           BigUnsigned *quotient, BigUnsigned *remainder);
    // this = this * factor + addend
    void multiplyAdd(quint32 factor, quint32 addend);
    // this = this / divisor; returns the remainder
    quint32 divideSmall(quint32 divisor);
    void trim();

    QVector<quint32> m_words; // least significant first, no zero word at the top
};

#endif // BIGUNSIGNED_H
