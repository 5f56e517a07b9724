/*
 * Checks how XmlReport resolves a cell's style and turns style XML into alignment, font, border
 * and colour values, and how it computes cell positions in pixels. One small workbook, built from
 * the Styles and Sheet strings, is loaded into m_report by initTestCase, and the tests then query
 * it, so that step has to succeed first. Cells are fetched by their place in the sheet through
 * cellAt, styles by their id through findStyle. The table-driven tests take their cases from the
 * _data method of the same name. Several of them fill the output with marker values first, to show
 * which fields a reader writes even when it finds nothing.
 */
#include "pagemetrics.h"
#include "reportfixtures.h"
#include "xmlreport.h"

#include <QtTest>

using namespace ReportFixtures;

// Qt Test stores column values in QVariant, so addColumn and QFETCH need these types declared. The
// macro specialises a Qt template and therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(CellAlignment)
Q_DECLARE_METATYPE(CellFont)
Q_DECLARE_METATYPE(BorderLine)

namespace {

// Each style isolates one case. "bordered" leaves out the right side on purpose, and "row",
// "table" and "cell" are empty because only their ids are compared.
const QString Styles = QStringLiteral(
    "<Style ss:ID=\"Default\" ss:Name=\"Normal\"><Font ss:FontName=\"Arial Cyr\" x:CharSet=\"204\" "
    "ss:Size=\"9\"/></Style>\n"
    "<Style ss:ID=\"justify\"><Alignment ss:Horizontal=\"Justify\"/></Style>\n"
    "<Style ss:ID=\"centred\"><Alignment ss:Horizontal=\"CenterAcrossSelection\" "
    "ss:Vertical=\"Center\" ss:WrapText=\"1\" ss:ShrinkToFit=\"1\" ss:Rotate=\"90\"/></Style>\n"
    "<Style ss:ID=\"topright\"><Alignment ss:Horizontal=\"Right\" ss:Vertical=\"Top\" "
    "ss:WrapText=\"0\" ss:Rotate=\"10.5\"/></Style>\n"
    "<Style ss:ID=\"across\"><Alignment ss:Vertical=\"CenterAcrossSelection\"/></Style>\n"
    "<Style ss:ID=\"nofont\"/>\n"
    "<Style ss:ID=\"noname\"><Font x:CharSet=\"204\"/></Style>\n"
    "<Style ss:ID=\"rich\"><Font ss:FontName=\"Times New Roman\" ss:Size=\"10.5\" "
    "ss:Color=\"#FF0000\" ss:Bold=\"1\" ss:Italic=\"0\" ss:StrikeThrough=\"1\" "
    "ss:Underline=\"Double\"/></Style>\n"
    "<Style ss:ID=\"bordered\"><Borders><Border ss:Position=\"Left\" ss:LineStyle=\"Continuous\"/>"
    "<Border ss:Position=\"Top\" ss:LineStyle=\"Double\" ss:Weight=\"3\" ss:Color=\"#C0C0C0\"/>"
    "<Border ss:Position=\"Bottom\" ss:LineStyle=\"Wavy\" ss:Weight=\"x\"/></Borders>"
    "<Interior ss:Color=\"#C0C0C0\" ss:Pattern=\"Solid\"/></Style>\n"
    "<Style ss:ID=\"plainfill\"><Interior/></Style>\n"
    "<Style ss:ID=\"row\"/>\n<Style ss:ID=\"table\"/>\n<Style ss:ID=\"cell\"/>\n");

// Row 1: cells with and without their own style in a row that names one; row 2: a cell that
// falls back to the Table's style; row 3: the geometry cells A, B, C.
const QString Sheet
    = worksheet(QStringLiteral("S"),
                QStringLiteral("<Row ss:StyleID=\"row\"><Cell ss:StyleID=\"cell\"/><Cell/></Row>\n"
                               "<Row><Cell/><Cell ss:StyleID=\"missing\"/></Row>\n"
                               "<Row><Cell ss:MergeAcross=\"2\"/><Cell/><Cell ss:Index=\"9\"/>"
                               "<Cell ss:Index=\"510\" ss:MergeAcross=\"5\"/></Row>\n"),
                QStringLiteral("ss:StyleID=\"table\""));

// Both numbers count elements from 1 and ignore ss:Index: cellAt(report, 3, 3) is the third Cell
// of row 3, though it stands in column 9. Counting past the end gives a null element.
QDomElement cellAt(const XmlReport &report, int row, int index)
{
    QDomElement r = report.table.firstChildElement(QStringLiteral("Row"));
    for (int i = 1; i < row; ++i)
        r = r.nextSiblingElement(QStringLiteral("Row"));
    QDomElement c = r.firstChildElement(QStringLiteral("Cell"));
    for (int i = 1; i < index; ++i)
        c = c.nextSiblingElement(QStringLiteral("Cell"));
    return c;
}

} // namespace

