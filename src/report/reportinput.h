#ifndef REPORTINPUT_H
#define REPORTINPUT_H

#include "xmlencoding.h"

#include <QByteArray>
#include <QString>

// The text of a report file or template as the DOM parser is given it, and the check that the
// parser can take it: the parser descends one call per level of nesting, so a file nested tens of
// thousands deep would overflow the stack inside it.
namespace reportinput {

// Why bytes are no text: the encoding they were read in and what named it.
struct Misencoding
{
    QString encoding; // empty when the bytes are text
    XmlEncoding::Source namedBy = XmlEncoding::Default;
    bool known = true; // false: the declaration names an encoding unknown here

    bool isEmpty() const { return encoding.isEmpty(); }
};

// The bytes decoded as XML takes their encoding from their start, line ends made line feeds.
// Bytes that are not text in that encoding (windows-1251 read as the UTF-8 a file without a
// declaration is, bytes the encoding leaves undefined, a half of a UTF-16 pair, a declaration
// that does not read in the encoding it names, UTF-8 letters beyond ASCII declared in a
// single-byte encoding) or a declared encoding unknown here set
// misencoded, when given; otherwise it is emptied.
QString decoded(const QByteArray &bytes, Misencoding *misencoded = nullptr);

// Whether the parser can take the text: no document type declaration (whose entities could
// expand into any nesting) and no element deeper than depthLimit. One pass over the text; steps,
// when given, is increased by the characters it looked at.
bool parsable(const QString &text, int depthLimit, qint64 *steps = nullptr);

} // namespace reportinput

#endif // REPORTINPUT_H
