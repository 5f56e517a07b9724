/*
 * Drives the report engine through page breaking, print area upkeep, page size and header parsing,
 * comparing its counters and the resulting XML with values worked out by hand. Most tests load a
 * small sheet built from fixtures, select the detail block, print copies of it and then read the
 * breaks or ranges back from the DOM. The engine adds up row heights between its last measured row
 * and its cursor, so the order of printing, moving the cursor and measuring decides the result.
 * Page metrics are shared by the whole process: the first test reads the system's and then leaves
 * a fixed printer in place for the later ones.
 */
#include "pagemetrics.h"
#include "reportdom.h"
#include "reportfixtures.h"
#include "xmlreport.h"

#include <QtTest>

using namespace ReportFixtures;

namespace {

// A fixed row of 20 pixels, then a block of rows 30 and 25 pixels high.
const QString PageSheet
    = worksheet(QStringLiteral("Лист1"),
                row({ "head" }, "ss:Height=\"15\"") + row({ "#BLOCK#DETAIL#" })
                    + row({ "d30" }, "ss:Height=\"22.5\"") + row({ "d25" }, "ss:Height=\"18.75\""),
                QStringLiteral("ss:ExpandedColumnCount=\"8\" ss:ExpandedRowCount=\"40\""),
                QStringLiteral("<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">"
                               "<PageSetup/></WorksheetOptions>\n"));

// Inserts a Names element straight after the opening tag of the named worksheet. The match is on
// exact text, so a sheet name or tag layout that differs from the fixture's leaves the XML
// unchanged with no error, and a later print area check then finds an empty string.
QString withNames(QString xml, const QString &sheet, const QString &ranges)
{
    const QString open = QStringLiteral("<Worksheet ss:Name=\"%1\">\n").arg(sheet);
    return xml.replace(open, open + QStringLiteral("<Names>%1</Names>\n").arg(ranges));
}

// Returns the text of the RowBreak elements in document order. The numbers stay strings, so a
// comparison also catches stray spaces or other formatting in what the engine wrote.
QStringList rowBreaks(const XmlReport &report)
{
    QStringList rows;
    const QDomNodeList breaks = report.worksheet.elementsByTagName(QStringLiteral("RowBreak"));
    for (int i = 0; i < breaks.size(); ++i)
        rows << breaks.item(i).toElement().text();
    return rows;
}

// Gives the reference of the first range called Print_Area, or a null string when the sheet has
// none. Other named ranges are passed over, so their position does not matter.
QString printArea(const XmlReport &report)
{
    const QDomNodeList ranges = report.worksheet.elementsByTagName(QStringLiteral("NamedRange"));
    for (int i = 0; i < ranges.size(); ++i) {
        const QDomElement range = ranges.item(i).toElement();
        if (range.attribute(QStringLiteral("ss:Name")) == QLatin1String("Print_Area"))
            return range.attribute(QStringLiteral("ss:RefersTo"));
    }
    return QString();
}

// A fixed printer, in dots at 600 to the inch, so that the expected page sizes do not depend on
// the machine running the tests.
const PageMetrics Printer600 = { 600, 4760, 6779 };

// The page sheet on pages 120 high, its detail block chosen and its fixed row measured.
bool openDetailPages(XmlReport &report)
{
    if (!load(report, workbook(PageSheet)))
        return false;
    report.pageHeight = 120;
    if (!report.selectBlock(QStringLiteral("#BLOCK#DETAIL#")))
        return false;
    // The cursor has to stand on the fixed row before measuring. The call then brings the page
    // fill to 20, well under 120, so its result can be ignored and later copies start from a known
    // fill.
    report.lastRow();
    report.needPageBreak(true);
    return true;
}

// Copies of the chosen block, each checked for a page break; the row of each break made, counted
// from the sheet's first row, goes to walked.
void printCopies(XmlReport &report, int copies, QStringList *walked = nullptr)
{
    for (int copy = 0; copy < copies; ++copy) {
        report.printBlock();
        // On a break the engine moves the cursor back to the row that the break follows, which is
        // why the row number is read here, before the cursor moves again.
        if (report.needPageBreak(true)) {
            if (walked)
                *walked << QString::number(report.currentRowNumber());
            report.insertPageBreak();
            // Copies go in after the cursor. Without this step the next copy would land between
            // the break and the copy that was pushed to the new page.
            report.lastRow();
        }
    }
}

} // namespace

