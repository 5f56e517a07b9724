/*
 * Turns a flat spreadsheet document into one or several .fods files for printing, giving its
 * sheets the page set-up, row heights and page breaks of the source report. FlatSheets::split
 * streams the input: copyTable puts each kept sheet into a temporary file, and the rest gathers in
 * a skeleton with a numbered mark for each sheet. Styles the rows need are only noted on the way;
 * writeSheets then adds them to the skeleton's tree, cuts its text at the marks and joins the
 * pieces with the table files. Without a report the sheets keep the styles they came with.
 */
#include "flatsheets.h"

#include "reportdom.h"
#include "xmlreport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPageSize>
#include <QSizeF>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

// Tags and attributes are compared as plain text with their prefixes, so the input has to use the
// usual table:, text: and style: prefixes.
const QString tableTag = QStringLiteral("table:table");
const QString rowTag = QStringLiteral("table:table-row");
const QString repeatedAttribute = QStringLiteral("table:number-rows-repeated");
const QString styleAttribute = QStringLiteral("table:style-name");
const QString lineBreakTag = QStringLiteral("text:line-break");
// Stands in the document's frame for a sheet, which is written on its own.
const QString sheetMark = QStringLiteral("vt-sheet");
// Excel's paper size of the DL envelope; every other size prints on A4, as the painter does.
const int excelEnvelopeDl = 27;
// A sheet's file is copied a mebibyte at a time, so that a large one is not loaded whole.
const qint64 copyChunk = 1024 * 1024;

// Elements of a table that hold its rows: they are passed through, their rows read one by one.
bool holdsRows(const QStringRef &tag)
{
    return tag == QLatin1String("table:table-row-group")
        || tag == QLatin1String("table:table-header-rows")
        || tag == QLatin1String("table:table-rows");
}

// Writes the reader's present token to the writer. An invalid token writes nothing: the error
// stays in the reader, where split looks for it after its loop.
void copyToken(const QXmlStreamReader &reader, QXmlStreamWriter &writer)
{
    switch (reader.tokenType()) {
    case QXmlStreamReader::StartDocument:
        writer.writeStartDocument(reader.documentVersion().toString());
        break;
    case QXmlStreamReader::EndDocument:
        writer.writeEndDocument();
        break;
    case QXmlStreamReader::StartElement:
        // Names are copied with their prefixes: the reader leaves namespaces unresolved.
        writer.writeStartElement(reader.qualifiedName().toString());
        for (const QXmlStreamAttribute &attribute : reader.attributes())
            writer.writeAttribute(attribute.qualifiedName().toString(),
                                  attribute.value().toString());
        break;
    case QXmlStreamReader::EndElement:
        writer.writeEndElement();
        break;
    case QXmlStreamReader::Characters:
        if (reader.isCDATA())
            writer.writeCDATA(reader.text().toString());
        else
            writer.writeCharacters(reader.text().toString());
        break;
    case QXmlStreamReader::Comment:
        writer.writeComment(reader.text().toString());
        break;
    case QXmlStreamReader::ProcessingInstruction:
        writer.writeProcessingInstruction(reader.processingInstructionTarget().toString(),
                                          reader.processingInstructionData().toString());
        break;
    case QXmlStreamReader::DTD:
        writer.writeDTD(reader.text().toString());
        break;
    case QXmlStreamReader::EntityReference:
        writer.writeEntityReference(reader.name().toString());
        break;
    default:
        break;
    }
}

// Writes a node with its subtree by recursion. It covers the kinds readPiece builds (elements,
// CDATA, text and comments); a node of another kind is passed over.
void writeNode(QXmlStreamWriter &writer, const QDomNode &node)
{
    if (node.isElement()) {
        writer.writeStartElement(node.nodeName());
        const QDomNamedNodeMap attributes = node.attributes();
        for (int i = 0; i < attributes.size(); ++i)
            writer.writeAttribute(attributes.item(i).nodeName(), attributes.item(i).nodeValue());
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
            writeNode(writer, child);
        writer.writeEndElement();
    } else if (node.isCDATASection()) {
        // Asked before isText(), which is true for a CDATA section as well: in the other order the
        // section would come out as plain text.
        writer.writeCDATA(node.nodeValue());
    } else if (node.isText()) {
        writer.writeCharacters(node.nodeValue());
    } else if (node.isComment()) {
        writer.writeComment(node.nodeValue());
    }
}

