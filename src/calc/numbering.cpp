/*
 * Finds the next free number for a document within a year, month or day, and supplies the calendar
 * and input helpers that go with dated documents. The number comes from one maximum query whose
 * date filter is built separately. The default date for a period relies on the month length worked
 * out here. Database failures are reported to the user and yield empty text, so callers must be
 * ready for an empty result.
 */
#include "numbering.h"

#include "QGUIExtender.h"
#include "decimaltext.h"
#include "globals.h"

#include <QRegExp>

namespace {

// Any period other than "year" or "month" falls through to an exact match on the day, written as
// dd.MM.yyyy text.
QString dateCondition(const QString &dateColumn, const QString &period, const QDate &date)
{
    const QString inYear
        = QStringLiteral(" %1 = '%2'")
              .arg(sqlDatePart(dateColumn, QStringLiteral("year")), QString::number(date.year()));
    if (period == QLatin1String("year"))
        return inYear;
    if (period == QLatin1String("month"))
        return inYear
            + QStringLiteral(" AND %1 = '%2'")
                  .arg(sqlDatePart(dateColumn, QStringLiteral("month")),
                       date.toString(QStringLiteral("MM")));
    return QStringLiteral("%1 = '%2'").arg(dateColumn, date.toString(QStringLiteral("dd.MM.yyyy")));
}

QString twoDigits(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace

// The condition goes into the WHERE clause unchanged after the date filter, so it must be empty or
// begin with its own AND. A failed query returns an empty string, not a first number.
QString nextDocumentNumber(const QString &table, const QString &numberColumn,
                           const QString &dateColumn, const QString &period, const QDate &date,
                           const QString &condition)
{
    QSqlQuery query(liveDatabase());
    if (!query.exec(QStringLiteral("SELECT max(%1) FROM %4%2 WHERE %3 %5")
                        .arg(numberColumn, table, dateCondition(dateColumn, period, date),
                             schemaPrefix, condition))) {
        errorMessage(nullptr, query);
        return QString();
    }
    const QString maximum = query.next() ? variantText(query.value(0)) : QString();
    const int dash = maximum.indexOf(QLatin1Char('-'));
    // With a maximum of "12-A" the part before the dash becomes 13 and the result is "13-A".
    if (dash < 0)
        return decimalAdd(maximum, QStringLiteral("1"));
    // A suffix after the dash stays with the number.
    return decimalAdd(maximum.left(dash), QStringLiteral("1")) + maximum.mid(dash);
}

// The current month gives today, a past month its last day, and a later month its first: on
// 15.03.2024, February 2024 gives 29.02.2024 and April 2024 gives 01.04.2024. A month outside 1 to
// 12 gives an invalid date.
QDate periodDefaultDate(const QString &year, const QString &month)
{
    const QDate today = QDate::currentDate();
    const int y = year.toInt();
    const int m = month.toInt();
    if (y == today.year() && m == today.month())
        return today;
    const QString format = QStringLiteral("dd.MM.yyyy");
    if (y < today.year() || (y == today.year() && m < today.month()))
        return QDate::fromString(
            QStringLiteral("%1.%2.%3").arg(daysInMonth(m, y)).arg(twoDigits(m)).arg(y), format);
    return QDate::fromString(QStringLiteral("01.%1.%2").arg(twoDigits(m)).arg(y), format);
}

int daysInMonth(int month, int year)
{
    static const int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month < 1 || month > 12)
        return 0;
    // Century years are leap only when divisible by 400: 2000 has 29 days in February, 1900 has
    // 28.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

int firstWorkingDay(int month, int year)
{
    int day = 1;
    if (month < 1 || month > 12)
        return day;
    // Only weekends are skipped, not public holidays; a month starting on Saturday gives 3.
    while (QDate(year, month, day).dayOfWeek() >= Qt::Saturday)
        ++day;
    return day;
}

void readWorkingPeriod(QString *year, QString *month)
{
    if (!year || !month)
        return;
    // Cleared before the query, so a failure or an empty table leaves both texts empty and not
    // stale.
    year->clear();
    month->clear();
    QSqlQuery query(liveDatabase());
    if (!query.exec(
            QStringLiteral("SELECT Current_Year, Current_Month FROM %1Period").arg(schemaPrefix))) {
        errorMessage(nullptr, query);
        return;
    }
    if (query.next()) {
        *year = variantText(query.value(0));
        *month = variantText(query.value(1));
    }
}

// Changes the caller's text in place as well as returning it: "1275" is cut to "12" and becomes
// "12:", while "25" is cut to "2".
QString timeInputMask(QString &text)
{
    QRegExp time(QStringLiteral("^[0-1]{1,1}[0-9]{1,1}:[0-5]{1,1}[0-9]{1,1}$|"
                                "^[2]{1,1}[0-3]{1,1}:[0-5]{1,1}[0-9]{1,1}$"));
    // A failed exact match still tells how far the text could be completed.
    time.exactMatch(text);
    const int length = time.matchedLength();
    if (length < 0)
        text.clear();
    else
        text.truncate(length);
    if (text.size() == 2)
        text += QLatin1Char(':');
    return text;
}

QString emptyText()
{
    return QString();
}
