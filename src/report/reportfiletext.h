#ifndef REPORTFILETEXT_H
#define REPORTFILETEXT_H

class QDomDocument;
class QIODevice;
class QTextCodec;

// Writes a document as the text of a report file: in codec's 8-bit encoding behind a declaration
// naming it, four spaces per level, the document's own declaration not repeated, and only what
// XML 1.0 can hold: a character the encoding lacks is written as a reference to its code (one
// reference for a character beyond the basic plane), control characters other than tab and line
// ends are left out (a vertical tab pasted from a word processor), and so are lone halves of
// surrogate pairs. The text goes to the device piece by piece as the tree is walked: a large
// house's report is never held a second time as one text. False when the device took less than
// it was given.
bool writeReportText(const QDomDocument &document, QIODevice *device, QTextCodec *codec);

#endif // REPORTFILETEXT_H
