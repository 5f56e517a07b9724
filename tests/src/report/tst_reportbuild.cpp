/*
 * Builds spreadsheet workbooks from nothing through XmlReport's writing calls and compares the
 * resulting elements with expected lists of tags and attributes, in several tests after saving and
 * loading the file again. Every test makes its own XmlReport, so reports share nothing but the
 * page metrics set at the start. The calls lean on one another: newWorkbook comes first, then
 * styles and columns, then a block with its rows, cells and data, each going into the element made
 * last. A finished block is printed and filled just as one taken from a template. The last test
 * has LibreOffice read the saved result.
 */
#include "pagemetrics.h"
#include "reportfixtures.h"
#include "xmlreport.h"

#include <QtTest>

using namespace ReportFixtures;

namespace {

// The attributes of an element as "name=value", sorted: the DOM keeps no order.
QStringList attributes(const QDomElement &element)
{
    // Sorting goes by character code, so expected lists must be written in that order too: "ss:"
    // entries before "x:" ones, and "xmlns:x=" before the bare "xmlns=", since ":" has a lower
    // code than "=".
    QStringList list;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i)
        list << map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue();
    list.sort();
    return list;
}

// Unlike attributes(), this keeps document order, so comparing the list also checks the order of
// the children. Text between the elements is skipped, and a null element gives an empty list.
QStringList childTags(const QDomElement &element)
{
    QStringList tags;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        tags << child.tagName();
    return tags;
}

} // namespace

// QtTest runs the private slots in the order declared here. A slot whose name ends in _data is not
// a test of its own: it supplies the rows with which the slot of the same name is run, once for
// each row.
class TestReportBuild : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newWorkbookStructure();
    void addsStyles_data();
    void addsStyles();
    void changesOneBorder();
    void addsColumns_data();
    void addsColumns();
    void buildsBlocks();
    void pageSetup();
    void addsWorksheetToTemplate();
    void callsOutOfOrderAreIgnored();
    void headerAndFooter();
    void repeatsMarkedCells();
    void builtReportReadsBackInCalc();
};

void TestReportBuild::initTestCase()
{
    // Called once before the first test, so the page widths and heights compared below come from
    // the same three figures throughout.
    setPageMetrics({ 600, 4760, 6779 });
}

