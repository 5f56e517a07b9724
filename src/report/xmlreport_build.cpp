// Building workbooks from scratch: styles, sheets, columns and blocks built cell by cell.

#include "reportdom.h"
#include "xmlreport.h"

#include <QCoreApplication>

using namespace reportdom;

namespace {

// Declared as the prefix x on the Workbook, and again as the default namespace of ExcelWorkbook
// and WorksheetOptions, whose children are written without a prefix.
const QString ExcelNamespace = QStringLiteral("urn:schemas-microsoft-com:office:excel");

// Both 0, a border that names no line style, and LineNone count as no line. addBorders and
// setStyleBorder then leave the style untouched, so neither can take away a border that is already
// there.
bool drawsLine(int lineStyle)
{
    return lineStyle != 0 && lineStyle != LineNone;
}

// Appends a new element of that tag to parent, made by parent's own document.
QDomElement appendElement(QDomNode parent, const QString &tag)
{
    // The workbook and the block store are separate documents, and a new node has to come from the
    // one it will live in. When parent is itself a document, as for the Workbook element, its
    // owner document is the parent. QDom handles share their node, so passing parent by value
    // still changes the tree.
    return parent.appendChild(parent.ownerDocument().createElement(tag)).toElement();
}

// Centimetres as the inches of the format, kept in single precision.
QString inches(float centimetres)
{
    // The division is done in float and only its result widened: 2 cm gives about 0.787 inches.
    return shortNumber(double(centimetres / 2.54f));
}

} // namespace

