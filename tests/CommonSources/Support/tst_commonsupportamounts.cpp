/*
 * Checks the spelling of rouble amounts in Russian words and the word lists that initNumberWords()
 * fills. Qt Test runs initTestCase() first and then calls amountInWords() once for each row of its
 * _data() table. A row holds the amount as text and the exact result, blanks included; an empty
 * result stands for input that is refused. The last test fills the lists again and checks that
 * they have not grown.
 */
#include "commonSupport.h"

#include <QtTest>

using namespace spaceCommonSupport;

class TestCommonSupportAmounts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initNumberWords(); }

    void amountInWords_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expected");
        // Roubles and their three forms.
        QTest::newRow("0") << "0"
                           << "Рублей ";
        // Zero roubles get no numeral, so the noun stands alone, and the written zero kopecks add
        // nothing.
        QTest::newRow("0.00") << "0.00"
                              << "Рублей ";
        QTest::newRow("1") << "1"
                           << "Один рубль ";
        QTest::newRow("2") << "2"
                           << "Два рубля ";
        QTest::newRow("5") << "5"
                           << "Пять рублей ";
        // Ends in 1 like 21 below, yet takes "рублей": the teens have to be told apart before the
        // last digit chooses the form.
        QTest::newRow("11") << "11"
                            << "Одиннадцать рублей ";
        QTest::newRow("20") << "20"
                            << "Двадцать рублей ";
        QTest::newRow("21") << "21"
                            << "Двадцать один рубль ";
        QTest::newRow("100") << "100"
                             << "Сто рублей ";
        QTest::newRow("999") << "999"
                             << "Девятьсот девяносто девять рублей ";
        // Thousands are feminine.
        QTest::newRow("1000") << "1000"
                              << "Одна тысяча рублей ";
        QTest::newRow("2000") << "2000"
                              << "Две тысячи рублей ";
        QTest::newRow("5000") << "5000"
                              << "Пять тысяч рублей ";
        // The teens rule holds inside the thousands group too: 11 gives "тысяч", while 21 gives
        // "тысяча".
        QTest::newRow("11000") << "11000"
                               << "Одиннадцать тысяч рублей ";
        QTest::newRow("21000") << "21000"
                               << "Двадцать одна тысяча рублей ";
        QTest::newRow("40000") << "40000"
                               << "Сорок тысяч рублей ";
        QTest::newRow("100000") << "100000"
                                << "Сто тысяч рублей ";
        // Blanks may separate groups and a comma may stand for the decimal point.
        QTest::newRow("1 234,56") << "1 234,56"
                                  << "Одна тысяча двести тридцать четыре рубля 56 копеек ";
        // Millions and milliards are masculine.
        QTest::newRow("1000000") << "1000000"
                                 << "Один миллион рублей ";
        QTest::newRow("2000000") << "2000000"
                                 << "Два миллиона рублей ";
        QTest::newRow("20000000") << "20000000"
                                  << "Двадцать миллионов рублей ";
        QTest::newRow("300000000") << "300000000"
                                   << "Триста миллионов рублей ";
        // Groups are read as 1, 100 and 001: the noun for thousands follows 100, and the rouble
        // form follows the final 1.
        QTest::newRow("1100001") << "1100001"
                                 << "Один миллион сто тысяч один рубль ";
        QTest::newRow("2000000000") << "2000000000"
                                    << "Два миллиарда рублей ";
        // Gender changes from group to group: 5, 001, 002, 003 gives masculine "один миллион" but
        // feminine "две тысячи".
        QTest::newRow("5001002003") << "5001002003"
                                    << "Пять миллиардов один миллион две тысячи три рубля ";
        // Twelve digits of roubles, four full groups of three, are the most that is spelled out.
        QTest::newRow("largest amount") << "999999999999.99"
                                        << "Девятьсот девяносто девять миллиардов девятьсот "
                                           "девяносто девять миллионов девятьсот девяносто "
                                           "девять тысяч девятьсот девяносто девять рублей 99 "
                                           "копеек ";
        // The limit concerns the value, not the length of the text: leading zeros do not count
        // towards the twelve digits.
        QTest::newRow("leading zeros beyond twelve digits") << "00000000000005"
                                                            << "Пять рублей ";
        QTest::newRow("a trillion refused") << "1000000000000"
                                            << "";
        // Differs from the row above in its last digit, so the refusal is seen with a non-zero
        // rouble group as well.
        QTest::newRow("thirteen digits refused") << "1000000000001"
                                                 << "";
        // Kopecks stay in digits.
        QTest::newRow("0.50") << "0.50"
                              << "Рублей 50 копеек";
        // A single digit after the point means tenths: .5 is 50 kopecks, not 5. Where the kopecks
        // end in 0, as here, the expected text has no trailing blank.
        QTest::newRow("12.5") << "12.5"
                              << "Двенадцать рублей 50 копеек";
        // A point with nothing after it counts as 00 kopecks, which are then written out.
        QTest::newRow("12.") << "12."
                             << "Двенадцать рублей 00 копеек";
        QTest::newRow("12.345") << "12.345"
                                << "Двенадцать рублей 345 копейки ";
        // The leading zero is kept in the figure, while the noun agrees with 1.
        QTest::newRow("21.01") << "21.01"
                               << "Двадцать один рубль 01 копейка ";
        QTest::newRow("2.02") << "2.02"
                              << "Два рубля 02 копейки ";
        // Eleven is an exception for kopecks as well: "копеек", not "копейка".
        QTest::newRow("11.11") << "11.11"
                               << "Одиннадцать рублей 11 копеек ";
        QTest::newRow("3.07.9") << "3.07.9"
                                << "Три рубля 07 копеек ";
        // The capital letter moves to "Минус", and the numeral after it is in lower case.
        QTest::newRow("-5") << "-5"
                            << "Минус пять рублей ";
        QTest::newRow("empty") << ""
                               << "";
        // Not an amount.
        QTest::newRow("letter") << "12a"
                                << "";
        // The part after the point is checked too, and one bad character refuses the whole amount,
        // roubles included.
        QTest::newRow("letter in kopecks") << "12.5x"
                                           << "";
        QTest::newRow("second sign") << "--5"
                                     << "";
        QTest::newRow("plus") << "+5"
                              << "";
        QTest::newRow("only a minus") << "-"
                                      << "";
        // Unlike "12." above, a separator without any digit is no amount.
        QTest::newRow("only a point") << "."
                                      << "";
        QTest::newRow("only a comma") << ","
                                      << "";
        QTest::newRow("minus and point") << "-."
                                         << "";
    }

    void amountInWords()
    {
        QFETCH(QString, amount);
        QFETCH(QString, expected);
        // Qualified because this slot has the same name and would hide the function.
        QCOMPARE(spaceCommonSupport::amountInWords(amount), expected);
    }

    // Filling again must replace the entries: appending would leave 20 or more. Together with
    // initTestCase() the lists have been filled at least three times here.
    void wordListsHoldTenEntriesAfterEveryFill()
    {
        initNumberWords();
        initNumberWords();
        for (const QStringList *list :
             { &unitWords, &unitWordsFeminine, &teenWords, &tenWords, &hundredWords, &kopeckEndings,
               &roubleEndings, &thousandEndings, &millionEndings })
            QCOMPARE(list->size(), 10);
        QCOMPARE(unitWordsFeminine.at(2), QStringLiteral("две "));
        // This ending has no trailing blank, in line with the rows above that expect "50 копеек"
        // and "00 копеек" without one.
        QCOMPARE(kopeckEndings.at(0), QStringLiteral("ек"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCommonSupportAmounts)
#include "tst_commonsupportamounts.moc"
