// The row cursor and the row heights of a report as the painter walks it page by page.

#include "reportdom.h"
#include "xmlreport.h"

namespace {

const double defaultRowPoints = 12.75;
const double printedPointsPerPixel = 0.76;

} // namespace

// Forgets the whole walk, so that no row counts as current, measured or broken at, and the page is
// filled only by its start height.
void XmlReport::resetRowCursor()
{
    currentRow = QDomElement();
    lastMeasuredRow = QDomElement();
    breakRow = QDomElement();
    pageFill = pageStartHeight;
}

void XmlReport::setCurrentRow(const QDomElement &row)
{
    currentRow = row;
}

// Starts a page in mid-walk: unlike resetRowCursor it keeps currentRow, marks it as the last one
// measured, and leaves breakRow alone.
void XmlReport::restartPageFill()
{
    pageFill = pageStartHeight;
    lastMeasuredRow = currentRow;
}

int XmlReport::defaultRowHeight(bool forPrint) const
{
    if (table.isNull())
        return 0;
    const double points = reportdom::attributeNumber(table, QStringLiteral("ss:DefaultRowHeight"),
                                                     defaultRowPoints);
    return reportdom::truncatedPixels(points, forPrint ? printedPointsPerPixel : pointToPixel);
}

QDomElement XmlReport::firstRowBreak() const
{
    return worksheet.firstChildElement(QStringLiteral("PageBreaks"))
        .firstChildElement(QStringLiteral("RowBreaks"))
        .firstChildElement(QStringLiteral("RowBreak"));
}

int XmlReport::currentRowHeight(bool explicitOnly) const
{
    return rowHeight(currentRow, explicitOnly);
}

int XmlReport::mergedCellHeight(const QDomElement &cell, bool explicitOnly, int defaultHeight) const
{
    if (cell.isNull())
        return 0;
    if (defaultHeight <= 0)
        defaultHeight = reportdom::truncatedPixels(defaultRowPoints, pointToPixel);
    const int rows = reportdom::attributeInt(cell, QStringLiteral("ss:MergeDown")) + 1;
    // Summed in 64 bits, so that many tall rows cannot overflow before boundedPixels narrows the
    // total.
    qint64 height = 0;
    QDomElement row = cell.parentNode().toElement();
    for (int i = 0; i < rows && !row.isNull(); ++i) {
        const int measured = rowHeight(row, explicitOnly);
        // Under explicitOnly a row measuring 0 counts as defaultHeight: MergeDown 2 over heights
        // 20, 0 and 30 with a default of 17 gives 67. Without it the 0 stays.
        height += measured == 0 && explicitOnly ? defaultHeight : measured;
        row = reportdom::nextRow(row);
    }
    return reportdom::boundedPixels(double(height));
}
