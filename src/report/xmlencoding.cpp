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
    const QByteArray declaration = start.left(end);
    const int name = declaration.indexOf("encoding");
    if (end < 0 || name < 0)
        return QByteArray();
    int at = name + 8;
    while (at < declaration.size() && (isBlank(declaration.at(at)) || declaration.at(at) == '='))
        ++at;
    if (at >= declaration.size())
        return QByteArray();
    const char quote = declaration.at(at);
    const int close = declaration.indexOf(quote, at + 1);
    return close < 0 ? QByteArray() : declaration.mid(at + 1, close - at - 1);
}

} // namespace

XmlEncoding xmlEncoding(const QByteArray &start)
{
    if (start.startsWith("\xEF\xBB\xBF"))
        return { QByteArray(), 3 };
    if (start.startsWith("\xFF\xFE"))
        return { "UTF-16LE", 2 };
    if (start.startsWith("\xFE\xFF"))
        return { "UTF-16BE", 2 };
    if (start.startsWith(QByteArray("<\0", 2)))
        return { "UTF-16LE", 0 };
    if (start.startsWith(QByteArray("\0<", 2)))
        return { "UTF-16BE", 0 };
    const QByteArray name = declaredEncoding(start);
    const QByteArray lower = name.toLower();
    return { lower == "utf-8" || lower == "utf8" ? QByteArray() : name, 0 };
}

bool undefinedInEncoding(const QTextCodec *codec, const QString &text)
{
    // UTF-8, UTF-16 and UTF-32 in their byte orders, UTF-7.
    const int mib = codec->mibEnum();
    if (mib == 106 || (mib >= 1012 && mib <= 1019))
        return false;
    return std::any_of(text.cbegin(), text.cend(), [](QChar character) {
        const ushort code = character.unicode();
        return code == QChar::ReplacementCharacter || (code >= 0x80 && code <= 0x9F);
    });
}
