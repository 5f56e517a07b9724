/*
 * Checks XlsxReader against workbooks from three sources: files saved by libxlsxwriter, parts
 * written by hand as XML, and long parts drawn from a seed. A test writes its file, opens it with
 * a reader and compares the cells, the failure or the progress with what is expected. For the
 * drawn parts nothing is written down as expected: QXmlStreamReader reads the same bytes, and the
 * two readings must agree. The data functions supply the rows of the tests they precede, and the
 * files lie in one temporary folder, where a later row may overwrite the file of an earlier one.
 */
#include "testsupport.h"
#include "xlsxdocument.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QXmlStreamReader>
#include <QtTest>

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>

// Sheets and shared strings written in the many ways XML allows a spreadsheet part to be written,
// drawn from a seed, and an independent reading of the same parts by QXmlStreamReader.
namespace Varied {

// The writer declares this namespace and the reference reading takes rows, cells and string items
// from it alone, so the two must use the same text.
const char *const mainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Parts are built as text and returned; the writer keeps no record of the cells it meant. Both
// parts draw from the one generator, so the order of the calls decides what comes out. Changing a
// bound or adding a draw changes the whole text after it, which is harmless as the expected cells
// are read back from the text itself.
class Writer
{
public:
    // The prefix comes with its colon, as "x:", or is empty for names without one.
    Writer(quint32 seed, const QString &prefix)
        : m_random(seed)
        , m_prefix(prefix)
    { }

    // The shared strings part of count items and a sheet of rows rows using them.
    QString sharedStrings(int count)
    {
        // An XML declaration may stand at the very start of a part and nowhere else, so noise
        // comes after it. The tag is left open by tag(), hence the ">" added here.
        QString part = declaration() + noise() + tag(QStringLiteral("sst"), rootAttributes())
            + QStringLiteral(">");
        // An item's place in this loop is the index by which cells name it, counted from 0.
        for (int item = 0; item < count; ++item)
            part += noise() + element(QStringLiteral("si"), QString(), stringItem());
        // XML allows blanks, comments and processing instructions after the root element too, so a
        // reader must not stumble over what follows the last end tag.
        return part + noise() + close(QStringLiteral("sst")) + noise();
    }

    // Strings is the number of items in the shared strings part that goes with this sheet. Cells
    // draw their indexes below it, so a number larger than the one given to sharedStrings() would
    // name items that do not exist.
    QString sheet(int rows, int strings)
    {
        // The root and sheetData are opened by hand, as their content is built up row by row below
        // and closed at the end.
        QString part = declaration() + noise() + tag(QStringLiteral("worksheet"), rootAttributes())
            + QStringLiteral(">") + noise() + tag(QStringLiteral("sheetData"), QString())
            + QStringLiteral(">");
        // The number of the last row written, 0 before the first, so that a first row without a
        // number is row 1.
        int row = 0;
        for (int count = 0; count < rows; ++count) {
            // Rows counted on or numbered, now and then with a gap.
            const bool numbered = pick(4) != 0;
            // A gap is possible for a numbered row alone: a row without its number is read as the
            // one after the last, and its cells' references have to agree with that. After row 7 a
            // numbered row with a gap of 2 is row 10, one without a number is row 8.
            row += 1 + (numbered && pick(5) == 0 ? pick(3) : 0);
            QStringList attributes;
            if (numbered)
                attributes << attribute(QStringLiteral("r"), number(row));
            // The reference reading uses neither of these attributes. The second has a prefix of
            // its own, which rootAttributes() declares; without that the part would not be well
            // formed for a reader that knows namespaces.
            attributes << attribute(QStringLiteral("spans"), QStringLiteral("1:9"))
                       << attribute(QStringLiteral("x14ac:dyDescent"), QStringLiteral("0.25"));
            part += noise() + tag(QStringLiteral("row"), shuffled(attributes));
            // One row in eight is a single closed tag without cells. It still counts: the next row
            // without a number comes after it.
            if (pick(8) == 0) {
                part += QStringLiteral("/>");
                continue;
            }
            part += QStringLiteral(">");
            int column = 0;
            // From 1 to 9 cells. With the largest step of 3 the ninth cell lies in column 27, so
            // references of two letters, "AA", occur as well.
            const int cells = 1 + pick(9);
            for (int cell = 0; cell < cells; ++cell) {
                // One cell in four may leave up to two columns free. If such a cell is then
                // written without its reference, a reader places it right after the cell before,
                // not in this column; the expected cells come from reading the text, so that is no
                // contradiction.
                column += 1 + (pick(4) == 0 ? pick(3) : 0);
                part += noise() + this->cell(row, column, numbered, strings);
            }
            part += noise() + close(QStringLiteral("row"));
        }
        return part + noise() + close(QStringLiteral("sheetData")) + noise()
            + close(QStringLiteral("worksheet")) + noise();
    }

    // The encoding named in the XML declaration; empty leaves the declaration out. It has to be
    // set before the parts are written, and it is a name only: the caller encodes the text to
    // match.
    QString encodingName;

private:
    // Draws a number from 0 to bound - 1, so pick(4) == 0 is true one time in four. The bound must
    // be at least 1.
    int pick(int bound) { return int(m_random.bounded(bound)); }

    // Elements take the prefix, attributes do not: an attribute without a prefix belongs to no
    // namespace, whatever its element has.
    QString name(const QString &local) const { return m_prefix + local; }

    QString declaration() const
    {
        return encodingName.isEmpty()
            ? QString()
            : QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\" standalone=\"yes\"?>\r\n")
                  .arg(encodingName);
    }

    QString rootAttributes() const
    {
        // The prefix "x:" becomes ":x", which gives the attribute xmlns:x; an empty one gives
        // plain xmlns, the default namespace.
        const QString prefix = m_prefix.isEmpty() ? QString() : ":" + m_prefix.chopped(1);
        return QStringLiteral(" xmlns%1=\"%2\" xmlns:x14ac=\"http://schemas.microsoft.com/office/"
                              "spreadsheetml/2009/9/ac\"")
            .arg(prefix, QLatin1String(mainNamespace));
    }

    // Blanks, line ends, comments and processing instructions that may stand between tags.
    QString noise()
    {
        // Three of the twelve pieces are empty, so one call in four writes nothing. The comments
        // hold ">" and something like a cell's tag, which a reader that looks for angle brackets
        // alone would take for markup. The Cyrillic word is one that windows-1251 can hold too.
        static const char *const pieces[] = { "",
                                              "",
                                              "",
                                              " ",
                                              "\n",
                                              "\r\n",
                                              "\r",
                                              "\t  ",
                                              "<!-- a note > & <c> -->",
                                              "<?app keep=\"x\"?>",
                                              "<!---->",
                                              "\r\n  <!-- двое --> " };
        // The bound is the number of pieces above and has to change with them.
        return QString::fromUtf8(pieces[pick(12)]);
    }

    // Blanks within a tag.
    QString blank()
    {
        // No piece is empty, since XML demands a blank between a tag's name and its attributes and
        // between one attribute and the next.
        static const char *const pieces[] = { " ", " ", "  ", "\n", "\r\n ", "\t" };
        return QString::fromUtf8(pieces[pick(6)]);
    }

    // The value is put in as it stands, between either kind of quote, so it may hold references
    // such as "&#49;" but neither quote character.
    QString attribute(const QString &attributeName, const QString &value)
    {
        const QString quote = pick(2) ? QStringLiteral("\"") : QStringLiteral("'");
        // One attribute in four has blanks around its equals sign, line ends among them, which XML
        // allows.
        const QString equals = pick(4) ? QStringLiteral("=") : blank() + "=" + blank();
        return attributeName + equals + quote + value + quote;
    }

    // Joins the attributes in a drawn order, as XML gives their order no meaning. The list is a
    // copy, emptied here one by one. Each attribute brings the blank before it, so the result can
    // follow a tag's name directly.
    QString shuffled(QStringList attributes)
    {
        QString text;
        while (!attributes.isEmpty())
            text += blank() + attributes.takeAt(pick(attributes.size()));
        // One tag in five has a blank before its closing bracket.
        return text + (pick(5) == 0 ? blank() : QString());
    }

    // Leaves the tag open, so that the caller ends it with ">" or "/>". The attributes must begin
    // with a blank or be empty.
    QString tag(const QString &local, const QString &attributes) const
    {
        return "<" + name(local) + attributes;
    }
    QString close(const QString &local) const { return "</" + name(local) + ">"; }
    // The content is taken as XML already written: nothing in it is escaped here.
    QString element(const QString &local, const QString &attributes, const QString &content)
    {
        return tag(local, attributes) + ">" + content + close(local);
    }

    // A number, sometimes with a digit as a character reference.
    QString number(int value)
    {
        QString text = QString::number(value);
        // One number in six has its first digit replaced: 12 becomes "&#49;2", as 49 is the code
        // of "1". A reader must resolve references before it takes the number.
        if (pick(6) == 0)
            text.replace(0, 1, QStringLiteral("&#%1;").arg(text.at(0).unicode()));
        return text;
    }