class TestReportStyles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void styleFallsBack();
    void readsAlignment_data();
    void readsAlignment();
    void readsFont_data();
    void readsFont();
    void readsBorders_data();
    void readsBorders();
    void readsColours_data();
    void readsColours();
    void cellGeometry();

private:
    // Shared by all the tests, so none of them may change it; styleFallsBack loads into a copy
    // instead.
    XmlReport m_report;
};

void TestReportStyles::initTestCase()
{
    setPageMetrics({ 600, 4760, 6779 });
    QVERIFY(load(m_report, workbook(Sheet, Styles)));
}

void TestReportStyles::styleFallsBack()
{
    // A null element has an empty attribute, so a failed lookup shows up as a mismatch with the
    // expected id.
    const auto id = [this](const QDomElement &cell) {
        return m_report.effectiveCellStyle(cell).attribute(QStringLiteral("ss:ID"));
    };
    QCOMPARE(id(cellAt(m_report, 1, 1)), QStringLiteral("cell"));
    QCOMPARE(id(cellAt(m_report, 1, 2)), QStringLiteral("row"));
    // Neither the cell nor its row names a style here, which leaves the Table's as the last
    // resort.
    QCOMPARE(id(cellAt(m_report, 2, 1)), QStringLiteral("table"));
    // The fallback depends on the attribute being absent, not on the lookup failing: a cell that
    // names a missing style gets none, although the Table has one.
    QVERIFY(m_report.effectiveCellStyle(cellAt(m_report, 2, 2)).isNull()); // unknown id
    QVERIFY(m_report.effectiveCellStyle(QDomElement()).isNull());
    // The filler's and the copy's lookup knows the cell's own style only.
    QVERIFY(m_report.cellStyle(cellAt(m_report, 1, 2)).isNull());
    QCOMPARE(m_report.cellStyle(cellAt(m_report, 1, 1)).attribute(QStringLiteral("ss:ID")),
             QStringLiteral("cell"));

    XmlReport noTableStyle;
    QVERIFY(load(
        noTableStyle,
        workbook(worksheet(QStringLiteral("S"), QStringLiteral("<Row><Cell/></Row>")), Styles)));
    // With no style named on the cell, row or Table the result is null, not the workbook's Default
    // style.
    QVERIFY(noTableStyle.effectiveCellStyle(cellAt(noTableStyle, 1, 1)).isNull());
    // A style found once is not handed out after another workbook was loaded.
    const QDomElement before = m_report.effectiveCellStyle(cellAt(m_report, 1, 1));
    XmlReport reloaded = m_report;
    QVERIFY(load(reloaded, workbook(Sheet, Styles)));
    const QDomElement after = reloaded.effectiveCellStyle(cellAt(reloaded, 1, 1));
    QCOMPARE(after.attribute(QStringLiteral("ss:ID")), QStringLiteral("cell"));
    // Comparing QDom nodes compares identity, not content. Both elements have the id "cell", so
    // only this shows that the second one belongs to the newly loaded workbook.
    QVERIFY(after.parentNode() == reloaded.styles && after != before);
    QVERIFY(XmlReport().findStyle(QStringLiteral("Default")).isNull());
}

void TestReportStyles::readsAlignment_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("found");
    QTest::addColumn<CellAlignment>("expected");

    QTest::newRow("justify reads as left")
        << "justify" << true << CellAlignment { -4131, -4107, false, false, 0 };
    QTest::newRow("centre across selection")
        << "centred" << true << CellAlignment { -4108, -4108, true, true, 90 };
    // A rotation of 10.5 is expected as 0, not cut down to 10.
    QTest::newRow("top right, fractional rotation")
        << "topright" << true << CellAlignment { -4152, -4160, false, false, 0 };
    QTest::newRow("vertical across selection")
        << "across" << true << CellAlignment { -4131, -4108, false, false, 0 };
    // Even when nothing is found the output must be filled, with the same values that "justify"
    // gives.
    QTest::newRow("no alignment") << "nofont" << false
                                  << CellAlignment { -4131, -4107, false, false, 0 };
}

