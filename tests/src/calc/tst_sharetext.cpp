/*
 * Checks exact arithmetic on shares of ownership written as text, such as "1 1/2", and the
 * unbounded unsigned integers beneath it. The integer slots come first, since parsing, reducing,
 * adding and comparing shares rest on them. Division is checked by multiplying back, both on
 * chosen operands and on a repeatable pseudo-random sequence. The share slots then go from text to
 * parts, from parts to lowest terms, and on to sums and comparisons of whole texts. No state is
 * kept between the slots.
 */
#include "sharetext.h"

#include <QtTest>

namespace {

// Writes the parts as {sign, whole, numerator, denominator}, so that one QCOMPARE covers all four
// and a failure prints them. The sign is 1 for a negative share: "- 1/2" gives {1, 0, 1, 2}. The
// parts are shown as they are, without reducing them.
QString partsText(const ShareParts &parts)
{
    return QStringLiteral("{%1, %2, %3, %4}")
        .arg(parts.negative ? 1 : 0)
        .arg(parts.whole.toString(), parts.numerator.toString(), parts.denominator.toString());
}

} // namespace

class TestShareText : public QObject
{
    Q_OBJECT

private slots:
    void bigUnsigned()
    {
        const QString digits = QStringLiteral("123456789012345678901234567890123456789");
        const BigUnsigned big = BigUnsigned::fromDigits(digits);
        QCOMPARE(big.toString(), digits);
        // The zeros inside a number must survive printing; a conversion that drops leading zeros
        // of an inner group of digits would shorten this one.
        QCOMPARE(BigUnsigned::fromDigits(QStringLiteral("1000000000000000000000")).toString(),
                 QStringLiteral("1000000000000000000000"));
        // One character that is no digit makes the whole text zero; the digits before it are not
        // kept as 12.
        QCOMPARE(BigUnsigned::fromDigits(QStringLiteral("12a")).toString(), QStringLiteral("0"));

        const BigUnsigned factor(quint64(18446744073709551557u)); // the largest 64-bit prime
        const BigUnsigned product = big * factor;
        BigUnsigned quotient;
        BigUnsigned remainder;
        // Five is below the factor, so dividing big * factor + 5 by the factor must give back big
        // with exactly 5 left over.
        BigUnsigned::divide(product + BigUnsigned(5), factor, &quotient, &remainder);
        QCOMPARE(quotient.toString(), digits);
        QCOMPARE(remainder.toString(), QStringLiteral("5"));
        // Equal operands must leave a proper zero, printed as "0" and not as an empty text.
        QCOMPARE((product - product).toString(), QStringLiteral("0"));
        QVERIFY(big < product);
        // The common divisor of big * factor and 7 * factor is the factor times that of big and 7.
        // Big leaves 1 on division by 7, so the factor alone remains.
        QCOMPARE(greatestCommonDivisor(product, factor * BigUnsigned(7)).toString(),
                 factor.toString());
    }

    void divisionAgreesWithMultiplication_data()
    {
        QTest::addColumn<QString>("dividend");
        QTest::addColumn<QString>("divisor");
        const QString allOnes64 = QStringLiteral("18446744073709551615");
        // The words are of 32 bits. This divisor is 2^32 - 5 and fills one of them, while the next
        // row's 2^64 - 59 needs two.
        QTest::newRow("one word divisor") << "123456789012345678901234567890"
                                          << "4294967291";
        QTest::newRow("two word divisor") << "123456789012345678901234567890"
                                          << "18446744073709551557";
        // Divisors whose top word is small need the normalising shift; all-ones words
        // drive the trial digit to its corrections.
        QTest::newRow("small top word") << "340282366920938463463374607431768211455"
                                        << "4294967297";
        QTest::newRow("all ones") << "340282366920938463463374607431768211455" << allOnes64;
        // Words {0, 0, 2^31, 2^31 - 1} by {1, 0, 2^31} and {3, 0, 2^31} by {1, 0, 2^29}: the
        // trial digit overshoots and the divisor must be added back.
        QTest::newRow("add back") << "170141183420855150474555134919112130560"
                                  << "39614081257132168796771975169";
        QTest::newRow("add back, shifted") << "39614081257132168796771975171"
                                           << "9903520314283042199192993793";
        // Words {0, 2^31 - 1, 2^31 + 1} by {2^32 - 1, 2^31 + 1}: after one correction the
        // trial remainder is exactly one word's base and the trial digit is already right.
        QTest::newRow("remainder reaches the base") << "39614081284802284903041335296"
                                                    << "9223372045444710399";
        QTest::newRow("remainder reaches the base, shifted") << "19807040642401142451520667648"
                                                             << "4611686022722355199";
        // Equal numbers must give 1 with nothing left, and the smaller dividend of the next row 0
        // with the dividend itself, 5, as the remainder.
        QTest::newRow("equal") << allOnes64 << allOnes64;
        QTest::newRow("dividend smaller") << "5" << allOnes64;
    }

