// Template filling: blocks printed after the row cursor, markers replaced by values.

#include "celltextlayout.h"
#include "reportdom.h"
#include "workprogress.h"
#include "xmlreport.h"

#include <QRegularExpression>
#include <QtMath>

using namespace reportdom;

namespace {

// A template's text as it stands once its markers are filled: the values, fitted as they are
// set, decide the rest of the row's height.
QString withoutMarkers(QString text)
{
    // A marker is a '#', one or more characters that are neither '#', white space nor U+2060, and
    // a closing '#': "Total #SUM# ha" becomes "Total  ha". Leaving out U+2060 keeps a '#' that
    // typedText() has joined from opening a marker.
    static const QRegularExpression marker(QStringLiteral("#[^#\\s\\x{2060}]+#"));
    return text.remove(marker);
}

// One word of digits with their separators and signs, as vote sums, percentages, areas, shares
// and dates are printed; a list of numbers breaks between them.
bool isFigure(const QString &text)
{
    // "12.05" and "-3,5%" pass, while "1 234" fails because a space is not among the marks. At
    // least one digit is required, so an empty text or a lone "-" is no figure.
    static const QString marks = QStringLiteral(",./%+-");
    bool digits = false;
    for (const QChar c : text) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digit && !marks.contains(c))
            return false;
        digits |= digit;
    }
    return digits;
}

} // namespace

// An unknown name leaves currentBlock null, and printing and filling then do nothing until a block
// is found. The name is stored even so, because the registered marker positions are looked up by
// it.
bool XmlReport::selectBlock(const QString &name)
{
    // An empty name would find the first block of all.
    currentBlock = name.isEmpty() ? QDomElement() : blockStore.firstChildElement(name);
    blockName = name;
    return !currentBlock.isNull();
}

// Copies the selected block's rows below the row cursor and leaves the cursor on the last copy.
// The row above the first copy is kept in blockAnchor, from which walkLastCopy() finds the copied
// rows again to fill them.
void XmlReport::printBlock()
{
    // copyFits() has to stay last in this condition: it adds the block to the row count, which
    // must not happen when nothing is going to be printed.
    if (currentBlock.isNull() || table.isNull() || !copyFits())
        return;
    WorkProgress::keepResponsive();
    if (currentRow.isNull())
        lastRow();
    // Has to run before the rows go in: it looks at what lies below the cursor to decide whether
    // the remembered page break keeps its row number.
    keepBreakBelow(currentRow);
    blockAnchor = currentRow;
    // The loop ends at the first child that is not an element. copyFits() counts with the same
    // condition, so the count and the rows inserted agree.
    for (QDomNode child = currentBlock.firstChild(); child.isElement();
         child = child.nextSibling()) {
        const QDomNode copy = document.importNode(child, true);
        if (currentRow.isNull())
            table.appendChild(copy);
        else
            table.insertAfter(copy, currentRow);
        // The next child goes below this copy, which keeps the block's own order.
        currentRow = copy.toElement();
    }
}

// copyFits() sets this flag and does not clear it, so after one refused copy the following ones
// are refused as well, even those of a smaller block.
bool XmlReport::overfilled() const
{
    return fillRows->refused;
}

bool XmlReport::copyFits()
{
    // Checked before the copy is made: a gap below a block's rows is copied with every copy.
    if (fillRows->refused)
        return false;
    // The rows are counted in full only when the table has changed. After that each copy adds its
    // own rows, and splitRow() adds the one it inserts, so printing does not walk the whole table
    // every time. Code that inserts rows in another way has to keep this count too.
    if (fillRows->table != table) {
        fillRows->table = table;
        fillRows->rows = 0;
        for (QDomElement row = table.firstChildElement(QStringLiteral("Row")); !row.isNull();
             row = reportdom::nextRow(row))
            ++fillRows->rows;
    }
    qint64 copy = 0;
    for (QDomNode child = currentBlock.firstChild(); child.isElement(); child = child.nextSibling())
        ++copy;
    // Filling the sheet exactly is allowed: with SheetRows - 3 rows present a block of three is
    // printed, with SheetRows - 2 it is refused whole.
    if (fillRows->rows + copy > SheetRows) {
        fillRows->refused = true;
        return false;
    }
    fillRows->rows += copy;
    return true;
}

