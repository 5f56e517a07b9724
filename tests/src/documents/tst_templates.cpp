/*
 * Compares the spreadsheet templates with a table, written out here, of the blocks and markers
 * expected on their sheets. The data function adds one row per template sheet: a file, a sheet
 * name and a map from block text to marker list. For each row the test reads the sheet's XML into
 * a map of the same shape and compares the two, so a missing block or marker fails just as an
 * extra one does. A separate test pins the order of the sheets in the protocol template. The tests
 * share no state and only read the files.
 */
#include "testsupport.h"

#include <QDomDocument>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QtTest>

// Every shipped template holds the sheets, blocks and markers its builder fills, and no marker
// that nothing fills.
class TestTemplates : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs this slot with blocksAndMarkers() by the _data suffix and runs it first; the
    // test then runs once for each row added here.
    void blocksAndMarkers_data();
    void blocksAndMarkers();
    void protocolSheetOrder();
};

using BlockMarkers = QMap<QString, QStringList>;
// Registers the map as a metatype, which addColumn and QFETCH work with. The alias is needed for
// the macro: the comma in QMap<QString, QStringList> would split it into two macro arguments.
Q_DECLARE_METATYPE(BlockMarkers)

namespace {

// Builds the full block text from its last part: "HEADER_APP" gives "#BLOCK#MESSAGE_HEADER_APP#".
// The result has to equal the template's cell text exactly, since it serves as a map key.
QString messageBlock(const char *name)
{
    return QStringLiteral("#BLOCK#MESSAGE_%1#").arg(QLatin1String(name));
}

// The markers of each block of a sheet (the first for an empty name), in the template's order;
// "" collects the fixed rows above the first block.
BlockMarkers readSheet(const QString &path, const QString &sheetName, bool *found)
{
    // The map sorts its keys, so the order of the blocks in the template is lost here; only the
    // markers within one block keep theirs.
    BlockMarkers blocks;
    *found = false;
    QFile file(path);
    QDomDocument document;
    // A file that cannot be opened or parsed leaves *found false, just as an absent sheet does.
    // Namespace processing is off, so attributes are looked up under their prefixed names, such as
    // "ss:Name".
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file, false))
        return blocks;
    const QDomNodeList sheets = document.elementsByTagName(QStringLiteral("Worksheet"));
    QDomElement sheet;
    // Stops at the first match. An empty sheetName matches at once, which is how a row without a
    // sheet name gets the first sheet.
    for (int i = 0; i < sheets.size() && sheet.isNull(); ++i) {
        const QDomElement candidate = sheets.at(i).toElement();
        if (sheetName.isEmpty() || candidate.attribute(QStringLiteral("ss:Name")) == sheetName)
            sheet = candidate;
    }
    if (sheet.isNull())
        return blocks;
    *found = true;
    // Two markers of the protocol are spelt with a Cyrillic letter.
    const QRegularExpression marker(QStringLiteral("#[A-Za-z0-9_\\x{0400}-\\x{04FF}]+#"));
    // Starts empty, so markers met before any block go under the "" key. It carries over from row
    // to row: a block owns all rows down to the next block cell.
    QString current;
    const QDomNodeList rows = sheet.elementsByTagName(QStringLiteral("Row"));
    for (int i = 0; i < rows.size(); ++i) {
        const QDomNodeList data = rows.at(i).toElement().elementsByTagName(QStringLiteral("Data"));
        for (int d = 0; d < data.size(); ++d) {
            const QString text = data.at(d).toElement().text();
            // This test comes before the marker search because "#BLOCK#" itself fits the marker
            // pattern and would otherwise be listed as a marker.
            if (text.contains(QStringLiteral("#BLOCK#"))) {
                // The whole cell text becomes the key, so a stray blank or word beside the block
                // name makes it a different block and the comparison of keys fails.
                current = text;
                // operator[] inserts an empty list. Without it a block that has no markers, such
                // as "#BLOCK#REESTR_HEADER_1#", would not appear among the keys at all.
                blocks[current];
                // The remaining cells of a row that names a block are not searched for markers.
                break;
            }
            // One cell may hold several markers amid plain text. Each match consumes both its #
            // signs, so "#a# #b#" gives two markers but "#a#b#" only "#a#".
            auto matches = marker.globalMatch(text);
            while (matches.hasNext()) {
                const QString name = matches.next().captured();
                // Repeats are dropped within one block only; the same marker in another block is
                // listed there again, as "#k#" is in two blocks of the ballots.
                if (!blocks[current].contains(name))
                    blocks[current].append(name);
            }
        }
    }
    return blocks;
}

} // namespace

