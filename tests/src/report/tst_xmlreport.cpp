/*
 * Checks the report class on small spreadsheet workbooks in XML. Loading cuts named blocks out of
 * a sheet's table into a store, selectBlock picks one, printBlock adds its rows to the table,
 * setValue fills the placeholders in them and save writes the document. Many tests build the
 * workbook from text, load it and compare the resulting DOM; others write raw bytes to reach the
 * checks made ahead of parsing, or reload a saved file in a second report to see what survives. A
 * block must be selected before it is printed, and counting rows or saving moves the row cursor.
 */
#include "legacycodec.h"
#include "pagemetrics.h"
#include "reportfixtures.h"
#include "reportinput.h"
#include "testsupport.h"
#include "xmlreport.h"

#include <QTextCodec>
#include <QXmlStreamReader>
#include <QtTest>

using namespace ReportFixtures;

namespace {

// Finds a sheet by name without touching the selection of any report, so a test can look at one
// sheet while another stays selected. An unknown name gives a null element, which rowTexts turns
// into an empty list.
QDomElement sheetTable(const QDomDocument &document, const QString &sheetName)
{
    // The attribute is looked up as "ss:Name", prefix included, so this relies on a document
    // parsed without namespace processing, where the prefix is simply part of the name.
    const QDomNodeList sheets = document.elementsByTagName(QStringLiteral("Worksheet"));
    for (int i = 0; i < sheets.size(); ++i) {
        const QDomElement sheet = sheets.item(i).toElement();
        if (sheet.attribute(QStringLiteral("ss:Name")) == sheetName)
            return sheet.firstChildElement(QStringLiteral("Table"));
    }
    return QDomElement();
}

// The first Data text of every Row of a Table, in order ("" for a row without one).
QStringList rowTexts(const QDomElement &table)
{
    // The chained lookups need no null checks: a missing Cell or Data gives a null element, and
    // its text is empty. Only the first cell counts, so differences in later cells of a row go
    // unseen here.
    QStringList texts;
    for (QDomElement row = table.firstChildElement(QStringLiteral("Row")); !row.isNull();
         row = row.nextSiblingElement(QStringLiteral("Row")))
        texts << row.firstChildElement(QStringLiteral("Cell"))
                     .firstChildElement(QStringLiteral("Data"))
                     .text();
    return texts;
}

// A block is stored as an element whose tag name is the full text of its marker row, so the tag
// names are the block names. Stored order is kept and duplicates are listed, which
// firstCutBlockWinsAcrossSheets depends on.
QStringList blockNames(const XmlReport &report)
{
    QStringList names;
    for (QDomElement block = report.blockStore.firstChildElement(); !block.isNull();
         block = block.nextSiblingElement())
        names << block.tagName();
    return names;
}

// The sheet shared by many tests: two ordinary rows, then four blocks. A has rows of two different
// heights, B carries extra text after its marker, C is empty because D's marker follows at once,
// and D holds the placeholder that setValue replaces. Changing a row here changes expected texts,
// heights and counts across the tests.
const QString BlocksSheet
    = worksheet(QStringLiteral("Лист1"),
                row({ QStringLiteral("Шапка") }) + row({ QStringLiteral("Подзаголовок") })
                    + row({ QStringLiteral("#BLOCK#A#") })
                    + row({ QStringLiteral("a1") }, QStringLiteral("ss:Height=\"15\""))
                    + row({ QStringLiteral("a2") }, QStringLiteral("ss:Height=\"30\""))
                    + row({ QStringLiteral("#BLOCK#B# примечание") })
                    + row({ QStringLiteral("b1") }) + row({ QStringLiteral("#BLOCK#C#") })
                    + row({ QStringLiteral("#BLOCK#D#") }) + row({ QStringLiteral("d1 #value#") }));

} // namespace

// QtTest finds the tests through the private slots. A slot ending in _data fills the table for the
// slot of the same name, which then runs once per row, so the two names must stay in step and the
// column names must match those given to QFETCH.
class TestXmlReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cutsBlocksWithHeights();
    void firstRowBlockLeavesNoRows();
    void firstCutBlockWinsAcrossSheets();
    void expandsIndexedRows_data();
    void expandsIndexedRows();
    void readsColumnWidths_data();
    void readsColumnWidths();
    void moveCursorOverRows();
    void rowHeights();
    void savesWindows1251AndLoadsBack();
    void copyFillsTheSameWorkbook();
    void unknownSheetLeavesNothingSelected();
    void failedLoads();
    void indexBeyondTheGridIsRefused_data();
    void indexBeyondTheGridIsRefused();
    void rowsMadeAreBounded_data();
    void rowsMadeAreBounded();
    void deepNestingIsRefused_data();
    void deepNestingIsRefused();
    void checksTheTextTheParserReads_data();
    void checksTheTextTheParserReads();
    void lineEndsInACell_data();
    void lineEndsInACell();
    void checkIsLinear_data();
    void checkIsLinear();
    void textTheFormatCannotHold();
    void documentsAreSavedAsTheirEncodingWritesThem_data();
    void documentsAreSavedAsTheirEncodingWritesThem();
    void longTextKeepsEveryCharacter();
    void emptyBlockNameFindsNoBlock();
    void secondLoadForgetsBlocks();
    void saveWithoutNameStillUpdatesPrintArea();
    void removesAndRenamesSheets();
    void copiesASheet();
    void constructionAndClear();
};

// QtTest calls this once ahead of the other slots, so fixed page metrics are in place before the
// first report is built.
void TestXmlReport::initTestCase()
{
    setPageMetrics({ 600, 4760, 6779 });
}

