// The .xlsx copy of a report: every sheet converted cell by cell, its report file read as a
// stream, so that a report of any size is copied in little memory.

#include "outputfile.h"
#include "reportdom.h"
#include "workprogress.h"
#include "xlsxdocument.h"
#include "xmlreport.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <QtMath>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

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
    const QSize fit = view.printFit();
    setup.fitWidth = fit.width();
    setup.fitHeight = fit.height();
    for (QDomElement rowBreak = sheet.firstChildElement(QStringLiteral("PageBreaks"))
                                    .firstChildElement(QStringLiteral("RowBreaks"))
                                    .firstChildElement(QStringLiteral("RowBreak"));
         !rowBreak.isNull(); rowBreak = rowBreak.nextSiblingElement(QStringLiteral("RowBreak")))
        setup.rowBreaks << rowBreak.firstChildElement(QStringLiteral("Row")).text().toInt();
    return setup;
}

// The tallest row of the copy in the engine's pixels.
int maxRowPixels(const XmlReport &book)
{
    return int(XlsxDocument::maxRowHeight / double(book.pointToPixel));
}

// Whether a cell's text is too tall for any row of the copy: it is then dealt out over the rows
// its row takes, a slice in each. A cell merged down is merged in the copy too.
bool isSliced(const XmlReport &book, const QDomElement &cell, const QString &text)
{
    return attributeInt(cell, QStringLiteral("ss:MergeDown")) <= 0 && !text.trimmed().isEmpty()
        && !XmlReport::cellIsPicture(text) && book.fittedRowHeight(cell, text) > maxRowPixels(book);
}

// Takes from the text the lines a row of room pixels holds, as the painter breaks them; a line
// taller than any row goes whole where it stands.
QString takeLines(const XmlReport &book, const QDomElement &cell, QString *text, int room)
{
    QString kept;
    QString rest;
    if (book.fittedRowHeight(cell, *text) <= room
        || !book.splitCellText(cell, *text, room, &kept, &rest)) {
        kept = *text;
        rest.clear();
    }
    *text = rest;
    return kept;
}

// The heights in points of the rows a report row takes in the copy: one row of its own height
// when the format holds it. Else each row but the last holds as many lines of the sliced texts
// as the format's tallest row can, and is as tall as they need: the last row keeps the rest of
// the report row's height, or takes what the texts' last lines need when that is more.
std::vector<double> copyRowHeights(const XmlReport &book, const QDomElement &row)
{
    const double points = book.rowHeightPoints(row, false);
    if (points <= XlsxDocument::maxRowHeight)
        return { points };
    QList<QPair<QDomElement, QString>> texts; // the lines not yet dealt out, by sliced cell
    for (QDomElement cell = row.firstChildElement(QStringLiteral("Cell")); !cell.isNull();
         cell = cell.nextSiblingElement(QStringLiteral("Cell"))) {
        const QString text = XmlReport::cellText(cell);
        if (isSliced(book, cell, text))
            texts << qMakePair(cell, text);
    }
    const int room = maxRowPixels(book);
    const double pixel = double(book.pointToPixel);
    double left = points / pixel;
    std::vector<double> heights;
    for (;;) {
        qreal needed = 0;
        for (const auto &text : qAsConst(texts))
            needed = qMax(needed, book.fittedTextHeight(text.first, text.second));
        if (qCeil(needed) <= room && left <= room) {
            heights.push_back(qMax(left, needed) * pixel);
            return heights;
        }
        // A row taller than its texts goes on in rows of the format's tallest.
        qreal height = qCeil(needed) <= room ? room : 0;
        for (auto &text : texts)
            height = qMax(
                height,
                book.fittedTextHeight(text.first, takeLines(book, text.first, &text.second, room)));
        heights.push_back(height * pixel);
        left -= height;
    }
}

// A sliced cell's text dealt out over the count rows copyRowHeights gives its row, as it deals
// them: each row but the last holds the lines it can, the last the rest.
QStringList textSlices(const XmlReport &book, const QDomElement &cell, QString text, int count)
{
    QStringList slices;
    for (int i = 0; i + 1 < count; ++i)
        slices << takeLines(book, cell, &text, maxRowPixels(book));
    slices << text;
    return slices;
}