// Visits the rows of the last printed copy, passing each one's position in the block, counted from
// 0. The visitor works on currentRow. A full walk brings the cursor back to the last copied row; a
// visitor that returns false ends the walk with the cursor on the row it was given.
void XmlReport::walkLastCopy(const std::function<bool(int)> &visit)
{
    // The copy was not printed: the last one printed keeps its values.
    if (fillRows->refused)
        return;
    currentRow = blockAnchor;
    int position = 0;
    for (QDomNode child = currentBlock.firstChild(); child.isElement();
         child = child.nextSibling()) {
        // Position advances only when there was a row to step to, so it stays in line with the
        // rows visited.
        if (nextRow() && !visit(position++))
            return;
    }
}

// The visitor returns true for every row, so ValueFirstCell limits the filling to the first
// matching cell of each row, not of the whole block.
void XmlReport::setValue(const QString &marker, const QString &value, int flags)
{
    if (currentBlock.isNull())
        return;
    walkLastCopy([&](int) {
        setRowValue(marker, value, flags);
        return true;
    });
}

// Returns true only when ValueFirstCell is set and a cell was filled. Without that flag the result
// is false even after filling, which setListedValue() reads as "go on to the next row".
bool XmlReport::setRowValue(const QString &marker, const QString &value, int flags)
{
    if (currentRow.isNull() || marker.isEmpty())
        return false;
    bool found = false;
    for (QDomElement cell = currentRow.firstChildElement(QStringLiteral("Cell")); !cell.isNull();
         cell = cell.nextSiblingElement(QStringLiteral("Cell"))) {
        QDomElement data = findData(cell, marker);
        if (data.isNull())
            continue;
        // Every occurrence of the marker in the cell is replaced. A '#' inside the value is joined
        // first, so a value such as "#B#" is not taken for a marker when #B# is filled later.
        const QString text = data.text().replace(marker, typedText(value));
        data.firstChild().setNodeValue(text);
        data.setAttribute(QStringLiteral("ss:Type"),
                          (flags & ValueNumber) ? QStringLiteral("Number")
                                                : QStringLiteral("String"));
        // The whole cell text is judged, not the value alone: "#P#%" filled with 12,5 gives
        // "12,5%", still a figure. This comes before the height is fitted because it may give the
        // cell a style with a smaller font, which the height is then measured with.
        const qreal ownLine = isFigure(text) ? fitFigure(cell, text) : 0;
        if (flags & ValueFitHeight)
            fitRowHeight(cell, text, ownLine);
        found = true;
        if (flags & ValueFirstCell)
            break;
    }
    return (flags & ValueFirstCell) ? found : false;
}

// Only ever raises the row, so cells filled one after another leave it at the height of the
// tallest. The least height is that of a figure's line before its font was reduced; it keeps the
// row from being fitted to the small font alone.
void XmlReport::fitRowHeight(const QDomElement &cell, const QString &text, qreal least)
{
    if (cell.isNull() || text.isEmpty() || effectiveCellStyle(cell).isNull())
        return;
    qreal height = fittedTextHeight(cell, text);
    QDomElement row = cell.parentNode().toElement();
    if (height == 0 || row.isNull())
        return;
    // The fitted height already includes the margin, the least height does not, so the margin is
    // applied to it here.
    height = qMax(height, least * double(heightMargin));
    // A row without a height of its own held its other texts at the default height; fitted
    // to one cell alone it would cut them.
    if (!row.hasAttribute(QStringLiteral("ss:Height")))
        height = qMax(height, rowTextsHeight(row) * double(heightMargin));
    const double current = attributeNumber(row, QStringLiteral("ss:Height"));
    // Texts are measured in pixels and ss:Height is kept in points, so the height is converted
    // before the two are compared.
    const double fitted = height * double(pointToPixel);
    if (fitted > current)
        row.setAttribute(QStringLiteral("ss:Height"), shortNumber(fitted));
}

// Reduces the font until the figure stands on one line, so that a number is not broken in the
// middle. Returns the height of one line at the original size, or 0 when the cell was left as it
// was.
qreal XmlReport::fitFigure(QDomElement cell, const QString &text)
{
    const QDomElement style = effectiveCellStyle(cell);
    const QSharedPointer<const CellTextLayout> lines = cellLayout(cell, text, false);
    if (style.isNull() || !lines || lines->fitsOneLine())
        return 0;
    CellFont font;
    readFont(style, &font);
    CellAlignment alignment;
    readAlignment(style, &alignment);
    const qreal room = CellTextLayout::textWidth(cellWidth(cell));
    const qreal ownLine = cellTextLayout(font, text, room, alignment.horizontal, false).height();
    // The present size is known not to fit, so a smaller one is tried at once: a figure that fits
    // at 8 is measured at 9 and 8 when the style has 10. The search ends at size 1 whether or not
    // the text fits there.
    do
        --font.size;
    while (font.size > 1
           && !cellTextLayout(font, text, room, alignment.horizontal, false).fitsOneLine());
    // Reached when the style's size was already 1 and the loop took it to 0; the cell then keeps
    // its style.
    if (font.size < 1)
        return 0;
    cell.setAttribute(QStringLiteral("ss:StyleID"), oneLineStyle(style, font));
    return ownLine;
}

