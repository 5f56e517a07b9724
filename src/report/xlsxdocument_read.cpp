#include "xlsxdocument.h"

#include "commonutilities.h"
#include "decimaltext.h"
#include "xmlencoding.h"
#include "ziparchive.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextCodec>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using Failure = XlsxReader::Failure;

// Bounds no workbook of a register comes near; beyond them the file is refused.
const qint64 maxPartBytes = 64 * 1024 * 1024;
const int maxDepth = 64;
const int maxCells = 500000;
const int maxRow = 1048576;
const int maxColumn = 16384;
// A spreadsheet program's cell holds no more characters than this.
const int maxCellText = 32767;
// The characters of the cells kept, each text counted as often as a cell holds it: a register
// of thousands of premises holds a few hundred thousand. A text shared by many cells takes its
// room once in memory, but all that is made of the cells takes it once a cell.
const qint64 maxKeptText = 4000000;

// Steps through the XML of a small part of the workbook (the workbook, its relations). A document
// type declaration (whose entities could expand without end) makes the part none of a workbook;
// nesting deeper than any part needs is damage.
class PartReader
{
public:
    explicit PartReader(const QByteArray &bytes)
        : xml(bytes)
    { }

    // The next token; false at the end of the part and on failure.
    bool next()
    {
        if (m_failure != XlsxReader::NoFailure || xml.atEnd())
            return false;
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++m_depth > maxDepth)
                return fail(XlsxReader::Damaged);
            return true;
        case QXmlStreamReader::EndElement:
            --m_depth;
            return true;
        case QXmlStreamReader::DTD:
            return fail(XlsxReader::NotWorkbook);
        case QXmlStreamReader::Invalid:
            return fail(XlsxReader::Damaged);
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
    Failure failure() const { return m_failure; }

    QXmlStreamReader xml;

private:
    bool fail(Failure failure)
    {
        m_failure = failure;
        return false;
    }

    Failure m_failure = XlsxReader::NoFailure;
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
// only the stretch being read: tags, their attributes when asked for, and texts. Whatever the
// encoding of the part, the stretch is held in UTF-8 with its line ends made line feeds, as XML
// reads them. What a spreadsheet part never holds, a document type declaration, nesting deeper
// than any part needs, unbalanced tags or an unknown entity, is a failure.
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
        if (m_finished)
            return false;
        return readToken();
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
    bool failed() const { return m_failure != XlsxReader::NoFailure; }
    Failure failure() const { return m_failure; }
    // A failure of the part beyond its XML (a cell beyond the sheet, too many strings).
    bool fail(Failure failure)
    {
        if (!failed())
            m_failure = failure;
        m_finished = true;
        return false;
    }

    // The value of the start tag's attribute of that name as an XML reader gives it; empty when
    // the tag has none. Valid until the next call.
    template<int N> ByteView attribute(const char (&name)[N])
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
                return attributeValue(ByteView { valueFrom, int(at - valueFrom) });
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
                return fail(XlsxReader::Damaged);
        }
        return !failed();
    }

    // The bytes of the view with the entities of XML replaced, appended; false for an unknown
    // entity or a reference to no character of XML.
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
            const ByteView entity { ampersand + 1, int(semicolon - ampersand - 1) };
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
            else if (!appendCharacterReference(entity, out))
                return false;
        }
        return true;
    }

