/*
 * Prints a table widget to spreadsheet XML files and hands each written file on to be printed. A
 * file is made in two passes over one XmlReport: printExcel builds named blocks whose cells hold
 * markers such as #Col0#, then printTemplate prints copies of those blocks and puts values in
 * place of the markers. The passes meet in printWidths, which the first fills with the printed
 * columns and the second walks to number its markers. printTable sets the mode, part ranges and
 * option flags that the other steps read. Signals sent along the way let listeners supply texts or
 * work on the report.
 */
#include "qsumtablewidget.h"

#include "commonutilities.h"
#include "outputfile.h"
#include "printreportfile.h"
#include "qprndialog.h"
#include "xmlreport.h"

#include <QDate>
#include <QDir>

namespace {

// The merge of a cell spanning that many grid columns; a grid of no columns merges nothing.
int mergeAcross(int span)
{
    return qMax(span - 1, 0);
}

const char *const defaultBlockNames[]
    = { "#BLOCK#UPPER_TITLE#", "#BLOCK#REPORT_HEADER#", "#BLOCK#PAGE_HEADER#",
        "#BLOCK#DETAIL#",      "#BLOCK#REPORT_FOOTER#", "#BLOCK#LOWER_TITLE#" };
// The values index both defaultBlockNames and the blockNames member, so all of them have to keep
// one order.
enum Block { UpperTitle, ReportHeader, PageHeader, Detail, ReportFooter, LowerTitle };

const int partGrid = 147; // grid columns of one part of a split table
const int allBorders = BorderLeft | BorderTop | BorderRight | BorderBottom;
const int valuePlain = ValuePlain;
const int valueFitted = ValuePlain | ValueFitHeight;

struct PageLayout
{
    int grid;
    int fontSize;
};

// Other modes get a grid of 0 and a font size of 0. createExcelWorkbook then leaves the font name
// of the table styles empty, and mergeAcross turns the zero spans into no merge.
PageLayout layoutOf(int mode)
{
    switch (mode) {
    case 8:
    case 13:
        return { mode == 8 ? 106 : partGrid, 9 };
    case 16:
    case 17:
        return { partGrid, 8 };
    case 18:
        return { 255, 8 };
    case 19:
        return { 500, 8 };
    default:
        return { 0, 0 };
    }
}

// QGroupTotals keys are lists of strings. This makes a list of one number, which is read back with
// key.first().toInt().
QStringList columnKey(int column)
{
    return { QString::number(column) };
}

int shareOf(const QGroupTotals::Entry &entry)
{
    return entry.total.share.toInt();
}

} // namespace

// Returns 0 for a table without rows. Otherwise the result is currentPart, which starts at 1 and
// rises after each file written: three files give 4, and a failure on the second gives 2. Null
// settings mean no options and the action PrnNone.
int QSumTableWidget::printTable(const QString &dir, int mode, PrnSettings *settings,
                                const QString &name)
{
    if (rowCount() == 0)
        return 0;
    outputMode = mode;
    // partCount is a member that the later steps read, so a count above 1 must not survive into a
    // mode that has no parts.
    if (mode < 16 || mode > 19 || partCount < 1)
        partCount = 1;
    splitIntoParts();
    // With partCount 3, mode 16 writes three files of one part each, while mode 17 writes one file
    // with the three parts stacked in it.
    const int files = (mode >= 17 && mode <= 19) ? 1 : partCount;
    currentPart = 1;
    const unsigned int options = settings ? settings->options : 0;
    const int action = settings ? settings->action : PrnNone;
    noPageBreaks = options & PrnNoPageBreaks;
    numbersAsNumbers = options & PrnNumbersAsNumbers;
    // A relative folder is placed under Reports in the current directory; an absolute one is used
    // as it is.
    const QString folder = QDir::isRelativePath(dir)
        ? QDir::current().filePath(QStringLiteral("Reports/") + dir)
        : dir;
    for (int file = 0; file < files; ++file) {
        XmlReport report;
        report.setWidthScale(action == PrnXlPrint || action == PrnXlPreview);
        // This has to precede printExcel, which copies pageTexts into the header cells of the
        // template. Texts set after that would not reach the file.
        setDefaultPageTexts();
        printExcel(&report);
        printTemplate(&report);
        QDir().mkpath(folder);
        const QString fileName = name.isEmpty()
            ? uniqueFileName(folder, QStringLiteral("report"), QStringLiteral("xml"))
            : QStringLiteral("%1/%2.xml").arg(QDir::cleanPath(folder), name);
        // A file that could not be written is not handed on to be printed.
        if (!report.save(fileName, false)) {
            showWriteFailure(fileName, report.errorString());
            break;
        }
        printReport(fileName, settings);
        currentPart += 1;
    }
    return currentPart;
}

