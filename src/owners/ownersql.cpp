/*
 * Builds the SQL expressions and shown texts for persons, premises, dates and shares that the
 * owners' panels put into their statements and tables. The functions keep no state: some return
 * SQL text around an alias or column, the others work on values already read. personText and
 * personName are a pair, the first adding the birth date and the second taking it off.
 */
#include "ownersql.h"

#include "QGUIExtender.h"
#include "decimaltext.h"

#include <QDate>
#include <QStringList>

namespace OwnerSql {

// Compared by =, the NULL matches no row, so a code that is no whole number finds nothing and the
// statement stays well formed.
QString key(const QString &code)
{
    return isIntegerKey(code) ? code : QStringLiteral("NULL");
}

QString quotedKey(const QString &code)
{
    return quotedOrNull(isIntegerKey(code) ? code : QString());
}

// Both commas stay when a code is missing, which keeps the positions apart: house 12 with flat 3
// gives "12,3,", with room 3 and no flat "12,,3".
QString premisesText(const QString &alias)
{
    return QStringLiteral("cast(%1.house_code AS text) || ',' || case when %1.flat_code IS NULL "
                          "then '' else cast(%1.flat_code AS text) end || ',' || case when "
                          "%1.room_code IS NULL then '' else cast(%1.room_code AS text) end")
        .arg(alias);
}

QString padded(const QString &expression)
{
    return sqlPadLeft(expression, 50, ' ');
}

QString paddedColumn(const QString &column)
{
    return padded(QStringLiteral("case when %1 IS NULL then '' else %1 end").arg(column));
}

QString personText(const QString &alias)
{
    return QStringLiteral("case when %1.person_name IS NULL then 'NIL' else %1.person_name end "
                          "|| %2")
        .arg(alias, birthDateSuffix(alias));
}

// In SQL || with a NULL gives NULL, so without the case a person with no birth date would lose the
// name in personText too.
QString birthDateSuffix(const QString &alias)
{
    // The birth date is shown as every date of the program, not as it is stored.
    return QStringLiteral("case when %1.birth_date IS NULL then '' else ' (' || %2 || ')' end")
        .arg(alias, sqlDateText(alias + QStringLiteral(".birth_date")));
}

QString personName(const QString &shownText, const QString &birthDate)
{
    if (birthDate.isEmpty())
        return shownText;
    const QString suffix = QStringLiteral(" (%1)").arg(birthDate);
    // "Name (A) (01.02.1980)" with that date becomes "Name (A)"; a text without the suffix comes
    // back unchanged.
    return shownText.endsWith(suffix) ? shownText.chopped(suffix.size()) : shownText;
}

QString ownerDistinction(const QString &birthDate, const QString &premises)
{
    QStringList parts;
    if (!birthDate.isEmpty())
        parts << birthDate;
    if (!premises.isEmpty())
        parts << QStringLiteral("кв. ") + premises;
    return parts.join(QStringLiteral(", "));
}

QString ownerDistinctionSql(const QString &personAlias, const QString &accountAlias)
{
    return QStringLiteral(
               "case when %1.birth_date IS NULL then '' else %3 || case when %2.flat IS NULL "
               "AND %2.room IS NULL then '' else ', ' end end || case when %2.flat IS NULL then "
               "'' else 'кв. ' || %2.flat end || case when %2.room IS NULL then '' else "
               "case when %2.flat IS NULL then '' else ', ' end || 'комн. ' || %2.room end")
        .arg(personAlias, accountAlias, sqlDateText(personAlias + QStringLiteral(".birth_date")));
}

QString shownDate(const QString &text)
{
    // The stored form is read by hand: the format parser would cost a register fill more than
    // all its other texts.
    const auto digitsAt = [&text](int from, int count) {
        for (int index = from; index < from + count; ++index) {
            if (text.at(index) < QLatin1Char('0') || text.at(index) > QLatin1Char('9'))
                return false;
        }
        return true;
    };
    // The length is tested first, as at() needs an index inside the text. "2019-01-28" becomes
    // "28.01.2019", while "2019-02-30" has the shape but is no date and comes back as it is.
    if (text.size() == 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-')
        && digitsAt(0, 4) && digitsAt(5, 2) && digitsAt(8, 2)) {
        if (!QDate(text.leftRef(4).toInt(), text.midRef(5, 2).toInt(), text.midRef(8, 2).toInt())
                 .isValid())
            return text;
        return text.mid(8, 2) + QLatin1Char('.') + text.mid(5, 2) + QLatin1Char('.') + text.left(4);
    }
    const QDate iso = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return iso.isValid() ? iso.toString(QStringLiteral("dd.MM.yyyy")) : text;
}

DecimalText shareArea(const QString &numerator, const QString &denominator, const QString &area)
{
    if (!decimalCompare(denominator, QStringLiteral(">"), QStringLiteral("0")))
        return QStringLiteral("0");
    // Multiplying first keeps thirds exact: 1/3 of 60.3 is 60.3 / 3 = 20.1, where 1 / 3 taken
    // first would already be cut off.
    return decimalDiv(decimalMul(numerator, area, 8), denominator);
}

QString commaDecimal(QString text)
{
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace OwnerSql
