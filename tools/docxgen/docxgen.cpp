// Turns the user guide, written in a small Markdown subset, into a Word document (.docx).
//
//   # text      the document's title
//   ## text     a heading
//   ### text    a sub-heading
//   - text      an item of a bulleted list
//   text        a paragraph; lines that follow without a blank line continue it
//
// Inside a line **text** is bold, *text* italic, and \* an asterisk.
//
// Usage: vt_docxgen source.md output.docx

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QXmlStreamWriter>

#include <zip.h>

#include <cstdio>

namespace {

// Elements and attributes are written with this URI, not with a prefix; documentXml() binds it to
// "w" once. It has to equal the xmlns:w of the styles and numbering parts.
const QString wordNamespace
    = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

// Each kind but Paragraph has a marker in parseBlocks() and a style in styleOf(); a new kind needs
// both, and its style needs an entry in stylesXml.
enum class BlockKind { Title, Heading, SubHeading, Bullet, Paragraph };

struct Block
{
    BlockKind kind;
    // Still holds the asterisks and backslashes of the source; writeRuns() interprets them.
    QString text;
};

// Goes through the source line by line and joins wrapped lines into one block with a single space.
// An empty source gives an empty list, which still makes a valid, empty document body.
QList<Block> parseBlocks(const QString &source)
{
    QList<Block> blocks;
    // True while the last block may take in a further line. It is set only after a block was
    // appended, which is what makes blocks.last() below valid.
    bool continuing = false;
    const QStringList lines = source.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Trimming also removes the carriage return of Windows line ends and any indentation, so
        // an indented "- " is an ordinary bullet.
        line = line.trimmed();
        if (line.isEmpty()) {
            continuing = false;
            continue;
        }
        // The blank belongs to the prefix and keeps the markers apart: "### a" does not start with
        // "## ". Without it, as in "#a", or with four marks, the line is plain text.
        const struct
        {
            const char *prefix;
            BlockKind kind;
        } markers[] = { { "### ", BlockKind::SubHeading },
                        { "## ", BlockKind::Heading },
                        { "# ", BlockKind::Title },
                        { "- ", BlockKind::Bullet } };
        bool marked = false;
        for (const auto &marker : markers) {
            const QString prefix = QString::fromLatin1(marker.prefix);
            if (line.startsWith(prefix)) {
                blocks.append({ marker.kind, line.mid(prefix.size()).trimmed() });
                // A bullet may wrap onto the next line, a heading may not: "# Guide" followed by
                // "Text" gives a title and a separate paragraph.
                continuing = marker.kind == BlockKind::Bullet;
                marked = true;
                break;
            }
        }
        if (marked)
            continue;
        if (continuing)
            blocks.last().text += QLatin1Char(' ') + line;
        else
            blocks.append({ BlockKind::Paragraph, line });
        continuing = true;
    }
    return blocks;
}

// Writes one w:r element, a stretch of text of uniform look. Empty text writes nothing, which is
// usual when a line begins with a mark or two marks meet.
void writeRun(QXmlStreamWriter &xml, const QString &text, bool bold, bool italic)
{
    if (text.isEmpty())
        return;
    xml.writeStartElement(wordNamespace, QStringLiteral("r"));
    // The properties have to come before the text inside a run, and plain runs go without them.
    if (bold || italic) {
        xml.writeStartElement(wordNamespace, QStringLiteral("rPr"));
        if (bold)
            xml.writeEmptyElement(wordNamespace, QStringLiteral("b"));
        if (italic)
            xml.writeEmptyElement(wordNamespace, QStringLiteral("i"));
        xml.writeEndElement();
    }
    xml.writeStartElement(wordNamespace, QStringLiteral("t"));
    // Without this attribute Word drops blanks at the ends of a run, and "a **b**" would lose the
    // space before the bold word.
    xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    xml.writeCharacters(text);
    xml.writeEndElement();
    xml.writeEndElement();
}

// Splits a line at its ** and * marks into runs.
void writeRuns(QXmlStreamWriter &xml, const QString &text)
{
    // The marks are switches, not matched pairs. Since both flags start afresh with each block, a
    // mark left open lasts to the end of its block and does not reach the next.
    bool bold = false;
    bool italic = false;
    QString run;
    for (int i = 0; i < text.size(); ++i) {
        // The backslash is special only before an asterisk; elsewhere, as in "C:\dir", it is kept
        // as text.
        if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size()
            && text.at(i + 1) == QLatin1Char('*')) {
            run += text.at(++i);
            continue;
        }
        if (text.at(i) != QLatin1Char('*')) {
            run += text.at(i);
            continue;
        }
        // The text gathered so far is written before the switch, with the look it was read under:
        // "a **b** c" gives "a " plain, "b" bold and " c" plain.
        writeRun(xml, run, bold, italic);
        run.clear();
        // Two asterisks are tried before one. In "***x***" the first two turn bold on and the
        // third italic, and the closing three undo them in the same order.
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('*')) {
            bold = !bold;
            ++i;
        } else {
            italic = !italic;
        }
    }
    // The text after the last mark, or the whole line when it has none, is still waiting here.
    writeRun(xml, run, bold, italic);
}