// Where the rows of a report sheet lie in the copy: its rows taller than the format holds take
// several rows each, and every later row lies further down by the rows they add.
class CopyRows
{
public:
    // Rows are added in order, with the heights copyRowHeights gives them.
    void add(int row, std::vector<double> heights)
    {
        if (heights.size() > 1) {
            m_added += int(heights.size()) - 1;
            m_tall.push_back({ row, m_added, std::move(heights) });
        }
    }
    // The last row of the copy report row row takes, counted over the whole sheet; 0 for 0.
    int lastOf(int row) const
    {
        const auto above = lastTallUpTo(row);
        return row + (above == m_tall.cend() ? 0 : above->added);
    }
    // The heights of the rows a row taller than the format holds takes; empty for another row.
    std::vector<double> tallHeights(int row) const
    {
        const auto tall = lastTallUpTo(row);
        return tall != m_tall.cend() && tall->row == row ? tall->heights : std::vector<double>();
    }

private:
    struct Tall
    {
        int row;
        int added; // the rows added by it and the tall rows above it
        std::vector<double> heights;
    };
    // The last tall row at or above row; end() for none.
    std::vector<Tall>::const_iterator lastTallUpTo(int row) const
    {
        const auto after = std::upper_bound(m_tall.cbegin(), m_tall.cend(), row,
                                            [](int r, const Tall &tall) { return r < tall.row; });
        return after == m_tall.cbegin() ? m_tall.cend() : std::prev(after);
    }

    std::vector<Tall> m_tall;
    int m_added = 0;
};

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
QList<SheetPart> sheetParts(const XlsxPageSetup &setup, const CopyRows &rows)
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
        const int above = rows.lastOf(part.firstRow - 1);
        for (int i = firstBreak; i < lastBreak && i < breaks.size(); ++i)
            part.setup.rowBreaks << rows.lastOf(breaks.at(i)) - above;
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

// A report file read as a stream, so that a file of any size is read in little memory: the
// workbook without its rows is built as a small document, and each row of a sheet's table is
// handed over as it is read, then dropped. The sheets are those below the first Workbook, the
// rows those below the first Table of each, as the copy takes them.
class ReportStream
{
public:
    // False, with errorText, when the file cannot be read; a file without elements reads as a
    // workbook without sheets.
    bool read(const QString &fileName);

    QDomDocument skeleton;
    QString errorText;
    // Whether a row, given with its attributes, is handed over with its cells too; unset: every
    // row is. table is the skeleton's Table of the sheet.
    std::function<bool(const QDomElement &table, const QDomElement &row)> cellsWanted;
    std::function<void(int sheet)> sheetStarted;
    // number counts the sheet's rows from 1; table is the skeleton's Table of the sheet.
    std::function<void(int sheet, const QDomElement &table, const QDomElement &row, int number)>
        rowRead;
    std::function<void(int sheet)> sheetEnded;

private:
    // The element the reader stands on, with its attributes, in document.
    static QDomElement startedElement(const QXmlStreamReader &xml, QDomDocument &document);
    // The content of the element the reader stands on, read into top; the reader is left on
    // its end.
    static void readContent(QXmlStreamReader &xml, QDomDocument &document, const QDomElement &top);
};

QDomElement ReportStream::startedElement(const QXmlStreamReader &xml, QDomDocument &document)
{
    QDomElement element = document.createElement(xml.qualifiedName().toString());
    for (const QXmlStreamAttribute &attribute : xml.attributes())
        element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    return element;
}

void ReportStream::readContent(QXmlStreamReader &xml, QDomDocument &document,
                               const QDomElement &top)
{
    QDomNode parent = top;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            parent = parent.appendChild(startedElement(xml, document));
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            parent = parent.parentNode();
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // Blanks kept: a value of blanks only is a value.
            parent.appendChild(document.createTextNode(xml.text().toString()));
            break;
        default:
            break;
        }
    }
}