// The element is created but not attached to the document's tree; the caller appends it or keeps
// it as the root of a piece.
QDomElement startedElement(QDomDocument &document, const QXmlStreamReader &reader)
{
    QDomElement element = document.createElement(reader.qualifiedName().toString());
    for (const QXmlStreamAttribute &attribute : reader.attributes())
        element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    return element;
}

// LibreOffice reads a line feed of a cell's text as a break inside one paragraph, and its PDF
// export runs the lines on each side of it together: every line becomes a paragraph of its own.
void splitLines(const QDomNodeList &lineBreaks)
{
    // The list is read whole before the tree changes: a changed tree has it walked again.
    QList<QDomElement> paragraphs;
    // Breaks of one paragraph follow each other in document order, so a look at the last entry is
    // enough to list the paragraph once. A break inside another element, such as a text:span, is
    // left as it is.
    for (int i = 0; i < lineBreaks.size(); ++i) {
        const QDomElement paragraph = lineBreaks.item(i).parentNode().toElement();
        if (paragraph.tagName() == QLatin1String("text:p")
            && (paragraphs.isEmpty() || paragraphs.last() != paragraph))
            paragraphs << paragraph;
    }
    for (QDomElement paragraph : qAsConst(paragraphs)) {
        QDomNode parent = paragraph.parentNode();
        QDomElement line = paragraph.cloneNode(false).toElement();
        // The children move into line one by one, and a break closes that line: "a", break, "b"
        // puts a paragraph "a" before the old one and leaves "b" in line. The shallow clone copies
        // the attributes, so each line keeps the paragraph's style, and two breaks in a row give
        // an empty paragraph between them.
        while (paragraph.hasChildNodes()) {
            QDomNode child = paragraph.firstChild();
            if (child.nodeName() == lineBreakTag) {
                paragraph.removeChild(child);
                parent.insertBefore(line, paragraph);
                line = paragraph.cloneNode(false).toElement();
            } else {
                line.appendChild(child);
            }
        }
        // The last line takes the emptied paragraph's place; it is empty itself when the text
        // ended with a break.
        parent.replaceChild(line, paragraph);
    }
}

// A QDomElement is a handle, so the caller's row changes although it is passed by value. The
// attribute has to go for a count of 1, because writeRows reuses one element for runs of different
// length.
void setRepeated(QDomElement row, int count)
{
    if (count > 1)
        row.setAttribute(repeatedAttribute, count);
    else
        row.removeAttribute(repeatedAttribute);
}

// The distance in cm of the sheet's "Header" or "Footer" from the paper's edge; -1 when the
// sheet has none.
float headerFooterMargin(const XmlReport &sheet, const QString &part)
{
    const QDomElement element = sheet.pageSetup.firstChildElement(part);
    // The text decides whether the part exists: a margin alone still gives -1, while a text
    // without a margin gives 0.
    if (element.attribute(QStringLiteral("x:Data")).isEmpty())
        return -1;
    // The report gives inches: 0.3 becomes 0.762 cm.
    return float(element.attribute(QStringLiteral("x:Margin")).toDouble() * 2.54);
}

