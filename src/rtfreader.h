#ifndef RTFREADER_H
#define RTFREADER_H

class QByteArray;
class QTextDocument;

// Appends the text of an RTF document to a text document: paragraphs with their alignment,
// indents and spacing; runs that are bold, italic, underlined or sized; the characters of the
// document's ANSI code page (\ansicpg; Windows-1251 when it names none or an unknown one)
// written as \'xx, and Unicode characters written as \uN. Font, colour and style tables,
// pictures, headers, footers and other destinations are left out.
void readRtf(const QByteArray &rtf, QTextDocument *document);

#endif // RTFREADER_H