void QSumTableWidget::setBlockName(int part, const QString &name)
{
    if (part >= 0 && part < BlockCount)
        blockNames[part] = name;
}

// Indexes 0 to 2 are the left, centre and right texts of the upper title, and 3 to 5 those of the
// lower one. An index out of range is ignored.
void QSumTableWidget::setPageText(int index, const QString &text)
{
    if (index >= 0 && index < PageTextCount)
        pageTexts[index] = text;
}

void QSumTableWidget::setTitle(int index, const QString &text)
{
    if (index >= 0 && index < TitleCount)
        reportTitles[index] = text;
}

void QSumTableWidget::setSignature(int index, const QString &name, const QString &profession)
{
    if (index < 0 || index >= SignatureCount)
        return;
    signatureNames[index] = name;
    signatureProfessions[index] = profession;
}

void QSumTableWidget::clearTitles()
{
    for (QString &title : reportTitles)
        title.clear();
}

void QSumTableWidget::clearSignatures()
{
    for (int index = 0; index < SignatureCount; ++index)
        setSignature(index, QString(), QString());
}

void QSumTableWidget::setDefaultBlockNames()
{
    for (int part = 0; part < BlockCount; ++part)
        setBlockName(part, QString::fromLatin1(defaultBlockNames[part]));
}

// Clearing comes first so that no text of an earlier file carries over, and the signal comes last
// so that a listener can replace the defaults.
void QSumTableWidget::setDefaultPageTexts()
{
    for (QString &text : pageTexts)
        text.clear();
    pageTexts[0] = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Only in mode 16 does a file hold a single part of several. printPageBlock later replaces the
    // marker with currentPart.
    if (outputMode == 16)
        pageTexts[1] = tr("Часть #PartNumber#");
    pageTexts[2] = tr("Страница #PageNumber#");
    emit needSetTitles();
}

// Turns a place in print order into a table column. With the order 1, 0 the positions 0, 1, 2 give
// columns 1, 0, 2, since a position past the end of the list stands for itself. A short list must
// therefore reorder only its own first positions, or a column would come up twice.
int QSumTableWidget::printedColumn(int position) const
{
    return position < printColumnOrder.size() ? printColumnOrder.at(position) : position;
}

int QSumTableWidget::printColumnAt(int position) const
{
    return printedColumn(position);
}

bool QSumTableWidget::isPrintable(int column) const
{
    // Qt reports a width of 0 for a hidden column, so the width test leaves hidden columns out
    // too.
    return !printExcludedColumns.contains(column) && columnWidth(column) > 0;
}

// Both low bits of flags must be set for columns that are excluded and hidden to be skipped. With
// 1 or 2 alone the result is the plain sum of all widths.
int QSumTableWidget::columnsWidthSum(int flags) const
{
    const bool skipExcludedHidden = (flags & 3) == 3;
    int sum = 0;
    for (int column = 0; column < columnCount(); ++column) {
        if (skipExcludedHidden && printExcludedColumns.contains(column) && isColumnHidden(column))
            continue;
        sum += columnWidth(column);
    }
    return sum;
}

// Fills partRanges with pairs of bounds, the start included and the end excluded. The bounds are
// print positions, not column numbers, so readers must pass them through printedColumn. Without a
// split one pair covers the whole table.
void QSumTableWidget::splitIntoParts()
{
    partRanges.clear();
    if (!((outputMode == 16 || outputMode == 17) && partCount > 1)) {
        partRanges << 0 << columnCount();
        return;
    }
    QGroupTotals widths(0);
    for (int position = 0; position < columnCount(); ++position) {
        const int column = printedColumn(position);
        if (isPrintable(column))
            widths.add(columnKey(position), QString::number(columnWidth(column)), QString());
    }
    // The widths are shared out over the grid of all parts together, 294 for two parts, so that a
    // part counts as full once its shares pass 147.
    widths.distribute(QString::number(partGrid * partCount));
    partRanges << 0;
    int sum = 0;
    for (const QGroupTotals::Entry &entry : widths.entries()) {
        sum += shareOf(entry);
        // A column that would overflow the part is not cut: its position ends one range and starts
        // the next, and its share opens the new sum. With two parts and shares 100, 40, 60, 94 the
        // sum passes 147 at positions 2 and 3, which gives 0, 2, 2, 3, 3.
        if (sum > partGrid) {
            const int position = entry.key.first().toInt();
            partRanges << position << position;
            sum = shareOf(entry);
        }
    }
    // Keeping columns whole can yield more ranges than parts. Surplus bounds are dropped until 2 *
    // partCount - 1 remain, and the last part takes all that is left: 0, 2, 2, 3, 3 becomes 0, 2,
    // 2, and the column count 4 closes it.
    while (partRanges.size() >= 2 * partCount)
        partRanges.removeLast();
    partRanges << columnCount();
}

