#include "xlsxdocument.h"

#include "ziparchive.h"

#include <QDir>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Bounds no workbook of a register comes near; beyond them the file is taken as damaged.
const qint64 maxPartBytes = 64 * 1024 * 1024;
const int maxDepth = 64;
const int maxCells = 500000;
const int maxRow = 1048576;
const int maxColumn = 16384;

// Steps through the XML of a small part of the workbook (the workbook, its relations). A document
// type declaration (whose entities could expand without end) or nesting deeper than any part
// needs is a failure.
class PartReader
{
public:
    explicit PartReader(const QByteArray &bytes)
        : xml(bytes)
    { }

    // The next token; false at the end of the part and on failure.
    bool next()
    {
        if (m_failed || xml.atEnd())
            return false;
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++m_depth > maxDepth)
                return fail();
            return true;
        case QXmlStreamReader::EndElement:
            --m_depth;
            return true;
        case QXmlStreamReader::DTD:
            return fail();
        case QXmlStreamReader::Invalid:
            return fail();
        case QXmlStreamReader::EndDocument:
            return false;
        default:
            return true;
        }
    }

    bool isStart(const char *name) const
    {
        return xml.isStartElement() && xml.name() == QLatin1String(name);
    }
    QString attribute(const char *name) const
    {
        return xml.attributes().value(QLatin1String(name)).toString();
    }
    bool failed() const { return m_failed; }

    QXmlStreamReader xml;

private:
    bool fail()
    {
        m_failed = true;
        return false;
    }

    bool m_failed = false;
    int m_depth = 0;
};

// A stretch of the part being read; valid until the scanner steps on.
struct ByteView
{
    const char *data = nullptr;
    int size = 0;

    bool isEmpty() const { return size == 0; }
    template<int N> bool operator==(const char (&text)[N]) const
    {
        return size == N - 1 && std::memcmp(data, text, N - 1) == 0;
    }
};

// Steps through the XML of a large part (a sheet, the shared strings) as it is inflated, holding
// only the stretch being read: tags, their attributes when asked for, and texts. What a
// spreadsheet part never holds, a document type declaration, nesting deeper than any part needs,
// unbalanced tags or an unknown entity, is a failure.
class XmlScanner
{
public:
    enum Token { NoToken, StartTag, EndTag, Text };

    XmlScanner(ZipEntryStream *source, const std::function<bool(qint64)> &progress)
        : m_source(source)
        , m_progress(progress)
    { }

    // The next token; false at the end of the part and on failure.
    bool next()
    {
        if (m_failed || m_finished)
            return false;
        // What is read is let go of between tokens, so the buffer holds about one stretch.
        if (m_position > 65536) {
            m_buffer.remove(0, m_position);
            m_position = 0;
        }
        if (m_position >= m_buffer.size() && !fill()) {
            m_finished = true;
            return m_failed || !m_stack.empty() || !m_rootSeen ? fail() : false;
        }
        if (m_buffer.at(m_position) != '<')
            return readText();
        return readMarkup();
    }

    template<int N> bool isStart(const char (&name)[N]) const
    {
        return m_token == StartTag && localName() == name;
    }
    template<int N> bool isEnd(const char (&name)[N]) const
    {
        return m_token == EndTag && localName() == name;
    }
    // A start tag closed by "/>": no end tag follows.
    bool isEmptyElement() const { return m_token == StartTag && m_selfClosing; }
    bool failed() const { return m_failed; }

    // The raw value of the start tag's attribute of that name (entities left in); empty when
    // the tag has none.
    template<int N> ByteView attribute(const char (&name)[N]) const
    {
        const char *at = m_buffer.constData() + m_attributesFrom;
        const char *end = m_buffer.constData() + m_attributesTo;
        while (at < end) {
            while (at < end && isBlank(*at))
                ++at;
            const char *nameFrom = at;
            while (at < end && *at != '=' && !isBlank(*at))
                ++at;
            const ByteView attributeName { nameFrom, int(at - nameFrom) };
            while (at < end && *at != '\'' && *at != '"')
                ++at;
            if (at >= end)
                break;
            const char quote = *at++;
            const char *valueFrom = at;
            at = static_cast<const char *>(std::memchr(at, quote, size_t(end - at)));
            if (!at)
                break;
            if (attributeName == name)
                return ByteView { valueFrom, int(at - valueFrom) };
            ++at;
        }
        return ByteView();
    }

    // The text token as it stands, entities left in (a character data section has none).
    ByteView rawText() const
    {
        return ByteView { m_buffer.constData() + m_textFrom, m_textTo - m_textFrom };
    }