void TestReportBuild::newWorkbookStructure()
{
    XmlReport report;
    // The second and third arguments are the rows and columns the sheet declares: 100 is in
    // ss:ExpandedRowCount at once, and 147 shows up in ss:ExpandedColumnCount and in the print
    // area checked below.
    report.newWorkbook(QStringLiteral("Лист1"), 100, 147);
    QCOMPARE(report.sheetName, QStringLiteral("Лист1"));
    QCOMPARE(report.table.attribute(QStringLiteral("ss:ExpandedRowCount")), QStringLiteral("100"));
    QVERIFY(report.pageHeight > 0);
    QVERIFY(report.save(QStringLiteral("built.xml")));
    // The raw bytes are compared because a parsed document would hide the declared encoding and
    // the line breaks before the root element. The mso-application instruction is what lets
    // Windows open an .xml file in Excel.
    QVERIFY(fileBytes(QStringLiteral("built.xml"))
                .startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                            "<?mso-application progid=\"Excel.Sheet\"?>\n<Workbook"));

    // A second report loads the file, so the checks from here on see what was written and not the
    // elements still held in memory.
    XmlReport saved;
    QVERIFY(saved.load(QStringLiteral("built.xml")));
    QCOMPARE(attributes(saved.workbook),
             QStringList({ "xmlns:html=http://www.w3.org/TR/REC-html40",
                           "xmlns:o=urn:schemas-microsoft-com:office:office",
                           "xmlns:ss=urn:schemas-microsoft-com:office:spreadsheet",
                           "xmlns:x=urn:schemas-microsoft-com:office:excel",
                           "xmlns=urn:schemas-microsoft-com:office:spreadsheet" }));
    // The list pins the order of the sections as well as their presence: the styles stand before
    // the worksheet whose cells refer to them.
    QCOMPARE(childTags(saved.workbook),
             QStringList({ "DocumentProperties", "ExcelWorkbook", "Styles", "Worksheet" }));
    QCOMPARE(saved.workbook.firstChildElement().firstChildElement(QStringLiteral("Version")).text(),
             QStringLiteral("11.5606"));
    QCOMPARE(childTags(saved.workbook.firstChildElement(QStringLiteral("ExcelWorkbook"))),
             QStringList({ "RefModeR1C1" }));

    // The font of the default style carries a character set but no name or size, and its "@"
    // format is Excel's format for text, under which digits are shown as typed.
    const QDomElement style = saved.findStyle(QStringLiteral("Default"));
    QCOMPARE(childTags(style), QStringList({ "Alignment", "Font", "NumberFormat" }));
    QCOMPARE(attributes(style.firstChildElement(QStringLiteral("Alignment"))),
             QStringList({ "ss:Horizontal=Left", "ss:Vertical=Bottom" }));
    QCOMPARE(attributes(style.firstChildElement(QStringLiteral("Font"))),
             QStringList({ "x:CharSet=204" }));
    QCOMPARE(attributes(style.firstChildElement(QStringLiteral("NumberFormat"))),
             QStringList({ "ss:Format=@" }));

    QCOMPARE(saved.worksheet.attribute(QStringLiteral("ss:Name")), QStringLiteral("Лист1"));
    QCOMPARE(childTags(saved.worksheet), QStringList({ "Names", "Table", "WorksheetOptions" }));
    // The table declared 100 rows before it was saved. The file says 0, since no row was added,
    // while the 147 columns stay as declared.
    QCOMPARE(attributes(saved.table),
             QStringList({ "ss:ExpandedColumnCount=147", "ss:ExpandedRowCount=0", "x:FullColumns=1",
                           "x:FullRows=1" }));
    const QDomElement range
        = saved.worksheet.firstChildElement(QStringLiteral("Names")).firstChildElement();
    // The first "=" is the one attributes() puts between name and value; the second belongs to the
    // formula itself. The range ends at R0 because it follows the row count of 0, not the 100
    // passed to newWorkbook.
    QCOMPARE(attributes(range),
             QStringList({ "ss:Name=Print_Area", "ss:RefersTo==Лист1!R1C1:R0C147" }));
    const QDomElement options
        = saved.worksheet.firstChildElement(QStringLiteral("WorksheetOptions"));
    QCOMPARE(options.attribute(QStringLiteral("xmlns")),
             QStringLiteral("urn:schemas-microsoft-com:office:excel"));
    // The file holds margins in inches with six significant digits. A new workbook starts with 2
    // cm on the left, 2 / 2.54 = 0.787402, and 1 cm on the other sides, 1 / 2.54 = 0.393701.
    QCOMPARE(attributes(saved.pageSetup.firstChildElement(QStringLiteral("PageMargins"))),
             QStringList(
                 { "x:Bottom=0.393701", "x:Left=0.787402", "x:Right=0.393701", "x:Top=0.393701" }));
    // No print options were written, yet the questions about the page still get an answer:
    // portrait, and paper size index 9.
    QVERIFY(saved.printOptions.isNull());
    QVERIFY(!saved.isLandscape());
    QCOMPARE(saved.paperSizeIndex(), 9);
}

