/*
 * Prints blocks of a template into a sheet and checks what the filling calls make of their markers
 * and of the row heights. selectBlock picks a block, printBlock adds a copy of its rows to the
 * table, and setValue replaces a marker within that latest copy, so the three have to be called in
 * this order. Many tests work on m_report, which init() loads afresh from the same template. The
 * height tests lay the same text out themselves, in the font the cell should have, and compare the
 * row with that.
 */
#include "celltextlayout.h"
#include "pagemetrics.h"
#include "reportfixtures.h"
#include "xmlreport.h"

#include <QRawFont>
#include <QtTest>

using namespace ReportFixtures;

namespace {

// "s8" wraps its text and sets it in 8 points at the top left. "nofont" has neither font nor
// alignment, so its cells show what is used when a style says nothing.
const QString Styles
    = QStringLiteral("<Style ss:ID=\"s8\"><Alignment ss:Horizontal=\"Left\" ss:Vertical=\"Top\" "
                     "ss:WrapText=\"1\"/><Font ss:FontName=\"DejaVu Sans\" x:CharSet=\"204\" "
                     "ss:Size=\"8\"/></Style>\n"
                     "<Style ss:ID=\"nofont\"/>\n");

// One ordinary row, then three blocks, each opened by a row holding its "#BLOCK#...#" name. THREE
// repeats markers within a cell, a row and the block, and has "#A#" beside "#a#" to catch a search
// that ignores case. FIT has a cell merged over two columns, and RICH has its marker inside a Font
// element.
const QString Sheet = worksheet(
    QStringLiteral("Лист1"),
    row({ "Шапка" }) + row({ "#BLOCK#THREE#" }) + row({ "#a# и #a#", "#b#" })
        + row({ "#b#", "#A#", "#b#" }) + row({ "#c#" }) + row({ "#BLOCK#FIT#" })
        + QStringLiteral("<Row>%1%2</Row>\n")
              .arg(cell(QStringLiteral("#text#"),
                        QStringLiteral("ss:StyleID=\"s8\" ss:MergeAcross=\"1\"")),
                   cell(QStringLiteral("#plain#"), QStringLiteral("ss:StyleID=\"nofont\"")))
        + row({ "#BLOCK#RICH#" })
        + QStringLiteral(
            "<Row><Cell><Data ss:Type=\"String\"><Font>#r#</Font></Data></Cell></Row>\n"));

// Only Cell elements are read, so the texts are those of the cells present; a column skipped by
// ss:Index leaves no empty entry.
QStringList rowTexts(const QDomElement &row)
{
    QStringList texts;
    for (QDomElement c = row.firstChildElement(QStringLiteral("Cell")); !c.isNull();
         c = c.nextSiblingElement(QStringLiteral("Cell")))
        texts << XmlReport::cellText(c);
    return texts;
}

// Every row of the Table as its cell texts joined by "|".
QStringList tableTexts(const XmlReport &report)
{
    // Block rows do not show up here until they are printed: they are kept apart from the table.
    QStringList rows;
    for (QDomElement r = report.table.firstChildElement(QStringLiteral("Row")); !r.isNull();
         r = r.nextSiblingElement(QStringLiteral("Row")))
        rows << rowTexts(r).join(QLatin1Char('|'));
    return rows;
}

// Gives a null element if the row has no cell or its first cell no data, so a comparison then
// fails without a crash.
QDomElement firstData(const QDomElement &row)
{
    return row.firstChildElement(QStringLiteral("Cell")).firstChildElement(QStringLiteral("Data"));
}

} // namespace

// Most tests start from the freshly loaded m_report. Those that need another template build a
// local report and leave the member alone.
class TestReportFill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void secondCopyFilledAlone();
    void replacesMarkers_data();
    void replacesMarkers();
    void rowValueResult();
    void typedMarkupStaysText();
    void numberTypeKeepsText();
    void richTextKeepsMarker();
    void printsIntoEmptyTable();
    void fitsRowHeights();
    void fitNeedsStyleFontAndWidth();
    void fitCountsBrokenTokens();
    void figuresStayOnOneLine_data();
    void figuresStayOnOneLine();
    void shrunkFiguresKeepTheirRow_data();
    void shrunkFiguresKeepTheirRow();
    void templateRowsFitTheirTextsNotMarkers();
    void reusedLayoutsKeepTheirKey_data();
    void reusedLayoutsKeepTheirKey();
    void rowsHoldTheTextAtItsTrueSize_data();
    void rowsHoldTheTextAtItsTrueSize();
    void listedMarkers();
    void copiesStopAtTheSheetsLastRow();

private:
    XmlReport m_report;
};

void TestReportFill::initTestCase()
{
    setPageMetrics({ 600, 4760, 6779 });
}

void TestReportFill::init()
{
    // QtTest calls this before each test and before each of its data rows, so no row sees values
    // filled in by the one before. Assigning a new report drops the old document together with its
    // position and recorded markers.
    m_report = XmlReport();
    QVERIFY(load(m_report, workbook(Sheet, Styles)));
}

