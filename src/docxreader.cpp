/*
 * Turns the XML inside a .docx archive into paragraphs of a text document. The style sheet is read
 * first, because the body reader resolves each paragraph's and run's style against it while it
 * streams through the body. Formats are layered from the document defaults through the style chain
 * to the direct properties, each layer overriding the one before. The body is read in one forward
 * pass, and text is written as soon as it is met, with the formats known at that moment.
 */
#include "docxreader.h"

#include "documenttextwriter.h"
#include "ziparchive.h"

#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QXmlStreamReader>

namespace {

const QString wordNamespace
    = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString compatibilityNamespace
    = QStringLiteral("http://schemas.openxmlformats.org/markup-compatibility/2006");

// No text document of the program comes near it; a larger entry is not read.
const qint64 maxEntryBytes = 256 * 1024 * 1024;

// Compares the namespace itself and not the prefix, so a file that binds another prefix than "w"
// is read just the same.
bool isWord(const QXmlStreamReader &xml, const char *name)
{
    return xml.namespaceUri() == wordNamespace && xml.name() == QLatin1String(name);
}

// Empty when the attribute is missing; toggleValue relies on that to take a bare <w:b/> as on.
QString wordValue(const QXmlStreamReader &xml)
{
    return xml.attributes().value(wordNamespace, QStringLiteral("val")).toString();
}

// A toggle such as <w:b/> is on unless its value says otherwise.
bool toggleValue(const QXmlStreamReader &xml)
{
    const QString value = wordValue(xml);
    return value != QLatin1String("0") && value != QLatin1String("false")
        && value != QLatin1String("off");
}

// Reads the run properties (w:rPr) the reader stands on; leaves the reader at their end.
QString readRunProperties(QXmlStreamReader &xml, QTextCharFormat *format)
{
    QString style;
    while (xml.readNextStartElement()) {
        // A property switched off is stored as an explicit value, not left out, so that merging
        // the result can cancel bold or italic that came from a style.
        if (isWord(xml, "b"))
            format->setFontWeight(toggleValue(xml) ? QFont::Bold : QFont::Normal);
        else if (isWord(xml, "i"))
            format->setFontItalic(toggleValue(xml));
        else if (isWord(xml, "u"))
            format->setFontUnderline(wordValue(xml) != QLatin1String("none"));
        else if (isWord(xml, "strike"))
            format->setFontStrikeOut(toggleValue(xml));
        else if (isWord(xml, "sz")) {
            // Sizes are in half points: 24 means 12 points. A size that is not a positive number
            // is passed over and the inherited one stays.
            bool ok = false;
            const int halfPoints = wordValue(xml).toInt(&ok);
            if (ok && halfPoints > 0)
                format->setFontPointSize(pointsOfHalfPoints(halfPoints));
        } else if (isWord(xml, "rStyle"))
            style = wordValue(xml);
        // Moves to the end of the child just handled; without it the next call would step into
        // that child's own children and end the loop too early.
        xml.skipCurrentElement();
    }
    return style;
}

// What a w:pPr says: the block format, the id of the style it names, and whether it belongs to a
// list.
struct ParagraphProperties
{
    QTextBlockFormat block;
    QString style;
    bool listItem = false;
};

Qt::Alignment alignmentOf(const QString &value)
{
    if (value == QLatin1String("center"))
        return Qt::AlignHCenter;
    if (value == QLatin1String("right") || value == QLatin1String("end"))
        return Qt::AlignRight;
    if (value == QLatin1String("both") || value == QLatin1String("distribute"))
        return Qt::AlignJustify;
    return Qt::AlignLeft;
}

// Reads the paragraph properties (w:pPr) the reader stands on; the run properties of the
// paragraph mark inside them are skipped: they format no text.
void readParagraphProperties(QXmlStreamReader &xml, ParagraphProperties *properties)
{
    while (xml.readNextStartElement()) {
        if (isWord(xml, "pStyle")) {
            properties->style = wordValue(xml);
        } else if (isWord(xml, "jc")) {
            properties->block.setAlignment(alignmentOf(wordValue(xml)));
        } else if (isWord(xml, "ind")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            // Either name may hold the left indent; where both are present, "start" is applied
            // last and wins. An indent of 720 twips becomes 48 pixels.
            for (const char *name : { "left", "start" }) {
                const QStringRef left = attributes.value(wordNamespace, QLatin1String(name));
                if (!left.isEmpty())
                    properties->block.setLeftMargin(pixelsOfTwips(left.toLongLong()));
            }
            const QStringRef firstLine
                = attributes.value(wordNamespace, QStringLiteral("firstLine"));
            // A hanging indent is kept as a negative first-line indent: left 720 with hanging 360
            // gives a margin of 48 and a text indent of -24 pixels. The writer recognises hanging
            // paragraphs by that sign and adds their tab stop.
            const QStringRef hanging = attributes.value(wordNamespace, QStringLiteral("hanging"));
            if (!firstLine.isEmpty())
                properties->block.setTextIndent(pixelsOfTwips(firstLine.toLongLong()));
            else if (!hanging.isEmpty())
                properties->block.setTextIndent(-pixelsOfTwips(hanging.toLongLong()));
        } else if (isWord(xml, "spacing")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const QStringRef before = attributes.value(wordNamespace, QStringLiteral("before"));
            const QStringRef after = attributes.value(wordNamespace, QStringLiteral("after"));
            if (!before.isEmpty())
                properties->block.setTopMargin(pixelsOfTwips(before.toLongLong()));
            if (!after.isEmpty())
                properties->block.setBottomMargin(pixelsOfTwips(after.toLongLong()));
        } else if (isWord(xml, "outlineLvl")) {
            // Levels 0 to 8 are headings; 9 and anything else is body text.
            const int level = wordValue(xml).toInt();
            // Qt counts headings from 1 and uses 0 for none, so level 0 becomes heading 1. The 0
            // is stored too, which lets a paragraph cancel the heading of its style.
            properties->block.setHeadingLevel(level >= 0 && level <= 8 ? level + 1 : 0);
        } else if (isWord(xml, "numPr")) {
            properties->listItem = true;
        }
        xml.skipCurrentElement();
    }
}

// One style as the file gives it, holding only its own properties; resolve adds those of the
// styles beneath it.
struct Style
{
    QString basedOn;
    ParagraphProperties paragraph;
    QTextCharFormat chars;
};

// Holds the document defaults and the styles by id. It must be read completely before anything is
// resolved, since a style may be based on one that stands later in the file.
class StyleSheet
{
public:
    void read(const QByteArray &stylesXml)
    {
        QXmlStreamReader xml(stylesXml);
        // atEnd is also true after an XML error, so a damaged style sheet ends the loop and what
        // was read up to there is still used.
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (isWord(xml, "rPrDefault")) {
                while (xml.readNextStartElement()) {
                    if (isWord(xml, "rPr"))
                        readRunProperties(xml, &defaultChars);
                    else
                        xml.skipCurrentElement();
                }
            } else if (isWord(xml, "pPrDefault")) {
                while (xml.readNextStartElement()) {
                    if (isWord(xml, "pPr"))
                        readParagraphProperties(xml, &defaultParagraph);
                    else
                        xml.skipCurrentElement();
                }
            } else if (isWord(xml, "style")) {
                readStyle(xml);
            }
        }
    }