void TestReportBuild::addsStyles_data()
{
    // The alignments and line styles are given as Excel's numeric codes. positions is a sum of
    // side bits: 8 is the bottom alone, and 15 = 1 + 2 + 4 + 8 is all four sides.
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("positions");
    QTest::addColumn<int>("lineStyle");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<int>("fontFlags");
    QTest::addColumn<QStringList>("children");
    QTest::addColumn<QStringList>("borders"); // "position lineStyle weight"
    QTest::addColumn<QStringList>("font");
    QTest::addColumn<QStringList>("numberFormat");

    // Each entry is position, line style and weight joined by "=". Nothing follows the last "="
    // because a weight of 0 writes no ss:Weight attribute.
    const QStringList four
        = { "Left=Continuous=", "Top=Continuous=", "Right=Continuous=", "Bottom=Continuous=" };
    // The wrapped style still gets a NumberFormat element, but one without ss:Format; the three
    // unwrapped rows below expect "@" there.
    QTest::newRow("all sides, wrapped")
        << -4108 << true << 15 << 1 << 0 << "Times New Roman" << 9 << 0
        << QStringList({ "Alignment", "Borders", "Font", "NumberFormat" }) << four
        << QStringList({ "ss:FontName=Times New Roman", "ss:Size=9", "x:CharSet=204" })
        << QStringList();
    // Font flags 15 set all four bits, so bold, italic, strike-through and underline appear
    // together. Line style -4119 is written as Double.
    QTest::newRow("bottom, medium, flags")
        << -4152 << false << 8 << -4119 << 2 << "Arial" << 12 << 15
        << QStringList({ "Alignment", "Borders", "Font", "NumberFormat" })
        << QStringList({ "Bottom=Double=2" })
        << QStringList({ "ss:Bold=1", "ss:FontName=Arial", "ss:Italic=1", "ss:Size=12",
                         "ss:StrikeThrough=1", "ss:Underline=Single", "x:CharSet=204" })
        << QStringList({ "ss:Format=@" });
    // Line style -4142 means no line, so no Borders element is made although all four sides and a
    // weight are given. The empty font name also keeps the size of 9 out of the file.
    QTest::newRow("line style none")
        << -4131 << false << 15 << -4142 << 1 << "" << 9 << 0
        << QStringList({ "Alignment", "Font", "NumberFormat" }) << QStringList()
        << QStringList({ "x:CharSet=204" }) << QStringList({ "ss:Format=@" });
    // The reverse of the row above: the font has a name but a size of 0, and again neither is
    // written. Name and size go into the style as a pair or not at all.
    QTest::newRow("no positions") << 0 << false << 0 << 1 << 1 << "Arial" << 0 << 0
                                  << QStringList({ "Alignment", "Font", "NumberFormat" })
                                  << QStringList() << QStringList({ "x:CharSet=204" })
                                  << QStringList({ "ss:Format=@" });
}

void TestReportBuild::addsStyles()
{
    QFETCH(int, horizontal);
    QFETCH(bool, wrap);
    QFETCH(int, positions);
    QFETCH(int, lineStyle);
    QFETCH(int, weight);
    QFETCH(QString, fontName);
    QFETCH(int, fontSize);
    QFETCH(int, fontFlags);
    QFETCH(QStringList, children);
    QFETCH(QStringList, borders);
    QFETCH(QStringList, font);
    QFETCH(QStringList, numberFormat);

    XmlReport report;
    report.newWorkbook(QStringLiteral("Лист1"), 10, 10);
    // The wrap column feeds two arguments, wrapping and shrinking, which are read back separately
    // at the end. The vertical code is the same for all rows.
    report.addStyle(QStringLiteral("Style1"), horizontal, -4160, wrap, wrap, positions, lineStyle,
                    weight, fontName, fontSize, fontFlags);
    const QDomElement style = report.findStyle(QStringLiteral("Style1"));
    QCOMPARE(childTags(style), children);
    // A style without Borders gives null elements here, so the loop does not run and the list
    // stays empty, as the last two data rows expect. An attribute that is missing leaves an empty
    // field in its entry.
    QStringList lines;
    for (QDomElement border
         = style.firstChildElement(QStringLiteral("Borders")).firstChildElement();
         !border.isNull(); border = border.nextSiblingElement())
        lines << QStringList({ border.attribute(QStringLiteral("ss:Position")),
                               border.attribute(QStringLiteral("ss:LineStyle")),
                               border.attribute(QStringLiteral("ss:Weight")) })
                     .join(QLatin1Char('='));
    QCOMPARE(lines, borders);
    QCOMPARE(attributes(style.firstChildElement(QStringLiteral("Font"))), font);
    QCOMPARE(attributes(style.firstChildElement(QStringLiteral("NumberFormat"))), numberFormat);

    // What was written reads back with the codes it was given.
    CellAlignment alignment;
    QVERIFY(XmlReport::readAlignment(style, &alignment));
    // A horizontal code of 0 is the one value that does not come back as given: it is written as
    // an ordinary left alignment and so reads as -4131.
    QCOMPARE(alignment.horizontal, horizontal == 0 ? -4131 : horizontal);
    QCOMPARE(alignment.vertical, -4160);
    QCOMPARE(alignment.wrap, wrap);
    QCOMPARE(alignment.shrink, wrap);
    CellFont readFont;
    // The font is readable even when its element holds nothing but the character set, as in the
    // rows without a usable name and size.
    QVERIFY(report.readFont(style, &readFont));
    QCOMPARE(readFont.flags, fontFlags);
    QCOMPARE(readFont.charset, 204);
}

