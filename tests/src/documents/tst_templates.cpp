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
    void blocksAndMarkers_data();
    void blocksAndMarkers();
};

using BlockMarkers = QMap<QString, QStringList>;
Q_DECLARE_METATYPE(BlockMarkers)

namespace {

QString messageBlock(const char *name)
{
    return QStringLiteral("#BLOCK#MESSAGE_%1#").arg(QLatin1String(name));
}

// The markers of each block of a sheet (the first for an empty name), in the template's order;
// "" collects the fixed rows above the first block.
BlockMarkers readSheet(const QString &path, const QString &sheetName, bool *found)
{
    BlockMarkers blocks;
    *found = false;
    QFile file(path);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file, false))
        return blocks;
    const QDomNodeList sheets = document.elementsByTagName(QStringLiteral("Worksheet"));
    QDomElement sheet;
    for (int i = 0; i < sheets.size() && sheet.isNull(); ++i) {
        const QDomElement candidate = sheets.at(i).toElement();
        if (sheetName.isEmpty() || candidate.attribute(QStringLiteral("ss:Name")) == sheetName)
            sheet = candidate;
    }
    if (sheet.isNull())
        return blocks;
    *found = true;
    const QRegularExpression marker(QStringLiteral("#[A-Za-z0-9_]+#"));
    QString current;
    const QDomNodeList rows = sheet.elementsByTagName(QStringLiteral("Row"));
    for (int i = 0; i < rows.size(); ++i) {
        const QDomNodeList data = rows.at(i).toElement().elementsByTagName(QStringLiteral("Data"));
        for (int d = 0; d < data.size(); ++d) {
            const QString text = data.at(d).toElement().text();
            if (text.contains(QStringLiteral("#BLOCK#"))) {
                current = text;
                blocks[current];
                break;
            }
            auto matches = marker.globalMatch(text);
            while (matches.hasNext()) {
                const QString name = matches.next().captured();
                if (!blocks[current].contains(name))
                    blocks[current].append(name);
            }
        }
    }
    return blocks;
}

} // namespace

void TestTemplates::blocksAndMarkers_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<BlockMarkers>("expected");

    QTest::newRow("owners' register") << "reestr.xml" << QString()
                                      << BlockMarkers { { "#BLOCK#REESTR_HEADER#", {} },
                                                        { "#BLOCK#REESTR_HEADER_1#", {} },
                                                        { "#BLOCK#REESTR_HEADER_2#", {} },
                                                        { "#BLOCK#REESTR_DETAIL#",
                                                          { "#df_1#", "#df_2#", "#df_3#", "#df_4#",
                                                            "#df_5#", "#df_6#", "#df_7#" } } };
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
                                    { "#BLOCK#REPORT_FOOTER#", { "#flat_num#", "#owner_name#" } }
                                };
    QTest::newRow("notice")
        << "WO.xml"
        << "AppMessage"
        << BlockMarkers { { messageBlock("HEADER_APP"), { "#AppHeadText#" } },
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
                          { messageBlock("INIT_HEADER"), { "#init_text#", "#initiator_name#" } },
                          { messageBlock("INIT_HEADER_1"), { "#init_text#" } },
                          { messageBlock("INIT_DETAIL"), { "#df_1#", "#df_2#", "#df_3#" } },
                          { messageBlock("INIT_HEADER_2"), {} } };
}

void TestTemplates::blocksAndMarkers()
{
    QFETCH(QString, file);
    QFETCH(QString, sheet);
    QFETCH(BlockMarkers, expected);

    bool found = false;
    BlockMarkers blocks
        = readSheet(TestDb::sourcePath(QStringLiteral("site/Templates/") + file), sheet, &found);
    QVERIFY2(found, qPrintable(file));
    // The fixed rows above the first block carry no marker.
    QCOMPARE(blocks.take(QString()), QStringList());
    QCOMPARE(blocks.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QStringList markers = blocks.value(it.key());
        QStringList wanted = it.value();
        markers.sort();
        wanted.sort();
        QVERIFY2(markers == wanted,
                 qPrintable(it.key() + QStringLiteral(": ") + markers.join(' ')));
    }
}

QTEST_GUILESS_MAIN(TestTemplates)
#include "tst_templates.moc"
