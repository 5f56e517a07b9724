#ifndef DOCUMENTTEXTWRITER_H
#define DOCUMENTTEXTWRITER_H

#include <QTextBlockFormat>
#include <QTextCursor>

class QString;
class QTextCharFormat;
class QTextDocument;

// RTF and Word measure indents in twentieths of a point; the text document in pixels at 96 dpi.
constexpr double pixelsPerTwip = 96.0 / 1440.0;

// The pixels of a length in twips, held to what a page can take (22 inches either way): a
// malformed file's huge numbers must not reach the layout.
double pixelsOfTwips(qint64 twips);
// The point size of a size in half points, held to 1 to 1638 points; 0 for no size.
double pointsOfHalfPoints(qint64 halfPoints);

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