QDomElement pageLayout(QDomDocument &flat, const XmlReport &sheet)
{
    const bool landscape = sheet.isLandscape();
    QSizeF paper = QPageSize(sheet.paperSizeIndex() == excelEnvelopeDl ? QPageSize::EnvelopeDL
                                                                       : QPageSize::A4)
                       .size(QPageSize::Millimeter);
    // QPageSize gives the upright size, so A4 goes from 210 x 297 mm to 297 x 210 mm.
    if (landscape)
        paper.transpose();
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    sheet.pageMargins(left, right, top, bottom);
    // A head or foot stands in the margin at its own distance from the paper's edge, as the
    // painter draws it: the page's margin is that distance and the head or foot fills the rest.
    const float headMargin = headerFooterMargin(sheet, QStringLiteral("Header"));
    const float footMargin = headerFooterMargin(sheet, QStringLiteral("Footer"));
    const auto mm
        = [](double value) { return QString::number(value, 'f', 2) + QStringLiteral("mm"); };
    // Lengths below zero become 0. QString::number writes a decimal point whatever the locale,
    // which the attribute values need.
    const auto cm = [](float value) {
        return QString::number(qMax(value, 0.0f), 'f', 3) + QStringLiteral("cm");
    };
    QDomElement layout = flat.createElement(QStringLiteral("style:page-layout"));
    QDomElement properties
        = layout.appendChild(flat.createElement(QStringLiteral("style:page-layout-properties")))
              .toElement();
    properties.setAttribute(QStringLiteral("fo:page-width"), mm(paper.width()));
    properties.setAttribute(QStringLiteral("fo:page-height"), mm(paper.height()));
    properties.setAttribute(QStringLiteral("style:print-orientation"),
                            landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    properties.setAttribute(QStringLiteral("fo:margin-left"), cm(left));
    properties.setAttribute(QStringLiteral("fo:margin-right"), cm(right));
    // With a top margin of 2 cm and a head 0.8 cm from the edge, the page's margin is 0.8 cm and
    // the head area gets 2 - 0.8 - 0.02 = 1.18 cm. A head set deeper than the top margin leaves
    // the page's margin at top, and cm() cuts the head's height to 0.
    properties.setAttribute(QStringLiteral("fo:margin-top"),
                            cm(headMargin < 0 ? top : qMin(headMargin, top)));
    properties.setAttribute(QStringLiteral("fo:margin-bottom"),
                            cm(footMargin < 0 ? bottom : qMin(footMargin, bottom)));
    properties.setAttribute(QStringLiteral("style:first-page-number"),
                            QString::number(sheet.firstPageNumber()));
    properties.setAttribute(QStringLiteral("style:writing-mode"), QStringLiteral("lr-tb"));
    const QSize fit = sheet.printFit();
    properties.setAttribute(QStringLiteral("style:scale-to-X"), QString::number(fit.width()));
    properties.setAttribute(QStringLiteral("style:scale-to-Y"), QString::number(fit.height()));
    // Adds the style element also for a sheet without that part, but then leaves it empty. The
    // lambda needs the margin as headerFooterMargin gave it, with -1 for a missing part.
    const auto addStyle = [&](const QString &tag, float margin, float pageMargin) {
        QDomElement style = layout.appendChild(flat.createElement(tag)).toElement();
        if (margin < 0)
            return;
        QDomElement area
            = style
                  .appendChild(flat.createElement(QStringLiteral("style:header-footer-properties")))
                  .toElement();
        // The report's pages are reckoned in whole pixels, which may round the page up by a
        // fraction of one: the head or foot leaves LibreOffice that much more room.
        area.setAttribute(QStringLiteral("fo:min-height"), cm(pageMargin - margin - 0.02f));
        area.setAttribute(QStringLiteral("fo:margin-left"), QStringLiteral("0cm"));
        area.setAttribute(QStringLiteral("fo:margin-right"), QStringLiteral("0cm"));
        // The gap towards the table is set to zero: below a head, above a foot.
        area.setAttribute(tag.contains(QLatin1String("header")) ? QStringLiteral("fo:margin-bottom")
                                                                : QStringLiteral("fo:margin-top"),
                          QStringLiteral("0cm"));
    };
    addStyle(QStringLiteral("style:header-style"), headMargin, top);
    addStyle(QStringLiteral("style:footer-style"), footMargin, bottom);
    return layout;
}

QDomElement headerFooter(QDomDocument &flat, const XmlReport &sheet, const QString &part)
{
    QDomElement element = flat.createElement(QStringLiteral("style:") + part.toLower());
    const QString data
        = sheet.pageSetup.firstChildElement(part).attribute(QStringLiteral("x:Data"));
    // A part without text is still written, switched off, so that the page style says so itself.
    if (data.isEmpty()) {
        element.setAttribute(QStringLiteral("style:display"), QStringLiteral("false"));
        return element;
    }
    static const char *const regions[]
        = { "style:region-left", "style:region-center", "style:region-right" };
    // Maps the field letters of the report's head and foot to document elements. A further letter
    // returned by headerFooterSections needs an entry here, or its element would be created with
    // an empty name.
    static const QHash<QChar, QString> fields {
        { QLatin1Char('P'), QStringLiteral("text:page-number") },
        { QLatin1Char('N'), QStringLiteral("text:page-count") },
        { QLatin1Char('A'), QStringLiteral("text:sheet-name") },
        { QLatin1Char('D'), QStringLiteral("text:date") },
        { QLatin1Char('T'), QStringLiteral("text:time") },
        { QLatin1Char('F'), QStringLiteral("text:file-name") },
    };
    const QList<QList<reportdom::HeaderFooterRun>> sections = reportdom::headerFooterSections(data);
    // The index ties a section to its region, so the sections have to come as left, centre, right.
    for (int i = 0; i < 3; ++i) {
        QDomElement paragraph = element.appendChild(flat.createElement(QLatin1String(regions[i])))
                                    .appendChild(flat.createElement(QStringLiteral("text:p")))
                                    .toElement();
        for (const reportdom::HeaderFooterRun &run : sections.at(i)) {
            if (run.field.isNull())
                paragraph.appendChild(flat.createTextNode(run.text));
            else
                paragraph.appendChild(flat.createElement(fields.value(run.field)));
        }
    }
    return element;
}

// The sheet's page style, with the report's paper, margins, head, foot and first page number,
// and its table style pointing at it, added as the suffix-th.
void addPageStyle(QDomDocument &flat, QDomElement automatic, QDomElement masters,
                  const XmlReport &sheet, int suffix)
{
    // The names form a chain: the table style vtSheet1 points at the master page vtPage1, and that
    // at the layout vtLayout1. The suffix has to be the number startTable gave the sheet, since
    // the table already carries its vtSheet name by then.
    const QString layoutName = QStringLiteral("vtLayout%1").arg(suffix);
    const QString masterName = QStringLiteral("vtPage%1").arg(suffix);
    QDomElement layout = automatic.appendChild(pageLayout(flat, sheet)).toElement();
    layout.setAttribute(QStringLiteral("style:name"), layoutName);
    QDomElement master
        = masters.appendChild(flat.createElement(QStringLiteral("style:master-page"))).toElement();
    master.setAttribute(QStringLiteral("style:name"), masterName);
    master.setAttribute(QStringLiteral("style:page-layout-name"), layoutName);
    for (const QString &part : { QStringLiteral("Header"), QStringLiteral("Footer") })
        master.appendChild(headerFooter(flat, sheet, part));
    QDomElement tableStyle = flat.createElement(QStringLiteral("style:style"));
    tableStyle.setAttribute(QStringLiteral("style:name"), QStringLiteral("vtSheet%1").arg(suffix));
    tableStyle.setAttribute(QStringLiteral("style:family"), QStringLiteral("table"));
    tableStyle.setAttribute(QStringLiteral("style:master-page-name"), masterName);
    QDomElement tableProperties
        = tableStyle.appendChild(flat.createElement(QStringLiteral("style:table-properties")))
              .toElement();
    tableProperties.setAttribute(QStringLiteral("table:display"), QStringLiteral("true"));
    automatic.appendChild(tableStyle);
}

// A row style like base with some properties changed, added to the automatic styles once.
void addRowStyle(QDomDocument &flat, QDomElement automatic, const QString &base,
                 const QString &name, const QList<QPair<QString, QString>> &properties)
{
    // The search runs over all the styles, because a style already bearing the new name ends the
    // call, wherever it stands.
    QDomElement original;
    for (QDomElement candidate = automatic.firstChildElement(QStringLiteral("style:style"));
         !candidate.isNull();
         candidate = candidate.nextSiblingElement(QStringLiteral("style:style"))) {
        const QString candidateName = candidate.attribute(QStringLiteral("style:name"));
        if (candidateName == name)
            return;
        if (candidateName == base)
            original = candidate;
    }
    // Without a base to copy, as for rows that had no style, the new style holds just the given
    // properties.
    QDomElement copy = original.isNull() ? flat.createElement(QStringLiteral("style:style"))
                                         : original.cloneNode(true).toElement();
    copy.setAttribute(QStringLiteral("style:name"), name);
    copy.setAttribute(QStringLiteral("style:family"), QStringLiteral("table-row"));
    QDomElement element = copy.firstChildElement(QStringLiteral("style:table-row-properties"));
    if (element.isNull())
        element = copy.appendChild(flat.createElement(QStringLiteral("style:table-row-properties")))
                      .toElement();
    // Properties of the same name are overwritten; the others stay as the base has them.
    for (const auto &property : properties)
        element.setAttribute(property.first, property.second);
    automatic.appendChild(copy);
}

bool appendFile(QFile &out, const QString &fileName)
{
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(copyChunk);
        // An empty chunk before the end means that reading failed; a short write counts as a
        // failure too.
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

} // namespace

// A null report leaves paging and styles alone, and an empty sheet name keeps all the sheets.
FlatSheets::FlatSheets(XmlReport *report, const QString &sheetName)
    : m_report(report)
    , m_sheetName(sheetName)
{ }

// Nothing here resets what the members gather (the paged sheets, the noted styles, the list of
// files), so each input needs an object of its own. On false, failure holds the reason.
bool FlatSheets::split(const QString &flatFile, const QString &outDir, const QString &baseName)
{
    QFile in(flatFile);
    if (!in.open(QIODevice::ReadOnly)) {
        failure = Unreadable;
        failedFile = flatFile;
        return false;
    }
    QXmlStreamReader reader(&in);
    // With this off, the xmlns declarations count as ordinary attributes, and copyToken carries
    // them into the skeleton with the rest.
    reader.setNamespaceProcessing(false);
    // Everything but the sheets, which stand in it by a mark each.
    QBuffer skeleton;
    skeleton.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&skeleton);
    QStringList tableFiles;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.qualifiedName() != tableTag) {
            copyToken(reader, writer);
            continue;
        }
        // Asked once for each sheet, as the answer changes keeps()'s own state. A sheet that is
        // not kept is skipped up to its end tag and leaves no mark.
        if (!keeps(reader.attributes().value(QStringLiteral("table:name")).toString())) {
            reader.skipCurrentElement();
            continue;
        }
        // The mark has to be written before the file name is appended, as it takes the index that
        // file is about to get. Marks count from 0 and file names from 1: mark 0 stands for the
        // file ending in .sheet1.xml.
        writer.writeProcessingInstruction(sheetMark, QString::number(tableFiles.size()));
        tableFiles << QDir(outDir).filePath(
            QStringLiteral("%1.sheet%2.xml").arg(baseName).arg(tableFiles.size() + 1));
        if (!copyTable(reader, tableFiles.last()))
            return false;
    }
    // atEnd() is also true after a parse error, so only this check tells a broken document from a
    // finished one, both for the frame and for the tables copied above.
    if (reader.hasError()) {
        failure = Unreadable;
        failedFile = flatFile;
        return false;
    }
    // Only a report file's workbook, already cut to its sheet, is printed without one.
    if (tableFiles.isEmpty() && !m_report) {
        failure = NoSheet;
        return false;
    }
    const bool written = writeSheets(skeleton.data(), tableFiles, outDir, baseName);
    // The table files are only intermediate: they are removed whether or not the sheets could be
    // written.
    for (const QString &tableFile : qAsConst(tableFiles))
        QFile::remove(tableFile);
    return written;
}

