// The .xlsx copy of a report: every sheet converted cell by cell.

#include "outputfile.h"
#include "reportdom.h"
#include "workprogress.h"
#include "xlsxdocument.h"
#include "xmlreport.h"

#include <QFile>

#include <limits>

using namespace reportdom;

namespace {

// Column points to the library's width unit.
const double PointsPerWidthUnit = 5.260273972602739;

enum XlsxBorder {
    XlsxNone = 0,
    XlsxThin = 1,
    XlsxMedium = 2,
    XlsxDashed = 3,
    XlsxDotted = 4,
    XlsxThick = 5,
    XlsxDouble = 6,
    XlsxHair = 7,
    XlsxMediumDashed = 8,
    XlsxDashDot = 9,
    XlsxMediumDashDot = 10,
    XlsxDashDotDot = 11,
    XlsxMediumDashDotDot = 12,
    XlsxSlantDashDot = 13
};

XlsxFormat cellFormat(const XmlReport &report, const QDomElement &cell)
{
    XlsxFormat format;
    const QDomElement style = report.cellStyle(cell);
    if (style.isNull())
        return format;
    QRgb interior;
    if (XmlReport::readInterior(style, &interior))
        format.setPatternBackgroundColor(interior);
    CellAlignment alignment;
    if (XmlReport::readAlignment(style, &alignment)) {
        switch (alignment.horizontal) {
        case ExcelLeft:
            format.setHorizontalAlignment(XlsxFormat::HorizontalLeft);
            break;
        case ExcelCenter:
            format.setHorizontalAlignment(XlsxFormat::HorizontalCenter);
            break;
        case ExcelRight:
            format.setHorizontalAlignment(XlsxFormat::HorizontalRight);
            break;
        }
        switch (alignment.vertical) {
        case ExcelTop:
            format.setVerticalAlignment(XlsxFormat::VerticalTop);
            break;
        case ExcelCenter:
            format.setVerticalAlignment(XlsxFormat::VerticalCenter);
            break;
        case ExcelBottom:
            format.setVerticalAlignment(XlsxFormat::VerticalBottom);
            break;
        }
        format.setTextWrap(alignment.wrap);
        if (alignment.rotation != 0)
            format.setRotation(alignment.rotation);
    }
    CellFont font;
    if (report.readFont(style, &font))
        format.setFont(font.name, font.size, font.flags & FontBold, font.flags & FontItalic,
                       font.flags & FontUnderline);
    const QPair<int, XlsxFormat::Side> sides[] = {
        { BorderLeft, XlsxFormat::SideLeft },
        { BorderTop, XlsxFormat::SideTop },
        { BorderRight, XlsxFormat::SideRight },
        { BorderBottom, XlsxFormat::SideBottom },
    };
    for (const auto &side : sides) {
        BorderLine border;
        if (XmlReport::readBorder(style, side.first, &border))
            format.setBorder(side.second,
                             XmlReport::xlsxBorderStyle(border.lineStyle, border.weight),
                             border.colour);
    }
    return format;
}

// A sheet's print set-up as the report file holds it: the copy then prints as the report does.
XlsxPageSetup pageSetupOf(const XmlReport &report, const QDomElement &sheet)
{
    XmlReport view(report); // the readers read the view's sheet
    view.worksheet = sheet;
    view.pageSetup = view.findPageSetup();
    view.printOptions = view.findPrint();
    XlsxPageSetup setup;
    setup.landscape = view.isLandscape();
    setup.paperSize = view.paperSizeIndex();
    // Inches, as the file holds them.
    const QDomElement margins = firstDescendant(view.pageSetup, QStringLiteral("PageMargins"));
    setup.left = attributeNumber(margins, QStringLiteral("x:Left"));
    setup.right = attributeNumber(margins, QStringLiteral("x:Right"));
    setup.top = attributeNumber(margins, QStringLiteral("x:Top"));
    setup.bottom = attributeNumber(margins, QStringLiteral("x:Bottom"));
    const QDomElement header = view.pageSetup.firstChildElement(QStringLiteral("Header"));
    setup.header = header.attribute(QStringLiteral("x:Data"));
    setup.headerMargin = attributeNumber(header, QStringLiteral("x:Margin"), 0.3);
    const QDomElement footer = view.pageSetup.firstChildElement(QStringLiteral("Footer"));
    setup.footer = footer.attribute(QStringLiteral("x:Data"));
    setup.footerMargin = attributeNumber(footer, QStringLiteral("x:Margin"), 0.3);
    setup.firstPageNumber = view.firstPageNumber();
    // Our pages hold the sheet's whole width. A spreadsheet program measures columns by its own
    // fonts, some a few percent wider: a sheet not fitted otherwise is fitted to the page's
    // width, which leaves a sheet that fits at its own size.
    setup.fitWidth = 1;
    setup.fitHeight = 0;
    if (!sheet.firstChildElement(QStringLiteral("WorksheetOptions"))
             .firstChildElement(QStringLiteral("FitToPage"))
             .isNull()) {
        setup.fitWidth = qMax(
            1, firstDescendant(view.printOptions, QStringLiteral("FitWidth")).text().toInt());
        setup.fitHeight
            = firstDescendant(view.printOptions, QStringLiteral("FitHeight")).text().toInt();
    }
    for (QDomElement rowBreak = sheet.firstChildElement(QStringLiteral("PageBreaks"))
                                    .firstChildElement(QStringLiteral("RowBreaks"))
                                    .firstChildElement(QStringLiteral("RowBreak"));
         !rowBreak.isNull(); rowBreak = rowBreak.nextSiblingElement(QStringLiteral("RowBreak")))
        setup.rowBreaks << rowBreak.firstChildElement(QStringLiteral("Row")).text().toInt();
    return setup;
}

// The rows of a report sheet that go into one sheet of the copy, from firstRow to lastRow (0:
// to the end), with their page set-up.
struct SheetPart
{
    int firstRow = 1;
    int lastRow = 0;
    XlsxPageSetup setup;
};

// A sheet of more page breaks than the format holds in one sheet goes on in further sheets,
// each starting where a page starts and numbering its pages on, so that no break is lost.
QList<SheetPart> sheetParts(const XlsxPageSetup &setup)
{
    QList<SheetPart> parts;
    const QList<int> &breaks = setup.rowBreaks;
    int firstBreak = 0;
    SheetPart part;
    do {
        part.setup = setup;
        part.setup.rowBreaks.clear();
        // Each part but the last holds one page more than it has breaks.
        part.setup.firstPageNumber = setup.firstPageNumber + firstBreak;
        // The break after the part's last page ends it and is no break of its own.
        const int lastBreak = firstBreak + XlsxDocument::maxRowBreaks;
        for (int i = firstBreak; i < lastBreak && i < breaks.size(); ++i)
            part.setup.rowBreaks << breaks.at(i) - part.firstRow + 1;
        part.lastRow = lastBreak < breaks.size() ? breaks.at(lastBreak) : 0;
        parts << part;
        part.firstRow = part.lastRow + 1;
        firstBreak = lastBreak + 1;
    } while (parts.last().lastRow > 0);
    return parts;
}

// The sheet name of a sheet's further part, within the format's 31 characters.
QString partName(const QString &name, int part)
{
    if (part == 0)
        return name;
    const QString suffix = QStringLiteral(" (%1)").arg(part + 1);
    return name.left(31 - suffix.size()) + suffix;
}

} // namespace