    // Appends the bytes of the element the scanner stands on, which holds text only, entities
    // replaced.
    bool elementBytes(QByteArray *bytes)
    {
        if (isEmptyElement())
            return true;
        while (next() && m_token != EndTag) {
            if (m_token == StartTag || !appendDecoded(rawText(), m_cdata, bytes))
                return fail();
        }
        return !m_failed;
    }

    // The bytes of the view with the entities of XML replaced, appended; false for an unknown
    // entity.
    static bool appendDecoded(ByteView view, bool characterData, QByteArray *out)
    {
        const char *at = view.data;
        const char *end = view.data + view.size;
        while (at < end) {
            const char *ampersand = characterData
                ? nullptr
                : static_cast<const char *>(std::memchr(at, '&', size_t(end - at)));
            if (!ampersand) {
                out->append(at, int(end - at));
                return true;
            }
            out->append(at, int(ampersand - at));
            const char *semicolon
                = static_cast<const char *>(std::memchr(ampersand, ';', size_t(end - ampersand)));
            if (!semicolon)
                return false;
            const QByteArray entity(ampersand + 1, int(semicolon - ampersand - 1));
            at = semicolon + 1;
            if (entity == "lt")
                out->append('<');
            else if (entity == "gt")
                out->append('>');
            else if (entity == "amp")
                out->append('&');
            else if (entity == "quot")
                out->append('"');
            else if (entity == "apos")
                out->append('\'');
            else if (entity.startsWith('#')) {
                bool ok = false;
                const uint code = entity.startsWith("#x") ? entity.mid(2).toUInt(&ok, 16)
                                                          : entity.mid(1).toUInt(&ok, 10);
                if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                    return false;
                const char32_t character = code;
                out->append(QString::fromUcs4(&character, 1).toUtf8());
            } else {
                return false;
            }
        }
        return true;
    }

private:
    bool fail()
    {
        m_failed = true;
        return false;
    }

    static bool isBlank(char character)
    {
        return character == ' ' || character == '\t' || character == '\n' || character == '\r';
    }

    ByteView localName() const
    {
        return ByteView { m_buffer.constData() + m_localFrom, m_nameTo - m_localFrom };
    }

    // More of the part at the end of the buffer; false at its end, on damage, or beyond the
    // bound of a part.
    bool fill()
    {
        if (m_ended)
            return false;
        // Inflated straight behind what the buffer holds.
        const int held = m_buffer.size();
        const int chunk = 65536;
        m_buffer.resize(held + chunk);
        const qint64 count = m_source->read(m_buffer.data() + held, chunk);
        m_buffer.resize(held + int(qMax<qint64>(0, count)));
        if (count <= 0) {
            m_ended = true;
            if (count < 0)
                fail();
            return false;
        }
        m_inflated += count;
        if (m_inflated > maxPartBytes || (m_progress && !m_progress(m_inflated))) {
            m_ended = true;
            fail();
            return false;
        }
        return true;
    }

    // The index of the first byte of the pattern at or after from, reading on as needed; -1
    // when the part ends first.
    int find(const char *pattern, int from)
    {
        const int length = int(qstrlen(pattern));
        for (;;) {
            const int found = m_buffer.indexOf(pattern, from);
            if (found >= 0)
                return found;
            from = qMax(from, m_buffer.size() - length + 1);
            if (!fill())
                return -1;
        }
    }

    bool readText()
    {
        int searched = m_position;
        int end;
        for (;;) {
            const char *bytes = m_buffer.constData();
            const auto *found = static_cast<const char *>(
                std::memchr(bytes + searched, '<', size_t(m_buffer.size() - searched)));
            if (found) {
                end = int(found - bytes);
                break;
            }
            searched = m_buffer.size();
            if (!fill()) {
                end = m_buffer.size();
                break;
            }
        }
        m_token = Text;
        m_cdata = false;
        m_textFrom = m_position;
        m_textTo = end;
        m_position = end;
        // Outside the root only blanks may stand.
        if (m_stack.empty()) {
            for (int at = m_textFrom; at < m_textTo; ++at) {
                if (!isBlank(m_buffer.at(at)))
                    return fail();
            }
        }
        return true;
    }

