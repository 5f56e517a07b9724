// The read side of cell formatting and cell placement: styles into Excel's codes, cells into
// pixel geometry.

#include "reportdom.h"
#include "xmlreport.h"

using namespace reportdom;

namespace {

const QRgb OpaqueBlack = qRgba(0, 0, 0, 255);
const QRgb OpaqueWhite = qRgba(255, 255, 255, 255);

// "CenterAcrossSelection" centres on both axes.
int alignmentCode(const CodeNames &names, const QString &name, int fallback)
{
    if (name == QLatin1String("CenterAcrossSelection"))
        return ExcelCenter;
    return codeOfName(names, name, fallback);
}

// An attribute that means "on" when it reads as the integer 1.
bool switchedOn(const QDomElement &element, const QString &name)
{
    return attributeInt(element, name) == 1;
}

} // namespace

// Searches at any depth below the styles and takes the first match; a null element means that no
// style has the id.
QDomElement XmlReport::findStyle(const QString &id) const
{
    if (styles.isNull())
        return QDomElement();
    const QDomNodeList all = styles.elementsByTagName(QStringLiteral("Style"));
    for (int i = 0; i < all.size(); ++i) {
        const QDomElement style = all.item(i).toElement();
        if (style.attribute(QStringLiteral("ss:ID")) == id)
            return style;
    }
    return QDomElement();
}

// The nearest id wins: the cell's own, then its row's, then the table's. An empty attribute counts
// as a missing one, and the result is empty when none of the three names a style.
QString XmlReport::effectiveStyleId(const QDomElement &cell) const
{
    if (table.isNull() || cell.isNull())
        return QString();
    const QString styleId = QStringLiteral("ss:StyleID");
    QString id = cell.attribute(styleId);
    if (id.isEmpty())
        id = cell.parentNode().toElement().attribute(styleId);
    if (id.isEmpty())
        id = table.attribute(styleId);
    return id;
}

QDomElement XmlReport::effectiveCellStyle(const QDomElement &cell) const
{
    const QString id = effectiveStyleId(cell);
    if (styles.isNull() || id.isEmpty())
        return QDomElement();
    const QString idAttribute = QStringLiteral("ss:ID");
    // Checked, not trusted: a copy sharing the document may have changed its styles.
    const QDomElement known = styleIndex.value(id);
    // A remembered element is a handle to a live node, so it counts only while it still hangs
    // directly below the current styles and still bears this id. A style removed, renamed or
    // belonging to replaced styles fails here and is looked up afresh.
    if (!known.isNull() && known.parentNode() == styles && known.attribute(idAttribute) == id)
        return known;
    for (QDomElement style = styles.firstChildElement(QStringLiteral("Style")); !style.isNull();
         style = style.nextSiblingElement(QStringLiteral("Style"))) {
        if (style.attribute(idAttribute) == id) {
            // Overwrites an outdated entry for the id. Ids that are not found are not remembered,
            // so each call for one walks all the styles again.
            styleIndex.insert(id, style);
            return style;
        }
    }
    return QDomElement();
}

QString XmlReport::cellText(const QDomElement &cell)
{
    return cell.firstChildElement(QStringLiteral("Data")).text();
}

// A null style or null out leaves the target untouched. A style without an Alignment returns false
// too, but only after resetting the target to its defaults, so callers must go by the result.
bool XmlReport::readAlignment(const QDomElement &style, CellAlignment *out)
{
    if (style.isNull() || !out)
        return false;
    *out = CellAlignment();
    const QDomElement alignment = style.firstChildElement(QStringLiteral("Alignment"));
    if (alignment.isNull())
        return false;
    // The default just set is handed in as the fallback for a name without a code.
    out->horizontal = alignmentCode(
        horizontalNames(), alignment.attribute(QStringLiteral("ss:Horizontal")), out->horizontal);
    out->vertical = alignmentCode(
        verticalNames(), alignment.attribute(QStringLiteral("ss:Vertical")), out->vertical);
    out->wrap = switchedOn(alignment, QStringLiteral("ss:WrapText"));
    out->shrink = switchedOn(alignment, QStringLiteral("ss:ShrinkToFit"));
    // Held to a quarter turn either way: 120 becomes 90 and -100 becomes -90.
    out->rotation = qBound(-90, attributeInt(alignment, QStringLiteral("ss:Rotate")), 90);
    return true;
}