// The names are the w:styleId values in stylesXml and have to match them exactly. An empty result
// means no style reference, so the paragraph falls back to the default style, Normal.
QString styleOf(BlockKind kind)
{
    switch (kind) {
    case BlockKind::Title:
        return QStringLiteral("Title");
    case BlockKind::Heading:
        return QStringLiteral("Heading1");
    case BlockKind::SubHeading:
        return QStringLiteral("Heading2");
    case BlockKind::Bullet:
        return QStringLiteral("ListParagraph");
    case BlockKind::Paragraph:
        break;
    }
    return QString();
}

// Builds word/document.xml in memory: one w:p for each block, its properties ahead of its runs,
// then the page settings. The schema fixes this order.
QByteArray documentXml(const QList<Block> &blocks)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    // Declared before the root element opens, so the declaration lands on w:document; otherwise
    // the writer would make up a prefix of its own.
    xml.writeNamespace(wordNamespace, QStringLiteral("w"));
    xml.writeStartElement(wordNamespace, QStringLiteral("document"));
    xml.writeStartElement(wordNamespace, QStringLiteral("body"));
    for (const Block &block : blocks) {
        xml.writeStartElement(wordNamespace, QStringLiteral("p"));
        const QString style = styleOf(block.kind);
        if (!style.isEmpty()) {
            xml.writeStartElement(wordNamespace, QStringLiteral("pPr"));
            // Attributes written after writeEmptyElement() still go to that element, and it takes
            // no writeEndElement() of its own.
            xml.writeEmptyElement(wordNamespace, QStringLiteral("pStyle"));
            xml.writeAttribute(wordNamespace, QStringLiteral("val"), style);
            // The style only indents the item; the bullet sign comes from the numbering. numId 1
            // is the w:num in numberingXml and ilvl 0 the one level defined there.
            if (block.kind == BlockKind::Bullet) {
                xml.writeStartElement(wordNamespace, QStringLiteral("numPr"));
                xml.writeEmptyElement(wordNamespace, QStringLiteral("ilvl"));
                xml.writeAttribute(wordNamespace, QStringLiteral("val"), QStringLiteral("0"));
                xml.writeEmptyElement(wordNamespace, QStringLiteral("numId"));
                xml.writeAttribute(wordNamespace, QStringLiteral("val"), QStringLiteral("1"));
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        writeRuns(xml, block.text);
        xml.writeEndElement();
    }
    // A4 with the margins usual for Russian office documents.
    xml.writeStartElement(wordNamespace, QStringLiteral("sectPr"));
    // Sizes are in twentieths of a point: 11906 is 595.3 pt or 210 mm, and 16838 is 297 mm.
    xml.writeEmptyElement(wordNamespace, QStringLiteral("pgSz"));
    xml.writeAttribute(wordNamespace, QStringLiteral("w"), QStringLiteral("11906"));
    xml.writeAttribute(wordNamespace, QStringLiteral("h"), QStringLiteral("16838"));
    xml.writeEmptyElement(wordNamespace, QStringLiteral("pgMar"));
    // Each entry is an attribute name and its value, split at the "=" below. In the same unit 1134
    // is 20 mm, 850 is 15 mm and 1701 is 30 mm.
    const QStringList margins { QStringLiteral("top=1134"),    QStringLiteral("right=850"),
                                QStringLiteral("bottom=1134"), QStringLiteral("left=1701"),
                                QStringLiteral("header=708"),  QStringLiteral("footer=708"),
                                QStringLiteral("gutter=0") };
    for (const QString &margin : margins)
        xml.writeAttribute(wordNamespace, margin.section(QLatin1Char('='), 0, 0),
                           margin.section(QLatin1Char('='), 1, 1));
    // Closes sectPr, body and document in turn; sectPr has to remain the last child of the body.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// Tells Word the type of each part. A part added to the list in main() needs an entry here unless
// a default for its extension fits; names here begin with a slash, those in the archive do not.
// The text starts right after the opening bracket because nothing may precede an XML declaration.
const char contentTypesXml[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>
<Override PartName="/word/numbering.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"/>
</Types>
)";

// The entry point of the package: a reader finds the main document through this relationship, its
// target taken from the package root.
const char packageRelsXml[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>
)";

// Targets are relative to the word folder, where document.xml lies. Without these two entries the
// styles and the bullets would not be found.
const char documentRelsXml[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering" Target="numbering.xml"/>
</Relationships>
)";

// Word expects the children of w:pPr and w:rPr in the order of the schema.
const char stylesXml[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:docDefaults>
<w:rPrDefault><w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:cs="Times New Roman"/><w:sz w:val="24"/><w:lang w:val="ru-RU"/></w:rPr></w:rPrDefault>
<w:pPrDefault><w:pPr><w:spacing w:after="120"/></w:pPr></w:pPrDefault>
</w:docDefaults>
<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/><w:pPr><w:jc w:val="both"/></w:pPr></w:style>
<w:style w:type="paragraph" w:styleId="Title"><w:name w:val="Title"/><w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:pPr><w:spacing w:after="240"/><w:jc w:val="center"/></w:pPr><w:rPr><w:b/><w:sz w:val="32"/></w:rPr></w:style>
<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:pPr><w:keepNext/><w:spacing w:before="240"/><w:jc w:val="left"/><w:outlineLvl w:val="0"/></w:pPr><w:rPr><w:b/><w:sz w:val="28"/></w:rPr></w:style>
<w:style w:type="paragraph" w:styleId="Heading2"><w:name w:val="heading 2"/><w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:pPr><w:keepNext/><w:spacing w:before="120"/><w:jc w:val="left"/><w:outlineLvl w:val="1"/></w:pPr><w:rPr><w:b/><w:i/></w:rPr></w:style>
<w:style w:type="paragraph" w:styleId="ListParagraph"><w:name w:val="List Paragraph"/><w:basedOn w:val="Normal"/><w:pPr><w:spacing w:after="60"/><w:ind w:left="720" w:hanging="360"/></w:pPr></w:style>
</w:styles>
)";

// A paragraph's numId leads to w:num 1, and that to abstractNum 0, which holds the bullet sign.
// The indents repeat those of ListParagraph; change both together.
const char numberingXml[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="bullet"/><w:lvlText w:val="•"/><w:lvlJc w:val="left"/><w:pPr><w:ind w:left="720" w:hanging="360"/></w:pPr></w:lvl></w:abstractNum>
<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>
</w:numbering>
)";

// Adds the parts to a new archive in the order of the list; libzip writes the file only in
// zip_close(). Each failure is reported on stderr, releases the archive and returns false.
bool writePackage(const QString &path, const QList<QPair<const char *, QByteArray>> &parts)
{
    int error = 0;
    // ZIP_TRUNCATE ignores the contents of an existing file, so no part of an earlier document is
    // carried over.
    zip_t *archive
        = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        std::fprintf(stderr, "vt_docxgen: cannot create %s (libzip error %d)\n", qPrintable(path),
                     error);
        return false;
    }
    for (const auto &part : parts) {
        // The last argument, 0, leaves the buffer with the caller: libzip neither copies nor frees
        // it, and parts has to stay unchanged until the archive is closed.
        zip_source_t *source = zip_source_buffer(archive, part.second.constData(),
                                                 zip_uint64_t(part.second.size()), 0);
        if (!source || zip_file_add(archive, part.first, source, ZIP_FL_ENC_UTF_8) < 0) {
            // zip_file_add() takes over the source only when it succeeds; after a failure it is
            // still ours to free.
            if (source)
                zip_source_free(source);
            // The message belongs to the archive, so it has to be read before zip_discard() frees
            // it.
            std::fprintf(stderr, "vt_docxgen: %s\n", zip_strerror(archive));
            zip_discard(archive);
            return false;
        }
    }
    // A failed zip_close() leaves the archive open, which is why it is discarded here as well.
    if (zip_close(archive) < 0) {
        std::fprintf(stderr, "vt_docxgen: %s\n", zip_strerror(archive));
        zip_discard(archive);
        return false;
    }
    return true;
}

} // namespace

// Exit codes: 0 when the document is written, 1 when reading or writing fails, 2 for a wrong
// number of arguments.
int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vt_docxgen source.md output.docx\n");
        return 2;
    }
    QFile source(QFile::decodeName(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "vt_docxgen: cannot read %s\n", argv[1]);
        return 1;
    }
    const QList<Block> blocks = parseBlocks(QString::fromUtf8(source.readAll()));

    // The buffers must outlive zip_close, which reads them.
    const QList<QPair<const char *, QByteArray>> parts {
        { "[Content_Types].xml", QByteArray(contentTypesXml) },
        { "_rels/.rels", QByteArray(packageRelsXml) },
        { "word/_rels/document.xml.rels", QByteArray(documentRelsXml) },
        { "word/document.xml", documentXml(blocks) },
        { "word/styles.xml", QByteArray(stylesXml) },
        { "word/numbering.xml", QByteArray(numberingXml) },
    };
    return writePackage(QFile::decodeName(argv[2]), parts) ? 0 : 1;
}