// The id is made of the base style and the size, for example "s21-line8pt", so cells with the same
// style and size share one added style instead of each adding its own.
QString XmlReport::oneLineStyle(const QDomElement &style, const CellFont &font)
{
    const QString id = QStringLiteral("%1-line%2pt")
                           .arg(style.attribute(QStringLiteral("ss:ID")))
                           .arg(font.size);
    if (!findStyle(id).isNull())
        return id;
    // A deep copy, so that borders, alignment and number format stay as in the base style; only
    // the id, name, wrapping and font size are changed below.
    QDomElement line = style.cloneNode(true).toElement();
    line.setAttribute(QStringLiteral("ss:ID"), id);
    // Only one style carries a name.
    line.removeAttribute(QStringLiteral("ss:Name"));
    line.firstChildElement(QStringLiteral("Alignment"))
        .removeAttribute(QStringLiteral("ss:WrapText"));
    // A style without a font of its own reads the default style's.
    QDomElement face = line.firstChildElement(QStringLiteral("Font"));
    if (face.isNull()) {
        face = line.appendChild(document.createElement(QStringLiteral("Font"))).toElement();
        face.setAttribute(QStringLiteral("ss:FontName"), font.name);
        face.setAttribute(QStringLiteral("x:CharSet"), font.charset);
        if (font.flags & FontBold)
            face.setAttribute(QStringLiteral("ss:Bold"), 1);
        if (font.flags & FontItalic)
            face.setAttribute(QStringLiteral("ss:Italic"), 1);
    }
    face.setAttribute(QStringLiteral("ss:Size"), font.size);
    styles.appendChild(line);
    return id;
}

qreal XmlReport::cellTextHeight(const QDomElement &cell, const QString &text, bool wrap) const
{
    const QSharedPointer<const CellTextLayout> lines = cellLayout(cell, text, wrap);
    return lines ? lines->height() : 0;
}

// Returns a null pointer for an empty text, a column of no width or rotated text, and callers have
// to check for it. The wrap argument can only add wrapping: a style that wraps does so even when
// false is passed.
QSharedPointer<const CellTextLayout> XmlReport::cellLayout(const QDomElement &cell,
                                                           const QString &text, bool wrap) const
{
    const QDomElement style = effectiveCellStyle(cell);
    CellFont font;
    font.name = QStringLiteral("Arial Cyr");
    readFont(style, &font);
    CellAlignment alignment;
    readAlignment(style, &alignment);
    const int width = cellWidth(cell);
    if (text.isEmpty() || width == 0 || alignment.rotation != 0)
        return {};
    return textLayouts->shared(font, text, CellTextLayout::textWidth(width), alignment.horizontal,
                               wrap || alignment.wrap);
}

// Wraps whatever the style says and includes the margin, unlike cellTextHeight(), which returns
// the bare height.
qreal XmlReport::fittedTextHeight(const QDomElement &cell, const QString &text) const
{
    return cellTextHeight(cell, text, true) * double(heightMargin);
}

// Rounded up, so that the whole number of pixels is never less than the text needs.
int XmlReport::fittedRowHeight(const QDomElement &cell, const QString &text) const
{
    return qCeil(fittedTextHeight(cell, text));
}

// Splits the text between lines so that the first part fits into the room, given in pixels with
// the margin counted in. On failure neither output is touched.
bool XmlReport::splitCellText(const QDomElement &cell, const QString &text, int room, QString *kept,
                              QString *rest) const
{
    // The text as the painter breaks it is a first guess; its row is also to hold the lines
    // spreadsheet programs break the kept part into.
    const QSharedPointer<const CellTextLayout> lines = cellLayout(cell, text, true);
    if (!lines)
        return false;
    // Starts one below the line count so that at least one line is left for the rest; a text of a
    // single line therefore cannot be split.
    int count = lines->lineCount() - 1;
    while (count > 0 && lines->linesHeight(count) * double(heightMargin) > room)
        --count;
    QString first;
    // The kept part is laid out anew and may break into more lines than before. If six of ten
    // lines seemed to fit but need seven on their own, five are tried next.
    for (; count > 0; --count) {
        first = lines->linesText(0, count);
        // White space at the end, such as a line break, could add an empty line to the kept part.
        while (!first.isEmpty() && first.back().isSpace())
            first.chop(1);
        if (fittedRowHeight(cell, first) <= room)
            break;
    }
    if (count == 0)
        return false;
    *rest = lines->linesText(count, lines->lineCount() - count);
    *kept = first;
    return true;
}

