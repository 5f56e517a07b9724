// Page settings, page fill, page breaks and the print area of a report sheet.

#include "pagemetrics.h"
#include "reportdom.h"
#include "xmlreport.h"

#include <utility>

using namespace reportdom;

namespace {

const float screenDpi = 96;

} // namespace

bool XmlReport::isLandscape() const
{
    const QDomElement layout = firstDescendant(pageSetup, QStringLiteral("Layout"));
    return !layout.isNull()
        && layout.attribute(QStringLiteral("x:Orientation")) == QLatin1String("Landscape");
}

int XmlReport::paperSizeIndex() const
{
    // The fallback covers only a missing element; a text that is not a number gives 0.
    const QDomElement paper = firstDescendant(printOptions, QStringLiteral("PaperSizeIndex"));
    return paper.isNull() ? 9 : paper.text().toInt();
}

int XmlReport::firstPageNumber() const
{
    const QDomElement layout = firstDescendant(pageSetup, QStringLiteral("Layout"));
    return qMax(1, attributeInt(layout, QStringLiteral("x:StartPageNumber"), 1));
}

void XmlReport::pageMargins(float &left, float &right, float &top, float &bottom) const
{
    const QDomElement margins = firstDescendant(pageSetup, QStringLiteral("PageMargins"));
    // The margins are stored in inches: 0.5 becomes 1.27 cm.
    const auto centimetres
        = [&margins](const QString &name) { return float(attributeNumber(margins, name)) * 2.54f; };
    left = centimetres(QStringLiteral("x:Left"));
    right = centimetres(QStringLiteral("x:Right"));
    top = centimetres(QStringLiteral("x:Top"));
    bottom = centimetres(QStringLiteral("x:Bottom"));
}

// Uses dotsPerCm and dotRatio, which calcPageSize() sets, so that has to run first. At 600 dots
// per inch a margin of 1.27 cm is 300 dots, and divided by the ratio 6.25 it gives 48 pixels.
void XmlReport::pageMarginsPixels(int &left, int &right, int &top, int &bottom) const
{
    float margins[4];
    pageMargins(margins[0], margins[1], margins[2], margins[3]);
    int *pixels[4] = { &left, &right, &top, &bottom };
    for (int i = 0; i < 4; ++i)
        *pixels[i] = dotRatio == 0 ? 0 : boundedPixels(margins[i] * dotsPerCm / dotRatio);
}

// Works out the page's usable size in screen pixels, the unit the rows are measured in. It has to
// run again after a change of margins, orientation, printer metrics or column widths, since the
// results are stored.
bool XmlReport::calcPageSize()
{
    pageWidth = 0;
    pageHeight = 0;
    const PageMetrics metrics = pageMetrics();
    float width = float(metrics.printableWidth);
    float height = float(metrics.printableHeight);
    if (isLandscape())
        std::swap(width, height);
    float left, right, top, bottom;
    pageMargins(left, right, top, bottom);
    dotsPerCm = float(metrics.resolution) / 2.54f;
    // Rows are measured in pixels of a 96 dpi screen, and so is the page, on any desktop.
    dotRatio = float(metrics.resolution) / screenDpi;
    if (dotRatio != 0) {
        // With 4800 printable dots at 600 per inch and margins of half an inch on each side, 4200
        // dots remain, which is 672 pixels.
        pageWidth = boundedPixels((width - dotsPerCm * (left + right)) / dotRatio);
        pageHeight = boundedPixels((height - dotsPerCm * (top + bottom)) / dotRatio);
    }
    // A sheet shrunk to the page's width holds that many more rows on a page.
    const double shrink = pageWidthScale();
    pageWidth = boundedPixels(pageWidth / shrink);
    pageHeight = boundedPixels(pageHeight / shrink);
    return true;
}

// The factor by which the sheet is shrunk to fit the page's width, or 1 when fitting is off.
// Columns of 840 pixels in a room of 672 give 0.8; narrower sheets are not enlarged.
double XmlReport::pageWidthScale() const
{
    const QDomElement options = pageSetup.parentNode().toElement();
    if (options.firstChildElement(QStringLiteral("FitToPage")).isNull()
        || firstDescendant(printOptions, QStringLiteral("FitWidth")).text().toInt() < 1)
        return 1;
    float left, right, top, bottom;
    pageMargins(left, right, top, bottom);
    const PageMetrics metrics = pageMetrics();
    const double printable = isLandscape() ? metrics.printableHeight : metrics.printableWidth;
    const double room = dotRatio == 0 ? 0 : (printable - dotsPerCm * (left + right)) / dotRatio;
    int width = 0;
    // The count comes from an attribute of the table, so it is bounded before it is used to index
    // columnWidths.
    const int columns = qBound(0, columnCount(), int(MaxColumns));
    for (int column = 1; column <= columns; ++column)
        width += columnWidths[column - 1];
    return width > room && room > 0 ? room / width : 1;
}

