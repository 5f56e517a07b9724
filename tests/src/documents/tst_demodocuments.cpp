#include "bulletinsreport.h"
#include "documentfixture.h"
#include "messagereport.h"
#include "printoutput.h"
#include "printreport.h"
#include "protocolreport.h"
#include "reestrreport.h"
#include "spreadsheetprint.h"
#include "standins.h"
#include "testsupport.h"
#include "xlapplication.h"

#include <QtTest>

// The documents of the demo database's held meeting, printed to PDF by LibreOffice.
class TestDemoDocuments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void printed();
    void spreadsheetPrintKeepsPages();
    void spreadsheetPrintNumbersEverySheet();
};

void TestDemoDocuments::initTestCase()
{
    // LibreOffice's profile for the spreadsheet print goes to a test data folder.
    QStandardPaths::setTestModeEnabled(true);
}

void TestDemoDocuments::printed()
{
    useDemoMeetings();
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QStringList paths {
        CreateReestrReport(QStringLiteral("1")),
        CreateMessageReport(QStringLiteral("1"), true, false, false, QString()),
        CreateBulletinsReport(QStringLiteral("1")),
        CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false),
    };
    Office office;
    const QStringList texts = office.pdfTexts(paths);

    const QString house = QStringLiteral("г. Энск, ул. Садовая, д. 5");
    const QString firstItem = QStringLiteral("Об избрании председателя и секретаря");
    const QString lastItem = QStringLiteral("О предоставлении ПАО «Энсктелеком» в пользование");
    const QList<QStringList> expected {
        { "Реестр собственников помещений", "Иванов Сергей Петрович", "Смирнова Елена Викторовна",
          "7, комн. 3" },
        { "Уведомление о проведении годового общего собрания", house, firstItem, lastItem,
          "Инициаторы собрания:", "Иванов Сергей Петрович" },
        { "РЕШЕНИЕ (БЮЛЛЕТЕНЬ) № 1", house, firstItem, lastItem, "Смирнов Алексей Владимирович",
          "Уважаемый Алексей Владимирович !" },
        { "ПРОТОКОЛ № 1", house, firstItem, lastItem, "Собрание правомочно.",
          "1. Реестр собственников", "Копия уведомления о проведении годового общего собрания",
          "Приложение № 6" },
    };
    for (int document = 0; document < paths.size(); ++document) {
        // pdftotext breaks lines where the PDF does; compare with the blanks simplified.
        const QString text = texts.value(document).simplified();
        QVERIFY2(!text.isEmpty(), qPrintable(paths.at(document)));
        for (const QString &wanted : expected.at(document))
            QVERIFY2(text.contains(wanted), qPrintable(wanted));
    }
    TestDb::drop(QStringLiteral("VT_BASE"));
}

void TestDemoDocuments::spreadsheetPrintKeepsPages()
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice is not installed");
    useDemoMeetings();
    SpreadsheetPrint spreadsheet;
    QVERIFY(spreadsheet.folder.isValid());
    const QString &printed = spreadsheet.printed;
    DialogWatcher &watcher = spreadsheet.watcher;
    const auto printedPages
        = [&](const QString &report) { return pdfPageCount(spreadsheet.print(report)); };
    const auto ourPages = [](const QString &report) { return pdfPageCount(ourPdf(report)); };

    // Long cells wrap instead of being cut at their edge, and the pages are ours.
    const QString register_ = CreateReestrReport(QStringLiteral("1"));
    const int registerPages = printedPages(register_);
    QVERIFY2(watcher.count() == 0, qPrintable(watcher.last().text));
    const QString text = pdfText(printed).simplified();
    for (const QString &wanted : { "АБ № 107919", "Выписка из ЕГРН", "Смирнова Елена Викторовна" })
        QVERIFY2(text.contains(wanted), qPrintable(wanted));
    const int ourRegisterPages = ourPages(register_);
    QVERIFY(ourRegisterPages > 1);
    QCOMPARE(registerPages, ourRegisterPages);

    // The ballots keep the report's page setup and breaks: one page per owner, as ours.
    const QString ballots = CreateBulletinsReport(QStringLiteral("1"));
    const int printedBallots = printedPages(ballots);
    QVERIFY2(watcher.count() == 0, qPrintable(watcher.last().text));
    QCOMPARE(printedBallots, ourPages(ballots));
    TestDb::drop(QStringLiteral("VT_BASE"));
}

// The protocol and the notice with its individual notices, printed through LibreOffice with no
// sheet chosen: every sheet, with the page numbers our own print gives each page.
void TestDemoDocuments::spreadsheetPrintNumbersEverySheet()
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice is not installed");
    useDemoMeetings();
    SpreadsheetPrint spreadsheet;
    QVERIFY(spreadsheet.folder.isValid());
    const QString &printed = spreadsheet.printed;
    DialogWatcher &watcher = spreadsheet.watcher;

    const QString protocol = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);
    spreadsheet.print(protocol);
    QVERIFY2(watcher.count() == 0, qPrintable(watcher.last().text));
    const QStringList numbers = sheetNumbers(printed);
    QVERIFY(numbers.size() > 10);
    QVERIFY(!numbers.contains(QStringLiteral("-")));
    QCOMPARE(numbers.join(QLatin1Char(' ')), sheetNumbers(ourPdf(protocol)).join(QLatin1Char(' ')));
    // The list of present persons in several sheets counts on from sheet to sheet.
    QVERIFY(numbers.count(QStringLiteral("1")) < ReportFile::sheets(protocol).size());

    const QString notice = CreateMessageReport(QStringLiteral("1"), true, true, false, QString());
    spreadsheet.print(notice);
    QVERIFY2(watcher.count() == 0, qPrintable(watcher.last().text));
    const int noticePages = pdfPageCount(printed);
    QVERIFY(noticePages > 40);
    QCOMPARE(noticePages, pdfPageCount(ourPdf(notice)));
    QVERIFY(pdfText(printed).contains(QStringLiteral("Уважаем")));
    TestDb::drop(QStringLiteral("VT_BASE"));
}

QTEST_MAIN(TestDemoDocuments)
#include "tst_demodocuments.moc"