// Divides a row too tall for the room into two and returns the lower one. A null element means
// that nothing was changed: every reason to refuse is checked before the table is touched.
QDomElement XmlReport::splitRow(const QDomElement &row, int room)
{
    struct Split
    {
        int cell;
        QString kept;
        QString rest;
    };
    QList<Split> splits;
    int keptHeight = 0;
    int restHeight = 0;
    int index = 0;
    for (QDomElement cell = row.firstChildElement(QStringLiteral("Cell")); !cell.isNull();
         cell = cell.nextSiblingElement(QStringLiteral("Cell")), ++index) {
        if (attributeInt(cell, QStringLiteral("ss:MergeDown")) > 0)
            return QDomElement();
        const QString text = cellText(cell);
        if (text.trimmed().isEmpty() || cellIsPicture(text))
            continue;
        const int whole = fittedRowHeight(cell, text);
        // A cell that fits stays whole in the upper row and adds to its height only.
        if (whole <= room) {
            keptHeight = qMax(keptHeight, whole);
            continue;
        }
        QString kept;
        QString rest;
        if (!splitCellText(cell, text, room, &kept, &rest))
            return QDomElement();
        splits << Split { index, kept, rest };
        keptHeight = qMax(keptHeight, fittedRowHeight(cell, kept));
        restHeight = qMax(restHeight, fittedRowHeight(cell, rest));
    }
    if (splits.isEmpty())
        return QDomElement();
    QDomElement copy = row.cloneNode(true).toElement();
    table.insertAfter(copy, row);
    // Keeps the count used by copyFits() right. If it belongs to another table it is left alone,
    // since copyFits() counts anew on the change.
    if (fillRows->table == table)
        ++fillRows->rows;
    // The copy goes on with the lines that did not fit; what did stays above it.
    index = 0;
    QDomElement cell = row.firstChildElement(QStringLiteral("Cell"));
    // The clone has the same cells in the same order, so both rows are walked in step and index
    // matches the one stored in splits.
    for (QDomElement below = copy.firstChildElement(QStringLiteral("Cell")); !below.isNull();
         below = below.nextSiblingElement(QStringLiteral("Cell")), ++index) {
        QString rest;
        for (const Split &split : qAsConst(splits)) {
            if (split.cell == index) {
                cell.firstChildElement(QStringLiteral("Data"))
                    .firstChild()
                    .setNodeValue(split.kept);
                rest = split.rest;
            }
        }
        // For a cell that was not split the rest is empty, which clears its text in the lower row
        // so that it is not printed twice.
        QDomNode text = below.firstChildElement(QStringLiteral("Data")).firstChild();
        if (!text.isNull())
            text.setNodeValue(rest);
        cell = cell.nextSiblingElement(QStringLiteral("Cell"));
    }
    const auto setHeight = [this](QDomElement target, int pixels) {
        target.setAttribute(QStringLiteral("ss:Height"),
                            shortNumber(pixels * double(pointToPixel)));
    };
    setHeight(row, keptHeight);
    setHeight(copy, restHeight);
    return copy;
}

const CellTextLayout &XmlReport::cellTextLayout(const CellFont &font, const QString &text,
                                                qreal width, int horizontal, bool wrap) const
{
    return textLayouts->layout(font, text, width, horizontal, wrap);
}

namespace {

const QString markup(QLatin1Char('#'));
// A typed '#' as a cell holds it.
const QString joinedMarkup = markup + QChar(0x2060);

} // namespace

// Puts U+2060, which is invisible and has no width, after each '#' of a value. The text looks the
// same but no longer matches a marker; asTyped() takes the joiner out again.
QString XmlReport::typedText(const QString &value)
{
    return value.contains(markup) ? QString(value).replace(markup, joinedMarkup) : value;
}

QString XmlReport::asTyped(const QString &text)
{
    return text.contains(joinedMarkup) ? QString(text).replace(joinedMarkup, markup) : text;
}

bool XmlReport::cellIsPicture(const QString &text)
{
    return text.startsWith(QLatin1String("#QR#")) || text.startsWith(QLatin1String("#Image#"));
}

