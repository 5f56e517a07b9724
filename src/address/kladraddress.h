#ifndef KLADRADDRESS_H
#define KLADRADDRESS_H

#include "fiasaddress.h"

#include <QString>
#include <QStringList>

class KladrIndex;

// One address by the KLADR classifier: the code of the lowest chosen object or street, the
// texts of the levels above it as the index names them, the numbers typed by the user and the
// postal index. Its text takes the AddressTextFlags of the FIAS address but NoPremises.
class KladrAddress
{
public:
    explicit KladrAddress(KladrIndex *index);

    QString code; // 13 digits for an object, 17 for a street
    QString postalCode;
    QString regionName; // "name abbreviation", as the index gives it
    QString areaName;
    QString cityName;
    QString townName;
    QString streetName;
    QString house;
    QString building;
    QString flat;
    QString room;
    KladrIndex *index; // not owned
    // When set and not empty, the dialog offers only these settlements (11 digits) and streets
    // (17 digits). Not owned.
    const QStringList *allowedTownCodes = nullptr;
    const QStringList *allowedStreetCodes = nullptr;

    void setIndex(KladrIndex *index);
    void setObjectFilters(const QStringList *towns, const QStringList *streets);
    void clear();
    // Empties the code, the postal index and the street, and the upper names unless keepUpper.
    void clearParts(bool keepUpper);
    void setAddress(const QString &code, const QString &house, const QString &building,
                    const QString &flat, const QString &room);
    // Takes code and looks the names of the levels down to level up; nothing for an empty code
    // or, unless force, the code already held.
    void setCode(const QString &code, bool force, int level);
    QString postalIndex(int level, const QString &code) const;
    QString toText(int flags) const;
    // Which upper levels the text leaves out: 2 for a city group "001", 3 when the district
    // group is "001" too.
    int codeFlags() const;
    // Rebuilds the code from the names of the levels 1 to depth below code (from the region
    // name with depth 0).
    void composeCode(const QString &code, int depth);

private:
    QString levelName(int level, const QByteArray &code) const;
};

#endif // KLADRADDRESS_H