void TestReportFill::secondCopyFilledAlone()
{
    QVERIFY(m_report.selectBlock(QStringLiteral("#BLOCK#THREE#")));
    // The first copy is filled only in part. Its "#c#" must still be there at the end, which shows
    // that values set after the second print do not reach back.
    m_report.printBlock();
    m_report.setValue(QStringLiteral("#b#"), QStringLiteral("первый"), ValuePlain);
    m_report.printBlock();
    m_report.setValue(QStringLiteral("#b#"), QStringLiteral("второй"), ValuePlain);
    m_report.setValue(QStringLiteral("#c#"), QStringLiteral("итог"), ValuePlain);
    QCOMPARE(tableTexts(m_report),
             QStringList({ "Шапка", "#a# и #a#|первый", "первый|#A#|первый", "#c#",
                           "#a# и #a#|второй", "второй|#A#|второй", "итог" }));
    // One ordinary row and two copies of three make 1 + 2 * 3 = 7 rows. The anchor is the last row
    // before the latest copy, 1 + 3 = 4, and filling starts after it.
    QCOMPARE(m_report.currentRowNumber(), 7);
    QCOMPARE(m_report.rowNumber(m_report.blockAnchor), 4);
}

void TestReportFill::replacesMarkers_data()
{
    // The expected lists hold just the three rows of the printed copy; the ordinary row above them
    // is left out of the comparison.
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("twice in one cell")
        << "#a#"
        << "1" << int(ValuePlain) << QStringList({ "1 и 1|#b#", "#b#|#A#|#b#", "#c#" });
    QTest::newRow("in two cells of a row")
        << "#b#"
        << "Б" << int(ValuePlain) << QStringList({ "#a# и #a#|Б", "Б|#A#|Б", "#c#" });
    // The limit to the first cell applies to each row separately: "#b#" is replaced once in the
    // first row and once in the second, where the third cell keeps its marker.
    QTest::newRow("first cell only")
        << "#b#"
        << "Б" << int(ValueFirstCell) << QStringList({ "#a# и #a#|Б", "Б|#A#|#b#", "#c#" });
    QTest::newRow("other letter case untouched")
        << "#a#"
        << "x" << int(ValuePlain) << QStringList({ "x и x|#b#", "#b#|#A#|#b#", "#c#" });
    QTest::newRow("empty value removes the marker")
        << "#a#"
        << "" << int(ValuePlain) << QStringList({ " и |#b#", "#b#|#A#|#b#", "#c#" });
    // Each "#" that comes in with a value is followed by U+2060, an invisible word joiner. The
    // text looks the same but no longer matches a marker.
    QTest::newRow("value holding a marker")
        << "#c#"
        << "#c# снова" << int(ValuePlain)
        << QStringList(
               { "#a# и #a#|#b#", "#b#|#A#|#b#", QString::fromUtf8("#\u2060c#\u2060 снова") });
    QTest::newRow("absent marker")
        << "#z#"
        << "z" << int(ValuePlain) << QStringList({ "#a# и #a#|#b#", "#b#|#A#|#b#", "#c#" });
    // An empty marker would match at every position of every text, so it has to change nothing.
    QTest::newRow("empty marker") << ""
                                  << "z" << int(ValuePlain)
                                  << QStringList({ "#a# и #a#|#b#", "#b#|#A#|#b#", "#c#" });
}

void TestReportFill::replacesMarkers()
{
    QFETCH(QString, marker);
    QFETCH(QString, value);
    QFETCH(int, flags);
    QFETCH(QStringList, expected);

    QVERIFY(m_report.selectBlock(QStringLiteral("#BLOCK#THREE#")));
    m_report.printBlock();
    m_report.setValue(marker, value, flags);
    QCOMPARE(tableTexts(m_report).mid(1), expected);
    // The current row ends on the last row of the copy, 1 + 3 = 4, whether or not the marker was
    // found.
    QCOMPARE(m_report.currentRowNumber(), 4);
}

// A value is never read as markup: a later marker, a sheet prepared again and the file loaded
// again leave it as typed.
void TestReportFill::typedMarkupStaysText()
{
    const QString typed = QStringLiteral("#b# #BLOCK#THREE# #QR#");
    // The text expected in the cells: the typed one with a word joiner after each "#".
    const QString shown = QString(typed).replace(QLatin1Char('#'), QStringLiteral("#\u2060"));
    QVERIFY(m_report.selectBlock(QStringLiteral("#BLOCK#THREE#")));
    m_report.printBlock();
    m_report.setValue(QStringLiteral("#a#"), typed, ValuePlain);
    // The value just put in for "#a#" contains "#b#" itself. This call must fill the real marker
    // in the other cells and leave the typed one alone.
    m_report.setValue(QStringLiteral("#b#"), QStringLiteral("Б"), ValuePlain);
    m_report.setValue(QStringLiteral("#c#"), typed, ValuePlain);
    const QStringList filled { "Шапка", shown + " и " + shown + "|Б", "Б|#A#|Б", shown };
    QCOMPARE(tableTexts(m_report), filled);
    // "#QR#" inside a typed text must not turn the cell into a picture either.
    QVERIFY(!XmlReport::cellIsPicture(shown));
    m_report.selectWorksheet(QString());
    QCOMPARE(tableTexts(m_report), filled);
    QVERIFY(m_report.save(QStringLiteral("typed.xml")));
    XmlReport loaded;
    QVERIFY(loaded.load(QStringLiteral("typed.xml")));
    QCOMPARE(tableTexts(loaded), filled);
}

