#ifndef DOCXREADER_H
#define DOCXREADER_H

class QString;
class QTextDocument;

// Appends the text of a Word document (.docx) to a text document: its paragraphs with their
// alignment, indentation, spacing, headings and list bullets, and runs that are bold, italic,
// underlined or sized, by style or directly. Pictures, table borders, headers and notes are left
// out.
// False when the file is not a Word document that can be read.
bool readDocx(const QString &path, QTextDocument *document);

#endif // DOCXREADER_H