bool FlatSheets::keeps(const QString &tableName)
{
    if (m_sheetName.isEmpty())
        return true;
    // Only the first sheet of the wanted name is kept; m_sheetKept turns away another of the same
    // name.
    if (m_sheetKept || tableName != m_sheetName)
        return false;
    m_sheetKept = true;
    return true;
}

// Expects the reader on the table's start tag and leaves it on the matching end tag, from where
// split reads on.
bool FlatSheets::copyTable(QXmlStreamReader &reader, const QString &fileName)
{
    QFile out(fileName);
    if (!out.open(QIODevice::WriteOnly)) {
        failure = Unwritable;
        failedFile = fileName;
        return false;
    }
    QXmlStreamWriter writer(&out);
    startTable(reader, writer);
    // Counts the open row containers. With a row inside table:table-header-rows, the container's
    // start makes it 1, readPiece consumes the row with its end tag, and the container's end makes
    // it 0 again; the next end tag, met at 0, is the table's own.
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && !holdsRows(reader.qualifiedName())) {
            writePiece(readPiece(reader), writer);
            continue;
        }
        if (reader.isEndElement() && depth == 0) {
            writer.writeEndElement();
            break;
        }
        depth += reader.isStartElement() ? 1 : reader.isEndElement() ? -1 : 0;
        copyToken(reader, writer);
    }
    // A parse error also ends the loop but is not reported here; split finds it in the reader.
    if (writer.hasError() || !out.flush()) {
        failure = Unwritable;
        failedFile = fileName;
        return false;
    }
    return true;
}

