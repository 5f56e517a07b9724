/*
 * Feeds damaged RTF and DOCX input to readRtf and readDocx and checks what ends up in a
 * QTextDocument. Both tests are table driven: the _data function lists inputs with the paragraphs
 * expected from them, and the function it is named after reads one row and compares. DOCX rows
 * carry ready bytes, which docx writes to a file of its own because readDocx takes a path, and
 * they also say whether the reader should report success. Either test then passes the document to
 * lengthsAreBounded, so huge numbers must not survive as huge layout values.
 */
#include "docxreader.h"
#include "rtfreader.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <limits>

namespace {

// The largest indent or margin a page can take, in pixels.
constexpr double largestLength = 22 * 96;

// Walks the blocks and their text fragments and stops at the first value out of range. Lengths are
// compared by absolute value, since a hanging indent is a negative textIndent: with the limit at
// 22 * 96 = 2112, both 2113 and -2113 fail.
bool lengthsAreBounded(const QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        for (const double length : { format.leftMargin(), format.textIndent(), format.topMargin(),
                                     format.bottomMargin() }) {
            if (qAbs(length) > largestLength)
                return false;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().fontPointSize() > 1638)
                return false;
        }
    }
    return true;
}

QByteArray wordDocument(const QByteArray &body)
{
    return "<?xml version='1.0' encoding='UTF-8'?>\n"
           "<w:document xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main'>"
           "<w:body>"
        + body + "</w:body></w:document>";
}

} // namespace

