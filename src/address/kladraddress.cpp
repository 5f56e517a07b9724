/*
 * Holds an address by its KLADR code and translates between the code and the names through a
 * KladrIndex. setCode goes from code to names and postal code, composeCode goes from names to a
 * code, and toText writes the result as one line. The index works on byte strings in the legacy
 * code page, so text is converted on the way in and back on the way out. The code held now also
 * serves as a cache key: setCode compares it with the new one to avoid repeated lookups.
 */
#include "kladraddress.h"

#include "kladrindex.h"
#include "legacycodec.h"

#include <QTextCodec>

#include <algorithm>
#include <cstring>

namespace {

const int NameBufferSize = 254;
const int IndexBufferSize = 10;
// Room for 18 characters and the closing NUL.
const int ComposedCodeSize = 19;
const int SortKeyWidth = 10;

QByteArray toLegacy(const QString &text)
{
    return legacy8BitCodec()->fromUnicode(text);
}

QString fromLegacy(const char *text)
{
    return legacy8BitCodec()->toUnicode(text);
}

// QChar::isDigit would also accept the digits of other scripts, which do not belong in a numeric
// sort key.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

KladrAddress::KladrAddress(KladrIndex *index)
{
    setIndex(index);
    setObjectFilters(nullptr, nullptr);
}

// Names already read are not refreshed. After a change of index, clear makes the next setCode read
// all of them again, because it empties the code that setCode compares with.
void KladrAddress::setIndex(KladrIndex *index)
{
    this->index = index;
}

// Only the pointers are kept, so the lists must live as long as they are set here.
void KladrAddress::setObjectFilters(const QStringList *towns, const QStringList *streets)
{
    allowedTownCodes = towns;
    allowedStreetCodes = streets;
}

void KladrAddress::clear()
{
    clearParts(false);
    house.clear();
    building.clear();
    flat.clear();
    room.clear();
}

// With keepUpper the names from region to town survive, which suits a move to another street of
// the same settlement. The code is emptied in both cases, so anything that depends on the old one
// must be worked out before the call.
void KladrAddress::clearParts(bool keepUpper)
{
    code.clear();
    postalCode.clear();
    streetName.clear();
    if (keepUpper)
        return;
    regionName.clear();
    areaName.clear();
    cityName.clear();
    townName.clear();
}

// The numbers are stored even when setCode returns early, for example because the code is
// unchanged and only the flat differs.
void KladrAddress::setAddress(const QString &code, const QString &house, const QString &building,
                              const QString &flat, const QString &room)
{
    setCode(code, false, 4);
    this->house = house;
    this->building = building;
    this->flat = flat;
    this->room = room;
}

// Uses the index without a check, so the caller must have made sure there is one. A negative
// result of find gives an empty name.
QString KladrAddress::levelName(int level, const QByteArray &code) const
{
    char foundCode[NameBufferSize];
    char text[NameBufferSize];
    if (index->find(level, true, 0, code.constData(), foundCode, text, NameBufferSize) < 0)
        return QString();
    return fromLegacy(text);
}

// An empty code is ignored and does not clear the address. force repeats the lookup for an
// unchanged code, but the upper names are still kept when the parent matches. Names below the
// requested level are not looked up.
void KladrAddress::setCode(const QString &code, bool force, int level)
{
    if (!index || code.isEmpty() || (code == this->code && !force))
        return;
    // The object part of the code: a street's parent is its first 11 digits, except under a
    // settlement with trailing digits of its own.
    QString parent = code.left(13);
    if (code.size() == 17
        && (code.mid(8, 3) == QLatin1String("000") || code.right(2) == QLatin1String("00")))
        parent = code.left(11);
    // Going from 77000000000001200 to 77000000000004500 leaves the parent 77000000000 the same, so
    // only the street and postal code are read again. This has to be decided before clearParts
    // empties the old code.
    const bool keepUpper = this->code.left(parent.size()) == parent;
    clearParts(keepUpper);
    if (!keepUpper) {
        const QByteArray parentCode = toLegacy(parent);
        regionName = levelName(0, parentCode);
        if (level > 0)
            areaName = levelName(1, parentCode);
        if (level > 1)
            cityName = levelName(2, parentCode);
        if (level > 2)
            townName = levelName(3, parentCode);
    }
    if (level == 4)
        streetName = levelName(4, toLegacy(code));
    this->code = code;
    postalCode = postalIndex(level, code);
}

// An absent index and an unsuccessful search both give an empty text.
QString KladrAddress::postalIndex(int level, const QString &code) const
{
    if (!index)
        return QString();
    char found[IndexBufferSize];
    if (!index->postalIndex(level, toLegacy(code).constData(), found, IndexBufferSize))
        return QString();
    return fromLegacy(found);
}

QString KladrAddress::toText(int flags) const
{
    const bool sortKey = flags & SortKey;
    const bool keepEmpty = flags & KeepEmpty;
    const QString separator = QLatin1String(flags & CompactSeparator ? "," : ", ");
    QString text;
    const auto append = [&](const QString &part) { text += part + separator; };
    const auto number = [&](const char *prefix, const QString &value) {
        append((flags & NoPrefixes ? QString() : QString::fromUtf8(prefix))
               + (sortKey ? value.rightJustified(SortKeyWidth, QLatin1Char('0')) : value));
    };

    if (!(flags & NoUpperLevels)) {
        // Here the code itself tells which upper names to leave out, so no lookup is needed.
        const int left = codeFlags();
        if (!(left & 1) && !regionName.isEmpty())
            append(regionName);
        if (!(left & 2) && !areaName.isEmpty())
            append(areaName);
        if (!cityName.isEmpty())
            append(cityName);
    } else if ((flags & KeepCity) && !cityName.isEmpty()) {
        append(cityName);
    }
    if (!townName.isEmpty())
        append(townName);
    if (!streetName.isEmpty() || keepEmpty)
        append(streetName);

    // As a sort key the house is its number, and its letters lead the building.
    QString houseDigits;
    QString houseLetters;
    // Digits are collected wherever they stand: 12а3 gives 123 and а. House 12а with building 1
    // therefore sorts as 0000000012 and 00000000а1.
    for (const QChar c : house)
        (isAsciiDigit(c) ? houseDigits : houseLetters) += c;
    if (!house.isEmpty() || keepEmpty)
        number("д. ", sortKey ? houseDigits : house);
    const QString buildingText = sortKey ? houseLetters + building : building;
    if (!buildingText.isEmpty() || keepEmpty)
        number("корп. ", buildingText);
    if (!flat.isEmpty() || keepEmpty)
        number("кв. ", flat);
    if (!room.isEmpty())
        number("комн. ", room);

    text.chop(text.isEmpty() ? 0 : separator.size());
    return text;
}

// Characters 3 to 5 of the code are the area and 6 to 8 the city. 5000200100000 gives 2, so toText
// drops the area; 5000100100000 gives 3 and drops the region too. A code too short to have a city
// part gives 0.
int KladrAddress::codeFlags() const
{
    if (code.mid(5, 3) != QLatin1String("001"))
        return 0;
    return code.mid(2, 3) == QLatin1String("001") ? 3 : 2;
}

void KladrAddress::composeCode(const QString &code, int depth)
{
    if (!index || (depth == 0 && code.isEmpty()))
        return;
    // Filled with zeros, and at most 18 characters are copied in below, so the text stays
    // terminated whatever the length of the start code.
    char working[ComposedCodeSize] = {};
    if (depth == 0) {
        std::strcpy(working, "00000000000");
        index->search(0, 0, toLegacy(regionName).constData(), working, ComposedCodeSize);
    } else {
        const QByteArray start = toLegacy(code);
        std::memcpy(working, start.constData(), std::min<int>(start.size(), ComposedCodeSize - 1));
    }
    const QString *names[] = { &regionName, &areaName, &cityName, &townName, &streetName };
    // The same buffer passes through the searches from the upper level to the lower, so their
    // order matters. A depth of 2 searches area and city, a depth above 4 stops at the street, and
    // a depth of 0 skips the loop with only the region searched.
    for (int level = 1; level <= std::min(depth, 4); ++level)
        index->search(level, 0, toLegacy(*names[level]).constData(), working, ComposedCodeSize);
    // Only the code changes here; the names and the postal code stay as they were.
    this->code = fromLegacy(working);
}
