/*
 * Runs PrintReport on small generated workbooks and judges the results from outside: the PDF
 * through the poppler tools and zbarimg, the preview through its window or page images, and
 * failures through the message boxes. The helpers build a sheet with chosen page breaks and
 * options, and read page counts, first lines and text back from a PDF. Most tests write a report
 * into one shared temporary folder, make a PrintReport and call printFile; some load and lay out
 * or print by hand. Watchers for windows and boxes are created before the call they observe,
 * because a preview holds printFile until it is closed.
 */
#include "pagemetrics.h"
#include "pagepreview.h"
#include "printreport.h"
#include "reportdom.h"
#include "reportfixtures.h"
#include "testsupport.h"
#include "viewerrecorder.h"
#include "workprogress.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <qrencode.h>

namespace {

// What follows a sheet's table: its WorksheetOptions and its stored row breaks; a break "-"
// has no Row.
QString sheetTail(const QStringList &breaks, const QString &options)
{
    QString tail;
    if (!options.isEmpty())
        tail += QStringLiteral("<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">"
                               "%1</WorksheetOptions>\n")
                    .arg(options);
    // A sheet without breaks gets no PageBreaks element at all, rather than an empty one.
    if (breaks.isEmpty())
        return tail;
    tail += QStringLiteral(
        "<PageBreaks xmlns=\"urn:schemas-microsoft-com:office:excel\"><RowBreaks>");
    for (const QString &row : breaks)
        tail += row == QLatin1String("-")
            ? QStringLiteral("<RowBreak/>")
            : QStringLiteral("<RowBreak><Row>%1</Row></RowBreak>").arg(row);
    return tail + QStringLiteral("</RowBreaks></PageBreaks>\n");
}

// A sheet of numbered text rows: "<name> строка <n>".
QString numberedSheet(const QString &name, int rows, const QStringList &breaks,
                      const QString &options = QString())
{
    QString content;
    for (int row = 1; row <= rows; ++row)
        content += ReportFixtures::row({ QStringLiteral("%1 строка %2").arg(name).arg(row) });
    return ReportFixtures::worksheet(name, content, QString(), sheetTail(breaks, options));
}

// The number of rows on each page of the worksheet selected last.
QList<int> rowsPerPage(PrintReport &painter)
{
    // A page is held as the two rows just outside it: counting starts after rowBefore, or at the
    // table's first Row when that is null, and stops short of rowAfter. A null rowAfter equals no
    // live row, so the count then runs to the table's end. A page whose rowBefore is the last row
    // counts 0.
    QList<int> counts;
    for (const PrintPage &page : qAsConst(painter.pages)) {
        int count = 0;
        QDomElement row = page.rowBefore.isNull()
            ? painter.report.table.firstChildElement(QStringLiteral("Row"))
            : page.rowBefore.nextSiblingElement(QStringLiteral("Row"));
        for (; !row.isNull() && row != page.rowAfter;
             row = row.nextSiblingElement(QStringLiteral("Row")))
            ++count;
        counts << count;
    }
    return counts;
}

// What a tool wrote to its standard output; false when it failed.
bool runTool(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    // A program that cannot be started, runs longer than 30 seconds, crashes or returns a nonzero
    // code gives false and leaves the output argument untouched. The exit status is tested before
    // the exit code, since the code means something only after a normal exit.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}

QString toolOutput(const QString &program, const QStringList &arguments)
{
    // The outcome of runTool is dropped: a failed tool shows up as an empty string. Callers turn
    // that into a mismatch, such as -1 pages, no page heads or a missing word.
    QString output;
    runTool(program, arguments, &output);
    return output;
}

// The first line of text of each page of a PDF.
QStringList pageHeads(const QString &pdf)
{
    const QStringList pages = toolOutput(QStringLiteral("pdftotext"),
                                         { QStringLiteral("-layout"), pdf, QStringLiteral("-") })
                                  .split(QLatin1Char('\f'));
    // Two pages come out as "a\fb\f", which splits into three pieces, and the loop reads the first
    // two. Empty output splits into one piece and so gives an empty list.
    QStringList heads;
    // The text ends with a form feed after the last page.
    for (int i = 0; i + 1 < pages.size(); ++i)
        heads << pages.at(i).trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    return heads;
}

int pdfPageCount(const QString &pdf)
{
    // The -1 for output without a "Pages:" line cannot equal an expected count, so a missing or
    // unreadable PDF fails the comparison.
    const QString info = toolOutput(QStringLiteral("pdfinfo"), { pdf });
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

// The folder lives as long as the test object, so files written by one data row are still there
// for the next, and rows that reuse a name overwrite it. A test that checks that a file came into
// being has to allow for that. Documents handed to the viewer are collected in m_viewer and
// cleared before each test run.
class TestPrintReport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    ViewerRecorder m_viewer;

    QString writeReport(const QString &relative, const QString &worksheets)
    {
        // The return value is the full path, or an empty string when the write failed.
        const QString path = m_dir.filePath(relative);
        return TestFiles::write(path, ReportFixtures::workbook(worksheets).toUtf8()) ? path
                                                                                     : QString();
    }

    // Points the painter's own printer at a PDF file, as the PDF output does.
    QString toPdfPrinter(PrintReport &painter, const QString &name)
    {
        // Resolution and scale have to change together: the sheet is laid out in 96 dpi pixels,
        // and at 300 dpi one of them is 300 / 96 = 3.125 printer dots. It must be called before
        // print(), which is then given this same printer; printFile needs no such preparation.
        const QString pdf = m_dir.filePath(name);
        painter.printer->setOutputFormat(QPrinter::PdfFormat);
        painter.printer->setResolution(300);
        painter.printer->setOutputFileName(pdf);
        painter.scale = 300.0 / 96;
        return pdf;
    }

private slots:
    void initTestCase()
    {
        // Qt Test runs this ahead of the other test functions, and none of them sets the metrics
        // again. 4960 by 7016 dots at 600 dpi are 210 by 297 mm, an A4 sheet.
        QVERIFY(m_dir.isValid());
        PageMetrics metrics;
        metrics.resolution = 600;
        metrics.printableWidth = 4960;
        metrics.printableHeight = 7016;
        setPageMetrics(metrics);
    }

    // Called before each data row too, so a check that nothing was opened speaks of the current
    // row alone.
    void init() { m_viewer.opened.clear(); }

    void paginate_data()
    {
        // A break number is the row after which a page ends: with 40 rows, breaks at 10 and 25
        // give pages of 10, 15 and 15 rows.
        QTest::addColumn<QStringList>("breaks");
        QTest::addColumn<QList<int>>("rows");

        QTest::newRow("no breaks") << QStringList() << QList<int>({ 40 });
        QTest::newRow("10 and 25") << QStringList({ "10", "25" }) << QList<int>({ 10, 15, 15 });
        // A break after the last row still opens a page, an empty one, whereas the break at 50
        // further down, beyond the table, adds none.
        QTest::newRow("break on the last row") << QStringList({ "40" }) << QList<int>({ 40, 0 });
        // Breaks are taken in stored order. After 25 the break at 10 lies behind the current
        // position and is passed over, leaving 25 and 15.
        QTest::newRow("25 then 10") << QStringList({ "25", "10" }) << QList<int>({ 25, 15 });
        // A break without a Row stops the reading of breaks: 10 has been used, 30 is not reached,
        // and the second page takes the remaining 30 rows.
        QTest::newRow("unnumbered break ends the use")
            << QStringList({ "10", "-", "30" }) << QList<int>({ 10, 30 });
        QTest::newRow("first break unnumbered") << QStringList({ "-", "10" }) << QList<int>({ 40 });
        QTest::newRow("break past the table") << QStringList({ "50" }) << QList<int>({ 40 });
    }

    void paginate()
    {
        QFETCH(QStringList, breaks);
        QFETCH(QList<int>, rows);

        const QString path = writeReport(QStringLiteral("paginate.xml"),
                                         numberedSheet(QStringLiteral("Лист1"), 40, breaks));
        PrintReport painter(nullptr);
        QVERIFY(painter.report.load(path));
        painter.setupSheet(QString());
        QCOMPARE(rowsPerPage(painter), rows);
        // Page numbers start at 1 and have no gaps, also when the last page is empty.
        for (int i = 0; i < painter.pages.size(); ++i)
            QCOMPARE(painter.pages.at(i).pageNumber, i + 1);
        // The null ends are what rowsPerPage relies on: the first page begins with the table and
        // the last one runs to its end.
        QVERIFY(painter.pages.first().rowBefore.isNull());
        QVERIFY(painter.pages.last().rowAfter.isNull());
    }

    void pageRangesAndCopies_data()
    {
        QTest::addColumn<int>("pagesPerSheet"); // rows of 1 a page
        QTest::addColumn<int>("sheets");
        QTest::addColumn<int>("fromPage");
        QTest::addColumn<int>("toPage");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QStringList>("heads");

        // The range lies wholly outside a one-page sheet, yet its page is still expected in the
        // output.
        QTest::newRow("2 to 3 of a one-page sheet")
            << 1 << 1 << 2 << 3 << 1 << true << QString() << QStringList({ "A строка 1" });
        // A range of 0 to 0 restricts nothing: both sheets come out whole, one after the other.
        QTest::newRow("every page")
            << 2 << 2 << 0 << 0 << 1 << true << QString()
            << QStringList({ "A строка 1", "A строка 2", "B строка 1", "B строка 2" });
        // The range is counted within each worksheet, not across the document. Two sheets of four
        // pages give pages 2 and 3 of A and then 2 and 3 of B; counted across all eight pages,
        // only two pages of A would appear.
        QTest::newRow("2 to 3 of two sheets")
            << 4 << 2 << 2 << 3 << 1 << true << QString()
            << QStringList({ "A строка 2", "A строка 3", "B строка 2", "B строка 3" });
        QTest::newRow("only the second sheet")
            << 2 << 2 << 0 << 0 << 1 << true << "B" << QStringList({ "B строка 1", "B строка 2" });
        // Collated copies repeat the whole run, 1 2 1 2 1 2; the uncollated case below repeats
        // each page in place, 1 1 1 2 2 2. Both have six pages, so the page count alone cannot
        // tell them apart, but the heads can.
        QTest::newRow("3 copies collated")
            << 2 << 1 << 0 << 0 << 3 << true << QString()
            << QStringList({ "A строка 1", "A строка 2", "A строка 1", "A строка 2", "A строка 1",
                             "A строка 2" });
        QTest::newRow("3 copies not collated")
            << 2 << 1 << 0 << 0 << 3 << false << QString()
            << QStringList({ "A строка 1", "A строка 1", "A строка 1", "A строка 2", "A строка 2",
                             "A строка 2" });
    }

    void pageRangesAndCopies()
    {
        QFETCH(int, pagesPerSheet);
        QFETCH(int, sheets);
        QFETCH(int, fromPage);
        QFETCH(int, toPage);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(QString, sheet);
        QFETCH(QStringList, heads);

        // Breaks after rows 1 to n - 1 make n pages of one row, so the first line of a page
        // identifies it. Four pages per sheet need the breaks 1, 2 and 3.
        QStringList breaks;
        for (int row = 1; row < pagesPerSheet; ++row)
            breaks << QString::number(row);
        QString worksheets;
        // Sheets are named A, B and so on from the loop index, and the sheet column selects one by
        // that name.
        for (int i = 0; i < sheets; ++i)
            worksheets += numberedSheet(QString(QChar('A' + i)), pagesPerSheet, breaks);
        const QString path = writeReport(QStringLiteral("ranges.xml"), worksheets);

        PrintReport painter(nullptr);
        QVERIFY(painter.report.load(path));
        // The printer is turned to PDF first; range, copies and collation are then set on that
        // same printer, from which print() has to take them.
        const QString pdf = toPdfPrinter(painter, QStringLiteral("ranges.pdf"));
        painter.printer->setFromTo(fromPage, toPage);
        painter.printer->setCopyCount(copies);
        painter.printer->setCollateCopies(collate);
        painter.print(painter.printer, sheet);
        QCOMPARE(pdfPageCount(pdf), heads.size());
        QCOMPARE(pageHeads(pdf), heads);
    }

    // Sizes, styles and page settings far beyond a sheet's limits, or not numbers at all, are
    // held at bounds as they are read: the report saves, paints and is copied to .xlsx.
    void extremeAttributeValues_data()
    {
        QTest::addColumn<QString>("value");
        for (const char *value :
             { "1e30", "-1e30", "2147483647", "-2147483648", "99999999999", "nan", "inf", "-inf" })
            QTest::newRow(value) << QString::fromLatin1(value);
    }

    void extremeAttributeValues()
    {
        QFETCH(QString, value);
        // The helpers are called directly with the parsed value before any report is built.
        // truncatedPixels gets it once in each argument, so neither of the two may let the result
        // past the bound.
        const double number = value.toDouble();
        QVERIFY(qAbs(reportdom::truncatedPixels(number, 0.75)) <= 100000);
        QVERIFY(qAbs(reportdom::truncatedPixels(1, number)) <= 100000);
        QVERIFY(qAbs(reportdom::boundedPixels(number)) <= 1000000000);

        // One arg() call replaces every %1 in the string, so rotation, indent, border weight and
        // font size take the same extreme value together. The options and the sheet's default
        // sizes below are filled in the same way.
        const QString styles
            = QStringLiteral(
                  "<Style ss:ID=\"x\"><Alignment ss:Rotate=\"%1\" ss:Indent=\"%1\" "
                  "ss:WrapText=\"1\"/>"
                  "<Borders><Border ss:Position=\"Left\" ss:LineStyle=\"Continuous\" "
                  "ss:Weight=\"%1\"/></Borders><Font ss:FontName=\"Arial\" ss:Size=\"%1\"/>"
                  "</Style>\n")
                  .arg(value);
        const QString options
            = QStringLiteral(
                  "<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\"><PageSetup>"
                  "<Footer x:Margin=\"%1\" x:Data=\"&amp;P\"/>"
                  "<PageMargins x:Bottom=\"%1\" x:Left=\"%1\" x:Right=\"%1\" x:Top=\"%1\"/>"
                  "</PageSetup><FitToPage/><Print><FitWidth>%1</FitWidth><FitHeight>%1</FitHeight>"
                  "<Scale>%1</Scale><PaperSizeIndex>%1</PaperSizeIndex></Print></WorksheetOptions>")
                  .arg(value);
        // The extreme width and height stand beside a column of width 20 and a row without
        // attributes, so ordinary sizes are laid out in the same table as the bounded ones.
        const QString content
            = QStringLiteral("<Column ss:Width=\"%1\"/><Column ss:Width=\"20\"/>").arg(value)
            + ReportFixtures::row({ QStringLiteral("текст"), QStringLiteral("ещё") },
                                  QStringLiteral("ss:Height=\"%1\" ss:StyleID=\"x\"").arg(value))
            + ReportFixtures::row({ QStringLiteral("строка") });
        const QString path = m_dir.filePath(QStringLiteral("extreme.xml"));
        QVERIFY(TestFiles::write(
            path,
            ReportFixtures::workbook(
                ReportFixtures::worksheet(
                    QStringLiteral("S"), content,
                    QStringLiteral("ss:DefaultColumnWidth=\"%1\" ss:DefaultRowHeight=\"%1\"")
                        .arg(value),
                    options),
                styles)
                .toUtf8()));

        // One loaded report goes through saving, copying to .xlsx and painting in turn, so a value
        // that got past the bounds on reading would meet three different consumers.
        PrintReport painter(nullptr);
        QVERIFY(painter.report.load(path));
        QVERIFY(painter.report.save(m_dir.filePath(QStringLiteral("extreme-saved.xml"))));
        painter.report.saveAsXlsx(m_dir.filePath(QStringLiteral("extreme.xlsx")));
        const QString pdf = toPdfPrinter(painter, QStringLiteral("extreme.pdf"));
        painter.print(painter.printer);
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    // A left and a right footer stand at the sheet's margins from the paper's edges, not from
    // the corner of the printer's printable area, which lies inside the paper.
    void footersAtTheMargins()
    {
        // Margins are stored in inches, hence the division: 2 cm becomes about 0.787 and 3 cm
        // about 1.181. The footer words contain no space, so that pdftotext reports each as a
        // single word with one box.
        const QString options
            = QStringLiteral(
                  "<PageSetup><Footer x:Margin=\"0.3\" "
                  "x:Data=\"&amp;LСлеваПодвал&amp;RСправаПодвал\"/>"
                  "<PageMargins x:Bottom=\"0.8\" x:Left=\"%1\" x:Right=\"%2\" x:Top=\"0.4\"/>"
                  "</PageSetup>")
                  .arg(2 / 2.54)
                  .arg(3 / 2.54);
        const QString path
            = writeReport(QStringLiteral("footers.xml"),
                          numberedSheet(QStringLiteral("Подвалы"), 2, QStringList(), options));
        PrintReport painter(nullptr);
        // The arguments are, in order, the file, whether to preview, the copies, the sheet, the
        // first and last page, whether to write a PDF, and whether to keep that PDF from being
        // opened.
        painter.printFile(path, false, 1, QString(), 0, 0, true, true);
        const QString pdf = PrintReport::siblingFileName(path, QStringLiteral("pdf"));
        // The PDF's printable area begins inside the paper, as a printer's does.
        QVERIFY(painter.printer->pageLayout().paintRectPoints().left() > 5);
        // With -bbox the tool writes each word with its box, in points, instead of plain text.
        const QString words = toolOutput(QStringLiteral("pdftotext"),
                                         { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
        // A word's left and right edge, in points from the paper's left.
        const auto edges = [&words](const QString &word) {
            // A word that is not found leaves both captures empty, which convert to 0. Neither
            // expected position is near 0, so a missing footer fails the checks below.
            const QRegularExpressionMatch found
                = QRegularExpression(QStringLiteral("<word xMin=\"([^\"]*)\" yMin=\"[^\"]*\" "
                                                    "xMax=\"([^\"]*)\" yMax=\"[^\"]*\">%1<")
                                         .arg(word))
                      .match(words);
            return qMakePair(found.captured(1).toDouble(), found.captured(2).toDouble());
        };
        // The width is that of the whole paper, since the right footer is measured from the
        // paper's edge. On A4 that is 595 points, and 3 cm are about 85, so the right word should
        // end near 510; the left one should start near 57.
        const qreal paperWidth = painter.printer->pageLayout().fullRectPoints().width();
        const qreal pointsPerCm = 72 / 2.54;
        // The glyphs' own side bearings stand a little inside the text's box.
        const qreal left = edges(QStringLiteral("СлеваПодвал")).first;
        QVERIFY2(qAbs(left - 2 * pointsPerCm) < 2, qPrintable(QString::number(left)));
        const qreal right = edges(QStringLiteral("СправаПодвал")).second;
        QVERIFY2(qAbs(right - (paperWidth - 3 * pointsPerCm)) < 2,
                 qPrintable(QString::number(right)));
    }

    void pdfBesideTheReport_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<bool>("keepClosed");

        QTest::newRow("printed to PDF") << false << false;
        QTest::newRow("preview with PDF") << true << false;
        QTest::newRow("PDF kept closed") << false << true;
    }

    void pdfBesideTheReport()
    {
        QFETCH(bool, preview);
        QFETCH(bool, keepClosed);

        // Three rows with a break after row 2 make two pages and the second sheet adds one, which
        // gives the three pages expected below.
        const QString path
            = writeReport(QStringLiteral("xml-reports/report.xml"),
                          numberedSheet(QStringLiteral("Первый"), 3, { "2" })
                              + numberedSheet(QStringLiteral("Второй"), 2, QStringList()));
        const QString pdf = m_dir.filePath(QStringLiteral("xml-reports/report.pdf"));
        // An earlier data row leaves a PDF of this name, which would satisfy the existence check
        // even if nothing had been written now.
        QFile::remove(pdf);

        // Should a preview open after all, the handler closes it; otherwise the call would wait
        // for a user. It has to exist before printFile starts.
        const WhenShown<PagePreview> previewShown([](PagePreview *dialog) { dialog->close(); });
        PrintReport painter(nullptr);
        // Copies and page range do not reach the PDF: it holds every page once.
        painter.printFile(path, preview, 2, QString(), 2, 2, true, keepClosed);
        // Asking for a PDF takes precedence over the preview flag: even the row with both set
        // shows no preview window.
        QVERIFY(!previewShown.done());
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(pdfPageCount(pdf), 3);
        const QString text = toolOutput(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
        QStringList order;
        // Only the table's lines are kept. Comparing the complete list proves the order of sheets
        // and rows as well as the absence of second copies.
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            if (line.contains(QStringLiteral("строка")))
                order << line.trimmed();
        }
        QCOMPARE(order,
                 QStringList({ "Первый строка 1", "Первый строка 2", "Первый строка 3",
                               "Второй строка 1", "Второй строка 2" }));
        // PDF output uses 12.5 dots for a 96 dpi pixel, that is 1200 dpi, against 6.25 at 600 dpi
        // for a paper printer.
        QCOMPARE(painter.scale, 12.5);
        // The comparison takes the whole list, so the PDF must be opened exactly once and under
        // its absolute path.
        if (keepClosed)
            QVERIFY(m_viewer.opened.isEmpty());
        else
            QCOMPARE(m_viewer.opened,
                     QList<QUrl>({ QUrl::fromLocalFile(QFileInfo(pdf).absoluteFilePath()) }));
    }

    void printingTakesCopiesAndRange_data()
    {
        QTest::addColumn<int>("fromPage");
        QTest::addColumn<int>("toPage");
        // True means that the job got as far as setting up the printer, not that paper came out:
        // printFile returns false in both rows.
        QTest::addColumn<bool>("printed");
        QTest::addColumn<QString>("reason");

        QTest::newRow("2 to 4") << 2 << 4 << true << "в системе нет ни одного принтера";
        QTest::newRow("3 to 2") << 3 << 2 << false << "начальная страница 3 больше конечной 2";
    }

    void printingTakesCopiesAndRange()
    {
        QFETCH(int, fromPage);
        QFETCH(int, toPage);
        QFETCH(bool, printed);
        QFETCH(QString, reason);

        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a printer is installed: a test does not print on it");
        // Breaks after rows 1 and 2 of four rows make three pages, the number checked below. The
        // range 2 to 4 thus reaches past the last page and is still passed on to the printer
        // unchanged.
        const QString path = writeReport(QStringLiteral("printed.xml"),
                                         numberedSheet(QStringLiteral("Лист1"), 4, { "1", "2" }));
        PrintReport painter(nullptr);
        DialogWatcher boxes;
        // Without a printer the job cannot begin, and a range that ends before it starts
        // prints nothing: one message says why, and nothing passes for printed.
        QVERIFY(!painter.printFile(path, false, 3, QString(), fromPage, toPage, false, false));
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList { "Печать" });
        QCOMPARE(boxes.last().text, QStringLiteral("Не удалось напечатать: %1.").arg(reason));
        // 600 / 96 = 6.25 once the printer is set up. For the reversed range the scale of 1.0 and
        // the single copy are still in place, which shows that the range is refused before the
        // printer is touched.
        QCOMPARE(painter.scale, printed ? 6.25 : 1.0);
        QCOMPARE(painter.printer->copyCount(), printed ? 3 : 1);
        if (printed) {
            QCOMPARE(painter.printer->resolution(), 600);
            QCOMPARE(painter.printer->fromPage(), fromPage);
            QCOMPARE(painter.printer->toPage(), toPage);
            QCOMPARE(painter.pages.size(), 3);
        }
        // With no output file name set, no print file can have been written in place of a paper
        // job.
        QVERIFY(painter.printer->outputFileName().isEmpty());
        QVERIFY(m_viewer.opened.isEmpty());
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("printed.pdf"))));
    }