// Loading alone has to do the cutting: the marker rows vanish from the table, the rows after each
// marker move to its block, and only the two rows ahead of the first marker remain.
void TestXmlReport::cutsBlocksWithHeights()
{
    XmlReport report;
    QVERIFY(load(report, workbook(BlocksSheet)));
    QCOMPARE(report.sheetName, QStringLiteral("Лист1"));
    QCOMPARE(rowTexts(report.table), QStringList({ "Шапка", "Подзаголовок" }));
    QCOMPARE(blockNames(report),
             QStringList({ "#BLOCK#A#", "#BLOCK#B# примечание", "#BLOCK#C#", "#BLOCK#D#" }));
    // Heights are in pixels, at 0.75 point each: 15 / 0.75 + 30 / 0.75 = 20 + 40 = 60. The row of
    // B names no height and so counts as 12.75 points, giving 17.
    QCOMPARE(report.blockHeight(QStringLiteral("#BLOCK#A#")), 60); // 15 and 30 points
    QCOMPARE(report.blockHeight(QStringLiteral("#BLOCK#B# примечание")), 17); // 12.75 points
    QCOMPARE(report.blockHeight(QStringLiteral("#BLOCK#C#")), 0);
    // An empty block still gets its Height attribute, written as "0" rather than left out.
    QCOMPARE(report.blockStore.firstChildElement(QStringLiteral("#BLOCK#C#"))
                 .attribute(QStringLiteral("Height")),
             QStringLiteral("0"));
    QCOMPARE(rowTexts(report.blockStore.firstChildElement(QStringLiteral("#BLOCK#A#"))),
             QStringList({ "a1", "a2" }));
    // Names are compared whole. The marker without its trailing note does not find B, and a
    // trailing blank is enough to miss A.
    QVERIFY(!report.selectBlock(QStringLiteral("#BLOCK#B#")));
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#B# примечание")));
    QVERIFY(!report.selectBlock(QStringLiteral("#BLOCK#A# ")));
    // Selecting a block prints nothing: no row becomes current and the page is filled no further
    // than its start height.
    QVERIFY(report.currentRow.isNull());
    QCOMPARE(report.pageFill, report.pageStartHeight);
}

// With the marker in the very first row the cut takes every row. Printing must then work on a
// table that has no row to follow, and the marker itself must not come back with the block.
void TestXmlReport::firstRowBlockLeavesNoRows()
{
    XmlReport report;
    QVERIFY(load(report,
                 workbook(worksheet(QStringLiteral("S"),
                                    row({ QStringLiteral("#BLOCK#ALL#") })
                                        + row({ QStringLiteral("x") })))));
    QVERIFY(report.table.firstChildElement(QStringLiteral("Row")).isNull());
    QVERIFY(!report.hasLastRow());
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#ALL#")));
    report.printBlock();
    QCOMPARE(rowTexts(report.table), QStringList({ "x" }));
}

// One store serves the sheets of a workbook, so two sheets may put blocks of the same name into
// it. Both are kept, and selectBlock takes the one stored first, even while the second sheet is
// selected.
void TestXmlReport::firstCutBlockWinsAcrossSheets()
{
    XmlReport report;
    QVERIFY(load(
        report,
        workbook(worksheet(QStringLiteral("S1"),
                           row({ QStringLiteral("#BLOCK#X#") }) + row({ QStringLiteral("first") }))
                 + worksheet(QStringLiteral("S2"),
                             row({ QStringLiteral("#BLOCK#X#") })
                                 + row({ QStringLiteral("second") })))));
    report.selectWorksheet(QStringLiteral("S2"));
    QCOMPARE(blockNames(report), QStringList({ "#BLOCK#X#", "#BLOCK#X#" }));
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#X#")));
    QCOMPARE(rowTexts(report.currentBlock), QStringList({ "first" }));
}

// Each case gives the rows as written, the texts expected once the positions are made explicit,
// and the number of ss:Span attributes that should be left.
void TestXmlReport::expandsIndexedRows_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("spans");

    // Row 2 with a span of 1 covers rows 2 and 3, but the next row is at 5, so the gap is rows 3
    // and 4. Both become copies of r2, which makes three in all.
    QTest::newRow("span copied into the gap")
        << row({ "r1" }) + row({ "r2" }, "ss:Span=\"1\"") + row({ "r5" }, "ss:Index=\"5\"")
        << QStringList({ "r1", "r2", "r2", "r2", "r5" }) << 0;
    // Without a span on the row before it, the same gap is filled with rows that have no text.
    QTest::newRow("empty rows fill the gap")
        << row({ "r1" }) + row({ "r2" }) + row({ "r5" }, "ss:Index=\"5\"")
        << QStringList({ "r1", "r2", "", "", "r5" }) << 0;
    // The span reaches only row 2, yet rows 2 to 5 all become copies: once a row has a span, the
    // gap decides how many copies are made, not the span's number.
    QTest::newRow("gap larger than the span")
        << row({ "r1" }, "ss:Span=\"1\"") + row({ "r6" }, "ss:Index=\"6\"")
        << QStringList({ "r1", "r1", "r1", "r1", "r1", "r6" }) << 0;
    // r2 already stands at position 2 and r3 asks for a position already passed. Neither opens a
    // gap, so no row is added or moved and just the attributes go.
    QTest::newRow("index not ahead is dropped")
        << row({ "r1" }) + row({ "r2" }, "ss:Index=\"2\"") + row({ "r3" }, "ss:Index=\"1\"")
        << QStringList({ "r1", "r2", "r3" }) << 0;
    // Copies are made only when an indexed row follows. Here the span is the last thing in the
    // table, so it stays as an attribute and the table keeps its two rows.
    QTest::newRow("span without a following index stays")
        << row({ "r1" }) + row({ "r2" }, "ss:Span=\"3\"") << QStringList({ "r1", "r2" }) << 1;
}

void TestXmlReport::expandsIndexedRows()
{
    QFETCH(QString, rows);
    QFETCH(QStringList, expected);
    QFETCH(int, spans);

    XmlReport report;
    QVERIFY(load(report, workbook(worksheet(QStringLiteral("S"), rows))));
    QCOMPARE(rowTexts(report.table), expected);
    // Texts alone would not show a leftover attribute. An ss:Index that outlived the expansion
    // would no longer be needed to place its row, so none may remain; hasAttribute adds 0 or 1 to
    // each count.
    int indexes = 0;
    int spansLeft = 0;
    for (QDomElement r = report.table.firstChildElement(QStringLiteral("Row")); !r.isNull();
         r = r.nextSiblingElement(QStringLiteral("Row"))) {
        indexes += r.hasAttribute(QStringLiteral("ss:Index"));
        spansLeft += r.hasAttribute(QStringLiteral("ss:Span"));
    }
    QCOMPARE(indexes, 0);
    QCOMPARE(spansLeft, spans);
    QVERIFY(report.currentRow.isNull());
}