// The workbook comes first because the cells of every block name its styles and are laid out on
// the grid it returns.
void QSumTableWidget::printExcel(XmlReport *report)
{
    const int grid = createExcelWorkbook(report);
    printExcelHeader(report, true, grid);
    printExcelTitles(report, grid);
    printExcelDetail(report, grid);
    printExcelSignatures(report);
    printExcelHeader(report, false, grid);
    report->setPageMargins(2, 1, 0.7f, 0.7f);
    report->setLandscape(outputMode != 8);
    // A grid wider than the page is shrunk to it rather than cut at its edge.
    report->setFitToPageWidth();
}

int QSumTableWidget::createExcelWorkbook(XmlReport *report)
{
    const PageLayout layout = layoutOf(outputMode);
    int grid = layout.grid;
    // In mode 17 the grid can follow the table instead: widths adding up to 1400 give 200 grid
    // columns, with any remainder dropped. The flag value 2 leaves no column out of the sum.
    if (outputMode == 17 && fitGridToTable)
        grid = columnsWidthSum(2) / 7;
    const int f = layout.fontSize;
    const QString font = QStringLiteral("Times New Roman");
    const QString fontF = f != 0 ? font : QString();
    const bool w = fitRowHeights;
    report->newWorkbook(tr("Лист1"), 100, grid);
    struct StyleRow
    {
        const char *id;
        int horizontal;
        int vertical;
        bool wrap;
        int borders;
        int size;
        bool bold;
    };
    // The order of these rows matters. The loop thickens borders of styles it looks up by name, so
    // Style6 must stay above Style7, and ColStyle4 to ColStyle6 above ColStyle3Wrap.
    const StyleRow rows[] = {
        { "Style1", ExcelLeft, ExcelBottom, false, 0, 9, false },
        { "Style2", ExcelCenter, ExcelCenter, false, 0, 9, true },
        { "Style3", ExcelCenter, ExcelCenter, true, 0, 9, false },
        { "Style4", ExcelCenter, ExcelTop, true, allBorders, f, false },
        { "Style5", ExcelLeft, ExcelTop, false, BorderBottom, 9, false },
        { "Style6", ExcelCenter, ExcelTop, true, allBorders, f, false },
        { "Style7", ExcelCenter, ExcelCenter, false, 0, 11, true },
        { "ColStyle1", ExcelLeft, ExcelCenter, w, allBorders, f, false },
        { "ColStyle2", ExcelCenter, ExcelCenter, w, allBorders, f, false },
        { "ColStyle3", ExcelRight, ExcelCenter, w, allBorders, f, false },
        { "ColStyle4", ExcelLeft, ExcelCenter, w, allBorders, f, false },
        { "ColStyle5", ExcelCenter, ExcelCenter, w, allBorders, f, false },
        { "ColStyle6", ExcelRight, ExcelCenter, w, allBorders, f, false },
        { "ColStyle1Wrap", ExcelLeft, ExcelCenter, true, allBorders, f, false },
        { "ColStyle2Wrap", ExcelCenter, ExcelCenter, true, allBorders, f, false },
        { "ColStyle3Wrap", ExcelRight, ExcelCenter, true, allBorders, f, false },
        { "HeaderStyle1", ExcelLeft, ExcelCenter, false, 0, 8, false },
        { "HeaderStyle2", ExcelCenter, ExcelCenter, false, 0, 8, false },
        { "HeaderStyle3", ExcelRight, ExcelCenter, false, 0, 8, false },
    };
    for (const StyleRow &row : rows) {
        const QString id = QString::fromLatin1(row.id);
        // The font name is empty only for a style of size f while f is 0. In a mode with a layout,
        // fontF and font are the same.
        report->addStyle(id, row.horizontal, row.vertical, row.wrap, false, row.borders,
                         row.borders ? int(LineContinuous) : 0, 0, row.size == f ? fontF : font,
                         row.size, row.bold ? FontBold : 0);
        if (id == QLatin1String("Style7"))
            report->setStyleBorder(report->findStyle(QStringLiteral("Style6")), BorderBottom,
                                   LineContinuous, 2);
        if (id == QLatin1String("ColStyle3Wrap")) {
            for (const char *thick : { "ColStyle4", "ColStyle5", "ColStyle6" })
                report->setStyleBorder(report->findStyle(QString::fromLatin1(thick)), BorderBottom,
                                       LineContinuous, 2);
        }
    }
    report->addColumn(6, grid - 1);
    return grid;
}