void TestReportFill::rowValueResult()
{
    QVERIFY(m_report.selectBlock(QStringLiteral("#BLOCK#THREE#")));
    m_report.printBlock();
    // setRowValue works on the current row alone, so it is set by hand to the first row of the
    // copy, the one after the anchor.
    m_report.currentRow = m_report.blockAnchor.nextSiblingElement();
    // The result does not tell whether a text was replaced: "#a#" is filled in, as "1 и 1" below
    // shows, yet the answer is false. Of the calls here, the one that returns true has
    // ValueFirstCell and finds its marker.
    QVERIFY(!m_report.setRowValue(QStringLiteral("#a#"), QStringLiteral("1"), ValuePlain));
    QVERIFY(m_report.setRowValue(QStringLiteral("#b#"), QStringLiteral("2"), ValueFirstCell));
    // The marker is used up by the call before, so there is nothing left in this row to fill.
    QVERIFY(!m_report.setRowValue(QStringLiteral("#b#"), QStringLiteral("3"), ValueFirstCell));
    QVERIFY(!m_report.setRowValue(QString(), QStringLiteral("3"), ValueFirstCell));
    QCOMPARE(rowTexts(m_report.currentRow), QStringList({ "1 и 1", "2" }));
    // With no current row the call must return false and not fail.
    m_report.currentRow = QDomElement();
    QVERIFY(!m_report.setRowValue(QStringLiteral("#c#"), QStringLiteral("3"), ValueFirstCell));
}

void TestReportFill::numberTypeKeepsText()
{
    QVERIFY(m_report.selectBlock(QStringLiteral("#BLOCK#THREE#")));
    m_report.printBlock();
    // Only the declared type changes: the text keeps its decimal comma and is not rewritten as a
    // number. A value set with ValuePlain leaves its cell a String.
    m_report.setValue(QStringLiteral("#c#"), QStringLiteral("12,5"), ValueNumber);
    m_report.setValue(QStringLiteral("#b#"), QStringLiteral("7"), ValuePlain);
    const QDomElement last = m_report.table.lastChildElement(QStringLiteral("Row"));
    QCOMPARE(firstData(last).text(), QStringLiteral("12,5"));
    QCOMPARE(firstData(last).attribute(QStringLiteral("ss:Type")), QStringLiteral("Number"));
    QCOMPARE(firstData(last.previousSiblingElement()).attribute(QStringLiteral("ss:Type")),
             QStringLiteral("String"));
}

void TestReportFill::richTextKeepsMarker()
{
    QVERIFY(m_report.selectBlock(QStringLiteral("#BLOCK#RICH#")));
    m_report.printBlock();
    // The marker stands in a Font element within the Data, and setValue leaves such formatted text
    // as it is instead of flattening it to plain text.
    m_report.setValue(QStringLiteral("#r#"), QStringLiteral("value"), ValuePlain);
    QCOMPARE(firstData(m_report.table.lastChildElement()).text(), QStringLiteral("#r#"));
}

void TestReportFill::printsIntoEmptyTable()
{
    XmlReport report;
    QVERIFY(load(report,
                 workbook(worksheet(QStringLiteral("S"),
                                    row({ "#BLOCK#ONE#" }) + row({ "#v#" }) + row({ "#v#!" })))));
    // The template consists of one block, and loading takes its rows out of the table, which
    // leaves no row at all.
    QVERIFY(report.table.firstChildElement(QStringLiteral("Row")).isNull());
    // Names are matched exactly: one blank at the end is enough to find nothing, and no block is
    // current afterwards.
    QVERIFY(!report.selectBlock(QStringLiteral("#BLOCK#ONE# ")));
    report.printBlock(); // no current block: nothing
    QVERIFY(report.table.firstChildElement(QStringLiteral("Row")).isNull());
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#ONE#")));
    report.printBlock();
    // No row stands before the first copy, so the anchor is null. Filling must then begin at the
    // top of the table and not give up.
    QVERIFY(report.blockAnchor.isNull());
    report.setValue(QStringLiteral("#v#"), QStringLiteral("да"), ValuePlain);
    // The second copy goes below the first, and the value set after it must leave the first copy's
    // "да" in place.
    report.printBlock();
    report.setValue(QStringLiteral("#v#"), QStringLiteral("нет"), ValuePlain);
    QCOMPARE(tableTexts(report), QStringList({ "да", "да!", "нет", "нет!" }));
}