void TestReportBuild::changesOneBorder()
{
    XmlReport report;
    report.newWorkbook(QStringLiteral("Лист1"), 10, 10);
    // All four sides start with weight 0, so a change to one of them stands out from the other
    // three.
    report.addStyle(QStringLiteral("Style6"), -4131, -4107, false, false, 15, 1, 0,
                    QStringLiteral("Times New Roman"), 9, 0);
    const QDomElement style = report.findStyle(QStringLiteral("Style6"));
    report.setStyleBorder(style, 8, 1, 2);
    report.setStyleBorder(style, 4, -4142, 3); // no line: ignored
    report.setStyleBorder(style, 3, 1, 3); // two sides: no such border
    QStringList weights;
    for (int position : { 1, 2, 4, 8 }) {
        // readBorder must succeed for all four sides, which shows that the two ignored calls
        // neither changed nor removed a border. A side with no ss:Weight reads as 0, so only the
        // bottom one, bit 8, has 2.
        BorderLine line;
        QVERIFY(XmlReport::readBorder(style, position, &line));
        weights << QString::number(line.weight);
    }
    QCOMPARE(weights, QStringList({ "0", "0", "0", "2" }));

    // With no positions the style has no Borders element. setStyleBorder changes a border that is
    // there and does not create one, so the style stays without borders.
    report.addStyle(QStringLiteral("Plain"), -4131, -4107, false, false, 0, 1, 0, QString(), 0, 0);
    const QDomElement plain = report.findStyle(QStringLiteral("Plain"));
    report.setStyleBorder(plain, 8, 1, 2);
    QVERIFY(plain.firstChildElement(QStringLiteral("Borders")).isNull());
}

void TestReportBuild::addsColumns_data()
{
    // The scale sets how many points one unit of width takes: 0.75 in the standard one, 6 * 0.75 =
    // 4.5, and 0.87 in the narrow one, 6 * 0.87 = 5.22. The default widths of 64 and 55 both come
    // to about 48 points.
    QTest::addColumn<bool>("standard");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("points");
    QTest::addColumn<int>("defaultWidth");

    QTest::newRow("standard 6") << true << 6 << "4.5" << 64;
    QTest::newRow("narrow 6") << false << 6 << "5.22" << 55;
    QTest::newRow("standard 9") << true << 9 << "6.75" << 64;
    QTest::newRow("narrow 9") << false << 9 << "7.83" << 55;
}