private:
    enum Step { Read, Skipped, Failed };

    // Comments and processing instructions are passed over in this loop, however many follow
    // each other.
    bool readToken()
    {
        for (;;) {
            // What is read is let go of between tokens, so the buffer holds about one stretch.
            if (m_position > 65536) {
                m_buffer.remove(0, m_position);
                m_position = 0;
            }
            if (m_position >= m_buffer.size() && !fill()) {
                m_finished = true;
                if (!failed() && (!m_stack.empty() || !m_rootSeen))
                    fail(XlsxReader::Damaged);
                return false;
            }
            if (m_buffer.at(m_position) != '<')
                return readText();
            while (m_buffer.size() < m_position + 9 && fill()) { }
            const int available = m_buffer.size() - m_position;
            const char second = available >= 2 ? m_buffer.at(m_position + 1) : '!';
            if (second != '?' && second != '!')
                return readTag();
            const Step step = readOtherMarkup();
            if (step != Skipped)
                return step == Read;
        }
    }

    static bool isBlank(char character)
    {
        return character == ' ' || character == '\t' || character == '\n' || character == '\r';
    }

    // "#1046" or "#x416" as the character's UTF-8 bytes; false for anything else and for a
    // code that is no character of XML.
    static bool appendCharacterReference(ByteView entity, QByteArray *out)
    {
        const bool hex = entity.size > 1 && entity.data[1] == 'x';
        const int from = hex ? 2 : 1;
        if (entity.size <= from || entity.size > from + 8 || entity.data[0] != '#')
            return false;
        char32_t code = 0;
        for (int at = from; at < entity.size; ++at) {
            const char digit = entity.data[at];
            int value;
            if (digit >= '0' && digit <= '9')
                value = digit - '0';
            else if (hex && digit >= 'a' && digit <= 'f')
                value = digit - 'a' + 10;
            else if (hex && digit >= 'A' && digit <= 'F')
                value = digit - 'A' + 10;
            else
                return false;
            code = code * (hex ? 16 : 10) + char32_t(value);
        }
        const bool character = code == 0x9 || code == 0xA || code == 0xD
            || (code >= 0x20 && code <= 0xD7FF) || (code >= 0xE000 && code <= 0xFFFD)
            || (code >= 0x10000 && code <= 0x10FFFF);
        if (!character)
            return false;
        out->append(QString::fromUcs4(&code, 1).toUtf8());
        return true;
    }

    // An attribute value with its references replaced. Its blanks, which XML reads as spaces,
    // stay: no valid cell reference or type holds one.
    ByteView attributeValue(ByteView raw)
    {
        if (!std::memchr(raw.data, '&', size_t(raw.size)))
            return raw;
        m_value.resize(0);
        if (!appendDecoded(raw, false, &m_value)) {
            fail(XlsxReader::Damaged);
            return ByteView();
        }
        return ByteView { m_value.constData(), m_value.size() };
    }

    ByteView localName() const
    {
        return ByteView { m_buffer.constData() + m_localFrom, m_nameTo - m_localFrom };
    }

    // Up to size more bytes of the part as stored; 0 at its end, -1 on damage, beyond the bound
    // of a part or when progress stops the reading.
    qint64 readStored(char *data, int size)
    {
        const qint64 count = m_source->read(data, size);
        if (count <= 0) {
            m_ended = true;
            if (count < 0)
                fail(XlsxReader::Damaged);
            return count;
        }
        m_inflated += count;
        if (m_inflated > maxPartBytes)
            fail(XlsxReader::TooLarge);
        else if (m_progress && !m_progress(m_inflated))
            fail(XlsxReader::Stopped);
        if (failed()) {
            m_ended = true;
            return -1;
        }
        return count;
    }

    // More of the part at the end of the buffer; false at its end or on failure.
    bool fill()
    {
        const int chunk = 65536;
        const int held = m_buffer.size();
        // A chunk may decode to nothing yet (half a UTF-16 unit).
        while (m_buffer.size() == held) {
            if (m_ended)
                return false;
            qint64 count;
            if (!m_decoder) {
                // Inflated straight behind what the buffer holds.
                m_buffer.resize(held + chunk);
                count = readStored(m_buffer.data() + held, chunk);
                m_buffer.resize(held + int(qMax<qint64>(0, count)));
            } else {
                m_stored.resize(chunk);
                count = readStored(m_stored.data(), chunk);
                if (count > 0 && !decode(m_stored.constData(), int(count)))
                    return false;
            }
            if (count <= 0)
                return false;
            if (m_inflated == count && !startEncoding())
                return false;
        }
        normaliseLineEnds(held);
        return true;
    }

    // Takes the part's encoding from its start: a byte-order mark, UTF-16 without one, else
    // the encoding its declaration names (UTF-8 when it names none). The bytes read so far are
    // taken to UTF-8.
    bool startEncoding()
    {
        // The declaration is read whole from the first stretch.
        while (m_buffer.size() < 1024 && !m_ended) {
            const int held = m_buffer.size();
            m_buffer.resize(held + 1024);
            const qint64 count = readStored(m_buffer.data() + held, 1024);
            m_buffer.resize(held + int(qMax<qint64>(0, count)));
        }
        if (failed())
            return false;
        const XmlEncoding encoding = xmlEncoding(m_buffer);
        m_buffer.remove(0, encoding.markLength);
        if (encoding.name.isEmpty())
            return true;
        QTextCodec *codec = QTextCodec::codecForName(encoding.name);
        if (!codec)
            return fail(XlsxReader::Damaged);
        m_codec = codec;
        m_decoder.reset(codec->makeDecoder(QTextCodec::IgnoreHeader));
        const QByteArray stored = m_buffer;
        m_buffer.clear();
        return decode(stored.constData(), stored.size());
    }

    // Appends the stored bytes decoded; bytes that are no text in the part's encoding are
    // damage, not characters to guess.
    bool decode(const char *stored, int size)
    {
        const QString text = m_decoder->toUnicode(stored, size);
        if (m_decoder->hasFailure() || undefinedInEncoding(m_codec, text))
            return fail(XlsxReader::Damaged);
        m_buffer += text.toUtf8();
        return true;
    }

    // CR LF and a lone CR in the bytes from `from` on become LF; a CR at the end of the
    // buffer swallows an LF that starts the next stretch.
    void normaliseLineEnds(int from)
    {
        if (m_pendingReturn && m_buffer.at(from) == '\n')
            m_buffer.remove(from, 1);
        m_pendingReturn = false;
        const int size = m_buffer.size();
        if (from >= size)
            return;
        char *data = m_buffer.data();
        const auto *found
            = static_cast<char *>(std::memchr(data + from, '\r', size_t(size - from)));
        if (!found)
            return;
        int kept = int(found - data);
        for (int at = kept; at < size; ++at) {
            if (data[at] != '\r') {
                data[kept++] = data[at];
                continue;
            }
            data[kept++] = '\n';
            if (at + 1 == size)
                m_pendingReturn = true;
            else if (data[at + 1] == '\n')
                ++at;
        }
        m_buffer.resize(kept);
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
                    return fail(XlsxReader::Damaged);
            }
        }
        return true;
    }

    // Markup other than a tag: a processing instruction, a comment, a character data section.
    Q_NEVER_INLINE Step readOtherMarkup()
    {
        const char *start = m_buffer.constData() + m_position;
        const int available = m_buffer.size() - m_position;
        const auto startsWith = [start, available](const char *prefix, int length) {
            return available >= length && std::memcmp(start, prefix, size_t(length)) == 0;
        };
        if (startsWith("<?", 2))
            return skipPast("?>");
        if (startsWith("<!--", 4))
            return skipPast("-->");
        if (startsWith("<![CDATA[", 9)) {
            const int end = find("]]>", m_position + 9);
            if (end < 0 || m_stack.empty()) {
                fail(XlsxReader::Damaged);
                return Failed;
            }
            m_token = Text;
            m_cdata = true;
            m_textFrom = m_position + 9;
            m_textTo = end;
            m_position = end + 3;
            return Read;
        }
        // A document type declaration, or a part cut off.
        fail(startsWith("<!DOCTYPE", 9) ? XlsxReader::NotWorkbook : XlsxReader::Damaged);
        return Failed;
    }

    // Passes over a comment or a processing instruction.
    Step skipPast(const char *end)
    {
        const int found = find(end, m_position + 2);
        if (found < 0) {
            fail(XlsxReader::Damaged);
            return Failed;
        }
        m_position = found + int(qstrlen(end));
        return Skipped;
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
            return fail(XlsxReader::Damaged);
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
            return fail(XlsxReader::Damaged);
        m_nameTo = nameTo;
        m_attributesFrom = nameTo;
        m_attributesTo = contentEnd;
        m_position = end + 1;
        uint name = 2166136261u;
        for (int at = nameFrom; at < nameTo; ++at)
            name = (name ^ uchar(bytes[at])) * 16777619u;
        if (closing) {
            if (m_stack.empty() || m_stack.back() != name)
                return fail(XlsxReader::Damaged);
            m_stack.pop_back();
            m_token = EndTag;
            return true;
        }
        if (m_stack.empty() && m_rootSeen)
            return fail(XlsxReader::Damaged);
        m_rootSeen = true;
        m_token = StartTag;
        if (!m_selfClosing) {
            if (m_stack.size() >= maxDepth)
                return fail(XlsxReader::Damaged);
            m_stack.push_back(name);
        }
        return true;
    }

    ZipEntryStream *m_source;
    std::function<bool(qint64)> m_progress;
    QByteArray m_buffer;
    // The part's own encoding when it is not UTF-8, and the stretch read in it.
    const QTextCodec *m_codec = nullptr;
    std::unique_ptr<QTextDecoder> m_decoder;
    QByteArray m_stored;
    QByteArray m_value; // an attribute value that differs from its text in the tag
    int m_position = 0;
    qint64 m_inflated = 0;
    bool m_ended = false;
    bool m_finished = false; // no token follows: the part ended or failed
    Failure m_failure = XlsxReader::NoFailure;
    bool m_pendingReturn = false;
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