    QString reference(int row, int column)
    {
        // Letters count from 1 to 26 without a zero, hence the rest - 1. Column 26 gives "Z" and
        // ends there; column 27 gives "A", leaves 1, and a second "A" goes in front: "AA".
        QString letters;
        for (int rest = column; rest > 0; rest = (rest - 1) / 26)
            letters.prepend(QChar('A' + (rest - 1) % 26));
        // The first letter may be a reference too, "&#65;" for "A", besides the digit number() may
        // change.
        if (pick(6) == 0)
            letters.replace(0, 1, QStringLiteral("&#%1;").arg(letters.at(0).unicode()));
        return letters + number(row);
    }

    // One cell of six kinds: a number, a shared string, an inline string, a formula's text, a
    // truth value or no value. In a row without a number the cells do carry their references, so
    // both ways of placing a cell are mixed within a sheet.
    QString cell(int row, int column, bool rowNumbered, int strings)
    {
        QStringList attributes;
        // A cell without its reference follows the one before it.
        if (!rowNumbered || pick(5) != 0)
            attributes << attribute(QStringLiteral("r"), reference(row, column));
        // A style number from 0 to 3 on half the cells. The reference reading does not look at it,
        // so in this workbook a style must leave the value as it is.
        if (pick(2))
            attributes << attribute(QStringLiteral("s"), QString::number(pick(4)));
        QString content;
        switch (pick(6)) {
        case 0:
            // No type attribute is written, which makes the value a number.
            content = element(QStringLiteral("v"), QString(), numberText());
            break;
        case 1:
            // One time in three the type is written as a reference; 115 is the code of "s". A
            // reader comparing the raw text of the attribute would miss the type and take the
            // index for a number.
            attributes << attribute(QStringLiteral("t"),
                                    pick(3) ? QStringLiteral("s") : QStringLiteral("&#115;"));
            // The value is an index into the shared strings, not the text itself.
            content = element(QStringLiteral("v"), QString(), QString::number(pick(strings)));
            break;
        case 2:
            attributes << attribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
            content = element(QStringLiteral("is"), QString(), stringItem());
            break;
        case 3:
            attributes << attribute(QStringLiteral("t"), QStringLiteral("str"));
            // The formula reads as A1&"x" and stands before the value. Its text must not get into
            // the cell.
            content
                = element(QStringLiteral("f"), QString(), QStringLiteral("A1&amp;&quot;x&quot;"))
                + element(QStringLiteral("v"), QString(), text());
            // The text may be empty. The cell then still has a value, the empty text, and both
            // readings count it.
            break;
        case 4:
            attributes << attribute(QStringLiteral("t"), QStringLiteral("b"));
            content = element(QStringLiteral("v"), QString(), QString::number(pick(2)));
            break;
        // A cell without a value, either a single closed tag or a pair with nothing but noise
        // between. The reference reading leaves such cells out, so the reader must not count them.
        default:
            if (pick(2))
                return tag(QStringLiteral("c"), shuffled(attributes)) + "/>";
            content = noise();
        }
        return element(QStringLiteral("c"), shuffled(attributes), content);
    }

    QString numberText()
    {
        // A sign, decimals and an exponent occur, and 1E3 has to come out as 1000. Pick's bound
        // below is the number of entries.
        static const char *const numbers[] = { "0", "2", "45.3", "-12.75", "1E3", "0.1", "123456" };
        return QString::fromUtf8(numbers[pick(7)]);
    }

    // A text of pieces that XML reads in other ways than it writes them, now and then long
    // enough to reach over the reader's buffer.
    QString text()
    {
        // Raw line ends read as "\n", while "&#13;" stays a carriage return. "&#1046;" and
        // "&#x416;" are the same letter, "Ж". The ideograph stands as a reference because
        // windows-1251 has no byte for it; a raw character added here must exist in that encoding.
        // No piece holds an underscore, so the reader's "_x000D_" escapes, unknown to an XML
        // reader, cannot make the two readings differ.
        static const char *const pieces[] = { "Иванов",
                                              "Сергей",
                                              " ",
                                              "45,3",
                                              "&amp;",
                                              "&lt;c&gt;",
                                              "&quot;",
                                              "&apos;",
                                              "&#1046;",
                                              "&#x416;",
                                              "&#x4E2D;",
                                              "&#13;",
                                              "&#10;",
                                              "&#9;",
                                              "\r\n",
                                              "\r",
                                              "\n",
                                              "<![CDATA[<c&d>]]>",
                                              "<!--x-->",
                                              "«доля»",
                                              "<?pi x?>",
                                              "<![CDATA[]]>",
                                              "<![CDATA[\r\n]]]>",
                                              "Ёж ъ" };
        QString result;
        // One text in twelve has 400 to 1599 pieces, the others 0 to 5. No piece reads as more
        // than 6 characters, so the longest text has under 9600 and three runs of them under
        // 28800, below the 32767 a cell may hold. Raising the counts could make the reader refuse
        // the sheet.
        const int count = pick(12) == 0 ? 400 + pick(1200) : pick(6);
        // The bound 24 is the number of pieces above.
        for (int piece = 0; piece < count; ++piece)
            result += QString::fromUtf8(pieces[pick(24)]);
        return result;
    }

    QString textElement()
    {
        // The reference reading pays no heed to xml:space, so leading and trailing blanks must be
        // kept whether the attribute is there or not.
        const QString space = pick(2)
            ? QString()
            : blank() + attribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        return element(QStringLiteral("t"), space, text());
    }

    // A string item: a text, or runs with their properties, and a phonetic reading.
    QString stringItem()
    {
        QString item;
        // Two items in three are a single text; the rest have one to three runs, whose texts join
        // without anything between.
        if (pick(3)) {
            item = textElement();
        } else {
            const int runs = 1 + pick(3);
            for (int run = 0; run < runs; ++run) {
                // Run properties hold elements but no text, and must add nothing to the item.
                const QString properties = pick(2)
                    ? element(
                        QStringLiteral("rPr"), QString(),
                        tag(QStringLiteral("b"), QString()) + "/>"
                            + tag(QStringLiteral("rFont"),
                                  blank()
                                      + attribute(QStringLiteral("val"), QStringLiteral("Calibri")))
                            + "/>")
                    : QString();
                item += noise()
                    + element(QStringLiteral("r"), QString(), properties + textElement());
            }
        }
        // One item in four ends with a phonetic reading. Its "yomi" stands in a t element like the
        // real text, so a reader that gathers t elements without looking at their parent would
        // append it.
        if (pick(4) == 0) {
            item += element(QStringLiteral("rPh"),
                            blank() + attribute(QStringLiteral("sb"), QStringLiteral("0")),
                            element(QStringLiteral("t"), QString(), QStringLiteral("yomi")))
                + tag(QStringLiteral("phoneticPr"),
                      blank() + attribute(QStringLiteral("fontId"), QStringLiteral("1")))
                + "/>";
        }
        return item;
    }

    QRandomGenerator m_random;
    // Kept with its colon, so that name() can simply put it in front.
    const QString m_prefix;
};

using Cells = QMap<QPair<int, int>, QString>;

// The text of the string item the reader stands on: its texts outside the phonetic reading.
QString itemText(QXmlStreamReader &xml)
{
    QString text;
    // Copied, because the name the reader gives refers to its current element and changes with the
    // next step. The same function serves si items and the is element of a cell.
    const QString item = xml.name().toString();
    int phonetic = 0;
    // Runs to the end tag of the item and leaves the reader standing there. Invalid ends the loop
    // on damaged XML or past the end; the caller then finds the error.
    while (xml.readNext() != QXmlStreamReader::Invalid
           && !(xml.isEndElement() && xml.name() == item && xml.namespaceUri() == mainNamespace)) {
        // The depth of phonetic readings; texts count while it is 0. ReadElementText() moves to
        // the end of the t element, so the loop goes on behind it.
        if (xml.isStartElement() && xml.name() == QLatin1String("rPh"))
            ++phonetic;
        else if (xml.isEndElement() && xml.name() == QLatin1String("rPh"))
            --phonetic;
        else if (xml.isStartElement() && xml.name() == QLatin1String("t") && phonetic == 0)
            text += xml.readElementText();
    }
    return text;
}

// The texts of the items in the order of the part, so that a cell's index finds its text by
// position. An item without text must stay in the list as an empty one, or the indexes after it
// would shift.
QStringList referenceStrings(const QByteArray &part)
{
    QStringList strings;
    QXmlStreamReader xml(part);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si")
            && xml.namespaceUri() == mainNamespace)
            strings << itemText(xml);
    }
    // Records the failure without leaving the function, which the QTest macros could not do here
    // as they return no value. The list is returned as far as it was read.
    if (xml.hasError())
        QTest::qFail(qPrintable(xml.errorString()), __FILE__, __LINE__);
    return strings;
}

// "C12" as column 3.
int columnOf(const QString &reference)
{
    // Each letter shifts what came before by 26: "AB" gives 1, then 1 * 26 + 2 = 28. The count
    // stops at the first digit, and a reference without letters gives 0. Capital letters are
    // expected.
    int column = 0;
    for (const QChar character : reference) {
        if (!character.isLetter())
            break;
        column = column * 26 + (character.unicode() - 'A' + 1);
    }
    return column;
}

