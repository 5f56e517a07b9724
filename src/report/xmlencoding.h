#ifndef XMLENCODING_H
#define XMLENCODING_H

#include <QByteArray>

class QString;
class QTextCodec;

// How the bytes of an XML file are to be decoded, told by their start as XML tells it: a
// byte-order mark, UTF-16 or UTF-32 without one (zero bytes beside the first "<"), else the
// encoding the declaration names.
struct XmlEncoding
{
    // What tells the encoding; a name the bytes do not read in is refused naming it.
    enum Source { Default, Mark, ZeroBytes, Declaration };

    QByteArray name; // empty for UTF-8
    int markLength = 0; // the byte-order mark's bytes, which are not text
    Source source = Default;
};

// start holds at least the declaration, when the file has one.
XmlEncoding xmlEncoding(const QByteArray &start);

// Whether the text, decoded by a codec of an 8-bit encoding, holds what that codec gives for
// bytes the encoding does not define: replacement characters, or the C1 control codes that
// stand in for them (0x98 in windows-1251). A UTF-7 decoder counts no invalid bytes, so its
// replacement characters tell them; the other Unicode decoders count theirs themselves.
bool undefinedInEncoding(const QTextCodec *codec, const QString &text);

#endif // XMLENCODING_H