// Widths are written in points and expected in pixels. The standard scale divides by 0.75; the
// numbers expected of the narrow one fit a divisor of about 0.87.
void TestXmlReport::readsColumnWidths_data()
{
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QString>("tableAttributes");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QList<int>>("widths"); // columns 1 to 7

    // The first Column covers 3, 4 and 5: its index plus two more for the span. The second has no
    // index and so continues at 6. Columns 1, 2 and 7 keep the default. At 0.75, 30 points give 40
    // pixels and 15 give 20.
    const QString indexed = QStringLiteral(
        "<Column ss:Index=\"3\" ss:Span=\"2\" ss:Width=\"30\"/><Column ss:Width=\"15\"/>");
    QTest::newRow("index and span")
        << true << QString() << indexed << QList<int>({ 64, 64, 40, 40, 40, 20, 64 });
    QTest::newRow("narrow scale") << false << QString() << indexed
                                  << QList<int>({ 55, 55, 34, 34, 34, 17, 55 });
    // The table's own default replaces the built-in one: 60 / 0.75 = 80. Column 2 is named without
    // a width and takes that default too, and the next Column, at 3, gets 4.5 / 0.75 = 6.
    QTest::newRow("table default")
        << true << QStringLiteral("ss:DefaultColumnWidth=\"60\"")
        << QStringLiteral("<Column ss:Index=\"2\"/><Column ss:Width=\"4.5\"/>")
        << QList<int>({ 80, 80, 6, 80, 80, 80, 80 });
    // 5.22 / 0.87 is just 6, so a floating-point result slightly below it must not be cut to 5.
    // The span of 146 makes one element cover columns 1 to 147.
    QTest::newRow("narrow six pixels")
        << false << QString() << QStringLiteral("<Column ss:Width=\"5.22\" ss:Span=\"146\"/>")
        << QList<int>({ 6, 6, 6, 6, 6, 6, 6 });
}

void TestXmlReport::readsColumnWidths()
{
    QFETCH(bool, standard);
    QFETCH(QString, tableAttributes);
    QFETCH(QString, columns);
    QFETCH(QList<int>, widths);

    XmlReport report;
    // The scale is set first because the widths are worked out during the load; nothing converts
    // them between the load and the comparison.
    report.setWidthScale(standard);
    QVERIFY(load(
        report, workbook(worksheet(QStringLiteral("S"), columns + row({ "x" }), tableAttributes))));
    for (int c = 0; c < widths.size(); ++c)
        QCOMPARE(report.columnWidths[c], widths.at(c));
}

// Walks the cursor through its whole range: no row after a load, then each row in turn, then no
// row again once nextRow has failed at the end. On a report that has loaded nothing, both calls
// return false.
void TestXmlReport::moveCursorOverRows()
{
    XmlReport report;
    QVERIFY(!report.nextRow());
    QVERIFY(!report.hasLastRow());
    QVERIFY(load(report, workbook(BlocksSheet)));
    QVERIFY(report.nextRow());
    QVERIFY(report.currentRowContains(QStringLiteral("Шап")));
    QVERIFY(!report.currentRowContains(QStringLiteral("шап")));
    QVERIFY(report.nextRow());
    QVERIFY(!report.nextRow());
    QVERIFY(report.currentRow.isNull());
    // hasLastRow is more than a question: the cursor was null just above and stands on the last
    // row afterwards. A caller that needs its current row must keep it before asking.
    QVERIFY(report.hasLastRow());
    QCOMPARE(XmlReport::cellText(report.currentRow.firstChildElement()),
             QStringLiteral("Подзаголовок"));
    // The search matches part of a text and returns the Data element that holds it, not the cell
    // or the row. A null row gives a null element.
    const QDomElement data = XmlReport::findRowData(report.currentRow, QStringLiteral("заголов"));
    QCOMPARE(data.tagName(), QStringLiteral("Data"));
    QVERIFY(XmlReport::findRowData(QDomElement(), QStringLiteral("a")).isNull());
}

// The flag decides whether a default may stand in: with true only the height written on the row
// counts, and a row without one gives 0; with false the table's default is used, or 12.75 points
// where the table has none.
void TestXmlReport::rowHeights()
{
    XmlReport report;
    QVERIFY(load(
        report,
        workbook(worksheet(QStringLiteral("S"), row({ "a" }, "ss:Height=\"15.75\"") + row({ "b" }),
                           QStringLiteral("ss:DefaultRowHeight=\"15\"")))));
    const QDomElement first = report.table.firstChildElement(QStringLiteral("Row"));
    const QDomElement second = first.nextSiblingElement(QStringLiteral("Row"));
    QCOMPARE(report.rowHeightPoints(first, true), 15.75f);
    // 15.75 / 0.75 = 21 pixels, and below 15 / 0.75 = 20 for the row that takes the table's
    // default.
    QCOMPARE(report.rowHeight(first, false), 21);
    QCOMPARE(report.rowHeightPoints(second, true), 0.0f);
    QCOMPARE(report.rowHeightPoints(second, false), 15.0f);
    QCOMPARE(report.rowHeight(second, false), 20);
    QCOMPARE(report.rowHeight(QDomElement(), false), 0);

    XmlReport plain;
    QVERIFY(load(plain, workbook(worksheet(QStringLiteral("S"), row({ "a" })))));
    QCOMPARE(plain.rowHeightPoints(plain.table.firstChildElement(), false), 12.75f);
    QCOMPARE(plain.rowHeight(plain.table.firstChildElement(), false), 17);
}

// Takes one report through printing, filling, saving and loading again. The file must be in
// windows-1251 under a single declaration that says so, whatever the loaded text declared.
void TestXmlReport::savesWindows1251AndLoadsBack()
{
    XmlReport report;
    QVERIFY(load(report, workbook(BlocksSheet)));
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#D#")));
    report.printBlock();
    // The check mark is not in windows-1251, while the numero sign is. The bytes searched for
    // below therefore stop before the mark, and only the reloaded text shows that it was kept.
    report.setValue(QStringLiteral("#value#"), QStringLiteral("Уведомление №5 ✓"), ValuePlain);
    report.addRowBreak(2);
    QVERIFY(report.save(QStringLiteral("saved.xml")));

    const QByteArray bytes = fileBytes(QStringLiteral("saved.xml"));
    QVERIFY2(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                              "<?mso-application progid=\"Excel.Sheet\"?>\n"),
             bytes.left(120).constData());
    QCOMPARE(bytes.count("<?xml"), 1);
    QVERIFY(bytes.contains(legacy8BitCodec()->fromUnicode(QStringLiteral("Уведомление №5"))));
    QVERIFY(!bytes.contains(QStringLiteral("Уведомление").toUtf8()));
    QVERIFY(bytes.contains("    <Styles")); // four spaces per level

    XmlReport again;
    QVERIFY(again.load(QStringLiteral("saved.xml")));
    QCOMPARE(rowTexts(again.table),
             QStringList({ "Шапка", "Подзаголовок", "d1 Уведомление №5 ✓" }));
    // The marker rows left the table when the blocks were cut, so the saved file holds none and
    // loading it finds nothing to cut. A saved report cannot serve as a template for the same
    // blocks.
    QVERIFY(again.blockStore.firstChild().isNull());
    const QDomElement breakRow = again.worksheet.firstChildElement(QStringLiteral("PageBreaks"))
                                     .firstChildElement(QStringLiteral("RowBreaks"))
                                     .firstChildElement(QStringLiteral("RowBreak"))
                                     .firstChildElement(QStringLiteral("Row"));
    QCOMPARE(breakRow.text(), QStringLiteral("2"));
    // Two rows from the sheet and one printed: the stored row count follows the table as saved.
    QCOMPARE(again.table.attribute(QStringLiteral("ss:ExpandedRowCount")), QStringLiteral("3"));
}