// Each cell's value as QVariant gives it for the reader's types.
Cells referenceCells(const QByteArray &sheet, const QStringList &strings)
{
    // Walks the sheet once, keeping the place of the last row and cell for those that do not name
    // their own. A cell is read to its end tag within its turn of the loop.
    Cells cells;
    QXmlStreamReader xml(sheet);
    int row = 0;
    int column = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.namespaceUri() != mainNamespace)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("row")) {
            // The attribute comes with its references resolved. A row without a number is the one
            // after the last, and the columns start afresh.
            row = attributes.hasAttribute("r") ? attributes.value("r").toInt() : row + 1;
            column = 0;
        } else if (xml.name() == QLatin1String("c")) {
            const QString reference = attributes.value("r").toString();
            // A cell without a reference takes the next column of the current row.
            if (reference.isEmpty()) {
                ++column;
            } else {
                column = columnOf(reference);
                // The digits begin at the first one found: "C12" gives row 12. A reference thus
                // sets the row as well as the column.
                row = reference.mid(reference.indexOf(QRegularExpression("\\d"))).toInt();
            }
            const QString type = attributes.value("t").toString();
            QString value;
            bool hasValue = false;
            // Runs to the cell's end tag or to an error. A formula's text passes by unused, as
            // nothing but v and is elements gives a value.
            while (!(xml.readNext() == QXmlStreamReader::EndElement
                     && xml.name() == QLatin1String("c"))
                   && !xml.hasError()) {
                if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
                    value = xml.readElementText();
                    hasValue = true;
                } else if (xml.isStartElement() && xml.name() == QLatin1String("is")) {
                    value = itemText(xml);
                    hasValue = true;
                }
            }
            // Without a v or is element the cell is left out of the map. An empty v element does
            // count, with an empty text.
            if (!hasValue)
                continue;
            // A shared string's index becomes its text, 1 becomes "true", and a number goes
            // through double, so that "1E3" compares as "1000". Formula texts and inline strings
            // stay as they are.
            if (type == QLatin1String("s"))
                value = strings.value(value.toInt());
            else if (type == QLatin1String("b"))
                value = QVariant(value == QLatin1String("1")).toString();
            else if (type.isEmpty() || type == QLatin1String("n"))
                value = QVariant(value.toDouble()).toString();
            cells[qMakePair(row, column)] = value;
        }
    }
    if (xml.hasError())
        QTest::qFail(qPrintable(xml.errorString()), __FILE__, __LINE__);
    return cells;
}

} // namespace Varied

// Workbooks written by libxlsxwriter, the way a spreadsheet program saves them, and damaged or
// hostile files that must read as sheets without cells.
class TestXlsxReader : public QObject
{
    Q_OBJECT

private:
    // Removed with its files when the test object goes. Tests reuse names in it, so a file is good
    // until the next row that writes the same name.
    QTemporaryDir m_dir;

    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    // A workbook whose first cell holds the number shown by the format; false when it could not
    // be written.
    static bool writeShownNumber(const QString &file, double number, const QString &format)
    {
        // Libxlsxwriter counts rows and columns from 0, the reader from 1: the cell written at 0,
        // 0 is read at 1, 1.
        lxw_workbook *book = workbook_new(QFile::encodeName(file).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        worksheet_write_number(sheet, 0, 0, number, TestFiles::numberFormat(book, format));
        // Closing is what writes the file and frees the book with its sheet and formats, so none
        // of them may be used after it.
        return workbook_close(book) == LXW_NO_ERROR;
    }

    // The texts of the first cols cells of the rows, "|"-joined per row.
    static QStringList texts(const XlsxReader &reader, int rows, int cols)
    {
        // Empty cells leave nothing between their bars: "a||7|" is four columns, the second and
        // fourth empty. As values are compared as text, this cannot tell the number 7 from a text
        // "7", nor a missing cell from an empty text; tests that care look at the QVariant.
        QStringList lines;
        for (int row = 1; row <= rows; ++row) {
            QStringList cells;
            for (int column = 1; column <= cols; ++column)
                cells << reader.read(row, column).toString();
            lines << cells.join(QLatin1Char('|'));
        }
        return lines;
    }

    // The order of the parts differs from that of the function called. They are byte arrays alike,
    // so a mix-up would compile.
    QString writeParts(const char *name, const QByteArray &workbook, const QByteArray &sheet,
                       const QByteArray &strings = QByteArray())
    {
        return TestFiles::writeWorkbookParts(path(name), sheet, strings, workbook);
    }

    static QByteArray plainWorkbook() { return TestFiles::plainWorkbookXml(); }

    // The text in the encoding with the mark it starts with.
    static QByteArray encoded(const QString &text, const QByteArray &codecName,
                              const QByteArray &mark)
    {
        // IgnoreHeader keeps the encoder from writing a byte-order mark of its own. The mark given
        // is then the one the part has, and an empty one leaves it without. The codec's name must
        // be one Qt knows.
        const std::unique_ptr<QTextEncoder> encoder(
            QTextCodec::codecForName(codecName)->makeEncoder(QTextCodec::IgnoreHeader));
        return mark + encoder->fromUnicode(text);
    }

    // Rows to a whole sheet part. The declaration in front has the same length whatever the rows,
    // so tests that need another head cut it off at the place of "<worksheet" in sheetOf("").
    static QByteArray sheetOf(const QByteArray &data)
    {
        return "<?xml version='1.0'?>"
               "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'>"
               "<sheetData>"
            + data + "</sheetData></worksheet>";
    }

private slots:
    // QtTest runs this first and skips the tests if it fails, as none of them could write its
    // file.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void values_data()
    {
        QTest::addColumn<bool>("inlineStrings");
        QTest::newRow("shared strings") << false;
        QTest::newRow("inline strings") << true;
    }

    // Texts, numbers and booleans; a formatted empty cell and a cell never written read empty.
    void values()
    {
        QFETCH(bool, inlineStrings);
        const QString file = path(inlineStrings ? "inline.xlsx" : "shared.xlsx");
        lxw_workbook_options options = {};
        // In constant memory mode libxlsxwriter writes strings into the cells instead of a shared
        // table. It also writes rows out as it goes, so the cells below must be filled row by row
        // from the top.
        options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
        lxw_workbook *book = workbook_new_opt(QFile::encodeName(file).constData(), &options);
        lxw_worksheet *sheet = workbook_add_worksheet(book, "Выписка");
        lxw_format *bold = workbook_add_format(book);
        format_set_bold(bold);
        worksheet_write_string(sheet, 0, 0, "Кадастровый номер", nullptr);
        worksheet_write_string(sheet, 0, 1, "Площадь", bold);
        // Writes a cell that has a style but no value, unlike the cell to the right of "Доля",
        // which is not written at all.
        worksheet_write_blank(sheet, 0, 2, bold);
        worksheet_write_string(sheet, 0, 3, "Доля", nullptr);
        worksheet_write_string(sheet, 1, 0, "35:28:0102003:285", nullptr);
        worksheet_write_number(sheet, 1, 1, 45.3, nullptr);
        worksheet_write_boolean(sheet, 1, 2, 1, nullptr);
        worksheet_write_number(sheet, 1, 3, 2, nullptr);
        // The text in two runs goes into the shared strings variant alone, so the third row is
        // expected empty in the other. The list of runs ends with a null pointer.
        if (!inlineStrings) {
            lxw_rich_string_tuple first = { bold, const_cast<char *>("Иванов ") };
            lxw_rich_string_tuple second = { nullptr, const_cast<char *>("Сергей") };
            lxw_rich_string_tuple *runs[] = { &first, &second, nullptr };
            worksheet_write_rich_string(sheet, 2, 0, runs, nullptr);
        }
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);

        const XlsxReader reader(file);
        // Asks for a row and a column more than were written, which must read as empty.
        QCOMPARE(texts(reader, 4, 5),
                 QStringList({ "Кадастровый номер|Площадь||Доля|", "35:28:0102003:285|45.3|true|2|",
                               inlineStrings ? "||||" : "Иванов Сергей||||", "||||" }));
        // The joined texts above cannot show that 45.3 came as a number.
        QCOMPARE(reader.read(2, 2).type(), QVariant::Double);
        // The styled cell without a value gives an invalid QVariant, not an empty text, and so
        // does the place 0, 0, as rows and columns start at 1.
        QVERIFY(!reader.read(1, 3).isValid());
        QVERIFY(!reader.read(0, 0).isValid());
    }

    void readsTheSheetShownOnOpening_data()
    {
        QTest::addColumn<bool>("activateSecond");
        QTest::newRow("the active tab") << true;
        QTest::newRow("the first sheet") << false;
    }

    void readsTheSheetShownOnOpening()
    {
        QFETCH(bool, activateSecond);
        const QString file = path("sheets.xlsx");
        lxw_workbook *book = workbook_new(QFile::encodeName(file).constData());
        lxw_worksheet *first = workbook_add_worksheet(book, "Первый");
        lxw_worksheet *second = workbook_add_worksheet(book, "Второй");
        worksheet_write_string(first, 0, 0, "первый", nullptr);
        worksheet_write_string(second, 0, 0, "второй", nullptr);
        // Without this the workbook opens on its first sheet. The same file name serves both rows,
        // so the second row overwrites the first one's file.
        if (activateSecond)
            worksheet_activate(second);
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        const XlsxReader reader(file);
        QCOMPARE(reader.read(1, 1).toString(),
                 QString::fromUtf8(activateSecond ? "второй" : "первый"));
        // The names left over are those of the sheets not read, so the one whose cells were given
        // must be missing.
        QCOMPARE(reader.otherSheets(),
                 QStringList(QString::fromUtf8(activateSecond ? "Первый" : "Второй")));
    }