void QSumTableWidget::printExcelHeader(XmlReport *report, bool upper, int grid)
{
    if (!report->createBlock(blockNames[upper ? UpperTitle : LowerTitle]))
        return;
    const int third = grid / 3;
    // The last cell takes what the division leaves over, so the three always fill the grid: 106
    // gives 35, 35 and 36.
    const int spans[] = { third, third, grid - 2 * third };
    const int first = upper ? 0 : 3;
    report->addBlockRow();
    for (int k = 0; k < 3; ++k) {
        report->addCell(0, mergeAcross(spans[k]), QStringLiteral("HeaderStyle%1").arg(k + 1));
        report->addData(pageTexts[first + k]);
        report->addNamedCell(QStringLiteral("Print_Area"));
    }
}

void QSumTableWidget::printExcelTitles(XmlReport *report, int grid)
{
    if (!report->createBlock(blockNames[ReportHeader]))
        return;
    // printTitles looks for these same markers, so a change to one has to be made in both places.
    const QPair<const char *, const char *> rows[] = { { "Style7", "#SuperTitle#" },
                                                       { "Style2", "#Title#" },
                                                       { "Style2", "#SubTitle#" },
                                                       { "Style3", "#DetailTitle#" } };
    for (const auto &row : rows) {
        report->addBlockRow();
        report->addCell(0, mergeAcross(grid), QString::fromLatin1(row.first));
        report->addData(QString::fromLatin1(row.second));
        report->addNamedCell(QStringLiteral("Print_Area"));
    }
    // An empty row ends the block and keeps the titles apart from what follows.
    report->addBlockRow();
}

void QSumTableWidget::printExcelDetail(XmlReport *report, int grid)
{
    emit beforeSetUpTable(report, grid);
    printWidths.reset(0);
    if (partRanges.size() > 1) {
        QList<int> parts;
        if (outputMode == 17) {
            for (int part = 0; part < partCount; ++part)
                parts << part;
        } else {
            // The file being written holds just its own part. For a table that was not split,
            // currentPart is 1 here and part 0 covers every position.
            parts << currentPart - 1;
        }
        // Both blocks are created once, ahead of the loop. Each part then adds one row to each of
        // them, switching between the two with selectBlock.
        report->createBlock(blockNames[PageHeader]);
        report->createBlock(blockNames[Detail]);
        int marker = 0;
        for (const int part : parts) {
            // A single column wider than a part leaves fewer ranges than parts.
            if (part < 0 || 2 * part + 1 >= partRanges.size())
                break;
            QGroupTotals widths(0);
            for (int position = partRanges.at(2 * part); position < partRanges.at(2 * part + 1);
                 ++position) {
                const int column = printedColumn(position);
                if (isPrintable(column))
                    widths.add(columnKey(column), QString::number(columnWidth(column)), QString());
            }
            // Each part is spread over the full grid by itself, so parts come out equally wide
            // however many columns they hold.
            widths.distribute(QString::number(grid));
            // Columns of all parts are gathered in the order their markers are numbered.
            // printColumnHeader and printDetail count along these entries, so a different order
            // would put values under the wrong headers.
            for (const QGroupTotals::Entry &entry : widths.entries())
                printWidths.add(entry.key, entry.total.share, QString());
            const bool lastPart = part == parts.last();
            printExcelColumnHeader(report, marker, widths, lastPart);
            // Numbering runs on from part to part, so no marker occurs twice in a block: if the
            // first part has 5 columns, the second starts at #Header5# and #Col5#.
            marker = printExcelColumns(report, marker, widths, lastPart);
        }
    }
    emit afterSetUpTable(report, grid);
}

