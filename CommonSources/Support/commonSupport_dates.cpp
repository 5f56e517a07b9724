/*
 * Turns dates, times and accounting periods into Russian texts and simple differences. Month names
 * come through monthName from the two shared lists, so initMonthNames has to run before the
 * functions that name a month. Input that cannot be read gives an empty text, or 0 from
 * daysBetween, instead of an error. A period number is first split into year and month texts,
 * which monthYearText then words.
 */
#include "commonSupport.h"

#include "decimaltext.h"

namespace spaceCommonSupport {

namespace {

// The name of a month numbered from 1, or an empty text for a month the list does not hold.
QString monthName(const QStringList &names, int month)
{
    return month >= 1 && month <= names.size() ? names.at(month - 1) : QString();
}

} // namespace

int daysBetween(const QDate &from, const QDate &to)
{
    // The result 0 stands for an invalid date as well as for equal dates; a caller that must tell
    // them apart has to check the dates itself.
    if (!from.isValid() || !to.isValid())
        return 0;
    return int(from.daysTo(to));
}

QString hoursBetween(const QTime &from, const QTime &to)
{
    // Seconds are dropped: 08:15:50 to 10:45:10 counts as 645 - 495 = 150 minutes, which are then
    // divided by 60.
    const int fromMinutes = from.hour() * 60 + from.minute();
    const int toMinutes = to.hour() * 60 + to.minute();
    return decimalDiv(decimalSub(QString::number(toMinutes), QString::number(fromMinutes)),
                      QStringLiteral("60"));
}

QString quotedDateText(const QDate &date)
{
    // An invalid date has month 0, for which monthName gives an empty text, so the lookup may come
    // before the validity check.
    const QString month = monthName(monthNamesGenitive, date.month());
    if (!date.isValid() || month.isEmpty())
        return QString();
    return QStringLiteral("\"%1\" %2 %3 г.")
        .arg(date.toString(QStringLiteral("dd")), month, QString::number(date.year()));
}

QString longDateText(const QString &date)
{
    if (date.isEmpty())
        return QString();
    const QStringList parts = date.split(QLatin1Char('.'));
    if (parts.size() < 3)
        return QString();
    // A month that is no number becomes 0 and ends in an empty result. Day and year are copied as
    // written: "05.03.2024" gives "05 Марта 2024 г.".
    const QString month = monthName(monthNamesGenitive, parts.at(1).toInt());
    if (month.isEmpty())
        return QString();
    return QStringLiteral("%1 %2 %3 г.").arg(parts.at(0), month, parts.at(2));
}

QString monthYearText(const QString &year, const QString &month, bool genitive)
{
    if (year.isEmpty() || month.isEmpty())
        return QString();
    const QString name = monthName(genitive ? monthNamesGenitive : monthNames, month.toInt());
    if (name.isEmpty())
        return QString();
    return QStringLiteral("%1 %2 г.").arg(name, year);
}

QString periodRangeText(const QString &yearFrom, const QString &monthFrom, const QString &yearTo,
                        const QString &monthTo)
{
    // A missing end year or month is taken from the start, each on its own: 2024, 3 with only an
    // end month 5 gives "С Марта по Май 2024 г.".
    const QString lastYear = yearTo.isEmpty() ? yearFrom : yearTo;
    const QString lastMonth = monthTo.isEmpty() ? monthFrom : monthTo;
    if (yearFrom.isEmpty() || monthFrom.isEmpty() || lastYear.isEmpty() || lastMonth.isEmpty())
        return QString();

    const QString firstNominative = monthName(monthNames, monthFrom.toInt());
    const QString firstGenitive = monthName(monthNamesGenitive, monthFrom.toInt());
    const QString lastNominative = monthName(monthNames, lastMonth.toInt());
    if (firstNominative.isEmpty() || firstGenitive.isEmpty() || lastNominative.isEmpty())
        return QString();

    if (yearFrom != lastYear)
        return QStringLiteral("С %1 %2 г. по %3 %4 г.")
            .arg(firstGenitive, yearFrom, lastNominative, lastYear);
    if (monthFrom == lastMonth)
        return QStringLiteral("За %1 %2 г.").arg(firstNominative, yearFrom);
    return QStringLiteral("С %1 по %2 %3 г.").arg(firstGenitive, lastNominative, yearFrom);
}

void splitPeriodNumber(int period, QString &year, QString &month)
{
    year.clear();
    month.clear();
    if (period <= 0)
        return;
    // December is a multiple of 12 and would fall into the next year: 2024 * 12 + 12 = 24300 gives
    // remainder 0 and quotient 2025, corrected to month 12 of 2024.
    int monthNumber = period % 12;
    int yearNumber = period / 12;
    if (monthNumber == 0) {
        monthNumber = 12;
        --yearNumber;
    }
    year = QString::number(yearNumber);
    month = QString::number(monthNumber);
}

QString periodNumberText(int period, bool genitive)
{
    QString year;
    QString month;
    // A period of 0 or less leaves both texts empty, which monthYearText answers with an empty
    // text.
    splitPeriodNumber(period, year, month);
    return monthYearText(year, month, genitive);
}

QString daysInclusive(const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty())
        return QString();
    const QString format = QStringLiteral("dd.MM.yyyy");
    const QDate first = QDate::fromString(from, format);
    const QDate last = QDate::fromString(to, format);
    if (!first.isValid() || !last.isValid())
        return QString();
    // Both end days count: 01.03.2024 to 31.03.2024 is 30 + 1 = 31.
    return QString::number(first.daysTo(last) + 1);
}

QString periodKey(const QString &year, const QString &month)
{
    // Pads a one-digit month, so "2024" and "3" give "202403"; neither text is checked to be a
    // number.
    return year + (month.size() == 1 ? QStringLiteral("0") : QString()) + month;
}

} // namespace spaceCommonSupport