void TestReportStyles::readsAlignment()
{
    QFETCH(QString, style);
    QFETCH(bool, found);
    QFETCH(CellAlignment, expected);

    // The numbers differ from those in every row, so a numeric field the reader leaves alone fails
    // the comparison. The true flags do the same wherever false is expected.
    CellAlignment alignment { 1, 2, true, true, 3 };
    QCOMPARE(XmlReport::readAlignment(m_report.findStyle(style), &alignment), found);
    QCOMPARE(alignment.horizontal, expected.horizontal);
    QCOMPARE(alignment.vertical, expected.vertical);
    QCOMPARE(alignment.wrap, expected.wrap);
    QCOMPARE(alignment.shrink, expected.shrink);
    QCOMPARE(alignment.rotation, expected.rotation);
}

void TestReportStyles::readsFont_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("found");
    QTest::addColumn<CellFont>("expected");

    const QRgb black = qRgba(0, 0, 0, 255);
    // A style without a Font element takes the whole font of the Default style, size 9 included,
    // and still counts as found.
    QTest::newRow("no font: the Default style's")
        << "nofont" << true << CellFont { "Arial Cyr", 204, 9, 0, black };
    // Once a Font element exists, nothing is borrowed from Default: the name stays empty and the
    // size is 10, not 9.
    QTest::newRow("font without a name") << "noname" << true << CellFont { "", 204, 10, 0, black };
    // The size 10.5 is not a whole number and reads as 0, and the missing charset reads as 1.
    // Italic="0" sets no flag, while Underline="Double" sets the same flag as any underline.
    QTest::newRow("fractional size, flags, colour")
        << "rich" << true
        << CellFont { "Times New Roman", 1, 0, FontBold | FontStrikeThrough | FontUnderline,
                      qRgba(255, 0, 0, 255) };
}

void TestReportStyles::readsFont()
{
    QFETCH(QString, style);
    QFETCH(bool, found);
    QFETCH(CellFont, expected);

    CellFont font;
    QCOMPARE(m_report.readFont(m_report.findStyle(style), &font), found);
    QCOMPARE(font.name, expected.name);
    QCOMPARE(font.charset, expected.charset);
    QCOMPARE(font.size, expected.size);
    QCOMPARE(font.flags, expected.flags);
    QCOMPARE(font.colour, expected.colour);
}

void TestReportStyles::readsBorders_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("found");
    QTest::addColumn<BorderLine>("expected");

    const QRgb black = qRgba(0, 0, 0, 255);
    // A missing weight reads as 0 and a missing colour as opaque black.
    QTest::newRow("continuous without weight")
        << "bordered" << 1 << true << BorderLine { 1, 1, 0, black };
    QTest::newRow("double, thick, silver")
        << "bordered" << 2 << true << BorderLine { 2, -4119, 3, qRgba(192, 192, 192, 255) };
    // The border exists, so it is found, although its unknown line style and its weight "x" both
    // read as 0.
    QTest::newRow("unknown line style") << "bordered" << 8 << true << BorderLine { 8, 0, 0, black };
    QTest::newRow("side without border") << "bordered" << 4 << false << BorderLine { 4, 0, 0, 0 };
    // Positions are single bits: 1 left, 2 top, 8 bottom. Here 3 would combine left and top, and
    // it finds nothing although both borders exist.
    QTest::newRow("two bits") << "bordered" << 3 << false << BorderLine { 3, 0, 0, 0 };
    // Position 0 is refused before anything is written, so the marker values survive. The other
    // rows that find nothing store the position and clear line style and weight.
    QTest::newRow("position 0") << "bordered" << 0 << false << BorderLine { 7, 7, 7, 7 };
    QTest::newRow("no borders") << "nofont" << 1 << false << BorderLine { 1, 0, 0, 0 };
}

void TestReportStyles::readsBorders()
{
    QFETCH(QString, style);
    QFETCH(int, position);
    QFETCH(bool, found);
    QFETCH(BorderLine, expected);

    BorderLine line { 7, 7, 7, 7 };
    const QDomElement element = m_report.findStyle(style);
    QCOMPARE(XmlReport::readBorder(element, position, &line), found);
    QCOMPARE(line.position, expected.position);
    QCOMPARE(line.lineStyle, expected.lineStyle);
    QCOMPARE(line.weight, expected.weight);
    // The colour after an unsuccessful read is left unchecked, so the colours in those rows carry
    // no meaning.
    if (found)
        QCOMPARE(line.colour, expected.colour);
    // The plain lookup must agree with the reader in every row, the refused positions included.
    QCOMPARE(!XmlReport::findStyleBorder(element, position).isNull(), found);
}

