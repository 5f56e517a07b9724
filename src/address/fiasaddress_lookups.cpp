/*
 * Fills an address from the FIAS database, starting from an object code, a house code, ready parts
 * or a KLADR code. The starting object is found first, then the walk goes up ParentGUID and
 * assignLevel stores the code and name of each level it meets. House numbers are matched only
 * after that, because findHouse searches under the lowest object code, and updateHouseData comes
 * last, because the postal code and OKTMO depend on whether a house code was found. Each method
 * has its own query object, so a nested lookup does not disturb the caller's current row.
 */
#include "fiasaddress.h"

#include "QGUIExtender.h"
#include "fiasstatements.h"

#include <QSet>

namespace {

// The walks read these columns by position: 0 is the object, 1 its level and 2 its parent.
// ActStatus = 1 limits the answer to the current version.
const char objectStep[] = "SELECT AOGUID, AOLevel, ParentGUID FROM AddrOb WHERE AOGUID = ? AND "
                          "ActStatus = 1";

// A walk up the parents of an address object. A damaged classifier may link its parents in a
// circle: the walk ends at an object met before, and after more steps than the classifier has
// levels; the address then stays without the levels above.
class ParentWalk
{
public:
    // Asks and records in one call, so it may be called only once for each step; a second call
    // with the same code answers false.
    bool enters(const QString &code)
    {
        if (m_seen.size() >= maxDepth || m_seen.contains(code))
            return false;
        m_seen.insert(code);
        return true;
    }

private:
    // Sixteen objects are let in and the seventeenth ends the walk.
    static constexpr int maxDepth = 16;
    QSet<QString> m_seen;
};

// The house, building or structure condition of the house search; an empty number matches
// only a row without one.
QString numberCondition(const char *column, const QStringList &variants, QVariantList *values)
{
    if (variants.isEmpty())
        return QStringLiteral("AND %1 IS NULL ").arg(QLatin1String(column));
    for (const QString &variant : variants)
        values->append(variant);
    return QStringLiteral("AND %1 IN (%2) ")
        .arg(QLatin1String(column), placeholders(variants.size()));
}

} // namespace

QString FiasAddress::objectName(const QString &code) const
{
    if (code.isEmpty())
        return QString();
    QSqlQuery query(liveDatabase(fiasDatabase));
    // The CASE is needed because joining a NULL ShortName with || would make the whole name NULL.
    if (!execFias(query,
                  QStringLiteral("SELECT OffName || CASE WHEN ShortName IS NULL THEN '' ELSE ' ' "
                                 "|| ShortName END FROM AddrOb WHERE AOGUID = ? AND ActStatus = 1"),
                  { code })
        || !query.next())
        return QString();
    return query.value(0).toString();
}

// There is no ActStatus condition, so a code that survives only in outdated versions still counts
// as existing, although objectName finds no name for it.
bool FiasAddress::objectExists(const QString &code)
{
    QSqlQuery query(liveDatabase(fiasDatabase));
    bool exists = true;
    if (execFias(query, QStringLiteral("SELECT DISTINCT AOGUID FROM AddrOb WHERE AOGUID = ?"),
                 { code }))
        exists = query.next();
    errorMessage(nullptr, query);
    return exists;
}

// Levels above 6 share the street fields, so when a walk passes several of them the last one met,
// the highest in the hierarchy, stays.
void FiasAddress::assignLevel(const QString &code, int aoLevel)
{
    QString *levelCode = nullptr;
    QString *levelName = nullptr;
    if (aoLevel > 6) {
        levelCode = &streetCode;
        levelName = &streetName;
    } else if (aoLevel == 6) {
        levelCode = &townCode;
        levelName = &townName;
    } else if (aoLevel == 4) {
        levelCode = &cityCode;
        levelName = &cityName;
    } else if (aoLevel == 3) {
        levelCode = &areaCode;
        levelName = &areaName;
    } else if (aoLevel == 1) {
        levelCode = &regionCode;
        levelName = &regionName;
    } else {
        return;
    }
    *levelCode = code;
    *levelName = objectName(code);
}

