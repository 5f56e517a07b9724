/*
 * Does exact arithmetic on decimal numbers held as text. The public functions at the end strip
 * blanks and turn commas into points with normalised, reject other characters with isNumberText,
 * then pass byte texts to the dec... engine, which splits each operand into sign, integer digits
 * and fraction digits, pads them and works digit by digit. The engine overwrites its first operand
 * with the result and leaves "0" there when it refuses, so the public functions can drop its bool
 * results. Addition and subtraction hand over to each other when signs require it, and
 * multiplication ends in the shared rounding. selectRounding builds on these steps to find the
 * number of decimals at which rounded parts match a total.
 */
#include "decimaltext.h"

#include <QByteArray>
#include <QLocale>
#include <QVector>

namespace {

// Operands and results are limited as if held in 255-byte text buffers; callers' texts depend
// on these limits (an operand of 128 characters or more is refused).
constexpr int bufferSize = 255;
constexpr int textLimit = bufferSize - 1;
constexpr int operandLimit = 128;
// Sets the precision of a quotient: the division runs this many steps beyond the difference in
// length of its operands. 1 / 3 takes 20 steps, the first of which yields no digit, and so gives
// 19 threes after the point.
constexpr int divisionExtraSteps = 20;

// As decSplit fills it, intDigits has no leading zeros and fracDigits no trailing ones, so zero is
// two empty strings and equal magnitudes have equal parts. "007.50" becomes "7" and "5"; "0.05"
// becomes "" and "05". The sign is kept even for a zero such as "-0".
struct DecimalParts
{
    QByteArray intDigits;
    QByteArray fracDigits;
    bool negative = false;
};

// A "-" anywhere makes the number negative, a "+" changes nothing; every "." after the first is
// dropped.
DecimalParts decSplit(const QByteArray &text)
{
    DecimalParts parts;
    bool inFraction = false;
    for (const char c : text.left(bufferSize)) {
        if (c == '-') {
            parts.negative = true;
        } else if (c == '+') {
            continue;
        } else if (c == '.') {
            inFraction = true;
        } else if (inFraction) {
            parts.fracDigits += c;
        } else if (c != '0' || !parts.intDigits.isEmpty()) {
            parts.intDigits += c;
        }
    }
    while (parts.fracDigits.endsWith('0'))
        parts.fracDigits.chop(1);
    return parts;
}

// The point is written even without a fraction, so a zero becomes "." and not an empty text;
// decCheckOperands then sees it as a zero operand.
QByteArray magnitudeText(const DecimalParts &parts)
{
    return parts.intDigits + '.' + parts.fracDigits;
}

// The text every operation hands back: the sign, the integer digits or "0", and the point only
// before fraction digits.
QByteArray composeNumber(bool negative, const QByteArray &intDigits, const QByteArray &fracDigits)
{
    QByteArray text = negative ? "-" : "";
    text += intDigits.isEmpty() ? QByteArray("0") : intDigits;
    if (!fracDigits.isEmpty())
        text += '.' + fracDigits;
    return text;
}

// Both strings always come out of equal length: the callers check the length limit afterwards.
int decAlign(QByteArray &x, QByteArray &y, bool fillLeft)
{
    // Integer digits are filled on the left and fraction digits on the right, so the value stays
    // the same while equal indexes come to mean equal decimal places.
    const int length = qMax(x.size(), y.size());
    for (QByteArray *digits : { &x, &y }) {
        const QByteArray fill(qMax(0, length - digits->size()), '0');
        if (fillLeft)
            digits->prepend(fill);
        else
            digits->append(fill);
    }
    return length;
}

// Length is judged before zero, so an overlong run of zeros is refused. An empty second operand
// beside a non-empty first one counts as SecondIsZero, while an empty first operand with a
// non-zero second is Computable and works as zero.
enum OperandCheck { BothEmpty = 0, OperandTooLong = -1, SecondIsZero = 2, Computable = 1 };

// `limit` is the operand limit for the caller's operands; the magnitude texts that addition
// and subtraction hand each other may carry a sign and a point more.
OperandCheck decCheckOperands(const QByteArray &a, const QByteArray &b, int limit = operandLimit)
{
    if (a.isEmpty() && b.isEmpty())
        return BothEmpty;
    if (a.size() >= limit || b.size() >= limit)
        return OperandTooLong;
    for (const char c : b) {
        if (c != '.' && c != '0')
            return Computable;
    }
    return SecondIsZero;
}

// -1, 0 or 1 as |x| is below, equal to or above |y|.
int compareMagnitudes(DecimalParts x, DecimalParts y)
{
    // The parts are taken by value because padding changes them. Equal lengths make the byte order
    // the numeric order: "9" against "10" is compared as "09" against "10".
    decAlign(x.intDigits, y.intDigits, true);
    if (x.intDigits != y.intDigits)
        return x.intDigits < y.intDigits ? -1 : 1;
    decAlign(x.fracDigits, y.fracDigits, false);
    if (x.fracDigits != y.fracDigits)
        return x.fracDigits < y.fracDigits ? -1 : 1;
    return 0;
}

bool isZeroMagnitude(const DecimalParts &parts)
{
    return parts.intDigits.isEmpty() && parts.fracDigits.isEmpty();
}

// When the magnitudes differ, the number with the larger one decides by its sign: for -5 and 3 the
// magnitude of -5 is larger and negative, so the relation is -1. An unknown op gives false, and
// the operand limit of the arithmetic is not applied here.
bool decCompare(const QByteArray &a, const QByteArray &op, const QByteArray &b)
{
    const DecimalParts x = decSplit(a);
    const DecimalParts y = decSplit(b);
    int relation = 0;
    switch (compareMagnitudes(x, y)) {
    case 1:
        relation = x.negative ? -1 : 1;
        break;
    case -1:
        relation = y.negative ? 1 : -1;
        break;
    default:
        // A zero is zero whatever its sign.
        if (x.negative != y.negative && !isZeroMagnitude(x))
            relation = x.negative ? -1 : 1;
    }
    if (op == "<")
        return relation == -1;
    if (op == "<=")
        return relation != 1;
    if (op == "=")
        return relation == 0;
    if (op == ">")
        return relation == 1;
    if (op == ">=")
        return relation != -1;
    if (op == "!=")
        return relation != 0;
    return false;
}

// Rounds the magnitude half up, which is half away from zero for a signed number, and pads with
// zeros to exactly `decimals` digits. An empty text stays empty and a negative count is taken as
// 0.
bool decRound(QByteArray &buf, int decimals)
{
    if (buf.isEmpty())
        return true;
    decimals = qMax(0, decimals);
    DecimalParts parts = decSplit(buf);
    // A result longer than the engine's text limit is refused; checked early only to spare
    // the padding of a huge number of decimals.
    if (decimals > textLimit - parts.intDigits.size()) {
        buf = "0";
        return false;
    }
    if (parts.fracDigits.size() < decimals)
        parts.fracDigits.append(QByteArray(decimals - parts.fracDigits.size(), '0'));
    const QByteArray digits = parts.intDigits + parts.fracDigits;
    int intLength = parts.intDigits.size();
    // Integer and fraction digits are rounded as one string, and just the first digit dropped
    // decides. "2.995" at 2 decimals is "2995" with 3 digits kept: "299" plus the carry gives
    // "300", written "3.00".
    const int kept = intLength + decimals;
    QByteArray result = digits.left(kept);
    bool carry = digits.size() > kept && digits.at(kept) >= '5' && digits.at(kept) <= '9';
    for (int i = kept - 1; carry && i >= 0; --i) {
        const int digit = result.at(i) - '0' + 1;
        carry = digit == 10;
        result[i] = carry ? '0' : char('0' + digit);
    }
    // A carry out of the front adds an integer digit, so the point moves with it: "9.99" at 1
    // decimal turns "99" into "100" with two integer digits, "10.0". With nothing kept, as for
    // "0.5" at 0 decimals, the carry alone makes "1".
    if (carry) {
        result.prepend('1');
        ++intLength;
    }
    if (result.isEmpty()) {
        buf = "0";
        return true;
    }
    // Rounded to zero, the number loses its sign.
    const bool negative = parts.negative && result.count('0') != result.size();
    buf = composeNumber(negative, result.left(intLength), result.mid(intLength));
    if (buf.size() > textLimit) {
        buf = "0";
        return false;
    }
    return true;
}

// Declared ahead because decAddCore and decSubCore call each other through these wrappers. The
// handovers end because magnitudes are passed on without their sign, or with a "-" that matches
// the other operand's.
bool decAdd(QByteArray &a, const QByteArray &b, int limit = operandLimit);
bool decSub(QByteArray &a, const QByteArray &b, int limit = operandLimit);

// Pads both operands to the same digit positions; past the length limit the result is "0".
bool alignOperands(DecimalParts &x, DecimalParts &y, QByteArray &a, int *intLength)
{
    *intLength = decAlign(x.intDigits, y.intDigits, true);
    const int fracLength = decAlign(x.fracDigits, y.fracDigits, false);
    if (*intLength + fracLength > textLimit) {
        a = "0";
        return false;
    }
    return true;
}

// Like signs are added here and the common sign is kept. For unlike signs the negative magnitude
// is taken from the positive one: -3 + 5 becomes "5." minus "3.", and 5 + -3 the same.
bool decAddCore(QByteArray &a, const QByteArray &b)
{
    DecimalParts x = decSplit(a);
    DecimalParts y = decSplit(b);
    // Unlike signs subtract the magnitudes; these texts may be "5." or ".", on purpose.
    if (x.negative && !y.negative) {
        a = magnitudeText(y);
        // The wider limit matters: a magnitude text can be longer than the operand it came from,
        // since "5" turns into "5.", and the default limit could refuse an operand that was
        // already accepted.
        return decSub(a, magnitudeText(x), bufferSize);
    }
    if (y.negative && !x.negative)
        return decSub(a, magnitudeText(y), bufferSize);

    int intLength = 0;
    if (!alignOperands(x, y, a, &intLength))
        return false;
    QByteArray sum = x.intDigits + x.fracDigits;
    const QByteArray addend = y.intDigits + y.fracDigits;
    int carry = 0;
    for (int i = sum.size() - 1; i >= 0; --i) {
        int digit = (sum.at(i) - '0') + (addend.at(i) - '0') + carry;
        carry = digit >= 10 ? 1 : 0;
        sum[i] = char('0' + digit - 10 * carry);
    }
    // The integer length grows with the carry so that the point stays in place: 0.5 + 0.5 has no
    // integer digits, sums to "10" and is written "1.0". Zeros at the end of the fraction are not
    // removed.
    int sumIntLength = intLength;
    if (carry) {
        sum.prepend('1');
        ++sumIntLength;
    }
    a = composeNumber(x.negative, sum.left(sumIntLength), sum.mid(sumIntLength));
    return true;
}

// Different signs and a negative second operand become additions: -5 - 3 is -5 + -3, and -5 - -3
// is -5 + 3. The digit loop below sees two non-negative numbers.
bool decSubCore(QByteArray &a, const QByteArray &b)
{
    DecimalParts x = decSplit(a);
    DecimalParts y = decSplit(b);
    if (x.negative && !y.negative)
        return decAdd(a, '-' + magnitudeText(y), bufferSize);
    if (y.negative)
        return decAdd(a, magnitudeText(y), bufferSize);

    int intLength = 0;
    if (!alignOperands(x, y, a, &intLength))
        return false;
    QByteArray larger = x.intDigits + x.fracDigits;
    QByteArray smaller = y.intDigits + y.fracDigits;
    // The strings have equal length, so this compares their values. Swapping keeps the last borrow
    // at zero: 3 - 10.5 aligns to "030" and "105", computes 105 - 030 = 075 and is written "-7.5".
    // Equal operands are not swapped and get no sign.
    const bool negative = larger < smaller;
    if (negative)
        larger.swap(smaller);
    int borrow = 0;
    for (int i = larger.size() - 1; i >= 0; --i) {
        int digit = (larger.at(i) - '0') - (smaller.at(i) - '0') - borrow;
        borrow = digit < 0 ? 1 : 0;
        larger[i] = char('0' + digit + 10 * borrow);
    }
    QByteArray intPart = larger.left(intLength);
    while (intPart.startsWith('0'))
        intPart.remove(0, 1);
    a = composeNumber(negative, intPart, larger.mid(intLength));
    return true;
}

// Adding or subtracting nothing or zero leaves the first operand as it came.
bool withAdditionShortcuts(QByteArray &a, const QByteArray &b, int limit,
                           bool (*core)(QByteArray &, const QByteArray &))
{
    // Because the first operand is untouched, "1.50" plus "0" keeps its last zero, and an empty
    // text plus "0" stays empty. A running sum must therefore start from "0" to end as a number.
    switch (decCheckOperands(a, b, limit)) {
    case BothEmpty:
    case SecondIsZero:
        return true;
    case OperandTooLong:
        a = "0";
        return false;
    case Computable:
        break;
    }
    return core(a, b);
}

bool decAdd(QByteArray &a, const QByteArray &b, int limit)
{
    return withAdditionShortcuts(a, b, limit, decAddCore);
}

bool decSub(QByteArray &a, const QByteArray &b, int limit)
{
    return withAdditionShortcuts(a, b, limit, decSubCore);
}

// Multiplies the digits as integers and puts the point back afterwards, at the sum of both
// fraction lengths. 1.5 * 0.25 is 15 * 25 = "0375" with three fraction digits, "0.375", which
// rounds to "0.38" at 2 decimals.
bool decMulCore(QByteArray &a, const QByteArray &b, int decimals)
{
    const DecimalParts x = decSplit(a);
    const DecimalParts y = decSplit(b);
    const QByteArray left = x.intDigits + x.fracDigits;
    const QByteArray right = y.intDigits + y.fracDigits;
    if (left.size() + right.size() > textLimit) {
        a = "0";
        return false;
    }
    // Little-endian schoolbook product.
    QVector<int> product(left.size() + right.size(), 0);
    for (int i = 0; i < left.size(); ++i) {
        const int factor = left.at(left.size() - 1 - i) - '0';
        int carry = 0;
        int position = i;
        for (int j = 0; j < right.size(); ++j, ++position) {
            // Stored digits stay below 10, so the value is at most 9 + 81 + 9 = 99 and the carry
            // remains a single digit.
            const int value
                = product[position] + factor * (right.at(right.size() - 1 - j) - '0') + carry;
            product[position] = value % 10;
            carry = value / 10;
        }
        for (; carry != 0 && position < product.size(); ++position) {
            const int value = product[position] + carry;
            product[position] = value % 10;
            carry = value / 10;
        }
    }
    QByteArray digits;
    for (int i = product.size() - 1; i >= 0; --i)
        digits += char('0' + product.at(i));
    const int fracLength = x.fracDigits.size() + y.fracDigits.size();
    if (digits.size() < fracLength)
        digits.prepend(QByteArray(fracLength - digits.size(), '0'));
    const int intLength = digits.size() - fracLength;
    a = composeNumber(x.negative != y.negative, digits.left(intLength), digits.mid(intLength));
    // The rounding also strips leading zeros the product may have: 12 * 12 comes out as "0144" and
    // leaves as "144".
    return decRound(a, decimals);
}

// An operand that is zero gives a plain "0", but a non-zero product that rounds to zero keeps its
// decimals: 0.01 * 0.01 at 2 decimals is "0.00". Two empty operands leave the result empty.
bool decMul(QByteArray &a, const QByteArray &b, int decimals)
{
    switch (decCheckOperands(a, b)) {
    case BothEmpty:
        return true;
    case SecondIsZero:
        a = "0";
        return true;
    case OperandTooLong:
        a = "0";
        return false;
    case Computable:
        break;
    }
    // Zero times anything is "0" without decimals.
    if (decCompare(a, "=", "0")) {
        a = "0";
        return true;
    }
    return decMulCore(a, b, decimals);
}

// The long division keeps its remainder as plain digits without leading zeros, "" for zero.
void appendDigit(QByteArray &digits, char digit)
{
    // Skipping leading zeros is what lets compareDigits decide by length first; "05" would
    // otherwise count as longer, and so larger, than "7".
    if (!digits.isEmpty() || digit != '0')
        digits += digit;
}

int compareDigits(const QByteArray &x, const QByteArray &y)
{
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    return x == y ? 0 : (x < y ? -1 : 1);
}

// x + y where x >= y.
QByteArray addDigits(const QByteArray &x, const QByteArray &y)
{
    QByteArray sum = x;
    // Lines up the last digits: position i of x matches position i - offset of y, and places left
    // of that have nothing to add.
    const int offset = x.size() - y.size();
    int carry = 0;
    for (int i = sum.size() - 1; i >= 0; --i) {
        const int digit = (sum.at(i) - '0') + (i >= offset ? y.at(i - offset) - '0' : 0) + carry;
        carry = digit >= 10 ? 1 : 0;
        sum[i] = char('0' + digit - 10 * carry);
    }
    if (carry)
        sum.prepend('1');
    return sum;
}

// x -= y where x >= y.
void subtractDigits(QByteArray &x, const QByteArray &y)
{
    const int offset = x.size() - y.size();
    int borrow = 0;
    for (int i = x.size() - 1; i >= 0; --i) {
        int digit = (x.at(i) - '0') - (i >= offset ? y.at(i - offset) - '0' : 0) - borrow;
        borrow = digit < 0 ? 1 : 0;
        x[i] = char('0' + digit + 10 * borrow);
    }
    // The leading zeros go so that the remainder again has the form compareDigits needs; a
    // remainder of zero becomes empty.
    int leadingZeros = 0;
    while (leadingZeros < x.size() && x.at(leadingZeros) == '0')
        ++leadingZeros;
    x.remove(0, leadingZeros);
}

// Long division, cut off and not rounded. A zero or empty divisor gives "0" and false, except that
// two empty operands leave the result empty and count as success.
bool decDiv(QByteArray &a, const QByteArray &b)
{
    switch (decCheckOperands(a, b)) {
    case BothEmpty:
        return true;
    case SecondIsZero:
    case OperandTooLong:
        a = "0";
        return false;
    case Computable:
        break;
    }
    DecimalParts x = decSplit(a);
    DecimalParts y = decSplit(b);
    // With fractions of equal length both numbers can be read as integers without changing the
    // quotient: 1.5 / 0.25 becomes 150 / 25.
    decAlign(x.fracDigits, y.fracDigits, false);
    QByteArray dividend = x.intDigits + x.fracDigits;
    QByteArray divisor = y.intDigits + y.fracDigits;
    while (dividend.startsWith('0'))
        dividend.remove(0, 1);
    while (divisor.startsWith('0'))
        divisor.remove(0, 1);
    // A zero written with a sign, such as "-0", passes decCheckOperands as Computable and is
    // caught here, before it can be used as a divisor.
    if (divisor.isEmpty()) {
        a = "0";
        return false;
    }

    // The divisor's multiples are formed once, as plain digits: an aligned divisor may be
    // longer than any operand, and its digits must stay exact.
    QByteArray multiples[10];
    multiples[1] = divisor;
    for (int digit = 2; digit <= 9; ++digit)
        multiples[digit] = addDigits(multiples[digit - 1], divisor);
    // If the dividend has at least as many digits as the divisor, this leaves 19 steps for the
    // fraction. If it is shorter, all steps write fraction digits: 1 / 200 takes 22 and starts
    // "0.005".
    const int steps = qAbs(dividend.size() - divisor.size()) + divisionExtraSteps;
    // Starts with one digit fewer than the divisor has, so the remainder is below the divisor
    // before the first step, as it is after each later one.
    int next = qMin(divisor.size() - 1, dividend.size());
    QByteArray remainder = dividend.left(next);
    QByteArray quotient;
    bool pointWritten = false;
    for (int step = 0; step < steps; ++step) {
        if (next < dividend.size()) {
            appendDigit(remainder, dividend.at(next++));
        } else {
            // The dividend is used up, so a zero is brought down and the point is written once,
            // before the first fraction digit.
            appendDigit(remainder, '0');
            if (!pointWritten) {
                quotient += quotient.isEmpty() ? "0." : ".";
                pointWritten = true;
            }
        }
        char fitting = 0;
        // The remainder was below the divisor before a digit was appended, so it is now below ten
        // times the divisor and one digit from 0 to 9 is enough. The first multiple that fits,
        // from 9 down, is that digit.
        for (char digit = '9'; digit > '0' && !fitting; --digit) {
            if (compareDigits(remainder, multiples[digit - '0']) >= 0) {
                fitting = digit;
                subtractDigits(remainder, multiples[digit - '0']);
            }
        }
        // A zero is written once the quotient has begun, so integer zeros in front are left out
        // while those after "0." are kept.
        if (fitting)
            quotient += fitting;
        else if (!quotient.isEmpty())
            quotient += '0';
    }
    a = x.negative != y.negative ? "-" : "";
    a += quotient;
    return true;
}

QByteArray normalised(const QString &text)
{
    QString plain = text;
    plain.remove(QLatin1Char(' '))
        .remove(QChar(QChar::Nbsp))
        .replace(QLatin1Char(','), QLatin1Char('.'));
    // The byte text ends at the first NUL and is cut to the text limit without any error, so
    // digits past it do not count. "1 234,5" arrives as "1234.5".
    QByteArray bytes = plain.toLocal8Bit();
    const int end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    bytes.truncate(textLimit);
    return bytes;
}

// Digits, signs and points only; blanks and commas are gone by now.
bool isNumberText(const QByteArray &text)
{
    // Checks characters, not form: an empty text, "-" or "." passes and is read as zero by
    // decSplit.
    for (const char c : text) {
        if ((c < '0' || c > '9') && c != '-' && c != '+' && c != '.')
            return false;
    }
    return true;
}

} // namespace

