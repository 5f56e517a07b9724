// The .xlsx copy of a report: every sheet converted cell by cell.

#include "outputfile.h"
#include "reportdom.h"
#include "workprogress.h"
#include "xlsxdocument.h"
#include "xmlreport.h"

#include <QFile>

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
    if (!sheet.firstChildElement(QStringLiteral("WorksheetOptions"))
             .firstChildElement(QStringLiteral("FitToPage"))
             .isNull()) {
        setup.fitWidth
            = firstDescendant(view.printOptions, QStringLiteral("FitWidth")).text().toInt();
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
        copy.addSheet(sheet.attribute(QStringLiteral("ss:Name")));
        copy.setPageSetup(pageSetupOf(*this, sheet));
        table = firstDescendant(sheet, QStringLiteral("Table"));
        if (table.isNull())
            continue;
        int column = 1;
        const QDomNodeList columns = table.elementsByTagName(QStringLiteral("Column"));
        for (int i = 0; i < columns.size(); ++i) {
            const QDomElement element = columns.item(i).toElement();
            const int span = attributeInt(element, QStringLiteral("ss:Span"));
            const double width = attributeNumber(element, QStringLiteral("ss:Width"));
            copy.setColumnWidth(column, column + span, width / PointsPerWidthUnit);
            column += span + 1;
        }
        int r = 1;
        const QDomNodeList rows = table.elementsByTagName(QStringLiteral("Row"));
        for (int i = 0; i < rows.size(); ++i, ++r) {
            WorkProgress::keepResponsive();
            const QDomElement row = rows.item(i).toElement();
            copy.setRowHeight(r, r, rowHeightPoints(row, false));
            // Columns counted along the row as it is walked: a long row stays linear.
            int end = 0;
            for (QDomElement cell = row.firstChildElement(QStringLiteral("Cell")); !cell.isNull();
                 cell = cell.nextSiblingElement(QStringLiteral("Cell"))) {
                const int c = nextCellColumn(cell, end, true);
                const XlsxFormat format = cellFormat(*this, cell);
                copy.write(r, c, cellText(cell), format);
                const int down = attributeInt(cell, QStringLiteral("ss:MergeDown"));
                const int across = attributeInt(cell, QStringLiteral("ss:MergeAcross"));
                if (down != 0 || across != 0)
                    copy.mergeCells(r, c, r + down, c + across, format);
                end = c + across;
            }
        }
    }
    if (!copy.save()) {
        saveError = copy.errorText();
        QFile::remove(temporary);
        return false;
    }
    return replaceWithFile(temporary, fileName, &saveError);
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
