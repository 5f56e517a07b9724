#include "documentfixture.h"
#include "printreportfile.h"
#include "qprndialog.h"
#include "spreadsheetprint.h"
#include "testsupport.h"

#include <QtTest>

// "XL Печать" of the papers of a small house and of an ordinary one of a few hundred flats, as
// the print window hands them on: every page of the document reaches the printer, no box.
class TestHousesPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void everyPagePrinted_data();
    void everyPagePrinted();
};

void TestHousesPrint::initTestCase()
{
    // LibreOffice's profile for the spreadsheet print goes to a test data folder.
    QStandardPaths::setTestModeEnabled(true);
}

void TestHousesPrint::cleanup()
{
    TestDb::drop(QStringLiteral("VT_BASE"));
}

void TestHousesPrint::everyPagePrinted_data()
{
    QTest::addColumn<int>("premises");
    QTest::addColumn<QString>("document");
    for (const int premises : { 40, 250 }) {
        for (const char *document : { "ballots", "notice", "protocol" })
            QTest::addRow("%s of %d premises", document, premises) << premises << document;
    }
}

void TestHousesPrint::everyPagePrinted()
{
    QFETCH(int, premises);
    QFETCH(QString, document);
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice is not installed");
    useDemoMeetings();
    QVERIFY(addGeneratedHouse(premises));
    SpreadsheetPrint spreadsheet;
    QVERIFY(spreadsheet.folder.isValid());
    const QString report = buildMeetingDocument(document, QStringLiteral("900"));
    QVERIFY2(!report.isEmpty(), qPrintable(spreadsheet.watcher.last().text));
    PrnSettings settings;
    settings.action = PrnXlPrint;

    printReportFile(report, &settings);

    spreadsheet.watcher.poll();
    QVERIFY2(spreadsheet.watcher.count() == 0, qPrintable(spreadsheet.watcher.last().text));
    QCOMPARE(pdfPageCount(spreadsheet.printed), pageTexts(report).size());
}

QTEST_MAIN(TestHousesPrint)
#include "tst_housesprint.moc"