// Copying a report copies handles to the same DOM, not the workbook. Sheet, cursor and selected
// block belong to each copy, while rows printed through one appear in the other.
void TestXmlReport::copyFillsTheSameWorkbook()
{
    XmlReport report;
    QVERIFY(load(
        report,
        workbook(worksheet(QStringLiteral("S1"), row({ "one" }))
                 + worksheet(QStringLiteral("S2"), row({ "#BLOCK#S2#" }) + row({ "#name#" })))));
    QVERIFY(report.nextRow());
    const QDomElement cursor = report.currentRow;

    XmlReport copy(report);
    copy.selectWorksheet(QStringLiteral("S2"));
    QVERIFY(copy.selectBlock(QStringLiteral("#BLOCK#S2#")));
    copy.printBlock();
    copy.setValue(QStringLiteral("#name#"), QStringLiteral("Иванов"), ValuePlain);

    QCOMPARE(rowTexts(sheetTable(report.document, QStringLiteral("S2"))),
             QStringList({ "Иванов" }));
    QCOMPARE(report.sheetName, QStringLiteral("S1"));
    // Nodes compare by identity: this holds only if the cursor is still on the very same row, not
    // on one that looks alike.
    QVERIFY(report.currentRow == cursor);
    QVERIFY(report.currentBlock.isNull());
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#S2#"))); // the store is shared too

    XmlReport assigned;
    assigned = report;
    QVERIFY(assigned.document == report.document);
}

// Selecting a missing sheet reports no failure: the name asked for is kept in sheetName, and the
// null worksheet is the sign that nothing was found. Printing, filling and adding a break must
// then do nothing, and the workbook must still save unchanged.
void TestXmlReport::unknownSheetLeavesNothingSelected()
{
    XmlReport report;
    QVERIFY(load(report, workbook(BlocksSheet)));
    report.selectWorksheet(QStringLiteral("nope"));
    QVERIFY(report.worksheet.isNull());
    QVERIFY(report.table.isNull());
    QVERIFY(report.pageSetup.isNull());
    QCOMPARE(report.sheetName, QStringLiteral("nope"));
    // Blocks are looked up in the store, not in the selected sheet, so the selection succeeds
    // although there is no table to print into.
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#A#")));
    report.printBlock();
    report.setValue(QStringLiteral("a1"), QStringLiteral("changed"), ValuePlain);
    report.addRowBreak(1);
    QCOMPARE(report.rowCount(), 0);
    QVERIFY(report.save(QStringLiteral("nosheet.xml")));
    XmlReport again;
    QVERIFY(again.load(QStringLiteral("nosheet.xml")));
    QCOMPARE(rowTexts(again.table), QStringList({ "Шапка", "Подзаголовок" }));
    QVERIFY(again.worksheet.firstChildElement(QStringLiteral("PageBreaks")).isNull());
}

// An empty name, a missing file and text that is not well-formed each make load return false, and
// after the last of them the report has no workbook.
void TestXmlReport::failedLoads()
{
    XmlReport report;
    QVERIFY(!report.load(QString()));
    QVERIFY(!report.load(QStringLiteral("missing.xml")));
    QVERIFY(writeUtf8(QStringLiteral("broken.xml"), QStringLiteral("<Workbook><Worksheet>")));
    QVERIFY(!report.load(QStringLiteral("broken.xml")));
    QVERIFY(report.findWorkbook().isNull());
    QVERIFY(!report.save(QStringLiteral("no/such/folder/report.xml")));
}

// The first index is the largest 32-bit signed number and the span does not fit in 32 bits at all,
// so a failed conversion must not pass for a missing attribute. The cell index is beyond the 16384
// columns of a sheet.
void TestXmlReport::indexBeyondTheGridIsRefused_data()
{
    QTest::addColumn<QString>("content");
    QTest::newRow("row index") << row({ "a" }, QStringLiteral("ss:Index=\"2147483647\""));
    QTest::newRow("row span") << row({ "a" }, QStringLiteral("ss:Span=\"99999999999\""));
    QTest::newRow("cell index") << QStringLiteral(
        "<Row><Cell ss:Index=\"20000\"><Data ss:Type=\"String\">a</Data>"
        "</Cell></Row>");
}

// A row or column beyond a spreadsheet's grid would be made explicit until memory runs out.
void TestXmlReport::indexBeyondTheGridIsRefused()
{
    QFETCH(QString, content);
    XmlReport report;
    QVERIFY(!load(report, workbook(worksheet(QStringLiteral("S"), content))));
    QVERIFY(report.findWorkbook().isNull());
    // The limit itself is allowed, 1048576 being the last row of the grid. The same report object
    // is used again, so a refused load must leave it able to take the next file.
    QVERIFY(load(report,
                 workbook(worksheet(QStringLiteral("S"),
                                    row({ "a" }, QStringLiteral("ss:Index=\"1048576\""))))));
}

// The wide row is row 1, so an index of n asks for n - 2 copies of it: 2002 asks for 2000 and is
// refused, 1002 asks for 1000 and gives 1 + 1000 + 1 = 1002 rows.
void TestXmlReport::rowsMadeAreBounded_data()
{
    QTest::addColumn<QString>("index"); // of the row after the wide one
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("rows");
    QTest::newRow("copied to the grid's last row") << QStringLiteral("1048576") << false << 0;
    QTest::newRow("copied 2000 times") << QStringLiteral("2002") << false << 0;
    QTest::newRow("copied 1000 times") << QStringLiteral("1002") << true << 1002;
}

