// LibreOffice's flat form of a workbook split into the sheets the spreadsheet print converts,
// and the memory that takes.

#include "flatsheets.h"
#include "peakmemory.h"
#include "reportfixtures.h"
#include "standins.h"
#include "testsupport.h"
#include "xlapplication.h"
#include "xmlreport.h"

#include <QtTest>

using namespace ReportFixtures;

namespace {

// LibreOffice's flat form of a workbook: its styles, the tables given, then what follows them.
QString flatDocument(const QString &tables)
{
    // The only row style, ro1, has an optimal height and no page break, so a fixed height or a
    // break seen later was added by the split. The empty named-expressions element stands for what
    // follows the tables. Passing "%1" as the tables gives the text back with the marker still in
    // place.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "
               "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
               "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
               "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
               "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
               "office:version=\"1.3\">"
               "<office:automatic-styles><style:style style:name=\"ro1\" "
               "style:family=\"table-row\"><style:table-row-properties "
               "style:row-height=\"0.45cm\" style:use-optimal-row-height=\"true\"/>"
               "</style:style></office:automatic-styles><office:master-styles>"
               "<style:master-page style:name=\"Default\"/></office:master-styles>"
               "<office:body><office:spreadsheet>%1<table:named-expressions/>"
               "</office:spreadsheet></office:body></office:document>\n")
        .arg(tables);
}

// The two-argument arg() fills both places in one pass, so a "%1" inside the rows is left alone;
// largeWorkbookTakesLittleMemory() relies on that.
QString flatTable(const QString &name, const QString &rows)
{
    return QStringLiteral("<table:table table:name=\"%1\" table:style-name=\"ta1\">"
                          "<table:table-column/>%2</table:table>")
        .arg(name, rows);
}

// A row of one cell holding the paragraph; attributes go into the row.
QString flatRow(const QString &paragraph,
                const QString &attributes = QStringLiteral("table:style-name=\"ro1\""))
{
    // The paragraph goes in as markup, unescaped, so a caller writes &amp; and line-break elements
    // itself. Attributes replace the default ones, so a caller that passes its own has to name the
    // row style too.
    return QStringLiteral("<table:table-row %1><table:table-cell office:value-type=\"string\">"
                          "<text:p>%2</text:p></table:table-cell></table:table-row>")
        .arg(attributes, paragraph);
}

// Namespace processing is off, so elements and attributes are found by their prefixed names, such
// as table:name. A file that can't be opened gives an empty document, in which the lookups below
// find nothing.
QDomDocument readFlat(const QString &path)
{
    QFile file(path);
    QDomDocument flat;
    if (file.open(QIODevice::ReadOnly))
        flat.setContent(&file, false);
    return flat;
}

// One value per element in document order. An element without the attribute still adds an empty
// string, so positions in the list match the elements.
QStringList attributesOf(const QDomDocument &flat, const QString &tag, const QString &attribute)
{
    QStringList values;
    const QDomNodeList elements = flat.elementsByTagName(tag);
    for (int i = 0; i < elements.size(); ++i)
        values << elements.item(i).toElement().attribute(attribute);
    return values;
}

// text() skips the line-break element: a paragraph "одна<text:line-break/>две" left unsplit would
// read as the single entry "однадве", so the comparison in the tests would fail.
QStringList paragraphs(const QDomDocument &flat)
{
    QStringList texts;
    const QDomNodeList elements = flat.elementsByTagName(QStringLiteral("text:p"));
    for (int i = 0; i < elements.size(); ++i)
        texts << elements.item(i).toElement().text();
    return texts;
}