void TestReportBuild::addsColumns()
{
    QFETCH(bool, standard);
    QFETCH(int, width);
    QFETCH(QString, points);
    QFETCH(int, defaultWidth);

    XmlReport report;
    // The scale is set before the workbook is made, because the columns nobody describes are
    // expected to have the default width of that scale.
    report.setWidthScale(standard);
    report.newWorkbook(QStringLiteral("Лист1"), 100, 147);
    // The second argument counts the further columns that share the width. A span of 146 therefore
    // covers 147 columns, indexes 0 to 146, and index 147 keeps the default.
    report.addColumn(width, 146);
    const QDomElement column = report.table.firstChildElement();
    QCOMPARE(column.tagName(), QStringLiteral("Column"));
    QCOMPARE(attributes(column),
             QStringList({ "ss:AutoFitWidth=0", "ss:Span=146", "ss:Width=" + points }));
    QCOMPARE(report.columnWidths[0], width);
    QCOMPARE(report.columnWidths[146], width);
    QCOMPARE(report.columnWidths[147], defaultWidth);

    // Saved and loaded again, the widths read back the same.
    QVERIFY(report.save(QStringLiteral("columns.xml")));
    XmlReport again;
    // The reading report is given the same scale before it loads. Read at the standard scale, the
    // narrow column's 5.22 points would come to 5.22 / 0.75 = 6.96 and not 6.
    again.setWidthScale(standard);
    QVERIFY(again.load(QStringLiteral("columns.xml")));
    QCOMPARE(again.columnWidths[0], width);
    QCOMPARE(again.columnWidths[146], width);

    // A second column goes after the first, before the rows.
    report.addTableRow();
    // The row is already in the table, so the new column has to be put in front of it and not at
    // the end. A span of 0 writes no ss:Span, and the column takes index 147, the first one after
    // the earlier 147.
    report.addColumn(20, 0);
    QCOMPARE(childTags(report.table), QStringList({ "Column", "Column", "Row" }));
    QVERIFY(!report.table.firstChildElement().nextSiblingElement().hasAttribute(
        QStringLiteral("ss:Span")));
    QCOMPARE(report.columnWidths[147], 20);
}

void TestReportBuild::buildsBlocks()
{
    XmlReport report;
    report.newWorkbook(QStringLiteral("Лист1"), 100, 10);
    // The new block becomes the current one, and the rows added next go into it and not into the
    // sheet's table.
    QVERIFY(report.createBlock(QStringLiteral("#BLOCK#DETAIL#")));
    QCOMPARE(report.blockName, QStringLiteral("#BLOCK#DETAIL#"));
    QVERIFY(!report.currentBlock.hasAttribute(QStringLiteral("Height")));
    report.addBlockRow();
    // The first number merges down and the second across: (0, 3) gives ss:MergeAcross=3, and (2,
    // 0) further down gives ss:MergeDown=2. A zero writes no attribute. Data and named cells then
    // go into the cell added last.
    report.addCell(0, 3, QStringLiteral("Style1"));
    report.addData(QStringLiteral("#Col1#"));
    report.addNamedCell(QStringLiteral("Print_Area"));
    report.addCell(2, 0, QString());
    report.addBlockRow();
    report.addCell(0, 0, QStringLiteral("Style2"));
    // The sum over two rows, neither of which has a height of its own.
    QCOMPARE(report.blockHeight(QStringLiteral("#BLOCK#DETAIL#")), 34);

    const QDomElement first = report.currentBlock.firstChildElement();
    QVERIFY(first.attributes().isEmpty());
    const QDomElement cell = first.firstChildElement();
    QCOMPARE(attributes(cell), QStringList({ "ss:MergeAcross=3", "ss:StyleID=Style1" }));
    QCOMPARE(childTags(cell), QStringList({ "Data", "NamedCell" }));
    QCOMPARE(cell.firstChildElement().attribute(QStringLiteral("ss:Type")),
             QStringLiteral("String"));
    QCOMPARE(cell.lastChildElement().attribute(QStringLiteral("ss:Name")),
             QStringLiteral("Print_Area"));
    // An empty style name still writes ss:StyleID, with an empty value.
    QCOMPARE(attributes(cell.nextSiblingElement()),
             QStringList({ "ss:MergeDown=2", "ss:StyleID=" }));

    // Printed and filled like a block cut from a template.
    report.printBlock();
    report.setValue(QStringLiteral("#Col1#"), QStringLiteral("Итого"), ValuePlain);
    QCOMPARE(XmlReport::cellText(
                 report.table.firstChildElement(QStringLiteral("Row")).firstChildElement()),
             QStringLiteral("Итого"));
    // Only the printed copies of the block's two rows count; the block itself stays outside the
    // table.
    QCOMPARE(report.rowCount(), 2);

    // A block made again is found after the first one of that name.
    QVERIFY(report.createBlock(QStringLiteral("#BLOCK#DETAIL#")));
    // The second block of this name is empty, so finding the height of 34 on the selected one
    // proves it is the first, with its two rows.
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#DETAIL#")));
    QCOMPARE(report.currentBlock.attribute(QStringLiteral("Height")), QStringLiteral("34"));
}

