#include "bulletinsreport.h"
#include "documentfixture.h"
#include "printoutput.h"
#include "printreport.h"
#include "spreadsheetprint.h"
#include "testsupport.h"
#include "xlsxdocument.h"
#include "xmlreport.h"

#include <QtTest>

// A ballots file longer than the pages one sheet of the .xlsx copy can break, printed by
// LibreOffice as the program prints it.
class TestLongBallotsCopy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void ballotsPastTheBreaksOfOneSheet();
};

namespace {

// The report with its sheet's rows written times over, each time starting on a page of its
// own; false when the file cannot be read or written.
bool repeatSheet(const QString &report, const QString &sheetName, int times)
{
    XmlReport file;
    if (!file.load(report))
        return false;
    file.selectWorksheet(sheetName);
    const QDomNodeList rows = file.table.elementsByTagName(QStringLiteral("Row"));
    const int count = rows.size();
    QList<QDomElement> original;
    for (int i = 0; i < count; ++i)
        original << rows.item(i).toElement();
    QDomElement breaks = file.worksheet.firstChildElement(QStringLiteral("PageBreaks"))
                             .firstChildElement(QStringLiteral("RowBreaks"));
    QList<int> originalBreaks;
    for (QDomElement rowBreak = breaks.firstChildElement(QStringLiteral("RowBreak"));
         !rowBreak.isNull(); rowBreak = rowBreak.nextSiblingElement(QStringLiteral("RowBreak")))
        originalBreaks << rowBreak.text().toInt();
    const auto addBreak = [&](int row) {
        QDomElement rowBreak = file.document.createElement(QStringLiteral("RowBreak"));
        rowBreak.appendChild(file.document.createElement(QStringLiteral("Row")))
            .appendChild(file.document.createTextNode(QString::number(row)));
        breaks.appendChild(rowBreak);
    };
    for (int time = 1; time < times; ++time) {
        addBreak(time * count);
        for (const QDomElement &row : qAsConst(original))
            file.table.appendChild(row.cloneNode(true));
        for (const int row : qAsConst(originalBreaks))
            addBreak(time * count + row);
    }
    file.table.removeAttribute(QStringLiteral("ss:ExpandedRowCount"));
    return file.save(report, false);
}

} // namespace

void TestLongBallotsCopy::initTestCase()
{
    // LibreOffice's profile for the spreadsheet print goes to a test data folder.
    QStandardPaths::setTestModeEnabled(true);
}

// A ballots file of more pages than one sheet of the copy can break: the copy goes on in further
// sheets, and LibreOffice prints every ballot from the top of a page, as ours.
void TestLongBallotsCopy::ballotsPastTheBreaksOfOneSheet()
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice is not installed");
    useDemoMeetings();
    SpreadsheetPrint spreadsheet;
    QVERIFY(spreadsheet.folder.isValid());
    const QString report = CreateBulletinsReport(QStringLiteral("1"));
    QVERIFY(!report.isEmpty());
    const int ballotPages = ReportFile::rowBreaks(report, QStringLiteral("Meeting")).size() + 1;
    const int times = XlsxDocument::maxRowBreaks / ballotPages + 2;
    QVERIFY(repeatSheet(report, QStringLiteral("Meeting"), times));
    const int pages = ReportFile::rowBreaks(report, QStringLiteral("Meeting")).size() + 1;
    QCOMPARE(pages, ballotPages * times);
    QVERIFY(pages > XlsxDocument::maxRowBreaks + 1);

    const QString xlsx = xlsxCopy(report);
    QVERIFY(!xlsx.isEmpty());
    const QString printed = spreadsheet.print(xlsx);
    QVERIFY2(spreadsheet.watcher.count() == 0, qPrintable(spreadsheet.watcher.last().text));
    const QStringList missing = missingWords(report, printed);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    // Each ballot opens its page with the house's line.
    QStringList texts = pdfText(printed).split(QLatin1Char('\f'));
    int opened = 0;
    for (const QString &page : qAsConst(texts))
        opened += page.trimmed().startsWith(QStringLiteral("Многоквартирный дом:")) ? 1 : 0;
    const int ballots = ReportFile::rows(report, QStringLiteral("Meeting"))
                            .filter(QRegularExpression(QStringLiteral("^Многоквартирный дом:")))
                            .size();
    QCOMPARE(opened, ballots);
    TestDb::drop(QStringLiteral("VT_BASE"));
}

QTEST_MAIN(TestLongBallotsCopy)
#include "tst_longballotscopy.moc"
