#include "QGUIExtender.h"
#include "bulletinsreport.h"
#include "documentfixture.h"
#include "messagereport.h"
#include "printoutput.h"
#include "printreport.h"
#include "protocolreport.h"
#include "spreadsheetprint.h"
#include "testsupport.h"

#include <QSqlQuery>
#include <QtTest>

// The .xlsx copy of the documents, printed by LibreOffice as the program prints it, against our
// own print.
class TestSpreadsheetCopy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void copyPrintsAsOurs_data();
    void copyPrintsAsOurs();
    void tallTextWhole_data();
    void tallTextWhole();
};

void TestSpreadsheetCopy::initTestCase()
{
    // LibreOffice's profile for the spreadsheet print goes to a test data folder.
    QStandardPaths::setTestModeEnabled(true);
}

void TestSpreadsheetCopy::copyPrintsAsOurs_data()
{
    QTest::addColumn<QString>("document");
    QTest::newRow("protocol") << "protocol";
    QTest::newRow("ballots") << "ballots";
}

// The .xlsx copy, printed by LibreOffice, has our pages: as many, each with every word of its
// cells whole, and numbered sheet by sheet as ours.
void TestSpreadsheetCopy::copyPrintsAsOurs()
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice is not installed");
    QFETCH(QString, document);
    useDemoMeetings();
    SpreadsheetPrint spreadsheet;
    QVERIFY(spreadsheet.folder.isValid());
    const QString report = document == QLatin1String("protocol")
        ? CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false)
        : CreateBulletinsReport(QStringLiteral("1"));
    QVERIFY(!report.isEmpty());
    const QString xlsx = xlsxCopy(report);
    QVERIFY(!xlsx.isEmpty());

    const QString printed = spreadsheet.print(xlsx);
    QVERIFY2(spreadsheet.watcher.count() == 0, qPrintable(spreadsheet.watcher.last().text));
    const QString ours = ourPdf(report);
    for (const QString &pdf : { ours, printed }) {
        const QStringList missing = missingWords(report, pdf);
        QVERIFY2(missing.isEmpty(), qPrintable(pdf + QLatin1Char('\n') + missing.join('\n')));
    }
    const QStringList numbers = sheetNumbers(printed);
    // The protocol numbers every page; a ballot's further pages name their sheet in a line.
    if (document == QLatin1String("protocol"))
        QVERIFY(!numbers.contains(QStringLiteral("-")));
    QCOMPARE(numbers.join(QLatin1Char(' ')), sheetNumbers(ours).join(QLatin1Char(' ')));
    TestDb::drop(QStringLiteral("VT_BASE"));
}

void TestSpreadsheetCopy::tallTextWhole_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("lines");
    QTest::newRow("protocol's 36-line СЛУШАЛИ list") << "protocol"
                                                     << "listen"
                                                     << "%1. Выступил собственник кв. %1" << 36;
    QTest::newRow("notice's 55-line question") << "notice"
                                               << "item_text"
                                               << "%1) кв. %1" << 55;
}

// A text of more lines than the tallest row of the format holds reaches LibreOffice's paper
// from the copy whole, on the pages ours puts it on.
void TestSpreadsheetCopy::tallTextWhole()
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice is not installed");
    QFETCH(QString, document);
    QFETCH(QString, column);
    QFETCH(QString, line);
    QFETCH(int, lines);
    useDemoMeetings();
    QStringList text;
    for (int n = 1; n <= lines; ++n)
        text << line.arg(n);
    QSqlQuery query(mainDatabase);
    QVERIFY(query.exec(QStringLiteral("UPDATE vt_meeting_items SET %1 = '%2' WHERE meeting_key = 1 "
                                      "AND item_number = 1")
                           .arg(column, text.join(QLatin1Char('\n')))));
    SpreadsheetPrint spreadsheet;
    QVERIFY(spreadsheet.folder.isValid());
    const QString report = document == QLatin1String("protocol")
        ? CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false)
        : CreateMessageReport(QStringLiteral("1"), true, false, false, QString());
    QVERIFY(!report.isEmpty());
    const QString xlsx = xlsxCopy(report);
    QVERIFY(!xlsx.isEmpty());

    const QString printed = spreadsheet.print(xlsx);
    QVERIFY2(spreadsheet.watcher.count() == 0, qPrintable(spreadsheet.watcher.last().text));
    // Each line whole in a row of its own share of the text: what the PDF holds is shown.
    const QString paper = pdfText(printed);
    for (const QString &expected : qAsConst(text))
        QVERIFY2(paper.contains(expected), qPrintable(QStringLiteral("no line ") + expected));
    const QStringList missing = missingWords(report, printed);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
    TestDb::drop(QStringLiteral("VT_BASE"));
}

QTEST_MAIN(TestSpreadsheetCopy)
#include "tst_spreadsheetcopy.moc"