    bool readMarkup()
    {
        while (m_buffer.size() < m_position + 9 && fill()) { }
        const char *start = m_buffer.constData() + m_position;
        const int available = m_buffer.size() - m_position;
        const auto startsWith = [start, available](const char *prefix, int length) {
            return available >= length && std::memcmp(start, prefix, size_t(length)) == 0;
        };
        if (available >= 2 && start[1] != '?' && start[1] != '!')
            return readTag();
        if (startsWith("<?", 2))
            return skipPast("?>");
        if (startsWith("<!--", 4))
            return skipPast("-->");
        if (startsWith("<![CDATA[", 9)) {
            const int end = find("]]>", m_position + 9);
            if (end < 0 || m_stack.empty())
                return fail();
            m_token = Text;
            m_cdata = true;
            m_textFrom = m_position + 9;
            m_textTo = end;
            m_position = end + 3;
            return true;
        }
        // A document type declaration, or a part cut off.
        return fail();
    }

    // Skips a comment or a processing instruction and steps on to the next token.
    bool skipPast(const char *end)
    {
        const int found = find(end, m_position + 2);
        if (found < 0)
            return fail();
        m_position = found + int(qstrlen(end));
        return next();
    }

    // The index of the '>' closing the tag that starts at m_position, passing over quoted
    // attribute values that may hold one; -1 when the part ends first or a '<' comes.
    int tagEnd()
    {
        int at = m_position + 1;
        // A quoted value may hold a '>' or a '<'.
        char quote = 0;
        for (;;) {
            const char *bytes = m_buffer.constData();
            const int size = m_buffer.size();
            for (; at < size; ++at) {
                const char character = bytes[at];
                if (quote) {
                    if (character == quote)
                        quote = 0;
                } else if (character == '>') {
                    return at;
                } else if (character == '"' || character == '\'') {
                    quote = character;
                } else if (character == '<') {
                    return -1;
                }
            }
            if (!fill())
                return -1;
        }
    }

    bool readTag()
    {
        const int end = tagEnd();
        if (end < 0)
            return fail();
        const char *bytes = m_buffer.constData();
        const bool closing = bytes[m_position + 1] == '/';
        const int nameFrom = m_position + (closing ? 2 : 1);
        m_selfClosing = !closing && end > nameFrom && bytes[end - 1] == '/';
        const int contentEnd = m_selfClosing ? end - 1 : end;
        int nameTo = nameFrom;
        m_localFrom = nameFrom;
        for (; nameTo < contentEnd && !isBlank(bytes[nameTo]); ++nameTo) {
            if (bytes[nameTo] == ':')
                m_localFrom = nameTo + 1;
        }
        if (nameTo == nameFrom)
            return fail();
        m_nameTo = nameTo;
        m_attributesFrom = nameTo;
        m_attributesTo = contentEnd;
        m_position = end + 1;
        uint name = 2166136261u;
        for (int at = nameFrom; at < nameTo; ++at)
            name = (name ^ uchar(bytes[at])) * 16777619u;
        if (closing) {
            if (m_stack.empty() || m_stack.back() != name)
                return fail();
            m_stack.pop_back();
            m_token = EndTag;
            return true;
        }
        if (m_stack.empty() && m_rootSeen)
            return fail();
        m_rootSeen = true;
        m_token = StartTag;
        if (!m_selfClosing) {
            if (m_stack.size() >= maxDepth)
                return fail();
            m_stack.push_back(name);
        }
        return true;
    }

    ZipEntryStream *m_source;
    std::function<bool(qint64)> m_progress;
    QByteArray m_buffer;
    int m_position = 0;
    qint64 m_inflated = 0;
    bool m_ended = false;
    bool m_finished = false;
    bool m_failed = false;
    bool m_rootSeen = false;
    // The open elements, each by a hash of its name: an end tag must close the last.
    std::vector<uint> m_stack;

    Token m_token = NoToken;
    bool m_selfClosing = false;
    bool m_cdata = false;
    int m_localFrom = 0;
    int m_nameTo = 0;
    int m_attributesFrom = 0;
    int m_attributesTo = 0;
    int m_textFrom = 0;
    int m_textTo = 0;
};

// The text of a string item (<si> or <is>) the scanner stands on: its own text or the text of
// its runs, without the phonetic reading.
template<int N> bool stringItemBytes(XmlScanner &part, const char (&itemName)[N], QByteArray *bytes)
{
    bytes->resize(0);
    if (part.isEmptyElement())
        return true;
    int phonetic = 0;
    while (part.next() && !part.isEnd(itemName)) {
        if (part.isStart("rPh") && !part.isEmptyElement()) {
            ++phonetic;
        } else if (part.isEnd("rPh")) {
            --phonetic;
        } else if (part.isStart("t") && phonetic == 0) {
            if (!part.elementBytes(bytes))
                return false;
        }
    }
    return !part.failed();
}

