#include "xmlreport.h"

#include "celltextlayout.h"
#include "legacycodec.h"
#include "reportdom.h"
#include "reportfiletext.h"
#include "reportinput.h"
#include "workprogress.h"

#include <QDebug>
#include <QDir>
#include <QDomNamedNodeMap>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlInputSource>

using namespace reportdom;

namespace {

const QString BlockMark = QStringLiteral("#BLOCK#");

// Marks the start of a value of blanks only while the file is parsed.
const QChar BlankValueMark(0xE000);

// The parser keeps only 16 bits of a character reference: a character beyond the basic plane is
// handed to it as the references of its two UTF-16 halves. It also drops text of blanks only, so
// a cell value of blanks only is handed to it behind a mark that restoreBlankValues removes.
QString forTheParser(const QString &text, bool *marked)
{
    static const QRegularExpression beyond(
        QStringLiteral("&#x(1[0-9a-fA-F]{4}|10[0-9a-fA-F]{4});"));
    static const QRegularExpression blanks(
        QStringLiteral("(<Data\\b[^>]*>)([ \\t\\r\\n]+</Data>)"));
    *marked = text.contains(blanks);
    if (!text.contains(QLatin1String("&#x1")) && !*marked)
        return text;
    QString result;
    int last = 0;
    QRegularExpressionMatchIterator references = beyond.globalMatch(text);
    while (references.hasNext()) {
        const QRegularExpressionMatch reference = references.next();
        const uint code = reference.captured(1).toUInt(nullptr, 16);
        result += text.midRef(last, reference.capturedStart() - last);
        result += QStringLiteral("&#x%1;&#x%2;")
                      .arg(QChar::highSurrogate(code), 0, 16)
                      .arg(QChar::lowSurrogate(code), 0, 16);
        last = reference.capturedEnd();
    }
    result += text.midRef(last);
    result.replace(blanks, QStringLiteral("\\1&#x%1;\\2").arg(BlankValueMark.unicode(), 0, 16));
    return result;
}

// The parse of a large house's report file is one call of many seconds: the windows are
// painted while it reads the text.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
class ResponsiveInputSource : public QXmlInputSource
{
public:
    QChar next() override
    {
        if ((++m_read & 0xffff) == 0)
            WorkProgress::keepResponsive();
        return QXmlInputSource::next();
    }

private:
    quint32 m_read = 0;
};

// What QDomDocument::setContent(const QString &) does, through the source above.
bool parseResponsively(QDomDocument &document, const QString &text)
{
    ResponsiveInputSource source;
    source.setData(text);
    return document.setContent(&source, false);
}
QT_WARNING_POP

// No report nests its elements more than a few levels deep.
const int maximumElementDepth = 256;

// Takes the mark of forTheParser off the values of blanks only.
void restoreBlankValues(const QDomDocument &document)
{
    const QDomNodeList values = document.elementsByTagName(QStringLiteral("Data"));
    for (int i = 0; i < values.size(); ++i) {
        QDomNode text = values.at(i).firstChild();
        if (text.isText() && text.nodeValue().startsWith(BlankValueMark)
            && text.nodeValue().mid(1).trimmed().isEmpty())
            text.setNodeValue(text.nodeValue().mid(1));
    }
}

// Writes a document as a report file in Windows-1251. The file replaces an older one only once
// it is complete.
bool writeReportDocument(const QDomDocument &document, const QString &fileName, QString *reason)
{
    if (fileName.isEmpty())
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        *reason = file.errorString();
        return false;
    }
    // A full disk lets part of the text through before the write stops.
    if (!writeReportText(document, &file, legacy8BitCodec())) {
        *reason = file.error() != QFileDevice::NoError ? file.errorString() : qt_error_string();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

// The largest index or span a spreadsheet's grid holds for an element of that tag; 0 for others.
int sheetLimit(const QString &tag)
{
    if (tag == QLatin1String("Row"))
        return XmlReport::SheetRows;
    if (tag == QLatin1String("Column") || tag == QLatin1String("Cell"))
        return 16384;
    return 0;
}

// Whether every row and column a sheet names lies inside a spreadsheet's grid: an index or span
// beyond it would have the rows made explicit one by one until memory runs out.
bool withinSheetLimits(const QDomDocument &document)
{
    // One walk: the file of a large house holds tens of thousands of cells.
    for (QDomNode node = document.firstChild(); !node.isNull();
         node = reportdom::nextDescendant(node, document)) {
        WorkProgress::keepResponsive();
        if (!node.isElement())
            continue;
        const int limit = sheetLimit(node.nodeName());
        if (limit == 0)
            continue;
        const QDomElement element = node.toElement();
        for (const char *name : { "ss:Index", "ss:Span", "ss:MergeAcross", "ss:MergeDown" }) {
            const QString value = element.attribute(QLatin1String(name));
            if (value.isEmpty())
                continue;
            bool ok = false;
            const qlonglong number = value.toLongLong(&ok);
            if (ok && number > limit)
                return false;
        }
    }
    return true;
}

// Making a sheet's rows explicit adds at most the nodes of a sheet of empty rows as tall as a
// spreadsheet's grid; a row copied into a gap counts with all it holds.
const qint64 maximumMadeNodes = 1048576;

qint64 nodesOf(const QDomNode &top)
{
    qint64 count = 1;
    for (QDomNode node = top.firstChild(); !node.isNull(); node = nextDescendant(node, top))
        ++count;
    return count;
}

// Whether making the rows of every sheet explicit (expandRows) stays within maximumMadeNodes:
// a row at the grid's last index after a wide row copies that row a million times.
bool expansionWithinBounds(const QDomDocument &document)
{
    const QDomElement book = firstDescendant(document, QStringLiteral("Workbook"));
    qint64 made = 0;
    for (QDomElement sheet = book.firstChildElement(QStringLiteral("Worksheet")); !sheet.isNull();
         sheet = sheet.nextSiblingElement(QStringLiteral("Worksheet"))) {
        const QDomElement table = firstDescendant(sheet, QStringLiteral("Table"));
        qint64 position = 0;
        QDomElement previous;
        for (QDomElement row = table.firstChildElement(QStringLiteral("Row")); !row.isNull();
             previous = row, row = reportdom::nextRow(row)) {
            ++position;
            if (!row.hasAttribute(QStringLiteral("ss:Index")))
                continue;
            const int index = attributeInt(row, QStringLiteral("ss:Index"));
            if (index <= position)
                continue;
            const qint64 each
                = !previous.isNull() && previous.hasAttribute(QStringLiteral("ss:Span"))
                ? nodesOf(previous)
                : 1;
            made += (index - position) * each;
            if (made > maximumMadeNodes)
                return false;
            position = index;
        }
    }
    return true;
}

} // namespace

XmlReport::XmlReport()
    // The block store exists from the start, so that copies share it before anything is cut.
    : blockStore(QString())
    , textLayouts(new CellTextLayouts)
    , fillRows(new FillRows)
{
    clear();
    setWidthScale(true);
}

XmlReport::XmlReport(const XmlReport &other) = default;
XmlReport &XmlReport::operator=(const XmlReport &other) = default;
XmlReport::~XmlReport() = default;

void XmlReport::clear()
{
    pageStartHeight = 0;
    worksheet = QDomElement();
    table = QDomElement();
    pageSetup = QDomElement();
    printOptions = QDomElement();
    currentRow = QDomElement();
    lastMeasuredRow = QDomElement();
    breakRow = QDomElement();
    pageFill = pageStartHeight;
    resetBlock();
    buildRow = QDomElement();
    buildCell = QDomElement();
    heightMargin = 1.1f;
    blockValues.clear();
}

void XmlReport::setWidthScale(bool standard)
{
    pointToPixel = 0.75f;
    widthFactor = standard ? 0.75f : 0.87f;
    setColumnWidths(truncatedPixels(48, widthFactor));
}

bool XmlReport::load(const QString &fileName)
{
    loadMisencoding = reportinput::Misencoding();
    loadOversized = false;
    loadedFile = fileName;
    // Copies made before fill the workbook they had.
    fillRows.reset(new FillRows);
    if (fileName.isEmpty())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The parser is given the text that was checked, not the bytes to decode on its own.
    // A Russian word of bytes in another encoding would print as replacement characters.
    const QString content = reportinput::decoded(file.readAll(), &loadMisencoding);
    if (!loadMisencoding.isEmpty() || !reportinput::parsable(content, maximumElementDepth)) {
        document = QDomDocument();
        return false;
    }
    bool marked = false;
    if (!parseResponsively(document, forTheParser(content, &marked))) {
        document = QDomDocument(); // not the part the parser got through
        return false;
    }
    if (marked)
        restoreBlankValues(document);
    if (!withinSheetLimits(document) || !expansionWithinBounds(document)) {
        document = QDomDocument();
        loadOversized = true;
        return false;
    }
    workbook = findWorkbook();
    styles = findStyles();
    styleIndex.clear();
    clearBlocks();
    selectWorksheet(QString());
    return true;
}

namespace {

QString shownPath(const QString &fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

} // namespace

QString XmlReport::loadFailure(const QString &fileName, bool templateFile) const
{
    const QString shown = shownPath(fileName);
    const QString file = templateFile ? QStringLiteral("Файл шаблона %1").arg(shown)
                                      : QStringLiteral("Файл отчёта %1").arg(shown);
    if (!QFileInfo(fileName).isFile())
        return templateFile ? QStringLiteral("Не найден файл шаблона %1").arg(shown)
                            : QStringLiteral("Не найден файл отчёта %1").arg(shown);
    const reportinput::Misencoding misencoding = loadMisencoding;
    if (!misencoding.known)
        return QStringLiteral("%1 объявлен в кодировке %2, которую программа не знает: сохраните "
                              "его в кодировке UTF-8")
            .arg(file, misencoding.encoding);
    if (!misencoding.isEmpty()) {
        const QString namedBy = misencoding.namedBy == XmlEncoding::Mark
            ? QStringLiteral("которую называет метка порядка байтов в его начале")
            : misencoding.namedBy == XmlEncoding::ZeroBytes
            ? QStringLiteral("которую показывают нулевые байты в его начале")
            : QStringLiteral("которую называет его объявление (без объявления - UTF-8)");
        return QStringLiteral("%1 не в кодировке %2, %3: сохраните его в этой кодировке")
            .arg(file, misencoding.encoding, namedBy);
    }
    if (loadOversized)
        return QStringLiteral("%1 не прочитан: его строки или столбцы выходят за пределы листа "
                              "электронной таблицы или развернулись бы в лист, который не "
                              "поместится в памяти; замените файл исправным")
            .arg(file);
    return templateFile ? QStringLiteral("%1 не удалось прочитать как шаблон").arg(file)
                        : QStringLiteral("%1 не удалось прочитать как отчёт").arg(file);
}

QString XmlReport::fillFailure() const
{
    return QStringLiteral("Файл шаблона %1 не годится: его блоки, повторённые для документа, "
                          "заняли бы больше строк, чем вмещает лист электронной таблицы "
                          "(1 048 576), - например, из-за строки далеко ниже блока; замените "
                          "файл исправным")
        .arg(shownPath(loadedFile));
}

bool XmlReport::save(const QString &fileName, bool asXlsx)
{
    setPrintArea(rowCount(), columnCount(), false);
    saveError.clear();
    if (fileName.isEmpty())
        return false;
    if (asXlsx)
        return saveAsXlsx(fileName);
    return writeReportDocument(document, fileName, &saveError);
}

void XmlReport::selectWorksheet(const QString &name)
{
    sheetName = name;
    worksheet = findWorksheet();
    table = findTable();
    pageSetup = findPageSetup();
    printOptions = findPrint();
    prepareWorksheet();
}

void XmlReport::prepareWorksheet()
{
    // The sheet's rows are counted again when the fill prints into it.
    fillRows->table = QDomElement();
    readColumnWidths();
    expandRows();
    cutBlocks();
    calcPageSize();
}

void XmlReport::removeWorksheet(const QString &name)
{
    sheetName = name;
    const QDomElement sheet = findWorksheet();
    if (!sheet.isNull() && !workbook.isNull() && sheet.parentNode() == workbook)
        workbook.removeChild(sheet);
    selectWorksheet(QString());
}

namespace {

// The sheet takes the new name, and its own names, its print area among them, go on referring
// to it.
void nameSheet(QDomElement sheet, const QString &name, const QString &newName)
{
    sheet.setAttribute(QStringLiteral("ss:Name"), newName);
    const QDomNodeList ranges = sheet.firstChildElement(QStringLiteral("Names"))
                                    .elementsByTagName(QStringLiteral("NamedRange"));
    for (int i = 0; i < ranges.size(); ++i) {
        QDomElement range = ranges.item(i).toElement();
        const QString reference = range.attribute(QStringLiteral("ss:RefersTo"));
        for (const QString &form : { QStringLiteral("=%1!"), QStringLiteral("='%1'!") }) {
            if (reference.startsWith(form.arg(name))) {
                range.setAttribute(QStringLiteral("ss:RefersTo"),
                                   form.arg(newName) + reference.mid(form.arg(name).size()));
                break;
            }
        }
    }
}

} // namespace

void XmlReport::renameWorksheet(const QString &name, const QString &newName)
{
    selectWorksheet(name);
    if (worksheet.isNull())
        return;
    nameSheet(worksheet, name, newName);
}

void XmlReport::copyWorksheet(const QString &name, const QString &newName)
{
    const QString selected = sheetName;
    sheetName = name;
    const QDomElement sheet = findWorksheet();
    sheetName = selected;
    if (name.isEmpty() || sheet.isNull() || workbook.isNull() || sheet.parentNode() != workbook)
        return;
    const QDomElement copy = sheet.cloneNode(true).toElement();
    workbook.insertAfter(copy, sheet);
    nameSheet(copy, name, newName);
}

QDomElement XmlReport::findWorkbook() const
{
    return document.firstChildElement(QStringLiteral("Workbook"));
}

QDomElement XmlReport::findStyles() const
{
    return workbook.firstChildElement(QStringLiteral("Styles"));
}

QDomElement XmlReport::findWorksheet()
{
    const QDomElement book = firstDescendant(document, QStringLiteral("Workbook"));
    if (book.isNull())
        return QDomElement();
    // The sheets are the workbook's children; a search of its whole tree would visit every cell.
    for (QDomElement sheet = book.firstChildElement(QStringLiteral("Worksheet")); !sheet.isNull();
         sheet = sheet.nextSiblingElement(QStringLiteral("Worksheet"))) {
        if (sheetName.isEmpty()) {
            sheetName = sheet.attribute(QStringLiteral("ss:Name"));
            return sheet;
        }
        if (sheet.attribute(QStringLiteral("ss:Name")) == sheetName)
            return sheet;
    }
    return QDomElement();
}

QDomElement XmlReport::findTable() const
{
    return firstDescendant(worksheet, QStringLiteral("Table"));
}

QDomElement XmlReport::findPageSetup() const
{
    return worksheet.firstChildElement(QStringLiteral("WorksheetOptions"))
        .firstChildElement(QStringLiteral("PageSetup"));
}

QDomElement XmlReport::findPrint() const
{
    return worksheet.firstChildElement(QStringLiteral("WorksheetOptions"))
        .firstChildElement(QStringLiteral("Print"));
}

void XmlReport::readColumnWidths()
{
    const int defaultWidth = defaultColumnWidth();
    setColumnWidths(defaultWidth);
    if (table.isNull())
        return;
    int next = 1;
    // The columns are the table's children; a search of its whole tree would visit every cell.
    for (QDomElement column = table.firstChildElement(QStringLiteral("Column")); !column.isNull();
         column = column.nextSiblingElement(QStringLiteral("Column"))) {
        const int index = attributeInt(column, QStringLiteral("ss:Index"), next);
        const int count = attributeInt(column, QStringLiteral("ss:Span")) + 1;
        const int width = column.hasAttribute(QStringLiteral("ss:Width"))
            ? truncatedPixels(attributeNumber(column, QStringLiteral("ss:Width")), widthFactor)
            : defaultWidth;
        for (int c = qMax(index, 1); c < index + count && c <= MaxColumns; ++c)
            columnWidths[c - 1] = width;
        next = index + count;
    }
}

int XmlReport::defaultColumnWidth() const
{
    if (table.isNull())
        return 0;
    return truncatedPixels(attributeNumber(table, QStringLiteral("ss:DefaultColumnWidth"), 48),
                           widthFactor);
}

void XmlReport::expandRows()
{
    resetRowCursor();
    int position = 0;
    while (nextRow()) {
        WorkProgress::keepResponsive();
        ++position;
        if (!currentRow.hasAttribute(QStringLiteral("ss:Index")))
            continue;
        const int index = attributeInt(currentRow, QStringLiteral("ss:Index"));
        if (index > position) {
            QDomNode parent = currentRow.parentNode();
            QDomElement previous = previousRow(currentRow);
            if (!previous.isNull() && previous.hasAttribute(QStringLiteral("ss:Span"))) {
                previous.removeAttribute(QStringLiteral("ss:Span"));
                for (int i = position; i < index; ++i)
                    parent.insertAfter(previous.cloneNode(true), previous);
            } else {
                for (int i = position; i < index; ++i)
                    parent.insertBefore(document.createElement(QStringLiteral("Row")), currentRow);
            }
            position = index;
        }
        currentRow.removeAttribute(QStringLiteral("ss:Index"));
    }
    resetRowCursor();
}

bool XmlReport::nextRow()
{
    if (table.isNull())
        return false;
    currentRow = currentRow.isNull() ? table.firstChildElement(QStringLiteral("Row"))
                                     : reportdom::nextRow(currentRow);
    return !currentRow.isNull();
}

void XmlReport::lastRow()
{
    currentRow = table.lastChildElement(QStringLiteral("Row"));
}

bool XmlReport::hasLastRow()
{
    lastRow();
    return !currentRow.isNull();
}

float XmlReport::rowHeightPoints(const QDomElement &row, bool explicitOnly) const
{
    if (row.isNull())
        return 0;
    if (row.hasAttribute(QStringLiteral("ss:Height")))
        return float(attributeNumber(row, QStringLiteral("ss:Height")));
    if (explicitOnly)
        return 0;
    return float(attributeNumber(table, QStringLiteral("ss:DefaultRowHeight"), 12.75));
}

int XmlReport::rowHeight(const QDomElement &row, bool explicitOnly) const
{
    return truncatedPixels(rowHeightPoints(row, explicitOnly), pointToPixel);
}

void XmlReport::cutBlocks()
{
    resetRowCursor();
    resetBlock();
    // Only a template still holds its block rows; a report file keeps the heights it was given.
    QDomElement row = table.firstChildElement(QStringLiteral("Row"));
    while (!row.isNull() && !rowContains(row, BlockMark)) {
        WorkProgress::keepResponsive();
        row = reportdom::nextRow(row);
    }
    if (row.isNull())
        return;
    fitTemplateRows();
    while (nextRow()) {
        if (currentRowContains(BlockMark))
            cutBlock();
    }
    resetRowCursor();
}

void XmlReport::cutBlock()
{
    const QDomElement data = findRowData(currentRow, BlockMark);
    if (data.isNull())
        return;
    QDomElement block = blockStore.createElement(data.text());
    blockStore.appendChild(block);
    int height = 0;
    QDomElement row = reportdom::nextRow(currentRow);
    while (!row.isNull() && !rowContains(row, BlockMark)) {
        height += rowHeight(row, false);
        block.appendChild(blockStore.importNode(row, true));
        const QDomElement next = reportdom::nextRow(row);
        row.parentNode().removeChild(row);
        row = next;
    }
    block.setAttribute(QStringLiteral("Height"), height);
    const QDomElement previous = previousRow(currentRow);
    currentRow.parentNode().removeChild(currentRow);
    currentRow = previous;
}

void XmlReport::resetBlock()
{
    currentBlock = QDomElement();
    blockName.clear();
    blockAnchor = QDomElement();
}

void XmlReport::clearBlocks()
{
    resetBlock();
    while (!blockStore.firstChild().isNull())
        blockStore.removeChild(blockStore.firstChild());
}

QDomElement XmlReport::findData(const QDomElement &cell, const QString &text)
{
    const QDomElement data = cell.firstChildElement(QStringLiteral("Data"));
    if (!data.isNull() && data.text().contains(text))
        return data;
    return QDomElement();
}

bool XmlReport::cellContains(const QDomElement &cell, const QString &text)
{
    return !findData(cell, text).isNull();
}

QDomElement XmlReport::findRowData(const QDomElement &row, const QString &text)
{
    for (QDomElement cell = row.firstChildElement(QStringLiteral("Cell")); !cell.isNull();
         cell = cell.nextSiblingElement(QStringLiteral("Cell"))) {
        const QDomElement data = findData(cell, text);
        if (!data.isNull())
            return data;
    }
    return QDomElement();
}

bool XmlReport::rowContains(const QDomElement &row, const QString &text)
{
    return !findRowData(row, text).isNull();
}

bool XmlReport::currentRowContains(const QString &text) const
{
    return rowContains(currentRow, text);
}

bool XmlReport::saveBlocks(const QString &fileName) const
{
    QString reason;
    return writeReportDocument(blockStore, fileName, &reason);
}

void XmlReport::showAttributes(const QDomElement &element)
{
    if (element.isNull()) {
        qDebug() << "Node is null!";
        return;
    }
    qDebug() << "Attributes of node " << element.nodeName();
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        qDebug() << attribute.nodeName() << attribute.nodeType() << attribute.nodeValue();
    }
}

void XmlReport::setColumnWidths(int width)
{
    std::fill(std::begin(columnWidths), std::end(columnWidths), width);
}
