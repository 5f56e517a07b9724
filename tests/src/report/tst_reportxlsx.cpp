#include "pagemetrics.h"
#include "reportfixtures.h"
#include "testsupport.h"
#include "xlsxdocument.h"
#include "xmlreport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <clocale>

using namespace ReportFixtures;

namespace {

const QString Styles = QStringLiteral(
    "<Style ss:ID=\"bu\"><Alignment ss:Horizontal=\"Justify\"/>"
    "<Font ss:FontName=\"Arial\" ss:Size=\"11\" ss:Bold=\"1\" ss:Underline=\"Single\" "
    "ss:Color=\"#FF0000\" ss:StrikeThrough=\"1\"/></Style>\n"
    "<Style ss:ID=\"box\"><Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Center\" "
    "ss:WrapText=\"1\" ss:Rotate=\"90\"/><Borders>"
    "<Border ss:Position=\"Left\" ss:LineStyle=\"Continuous\" ss:Weight=\"2\"/>"
    "<Border ss:Position=\"Top\"/>"
    "<Border ss:Position=\"Right\" ss:LineStyle=\"Double\" ss:Weight=\"1\" ss:Color=\"#0000FF\"/>"
    "<Border ss:Position=\"Bottom\" ss:LineStyle=\"Dash\" ss:Weight=\"2\"/></Borders>"
    "<Interior ss:Color=\"#FFFF00\" ss:Pattern=\"Solid\"/></Style>\n");

// Row 1 a formatted title; row 2 (30 points high) a number text, a number, and cells after an
// indexed one; row 3 a formatted cell without Data; row 5 a merged cell at column 3.
const QString Report = workbook(
    worksheet(
        QStringLiteral("Протокол"),
        QStringLiteral("<Column ss:Width=\"48\" ss:Span=\"2\"/><Column ss:Width=\"24\"/>\n")
            + QStringLiteral("<Row>%1</Row>\n")
                  .arg(cell(QStringLiteral("Заголовок"), QStringLiteral("ss:StyleID=\"bu\"")))
            + QStringLiteral(
                  "<Row ss:Height=\"30\"><Cell><Data ss:Type=\"Number\">12,5</Data></Cell>"
                  "<Cell><Data ss:Type=\"Number\">7</Data></Cell>"
                  "%1%2</Row>\n")
                  .arg(cell(QStringLiteral("семь"), QStringLiteral("ss:Index=\"7\"")),
                       cell(QStringLiteral("восемь")))
            + QStringLiteral("<Row><Cell ss:StyleID=\"box\"/></Row>\n<Row/>\n")
            + QStringLiteral("<Row>%1%2%3</Row>\n")
                  .arg(cell(QStringLiteral("a")), cell(QStringLiteral("b")),
                       cell(QStringLiteral("Объединено"),
                            QStringLiteral(
                                "ss:StyleID=\"box\" ss:MergeAcross=\"2\" ss:MergeDown=\"1\"")))
            + row({ QStringLiteral("после") }),
        QStringLiteral("ss:ExpandedColumnCount=\"8\""))
        + QStringLiteral("<Worksheet ss:Name=\"Пусто\"><WorksheetOptions/></Worksheet>\n")
        + worksheet(QStringLiteral("Третий"), row({ QStringLiteral("x") })),
    Styles);

QString between(const QByteArray &xml, const QByteArray &from, const QByteArray &to)
{
    const int start = xml.indexOf(from);
    if (start < 0)
        return QString();
    const int end = xml.indexOf(to, start);
    return QString::fromUtf8(xml.mid(start, end < 0 ? -1 : end - start));
}

// The pieces the XML does not hold, in their order.
QStringList missingPieces(const QByteArray &xml, std::initializer_list<const char *> pieces)
{
    QStringList missing;
    for (const char *piece : pieces) {
        if (!xml.contains(piece))
            missing << QString::fromUtf8(piece);
    }
    return missing;
}

} // namespace

class TestReportXlsx : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void borderStyles_data();
    void borderStyles();
    void writesCopy();
    void writesCopyUnderCommaLocale();
    void calcReadsCopy();
    void copyOfNothing();
    void columnWidthsInPixels_data();
    void columnWidthsInPixels();
    void lossesAreReported();
    void sheetNamesDistinctInAnyCase();
    void longRowIsLinear();
    void copyPrintsAsTheReport();
    void longSheetGoesOnInFurtherSheets();
    void tallRowTakesSeveralRows();
    void tallTextsDealtOutByHeight_data();
    void tallTextsDealtOutByHeight();