// Starts from an empty document and leaves a workbook with one style, "Default", and one sheet
// selected for the calls that follow. Styles is created before the first Worksheet because
// addWorksheet appends to the end of the workbook and the format wants the styles ahead of the
// sheets.
void XmlReport::newWorkbook(const QString &name, int rows, int cols)
{
    clear();
    document = QDomDocument();
    document.appendChild(document.createProcessingInstruction(QStringLiteral("xml"),
                                                              QStringLiteral("version='1.0'")));
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\"")));
    workbook = appendElement(document, QStringLiteral("Workbook"));
    workbook.setAttribute(QStringLiteral("xmlns"),
                          QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"));
    workbook.setAttribute(QStringLiteral("xmlns:o"),
                          QStringLiteral("urn:schemas-microsoft-com:office:office"));
    workbook.setAttribute(QStringLiteral("xmlns:x"), ExcelNamespace);
    workbook.setAttribute(QStringLiteral("xmlns:ss"),
                          QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"));
    workbook.setAttribute(QStringLiteral("xmlns:html"),
                          QStringLiteral("http://www.w3.org/TR/REC-html40"));
    QDomElement properties = appendElement(workbook, QStringLiteral("DocumentProperties"));
    properties.setAttribute(QStringLiteral("xmlns"),
                            QStringLiteral("urn:schemas-microsoft-com:office:office"));
    appendElement(properties, QStringLiteral("Version"))
        .appendChild(document.createTextNode(QStringLiteral("11.5606")));
    QDomElement excelWorkbook = appendElement(workbook, QStringLiteral("ExcelWorkbook"));
    excelWorkbook.setAttribute(QStringLiteral("xmlns"), ExcelNamespace);
    // Ranges are written in row and column numbers, such as R1C1:R10C5, the notation this element
    // selects.
    appendElement(excelWorkbook, QStringLiteral("RefModeR1C1"));
    styles = appendElement(workbook, QStringLiteral("Styles"));
    // The index holds handles to style elements by id; entries from an earlier document would lead
    // to styles outside the new tree.
    styleIndex.clear();
    // The zeros and the empty name switch parts off: no Borders element is made, and the font gets
    // neither a name nor a size.
    addStyle(QStringLiteral("Default"), ExcelLeft, ExcelBottom, false, false, 0, 0, 0, QString(), 0,
             0);
    addWorksheet(name, rows, cols);
}

// Appends a sheet and points worksheet, table and pageSetup at it, so that columns, table rows,
// named ranges and page settings added afterwards go to this sheet. It needs the workbook element
// to exist. sheetName is set first because addNamedRange builds its reference from it.
void XmlReport::addWorksheet(const QString &name, int rows, int cols)
{
    sheetName = name;
    worksheet = document.createElement(QStringLiteral("Worksheet"));
    if (worksheet.isNull())
        return;
    workbook.appendChild(worksheet);
    worksheet.setAttribute(QStringLiteral("ss:Name"), name);
    appendElement(worksheet, QStringLiteral("Names"));
    // Names must already be in the sheet, or addNamedRange returns without adding anything. For a
    // sheet Report with 10 rows and 5 columns the range is stored as =Report!R1C1:R10C5.
    addNamedRange(QStringLiteral("Print_Area"), QStringLiteral("R1C1:R%1C%2").arg(rows).arg(cols));
    table = appendElement(worksheet, QStringLiteral("Table"));
    // The counts are taken as the caller gives them; addTableRow does not raise them, so they have
    // to allow for the rows added later.
    table.setAttribute(QStringLiteral("ss:ExpandedColumnCount"), cols);
    table.setAttribute(QStringLiteral("ss:ExpandedRowCount"), rows);
    table.setAttribute(QStringLiteral("x:FullColumns"), 1);
    table.setAttribute(QStringLiteral("x:FullRows"), 1);
    QDomElement options = appendElement(worksheet, QStringLiteral("WorksheetOptions"));
    options.setAttribute(QStringLiteral("xmlns"), ExcelNamespace);
    pageSetup = appendElement(options, QStringLiteral("PageSetup"));
    // Left 2 cm, the other sides 1 cm. This has to follow the creation of PageSetup, since
    // setPageMargins does nothing without one.
    setPageMargins(2, 1, 1, 1);
}

void XmlReport::addNamedRange(const QString &name, const QString &range)
{
    QDomElement names = worksheet.firstChildElement(QStringLiteral("Names"));
    if (names.isNull())
        return;
    QDomElement namedRange = appendElement(names, QStringLiteral("NamedRange"));
    namedRange.setAttribute(QStringLiteral("ss:Name"), name);
    // A reference of the format is a formula, as in the ranges Excel writes.
    namedRange.setAttribute(QStringLiteral("ss:RefersTo"),
                            QStringLiteral("=%1!%2").arg(sheetName, range));
}

// Portrait is the format's default and is stored as no Layout element at all, so turning landscape
// off removes the element instead of writing another orientation. The page size is worked out
// again in either case, as the margins and the width fitting also require.
void XmlReport::setLandscape(bool landscape)
{
    if (pageSetup.isNull())
        return;
    QDomElement layout = pageSetup.firstChildElement(QStringLiteral("Layout"));
    if (landscape) {
        if (layout.isNull())
            layout = appendElement(pageSetup, QStringLiteral("Layout"));
        layout.setAttribute(QStringLiteral("x:Orientation"), QStringLiteral("Landscape"));
    } else if (!layout.isNull()) {
        pageSetup.removeChild(layout);
    }
    calcPageSize();
}

void XmlReport::setFitToPageWidth()
{
    // PageSetup's parent is the sheet's WorksheetOptions. With no PageSetup the parent is null
    // too, and nothing is changed.
    QDomElement options = pageSetup.parentNode().toElement();
    if (options.isNull())
        return;
    if (options.firstChildElement(QStringLiteral("FitToPage")).isNull())
        options.insertAfter(document.createElement(QStringLiteral("FitToPage")), pageSetup);
    if (printOptions.isNull())
        printOptions = appendElement(options, QStringLiteral("Print"));
    // One page across and, with 0, as many pages down as the rows take.
    for (const auto &fit : { qMakePair(QStringLiteral("FitWidth"), QStringLiteral("1")),
                             qMakePair(QStringLiteral("FitHeight"), QStringLiteral("0")) }) {
        QDomElement element = printOptions.firstChildElement(fit.first);
        if (element.isNull())
            element = appendElement(printOptions, fit.first);
        // Old text is removed first, so a repeated call or a loaded sheet with its own values ends
        // with a single number; appending to an existing "1" would make it read "11".
        while (element.hasChildNodes())
            element.removeChild(element.firstChild());
        element.appendChild(document.createTextNode(fit.second));
    }
    calcPageSize();
}

void XmlReport::setPageMargins(float left, float right, float top, float bottom)
{
    if (pageSetup.isNull())
        return;
    QDomElement margins = pageSetup.firstChildElement(QStringLiteral("PageMargins"));
    if (margins.isNull())
        margins = appendElement(pageSetup, QStringLiteral("PageMargins"));
    margins.setAttribute(QStringLiteral("x:Bottom"), inches(bottom));
    margins.setAttribute(QStringLiteral("x:Left"), inches(left));
    margins.setAttribute(QStringLiteral("x:Right"), inches(right));
    margins.setAttribute(QStringLiteral("x:Top"), inches(top));
    calcPageSize();
}

// Adds a column description for width pixels. The span counts further columns of the same width,
// so a span of 2 describes three columns; 0 or less describes just one.
void XmlReport::addColumn(int width, int span)
{
    if (table.isNull())
        return;
    QDomElement column = document.createElement(QStringLiteral("Column"));
    const QDomElement last = table.lastChildElement(QStringLiteral("Column"));
    // Columns have to stand before the rows in a Table. The new one goes after the last Column,
    // else before the first Row, else to the front; in an empty table the reference node is null,
    // which QDom takes as the first place.
    if (!last.isNull())
        table.insertAfter(column, last);
    else if (const QDomElement row = table.firstChildElement(QStringLiteral("Row")); !row.isNull())
        table.insertBefore(column, row);
    else
        table.insertBefore(column, table.firstChild());
    column.setAttribute(QStringLiteral("ss:AutoFitWidth"), 0);
    // Pixels become points through widthFactor: at 0.75, 100 pixels are written as 75.
    column.setAttribute(QStringLiteral("ss:Width"), shortNumber(double(width * widthFactor)));
    if (span > 0)
        column.setAttribute(QStringLiteral("ss:Span"), span);
    // Keeps columnWidths, from which cell positions and widths are measured, in step with the
    // columns just changed.
    readColumnWidths();
}

// Appends a style whose parts come in the order the format lists them: Alignment, Borders, Font,
// NumberFormat. The id is not compared with those already present, so the caller has to keep ids
// unique; cells refer to the style by it.
void XmlReport::addStyle(const QString &id, int horizontal, int vertical, bool wrap, bool shrink,
                         int borderPositions, int borderLineStyle, int borderWeight,
                         const QString &fontName, int fontSize, int fontFlags)
{
    if (styles.isNull())
        return;
    QDomElement style = appendElement(styles, QStringLiteral("Style"));
    style.setAttribute(QStringLiteral("ss:ID"), id);
    addAlignment(style, horizontal, vertical, wrap, shrink);
    addBorders(style, borderPositions, borderLineStyle, borderWeight);
    addFont(style, fontName, fontSize, fontFlags);
    QDomElement numberFormat = appendElement(style, QStringLiteral("NumberFormat"));
    // "@" is the text format, which shows content as entered. A wrapping style gets a NumberFormat
    // without a format, which leaves the cell at the general one.
    if (!wrap)
        numberFormat.setAttribute(QStringLiteral("ss:Format"), QStringLiteral("@"));
}

// Changes one side of a style that already has a border there; a missing side is not added.
// Typically addStyle gives all sides one line and this call then sets a single side apart.
void XmlReport::setStyleBorder(const QDomElement &style, int position, int lineStyle, int weight)
{
    if (style.isNull() || position == 0 || !drawsLine(lineStyle))
        return;
    const QDomElement border = findStyleBorder(style, position);
    if (!border.isNull())
        setBorderLine(border, lineStyle, weight);
}

void XmlReport::addAlignment(QDomElement style, int horizontal, int vertical, bool wrap,
                             bool shrink)
{
    if (style.isNull())
        return;
    QDomElement alignment = appendElement(style, QStringLiteral("Alignment"));
    alignment.setAttribute(QStringLiteral("ss:Horizontal"),
                           nameOfCode(horizontalNames(), horizontal));
    alignment.setAttribute(QStringLiteral("ss:Vertical"), nameOfCode(verticalNames(), vertical));
    if (wrap)
        alignment.setAttribute(QStringLiteral("ss:WrapText"), 1);
    if (shrink)
        alignment.setAttribute(QStringLiteral("ss:ShrinkToFit"), 1);
}

// positions is a sum of BorderPosition bits, and each bit set yields one Border: 5 is left and
// right. All of them get the same line style and weight.
void XmlReport::addBorders(QDomElement style, int positions, int lineStyle, int weight)
{
    if (style.isNull() || positions == 0 || !drawsLine(lineStyle))
        return;
    const QDomElement borders = appendElement(style, QStringLiteral("Borders"));
    for (const auto &side : borderPositionNames()) {
        if (positions & side.first)
            addBorder(borders, side.second, lineStyle, weight);
    }
}

void XmlReport::addBorder(QDomElement borders, const QString &positionName, int lineStyle,
                          int weight)
{
    if (borders.isNull())
        return;
    QDomElement border = appendElement(borders, QStringLiteral("Border"));
    border.setAttribute(QStringLiteral("ss:Position"), positionName);
    setBorderLine(border, lineStyle, weight);
}

// The line style code is turned into the format's name for it. Weight 0, the hairline, is
// expressed by writing no ss:Weight.
void XmlReport::setBorderLine(QDomElement border, int lineStyle, int weight)
{
    if (border.isNull())
        return;
    border.setAttribute(QStringLiteral("ss:LineStyle"), nameOfCode(lineStyleNames(), lineStyle));
    if (weight != 0)
        border.setAttribute(QStringLiteral("ss:Weight"), weight);
}

void XmlReport::addFont(QDomElement style, const QString &name, int size, int flags)
{
    if (style.isNull())
        return;
    QDomElement font = appendElement(style, QStringLiteral("Font"));
    font.setAttribute(QStringLiteral("x:CharSet"), 204);
    // Name and size are written together or not at all; if either is missing, the style leaves
    // both to the spreadsheet's default.
    if (!name.isEmpty() && size != 0) {
        font.setAttribute(QStringLiteral("ss:FontName"), name);
        font.setAttribute(QStringLiteral("ss:Size"), size);
    }
    if (flags & FontBold)
        font.setAttribute(QStringLiteral("ss:Bold"), 1);
    if (flags & FontItalic)
        font.setAttribute(QStringLiteral("ss:Italic"), 1);
    if (flags & FontStrikeThrough)
        font.setAttribute(QStringLiteral("ss:StrikeThrough"), 1);
    // Underline takes the name of a kind of line, unlike the other three flags, which are plain
    // switches.
    if (flags & FontUnderline)
        font.setAttribute(QStringLiteral("ss:Underline"), QStringLiteral("Single"));
}

// Makes a new block and selects it for addBlockRow. The name becomes the element's tag, so it
// should be a valid XML name, and a distinct one: lookup by name in repeatMarkedCells takes the
// first block that matches.
bool XmlReport::createBlock(const QString &name)
{
    currentBlock = blockStore.createElement(name);
    blockName = name;
    blockStore.appendChild(currentBlock);
    return !currentBlock.isNull();
}

// The block's height is summed again over its rows after each addition. A row height changed later
// reaches the block only through another updateBlockHeight.
void XmlReport::addBlockRow()
{
    appendRowAfterLast(currentBlock);
    updateBlockHeight(currentBlock);
}

// Adds a cell to the row last begun by addBlockRow or addTableRow; without such a row nothing
// happens. The merge counts are further rows and columns, so a mergeAcross of 1 covers two
// columns. No ss:Index is written: the cell's column follows from the cells before it.
void XmlReport::addCell(int mergeDown, int mergeAcross, const QString &styleId)
{
    if (buildRow.isNull())
        return;
    buildCell = appendElement(buildRow, QStringLiteral("Cell"));
    if (mergeDown != 0)
        buildCell.setAttribute(QStringLiteral("ss:MergeDown"), mergeDown);
    if (mergeAcross != 0)
        buildCell.setAttribute(QStringLiteral("ss:MergeAcross"), mergeAcross);
    buildCell.setAttribute(QStringLiteral("ss:StyleID"), styleId);
}

// Writes into the cell last made by addCell. Starting a new row does not reset that cell, so
// addCell must be called in the new row before its text is added. Figures are stored as strings
// too.
void XmlReport::addData(const QString &text)
{
    if (buildCell.isNull())
        return;
    QDomElement data = appendElement(buildCell, QStringLiteral("Data"));
    data.setAttribute(QStringLiteral("ss:Type"), QStringLiteral("String"));
    data.appendChild(data.ownerDocument().createTextNode(text));
}

// Marks the cell as belonging to a named range; the range itself is defined by addNamedRange.
void XmlReport::addNamedCell(const QString &name)
{
    if (buildCell.isNull())
        return;
    appendElement(buildCell, QStringLiteral("NamedCell"))
        .setAttribute(QStringLiteral("ss:Name"), name);
}

// Begins a row and makes it the target of addCell. It goes directly after the last Row, not to the
// end of parent, so that anything standing behind the rows stays behind them.
void XmlReport::appendRowAfterLast(QDomElement parent)
{
    if (parent.isNull())
        return;
    buildRow = parent.ownerDocument().createElement(QStringLiteral("Row"));
    const QDomElement last = parent.lastChildElement(QStringLiteral("Row"));
    if (last.isNull())
        parent.appendChild(buildRow);
    else
        parent.insertAfter(buildRow, last);
}

void XmlReport::addTableRow()
{
    appendRowAfterLast(table);
}

// Sums the pixel heights of the block's rows into its Height attribute: three rows of 17 give 51,
// and a block without rows gives 0.
void XmlReport::updateBlockHeight(QDomElement block)
{
    if (block.isNull())
        return;
    int height = 0;
    const QDomNodeList rows = block.elementsByTagName(QStringLiteral("Row"));
    for (int i = 0; i < rows.size(); ++i)
        height += rowHeight(rows.item(i).toElement(), false);
    block.setAttribute(QStringLiteral("Height"), height);
}

void XmlReport::setHeader(float margin, const QString &left, const QString &center,
                          const QString &right)
{
    setHeaderFooter(QStringLiteral("Header"), margin, left, center, right);
}

void XmlReport::setFooter(float margin, const QString &left, const QString &center,
                          const QString &right)
{
    setHeaderFooter(QStringLiteral("Footer"), margin, left, center, right);
}

void XmlReport::setHeaderFooter(const QString &tag, float margin, const QString &left,
                                const QString &center, const QString &right)
{
    if (pageSetup.isNull())
        return;
    QDomElement element = pageSetup.firstChildElement(tag);
    if (element.isNull())
        element = appendElement(pageSetup, tag);
    element.setAttribute(QStringLiteral("x:Margin"), inches(margin));
    // Each section is its position code followed by its text, joined left, centre, right. The
    // codes go through translation because their letters depend on the spreadsheet's language.
    element.setAttribute(
        QStringLiteral("x:Data"),
        headerSection(left, QCoreApplication::translate("XmlReport", "&Л"))
            + headerSection(center, QCoreApplication::translate("XmlReport", "&Ц"))
            + headerSection(right, QCoreApplication::translate("XmlReport", "&П")));
}

QString XmlReport::headerSection(const QString &text, const QString &code)
{
    // An empty section contributes nothing, not even its code.
    if (text.isEmpty())
        return QString();
    // Ampersands are replaced before quotes; the other way round, the ampersand brought in by a
    // replaced quote would be replaced again.
    return QString(code + text)
        .replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

// Widens a block by repeating, in each row, the first cell that contains the marker: count copies
// go in before it, so count + 1 cells with the marker stand side by side. With the cell at index
// 3, two columns wide and count 2, the copies take 3 and 5, the original moves to 7, and later
// indexes in the row grow by 4.
void XmlReport::repeatMarkedCells(const QString &block, const QString &marker, int count)
{
    // An empty name must not reach firstChildElement, which would take it as any tag and return
    // the first block.
    const QDomElement blockElement
        = block.isEmpty() ? QDomElement() : blockStore.firstChildElement(block);
    if (blockElement.isNull())
        return;
    const QString index = QStringLiteral("ss:Index");
    for (QDomElement row = blockElement.firstChildElement(QStringLiteral("Row")); !row.isNull();
         row = reportdom::nextRow(row)) {
        for (QDomElement cell = row.firstChildElement(QStringLiteral("Cell")); !cell.isNull();
             cell = cell.nextSiblingElement(QStringLiteral("Cell"))) {
            if (!cellContains(cell, marker))
                continue;
            // Read before the copies go in, since they are placed ahead of the cell and would
            // count as cells before it.
            const int column = cellColumn(cell, true);
            const int span = attributeInt(cell, QStringLiteral("ss:MergeAcross")) + 1;
            for (int i = 0; i < count; ++i) {
                QDomElement copy = cell.cloneNode(true).toElement();
                row.insertBefore(copy, cell);
                // Only a cell with an index of its own needs one in its copies; otherwise they
                // simply follow one another.
                if (copy.hasAttribute(index))
                    copy.setAttribute(index, column + i * span);
            }
            shiftCellIndexes(cell, column, count);
            // Further marked cells in the row are not repeated, only moved along with the rest.
            break;
        }
    }
}

// Makes room for count copies of the cell by raising the explicit indexes from the cell onwards.
// Cells without ss:Index need no change, as their columns follow from the cells before them.
// column is the cell's position before the move.
void XmlReport::shiftCellIndexes(QDomElement cell, int column, int count)
{
    if (cell.isNull())
        return;
    const QString index = QStringLiteral("ss:Index");
    const int shift = count * (attributeInt(cell, QStringLiteral("ss:MergeAcross")) + 1);
    for (QDomElement c = cell; !c.isNull(); c = c.nextSiblingElement(QStringLiteral("Cell"))) {
        if (c.hasAttribute(index))
            c.setAttribute(index, attributeInt(c, index) + shift);
    }
    QDomElement row = cell.parentNode().toElement();
    const int mergeDown = attributeInt(cell, QStringLiteral("ss:MergeDown"));
    // A cell merged downwards also widens the rows it reaches into, so their cells move by the
    // same amount. The walk ends early when the block has fewer rows than the merge names.
    for (int i = 0; i < mergeDown; ++i) {
        row = reportdom::nextRow(row);
        if (row.isNull())
            break;
        for (QDomElement c = row.firstChildElement(QStringLiteral("Cell")); !c.isNull();
             c = c.nextSiblingElement(QStringLiteral("Cell"))) {
            // Only cells to the right of the merged cell's old column move; those to its left keep
            // their place.
            if (c.hasAttribute(index) && attributeInt(c, index) > column)
                c.setAttribute(index, attributeInt(c, index) + shift);
        }
    }
}

// Replaces each ss:Index already present with the column that cellColumn works out for the cell,
// and adds none where there was none. Rows are handled left to right, so a cell is computed after
// the indexes before it have been rewritten.
void XmlReport::normalizeCellIndexes(const QDomElement &sheetTable)
{
    const QString index = QStringLiteral("ss:Index");
    for (QDomElement row = sheetTable.firstChildElement(QStringLiteral("Row")); !row.isNull();
         row = reportdom::nextRow(row)) {
        for (QDomElement cell = row.firstChildElement(QStringLiteral("Cell")); !cell.isNull();
             cell = cell.nextSiblingElement(QStringLiteral("Cell"))) {
            if (cell.hasAttribute(index))
                cell.setAttribute(index, cellColumn(cell, true));
        }
    }
}