// The text of a string the workbook stores: a character XML cannot hold, or a "_x" that would
// read as such an escape, is written as "_x" and four hexadecimal digits and "_".
QString stringText(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes.constData(), bytes.size());
    if (!bytes.contains("_x"))
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString unescaped;
    int from = 0;
    for (QRegularExpressionMatchIterator found = escape.globalMatch(text); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        unescaped += text.midRef(from, match.capturedStart() - from);
        unescaped += QChar(match.capturedRef(1).toUShort(nullptr, 16));
        from = match.capturedEnd();
    }
    return unescaped + text.midRef(from);
}

// A small part whole; NoFailure with *found false when the archive does not hold it.
Failure readPart(const ZipArchive &archive, const QString &name, QByteArray *bytes, bool *found)
{
    ZipEntryStream stream(archive, name);
    *found = stream.isOpen();
    bytes->clear();
    if (!*found)
        return XlsxReader::NoFailure;
    char buffer[16384];
    qint64 count;
    while ((count = stream.read(buffer, sizeof buffer)) > 0) {
        if (bytes->size() + count > maxPartBytes)
            return XlsxReader::TooLarge;
        bytes->append(buffer, int(count));
    }
    return count < 0 ? XlsxReader::Damaged : XlsxReader::NoFailure;
}

// What the workbook part and its relations tell of the other parts.
struct WorkbookParts
{
    QString
        sheetPath; // the sheet shown on opening: the active tab among the sheets, else the first
    QString stylesPath;
    QString sharedStringsPath;
    QString sheetName; // the name of the sheet read
    QStringList otherSheets; // the names of the sheets not read
    bool date1904 = false; // dates count their days from 1904
};

// The path in the archive of a relation's target.
QString partPath(const QString &target)
{
    return target.startsWith(QLatin1Char('/')) ? target.mid(1)
                                               : QDir::cleanPath(QStringLiteral("xl/") + target);
}

Failure readWorkbookParts(const ZipArchive &archive, WorkbookParts *parts)
{
    bool found = false;
    QByteArray bytes;
    Failure failure = readPart(archive, QStringLiteral("xl/workbook.xml"), &bytes, &found);
    if (!found)
        return failure == XlsxReader::NoFailure ? XlsxReader::NotWorkbook : failure;
    PartReader workbook(bytes);
    int activeTab = -1;
    QStringList sheetIds;
    QStringList sheetNames;
    while (workbook.next()) {
        if (workbook.isStart("workbookPr")) {
            const QString date1904 = workbook.attribute("date1904");
            parts->date1904 = date1904 == QLatin1String("1") || date1904 == QLatin1String("true");
        } else if (workbook.isStart("workbookView") && activeTab < 0) {
            activeTab = qMax(0, workbook.attribute("activeTab").toInt());
        } else if (workbook.isStart("sheet")) {
            QString id;
            for (const QXmlStreamAttribute &attribute : workbook.xml.attributes()) {
                if (attribute.name() == QLatin1String("id") && !attribute.prefix().isEmpty())
                    id = attribute.value().toString();
            }
            sheetIds << id;
            sheetNames << workbook.attribute("name");
        }
    }
    if (failure != XlsxReader::NoFailure || workbook.failure() != XlsxReader::NoFailure)
        return failure != XlsxReader::NoFailure ? failure : workbook.failure();
    // A workbook holds at least one sheet.
    if (sheetIds.isEmpty())
        return XlsxReader::Damaged;
    const int sheetIndex = activeTab >= 0 && activeTab < sheetIds.size() ? activeTab : 0;
    parts->sheetName = sheetNames.at(sheetIndex);
    parts->otherSheets = sheetNames;
    parts->otherSheets.removeAt(sheetIndex);

    parts->sheetPath = QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheetIndex + 1);
    parts->stylesPath = QStringLiteral("xl/styles.xml");
    parts->sharedStringsPath = QStringLiteral("xl/sharedStrings.xml");
    failure = readPart(archive, QStringLiteral("xl/_rels/workbook.xml.rels"), &bytes, &found);
    PartReader relations(bytes);
    while (found && relations.next()) {
        if (!relations.isStart("Relationship"))
            continue;
        if (relations.attribute("Id") == sheetIds.at(sheetIndex))
            parts->sheetPath = partPath(relations.attribute("Target"));
        else if (relations.attribute("Type").endsWith(QLatin1String("/styles")))
            parts->stylesPath = partPath(relations.attribute("Target"));
        else if (relations.attribute("Type").endsWith(QLatin1String("/sharedStrings")))
            parts->sharedStringsPath = partPath(relations.attribute("Target"));
    }
    return failure != XlsxReader::NoFailure ? failure : relations.failure();
}