// Writes the table's start tag and sets the paging state for its rows. A sheet is paged only if
// the report has a worksheet of that name; otherwise it keeps its own style.
void FlatSheets::startTable(const QXmlStreamReader &reader, QXmlStreamWriter &writer)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString name = attributes.value(QStringLiteral("table:name")).toString();
    QString style = attributes.value(styleAttribute).toString();
    m_paging = false;
    if (m_report) {
        m_report->selectWorksheet(name);
        m_paging = !m_report->worksheet.isNull();
    }
    if (m_paging) {
        // The name is added first, so the list's size is the sheet's number counted from 1, the
        // same that addStyles passes on as the suffix.
        m_pagedSheets << name;
        style = QStringLiteral("vtSheet%1").arg(m_pagedSheets.size());
        m_sourceRow = m_report->table.firstChildElement(QStringLiteral("Row"));
        m_nextRow = 1;
        // The report's own page breaks, which LibreOffice's reading drops.
        m_breakRows.clear();
        // The row that opens the new page is stored, counted from 1 like m_nextRow: a RowBreak of
        // 40 becomes 41.
        const QDomNodeList breaks
            = m_report->worksheet.elementsByTagName(QStringLiteral("RowBreak"));
        for (int i = 0; i < breaks.size(); ++i)
            m_breakRows << breaks.item(i).firstChildElement(QStringLiteral("Row")).text().toInt()
                    + 1;
        // The binary searches in startsPage and writeRows need the rows in ascending order.
        std::sort(m_breakRows.begin(), m_breakRows.end());
    }
    writer.writeStartElement(tableTag);
    // The style is held back and written once below, since an attribute given twice would make the
    // XML malformed.
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.qualifiedName() != styleAttribute)
            writer.writeAttribute(attribute.qualifiedName().toString(),
                                  attribute.value().toString());
    }
    if (!style.isEmpty())
        writer.writeAttribute(styleAttribute, style);
}