bool ReportStream::read(const QString &fileName)
{
    skeleton = QDomDocument(QString()); // a document to build in, not a null one
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        errorText = file.errorString();
        return false;
    }
    QXmlStreamReader xml(&file);
    xml.setNamespaceProcessing(false);
    QDomDocument rows { QString() }; // each row while it is handed over
    QDomNode parent = skeleton;
    int depth = 0;
    int workbookDepth = 0; // 0 before the first Workbook, -1 after it
    int sheet = -1;
    int sheetDepth = 0;
    QDomElement table;
    int tableDepth = 0;
    int rowNumber = 0;
    bool anyElement = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            anyElement = true;
            const QStringRef name = xml.qualifiedName();
            if (tableDepth > 0 && name == QLatin1String("Row")) {
                WorkProgress::keepResponsive();
                const QDomElement row = startedElement(xml, rows);
                if (!cellsWanted || cellsWanted(table, row))
                    readContent(xml, rows, row);
                else
                    xml.skipCurrentElement();
                rowRead(sheet, table, row, ++rowNumber);
                break;
            }
            ++depth;
            const QDomElement element = startedElement(xml, skeleton);
            parent = parent.appendChild(element);
            if (workbookDepth == 0 && name == QLatin1String("Workbook")) {
                workbookDepth = depth;
            } else if (workbookDepth > 0 && sheetDepth == 0 && name == QLatin1String("Worksheet")) {
                sheetDepth = depth;
                table = QDomElement();
                rowNumber = 0;
                sheetStarted(++sheet);
            } else if (sheetDepth > 0 && table.isNull() && name == QLatin1String("Table")) {
                table = element;
                tableDepth = depth;
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (depth == tableDepth)
                tableDepth = 0;
            if (depth == sheetDepth) {
                sheetDepth = 0;
                sheetEnded(sheet);
            }
            if (depth == workbookDepth)
                workbookDepth = -1;
            parent = parent.parentNode();
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (!xml.isWhitespace())
                parent.appendChild(skeleton.createTextNode(xml.text().toString()));
            break;
        case QXmlStreamReader::DTD:
            // A document type could expand its entities into any size.
            errorText = QStringLiteral("файл %1 не является отчётом").arg(fileName);
            return false;
        default:
            break;
        }
    }
    if (xml.hasError()
        && !(xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !anyElement)) {
        errorText = QStringLiteral("файл %1 не читается (строка %2: %3)")
                        .arg(QDir::toNativeSeparators(fileName))
                        .arg(xml.lineNumber())
                        .arg(xml.errorString());
        return false;
    }
    return true;
}

// One sheet of the report going into the copy, part by part.
class SheetCopy
{
public:
    SheetCopy(const XmlReport &book, XlsxDocument &copy, const QDomElement &sheet,
              const CopyRows &rows)
        : m_book(book)
        , m_copy(copy)
        , m_sheet(sheet)
        , m_table(firstDescendant(sheet, QStringLiteral("Table")))
        , m_rows(rows)
        , m_parts(sheetParts(pageSetupOf(book, sheet), rows))
    {
        startPart(0);
    }

    // The row number of the sheet's table, with its cells.
    void copyRow(const QDomElement &row, int number);
    // The parts no row has reached are in the copy as well.
    void finish()
    {
        while (m_part + 1 < m_parts.size())
            startPart(m_part + 1);
    }

private:
    void startPart(int part);
    const XlsxFormat &formatOf(const QDomElement &cell);

    const XmlReport &m_book;
    XlsxDocument &m_copy;
    const QDomElement m_sheet;
    const QDomElement m_table;
    const CopyRows &m_rows;
    const QList<SheetPart> m_parts;
    int m_part = 0;
    int m_above = 0; // the copy rows of the parts before this one
    QHash<QString, XlsxFormat> m_formats; // by style
};