// The code must not refer to a text of this same object, because clear empties those before the
// code is used.
void FiasAddress::setFromObject(const QString &code)
{
    clear();
    QSqlQuery query(liveDatabase(fiasDatabase));
    ParentWalk walk;
    bool found = execFias(query, QLatin1String(objectStep), { code }) && query.next();
    // The walk ends when a parent has no current row, as above a region, or when ParentWalk
    // refuses the object; levels set up to then are kept.
    while (found && walk.enters(query.value(0).toString())) {
        // Taken out before the query is prepared again for the parent, which discards the current
        // row.
        const QString parent = query.value(2).toString();
        assignLevel(query.value(0).toString(), query.value(1).toInt());
        found = execFias(query, QLatin1String(objectStep), { parent }) && query.next();
    }
    errorMessage(nullptr, query);
}

// The parameters hide the members of the same name, hence this-> throughout the assignments. With
// namesKnown the five names already in the object are left as they are and must match the codes;
// otherwise each is looked up, and an empty code gives an empty name.
void FiasAddress::setParts(const QString &regionCode, const QString &areaCode,
                           const QString &cityCode, const QString &townCode,
                           const QString &streetCode, const QString &houseCode,
                           const QString &house, const QString &building, const QString &structure,
                           const QString &flat, const QString &room, bool namesKnown)
{
    this->regionCode = regionCode;
    this->areaCode = areaCode;
    this->cityCode = cityCode;
    this->townCode = townCode;
    this->streetCode = streetCode;
    if (!namesKnown) {
        regionName = objectName(regionCode);
        areaName = objectName(areaCode);
        cityName = objectName(cityCode);
        townName = objectName(townCode);
        streetName = objectName(streetCode);
    }
    this->houseCode = houseCode;
    this->house = house;
    this->building = building;
    this->structure = structure;
    this->flat = flat;
    this->room = room;
    // Must follow the assignments, since it reads the house code, the numbers and the object codes
    // just stored.
    updateHouseData();
}

void FiasAddress::updateHouseData()
{
    houseText = house;
    if (!house.isEmpty())
        houseText += QLatin1Char(' ');
    if (!building.isEmpty())
        houseText += QStringLiteral("корп. %1 ").arg(building);
    if (!structure.isEmpty())
        houseText += QStringLiteral("стр. %1 ").arg(structure);
    // Each part ends in a blank, so exactly one is surplus: house 12 with building 1 gives "12
    // корп. 1". With no parts the text is empty and chop leaves it so.
    houseText.chop(1);
    // Emptied before the query so that a failed lookup, or one without a row, cannot leave the
    // values of the previous address.
    postalCode.clear();
    oktmo.clear();

    QSqlQuery query(liveDatabase(fiasDatabase));
    bool executed;
    // A known house is asked for its own data and there is no fallback to the street when its row
    // has expired. Without a house code the lowest address object answers.
    if (!houseCode.isEmpty()) {
        executed = execFias(query,
                            QStringLiteral("SELECT PostalCode, OKTMO FROM House WHERE HouseGUID = "
                                           "? AND EndDate >= ?"),
                            { houseCode, fiasToday() });
    } else {
        const QString code = lowestObjectCode();
        if (code.isEmpty())
            return;
        executed = execFias(
            query,
            QStringLiteral(
                "SELECT PostalCode, OKTMO FROM AddrOb WHERE AOGUID = ? AND ActStatus = 1"),
            { code });
    }
    if (executed && query.next()) {
        postalCode = query.value(0).toString();
        oktmo = query.value(1).toString();
    }
    errorMessage(nullptr, query);
}

void FiasAddress::setFromHouse(const QString &houseCode, const QString &flat, const QString &room)
{
    clear();
    QSqlQuery query(liveDatabase(fiasDatabase));
    if (!execFias(query,
                  QStringLiteral("SELECT AOGUID, HouseNum, BuildNum, StrucNum FROM House WHERE "
                                 "HouseGUID = ? AND EndDate >= ?"),
                  { houseCode, fiasToday() })) {
        errorMessage(nullptr, query);
        return;
    }
    // setFromObject clears the whole address, so the house code, numbers and premises can only be
    // stored after it. If no valid house row exists the address stays empty, flat and room
    // included.
    if (query.next()) {
        setFromObject(query.value(0).toString());
        this->houseCode = houseCode;
        this->flat = flat;
        this->room = room;
        house = query.value(1).toString();
        building = query.value(2).toString();
        structure = query.value(3).toString();
    }
    updateHouseData();
    errorMessage(nullptr, query);
}