// Reads the element under the reader with all its content into a tree, consuming its end tag.
QDomElement FlatSheets::readPiece(QXmlStreamReader &reader)
{
    QDomElement piece = startedElement(m_pieces, reader);
    QDomNode current = piece;
    while (!current.isNull() && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            current = current.appendChild(startedElement(m_pieces, reader));
            break;
        case QXmlStreamReader::EndElement:
            // The piece has no parent, so its own end tag makes current null and ends the loop.
            current = current.parentNode();
            break;
        case QXmlStreamReader::Characters:
            current.appendChild(reader.isCDATA()
                                    ? m_pieces.createCDATASection(reader.text().toString())
                                    : m_pieces.createTextNode(reader.text().toString()));
            break;
        case QXmlStreamReader::Comment:
            current.appendChild(m_pieces.createComment(reader.text().toString()));
            break;
        default:
            break;
        }
    }
    return piece;
}

void FlatSheets::writePiece(QDomElement piece, QXmlStreamWriter &writer)
{
    // Done for paged and unpaged sheets alike, and before the row is written, perhaps several
    // times over.
    splitLines(piece.elementsByTagName(lineBreakTag));
    if (m_paging && piece.tagName() == rowTag)
        writeRows(piece, writer);
    else
        writeNode(writer, piece);
}

