/*
 * Keeps the painter's place among a report's rows and measures row heights in pixels for filling
 * pages. All state lives in the XmlReport passed in: the cursor functions change its currentRow,
 * lastMeasuredRow and pageFill, while the height and break functions only read it. Call
 * setCurrentRow before restartPageFill, which marks the current row as the last one measured.
 */
#include "printrows.h"

#include "reportdom.h"
#include "xmlreport.h"

namespace PrintRows {

namespace {

const double defaultRowPoints = 12.75;
const double printedPointsPerPixel = 0.76;

} // namespace

void resetRowCursor(XmlReport &report)
{
    report.currentRow = QDomElement();
    report.lastMeasuredRow = QDomElement();
    report.pageFill = report.pageStartHeight;
}

// Only the cursor moves: pageFill and lastMeasuredRow stay as they are until restartPageFill.
void setCurrentRow(XmlReport &report, const QDomElement &row)
{
    report.currentRow = row;
}

void restartPageFill(XmlReport &report)
{
    report.pageFill = report.pageStartHeight;
    report.lastMeasuredRow = report.currentRow;
}

int defaultRowHeight(const XmlReport &report, bool forPrint)
{
    if (report.table.isNull())
        return 0;
    const double points = reportdom::attributeNumber(
        report.table, QStringLiteral("ss:DefaultRowHeight"), defaultRowPoints);
    // For print, a default of 12.75 points gives 12.75 / 0.76 = 16.78, truncated to 16 pixels.
    return reportdom::truncatedPixels(points,
                                      forPrint ? printedPointsPerPixel : report.pointToPixel);
}

QDomElement firstRowBreak(const XmlReport &report)
{
    return report.worksheet.firstChildElement(QStringLiteral("PageBreaks"))
        .firstChildElement(QStringLiteral("RowBreaks"))
        .firstChildElement(QStringLiteral("RowBreak"));
}

int currentRowHeight(const XmlReport &report, bool explicitOnly)
{
    return report.rowHeight(report.currentRow, explicitOnly);
}

int mergedCellHeight(const XmlReport &report, const QDomElement &cell, bool explicitOnly,
                     int defaultHeight)
{
    if (cell.isNull())
        return 0;
    if (defaultHeight <= 0)
        defaultHeight = reportdom::truncatedPixels(defaultRowPoints, report.pointToPixel);
    const int rows = reportdom::attributeInt(cell, QStringLiteral("ss:MergeDown")) + 1;
    int height = 0;
    QDomElement row = cell.parentNode().toElement();
    // A merge reaching past the last row counts only the rows there are. With explicitOnly,
    // MergeDown 2, defaultHeight 17 and rows of 20, none and 30, the sum is 20 + 17 + 30 = 67.
    for (int i = 0; i < rows && !row.isNull(); ++i) {
        const int rowHeight = report.rowHeight(row, explicitOnly);
        height += rowHeight == 0 && explicitOnly ? defaultHeight : rowHeight;
        row = reportdom::nextRow(row);
    }
    return height;
}

} // namespace PrintRows