// A row style and the run of rows it spans, as "style×count".
QStringList rowRuns(const QDomDocument &flat)
{
    // A row without a repeat count stands for one row, so both ways of writing a single row read
    // as "ro1×1".
    QStringList runs;
    const QDomNodeList rows = flat.elementsByTagName(QStringLiteral("table:table-row"));
    for (int i = 0; i < rows.size(); ++i) {
        const QDomElement row = rows.item(i).toElement();
        runs << QStringLiteral("%1×%2").arg(
            row.attribute(QStringLiteral("table:style-name")),
            row.attribute(QStringLiteral("table:number-rows-repeated"), QStringLiteral("1")));
    }
    return runs;
}

// The automatic row style of that name: its row properties.
QDomElement rowProperties(const QDomDocument &flat, const QString &name)
{
    // Gives a null element if the style is missing or has no row properties; its attributes then
    // read as empty, so a comparison with a real value fails.
    const QDomNodeList styles = flat.elementsByTagName(QStringLiteral("style:style"));
    for (int i = 0; i < styles.size(); ++i) {
        const QDomElement style = styles.item(i).toElement();
        if (style.attribute(QStringLiteral("style:name")) == name)
            return style.firstChildElement(QStringLiteral("style:table-row-properties"));
    }
    return QDomElement();
}

// The page layout of that name: its page properties.
QDomElement layoutProperties(const QDomDocument &flat, const QString &name)
{
    // flatDocument() writes no page layout, so a layout found here comes from the split.
    const QDomNodeList layouts = flat.elementsByTagName(QStringLiteral("style:page-layout"));
    for (int i = 0; i < layouts.size(); ++i) {
        const QDomElement layout = layouts.item(i).toElement();
        if (layout.attribute(QStringLiteral("style:name")) == name)
            return layout.firstChildElement(QStringLiteral("style:page-layout-properties"));
    }
    return QDomElement();
}

} // namespace

// Each test writes a flat document into m_dir, lets FlatSheets::split() cut it up and parses the
// resulting files again. A report passed to FlatSheets brings row heights, page breaks and page
// style; with a null report the rows keep the styles they came with.
class TestFlatSheets : public QObject
{
    Q_OBJECT
private slots:
    void eachSheetInAFileOfItsOwn();
    void namedSheetOnly();
    void reportRowsAndPages();
    void aSheetPrintsToItsFit_data();
    void aSheetPrintsToItsFit();
    void largeWorkbookTakesLittleMemory();

private:
    // Shared by all the tests and removed with its contents along with the test object. Each test
    // uses file names of its own; the data rows of the fit test write over the same ones.
    QTemporaryDir m_dir;
};

