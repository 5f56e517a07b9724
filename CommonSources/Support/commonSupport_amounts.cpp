#include "commonSupport.h"

namespace spaceCommonSupport {

QStringList unitWords;
QStringList unitWordsFeminine;
QStringList teenWords;
QStringList tenWords;
QStringList hundredWords;
QStringList kopeckEndings;
QStringList roubleEndings;
QStringList thousandEndings;
QStringList millionEndings;

namespace {

// The ending of 10 to 19 and of a group "00" stands at index 9.
const int manyIndex = 9;

bool allDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

int digitAt(const QString &digits, int position)
{
    return digits.at(position).unicode() - '0';
}

// The last two digits, padded on the left with "0", taken off the number.
QString takeLastTwo(QString &digits)
{
    const QString pair = digits.right(2).rightJustified(2, QLatin1Char('0'));
    digits.chop(2);
    return pair;
}

void prependHundreds(QString &digits, QString &result)
{
    if (digits.isEmpty())
        return;
    if (!digits.endsWith(QLatin1Char('0')))
        result.prepend(hundredWords.value(digitAt(digits, digits.size() - 1)));
    digits.chop(1);
}

// One group of two digits with the stem of its counted word. A group "00" names the word only
// when the hundreds digit above it is set, except for the roubles, which are always named.
void prependGroup(QString &digits, QString &result, const QString &stem, const QStringList &units,
                  const QStringList &endings, bool namedWhenZero)
{
    const QString pair = takeLastTwo(digits);
    const int tens = digitAt(pair, 0);
    const int ones = digitAt(pair, 1);
    if (tens == 0 && ones == 0) {
        if (namedWhenZero || (!digits.isEmpty() && !digits.endsWith(QLatin1Char('0'))))
            result.prepend(stem + endings.value(manyIndex));
    } else if (tens == 1) {
        result.prepend(teenWords.value(ones) + stem + endings.value(manyIndex));
    } else if (tens == 0) {
        result.prepend(units.value(ones) + stem + endings.value(ones));
    } else {
        const QString unit = ones == 0 ? QString() : units.value(ones);
        result.prepend(tenWords.value(tens) + unit + stem + endings.value(ones));
    }
}

QString kopeckText(const QString &kopecks)
{
    const QString digits = kopecks.leftJustified(2, QLatin1Char('0'));
    const int index = digits.startsWith(QLatin1Char('1')) ? manyIndex : digitAt(digits, 1);
    return QStringLiteral("%1 %2").arg(digits, QStringLiteral("копе")) + kopeckEndings.value(index);
}

// A counted word above the roubles, each a thousand times the one before.
struct Scale
{
    QString stem;
    const QStringList &units;
    const QStringList &endings;
};

} // namespace

void initNumberWords()
{
    unitWords = QStringList { "ноль ", "один ",  "два ",  "три ",    "четыре ",
                              "пять ", "шесть ", "семь ", "восемь ", "девять " };
    unitWordsFeminine = QStringList { "",      "одна ",  "две ",  "три ",    "четыре ",
                                      "пять ", "шесть ", "семь ", "восемь ", "девять " };
    teenWords = QStringList { "десять ",       "одиннадцать ", "двенадцать ",  "тринадцать ",
                              "четырнадцать ", "пятнадцать ",  "шестнадцать ", "семнадцать ",
                              "восемнадцать ", "девятнадцать " };
    tenWords
        = QStringList { "",           "десять ",     "двадцать ",  "тридцать ",    "сорок ",
                        "пятьдесят ", "шестьдесят ", "семьдесят ", "восемьдесят ", "девяносто " };
    hundredWords = QStringList { "",         "сто ",      "двести ",  "триста ",    "четыреста ",
                                 "пятьсот ", "шестьсот ", "семьсот ", "восемьсот ", "девятьсот " };
    kopeckEndings
        = QStringList { "ек", "йка ", "йки ", "йки ", "йки ", "ек ", "ек ", "ек ", "ек ", "ек " };
    roubleEndings
        = QStringList { "ей ", "ь ", "я ", "я ", "я ", "ей ", "ей ", "ей ", "ей ", "ей " };
    thousandEndings = QStringList { " ", "а ", "и ", "и ", "и ", " ", " ", " ", " ", " " };
    millionEndings
        = QStringList { "ов ", " ", "а ", "а ", "а ", "ов ", "ов ", "ов ", "ов ", "ов " };
}

QString amountInWords(const QString &amount)
{
    if (amount.isEmpty())
        return QString();

    QString text = amount;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const QStringList parts
        = text.replace(QLatin1Char(','), QLatin1Char('.')).split(QLatin1Char('.'));
    QString digits = parts.value(0);
    digits.remove(QLatin1Char(' '));
    const QString kopecks = parts.size() >= 2 ? parts.value(1) : QStringLiteral("00");
    // The words are looked up by digit: anything else is no amount, and neither is a text
    // without a digit.
    if (!allDigits(digits) || !allDigits(kopecks) || (digits + parts.value(1)).isEmpty())
        return QString();

    QString result;
    if (kopecks != QLatin1String("00"))
        result = kopeckText(kopecks);

    prependGroup(digits, result, QStringLiteral("рубл"), unitWords, roubleEndings, true);
    prependHundreds(digits, result);
    const Scale scales[] = { { QStringLiteral("тысяч"), unitWordsFeminine, thousandEndings },
                             { QStringLiteral("миллион"), unitWords, millionEndings },
                             { QStringLiteral("миллиард"), unitWords, millionEndings } };
    for (const Scale &scale : scales) {
        if (digits.isEmpty())
            break;
        prependGroup(digits, result, scale.stem, scale.units, scale.endings, false);
        prependHundreds(digits, result);
    }
    // Beyond the milliards there are no words: the amount would be written short.
    if (digits.count(QLatin1Char('0')) != digits.size())
        return QString();

    if (negative)
        result.prepend(QStringLiteral("минус "));
    return result.at(0).toUpper() + result.mid(1);
}

} // namespace spaceCommonSupport