// What a number format makes of a number.
enum NumberShown : char {
    ShownAsNumber,
    ShownAsDate,
    ShownAsDateAndTime,
    ShownAsFraction,
    ShownAsDecimals
};

// How a number format shows a number: as a fraction, with its denominator of at most
// `denominator` (or of exactly that with `fixed`) and the whole part apart with `whole`; or
// with `decimals` fraction digits and up to `optionalDecimals` more, at least `integerDigits`
// whole digits, thousands apart with `grouped`, as a percentage or in `scientific` notation,
// between the format's literal texts.
struct NumberForm
{
    NumberShown shown = ShownAsNumber;
    int denominator = 0;
    bool fixed = false;
    bool whole = false;
    int decimals = 0;
    int optionalDecimals = 0;
    int integerDigits = 0;
    bool grouped = false;
    bool percent = false;
    bool scientific = false;
    QString prefix;
    QString suffix;
    // The text a format's section for zero shows instead of the number ("0;-0;\"нет\"").
    bool zeroAsText = false;
    QString zeroText;
};

// A piece of a format code: a code character, a literal text (quoted or escaped) or a piece
// that shows no text (a bracketed colour, locale or elapsed time, a character's width, a fill).
struct FormatToken
{
    enum Kind { Code, Literal, Skipped } kind;
    QString text; // the character of a code, the text of a literal
};

QList<FormatToken> formatTokens(const QString &formatCode)
{
    QList<FormatToken> tokens;
    for (int at = 0; at < formatCode.size(); ++at) {
        const QChar c = formatCode.at(at);
        if (c == QLatin1Char('"')) {
            const int close = formatCode.indexOf(QLatin1Char('"'), at + 1);
            tokens.append(
                { FormatToken::Literal, formatCode.mid(at + 1, close < 0 ? -1 : close - at - 1) });
            at = close < 0 ? formatCode.size() : close;
        } else if (c == QLatin1Char('[')) {
            const int close = formatCode.indexOf(QLatin1Char(']'), at + 1);
            tokens.append({ FormatToken::Skipped, QString() });
            at = close < 0 ? formatCode.size() : close;
        } else if (c == QLatin1Char('\\')) {
            tokens.append({ FormatToken::Literal, formatCode.mid(++at, 1) });
        } else if (c == QLatin1Char('_') || c == QLatin1Char('*')) {
            tokens.append({ FormatToken::Skipped, QString() });
            ++at;
        } else {
            tokens.append({ FormatToken::Code, QString(c) });
        }
    }
    return tokens;
}

// The text the third section of a format code, that of zero, shows when it holds no place for
// a digit or a text ("0;-0;\"нет\""); false when there is no such section.
bool zeroSectionText(const QString &formatCode, QString *text)
{
    int section = 0;
    QString codes;
    text->clear();
    for (const FormatToken &token : formatTokens(formatCode)) {
        if (token.kind == FormatToken::Code && token.text == QLatin1String(";"))
            ++section;
        else if (section != 2 || token.kind == FormatToken::Skipped)
            continue;
        else if (token.kind == FormatToken::Code && QStringLiteral("0#?@").contains(token.text))
            return false;
        else
            *text += token.text;
        if (token.kind == FormatToken::Code && section == 2)
            codes += token.text;
    }
    return section >= 2 && !codes.contains(QLatin1String("general"), Qt::CaseInsensitive);
}