// Every sheet with the styles of all and what follows the sheets; each line of a cell's text a
// paragraph of its own.
void TestFlatSheets::eachSheetInAFileOfItsOwn()
{
    // The first sheet's cell holds a line break and an escaped ampersand, the two things that must
    // come through the rewriting: the first as a new paragraph, the second still valid XML.
    const QString flat = m_dir.filePath(QStringLiteral("split.fods"));
    QVERIFY(writeUtf8(
        flat,
        flatDocument(flatTable(QStringLiteral("Первый"),
                               flatRow(QStringLiteral("одна<text:line-break/>две &amp; три")))
                     + flatTable(QStringLiteral("Второй"), flatRow(QStringLiteral("второй"))))));
    // No report and no sheet name: every sheet is taken, with its rows as they are.
    FlatSheets sheets(nullptr, QString());

    QVERIFY(sheets.split(flat, m_dir.path(), QStringLiteral("Книга")));

    // The files are listed in sheet order and numbered from 1. A split that gives a single file
    // uses the base name without a number, as the tests below show.
    QCOMPARE(sheets.files,
             QStringList({ m_dir.filePath(QStringLiteral("Книга-1.fods")),
                           m_dir.filePath(QStringLiteral("Книга-2.fods")) }));
    const QDomDocument first = readFlat(sheets.files.at(0));
    const QDomDocument second = readFlat(sheets.files.at(1));
    QCOMPARE(attributesOf(first, QStringLiteral("table:table"), QStringLiteral("table:name")),
             QStringList { QStringLiteral("Первый") });
    QCOMPARE(attributesOf(second, QStringLiteral("table:table"), QStringLiteral("table:name")),
             QStringList { QStringLiteral("Второй") });
    QCOMPARE(paragraphs(first), QStringList({ "одна", "две & три" }));
    QCOMPARE(paragraphs(second), QStringList { QStringLiteral("второй") });
    // The styles before the tables and the elements after them have to be in both files, as each
    // is opened on its own.
    for (const QDomDocument &sheet : { first, second }) {
        QVERIFY(!rowProperties(sheet, QStringLiteral("ro1")).isNull());
        QCOMPARE(sheet.elementsByTagName(QStringLiteral("table:named-expressions")).size(), 1);
        QCOMPARE(rowRuns(sheet), QStringList { QStringLiteral("ro1×1") });
    }

    // For a window: every sheet in one file, in order, once.
    FlatSheets together(nullptr, QString());
    // Has to be set before split(), which decides on the files as it runs.
    together.oneFile = true;
    QVERIFY(together.split(flat, m_dir.path(), QStringLiteral("Окно")));
    QCOMPARE(together.files, QStringList { m_dir.filePath(QStringLiteral("Окно.fods")) });
    const QDomDocument both = readFlat(together.files.first());
    QCOMPARE(attributesOf(both, QStringLiteral("table:table"), QStringLiteral("table:name")),
             QStringList({ "Первый", "Второй" }));
    QCOMPARE(paragraphs(both), QStringList({ "одна", "две & три", "второй" }));
    // One copy of what follows the sheets, though two sheets were written.
    QCOMPARE(both.elementsByTagName(QStringLiteral("table:named-expressions")).size(), 1);
}

void TestFlatSheets::namedSheetOnly()
{
    const QString flat = m_dir.filePath(QStringLiteral("named.fods"));
    QVERIFY(writeUtf8(
        flat,
        flatDocument(flatTable(QStringLiteral("Первый"), flatRow(QStringLiteral("1")))
                     + flatTable(QStringLiteral("Второй"), flatRow(QStringLiteral("2"))))));
    // A sheet name limits the split to that sheet, and the file then carries no number although
    // the workbook has two sheets.
    FlatSheets second(nullptr, QStringLiteral("Второй"));
    QVERIFY(second.split(flat, m_dir.path(), QStringLiteral("Лист")));
    QCOMPARE(second.files, QStringList { m_dir.filePath(QStringLiteral("Лист.fods")) });
    QCOMPARE(paragraphs(readFlat(second.files.first())), QStringList { QStringLiteral("2") });

    // The two failures are kept apart: the workbook was read but has no such sheet, or the flat
    // file could not be read at all.
    FlatSheets missing(nullptr, QStringLiteral("Третий"));
    QVERIFY(!missing.split(flat, m_dir.path(), QStringLiteral("Нет")));
    QCOMPARE(missing.failure, FlatSheets::NoSheet);
    FlatSheets unreadable(nullptr, QString());
    QVERIFY(!unreadable.split(m_dir.filePath(QStringLiteral("нет.fods")), m_dir.path(),
                              QStringLiteral("Нет")));
    QCOMPARE(unreadable.failure, FlatSheets::Unreadable);
}