// Looks for a house that is valid today and matches all three numbers. On success the numbers take
// the spelling of the register; otherwise nothing changes, so a caller that tests houseCode
// afterwards must start with it empty.
void FiasAddress::findHouse()
{
    const QString code = lowestObjectCode();
    if (code.isEmpty())
        return;
    // The values follow the question marks: object, house spellings, date, building spellings,
    // structure spellings. House 12-а with building 1 and no structure binds 1 + 4 + 1 + 1 = 7
    // values, and StrucNum must be NULL.
    QVariantList values { code };
    const QStringList houses = houseNumberVariants(house);
    QString statement = QStringLiteral("SELECT HouseGUID, HouseNum, BuildNum, StrucNum, CASE WHEN "
                                       "EstStatus = 2 THEN 0 ELSE CASE WHEN EstStatus = 3 THEN 1 "
                                       "ELSE 2 END END FROM House WHERE AOGUID = ? AND HouseNum "
                                       "IN (%1) AND EndDate >= ? ")
                            .arg(placeholders(houses.size()));
    for (const QString &variant : houses)
        values.append(variant);
    values.append(fiasToday());
    statement += numberCondition(
        "BuildNum", building.isEmpty() ? QStringList() : houseNumberVariants(building), &values);
    statement += numberCondition(
        "StrucNum", structure.isEmpty() ? QStringList() : houseNumberVariants(structure), &values);
    // Column 5 is the rank computed from EstStatus: 2 comes first, then 3, then the rest. Only the
    // first row is used, so the rank decides between several matches.
    statement += QLatin1String("ORDER BY 5");

    QSqlQuery query(liveDatabase(fiasDatabase));
    if (execFias(query, statement, values) && query.next()) {
        houseCode = query.value(0).toString();
        house = query.value(1).toString();
        building = query.value(2).toString();
        structure = query.value(3).toString();
    }
    errorMessage(nullptr, query);
}

void FiasAddress::setFromKladrCode(const QString &kladrCode, const QString &house,
                                   const QString &building, const QString &flat,
                                   const QString &room)
{
    clear();
    this->house = house;
    this->building = building;
    this->flat = flat;
    this->room = room;

    // Codes of 13 and 17 characters lose their last two, and a street part of four zeros is then
    // dropped as well, leaving the settlement. So 50001001000000000 becomes 500010010000000 and
    // then 50001001000.
    QString code = kladrCode;
    if (code.size() == 13 || code.size() == 17)
        code.chop(2);
    if (code.size() == 15 && code.endsWith(QLatin1String("0000")))
        code.chop(4);

    QSqlQuery query(liveDatabase(fiasDatabase));
    // Versions of any status are accepted here, so an old KLADR code still leads to its object;
    // the level is then read from the current version.
    if (!execFias(
            query,
            QStringLiteral("SELECT AOGUID, AOLevel, ParentGUID FROM AddrOb WHERE PlainCode = ?"),
            { code })) {
        errorMessage(nullptr, query);
        return;
    }
    // Only an object's current version names a level.
    ParentWalk walk;
    bool found = query.next();
    while (found && walk.enters(query.value(0).toString())) {
        // Both codes are copied because the same query is used next for the level of the object
        // and loses this row.
        const QString object = query.value(0).toString();
        const QString parent = query.value(2).toString();
        if (execFias(
                query,
                QStringLiteral("SELECT AOLevel FROM AddrOb WHERE AOGUID = ? AND ActStatus = 1"),
                { object })
            && query.next())
            assignLevel(object, query.value(0).toInt());
        found = execFias(query, QLatin1String(objectStep), { parent }) && query.next();
    }

    // The attempts run from the closest reading to the loosest, and each starts only while
    // houseCode is empty. The numbers are tried as given, then without blanks, hyphens and quotes,
    // which turns 12 "а" into 12а.
    findHouse();
    if (houseCode.isEmpty()) {
        this->house.remove(QLatin1Char(' ')).remove(QLatin1Char('-')).remove(QLatin1Char('"'));
        findHouse();
    }
    if (houseCode.isEmpty() && !building.isEmpty()) {
        // The building may be registered as a structure.
        this->building.clear();
        structure = building;
        findHouse();
        if (houseCode.isEmpty()) {
            // The last attempt takes the building as part of the house number: house 12 with
            // building а is searched as 12а without building or structure.
            this->house = house + building;
            structure.clear();
            findHouse();
            if (houseCode.isEmpty()) {
                // Nothing matched, so the numbers return to what the caller passed; the structure
                // was already emptied above.
                this->house = house;
                this->building = building;
            }
        }
    }
    updateHouseData();
    errorMessage(nullptr, query);
}