void TestReportBuild::pageSetup()
{
    XmlReport report;
    report.newWorkbook(QStringLiteral("Лист1"), 100, 10);
    // Margins are passed in centimetres, left and right first: 2 / 2.54 = 0.787402, 1 / 2.54 =
    // 0.393701 and 0.7 / 2.54 = 0.275591. The PageMargins element made by newWorkbook is
    // rewritten, so there is still just one.
    report.setPageMargins(2, 1, 0.7f, 0.7f);
    const QDomElement margins = report.pageSetup.firstChildElement(QStringLiteral("PageMargins"));
    QCOMPARE(attributes(margins),
             QStringList(
                 { "x:Bottom=0.275591", "x:Left=0.787402", "x:Right=0.393701", "x:Top=0.275591" }));
    QCOMPARE(report.pageSetup.elementsByTagName(QStringLiteral("PageMargins")).size(), 1);
    const int portraitWidth = report.pageWidth;
    const int portraitHeight = report.pageHeight;

    report.setLandscape(true);
    // Set twice on purpose: the second call must neither add another Layout element nor turn the
    // page back.
    report.setLandscape(true);
    QCOMPARE(report.pageSetup.elementsByTagName(QStringLiteral("Layout")).size(), 1);
    QVERIFY(report.isLandscape());
    QVERIFY(report.pageWidth > portraitWidth);
    QVERIFY(report.pageHeight < portraitHeight);

    // Portrait is stored as the absence of a Layout element, so going back removes it and restores
    // the earlier page size exactly.
    report.setLandscape(false);
    QCOMPARE(report.pageSetup.elementsByTagName(QStringLiteral("Layout")).size(), 0);
    QCOMPARE(report.pageWidth, portraitWidth);
    QCOMPARE(report.pageHeight, portraitHeight);
}

void TestReportBuild::addsWorksheetToTemplate()
{
    XmlReport report;
    QVERIFY(load(report,
                 workbook(worksheet(QStringLiteral("AppMessage"),
                                    row({ "#BLOCK#MSG#" }) + row({ "#text#" })))));
    report.selectWorksheet(QStringLiteral("AppMessage"));
    // The added sheet becomes the current one, but the blocks of the template sheet can still be
    // selected, and printing puts their rows on the new sheet.
    report.addWorksheet(QStringLiteral("Notify"), 40, 100);
    // A span of 68 covers indexes 0 to 68, which leaves index 69 at the default width of 64.
    report.addColumn(9, 68);
    QCOMPARE(report.sheetName, QStringLiteral("Notify"));
    QCOMPARE(report.columnWidths[68], 9);
    QCOMPARE(report.columnWidths[69], 64);
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#MSG#")));
    report.printBlock();
    report.setValue(QStringLiteral("#text#"), QStringLiteral("Уведомление"), ValuePlain);
    QVERIFY(report.save(QStringLiteral("notify.xml")));

    XmlReport saved;
    QVERIFY(saved.load(QStringLiteral("notify.xml")));
    saved.selectWorksheet(QStringLiteral("Notify"));
    QCOMPARE(XmlReport::cellText(
                 saved.table.firstChildElement(QStringLiteral("Row")).firstChildElement()),
             QStringLiteral("Уведомление"));
    // One row was printed, so the range ends at row 1 and not at the 40 passed to addWorksheet.
    // The 100 columns stay as declared.
    QCOMPARE(saved.worksheet.firstChildElement(QStringLiteral("Names"))
                 .firstChildElement()
                 .attribute(QStringLiteral("ss:RefersTo")),
             QStringLiteral("=Notify!R1C1:R1C100"));
    QCOMPARE(saved.columnWidths[0], 9);
}