// A whole number of up to nine digits; false for anything else.
bool parseNumber(ByteView digits, int *number)
{
    if (digits.size < 1 || digits.size > 9)
        return false;
    int value = 0;
    for (int at = 0; at < digits.size; ++at) {
        if (digits.data[at] < '0' || digits.data[at] > '9')
            return false;
        value = value * 10 + (digits.data[at] - '0');
    }
    *number = value;
    return true;
}

// "C12" as row 12 and column 3; false for anything else.
bool parseCellReference(ByteView reference, int *row, int *column)
{
    const auto within = [](char character, char first, char last) {
        return character >= first && character <= last;
    };
    int position = 0;
    int columnNumber = 0;
    while (position < reference.size && position < 3
           && within(reference.data[position], 'A', 'Z')) {
        columnNumber = columnNumber * 26 + (reference.data[position] - 'A' + 1);
        ++position;
    }
    const int digits = reference.size - position;
    if (position == 0 || digits < 1 || digits > 7)
        return false;
    int rowNumber = 0;
    for (; position < reference.size; ++position) {
        if (!within(reference.data[position], '0', '9'))
            return false;
        rowNumber = rowNumber * 10 + (reference.data[position] - '0');
    }
    *row = rowNumber;
    *column = columnNumber;
    return true;
}

// The path in the archive of the sheet shown on opening: the workbook's active tab among its
// sheets, else the first. Empty for a workbook without sheets or a damaged one.
QString shownSheetPath(const ZipArchive &archive)
{
    bool found = false;
    PartReader workbook(archive.entry(QStringLiteral("xl/workbook.xml"), maxPartBytes, &found));
    if (!found)
        return QString();
    int activeTab = -1;
    QStringList sheetIds;
    while (workbook.next()) {
        if (workbook.isStart("workbookView") && activeTab < 0) {
            activeTab = qMax(0, workbook.attribute("activeTab").toInt());
        } else if (workbook.isStart("sheet")) {
            QString id;
            for (const QXmlStreamAttribute &attribute : workbook.xml.attributes()) {
                if (attribute.name() == QLatin1String("id") && !attribute.prefix().isEmpty())
                    id = attribute.value().toString();
            }
            sheetIds << id;
        }
    }
    if (workbook.failed() || sheetIds.isEmpty())
        return QString();
    const int sheetIndex = activeTab >= 0 && activeTab < sheetIds.size() ? activeTab : 0;

    QString path = QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheetIndex + 1);
    PartReader relations(
        archive.entry(QStringLiteral("xl/_rels/workbook.xml.rels"), maxPartBytes, &found));
    while (found && relations.next()) {
        if (relations.isStart("Relationship")
            && relations.attribute("Id") == sheetIds.at(sheetIndex)) {
            const QString target = relations.attribute("Target");
            path = target.startsWith(QLatin1Char('/'))
                ? target.mid(1)
                : QDir::cleanPath(QStringLiteral("xl/") + target);
        }
    }
    return relations.failed() ? QString() : path;
}

// The workbook's shared strings; false when the part is damaged or holds too many.
bool readSharedStrings(const ZipArchive &archive, QStringList *strings)
{
    ZipEntryStream stream(archive, QStringLiteral("xl/sharedStrings.xml"));
    if (!stream.isOpen())
        return true;
    XmlScanner part(&stream, nullptr);
    QByteArray bytes;
    bytes.reserve(256);
    while (part.next()) {
        if (part.isStart("si")) {
            if (strings->size() >= maxCells || !stringItemBytes(part, "si", &bytes))
                return false;
            *strings << QString::fromUtf8(bytes.constData(), bytes.size());
        }
    }
    return !part.failed();
}

// The kinds of cell value by the cell's "t" attribute.
enum CellType { NumberCell, SharedStringCell, BooleanCell, TextCell };

CellType cellType(ByteView type)
{
    if (type.isEmpty() || type == "n")
        return NumberCell;
    if (type == "s")
        return SharedStringCell;
    return type == "b" ? BooleanCell : TextCell;
}