// A spanning row is copied into the gap up to an indexed row: what is made is bounded, not the
// index, and a file that would make more is refused at once.
void TestXmlReport::rowsMadeAreBounded()
{
    QFETCH(QString, index);
    QFETCH(bool, loads);
    QFETCH(int, rows);
    // With 200 cells in the row, 1000 copies make 200000 cells and 2000 copies make 400000. The
    // accepted and refused cases lie on either side of the bound, so changing the cell count moves
    // them both.
    QStringList cells;
    for (int i = 0; i < 200; ++i)
        cells << QStringLiteral("ячейка %1").arg(i);
    const QString content = row(cells, QStringLiteral("ss:Span=\"1\""))
        + row({ "последняя" }, QStringLiteral("ss:Index=\"%1\"").arg(index));
    XmlReport report;
    // The clock covers the load, and the inner braces end the life of the ceiling right after it,
    // before the checks below do any work of their own.
    const ProcessorClock clock;
    {
        const MemoryCeiling ceiling(1024);
        QCOMPARE(load(report, workbook(worksheet(QStringLiteral("S"), content))), loads);
    }
    // A refusal for size can be told from other failed loads through oversized, and it leaves no
    // rows behind.
    QCOMPARE(report.oversized(), !loads);
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(report.rowCount(), rows);
}

void TestXmlReport::deepNestingIsRefused_data()
{
    QTest::addColumn<QString>("extra"); // after the worksheet
    QTest::addColumn<bool>("loads");
    // Opens depth elements inside one another and then closes them. The text goes inside Workbook,
    // which is itself a level, so 255 here make 256 in all.
    const auto nested = [](const QString &open, const QString &close, int depth) {
        return open.repeated(depth) + close.repeated(depth);
    };
    const QString x = QStringLiteral("<x>");
    QTest::newRow("200 levels") << nested(x, QStringLiteral("</x>"), 200) << true;
    // Inside the workbook: 256 levels in all load, 257 do not.
    QTest::newRow("256 levels in all") << nested(x, QStringLiteral("</x>"), 255) << true;
    QTest::newRow("257 levels in all") << nested(x, QStringLiteral("</x>"), 256) << false;
    QTest::newRow("30000 levels") << nested(x, QStringLiteral("</x>"), 30000) << false;
    // A scan that ended the tag at the first ">" or took the quoted "/>" for an empty element
    // would miscount these 300 levels. Quotes of both kinds have to be followed to the end of the
    // tag.
    QTest::newRow("\">\" in values")
        << nested(QStringLiteral("<x a='>' b=\"/>\">"), QStringLiteral("</x>"), 300) << false;
    // These 600 elements stand side by side, so the depth must fall back after each one. In the
    // next three cases the tags are mere text and must not count at all.
    QTest::newRow("empty elements") << QStringLiteral("<x/><x a=\"1\" />").repeated(300) << true;
    QTest::newRow("tags in a comment") << "<!--" + x.repeated(300) + "-->" << true;
    QTest::newRow("tags in character data") << "<y><![CDATA[" + x.repeated(300) + "]]></y>" << true;
    QTest::newRow("tags in an instruction") << "<?pi " + x.repeated(300) + "?>" << true;
}

// The parser descends once per level: nesting no report needs is refused before it parses.
void TestXmlReport::deepNestingIsRefused()
{
    QFETCH(QString, extra);
    QFETCH(bool, loads);
    XmlReport report;
    QCOMPARE(load(report, workbook(worksheet(QStringLiteral("S"), row({ "a" })) + extra)), loads);
    QCOMPARE(report.findWorkbook().isNull(), !loads);
}

void TestXmlReport::checksTheTextTheParserReads_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("loads");
    const QString sheet = worksheet(QStringLiteral("S"), row({ QStringLiteral("Иванов") }));
    const QString book = workbook(sheet);
    // Works on a copy of the text, since replace changes the string it is called on. Only the
    // declaration changes here; the bytes must be encoded to match separately.
    const auto declared = [&book](const QString &encoding) {
        QString text = book;
        return text.replace(QStringLiteral("encoding=\"UTF-8\""),
                            QStringLiteral("encoding=\"%1\"").arg(encoding));
    };
    const auto encoded = [](const QString &text, const char *codec) {
        return QTextCodec::codecForName(codec)->fromUnicode(text);
    };
    const QString nested = QStringLiteral("<a>").repeated(20) + QStringLiteral("</a>").repeated(20);
    // An entity that opens elements, used often enough, nests the document far beyond the
    // limit only once the parser expands it.
    const QString body = QStringLiteral("<Workbook>%1%2</Workbook>\n").arg(sheet);
    // The file shows 20 opening tags, inside the entity. Used 2000 times they open 40000 elements,
    // matched by the closing tags written out. A count over the unexpanded text would not see that
    // depth.
    QTest::newRow("expanding entity")
        << (QStringLiteral("<!DOCTYPE Workbook [<!ENTITY o \"%1\">]>\n")
                .arg(QStringLiteral("<a>").repeated(20))
            + body.arg(QStringLiteral("&o;").repeated(2000)
                       + QStringLiteral("</a>").repeated(40000)))
               .toUtf8()
        << false;
    // A document type is refused even when it defines nothing.
    QTest::newRow("document type without entities")
        << (QStringLiteral("<!DOCTYPE Workbook>\n") + body.arg(QString())).toUtf8() << false;
    // Every "<" written "+ADw-": only the decoded text shows the nesting.
    const QString deep = declared(QStringLiteral("UTF-7"))
                             .replace(QStringLiteral("</Workbook>"),
                                      QStringLiteral("<a>").repeated(40000)
                                          + QStringLiteral("</a>").repeated(40000) + "</Workbook>");
    QTest::newRow("UTF-7, nested") << xmlInUtf7(deep) << false;
    QTest::newRow("UTF-7, plain") << xmlInUtf7(declared(QStringLiteral("UTF-7"))) << true;
    const QString utf16 = declared(QStringLiteral("UTF-16"))
                              .replace(QStringLiteral("</Workbook>"), nested + "</Workbook>");
    QTest::newRow("UTF-16LE with its mark")
        << QByteArray("\xFF\xFE") + encoded(utf16, "UTF-16LE") << true;
    QTest::newRow("UTF-16BE with its mark")
        << QByteArray("\xFE\xFF") + encoded(utf16, "UTF-16BE") << true;
    QTest::newRow("UTF-16LE without a mark, CR LF")
        << encoded(QString(utf16).replace(QLatin1Char('\n'), QStringLiteral("\r\n")), "UTF-16LE")
        << true;
    QTest::newRow("UTF-16LE, nested") << QByteArray("\xFF\xFE")
            + encoded(QString(deep).replace(QStringLiteral("UTF-7"), QStringLiteral("UTF-16")),
                      "UTF-16LE") << false;
    QTest::newRow("windows-1251") << encoded(declared(QStringLiteral("windows-1251")),
                                             "windows-1251")
                                  << true;
    QTest::newRow("UTF-8 with its mark") << "\xEF\xBB\xBF" + book.toUtf8() << true;
    // Written by hand: Qt's encoders put a mark before the text.
    const auto unmarked = [](const QString &text, bool bigEndian) {
        QByteArray bytes;
        for (const QChar c : text) {
            const char high = char(c.unicode() >> 8);
            const char low = char(c.unicode() & 0xFF);
            bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
        }
        return bytes;
    };
    QTest::newRow("UTF-16LE without a mark, by hand") << unmarked(utf16, false) << true;
    QTest::newRow("UTF-16BE without a mark, by hand") << unmarked(utf16, true) << true;
    // The declaration still says UTF-8, but the Cyrillic letters are single bytes that do not form
    // valid UTF-8. The load must fail rather than replace them.
    QTest::newRow("windows-1251 read as UTF-8") << encoded(book, "windows-1251") << false;
}