// Qt Test runs the slots in the order declared here and pairs each test with the slot of the same
// name ending in _data. Keep systemMetricsArePositive first, since it has to see the metrics
// before another slot replaces them.
class TestReportPage : public QObject
{
    Q_OBJECT

private slots:
    void systemMetricsArePositive();
    void breaksWhereThePageEnds_data();
    void breaksWhereThePageEnds();
    void firstCallBreaksAfterTheFirstRow();
    void twoBreaksShareOneElement();
    void breaksCountOnFromTheLastBreak();
    void printAreaFollowsPrintedRows();
    void printAreaAddsAndSkips();
    void pageSizeFromMetrics_data();
    void pageSizeFromMetrics();
    void pageSettingsWithoutSheet();
    void headerFooterSections_data();
    void headerFooterSections();
};

void TestReportPage::systemMetricsArePositive()
{
    // Read before any test sets its own: the default printer, or Qt's PDF printer without one.
    const PageMetrics system = pageMetrics();
    QVERIFY(system.resolution > 0);
    QVERIFY(system.printableHeight > 0);
    XmlReport report;
    QVERIFY(load(report, workbook(PageSheet)));
    QVERIFY(report.pageHeight > 0);
    // From here on the process uses the fixed printer. A report loaded later takes its page size
    // from it unless the test sets pageHeight itself.
    setPageMetrics(Printer600);
}

void TestReportPage::breaksWhereThePageEnds_data()
{
    QTest::addColumn<bool>("wholeBlock");
    QTest::addColumn<int>("fill");
    QTest::addColumn<bool>("breaks");
    QTest::addColumn<int>("cursorRow");
    QTest::addColumn<int>("fillAfter");

    // The page is 1000 high and the block 55. From 950 the whole block reaches 1005, so the break
    // goes before it, after row 1. Row by row, 980 still fits and the second row overflows, so the
    // break follows row 2. From 975 the first row already gives 1005. From 945 the sum is exactly
    // 1000, which still fits, and the cursor stays on row 3.
    QTest::newRow("block overflows") << true << 950 << true << 1 << 0;
    QTest::newRow("row by row: second row overflows") << false << 950 << true << 2 << 0;
    QTest::newRow("row by row: first row overflows") << false << 975 << true << 1 << 0;
    QTest::newRow("block fills the page exactly") << true << 945 << false << 3 << 1000;
    QTest::newRow("rows fill the page exactly") << false << 945 << false << 3 << 1000;
}

void TestReportPage::breaksWhereThePageEnds()
{
    QFETCH(bool, wholeBlock);
    QFETCH(int, fill);
    QFETCH(bool, breaks);
    QFETCH(int, cursorRow);
    QFETCH(int, fillAfter);

    XmlReport report;
    QVERIFY(load(report, workbook(PageSheet)));
    report.pageHeight = 1000;
    report.lastRow();
    QVERIFY(!report.needPageBreak(wholeBlock)); // counts the fixed row
    QCOMPARE(report.pageFill, 20);
    // Overwriting the fill stands in for a page that is already nearly full. It comes after the
    // fixed row was measured, so that the next check adds just the heights of the two block rows.
    report.pageFill = fill;
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#DETAIL#")));
    report.printBlock();
    QCOMPARE(report.currentRowNumber(), 3);

    QCOMPARE(report.needPageBreak(wholeBlock), breaks);
    QCOMPARE(report.currentRowNumber(), cursorRow);
    QCOMPARE(report.pageFill, fillAfter);
    // Whether or not a break was found, measuring ends at the cursor. The next call starts from
    // there, so rows are neither counted twice nor left out.
    QVERIFY(report.lastMeasuredRow == report.currentRow);
    if (breaks) {
        report.insertPageBreak();
        QCOMPARE(rowBreaks(report), QStringList({ QString::number(cursorRow) }));
        QCOMPARE(report.pageFill, report.pageStartHeight);
    }
}

void TestReportPage::firstCallBreaksAfterTheFirstRow()
{
    XmlReport report;
    QVERIFY(load(report, workbook(PageSheet)));
    report.pageHeight = 60;
    // The start height is what a new page begins with. Giving it a value other than zero shows
    // that the fill is reset to it after a break, not simply cleared.
    report.setPageStartHeight(7);
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#DETAIL#")));
    report.printBlock();
    QVERIFY(report.needPageBreak(true)); // 20 + 30 + 25 counted from the first row
    QCOMPARE(report.currentRowNumber(), 1);
    QCOMPARE(report.pageFill, 7);
    // With no current row there is nothing to measure, and the answer is no break.
    report.currentRow = QDomElement();
    QVERIFY(!report.needPageBreak(true));
}