private:
    QString m_copy;
};

void TestReportXlsx::initTestCase()
{
    setPageMetrics({ 600, 4760, 6779 });
    XmlReport report;
    QVERIFY(load(report, Report));
    m_copy = QDir::current().absoluteFilePath(QStringLiteral("Protocol_20261214.xlsx"));
    QVERIFY(report.save(m_copy, true));
    QCOMPARE(report.table.parentNode().toElement().attribute(QStringLiteral("ss:Name")),
             QStringLiteral("Третий"));
}

void TestReportXlsx::borderStyles_data()
{
    QTest::addColumn<int>("lineStyle");
    QTest::addColumn<QList<int>>("byWeight"); // weights 0, 1, 2, 3 and 7

    QTest::newRow("continuous") << 1 << QList<int>({ 7, 1, 2, 5, 0 });
    QTest::newRow("none named") << 0 << QList<int>({ 7, 1, 2, 5, 0 });
    QTest::newRow("unlisted") << 99 << QList<int>({ 7, 1, 2, 5, 0 });
    QTest::newRow("dash") << -4115 << QList<int>({ 3, 3, 8, 3, 3 });
    QTest::newRow("dash-dot") << 4 << QList<int>({ 9, 9, 10, 9, 9 });
    QTest::newRow("dash-dot-dot") << 5 << QList<int>({ 11, 11, 12, 11, 11 });
    QTest::newRow("dot") << -4118 << QList<int>({ 4, 4, 4, 4, 4 });
    QTest::newRow("double") << -4119 << QList<int>({ 6, 6, 6, 6, 6 });
    QTest::newRow("slanted dash-dot") << 13 << QList<int>({ 13, 13, 13, 13, 13 });
}

void TestReportXlsx::borderStyles()
{
    QFETCH(int, lineStyle);
    QFETCH(QList<int>, byWeight);

    const int weights[] = { 0, 1, 2, 3, 7 };
    for (int i = 0; i < 5; ++i)
        QCOMPARE(XmlReport::xlsxBorderStyle(lineStyle, weights[i]), byWeight.at(i));
}

