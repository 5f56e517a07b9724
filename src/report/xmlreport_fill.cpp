// Template filling: blocks printed after the row cursor, markers replaced by values.

#include "reportdom.h"
#include "xmlreport.h"

#include <QFontMetrics>

using namespace reportdom;

bool XmlReport::selectBlock(const QString &name)
{
    currentBlock = blockStore.firstChildElement(name);
    blockName = name;
    return !currentBlock.isNull();
}

void XmlReport::printBlock()
{
    if (currentBlock.isNull() || table.isNull())
        return;
    if (currentRow.isNull())
        lastRow();
    blockAnchor = currentRow;
    for (QDomNode child = currentBlock.firstChild(); child.isElement();
         child = child.nextSibling()) {
        const QDomNode copy = document.importNode(child, true);
        if (currentRow.isNull())
            table.appendChild(copy);
        else
            table.insertAfter(copy, currentRow);
        currentRow = copy.toElement();
    }
}

void XmlReport::walkLastCopy(const std::function<bool(int)> &visit)
{
    currentRow = blockAnchor;
    int position = 0;
    for (QDomNode child = currentBlock.firstChild(); child.isElement();
         child = child.nextSibling()) {
        if (nextRow() && !visit(position++))
            return;
    }
}

void XmlReport::setValue(const QString &marker, const QString &value, int flags)
{
    if (currentBlock.isNull())
        return;
    walkLastCopy([&](int) {
        setRowValue(marker, value, flags);
        return true;
    });
}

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
        const QString text = data.text().replace(marker, value);
        data.firstChild().setNodeValue(text);
        data.setAttribute(QStringLiteral("ss:Type"),
                          (flags & ValueNumber) ? QStringLiteral("Number")
                                                : QStringLiteral("String"));
        if (flags & ValueFitHeight)
            fitRowHeight(cell, text);
        found = true;
        if (flags & ValueFirstCell)
            break;
    }
    return (flags & ValueFirstCell) ? found : false;
}

void XmlReport::fitRowHeight(const QDomElement &cell, const QString &text)
{
    if (cell.isNull() || text.isEmpty())
        return;
    const QDomElement style = cellStyle(cell);
    CellFont cellFont;
    if (style.isNull() || !readFont(style, &cellFont))
        return;
    CellAlignment alignment;
    readAlignment(style, &alignment);
    QFont font(cellFont.name);
    if (cellFont.size > 0)
        font.setPointSize(cellFont.size);
    font.setWeight((cellFont.flags & FontBold) ? QFont::Bold : QFont::Normal);
    font.setItalic(cellFont.flags & FontItalic);
    font.setUnderline(cellFont.flags & FontUnderline);
    const int width = cellWidth(cell);
    if (width == 0)
        return;
    const float height = textHeight(font, alignment, width, text);
    QDomElement row = cell.parentNode().toElement();
    if (row.isNull())
        return;
    const double current = attributeNumber(row, QStringLiteral("ss:Height"));
    const double fitted = double(height) * double(heightMargin) * double(pointToPixel);
    if (fitted > current)
        row.setAttribute(QStringLiteral("ss:Height"), shortNumber(fitted));
}

float XmlReport::textHeight(const QFont &font, const CellAlignment &alignment, int width,
                            const QString &text)
{
    int flags = Qt::TextWordWrap;
    switch (alignment.horizontal) {
    case ExcelLeft:
        flags |= Qt::AlignLeft;
        break;
    case ExcelCenter:
        flags |= Qt::AlignHCenter;
        break;
    case ExcelRight:
        flags |= Qt::AlignRight;
        break;
    }
    switch (alignment.vertical) {
    case ExcelTop:
        flags |= Qt::AlignTop;
        break;
    case ExcelCenter:
        flags |= Qt::AlignVCenter;
        break;
    case ExcelBottom:
        flags |= Qt::AlignBottom;
        break;
    }
    const QRect bounds = QFontMetrics(font).boundingRect(QRect(0, 0, width, 10000), flags, text);
    return float(bounds.bottom() - bounds.top());
}

QDomElement XmlReport::cellStyle(const QDomElement &cell) const
{
    const QString id = cell.attribute(QStringLiteral("ss:StyleID"));
    if (id.isEmpty() || styles.isNull())
        return QDomElement();
    return findStyle(id);
}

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
        if (position != rows.first())
            return true;
        rows.removeFirst();
        return !setRowValue(marker, value, flags);
    });
}