// The fixed-point, percentage or scientific form of a format code ("0.00", "#,##0.0\" м²\"",
// "0%", "0.00E+00"); a plain form for "General" and a code without digits.
NumberForm decimalForm(const QString &formatCode)
{
    const QString positive = formatCode.section(QLatin1Char(';'), 0, 0);
    if (positive.trimmed().compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return NumberForm();
    NumberForm form;
    bool digits = false;
    bool afterPoint = false;
    bool exponent = false;
    const auto literal = [&](const QString &text) { (digits ? form.suffix : form.prefix) += text; };
    for (int at = 0; at < positive.size(); ++at) {
        const QChar c = positive.at(at);
        const bool placeholder
            = c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('?');
        if (c == QLatin1Char('"')) {
            const int close = positive.indexOf(QLatin1Char('"'), at + 1);
            literal(positive.mid(at + 1, close < 0 ? -1 : close - at - 1));
            at = close < 0 ? positive.size() : close;
        } else if (c == QLatin1Char('[')) {
            const int close = positive.indexOf(QLatin1Char(']'), at + 1);
            at = close < 0 ? positive.size() : close;
        } else if (c == QLatin1Char('\\')) {
            literal(positive.mid(++at, 1));
        } else if (c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++at; // room of a character's width, or a fill: nothing in the text
        } else if (placeholder && exponent) {
            continue;
        } else if (placeholder) {
            digits = true;
            if (!afterPoint)
                form.integerDigits += c == QLatin1Char('0') ? 1 : 0;
            else if (c == QLatin1Char('0'))
                ++form.decimals;
            else
                ++form.optionalDecimals;
        } else if (c == QLatin1Char('.') && !afterPoint && !exponent) {
            afterPoint = true;
        } else if (c == QLatin1Char(',') && !afterPoint) {
            form.grouped = form.grouped || digits;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && digits
                   && (positive.mid(at + 1, 1) == QLatin1String("+")
                       || positive.mid(at + 1, 1) == QLatin1String("-"))) {
            form.scientific = exponent = true;
            ++at;
        } else {
            form.percent = form.percent || c == QLatin1Char('%');
            literal(c);
        }
    }
    if (!digits)
        return NumberForm();
    form.shown = ShownAsDecimals;
    return form;
}

// The number as a fixed-point, percentage or scientific format shows it, rounded half away
// from zero at the digits a spreadsheet keeps. The decimal point stays a point, as numbers
// travel in the program; thousands are set apart by a blank.
QString decimalsText(double number, const NumberForm &form)
{
    const int decimals = form.decimals + form.optionalDecimals;
    QString text;
    if (form.scientific) {
        text = QString::number(number, 'E', decimals);
    } else {
        const QString rounded
            = decimalRound(XlsxReader::generalText(form.percent ? number * 100 : number), decimals);
        text = formatNumber(rounded, form.decimals, decimals, form.grouped);
        // "#.00" shows no zero before the point.
        const bool negative = text.startsWith(QLatin1Char('-'));
        if (form.integerDigits == 0
            && text.midRef(negative ? 1 : 0).startsWith(QLatin1String("0.")))
            text.remove(negative ? 1 : 0, 1);
        if (negative && !decimalIsNonZero(text))
            text.remove(0, 1);
    }
    return form.prefix + text + form.suffix;
}

// The fraction a format code shows ("# ?/?", "?/4"); a plain form for any other code.
NumberForm fractionForm(const QString &codes)
{
    static const QRegularExpression fraction(
        QStringLiteral("^([#0?,]*\\s+)?[#0?]+\\s*/\\s*([#0?]+|[1-9][0-9]*)$"));
    const QRegularExpressionMatch match = fraction.match(codes.trimmed());
    if (!match.hasMatch())
        return NumberForm();
    const QString below = match.captured(2);
    NumberForm form;
    form.shown = ShownAsFraction;
    form.whole = !match.captured(1).isEmpty();
    form.fixed = below.at(0).isDigit() && below.at(0) != QLatin1Char('0');
    // Beyond four digits a search of every denominator would cost a register's reading.
    form.denominator = form.fixed ? below.toInt() : int(std::pow(10, qMin(below.size(), 4))) - 1;
    return form;
}

NumberForm shownBy(int builtInFormat)
{
    // The built-in dates, those of the East Asian locales among them; the built-in times alone
    // show numbers of hours; 12 and 13 are the fractions "# ?/?" and "# ??/??".
    if ((builtInFormat >= 14 && builtInFormat <= 17) || (builtInFormat >= 27 && builtInFormat <= 36)
        || (builtInFormat >= 50 && builtInFormat <= 58))
        return { ShownAsDate };
    if (builtInFormat == 12 || builtInFormat == 13)
        return fractionForm(builtInFormat == 12 ? QStringLiteral("# ?/?")
                                                : QStringLiteral("# ??/??"));
    static const QHash<int, QString> decimalCodes {
        { 1, QStringLiteral("0") },         { 2, QStringLiteral("0.00") },
        { 3, QStringLiteral("#,##0") },     { 4, QStringLiteral("#,##0.00") },
        { 9, QStringLiteral("0%") },        { 10, QStringLiteral("0.00%") },
        { 11, QStringLiteral("0.00E+00") }, { 37, QStringLiteral("#,##0") },
        { 38, QStringLiteral("#,##0") },    { 39, QStringLiteral("#,##0.00") },
        { 40, QStringLiteral("#,##0.00") }, { 48, QStringLiteral("##0.0E+0") },
    };
    if (decimalCodes.contains(builtInFormat))
        return decimalForm(decimalCodes.value(builtInFormat));
    return { builtInFormat == 22 ? ShownAsDateAndTime : ShownAsNumber };
}

NumberForm shownBy(const QString &formatCode)
{
    // The codes outside quoted texts, escaped characters and bracketed parts (colours,
    // locales, elapsed time).
    QString codes;
    for (const FormatToken &token : formatTokens(formatCode)) {
        if (token.kind == FormatToken::Code)
            codes += token.text.toLower();
    }
    // The format of positive numbers.
    codes = codes.section(QLatin1Char(';'), 0, 0);
    if (!codes.contains(QLatin1Char('d')) && !codes.contains(QLatin1Char('y'))) {
        const NumberForm fraction = fractionForm(codes);
        NumberForm form = fraction.shown == ShownAsFraction ? fraction : decimalForm(formatCode);
        form.zeroAsText = zeroSectionText(formatCode, &form.zeroText);
        return form;
    }
    return { codes.contains(QLatin1Char('h')) || codes.contains(QLatin1Char('s'))
                 ? ShownAsDateAndTime
                 : ShownAsDate };
}

// The number as the fraction format shows it: "1/3", "2 1/2", the whole number alone when no
// fraction is left. The denominator is the one of the closest fraction, the smallest of equals.
// shownValue is set to the value of the fraction shown.
QString fractionText(double number, const NumberForm &form, double *shownValue)
{
    const bool negative = number < 0;
    double rest = std::fabs(number);
    const double whole = form.whole ? std::floor(rest) : 0;
    rest -= whole;
    qint64 numerator = 0;
    qint64 denominator = 1;
    if (form.fixed) {
        denominator = form.denominator;
        numerator = qint64(std::llround(rest * double(denominator)));
    } else {
        double closest = rest + 1;
        for (qint64 candidate = 1; candidate <= form.denominator; ++candidate) {
            const qint64 above = qint64(std::llround(rest * double(candidate)));
            const double distance = std::fabs(rest - double(above) / double(candidate));
            if (distance < closest) {
                closest = distance;
                numerator = above;
                denominator = candidate;
            }
        }
    }
    qint64 shownWhole = qint64(whole);
    if (form.whole && numerator == denominator) {
        ++shownWhole;
        numerator = 0;
    }
    *shownValue
        = (negative ? -1 : 1) * (double(shownWhole) + double(numerator) / double(denominator));
    QString text = negative ? QStringLiteral("-") : QString();
    if (form.whole && (shownWhole > 0 || numerator == 0))
        text += QString::number(shownWhole);
    if (numerator > 0) {
        if (form.whole && shownWhole > 0)
            text += QLatin1Char(' ');
        text += QStringLiteral("%1/%2").arg(numerator).arg(denominator);
    }
    return text;
}

// How each cell style of the workbook shows a number, by the style's index. A workbook without
// styles shows every number as a number; styles that cannot be read fail the workbook, whose
// numbers would be read otherwise than it shows them.
Failure readNumberStyles(const ZipArchive &archive, const QString &path,
                         std::vector<NumberForm> *styles)
{
    bool found = false;
    QByteArray bytes;
    const Failure failure = readPart(archive, path, &bytes, &found);
    if (failure != XlsxReader::NoFailure || !found)
        return failure;
    PartReader part(bytes);
    QHash<int, NumberForm> formats;
    bool cellStyles = false;
    while (part.next()) {
        if (part.isStart("numFmt")) {
            formats.insert(part.attribute("numFmtId").toInt(),
                           shownBy(part.attribute("formatCode")));
        } else if (part.isStart("cellXfs")) {
            cellStyles = true;
        } else if (part.xml.isEndElement() && part.xml.name() == QLatin1String("cellXfs")) {
            cellStyles = false;
        } else if (cellStyles && part.isStart("xf")) {
            const int format = part.attribute("numFmtId").toInt();
            const auto own = formats.constFind(format);
            styles->push_back(own != formats.cend() ? *own : shownBy(format));
        }
    }
    return part.failure();
}

// The date a spreadsheet shows for the number: days counted from 30.12.1899 (as LibreOffice
// counts them; Excel's count is a day apart before March 1900) or from 1.1.1904, the fraction
// the time of day. Invalid for a number before the first day or after the year 9999.
QVariant dateOf(double number, NumberShown shown, bool date1904)
{
    const QDate start = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const double last = 2958466 - (date1904 ? 1462 : 0); // the day after 31.12.9999
    if (!(number >= (date1904 ? 0 : 1) && number < last))
        return QVariant();
    const double days = std::floor(number);
    const QDate date = start.addDays(qint64(days));
    if (shown == ShownAsDate)
        return date;
    const int milliseconds = int(std::lround((number - days) * 86400000.0));
    return date.startOfDay().addMSecs(milliseconds);
}

// The workbook's shared strings.
Failure readSharedStrings(const ZipArchive &archive, const QString &path, QStringList *strings)
{
    ZipEntryStream stream(archive, path);
    if (!stream.isOpen())
        return XlsxReader::NoFailure;
    XmlScanner part(&stream, nullptr);
    QByteArray bytes;
    bytes.reserve(256);
    while (part.next()) {
        if (part.isStart("si")) {
            if (strings->size() >= maxCells)
                return XlsxReader::TooLarge;
            if (!stringItemBytes(part, "si", &bytes))
                break;
            *strings << stringText(bytes);
            if (strings->last().size() > maxCellText)
                return XlsxReader::CellTooLong;
        }
    }
    return part.failure();
}

// Why a file that is no zip archive libzip opens was not read.
Failure unopenedFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return XlsxReader::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return XlsxReader::Inaccessible;
    // A workbook cut short has lost the archive's directory at its end, not its first entry.
    return file.read(4) == QByteArray("PK\x03\x04") ? XlsxReader::Damaged : XlsxReader::NotWorkbook;
}