QSize XmlReport::printFit() const
{
    if (worksheet.firstChildElement(QStringLiteral("WorksheetOptions"))
            .firstChildElement(QStringLiteral("FitToPage"))
            .isNull())
        return QSize(1, 0);
    return QSize(qMax(1, firstDescendant(printOptions, QStringLiteral("FitWidth")).text().toInt()),
                 firstDescendant(printOptions, QStringLiteral("FitHeight")).text().toInt());
}

// The height a new page starts with instead of 0; needPageBreak() sets pageFill to it when a page
// overflows.
void XmlReport::setPageStartHeight(int height)
{
    pageStartHeight = height;
}

int XmlReport::blockHeight(const QString &name) const
{
    if (name.isEmpty())
        return 0;
    return attributeInt(blockStore.firstChildElement(name), QStringLiteral("Height"));
}

// Adds up the rows between the last measured one and the cursor, so each call continues the
// previous sum. On overflow it returns true and moves the cursor back to the last row that stays
// on the page, which is where insertPageBreak() then puts the break.
bool XmlReport::needPageBreak(bool wholeBlock)
{
    if (currentRow.isNull())
        return false;
    QDomElement row;
    if (lastMeasuredRow.isNull()) {
        row = table.firstChildElement(QStringLiteral("Row"));
        lastMeasuredRow = row;
    } else {
        row = reportdom::nextRow(lastMeasuredRow);
    }
    bool overflow = false;
    if (wholeBlock) {
        for (; !row.isNull(); row = reportdom::nextRow(row)) {
            pageFill += rowHeight(row, false);
            if (row == currentRow)
                break;
        }
        // A page filled exactly does not overflow. With 900 of 1000 pixels used, a block of two
        // rows of 60 reaches 1020, and both rows go to the next page.
        if (pageFill > pageHeight) {
            // The rows just counted move to the next page as a whole.
            pageFill = pageStartHeight;
            currentRow = lastMeasuredRow;
            overflow = true;
        }
    } else {
        for (; !row.isNull(); row = reportdom::nextRow(row)) {
            pageFill += rowHeight(row, false);
            if (pageFill > pageHeight) {
                pageFill = pageStartHeight;
                // Here only the row that no longer fits and those after it move on; the rows
                // before it stay.
                currentRow = previousRow(row);
                overflow = true;
                break;
            }
            if (row == currentRow)
                break;
        }
    }
    // After an overflow this is the row above the break, so the rows that moved are measured again
    // on the next call, as part of the new page.
    lastMeasuredRow = currentRow;
    return overflow;
}

// The number is taken before breakRow is replaced, because it is counted from the previous break.
void XmlReport::insertPageBreak()
{
    const int number = rowNumberFromLastBreak();
    addRowBreak(number);
    breakRow = number > 0 ? currentRow : QDomElement();
    breakRowNumber = number;
    restartPageFill();
}

// Counts on from the last break instead of from the top: with a break at row 500 and the cursor at
// 540 only 40 steps are needed. If the break's row is no longer in this table, or the cursor
// stands above it, the rows are counted from the start.
int XmlReport::rowNumberFromLastBreak() const
{
    if (!breakRow.isNull() && !currentRow.isNull() && breakRow.parentNode() == table) {
        int number = breakRowNumber;
        for (QDomElement row = breakRow; !row.isNull(); row = reportdom::nextRow(row), ++number) {
            if (row == currentRow)
                return number;
        }
    }
    return currentRowNumber();
}

// Forgets the remembered break when rows are about to be inserted above it, as its stored number
// would no longer be true. Adding at the end of the table moves nothing, so that case returns
// early without a walk.
void XmlReport::keepBreakBelow(const QDomElement &row)
{
    if (breakRow.isNull() || row.isNull() || reportdom::nextRow(row).isNull())
        return;
    // Meeting the row on the way down means it is the break's row or lies below it; rows inserted
    // after it do not shift the break.
    for (QDomElement below = breakRow; !below.isNull(); below = reportdom::nextRow(below)) {
        if (below == row)
            return;
    }
    breakRow = QDomElement();
}

