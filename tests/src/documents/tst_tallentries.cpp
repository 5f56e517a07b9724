#include "QGUIExtender.h"
#include "documentfixture.h"
#include "meetingpaperstest.h"
#include "printoutput.h"
#include "spreadsheetprint.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QtTest>

// Every document of a meeting with one tall entry, a question of 55 lines, a decision or a
// proposal of 79, names of several lines, reaches the paper whole on each route: our painter and
// LibreOffice from the report file and from its .xlsx copy, page for page, each sheet of the
// protocol printed alone as well.
class TestTallEntries : public MeetingPapersTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void protocolSheets_data();
    void protocolSheets();

private:
    void addCases(const QString &document) override;
    void check(const QString &document) override;
    void printedWhole(const QString &document, const QStringList &sheets);
};

namespace {

const QString question55 = QStringLiteral("question of 55 lines");
const QString decision79 = QStringLiteral("decision of 79 lines");
const QString proposal79 = QStringLiteral("proposal of 79 lines");
const QString longNames = QStringLiteral("long names");

// The lines of an entry's text; a name's are those it is lengthened by.
QStringList entryLines(const QString &entry)
{
    if (entry == longNames)
        return { longText(QStringLiteral("представитель по доверенности от управляющей компании "
                                         "жилищного треста"),
                          220) };
    QStringList lines { entry == question55 ? QStringLiteral("Ремонт помещений:")
                                            : QStringLiteral("Утвердить план текущего ремонта:") };
    for (int number = 1; number < (entry == question55 ? 55 : 79); ++number)
        lines << (entry == question55 ? QStringLiteral("%1) кв. %1")
                                      : QStringLiteral("%1. Работы по пункту %1 плана."))
                     .arg(number);
    return lines;
}

// Sets the tall entry in the demo database: the first item's text, or every person's name.
void setEntry(const QString &entry)
{
    const QString text = entryLines(entry).join(QLatin1Char('\n'));
    if (entry == longNames) {
        TestDb::exec(
            QStringLiteral("UPDATE persons SET person_name = person_name || ' %1'").arg(text));
        return;
    }
    const QString column = entry == question55 ? QStringLiteral("item_text")
        : entry == decision79                  ? QStringLiteral("decide")
                                               : QStringLiteral("voiting_propose");
    TestDb::exec(QStringLiteral("UPDATE vt_meeting_items SET %1 = '%2' WHERE item_key = 1")
                     .arg(column, text));
}

void addEntries(const QStringList &entries)
{
    QTest::addColumn<QString>("entry");
    for (const QString &entry : entries)
        QTest::newRow(qPrintable(entry)) << entry;
}

// What keeps the report, every sheet or the one named, from reaching the paper whole on each
// route, page for page as our painter prints it.
QStringList printFaults(const QString &report, const QString &sheet, const QStringList &lines)
{
    SpreadsheetPrint spreadsheet;
    const QList<PrintedRoute> routes = printOnEveryRoute(spreadsheet, report, sheet);
    if (routes.isEmpty())
        return { QStringLiteral("not printed: ") + spreadsheet.watcher.last().text };
    QStringList faults;
    const QString place = sheet.isEmpty() ? QString() : QStringLiteral(" of sheet ") + sheet;
    const int pages = pdfPageCount(routes.first().pdf);
    for (const PrintedRoute &route : routes) {
        QStringList found;
        const int count = pdfPageCount(route.pdf);
        if (count != pages)
            found << QStringLiteral("%1 pages, not %2").arg(count).arg(pages);
        found << missingWords(report, route.pdf, sheet) << wordsOffPaper(report, route.pdf, sheet)
              << linesRunTogether(report, route.pdf, sheet);
        const QString paper = pdfText(route.pdf).simplified();
        for (const QString &line : lines) {
            // "1) кв. 1" is not found in "11) кв. 11".
            const QRegularExpression whole(
                QStringLiteral("(?<!\\d)%1(?!\\d)").arg(QRegularExpression::escape(line)));
            if (!paper.contains(whole))
                found << QStringLiteral("no line \"%1\"").arg(line);
        }
        for (const QString &fault : qAsConst(found).mid(0, 10))
            faults << QStringLiteral("%1%2: %3").arg(route.name, place, fault);
    }
    return faults;
}

// The protocol's sheets in three groups, each a test of its own well within its time: its own
// and its appendices, whose lists the names lengthen.
// Printed one a test row: a row of several sheets ran near its time limit on a loaded machine.
const QStringList protocolSheetNames { "Protocol", "App_1",   "App_2",   "App_3",   "App_4",
                                       "App_5_1",  "App_5_2", "App_5_3", "App_5_4", "App_5_5",
                                       "App_6",    "App_7",   "App_8" };

} // namespace

void TestTallEntries::initTestCase()
{
    // LibreOffice's profile for the spreadsheet print goes to a test data folder.
    QStandardPaths::setTestModeEnabled(true);
}

void TestTallEntries::init()
{
    usePageSize();
    TestDb::createMain(QString(), true);
}

void TestTallEntries::cleanup()
{
    TestDb::drop(QStringLiteral("VT_BASE"));
}

// The tall entries each paper prints.
void TestTallEntries::addCases(const QString &document)
{
    const QHash<QString, QStringList> entries {
        { QStringLiteral("register"), { longNames } },
        { QStringLiteral("notice"), { question55, longNames } },
        { QStringLiteral("ballots"), { question55, proposal79, longNames } },
        { QStringLiteral("results"), { question55, longNames } },
        { QStringLiteral("protocol"), { question55, decision79, longNames } }
    };
    addEntries(entries.value(document));
}

void TestTallEntries::check(const QString &document)
{
    printedWhole(document, {});
}

// Each sheet printed alone, as the print window offers.
void TestTallEntries::protocolSheets_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("sheets");
    for (const QString &sheet : protocolSheetNames)
        QTest::addRow("long names, %s", qPrintable(sheet)) << longNames << QStringList { sheet };
}

void TestTallEntries::protocolSheets()
{
    QFETCH(QStringList, sheets);
    printedWhole(QStringLiteral("protocol"), sheets);
}

void TestTallEntries::printedWhole(const QString &document, const QStringList &sheets)
{
    QFETCH(QString, entry);
    setEntry(entry);
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString report = buildMeetingDocument(document, QStringLiteral("1"), QStringLiteral("1"));
    QVERIFY(!report.isEmpty());
    QStringList faults;
    if (!sheets.isEmpty()) {
        // No sheet of the protocol is left out of the rows.
        QCOMPARE(ReportFile::sheets(report), protocolSheetNames);
        for (const QString &sheet : sheets)
            faults << printFaults(report, sheet, {});
    } else {
        // A name is broken over lines: its words are what the paper shows of it.
        faults << printFaults(report, QString(),
                              entry == longNames ? QStringList() : entryLines(entry));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestTallEntries)
#include "tst_tallentries.moc"