// Each row streams its values in the order of the columns: file, sheet, expected map. The order of
// blocks and markers inside a map is free, because the test compares them sorted.
void TestTemplates::blocksAndMarkers_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<BlockMarkers>("expected");

    // The empty sheet name stands for the first sheet of the file.
    QTest::newRow("owners' register") << "reestr.xml" << QString()
                                      << BlockMarkers { { "#BLOCK#REESTR_HEADER#", {} },
                                                        { "#BLOCK#REESTR_HEADER_1#", {} },
                                                        { "#BLOCK#REESTR_HEADER_2#", {} },
                                                        { "#BLOCK#REESTR_DETAIL#",
                                                          { "#df_1#", "#df_2#", "#df_3#", "#df_4#",
                                                            "#df_5#", "#df_6#", "#df_7#" } } };
    QStringList detail;
    for (int i = 1; i <= 12; ++i)
        detail << QStringLiteral("#df_%1#").arg(i);
    // Fifteen markers in all: these three and "#di_1#" to "#di_12#", numbered like the detail
    // row's "#df_1#" to "#df_12#".
    QStringList totals { "#perc0#", "#sum0#", "#sum1#" };
    for (int i = 1; i <= 12; ++i)
        totals << QStringLiteral("#di_%1#").arg(i);
    QTest::newRow("voting results")
        << "votes.xml" << QString()
        << BlockMarkers { { "#BLOCK#VOTES_HEADER#",
                            { "#House_address#", "#meeting_date#", "#num#", "#item_number#",
                              "#item_text#" } },
                          { "#BLOCK#VOTES_HEADER_1#", {} },
                          { "#BLOCK#VOTES_HEADER_2#", {} },
                          { "#BLOCK#VOTES_DETAIL#", detail },
                          { "#BLOCK#VOTES_ITOG#", totals },
                          { "#BLOCK#VOTES_FOOTER#", { "#boss_name#", "#secretary_name#" } } };
    // Numbered markers from 1 up to and including count: detailMarkers(3) gives "#df_1#",
    // "#df_2#", "#df_3#".
    const auto detailMarkers = [](int count) {
        QStringList markers;
        for (int i = 1; i <= count; ++i)
            markers << QStringLiteral("#df_%1#").arg(i);
        return markers;
    };
    // WP.xml holds several sheets, so its rows name the one they mean; an empty name would read
    // "Protocol", the first.
    QTest::newRow("protocol register")
        << "WP.xml"
        << "Reestr"
        << BlockMarkers { { "#BLOCK#REESTR_HEADER#", { "#AppHeadText#" } },
                          { "#BLOCK#REESTR_HEADER_1#", {} },
                          { "#BLOCK#REESTR_HEADER_2#", {} },
                          { "#BLOCK#REESTR_DETAIL#", detailMarkers(7) } };
    QTest::newRow("protocol delivery")
        << "WP.xml"
        << "AppDelivery"
        << BlockMarkers { { "#BLOCK#DELIVERY_HEADER_0#", { "#AppHeadText#" } },
                          { "#BLOCK#DELIVERY_HEADER_01#", {} },
                          { "#BLOCK#DELIVERY_HEADER_02#", {} },
                          { "#BLOCK#DELIVERY_HEADER_1#", {} },
                          { "#BLOCK#DELIVERY_HEADER_2#", {} },
                          { "#BLOCK#DELIVERY_DETAIL#", detailMarkers(3) } };
    QTest::newRow("protocol owners present")
        << "WP.xml"
        << "AppOwners"
        << BlockMarkers { { "#BLOCK#OWNER_HEADER_0#", { "#app_numo#", "#AppHeadText#" } },
                          { "#BLOCK#OWNER_HEADER_1#", {} },
                          { "#BLOCK#OWNER_HEADER_1_DELEGATE#", {} },
                          { "#BLOCK#OWNER_HEADER_2#", {} },
                          { "#BLOCK#OWNER_DETAIL#", detailMarkers(5) },
                          { "#BLOCK#OWNER_HEADER_3#", {} },
                          { "#BLOCK#OWNER_HEADER_3_DELEGATE#", {} },
                          { "#BLOCK#OWNER_HEADER_4#", {} },
                          { "#BLOCK#OWNER_DETAIL_2#", detailMarkers(5) } };
    QTest::newRow("protocol voting list")
        << "WP.xml"
        << "AppVotes"
        << BlockMarkers { { "#BLOCK#VOTES_HEADER_01#", { "#app_numv#", "#AppHeadText#" } },
                          { "#BLOCK#VOTES_HEADER_02#", { "#app_numv#", "#AppHeadText#" } },
                          { "#BLOCK#VOTES_HEADER_03#", {} },
                          { "#BLOCK#VOTES_HEADER_1#", {} },
                          { "#BLOCK#VOTES_HEADER_2#", {} },
                          { "#BLOCK#VOTES_DETAIL#", detailMarkers(6) } };
    // Two sheets differ only in the block prefix, the sheet name and the number marker, so one
    // body makes both rows: DELEGATES goes with "AppDelegates" and "#app_numd#", INVITED with
    // "AppInvitedes" and "#app_num#".
    for (const char *prefix : { "DELEGATES", "INVITED" }) {
        // Wrapped in QByteArray to compare the characters; == on two plain char pointers would
        // compare addresses.
        const bool delegates = QByteArray(prefix) == "DELEGATES";
        // With the prefix DELEGATES, block("HEADER_0") gives "#BLOCK#DELEGATES_HEADER_0#".
        const auto block = [prefix](const char *name) {
            return QStringLiteral("#BLOCK#%1_%2#").arg(QLatin1String(prefix), QLatin1String(name));
        };
        QTest::newRow(delegates ? "protocol representatives" : "protocol invited")
            << "WP.xml" << (delegates ? "AppDelegates" : "AppInvitedes")
            << BlockMarkers { { block("HEADER_0"),
                                { delegates ? "#app_numd#" : "#app_num#", "#AppHeadText#" } },
                              { block("HEADER_1"), {} },
                              { block("HEADER_2"), {} },
                              { block("DETAIL"), detailMarkers(4) } };
    }
    // Shared by two rows: WO.xml has to match it whole, the "AppMessage" sheet of WP.xml with two
    // blocks taken out. A change here therefore applies to both templates.
    const BlockMarkers notice { { messageBlock("HEADER_APP"), { "#AppHeadText#" } },
                                { messageBlock("HEADER_INDIVID"),
                                  { "#flat_num#", "#House_address#", "#owner_name#", "#votes#" } },
                                { messageBlock("HEADER"), { "#header_text#" } },
                                { messageBlock("APPEAL"), { "#appeal_name#" } },
                                { messageBlock("GENERAL_PART"), { "#general_text#" } },
                                { messageBlock("RESIDENT_PART"), { "#resident_text#" } },
                                { messageBlock("DISTANT_PART"), { "#distant_text#" } },
                                { messageBlock("REVIEW_PART"), { "#review_place#" } },
                                { messageBlock("ORDER_HEADER"), {} },
                                { messageBlock("ORDER_LINES"), { "#item_number#", "#item_text#" } },
                                { messageBlock("INIT_HEADER"),
                                  { "#init_text#", "#initiator_name#" } },
                                { messageBlock("INIT_HEADER_1"), { "#init_text#" } },
                                { messageBlock("INIT_DETAIL"), { "#df_1#", "#df_2#", "#df_3#" } },
                                { messageBlock("INIT_HEADER_2"), {} } };
    QTest::newRow("protocol")
        << "WP.xml"
        << "Protocol"
        << BlockMarkers {
               { "#BLOCK#HEADER#",
                 { "#proto\u0441ol_num#", "#proto\u0441ol_date#", "#storage_place#",
                   "#storage_place_copy#" } },
               { "#BLOCK#GENERAL_PART#", { "#general_header#", "#general_text#" } },
               { "#BLOCK#RESIDENT_PART#", { "#resident_text#" } },
               { "#BLOCK#DISTANT_PART#", { "#distant_text#" } },
               { "#BLOCK#INIT_HEADER#", { "#init_text#" } },
               { "#BLOCK#INIT_HEADER_1#", {} },
               { "#BLOCK#INIT_HEADER_2#", {} },
               { "#BLOCK#INIT_DETAIL#", detailMarkers(3) },
               { "#BLOCK#OWNER_HEADER#", { "#owner_text#" } },
               { "#BLOCK#VIP#", {} },
               { "#BLOCK#BOSS#", { "#boss_name#" } },
               { "#BLOCK#SECRETARY#", { "#secretary_name#" } },
               { "#BLOCK#COUNTERS#", { "#counters#", "#counter_name#" } },
               { "#BLOCK#INFO_PART#",
                 { "#area#", "#area00#", "#area01#", "#area02#", "#area10#", "#area11#", "#area12#",
                   "#area2#", "#info#", "#quorum_info#" } },
               { "#BLOCK#ORDER_HEADER#", {} },
               { "#BLOCK#ORDER_LINES#", { "#item_number#", "#item_text#" } },
               { "#BLOCK#ORDER_HEADER_FACT#", { "#ORDER_HEADER_FACT_text#" } },
               { "#BLOCK#ORDER_LINES_FACT#",
                 QStringList { "#item_number#", "#item_text#", "#item_listen#", "#item_propose#" }
                     + detailMarkers(12) },
               { "#BLOCK#percent#", { "#df_13#", "#df_14#", "#df_15#", "#df_16#", "#df_17#" } },
               { "#BLOCK#DECIDE#", { "#item_decide#" } },
               { "#BLOCK#REPORT_FOOTER#", {} },
               { "#BLOCK#REPORT_FOOTER_LINES#", { "#AppList#" } },
               { "#BLOCK#ALL_FOOTER_HEADER#", {} },
               { "#BLOCK#ALL_FOOTER_HEADER_1#", {} },
               { "#BLOCK#ALL_FOOTER_LINES#", detailMarkers(2) },
               { "#BLOCK#BOSS_FOOTER#", { "#boss_name#" } },
               { "#BLOCK#SECRETARY_FOOTER#", { "#secretary_name#" } },
               { "#BLOCK#COUNTERS_FOOTER#", { "#counters#", "#counter_name#" } },
               { "#BLOCK#INITIATORS_FOOTER#", { "#initiators#", "#initiator_name#" } }
           };
    // The notice's announcement as appendix 2: no individual notices, so no owner's head.
    BlockMarkers noticeCopy = notice;
    noticeCopy.remove(messageBlock("HEADER_INDIVID"));
    noticeCopy.remove(messageBlock("APPEAL"));
    // Twelve of the notice's fourteen blocks remain. A block added to the notice is expected here
    // too, unless it is also removed from the copy.
    QTest::newRow("protocol notice copy") << "WP.xml"
                                          << "AppMessage" << noticeCopy;
    // The initiators' rows come from the protocol's own blocks.
    QTest::newRow("protocol initiators")
        << "WP.xml"
        << "AppInitiators"
        << BlockMarkers { { "#BLOCK#INIT_HEADER_APP#", { "#app_numi#", "#AppHeadText#" } } };
    QTest::newRow("protocol further appendices")
        << "WP.xml"
        << "AppAdd"
        << BlockMarkers { { "#BLOCK#ADD_HEADER_APP#",
                            { "#app_numadd#", "#AppHeadText#", "#AppName#" } } };
    QTest::newRow("ballots") << "WB.xml"
                             << "Meeting"
                             << BlockMarkers {
                                    { "#BLOCK#HEADER_INDIVID#",
                                      { "#House_address#", "#owner_name#", "#flat_num#", "#votes#",
                                        "#owner_document#" } },
                                    { "#BLOCK#HEADER#", { "#header_text#", "#k#" } },
                                    { "#BLOCK#APPEAL#", { "#appeal_name#" } },
                                    { "#BLOCK#GENERAL_PART#", { "#general_text#" } },
                                    { "#BLOCK#DISTANT_PART#", { "#distant_text#" } },
                                    { "#BLOCK#REVIEW_PART#", { "#review_place#" } },
                                    { "#BLOCK#ORDER_HEADER#", {} },
                                    { "#BLOCK#ORDER_LINES#", { "#item_number#", "#item_text#" } },
                                    { "#BLOCK#ORDER_PROPOSE#", { "#propose#" } },
                                    { "#BLOCK#PAGE_HEADER#",
                                      { "#k#", "#owner_name#", "#flat_num#", "#page#" } },
                                    { "#BLOCK#ORDER_HEADS#", {} },
                                    { "#BLOCK#REPORT_FOOTER#", { "#flat_num#", "#owner_name#" } }
                                };
    QTest::newRow("notice") << "WO.xml"
                            << "AppMessage" << notice;
}