// The file is checked as the parser reads it: in the encoding it names, with its entities.
void TestXmlReport::checksTheTextTheParserReads()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, loads);
    QVERIFY(TestFiles::write(QStringLiteral("encoded.xml"), file));
    XmlReport report;
    QCOMPARE(report.load(QStringLiteral("encoded.xml")), loads);
    QCOMPARE(report.findWorkbook().isNull(), !loads);
    // A refused file has no table to compare. For the others the name shows that the text was
    // decoded correctly, not just accepted.
    if (loads)
        QCOMPARE(rowTexts(report.table), QStringList(QStringLiteral("Иванов")));
}

void TestXmlReport::lineEndsInACell_data()
{
    QTest::addColumn<QString>("written");
    QTest::newRow("CR LF") << QStringLiteral("Иванов\r\nПетров");
    QTest::newRow("CR") << QStringLiteral("Иванов\rПетров");
    QTest::newRow("LF") << QStringLiteral("Иванов\nПетров");
}

// A line end of the file, whatever system wrote it, is one line break in the cell, as XML
// reads it.
void TestXmlReport::lineEndsInACell()
{
    QFETCH(QString, written);
    QVERIFY(TestFiles::write(QStringLiteral("lines.xml"),
                             workbook(worksheet(QStringLiteral("S"), row({ written }))).toUtf8()));
    XmlReport report;
    QVERIFY(report.load(QStringLiteral("lines.xml")));
    QCOMPARE(rowTexts(report.table), QStringList(QStringLiteral("Иванов\nПетров")));
}

void TestXmlReport::checkIsLinear_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parsable");
    // Whole pieces only, so the filling may end a little short: 204800 characters hold 51200 of
    // "<!a>", while a piece of 7 characters fits 29257 times.
    const int size = 200 * 1024;
    const auto filled
        = [size](const QString &piece) { return piece.repeated(size / piece.size()); };
    const QString book = workbook(worksheet(QStringLiteral("S"), row({ "a" })));
    // Puts the filling between the declaration and the root element. QString(book) makes a copy,
    // so each case starts from the same workbook.
    const auto before = [&book](const QString &prolog) {
        return QString(book).insert(book.indexOf(QLatin1String("<Workbook")), prolog);
    };
    QTest::newRow("declarations") << before(filled(QStringLiteral("<!a>"))) << false;
    QTest::newRow("declarations with subsets")
        << before(filled(QStringLiteral("<!a [ >"))) << false;
    // The bracket inside the comment must not be taken for the start of a declaration's subset,
    // nor the "<![" inside the character data below for a new section.
    QTest::newRow("comments") << before(filled(QStringLiteral("<!-- [ -->"))) << true;
    QTest::newRow("character data") << QString(book).replace(
        QStringLiteral(">a<"), ">" + filled(QStringLiteral("<![CDATA[<![]]>")) + "<")
                                    << true;
    // Several elements ahead of the root are not a well-formed document, yet true is expected:
    // this check looks at depth and declarations and leaves the rest to the parser.
    QTest::newRow("empty elements") << before(filled(QStringLiteral("<a b='>'/>"))) << true;
}

// However the declarations follow each other, the check looks at each character a bounded
// number of times.
void TestXmlReport::checkIsLinear()
{
    QFETCH(QString, text);
    QFETCH(bool, parsable);
    qint64 steps = 0;
    // Steps are counted instead of time, so the result does not depend on the machine. Rescanning
    // to the end for each of 51200 declarations would take billions of steps; the bound allows
    // about 410000.
    const bool result = reportinput::parsable(text, 256, &steps);
    QVERIFY2(steps <= 2 * text.size(), qPrintable(QString::number(steps)));
    QCOMPARE(result, parsable);
}

// Characters beyond the basic plane come back as they were; control characters other than
// tab and line ends, which XML cannot hold, are left out; the file stays well-formed. A value of
// blanks only comes back too.
void TestXmlReport::textTheFormatCannotHold()
{
    XmlReport report;
    QVERIFY(load(report, workbook(BlocksSheet)));
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#D#")));
    report.printBlock();
    report.setValue(QStringLiteral("#value#"), QStringLiteral("Дом \U0001F3E0 и\vтаб\x01"),
                    ValuePlain);
    QVERIFY(report.save(QStringLiteral("unusual.xml")));
    // A second, independent XML reader goes over the file, so the check does not rest only on what
    // the report's own loading accepts.
    QXmlStreamReader reader(fileBytes(QStringLiteral("unusual.xml")));
    while (!reader.atEnd())
        reader.readNext();
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    XmlReport again;
    QVERIFY(again.load(QStringLiteral("unusual.xml")));
    QCOMPARE(rowTexts(again.table).last(), QStringLiteral("d1 Дом \U0001F3E0 итаб"));

    // A value of blanks only is kept as it was.
    report.printBlock();
    QDomElement data = report.currentRow.firstChildElement(QStringLiteral("Cell"))
                           .firstChildElement(QStringLiteral("Data"));
    data.firstChild().setNodeValue(QStringLiteral("   "));
    QVERIFY(report.save(QStringLiteral("blanks.xml")));
    QVERIFY(again.load(QStringLiteral("blanks.xml")));
    // Qt's DOM parser by default drops text that consists of blanks only, so a plain save and load
    // would bring this cell back empty.
    QCOMPARE(XmlReport::cellText(again.table.lastChildElement(QStringLiteral("Row"))
                                     .firstChildElement(QStringLiteral("Cell"))),
             QStringLiteral("   "));
}