void TestReportBuild::callsOutOfOrderAreIgnored()
{
    XmlReport report;
    // None of these calls has a workbook to work on. They must return without effect, and in
    // particular without creating a document of their own.
    report.addStyle(QStringLiteral("S"), -4131, -4107, false, false, 0, 0, 0, QString(), 0, 0);
    report.addColumn(6, 10);
    report.addBlockRow();
    report.addCell(0, 0, QStringLiteral("S"));
    report.addData(QStringLiteral("x"));
    report.addNamedCell(QStringLiteral("Print_Area"));
    report.setLandscape(true);
    report.setPageMargins(1, 1, 1, 1);
    report.addNamedRange(QStringLiteral("Print_Area"), QStringLiteral("R1C1:R1C1"));
    QVERIFY(report.document.isNull());
    QVERIFY(report.buildRow.isNull());
    QVERIFY(report.buildCell.isNull());

    report.newWorkbook(QStringLiteral("Лист1"), 1, 1);
    // There is a workbook now but no block row, so the cell has no parent and is not made, and the
    // data after it has no cell to go into.
    report.addCell(0, 0, QStringLiteral("S"));
    report.addData(QStringLiteral("x"));
    QVERIFY(report.buildCell.isNull());
    QVERIFY(report.createBlock(QStringLiteral("#BLOCK#B#")));
    // A block without a row or cell is no place for data either: nothing is put straight into the
    // block.
    report.addData(QStringLiteral("x"));
    QVERIFY(report.currentBlock.firstChild().isNull());
}

void TestReportBuild::headerAndFooter()
{
    // An empty text gives an empty section without its code, so no bare "&Л" is left behind. In a
    // filled one the "&" of the code is escaped along with the characters of the text.
    QCOMPARE(XmlReport::headerSection(QString(), QStringLiteral("&Л")), QString());
    QCOMPARE(XmlReport::headerSection(QStringLiteral("\"Стр\" & лист"), QStringLiteral("&Ц")),
             QStringLiteral("&amp;Ц&quot;Стр&quot; &amp; лист"));

    XmlReport report;
    report.newWorkbook(QStringLiteral("Лист1"), 1, 1);
    report.setHeader(1.27f, QStringLiteral("слева"), QString(), QStringLiteral("справа"));
    report.setFooter(2.54f, QString(), QStringLiteral("центр"), QString());
    // The second call replaces the whole header: one element is left, the right section is gone
    // and the margin is 0. Margins are converted from centimetres here too, so the footer's 2.54
    // becomes 1.
    report.setHeader(0, QStringLiteral("снова"), QString(), QString());
    const QDomElement header = report.pageSetup.firstChildElement(QStringLiteral("Header"));
    QCOMPARE(report.pageSetup.elementsByTagName(QStringLiteral("Header")).size(), 1);
    QCOMPARE(attributes(header), QStringList({ "x:Data=&amp;Лснова", "x:Margin=0" }));
    QCOMPARE(attributes(report.pageSetup.firstChildElement(QStringLiteral("Footer"))),
             QStringList({ "x:Data=&amp;Ццентр", "x:Margin=1" }));
}