DecimalText decimalOperation(int op, const DecimalText &a, const DecimalText &b, int decimals)
{
    QByteArray result = normalised(a);
    const QByteArray operand = normalised(b);
    if (!isNumberText(result) || !isNumberText(operand))
        return QStringLiteral("0");
    switch (op) {
    case DecimalAddition:
        decAdd(result, operand);
        break;
    case DecimalSubtraction:
        decSub(result, operand);
        break;
    case DecimalMultiplication:
        decMul(result, operand, decimals);
        break;
    case DecimalDivision:
        // `decimals` plays no part in division, addition or subtraction; a quotient has to be
        // rounded separately.
        decDiv(result, operand);
        break;
    default:
        break;
    }
    return QString::fromLocal8Bit(result);
}

DecimalText decimalAdd(const DecimalText &a, const DecimalText &b)
{
    return decimalOperation(DecimalAddition, a, b, 0);
}

DecimalText decimalSub(const DecimalText &a, const DecimalText &b)
{
    return decimalOperation(DecimalSubtraction, a, b, 0);
}

DecimalText decimalMul(const DecimalText &a, const DecimalText &b, int decimals)
{
    return decimalOperation(DecimalMultiplication, a, b, decimals);
}

DecimalText decimalDiv(const DecimalText &a, const DecimalText &b)
{
    return decimalOperation(DecimalDivision, a, b, 0);
}