void TestReportFill::fitsRowHeights()
{
    QVERIFY(m_report.selectBlock(QStringLiteral("#BLOCK#FIT#")));
    m_report.printBlock();
    const QDomElement row = m_report.table.lastChildElement(QStringLiteral("Row"));
    const QDomElement cell = row.firstChildElement(QStringLiteral("Cell"));
    QVERIFY(!row.hasAttribute(QStringLiteral("ss:Height")));
    // The cell is merged across one more column, so it is two default columns wide: 2 * 64 = 128.
    QCOMPARE(m_report.cellWidth(cell), 128);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    font.setWeight(QFont::Normal);
    const CellAlignment alignment { ExcelLeft, ExcelTop, true, false, 0 };
    // The expected height as the attribute holds it: the laid out height in pixels with a tenth
    // added, turned into points at 0.75 a pixel and written with six significant digits.
    const auto fitted = [&](const QString &text) {
        return QString::number(XmlReport::textHeight(font, alignment, 128, text) * 1.1 * 0.75, 'g',
                               6);
    };

    m_report.setValue(QStringLiteral("#text#"), QStringLiteral("Кратко"),
                      ValuePlain | ValueFitHeight);
    const QString oneLine = fitted(QStringLiteral("Кратко"));
    QCOMPARE(row.attribute(QStringLiteral("ss:Height")), oneLine);
    // A single line in 8 points needs less than 12.75, so fitting may give a row less than the
    // height assumed for rows without one.
    QVERIFY(oneLine.toDouble() < 12.75);

    const QString longText = QStringLiteral("Собственники помещений в многоквартирном доме приняли "
                                            "решение о проведении капитального ремонта");
    // Makes sure that the long text really breaks into several lines at this width; otherwise the
    // next check would prove little.
    QVERIFY(XmlReport::textHeight(font, alignment, 128, longText)
            > 2 * XmlReport::textHeight(font, alignment, 128, QStringLiteral("Кратко")));
    // The text to replace need not be written between "#" signs: here it is the value set before.
    // The row grows to hold the longer text.
    QVERIFY(
        m_report.setRowValue(QStringLiteral("Кратко"), longText, ValueFirstCell | ValueFitHeight));
    QCOMPARE(row.attribute(QStringLiteral("ss:Height")), fitted(longText));

    // A shorter text put in place of the long one does not lower the row again: the height reached
    // earlier stays.
    m_report.currentRow = row;
    m_report.setRowValue(longText, QStringLiteral("Мало"), ValueFitHeight);
    QCOMPARE(XmlReport::cellText(cell), QStringLiteral("Мало"));
    QCOMPARE(row.attribute(QStringLiteral("ss:Height")), fitted(longText));
}

void TestReportFill::fitNeedsStyleFontAndWidth()
{
    QVERIFY(m_report.selectBlock(QStringLiteral("#BLOCK#FIT#")));
    m_report.printBlock();
    QDomElement row = m_report.table.lastChildElement(QStringLiteral("Row"));
    // With all columns at width 0 there is no room to lay the text out in, so the value is set but
    // the row gets no height.
    m_report.setColumnWidths(0);
    m_report.setValue(QStringLiteral("#text#"), QStringLiteral("текст"), ValueFitHeight);
    QVERIFY(!row.hasAttribute(QStringLiteral("ss:Height")));

    // A null cell and an empty text have nothing to measure and leave the row alone. The widths
    // are read again in between, so it is not the zero widths that stop the second call.
    m_report.fitRowHeight(QDomElement(), QStringLiteral("x"));
    m_report.readColumnWidths();
    m_report.fitRowHeight(row.firstChildElement(), QString());
    QVERIFY(!row.hasAttribute(QStringLiteral("ss:Height")));

    // A style without a font is measured in the font the painter draws it with.
    m_report.setValue(QStringLiteral("#plain#"), QStringLiteral("текст"), ValueFitHeight);
    CellFont painted;
    // Only the name is set; size and the rest stay at their defaults. The cell is not merged,
    // which makes it one default column, 64, wide.
    painted.name = QStringLiteral("Arial Cyr");
    const float height = XmlReport::textHeight(cellTextFont(painted), CellAlignment(), 64,
                                               QStringLiteral("текст"));
    QCOMPARE(row.attribute(QStringLiteral("ss:Height")),
             QString::number(height * 1.1 * 0.75, 'g', 6));
}