// The kinds of cell value by the cell's "t" attribute.
enum CellType { NumberCell, SharedStringCell, BooleanCell, DateCell, ErrorCell, TextCell };

CellType cellType(ByteView type)
{
    if (type.isEmpty() || type == "n")
        return NumberCell;
    if (type == "s")
        return SharedStringCell;
    if (type == "d")
        return DateCell;
    if (type == "e")
        return ErrorCell;
    return type == "b" ? BooleanCell : TextCell;
}

// A date cell holds its moment in ISO 8601; it shows as the date, or the date and time, its
// format shows, a date alone where the format is no date's and the moment is midnight.
QVariant isoMoment(const QString &text, NumberShown shown)
{
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    const QDate date = moment.isValid() ? moment.date() : QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        return text;
    if (shown == ShownAsDateAndTime || (moment.isValid() && moment.time() != QTime(0, 0)))
        return moment.isValid() ? QVariant(moment) : QVariant(date.startOfDay());
    return date;
}

// The value of a cell of the type written as bytes; invalid for a shared string the workbook
// does not hold and for an error ("#N/A"), which stands for no value.
QVariant cellValue(CellType type, const QByteArray &bytes, const QStringList &sharedStrings,
                   NumberShown shown)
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
    case DateCell:
        return isoMoment(QString::fromUtf8(bytes.constData(), bytes.size()).trimmed(), shown);
    case ErrorCell:
        return QVariant();
    case TextCell:
        break;
    }
    return stringText(bytes);
}

} // namespace

