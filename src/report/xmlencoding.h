#ifndef XMLENCODING_H
#define XMLENCODING_H

#include <QByteArray>

// How the bytes of an XML file are to be decoded, told by their start as XML tells it: a
// byte-order mark, UTF-16 without one (a zero byte beside the first "<"), else the encoding the
// declaration names.
struct XmlEncoding
{
    QByteArray name; // empty for UTF-8
    int markLength = 0; // the byte-order mark's bytes, which are not text
};

// start holds at least the declaration, when the file has one.
XmlEncoding xmlEncoding(const QByteArray &start);

#endif // XMLENCODING_H
