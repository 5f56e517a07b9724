/*
 * Turns an address that is already filled in into display text, sort keys, number spellings and
 * joined codes, and supplies the statement helpers that the database lookups share. The methods
 * work on the names, codes and numbers the object holds; of them only centerFlags asks the
 * database, and toText reaches it through that call unless NoUpperLevels is set. The spellings
 * from houseNumberVariants feed the IN lists that placeholders builds and execFias binds.
 */
#include "fiasaddress.h"

#include "QGUIExtender.h"
#include "fiasstatements.h"

#include <QDate>
#include <QRegularExpression>

bool execFias(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    if (!query.prepare(statement))
        return false;
    // Binding is positional: the first value goes to the first question mark, so a caller must
    // collect its values in the order in which its clauses stand in the statement.
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

// With the year first and zero padding, the order of these texts is also the order of the dates,
// so they can be compared as strings.
QString fiasToday()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// A count of zero gives an empty text, so a caller with no values needs a different condition
// instead of an IN list.
QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QStringLiteral(", "));
}

// A text member added to the class belongs in this list too; setFromObject and the other fillers
// rely on it to drop the previous address before they set the new one.
void FiasAddress::clear()
{
    for (QString *text : { &regionName, &regionCode, &areaName, &areaCode, &cityName, &cityCode,
                           &townName, &townCode, &streetName, &streetCode, &house, &houseCode,
                           &building, &structure, &houseText, &flat, &room, &postalCode, &oktmo })
        *text = QString();
}

// Digits before the first other character are padded on the left and the remainder on the right,
// so that 9 sorts before 12 and 12 before 12а. An empty number gives twenty zeros, and a part
// longer than ten characters is not cut.
QString FiasAddress::houseSortKey(const QString &number)
{
    const int firstOther = number.indexOf(QRegularExpression(QStringLiteral("[^0-9]")));
    if (firstOther < 0)
        return number.rightJustified(10, QLatin1Char('0')) + QString(10, QLatin1Char('0'));
    return QStringLiteral("%1%2").arg(number.left(firstOther).rightJustified(10, QLatin1Char('0')),
                                      number.mid(firstOther).leftJustified(10, QLatin1Char('0')));
}

QString FiasAddress::toText(int flags) const
{
    const QString separator
        = (flags & CompactSeparator) ? QStringLiteral(",") : QStringLiteral(", ");
    const bool keepEmpty = flags & KeepEmpty;
    const bool sortKey = flags & SortKey;
    QString text;
    // Each part brings its separator along behind it, so no part needs to know whether another
    // follows; the last separator is cut off at the end.
    const auto append = [&](const QString &prefix, const QString &value) {
        text += ((flags & NoPrefixes) ? QString() : prefix) + value + separator;
    };
    const auto number = [sortKey](const QString &value) {
        return sortKey ? value.rightJustified(10, QLatin1Char('0')) : value;
    };

    // Region and area are dropped when the settlement is the centre of that unit, as its name then
    // says enough. This test costs a database query for each text, which NoUpperLevels avoids.
    if (!(flags & NoUpperLevels)) {
        const int centre = centerFlags();
        if (!(centre & 1) && !regionName.isEmpty())
            append(QString(), regionName);
        if (!(centre & 2) && !areaName.isEmpty())
            append(QString(), areaName);
        if (!cityName.isEmpty())
            append(QString(), cityName);
    } else if ((flags & KeepCity) && !cityName.isEmpty()) {
        append(QString(), cityName);
    }
    if (!townName.isEmpty())
        append(QString(), townName);
    if (!streetName.isEmpty() || keepEmpty)
        append(QString(), streetName);
    if (!house.isEmpty() || keepEmpty)
        append(QStringLiteral("д. "), sortKey ? houseSortKey(house) : house);
    // In a sort key the letter of the house opens the building key.
    const QString buildingText = sortKey
        ? QString(house).remove(QRegularExpression(QStringLiteral("[0-9]"))) + building
        : building;
    // For house 12а with building 1 the sort key has 0000000012а000000000 for the house and
    // 00000000а1 for the building.
    if (!buildingText.isEmpty() || keepEmpty)
        append(QStringLiteral("корп. "), number(buildingText));
    if (!structure.isEmpty() || keepEmpty)
        append(QStringLiteral("стр. "), number(structure));
    if (!(flags & NoPremises)) {
        if (!flat.isEmpty() || keepEmpty)
            append(QStringLiteral("кв. "), number(flat));
        if (!room.isEmpty())
            append(QStringLiteral("комн. "), number(room));
    }
    text.chop(separator.size());
    return text;
}

