/*
 * Checks decimal arithmetic done on text, where the exact spelling of a result matters as much as
 * its value: trailing zeros, the sign of zero and the number of decimals are all compared as
 * strings. Each table slot ending in _data feeds the slot of the same name without the suffix, one
 * row at a time. Operands may hold blanks, a decimal comma or a sign. Text that is no number, or
 * an operand that is too long, makes the arithmetic functions answer "0", so a caller cannot tell
 * a refusal from a real zero by the result alone.
 */
#include "decimaltext.h"

#include <QtTest>

#include <limits>

class TestDecimalText : public QObject
{
    Q_OBJECT

private:
    // Builds a number of the given length out of ones, so carries and borrows stay easy to
    // predict. Lengths 127 and 128 stand on either side of the operand limit. Like the helper
    // below, it is not a slot, so QtTest does not run it as a test.
    static QString longOperand(int length) { return QString(length, QLatin1Char('1')); }

    // Declares the columns shared by the add, sub and div tables. It must run before the first
    // newRow, as the cells are matched to the columns in order.
    static void addBinaryColumns()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("expected");
    }

private slots:
    void add_data()
    {
        addBinaryColumns();
        QTest::newRow("carry into a new digit") << "99.99"
                                                << "0.01"
                                                << "100.00";
        // Both operands lose their trailing zeros before the sum, so 1.1 + 2.2 has one decimal and
        // gives 3.3, not 3.30.
        QTest::newRow("operands' trailing zeros dropped") << "1.10"
                                                          << "2.20"
                                                          << "3.3";
        // The sum itself is not trimmed: it keeps as many decimals as the longer trimmed operand,
        // here one.
        QTest::newRow("result's trailing zeros kept") << "0.1"
                                                      << "0.9"
                                                      << "1.0";
        // The sign goes when the digits cancel out, while the decimal place stays: 0.0 and not
        // -0.0.
        QTest::newRow("opposite fractions") << "-0.5"
                                            << "0.5"
                                            << "0.0";
        QTest::newRow("opposite integers") << "5"
                                           << "-5"
                                           << "0";
        QTest::newRow("minus zero plus five") << "-0"
                                              << "5"
                                              << "5.";
        QTest::newRow("both negative") << "-3"
                                       << "-4.5"
                                       << "-7.5";
        QTest::newRow("negative first, larger") << "-10"
                                                << "3"
                                                << "-7";
        QTest::newRow("negative first, smaller") << "-1.5"
                                                 << "3.25"
                                                 << "1.75";
        // Adding zero gives back the first operand with its blanks removed and its comma turned
        // into a point.
        QTest::newRow("zero returns the normalised first") << "1 234,5"
                                                           << "0"
                                                           << "1234.5";
        QTest::newRow("no-break space") << QString::fromUtf8("1\u00a0234,5") << "1"
                                        << "1235.5";
        // An empty second operand acts as zero, and the leading zeros of the first are kept.
        QTest::newRow("empty second") << "007"
                                      << ""
                                      << "007";
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "";
        QTest::newRow("empty first") << ""
                                     << "2.5"
                                     << "2.5";
        // 127 characters is the longest operand taken. The last 1 becomes 2 and nothing carries.
        QTest::newRow("127 characters")
            << longOperand(127) << "1" << longOperand(126) + QLatin1Char('2');
        QTest::newRow("128 characters refused") << longOperand(128) << "1"
                                                << "0";
        QTest::newRow("128 characters second") << "1" << longOperand(128) << "0";
        // Opposite signs turn the sum into a subtraction of magnitudes; the larger one, here the
        // second, decides the sign. The row after it swaps the operands and must give the same
        // text.
        QTest::newRow("opposite signs at 127 characters")
            << "-1" << longOperand(127) << longOperand(126) + QLatin1Char('0');
        QTest::newRow("opposite signs at 127 characters, negative second")
            << longOperand(127) << "-1" << longOperand(126) + QLatin1Char('0');
        // The second operand is 126 characters long, point included. Taking 0.5 away leaves the
        // 124 ones and a decimal zero.
        QTest::newRow("opposite signs at 126 characters with a fraction")
            << "-0.5" << longOperand(124) + QStringLiteral(".5") << longOperand(124) + ".0";
        QTest::newRow("plus sign") << "+5"
                                   << "1"
                                   << "6";
        // Exponent notation is refused as a whole, not read up to the letter.
        QTest::newRow("exponent refused") << "1e5"
                                          << "1"
                                          << "0";
        QTest::newRow("letter in the second") << "1"
                                              << "2x"
                                              << "0";
        // The slash sits between the point and the digit 0 in ASCII, so a range check from '.' to
        // '9' would let it pass. The zero second operand also shows that the check comes before
        // the shortcut that returns the first operand.
        QTest::newRow("slash refused") << "1/2"
                                       << "0"
                                       << "0";
    }

    void add()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        QCOMPARE(decimalAdd(a, b), expected);
        // The general entry point must agree with decimalAdd. The 5 decimals passed here have no
        // effect on addition: 99.99 + 0.01 stays 100.00.
        QCOMPARE(decimalOperation(DecimalAddition, a, b, 5), expected);
    }

    void sub_data()
    {
        addBinaryColumns();
        // The larger magnitude is on the right, so the digits are subtracted the other way round
        // and the result gets a minus.
        QTest::newRow("negative fraction") << "12.345"
                                           << "12.346"
                                           << "-0.001";
        QTest::newRow("negative integer") << "1"
                                          << "1000"
                                          << "-999";
        // An empty first operand counts as zero, so the second comes back with its sign turned.
        QTest::newRow("from empty") << ""
                                    << "5"
                                    << "-5";
        QTest::newRow("equal fractions") << "5.5"
                                         << "5.5"
                                         << "0.0";
        QTest::newRow("equal integers") << "5"
                                        << "5"
                                        << "0";
        QTest::newRow("negative minus positive") << "-2"
                                                 << "3"
                                                 << "-5";
        QTest::newRow("positive minus negative") << "2"
                                                 << "-3"
                                                 << "5";
        QTest::newRow("negative minus negative") << "-2"
                                                 << "-3"
                                                 << "1";
        // Subtracting zero returns the first operand with a point for its comma, and its trailing
        // zero survives, unlike in a real subtraction.
        QTest::newRow("minus zero") << "7,50"
                                    << "0.00"
                                    << "7.50";
        // The missing decimals of 10 are filled with zeros, 10.00 - 0.01, and the borrow runs
        // through the point into the integer part.
        QTest::newRow("borrow across the point") << "10"
                                                 << "0.01"
                                                 << "9.99";
        QTest::newRow("128 characters refused") << longOperand(128) << "1"
                                                << "0";
        // The signs turn this into an addition of magnitudes with a minus in front, so the result
        // has 128 characters. The limit holds for operands, not for results.
        QTest::newRow("negative minus 127 characters")
            << "-1" << longOperand(127) << QLatin1Char('-') + longOperand(126) + QLatin1Char('2');
        QTest::newRow("127 characters minus a negative")
            << longOperand(127) << "-1" << longOperand(126) + QLatin1Char('2');
        QTest::newRow("letters refused") << "abc"
                                         << "1"
                                         << "0";
    }

    void sub()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        QCOMPARE(decimalSub(a, b), expected);
    }

    void mul_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        // The exact product 3.375 is the same in the first three rows; only the decimals asked for
        // differ. At 2 the cut digit 5 rounds up, at 4 a zero is added, and at 0 the cut digit 3
        // rounds down.
        QTest::newRow("2 decimals") << "1.5"
                                    << "2.25" << 2 << "3.38";
        QTest::newRow("4 decimals") << "1.5"
                                    << "2.25" << 4 << "3.3750";
        QTest::newRow("0 decimals") << "1.5"
                                    << "2.25" << 0 << "3";
        QTest::newRow("half up") << "1.25"
                                 << "1" << 1 << "1.3";
        // A half is rounded by magnitude: 1.25 becomes 1.3 and the minus is put back, where
        // rounding towards plus infinity would give -1.2.
        QTest::newRow("half away from zero") << "-1.25"
                                             << "1" << 1 << "-1.3";
        QTest::newRow("below half a unit") << "0.004"
                                           << "1" << 2 << "0.00";
        // The sign has to be settled after rounding, or this would read -0.00.
        QTest::newRow("negative rounded to zero loses its sign") << "-0.001"
                                                                 << "1" << 2 << "0.00";
        // A zero operand gives a bare 0 whatever the decimals, whereas a product that merely
        // rounds to zero is padded, as in the two rows above.
        QTest::newRow("minus zero first") << "-0"
                                          << "5" << 2 << "0";
        // A number of decimals this large must be turned down before any padding is built for it.
        QTest::newRow("huge decimals refused") << "1.5"
                                               << "2" << std::numeric_limits<int>::max() << "0";
        QTest::newRow("letter refused") << "1.5"
                                        << "2q" << 2 << "0";
        QTest::newRow("zero first") << "0"
                                    << "5" << 3 << "0";
        QTest::newRow("zero second") << "5"
                                     << "0.0" << 3 << "0";
        QTest::newRow("empty second") << "5"
                                      << "" << 2 << "0";
        // Two empty operands give an empty result, while a single empty one counts as zero and
        // gives 0.
        QTest::newRow("both empty") << ""
                                    << "" << 2 << "";
        QTest::newRow("two negatives") << "-2"
                                       << "-3" << 0 << "6";
        QTest::newRow("integers padded") << "12"
                                         << "12" << 2 << "144.00";
        // 5 times 5 is 25 with four decimals in all, so zeros must be put in front of the digits
        // to reach 0.0025.
        QTest::newRow("leading fraction zeros") << "0.05"
                                                << "0.05" << 4 << "0.0025";
        QTest::newRow("128 characters refused") << longOperand(128) << "2" << 0 << "0";
    }

    void mul()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(decimalMul(a, b, decimals), expected);
    }

    void div_data()
    {
        addBinaryColumns();
        // Division takes no number of decimals; how many it writes depends on the operands. Its
        // digits are cut off, not rounded, which the later rows ending in 6 make visible.
        QTest::newRow("one third") << "1"
                                   << "3"
                                   << "0.3333333333333333333";
        // An exact quotient keeps its padding zeros, so callers that want a short text have to
        // round it.
        QTest::newRow("exact quotient") << "10"
                                        << "4"
                                        << "2.5000000000000000000";
        // A longer divisor gets more decimals, so the leading zeros of a small quotient do not use
        // up its significant digits.
        QTest::newRow("longer divisor") << "1"
                                        << "1000"
                                        << "0.00100000000000000000000";
        QTest::newRow("negative") << "-1"
                                  << "3"
                                  << "-0.3333333333333333333";
        // A zero dividend still goes through with padded decimals, unlike a zero factor in a
        // multiplication, which gives a bare 0.
        QTest::newRow("zero dividend")
            << "0"
            << "3" << QStringLiteral("0.") + QString(21, QLatin1Char('0'));
        QTest::newRow("fractional dividend") << "0.05"
                                             << "3"
                                             << "0.0166666666666666666666";
        // Both sides are scaled by the same power of ten, so this is 75 / 25.
        QTest::newRow("fractions aligned") << "7.5"
                                           << "2.5"
                                           << "3.0000000000000000000";
        // The next digit would be 8, so rounding would end this in 143 instead of 142.
        QTest::newRow("integer part") << "100"
                                      << "7"
                                      << "14.2857142857142857142";
        // 999 * 999 is 998001, so each integer step yields 9, the largest digit a long division
        // step may give.
        QTest::newRow("every quotient digit 9") << "998001"
                                                << "999"
                                                << "999.0000000000000000000";
        QTest::newRow("long divisor") << "1"
                                      << "98765432123456789"
                                      << "0.000000000000000010124999997468750115";
        // Aligned on three decimals this is 123456789123 / 9, which is 13717421013 with 6 left
        // over, hence the row of sixes.
        QTest::newRow("fractional divisor") << "123456789.123"
                                            << "0.009"
                                            << "13717421013.6666666666666666666";
        // A zero divisor is answered with 0 instead of an error; an empty divisor and -0 are
        // treated alike.
        QTest::newRow("zero divisor") << "3"
                                      << "0"
                                      << "0";
        QTest::newRow("empty divisor") << "3"
                                       << ""
                                       << "0";
        QTest::newRow("minus zero divisor") << "3"
                                            << "-0"
                                            << "0";
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "";
        QTest::newRow("128 characters refused") << longOperand(128) << "3"
                                                << "0";
        QTest::newRow("letter refused") << "1"
                                        << "3a"
                                        << "0";
    }

    void div()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        QCOMPARE(decimalDiv(a, b), expected);
    }

    void divisionOfLongAlignedOperandsStaysExact()
    {
        // 3e-40 / 3e126: aligned on 40 decimals the divisor has 167 digits, more than any
        // operand may have; the quotient 1e-166 still comes out digit for digit.
        const QString dividend
            = QStringLiteral("0.") + QString(39, QLatin1Char('0')) + QLatin1Char('3');
        // 127 characters, the longest operand taken. The limit applies to the text as passed in,
        // not to the digits after alignment.
        const QString divisor = QLatin1Char('3') + QString(126, QLatin1Char('0'));
        // The 165 zeros put the 1 at the 166th decimal place, and 20 more zeros follow it.
        QCOMPARE(decimalDiv(dividend, divisor),
                 QStringLiteral("0.") + QString(165, QLatin1Char('0')) + QLatin1Char('1')
                     + QString(20, QLatin1Char('0')));
    }

    void round_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("half up") << "2.5" << 0 << "3";
        QTest::newRow("half away from zero") << "-0.5" << 0 << "-1";
        QTest::newRow("carry into a new digit") << "9.999" << 2 << "10.00";
        // Leading zeros go here, while decimalAdd with an empty second operand keeps them.
        QTest::newRow("leading and trailing zeros") << "012.340" << 2 << "12.34";
        // Rounding reads empty text as zero and pads it, where two empty operands of a
        // multiplication stay empty.
        QTest::newRow("empty") << "" << 2 << "0.00";
        QTest::newRow("negative to zero") << "-0.4" << 0 << "0";
        QTest::newRow("rounded to zero loses the sign") << "-0.04" << 1 << "0.0";
        QTest::newRow("rounded to zero at 2 decimals") << "-0.004" << 2 << "0.00";
        QTest::newRow("signed zero with decimals") << "-0.000" << 2 << "0.00";
        QTest::newRow("plus sign") << "+1.25" << 1 << "1.3";
        // A point with no digits after it is accepted and padded like an integer.
        QTest::newRow("bare point") << "5." << 2 << "5.00";
        // A binary double holds 1.255 slightly too low and may round to 1.25; working on the
        // digits gives the true half up.
        QTest::newRow("comma") << "1,255" << 2 << "1.26";
        QTest::newRow("below one up") << "0.5" << 0 << "1";
        // Rounding in steps would go from 0.449 to 0.45 and then 0.5. The first cut digit is 4, so
        // the result stays 0.4.
        QTest::newRow("only the first cut digit counts") << "0.449" << 1 << "0.4";
        QTest::newRow("minus zero") << "-0" << 0 << "0";
        // Rounding accepts operands far longer than the arithmetic does.
        QTest::newRow("no 128 limit") << longOperand(200) << 0 << longOperand(200);
        QTest::newRow("negative decimals as 0") << "2.5" << -1 << "3";
        // Here the length of the result is what counts: one digit with 300 decimals is refused,
        // and the refusal is a bare 0 without padding.
        QTest::newRow("too long a result") << "1" << 300 << "0";
        QTest::newRow("largest number of decimals")
            << "1" << std::numeric_limits<int>::max() << "0";
        // The 200 digits plus these decimals exceed the int range by 100, so a length check that
        // simply adds them as int would overflow.
        QTest::newRow("long integer and huge decimals")
            << longOperand(200) << std::numeric_limits<int>::max() - 100 << "0";
        QTest::newRow("exponent refused") << "5e-05" << 2 << "0";
    }

    void round()
    {
        QFETCH(QString, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(decimalRound(value, decimals), expected);
    }

    void compare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("expected");
        QTest::newRow("trailing zero") << "1.0"
                                       << "="
                                       << "1" << true;
        QTest::newRow("leading zeros") << "007"
                                       << "="
                                       << "7" << true;
        QTest::newRow("empty is zero") << ""
                                       << "="
                                       << "0" << true;
        // Compared as plain text, "10" would come before "9.99"; the length of the integer part
        // has to count first.
        QTest::newRow("longer integer") << "10"
                                        << ">"
                                        << "9.99" << true;
        // The fractions are compared at equal length, 10 against 09, and the minus signs reverse
        // the order.
        QTest::newRow("negative fractions") << "-0.1"
                                            << "<"
                                            << "-0.09" << true;
        // A signed zero equals a plain one, so the sign may only count once a value is known not
        // to be zero. The next rows check this from both sides.
        QTest::newRow("minus zero equals zero") << "-0"
                                                << "="
                                                << "0" << true;
        QTest::newRow("minus zero not below zero") << "-0"
                                                   << "<"
                                                   << "0" << false;
        QTest::newRow("zero not below minus zero") << "0"
                                                   << ">"
                                                   << "-0.00" << false;
        QTest::newRow("plus zero equals zero") << "+0"
                                               << "="
                                               << "0" << true;
        QTest::newRow("minus zero above a negative") << "-0"
                                                     << ">"
                                                     << "-0.5" << true;
        QTest::newRow("letters are no number") << "abc"
                                               << ">"
                                               << "999" << false;
        // Text that is no number makes even != false, unlike NaN in floating point. A false answer
        // therefore does not prove that the opposite relation holds.
        QTest::newRow("letters equal nothing") << "abc"
                                               << "!="
                                               << "999" << false;
        // The operator must match exactly: == and an = followed by a blank are unknown and give
        // false, even for equal numbers.
        QTest::newRow("doubled equals") << "1"
                                        << "=="
                                        << "1" << false;
        QTest::newRow("operator with a blank") << "1"
                                               << "= "
                                               << "1" << false;
        QTest::newRow("less or equal") << "2"
                                       << "<="
                                       << "2" << true;
        QTest::newRow("greater or equal") << "2"
                                          << ">="
                                          << "3" << false;
        QTest::newRow("not equal") << "-1"
                                   << "!="
                                   << "1" << true;
        QTest::newRow("comma and blanks") << "1 000,5"
                                          << "="
                                          << "1000.50" << true;
        QTest::newRow("negative above negative") << "-2"
                                                 << ">"
                                                 << "-3" << true;
        QTest::newRow("positive above negative") << "3"
                                                 << "<"
                                                 << "-5" << false;
    }

    void compare()
    {
        QFETCH(QString, a);
        QFETCH(QString, op);
        QFETCH(QString, b);
        QFETCH(bool, expected);
        QCOMPARE(decimalCompare(a, op, b), expected);
    }

    void smallOperations()
    {
        QVERIFY(!decimalIsNonZero(QString()));
        QVERIFY(!decimalIsNonZero(QStringLiteral("0.00")));
        // Blank text counts as zero, just like empty text.
        QVERIFY(!decimalIsNonZero(QStringLiteral(" ")));
        QVERIFY(!decimalIsNonZero(QStringLiteral("-0")));
        QVERIFY(!decimalIsNonZero(QStringLiteral("-0.00")));
        QVERIFY(!decimalIsNonZero(QStringLiteral("+0")));
        QVERIFY(decimalIsNonZero(QStringLiteral("-0.001")));
        QVERIFY(decimalIsNonZero(QStringLiteral("0.01")));
        // A label is no zero.
        QVERIFY(decimalIsNonZero(QStringLiteral("Итого")));

        QCOMPARE(decimalAbs(QStringLiteral("-5")), QStringLiteral("5"));
        QCOMPARE(decimalAbs(QStringLiteral("5")), QStringLiteral("5"));
        // Only a minus in the very first place is removed; a blank before it leaves the text
        // untouched.
        QCOMPARE(decimalAbs(QStringLiteral(" -5")), QStringLiteral(" -5"));

        QCOMPARE(decimalMagnitude(QStringLiteral("-0.5")), QStringLiteral("0.5"));
        // Zero loses its leading 0 here, so "0" becomes empty and "0.00" becomes ".00", while 0.5
        // above keeps it. Blanks around the number are removed too.
        QCOMPARE(decimalMagnitude(QStringLiteral("0")), QString());
        QCOMPARE(decimalMagnitude(QStringLiteral("0.00")), QStringLiteral(".00"));
        QCOMPARE(decimalMagnitude(QStringLiteral("5")), QStringLiteral("5"));
        QCOMPARE(decimalMagnitude(QStringLiteral(" -2 ")), QStringLiteral("2"));

        // The second operand has no influence here: the first comes back normalised. A sum would
        // be 1235.5, a difference 1233.5, and a product at 0 decimals 1235.
        QCOMPARE(decimalOperation(9, QStringLiteral("1 234,5"), QStringLiteral("1"), 0),
                 QStringLiteral("1234.5"));
    }

    // Each row gives the parts and the starting difference, then the decimals, sum and remaining
    // difference expected for a target of 100.
    void selectRounding_data()
    {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("difference");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("differenceOut");
        const QStringList thirds { "33.333", "33.333", "33.334" };
        // At 2 decimals three times 33.33 is 99.99 and misses 100; at 3 the sum is exact. An exact
        // hit leaves the difference empty, not "0".
        QTest::newRow("exact at 3") << thirds << "1" << 3 << "100.000"
                                    << "";
        // With a starting difference of 0 no sum can come closer, not even the exact one at 3
        // decimals, so the result is empty.
        QTest::newRow("no difference allowed") << thirds << "0" << 2 << ""
                                               << "0";
        QTest::newRow("exact at 4")
            << QStringList { "33.3333", "33.3333", "33.3334" } << "1" << 4 << "100.0000"
            << "";
        // The sum misses 100 by exactly the starting difference of 1. The difference stays as it
        // was and the decimals stand at the lower bound, yet the sum is still returned.
        QTest::newRow("nothing comes closer")
            << QStringList { "50.5", "50.5" } << "1" << 2 << "101.0"
            << "1";
        // At 4 decimals the sum is 99.9999, so the upper bound of 5 must be tried as well.
        QTest::newRow("exact only at the largest number of decimals")
            << QStringList { "33.33333", "33.33333", "33.33334" } << "1" << 5 << "100.00000"
            << "";
        // Every number of decimals from 2 to 5 gives 99.9. It beats the starting difference of 1,
        // and the first one to reach it is kept.
        QTest::newRow("closest kept")
            << QStringList { "33.3", "33.3", "33.3" } << "1" << 2 << "99.9"
            << "0.1";
    }

    void selectRounding()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, difference);
        QFETCH(int, decimals);
        QFETCH(QString, result);
        QFETCH(QString, differenceOut);
        // The start value lies outside the range 2 to 5, so an output that was never written fails
        // the check below.
        int decimalsOut = -1;
        // The call also writes decimalsOut and replaces the difference passed in, so both can be
        // checked only after it. QFETCH made a local copy, which leaves the table row unchanged.
        // The :: reaches the free function behind this slot's name.
        QCOMPARE(::selectRounding(&decimalsOut, 2, 5, difference, QStringLiteral("100"), parts),
                 result);
        QCOMPARE(decimalsOut, decimals);
        QCOMPARE(difference, differenceOut);
    }
};

QTEST_GUILESS_MAIN(TestDecimalText)
#include "tst_decimaltext.moc"