void SheetCopy::startPart(int part)
{
    m_part = part;
    const SheetPart &sheetPart = m_parts.at(part);
    m_above = m_rows.lastOf(sheetPart.firstRow - 1);
    m_copy.addSheet(partName(m_sheet.attribute(QStringLiteral("ss:Name")), part));
    m_copy.setPageSetup(sheetPart.setup);
    if (m_table.isNull())
        return;
    int column = 1;
    const QDomNodeList columns = m_table.elementsByTagName(QStringLiteral("Column"));
    for (int i = 0; i < columns.size(); ++i) {
        const QDomElement element = columns.item(i).toElement();
        const int span = attributeInt(element, QStringLiteral("ss:Span"));
        const double width = attributeNumber(element, QStringLiteral("ss:Width"));
        m_copy.setColumnWidth(column, column + span, width / PointsPerWidthUnit);
        column += span + 1;
    }
}

const XlsxFormat &SheetCopy::formatOf(const QDomElement &cell)
{
    const QString style = cell.attribute(QStringLiteral("ss:StyleID"));
    auto known = m_formats.find(style);
    if (known == m_formats.end())
        known = m_formats.insert(style, cellFormat(m_book, cell));
    return known.value();
}

void SheetCopy::copyRow(const QDomElement &row, int number)
{
    while (m_parts.at(m_part).lastRow > 0 && number > m_parts.at(m_part).lastRow
           && m_part + 1 < m_parts.size())
        startPart(m_part + 1);
    const int partEnd = m_parts.at(m_part).lastRow > 0 ? m_parts.at(m_part).lastRow
                                                       : std::numeric_limits<int>::max();
    const int first = m_rows.lastOf(number - 1) + 1 - m_above;
    const std::vector<double> tallHeights = m_rows.tallHeights(number);
    const int count = qMax(1, int(tallHeights.size()));
    m_copy.setRowHeight(first, first,
                        count > 1 ? tallHeights.front() : m_book.rowHeightPoints(row, false));
    // A text too tall for one row goes on in the rows its row takes, each row holding the lines
    // the painter fits in it: a spreadsheet program shows a text merged over rows only as far as
    // the page it starts on lets it. A text one row holds is merged over them.
    struct Sliced
    {
        int column;
        int across;
        QStringList slices;
        XlsxFormat format;
    };
    std::vector<Sliced> sliced;
    // The text's box is drawn round all its rows.
    const auto sliceLook = [count](XlsxFormat look, int slice) {
        if (slice > 0)
            look.setBorder(XlsxFormat::SideTop, 0, 0);
        if (slice < count - 1)
            look.setBorder(XlsxFormat::SideBottom, 0, 0);
        return look;
    };
    const auto writeSlice = [&](const Sliced &cell, int slice) {
        const XlsxFormat look = sliceLook(cell.format, slice);
        m_copy.write(first + slice, cell.column, XmlReport::asTyped(cell.slices.at(slice)), look);
        if (cell.across > 0)
            m_copy.mergeCells(first + slice, cell.column, first + slice, cell.column + cell.across,
                              look);
    };
    // Columns counted along the row as it is walked: a long row stays linear.
    int end = 0;
    for (QDomElement cell = row.firstChildElement(QStringLiteral("Cell")); !cell.isNull();
         cell = cell.nextSiblingElement(QStringLiteral("Cell"))) {
        const int c = XmlReport::nextCellColumn(cell, end, true);
        const XlsxFormat &format = formatOf(cell);
        const QString text = XmlReport::cellText(cell);
        // A merged cell ends with the part it starts in.
        const int down = qMax(0, attributeInt(cell, QStringLiteral("ss:MergeDown")));
        const int across = qMax(0, attributeInt(cell, QStringLiteral("ss:MergeAcross")));
        end = c + across;
        if (count > 1 && isSliced(m_book, cell, text)) {
            sliced.push_back({ c, across, textSlices(m_book, cell, text, count), format });
            writeSlice(sliced.back(), 0);
            continue;
        }
        // The copy is the user's to edit and search: no guard against markup is left in it.
        m_copy.write(first, c, XmlReport::asTyped(text), format);
        const int lastRow = m_rows.lastOf(qMin(number + down, partEnd)) - m_above;
        if (lastRow > first || across > 0)
            m_copy.mergeCells(first, c, lastRow, c + across, format);
    }
    // The copy's rows are written in order: the rows a tall row adds follow its first.
    for (int slice = 1; slice < count; ++slice) {
        m_copy.setRowHeight(first + slice, first + slice, tallHeights.at(size_t(slice)));
        for (const Sliced &cell : sliced)
            writeSlice(cell, slice);
    }
}

} // namespace

