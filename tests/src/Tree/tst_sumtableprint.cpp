// A summary table prints itself through a workbook built from the table.

#include "printoutput.h"
#include "qprndialog.h"
#include "qsumtablewidget.h"
#include "testsupport.h"
#include "xmlreport.h"

#include <QDate>
#include <QDesktopServices>
#include <QDomDocument>
#include <QtTest>

namespace {

// The cells of the sheet's rows as "style/span/text" triples, row by row.
QList<QStringList> sheetRows(const QString &file)
{
    // A file that cannot be opened or parsed gives an empty list, so the tests check the saved
    // name before they index the rows. The document is read without namespace processing, which is
    // why attributes are looked up with their literal "ss:" prefix.
    QFile xml(file);
    xml.open(QIODevice::ReadOnly);
    QDomDocument document;
    document.setContent(&xml);
    QList<QStringList> rows;
    const QDomNodeList rowNodes = document.elementsByTagName(QStringLiteral("Row"));
    for (int r = 0; r < rowNodes.size(); ++r) {
        QStringList cells;
        QDomElement cell = rowNodes.at(r).firstChildElement(QStringLiteral("Cell"));
        for (; !cell.isNull(); cell = cell.nextSiblingElement(QStringLiteral("Cell"))) {
            // MergeAcross counts the extra columns a cell covers, so 25 is listed as 26, and a
            // cell without the attribute reads as 0 and is listed as 1. The text is put in last,
            // so a percent sign in it cannot be taken for a placeholder.
            cells << QStringLiteral("%1/%2/%3")
                         .arg(cell.attribute(QStringLiteral("ss:StyleID")))
                         .arg(cell.attribute(QStringLiteral("ss:MergeAcross")).toInt() + 1)
                         .arg(cell.text());
        }
        rows << cells;
    }
    return rows;
}

QTableWidgetItem *textItem(const QString &text, int alignment = Qt::AlignLeft)
{
    // The item has no owner until setItem hands it to a table.
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    return item;
}

// Three columns 100/200/100 wide; rows of name, amount and note.
void fillTable(QSumTableWidget &table, const QList<QStringList> &rows)
{
    // The column and row counts are set before labels and items, because Qt ignores those that
    // fall outside the counts. Each row must hold at least three strings, as they are read with
    // at().
    table.setColumnCount(3);
    table.setHorizontalHeaderLabels({ "Собственник", "Площадь", "Примечание" });
    table.setColumnWidth(0, 100);
    table.setColumnWidth(1, 200);
    table.setColumnWidth(2, 100);
    table.setColumnsFormat({ 1 }, 2, 2, true);
    table.setRowCount(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        table.setItem(row, 0, textItem(rows.at(row).at(0)));
        table.setItem(row, 1, textItem(rows.at(row).at(1), Qt::AlignRight | Qt::AlignVCenter));
        table.setItem(row, 2, textItem(rows.at(row).at(2)));
    }
}

// A totals row under the table: its label and the sum of the second column.
void setTotals(QSumTableWidget &table, const QString &label, const QString &sum)
{
    // Only two of the three cells get an item; checkedRowsAndTotalsRow still expects this row to
    // print with three cells.
    table.totalTable->setColumnCount(3);
    table.totalTable->setRowCount(1);
    table.totalTable->setItem(0, 0, textItem(label));
    table.totalTable->setItem(0, 1, textItem(sum));
    table.totalTable->show();
}

// The table's printout built from scratch and saved as "t.xml" in dir; empty when not saved.
QString savedPrintout(QSumTableWidget &table, const QTemporaryDir &dir)
{
    // The split works from the output mode, the part count and the column widths, so a test sets
    // those before it calls this. The directory comes from the caller because it deletes its files
    // when destroyed and has to outlive the reading of the result.
    table.splitIntoParts();
    XmlReport report;
    table.printExcel(&report);
    table.printTemplate(&report);
    const QString file = dir.filePath(QStringLiteral("t.xml"));
    return report.save(file, false) ? file : QString();
}

// A print that saves its PDF under "Reports" with the viewer kept closed.
PrnSettings savedPdfPrint()
{
    // The reports folder is relative to the current directory, so tests that print with these
    // settings first move into their temporary directory.
    PrnSettings settings;
    settings.action = PrnPrint;
    settings.options = PrnSavePdf | 32; // kept closed
    return settings;
}

} // namespace

