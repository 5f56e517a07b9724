#ifndef COMMONUTILITIES_H
#define COMMONUTILITIES_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// The log file that openLogFile prepared; writeLog falls back on it.
extern QString logFilePath;
// The standard base64 alphabet (RFC 4648).
extern const QByteArray base64Alphabet;

// The display text of a number text: its fraction cut (not rounded) to maxDecimals digits,
// trailing zeros dropped down to minDecimals, padded up to minDecimals, and with
// groupThousands a space between every three integer digits. Keeps the value's "," or ".".
QString formatNumber(const QString &value, int minDecimals, int maxDecimals, bool groupThousands);
// The decimals areas are kept with: sums of areas and votes are compared and shown at them.
constexpr int areaDecimals = 2;
// An area, a number of votes or a sum of them as the user reads it: rounded half up to the
// area's decimals, without trailing zeros, with a decimal comma ("100", "198,5"); empty for
// an empty text.
QString areaText(const QString &value);
// Whether two areas or sums of votes agree at the area's decimals: the noise of a floating sum
// never parts them.
bool sameArea(const QString &a, const QString &b);

// Deletes the plain files of dir matching any filter; an empty dir is the program's folder,
// a relative one is taken from the working directory.
void removeFiles(const QString &dir, const QStringList &nameFilters);
// "dir/prefix<random number>.extension" naming no existing file; the file is not created.
QString uniqueFileName(const QString &dir, const QString &prefix, const QString &extension);

// The Russian name of month 1 to 12 in lower case, empty for any other number.
QString monthName(int month, bool genitive = false);
QString monthNameOf(const QString &month, bool genitive = false);
QString randomName(const QString &prefix);

QByteArray base64Encode(const char *bytes, int length);
// Decodes up to the first "=" or the first character outside the alphabet.
QByteArray base64Decode(const QByteArray &text);

// Points logFilePath at name in the program's folder and empties that file.
void openLogFile(const QString &name);
// Appends line to fileName (or to logFilePath when fileName is empty) in the Windows-1251
// code page; a file that does not open is passed over.
void writeLog(const QString &fileName, const QString &line);

#endif // COMMONUTILITIES_H