void XmlReport::fitTemplateRows()
{
    for (QDomElement row = table.firstChildElement(QStringLiteral("Row")); !row.isNull();
         row = reportdom::nextRow(row)) {
        // A row of no height is hidden on purpose.
        if (row.hasAttribute(QStringLiteral("ss:Height")) && rowHeight(row, true) == 0)
            continue;
        // Compared without the margin, so a template row that just holds its texts keeps its
        // height; the margin is added only to rows that have to grow.
        const qreal needed = rowTextsHeight(row);
        if (needed > rowHeight(row, false))
            row.setAttribute(QStringLiteral("ss:Height"),
                             shortNumber(needed * double(heightMargin) * double(pointToPixel)));
    }
}

// The height of the tallest text, each cell wrapped only if its style says so. Markers are removed
// first, so a long marker name in a narrow column does not stretch the row.
qreal XmlReport::rowTextsHeight(const QDomElement &row) const
{
    qreal needed = 0;
    for (QDomElement cell = row.firstChildElement(QStringLiteral("Cell")); !cell.isNull();
         cell = cell.nextSiblingElement(QStringLiteral("Cell"))) {
        const QString text = cellText(cell);
        if (!text.contains(QLatin1String("#BLOCK#")) && !cellIsPicture(text))
            needed = qMax(needed, cellTextHeight(cell, withoutMarkers(text), false));
    }
    return needed;
}

float XmlReport::textHeight(const QFont &font, const CellAlignment &alignment, int width,
                            const QString &text)
{
    const CellTextLayout lines(font, text, CellTextLayout::textWidth(width), alignment.horizontal,
                               true);
    return float(lines.height());
}

QDomElement XmlReport::cellStyle(const QDomElement &cell) const
{
    const QString id = cell.attribute(QStringLiteral("ss:StyleID"));
    if (id.isEmpty() || styles.isNull())
        return QDomElement();
    return findStyle(id);
}

// Fills all the pairs in one walk over the copy. Markers or values beyond the shorter list are
// ignored.
void XmlReport::setValues(const QStringList &markers, const QStringList &values, int flags)
{
    if (currentBlock.isNull())
        return;
    const int count = qMin(markers.size(), values.size());
    walkLastCopy([&](int) {
        for (int i = 0; i < count; ++i)
            setRowValue(markers.at(i), values.at(i), flags);
        return true;
    });
}

// Notes in which rows of the block each marker stands, so that setListedValue() need not search
// the others. It reads the last printed copy, so it has to be called after printBlock() and before
// the markers are replaced. A block name is registered once; later calls for it are ignored.
void XmlReport::registerMarkers(const QStringList &markers)
{
    if (currentBlock.isNull() || hasBlockValues())
        return;
    BlockValues block { blockName, {} };
    for (const QString &marker : markers) {
        MarkerValues positions { marker, {} };
        walkLastCopy([&](int position) {
            if (rowContains(currentRow, marker))
                positions.rows.append(position);
            return true;
        });
        if (!positions.rows.isEmpty())
            block.markers.append(positions);
    }
    // Stored even when no marker was found, so the block counts as registered and is not searched
    // again.
    blockValues.append(block);
}

bool XmlReport::hasBlockValues() const
{
    for (const BlockValues &block : blockValues) {
        if (block.name == blockName)
            return true;
    }
    return false;
}

// Fills a marker only in the rows noted by registerMarkers(); one that was not registered or not
// found there is ignored.
void XmlReport::setListedValue(const QString &marker, const QString &value, int flags)
{
    if (currentBlock.isNull())
        return;
    QList<int> rows;
    bool listed = false;
    for (const BlockValues &block : blockValues) {
        if (block.name != blockName)
            continue;
        for (const MarkerValues &positions : block.markers) {
            if (positions.marker == marker) {
                // A copy of the list, so taking positions off it below leaves the registered ones
                // for the next printed copy.
                rows = positions.rows;
                listed = true;
                break;
            }
        }
        break;
    }
    if (!listed)
        return;
    walkLastCopy([&](int position) {
        if (rows.isEmpty())
            return false;
        // Positions were noted in walking order and so ascend, and comparing with the first is
        // enough. For rows 1 and 3, row 0 is passed over, 1 is filled, 2 is passed over and 3 is
        // filled.
        if (position != rows.first())
            return true;
        rows.removeFirst();
        // With ValueFirstCell the walk ends at the first row that took the value; without it the
        // remaining listed rows are filled too.
        return !setRowValue(marker, value, flags);
    });
}