// A token wider than its cell is broken inside it, as the painter breaks it, and the row is fitted
// to every line: word wrapping alone would leave the token on one line overflowing the cell.
void TestReportFill::fitCountsBrokenTokens()
{
    QVERIFY(m_report.selectBlock(QStringLiteral("#BLOCK#FIT#")));
    m_report.printBlock();
    const QDomElement row = m_report.table.lastChildElement(QStringLiteral("Row"));
    const QString text = QStringLiteral("Выписка из ЕГРН 35:28:0102003:285-35/012/2017-6");
    m_report.setValue(QStringLiteral("#text#"), text, ValuePlain | ValueFitHeight);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    // One short word gives the height of a single line, the unit in which the lines of the full
    // text are counted below.
    const CellTextLayout line(font, QStringLiteral("Выписка"), 126, ExcelLeft, true);
    const CellTextLayout painted(font, text, CellTextLayout::textWidth(128), ExcelLeft, true);
    // Three lines or more show that the long token was broken. The row is then compared with this
    // same layout, so its last line cannot be cut off.
    QVERIFY(qRound(painted.height() / line.height()) >= 3);
    QVERIFY(m_report.rowHeight(row, false) >= painted.height());
}

void TestReportFill::figuresStayOnOneLine_data()
{
    // smaller tells whether the figure is expected to get a style with a smaller font. An unbroken
    // run of digits does so when it is too wide, also with a comma or a slash in it.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("smaller");
    QTest::newRow("figure that fits") << QStringLiteral("1234567,89") << false;
    QTest::newRow("wider figure") << QStringLiteral("12345678901234567890,1234") << true;
    QTest::newRow("share") << QStringLiteral("123456789012/999999999999") << true;
    // A list breaks between its numbers.
    QTest::newRow("numbers with blanks")
        << QStringLiteral("1234, 5678, 9012, 3456, 7890, 1234, 5678") << false;
}

// A figure wider than its cell takes a style that sets it on one line at the largest whole point
// size it fits at, so that no route breaks it; the row holds that line.
void TestReportFill::figuresStayOnOneLine()
{
    QFETCH(QString, text);
    QFETCH(bool, smaller);
    QVERIFY(m_report.selectBlock(QStringLiteral("#BLOCK#FIT#")));
    m_report.printBlock();
    const QDomElement row = m_report.table.lastChildElement(QStringLiteral("Row"));
    const QDomElement cell = row.firstChildElement(QStringLiteral("Cell"));
    m_report.setValue(QStringLiteral("#text#"), text, ValuePlain | ValueFitHeight);
    // The style is looked up after the value is set, since filling may have given the cell another
    // one than the template did.
    const QDomElement style = m_report.effectiveCellStyle(cell);
    CellFont font;
    QVERIFY(m_report.readFont(style, &font));
    CellAlignment alignment;
    QVERIFY(XmlReport::readAlignment(style, &alignment));
    const qreal room = CellTextLayout::textWidth(128);
    // A text that fits, or that can break at its blanks, leaves the cell with the template's own
    // style.
    if (!smaller) {
        QCOMPARE(style.attribute(QStringLiteral("ss:ID")), QStringLiteral("s8"));
        return;
    }
    // The replacement style must not wrap, or the figure could still be broken. Vertical alignment
    // and font name are carried over; the size is what changes.
    QVERIFY(!alignment.wrap);
    QCOMPARE(alignment.vertical, ExcelTop);
    QCOMPARE(font.name, QStringLiteral("DejaVu Sans"));
    QVERIFY(font.size < 8);
    // The two checks enclose the size from both sides: the figure fits at the chosen size and no
    // longer fits one point larger.
    QVERIFY(CellTextLayout(cellTextFont(font), text, room, ExcelLeft, false).fitsOneLine());
    CellFont larger = font;
    ++larger.size;
    QVERIFY(!CellTextLayout(cellTextFont(larger), text, room, ExcelLeft, false).fitsOneLine());
    // One line, not the lines the figure was broken into at its style's size.
    const qreal line = CellTextLayout(cellTextFont(font), text, room, ExcelLeft, true).height();
    QVERIFY(m_report.rowHeight(row, false) < 2 * line);
}

void TestReportFill::shrunkFiguresKeepTheirRow_data()
{
    // beside is the template's text in the cell next to the figure, besideStyle is the style of
    // that cell, and later is the value put in for "#x#" once the figure is in.
    QTest::addColumn<QString>("beside");
    QTest::addColumn<QString>("besideStyle");
    QTest::addColumn<QString>("later");
    // The style without a font is painted in 10 points, the figure's in 8.
    QTest::newRow("larger label") << QStringLiteral("Итого") << QStringLiteral("nofont")
                                  << QString();
    // Here the empty value removes "#x#", and "Итого" is what has to fit in the end. In the first
    // row there is no such marker and setting it does nothing.
    QTest::newRow("larger label with a marker")
        << QStringLiteral("Итого#x#") << QStringLiteral("nofont") << QString();
    // The label arrives after the row was fitted to the figure, and without ValueFitHeight, yet it
    // still has to find enough room.
    QTest::newRow("text set plainly after")
        << QStringLiteral("#x#") << QStringLiteral("s8") << QStringLiteral("Итого");
}