// A document the report files' encoding holds whole is written as Qt writes it in that encoding.
void TestXmlReport::documentsAreSavedAsTheirEncodingWritesThem_data()
{
    // One case per template file, named after it, so a failure names the template and a new
    // template is covered without a change here.
    QTest::addColumn<QString>("path");
    const QDir templates(TestDb::sourcePath(QStringLiteral("site/Templates")));
    for (const QString &name : templates.entryList({ QStringLiteral("*.xml") }, QDir::Files))
        QTest::newRow(qPrintable(name)) << templates.filePath(name);
}

void TestXmlReport::documentsAreSavedAsTheirEncodingWritesThem()
{
    QFETCH(QString, path);
    XmlReport report;
    QVERIFY(report.load(path));
    // Long enough to reach the file in several pieces.
    QDomElement largest = report.blockStore.firstChildElement();
    for (QDomElement block = largest; !block.isNull(); block = block.nextSiblingElement()) {
        if (block.childNodes().size() > largest.childNodes().size())
            largest = block;
    }
    QVERIFY(report.selectBlock(largest.tagName()));
    for (int i = 0; i < 200; ++i)
        report.printBlock();
    QVERIFY(report.save(QStringLiteral("template.xml")));
    // The expected bytes are taken after the report has saved, because saving also updates the row
    // count and print area in the document. Writing them earlier could compare two different
    // states.
    QByteArray expected;
    {
        // The stream writes to the array through a buffer, and its destruction at the closing
        // brace flushes it. EncodingFromTextStream makes the declaration name the stream's codec
        // instead of the encoding the document was loaded with.
        QTextStream stream(&expected);
        stream.setCodec(legacy8BitCodec());
        report.document.save(stream, 4, QDomNode::EncodingFromTextStream);
    }
    const QByteArray saved = fileBytes(QStringLiteral("template.xml"));
    // Makes sure the file really is long; with a short one the comparison could pass without the
    // text ever being split.
    QVERIFY(saved.size() > 100000);
    QCOMPARE(saved, expected);
}

// Characters beyond the basic plane and control characters fall at every place of a text that
// reaches the file in pieces.
void TestXmlReport::longTextKeepsEveryCharacter()
{
    XmlReport report;
    QVERIFY(load(report, workbook(BlocksSheet)));
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#D#")));
    QString value;
    // The run of 0 to 12 "x" changes the length of each round, so the house sign and the control
    // character keep shifting against any fixed piece size. The sign takes two UTF-16 units, and a
    // piece ending between them must not break it.
    for (int i = 0; value.size() < 100000; ++i)
        value += QStringLiteral("Дом \U0001F3E0\v") + QString(i % 13, QLatin1Char('x'));
    report.printBlock();
    report.setValue(QStringLiteral("#value#"), value, ValuePlain);
    QVERIFY(report.save(QStringLiteral("long.xml")));
    XmlReport again;
    QVERIFY(again.load(QStringLiteral("long.xml")));
    QCOMPARE(rowTexts(again.table).last(),
             QStringLiteral("d1 ") + QString(value).remove(QChar('\v')));
}

// An empty name is no match for any block, and its height is 0. Printing with nothing selected
// adds no row.
void TestXmlReport::emptyBlockNameFindsNoBlock()
{
    XmlReport report;
    QVERIFY(load(report, workbook(BlocksSheet)));
    QVERIFY(!report.selectBlock(QString()));
    QCOMPARE(report.blockHeight(QString()), 0);
    const int rows = report.rowCount();
    report.printBlock();
    QCOMPARE(report.rowCount(), rows);
}

// A load starts a new store and drops the selected block, so nothing from the previous template
// can be printed into the new workbook.
void TestXmlReport::secondLoadForgetsBlocks()
{
    XmlReport report;
    QVERIFY(load(report, workbook(BlocksSheet)));
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#A#")));
    QVERIFY(load(
        report, workbook(worksheet(QStringLiteral("Other"), row({ "#BLOCK#Z#" }) + row({ "z" })))));
    QCOMPARE(blockNames(report), QStringList({ "#BLOCK#Z#" }));
    QVERIFY(!report.selectBlock(QStringLiteral("#BLOCK#A#")));
    QVERIFY(report.currentBlock.isNull());
}

// Save brings the sheet up to date before it deals with the file: with an empty name it returns
// false, yet the document has already changed.
void TestXmlReport::saveWithoutNameStillUpdatesPrintArea()
{
    const QString names = QStringLiteral(
        "<Names><NamedRange ss:Name=\"Print_Area\" ss:RefersTo=\"=S!R1C1:R40C8\"/></Names>\n");
    QString xml = workbook(
        worksheet(QStringLiteral("S"), row({ "a" }) + row({ "b" }),
                  QStringLiteral("ss:ExpandedColumnCount=\"8\" ss:ExpandedRowCount=\"40\"")));
    xml.replace(QStringLiteral("<Worksheet ss:Name=\"S\">\n"),
                QStringLiteral("<Worksheet ss:Name=\"S\">\n") + names);
    XmlReport report;
    QVERIFY(load(report, xml));
    QVERIFY(report.nextRow());
    QVERIFY(!report.save(QString()));
    // The table has two rows, so the area shrinks from row 40 to row 2 while its last column stays
    // 8. The stored row count goes from 40 to 2 in the same way.
    QCOMPARE(report.worksheet.firstChildElement(QStringLiteral("Names"))
                 .firstChildElement(QStringLiteral("NamedRange"))
                 .attribute(QStringLiteral("ss:RefersTo")),
             QStringLiteral("=S!R1C1:R2C8"));
    QCOMPARE(report.table.attribute(QStringLiteral("ss:ExpandedRowCount")), QStringLiteral("2"));
    QVERIFY(report.currentRow.isNull()); // counting the rows moved the cursor
}