bool XmlReport::readFont(const QDomElement &style, CellFont *out) const
{
    if (style.isNull() || !out)
        return false;
    *out = CellFont();
    out->name = QStringLiteral("Arial Cyr");
    QDomElement font = style.firstChildElement(QStringLiteral("Font"));
    // The Default style stands in for a missing Font element as a whole. A Font that is present
    // but lacks some attributes takes the fixed fallbacks below, not those of the Default style.
    if (font.isNull())
        font = findStyle(QStringLiteral("Default")).firstChildElement(QStringLiteral("Font"));
    if (font.isNull())
        return false;
    out->name = font.attribute(QStringLiteral("ss:FontName"));
    out->charset = attributeInt(font, QStringLiteral("x:CharSet"), 1);
    // The spreadsheet programs hold a font at 409 points at most.
    out->size = qBound(0, attributeInt(font, QStringLiteral("ss:Size"), 10), 409);
    out->colour = readColor(font, QStringLiteral("ss:Color"), OpaqueBlack);
    out->flags = 0;
    if (switchedOn(font, QStringLiteral("ss:Bold")))
        out->flags |= FontBold;
    if (switchedOn(font, QStringLiteral("ss:Italic")))
        out->flags |= FontItalic;
    if (switchedOn(font, QStringLiteral("ss:StrikeThrough")))
        out->flags |= FontStrikeThrough;
    if (font.hasAttribute(QStringLiteral("ss:Underline")))
        out->flags |= FontUnderline;
    return true;
}

// Position 0 is refused before anything is written. After that the target holds the position with
// an empty line, even when the style has no such border and the result is false.
bool XmlReport::readBorder(const QDomElement &style, int position, BorderLine *out)
{
    if (style.isNull() || !out || position == 0)
        return false;
    *out = BorderLine { position, 0, 0, 0 };
    const QDomElement border = findStyleBorder(style, position);
    if (border.isNull())
        return false;
    out->lineStyle
        = codeOfName(lineStyleNames(), border.attribute(QStringLiteral("ss:LineStyle")), 0);
    // The range matches the weights xlsxBorderStyle tells apart: a weight of 5 becomes 3, which
    // gives a thick line there when the line style has no case of its own.
    out->weight = qBound(0, attributeInt(border, QStringLiteral("ss:Weight")), 3);
    out->colour = readColor(border, QStringLiteral("ss:Color"), OpaqueBlack);
    return true;
}

// False with white in the target means no Interior at all; an Interior without a colour gives
// white as well, but returns true.
bool XmlReport::readInterior(const QDomElement &style, QRgb *out)
{
    if (style.isNull() || !out)
        return false;
    *out = OpaqueWhite;
    const QDomElement interior = style.firstChildElement(QStringLiteral("Interior"));
    if (interior.isNull())
        return false;
    *out = readColor(interior, QStringLiteral("ss:Color"), OpaqueWhite);
    return true;
}

QRgb XmlReport::readColor(const QDomElement &element, const QString &attribute, QRgb fallback)
{
    const QString text = element.attribute(attribute);
    if (element.isNull() || text.isEmpty())
        return fallback;
    // Two hexadecimal digits, nothing else: a sign or a blank makes the channel 0.
    const auto channel = [&text](int position) {
        const QString pair = text.mid(position, 2);
        const auto hexDigit = [](QChar c) {
            return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
        };
        if (pair.size() != 2 || !hexDigit(pair.at(0)) || !hexDigit(pair.at(1)))
            return 0;
        return pair.toInt(nullptr, 16);
    };
    // The pairs start at 1, 3 and 5 because the first character is skipped unread: "#FF8000" gives
    // 255, 128, 0. A short text leaves its missing channels at 0, so "#12" gives 18, 0, 0.
    return qRgba(channel(1), channel(3), channel(5), 255);
}