// Checks one sheet in steps that build on each other: the sheet exists, nothing is marked above
// the first block, the block names agree, then the markers of each block agree.
void TestTemplates::blocksAndMarkers()
{
    QFETCH(QString, file);
    QFETCH(QString, sheet);
    QFETCH(BlockMarkers, expected);

    bool found = false;
    BlockMarkers blocks
        = readSheet(TestDb::sourcePath(QStringLiteral("site/Templates/") + file), sheet, &found);
    // Ends the row here if the sheet was not read, so that the failure names the file and not a
    // difference from an empty map.
    QVERIFY2(found, qPrintable(file));
    // The fixed rows above the first block carry no marker.
    QCOMPARE(blocks.take(QString()), QStringList());
    // Depends on take() above having removed the "" key, which no expected map contains. Both key
    // lists come out sorted, so they compare whatever the template's order.
    QCOMPARE(blocks.keys(), expected.keys());
    // Walking the expected map alone is enough, as both maps are known to have the same keys by
    // now.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // Copies are sorted, since the order in which markers stand in a block does not matter. On
        // failure the message gives the block and the markers found in it.
        QStringList markers = blocks.value(it.key());
        QStringList wanted = it.value();
        markers.sort();
        wanted.sort();
        QVERIFY2(markers == wanted,
                 qPrintable(it.key() + QStringLiteral(": ") + markers.join(' ')));
    }
}