// A report's sheet: its page style, each of its rows as high as the painter draws it, its page
// breaks; a run of rows past the report's split only where a page starts.
void TestFlatSheets::reportRowsAndPages()
{
    // A break's Row counts the rows above it. Row 1 therefore starts a page at the second row, and
    // Row 4 at the fifth, which is past the report's three rows.
    const QString breaks = QStringLiteral(
        "<PageBreaks xmlns=\"urn:schemas-microsoft-com:office:excel\"><RowBreaks>"
        "<RowBreak><Row>1</Row></RowBreak><RowBreak><Row>4</Row></RowBreak></RowBreaks>"
        "</PageBreaks>");
    XmlReport report;
    QVERIFY(load(
        report,
        workbook(worksheet(QStringLiteral("Лист"),
                           row({ QStringLiteral("1") }, QStringLiteral("ss:Height=\"30\""))
                               + row({ QStringLiteral("2") })
                               + row({ QStringLiteral("3") }, QStringLiteral("ss:Height=\"45\"")),
                           QString(), breaks))));
    report.selectWorksheet(QStringLiteral("Лист"));
    // The expected heights are asked of the report itself, so the test follows the painter's
    // rounding and the height it gives the second row, which sets none.
    QList<int> pixels;
    for (QDomElement source = report.table.firstChildElement(QStringLiteral("Row"));
         !source.isNull(); source = source.nextSiblingElement(QStringLiteral("Row")))
        pixels << report.rowHeight(source, false);
    QCOMPARE(pixels.size(), 3);
    const QString flat = m_dir.filePath(QStringLiteral("report.fods"));
    // Seven rows against the report's three: one with text, then a single run of six. The split
    // has to take that run apart to give the second and third rows heights of their own.
    QVERIFY(writeUtf8(flat,
                      flatDocument(flatTable(
                          QStringLiteral("Лист"),
                          flatRow(QStringLiteral("1"))
                              + flatRow(QString(),
                                        QStringLiteral("table:style-name=\"ro1\" "
                                                       "table:number-rows-repeated=\"6\""))))));
    FlatSheets sheets(&report, QString());

    QVERIFY(sheets.split(flat, m_dir.path(), QStringLiteral("Отчёт")));

    QCOMPARE(sheets.files, QStringList { m_dir.filePath(QStringLiteral("Отчёт.fods")) });
    const QDomDocument printed = readFlat(sheets.files.first());
    // A style made for a report row is named after the original style and the height in pixels, so
    // 40 pixels would give "ro1-40px"; a row that starts a page has "-page" added.
    const auto height = [&](int row) { return QStringLiteral("ro1-%1px").arg(pixels.at(row)); };
    // Row by row: the first has its height, the second its height and a page break, the third its
    // height. The fourth is past the report and keeps ro1, the fifth starts a page, and the last
    // two stay together as one run. That makes 1 + 1 + 1 + 1 + 1 + 2 = 7 rows, none lost in the
    // splitting.
    QCOMPARE(rowRuns(printed),
             QStringList({ height(0) + "×1", height(1) + "-page×1", height(2) + "×1", "ro1×1",
                           "ro1-page×1", "ro1×2" }));
    for (int row = 0; row < pixels.size(); ++row) {
        const QDomElement properties = rowProperties(printed, height(row));
        // Pixels at 96 to the inch become points at 72 to the inch, hence 0.75: 40 pixels are
        // written as "30pt".
        QCOMPARE(properties.attribute(QStringLiteral("style:row-height")),
                 QString::number(pixels.at(row) * 0.75) + QStringLiteral("pt"));
        // With an optimal height LibreOffice may fit the row to its text again, and the pages
        // would no longer break where the report's do.
        QCOMPARE(properties.attribute(QStringLiteral("style:use-optimal-row-height")),
                 QStringLiteral("false"));
    }
    // A break needs a style of its own both for a row with the report's height and for one past
    // the report.
    for (const QString &style : { height(1) + "-page", QStringLiteral("ro1-page") })
        QCOMPARE(rowProperties(printed, style).attribute(QStringLiteral("fo:break-before")),
                 QStringLiteral("page"));
    // The sheet's own style ta1 gives way to one that leads to the report's page style.
    QCOMPARE(
        attributesOf(printed, QStringLiteral("table:table"), QStringLiteral("table:style-name")),
        QStringList { QStringLiteral("vtSheet1") });
    // The empty string is the document's Default master page, which names no layout and stays in
    // place; the added page comes after it.
    QCOMPARE(attributesOf(printed, QStringLiteral("style:master-page"),
                          QStringLiteral("style:page-layout-name")),
             QStringList({ "", "vtLayout1" }));
}