bool XmlReport::saveAsXlsx(const QString &fileName)
{
    const QString temporary = temporaryFileBeside(fileName, &saveError);
    if (temporary.isEmpty())
        return false;
    XlsxDocument copy(temporary);
    const QDomElement book = firstDescendant(document, QStringLiteral("Workbook"));
    const QDomNodeList sheets
        = book.isNull() ? QDomNodeList() : book.elementsByTagName(QStringLiteral("Worksheet"));
    for (int s = 0; s < sheets.size(); ++s) {
        const QDomElement sheet = sheets.item(s).toElement();
        const QList<SheetPart> parts = sheetParts(pageSetupOf(*this, sheet));
        for (int p = 0; p < parts.size(); ++p) {
            const SheetPart &part = parts.at(p);
            copy.addSheet(partName(sheet.attribute(QStringLiteral("ss:Name")), p));
            copy.setPageSetup(part.setup);
            table = firstDescendant(sheet, QStringLiteral("Table"));
            if (!table.isNull())
                copyRows(copy, part.firstRow, part.lastRow);
        }
    }
    if (!copy.save()) {
        saveError = copy.errorText();
        QFile::remove(temporary);
        return false;
    }
    return replaceWithFile(temporary, fileName, &saveError);
}

void XmlReport::copyRows(XlsxDocument &copy, int firstRow, int lastRow)
{
    int column = 1;
    const QDomNodeList columns = table.elementsByTagName(QStringLiteral("Column"));
    for (int i = 0; i < columns.size(); ++i) {
        const QDomElement element = columns.item(i).toElement();
        const int span = attributeInt(element, QStringLiteral("ss:Span"));
        const double width = attributeNumber(element, QStringLiteral("ss:Width"));
        copy.setColumnWidth(column, column + span, width / PointsPerWidthUnit);
        column += span + 1;
    }
    const int last = lastRow > 0 ? lastRow : std::numeric_limits<int>::max();
    const int shift = firstRow - 1;
    int r = firstRow;
    const QDomNodeList rows = table.elementsByTagName(QStringLiteral("Row"));
    for (int i = firstRow - 1; i < rows.size() && r <= last; ++i, ++r) {
        WorkProgress::keepResponsive();
        const QDomElement row = rows.item(i).toElement();
        copy.setRowHeight(r - shift, r - shift, rowHeightPoints(row, false));
        // Columns counted along the row as it is walked: a long row stays linear.
        int end = 0;
        for (QDomElement cell = row.firstChildElement(QStringLiteral("Cell")); !cell.isNull();
             cell = cell.nextSiblingElement(QStringLiteral("Cell"))) {
            const int c = nextCellColumn(cell, end, true);
            const XlsxFormat format = cellFormat(*this, cell);
            copy.write(r - shift, c, cellText(cell), format);
            const int down = qMin(attributeInt(cell, QStringLiteral("ss:MergeDown")), last - r);
            const int across = attributeInt(cell, QStringLiteral("ss:MergeAcross"));
            if (down != 0 || across != 0)
                copy.mergeCells(r - shift, c, r - shift + down, c + across, format);
            end = c + across;
        }
    }
}

int XmlReport::xlsxBorderStyle(int lineStyle, int weight)
{
    switch (lineStyle) {
    case LineDash:
        return weight == 2 ? XlsxMediumDashed : XlsxDashed;
    case LineDashDot:
        return weight == 2 ? XlsxMediumDashDot : XlsxDashDot;
    case LineDashDotDot:
        return weight == 2 ? XlsxMediumDashDotDot : XlsxDashDotDot;
    case LineDot:
        return XlsxDotted;
    case LineDouble:
        return XlsxDouble;
    case LineSlantDashDot:
        return XlsxSlantDashDot;
    default:
        switch (weight) {
        case 0:
            return XlsxHair;
        case 1:
            return XlsxThin;
        case 2:
            return XlsxMedium;
        case 3:
            return XlsxThick;
        default:
            return XlsxNone;
        }
    }
}
