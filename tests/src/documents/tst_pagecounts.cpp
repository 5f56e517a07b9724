#include "QGUIExtender.h"
#include "documentfixture.h"
#include "printoutput.h"
#include "spreadsheetprint.h"
#include "testsupport.h"

#include <QtTest>

// The pages every document of both demo meetings and of a house with a twelve-item agenda
// prints on our painter and through LibreOffice, from the report file and from its .xlsx copy,
// its pages broken on the printable rectangle of A4 the program paints on:
// as many as the table says, none more than the documents took before their texts were laid out
// at their true size, and every figure whole on its page. One test function a meeting, so that
// each stays within its time on a slow machine.
class TestPageCounts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void meetingOne_data();
    void meetingOne();
    void meetingTwo_data();
    void meetingTwo();
    void twelveItems_data();
    void twelveItems();

private:
    void printedPages();
};

namespace {

void addColumns()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("meeting");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("pages");
}

void addDocument(const QString &document, const QString &meeting, const QString &item, int pages)
{
    const QString name = item.isEmpty() ? document : QStringLiteral("%1 of %2").arg(document, item);
    QTest::newRow(qPrintable(name)) << document << meeting << item << pages;
}

} // namespace

void TestPageCounts::initTestCase()
{
    // LibreOffice's profile for the spreadsheet print goes to a test data folder.
    QStandardPaths::setTestModeEnabled(true);
    useDemoMeetings();
    // The pages break where the program's own print breaks them.
    usePrintableA4();
    // Ten premises hold every kind of ownership record of the generated house: fourteen
    // ballots.
    QVERIFY(addGeneratedHouse(10));
}

void TestPageCounts::cleanupTestCase()
{
    TestDb::drop(QStringLiteral("VT_BASE"));
}

void TestPageCounts::meetingOne_data()
{
    addColumns();
    addDocument(QStringLiteral("register"), QStringLiteral("1"), QString(), 5);
    addDocument(QStringLiteral("notice"), QStringLiteral("1"), QString(), 61);
    addDocument(QStringLiteral("ballots"), QStringLiteral("1"), QString(), 60);
    for (int item = 1; item <= 5; ++item)
        addDocument(QStringLiteral("results"), QStringLiteral("1"), QString::number(item), 3);
    // The receipt list names the owners listed absent too.
    addDocument(QStringLiteral("protocol"), QStringLiteral("1"), QString(), 32);
}

void TestPageCounts::meetingOne()
{
    printedPages();
}

// Meeting 2: prepared, not voted; its house half registered, a firm initiating it.
void TestPageCounts::meetingTwo_data()
{
    addColumns();
    addDocument(QStringLiteral("register"), QStringLiteral("2"), QString(), 3);
    addDocument(QStringLiteral("notice"), QStringLiteral("2"), QString(), 9);
    addDocument(QStringLiteral("ballots"), QStringLiteral("2"), QString(), 8);
    addDocument(QStringLiteral("results"), QStringLiteral("2"), QStringLiteral("6"), 1);
    addDocument(QStringLiteral("results"), QStringLiteral("2"), QStringLiteral("7"), 1);
    addDocument(QStringLiteral("protocol"), QStringLiteral("2"), QString(), 6);
}

void TestPageCounts::meetingTwo()
{
    printedPages();
}

// Each ballot on a page of its own: every caption "Вопрос N повестки дня общего собрания
// собственников помещений" on one line.
void TestPageCounts::twelveItems_data()
{
    addColumns();
    addDocument(QStringLiteral("register"), QStringLiteral("900"), QString(), 1);
    addDocument(QStringLiteral("notice"), QStringLiteral("900"), QString(), 15);
    addDocument(QStringLiteral("ballots"), QStringLiteral("900"), QString(), 14);
    addDocument(QStringLiteral("results"), QStringLiteral("900"), QStringLiteral("9001"), 1);
    addDocument(QStringLiteral("results"), QStringLiteral("900"), QStringLiteral("9012"), 1);
    addDocument(QStringLiteral("protocol"), QStringLiteral("900"), QString(), 12);
}

void TestPageCounts::twelveItems()
{
    printedPages();
}

void TestPageCounts::printedPages()
{
    QFETCH(QString, document);
    QFETCH(QString, meeting);
    QFETCH(QString, item);
    QFETCH(int, pages);
    SpreadsheetPrint spreadsheet;
    QVERIFY(spreadsheet.folder.isValid());
    const QString report = buildMeetingDocument(document, meeting, item);
    QVERIFY2(!report.isEmpty(), qPrintable(spreadsheet.watcher.last().text));
    const QList<PrintedRoute> routes = printOnEveryRoute(spreadsheet, report);
    QVERIFY2(!routes.isEmpty(), qPrintable(spreadsheet.watcher.last().text));
    QStringList faults;
    for (const PrintedRoute &route : routes) {
        const int count = pdfPageCount(route.pdf);
        if (count != pages)
            faults << QStringLiteral("%1: %2 pages, not %3").arg(route.name).arg(count).arg(pages);
        for (const QString &broken : brokenFigures(report, route.pdf))
            faults << QStringLiteral("%1: %2 broken").arg(route.name, broken);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestPageCounts)
#include "tst_pagecounts.moc"