    // A merged range reads as its first cell down its first column, as a list of rows under
    // one merged value means it, and empty in the columns beside, as the sheet shows them: a
    // value hidden under the range is not read. A range whose first cell is empty, or beyond
    // the kept columns, gives nothing.
    void mergedRangesReadWhole()
    {
        // The 9 in B2 lies hidden under A1:B2 and the 5 in D2 under D1:D3, whose first cell is
        // empty. Row 3 has no row element of its own and exists by the merge of C1:C3 alone. The
        // last range is a single cell, a reference without a colon.
        const QByteArray sheet = R"(<?xml version='1.0'?>
<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'><sheetData>
<row r="1"><c r="A1" t="inlineStr"><is><t>a</t></is></c><c r="C1"><v>7</v></c></row>
<row r="2"><c r="B2"><v>9</v></c><c r="D2"><v>5</v></c></row></sheetData>
<mergeCells count="4"><mergeCell ref="A1:B2"/><mergeCell ref="C1:C3"/><mergeCell ref="D1:D3"/>
<mergeCell ref="E1"/></mergeCells></worksheet>)";
        const QString file = writeParts("merged.xlsx", plainWorkbook(), sheet);
        QVERIFY(!file.isEmpty());
        // A1 is repeated in row 2 but not in column B; the 7 of C1 runs down three rows.
        QCOMPARE(texts(XlsxReader(file), 3, 4), QStringList({ "a||7|", "a||7|", "||7|" }));
        // With two columns kept, the range starting in C must not bring its 7 back.
        QCOMPARE(texts(XlsxReader(file, 2), 3, 3), QStringList({ "a||", "a||", "||" }));
    }

    void damagedMergedRangeNamesTheSheet_data()
    {
        QTest::addColumn<QByteArray>("range");
        QTest::newRow("no reference") << QByteArray("<mergeCell/>");
        QTest::newRow("an empty reference") << QByteArray("<mergeCell ref=''/>");
        QTest::newRow("no last cell") << QByteArray("<mergeCell ref='A1:'/>");
        QTest::newRow("no first cell") << QByteArray("<mergeCell ref=':B2'/>");
        QTest::newRow("a colon alone") << QByteArray("<mergeCell ref=':'/>");
        QTest::newRow("no cell") << QByteArray("<mergeCell ref='merged'/>");
        QTest::newRow("a row before the column") << QByteArray("<mergeCell ref='1A:2B'/>");
        QTest::newRow("row 0") << QByteArray("<mergeCell ref='A0:B2'/>");
        // A range is written from its top left cell to its bottom right one; the other way round
        // it counts as damaged and is not turned about.
        QTest::newRow("from its end to its start") << QByteArray("<mergeCell ref='J2:A1'/>");
        // A sheet ends at column XFD, the 16384th, and at row 1048576. XFE and row 1048577 are the
        // first ones beyond.
        QTest::newRow("right of the last column") << QByteArray("<mergeCell ref='XFE1:XFE2'/>");
        QTest::newRow("below the last row") << QByteArray("<mergeCell ref='A1048577:B1048578'/>");
    }

    // A merged range whose cells cannot be read hides cells not known: the sheet is damaged,
    // and named as the part that is.
    void damagedMergedRangeNamesTheSheet()
    {
        QFETCH(QByteArray, range);
        // The ranges stand after sheetData, so they come up when the cells have already been read.
        const QByteArray sheet
            = sheetOf(R"(<row r="1"><c r="A1"><v>1</v></c></row>)")
                  .replace("</worksheet>",
                           "<mergeCells count='1'>" + range + "</mergeCells></worksheet>");
        const QString file = writeParts("mergedamaged.xlsx", plainWorkbook(), sheet);
        QVERIFY(!file.isEmpty());
        const XlsxReader reader(file);
        // A1 itself is in order, so a count of 0 shows that the cells read before the fault are
        // dropped along with the rest.
        QCOMPARE(reader.failure(), XlsxReader::Damaged);
        QCOMPARE(reader.failedPart(), QStringLiteral("xl/worksheets/sheet1.xml"));
        QCOMPARE(reader.cellCount(), 0);
    }

    // Cells placed by their references, also without one, and values a spreadsheet program
    // writes that libxlsxwriter does not: formula texts and a sheet reached by an absolute path.
    void cellPlacement()
    {
        // The second cell has no reference and follows B2, so it is C2. The second row has no
        // number and follows row 2, and its cell without a reference begins at A: the 1.5 is A3.
        const QByteArray sheet = sheetOf(R"(<row r="2"><c r="B2" t="str"><f>A1</f><v>x</v></c>
<c t="n"><v>7</v></c></row><row><c><v>1.5</v></c></row>)");
        const QString file = writeParts("placed.xlsx", plainWorkbook(), sheet);
        QVERIFY(!file.isEmpty());
        QCOMPARE(texts(XlsxReader(file), 3, 3), QStringList({ "||", "|x|7", "1.5||" }));

        // A row listed late and a cell written twice, which keeps its last value.
        const QString late = writeParts(
            "late.xlsx", plainWorkbook(),
            sheetOf(R"(<row r="2"><c r="A2"><v>2</v></c></row><row r="1"><c r="C1"><v>9</v></c>
<c r="C1"><v>8</v></c></row>)"));
        const XlsxReader reader(late);
        QCOMPARE(texts(reader, 2, 3), QStringList({ "||8", "2||" }));
        // Three cell elements, but two cells: C1 counts once.
        QCOMPARE(reader.cellCount(), 2);
    }

    // What a spreadsheet program may write around the values: prefixes, comments, character
    // data sections, entities, quoted ">" and cells without a value.
    void markupAroundTheValues()
    {
        // The ">" in the comment and in the quoted attribute must not end a tag, the two
        // references are both "Ж", and the character data section gives its angle brackets as
        // plain text.
        const QByteArray sheet = "<?xml version='1.0'?>"
                                 "<x:worksheet xmlns:x='http://schemas.openxmlformats.org/"
                                 "spreadsheetml/2006/main'><!-- a note > -->"
                                 "<x:sheetData><x:row r='1' x:note='a > b'>"
                                 "<x:c r='A1' t='inlineStr'><x:is><x:t>a &amp; b &#1046;"
                                 "&#x416;</x:t></x:is></x:c><x:c r='B1'/>"
                                 "<x:c r='C1' t='str'><x:f/><x:v><![CDATA[<c&d>]]></x:v></x:c>"
                                 "</x:row></x:sheetData></x:worksheet>";
        const QString file = writeParts("markup.xlsx", plainWorkbook(), sheet);
        QCOMPARE(texts(XlsxReader(file), 1, 3), QStringList({ "a & b ЖЖ||<c&d>" }));
    }

    void keptColumnsAndProgress()
    {
        const QString file = path("progress.xlsx");
        lxw_workbook *book = workbook_new(QFile::encodeName(file).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        // Three columns are written and two kept below, so 2000 rows give 4000 cells, not 6000.
        for (int row = 0; row < 2000; ++row) {
            for (int column = 0; column < 3; ++column)
                worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), row, nullptr);
        }
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);

        QList<int> seen;
        // The function gets the percentage and answers whether to go on.
        const XlsxReader reader(file, 2, [&seen](int percent) {
            seen << percent;
            return true;
        });
        QCOMPARE(reader.cellCount(), 4000);
        // The third column is in the file, but lies beyond the kept ones and reads as not there.
        QVERIFY(!reader.read(1, 3).isValid());
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last(), 100);
        // Equal values may follow one another, but the percentage must not fall back.
        QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));

        // Stopped, the reading leaves no cells.
        QCOMPARE(XlsxReader(file, 3, [](int) { return false; }).cellCount(), 0);
    }

    // Each way a file cannot be read, and what the reader says of it.
    void unreadableFilesHaveNoCells_data()
    {
        // The data function runs to its end before the first row is tested, so the files stand
        // side by side and need names of their own.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("failure");

        // Deliberately not written.
        QTest::newRow("missing") << path("missing.xlsx") << int(XlsxReader::Missing);
        QVERIFY(TestFiles::write(path("text.xlsx"), "Кадастровый номер;Квартира\n"));
        QTest::newRow("text renamed") << path("text.xlsx") << int(XlsxReader::NotWorkbook);
        QVERIFY(TestFiles::write(path("old.xls"),
                                 QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(504, '\0')));
        QTest::newRow("older format") << path("old.xls") << int(XlsxReader::NotWorkbook);
        // A sound archive, but with no part of a spreadsheet in it: that makes it no workbook
        // rather than a damaged one.
        QVERIFY(
            TestFiles::writeZip(path("document.xlsx"), { { "word/document.xml", "<document/>" } }));
        QTest::newRow("archive without a workbook")
            << path("document.xlsx") << int(XlsxReader::NotWorkbook);

        // A sound workbook from which the two damaged ones below are made. Its sheet must deflate
        // to more than 40 bytes, since the byte changed lies that far in.
        const QString whole = path("whole.xlsx");
        lxw_workbook *book = workbook_new(QFile::encodeName(whole).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        for (int row = 0; row < 300; ++row)
            worksheet_write_number(sheet, lxw_row_t(row), 0, row * 7919 % 1000, nullptr);
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        const QByteArray bytes = TestFiles::read(whole);
        // A zip archive keeps its directory at the end, which the first half lacks. The beginning
        // still looks like an archive, and the answer is Damaged, not NotWorkbook.
        QVERIFY(TestFiles::write(path("truncated.xlsx"), bytes.left(bytes.size() / 2)));
        QTest::newRow("truncated") << path("truncated.xlsx") << int(XlsxReader::Damaged);
        // A byte of the sheet's deflated data changed: it inflates wrong or not at all.
        QByteArray changed = bytes;
        const QByteArray sheetName = "xl/worksheets/sheet1.xml";
        // The name's first occurrence is the one in the entry's own header, ahead of its data; the
        // directory repeats it at the end.
        const int name = changed.indexOf(sheetName);
        // The header has 30 bytes before the name, so a smaller place would mean something else
        // was found.
        QVERIFY(name >= 30);
        // The two bytes before the name give the length of the extra field, low byte first.
        // Without the cast a byte above 127 would count as negative where char is signed.
        const int extra = uchar(changed.at(name - 2)) + 256 * uchar(changed.at(name - 1));
        // The data begin after the name and the extra field. Inverting the bits changes the byte
        // whatever it was, which setting it to a fixed value would not ensure.
        changed[name + sheetName.size() + extra + 40]
            = char(~changed.at(name + sheetName.size() + extra + 40));
        QVERIFY(TestFiles::write(path("changed.xlsx"), changed));
        QTest::newRow("entry that does not inflate")
            << path("changed.xlsx") << int(XlsxReader::Damaged);

        // Blanks after the root element are well-formed XML, so it is the length alone, over 70
        // MiB, that is refused.
        QTest::newRow("entry longer than any sheet")
            << writeParts("long.xlsx", plainWorkbook(),
                          sheetOf(R"(<row r="1"><c r="A1"><v>1</v></c></row>)")
                              + QByteArray(70 * 1024 * 1024, ' '))
            << int(XlsxReader::TooLarge);
        // Wraps the text 200 times, one element in the next. The tags match, so the depth alone is
        // what is refused.
        QByteArray nested;
        for (int depth = 0; depth < 200; ++depth)
            nested = "<x>" + nested + "</x>";
        QTest::newRow("nesting too deep")
            << writeParts("deep.xlsx", plainWorkbook(),
                          sheetOf(R"(<row r="1"><c r="A1"><v>1</v></c></row>)" + nested))
            << int(XlsxReader::Damaged);
        // One reference to b would grow to 8 times 8 characters. The document type takes the place
        // of the workbook's own declaration, which is cut off since it could not stand behind
        // another.
        QTest::newRow("entity declarations")
            << writeParts("entities.xlsx",
                          R"(<?xml version="1.0"?><!DOCTYPE workbook [<!ENTITY a "aaaaaaaa">
<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">]>)"
                              + plainWorkbook().mid(plainWorkbook().indexOf("<workbook")),
                          sheetOf(R"(<row r="1"><c r="A1" t="str"><v>&b;</v></c></row>)"))
            << int(XlsxReader::NotWorkbook);
        // Here the document type stands in the sheet instead of the workbook part, and the answer
        // is the same NotWorkbook.
        QTest::newRow("sheet with a document type")
            << writeParts("doctype.xlsx", plainWorkbook(),
                          R"(<?xml version="1.0"?><!DOCTYPE worksheet [<!ENTITY a "aaaaaaaa">]>)"
                              + sheetOf(R"(<row r="1"><c r="A1"><v>1</v></c></row>)")
                                    .mid(sheetOf("").indexOf("<worksheet")))
            << int(XlsxReader::NotWorkbook);
        // One cell a row gives 500001 rows, fewer than the 1048576 a sheet has, so the number of
        // cells is what is too large.
        QTest::newRow("too many cells")
            << writeParts("many.xlsx", plainWorkbook(),
                          sheetOf(QByteArray("<row><c><v>1</v></c></row>").repeated(500001)))
            << int(XlsxReader::TooLarge);
        // The number is the largest a 32-bit int holds, so counting one on from it would overflow.
        // The row has no cells of its own, so its number has to be checked even then.
        QTest::newRow("row beyond the sheet, then one counted on")
            << writeParts("lastrow.xlsx", plainWorkbook(),
                          sheetOf(R"(<row r="2147483647"/><row><c><v>1</v></c></row>)"))
            << int(XlsxReader::Damaged);
        QTest::newRow("unbalanced tags")
            << writeParts("unbalanced.xlsx", plainWorkbook(),
                          sheetOf(R"(<row r="1"><c r="A1"><v>1</c></v></row>)"))
            << int(XlsxReader::Damaged);
        // XML itself knows five names, amp, lt, gt, quot and apos. The one here belongs to HTML.
        QTest::newRow("unknown entity")
            << writeParts("entity.xlsx", plainWorkbook(),
                          sheetOf(R"(<row r="1"><c r="A1" t="str"><v>&nbsp;</v></c></row>)"))
            << int(XlsxReader::Damaged);
        // XML 1.0 allows no character with the code 1, not even as a reference.
        QTest::newRow("reference to no character") << writeParts(
            "nochar.xlsx", plainWorkbook(), sheetOf("<row r='1'><c r='A&#1;1'><v>1</v></c></row>"))
                                                   << int(XlsxReader::Damaged);
        // ZZZZ would be column 475254 of 16384. The good cell before it does not survive either.
        QTest::newRow("cell outside a sheet") << writeParts(
            "outside.xlsx", plainWorkbook(), sheetOf(R"(<row r="1"><c r="A1"><v>1</v></c>
<c r="ZZZZ1"><v>2</v></c></row>)")) << int(XlsxReader::Damaged);
        QTest::newRow("unknown encoding")
            << writeParts("encoding.xlsx", plainWorkbook(),
                          "<?xml version='1.0' encoding='x-none'?>"
                              + sheetOf(R"(<row r="1"><c r="A1"><v>1</v></c></row>)")
                                    .mid(sheetOf("").indexOf("<worksheet")))
            << int(XlsxReader::Damaged);
        // "И" is 0xD0 0x98 in UTF-8; windows-1251 leaves 0x98 undefined.
        QTest::newRow("UTF-8 declared windows-1251") << writeParts(
            "misencoded.xlsx", plainWorkbook(),
            "<?xml version='1.0' encoding='windows-1251'?>"
                + sheetOf(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Иванов</t></is></c></row>)")
                      .mid(sheetOf("").indexOf("<worksheet")))
                                                     << int(XlsxReader::Damaged);
        // The one string is complete and the cell pointing to it is in order; what is missing is
        // the end tag of the part.
        QTest::newRow("shared strings cut off")
            << writeParts("strings.xlsx", plainWorkbook(),
                          sheetOf(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"),
                          "<sst xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/"
                          "main'><si><t>a</t></si>")
            << int(XlsxReader::Damaged);
        // No spreadsheet program writes a cell of more characters; every cell of a sheet could
        // point at the one text.
        const QByteArray sst("<sst xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/"
                             "main'><si><t>");
        // 2000 cells that point to the same shared text, whose length is up to the strings part
        // given with them.
        const QByteArray shared
            = sheetOf(QByteArray("<row><c t='s'><v>0</v></c></row>").repeated(2000));
        // 32768 characters are one more than the 32767 a cell may hold.
        QTest::newRow("shared text longer than a cell")
            << writeParts("longshared.xlsx", plainWorkbook(), shared,
                          sst + QByteArray(32768, 'a') + "</t></si></sst>")
            << int(XlsxReader::CellTooLong);
        QTest::newRow("inline text longer than a cell")
            << writeParts("longinline.xlsx", plainWorkbook(),
                          sheetOf("<row><c t='inlineStr'><is><t>" + QByteArray(32768, 'a')
                                  + "</t></is></c></row>"))
            << int(XlsxReader::CellTooLong);
        // Each text is just within a cell's limit, but 600 times 32767 is over 19 million
        // characters: the sum over the sheet has a limit of its own, and a shared text counts for
        // every cell that shows it.
        QTest::newRow("a full cell's text in 600 cells")
            << writeParts("manylong.xlsx", plainWorkbook(),
                          sheetOf(QByteArray("<row><c t='s'><v>0</v></c></row>").repeated(600)),
                          sst + QByteArray(32767, 'a') + "</t></si></sst>")
            << int(XlsxReader::TooMuchText);
        // The file has one cell, but the merge repeats it down 600 rows, which comes to the same
        // sum as above.
        QTest::newRow("a full cell's text merged over 600 rows")
            << writeParts("mergedlong.xlsx", plainWorkbook(),
                          sheetOf("<row r='1'><c r='A1' t='s'><v>0</v></c></row>")
                              .replace("</sheetData>",
                                       "</sheetData><mergeCells count='1'>"
                                       "<mergeCell ref='A1:A600'/></mergeCells>"),
                          sst + QByteArray(32767, 'a') + "</t></si></sst>")
            << int(XlsxReader::TooMuchText);
        // Its numbers would be read otherwise than the workbook shows them: a quote of a format
        // left unescaped.
        QTest::newRow("styles not well formed") << TestFiles::writeWorkbookParts(
            path("styles.xlsx"), sheetOf(R"(<row r="1"><c r="A1" s="1"><v>0.5</v></c></row>)"),
            QByteArray(), plainWorkbook(),
            "<styleSheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'>"
            R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="# ?/4 "доли""/></numFmts>)"
            "<cellXfs count='2'><xf numFmtId='0'/><xf numFmtId='164'/></cellXfs></styleSheet>")
                                                << int(XlsxReader::Damaged);
    }

    void unreadableFilesHaveNoCells()
    {
        QFETCH(QString, file);
        QFETCH(int, failure);
        // Rows whose file was written inside the data function are checked here, as an empty name
        // would otherwise be tested in place of the file.
        QVERIFY(!file.isEmpty());
        // Has to exist before the reader, so that what the reading prints is caught. A file that
        // cannot be read is told by failure(), not by messages.
        DebugCapture messages;
        const XlsxReader reader(file);
        QCOMPARE(int(reader.failure()), failure);
        // Whatever was read before the fault must be gone: no cells, no last row, and empty values
        // where the file may have had some.
        QCOMPARE(reader.cellCount(), 0);
        QCOMPARE(reader.lastRow(), 0);
        QCOMPARE(reader.read(1, 1).toString(), QString());
        QCOMPARE(reader.read(2, 1).toString(), QString());
        QVERIFY2(messages.programMessages().isEmpty(),
                 qPrintable(messages.programMessages().join('\n')));
    }

    // Each form XML allows, read as XML reads it: the faults a spreadsheet program's files
    // showed.
    void datesReadAsDates_data()
    {
        QTest::addColumn<QString>("format"); // a format code, or the number of a built-in one
        QTest::addColumn<double>("number");
        QTest::addColumn<QVariant>("value");
        // Day 46025 counted from 30 December 1899 is 3 January 2026, and the part after the point
        // is the time of day: .75 is 18:00, .5 is noon.
        const QDate day(2026, 1, 3);
        QTest::newRow("day, month, year") << "DD.MM.YYYY" << 46025.0 << QVariant(day);
        QTest::newRow("built-in date") << "14" << 46025.0 << QVariant(day);
        QTest::newRow("date in a locale") << "[$-409]M/D/YY;@" << 46025.0 << QVariant(day);
        QTest::newRow("date and time")
            << "DD.MM.YYYY HH:MM" << 46025.75 << QVariant(QDateTime(day, QTime(18, 0)));
        QTest::newRow("built-in date and time")
            << "22" << 46025.5 << QVariant(QDateTime(day, QTime(12, 0)));
        // A format with a time and no day leaves the number a number: 0.75 does not become a date.
        QTest::newRow("time alone") << "HH:MM:SS" << 0.75 << QVariant(0.75);
        QTest::newRow("built-in time") << "20" << 0.75 << QVariant(0.75);
        // The "d" in quotes, the one after a backslash and the one in "[Red]" mean no day, so
        // these formats give texts and not dates.
        QTest::newRow("quoted letters") << "0 \"days\"" << 3.0 << QVariant("3 days");
        QTest::newRow("escaped letter") << "0\\d" << 3.0 << QVariant("3d");
        QTest::newRow("colour") << "[Red]0.00" << 3.0 << QVariant("3.00");
        QTest::newRow("general") << "General" << 3.0 << QVariant(3.0);
        // Zero lies before the first day the format can show and stays a number.
        QTest::newRow("before the first day") << "DD.MM.YYYY" << 0.0 << QVariant(0.0);
    }

    // A number in a cell whose format shows a date is read as the date the cell shows.
    void datesReadAsDates()
    {
        QFETCH(QString, format);
        QFETCH(double, number);
        QFETCH(QVariant, value);
        const QString file = path("dates.xlsx");
        lxw_workbook *book = workbook_new(QFile::encodeName(file).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        lxw_format *shown = TestFiles::numberFormat(book, format);
        format_set_bold(shown); // a style of the cell's own beside the workbook's others
        worksheet_write_number(sheet, 0, 0, number, shown);
        // The same number without a format has to stay a number: the date comes from the style,
        // not from the value.
        worksheet_write_number(sheet, 0, 1, number, nullptr);
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        const XlsxReader reader(file);
        QCOMPARE(reader.read(1, 1), value);
        QCOMPARE(reader.read(1, 2), QVariant(number));
    }

    void numbersAsTheSheetShowsThem_data()
    {
        QTest::addColumn<QString>("format"); // a format code, or the number of a built-in one
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("shown");
        // As LibreOffice shows them, but for the decimal point and the blank between thousands.
        QTest::newRow("two decimals") << "0.00" << 1.0 / 3 << "0.33";
        QTest::newRow("built-in two decimals") << "2" << 2.5 << "2.50";
        // Rounding goes away from zero on a tie, so -0.005 gives -0.01 and not -0.00.
        QTest::newRow("half away from zero") << "2" << -0.005 << "-0.01";
        QTest::newRow("three decimals") << "0.000" << 0.1 << "0.100";
        QTest::newRow("built-in thousands") << "4" << 1234567.891 << "1 234 567.89";
        // A percentage is multiplied by 100 before it is rounded: 0.125 is 12.5 and shows as
        // 12.50%.
        QTest::newRow("built-in percentage") << "10" << 0.125 << "12.50%";
        QTest::newRow("a unit after") << "#,##0.00\" м²\"" << 45.25 << "45.25 м²";
        QTest::newRow("built-in exponent") << "11" << 12345.678 << "1.23E+04";
        // "#" shows a digit where there is one, so the second decimal falls away, and in the next
        // row the zero before the point does.
        QTest::newRow("decimals at most") << "0.##" << 2.5 << "2.5";
        QTest::newRow("no zero before the point") << "#.00" << 0.5 << ".50";
        // The third section is that of zero; a semicolon in a quoted text parts none.
        QTest::newRow("zero as a text") << "0.00;-0.00;\"нет; 0\"" << 0.0 << "нет; 0";
        // 0.5 takes the first section, although the format has a text for zero.
        QTest::newRow("not zero beside a text for it") << "0.00;-0.00;\"нет\"" << 0.5 << "0.50";
    }

    // A number whose format shows fixed decimals, a percentage or an exponent reads as the text
    // it shows; one of the general format as its 15 digits a spreadsheet shows.
    void numbersAsTheSheetShowsThem()
    {
        QFETCH(QString, format);
        QFETCH(double, number);
        QFETCH(QString, shown);
        const QString file = path("numbers.xlsx");
        QVERIFY(writeShownNumber(file, number, format));
        const XlsxReader reader(file);
        QCOMPARE(reader.read(1, 1), QVariant(shown));
        // A third is cut to 15 digits, a small number is written out without an exponent, and 45.3
        // does not show the digits by which a double misses it.
        QCOMPARE(XlsxReader::generalText(1.0 / 3), QStringLiteral("0.333333333333333"));
        QCOMPARE(XlsxReader::generalText(1e-7), QStringLiteral("0.0000001"));
        QCOMPARE(XlsxReader::generalText(45.3), QStringLiteral("45.3"));
    }

    void fractionsShownForAnotherNumber_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("shown");
        // What storedOtherwise() gives: the number behind the fraction when the two differ.
        QTest::addColumn<QString>("stored"); // empty when the sheet shows what it stores
        QTest::newRow("a third as its digits") << "# ?/?" << 1.0 / 3 << "1/3"
                                               << "";
        // The third as a file with 15 digits stores it is not the same double as 1.0 / 3, yet it
        // must not count as differing from 1/3.
        QTest::newRow("a third as a spreadsheet keeps it") << "# ?/?" << 0.333333333333333 << "1/3"
                                                           << "";
        QTest::newRow("quarters") << "# ?/4" << 0.25 << "1/4"
                                  << "";
        QTest::newRow("a whole and a half") << "# ?/?" << 1.5 << "1 1/2"
                                            << "";
        QTest::newRow("three tenths in one digit") << "# ?/?" << 0.3 << "2/7"
                                                   << "0.3";
        // The denominator is fixed at 4: a third is 1.33 quarters and shows as 1/4.
        QTest::newRow("a third in quarters") << "# ?/4" << 1.0 / 3 << "1/4"
                                             << "0.333333333333333";
    }

    // The fraction a format shows and the number it shows for are told apart where they differ.
    void fractionsShownForAnotherNumber()
    {
        QFETCH(QString, format);
        QFETCH(double, number);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        const QString file = path("fractions.xlsx");
        QVERIFY(writeShownNumber(file, number, format));
        const XlsxReader reader(file);
        QCOMPARE(reader.read(1, 1), QVariant(shown));
        QCOMPARE(reader.storedOtherwise(1, 1), stored);
    }

    // Styles by their place among the cells' styles, not among the named styles before them;
    // days counted from 1904 where the workbook says so.
    void dateStylesAndSystem_data()
    {
        QTest::addColumn<QByteArray>("workbookProperties");
        QTest::addColumn<QDate>("date");
        QTest::newRow("from 1900") << QByteArray() << QDate(2026, 1, 3);
        // Counting from 1904 moves the same number on by 1462 days, four years and a day: from 3
        // January 2026 to 4 January 2030.
        QTest::newRow("from 1904") << QByteArray("<workbookPr date1904='1'/>") << QDate(2030, 1, 4);
    }

    void dateStylesAndSystem()
    {
        QFETCH(QByteArray, workbookProperties);
        QFETCH(QDate, date);
        const QByteArray main = "xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'";
        const QByteArray workbook = "<workbook " + main
            + " xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'>"
            + workbookProperties
            + "<sheets><sheet name='Лист1' sheetId='1' r:id='rId1'/>"
              "</sheets></workbook>";
        // Targets without a leading slash count from the workbook's folder, so the styles lie in
        // xl/own, not at their usual place.
        const QByteArray relations
            = "<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>"
              "<Relationship Id='rId1' Target='worksheets/sheet1.xml' Type='http://schemas."
              "openxmlformats.org/officeDocument/2006/relationships/worksheet'/>"
              "<Relationship Id='rId2' Target='own/styles.xml' Type='http://schemas."
              "openxmlformats.org/officeDocument/2006/relationships/styles'/></Relationships>";
        // Both named styles are dates and the first cell style is not. If the named ones were
        // counted in, the cell without a style would turn into a date. The second cell style is a
        // pair of tags with an element between, and must count as one.
        const QByteArray styles = "<styleSheet " + main
            + "><numFmts count='1'><numFmt numFmtId='164' formatCode='dd/mm/yy'/></numFmts>"
              "<cellStyleXfs count='2'><xf numFmtId='14'/><xf numFmtId='14'/></cellStyleXfs>"
              "<cellXfs count='3'><xf numFmtId='0'/><xf numFmtId='164'><alignment/></xf>"
              "<xf numFmtId='14'/></cellXfs></styleSheet>";
        // The same number four times: with the format of the workbook's own, without a style, with
        // a built-in date, and with style 7, where the workbook has three.
        const QByteArray sheet
            = sheetOf("<row r='1'><c r='A1' s='1'><v>46025</v></c><c r='B1'><v>46025</v></c>"
                      "<c r='C1' s='2'><v>46025</v></c><c r='D1' s='7'><v>46025</v></c></row>");
        const QString file = path("styles.xlsx");
        QVERIFY(TestFiles::writeZip(file,
                                    { { "xl/workbook.xml", workbook },
                                      { "xl/_rels/workbook.xml.rels", relations },
                                      { "xl/worksheets/sheet1.xml", sheet },
                                      { "xl/own/styles.xml", styles } }));
        const XlsxReader reader(file);
        QCOMPARE(reader.read(1, 1), QVariant(date));
        QCOMPARE(reader.read(1, 2), QVariant(46025.0));
        QCOMPARE(reader.read(1, 3), QVariant(date));
        // A style number beyond the list leaves the plain number and does not make the sheet
        // damaged.
        QCOMPARE(reader.read(1, 4), QVariant(46025.0));
    }

    void xmlForms_data()
    {
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QByteArray>("strings");
        QTest::addColumn<QStringList>("expected");

        // Without a declaration, so that the rows below can put their own in front or leave it
        // out. The character data are the same in the encodings tried, and so are the expected
        // cells.
        const QString body = QStringLiteral(
            "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'>"
            "<sheetData><row r='1'><c r='A1' t='s'><v>0</v></c><c r='B1'><v>45.3</v></c>"
            "<c r='C1' t='inlineStr'><is><t>Доля «1/3»</t></is></c></row></sheetData>"
            "</worksheet>");
        const QString strings = QStringLiteral(
            "<sst xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'>"
            "<si><t>Кадастровый номер</t></si></sst>");
        const QStringList cells { "Кадастровый номер|45.3|Доля «1/3»" };
        const QByteArray bom = "\xEF\xBB\xBF";
        QTest::newRow("byte-order mark") << encoded("<?xml version='1.0'?>" + body, "UTF-8", bom)
                                         << encoded(strings, "UTF-8", bom) << cells;
        // The declaration says UTF-16 without the order of the bytes, and the strings part has no
        // declaration at all; the mark tells it.
        QTest::newRow("UTF-16, little-endian")
            << encoded("<?xml version='1.0' encoding='UTF-16'?>" + body, "UTF-16LE", "\xFF\xFE")
            << encoded(strings, "UTF-16LE", "\xFF\xFE") << cells;
        QTest::newRow("UTF-16, big-endian, without a declaration")
            << encoded(body, "UTF-16BE", "\xFE\xFF") << encoded(strings, "UTF-16BE", "\xFE\xFF")
            << cells;
        // No mark here: the declaration alone names the encoding. The two parts write it with
        // different quotes, capitals and blanks around the equals sign, and must be understood
        // alike.
        QTest::newRow("windows-1251")
            << encoded("<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + body, "windows-1251",
                       "")
            << encoded("<?xml version='1.0' encoding = 'Windows-1251' ?>" + strings, "windows-1251",
                       "")
            << cells;

        // The codes give row "1", cell "B1" of type "s", then cell "A1" of type "inlineStr". B
        // comes before A, so the cells are also out of order.
        const QByteArray references
            = "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'>"
              "<sheetData><row r='&#49;'><c r='&#66;1' t='&#115;'><v>0</v></c>"
              "<c r='A&#x31;' t=\"inline&#83;tr\"><is><t>x</t></is></c></row></sheetData>"
              "</worksheet>";
        QTest::newRow("references in attribute values")
            << references << strings.toUtf8() << QStringList { "x|Кадастровый номер|" };
        // "\r\n" and a lone "\r" each become one "\n", while "\n\r" is two line ends. "&#13;"
        // stays a carriage return, as references are not line ends of the text. In the character
        // data section the rule holds as well.
        const QByteArray lineEnds
            = "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'>\r\n"
              "<sheetData>\r<row r='1'><c r='A1' t='s'><v>0</v></c><c r='B1' t='str'>"
              "<v>a\r\nb\rc\n\rd&#13;e<![CDATA[\r\n]]></v></c></row></sheetData></worksheet>";
        QTest::newRow("line ends")
            << lineEnds
            << QByteArray("<sst xmlns='http://schemas.openxmlformats.org/"
                          "spreadsheetml/2006/main'><si><t>1\r\n2\r</t></si></sst>")
            << QStringList { "1\n2\n|a\nb\nc\n\nd\re\n|" };
        // A CR LF split between two stretches of the inflated part; no cell holds more than a
        // spreadsheet's cell does.
        const QByteArray full(32767, 'a');
        // The longest text a cell may hold fills A1, so that B1 can reach the 64 KiB border
        // without being too long itself.
        const QByteArray head
            = "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'>"
              "<sheetData><row r='1'><c r='A1' t='str'><v>"
            + full + "</v></c><c r='B1' t='str'><v>";
        // Brings the bytes before the line end to 65535. The "\r" is then the last byte of the
        // first 65536 and the "\n" the first of the next, and they must still give one line end. A
        // change to the head is made up for here.
        const QByteArray padding(65535 - head.size(), 'x');
        QTest::newRow("line end across stretches")
            << head + padding + "\r\ny</v></c></row></sheetData></worksheet>" << QByteArray()
            << QStringList { QString::fromLatin1(full + '|' + padding) + "\ny|" };
    }

    void escapedCharacters_data()
    {
        QTest::addColumn<QByteArray>("cell"); // B1
        QTest::addColumn<QString>("text");
        // The shared string holds "_x000D_" and a raw "\n", which together read as "\r\n".
        QTest::newRow("a shared string")
            << QByteArray("<c r='B1' t='s'><v>0</v></c>") << "Иванов\r\nПетров";
        // The code may be in small letters: 002f is "/".
        QTest::newRow("an inline string")
            << QByteArray("<c r='B1' t='inlineStr'><is><t>1_x002f_3</t></is></c>") << "1/3";
        // "_x005F_" is the underscore itself, and what follows it is plain text. Decoding the
        // result a second time would turn the remaining "_x000D_" into a carriage return.
        QTest::newRow("a formula's text") << QByteArray("<c r='B1' t='str'><f>A1</f>"
                                                        "<v>a_x0009_b_x005F_x000D_</v></c>")
                                          << "a\tb_x000D_";
        // Three digits, or letters that are no hexadecimal digits, make no escape, and the text
        // stays as written.
        QTest::newRow("no escape")
            << QByteArray("<c r='B1' t='str'><v>_x00D_ _xZZZZ_</v></c>") << "_x00D_ _xZZZZ_";
    }

    // A character a string of the workbook holds as "_x" and its code is read as that character.
    void escapedCharacters()
    {
        QFETCH(QByteArray, cell);
        QFETCH(QString, text);
        // The strings part is the same for the rows, though the first alone points to it.
        const QString file = writeParts(
            "escapes.xlsx", plainWorkbook(), sheetOf("<row r='1'>" + cell + "</row>"),
            QStringLiteral("<sst xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/"
                           "main'><si><t>Иванов_x000D_\nПетров</t></si></sst>")
                .toUtf8());
        const XlsxReader reader(file);
        QCOMPARE(int(reader.failure()), int(XlsxReader::NoFailure));
        QCOMPARE(reader.read(1, 2), QVariant(text));
    }

    void valuesThatCannotBeRead_data()
    {
        QTest::addColumn<QByteArray>("cell"); // A1
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QVariant>("value");
        // Three ways a result can be missing: no v element, an empty pair of tags and a single
        // closed tag. They must be told alike.
        QTest::newRow("a formula without its result")
            << QByteArray("<c r='A1'><f>1/3</f></c>") << true << QVariant();
        QTest::newRow("a formula with an empty result")
            << QByteArray("<c r='A1'><f>1/3</f><v></v></c>") << true << QVariant();
        QTest::newRow("a formula with an empty result element")
            << QByteArray("<c r='A1'><f>1/3</f><v/></c>") << true << QVariant();
        QTest::newRow("a formula giving no truth value")
            << QByteArray("<c r='A1' t='b'><f>A2</f><v/></c>") << true << QVariant();
        // For a formula of type "str" an empty result is a proper value, the empty text, while for
        // a number or a truth value it is none.
        QTest::newRow("a formula giving empty text")
            << QByteArray("<c r='A1' t='str'><f>\"\"</f><v></v></c>") << false << QVariant("");
        // The workbook is written without shared strings, so no index can be found.
        QTest::newRow("a string the workbook does not hold")
            << QByteArray("<c r='A1' t='s'><v>7</v></c>") << true << QVariant();
        QTest::newRow("a formula's result")
            << QByteArray("<c r='A1'><f>1/4</f><v>0.25</v></c>") << false << QVariant(0.25);
    }

    // A value the file stores and the reader cannot read is no empty cell.
    void valuesThatCannotBeRead()
    {
        QFETCH(QByteArray, cell);
        QFETCH(bool, unreadable);
        QFETCH(QVariant, value);
        const QString file
            = writeParts("unread.xlsx", plainWorkbook(), sheetOf("<row r='1'>" + cell + "</row>"));
        const XlsxReader reader(file);
        // One unreadable value is marked at its cell and does not make the sheet fail.
        QCOMPARE(int(reader.failure()), int(XlsxReader::NoFailure));
        QCOMPARE(reader.unreadable(1, 1), unreadable);
        QCOMPARE(reader.read(1, 1), value);
    }

    void xmlForms()
    {
        QFETCH(QByteArray, sheet);
        QFETCH(QByteArray, strings);
        QFETCH(QStringList, expected);
        const QString file = writeParts("forms.xlsx", plainWorkbook(), sheet, strings);
        QVERIFY(!file.isEmpty());
        const XlsxReader reader(file);
        QCOMPARE(int(reader.failure()), int(XlsxReader::NoFailure));
        // Reads three columns of the first row, so each expected line has two bars even where the
        // row has fewer cells.
        QCOMPARE(texts(reader, 1, 3), expected);
    }

    // The shared strings are the part the workbook's relations name, wherever it lies.
    void sharedStringsWhereTheRelationsSay()
    {
        // The sheet's target counts from the workbook's folder, the strings' target begins with a
        // slash and counts from the root of the archive. Both have to be found.
        const QByteArray relations
            = "<?xml version='1.0'?>"
              "<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>"
              "<Relationship Id='rId1' Target='worksheets/sheet1.xml' Type='http://schemas."
              "openxmlformats.org/officeDocument/2006/relationships/worksheet'/>"
              "<Relationship Id='rId2' Target='/xl/texts/strings.xml' Type='http://schemas."
              "openxmlformats.org/officeDocument/2006/relationships/sharedStrings'/>"
              "</Relationships>";
        const QByteArray sheet
            = "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'>"
              "<sheetData><row r='1'><c r='A1' t='s'><v>0</v></c></row></sheetData></worksheet>";
        const QString file = QDir::temp().filePath(QStringLiteral("relations.xlsx"));
        QVERIFY(TestFiles::writeZip(
            file,
            { { "xl/workbook.xml", TestFiles::plainWorkbookXml() },
              { "xl/_rels/workbook.xml.rels", relations },
              { "xl/worksheets/sheet1.xml", sheet },
              { "xl/texts/strings.xml",
                QStringLiteral("<sst xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/"
                               "main'><si><t>Кадастровый номер</t></si></sst>")
                    .toUtf8() } }));
        const XlsxReader reader(file);
        QCOMPARE(int(reader.failure()), int(XlsxReader::NoFailure));
        QCOMPARE(reader.read(1, 1), QVariant(QStringLiteral("Кадастровый номер")));
        QVERIFY(!reader.unreadable(1, 1));
        QFile::remove(file);
    }

    // Comments and processing instructions are passed over without using the stack per each.
    void manyCommentsInARow()
    {
        // 200000 pieces of markup in a row, once between two cells and once after the row. A
        // reader that called itself for the next token after each would run out of stack.
        const QByteArray notes = QByteArray("<!-- note --><?pi?>").repeated(100000);
        const QString file = writeParts("notes.xlsx", plainWorkbook(),
                                        sheetOf("<row r='1'><c r='A1'><v>1</v></c>" + notes
                                                + "<c r='B1'><v>2</v></c></row>" + notes));
        const XlsxReader reader(file);
        QCOMPARE(int(reader.failure()), int(XlsxReader::NoFailure));
        QCOMPARE(texts(reader, 1, 2), QStringList { "1|2" });
    }

    void sameAsAnXmlReader_data()
    {
        // Codec, mark and declared name describe one encoding and have to agree, since the codec
        // encodes the text and the other two tell the reader about it.
        QTest::addColumn<QByteArray>("codec");
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<QString>("declared");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<quint32>("seed");

        // With neither mark nor declaration XML takes a part for UTF-8.
        QTest::newRow("UTF-8 without a declaration")
            << QByteArray("UTF-8") << QByteArray() << QString() << QString() << 1u;
        QTest::newRow("UTF-8 with a mark, prefix x")
            << QByteArray("UTF-8") << QByteArray("\xEF\xBB\xBF") << "UTF-8"
            << "x:" << 2u;
        QTest::newRow("UTF-16LE, prefix main")
            << QByteArray("UTF-16LE") << QByteArray("\xFF\xFE") << "UTF-16"
            << "main:" << 3u;
        QTest::newRow("UTF-16BE") << QByteArray("UTF-16BE") << QByteArray("\xFE\xFF") << "utf-16"
                                  << QString() << 4u;
        // Has no mark, so the declaration alone tells the encoding.
        QTest::newRow("windows-1251, prefix s")
            << QByteArray("windows-1251") << QByteArray() << "windows-1251"
            << "s:" << 5u;
    }

    // Varied sheets of the same cells, read as an XML reader reads them.
    void sameAsAnXmlReader()
    {
        QFETCH(QByteArray, codec);
        QFETCH(QByteArray, mark);
        QFETCH(QString, declared);
        QFETCH(QString, prefix);
        QFETCH(quint32, seed);
        // One writer makes both parts, the strings first. The name of the encoding goes in before
        // either is written.
        Varied::Writer writer(seed, prefix);
        writer.encodingName = declared;
        const QByteArray strings = encoded(writer.sharedStrings(300), codec, mark);
        // The 300 is the number of strings written above, which keeps the cells' indexes within
        // them.
        const QByteArray sheet = encoded(writer.sheet(1200, 300), codec, mark);
        // Long enough to be read in several stretches.
        QVERIFY2(sheet.size() > 4 * 65536, qPrintable(QString::number(sheet.size())));
        // The reference is read from the encoded bytes and not from the writer's text, so decoding
        // is compared as well.
        const Varied::Cells expected
            = Varied::referenceCells(sheet, Varied::referenceStrings(strings));
        // Guards against a reference reading that found little and would make the comparison pass
        // with nothing compared. Of 1200 rows seven in eight have cells, five on average, and five
        // cells in six have a value: about 4400.
        QVERIFY(expected.size() > 3000);

        const XlsxReader reader(writeParts("varied.xlsx", plainWorkbook(), sheet, strings));
        QCOMPARE(int(reader.failure()), int(XlsxReader::NoFailure));
        // The loop below visits the expected cells alone; this count is what shows a cell the
        // reader gives too many.
        QCOMPARE(reader.cellCount(), expected.size());
        for (auto cell = expected.cbegin(); cell != expected.cend(); ++cell) {
            const QString read = reader.read(cell.key().first, cell.key().second).toString();
            // Stops at the first cell that differs. The two texts go in by one call of arg(), so
            // that a "%" sign and digit in the first would not be taken for a place to fill.
            if (read != cell.value())
                QFAIL(qPrintable(QStringLiteral("row %1, column %2: \"%3\", XML reads \"%4\"")
                                     .arg(cell.key().first)
                                     .arg(cell.key().second)
                                     .arg(read, cell.value())));
        }
    }
};

// Starts the tests without a graphical application, so they run without a display.
QTEST_GUILESS_MAIN(TestXlsxReader)
#include "tst_xlsxreader.moc"