    // The rows carry no expected results: a quotient and remainder with quotient * d + remainder =
    // n and remainder < d are the only correct pair. The check therefore leans on multiplication
    // and addition, which bigUnsigned() covers. A new row needs a divisor other than zero.
    void divisionAgreesWithMultiplication()
    {
        QFETCH(QString, dividend);
        QFETCH(QString, divisor);
        const BigUnsigned n = BigUnsigned::fromDigits(dividend);
        const BigUnsigned d = BigUnsigned::fromDigits(divisor);
        BigUnsigned quotient;
        BigUnsigned remainder;
        BigUnsigned::divide(n, d, &quotient, &remainder);
        // Without this check a quotient of 0 with the whole dividend as remainder would pass the
        // multiplication below.
        QVERIFY(remainder < d);
        QCOMPARE((quotient * d + remainder).toString(), n.toString());
    }

    void divisionOfPseudoRandomNumbers()
    {
        // Words drawn from a fixed sequence, many of them near the word's ends, so that the
        // rare corrections of the trial quotient digit are met.
        quint64 state = 88172645463325252u;
        // An xorshift step on 64 bits. The state is captured by reference, so the sequence goes on
        // from call to call, and its fixed start makes a failing round come back on the next run.
        // The start must not be zero, since zero would yield zeros for ever.
        const auto next = [&state] {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            return state;
        };
        // Builds a number from its top word down, multiplying by 2^32 before adding the next word.
        // About a quarter of the words are all ones and a quarter zero; the others take the upper
        // half of the draw. With two words, all ones and then zero, the result is
        // 0xffffffff00000000. Leading zero words make a shorter number, and the result can be
        // zero.
        const auto number = [&next](int words) {
            BigUnsigned value;
            for (int i = 0; i < words; ++i) {
                const quint64 r = next();
                const quint32 word = r % 4 == 0 ? 0xffffffffu : r % 4 == 1 ? 0u : quint32(r >> 32);
                value = value * BigUnsigned(quint64(1) << 32) + BigUnsigned(word);
            }
            return value;
        };
        for (int round = 0; round < 400; ++round) {
            const BigUnsigned n = number(1 + int(next() % 12));
            // The one added keeps the divisor from being zero. It can also carry: a single word of
            // all ones becomes 2^32, which takes two words.
            const BigUnsigned d = number(1 + int(next() % 6)) + BigUnsigned(1);
            BigUnsigned quotient;
            BigUnsigned remainder;
            BigUnsigned::divide(n, d, &quotient, &remainder);
            QVERIFY(remainder < d);
            QCOMPARE((quotient * d + remainder).toString(), n.toString());
        }
    }