    // The formats of a style with those of the styles it is based on beneath.
    void resolve(const QString &id, ParagraphProperties *paragraph, QTextCharFormat *chars,
                 int depth = 0) const
    {
        // An unknown id leaves the formats as they are. The depth limit ends the recursion when
        // styles are based on each other in a circle.
        const auto style = styles.constFind(id);
        if (style == styles.constEnd() || depth > 16)
            return;
        // The base goes first, so that the style's own properties, merged afterwards, override it.
        if (!style->basedOn.isEmpty())
            resolve(style->basedOn, paragraph, chars, depth + 1);
        paragraph->block.merge(style->paragraph.block);
        // List membership is only ever switched on along the chain; a derived style cannot take it
        // away.
        paragraph->listItem = paragraph->listItem || style->paragraph.listItem;
        chars->merge(style->chars);
    }

    ParagraphProperties defaultParagraph;
    QTextCharFormat defaultChars;
    QString defaultParagraphStyle;

private:
    void readStyle(QXmlStreamReader &xml)
    {
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString id = attributes.value(wordNamespace, QStringLiteral("styleId")).toString();
        const QStringRef isDefault = attributes.value(wordNamespace, QStringLiteral("default"));
        // Paragraphs that name no style of their own use this one. If several styles claim to be
        // the default, the last one read is taken.
        if (attributes.value(wordNamespace, QStringLiteral("type")) == QLatin1String("paragraph")
            && (isDefault == QLatin1String("1") || isDefault == QLatin1String("true")))
            defaultParagraphStyle = id;
        Style style;
        while (xml.readNextStartElement()) {
            if (isWord(xml, "basedOn")) {
                style.basedOn = wordValue(xml);
                xml.skipCurrentElement();
            } else if (isWord(xml, "pPr")) {
                readParagraphProperties(xml, &style.paragraph);
            } else if (isWord(xml, "rPr")) {
                readRunProperties(xml, &style.chars);
            } else {
                xml.skipCurrentElement();
            }
        }
        styles.insert(id, style);
    }

    QHash<QString, Style> styles;
};