// A row without a height of its own, fitted to a figure shrunk to a few points, still holds the
// texts beside it at their own size: the template's label and what is set after the figure.
void TestReportFill::shrunkFiguresKeepTheirRow()
{
    QFETCH(QString, beside);
    QFETCH(QString, besideStyle);
    QFETCH(QString, later);
    const auto styled
        = [](const QString &id) { return QStringLiteral("ss:StyleID=\"%1\"").arg(id); };
    XmlReport report;
    QVERIFY(load(report,
                 workbook(worksheet(QStringLiteral("Лист1"),
                                    row({ "#BLOCK#LINE#" })
                                        + QStringLiteral("<Row>%1%2</Row>\n")
                                              .arg(cell(beside, styled(besideStyle)),
                                                   cell(QStringLiteral("#f#"), styled("s8")))),
                          Styles)));
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#LINE#")));
    report.printBlock();
    const QDomElement line = report.table.lastChildElement(QStringLiteral("Row"));
    // 36 characters without a blank in a column 64 wide force a very small font. The figure comes
    // first, so the row is fitted to it before the other cell is filled.
    report.setValue(QStringLiteral("#f#"), QStringLiteral("12345678901234567890,123456789012345"),
                    ValuePlain | ValueFitHeight);
    report.setValue(QStringLiteral("#x#"), later, ValuePlain);
    const QDomElement figure = line.lastChildElement(QStringLiteral("Cell"));
    CellFont shrunk;
    QVERIFY(report.readFont(report.effectiveCellStyle(figure), &shrunk));
    // Checks the premise: unless the figure has shrunk to 4 points or less, its row would be tall
    // enough for the label anyway.
    QVERIFY2(shrunk.size <= 4, qPrintable(QString::number(shrunk.size)));
    CellFont painted;
    painted.name = QStringLiteral("Arial Cyr");
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    // The label is laid out alone in the font its own style gives, over the width of one default
    // column.
    const CellTextLayout label(
        besideStyle == QLatin1String("nofont") ? cellTextFont(painted) : font,
        QStringLiteral("Итого"), CellTextLayout::textWidth(64), ExcelLeft, true);
    // Taken through the same six digits as a stored height, so that rounding alone cannot make the
    // comparison fail.
    const double needed = QString::number(label.height() * 1.1 * 0.75, 'g', 6).toDouble();
    QVERIFY2(report.rowHeightPoints(line, false) >= float(needed),
             qPrintable(QStringLiteral("%1 pt for a label of %2 pt")
                            .arg(report.rowHeightPoints(line, false))
                            .arg(needed)));
}

// A template's row is as high as its own text once the markers are gone: a marker in a narrow
// column does not make it lines taller than the value that will stand there. A typed text
// between two "#", kept from markup as a value is, is text: its row holds it whole.
void TestReportFill::templateRowsFitTheirTextsNotMarkers()
{
    const auto narrow = [](const QString &text) {
        return QStringLiteral("<Row>%1</Row>\n")
            .arg(cell(text, QStringLiteral("ss:StyleID=\"s8\"")));
    };
    const QString longText = QStringLiteral("Текст из многих слов в узкой колонке");
    const QString typed = QStringLiteral("#\u2060Квартира-двенадцать-подъезд-четыре#\u2060");
    XmlReport report;
    // The first column is 24 points wide, 24 / 0.75 = 32 pixels, so few letters fit on a line and
    // a marker counted as text would clearly raise its row.
    QVERIFY(load(report,
                 workbook(worksheet(QStringLiteral("Лист1"),
                                    QStringLiteral("<Column ss:Width=\"24\"/>\n")
                                        + narrow(QStringLiteral("#item_number#."))
                                        + narrow(longText) + narrow(QStringLiteral("Итого: #sum#"))
                                        + narrow(typed) + row({ "#BLOCK#LINE#" }) + row({ "#x#" })),
                          Styles)));
    QDomElement marker = report.table.firstChildElement(QStringLiteral("Row"));
    QDomElement text = marker.nextSiblingElement(QStringLiteral("Row"));
    QDomElement sum = text.nextSiblingElement(QStringLiteral("Row"));
    const double textHeight = text.attribute(QStringLiteral("ss:Height")).toDouble();
    // A row may have been left without a height of its own; it then counts as 12.75. With the
    // marker gone, all that remains of the first row is its full stop, which needs one line.
    const double oneLine = marker.attribute(QStringLiteral("ss:Height"), "12.75").toDouble();
    QVERIFY2(oneLine <= 12.75, qPrintable(QString::number(oneLine)));
    // The long text has no marker and is measured whole, so its row must be more than twice as
    // high.
    QVERIFY2(textHeight > 2 * oneLine, qPrintable(QString::number(textHeight)));
    // Without "#sum#" only "Итого:" counts, so this row must stay below two lines.
    QVERIFY(sum.attribute(QStringLiteral("ss:Height"), "12.75").toDouble() < 2 * oneLine);
    const QDomElement typedRow = sum.nextSiblingElement(QStringLiteral("Row"));
    // The word joiners must survive loading, since they tell this typed text from a marker. The
    // next check shows that it was measured in full.
    QCOMPARE(report.cellText(typedRow.firstChildElement(QStringLiteral("Cell"))), typed);
    const double typedHeight = typedRow.attribute(QStringLiteral("ss:Height"), "12.75").toDouble();
    QVERIFY2(typedHeight > 2 * oneLine, qPrintable(QString::number(typedHeight)));
}