void TestReportBuild::repeatsMarkedCells()
{
    XmlReport report;
    report.newWorkbook(QStringLiteral("Лист1"), 1, 20);
    QVERIFY(report.createBlock(QStringLiteral("#BLOCK#GRID#")));
    report.addBlockRow();
    report.addCell(0, 0, QString());
    report.addData(QStringLiteral("Имя"));
    // The marked cell covers two columns and two rows. addCell takes no column number, so the gaps
    // in the grid are made by setting ss:Index on the new cell: here columns 3 and 4, with the
    // next cell at 6.
    report.addCell(1, 1, QString());
    report.addData(QStringLiteral("#Col#"));
    report.buildCell.setAttribute(QStringLiteral("ss:Index"), 3);
    report.addCell(0, 0, QString());
    report.buildCell.setAttribute(QStringLiteral("ss:Index"), 6);
    report.addBlockRow();
    report.addCell(0, 0, QString());
    report.buildCell.setAttribute(QStringLiteral("ss:Index"), 2);
    report.addCell(0, 0, QString());
    report.buildCell.setAttribute(QStringLiteral("ss:Index"), 7);

    // Each copy is as wide as the marked cell, MergeAcross + 1 = 2 columns, so two copies push
    // what follows by 2 * 2 = 4: 6 becomes 10 and, in the second row, 7 becomes 11. The cell at 2
    // lies left of the copies and stays.
    report.repeatMarkedCells(QStringLiteral("#BLOCK#GRID#"), QStringLiteral("#Col#"), 2);
    const auto indexes = [](const QDomElement &row) {
        QStringList list;
        for (QDomElement c = row.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            list << c.attribute(QStringLiteral("ss:Index"), QStringLiteral("-"));
        return list;
    };
    const QDomElement first = report.currentBlock.firstChildElement();
    // Two copies at 3 and 5; the marked cell moves to 7, the one after it to 10; in the row it
    // merges down into, cells right of column 3 move by 4 too.
    QCOMPARE(indexes(first), QStringList({ "-", "3", "5", "7", "10" }));
    QCOMPARE(indexes(first.nextSiblingElement()), QStringList({ "2", "11" }));

    // The same number written with a leading zero: normalizing must bring it back to plain "3" and
    // leave the cell without an index as it is.
    first.firstChildElement().nextSiblingElement().setAttribute(QStringLiteral("ss:Index"),
                                                                QStringLiteral("03"));
    XmlReport::normalizeCellIndexes(report.currentBlock);
    QCOMPARE(indexes(first), QStringList({ "-", "3", "5", "7", "10" }));
}

void TestReportBuild::builtReportReadsBackInCalc()
{
    XmlReport report;
    report.setWidthScale(false);
    report.newWorkbook(QStringLiteral("Лист1"), 100, 20);
    report.addStyle(QStringLiteral("Style1"), -4108, -4107, true, false, 15, 1, 0,
                    QStringLiteral("Times New Roman"), 10, FontBold);
    report.addColumn(6, 19);
    for (const QString &name : { QStringLiteral("#BLOCK#TITLE#"), QStringLiteral("#BLOCK#ROW#") }) {
        QVERIFY(report.createBlock(name));
        report.addBlockRow();
        // Two cells of ten columns each fill the sheet's 20 columns. In the CSV the second text
        // therefore stands in column 11, ten commas after the first.
        report.addCell(0, 9, QStringLiteral("Style1"));
        report.addData(QStringLiteral("#Name#"));
        report.addNamedCell(QStringLiteral("Print_Area"));
        report.addCell(0, 9, QStringLiteral("Style1"));
        report.addData(QStringLiteral("#Value#"));
    }
    report.setPageMargins(2, 1, 0.7f, 0.7f);
    report.setLandscape(true);
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#TITLE#")));
    report.printBlock();
    // Both blocks use the same two markers, so the title row is filled before the second block is
    // printed.
    report.setValue(QStringLiteral("#Name#"), QStringLiteral("Дом"), ValuePlain);
    report.setValue(QStringLiteral("#Value#"), QStringLiteral("Площадь"), ValuePlain);
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#ROW#")));
    report.printBlock();
    report.setValue(QStringLiteral("#Name#"), QStringLiteral("ул. Садовая, 5"), ValuePlain);
    report.setValue(QStringLiteral("#Value#"), QStringLiteral("1 375,10"), ValuePlain);
    // The path is absolute because another program opens the file.
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("summary.xml"));
    QVERIFY(report.save(path));

    const QString csv = convertWithLibreOffice(path, QStringLiteral("csv"), QDir::currentPath());
    // This test needs LibreOffice on the machine: without a converted file it fails and is not
    // skipped.
    QVERIFY2(!csv.isEmpty(), "soffice could not convert the built workbook");
    QCOMPARE(csvRows(csv),
             QStringList(
                 { "\"Дом\",,,,,,,,,,\"Площадь\"", "\"ул. Садовая, 5\",,,,,,,,,,\"1 375,10\"" }));
}

// The test class is declared in a source file and not in a header, so its moc output has to be
// included below for the slots to be found.
QTEST_MAIN(TestReportBuild)
#include "tst_reportbuild.moc"