XlsxReader::XlsxReader(const QString &fileName, int lastColumn,
                       const std::function<bool(int)> &progress)
    : m_lastColumn(lastColumn)
{
    m_failure = load(fileName, progress);
    if (m_failure != NoFailure)
        m_cells.clear();
}

QString XlsxReader::generalText(double number)
{
    const QString text = QString::number(number, 'g', 15);
    if (!text.contains(QLatin1Char('e')) || std::fabs(number) >= 1e15)
        return text;
    // A small number is written out: 0.0000001, not 1e-07.
    const int exponent = int(std::floor(std::log10(std::fabs(number))));
    return formatNumber(QString::number(number, 'f', qBound(0, 14 - exponent, 330)), 0, 330, false);
}

std::vector<XlsxReader::Cell>::const_iterator XlsxReader::firstFrom(int row, int column) const
{
    return std::lower_bound(m_cells.cbegin(), m_cells.cend(), qMakePair(row, column),
                            [](const Cell &cell, const QPair<int, int> &place) {
                                return qMakePair(cell.row, cell.column) < place;
                            });
}

const XlsxReader::Cell *XlsxReader::cell(int row, int column) const
{
    const auto found = firstFrom(row, column);
    return found != m_cells.cend() && found->row == row && found->column == column ? &*found
                                                                                   : nullptr;
}

QVariant XlsxReader::read(int row, int column) const
{
    const Cell *found = cell(row, column);
    return found ? found->value : QVariant();
}

bool XlsxReader::unreadable(int row, int column) const
{
    const Cell *found = cell(row, column);
    return found && found->unreadable;
}

QList<int> XlsxReader::columnsFrom(int row) const
{
    QSet<int> held;
    for (auto cell = firstFrom(row, 1); cell != m_cells.cend(); ++cell)
        held.insert(cell->column);
    QList<int> columns = held.values();
    std::sort(columns.begin(), columns.end());
    return columns;
}

int XlsxReader::nextRow(int row) const
{
    const auto found = firstFrom(row + 1, 1);
    return found == m_cells.cend() ? 0 : found->row;
}

QString XlsxReader::storedOtherwise(int row, int column) const
{
    const Cell *found = cell(row, column);
    return found ? found->stored : QString();
}