// Tests of the layout save a workbook with savedPrintout and read it back as text triples with
// sheetRows; tests of printTable go the whole way and look at the files it leaves under the
// current directory. Each test builds its own table, so none depends on the order of the slots.
class TestSumTablePrint : public QObject
{
    Q_OBJECT

private slots:
    void workbookOfPortraitMode();
    void elevenColumnsInPrintOrder();
    void missingCellKeepsItsColumn();
    void modeWithoutGridMergesNothing();
    void checkedRowsAndTotalsRow_data();
    void checkedRowsAndTotalsRow();
    void splitIntoParts();
    void printTableToPdf();
    void emptyTablePrintsNothing();
    void wideGridFitsThePage();
};

// Mode 8 lays the page on a grid of 106 narrow columns, and cells are merged over it in proportion
// to the table's column widths. The page header, the column header and the detail row each add up
// to that same 106.
void TestSumTablePrint::workbookOfPortraitMode()
{
    QSumTableWidget table;
    fillTable(table, { { "a", "1 234.50", "x" } });
    table.outputMode = 8;
    table.numbersAsNumbers = true;
    table.setDefaultPageTexts();
    QTemporaryDir dir;
    const QString file = savedPrintout(table, dir);
    QVERIFY(!file.isEmpty());

    // The checks run on a second report loaded from the file, so they cover what was written and
    // not just what was held in memory.
    XmlReport saved;
    QVERIFY(saved.load(file));
    QCOMPARE(saved.worksheet.attribute(QStringLiteral("ss:Name")), QStringLiteral("Лист1"));
    QVERIFY(!saved.isLandscape());
    float left = 0, right = 0, top = 0, bottom = 0;
    saved.pageMargins(left, right, top, bottom);
    // Tenfold values are rounded to whole numbers so that float noise does not matter: a margin of
    // 0.7 compares as 7.
    QCOMPARE(qRound(left * 10), 20);
    QCOMPARE(qRound(right * 10), 10);
    QCOMPARE(qRound(top * 10), 7);
    QCOMPARE(saved.table.elementsByTagName(QStringLiteral("Column")).size(), 1);
    // Span counts the columns after the first that share the definition, so a single Column
    // element with 105 describes 106 columns.
    QCOMPARE(saved.table.firstChildElement(QStringLiteral("Column"))
                 .attribute(QStringLiteral("ss:Span")),
             QStringLiteral("105"));
    const QDomElement style6 = saved.findStyle(QStringLiteral("Style6"));
    BorderLine bottomLine;
    QVERIFY(XmlReport::readBorder(style6, BorderBottom, &bottomLine));
    QCOMPARE(bottomLine.weight, 2);
    CellFont font;
    QVERIFY(saved.readFont(saved.findStyle(QStringLiteral("ColStyle1")), &font));
    QCOMPARE(font.name, QStringLiteral("Times New Roman"));
    QCOMPARE(font.size, 9);

    const QList<QStringList> rows = sheetRows(file);
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    QCOMPARE(rows.first(),
             QStringList(
                 { "HeaderStyle1/35/" + today, "HeaderStyle2/35/", "HeaderStyle3/36/Страница 1" }));
    // Titles, an empty row, then the column header and the detail row: 106 over 100/200/100.
    QCOMPARE(rows.at(6),
             QStringList({ "Style6/26/Собственник", "Style6/53/Площадь", "Style6/27/Примечание" }));
    // With numbersAsNumbers set, "1 234.50" loses its grouping space and gets a decimal comma.
    // printTableToPdf leaves the flag alone and expects "52.30" with its point.
    QCOMPARE(rows.at(7),
             QStringList({ "ColStyle1/26/a", "ColStyle3/53/1234,50", "ColStyle1/27/x" }));
    QCOMPARE(rows.last().size(), 3);
    QCOMPARE(rows.last().at(2), QStringLiteral("HeaderStyle3/36/"));
}

// With eleven columns the indices reach two digits. An order by text would put 10 ahead of 2,
// which the checks of the last header and of the last three values would show.
void TestSumTablePrint::elevenColumnsInPrintOrder()
{
    QSumTableWidget table;
    table.setColumnCount(11);
    table.setRowCount(1);
    QStringList headers;
    for (int column = 0; column < 11; ++column) {
        headers << QStringLiteral("H%1").arg(column);
        table.setColumnWidth(column, 50);
        table.setItem(0, column, textItem(QStringLiteral("v%1").arg(column)));
    }
    table.setHorizontalHeaderLabels(headers);
    table.outputMode = 13;
    QTemporaryDir dir;
    const QString file = savedPrintout(table, dir);
    QVERIFY(!file.isEmpty());
    const QList<QStringList> rows = sheetRows(file);
    QStringList header;
    QStringList detail;
    int spans = 0;
    for (int column = 0; column < 11; ++column) {
        // Section 2 onwards is the cell's text, kept whole even if it contains a slash; section 1
        // alone is its span.
        header << rows.at(6).at(column).section(QLatin1Char('/'), 2);
        detail << rows.at(7).at(column).section(QLatin1Char('/'), 2);
        spans += rows.at(7).at(column).section(QLatin1Char('/'), 1, 1).toInt();
    }
    QCOMPARE(header.last(), QStringLiteral("H10"));
    QCOMPARE(detail.mid(8), QStringList({ "v8", "v9", "v10" }));
    // 147 does not divide evenly by 11, so equal whole shares could not fill the grid; the sum
    // shows that no grid column is lost to rounding.
    QCOMPARE(spans, 147);
}