DecimalText decimalRound(const DecimalText &value, int decimals)
{
    QByteArray result = normalised(value);
    if (!isNumberText(result))
        return QStringLiteral("0");
    // decRound leaves an empty text alone, so it is made "0" first: an empty value at 2 decimals
    // gives "0.00", while a text that is no number gives a bare "0".
    if (result.isEmpty())
        result = "0";
    decRound(result, decimals);
    return QString::fromLocal8Bit(result);
}

// An empty text compares as zero. With a text that is no number even "!=" is false, so negating
// "=" is not the same as asking "!=".
bool decimalCompare(const DecimalText &a, const QString &op, const DecimalText &b)
{
    const QByteArray x = normalised(a);
    const QByteArray y = normalised(b);
    return isNumberText(x) && isNumberText(y) && decCompare(x, op.toLocal8Bit(), y);
}

bool decimalIsNonZero(const DecimalText &value)
{
    // Answers as a comparison with zero would, without building the operands: blanks do not
    // count, the text ends at a NUL or the text limit, and any character other than a zero digit,
    // a sign or a point makes it no zero (a label in a number column stays shown).
    int kept = 0;
    for (const QChar c : value) {
        if (c == QLatin1Char(' ') || c == QChar(QChar::Nbsp))
            continue;
        if (c.unicode() == 0 || kept == textLimit)
            break;
        if (c != QLatin1Char('0') && c != QLatin1Char('-') && c != QLatin1Char('+')
            && c != QLatin1Char('.') && c != QLatin1Char(','))
            return true;
        // Blanks were skipped above, so the limit counts the characters normalised would keep.
        ++kept;
    }
    return false;
}