// Keeps the formats of the current paragraph and run between XML events. Elements it does not know
// are entered, not skipped, so paragraphs inside table cells come out as ordinary paragraphs in
// reading order.
class DocumentBodyReader
{
public:
    DocumentBodyReader(const StyleSheet &styles, QTextDocument *document)
        : styles(styles)
        , writer(document)
    { }

    bool read(const QByteArray &documentXml)
    {
        QXmlStreamReader xml(documentXml);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement())
                startElement(xml);
            else if (xml.isEndElement() && isWord(xml, "p"))
                finishParagraph();
        }
        // The last paragraph's end has already opened an empty block, which this call removes.
        // After an XML error the text read so far stays in the document, although the result is
        // false.
        writer.finish(QTextBlockFormat());
        return !xml.hasError();
    }

private:
    void startElement(QXmlStreamReader &xml)
    {
        if (xml.namespaceUri() == compatibilityNamespace
            && xml.name() == QLatin1String("Fallback")) {
            xml.skipCurrentElement(); // the same content again, for older readers
        } else if (isWord(xml, "p")) {
            startParagraph();
        } else if (isWord(xml, "pPr")) {
            // The style named here replaces the default one set when the paragraph started, and
            // the direct properties go on top. The runs copy paragraphChars, so these properties
            // have to be read before them.
            ParagraphProperties direct;
            readParagraphProperties(xml, &direct);
            applyParagraphStyle(direct.style.isEmpty() ? styles.defaultParagraphStyle
                                                       : direct.style);
            paragraph.block.merge(direct.block);
            paragraph.listItem = paragraph.listItem || direct.listItem;
        } else if (isWord(xml, "r")) {
            // Each run starts afresh from the paragraph's characters, so the formatting of one run
            // does not leak into the next.
            runChars = paragraphChars;
        } else if (isWord(xml, "rPr")) {
            QTextCharFormat direct;
            const QString runStyle = readRunProperties(xml, &direct);
            // The resolver fills a paragraph format as well, but a run's style must not change its
            // paragraph, so that half is dropped.
            ParagraphProperties unused;
            styles.resolve(runStyle, &unused, &runChars);
            runChars.merge(direct);
        } else if (isWord(xml, "t")) {
            write(xml.readElementText());
        } else if (isWord(xml, "tab")) {
            // Tab stops are w:tab too, but inside w:pPr, which is read as a whole above.
            write(QStringLiteral("\t"));
        } else if (isWord(xml, "br") || isWord(xml, "cr")) {
            // A line separator breaks the line within the same block, whereas a newline would
            // start a new paragraph.
            write(QString(QChar::LineSeparator));
        } else if (isWord(xml, "noBreakHyphen")) {
            write(QString(QChar(0x2011)));
        } else if (isWord(xml, "softHyphen")) {
            write(QString(QChar(0x00AD)));
        }
    }

    void startParagraph()
    {
        // A paragraph may have no w:pPr at all, so the default style is applied at once.
        applyParagraphStyle(styles.defaultParagraphStyle);
        runChars = paragraphChars;
        bulletWritten = false;
    }

    // The paragraph's formats from the document defaults and the style.
    void applyParagraphStyle(const QString &styleId)
    {
        paragraph = styles.defaultParagraph;
        paragraphChars = styles.defaultChars;
        styles.resolve(styleId, &paragraph, &paragraphChars);
    }

    void write(const QString &text)
    {
        // The bullet is written with the first piece of text and takes that run's format, so a
        // list paragraph without text gets none. Numbered lists get the same bullet, since only
        // list membership is kept.
        if (paragraph.listItem && !bulletWritten) {
            writer.appendText(QStringLiteral("•\t"), runChars);
            bulletWritten = true;
        }
        writer.appendText(text, runChars);
    }

    void finishParagraph()
    {
        writer.finishParagraph(paragraph.block);
        paragraph = ParagraphProperties();
    }

    // Held by reference, so the style sheet must outlive the reader; readDocx keeps both within
    // one call.
    const StyleSheet &styles;
    DocumentTextWriter writer;
    ParagraphProperties paragraph;
    QTextCharFormat paragraphChars;
    QTextCharFormat runChars;
    bool bulletWritten = false;
};

} // namespace

bool readDocx(const QString &path, QTextDocument *document)
{
    const ZipArchive archive(path);
    bool found = false;
    const QByteArray body
        = archive.entry(QStringLiteral("word/document.xml"), maxEntryBytes, &found);
    if (!found)
        return false;
    StyleSheet styles;
    const QByteArray stylesXml
        = archive.entry(QStringLiteral("word/styles.xml"), maxEntryBytes, &found);
    // Styles are optional: without them the body is still read, with its direct formatting alone.
    if (found)
        styles.read(stylesXml);
    return DocumentBodyReader(styles, document).read(body);
}