// A row without an item in its second column prints an empty cell there; the later values stay
// in their own columns and no marker is left.
void TestSumTablePrint::missingCellKeepsItsColumn()
{
    QSumTableWidget table;
    fillTable(table, { { "Иванов", "10.50", "кв. 1" } });
    // takeItem gives up the table's ownership, so the item is deleted here, and the cell is left
    // with no item at all, which differs from an item with empty text.
    delete table.takeItem(0, 1);
    table.outputMode = 13;
    QTemporaryDir dir;
    const QString file = savedPrintout(table, dir);
    QVERIFY(!file.isEmpty());
    const QList<QStringList> rows = sheetRows(file);
    QStringList detail;
    for (const QString &cell : rows.at(7))
        detail << cell.section(QLatin1Char('/'), 2);
    QCOMPARE(detail, QStringList({ "Иванов", "", "кв. 1" }));
}

// A mode outside the layouts builds cells of no grid width: they carry no merge at all.
void TestSumTablePrint::modeWithoutGridMergesNothing()
{
    QSumTableWidget table;
    fillTable(table, { { "Иванов", "10.50", "кв. 1" } });
    table.outputMode = 3;
    QTemporaryDir dir;
    const QString file = savedPrintout(table, dir);
    QVERIFY(!file.isEmpty());
    QFile xml(file);
    QVERIFY(xml.open(QIODevice::ReadOnly));
    // MergeAcross is the width less one, so a width of zero would be written as -1. Searching the
    // raw bytes for the start of a negative value covers the whole file.
    QVERIFY(!xml.readAll().contains("ss:MergeAcross=\"-"));
}

void TestSumTablePrint::checkedRowsAndTotalsRow_data()
{
    QTest::addColumn<bool>("noTotals");
    QTest::newRow("totals row") << false;
    QTest::newRow("no totals row in print") << true;
}

// Of three rows only the ones whose box in column 2 is checked are expected in print, so "b" drops
// out and "a" and "c" close up. The totals row follows them unless noTotalsRowInPrint is set.
void TestSumTablePrint::checkedRowsAndTotalsRow()
{
    QFETCH(bool, noTotals);
    QSumTableWidget table;
    fillTable(table, { { "a", "1", "x" }, { "b", "2", "y" }, { "c", "3", "z" } });
    table.checkColumns = { 2 };
    table.item(0, 2)->setCheckState(Qt::Checked);
    table.item(1, 2)->setCheckState(Qt::Unchecked);
    table.item(2, 2)->setCheckState(Qt::Checked);
    setTotals(table, QStringLiteral("Итого"), QStringLiteral("6"));
    table.noTotalsRowInPrint = noTotals;
    table.outputMode = 8;
    QTemporaryDir dir;
    const QString file = savedPrintout(table, dir);
    QVERIFY(!file.isEmpty());
    const QList<QStringList> rows = sheetRows(file);
    QStringList firstColumn;
    // Detail rows start at index 7, below the column header. The page footer also has three cells,
    // but its style is HeaderStyle, so the style test ends the loop before it; the totals row has
    // a ColStyle and is collected.
    for (int row = 7; row < rows.size() && rows.at(row).size() == 3
         && rows.at(row).at(0).startsWith(QLatin1String("ColStyle"));
         ++row)
        firstColumn << rows.at(row).at(0).section(QLatin1Char('/'), 2);
    QStringList expected { "a", "c" };
    if (!noTotals)
        expected << "Итого";
    QCOMPARE(firstColumn, expected);
}

