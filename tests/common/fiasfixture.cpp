/*
 * Generates the INSERT statements for a small address tree and its houses as one script. Two
 * lambdas in sql() format a row each, and their results are joined with parents ahead of whatever
 * lies under them. The code constants serve as row keys and as parent links alike, so tests can
 * refer to a row by the same constant.
 */
#include "fiasfixture.h"

namespace FiasFixture {

// These constants are visible to other files only because the included header declares them
// extern; a const at namespace scope is otherwise local to its file.
const char regionCode[] = "00000000-0000-0000-0000-000000000001";
const char areaCode[] = "00000000-0000-0000-0000-000000000003";
const char cityCode[] = "00000000-0000-0000-0000-000000000004";
const char townCode[] = "00000000-0000-0000-0000-000000000006";
const char gardenStreetCode[] = "00000000-0000-0000-0000-000000000071";
const char peaceStreetCode[] = "00000000-0000-0000-0000-000000000072";
const char centralStreetCode[] = "00000000-0000-0000-0000-000000000073";
const char oldStreetCode[] = "00000000-0000-0000-0000-000000000074";
const char house5Code[] = "00000000-0000-0000-0000-000000000105";
const char house7Code[] = "00000000-0000-0000-0000-000000000107";
const char house12Code[] = "00000000-0000-0000-0000-000000000112";
const char house12aCode[] = "00000000-0000-0000-0000-000000000113";
const char house20Code[] = "00000000-0000-0000-0000-000000000120";
const char house20BuildingCode[] = "00000000-0000-0000-0000-000000000121";
const char peace5Code[] = "00000000-0000-0000-0000-000000000205";

QString sql()
{
    // An empty parent becomes an unquoted NULL, which marks the region as the root. OKTMO is
    // derived from the postal code, so 162600 gives 'ok-162600'. Values are not escaped, so a name
    // must not contain an apostrophe.
    const auto object = [](const char *code, int level, const QString &parent, const char *name,
                           const char *kind, const char *plainCode, const char *postal,
                           int actStatus) {
        return QStringLiteral("INSERT INTO AddrOb (AOGUID, AOLevel, ParentGUID, OffName, "
                              "ShortName, PlainCode, PostalCode, OKTMO, ActStatus, CentStatus) "
                              "VALUES ('%1', %2, %3, '%4', '%5', '%6', '%7', 'ok-%7', %8, 0);\n")
            .arg(QLatin1String(code), QString::number(level),
                 parent.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(parent),
                 QString::fromUtf8(name), QString::fromUtf8(kind), QLatin1String(plainCode),
                 QLatin1String(postal), QString::number(actStatus));
    };
    // The 'hk-' prefix sets a house's OKTMO apart from its street's 'ok-': house 5 has 'hk-162605'
    // while the street has 'ok-162602'.
    const auto house = [](const char *street, const char *code, const char *number,
                          const char *building, const char *structure, int status,
                          const char *endDate, const char *postal) {
        // Tests the first character, so callers pass "" and not a null pointer for a part the
        // house lacks.
        const auto orNull = [](const char *text) {
            return *text ? QStringLiteral("'%1'").arg(QString::fromUtf8(text))
                         : QStringLiteral("NULL");
        };
        return QStringLiteral("INSERT INTO House (AOGUID, HouseGUID, HouseNum, BuildNum, "
                              "StrucNum, EstStatus, EndDate, PostalCode, OKTMO) VALUES ('%1', "
                              "'%2', '%3', %4, %5, %6, '%7', '%8', 'hk-%8');\n")
            .arg(QLatin1String(street), QLatin1String(code), QString::fromUtf8(number),
                 orNull(building), orNull(structure), QString::number(status),
                 QLatin1String(endDate), QLatin1String(postal));
    };
    const QString region = QLatin1String(regionCode);
    const QString city = QLatin1String(cityCode);
    // Houses are deliberately unsorted data for any reader: number 20 with status 5 precedes its
    // status 2 twin, and 10 precedes 9, as it also would in a text sort. House 7 differs from its
    // neighbours by an end date of 2016-08-01, and the last street by ActStatus 0.
    return object(regionCode, 1, QString(), "Энская", "обл", "35000000000", "162000", 1)
        + object(areaCode, 3, region, "Заречный", "р-н", "35005000000", "162630", 1)
        + object(cityCode, 4, region, "Энск", "г", "35000001000", "162600", 1)
        + object(townCode, 6, QLatin1String(areaCode), "Сосновка", "с", "35005000012", "162631", 1)
        + object(gardenStreetCode, 7, city, "Садовая", "ул", "350000010000045", "162602", 1)
        + object(peaceStreetCode, 7, city, "Мира", "пр-кт", "350000010000030", "162610", 1)
        + object(centralStreetCode, 7, QLatin1String(townCode), "Центральная", "ул",
                 "350050000120003", "162632", 1)
        + object(oldStreetCode, 7, city, "Старая", "ул", "350000010000099", "162699", 0)
        + house(gardenStreetCode, house5Code, "5", "", "", 2, "2079-06-06", "162605")
        + house(gardenStreetCode, house7Code, "7", "", "", 2, "2016-08-01", "162607")
        + house(gardenStreetCode, house12Code, "12", "3", "1", 5, "2079-06-06", "162612")
        + house(gardenStreetCode, house12aCode, "12А", "", "", 2, "2079-06-06", "162613")
        + house(gardenStreetCode, house20BuildingCode, "20", "", "", 5, "2079-06-06", "162621")
        + house(gardenStreetCode, house20Code, "20", "", "", 2, "2079-06-06", "162620")
        + house(gardenStreetCode, "00000000-0000-0000-0000-000000000110", "10", "", "", 2,
                "2079-06-06", "162610")
        + house(gardenStreetCode, "00000000-0000-0000-0000-000000000109", "9", "", "", 2,
                "2079-06-06", "162609")
        + house(peaceStreetCode, peace5Code, "5", "", "1", 2, "2079-06-06", "162615");
}

} // namespace FiasFixture