// Writes a row element, which may stand for many rows, as one or more runs. Say the report's rows
// are used up, row 41 opens a page and the element covers rows 30 to 100: the first run takes 30
// to 40 (11 rows), the second row 41 alone with the page style, the third 42 to 100 (59 rows).
void FlatSheets::writeRows(QDomElement row, QXmlStreamWriter &writer)
{
    const QString style = row.attribute(styleAttribute);
    // A missing count reads as 0 and is raised to 1, so a plain row is its own last row; a count
    // of 3 starting at row 5 ends at 7.
    const int last = m_nextRow + qMax(1, row.attribute(repeatedAttribute).toInt()) - 1;
    while (m_nextRow <= last) {
        QString rowStyle = style;
        int count = 1;
        if (!m_sourceRow.isNull()) {
            // As high as the painter draws the report's row, in whole pixels of 96 per inch, so
            // that the report's pages hold the same rows here.
            rowStyle = heightStyle(style, m_report->rowHeight(m_sourceRow, false));
            // One report row is used up for each row written in this branch, which keeps
            // m_sourceRow in step with m_nextRow.
            m_sourceRow = reportdom::nextRow(m_sourceRow);
        } else if (!startsPage(m_nextRow)) {
            // The run stops just before the next row that opens a page, as a break on a repeated
            // element would apply to all its rows.
            const auto nextBreak
                = std::upper_bound(m_breakRows.cbegin(), m_breakRows.cend(), m_nextRow);
            count = (nextBreak == m_breakRows.cend() ? last : qMin(last, *nextBreak - 1))
                - m_nextRow + 1;
        }
        // Applied on top of the height style, so a row can have both.
        if (startsPage(m_nextRow))
            rowStyle = pageStyle(rowStyle);
        setRepeated(row, count);
        // The same element is written for every run, so a style set for the run before has to be
        // taken off again.
        if (rowStyle.isEmpty())
            row.removeAttribute(styleAttribute);
        else
            row.setAttribute(styleAttribute, rowStyle);
        writeNode(writer, row);
        m_nextRow += count;
    }
}

bool FlatSheets::startsPage(int row) const
{
    return std::binary_search(m_breakRows.cbegin(), m_breakRows.cend(), row);
}

// Only notes the style, since the tree it belongs to is loaded after the sheets are copied. A name
// is noted once, so the suffix has to tell different properties apart.
QString FlatSheets::derivedStyle(const QString &base, const QString &suffix,
                                 const QList<QPair<QString, QString>> &properties)
{
    const QString name = base + suffix;
    if (!m_derivedNames.contains(name)) {
        m_derivedNames.insert(name);
        m_derivedStyles << DerivedStyle { base, name, properties };
    }
    return name;
}

QString FlatSheets::heightStyle(const QString &base, int pixels)
{
    // A pixel of 96 per inch is 0.75 point: 20 pixels turn ro1 into ro1-20px with 15pt. The
    // optimal height is switched off so that the given one holds.
    return derivedStyle(
        base, QStringLiteral("-%1px").arg(pixels),
        { { QStringLiteral("style:row-height"),
            QString::number(pixels * 0.75) + QStringLiteral("pt") },
          { QStringLiteral("style:use-optimal-row-height"), QStringLiteral("false") } });
}