void TestReportPage::twoBreaksShareOneElement()
{
    XmlReport report;
    QVERIFY(openDetailPages(report));
    printCopies(report, 4);
    // 20 + 55 fits; 75 + 55 breaks after row 3; the moved copy and the next fill 110; the fourth
    // copy breaks after row 7.
    QCOMPARE(rowBreaks(report), QStringList({ "3", "7" }));
    // The second break must join the existing list. The container is also expected to be the last
    // child of the worksheet, with its own namespace and the order PageBreaks, RowBreaks,
    // RowBreak, Row.
    QCOMPARE(report.worksheet.elementsByTagName(QStringLiteral("PageBreaks")).size(), 1);
    QCOMPARE(report.worksheet.elementsByTagName(QStringLiteral("RowBreaks")).size(), 1);
    const QDomElement pageBreaks = report.worksheet.lastChildElement();
    QCOMPARE(pageBreaks.tagName(), QStringLiteral("PageBreaks"));
    QCOMPARE(pageBreaks.attribute(QStringLiteral("xmlns")),
             QStringLiteral("urn:schemas-microsoft-com:office:excel"));
    QCOMPARE(pageBreaks.firstChildElement().firstChildElement().firstChildElement().tagName(),
             QStringLiteral("Row"));
}

// A long list breaks at every page: each break counts its row from the break before, so the
// rows above it are not read again (a sheet of thousands of copies walked them all every time).
void TestReportPage::breaksCountOnFromTheLastBreak()
{
    XmlReport report;
    QVERIFY(openDetailPages(report));
    QStringList walked;
    printCopies(report, 2, &walked);
    QCOMPARE(rowBreaks(report), QStringList({ "3" }));

    // The first row goes without the engine's knowing: the next break still counts it.
    const QDomElement first = report.table.firstChildElement(QStringLiteral("Row"));
    // With one row gone, a walk from the top gives 6 for the second break, while counting on from
    // the stored 3 gives 3 + 4 = 7. The two different numbers prove which way the engine counted.
    report.table.removeChild(first);
    printCopies(report, 2, &walked);
    QCOMPARE(walked, QStringList({ "3", "6" }));
    QCOMPARE(rowBreaks(report), QStringList({ "3", "7" }));
    // Putting the row back makes the stored numbers agree with the table again before the next
    // case.
    report.table.insertBefore(first, report.table.firstChildElement(QStringLiteral("Row")));

    // A block printed above the last break moves it: the next one is counted afresh.
    report.currentRow = report.table.firstChildElement(QStringLiteral("Row"));
    report.printBlock();
    report.lastRow();
    // Marks the rows up to the end as measured, so the two new rows near the top do not add to the
    // fill, which is still 0 after the last break. Four copies then give 55, 110 and an overflow
    // at 165, followed by 110 for the moved copy and the fourth: one more break, after row 11 + 4
    // = 15.
    report.lastMeasuredRow = report.currentRow;
    printCopies(report, 4, &walked);
    QCOMPARE(walked.size(), 3);
    QCOMPARE(rowBreaks(report), QStringList({ "3", "7" }) + walked.mid(2));
}