// Style6 has the thicker bottom border, so among stacked header rows only that of the last part
// gets the heavy closing line.
void QSumTableWidget::printExcelColumnHeader(XmlReport *report, int firstIndex,
                                             const QGroupTotals &widths, bool lastPart)
{
    if (!report->selectBlock(blockNames[PageHeader]))
        return;
    report->addBlockRow();
    int index = firstIndex;
    for (const QGroupTotals::Entry &entry : widths.entries()) {
        report->addCell(0, mergeAcross(shareOf(entry)),
                        lastPart ? QStringLiteral("Style6") : QStringLiteral("Style4"));
        report->addData(QStringLiteral("#Header%1#").arg(index++));
        report->addNamedCell(QStringLiteral("Print_Area"));
    }
}

int QSumTableWidget::printExcelColumns(XmlReport *report, int firstIndex,
                                       const QGroupTotals &widths, bool lastPart)
{
    Q_UNUSED(lastPart)
    if (!report->selectBlock(blockNames[Detail]))
        return firstIndex;
    report->addBlockRow();
    int index = firstIndex;
    for (const QGroupTotals::Entry &entry : widths.entries()) {
        const int column = entry.key.first().toInt();
        // The template has one cell per column, so the item in row 0 decides the alignment of the
        // whole column. Without an item the column is aligned left.
        const QTableWidgetItem *first = item(0, column);
        const int alignment = first ? first->textAlignment() : 0;
        QString style = QStringLiteral("ColStyle1");
        if (alignment & Qt::AlignRight)
            style = QStringLiteral("ColStyle3");
        else if (alignment & Qt::AlignHCenter)
            style = QStringLiteral("ColStyle2");
        // The Wrap styles wrap their text even when fitRowHeights is off.
        if (wrapColumns.contains(column))
            style += QStringLiteral("Wrap");
        report->addCell(0, mergeAcross(shareOf(entry)), style);
        report->addData(QStringLiteral("#Col%1#").arg(index++));
        report->addNamedCell(QStringLiteral("Print_Area"));
    }
    return index;
}

void QSumTableWidget::printExcelSignatures(XmlReport *report)
{
    if (!report->createBlock(blockNames[ReportFooter]))
        return;
    for (int i = 1; i <= SignatureCount; ++i) {
        // Each signature takes two rows, the first left empty as a gap above the lined one.
        report->addBlockRow();
        report->addBlockRow();
        const QPair<const char *, QString> cells[] = {
            { "Style5", QStringLiteral("#Prof%1#").arg(i) },
            { "Style1", QString() },
            { "Style5", QString() },
            { "Style1", QString() },
            { "Style5", QStringLiteral("#Name%1#").arg(i) },
        };
        for (const auto &cell : cells) {
            const bool line = qstrcmp(cell.first, "Style5") == 0;
            // The merge count excludes the cell itself, so the five cells take 30, 2, 30, 2 and 30
            // grid columns. That makes 94, which fits the 106 of mode 8.
            report->addCell(0, line ? 29 : 1, QString::fromLatin1(cell.first));
            if (!cell.second.isEmpty())
                report->addData(cell.second);
            report->addNamedCell(QStringLiteral("Print_Area"));
        }
    }
}

// Needs the blocks made by printExcel, starting with the lower title, whose height is taken before
// anything is printed.
void QSumTableWidget::printTemplate(XmlReport *report)
{
    pageNumber = 0;
    report->setPageStartHeight(report->blockHeight(blockNames[LowerTitle]));
    printPageBlock(report, true);
    printTitles(report);
    printColumnHeader(report);
    printDetail(report);
    printSignatures(report);
    printPageBlock(report, false);
}

// The block is printed before its values are set, as the values go into the printed copy and the
// template keeps its markers for the next page. pageNumber rises only with a printed upper title,
// so the first page is 1.
void QSumTableWidget::printPageBlock(XmlReport *report, bool upper)
{
    if (!report->selectBlock(blockNames[upper ? UpperTitle : LowerTitle]))
        return;
    report->printBlock();
    if (!upper)
        return;
    report->setValue(QStringLiteral("#PartNumber#"), QString::number(currentPart), valuePlain);
    pageNumber += 1;
    report->setValue(QStringLiteral("#PageNumber#"), QString::number(pageNumber), valuePlain);
}

