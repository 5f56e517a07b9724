#include "reportinput.h"

#include "xmlencoding.h"

#include <QTextCodec>

#include <algorithm>

namespace reportinput {

namespace {

// Finds text from a position on, counting the characters passed over.
class Scan
{
public:
    Scan(const QString &text, qint64 *steps)
        : m_text(text)
        , m_steps(steps)
    { }

    // The position of the first pattern at or after from; -1 when there is none.
    int find(QLatin1String pattern, int from) const
    {
        const int found = m_text.indexOf(pattern, from);
        count((found < 0 ? m_text.size() : found + pattern.size()) - from);
        return found;
    }
    int find(QChar character, int from) const
    {
        const int found = m_text.indexOf(character, from);
        count((found < 0 ? m_text.size() : found + 1) - from);
        return found;
    }
    // The position just past the first pattern at or after from, or the text's end.
    int skipPast(QLatin1String pattern, int from) const
    {
        const int found = find(pattern, from);
        return found < 0 ? m_text.size() : found + pattern.size();
    }
    void count(int characters) const
    {
        if (m_steps)
            *m_steps += characters;
    }

private:
    const QString &m_text;
    qint64 *m_steps;
};

// Whether the codec reads every byte as one character, as windows-1251 or KOI8-R do.
bool singleByte(QTextCodec *codec)
{
    if (codec->mibEnum() == 106) // UTF-8
        return false;
    QByteArray bytes(256, '\0');
    for (int byte = 0; byte < 256; ++byte)
        bytes[byte] = char(byte);
    QTextCodec::ConverterState state;
    const QString text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    return text.size() == 256 && state.remainingChars == 0;
}

// Whether the bytes are UTF-8 with letters beyond ASCII: such text in a single-byte encoding
// would be two letters of no word where each one stands.
bool multiByteUtf8(const QByteArray &bytes)
{
    const bool beyondAscii
        = std::any_of(bytes.cbegin(), bytes.cend(), [](char byte) { return uchar(byte) >= 0x80; });
    if (!beyondAscii)
        return false;
    QTextCodec::ConverterState state;
    QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

} // namespace

QString decoded(const QByteArray &bytes, Misencoding *misencoded)
{
    const XmlEncoding encoding = xmlEncoding(bytes.left(1024));
    QTextCodec *codec
        = QTextCodec::codecForName(encoding.name.isEmpty() ? QByteArray("UTF-8") : encoding.name);
    if (!codec) {
        if (misencoded)
            *misencoded = { QString::fromLatin1(encoding.name), encoding.source, false };
        return QString();
    }
    QTextCodec::ConverterState state;
    QString text = codec->toUnicode(bytes.constData() + encoding.markLength,
                                    bytes.size() - encoding.markLength, &state);
    // A declaration read in single bytes reads so in the encoding it names, or the file is
    // not in that encoding (UTF-8 bytes declared UTF-16).
    const bool declarationRead = !bytes.mid(encoding.markLength, 5).startsWith("<?xml")
        || text.startsWith(QLatin1String("<?xml"));
    if (misencoded) {
        const QByteArray content = bytes.mid(encoding.markLength);
        const bool readable = state.invalidChars == 0 && state.remainingChars == 0
            && declarationRead && text.isValidUtf16() && !undefinedInEncoding(codec, text)
            && !(singleByte(codec) && multiByteUtf8(content));
        *misencoded = readable
            ? Misencoding()
            : Misencoding { QString::fromLatin1(codec->name()), encoding.source };
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

bool parsable(const QString &text, int depthLimit, qint64 *steps)
{
    const Scan scan(text, steps);
    int depth = 0;
    int at = scan.find(QLatin1Char('<'), 0);
    while (at >= 0 && at < text.size()) {
        const QStringRef rest = text.midRef(at, 9);
        if (rest.startsWith(QLatin1String("<!--"))) {
            at = scan.skipPast(QLatin1String("-->"), at + 4);
        } else if (rest.startsWith(QLatin1String("<![CDATA["))) {
            at = scan.skipPast(QLatin1String("]]>"), at + 9);
        } else if (rest.startsWith(QLatin1String("<?"))) {
            at = scan.skipPast(QLatin1String("?>"), at + 2);
        } else if (rest.startsWith(QLatin1String("<!"))) {
            // A document type declaration, or no XML at all: no report needs either.
            return false;
        } else if (rest.startsWith(QLatin1String("</"))) {
            --depth;
            const int end = scan.find(QLatin1Char('>'), at);
            at = end < 0 ? text.size() : end + 1;
        } else {
            // A start tag: its end is the first ">" outside its quoted attribute values.
            QChar quote;
            int end = at + 1;
            for (; end < text.size(); ++end) {
                const QChar c = text.at(end);
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                    quote = c;
                } else if (c == QLatin1Char('>')) {
                    break;
                }
            }
            scan.count(end - at);
            if (end < text.size() && text.at(end - 1) != QLatin1Char('/') && ++depth > depthLimit)
                return false;
            at = end + 1;
        }
        if (at < text.size())
            at = scan.find(QLatin1Char('<'), at);
    }
    return true;
}

} // namespace reportinput
