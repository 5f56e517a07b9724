#ifndef PRINTROWS_H
#define PRINTROWS_H

#include <QDomElement>

class XmlReport;

// The row cursor and the row heights of a report as the painter walks it page by page.
namespace PrintRows {

// The next nextRow() yields the first row; the page fill starts afresh.
void resetRowCursor(XmlReport &report);
// The next nextRow() yields the row after row (the first row for a null one).
void setCurrentRow(XmlReport &report, const QDomElement &row);
// The page fill starts afresh after the current row.
void restartPageFill(XmlReport &report);
// The Table's default row height in pixels; a printed row is taken 0.76 points a pixel instead
// of 0.75. 0 without a table.
int defaultRowHeight(const XmlReport &report, bool forPrint);
// The first RowBreak of the selected worksheet's PageBreaks/RowBreaks; null without one.
QDomElement firstRowBreak(const XmlReport &report);
int currentRowHeight(const XmlReport &report, bool explicitOnly);
// The height of a cell over its own row and its ss:MergeDown rows; with explicitOnly a row
// without a height of its own counts defaultHeight (17 when that is not positive).
int mergedCellHeight(const XmlReport &report, const QDomElement &cell, bool explicitOnly,
                     int defaultHeight);

} // namespace PrintRows

#endif // PRINTROWS_H