QDomElement XmlReport::findStyleBorder(const QDomElement &style, int position)
{
    if (style.isNull() || position == 0)
        return QDomElement();
    const QDomElement borders = style.firstChildElement(QStringLiteral("Borders"));
    const QString name = nameOfCode(borderPositionNames(), position);
    if (borders.isNull() || name.isEmpty())
        return QDomElement();
    return findBorder(borders, name);
}

QDomElement XmlReport::findBorder(const QDomElement &borders, const QString &positionName)
{
    if (borders.isNull())
        return QDomElement();
    const QDomNodeList all = borders.elementsByTagName(QStringLiteral("Border"));
    for (int i = 0; i < all.size(); ++i) {
        const QDomElement border = all.item(i).toElement();
        if (border.attribute(QStringLiteral("ss:Position")) == positionName)
            return border;
    }
    return QDomElement();
}

// Walks the row from its first cell, since a column follows from the cells before it. With
// MergeAcross 2 on the first cell, the second stands in column 4, or in 6 if its ss:Index says so.
// With honourOwnIndex false the cell's own index is passed over, which tells where it would fall
// without one.
int XmlReport::cellColumn(const QDomElement &cell, bool honourOwnIndex)
{
    if (cell.isNull())
        return 0;
    int end = 0;
    for (QDomElement c = cell.parentNode().firstChildElement(QStringLiteral("Cell")); !c.isNull();
         c = c.nextSiblingElement(QStringLiteral("Cell"))) {
        const bool own = c == cell;
        const int column = nextCellColumn(c, end, !own || honourOwnIndex);
        if (own)
            return column;
        end = column + attributeInt(c, QStringLiteral("ss:MergeAcross"));
    }
    // Reached when the element is not among its parent's Cell children; the last column those
    // cells cover is returned.
    return end;
}

// One step of the column count, with previousEnd the last column the cell before covers, or 0 at
// the row's start. A caller walking a whole row carries that end along, as copyRow does; calling
// cellColumn for each cell would start from the first cell every time.
int XmlReport::nextCellColumn(const QDomElement &cell, int previousEnd, bool honourIndex)
{
    const QString index = QStringLiteral("ss:Index");
    return honourIndex && cell.hasAttribute(index) ? attributeInt(cell, index) : previousEnd + 1;
}

int XmlReport::cellLeft(const QDomElement &cell) const
{
    if (cell.isNull())
        return 0;
    return columnLeft(cellColumn(cell, true));
}

int XmlReport::spanWidth(const QDomElement &cell, int column) const
{
    const int across = attributeInt(cell, QStringLiteral("ss:MergeAcross"));
    // Column 0, which cellColumn gives for a null cell, ends here, before it could index
    // columnWidths at -1.
    if (cell.isNull() || column < 1 || column > MaxColumns || across < 0)
        return 0;
    int width = 0;
    // Columns count from 1 and columnWidths from 0. A span running past MaxColumns is cut there:
    // starting at MaxColumns - 1 with MergeAcross 5 it adds two widths.
    for (int c = column; c <= column + across && c <= MaxColumns; ++c)
        width += columnWidths[c - 1];
    return width;
}

int XmlReport::cellWidth(const QDomElement &cell) const
{
    return spanWidth(cell, cellColumn(cell, true));
}

int XmlReport::cellRight(const QDomElement &cell) const
{
    return cellLeft(cell) + cellWidth(cell);
}

// Adds the widths of the columns before this one: column 1 gives 0, column 4 the sum of the first
// three. Beyond MaxColumns the sum stops growing.
int XmlReport::columnLeft(int column) const
{
    int left = 0;
    for (int c = 1; c < column && c <= MaxColumns; ++c)
        left += columnWidths[c - 1];
    return left;
}

// Takes the count the table states; the rows themselves are not counted.
int XmlReport::expandedRowCount() const
{
    return attributeInt(table, QStringLiteral("ss:ExpandedRowCount"));
}

void XmlReport::setHeightMargin(bool large)
{
    heightMargin = large ? 1.35f : 1.1f;
}
