/*
 * Helpers for number texts, file names, month names, base64 and the log. Numbers stay decimal
 * texts throughout: areaText() and sameArea() round them first, and formatNumber() only edits
 * characters. The file helpers fall back to the program's folder when no directory is given.
 * openLogFile() sets the path that writeLog() uses when it is called without a file name, so it
 * has to run before such calls.
 */
#include "commonutilities.h"

#include "decimaltext.h"
#include "legacycodec.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextCodec>

QString logFilePath;
const QByteArray base64Alphabet
    = QByteArrayLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");

namespace {

int decimalSeparator(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char(',') || text.at(i) == QLatin1Char('.'))
            return i;
    }
    return -1;
}

// Two calls within one second draw the same numbers, as the callers expect.
QRandomGenerator generatorOfThisSecond()
{
    return QRandomGenerator(quint32(QDateTime::currentSecsSinceEpoch()));
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace

// An empty value stays empty instead of turning into 0. Rounding has to come first, because
// formatNumber() cuts surplus decimals off.
QString areaText(const QString &value)
{
    if (value.isEmpty())
        return QString();
    QString text = formatNumber(decimalRound(value, areaDecimals), 0, areaDecimals, false);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

// Both sides are rounded first, so areas that differ only beyond areaDecimals count as equal.
bool sameArea(const QString &a, const QString &b)
{
    return decimalCompare(decimalRound(a, areaDecimals), QStringLiteral("="),
                          decimalRound(b, areaDecimals));
}

QString formatNumber(const QString &value, int minDecimals, int maxDecimals, bool groupThousands)
{
    if (value.isEmpty())
        return QString();
    const QChar zero = QLatin1Char('0');
    QString text = value;
    const int separator = decimalSeparator(text);
    if (separator >= 0) {
        const int decimals = text.size() - separator - 1;
        if (decimals > minDecimals) {
            // Cut to maxDecimals, then zeros are dropped down to minDecimals, and a separator left
            // bare goes too: with 0 and 2, "12.500" becomes "12.50", then "12.5", and "12.00"
            // becomes "12".
            text.truncate(separator + 1 + qMax(0, maxDecimals));
            while (text.size() - separator - 1 > minDecimals && text.endsWith(zero))
                text.chop(1);
            if (text.size() == separator + 1)
                text.chop(1);
        } else {
            text.append(QString(minDecimals - decimals, zero));
        }
    } else if (minDecimals > 0) {
        text += QLatin1Char('.') + QString(minDecimals, zero);
    }

    if (groupThousands) {
        const int end = decimalSeparator(text);
        // Works leftwards from the separator, so an insertion does not move the positions still to
        // come: "1234567.5" becomes "1 234 567.5". The break keeps a space from following the
        // minus sign in "-123 456".
        for (int i = (end >= 0 ? end : text.size()) - 3; i > 0; i -= 3) {
            if (i == 1 && text.at(0) == QLatin1Char('-'))
                break;
            text.insert(i, QLatin1Char(' '));
        }
    }
    return text;
}

void removeFiles(const QString &dir, const QStringList &nameFilters)
{
    const QDir folder(dir.isEmpty() ? programFolder() : dir);
    // An empty filter list excludes nothing, so it selects all the files listed in the folder.
    const QStringList names = folder.entryList(nameFilters, QDir::Files, QDir::Unsorted);
    for (const QString &name : names)
        QFile::remove(folder.filePath(name));
}

QString uniqueFileName(const QString &dir, const QString &prefix, const QString &extension)
{
    const QString folder = dir.isEmpty() ? programFolder() : dir;
    QRandomGenerator generator = generatorOfThisSecond();
    QString name;
    // The generator advances while the name is taken. No file is created here, so a second call
    // within the same second returns the same name until the caller has created the file.
    do {
        name = QStringLiteral("%1/%2%3.%4")
                   .arg(folder, prefix, QString::number(generator.generate()), extension);
    } while (QFileInfo::exists(name));
    return name;
}

QString monthName(int month, bool genitive)
{
    static const char *const nominative[]
        = { "январь", "февраль", "март",     "апрель",  "май",    "июнь",
            "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь" };
    static const char *const genitiveForms[]
        = { "января", "февраля", "марта",    "апреля",  "мая",    "июня",
            "июля",   "августа", "сентября", "октября", "ноября", "декабря" };
    if (month < 1 || month > 12)
        return QString();
    return QString::fromUtf8(genitive ? genitiveForms[month - 1] : nominative[month - 1]);
}

QString monthNameOf(const QString &month, bool genitive)
{
    // Text that is not a number converts to 0 and so gives an empty name; "06" works like 6.
    return monthName(month.toInt(), genitive);
}

QString randomName(const QString &prefix)
{
    return prefix + QString::number(generatorOfThisSecond().generate());
}

QByteArray base64Encode(const char *bytes, int length)
{
    QByteArray text;
    if (!bytes || length <= 0)
        return text;
    text.reserve((length + 2) / 3 * 4);
    for (int i = 0; i < length; i += 3) {
        const int count = qMin(3, length - i);
        quint32 group = 0;
        // Missing bytes count as zero. The uchar cast keeps a byte above 127 from spreading its
        // sign bits over the group.
        for (int k = 0; k < 3; ++k)
            group = group << 8 | (k < count ? uchar(bytes[i + k]) : 0u);
        // count bytes fill count + 1 characters, and "=" pads the rest: one byte gives two
        // characters and "==".
        for (int k = 0; k < 4; ++k)
            text += k <= count ? base64Alphabet.at(int(group >> (18 - 6 * k)) & 0x3f) : '=';
    }
    return text;
}

QByteArray base64Decode(const QByteArray &text)
{
    QByteArray bytes;
    quint32 group = 0;
    int count = 0;
    for (const char c : text) {
        const int value = base64Alphabet.indexOf(c);
        // Decoding ends at the first character outside the alphabet, be it the "=" padding or a
        // line break; what was read up to there is kept.
        if (value < 0)
            break;
        group = group << 6 | quint32(value);
        if (++count == 4) {
            bytes += char(group >> 16);
            bytes += char(group >> 8);
            bytes += char(group);
            group = 0;
            count = 0;
        }
    }
    // A last group of two or three characters is shifted up to full width and yields one or two
    // bytes: "TWE=" gives "Ma". A single leftover character holds only six bits and is dropped.
    if (count >= 2) {
        group <<= 6 * (4 - count);
        bytes += char(group >> 16);
        if (count == 3)
            bytes += char(group >> 8);
    }
    return bytes;
}

void openLogFile(const QString &name)
{
    // The program folder joined the Linux way; a backslash would become part of the name.
    logFilePath = QDir(programFolder()).filePath(name);
    // Opening with Truncate creates the log or empties the one from before; writeLog() then
    // appends, reopening the file for each line.
    QFile file(logFilePath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.close();
}

void writeLog(const QString &fileName, const QString &line)
{
    QFile file(fileName.isEmpty() ? logFilePath : fileName);
    // A line that cannot be written is dropped silently, so logging never stops the caller.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(legacy8BitCodec()->fromUnicode(line + QLatin1Char('\n')));
}
