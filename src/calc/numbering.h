#ifndef NUMBERING_H
#define NUMBERING_H

#include <QDate>
#include <QString>

// The next number of a document among the rows of `table` whose date lies in the year
// (period "year"), the year and month ("month") or on the day (any other period) of `date`,
// `condition` ("AND ...") restricting them further. A maximum "7-А" proposes "8-А"; no row
// proposes "1". Empty after a failed statement, which is reported.
QString nextDocumentNumber(const QString &table, const QString &numberColumn,
                           const QString &dateColumn, const QString &period, const QDate &date,
                           const QString &condition);

// A date to propose for a period: today in the current month, the last day of an earlier month,
// the first day of a later one.
QDate periodDefaultDate(const QString &year, const QString &month);
// Gregorian; 0 for a month outside 1..12.
int daysInMonth(int month, int year);
// The first day of the month that is not a Saturday or a Sunday; 1 for an invalid month.
int firstWorkingDay(int month, int year);
// The working period of the housing software from the table Period.
void readWorkingPeriod(QString *year, QString *month);

// Keeps a time field on its way to a 24-hour "hh:mm": the text is cut to the longest
// beginning that can still become one, and ":" follows the two digits of the hour.
QString timeInputMask(QString &text);
QString emptyText();

#endif // NUMBERING_H