void TestReportFill::reusedLayoutsKeepTheirKey_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<bool>("wrap");
    // The first row repeats the layout made first; each of the others changes one thing: the
    // width, the wrapping or the size.
    QTest::newRow("the one laid out first") << 10 << 60.0 << true;
    QTest::newRow("wider") << 10 << 600.0 << true;
    QTest::newRow("unwrapped") << 10 << 60.0 << false;
    QTest::newRow("larger") << 16 << 60.0 << true;
}

// A layout kept for one cell is not handed to a cell that differs in what breaks its lines.
void TestReportFill::reusedLayoutsKeepTheirKey()
{
    QFETCH(int, size);
    QFETCH(qreal, width);
    QFETCH(bool, wrap);
    const QString text = QStringLiteral("Собственник помещения № 15 и его представитель");
    CellFont first;
    first.name = QStringLiteral("DejaVu Sans");
    CellTextLayouts layouts;
    // Fills the store with a layout in the default size of 10 points, 60 wide and wrapped.
    const qreal firstHeight = layouts.layout(first, text, 60, ExcelLeft, true).height();

    CellFont font = first;
    font.size = size;
    const qreal fresh = CellTextLayout(cellTextFont(font), text, width, ExcelLeft, wrap).height();
    // If the changed layout came out as high as the first one, a wrong reuse would go unnoticed,
    // so the heights must differ before the comparison means anything.
    if (QTest::currentDataTag() != QLatin1String("the one laid out first"))
        QVERIFY(fresh != firstHeight);
    QCOMPARE(layouts.layout(font, text, width, ExcelLeft, wrap).height(), fresh);
}

// Spreadsheet programs set a text at its true point size, unkerned: 10 points are 13⅓ pixels
// of 96 per inch, where a font resolved for the screen has 13. A row fitted to a text
// that is a hair wider than its room at the true size must hold two lines, and one when it fits.
void TestReportFill::rowsHoldTheTextAtItsTrueSize_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("10 points, a name")
        << QStringLiteral("Times New Roman") << 10 << QStringLiteral("Макаров Степан Ильич");
    QTest::newRow("13 points, a patronymic")
        << QStringLiteral("Times New Roman") << 13 << QStringLiteral("Иванова Григорьевна");
    QTest::newRow("12 points, kerned pairs")
        << QStringLiteral("Times New Roman") << 12 << QStringLiteral("Тарасова Татьяна Львовна");
    QTest::newRow("10 points, vote totals")
        << QStringLiteral("Arial Cyr") << 10 << QStringLiteral("6608,73 1603,77");
}

void TestReportFill::rowsHoldTheTextAtItsTrueSize()
{
    QFETCH(QString, family);
    QFETCH(int, size);
    QFETCH(QString, text);
    CellFont cellFont;
    cellFont.name = family;
    cellFont.size = size;
    const QFont font = cellTextFont(cellFont);

    // The true width is found apart from the layout under test: from the raw font, by adding up
    // the advances of the single glyphs, which takes no account of kerning.
    QRawFont face = QRawFont::fromFont(font);
    QVERIFY(face.isValid());
    // Points to pixels at 96 per inch without rounding: 13 points become 13 * 96 / 72 = 17.33
    // pixels.
    face.setPixelSize(size * 96.0 / 72.0);
    const QVector<quint32> glyphs = face.glyphIndexesForString(text);
    qreal trueWidth = 0;
    for (const QPointF &advance : face.advancesForGlyphIndexes(glyphs))
        trueWidth += advance.x();

    // One letter in ample width gives the height of a line to compare with.
    const qreal oneLine = CellTextLayout(font, QStringLiteral("Ж"), 500, ExcelLeft, true).height();
    // Half a pixel too little room must already give a second line. The 1.5 separates one line
    // from two without relying on an exact line spacing.
    const qreal tight = CellTextLayout(font, text, trueWidth - 0.5, ExcelLeft, true).height();
    QVERIFY2(tight > 1.5 * oneLine,
             qPrintable(QStringLiteral("%1 px of text in %2 px held as one line")
                            .arg(trueWidth)
                            .arg(trueWidth - 0.5)));
    // With 3 pixels to spare, the text must stay on one line; measuring it too wide would be wrong
    // as well.
    QCOMPARE(CellTextLayout(font, text, trueWidth + 3, ExcelLeft, true).height(), oneLine);
}