void TestReportPage::printAreaFollowsPrintedRows()
{
    XmlReport report;
    QVERIFY(load(report,
                 withNames(workbook(PageSheet), QStringLiteral("Лист1"),
                           QStringLiteral("<NamedRange ss:Name=\"Print_Area\" "
                                          "ss:RefersTo=\"=Лист1!R1C1:R40C8\"/>"
                                          "<NamedRange ss:Name=\"Other\" "
                                          "ss:RefersTo=\"=Лист1!R1C1:R2C2\"/>"))));
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#DETAIL#")));
    for (int copy = 0; copy < 28; ++copy)
        report.printBlock();
    // One fixed row and 28 copies of two rows make 57, more than the 40 declared in the sheet, so
    // both the print area and the expanded row count have to grow.
    QCOMPARE(report.rowCount(), 57);
    QVERIFY(report.currentRow.isNull());
    QVERIFY(report.save(QStringLiteral("area.xml")));
    QCOMPARE(printArea(report), QStringLiteral("=Лист1!R1C1:R57C8"));
    QCOMPARE(report.table.attribute(QStringLiteral("ss:ExpandedRowCount")), QStringLiteral("57"));
    QCOMPARE(report.table.attribute(QStringLiteral("ss:ExpandedColumnCount")), QStringLiteral("8"));
    // A second save must leave the area alone: the row count is set from the printed rows, not
    // added to the previous value.
    QVERIFY(report.save(QStringLiteral("area.xml")));
    QCOMPARE(printArea(report), QStringLiteral("=Лист1!R1C1:R57C8"));
    QCOMPARE(report.worksheet.elementsByTagName(QStringLiteral("NamedRange"))
                 .item(1)
                 .toElement()
                 .attribute(QStringLiteral("ss:RefersTo")),
             QStringLiteral("=Лист1!R1C1:R2C2"));

    XmlReport again;
    QVERIFY(again.load(QStringLiteral("area.xml")));
    QCOMPARE(printArea(again), QStringLiteral("=Лист1!R1C1:R57C8"));
}

void TestReportPage::printAreaAddsAndSkips()
{
    XmlReport report;
    QVERIFY(load(report,
                 withNames(workbook(PageSheet), QStringLiteral("Лист1"),
                           QStringLiteral("<NamedRange ss:Name=\"Print_Area\" "
                                          "ss:RefersTo=\"=Лист1!R1C1:R40C8\"/>"))));
    // With true as the last argument the numbers are added to the present area: 40 + 3 rows and 8
    // + 2 columns. The table's expanded counts follow.
    QVERIFY(report.setPrintArea(3, 2, true));
    QCOMPARE(printArea(report), QStringLiteral("=Лист1!R1C1:R43C10"));
    QCOMPARE(report.table.attribute(QStringLiteral("ss:ExpandedRowCount")), QStringLiteral("43"));
    QCOMPARE(report.columnCount(), 10);
    QCOMPARE(report.expandedRowCount(), 43);

    XmlReport columnsOnly;
    QVERIFY(load(columnsOnly,
                 withNames(workbook(PageSheet), QStringLiteral("Лист1"),
                           QStringLiteral("<NamedRange ss:Name=\"Print_Area\" "
                                          "ss:RefersTo=\"=Лист1!C1:C8\"/>"))));
    // A reference to whole columns has no row part to update, so it is kept as it is, while the
    // expanded row count still drops to the single fixed row.
    QVERIFY(columnsOnly.save(QStringLiteral("columns.xml")));
    QCOMPARE(printArea(columnsOnly), QStringLiteral("=Лист1!C1:C8"));
    QCOMPARE(columnsOnly.table.attribute(QStringLiteral("ss:ExpandedRowCount")),
             QStringLiteral("1"));

    XmlReport none;
    // Without a loaded sheet the call succeeds and changes nothing.
    QVERIFY(none.setPrintArea(1, 1, false));
    QCOMPARE(none.columnCount(), 0);
    QCOMPARE(none.rowCount(), 0);
}

void TestReportPage::pageSizeFromMetrics_data()
{
    QTest::addColumn<QString>("pageSetup");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("landscape");

    // Expected sizes are dots divided by 6.25 and cut to whole pixels: 4760 gives 761.6, so 761,
    // and 6779 gives 1084. Landscape swaps the two. The orientation is matched by case, so the
    // lower-case word leaves the page in portrait.
    const float dotsPerCm = 600 / 2.54f;
    QTest::newRow("portrait, no margins") << QString() << 761 << 1084 << false;
    QTest::newRow("landscape") << QStringLiteral("<Layout x:Orientation=\"Landscape\"/>") << 1084
                               << 761 << true;
    QTest::newRow("other orientation")
        << QStringLiteral("<Layout x:Orientation=\"landscape\"/>") << 761 << 1084 << false;
    const QString margins
        = QStringLiteral("<PageMargins x:Left=\"0.787402\" x:Right=\"0.393701\" x:Top=\"0.5\"/>");
    // Margins are stored in inches and turned into centimetres, here about 2, 1 and 1.27. The sums
    // use float as the page size does, because a different precision could tip the cut to a whole
    // pixel.
    const float left = 0.787402f * 2.54f, right = 0.393701f * 2.54f, top = 0.5f * 2.54f;
    QTest::newRow("margins") << margins << int((4760 - dotsPerCm * (left + right)) / 6.25f)
                             << int((6779 - dotsPerCm * top) / 6.25f) << false;
}

