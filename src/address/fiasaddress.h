#ifndef FIASADDRESS_H
#define FIASADDRESS_H

#include <QString>
#include <QStringList>

// The bits that shape the one-line text of an address.
enum AddressTextFlags {
    NoUpperLevels = 0x01, // region, area and city left out
    KeepCity = 0x02, // with NoUpperLevels: the city stays in
    SortKey = 0x04, // numbers as zero-padded sort keys
    NoPrefixes = 0x08, // no "д. ", "корп. " ... before the numbers
    CompactSeparator = 0x10, // "," alone between the parts
    KeepEmpty = 0x20, // street, house, building, structure and flat also when empty
    NoPremises = 0x40 // flat and room left out
};

// An address by the FIAS classifier: names and object codes of the five levels, the house with
// its code, the premises and the texts derived from the FIAS database. Object codes are AOGUIDs
// of AddrOb, the house code a HouseGUID of House. Every lookup runs on fiasDatabase.
class FiasAddress
{
public:
    // The address levels of the record, as the dialog numbers its lists.
    enum Level { RegionLevel = 0, AreaLevel, CityLevel, TownLevel, StreetLevel };

    QString regionName;
    QString regionCode;
    QString areaName;
    QString areaCode;
    QString cityName;
    QString cityCode;
    QString townName;
    QString townCode;
    QString streetName;
    QString streetCode;
    QString house;
    QString houseCode; // empty while the house is only typed
    QString building;
    QString structure;
    QString houseText;
    QString flat;
    QString room;
    QString postalCode;
    QString oktmo;
    // Narrow the dialog's settlement and street lists; owned by whoever set them.
    const QStringList *allowedTownCodes = nullptr;
    const QStringList *allowedStreetCodes = nullptr;

    // Every text emptied; the two list pointers stay.
    void clear();
    QString toText(int flags) const;
    // Bit 1: the settlement is the centre of its region; bit 2: of its area.
    int centerFlags() const;
    bool hasObjectCode() const;
    QString lowestObjectCode() const;
    // Code and number parts chosen by mask (0x001 region code ... 0x400 room) and joined.
    QString joinParts(int mask, const QString &separator) const;
    QStringList houseVariants() const;
    // The written forms under which House may hold one number ("12-а": 12А, 12а, 12-А, 12-а).
    QStringList houseNumberVariants(const QString &number) const;
    static bool levelMatches(int level, int aoLevel);
    // "5" -> "0000000005" and ten zeros; "12а" -> "0000000012а000000000".
    static QString houseSortKey(const QString &number);

    // Lookups in the FIAS database.
    QString objectName(const QString &code) const;
    // Also true when the question cannot be asked.
    static bool objectExists(const QString &code);
    void setFromObject(const QString &code);
    void setParts(const QString &regionCode, const QString &areaCode, const QString &cityCode,
                  const QString &townCode, const QString &streetCode, const QString &houseCode,
                  const QString &house, const QString &building, const QString &structure,
                  const QString &flat, const QString &room, bool namesKnown);
    // Rebuilds houseText and reads postalCode and oktmo.
    void updateHouseData();
    void setFromHouse(const QString &houseCode, const QString &flat, const QString &room);
    // The house code of the typed numbers under the lowest object code.
    void findHouse();
    void setFromKladrCode(const QString &kladrCode, const QString &house, const QString &building,
                          const QString &flat, const QString &room);

private:
    // Sets the code and name of the level an AOLevel belongs to; other levels set nothing.
    void assignLevel(const QString &code, int aoLevel);
};

#endif // FIASADDRESS_H