bool XmlReport::saveAsXlsx(const QString &fileName)
{
    // The workbook is copied as its report file is.
    const QString report = temporaryFileBeside(fileName, &saveError);
    if (report.isEmpty())
        return false;
    const bool saved = save(report, false) && saveFileAsXlsx(report, fileName, &saveError);
    QFile::remove(report);
    const QDomNodeList sheets = firstDescendant(document, QStringLiteral("Workbook"))
                                    .elementsByTagName(QStringLiteral("Worksheet"));
    if (!sheets.isEmpty())
        table = firstDescendant(sheets.item(sheets.size() - 1), QStringLiteral("Table"));
    return saved;
}

bool XmlReport::saveFileAsXlsx(const QString &reportFile, const QString &fileName, QString *reason)
{
    // The first reading finds the sheets' set-up, which follows their rows, and where the rows
    // lie in the copy; the second copies the rows.
    XmlReport book;
    // The sheet's table whose column widths the book holds: a tall row's texts are measured in
    // them.
    const auto useTable = [&book](const QDomElement &table) {
        if (book.table == table)
            return;
        book.table = table;
        book.readColumnWidths();
    };
    ReportStream stream;
    std::vector<CopyRows> sheetRows;
    stream.sheetStarted = [&](int) {
        // The styles come before the sheets.
        book.document = stream.skeleton;
        book.workbook = book.findWorkbook();
        book.styles = book.findStyles();
        sheetRows.emplace_back();
    };
    stream.cellsWanted = [&](const QDomElement &table, const QDomElement &row) {
        useTable(table);
        return book.rowHeightPoints(row, false) > XlsxDocument::maxRowHeight;
    };
    stream.rowRead = [&](int sheet, const QDomElement &table, const QDomElement &row, int number) {
        useTable(table);
        sheetRows.at(size_t(sheet)).add(number, copyRowHeights(book, row));
    };
    stream.sheetEnded = [](int) {};
    if (!stream.read(reportFile)) {
        *reason = stream.errorText;
        return false;
    }
    book.document = stream.skeleton;
    book.workbook = book.findWorkbook();
    book.styles = book.findStyles();
    const QDomNodeList sheets = firstDescendant(book.document, QStringLiteral("Workbook"))
                                    .elementsByTagName(QStringLiteral("Worksheet"));

    const QString temporary = temporaryFileBeside(fileName, reason);
    if (temporary.isEmpty())
        return false;
    bool read = true;
    {
        XlsxDocument copy(temporary);
        std::unique_ptr<SheetCopy> sheet;
        ReportStream rows;
        // A file replaced between the readings is copied as the second reading finds it.
        const CopyRows unknownRows;
        rows.sheetStarted = [&](int s) {
            useTable(firstDescendant(sheets.item(s), QStringLiteral("Table")));
            sheet.reset(new SheetCopy(book, copy, sheets.item(s).toElement(),
                                      size_t(s) < sheetRows.size() ? sheetRows.at(size_t(s))
                                                                   : unknownRows));
        };
        rows.rowRead = [&](int, const QDomElement &, const QDomElement &row, int number) {
            sheet->copyRow(row, number);
        };
        rows.sheetEnded = [&](int) { sheet->finish(); };
        if (!rows.read(reportFile)) {
            *reason = rows.errorText;
            read = false;
        } else if (!copy.save()) {
            *reason = copy.errorText();
            read = false;
        }
    }
    if (!read) {
        QFile::remove(temporary);
        return false;
    }
    return replaceWithFile(temporary, fileName, reason);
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