QString FlatSheets::pageStyle(const QString &base)
{
    return derivedStyle(base, QStringLiteral("-page"),
                        { { QStringLiteral("fo:break-before"), QStringLiteral("page") } });
}

void FlatSheets::addStyles(QDomDocument &flat)
{
    QDomElement automatic
        = flat.elementsByTagName(QStringLiteral("office:automatic-styles")).item(0).toElement();
    QDomElement masters
        = flat.elementsByTagName(QStringLiteral("office:master-styles")).item(0).toElement();
    if (automatic.isNull() || masters.isNull())
        return;
    // LibreOffice's reading gives every sheet one page style of its own defaults: each sheet gets
    // a style of its own with the report's page set-up.
    for (int i = 0; i < m_pagedSheets.size(); ++i) {
        // addPageStyle reads the set-up of the report's selected worksheet, so each sheet is
        // selected first.
        m_report->selectWorksheet(m_pagedSheets.at(i));
        addPageStyle(flat, automatic, masters, *m_report, i + 1);
    }
    // The styles come in the order they were noted, so ro1-20px is in the tree before
    // ro1-20px-page is copied from it.
    for (const DerivedStyle &style : qAsConst(m_derivedStyles))
        addRowStyle(flat, automatic, style.base, style.name, style.properties);
}

bool FlatSheets::writeSheets(const QByteArray &skeleton, const QStringList &tableFiles,
                             const QString &outDir, const QString &baseName)
{
    QDomDocument flat;
    if (!flat.setContent(skeleton, false)) {
        failure = Unreadable;
        return false;
    }
    if (m_report)
        addStyles(flat);
    // The sheets' breaks were split as their pieces were written; this covers those in the frame,
    // such as in the styles.
    splitLines(flat.elementsByTagName(lineBreakTag));
    // The frame's text around the sheets' marks.
    const QString text = flat.toString(-1);
    // There is one part more than there are sheets: part j stands before sheet j, and the last one
    // after them all.
    QStringList parts;
    int from = 0;
    for (int i = 0; i < tableFiles.size(); ++i) {
        // Has to match the way the tree writes a processing instruction, as in <?vt-sheet 0?>. The
        // marks stand in ascending order, so each search starts behind the one before.
        const QString mark = QStringLiteral("<?%1 %2?>").arg(sheetMark).arg(i);
        const int at = text.indexOf(mark, from);
        if (at < 0) {
            failure = Unreadable;
            return false;
        }
        parts << text.mid(from, at - from);
        from = at + mark.size();
    }
    parts << text.mid(from);
    // LibreOffice's export of several sheets at once takes time growing with the square of
    // their pages (eleven minutes for the notices of 1,000 premises, one sheet by sheet under
    // one): to be printed, each sheet goes into a file of its own, with the styles of them all.
    const int fileCount = oneFile ? 1 : qMax(1, tableFiles.size());
    for (int i = 0; i < fileCount; ++i) {
        const QString fileName = QDir(outDir).filePath(
            fileCount == 1 ? baseName + QStringLiteral(".fods")
                           : QStringLiteral("%1-%2.fods").arg(baseName).arg(i + 1));
        QFile out(fileName);
        bool written = out.open(QIODevice::WriteOnly);
        // Every file gets all the parts, but a table only if it is the file's own or oneFile is
        // set. With three sheets the second file holds parts 0 and 1, sheet 1, then parts 2 and 3.
        // The last part has no table, hence the test of j before tableFiles is read.
        for (int j = 0; j < parts.size() && written; ++j) {
            const QByteArray part = parts.at(j).toUtf8();
            written = out.write(part) == part.size()
                && (j >= tableFiles.size() || (!oneFile && j != i)
                    || appendFile(out, tableFiles.at(j)));
        }
        // Writes may still sit in the file's buffer, so a full disk can show only at the flush.
        if (!written || !out.flush()) {
            failure = Unwritable;
            failedFile = fileName;
            return false;
        }
        files << fileName;
    }
    return true;
}