// The protocol goes on printing on the sheet a removal leaves selected: the first one.
void TestTemplates::protocolSheetOrder()
{
    // Parses the file itself because readSheet() picks out one sheet and does not tell its
    // position.
    QFile file(TestDb::sourcePath(QStringLiteral("site/Templates/WP.xml")));
    QDomDocument document;
    QVERIFY(file.open(QIODevice::ReadOnly) && document.setContent(&file, false));
    QStringList names;
    const QDomNodeList sheets = document.elementsByTagName(QStringLiteral("Worksheet"));
    for (int i = 0; i < sheets.size(); ++i)
        names << sheets.at(i).toElement().attribute(QStringLiteral("ss:Name"));
    // Compares names, count and order together, so a sheet added, renamed or moved in the template
    // needs the same change here. The parentheses around the braces keep the commas from splitting
    // the macro's arguments.
    QCOMPARE(names,
             QStringList({ "Protocol", "Reestr", "AppMessage", "AppDelivery", "AppInitiators",
                           "AppOwners", "AppVotes", "AppDelegates", "AppInvitedes", "AppAdd" }));
}

// The tests only parse XML, so a QCoreApplication without any GUI is enough to run them.
QTEST_GUILESS_MAIN(TestTemplates)
#include "tst_templates.moc"