void TestReportFill::listedMarkers()
{
    QVERIFY(m_report.selectBlock(QStringLiteral("#BLOCK#THREE#")));
    m_report.printBlock();
    QVERIFY(!m_report.hasBlockValues());
    // The current block is searched for the given markers, and those found are recorded with their
    // rows counted from 0 within the block: "#b#" in rows 0 and 1, "#c#" in row 2. "#zz#" is not
    // found and leaves no entry.
    m_report.registerMarkers(
        { QStringLiteral("#b#"), QStringLiteral("#c#"), QStringLiteral("#zz#") });
    QVERIFY(m_report.hasBlockValues());
    QCOMPARE(m_report.blockValues.size(), 1);
    const BlockValues &values = m_report.blockValues.first();
    QCOMPARE(values.name, QStringLiteral("#BLOCK#THREE#"));
    QCOMPARE(values.markers.size(), 2);
    QCOMPARE(values.markers.at(0).marker, QStringLiteral("#b#"));
    QCOMPARE(values.markers.at(0).rows, QList<int>({ 0, 1 }));
    QCOMPARE(values.markers.at(1).rows, QList<int>({ 2 }));
    // A block is recorded once. A later call for the same block adds nothing, so "#a#" stays
    // unlisted for the rest of the test.
    m_report.registerMarkers({ QStringLiteral("#a#") }); // recorded already
    QCOMPARE(m_report.blockValues.first().markers.size(), 2);

    m_report.printBlock();
    // With a listed marker, ValueFirstCell stops after one cell of the whole copy: the second row
    // keeps both its "#b#". setValue would have filled the first one in each row.
    m_report.setListedValue(QStringLiteral("#b#"), QStringLiteral("B"), ValueFirstCell);
    m_report.setListedValue(QStringLiteral("#a#"), QStringLiteral("A"), ValuePlain); // not listed
    // Two markers but a single value: "#c#" takes "C", and "#a#" without a value stays as it is.
    m_report.setValues({ QStringLiteral("#c#"), QStringLiteral("#a#") }, { QStringLiteral("C") },
                       ValuePlain);
    QCOMPARE(tableTexts(m_report).mid(4), QStringList({ "#a# и #a#|B", "#b#|#A#|#b#", "C" }));

    m_report.printBlock();
    // The rows recorded for the first copy serve this one too, since they are counted from the
    // start of the block. With ValuePlain, all cells that hold the marker are filled.
    m_report.setListedValue(QStringLiteral("#b#"), QStringLiteral("B"), ValuePlain);
    QCOMPARE(tableTexts(m_report).mid(7), QStringList({ "#a# и #a#|B", "B|#A#|B", "#c#" }));

    m_report.clear();
    QVERIFY(m_report.blockValues.isEmpty());
}

// A block's copy that would take the sheet past a spreadsheet's last row is not made, through
// the report or a copy of it; nothing is printed or filled after it.
void TestReportFill::copiesStopAtTheSheetsLastRow()
{
    // 1,048,000 fixed rows and a block of 288, a gap below its marked row among them.
    const QString content = row({ "Шапка" })
        + row({ "конец шапки" }, QStringLiteral("ss:Index=\"1048000\"")) + row({ "#BLOCK#GAP#" })
        + row({ "#v#" }) + row({ "под блоком" }, QStringLiteral("ss:Index=\"1048289\""));
    XmlReport report;
    QVERIFY(load(report, workbook(worksheet(QStringLiteral("S"), content))));
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#GAP#")));
    report.printBlock();
    report.setValue(QStringLiteral("#v#"), QStringLiteral("первая"), ValuePlain);
    // The copied report works on the same document: the rows it prints count in report as well.
    XmlReport copy = report;
    copy.printBlock();
    copy.setValue(QStringLiteral("#v#"), QStringLiteral("вторая"), ValuePlain);
    QVERIFY(!report.overfilled());
    // The sheet is now exactly full, 1,048,000 + 2 * 288 = 1,048,576 rows, and that is still
    // allowed.
    QCOMPARE(report.rowCount(), int(XmlReport::SheetRows));

    // The second copy was printed through the other object, so report is moved to the last row
    // before it prints again. A third copy would need 288 rows more than there are.
    report.lastRow();
    report.printBlock();
    report.setValue(QStringLiteral("#v#"), QStringLiteral("третья"), ValuePlain);
    // Both objects must know of the failed copy, whichever of them was asked to print it.
    QVERIFY(report.overfilled());
    QVERIFY(copy.overfilled());
    QCOMPARE(report.rowCount(), int(XmlReport::SheetRows));
    QStringList texts;
    for (QDomElement r = report.table.firstChildElement(QStringLiteral("Row")); !r.isNull();
         r = r.nextSiblingElement(QStringLiteral("Row"))) {
        // The gaps between the numbered rows are filled with empty Row elements, well over a
        // million of them; only rows with content are compared.
        if (r.hasChildNodes())
            texts << rowTexts(r).join(QLatin1Char('|'));
    }
    // "третья" must appear nowhere: with no new copy to fill, the value must not end up in an
    // earlier one either.
    QCOMPARE(
        texts,
        QStringList({ "Шапка", "конец шапки", "первая", "под блоком", "вторая", "под блоком" }));
    QVERIFY(report.fillFailure().contains(QStringLiteral("больше строк, чем вмещает лист")));
}

QTEST_MAIN(TestReportFill)
#include "tst_reportfill.moc"