// Files cut short, with huge numbers or of the wrong kind show an empty or partial document and
// never crash; these also run under valgrind.
class TestMalformedDocuments : public QObject
{
    Q_OBJECT

private slots:
    void rtf_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QStringList>("expected");
        const QByteArray intMax = QByteArray::number(std::numeric_limits<int>::max());
        QTest::newRow("empty") << QByteArray() << QStringList { "" };
        // \bin announces raw bytes, so this asks the reader to skip 2147483647 of them when only a
        // few follow. Adding that count to a current position would overflow an int.
        QTest::newRow("binary data of the largest size")
            << "{\\rtf1 a\\bin" + intMax + " b}" << QStringList { "a" };
        QTest::newRow("binary data past the end")
            << QByteArray("{\\rtf1 a\\bin10 bc}") << QStringList { "a" };
        // A negative count skips nothing, so b is ordinary text and joins a.
        QTest::newRow("negative binary size")
            << QByteArray("{\\rtf1 a\\bin-5 b}") << QStringList { "ab" };
        QTest::newRow("cut short in a group")
            << QByteArray("{\\rtf1 a{\\b bo") << QStringList { "abo" };
        QTest::newRow("cut short after a backslash")
            << QByteArray("{\\rtf1 ab\\") << QStringList { "ab" };
        QTest::newRow("cut short in a hex character")
            << QByteArray("{\\rtf1 ab\\'e") << QStringList { "ab" };
        QTest::newRow("cut short in a control word")
            << QByteArray("{\\rtf1 ab\\pa") << QStringList { "ab" };
        QTest::newRow("largest stand-in count")
            << "{\\rtf1\\uc" + intMax + "\\u1072 ab}" << QStringList { QStringLiteral("а") };
        QTest::newRow("parameter beyond 32 bits")
            << QByteArray("{\\rtf1\\li99999999999999\\fs99999999999 a\\par b}")
            << QStringList { "a", "b" };
        QTest::newRow("largest sizes") << "{\\rtf1\\li" + intMax + "\\fi-" + intMax + "\\sb"
                + intMax + "\\fs" + intMax
                + " a\\par}" << QStringList { "a" };
        QTest::newRow("closing groups first")
            << QByteArray("}}}{\\rtf1 a}}}b") << QStringList { "ab" };
        // A reader that called itself for each group would go 100000 calls deep here.
        QTest::newRow("deep nesting") << QByteArray(100000, '{') + "a" << QStringList { "a" };
        QTest::newRow("plain text") << QByteArray("no rtf") << QStringList { "no rtf" };
    }

    void rtf()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QStringList, expected);
        QTextDocument document;
        readRtf(rtf, &document);
        QCOMPARE(TestFiles::paragraphs(document), expected);
        QVERIFY(lengthsAreBounded(document));
    }

    void docx_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QStringList>("expected");
        QTemporaryDir dir;
        const QString zipPath = dir.filePath(QStringLiteral("z.docx"));
        // Packs the bytes as word/document.xml and hands back the archive's contents. The next
        // call overwrites the same file, and the directory goes away with this function, so the
        // rows hold bytes rather than paths.
        const auto zipOf = [&zipPath](const QByteArray &document) {
            TestFiles::writeZip(zipPath, { { "word/document.xml", document } });
            return TestFiles::read(zipPath);
        };
        const QByteArray whole = zipOf(wordDocument("<w:p><w:r><w:t>текст</w:t></w:r></w:p>"));

        QTest::newRow("empty file") << QByteArray() << false << QStringList { "" };
        QTest::newRow("not a zip")
            << QByteArray("PK\3\4 not really") << false << QStringList { "" };
        QTest::newRow("zip cut short")
            << whole.left(whole.size() / 2) << false << QStringList { "" };
        QTest::newRow("zip without a document") << [&] {
            TestFiles::writeZip(zipPath, { { "word/styles.xml", QByteArray("<x/>") } });
            return TestFiles::read(zipPath);
        }() << false << QStringList { "" };
        // The prolog and opening tags take 130 bytes and the paragraph 41, so 170 cuts off just
        // the final bracket of the paragraph's closing tag. The text read so far stays although
        // readDocx returns false.
        QTest::newRow("document cut short")
            << zipOf(wordDocument("<w:p><w:r><w:t>один</w:t></w:r></w:p>").left(170)) << false
            << QStringList { QStringLiteral("один") };
        QTest::newRow("document not XML") << zipOf("not xml at all") << false << QStringList { "" };
        // Outline levels count from 0 and heading levels from 1, so a plain + 1 on this value
        // would overflow; docx expects no heading at all.
        QTest::newRow("largest outline level")
            << zipOf(wordDocument("<w:p><w:pPr><w:outlineLvl w:val='2147483647'/></w:pPr>"
                                  "<w:r><w:t>a</w:t></w:r></w:p>"))
            << true << QStringList { "a" };
        // The negation of -2147483648 does not fit in 32 bits, which matters because a hanging
        // indent is the opposite of a first line indent.
        QTest::newRow("smallest hanging indent")
            << zipOf(wordDocument("<w:p><w:pPr><w:ind w:hanging='-2147483648' "
                                  "w:left='2147483647'/></w:pPr><w:r><w:t>a</w:t></w:r></w:p>"))
            << true << QStringList { "a" };
        QTest::newRow("numbers beyond 32 bits")
            << zipOf(wordDocument("<w:p><w:pPr><w:ind w:firstLine='-99999999999999'/>"
                                  "<w:spacing w:before='99999999999' w:after='-2147483648'/>"
                                  "</w:pPr><w:r><w:rPr><w:sz w:val='2147483647'/></w:rPr>"
                                  "<w:t>a</w:t></w:r></w:p>"))
            << true << QStringList { "a" };
    }

    void docx()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, read);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("malformed.docx"));
        QVERIFY(TestFiles::write(path, file));
        QTextDocument document;
        QCOMPARE(readDocx(path, &document), read);
        QCOMPARE(TestFiles::paragraphs(document), expected);
        QVERIFY(lengthsAreBounded(document));
        if (QTest::currentDataTag() == QLatin1String("largest outline level"))
            QCOMPARE(document.begin().blockFormat().headingLevel(), 0);
    }
};

QTEST_GUILESS_MAIN(TestMalformedDocuments)
#include "tst_malformeddocuments.moc"