// The town decides when there is one, otherwise the city. Without a code, or when the query fails
// or has no row, the result is 0 and toText leaves no name out.
int FiasAddress::centerFlags() const
{
    const QString code = townCode.isEmpty() ? cityCode : townCode;
    if (code.isEmpty())
        return 0;
    QSqlQuery query(liveDatabase(fiasDatabase));
    if (!execFias(
            query,
            QStringLiteral("SELECT CentStatus FROM AddrOb WHERE AOGUID = ? AND ActStatus = 1"),
            { code })
        || !query.next())
        return 0;
    // CentStatus 1 is the centre of its area and 2 of its region; the bits are the other way.
    const int status = query.value(0).toInt();
    // Status 1 becomes 2, which drops the area in toText, and status 2 becomes 1, which drops the
    // region. Status 3 has both bits set and passes through unchanged.
    if (status == 1)
        return 2;
    if (status == 2)
        return 1;
    return status;
}

// A house number that is only typed does not count, because houseCode is still empty then.
bool FiasAddress::hasObjectCode() const
{
    return !regionCode.isEmpty() || !areaCode.isEmpty() || !cityCode.isEmpty()
        || !townCode.isEmpty() || !streetCode.isEmpty() || !houseCode.isEmpty();
}

// Searches from the street upwards and leaves houseCode out, since the result is used as an AOGUID
// of AddrOb.
QString FiasAddress::lowestObjectCode() const
{
    for (const QString *code : { &streetCode, &townCode, &cityCode, &areaCode, &regionCode }) {
        if (!code->isEmpty())
            return *code;
    }
    return QString();
}

// The position in the array is the bit number, so reordering it changes the meaning of masks. Mask
// 0x0C0 picks house and building. A chosen part that is empty still adds its separator, which
// keeps the later parts in their places.
QString FiasAddress::joinParts(int mask, const QString &separator) const
{
    const QString *parts[]
        = { &regionCode, &areaCode, &cityCode,  &townCode, &streetCode, &houseCode,
            &house,      &building, &structure, &flat,     &room };
    QString text;
    for (int bit = 0; bit < 11; ++bit) {
        if (mask & (1 << bit))
            text += QStringLiteral("%1%2").arg(*parts[bit], separator);
    }
    text.chop(separator.size());
    return text;
}

// House 5, building А and structure 2 give 5А2, 52А, 5-А-2 and 5-2-А, each in upper and lower
// case. Empty parts add no hyphen, and equal spellings are not removed, so the list has eight
// entries.
QStringList FiasAddress::houseVariants() const
{
    const auto hyphened = [](const QString &part) {
        return part.isEmpty() ? part : QStringLiteral("-%1").arg(part);
    };
    const QString plainBs = house + building + structure;
    const QString plainSb = house + structure + building;
    const QString hyphenBs = house + hyphened(building) + hyphened(structure);
    const QString hyphenSb = house + hyphened(structure) + hyphened(building);
    return { plainBs.toUpper(),  plainSb.toUpper(),  plainBs.toLower(),  plainSb.toLower(),
             hyphenBs.toUpper(), hyphenSb.toUpper(), hyphenBs.toLower(), hyphenSb.toLower() };
}

// A number without a Cyrillic letter or blank, such as 12/3 or 12-3, comes back alone and
// unchanged. Otherwise the hyphens go first, and the text is split at the first letter or blank,
// so both the joined and the hyphened form can be built from any input form.
QStringList FiasAddress::houseNumberVariants(const QString &number) const
{
    const QRegularExpression letterOrBlank(QStringLiteral("[А-Яа-я\\s]"));
    if (!number.contains(letterOrBlank))
        return { number };
    const QString joined = QString(number).remove(QLatin1Char('-'));
    const int split = joined.indexOf(letterOrBlank);
    const QString left = joined.left(split);
    const QString rest = joined.mid(split);
    return { QStringLiteral("%1%2").arg(left, rest).toUpper(),
             QStringLiteral("%1%2").arg(left, rest).toLower(),
             QStringLiteral("%1-%2").arg(left, rest).toUpper(),
             QStringLiteral("%1-%2").arg(left, rest).toLower() };
}

// Uses the same AOLevel mapping as assignLevel, so the two must change together. AOLevel 5, for
// one, belongs to no level.
bool FiasAddress::levelMatches(int level, int aoLevel)
{
    switch (level) {
    case RegionLevel:
        return aoLevel == 1;
    case AreaLevel:
        return aoLevel == 3;
    case CityLevel:
        return aoLevel == 4;
    case TownLevel:
        return aoLevel == 6;
    case StreetLevel:
        return aoLevel > 6;
    default:
        return false;
    }
}
