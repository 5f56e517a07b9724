/*
 * Checks how KladrAddress turns a code into names and a postal index, numbers and names into text,
 * and names back into a code. One sample index is loaded before the first case and shared by the
 * addresses that need a lookup, while some cases pass a null or an empty index on purpose. For the
 * table-driven cases, Qt Test runs the slot once per row that its _data() partner adds. Several
 * cases put a made-up value into a field first, and its survival shows that no new lookup took
 * place.
 */
#include "kladraddress.h"
#include "kladrfixture.h"
#include "kladrindex.h"

#include <QTemporaryDir>
#include <QtTest>

class TestKladrAddress : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the index goes before the directory holding its
    // sample files is removed.
    QTemporaryDir sample;
    KladrIndex index;

private slots:
    // Runs once before the other slots, and if it fails Qt Test skips them.
    void initTestCase() { QVERIFY(KladrFixture::loadSample(sample.path(), index)); }

    // Names are listed as region, district, city, settlement, street. The code splits into 2, 3,
    // 3, 3, 4 and 2 digits: 35 000 001 000 0045 00 is region 35, no district, city 001, no
    // settlement, street 0045. A code without a street has 13 digits.
    void namesOfACode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("postalCode");
        QTest::newRow("street in a city")
            << "35000001000004500" << 4
            << QStringList { "Энская обл", "", "Энск г", "", "Садовая ул" } << "162602";
        QTest::newRow("street in a settlement")
            << "35005000012000300" << 4
            << QStringList { "Энская обл", "Заречный р-н", "", "Сосновка с", "Центральная ул" }
            << "162631";
        // The last two digits count in the lookup: settlement 012 ending in 51 is "Сосновка п",
        // while the streets above lie in "Сосновка с" with the same 012.
        QTest::newRow("settlement 51")
            << "3500500001251" << 3
            << QStringList { "Энская обл", "Заречный р-н", "", "Сосновка п", "" } << "162632";
        QTest::newRow("district only")
            << "3500700000000" << 1 << QStringList { "Энская обл", "Лесной р-н", "", "", "" }
            << "162640";
        // A street level asked for an object code finds no street and no index.
        QTest::newRow("object code at the street level")
            << "3500000100000" << 4 << QStringList { "Энская обл", "", "Энск г", "", "" } << "";
    }

    void namesOfACode()
    {
        QFETCH(QString, code);
        QFETCH(int, level);
        QFETCH(QStringList, names);
        QFETCH(QString, postalCode);
        KladrAddress address(&index);
        address.setCode(code, false, level);
        QCOMPARE(address.code, code);
        QCOMPARE((QStringList { address.regionName, address.areaName, address.cityName,
                                address.townName, address.streetName }),
                 names);
        QCOMPARE(address.postalCode, postalCode);
    }

    void sameCodeKeepsNames()
    {
        KladrAddress address(&index);
        address.setAddress("35000001000004500", "5", "", "10", "");
        // A new lookup would overwrite this marker. With the same code only the numbers are
        // replaced, blanks included, so flat 10 becomes empty below.
        address.regionName = "looked up before";
        address.setAddress("35000001000004500", "7", "1", "", "2");
        QCOMPARE(address.regionName, QStringLiteral("looked up before"));
        QCOMPARE((QStringList { address.house, address.building, address.flat, address.room }),
                 (QStringList { "7", "1", "", "2" }));
        // Forced, the street is looked up again under the names kept.
        address.streetName.clear();
        address.setCode("35000001000004500", true, 4);
        QCOMPARE(address.streetName, QStringLiteral("Садовая ул"));
        QCOMPARE(address.regionName, QStringLiteral("looked up before"));
        // An empty code changes nothing.
        address.setCode(QString(), true, 4);
        QCOMPARE(address.code, QStringLiteral("35000001000004500"));
    }

    void siblingStreetKeepsUpperNames()
    {
        KladrAddress address(&index);
        address.setAddress("35000001000004500", "5", "", "", "");
        address.cityName = "kept";
        // Both codes begin with 35000001000 and differ only in the street, 0045 against 0012, so
        // the marker in the city name has to survive.
        address.setCode("35000001000001200", false, 4);
        QCOMPARE(address.cityName, QStringLiteral("kept"));
        QCOMPARE(address.streetName, QStringLiteral("Ленина ул"));
        QCOMPARE(address.postalCode, QStringLiteral("162603"));
        // A street elsewhere looks every level up again.
        address.setCode("35005000012000300", false, 4);
        QCOMPARE(address.cityName, QString());
        QCOMPARE(address.townName, QStringLiteral("Сосновка с"));
    }

    // City digits 001 give 2, and district digits 001 add 1 to that. District 001 with another
    // city gives 0, so the district alone sets nothing.
    void codeFlags_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("flags");
        QTest::newRow("city 001") << "3500000100000" << 2;
        QTest::newRow("district and city 001") << "3500100100000" << 3;
        QTest::newRow("district 001 only") << "3500100200000" << 0;
        QTest::newRow("other city") << "3500500200000" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void codeFlags()
    {
        QFETCH(QString, code);
        QFETCH(int, flags);
        KladrAddress address(nullptr);
        // The field is set directly because setting an address without an index leaves the code
        // empty. codeFlags() itself needs no index.
        address.code = code;
        QCOMPARE(address.codeFlags(), flags);
    }

    // Flag 1 leaves out the levels above the street and 2 brings the city back. 0x04 pads numbers
    // for sorting, 0x08 drops the prefixes, 0x10 drops the space after a comma, and 0x20 keeps
    // empty parts. So 0x1B is 0x10, 0x08, 2 and 1 together.
    void toText_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("text");
        const QStringList houseAndFlat = { "5", "", "10", "" };
        QTest::newRow("short form")
            << "35000001000004500" << houseAndFlat << 3 << "Энск г, Садовая ул, д. 5, кв. 10";
        QTest::newRow("no city") << "35000001000004500" << houseAndFlat << 1
                                 << "Садовая ул, д. 5, кв. 10";
        QTest::newRow("full") << "35005000012000300" << QStringList { "1", "2", "3", "4" } << 0
                              << "Энская обл, Заречный р-н, Сосновка с, Центральная ул, д. 1, "
                                 "корп. 2, кв. 3, комн. 4";
        QTest::newRow("compact, no prefixes")
            << "35000001000004500" << houseAndFlat << 0x1B << "Энск г,Садовая ул,5,10";
        QTest::newRow("empty parts kept")
            << "" << QStringList { "", "", "", "" } << 0x20 << ", д. , корп. , кв. ";
        QTest::newRow("nothing") << "" << QStringList { "", "", "", "" } << 0 << "";
        // Numbers are padded with zeros to ten characters, so that 7 sorts before 15 when compared
        // as text.
        QTest::newRow("sort key") << "" << QStringList { "7", "", "15", "" } << 0x04
                                  << "д. 0000000007, кв. 0000000015";
        // The letter leaves the house and goes in front of the building: "12А" with building "2"
        // becomes 0000000012 and 00000000А2. Without a building the letter stands there alone, as
        // in the next row.
        QTest::newRow("sort key, lettered house") << "" << QStringList { "12А", "2", "", "3" }
                                                  << 0x0C << "0000000012, 00000000А2, 0000000003";
        QTest::newRow("sort key, lettered house without building")
            << "" << QStringList { "12А", "", "", "" } << 0x04 << "д. 0000000012, корп. 000000000А";
    }

    void toText()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, numbers);
        QFETCH(int, flags);
        QFETCH(QString, text);
        KladrAddress address(&index);
        address.setAddress(code, numbers[0], numbers[1], numbers[2], numbers[3]);
        QCOMPARE(address.toText(flags), text);
    }

    // The names stay the same and only the code changes, so the code decides which levels are
    // shown. These are the codes for which codeFlags() gives 2, 3 and 0: the first drops the
    // district, the second the region too, the third nothing.
    void upperLevelsLeftOutByCode()
    {
        KladrAddress address(nullptr);
        address.regionName = "Регион";
        address.areaName = "Район";
        address.cityName = "Город";
        address.house = "1";
        address.code = "3500000100000";
        QCOMPARE(address.toText(0), QStringLiteral("Регион, Город, д. 1"));
        address.code = "3500100100000";
        QCOMPARE(address.toText(0), QStringLiteral("Город, д. 1"));
        address.code = "3500500200000";
        QCOMPARE(address.toText(0), QStringLiteral("Регион, Район, Город, д. 1"));
    }

    void unloadedIndex()
    {
        // An index that was not loaded gives empty names and an empty postal index, but the
        // numbers are kept and still make a text.
        KladrIndex empty;
        KladrAddress address(&empty);
        address.setAddress("35000001000004500", "5", "", "27", "");
        QCOMPARE(address.regionName, QString());
        QCOMPARE(address.streetName, QString());
        QCOMPARE(address.postalCode, QString());
        QCOMPARE(address.toText(0), QStringLiteral("д. 5, кв. 27"));
        QCOMPARE(address.postalIndex(4, "3500000100000"), QString());

        // Without an index nothing is looked up at all.
        KladrAddress withoutIndex(nullptr);
        withoutIndex.setAddress("35000001000004500", "5", "", "", "");
        QCOMPARE(withoutIndex.code, QString());
        QCOMPARE(withoutIndex.house, QStringLiteral("5"));
    }

    void clearing()
    {
        // The address keeps a pointer to this list, as the last comparison shows, so the list is
        // declared first and outlives it.
        QStringList towns { "35005000012" };
        KladrAddress address(&index);
        address.setObjectFilters(&towns, nullptr);
        address.setAddress("35005000012000300", "1", "2", "3", "4");
        // Drops the code and the street but keeps the settlement name. clear() then empties the
        // rest, though the index and the filters stay attached.
        address.clearParts(true);
        QCOMPARE(address.code, QString());
        QCOMPARE(address.streetName, QString());
        QCOMPARE(address.townName, QStringLiteral("Сосновка с"));
        address.clear();
        QCOMPARE(address.toText(0), QString());
        QCOMPARE(address.index, &index);
        QCOMPARE(address.allowedTownCodes, &towns);
    }

    void composeCode_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("code");
        // Names match without regard to case and without the type word: "энская" finds "Энская
        // обл". The start "x" is no code, so the region comes from the name alone.
        QTest::newRow("region by name")
            << "x" << 0 << QStringList { "энская", "", "", "", "" } << "3500000000000";
        QTest::newRow("city under the region")
            << "3500000000000" << 3 << QStringList { "", "", "Энск", "", "" } << "3500000100000";
        // Depth 4 with an empty street name takes the first street of the settlement found, here
        // 0003.
        QTest::newRow("first street of a settlement")
            << "3500000000000" << 4 << QStringList { "", "Заречный", "", "Сосновка с", "" }
            << "35005000012000300";
        QTest::newRow("street by name")
            << "3500000000000" << 4 << QStringList { "", "", "Энск г", "", "Ленина" }
            << "35000001000001200";
        QTest::newRow("unknown district stays at the region")
            << "3500000000000" << 1 << QStringList { "", "Нет такого", "", "", "" }
            << "3500000000000";
    }

    void composeCode()
    {
        QFETCH(QString, start);
        QFETCH(int, depth);
        QFETCH(QStringList, names);
        QFETCH(QString, code);
        KladrAddress address(&index);
        address.regionName = names[0];
        address.areaName = names[1];
        address.cityName = names[2];
        address.townName = names[3];
        address.streetName = names[4];
        // composeCode() writes the code only. The postal index and the names it searched by must
        // come out unchanged.
        address.postalCode = "untouched";
        address.composeCode(start, depth);
        QCOMPARE(address.code, code);
        QCOMPARE(address.postalCode, QStringLiteral("untouched"));
        QCOMPARE(address.cityName, names[2]);
    }

    void composeCodeNeedsSomethingToStartFrom()
    {
        KladrAddress address(&index);
        address.code = "kept";
        address.regionName = "Энская";
        // With an empty start even a region name that could be found is not searched for, and the
        // old code stays.
        address.composeCode(QString(), 0);
        QCOMPARE(address.code, QStringLiteral("kept"));
    }
};

QTEST_MAIN(TestKladrAddress)
#include "tst_kladraddress.moc"