XlsxReader::Failure XlsxReader::load(const QString &fileName,
                                     const std::function<bool(int)> &progress)
{
    const ZipArchive archive(fileName);
    if (!archive.isOpen())
        return unopenedFile(fileName);
    WorkbookParts parts;
    Failure failure = readWorkbookParts(archive, &parts);
    if (failure != NoFailure)
        return failure;
    QStringList sharedStrings;
    failure = readSharedStrings(archive, parts.sharedStringsPath, &sharedStrings);
    if (failure != NoFailure) {
        if (failure != CellTooLong)
            m_failedPart = parts.sharedStringsPath;
        return failure;
    }
    std::vector<NumberForm> numberStyles;
    failure = readNumberStyles(archive, parts.stylesPath, &numberStyles);
    if (failure != NoFailure) {
        m_failedPart = parts.stylesPath;
        return failure;
    }

    ZipEntryStream stream(archive, parts.sheetPath);
    if (!stream.isOpen())
        return Damaged;
    const qint64 claimed = stream.claimedSize();
    std::function<bool(qint64)> sheetProgress;
    if (progress) {
        sheetProgress = [&progress, claimed](qint64 inflated) {
            return progress(claimed > 0 ? int(qMin<qint64>(100, inflated * 100 / claimed)) : 0);
        };
    }
    XmlScanner sheet(&stream, sheetProgress);
    // A range of merged cells, from its first cell to its last.
    struct Range
    {
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
    };
    std::vector<Range> merges;
    qint64 keptText = 0;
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
                sheet.fail(Damaged);
            // A row beyond the sheet's last is damage, also one counted on from there.
            if (row < 1 || row > maxRow)
                sheet.fail(Damaged);
            column = 0;
        } else if (sheet.isStart("c")) {
            const ByteView reference = sheet.attribute("r");
            if (reference.isEmpty())
                ++column;
            else if (!parseCellReference(reference, &row, &column))
                sheet.fail(Damaged);
            if (row < 1 || row > maxRow || column < 1 || column > maxColumn)
                sheet.fail(Damaged);
            if (int(m_cells.size()) >= maxCells)
                sheet.fail(TooLarge);
            const CellType type = cellType(sheet.attribute("t"));
            // A cell without a style has the first.
            int style = 0;
            const ByteView styleIndex = sheet.attribute("s");
            const bool styled = (styleIndex.isEmpty() || parseNumber(styleIndex, &style))
                && style < int(numberStyles.size());
            const NumberForm form = styled ? numberStyles.at(size_t(style)) : NumberForm();
            bool hasValue = false;
            bool formula = false;
            const bool empty = sheet.isEmptyElement();
            while (!empty && sheet.next() && !sheet.isEnd("c")) {
                if (sheet.isStart("v")) {
                    bytes.resize(0);
                    if (!sheet.elementBytes(&bytes))
                        break;
                    hasValue = true;
                } else if (sheet.isStart("f")) {
                    formula = true;
                } else if (sheet.isStart("is")) {
                    if (!stringItemBytes(sheet, "is", &bytes))
                        break;
                    hasValue = true;
                }
            }
            if (column > m_lastColumn || sheet.failed())
                continue;
            // A formula saved without its result, or a string the workbook does not hold, is
            // a value that cannot be read, not an empty cell; so is an empty result that is no
            // text, which no formula gives.
            if (!hasValue && !formula)
                continue;
            if (!hasValue || (formula && type != TextCell && bytes.trimmed().isEmpty())) {
                m_cells.push_back(Cell { row, column, QVariant(), true, QString() });
                continue;
            }
            QVariant value = cellValue(type, bytes, sharedStrings, form.shown);
            QString stored;
            if (value.type() == QVariant::Double && form.zeroAsText && value.toDouble() == 0) {
                value = form.zeroText;
                stored = generalText(0);
            } else if (value.type() == QVariant::Double && form.shown == ShownAsFraction) {
                const double number = value.toDouble();
                double shown = 0;
                value = fractionText(number, form, &shown);
                // Equal at the digits a spreadsheet keeps: 1/3 is stored as 0.333333333333333.
                if (generalText(shown) != generalText(number))
                    stored = generalText(number);
            } else if (value.type() == QVariant::Double && form.shown == ShownAsDecimals) {
                value = decimalsText(value.toDouble(), form);
            } else if (value.type() == QVariant::Double && form.shown != ShownAsNumber) {
                const QVariant date = dateOf(value.toDouble(), form.shown, parts.date1904);
                if (date.isValid())
                    value = date;
            }
            if (value.type() == QVariant::String) {
                const int length = value.toString().size();
                if (length > maxCellText)
                    sheet.fail(CellTooLong);
                keptText += length;
                if (keptText > maxKeptText)
                    sheet.fail(TooMuchText);
                if (sheet.failed())
                    continue;
            }
            const bool unreadable = !value.isValid();
            m_cells.push_back(Cell { row, column, std::move(value), unreadable, stored });
        } else if (sheet.isStart("mergeCell")) {
            // A range without its cells is damage: which cells it hides is not known.
            const ByteView range = sheet.attribute("ref");
            const char *colon = range.isEmpty()
                ? nullptr
                : static_cast<const char *>(std::memchr(range.data, ':', size_t(range.size)));
            const int firstSize = colon ? int(colon - range.data) : range.size;
            Range merged;
            const bool parsed
                = parseCellReference(ByteView { range.data, firstSize }, &merged.top, &merged.left)
                && (!colon
                    || parseCellReference(ByteView { colon + 1, range.size - firstSize - 1 },
                                          &merged.bottom, &merged.right));
            if (!colon) {
                merged.bottom = merged.top;
                merged.right = merged.left;
            }
            // A range outside the sheet or written from its end to its start names no cells
            // a spreadsheet could hide.
            if (!parsed || merged.top < 1 || merged.left < 1 || merged.bottom < merged.top
                || merged.right < merged.left || merged.bottom > maxRow || merged.right > maxColumn)
                sheet.fail(Damaged);
            else
                merges.push_back(merged);
        }
    }
    if (sheet.failed()) {
        if (sheet.failure() == Damaged)
            m_failedPart = parts.sheetPath;
        return sheet.failure();
    }
    m_sheetName = parts.sheetName;
    m_otherSheets = parts.otherSheets;
    putInOrder();
    // A spreadsheet shows a merged range's first cell over all of it: the cells it covers are
    // hidden, whatever they hold. A list keeps its value for each row the range spans, in the
    // first cell's column; the columns beside it read empty, as the sheet shows them.
    std::vector<bool> hidden(m_cells.size(), false);
    std::vector<Cell> spread;
    // Ranges over many rows of cells each could take long to look through: they are bounded as
    // the cells are.
    qint64 looked = 0;
    for (const Range &merged : merges) {
        auto covered = firstFrom(merged.top, merged.left);
        while (covered != m_cells.cend() && covered->row <= merged.bottom) {
            if (++looked > qint64(maxCells) * 8)
                return TooLarge;
            if (covered->column < merged.left) {
                covered = firstFrom(covered->row, merged.left);
            } else if (covered->column > merged.right) {
                covered = firstFrom(covered->row + 1, merged.left);
            } else {
                if (covered->row != merged.top || covered->column != merged.left)
                    hidden[size_t(covered - m_cells.cbegin())] = true;
                ++covered;
            }
        }
        const Cell *first = cell(merged.top, merged.left);
        if (!first)
            continue;
        const int length
            = first->value.type() == QVariant::String ? first->value.toString().size() : 0;
        for (int atRow = merged.top + 1; atRow <= merged.bottom; ++atRow) {
            if (int(m_cells.size() + spread.size()) >= maxCells)
                return TooLarge;
            keptText += length;
            if (keptText > maxKeptText)
                return TooMuchText;
            spread.push_back(
                Cell { atRow, merged.left, first->value, first->unreadable, first->stored });
        }
    }
    std::vector<Cell> shown;
    shown.reserve(m_cells.size() + spread.size());
    for (size_t at = 0; at < m_cells.size(); ++at) {
        if (!hidden[at])
            shown.push_back(std::move(m_cells[at]));
    }
    m_cells.swap(shown);
    m_cells.insert(m_cells.end(), spread.begin(), spread.end());
    putInOrder();
    return NoFailure;
}

void XlsxReader::putInOrder()
{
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
}
