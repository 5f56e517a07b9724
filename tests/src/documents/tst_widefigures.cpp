#include "documentfixture.h"
#include "meetingpaperstest.h"
#include "spreadsheetprint.h"
#include "testsupport.h"

#include <QtTest>

// Figures as long as a house's total area makes them print whole, on our painter and through
// LibreOffice from the report file and from its .xlsx copy: every paper of the generated house
// with its areas grown until its total takes eight, nine and ten characters. A figure inside a
// sentence, as the ballots and notices print the votes, is checked as one in a cell of its own.
class TestWideFigures : public MeetingPapersTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

private:
    void addCases(const QString &document) override;
    void check(const QString &document) override;
};

namespace {

const int housePremises = 10;

// The generated house's premises areas add up to total ("99999,99"): premises i takes i
// fifty-fifths of it, the last what is left, so that the halves and thirds its owners hold give
// votes of four decimals, as long as the house's figures get.
void setHouseTotal(const QString &total)
{
    const qint64 cents = QString(total).remove(QLatin1Char(',')).toLongLong();
    qint64 given = 0;
    for (int premises = 1; premises <= housePremises; ++premises) {
        const qint64 area = premises < housePremises ? cents * premises / 55 : cents - given;
        given += area;
        const QString areaText
            = QStringLiteral("%1.%2").arg(area / 100).arg(area % 100, 2, 10, QLatin1Char('0'));
        const int code = 900000 + premises;
        TestDb::exec(QStringLiteral("UPDATE vt_owners SET area = %1 WHERE account_code = %2")
                         .arg(areaText)
                         .arg(code));
        TestDb::exec(QStringLiteral("UPDATE Room_Info SET Area_Common = %1 WHERE Room_Code = %2")
                         .arg(areaText)
                         .arg(code));
    }
    TestDb::exec(QStringLiteral("UPDATE house_additions SET area = %1 WHERE house_code = 900")
                     .arg(QString(total).replace(QLatin1Char(','), QLatin1Char('.'))));
}

} // namespace

void TestWideFigures::initTestCase()
{
    // LibreOffice's profile for the spreadsheet print goes to a test data folder.
    QStandardPaths::setTestModeEnabled(true);
    useDemoMeetings();
    QVERIFY(addGeneratedHouse(housePremises));
}

void TestWideFigures::cleanupTestCase()
{
    TestDb::drop(QStringLiteral("VT_BASE"));
}

// Every paper over the same totals.
void TestWideFigures::addCases(const QString &)
{
    QTest::addColumn<QString>("total");
    // The area of the largest premises, the last.
    QTest::addColumn<QString>("largest");
    QTest::newRow("8 characters") << QStringLiteral("99999,99") << QStringLiteral("18181,86");
    QTest::newRow("9 characters") << QStringLiteral("123456,78") << QStringLiteral("22446,74");
    QTest::newRow("10 characters") << QStringLiteral("1234567,89") << QStringLiteral("224466,93");
}

void TestWideFigures::check(const QString &document)
{
    QFETCH(QString, total);
    QFETCH(QString, largest);
    setHouseTotal(total);
    SpreadsheetPrint spreadsheet;
    QVERIFY(spreadsheet.folder.isValid());
    // The results of a simple majority: the votes of those taking part are printed too.
    const QString item = document == QLatin1String("results") ? QStringLiteral("9001") : QString();
    const QString report = buildMeetingDocument(document, QStringLiteral("900"), item);
    QVERIFY2(!report.isEmpty(), qPrintable(spreadsheet.watcher.last().text));
    // The papers that sum the house print its total.
    if (document == QLatin1String("results") || document == QLatin1String("protocol")) {
        QStringList texts;
        for (const QStringList &page : pageTexts(report))
            texts << page;
        QVERIFY2(texts.contains(total), qPrintable(total));
    }
    // Every paper prints the largest premises' area, or the votes of its sole owner, in a cell of
    // its own or inside a sentence ("количество голосов: 224466,93"): the routes are checked on
    // it with the other figures.
    QStringList figures;
    for (const QStringList &page : pageFigures(report))
        figures << page;
    QVERIFY2(figures.contains(largest), qPrintable(figures.join(QLatin1Char(' '))));
    const QList<PrintedRoute> routes = printOnEveryRoute(spreadsheet, report);
    QVERIFY2(!routes.isEmpty(), qPrintable(spreadsheet.watcher.last().text));
    QStringList faults;
    for (const PrintedRoute &route : routes) {
        for (const QString &broken : brokenFigures(report, route.pdf))
            faults << QStringLiteral("%1: %2 broken").arg(route.name, broken);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestWideFigures)
#include "tst_widefigures.moc"