void QSumTableWidget::printTitles(XmlReport *report)
{
    if (!report->selectBlock(blockNames[ReportHeader]))
        return;
    report->printBlock();
    // The loop below indexes this array up to TitleCount, so a new title needs a marker here as
    // well.
    const char *const markers[] = { "#SuperTitle#", "#Title#", "#SubTitle#", "#DetailTitle#" };
    for (int index = 0; index < TitleCount; ++index)
        report->setValue(QString::fromLatin1(markers[index]), reportTitles[index], valueFitted);
}

// printDetail calls this again after each page break. Both signals are sent every time, even if
// there is no PageHeader block.
void QSumTableWidget::printColumnHeader(XmlReport *report)
{
    emit beforePrintHeader(report);
    if (report->selectBlock(blockNames[PageHeader])) {
        report->printBlock();
        int k = 0;
        // Every printed column keeps its number, with or without a header item.
        for (const QGroupTotals::Entry &entry : printWidths.entries()) {
            const QTableWidgetItem *header = horizontalHeaderItem(entry.key.first().toInt());
            report->setValue(QStringLiteral("#Header%1#").arg(k++),
                             header ? header->text() : QString(), valueFitted);
        }
    }
    emit afterPrintHeader(report);
}

QString QSumTableWidget::printedText(int column, const QTableWidgetItem *item) const
{
    QString text = item->data(Qt::DisplayRole).toString();
    // Only columns with an entry in numberFormats are rewritten: "1 234.50" becomes "1234,50".
    // Text in other columns keeps its spaces and points.
    if (numbersAsNumbers && numberFormats.find({ QVariant(column) }) != numberFormats.rows.cend()) {
        text.remove(QLatin1Char(' '));
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return text;
}

void QSumTableWidget::printDetail(XmlReport *report)
{
    if (!report->selectBlock(blockNames[Detail]))
        return;
    QList<QPair<QTableWidget *, int>> rows;
    for (int row = 0; row < rowCount(); ++row) {
        if (isRowHidden(row))
            continue;
        // Only the first check column counts. A row without an item there is treated as unticked
        // and left out.
        if (!checkColumns.isEmpty()) {
            const QTableWidgetItem *check = item(row, checkColumns.first());
            if (!check || check->checkState() != Qt::Checked)
                continue;
        }
        rows.append({ this, row });
    }
    // The totals row joins the list as its last entry and so gets the same template and page break
    // handling. It is read by the same column numbers, so totalTable has to share this table's
    // column layout.
    if (!totalTable->isHidden() && !noTotalsRowInPrint && totalTable->rowCount() > 0)
        rows.append({ totalTable, 0 });
    for (const auto &row : rows) {
        report->printBlock();
        int k = 0;
        for (const QGroupTotals::Entry &entry : printWidths.entries()) {
            const int column = entry.key.first().toInt();
            const QTableWidgetItem *cell = row.first->item(row.second, column);
            const int flags
                = fitRowHeights && wrapColumns.contains(column) ? valueFitted : valuePlain;
            // A missing cell prints empty in its own column.
            report->setValue(QStringLiteral("#Col%1#").arg(k++),
                             cell ? printedText(column, cell) : QString(), flags);
        }
        // The test comes after the values are set, because a fitted value can change the height of
        // the row.
        if (!noPageBreaks && report->needPageBreak(true)) {
            printPageBreak(report);
            printColumnHeader(report);
            report->lastRow();
            // The page break and the column header select other blocks. Without this line the next
            // printBlock would not print a detail row.
            report->selectBlock(blockNames[Detail]);
        }
    }
    report->lastRow();
}

void QSumTableWidget::printSignatures(XmlReport *report)
{
    emit beforePrintFooter(report);
    if (report->selectBlock(blockNames[ReportFooter])) {
        report->printBlock();
        for (int i = 1; i <= SignatureCount; ++i) {
            report->setValue(QStringLiteral("#Prof%1#").arg(i), signatureProfessions[i - 1],
                             valuePlain);
            report->setValue(QStringLiteral("#Name%1#").arg(i), signatureNames[i - 1], valuePlain);
        }
        if (!noPageBreaks && report->needPageBreak(false)) {
            printPageBreak(report);
            report->lastRow();
        }
    }
    emit afterPrintFooter(report);
}

// Closes the page with the lower title and opens the next with the upper one, which raises
// pageNumber. Other blocks are selected on the way, so a caller that goes on printing rows must
// select its own again.
void QSumTableWidget::printPageBreak(XmlReport *report)
{
    printPageBlock(report, false);
    report->insertPageBreak();
    printPageBlock(report, true);
}