void TestFlatSheets::aSheetPrintsToItsFit_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("pagesWide");
    QTest::addColumn<QString>("pagesHigh");
    // Carries page options but no fit, so the second row tells a sheet without a fit from one
    // without any options at all.
    const QString setup = QStringLiteral("<PageSetup><Layout x:Orientation=\"Landscape\"/>"
                                         "</PageSetup>");
    // One page wide and 0 high: the sheet is narrowed to the page's width and runs down over as
    // many pages as it needs.
    QTest::newRow("no options") << QString() << "1"
                                << "0";
    QTest::newRow("no fit of its own") << setup << "1"
                                       << "0";
    // A fit that leaves out its width counts as one page wide; the 0 for the height is given
    // outright.
    QTest::newRow("fit to the page's width")
        << setup + "<FitToPage/><Print><FitHeight>0</FitHeight></Print>"
        << "1"
        << "0";
    QTest::newRow("two pages wide, three high")
        << setup + "<FitToPage/><Print><FitWidth>2</FitWidth><FitHeight>3</FitHeight></Print>"
        << "2"
        << "3";
}

// The prepared file keeps the report's fit to the page: one page wide for a sheet without a fit
// of its own, the sheet's own fit where it has one; its pages then come out as the report's.
void TestFlatSheets::aSheetPrintsToItsFit()
{
    QFETCH(QString, options);
    QFETCH(QString, pagesWide);
    QFETCH(QString, pagesHigh);
    // With no options the whole WorksheetOptions element is left out, not written empty.
    const QString after = options.isEmpty()
        ? QString()
        : QStringLiteral("<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">%1"
                         "</WorksheetOptions>")
              .arg(options);
    XmlReport report;
    QVERIFY(load(report,
                 workbook(worksheet(QStringLiteral("Лист"), row({ QStringLiteral("1") }), QString(),
                                    after))));
    const QString flat = m_dir.filePath(QStringLiteral("fit.fods"));
    QVERIFY(writeUtf8(
        flat, flatDocument(flatTable(QStringLiteral("Лист"), flatRow(QStringLiteral("1"))))));
    FlatSheets sheets(&report, QString());

    QVERIFY(sheets.split(flat, m_dir.path(), QStringLiteral("Подгонка")));

    // value(0) gives an empty path if the list is empty, so the document comes out empty and the
    // null check below fails instead of the test crashing.
    const QDomElement page
        = layoutProperties(readFlat(sheets.files.value(0)), QStringLiteral("vtLayout1"));
    QVERIFY(!page.isNull());
    // The fit is read from the page layout, since in the flat form the scaling belongs to the page
    // and not to the sheet.
    QCOMPARE(page.attribute(QStringLiteral("style:scale-to-X")), pagesWide);
    QCOMPARE(page.attribute(QStringLiteral("style:scale-to-Y")), pagesHigh);
}

