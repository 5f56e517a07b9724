#ifndef DOCUMENTTEXTWRITER_H
#define DOCUMENTTEXTWRITER_H

#include <QTextBlockFormat>
#include <QTextCursor>

class QString;
class QTextCharFormat;
class QTextDocument;

// RTF and Word measure indents in twentieths of a point; the text document in pixels at 96 dpi.
constexpr double pixelsPerTwip = 96.0 / 1440.0;

// Builds a QTextDocument paragraph by paragraph for the document readers: text is appended to
// the open paragraph, whose format is known only when it ends (as in RTF).
class DocumentTextWriter
{
public:
    explicit DocumentTextWriter(QTextDocument *document);

    void appendText(const QString &text, const QTextCharFormat &format);
    // Gives the open paragraph its format and opens the next one.
    void finishParagraph(const QTextBlockFormat &format);
    // Formats the open paragraph, or drops it when it is the empty one that a document's last
    // paragraph mark leaves open.
    void finish(const QTextBlockFormat &format);

private:
    static QTextBlockFormat withHangingTab(QTextBlockFormat format);

    QTextCursor cursor;
};

#endif // DOCUMENTTEXTWRITER_H