void TestReportXlsx::writesCopy()
{
    const QByteArray book = zipEntry(m_copy, QStringLiteral("xl/workbook.xml"));
    QVERIFY(!book.isEmpty());
    QCOMPARE(missingPieces(book,
                           { "<sheet name=\"Протокол\" sheetId=\"1\"",
                             "<sheet name=\"Пусто\" sheetId=\"2\"",
                             "<sheet name=\"Третий\" sheetId=\"3\"" }),
             QStringList());
    QVERIFY(!book.contains("definedName")); // no print area in the copy

    const QByteArray sheet = zipEntry(m_copy, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Widths of 48 and 24 points are 9.125 and 4.5625: columns of 64 and 32 pixels, which the
    // file holds as Excel writes such columns, with no padding added.
    QVERIFY2(sheet.contains("<col min=\"1\" max=\"3\" width=\"9.140625\" customWidth=\"1\"/>"),
             sheet.constData());
    QCOMPARE(missingPieces(sheet,
                           { "<col min=\"4\" max=\"4\" width=\"4.5703125\" customWidth=\"1\"/>",
                             "<row r=\"1\" ht=\"12.75\" customHeight=\"1\"",
                             "<row r=\"2\" ht=\"30\" customHeight=\"1\"",
                             "<row r=\"4\" ht=\"12.75\" customHeight=\"1\"/>",
                             "<mergeCell ref=\"C5:E6\"/>", "<c r=\"G2\" t=\"inlineStr\">",
                             "<c r=\"H2\" t=\"inlineStr\">",
                             // formatted, without a value
                             "<c r=\"A3\" s=\"" }),
             QStringList());
    QCOMPARE(sheet.count("<mergeCell "), 1);
    QVERIFY(!sheet.contains("<v>12.5</v>"));
    // The texts stand in their cells: the rows go to the file as they are written.
    QCOMPARE(
        missingPieces(sheet,
                      { "Заголовок", "12,5", "<t>7</t>", "семь", "восемь", "Объединено", "после" }),
        QStringList());
    // The merged area borders its edges; its inside is left alone.
    for (const char *edge :
         { "<c r=\"D5\" s=\"", "<c r=\"E5\" s=\"", "<c r=\"C6\" s=\"", "<c r=\"E6\" s=\"" })
        QVERIFY2(sheet.contains(edge), edge);

    const QByteArray styles = zipEntry(m_copy, QStringLiteral("xl/styles.xml"));
    const QString fonts = between(styles, "<fonts", "</fonts>");
    QVERIFY(fonts.contains(QStringLiteral("<b/><u/><sz val=\"11\"/>")));
    QVERIFY(fonts.contains(QStringLiteral("<name val=\"Arial\"/>")));
    QVERIFY(!fonts.contains(QStringLiteral("strike")));
    QVERIFY(!fonts.contains(QStringLiteral("FF0000")));
    QVERIFY(between(styles, "<fills", "</fills>").contains(QStringLiteral("FFFFFF00")));
    const QString borders = between(styles, "<borders", "</borders>");
    QVERIFY2(borders.contains(QStringLiteral("<left style=\"medium\">")), qPrintable(borders));
    QVERIFY(borders.contains(QStringLiteral("<right style=\"double\"><color rgb=\"FF0000FF\"/>")));
    QVERIFY(borders.contains(QStringLiteral("<top style=\"hair\">")));
    QVERIFY(borders.contains(QStringLiteral("<bottom style=\"mediumDashed\">")));
    const QString cellFormats = between(styles, "<cellXfs", "</cellXfs>");
    QVERIFY2(cellFormats.contains(QStringLiteral("<alignment horizontal=\"left\"/>")),
             qPrintable(cellFormats)); // Justify reads as left, and wrap stays off
    QVERIFY(
        cellFormats.contains(QStringLiteral("<alignment horizontal=\"center\" vertical=\"center\" "
                                            "textRotation=\"90\" wrapText=\"1\"/>")));

    const QByteArray empty = zipEntry(m_copy, QStringLiteral("xl/worksheets/sheet2.xml"));
    QVERIFY(!empty.isEmpty());
    QVERIFY(!empty.contains("<row "));
}

void TestReportXlsx::writesCopyUnderCommaLocale()
{
    if (qEnvironmentVariableIsSet("VT_COMMA_LOCALE_RUN")) {
        // The child run: Qt has taken the locale from the environment.
        QCOMPARE(QByteArray(localeconv()->decimal_point), QByteArray(","));
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    environment.insert(QStringLiteral("VT_COMMA_LOCALE_RUN"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    child.setWorkingDirectory(folder.path());
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("writesCopy"), QStringLiteral("writesCopyUnderCommaLocale") });
    QVERIFY(child.waitForFinished(60000));
    QVERIFY2(child.exitCode() == 0, child.readAll().constData());
}

void TestReportXlsx::calcReadsCopy()
{
    const QString csv = convertWithLibreOffice(m_copy, QStringLiteral("csv"), QDir::currentPath());
    QVERIFY2(!csv.isEmpty(), "soffice could not convert the copy");
    QCOMPARE(csvRows(csv),
             QStringList({ "\"Заголовок\"", "\"12,5\",\"7\",,,,,\"семь\",\"восемь\"", "", "",
                           "\"a\",\"b\",\"Объединено\"", "\"после\"" }));
}

void TestReportXlsx::copyOfNothing()
{
    XmlReport report;
    QVERIFY(report.save(QStringLiteral("nothing.xlsx"), true));
    QVERIFY(!zipEntry(QStringLiteral("nothing.xlsx"), QStringLiteral("xl/workbook.xml")).isEmpty());
    QVERIFY(!report.save(QString(), true));
    QVERIFY(!report.save(QStringLiteral("no/such/folder/copy.xlsx"), true));
}

void TestReportXlsx::columnWidthsInPixels_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("pixels");
    QTest::newRow("narrow") << 4.5 << 6;
    QTest::newRow("just wider than the padding") << 9.0 << 12;
    QTest::newRow("report column") << 140.0 << 186;
    QTest::newRow("zero") << 0.0 << 0;
}

void TestReportXlsx::columnWidthsInPixels()
{
    QFETCH(double, points);
    QFETCH(int, pixels);
    XmlReport report;
    QVERIFY(load(report,
                 workbook(worksheet(QStringLiteral("Лист"),
                                    QStringLiteral("<Column ss:Width=\"%1\"/>").arg(points)
                                        + row({ QStringLiteral("x") })))));
    QVERIFY(report.save(QStringLiteral("widths.xlsx"), true));
    const QString sheet = QString::fromUtf8(
        zipEntry(QStringLiteral("widths.xlsx"), QStringLiteral("xl/worksheets/sheet1.xml")));
    const QRegularExpressionMatch width
        = QRegularExpression(QStringLiteral("<col min=\"1\" max=\"1\" width=\"([0-9.]+)\""))
              .match(sheet);
    QVERIFY2(width.hasMatch(), qPrintable(sheet));
    // Excel's reading of a width: whole pixels of a 7-pixel digit, its padding included.
    const double stored = width.captured(1).toDouble();
    QCOMPARE(int((256 * stored + int(128 / 7)) / 256 * 7), pixels);
}

void TestReportXlsx::lossesAreReported()
{
    // The longest text a cell holds goes in whole; one character more is reported lost.
    for (int length : { 32767, 32768 }) {
        XmlReport report;
        QVERIFY(load(report,
                     workbook(worksheet(
                         QStringLiteral("Протокол"),
                         row({ QStringLiteral("начало"), QString(length, QChar(0x0436)) })))));
        const bool whole = length <= 32767;
        QCOMPARE(report.save(QStringLiteral("long.xlsx"), true), whole);
        QCOMPARE(report.saveError.isEmpty(), whole);
        if (!whole) {
            QVERIFY2(report.saveError.contains(QStringLiteral("32767")),
                     qPrintable(report.saveError));
            QVERIFY(report.saveError.contains(QStringLiteral("\"Протокол\", строка 1, столбец 2")));
        }
    }

    // Rows and columns past the format's grid.
    XlsxDocument copy(QStringLiteral("grid.xlsx"));
    copy.addSheet(QStringLiteral("Лист"));
    copy.write(1048576, 16384, QStringLiteral("последняя"), XlsxFormat());
    copy.write(1048577, 1, QStringLiteral("ниже"), XlsxFormat());
    copy.write(1, 16385, QStringLiteral("правее"), XlsxFormat());
    QVERIFY(!copy.save());
    const QStringList losses = copy.errorText().split(QLatin1Char('\n'));
    QCOMPARE(losses.size(), 2);
    QVERIFY2(losses.first().contains(QStringLiteral("строка 1048577, столбец 1")),
             qPrintable(losses.first()));
    QVERIFY(losses.last().contains(QStringLiteral("строка 1, столбец 16385")));
    QVERIFY(QFileInfo::exists(QStringLiteral("grid.xlsx")));
}

void TestReportXlsx::sheetNamesDistinctInAnyCase()
{
    XmlReport report;
    QVERIFY(load(report,
                 workbook(worksheet(QStringLiteral("Итоги"), row({ QStringLiteral("1") }))
                          + worksheet(QStringLiteral("ИТОГИ"), row({ QStringLiteral("2") }))
                          + worksheet(QStringLiteral("Summary"), row({ QStringLiteral("3") }))
                          + worksheet(QStringLiteral("SUMMARY"), row({ QStringLiteral("4") })))));
    QVERIFY(report.save(QStringLiteral("names.xlsx"), true));
    const QString book = QString::fromUtf8(
        zipEntry(QStringLiteral("names.xlsx"), QStringLiteral("xl/workbook.xml")));
    QStringList names;
    auto sheets = QRegularExpression(QStringLiteral("<sheet name=\"([^\"]*)\"")).globalMatch(book);
    while (sheets.hasNext())
        names.append(sheets.next().captured(1));
    QCOMPARE(names.size(), 4);
    QCOMPARE(names.at(0), QStringLiteral("Итоги"));
    QCOMPARE(names.at(2), QStringLiteral("Summary"));
    for (int i = 0; i < names.size(); ++i) {
        for (int j = i + 1; j < names.size(); ++j)
            QVERIFY2(names.at(i).compare(names.at(j), Qt::CaseInsensitive) != 0,
                     qPrintable(names.join(QLatin1Char(','))));
    }
}

void TestReportXlsx::longRowIsLinear()
{
    const int count = 16000;
    QString cells;
    for (int c = 1; c <= count; ++c)
        cells += cell(QString::number(c));
    XmlReport report;
    QVERIFY(load(
        report,
        workbook(worksheet(QStringLiteral("Лист"), QStringLiteral("<Row>%1</Row>").arg(cells)))));
    const ProcessorClock clock;
    QVERIFY(report.save(QStringLiteral("wide.xlsx"), true));
    // Counting each cell's column from the row's start took twelve seconds here.
    QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
    const QByteArray sheet
        = zipEntry(QStringLiteral("wide.xlsx"), QStringLiteral("xl/worksheets/sheet1.xml"));
    QVERIFY(sheet.contains("<c r=\"A1\" t=\"inlineStr\">"));
    QVERIFY(sheet.contains("<c r=\"WQJ1\" t=\"inlineStr\">")); // column 16,000
}

// The copy carries the report's page set-up, so that a spreadsheet program handed the copy
// prints the pages the report has: paper, orientation, margins, the footer, the fit to the
// page's width and the report's own page breaks.
void TestReportXlsx::copyPrintsAsTheReport()
{
    QString rows;
    for (int r = 1; r <= 6; ++r)
        rows += row({ QStringLiteral("строка %1").arg(r) });
    const QString options = QStringLiteral(
        "<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\"><PageSetup>"
        "<Layout x:Orientation=\"Landscape\"/><Footer x:Margin=\"0.2\" x:Data=\"&amp;CЛист "
        "&amp;P\"/><PageMargins x:Bottom=\"0.5\" x:Left=\"0.75\" x:Right=\"0.25\" "
        "x:Top=\"1\"/></PageSetup><FitToPage/><Print><FitHeight>0</FitHeight>"
        "<PaperSizeIndex>9</PaperSizeIndex></Print></WorksheetOptions>"
        "<PageBreaks xmlns=\"urn:schemas-microsoft-com:office:excel\"><RowBreaks>"
        "<RowBreak><Row>2</Row></RowBreak><RowBreak><Row>4</Row></RowBreak></RowBreaks>"
        "</PageBreaks>\n");
    XmlReport report;
    QVERIFY(load(report,
                 workbook(worksheet(QStringLiteral("Лист"), rows, QString(), options)
                          + worksheet(QStringLiteral("Второй"), row({ QStringLiteral("x") })))));
    QVERIFY(report.save(QStringLiteral("pages.xlsx"), true));
    const QByteArray sheet
        = zipEntry(QStringLiteral("pages.xlsx"), QStringLiteral("xl/worksheets/sheet1.xml"));
    QVERIFY2(sheet.contains("<pageMargins left=\"0.75\" right=\"0.25\" top=\"1\" "
                            "bottom=\"0.5\" header=\"0.3\" footer=\"0.2\"/>"),
             sheet.constData());
    QCOMPARE(missingPieces(sheet,
                           { "orientation=\"landscape\"", "paperSize=\"9\"",
                             "<oddFooter>&amp;CЛист &amp;P</oddFooter>", "<brk id=\"2\"",
                             "<brk id=\"4\"",
                             // Fitted to the page's width, one page across as FitToPage without
                             // FitWidth says, and as many down as the rows take; numbered from
                             // the sheet's own first page.
                             "<pageSetUpPr fitToPage=\"1\"/>", "fitToHeight=\"0\"",
                             "useFirstPageNumber=\"1\"" }),
             QStringList());
    const QByteArray second
        = zipEntry(QStringLiteral("pages.xlsx"), QStringLiteral("xl/worksheets/sheet2.xml"));
    QVERIFY(!second.contains("<brk "));
    // A sheet without fitting of its own is fitted to the page's width all the same.
    QVERIFY(second.contains("<pageSetUpPr fitToPage=\"1\"/>"));
    QVERIFY(!second.contains("orientation=\"landscape\""));

    // LibreOffice prints the copy's first sheet on three landscape pages, numbered.
    const QString pdf = convertWithLibreOffice(QStringLiteral("pages.xlsx"), QStringLiteral("pdf"),
                                               QDir::currentPath());
    QVERIFY2(!pdf.isEmpty(), "soffice could not convert the copy");
    QProcess info;
    info.start(QStringLiteral("pdftotext"),
               { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    QVERIFY(info.waitForFinished(60000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 3, qPrintable(text));
    QVERIFY(pages.at(0).contains(QStringLiteral("строка 2")));
    QVERIFY(!pages.at(0).contains(QStringLiteral("строка 3")));
    QVERIFY(pages.at(1).contains(QStringLiteral("строка 3")));
    QVERIFY(pages.at(1).contains(QStringLiteral("Лист 2")));
}

// A sheet of more pages than the format can break in one sheet goes on in further sheets, each
// starting on a page of its own, numbering its pages on, with every break of the report.
void TestReportXlsx::longSheetGoesOnInFurtherSheets()
{
    const int pages = 2100;
    QString rows;
    QString breaks;
    for (int r = 1; r <= pages; ++r) {
        // The first part's last row holds a cell merged down into the next part's first.
        rows += r == 1024 ? QStringLiteral("<Row>%1</Row>\n")
                                .arg(cell(QStringLiteral("страница %1").arg(r),
                                          QStringLiteral("ss:MergeAcross=\"1\" "
                                                         "ss:MergeDown=\"1\"")))
                          : row({ QStringLiteral("страница %1").arg(r) });
        if (r < pages)
            breaks += QStringLiteral("<RowBreak><Row>%1</Row></RowBreak>").arg(r);
    }
    const QString tail
        = QStringLiteral(
              "<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\"><PageSetup>"
              "<Layout x:StartPageNumber=\"3\"/></PageSetup></WorksheetOptions>"
              "<PageBreaks xmlns=\"urn:schemas-microsoft-com:office:excel\"><RowBreaks>%1"
              "</RowBreaks></PageBreaks>\n")
              .arg(breaks);
    XmlReport report;
    QVERIFY(load(report, workbook(worksheet(QStringLiteral("Бюллетени"), rows, QString(), tail))));
    QVERIFY(report.save(QStringLiteral("long.xlsx"), true));
    const QByteArray book
        = zipEntry(QStringLiteral("long.xlsx"), QStringLiteral("xl/workbook.xml"));
    QVERIFY2(book.contains(QStringLiteral("name=\"Бюллетени (2)\"").toUtf8())
                 && book.contains(QStringLiteral("name=\"Бюллетени (3)\"").toUtf8()),
             book.constData());
    const int counts[] = { 1023, 1023, 51 };
    const int firstPages[] = { 3, 1027, 2051 };
    for (int part = 0; part < 3; ++part) {
        const QByteArray sheet = zipEntry(
            QStringLiteral("long.xlsx"), QStringLiteral("xl/worksheets/sheet%1.xml").arg(part + 1));
        QCOMPARE(sheet.count("<brk "), counts[part]);
        QVERIFY(sheet.contains("<brk id=\"1\""));
        QVERIFY(sheet.contains(
            QStringLiteral("firstPageNumber=\"%1\"").arg(firstPages[part]).toUtf8()));
        // Each part's first row is the first row of its first page.
        QVERIFY(sheet.contains("<row r=\"1\""));
        QVERIFY(!sheet.contains("<row r=\"1025\""));
    }
    // The merged cell ends with its part.
    const QByteArray first
        = zipEntry(QStringLiteral("long.xlsx"), QStringLiteral("xl/worksheets/sheet1.xml"));
    QVERIFY2(first.contains("<mergeCell ref=\"A1024:B1024\"/>"),
             qPrintable(between(first, "<mergeCells", "</mergeCells>")));
    QCOMPARE(first.count("<mergeCell "), 1);
}

// A row taller than the format holds takes as many rows of the copy as its height needs, its
// cells merged over them, so that a spreadsheet program shows every line of its text; the rows
// and page breaks below move down by the rows it adds.
void TestReportXlsx::tallRowTakesSeveralRows()
{
    const QString tail
        = QStringLiteral("<PageBreaks xmlns=\"urn:schemas-microsoft-com:office:excel\"><RowBreaks>"
                         "<RowBreak><Row>2</Row></RowBreak></RowBreaks></PageBreaks>\n");
    XmlReport report;
    QVERIFY(load(
        report,
        workbook(
            worksheet(
                QStringLiteral("Лист"),
                row({ QStringLiteral("до") })
                    + QStringLiteral("<Row ss:Height=\"900\">%1%2</Row>\n")
                          .arg(cell(QStringLiteral("1\n2\n3\n4\n5\n6\n7"),
                                    QStringLiteral("ss:StyleID=\"box\"")),
                               cell(QStringLiteral("рядом"),
                                    QStringLiteral("ss:StyleID=\"box\" ss:MergeAcross=\"1\"")))
                    + QStringLiteral("<Row>%1</Row>\n")
                          .arg(cell(QStringLiteral("над"), QStringLiteral("ss:MergeDown=\"1\"")))
                    + QStringLiteral("<Row>%1</Row>\n")
                          .arg(cell(QStringLiteral("после"), QStringLiteral("ss:Index=\"2\""))),
                QString(), tail),
            Styles)));
    QVERIFY(report.save(QStringLiteral("tall.xlsx"), true));
    const QByteArray sheet
        = zipEntry(QStringLiteral("tall.xlsx"), QStringLiteral("xl/worksheets/sheet1.xml"));
    // Rows as tall as the format holds, and the rest of the height.
    QCOMPARE(missingPieces(sheet,
                           { "<row r=\"2\" ht=\"408.75\"", "<row r=\"3\" ht=\"408.75\"",
                             "<row r=\"4\" ht=\"82.5\"" }),
             QStringList());
    // Texts that one row holds, and turned text, are merged over the rows.
    QCOMPARE(
        missingPieces(sheet,
                      { "<mergeCell ref=\"A2:A4\"/>", "<mergeCell ref=\"B2:C4\"/>",
                        "<mergeCell ref=\"A5:A6\"/>", "<c r=\"A5\" t=\"inlineStr\"><is><t>над</t>",
                        "<c r=\"B6\" t=\"inlineStr\"><is><t>после</t>", "<brk id=\"4\"",
                        // The merged cell keeps its borders at the sides of the rows
                        // between.
                        "<c r=\"C3\" s=\"" }),
        QStringList());
}

void TestReportXlsx::tallTextsDealtOutByHeight_data()
{
    QTest::addColumn<QStringList>("texts"); // side by side in one row
    QTest::addColumn<int>("shortBy"); // the report row lower than its texts need, in points
    const QString paragraph = QStringLiteral("Решение принято. ")
        + QStringLiteral("собственники утвердили смету работ и порядок их финансирования ")
              .repeated(16);
    QStringList list;
    for (int k = 1; k <= 45; ++k)
        list << QStringLiteral("%1. кв. %1").arg(k);
    const QString listText = list.join(QLatin1Char('\n'));
    const QStringList paragraphThenList { paragraph + QLatin1Char('\n') + listText };
    const QStringList sideBySide { paragraph + QLatin1Char('\n') + listText,
                                   listText + QLatin1Char('\n') + paragraph.repeated(2) };
    QTest::newRow("paragraph, then a list") << paragraphThenList << 0;
    QTest::newRow("list, then a paragraph")
        << QStringList { listText + QLatin1Char('\n') + paragraph } << 0;
    QTest::newRow("paragraphs and lists in turn")
        << QStringList { (QStringList { paragraph } + list.mid(0, 15) + QStringList { paragraph }
                          + list.mid(15, 15) + QStringList { paragraph } + list.mid(30))
                             .join(QLatin1Char('\n')) }
        << 0;
    QTest::newRow("one paragraph taller than a row") << QStringList { paragraph.repeated(5) } << 0;
    QTest::newRow("two texts side by side") << sideBySide << 0;
    // The pieces' lines need more than the report row's height: the last row takes what its
    // lines need.
    QTest::newRow("a row a little lower than its texts") << paragraphThenList << 2;
    QTest::newRow("a row lower than its texts side by side") << sideBySide << 100;
    QTest::newRow("a row lower than its last row's lines") << paragraphThenList << 100;
}

// A text taller than the format's tallest row is dealt out over the rows its row takes by the
// height its lines print at, as the painter lays them out: each row holds the lines it can, a
// paragraph broken where its lines wrap, and is as tall as they need; the rows take the report
// row's height, and more where their lines need more.
void TestReportXlsx::tallTextsDealtOutByHeight()
{
    QFETCH(QStringList, texts);
    QFETCH(int, shortBy);
    const QString style = QStringLiteral(
        "<Style ss:ID=\"text\"><Alignment ss:Vertical=\"Top\" ss:WrapText=\"1\"/>"
        "<Font ss:FontName=\"Arial\" ss:Size=\"10\"/><Borders>"
        "<Border ss:Position=\"Bottom\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>"
        "</Borders></Style>\n");
    QString cells;
    for (const QString &text : qAsConst(texts))
        cells += cell(text, QStringLiteral("ss:StyleID=\"text\""));
    XmlReport report;
    QVERIFY(load(report,
                 workbook(worksheet(QStringLiteral("Лист"),
                                    QStringLiteral("<Column ss:Width=\"240\" ss:Span=\"1\"/>")
                                        + row({ QStringLiteral("до") })
                                        + QStringLiteral("<Row>%1</Row>\n").arg(cells)
                                        + row({ QStringLiteral("после") })),
                          style)));
    // The row fitted to its texts as the report fits it.
    QDomElement tall = report.table.firstChildElement(QStringLiteral("Row"))
                           .nextSiblingElement(QStringLiteral("Row"));
    QList<QDomElement> tallCells;
    int fitted = 0;
    for (QDomElement c = tall.firstChildElement(QStringLiteral("Cell")); !c.isNull();
         c = c.nextSiblingElement(QStringLiteral("Cell"))) {
        tallCells << c;
        fitted = qMax(fitted, report.fittedRowHeight(c, XmlReport::cellText(c)));
    }
    const double height = fitted * 0.75 - shortBy;
    QVERIFY2(height > 409, qPrintable(QString::number(height)));
    tall.setAttribute(QStringLiteral("ss:Height"), height);
    QVERIFY(report.save(QStringLiteral("dealt.xlsx"), true));

    const QString sheet = QString::fromUtf8(
        zipEntry(QStringLiteral("dealt.xlsx"), QStringLiteral("xl/worksheets/sheet1.xml")));
    QMap<int, double> heights;
    for (auto match = QRegularExpression(QStringLiteral("<row r=\"(\\d+)\" ht=\"([0-9.]+)\""))
                          .globalMatch(sheet);
         match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        heights.insert(found.captured(1).toInt(), found.captured(2).toDouble());
    }
    QMap<QString, QString> pieces;
    for (auto match
         = QRegularExpression(QStringLiteral("<c r=\"([A-Z]+\\d+)\"[^>]*><is><t[^>]*>([^<]*)</t>"))
               .globalMatch(sheet);
         match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        pieces.insert(found.captured(1), found.captured(2));
    }
    const int lastRow = heights.lastKey() - 1; // the row after it holds "после"
    QVERIFY2(lastRow > 2, qPrintable(sheet.left(2000)));
    QCOMPARE(pieces.value(QStringLiteral("A%1").arg(lastRow + 1)), QStringLiteral("после"));
    double sum = 0;
    for (int r = 2; r <= lastRow; ++r) {
        QVERIFY2(heights.value(r) <= 409, qPrintable(QString::number(heights.value(r))));
        sum += heights.value(r);
    }
    QVERIFY2(sum > height - 0.01, qPrintable(QStringLiteral("%1 of %2").arg(sum).arg(height)));
    const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (int c = 0; c < tallCells.size(); ++c) {
        const QString column = QString(QLatin1Char('A' + c));
        QStringList words;
        for (int r = 2; r <= lastRow; ++r) {
            const QString piece = pieces.value(column + QString::number(r));
            // The piece's lines fit its row as the report fits rows; the file holds heights to
            // a few decimals.
            const double needed = report.fittedTextHeight(tallCells.at(c), piece) * 0.75;
            QVERIFY2(needed <= heights.value(r) + 0.01,
                     qPrintable(QStringLiteral("%1%2 needs %3 of %4: %5")
                                    .arg(column)
                                    .arg(r)
                                    .arg(needed)
                                    .arg(heights.value(r))
                                    .arg(piece)));
            words += piece.split(blanks, Qt::SkipEmptyParts);
        }
        // Every word in its order, none broken: the text is cut where its lines break.
        QCOMPARE(words, texts.at(c).split(blanks, Qt::SkipEmptyParts));
    }
}

QTEST_MAIN(TestReportXlsx)
#include "tst_reportxlsx.moc"