// "XL Печать" of a large house's .xlsx copy: LibreOffice's flat form of it, here over 100 MB, is
// read and written a row at a time, never held whole.
void TestFlatSheets::largeWorkbookTakesLittleMemory()
{
    const QString flat = m_dir.filePath(QStringLiteral("large.fods"));
    {
        // The marker is put in place of the tables so that the document can be cut there and the
        // rows written straight to the file; the test itself never holds the large text.
        const QString document = flatDocument(QStringLiteral("%1"));
        const int tableAt = document.indexOf(QStringLiteral("%1"));
        QFile file(flat);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(document.left(tableAt).toUtf8());
        for (const QString &name : { QStringLiteral("Первый"), QStringLiteral("Второй") }) {
            // The same cut for a table: only its opening part is taken from here, so the closing
            // tag is written by hand after the rows.
            const QString table = flatTable(name, QStringLiteral("%1"));
            file.write(table.left(table.indexOf(QStringLiteral("%1"))).toUtf8());
            // 1000 rows repeated 250 times for two sheets make 500,000 rows of about 216 bytes in
            // UTF-8, some 108 million bytes. A row shorter than about 210 bytes would miss the 100
            // MB checked below.
            const QByteArray rows
                = flatRow(QStringLiteral("Собственник помещения №<text:line-break/>подпись"))
                      .toUtf8()
                      .repeated(1000);
            for (int i = 0; i < 250; ++i)
                file.write(rows);
            file.write("</table:table>");
        }
        // Skips the two characters of the marker and writes the rest of the document.
        file.write(document.mid(tableAt + 2).toUtf8());
    }
    // The block above has ended and closed the file, so the size counts everything written.
    const qint64 flatSize = QFileInfo(flat).size();
    QVERIFY(flatSize > 100 * 1024 * 1024);
    // LibreOffice gives that file for the copy; the printer takes the PDFs.
    ProgramStandIns programs(m_dir.filePath(QStringLiteral("bin")));
    programs.addLp();
    QFile soffice(QDir(programs.dir).filePath(QStringLiteral("soffice")));
    QVERIFY(soffice.open(QIODevice::WriteOnly));
    // The first loop remembers the previous argument to pick up the values of --outdir and
    // --convert-to, cutting the format at its first colon. The second handles each .xlsx or .fods
    // argument: for fods it copies the prepared file under the argument's base name, otherwise it
    // writes a tiny PDF. arg() replaces only %1; the shell's other per cent signs are not followed
    // by a digit and stay.
    soffice.write(QStringLiteral("#!/bin/sh\nout=; format=; prev=\n"
                                 "for a in \"$@\"; do case \"$prev\" in --outdir) out=$a ;; "
                                 "--convert-to) format=${a%%:*} ;; esac; prev=$a; done\n"
                                 "for a in \"$@\"; do case \"$a\" in *.xlsx|*.fods) "
                                 "base=$(basename \"$a\"); base=${base%.*}; "
                                 "if [ \"$format\" = fods ]; then cp '%1' \"$out/$base.fods\"; "
                                 "else printf PDF > \"$out/$base.pdf\"; fi ;; esac; done\n")
                      .arg(flat)
                      .toUtf8());
    // Closing writes out the buffered script before anything runs it.
    soffice.close();
    // A new file is not executable by default, and the script has to be started as a program.
    soffice.setPermissions(soffice.permissions() | QFileDevice::ExeOwner);
    const QString copy = m_dir.filePath(QStringLiteral("Бюллетени.xlsx"));
    QVERIFY(writeUtf8(copy, QStringLiteral("PK")));
    DialogWatcher watcher;
    // The peak counts from what is held now.
    PeakMemory peak;
    // Restarted right before the print, so memory used for building the file does not count. Where
    // the system can't restart the peak the figure would mean nothing, so the test is skipped.
    if (!peak.restart())
        QSKIP("the system keeps no peak of resident memory to restart");

    xlPrintReport(copy, false, 1, QString(), 0, 0);

    // Read at once after the print, before the dialogs are polled and the calls are looked up.
    const qint64 peakKb = peak.aboveHeldKb();
    watcher.poll();
    QVERIFY2(watcher.count() == 0, qPrintable(watcher.last().text));
    // Both sheets reach the printer in a single lp call.
    QCOMPARE(programs.calls(QStringLiteral("lp")).size(), 1);
    QCOMPARE(programs.calls(QStringLiteral("lp")).first().size(), 4);
    // The limit is a fifth of the file, about 21 million bytes here. Holding the document whole
    // would take at least its full size, so the check leaves room for buffers but not for that.
    QVERIFY2(peakKb * 1024 < flatSize / 5,
             qPrintable(QStringLiteral("%1 MB at the peak for a file of %2 MB")
                            .arg(peakKb / 1024)
                            .arg(flatSize / 1024 / 1024)));
}

QTEST_MAIN(TestFlatSheets)
#include "tst_flatsheets.moc"
