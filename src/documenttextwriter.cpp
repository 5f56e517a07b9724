/*
 * Converts file units to those of a text document and appends paragraphs at its end. Text goes
 * into the open block, which is formatted when the paragraph finishes.
 */
#include "documenttextwriter.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>

double pixelsOfTwips(qint64 twips)
{
    // 22 inches of 1440 twips make 31680 twips, or 2112 pixels.
    constexpr qint64 largest = 22 * 1440;
    return qBound(-largest, twips, largest) * pixelsPerTwip;
}

double pointsOfHalfPoints(qint64 halfPoints)
{
    return halfPoints > 0 ? qMin<qint64>(halfPoints, 3276) / 2.0 : 0;
}

DocumentTextWriter::DocumentTextWriter(QTextDocument *document)
    : cursor(document)
{
    cursor.movePosition(QTextCursor::End);
}

void DocumentTextWriter::appendText(const QString &text, const QTextCharFormat &format)
{
    if (!text.isEmpty())
        cursor.insertText(text, format);
}

void DocumentTextWriter::finishParagraph(const QTextBlockFormat &format)
{
    cursor.setBlockFormat(withHangingTab(format));
    // The format given to the new block is provisional: finishing that paragraph replaces it.
    cursor.insertBlock(format, QTextCharFormat());
}

// A hanging first line ("•" and a tab, a number and a tab) has its tab stop where the other
// lines begin, as in a word processor.
QTextBlockFormat DocumentTextWriter::withHangingTab(QTextBlockFormat format)
{
    if (format.textIndent() < 0 && format.tabPositions().isEmpty())
        format.setTabPositions({ QTextOption::Tab(-format.textIndent(), QTextOption::LeftTab) });
    return format;
}

void DocumentTextWriter::finish(const QTextBlockFormat &format)
{
    // A block of length 1 holds only its separator, so it is empty; deleting backwards joins it to
    // the previous block.
    if (cursor.block().length() > 1)
        cursor.setBlockFormat(withHangingTab(format));
    else if (cursor.block().previous().isValid())
        cursor.deletePreviousChar();
}