void TestXmlReport::removesAndRenamesSheets()
{
    // The two ranges write the sheet name in both forms, bare and in quotes, because a rename has
    // to replace the name in each and leave the quoting as it was.
    const QString names = QStringLiteral(
        "<Names><NamedRange ss:Name=\"Print_Area\" ss:RefersTo=\"=S2!R1C1:R1C1\"/>"
        "<NamedRange ss:Name=\"Print_Titles\" ss:RefersTo=\"='S2'!R1:R1\"/></Names>");
    XmlReport report;
    QVERIFY(load(report,
                 workbook(worksheet(QStringLiteral("S1"), row({ "one" }))
                          + worksheet(QStringLiteral("S2"), row({ "two" }), QString(), names)
                          + worksheet(QStringLiteral("S3"), row({ "three" })))));
    // The selected sheet is removed, so the selection moves to the next one and its table is ready
    // to use. Removing a name that does not exist changes nothing.
    report.removeWorksheet(QStringLiteral("S1"));
    QCOMPARE(report.sheetName, QStringLiteral("S2"));
    QCOMPARE(rowTexts(report.table), QStringList({ "two" }));
    report.removeWorksheet(QStringLiteral("missing"));
    QCOMPARE(report.document.elementsByTagName(QStringLiteral("Worksheet")).size(), 2);

    report.renameWorksheet(QStringLiteral("S2"), QStringLiteral("Протокол"));
    // Renaming changes the document but not the name the report remembers, so sheetName still
    // gives the old one until the sheet is selected again by its new name.
    QCOMPARE(report.sheetName, QStringLiteral("S2"));
    QCOMPARE(report.worksheet.attribute(QStringLiteral("ss:Name")), QStringLiteral("Протокол"));
    // Its print area refers to it under its new name.
    QCOMPARE(report.worksheet.firstChildElement(QStringLiteral("Names"))
                 .firstChildElement()
                 .attribute(QStringLiteral("ss:RefersTo")),
             QStringLiteral("=Протокол!R1C1:R1C1"));
    QCOMPARE(report.worksheet.firstChildElement(QStringLiteral("Names"))
                 .lastChildElement()
                 .attribute(QStringLiteral("ss:RefersTo")),
             QStringLiteral("='Протокол'!R1:R1"));
    report.selectWorksheet(QStringLiteral("Протокол"));
    QCOMPARE(rowTexts(report.table), QStringList({ "two" }));

    // An empty name removes the sheet selected at this point, and S3, the last one left, becomes
    // the selection.
    report.removeWorksheet(QString());
    QCOMPARE(report.sheetName, QStringLiteral("S3"));
}

// A list printed twice from one template sheet: the copy keeps the sheet's rows, columns and
// blocks, its print area refers to it, and the sheet selected stays selected.
void TestXmlReport::copiesASheet()
{
    const QString names = QStringLiteral(
        "<Names><NamedRange ss:Name=\"Print_Area\" ss:RefersTo=\"=S2!R1C1:R2C1\"/></Names>");
    XmlReport report;
    QVERIFY(
        load(report,
             workbook(worksheet(QStringLiteral("S1"), row({ "one" }))
                      + worksheet(QStringLiteral("S2"), row({ "#BLOCK#LIST#" }) + row({ "#name#" }),
                                  QString(), names))));
    report.selectWorksheet(QStringLiteral("S1"));
    report.copyWorksheet(QStringLiteral("S2"), QStringLiteral("S2_copy"));
    report.copyWorksheet(QStringLiteral("missing"), QStringLiteral("nothing"));
    QCOMPARE(report.sheetName, QStringLiteral("S1"));
    QCOMPARE(rowTexts(report.table), QStringList({ "one" }));
    QStringList sheets;
    const QDomNodeList all = report.document.elementsByTagName(QStringLiteral("Worksheet"));
    for (int i = 0; i < all.size(); ++i)
        sheets << all.item(i).toElement().attribute(QStringLiteral("ss:Name"));
    QCOMPARE(sheets, QStringList({ "S1", "S2", "S2_copy" }));

    // Both sheets carry a block of the same name. The second pass still finds "#name#" to replace,
    // because a value goes into the printed rows and leaves the stored block as it was.
    for (const QString &sheet : { QStringLiteral("S2"), QStringLiteral("S2_copy") }) {
        report.selectWorksheet(sheet);
        QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#LIST#")));
        report.printBlock();
        report.setValue(QStringLiteral("#name#"), sheet, ValuePlain);
        QCOMPARE(rowTexts(report.table), QStringList({ sheet }));
    }
    // Only the sheet name in the range has changed; the rows still read R1 to R2, since this test
    // does not save and it is saving that adjusts them.
    QCOMPARE(report.worksheet.firstChildElement(QStringLiteral("Names"))
                 .firstChildElement()
                 .attribute(QStringLiteral("ss:RefersTo")),
             QStringLiteral("=S2_copy!R1C1:R2C1"));
    // Going back to the first sheet shows that the copy has rows of its own: filling S2_copy left
    // the text in S2 alone.
    report.selectWorksheet(QStringLiteral("S2"));
    QCOMPARE(rowTexts(report.table), QStringList({ "S2" }));
}

// Pins the values a new report starts with and then what clear resets. A width of 64 pixels is 48
// points at 0.75, and the narrow scale changes the default to 55.
void TestXmlReport::constructionAndClear()
{
    XmlReport report;
    QVERIFY(report.document.isNull());
    QCOMPARE(report.widthFactor, 0.75f);
    QCOMPARE(report.pointToPixel, 0.75f);
    QCOMPARE(report.heightMargin, 1.1f);
    QCOMPARE(report.columnWidths[0], 64);
    QCOMPARE(report.columnWidths[XmlReport::MaxColumns - 1], 64);
    report.setWidthScale(false);
    QCOMPARE(report.columnWidths[10], 55);
    report.setColumnWidths(7);
    QCOMPARE(report.columnWidths[511], 7);

    QVERIFY(load(report, workbook(BlocksSheet)));
    report.setPageStartHeight(40);
    report.setHeightMargin(true);
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#A#")));
    // Clear forgets the selected sheet and block, the page start height and the margin, but keeps
    // the workbook, the sheet's name and the stored blocks. A block can therefore be selected
    // again without another load, unlike after loading a second file.
    report.clear();
    QVERIFY(report.worksheet.isNull());
    QVERIFY(report.currentBlock.isNull());
    QVERIFY(report.blockName.isEmpty());
    QCOMPARE(report.pageStartHeight, 0);
    QCOMPARE(report.heightMargin, 1.1f);
    QVERIFY(!report.workbook.isNull());
    QCOMPARE(report.sheetName, QStringLiteral("Лист1"));
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#A#")));
}

// The class is declared in a source file, so the generated meta-object code has to be included
// here, after the declaration. Without it the slots could not be found and the program would not
// link.
QTEST_MAIN(TestXmlReport)
#include "tst_xmlreport.moc"