// Looks at the very first character and does not normalise: " -5" with a leading blank comes back
// unchanged.
DecimalText decimalAbs(const DecimalText &value)
{
    return value.startsWith(QLatin1Char('-')) ? value.mid(1) : value;
}

QString localeDecimal(const DecimalText &value)
{
    return QString(value).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

DecimalText decimalMagnitude(const DecimalText &value)
{
    if (decimalCompare(value, QStringLiteral(">"), QStringLiteral("0")))
        return value;
    // For a zero difference "0" this gives an empty text, which decimalCompare still reads as
    // zero; selectRounding relies on that when a sum matches exactly.
    return value.trimmed().mid(1).trimmed();
}

DecimalText selectRounding(int *decimalsOut, int fromDecimals, int maxDecimals, QString &difference,
                           const DecimalText &total, const QStringList &parts)
{
    const QString equal = QStringLiteral("=");
    // Starting away from the total by `difference` lets the loop begin. With a zero difference it
    // does not run: the result stays empty and the decimals stay at fromDecimals.
    DecimalText current = decimalAdd(total, difference);
    DecimalText result;
    int best = fromDecimals;
    // The parts are normalised once and summed as digits; each step is what decimalAdd and
    // decimalRound do with the same texts (a part that is no number counts as an unrounded "0").
    QVector<QByteArray> plainParts;
    plainParts.reserve(parts.size());
    for (const QString &part : parts) {
        const QByteArray plain = normalised(part);
        plainParts << (!isNumberText(plain) ? QByteArray() : plain.isEmpty() ? "0" : plain);
    }
    for (int decimals = fromDecimals;
         decimals <= maxDecimals && !decimalCompare(current, equal, total); ++decimals) {
        QByteArray sum = "0";
        for (const QByteArray &part : qAsConst(plainParts)) {
            QByteArray rounded = part.isEmpty() ? "0" : part;
            if (!part.isEmpty())
                decRound(rounded, decimals);
            // Both texts are cut as normalised would cut them, which keeps each step equal to a
            // call of decimalAdd.
            rounded.truncate(textLimit);
            sum.truncate(textLimit);
            decAdd(sum, rounded);
        }
        current = QString::fromLatin1(sum);
        // The first sum is kept even if it is not nearer than `difference`, so a loop that ran
        // returns a sum, matching `best` at fromDecimals.
        if (result.isEmpty())
            result = current;
        const DecimalText gap = decimalMagnitude(decimalSub(total, current));
        // The strict comparison keeps the fewer decimals on a tie. For total 100 and parts 33.335,
        // 33.335 and 33.33 with a difference of 1, 2 decimals give 100.01 and a gap of 0.01; 3
        // decimals give the total, so 3 is chosen and the loop ends.
        if (decimalCompare(gap, QStringLiteral("<"), difference)) {
            difference = gap;
            result = current;
            best = decimals;
        }
    }
    if (decimalsOut)
        *decimalsOut = best;
    return result;
}
