/*
 * Checks the FiasAddress record against a small classifier database: the text it writes, its house
 * number variants and sort keys, and how its fields are filled from an object, a house or a KLADR
 * code. The database is built anew before each test and each data row and dropped afterwards, so a
 * test may change rows freely. Lookups go through the shared fiasDatabase handle, and some tests
 * replace it with an empty one to see which calls need the classifier. Functions ending in _data
 * supply the rows that the function of the same name fetches. Open error windows are counted to
 * tell whether a lookup reported a failure.
 */
#include "QGUIExtender.h"
#include "fiasaddress.h"
#include "fiasfixture.h"
#include "qerrdialog.h"
#include "testsupport.h"

#include <QSqlQuery>
#include <QtTest>

using namespace FiasFixture;

namespace {

// Names and codes go down to the city; the street has a name but no code. The city is therefore
// the lowest coded level, and a CentStatus written to its row decides whether the region and the
// area before it are left out.
FiasAddress cityAddress()
{
    FiasAddress address;
    address.regionName = QStringLiteral("Энская обл");
    address.regionCode = QLatin1String(regionCode);
    address.areaName = QStringLiteral("Заречный р-н");
    address.areaCode = QLatin1String(areaCode);
    address.cityName = QStringLiteral("Энск г");
    address.cityCode = QLatin1String(cityCode);
    address.streetName = QStringLiteral("Садовая ул");
    address.house = QStringLiteral("5");
    return address;
}

// Runs the queued events first, so that a window whose opening or deletion is still pending is
// counted by its final state. The count covers the windows open now, not those opened since the
// last call.
int errorWindows()
{
    processPostedEvents();
    return topLevelWindows<QErrDialog>().size();
}

// Tests compare errorWindows() with absolute counts, so a window left from an earlier test would
// spoil them. Called before and after each test for that reason.
void closeErrorWindows()
{
    qDeleteAll(topLevelWindows<QErrDialog>());
}

} // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each data row. The moc
// include at the end is needed because the class is declared in a .cpp file.
class TestFiasAddress : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        TestDb::createFias(FiasFixture::sql());
        closeErrorWindows();
    }
    void cleanup()
    {
        // QCOMPARE and QVERIFY return from the test function when they fail, so windows are closed
        // here rather than at the end of the tests.
        closeErrorWindows();
        TestDb::drop(QStringLiteral("FIAS_BASE"));
    }

    // Flag 1 leaves out the levels above the street, 2 keeps the city all the same, and 0x40 drops
    // the flat: compare the rows for 3, 1 and 0x43, which use the same address.
    void textForm_data()
    {
        QTest::addColumn<QStringList>("parts"); // city, street, house, building, flat, room
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("text");
        const QStringList cityStreet { QStringLiteral("Энск г"), QStringLiteral("Садовая ул"),
                                       QStringLiteral("5"),      QStringLiteral("2"),
                                       QStringLiteral("10"),     QString() };
        QTest::newRow("city kept")
            << cityStreet << 3 << QStringLiteral("Энск г, Садовая ул, д. 5, корп. 2, кв. 10");
        QTest::newRow("no upper levels")
            << cityStreet << 1 << QStringLiteral("Садовая ул, д. 5, корп. 2, кв. 10");
        QTest::newRow("no premises")
            << cityStreet << 0x43 << QStringLiteral("Энск г, Садовая ул, д. 5, корп. 2");
        // Numbers are padded with zeros so that they sort as text: house "12а" becomes
        // "0000000012" followed by "а" and nine zeros, and flat "7" becomes "0000000007".
        QTest::newRow("sort key")
            << QStringList { QString(), QStringLiteral("Садовая ул"), QStringLiteral("12а"),
                             QString(), QStringLiteral("7"),          QString() }
            << 0x1D
            << QStringLiteral("Садовая ул,0000000012а000000000,000000000а,"
                              "0000000007");
        // The empty street leaves only its separator at the start, as a street has no label. The
        // structure, which textForm() never sets, shows as the bare label "стр. ".
        QTest::newRow("room without keep-empty")
            << QStringList { QString(), QString(), QStringLiteral("3"),
                             QString(), QString(), QStringLiteral("2") }
            << 0x21 << QStringLiteral(", д. 3, корп. , стр. , кв. , комн. 2");
        // The algorithm's own result: the last part's value is empty, so a blank stays.
        QTest::newRow("empty kept") << QStringList({ "", "", "", "", "", "" }) << 0x21
                                    << QStringLiteral(", д. , корп. , стр. , кв. ");
    }
    // The parts are taken by position, so a row needs all six entries in the order named at the
    // column. No code is set: the expected text rests on the names and numbers alone.
    void textForm()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        QFETCH(int, flags);
        FiasAddress address;
        address.cityName = parts.at(0);
        address.streetName = parts.at(1);
        address.house = parts.at(2);
        address.building = parts.at(3);
        address.flat = parts.at(4);
        address.room = parts.at(5);
        QCOMPARE(address.toText(flags), text);
    }

    void emptyRecordHasNoText()
    {
        const FiasAddress address;
        // Goes through all combinations of the seven lowest flag bits, 0 to 127. Those with
        // KeepEmpty are skipped because they write labels even for empty parts; the message gives
        // the combination that failed.
        for (int flags = 0; flags < 0x80; ++flags) {
            if (!(flags & KeepEmpty))
                QVERIFY2(address.toText(flags).isEmpty(), qPrintable(QString::number(flags)));
        }
    }

    // The status and the resulting bits are not the same number: status 1 gives bit 2, which
    // leaves the area out, and status 2 gives bit 1, which leaves the region out. Status 3 gives
    // both, while 4 gives bit 4 and still leaves the text whole.
    void centreStatusLeavesLevelsOut_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << 0
                           << QStringLiteral("Энская обл, Заречный р-н, Энск г, Садовая ул, д. 5");
        QTest::newRow("centre of area")
            << 1 << 2 << QStringLiteral("Энская обл, Энск г, Садовая ул, д. 5");
        QTest::newRow("centre of region")
            << 2 << 1 << QStringLiteral("Заречный р-н, Энск г, Садовая ул, д. 5");
        QTest::newRow("both") << 3 << 3 << QStringLiteral("Энск г, Садовая ул, д. 5");
        QTest::newRow("4") << 4 << 4
                           << QStringLiteral("Энская обл, Заречный р-н, Энск г, Садовая ул, д. 5");
    }
    void centreStatusLeavesLevelsOut()
    {
        QFETCH(int, bits);
        QFETCH(QString, text);
        QFETCH(int, status);
        QVERIFY(QSqlQuery(fiasDatabase)
                    .exec(QStringLiteral("UPDATE AddrOb SET CentStatus = %1 WHERE AOGUID = '%2'")
                              .arg(status)
                              .arg(QLatin1String(cityCode))));
        // The record itself holds no status; centerFlags() gets it from the classifier by the city
        // code, so the row has to be updated before the two checks.
        const FiasAddress address = cityAddress();
        QCOMPARE(address.centerFlags(), bits);
        QCOMPARE(address.toText(0), text);
    }

    // Once a town code is set, the town's status counts and the city's does not: the city has 3
    // here, which alone would give bits 3, yet the result is 0.
    void settlementStatusDecides()
    {
        QVERIFY(QSqlQuery(fiasDatabase)
                    .exec(QStringLiteral("UPDATE AddrOb SET CentStatus = 3 WHERE AOGUID = '%1'")
                              .arg(QLatin1String(cityCode))));
        FiasAddress address = cityAddress();
        address.townCode = QLatin1String(townCode);
        QCOMPARE(address.centerFlags(), 0);
        QVERIFY(QSqlQuery(fiasDatabase)
                    .exec(QStringLiteral("UPDATE AddrOb SET CentStatus = 1 WHERE AOGUID = '%1'")
                              .arg(QLatin1String(townCode))));
        // The same record now answers 2 instead of 0, so the status is read on each call and must
        // not be kept from an earlier one.
        QCOMPARE(address.centerFlags(), 2);
        // Without an open classifier nothing is left out.
        fiasDatabase = QSqlDatabase();
        QCOMPARE(address.centerFlags(), 0);
        // A missing connection is silent here, unlike in objectExists(), which opens an error
        // window for it.
        QCOMPARE(errorWindows(), 0);
    }

    // Covers the helpers that work on strings and fields alone: sort keys, joined parts and the
    // spellings under which a house number is looked up.
    void partsAndNumbers()
    {
        // The key has two halves of ten characters, the digits padded on the left and the letters
        // on the right. Without letters the second half is all zeros.
        QCOMPARE(FiasAddress::houseSortKey(QStringLiteral("5")),
                 QStringLiteral("0000000005") + QString(10, QLatin1Char('0')));
        // Ten is a minimum width: twelve digits are kept whole, so this key has 22 characters
        // instead of 20.
        QCOMPARE(FiasAddress::houseSortKey(QStringLiteral("123456789012б")),
                 QStringLiteral("123456789012б000000000"));

        FiasAddress address;
        address.regionCode = QStringLiteral("X");
        address.house = QStringLiteral("5");
        QCOMPARE(address.joinParts(0x041, QStringLiteral("|")), QStringLiteral("X|5"));
        QCOMPARE(address.joinParts(0x003, QStringLiteral("|")), QStringLiteral("X|"));
        QCOMPARE(address.joinParts(0, QStringLiteral("|")), QString());

        // The order is part of the result: first without the hyphen, then with it, the capital
        // letter before the small one each time.
        QCOMPARE(address.houseNumberVariants(QStringLiteral("12-а")),
                 QStringList({ QStringLiteral("12А"), QStringLiteral("12а"), QStringLiteral("12-А"),
                               QStringLiteral("12-а") }));
        // The letter here is the Latin "a", not the Cyrillic one used above, and it gets no
        // variants.
        QCOMPARE(address.houseNumberVariants(QStringLiteral("12a")),
                 QStringList { QStringLiteral("12a") });

        address.house = QStringLiteral("12а");
        address.building = QStringLiteral("1");
        // House and building are joined both directly and with a hyphen. The list comparison is
        // exact, so the repeated entries and their order are expected too.
        QCOMPARE(
            address.houseVariants(),
            QStringList({ QStringLiteral("12А1"), QStringLiteral("12А1"), QStringLiteral("12а1"),
                          QStringLiteral("12а1"), QStringLiteral("12А-1"), QStringLiteral("12А-1"),
                          QStringLiteral("12а-1"), QStringLiteral("12а-1") }));
    }

    // Shows which codes count as an object, which classifier levels fit each list level, and what
    // clear() leaves in place.
    void codesAndLevels()
    {
        FiasAddress address;
        QVERIFY(!address.hasObjectCode());
        QCOMPARE(address.lowestObjectCode(), QString());
        address.houseCode = QStringLiteral("H");
        QVERIFY(address.hasObjectCode());
        address.regionCode = QStringLiteral("R");
        address.cityCode = QStringLiteral("C");
        // The house code makes hasObjectCode() true but is passed over here: with H, R and C set
        // the answer is the city's C, the lowest level above the house.
        QCOMPARE(address.lowestObjectCode(), QStringLiteral("C"));

        // The first number is the position of a level, the second the classifier's AOLevel.
        // Position 4 accepts two of these, 7 and 91.
        const QList<QPair<int, int>> matching { { 0, 1 }, { 1, 3 }, { 2, 4 },
                                                { 3, 6 }, { 4, 7 }, { 4, 91 } };
        for (const auto &pair : matching)
            QVERIFY(FiasAddress::levelMatches(pair.first, pair.second));
        // Positions outside 0 to 4, such as 5 and -1, must give false and not reach past the known
        // levels.
        for (const auto &pair :
             QList<QPair<int, int>> { { 0, 2 }, { 2, 5 }, { 4, 6 }, { 5, 7 }, { -1, 1 } })
            QVERIFY(!FiasAddress::levelMatches(pair.first, pair.second));

        // The record holds only a pointer to the list. clear() empties the codes but must keep
        // this pointer, as it is a setting and not a piece of the address.
        address.allowedTownCodes = &matchingNames;
        address.clear();
        QVERIFY(!address.hasObjectCode());
        // isNull() is stricter than isEmpty(): a code set to "" would fail here.
        QVERIFY(address.houseCode.isNull());
        QCOMPARE(address.allowedTownCodes, &matchingNames);
    }

    // objectName() and objectExists() differ on oldStreetCode: it has no name to give but still
    // exists. A house code is not an object for objectExists().
    void namesAndExistence()
    {
        const FiasAddress address;
        QCOMPARE(address.objectName(QLatin1String(gardenStreetCode)), QStringLiteral("Садовая ул"));
        QCOMPARE(address.objectName(QLatin1String(oldStreetCode)), QString());
        QVERIFY(FiasAddress::objectExists(QLatin1String(oldStreetCode)));
        QVERIFY(!FiasAddress::objectExists(QLatin1String(house5Code)));
        fiasDatabase = QSqlDatabase();
        QCOMPARE(address.objectName(QString()), QString());
        // Has to come before the next lookup, whose window stays open: the count goes from 0 to 1,
        // which ties the window to objectExists().
        QCOMPARE(errorWindows(), 0);
        // A question that cannot be asked counts as an object, and is reported.
        QVERIFY(FiasAddress::objectExists(QLatin1String(house5Code)));
        QCOMPARE(errorWindows(), 1);
    }

    // Starting from one street code, the levels above it are filled from parent to parent: town,
    // area, region. The city stays empty as this chain has none.
    void fillFromObject()
    {
        FiasAddress address;
        // A number from an earlier address, which must not survive the new street.
        address.house = QStringLiteral("9");
        address.setFromObject(QLatin1String(centralStreetCode));
        QCOMPARE(address.streetName, QStringLiteral("Центральная ул"));
        QCOMPARE(address.streetCode, QLatin1String(centralStreetCode));
        QCOMPARE(address.townName, QStringLiteral("Сосновка с"));
        QCOMPARE(address.areaName, QStringLiteral("Заречный р-н"));
        QCOMPARE(address.areaCode, QLatin1String(areaCode));
        QCOMPARE(address.regionName, QStringLiteral("Энская обл"));
        QVERIFY(address.cityCode.isEmpty() && address.cityName.isEmpty());
        QVERIFY(address.house.isEmpty());

        // oldStreetCode comes first and so meets the filled record, which shows that a failed
        // lookup empties the fields instead of leaving the old address.
        for (const char *code : { oldStreetCode, "no-such-code" }) {
            address.setFromObject(QLatin1String(code));
            QVERIFY(!address.hasObjectCode());
            QVERIFY(address.streetName.isEmpty());
        }
        QCOMPARE(errorWindows(), 0);
    }

    void parentLoopEnds()
    {
        // A street and a city that name each other as parent, under a region-less KLADR code.
        QVERIFY(TestDb::runSql(
            fiasDatabase,
            QStringLiteral(
                "INSERT INTO AddrOb (AOGUID, AOLevel, ParentGUID, OffName, ShortName, PlainCode, "
                "ActStatus) VALUES ('loop-street', 7, 'loop-city', 'Кольцевая', 'ул', "
                "'990000010000001', 1), ('loop-city', 4, 'loop-street', 'Петля', 'г', "
                "'99000001000', 1), ('self', 7, 'self', 'Сама', 'ул', '990000010000002', 1);")));
        // Started after the rows are inserted, so that the limit covers the lookups only.
        const ProcessorClock clock;
        FiasAddress address;
        address.setFromObject(QStringLiteral("loop-street"));
        QCOMPARE(address.streetName, QStringLiteral("Кольцевая ул"));
        QCOMPARE(address.cityName, QStringLiteral("Петля г"));
        // Neither row of the loop leads to a region, so none may be made up.
        QVERIFY(address.regionCode.isEmpty());
        address.setFromObject(QStringLiteral("self"));
        QCOMPARE(address.streetCode, QStringLiteral("self"));
        // The first 11 digits, 99000001000, are the city's PlainCode and the first 15,
        // 990000010000001, the street's. This entry leads into the same loop as the call by object
        // code.
        address.setFromKladrCode(QStringLiteral("99000001000000100"), QStringLiteral("1"),
                                 QString(), QString(), QString());
        QCOMPARE(address.cityCode, QStringLiteral("loop-city"));
        QVERIFY(address.regionCode.isEmpty());
        // A walk without an end would hang before this line; the limit catches one that ends only
        // after very many rounds.
        QVERIFY(clock.elapsed() < 1000);
        QCOMPARE(errorWindows(), 0);
    }

    // A house code fills everything above the house as well as its numbers, postal code and OKTMO.
    // The postal code is the house's own 162612, not the street's 162602.
    void fillFromHouse()
    {
        FiasAddress address;
        address.setFromHouse(QLatin1String(house12Code), QStringLiteral("7"), QString());
        QCOMPARE(address.toText(3),
                 QStringLiteral("Энск г, Садовая ул, д. 12, корп. 3, стр. 1, кв. 7"));
        QCOMPARE(address.houseText, QStringLiteral("12 корп. 3 стр. 1"));
        QCOMPARE(address.postalCode, QStringLiteral("162612"));
        QCOMPARE(address.oktmo, QStringLiteral("hk-162612"));

        // The ended house empties a record that was full, and even the flat passed in the same
        // call is not stored.
        address.setFromHouse(QLatin1String(house7Code), QStringLiteral("7"), QString());
        QVERIFY(!address.hasObjectCode());
        QVERIFY(address.houseText.isEmpty() && address.postalCode.isEmpty()
                && address.oktmo.isEmpty() && address.flat.isEmpty());
    }

    // The postal code comes from the house when there is a house code and otherwise from the
    // street: 162605 against 162602. The house text is put together from the typed numbers,
    // whatever the code.
    void derivedHouseData_data()
    {
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("houseCode");
        QTest::addColumn<QString>("houseText");
        QTest::addColumn<QString>("postalCode");
        QTest::newRow("all") << QStringList { "5", "2", "1" } << QString()
                             << QStringLiteral("5 корп. 2 стр. 1") << QStringLiteral("162602");
        // Without a house number the text starts at "корп." with no blank before it.
        QTest::newRow("building alone") << QStringList { "", "2", "" } << QString()
                                        << QStringLiteral("корп. 2") << QStringLiteral("162602");
        QTest::newRow("house code") << QStringList { "5", "", "" } << QString(house5Code)
                                    << QStringLiteral("5") << QStringLiteral("162605");
        // An ended house gives no postal code; the street is not asked then.
        QTest::newRow("ended house") << QStringList { "7", "", "" } << QString(house7Code)
                                     << QStringLiteral("7") << QString();
    }
    void derivedHouseData()
    {
        QFETCH(QString, houseCode);
        QFETCH(QString, houseText);
        QFETCH(QString, postalCode);
        QFETCH(QStringList, numbers);
        FiasAddress address;
        address.streetCode = QLatin1String(gardenStreetCode);
        address.houseCode = houseCode;
        address.house = numbers.at(0);
        address.building = numbers.at(1);
        address.structure = numbers.at(2);
        address.updateHouseData();
        QCOMPARE(address.houseText, houseText);
        QCOMPARE(address.postalCode, postalCode);
    }

    // With neither house nor street code there is nothing to look up, so the empty handle causes
    // no error window. The old postal code is still wiped, since it would belong to another
    // address.
    void derivedDataWithoutCodeAsksNothing()
    {
        fiasDatabase = QSqlDatabase();
        FiasAddress address;
        address.postalCode = QStringLiteral("1");
        address.updateHouseData();
        QVERIFY(address.postalCode.isEmpty() && address.houseText.isEmpty());
        QCOMPARE(errorWindows(), 0);
    }

    // The last argument tells whether the names are left alone. With true "old" stays although the
    // street code changes, while the postal code is worked out all the same; with false the names
    // are read by code.
    void setPartsLooksNamesUp()
    {
        FiasAddress address;
        address.streetName = QStringLiteral("old");
        address.setParts(QLatin1String(regionCode), QString(), QLatin1String(cityCode), QString(),
                         QLatin1String(gardenStreetCode), QString(), QStringLiteral("9"), QString(),
                         QString(), QStringLiteral("1"), QString(), true);
        QCOMPARE(address.streetName, QStringLiteral("old"));
        QCOMPARE(address.postalCode, QStringLiteral("162602"));
        address.setParts(QLatin1String(regionCode), QString(), QLatin1String(cityCode), QString(),
                         QLatin1String(gardenStreetCode), QString(), QStringLiteral("9"), QString(),
                         QString(), QStringLiteral("1"), QString(), false);
        QCOMPARE(address.toText(0), QStringLiteral("Энская обл, Энск г, Садовая ул, д. 9, кв. 1"));
        // No area code was passed, so none is added from the city's parents.
        QVERIFY(address.areaName.isEmpty());
    }

    // The found column shows what the fields hold afterwards: the classifier's spelling after a
    // match, the typed text unchanged after a miss.
    void findHouse_data()
    {
        QTest::addColumn<QStringList>("typed"); // house, building, structure
        QTest::addColumn<QString>("houseCode");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("written otherwise")
            << QStringList { "12-а", "", "" } << QString(house12aCode)
            << QStringList { "12А", "", "" };
        QTest::newRow("building and structure")
            << QStringList { "12", "3", "1" } << QString(house12Code)
            << QStringList { "12", "3", "1" };
        // House 12 exists only with building 3 and structure 1 here. Empty fields are compared as
        // empty and do not mean "whichever".
        QTest::newRow("building must be empty")
            << QStringList { "12", "", "" } << QString() << QStringList { "12", "", "" };
        // Number 20 is listed twice, once as a building; the plain house is taken.
        QTest::newRow("house before building")
            << QStringList { "20", "", "" } << QString(house20Code) << QStringList { "20", "", "" };
        QTest::newRow("ended") << QStringList { "7", "", "" } << QString()
                               << QStringList { "7", "", "" };
        QTest::newRow("quote") << QStringList { "5'", "", "" } << QString()
                               << QStringList { "5'", "", "" };
        // Pasted into the SQL text this would close the bracket and make the condition true for
        // other rows. Treated as a value it matches no house number.
        QTest::newRow("injection") << QStringList { "5') OR ('1'='1", "", "" } << QString()
                                   << QStringList { "5') OR ('1'='1", "", "" };
    }
    void findHouse()
    {
        QFETCH(QString, houseCode);
        QFETCH(QStringList, found);
        QFETCH(QStringList, typed);
        FiasAddress address;
        address.cityCode = QLatin1String(cityCode);
        address.streetCode = QLatin1String(gardenStreetCode);
        address.house = typed.at(0);
        address.building = typed.at(1);
        address.structure = typed.at(2);
        address.findHouse();
        QCOMPARE(address.houseCode, houseCode);
        // The extra brackets are needed because the preprocessor would split the braced list at
        // its commas.
        QCOMPARE((QStringList { address.house, address.building, address.structure }), found);
        QCOMPARE(errorWindows(), 0);
    }

    // A code is read as 11 digits for the locality, 4 for the street and 2 more: 35000001000 0045
    // 00.
    void kladrCode_data()
    {
        QTest::addColumn<QString>("kladr");
        QTest::addColumn<QStringList>("typed"); // house, building
        QTest::addColumn<QString>("streetCode");
        QTest::addColumn<QString>("houseCode");
        QTest::addColumn<QStringList>("numbers"); // house, building, structure
        QTest::newRow("street, house")
            << QStringLiteral("35000001000004500") << QStringList { "5", "" }
            << QString(gardenStreetCode) << QString(house5Code) << QStringList { "5", "", "" };
        // The street digits are 0000, so only the city and the levels above it are filled.
        QTest::newRow("locality of a street code")
            << QStringLiteral("35000001000000051") << QStringList { "", "" } << QString()
            << QString() << QStringList { "", "", "" };
        // The last two digits may be missing. The blank is removed and the hyphen ignored, so "1
        // 2-А" finds "12А".
        QTest::newRow("blanks and hyphens")
            << QStringLiteral("350000010000045") << QStringList { "1 2-А", "" }
            << QString(gardenStreetCode) << QString(house12aCode) << QStringList { "12А", "", "" };
        // No building 1 is found for house 5, but a structure 1 is, so the number moves from one
        // field to the other.
        QTest::newRow("building as structure")
            << QStringLiteral("35000001000003000") << QStringList { "5", "1" }
            << QString(peaceStreetCode) << QString(peace5Code) << QStringList { "5", "", "1" };
        // House "12" and building "А" are tried together as "12А"; after the match the building is
        // emptied.
        QTest::newRow("joined") << QStringLiteral("35000001000004500") << QStringList { "12", "А" }
                                << QString(gardenStreetCode) << QString(house12aCode)
                                << QStringList { "12А", "", "" };
        QTest::newRow("not found")
            << QStringLiteral("35000001000004500") << QStringList { "44", "2" }
            << QString(gardenStreetCode) << QString() << QStringList { "44", "2", "" };
    }
    void kladrCode()
    {
        QFETCH(QString, kladr);
        QFETCH(QString, streetCode);
        QFETCH(QString, houseCode);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, typed);
        FiasAddress address;
        address.setFromKladrCode(kladr, typed.at(0), typed.at(1), QStringLiteral("3"), QString());
        QCOMPARE(address.streetCode, streetCode);
        QCOMPARE(address.cityCode, QLatin1String(cityCode));
        QCOMPARE(address.regionCode, QLatin1String(regionCode));
        QCOMPARE(address.houseCode, houseCode);
        QCOMPARE((QStringList { address.house, address.building, address.structure }), numbers);
        // The flat is kept in each row, also where no house was found or even typed.
        QCOMPARE(address.flat, QStringLiteral("3"));
        QCOMPARE(errorWindows(), 0);
    }

private:
    // A member and not a local, so that it outlives the records that point to it.
    const QStringList matchingNames { QStringLiteral("T") };
};

QTEST_MAIN(TestFiasAddress)
#include "tst_fiasaddress.moc"
