#ifndef REPORTINPUT_H
#define REPORTINPUT_H

#include <QByteArray>
#include <QString>

// The text of a report file or template as the DOM parser is given it, and the check that the
// parser can take it: the parser descends one call per level of nesting, so a file nested tens of
// thousands deep would overflow the stack inside it.
namespace reportinput {

// The bytes decoded as XML takes their encoding from their start (UTF-8 when the declaration
// names an encoding unknown here), line ends made line feeds. Bytes that are not text in that
// encoding (windows-1251 read as the UTF-8 a file without a declaration is, bytes the encoding
// leaves undefined, a declaration that does not read in the encoding it names) set misencoded,
// when given, to the encoding's name; otherwise it is emptied.
QString decoded(const QByteArray &bytes, QString *misencoded = nullptr);

// Whether the parser can take the text: no document type declaration (whose entities could
// expand into any nesting) and no element deeper than depthLimit. One pass over the text; steps,
// when given, is increased by the characters it looked at.
bool parsable(const QString &text, int depthLimit, qint64 *steps = nullptr);

} // namespace reportinput

#endif // REPORTINPUT_H