    void unreadableFileOutputsNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("broken") << QByteArray("<Workbook><Worksheet>")
                                << QStringLiteral("не удалось прочитать как отчёт");
        QStringList cells;
        for (int i = 0; i < 200; ++i)
            cells << QString::number(i);
        // A small file can describe a huge sheet: 200 columns down to row 1048576, the last row of
        // a spreadsheet, come to about 210 million cells. The refusal has to come from working out
        // that size, not from running out of memory.
        QTest::newRow("a wide row copied to the grid's end")
            << ReportFixtures::workbook(
                   ReportFixtures::worksheet(
                       QStringLiteral("S"),
                       ReportFixtures::row(cells, QStringLiteral("ss:Span=\"1\""))
                           + ReportFixtures::row({ "a" }, QStringLiteral("ss:Index=\"1048576\""))))
                   .toUtf8()
            << QStringLiteral("не прочитан: его строки или столбцы выходят за пределы листа "
                              "электронной таблицы или развернулись бы в лист, который не "
                              "поместится в памяти; замените файл исправным");
    }

    // Said in words naming the file; no PDF, nothing shown.
    void unreadableFileOutputsNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString path = m_dir.filePath(QStringLiteral("broken.xml"));
        QVERIFY(TestFiles::write(path, content));
        PrintReport painter(nullptr);
        DialogWatcher boxes;
        {
            // The ceiling covers just the printFile call. It ends with this block, before the
            // boxes are polled and the strings compared.
            const MemoryCeiling ceiling(1024);
            QVERIFY(!painter.printFile(path, false, 1, QString(), 1, 1, true, false));
        }
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList { "Ошибка открытия файла" });
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Файл отчёта %1 %2")
                     .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), reason));
        // Both data rows share the name broken.xml and neither may produce a PDF, so one left by
        // either row would fail here.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("broken.pdf"))));
        QVERIFY(m_viewer.opened.isEmpty());
    }

    void siblingFileName()
    {
        // The folder name contains a dot too: only the suffix of the last path component may be
        // replaced, or the path would be cut at xml.d.
        QCOMPARE(PrintReport::siblingFileName(QStringLiteral("/a/xml.d/report.xml"),
                                              QStringLiteral("pdf")),
                 QStringLiteral("/a/xml.d/report.pdf"));
        QCOMPARE(PrintReport::siblingFileName(QStringLiteral("Reports/report1.xml"),
                                              QStringLiteral("xlsx")),
                 QStringLiteral("Reports/report1.xlsx"));
        // A name without a suffix has nothing to replace, so the new one is appended.
        QCOMPARE(
            PrintReport::siblingFileName(QStringLiteral("Reports/report"), QStringLiteral("pdf")),
            QStringLiteral("Reports/report.pdf"));
    }

    void paperSize_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("paper");
        QTest::addColumn<QString>("pdfSize");

        // pdfinfo gives sizes in points, 72 to the inch: the envelope's 110 by 220 mm are 312 by
        // 624, and A4's 210 by 297 mm are 595 by 842. Without a paper code A4 is expected.
        QTest::newRow("DL envelope") << "<Print><PaperSizeIndex>27</PaperSizeIndex></Print>"
                                     << int(QPageSize::EnvelopeDL) << "312 x 624 pts";
        QTest::newRow("A4 by code") << "<Print><PaperSizeIndex>9</PaperSizeIndex></Print>"
                                    << int(QPageSize::A4) << "595 x 842 pts";
        QTest::newRow("no paper code") << QString() << int(QPageSize::A4) << "595 x 842 pts";
    }

    void paperSize()
    {
        QFETCH(QString, options);
        QFETCH(int, paper);
        QFETCH(QString, pdfSize);

        const QString path
            = writeReport(QStringLiteral("paper.xml"),
                          numberedSheet(QStringLiteral("Лист1"), 1, QStringList(), options));
        PrintReport painter(nullptr);
        painter.printFile(path, false, 1, QString(), 1, 1, true, true);
        // The paper is checked twice, on the printer as it stands after the job and in the PDF it
        // wrote.
        QCOMPARE(int(painter.printer->pageLayout().pageSize().id()), paper);
        const QString info = toolOutput(QStringLiteral("pdfinfo"),
                                        { m_dir.filePath(QStringLiteral("paper.pdf")) });
        QVERIFY2(info.contains(pdfSize), qPrintable(info));
    }

    void orientationPerWorksheet()
    {
        const QString landscape
            = QStringLiteral("<PageSetup><Layout x:Orientation=\"Landscape\"/></PageSetup>");
        const QString path
            = writeReport(QStringLiteral("orientation.xml"),
                          numberedSheet(QStringLiteral("Альбомный"), 1, QStringList(), landscape)
                              + numberedSheet(QStringLiteral("Книжный"), 1, QStringList()));
        PrintReport painter(nullptr);
        painter.printFile(path, false, 1, QString(), 1, 1, true, true);
        // Given a page range, pdfinfo lists a size for each page rather than one for the document,
        // which is what tells the two sheets apart.
        const QString info = toolOutput(QStringLiteral("pdfinfo"),
                                        { QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("2"),
                                          m_dir.filePath(QStringLiteral("orientation.pdf")) });
        QVERIFY2(info.contains(QStringLiteral("Page    1 size:  842 x 595 pts")), qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("Page    2 size:  595 x 842 pts")), qPrintable(info));

        // The preview keeps each page's own paper too, not the last sheet's.
        QList<QSize> previewSizes;
        // The sizes are copied while the window is open, because the dialog pointer is not to be
        // used once printFile has returned.
        const WhenShown<PagePreview> previewShown([&](PagePreview *dialog) {
            previewSizes = dialog->pageSizes();
            dialog->close();
        });
        painter.printFile(path, true, 1, QString(), 1, 1, false, false);
        QVERIFY(previewShown.done());
        // A4 at 96 dpi, give or take Qt's rounding of the paper's edges to pixels.
        const QList<QSize> expected = { QSize(1123, 794), QSize(794, 1123) };
        QCOMPARE(previewSizes.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QVERIFY2(qAbs(previewSizes.at(i).width() - expected.at(i).width()) <= 1
                         && qAbs(previewSizes.at(i).height() - expected.at(i).height()) <= 1,
                     qPrintable(QString::number(i)));
        }
    }

    void qrCodeAndPictureInThePdf()
    {
        // Two by two: red, green over blue, black.
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.setPixel(0, 0, qRgb(255, 0, 0));
        picture.setPixel(1, 0, qRgb(0, 255, 0));
        picture.setPixel(0, 1, qRgb(0, 0, 255));
        picture.setPixel(1, 1, qRgb(0, 0, 0));
        // The picture goes to the working directory, not to the temporary folder, and the cell
        // refers to it by its bare name.
        QVERIFY(picture.save(QStringLiteral("pic.png")));

        // A square QR code over columns 1-2 and rows 2-5, the picture in column 4; the empty
        // column between them is the symbol's quiet zone.
        const QString height = QStringLiteral("ss:Height=\"24\"");
        const QString symbol = ReportFixtures::cell(QStringLiteral("#QR#Дом 12, кв. 5, abc"),
                                                    QStringLiteral("ss:MergeAcross=\"1\" "
                                                                   "ss:MergeDown=\"3\""));
        const QString pictureCell = ReportFixtures::cell(QStringLiteral("#Image#pic.png"),
                                                         QStringLiteral("ss:Index=\"4\" "
                                                                        "ss:MergeDown=\"3\""));
        // The heading row and the row holding the two cells are followed by three empty rows, over
        // which MergeDown="3" stretches both. The three-argument arg() fills its places in one
        // pass, so a percent sign inside a cell's text would not be taken for a place to fill.
        const QString rows = ReportFixtures::row({ QStringLiteral("Бюллетень") }, height)
            + QStringLiteral("<Row %1>%2%3</Row>").arg(height, symbol, pictureCell)
            + QStringLiteral("<Row %1/>").arg(height).repeated(3);
        const QString path = writeReport(QStringLiteral("qr.xml"),
                                         ReportFixtures::worksheet(QStringLiteral("Лист1"), rows));
        PrintReport painter(nullptr);
        painter.printFile(path, false, 1, QString(), 1, 1, true, true);
        const QString pdf = m_dir.filePath(QStringLiteral("qr.pdf"));
        QVERIFY(QFile::exists(pdf));

        // At 96 dpi one image pixel is one screen pixel of the sheet.
        const QString png = m_dir.filePath(QStringLiteral("qr"));
        // With -singlefile the tool adds no page number to the name, so the image is found at
        // qr.png.
        QVERIFY(runTool(QStringLiteral("pdftoppm"),
                        { QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                          QStringLiteral("-singlefile"), pdf, png }));
        const QImage page(png + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        // These are the centres of the picture's quarters. Rows of 24 points are 32 pixels high,
        // so rows 2 to 5 reach from y 32 to 160. The square symbol's two columns are then 128 wide
        // together, 64 each, and column 4 spans x 192 to 256.
        const QList<QRgb> quarters = { page.pixel(208, 64), page.pixel(240, 64),
                                       page.pixel(208, 128), page.pixel(240, 128) };
        QCOMPARE(quarters,
                 QList<QRgb>({ qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 0) }));

        // The symbol's bytes as they are: zbar would guess a Japanese code page for them.
        const QString decoded
            = toolOutput(QStringLiteral("zbarimg"),
                         { QStringLiteral("-q"), QStringLiteral("--raw"),
                           QStringLiteral("-Sbinary"), png + QStringLiteral(".png") });
        // Latin letters are encoded in capitals, Cyrillic ones as they are.
        QCOMPARE(decoded.trimmed(), QStringLiteral("Дом 12, кв. 5, ABC"));
    }

    // The sheet lies where its margins say on the paper, in the PDF and in the preview alike:
    // a black cell in the first column and row starts at the left and top margins.
    void inkStartsAtTheMargins_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<double>("leftCm");
        QTest::addColumn<double>("topCm");
        QTest::newRow("portrait, binding margin") << "Portrait" << 2.0 << 1.0;
        QTest::newRow("landscape, wide top") << "Landscape" << 1.5 << 3.0;
    }

    void inkStartsAtTheMargins()
    {
        QFETCH(QString, layout);
        QFETCH(double, leftCm);
        QFETCH(double, topCm);

        const QString options
            = QStringLiteral("<PageSetup><Layout x:Orientation=\"%1\"/><PageMargins "
                             "x:Bottom=\"0.4\" x:Left=\"%2\" x:Right=\"0.4\" x:Top=\"%3\"/>"
                             "</PageSetup>")
                  .arg(layout)
                  .arg(leftCm / 2.54)
                  .arg(topCm / 2.54);
        const QString black = QStringLiteral(
            "<Style ss:ID=\"black\"><Interior ss:Color=\"#000000\" ss:Pattern=\"Solid\"/></Style>");
        // The row helper is given no cell style here, so the style is put in by replacing the
        // start of the cell's tag in its output.
        const QString rows
            = ReportFixtures::row({ QString() }, QStringLiteral("ss:Height=\"30\""))
                  .replace(QStringLiteral("<Cell"), QStringLiteral("<Cell ss:StyleID=\"black\""));
        const QString path = m_dir.filePath(QStringLiteral("margins-%1.xml").arg(layout));
        QVERIFY(TestFiles::write(
            path,
            ReportFixtures::workbook(ReportFixtures::worksheet(QStringLiteral("Лист1"), rows,
                                                               QString(), sheetTail({}, options)),
                                     black)
                .toUtf8()));
        // About 37.8 pixels to the centimetre: for the portrait row the ink should begin near x =
        // 75.6 and y = 37.8.
        const double pixelsPerCm = 96 / 2.54;
        // The first dark pixel from the left of the first dark row, in 96 dpi pixels.
        const auto inkCorner = [](const QImage &page) {
            for (int y = 0; y < page.height(); ++y) {
                for (int x = 0; x < page.width(); ++x) {
                    if (qGray(page.pixel(x, y)) < 128)
                        return QPoint(x, y);
                }
            }
            // A page without ink gives a point that lies more than two pixels from any margin
            // tested, so it fails rather than passing by chance.
            return QPoint(-1, -1);
        };
        const auto near = [&](const QPoint &ink) {
            return qAbs(ink.x() - leftCm * pixelsPerCm) <= 2
                && qAbs(ink.y() - topCm * pixelsPerCm) <= 2;
        };

        PrintReport painter(nullptr);
        QVERIFY(painter.printFile(path, false, 1, QString(), 0, 0, true, true));
        const QString png = m_dir.filePath(QStringLiteral("margins-%1").arg(layout));
        QVERIFY(runTool(QStringLiteral("pdftoppm"),
                        { QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                          QStringLiteral("-singlefile"),
                          PrintReport::siblingFileName(path, QStringLiteral("pdf")), png }));
        const QImage page(png + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        // A page turned the wrong way is caught here, before its ink position is looked at.
        QCOMPARE(page.width() > page.height(), layout == QLatin1String("Landscape"));
        const QPoint pdfInk = inkCorner(page);
        QVERIFY2(near(pdfInk),
                 qPrintable(QStringLiteral("PDF ink at %1, %2").arg(pdfInk.x()).arg(pdfInk.y())));

        // The preview is examined without a window: load the report, lay out its pages, then paint
        // one as an image. The ink is measured from the image's corner, so the image has to show
        // the whole paper with its margins.
        PrintReport preview(nullptr);
        QVERIFY(preview.report.load(path));
        const QList<PrintReport::PreviewPage> pages = preview.previewLayout();
        QCOMPARE(pages.size(), 1);
        const QPoint previewInk = inkCorner(preview.previewImage(pages.first()));
        QVERIFY2(
            near(previewInk),
            qPrintable(
                QStringLiteral("preview ink at %1, %2").arg(previewInk.x()).arg(previewInk.y())));
    }

    void previewWindow()
    {
        const QString path = writeReport(QStringLiteral("preview.xml"),
                                         numberedSheet(QStringLiteral("Лист1"), 3, { "1" }));
        QString title;
        bool maximised = false;
        // Title and state are read as soon as the window is shown, and closing is put off by 200
        // ms, so the window runs its own event loop for a while before printFile returns.
        const WhenShown<PagePreview> previewShown([&](PagePreview *dialog) {
            title = dialog->windowTitle();
            maximised = dialog->windowState() & Qt::WindowMaximized;
            QTimer::singleShot(200, dialog, &QWidget::close);
        });
        PrintReport painter(nullptr);
        // Sheet, copies and range do not narrow the preview.
        painter.printFile(path, true, 3, QStringLiteral("Другой"), 5, 6, false, false);
        QVERIFY(previewShown.done());
        QCOMPARE(title, path);
        QVERIFY(maximised);
        // A preview is laid out in plain 96 dpi pixels, hence 1.0 instead of a printer's scale.
        QCOMPARE(painter.scale, 1.0);
        QCOMPARE(painter.pages.size(), 2);
        QVERIFY(topLevelWindows<PagePreview>().isEmpty());
        QVERIFY(m_viewer.opened.isEmpty());
    }

    // Reading a large report back, for its preview too, shows the window naming the work: the
    // parse itself keeps the windows painted, and the window comes before the preview.
    void readingBackShowsItsWork()
    {
        const QString path = writeReport(QStringLiteral("large.xml"),
                                         numberedSheet(QStringLiteral("Лист1"), 40000, {}));
        // With no delay the progress window appears whatever the speed of the machine. The guard
        // restores 2000 even when a failed check leaves the function early, so later tests are not
        // affected.
        WorkProgress::setWindowDelay(0);
        const auto restoreDelay = qScopeGuard([] { WorkProgress::setWindowDelay(2000); });
        QString shownDuringLoad;
        {
            // The watcher is declared before the work starts, so it is there when the window
            // appears. The block ends both before the second half, which watches for a progress
            // window of its own.
            const WhenShown<QProgressDialog> progressShown(
                [&](QProgressDialog *window) { shownDuringLoad = window->labelText(); });
            const WorkProgress reading(QStringLiteral("Чтение документа"));
            XmlReport report;
            QVERIFY(report.load(path));
        }
        QCOMPARE(shownDuringLoad, QStringLiteral("Чтение документа"));

        QString shown;
        bool previewFirst = false;
        // At the moment the progress window appears the handler looks for an open preview; finding
        // one would mean that the pages were prepared too late to be covered by the message.
        const WhenShown<QProgressDialog> progressShown([&](QProgressDialog *window) {
            shown = window->labelText();
            previewFirst = !topLevelWindows<PagePreview>().isEmpty();
        });
        const WhenShown<PagePreview> previewShown(
            [](PagePreview *dialog) { QTimer::singleShot(0, dialog, &QWidget::close); });
        PrintReport painter(nullptr);
        painter.printFile(path, true, 1, QString(), 1, 1, false, false);
        QVERIFY(previewShown.done());
        QCOMPARE(shown, QStringLiteral("Подготовка страниц документа large.xml…"));
        QVERIFY(!previewFirst);
    }

    // The preview's own "Печать" without a printer: one message, and the preview stays.
    void printingFromThePreviewWithoutAPrinter()
    {
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a printer is installed: a test does not print on it");
        const QString path = writeReport(QStringLiteral("previewprint.xml"),
                                         numberedSheet(QStringLiteral("Лист1"), 3, { "1" }));
        DialogWatcher boxes;
        bool stillShown = false;
        const WhenShown<PagePreview> previewShown([&](PagePreview *dialog) {
            // The button is found by its caption. click() runs the printing attempt before it
            // returns, so the visibility read afterwards is the state once the failure has been
            // handled.
            const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
            for (QPushButton *button : buttons) {
                if (button->text() == QStringLiteral("Печать"))
                    button->click();
            }
            stillShown = dialog->isVisible();
            dialog->close();
        });
        PrintReport painter(nullptr);
        painter.printFile(path, true, 1, QString(), 1, 1, false, false);
        QVERIFY(previewShown.done());
        // The flag starts as false and is set after the click, so it also fails when the handler
        // stopped before that point.
        QVERIFY(stillShown);
        QCOMPARE(boxes.titles(), QStringList { QStringLiteral("Печать") });
    }

    // A document of hundreds of pages shows at once; only the pages in view and a few around
    // them are painted and kept, wherever the user scrolls.
    void longPreviewKeepsOnlyPagesNearTheView()
    {
        const int pageCount = 400;
        QStringList breaks;
        // 399 breaks make 400 pages of one row each.
        for (int row = 1; row < pageCount; ++row)
            breaks << QString::number(row);
        const QString path = writeReport(QStringLiteral("long.xml"),
                                         numberedSheet(QStringLiteral("Лист1"), pageCount, breaks));
        QElapsedTimer clock;
        qint64 shownAfter = -1;
        int listed = 0;
        bool exposed = false;
        QList<QList<int>> kept;
        const WhenShown<PagePreview> previewShown([&](PagePreview *dialog) {
            // The clock starts just before printFile, so the time covers reading the file and
            // laying out the pages as well as opening the window.
            shownAfter = clock.elapsed();
            listed = dialog->pageSizes().size();
            PreviewPageColumn *column = dialog->pageColumn();
            QScrollBar *bar = dialog->findChild<QScrollArea *>()->verticalScrollBar();
            // Pages are painted for a window that is on screen, so the scrolling waits until it is
            // exposed. The result is kept for later: a failed QVERIFY in here would leave just the
            // handler, not the test.
            exposed = QTest::qWaitForWindowExposed(dialog);
            // The start, the middle and the end of the document: pages 0, 200 and 399, counted
            // from zero.
            for (int page : { 0, pageCount / 2, pageCount - 1 }) {
                bar->setValue(column->pageTop(page));
                column->repaint();
                // A page not kept in time shows in the check of the kept pages below.
                (void)QTest::qWaitFor([&] { return column->keptPages().contains(page); }, 2000);
                // The kept pages are noted at each stop, after waiting up to two seconds for the
                // target page while events go on being handled.
                kept << column->keptPages();
            }
            dialog->close();
        });
        PrintReport painter(nullptr);
        clock.start();
        painter.printFile(path, true, 1, QString(), 1, 1, false, false);
        QVERIFY(previewShown.done());
        QVERIFY(exposed);
        QCOMPARE(listed, pageCount);
        QVERIFY2(shownAfter < 5000, qPrintable(QString::number(shownAfter)));
        // Three entries show that the handler went through all its stops; with fewer, the loop
        // below would check less without failing.
        QCOMPARE(kept.size(), 3);
        const QList<int> targets { 0, pageCount / 2, pageCount - 1 };
        for (int i = 0; i < kept.size(); ++i) {
            const QList<int> &pages = kept.at(i);
            QVERIFY2(!pages.isEmpty() && pages.size() <= 8, qPrintable(QString::number(i)));
            QVERIFY(pages.contains(targets.at(i)));
            // For page 200 the kept pages must lie within 197 to 206, and the limit of eight above
            // is tighter than that span of ten. Taking first() and last() as the bounds relies on
            // keptPages() being in ascending order.
            QVERIFY(pages.first() >= targets.at(i) - 3 && pages.last() <= targets.at(i) + 6);
        }
    }
};

QTEST_MAIN(TestPrintReport)
#include "tst_printreport.moc"