void TestReportPage::pageSizeFromMetrics()
{
    QFETCH(QString, pageSetup);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, landscape);

    setPageMetrics(Printer600);
    XmlReport report;
    QVERIFY(load(report,
                 workbook(worksheet(QStringLiteral("S"), row({ "x" }), QString(),
                                    QStringLiteral("<WorksheetOptions><PageSetup>%1</PageSetup>"
                                                   "<Print><PaperSizeIndex>8</PaperSizeIndex>"
                                                   "</Print></WorksheetOptions>")
                                        .arg(pageSetup)))));
    QCOMPARE(report.dotsPerCm, 600 / 2.54f);
    QCOMPARE(report.dotRatio, 6.25f);
    QCOMPARE(report.isLandscape(), landscape);
    QCOMPARE(report.pageWidth, width);
    QCOMPARE(report.pageHeight, height);
    QCOMPARE(report.paperSizeIndex(), 8);

    float left, right, top, bottom;
    report.pageMargins(left, right, top, bottom);
    int pixelLeft, pixelRight, pixelTop, pixelBottom;
    report.pageMarginsPixels(pixelLeft, pixelRight, pixelTop, pixelBottom);
    // The margins row gives no bottom value, and the other rows give none at all, so a missing
    // margin has to come back as zero.
    QCOMPARE(bottom, 0.0f);
    QCOMPARE(pixelBottom, 0);
    QCOMPARE(pixelLeft, int(left * report.dotsPerCm / report.dotRatio));
    QCOMPARE(pixelTop, int(top * report.dotsPerCm / report.dotRatio));
}

void TestReportPage::pageSettingsWithoutSheet()
{
    XmlReport report;
    QVERIFY(!report.isLandscape());
    QCOMPARE(report.paperSizeIndex(), 9);
    // Starting from 1 shows that the call really writes zeros and does not just leave its
    // arguments alone.
    float left = 1, right = 1, top = 1, bottom = 1;
    report.pageMargins(left, right, top, bottom);
    QCOMPARE(left + right + top + bottom, 0.0f);
    QVERIFY(report.calcPageSize());
    QVERIFY(!report.needPageBreak(true));
    QCOMPARE(report.blockHeight(QStringLiteral("#BLOCK#NONE#")), 0);
    QCOMPARE(report.rowNumber(QDomElement()), 0);
    // Inserting a break without a sheet must do nothing, in particular not create a worksheet to
    // hold it.
    report.insertPageBreak();
    QVERIFY(report.worksheet.isNull());
}

void TestReportPage::headerFooterSections_data()
{
    // Each section as its runs: texts as they are, fields as "[code]".
    QTest::addColumn<QString>("data");
    QTest::addColumn<QStringList>("sections");
    QTest::newRow("centred page number") << "&CЛист &P" << QStringList { "", "Лист [P]", "" };
    QTest::newRow("text before any section is centred")
        << "Стр. &P из &N" << QStringList { "", "Стр. [P] из [N]", "" };
    // A doubled ampersand stands for one literal ampersand, so the 1 after it is plain text and
    // not a font size.
    QTest::newRow("three sections") << "&L&A&C&D&R&&1" << QStringList { "[A]", "[D]", "&1" };
    QTest::newRow("font codes passed over")
        << "&L&\"Arial,Bold\"&12Итог&bо" << QStringList { "Итого", "", "" };
}

void TestReportPage::headerFooterSections()
{
    QFETCH(QString, data);
    QFETCH(QStringList, sections);
    QStringList found;
    for (const QList<reportdom::HeaderFooterRun> &section : reportdom::headerFooterSections(data)) {
        // A run is text when its field is null. Flattening the runs into one string per section
        // lets a plain list comparison check left, centre and right in order.
        QString text;
        for (const reportdom::HeaderFooterRun &run : section)
            text += run.field.isNull() ? run.text : QStringLiteral("[%1]").arg(run.field);
        found << text;
    }
    QCOMPARE(found, sections);
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after the definition, or the program will not link.
QTEST_MAIN(TestReportPage)
#include "tst_reportpage.moc"