// Creates the enclosing elements at the first break and uses them again for later ones. Breaks are
// written in the order of the calls, without a check for a number already present.
void XmlReport::addRowBreak(int row)
{
    if (worksheet.isNull())
        return;
    QDomElement pageBreaks = worksheet.firstChildElement(QStringLiteral("PageBreaks"));
    if (pageBreaks.isNull()) {
        pageBreaks = document.createElement(QStringLiteral("PageBreaks"));
        pageBreaks.setAttribute(QStringLiteral("xmlns"),
                                QStringLiteral("urn:schemas-microsoft-com:office:excel"));
        worksheet.appendChild(pageBreaks);
    }
    QDomElement rowBreaks = pageBreaks.firstChildElement(QStringLiteral("RowBreaks"));
    if (rowBreaks.isNull())
        rowBreaks = pageBreaks.appendChild(document.createElement(QStringLiteral("RowBreaks")))
                        .toElement();
    QDomElement rowBreak
        = rowBreaks.appendChild(document.createElement(QStringLiteral("RowBreak"))).toElement();
    QDomElement number
        = rowBreak.appendChild(document.createElement(QStringLiteral("Row"))).toElement();
    number.appendChild(document.createTextNode(QString::number(row)));
}

// Numbers start at 1, so 0 is free to mean that the row is null or not in this table.
int XmlReport::rowNumber(const QDomElement &row) const
{
    if (row.isNull() || table.isNull())
        return 0;
    int number = 1;
    for (QDomElement r = table.firstChildElement(QStringLiteral("Row")); !r.isNull();
         r = reportdom::nextRow(r), ++number) {
        if (r == row)
            return number;
    }
    return 0;
}

int XmlReport::currentRowNumber() const
{
    return rowNumber(currentRow);
}

// Moves the row cursor through the whole table, so a caller that still needs currentRow has to
// save it first.
int XmlReport::rowCount()
{
    resetRowCursor();
    int count = 0;
    while (nextRow())
        ++count;
    return count;
}

int XmlReport::columnCount() const
{
    return attributeInt(table, QStringLiteral("ss:ExpandedColumnCount"));
}

// Keeps the named print range and the table's declared size in step. With add set, rows and cols
// are added to the present values instead of replacing them.
bool XmlReport::setPrintArea(int rows, int cols, bool add)
{
    if (worksheet.isNull())
        return true;
    const QDomElement names = firstDescendant(worksheet, QStringLiteral("Names"));
    if (!names.isNull()) {
        const QDomNodeList ranges = names.elementsByTagName(QStringLiteral("NamedRange"));
        for (int i = 0; i < ranges.size(); ++i)
            updatePrintAreaRange(ranges.item(i).toElement(), rows, cols, add);
    }
    setTableSize(table, rows, cols, add);
    return true;
}

void XmlReport::updatePrintAreaRange(QDomElement range, int rows, int cols, bool add)
{
    if (range.attribute(QStringLiteral("ss:Name")) != QLatin1String("Print_Area"))
        return;
    const QString reference = range.attribute(QStringLiteral("ss:RefersTo"));
    // Only the part after ":R" is rewritten: for "=Sheet1!R1C1:R20C8", adding 5 rows and no
    // columns gives "=Sheet1!R1C1:R25C8". A reference to a single cell has no such part and is
    // left alone.
    const int end = reference.indexOf(QLatin1String(":R"));
    if (end < 0)
        return;
    if (add) {
        const QString present = reference.mid(end + 2);
        const int columnMark = present.indexOf(QLatin1Char('C'));
        // Without a 'C' the mark is -1, and left() then returns the whole text, so the row number
        // is still read.
        rows += present.left(columnMark).toInt();
        if (columnMark >= 0)
            cols += present.mid(columnMark + 1).toInt();
    }
    range.setAttribute(QStringLiteral("ss:RefersTo"),
                       reference.left(end) + QStringLiteral(":R%1C%2").arg(rows).arg(cols));
}

// The column count written here is the one columnCount() reads, so it also decides how many
// columns pageWidthScale() adds up.
void XmlReport::setTableSize(QDomElement target, int rows, int cols, bool add)
{
    if (target.isNull())
        return;
    if (add) {
        cols += attributeInt(target, QStringLiteral("ss:ExpandedColumnCount"));
        rows += attributeInt(target, QStringLiteral("ss:ExpandedRowCount"));
    }
    target.setAttribute(QStringLiteral("ss:ExpandedColumnCount"), cols);
    target.setAttribute(QStringLiteral("ss:ExpandedRowCount"), rows);
}
