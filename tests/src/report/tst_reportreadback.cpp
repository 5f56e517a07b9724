// LibreOffice Calc, the spreadsheet program of the platform, reads our report files back.

#include "pagemetrics.h"
#include "reportfixtures.h"
#include "xmlreport.h"

#include <QProcess>
#include <QtTest>

using namespace ReportFixtures;

namespace {

// The title row stands above the first marker row and is output once. The two #BLOCK# rows name
// the blocks that selectBlock picks, and the row below each is what printBlock repeats. The detail
// row's 30 points are the 40 pixels that the page arithmetic below counts on.
const QString Template = workbook(worksheet(
    QStringLiteral("Реестр"),
    QStringLiteral("<Column ss:Width=\"40\"/><Column ss:Width=\"200\"/><Column ss:Width=\"60\"/>\n")
        + row({ "Реестр собственников" }) + row({ "#BLOCK#HEADER#" })
        + row({ "№", "Собственник", "Площадь" }) + row({ "#BLOCK#DETAIL#" })
        + row({ "#num#", "#owner#", "#area#" }, QStringLiteral("ss:Height=\"30\"")),
    QStringLiteral("ss:ExpandedColumnCount=\"3\" ss:ExpandedRowCount=\"5\""),
    QStringLiteral("<Names><NamedRange ss:Name=\"Print_Area\" ss:RefersTo=\"=Реестр!R1C1:R5C3\"/>"
                   "</Names>\n")));

const QStringList Owners = {
    QStringLiteral("Иванов Иван Иванович"),    QStringLiteral("Петрова Анна Сергеевна"),
    QStringLiteral("Сидоров Пётр Ильич"),      QStringLiteral("Кузнецова Мария Олеговна"),
    QStringLiteral("Смирнов Алексей Юрьевич"), QStringLiteral("Волкова Елена Павловна"),
};

// A CSV line as Calc writes text cells: every field quoted.
QString csvLine(const QStringList &fields)
{
    QStringList quoted;
    // Quotation marks inside a field are not doubled, so the fields must hold none.
    for (const QString &field : fields)
        quoted << QLatin1Char('"') + field + QLatin1Char('"');
    return quoted.join(QLatin1Char(','));
}

// The names repeat after six, but the number keeps each text distinct: 1 and 7 both take
// Owners[1], with "(кв. 1)" and "(кв. 7)".
QString owner(int number)
{
    return QStringLiteral("%1 (кв. %2)").arg(Owners.at(number % Owners.size())).arg(number);
}

} // namespace

class TestReportReadback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void calcReadsFilledReport();

private:
    // Absolute path of the saved report, set by initTestCase, which Qt Test runs before the test
    // that reads it.
    QString m_report;
    QStringList m_expected; // the rows as comma-separated texts, in order
};

void TestReportReadback::initTestCase()
{
    // A page of 300 rows' pixels: a fixed row, the header and six 40-pixel details per page.
    setPageMetrics({ 600, 4760, 1875 });
    XmlReport report;
    QVERIFY(load(report, Template));
    QCOMPARE(report.pageHeight, 300);
    m_expected << csvLine({ QStringLiteral("Реестр собственников") });
    const QString header = csvLine({ "№", "Собственник", "Площадь" });
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#HEADER#")));
    report.printBlock();
    m_expected << header;
    QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#DETAIL#")));
    // At most seven 40-pixel details fit in 300 pixels, so 16 of them need three pages, hence the
    // two breaks checked below.
    for (int number = 1; number <= 16; ++number) {
        report.printBlock();
        report.setValue(QStringLiteral("#num#"), QString::number(number), ValuePlain);
        report.setValue(QStringLiteral("#owner#"), owner(number), ValuePlain);
        report.setValue(QStringLiteral("#area#"), QStringLiteral("%1,5").arg(40 + number),
                        ValuePlain);
        // Asked only after the detail is printed and filled, so the header is printed later than
        // the detail it must precede; m_expected takes the final order.
        if (report.needPageBreak(true)) {
            report.insertPageBreak();
            QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#HEADER#")));
            report.printBlock();
            m_expected << header; // above the detail that moved to the new page
            report.lastRow();
            // The header block was selected for the new page; without this the next pass would
            // print another header instead of a detail.
            QVERIFY(report.selectBlock(QStringLiteral("#BLOCK#DETAIL#")));
        }
        m_expected << csvLine(
            { QString::number(number), owner(number), QStringLiteral("%1,5").arg(40 + number) });
    }
    QCOMPARE(report.worksheet.elementsByTagName(QStringLiteral("RowBreak")).size(), 2);
    m_report = QDir::current().absoluteFilePath(QStringLiteral("Reestr_20261214.xml"));
    QVERIFY(report.save(m_report));
}

void TestReportReadback::calcReadsFilledReport()
{
    const QString csv
        = convertWithLibreOffice(m_report, QStringLiteral("csv"), QDir::currentPath());
    QVERIFY2(!csv.isEmpty(), "soffice could not convert the report to CSV");
    // Compares order and count too: one title, three headers and 16 details, 20 lines in all.
    QCOMPARE(csvRows(csv), m_expected);

    const QString pdf
        = convertWithLibreOffice(m_report, QStringLiteral("pdf"), QDir::currentPath());
    QVERIFY2(!pdf.isEmpty(), "soffice could not convert the report to PDF");
    QProcess pdftotext;
    // The "-" sends the text to standard output, where it is read back below.
    pdftotext.start(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
    QVERIFY(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // The closing bracket in the text keeps "(кв. 1)" from being found in "(кв. 16)".
    for (int number = 1; number <= 16; ++number)
        QVERIFY2(text.contains(owner(number)), qPrintable(owner(number)));
    QVERIFY(text.contains(QStringLiteral("Реестр собственников")));
}

QTEST_MAIN(TestReportReadback)
#include "tst_reportreadback.moc"
