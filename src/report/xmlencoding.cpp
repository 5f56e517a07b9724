/*
 * Works out from the first bytes of an XML file which encoding to decode it in, and checks decoded
 * text for characters that betray undefined bytes. xmlEncoding compares the start with a table of
 * fixed byte patterns, and reads the XML declaration only when none matches, so a byte-order mark
 * outweighs a declared name. UTF-8 comes back as an empty name, however it was found.
 */
#include "xmlencoding.h"

#include <QString>
#include <QTextCodec>

#include <algorithm>

namespace {

bool isBlank(char character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\r';
}

// The encoding named by the XML declaration at the start; empty without one.
QByteArray declaredEncoding(const QByteArray &start)
{
    if (!start.startsWith("<?xml"))
        return QByteArray();
    const int end = start.indexOf("?>");
    // Without "?>" end is -1 and left() gives the whole array; the test of end below rejects that
    // case.
    const QByteArray declaration = start.left(end);
    const int name = declaration.indexOf("encoding");
    if (end < 0 || name < 0)
        return QByteArray();
    int at = name + 8;
    while (at < declaration.size() && (isBlank(declaration.at(at)) || declaration.at(at) == '='))
        ++at;
    if (at >= declaration.size())
        return QByteArray();
    // The value runs to the next character equal to the one that opens it, so single and double
    // quotes both work.
    const char quote = declaration.at(at);
    const int close = declaration.indexOf(quote, at + 1);
    return close < 0 ? QByteArray() : declaration.mid(at + 1, close - at - 1);
}

} // namespace

XmlEncoding xmlEncoding(const QByteArray &start)
{
    // The four-byte starts first: a UTF-32 mark begins as the UTF-16 one does.
    const struct
    {
        // Patterns with zero bytes need their length given, or the array would end at the first
        // zero.
        QByteArray start;
        const char *name;
        XmlEncoding::Source source;
    } starts[] = {
        { QByteArray("\xFF\xFE\0\0", 4), "UTF-32LE", XmlEncoding::Mark },
        { QByteArray("\0\0\xFE\xFF", 4), "UTF-32BE", XmlEncoding::Mark },
        { QByteArray("<\0\0\0", 4), "UTF-32LE", XmlEncoding::ZeroBytes },
        { QByteArray("\0\0\0<", 4), "UTF-32BE", XmlEncoding::ZeroBytes },
        { QByteArray("\xEF\xBB\xBF"), "UTF-8", XmlEncoding::Mark },
        { QByteArray("\xFF\xFE"), "UTF-16LE", XmlEncoding::Mark },
        { QByteArray("\xFE\xFF"), "UTF-16BE", XmlEncoding::Mark },
        { QByteArray("<\0", 2), "UTF-16LE", XmlEncoding::ZeroBytes },
        { QByteArray("\0<", 2), "UTF-16BE", XmlEncoding::ZeroBytes },
    };
    for (const auto &known : starts) {
        if (start.startsWith(known.start)) {
            const bool mark = known.source == XmlEncoding::Mark;
            const QByteArray name = known.name;
            // Only a mark is skipped: FF FE 3C 00 gives UTF-16LE with 2, but 3C 00 gives 0, since
            // those bytes are the "<" itself.
            return { name == "UTF-8" ? QByteArray() : name, mark ? known.start.size() : 0,
                     known.source };
        }
    }
    const QByteArray name = declaredEncoding(start);
    const QByteArray lower = name.toLower();
    if (name.isEmpty() || lower == "utf-8" || lower == "utf8")
        return { QByteArray(), 0,
                 name.isEmpty() ? XmlEncoding::Default : XmlEncoding::Declaration };
    // The name keeps the declaration's spelling; the lower-case copy serves only the comparison.
    return { name, 0, XmlEncoding::Declaration };
}

bool undefinedInEncoding(const QTextCodec *codec, const QString &text)
{
    // UTF-8, UTF-16 and UTF-32 in their byte orders.
    const int mib = codec->mibEnum();
    if (mib == 106 || (mib >= 1013 && mib <= 1019))
        return false;
    const bool utf7 = mib == 1012;
    return std::any_of(text.cbegin(), text.cend(), [utf7](QChar character) {
        const ushort code = character.unicode();
        // UTF-7 can carry U+0080 to U+009F as genuine characters, so they count only for the other
        // codecs.
        return code == QChar::ReplacementCharacter || (!utf7 && code >= 0x80 && code <= 0x9F);
    });
}
