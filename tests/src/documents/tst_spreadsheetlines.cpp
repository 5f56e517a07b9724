#include "QGUIExtender.h"
#include "bulletinsreport.h"
#include "documentfixture.h"
#include "messagereport.h"
#include "protocolreport.h"
#include "spreadsheetprint.h"
#include "testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// Texts of many lines printed by LibreOffice from the report file: every line on a line of its
// own, on the page ours puts it on, one file a sheet.
class TestSpreadsheetLines : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyLineOnItsOwn_data();
    void everyLineOnItsOwn();
};

namespace {

// count numbered lines, each as format makes it of its number.
QString numberedLines(int count, const QString &format)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << format.arg(i);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void TestSpreadsheetLines::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice is not installed");
    // LibreOffice's profile for the spreadsheet print goes to a test data folder.
    QStandardPaths::setTestModeEnabled(true);
}

void TestSpreadsheetLines::init()
{
    useDemoMeetings();
}

void TestSpreadsheetLines::cleanup()
{
    TestDb::drop(QStringLiteral("VT_BASE"));
}

void TestSpreadsheetLines::everyLineOnItsOwn_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    // A line ending in a number before one beginning with one: "№ 3", "3. Замена окон".
    QTest::newRow("four-line ballot proposal")
        << "ballots"
        << "voiting_propose"
        << "Утвердить перечень работ по капитальному ремонту по смете № 3\n3. Замена окон в "
           "подъездах\nЗамена входных дверей\nРемонт кровли над кв. 1";
    QTest::newRow("36-line СЛУШАЛИ list")
        << "protocol"
        << "listen" << numberedLines(36, QStringLiteral("%1. Докладчик сообщил о работах"));
    QTest::newRow("55-line notice question")
        << "notice"
        << "item_text"
        << QStringLiteral("Ремонт помещений:\n") + numberedLines(54, QStringLiteral("%1) кв. %1"));
    QTest::newRow("79-line РЕШИЛИ")
        << "protocol"
        << "decide" << numberedLines(79, QStringLiteral("%1) решено по работе %1"));
}

void TestSpreadsheetLines::everyLineOnItsOwn()
{
    QFETCH(QString, document);
    QFETCH(QString, column);
    QFETCH(QString, text);
    QSqlQuery query(mainDatabase);
    QVERIFY(query.prepare(
        QStringLiteral("UPDATE vt_meeting_items SET %1 = ? WHERE item_key = 3").arg(column)));
    query.addBindValue(text);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    SpreadsheetPrint spreadsheet;
    QVERIFY(spreadsheet.folder.isValid());
    const QString meeting = QStringLiteral("1");
    const QString report = document == QLatin1String("ballots") ? CreateBulletinsReport(meeting)
        : document == QLatin1String("notice")
        ? CreateMessageReport(meeting, true, true, false, QString())
        : CreateProtocolReport(meeting, QStringLiteral("0"), false);
    QVERIFY(!report.isEmpty());

    const QString printed = spreadsheet.print(report);
    QVERIFY2(spreadsheet.watcher.count() == 0, qPrintable(spreadsheet.watcher.last().text));
    // Each sheet is converted as a file of its own: LibreOffice's time for several sheets at
    // once grows with the square of their pages.
    const QStringList lp = spreadsheet.programs.calls(QStringLiteral("lp")).value(0);
    QCOMPARE(lp.size() - 2, ReportFile::sheets(report).size());
    QCOMPARE(pdfPageCount(printed), pdfPageCount(ourPdf(report)));
    const QStringList faults = linesRunTogether(report, printed) + missingWords(report, printed);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestSpreadsheetLines)
#include "tst_spreadsheetlines.moc"
