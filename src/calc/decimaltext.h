#ifndef DECIMALTEXT_H
#define DECIMALTEXT_H

#include <QString>
#include <QStringList>

// Areas, shares of area, vote weights and percentages: an optionally signed decimal number
// written as text, computed on exactly, digit by digit. Blanks (also no-break spaces) are
// ignored and "," reads as "."; failures show only in the result text ("0" for a refused
// operand, a text that is no number, or a zero divisor).
using DecimalText = QString;

enum DecimalOperationCode {
    DecimalAddition = 1,
    DecimalSubtraction = 2,
    DecimalMultiplication = 3,
    DecimalDivision = 4
};

DecimalText decimalAdd(const DecimalText &a, const DecimalText &b);
DecimalText decimalSub(const DecimalText &a, const DecimalText &b);
// The product rounded half away from zero to exactly `decimals` fraction digits.
DecimalText decimalMul(const DecimalText &a, const DecimalText &b, int decimals);
// Truncated long division with at least 19 fraction digits; round it with decimalRound.
DecimalText decimalDiv(const DecimalText &a, const DecimalText &b);
// The shared body of the four above; `op` is a DecimalOperationCode, any other code returns
// `a` normalised.
DecimalText decimalOperation(int op, const DecimalText &a, const DecimalText &b, int decimals);
DecimalText decimalRound(const DecimalText &value, int decimals);
// Whether the relation `op` ("<", "<=", "=", ">", ">=", "!=") holds between a and b; never
// when either is no number (a character other than digits, signs, points, commas, blanks).
bool decimalCompare(const DecimalText &a, const QString &op, const DecimalText &b);
bool decimalIsNonZero(const DecimalText &value);
DecimalText decimalAbs(const DecimalText &value);

// A positive value unchanged; any other loses its leading character ("-0.5" gives "0.5",
// "0" gives an empty text).
DecimalText decimalMagnitude(const DecimalText &value);

// The value as the user's locale writes it in a field or a message: its decimal separator
// for ".".
QString localeDecimal(const DecimalText &value);

// The sum of `parts`, each rounded to the first number of decimals from fromDecimals up to
// maxDecimals at which they add up to `total`, or else come closest to it (nearer than
// `difference`). Stores the decimals chosen in *decimalsOut and the best distance in
// `difference`; an empty text when no sum was formed.
DecimalText selectRounding(int *decimalsOut, int fromDecimals, int maxDecimals, QString &difference,
                           const DecimalText &total, const QStringList &parts);

#endif // DECIMALTEXT_H