    // The expected parts read {sign, whole, numerator, denominator} as partsText() writes them.
    // What the text leaves out is filled in as whole 0, numerator 0 and denominator 1, so that a
    // plain "5" is still a valid fraction.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("parts");
        QTest::newRow("fraction") << "1/2"
                                  << "{0, 0, 1, 2}";
        QTest::newRow("whole and fraction") << "1 1/2"
                                            << "{0, 1, 1, 2}";
        QTest::newRow("minus and blank") << "- 1/2"
                                         << "{1, 0, 1, 2}";
        QTest::newRow("minus") << "-1/2"
                               << "{1, 0, 1, 2}";
        QTest::newRow("blank before the minus") << " -1/2"
                                                << "{1, 0, 1, 2}";
        QTest::newRow("whole number") << "5"
                                      << "{0, 5, 0, 1}";
        QTest::newRow("empty") << ""
                               << "{0, 0, 0, 1}";
        QTest::newRow("zero") << "0"
                              << "{0, 0, 0, 1}";
        QTest::newRow("decimal zero") << "0.0"
                                      << "{0, 0, 0, 1}";
        QTest::newRow("three runs") << "2 3 4"
                                    << "{0, 2, 3, 4}";
        // The blank closes the first run of digits as the whole part, so 2 becomes the numerator
        // and the denominator keeps its 1: the text reads as 1 and 2/1, not as one half.
        QTest::newRow("blank before the slash") << "1 /2"
                                                << "{0, 1, 2, 1}";
        // Parsing keeps a zero denominator as written. Adding and comparing treat such a share as
        // zero, as their own rows show.
        QTest::newRow("zero denominator") << "1/0"
                                          << "{0, 0, 1, 0}";
        // A minus makes the share negative when it stands before the first digit. After a digit it
        // merely separates, so this is 3 and 1/2, positive.
        QTest::newRow("inner minus separates") << "3-1/2"
                                               << "{0, 3, 1, 2}";
        QTest::newRow("beyond 64 bits") << "1/123456789012345678901234"
                                        << "{0, 0, 1, 123456789012345678901234}";
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, parts);
        QCOMPARE(partsText(parseShare(text)), parts);
    }

    void normalise()
    {
        // 6/4 is 1 and 2/4, so the whole part grows from 1 to 2 and the rest reduces to 1/2. The
        // sign passes through unchanged.
        QCOMPARE(partsText(normaliseShare(false, 1, 6, 4)), QStringLiteral("{0, 2, 1, 2}"));
        QCOMPARE(partsText(normaliseShare(true, 0, 4, 2)), QStringLiteral("{1, 2, 0, 1}"));
        // A numerator of zero leaves its denominator 7 alone, and in the next line a zero
        // denominator leaves all parts as they came.
        QCOMPARE(partsText(normaliseShare(true, 3, 0, 7)), QStringLiteral("{1, 3, 0, 7}"));
        QCOMPARE(partsText(normaliseShare(false, 3, 5, 0)), QStringLiteral("{0, 3, 5, 0}"));

        // The factors are what each numerator must be multiplied by: 12 / 4 = 3 for the first and
        // 12 / 6 = 2 for the second. A zero denominator makes the multiple zero.
        const CommonMultiple common = commonDenominator(4, 6);
        QCOMPARE(common.multiple.toString(), QStringLiteral("12"));
        QCOMPARE(common.factor1.toString(), QStringLiteral("3"));
        QCOMPARE(common.factor2.toString(), QStringLiteral("2"));
        QVERIFY(commonDenominator(0, 6).multiple.isZero());
        // Two different primes share no divisor, so their least common multiple is the full
        // product, beyond 32 bits.
        QCOMPARE(commonDenominator(999983, 999979).multiple.toString(),
                 QStringLiteral("999962000357"));
    }

    void add_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("sum");
        QTest::newRow("same denominator") << "1/5"
                                          << "2/5"
                                          << "3/5";
        QTest::newRow("whole part split off") << "3/5"
                                              << "4/5"
                                              << "1 2/5";
        QTest::newRow("reduced") << "1/4"
                                 << "1/2"
                                 << "3/4";
        QTest::newRow("common denominator") << "1/2"
                                            << "1/3"
                                            << "5/6";
        QTest::newRow("thirds make one") << "1/3"
                                         << "2/3"
                                         << "1";
        // A sum of zero is written as an empty text, which parses as zero again and so can be an
        // operand of the next sum.
        QTest::newRow("zero sum is empty") << "1/2"
                                           << "- 1/2"
                                           << "";
        // The minus covers whole part and fraction together: 3/2 - 5/4 = 1/4. Applied to the whole
        // part alone it would give 3/4.
        QTest::newRow("negative whole") << "1 1/2"
                                        << "- 1 1/4"
                                        << "1/4";
        QTest::newRow("borrowed whole") << "1 1/3"
                                        << "- 2/3"
                                        << "2/3";
        // The result has a blank after the minus whichever way the operand was written.
        QTest::newRow("negative sum") << "1/4"
                                      << "-1/2"
                                      << "- 1/4";
        QTest::newRow("empty operand") << ""
                                       << "2/4"
                                       << "1/2";
        QTest::newRow("register start") << "0/1"
                                        << "2/3"
                                        << "2/3";
        QTest::newRow("six-digit primes") << "1/999983"
                                          << "1/999979"
                                          << "1999962/999962000357";
        QTest::newRow("zero denominator is a zero share") << "1/0"
                                                          << "1/2"
                                                          << "1/2";
        // A zero denominator voids the whole share, its whole part included: "1 1/0" adds nothing,
        // not 1.
        QTest::newRow("both zero denominators") << "1 1/0"
                                                << "3/0"
                                                << "";
    }

    // Each pair is added in both orders, so a row has to be written once and still catches an
    // operand treated differently on the left and on the right.
    void add()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, sum);
        QCOMPARE(addShares(a, b), sum);
        QCOMPARE(addShares(b, a), sum);
    }

    // Six different primes near a million share no divisor, so the denominator grows to 36 digits.
    // Taking the same fractions away again must end at exactly zero, which any rounding on the way
    // would prevent.
    void sumsStayExactBeyond64Bits()
    {
        const QStringList primes { "999983", "999979", "999961", "999959", "999953", "999931" };
        QString sum;
        for (const QString &prime : primes)
            sum = addShares(sum, QStringLiteral("1/") + prime);
        QCOMPARE(sum,
                 QStringLiteral("5998830087704845458268090110966/"
                                "999766021925948495133867112817243849"));
        for (const QString &prime : primes)
            sum = addShares(sum, QStringLiteral("-1/") + prime);
        QCOMPARE(sum, QString());
    }

    void compare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("expected");
        QTest::newRow("equal unreduced") << "3/5"
                                         << "="
                                         << "6/10" << true;
        QTest::newRow("not equal") << "3/5"
                                   << "="
                                   << "1/2" << false;
        QTest::newRow("below one") << "1/2"
                                   << "<"
                                   << "1" << true;
        QTest::newRow("whole above") << "2"
                                     << ">"
                                     << "1 1/2" << true;
        QTest::newRow("whole not below") << "2"
                                         << "<"
                                         << "1 1/2" << false;
        QTest::newRow("improper equal, not above") << "1 1/3"
                                                   << ">"
                                                   << "4/3" << false;
        QTest::newRow("improper equal") << "1 1/3"
                                        << "="
                                        << "4/3" << true;
        QTest::newRow("negatives reversed") << "- 1/2"
                                            << "<"
                                            << "- 1/3" << true;
        // The operators that can hold are "=", "<" and ">". Any other text given here answers
        // false, even where the relation is true, as 1/3 is below 1/2.
        QTest::newRow("less or equal never holds") << "1/3"
                                                   << "<="
                                                   << "1/2" << false;
        QTest::newRow("not equal never holds") << "1/3"
                                               << "!="
                                               << "1/2" << false;
        // This is 1/999983 + 1/999979, about two millionths, with a denominator too long for 32
        // bits.
        QTest::newRow("sum of a premises is one") << "1999962/999962000357"
                                                  << "<"
                                                  << "1" << true;
        QTest::newRow("zero denominator equals zero") << "1/0"
                                                      << "="
                                                      << "" << true;
        QTest::newRow("zero denominator below a share") << "1/0"
                                                        << "<"
                                                        << "1/2" << true;
        // A sign on zero carries no weight, so "-0" is neither below zero nor unequal to it.
        QTest::newRow("minus zero equals zero") << "-0"
                                                << "="
                                                << "0" << true;
    }

    void compare()
    {
        QFETCH(QString, a);
        QFETCH(QString, op);
        QFETCH(QString, b);
        QFETCH(bool, expected);
        QCOMPARE(compareShares(a, op, b), expected);
    }
};

QTEST_GUILESS_MAIN(TestShareText)
#include "tst_sharetext.moc"