// The value of a cell of the type written as bytes; invalid for a shared string the workbook
// does not hold.
QVariant cellValue(CellType type, const QByteArray &bytes, const QStringList &sharedStrings)
{
    bool ok = false;
    switch (type) {
    case SharedStringCell: {
        int index = -1;
        ok = parseNumber(ByteView { bytes.constData(), bytes.size() }, &index);
        return ok && index < sharedStrings.size() ? QVariant(sharedStrings.at(index)) : QVariant();
    }
    case BooleanCell:
        return bytes.trimmed() == "1";
    case NumberCell: {
        const double number = bytes.toDouble(&ok);
        return ok ? QVariant(number) : QVariant(QString::fromUtf8(bytes.constData(), bytes.size()));
    }
    case TextCell:
        break;
    }
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

} // namespace

XlsxReader::XlsxReader(const QString &fileName, int lastColumn,
                       const std::function<bool(int)> &progress)
    : m_lastColumn(lastColumn)
{
    if (!load(fileName, progress))
        m_cells.clear();
}

QVariant XlsxReader::read(int row, int column) const
{
    const auto found = std::lower_bound(m_cells.cbegin(), m_cells.cend(), qMakePair(row, column),
                                        [](const Cell &cell, const QPair<int, int> &place) {
                                            return qMakePair(cell.row, cell.column) < place;
                                        });
    return found != m_cells.cend() && found->row == row && found->column == column ? found->value
                                                                                   : QVariant();
}

bool XlsxReader::load(const QString &fileName, const std::function<bool(int)> &progress)
{
    const ZipArchive archive(fileName);
    if (!archive.isOpen())
        return false;
    const QString sheetPath = shownSheetPath(archive);
    QStringList sharedStrings;
    if (sheetPath.isEmpty() || !readSharedStrings(archive, &sharedStrings))
        return false;

    ZipEntryStream stream(archive, sheetPath);
    if (!stream.isOpen())
        return false;
    const qint64 claimed = stream.claimedSize();
    std::function<bool(qint64)> sheetProgress;
    if (progress) {
        sheetProgress = [&progress, claimed](qint64 inflated) {
            return progress(claimed > 0 ? int(qMin<qint64>(100, inflated * 100 / claimed)) : 0);
        };
    }
    XmlScanner sheet(&stream, sheetProgress);
    int row = 0;
    int column = 0;
    QByteArray bytes;
    bytes.reserve(256);
    while (sheet.next()) {
        if (sheet.isStart("row")) {
            const ByteView number = sheet.attribute("r");
            if (number.isEmpty())
                ++row;
            else if (!parseNumber(number, &row))
                return false;
            // A row beyond the sheet's last is damage, also one counted on from there.
            if (row < 1 || row > maxRow)
                return false;
            column = 0;
        } else if (sheet.isStart("c")) {
            const ByteView reference = sheet.attribute("r");
            if (reference.isEmpty())
                ++column;
            else if (!parseCellReference(reference, &row, &column))
                return false;
            if (row < 1 || row > maxRow || column < 1 || column > maxColumn
                || int(m_cells.size()) >= maxCells)
                return false;
            const CellType type = cellType(sheet.attribute("t"));
            bool hasValue = false;
            const bool empty = sheet.isEmptyElement();
            while (!empty && sheet.next() && !sheet.isEnd("c")) {
                if (sheet.isStart("v")) {
                    bytes.resize(0);
                    if (!sheet.elementBytes(&bytes))
                        return false;
                    hasValue = true;
                } else if (sheet.isStart("is")) {
                    if (!stringItemBytes(sheet, "is", &bytes))
                        return false;
                    hasValue = true;
                }
            }
            if (!hasValue || column > m_lastColumn)
                continue;
            QVariant value = cellValue(type, bytes, sharedStrings);
            if (value.isValid())
                m_cells.push_back(Cell { row, column, std::move(value) });
        }
    }
    if (sheet.failed())
        return false;
    // Sheets list their cells in order; a cell written twice keeps its last value.
    const auto before = [](const Cell &first, const Cell &second) {
        return qMakePair(first.row, first.column) < qMakePair(second.row, second.column);
    };
    if (!std::is_sorted(m_cells.cbegin(), m_cells.cend(), before))
        std::stable_sort(m_cells.begin(), m_cells.end(), before);
    const auto same = [](const Cell &first, const Cell &second) {
        return first.row == second.row && first.column == second.column;
    };
    if (std::adjacent_find(m_cells.cbegin(), m_cells.cend(), same) != m_cells.cend()) {
        std::vector<Cell> once;
        for (Cell &cell : m_cells) {
            if (!once.empty() && same(once.back(), cell))
                once.back() = std::move(cell);
            else
                once.push_back(std::move(cell));
        }
        m_cells.swap(once);
    }
    return true;
}