void TestReportStyles::readsColours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("expected");

    QTest::newRow("red") << "#FF0000" << uint(qRgba(255, 0, 0, 255));
    QTest::newRow("silver") << "#C0C0C0" << uint(qRgba(192, 192, 192, 255));
    QTest::newRow("lower case") << "#00ff7f" << uint(qRgba(0, 255, 127, 255));
    // Each pair of digits is read by itself: "GG" gives 0, while "10" and "20" still give 16 and
    // 32.
    QTest::newRow("not hexadecimal") << "#GG1020" << uint(qRgba(0, 16, 32, 255));
    // Pairs missing at the end count as 0.
    QTest::newRow("short") << "#FF" << uint(qRgba(255, 0, 0, 255));
    QTest::newRow("signed pairs") << "#-1-1-1" << uint(qRgba(0, 0, 0, 255));
    // The pairs are " 1", "FF" and "+1". A lenient number parser would take the first and last as
    // 1; here a pair with a blank or a sign counts as 0.
    QTest::newRow("padded pair") << "# 1FF+1" << uint(qRgba(0, 255, 0, 255));
    // The fallback comes back unchanged, its alpha of 4 included, whereas colours read from text
    // are opaque.
    QTest::newRow("empty: fallback") << "" << uint(qRgba(1, 2, 3, 4));
}

void TestReportStyles::readsColours()
{
    QFETCH(QString, text);
    QFETCH(uint, expected);

    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("Font"));
    element.setAttribute(QStringLiteral("ss:Color"), text);
    QCOMPARE(uint(XmlReport::readColor(element, QStringLiteral("ss:Color"), qRgba(1, 2, 3, 4))),
             expected);

    // These interior checks do not depend on the data row and simply repeat with each one.
    QRgb interior = 0;
    QVERIFY(XmlReport::readInterior(m_report.findStyle(QStringLiteral("bordered")), &interior));
    QCOMPARE(interior, qRgba(192, 192, 192, 255));
    QVERIFY(XmlReport::readInterior(m_report.findStyle(QStringLiteral("plainfill")), &interior));
    QCOMPARE(interior, qRgba(255, 255, 255, 255));
    // Reset, so that the white below proves a write even though the call returns false.
    interior = 0;
    QVERIFY(!XmlReport::readInterior(m_report.findStyle(QStringLiteral("nofont")), &interior));
    QCOMPARE(interior, qRgba(255, 255, 255, 255));
    QVERIFY(!XmlReport::readInterior(m_report.findStyle(QStringLiteral("nofont")), nullptr));
}

void TestReportStyles::cellGeometry()
{
    const QDomElement a = cellAt(m_report, 3, 1);
    const QDomElement b = cellAt(m_report, 3, 2);
    const QDomElement c = cellAt(m_report, 3, 3);
    const QDomElement far = cellAt(m_report, 3, 4);
    QCOMPARE(XmlReport::cellColumn(a, true), 1);
    // Cell A merges two more columns and covers 1 to 3, so B follows in column 4.
    QCOMPARE(XmlReport::cellColumn(b, true), 4);
    QCOMPARE(XmlReport::cellColumn(c, true), 9);
    // Without ss:Index the cell counts as the next one after B, in column 5; the merge of A is
    // still counted.
    QCOMPARE(XmlReport::cellColumn(c, false), 5);
    // Columns start at 1, so 0 stands for no column.
    QCOMPARE(XmlReport::cellColumn(QDomElement(), true), 0);

    // Default widths of 64 pixels.
    QCOMPARE(m_report.cellLeft(a), 0);
    QCOMPARE(m_report.cellWidth(a), 192);
    QCOMPARE(m_report.cellRight(a), 192);
    QCOMPARE(m_report.cellLeft(b), 192);
    QCOMPARE(m_report.cellWidth(b), 64);
    // The skipped columns 5 to 8 take up their width too: eight columns of 64 pixels lie left of
    // column 9.
    QCOMPARE(m_report.cellLeft(c), 512);
    QCOMPARE(m_report.cellWidth(far), 3 * 64); // columns 510 to 512 of 510 to 515
    QCOMPARE(m_report.spanWidth(a, 3), 192);
    QCOMPARE(m_report.spanWidth(a, 0), 0);
    // A span of more than 512 columns gives 0, unlike the merged cell above, whose width is cut at
    // column 512.
    QCOMPARE(m_report.spanWidth(a, 513), 0);
    QCOMPARE(m_report.columnLeft(1), 0);
    QCOMPARE(m_report.columnLeft(3), 128);
    // The cell has no Data element; its text is empty.
    QCOMPARE(m_report.cellText(a), QString());
}

QTEST_MAIN(TestReportStyles)
#include "tst_reportstyles.moc"