// partRanges holds pairs of a first column and the column after the last. Two parts of 147 give
// 294 for five printed columns, 58.8 each, hence four shares of 59 and a last one of 58.
void TestSumTablePrint::splitIntoParts()
{
    QSumTableWidget table;
    table.setColumnCount(6);
    for (int column = 0; column < 6; ++column)
        table.setColumnWidth(column, 100);
    table.printExcludedColumns = { 5 };
    table.outputMode = 16;
    table.partCount = 2;
    table.splitIntoParts();
    // Shares 59, 59, 59, 59, 58: the third column overflows the first part of 147.
    QCOMPARE(table.partRanges, QList<int>({ 0, 2, 2, 6 }));
    table.partCount = 1;
    table.splitIntoParts();
    QCOMPARE(table.partRanges, QList<int>({ 0, 6 }));
    QCOMPARE(table.printColumnAt(3), 3);
    table.printColumnOrder = { 2, 1, 0 };
    QCOMPARE(table.printColumnAt(0), 2);
    // Six columns of 100 make 600, so this sum includes column 5 although it is excluded from
    // print.
    QCOMPARE(table.columnsWidthSum(2), 600);
}

void TestSumTablePrint::printTableToPdf()
{
    QSumTableWidget table;
    fillTable(table,
              { { "Иванов И. И.", "52.30", "кв. 1" }, { "Петрова А. С.", "48.10", "кв. 2" } });
    setTotals(table, QStringLiteral("Итого по дому"), QStringLiteral("100.40"));
    table.setTitle(1, QStringLiteral("Реестр собственников"));
    table.setSignature(0, QStringLiteral("Сидоров П. И."), QStringLiteral("Председатель"));
    QTemporaryDir dir;
    // printTable writes below the current directory, so without this the reports would land
    // wherever the test was started.
    QVERIFY(QDir::setCurrent(dir.path()));
    PrnSettings settings = savedPdfPrint();

    QCOMPARE(table.printTable(QStringLiteral("sum"), 8, &settings, QStringLiteral("t")), 2);

    const QString pdf = dir.filePath(QStringLiteral("Reports/sum/t.pdf"));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("Reports/sum/t.xml"))));
    const QString text = pdfText(pdf, true);
    for (const QString &expected : { "Реестр собственников", "Собственник", "Площадь",
                                     "Иванов И. И.", "52.30", "Петрова А. С.", "Итого по дому",
                                     "100.40", "Председатель", "Сидоров П. И.", "Страница 1" })
        QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text));

    // Without a name the file gets a unique "report" name.
    QCOMPARE(table.printTable(QStringLiteral("sum"), 13, &settings, QString()), 2);
    // The earlier "t.xml" does not match the filter, so exactly one file belongs to the unnamed
    // print.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("Reports/sum")))
                 .entryList({ QStringLiteral("report*.xml") })
                 .size(),
             1);
}

// The widest layouts are shrunk to the page: the last column, its header and the page number at
// the right edge all reach the PDF, and the page holds more rows than unshrunk.
void TestSumTablePrint::wideGridFitsThePage()
{
    QSumTableWidget table;
    fillTable(table, { { "Иванов И. И.", "52.30", "кв. 1, последняя колонка" } });
    table.setHorizontalHeaderLabels({ "Собственник", "Площадь", "Примечание справа" });
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    PrnSettings settings = savedPdfPrint();
    QCOMPARE(table.printTable(QStringLiteral("sum"), 19, &settings, QStringLiteral("t")), 2);
    // simplified() folds line breaks and runs of spaces into single spaces, so a phrase that wraps
    // in the PDF can still be found.
    const QString text = pdfText(dir.filePath(QStringLiteral("Reports/sum/t.pdf"))).simplified();
    for (const QString &expected :
         { "Примечание справа", "кв. 1, последняя колонка", "Страница 1", "Иванов И. И." })
        QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text));

    XmlReport report;
    QVERIFY(report.load(dir.filePath(QStringLiteral("Reports/sum/t.xml"))));
    QVERIFY(report.pageWidthScale() < 0.7);
    // 500 columns of 6 pixels make 3000, and the margin of 5 leaves room for rounding in the
    // stored widths.
    QVERIFY(report.pageWidth > 500 * 6 - 5); // the grid of 500 columns of 6 pixels
}

// The table has columns but no rows. The result is then 0 instead of the 2 of the PDF prints, and
// not even the reports folder is created.
void TestSumTablePrint::emptyTablePrintsNothing()
{
    QSumTableWidget table;
    table.setColumnCount(2);
    PrnSettings settings;
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    QCOMPARE(table.printTable(QStringLiteral("sum"), 8, &settings, QStringLiteral("t")), 0);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("Reports"))));
}

QTEST_MAIN(TestSumTablePrint)
#include "tst_sumtableprint.moc"
