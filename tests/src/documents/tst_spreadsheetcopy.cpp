#include "QGUIExtender.h"
#include "bulletinsreport.h"
#include "documentfixture.h"
#include "messagereport.h"
#include "printoutput.h"
#include "printreport.h"
#include "printreportfile.h"
#include "protocolreport.h"
#include "qprndialog.h"
#include "reportfixtures.h"
#include "spreadsheetprint.h"
#include "testsupport.h"

#include <QSqlError>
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
    void mixedTextsWhole_data();
    void mixedTextsWhole();
    void previewShowsOurPages_data();
    void previewShowsOurPages();
    void nearThresholdResultsKeepOurPages_data();
    void nearThresholdResultsKeepOurPages();
};

namespace {

// A paragraph of about length characters, of words of several lengths.
QString paragraph(int number, int length)
{
    QString text = QStringLiteral("Абзац %1:").arg(number);
    const QStringList words { QStringLiteral("собственники"),  QStringLiteral("решили"),
                              QStringLiteral("утвердить"),     QStringLiteral("смету"),
                              QStringLiteral("работ"),         QStringLiteral("и"),
                              QStringLiteral("порядок"),       QStringLiteral("их"),
                              QStringLiteral("финансирования") };
    for (int i = 0; text.size() < length; ++i)
        text += QLatin1Char(' ') + words.at(i % words.size());
    return text + QLatin1Char('.');
}

// count list lines from first, each as "k) кв. k".
QStringList listLines(int first, int count)
{
    QStringList lines;
    for (int k = first; k < first + count; ++k)
        lines << QStringLiteral("%1) кв. %1").arg(k);
    return lines;
}

} // namespace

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

void TestSpreadsheetCopy::mixedTextsWhole_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("column");
    QTest::newRow("protocol's РЕШИЛИ") << "protocol"
                                       << "decide";
    QTest::newRow("notice's questions") << "notice"
                                        << "item_text";
    QTest::newRow("ballots' questions") << "ballots"
                                        << "item_text";
}

// Texts taller than the tallest row the format holds, long paragraphs and short list lines in
// several orders, reach LibreOffice's paper from the copy whole: every line of a list on a line
// of its own, every word of a paragraph, each inside its row.
void TestSpreadsheetCopy::mixedTextsWhole()
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice is not installed");
    QFETCH(QString, document);
    QFETCH(QString, column);
    useDemoMeetings();
    const QStringList texts {
        // a paragraph, then a list
        (QStringList { QStringLiteral("Решение принято. ") + paragraph(1, 960) } + listLines(1, 45))
            .join(QLatin1Char('\n')),
        // a list, then a paragraph
        (listLines(1, 45) + QStringList { paragraph(2, 960) }).join(QLatin1Char('\n')),
        // paragraphs and lists in turn
        (QStringList { paragraph(3, 960) } + listLines(1, 15) + QStringList { paragraph(4, 960) }
         + listLines(16, 15) + QStringList { paragraph(5, 960) } + listLines(31, 15))
            .join(QLatin1Char('\n')),
    };
    QSqlQuery query(mainDatabase);
    for (int item = 1; item <= texts.size(); ++item) {
        QVERIFY(query.prepare(QStringLiteral("UPDATE vt_meeting_items SET %1 = ? WHERE "
                                             "meeting_key = 1 AND item_number = ?")
                                  .arg(column)));
        query.addBindValue(texts.at(item - 1));
        query.addBindValue(item);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString meeting = QStringLiteral("1");
    const QString report = document == QLatin1String("ballots") ? CreateBulletinsReport(meeting)
        : document == QLatin1String("notice")
        ? CreateMessageReport(meeting, true, false, false, QString())
        : CreateProtocolReport(meeting, QStringLiteral("0"), false);
    QVERIFY(!report.isEmpty());
    const QString xlsx = xlsxCopy(report);
    QVERIFY(!xlsx.isEmpty());
    const QString printed = ReportFixtures::convertWithLibreOffice(
        xlsx, QStringLiteral("pdf"), folder.filePath(QStringLiteral("printed")));
    QVERIFY2(!printed.isEmpty(), "soffice could not convert the copy");

    // Each list line as often as the report holds it, all three texts in every copy of the
    // document; a text's first line may follow a label on its line.
    int copies = 0;
    for (const QString &sheet : ReportFile::sheets(report))
        copies += ReportFile::rows(report, sheet).filter(paragraph(1, 960).left(40)).size();
    QVERIFY(copies > 0);
    QHash<QString, int> printedLines;
    for (const QString &line : pdfText(printed).split(QLatin1Char('\n')))
        ++printedLines[line.trimmed()];
    QStringList lost;
    for (const QString &line : listLines(1, 45)) {
        int needed = 0;
        for (const QString &text : texts)
            needed += text.split(QLatin1Char('\n')).mid(1).count(line) * copies;
        if (printedLines.value(line) < needed)
            lost << QStringLiteral("\"%1\" printed %2 times of %3")
                        .arg(line)
                        .arg(printedLines.value(line))
                        .arg(needed);
    }
    const QStringList faults
        = lost + missingWords(report, printed) + wordsOutsideRows(report, printed, true);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(QLatin1Char('\n'))));
    TestDb::drop(QStringLiteral("VT_BASE"));
}

void TestSpreadsheetCopy::previewShowsOurPages_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<bool>("copy");
    QTest::newRow("protocol") << "protocol" << false;
    QTest::newRow("register") << "register" << false;
    // A report over 10 MiB goes the same way.
    QTest::newRow("ballots with their copy") << "ballots" << true;
}

// "XL Просмотр" opens in LibreOffice a file with our pages: printed from that window it gives
// as many as ours, numbered as ours, from the report file and from its .xlsx copy.
void TestSpreadsheetCopy::previewShowsOurPages()
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice is not installed");
    QFETCH(QString, document);
    QFETCH(bool, copy);
    useDemoMeetings();
    SpreadsheetPrint spreadsheet;
    QVERIFY(spreadsheet.folder.isValid());
    spreadsheet.programs.addSofficeWindow();
    const QString report = buildMeetingDocument(document, QStringLiteral("1"));
    QVERIFY(!report.isEmpty());
    PrnSettings settings;
    settings.action = PrnXlPreview;
    settings.options = copy ? PrnSaveXlsx : 0;

    printReportFile(report, &settings);

    const auto lastCall = [&spreadsheet] {
        const QList<QStringList> calls = spreadsheet.programs.calls(QStringLiteral("soffice"));
        return calls.isEmpty() ? QStringList() : calls.last();
    };
    QTRY_VERIFY(lastCall().contains(QStringLiteral("--calc")));
    QVERIFY2(spreadsheet.watcher.count() == 0, qPrintable(spreadsheet.watcher.last().text));
    const QStringList window = lastCall();
    QCOMPARE(window.last(), QStringLiteral("[exists]"));
    // The window's file, read with the filter it was given, printed as the window prints it.
    const QString filter = window.filter(QStringLiteral("--infilter=")).value(0).mid(11);
    const QString outDir = spreadsheet.folder.filePath(QStringLiteral("shown"));
    QVERIFY2(ReportFixtures::runLibreOffice(
                 { QDir(spreadsheet.programs.dir).filePath(QStringLiteral("soffice.log.source")) },
                 QStringLiteral("pdf"), outDir, filter),
             qPrintable(window.join(QLatin1Char(' '))));
    const QString shown = QDir(outDir).filePath(QStringLiteral("soffice.log.pdf"));
    QCOMPARE(sheetNumbers(shown).join(QLatin1Char(' ')),
             sheetNumbers(ourPdf(report)).join(QLatin1Char(' ')));
    TestDb::drop(QStringLiteral("VT_BASE"));
}

void TestSpreadsheetCopy::nearThresholdResultsKeepOurPages_data()
{
    QTest::addColumn<QString>("share1");
    QTest::addColumn<QString>("share2");
    QTest::newRow("7 decimals") << "15000001/30000001"
                                << "15000002/30000003";
    QTest::newRow("15 decimals") << "100000001/200000001"
                                 << "100000002/200000003";
}

// "За" ahead of "против" by a hair: the results' percentages take up to 15 decimals, each shrunk
// into its cell. LibreOffice draws such figures a little wider than we do; the sheet still
// prints on our one page from the report file and from its copy.
void TestSpreadsheetCopy::nearThresholdResultsKeepOurPages()
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice is not installed");
    QFETCH(QString, share1);
    QFETCH(QString, share2);
    // Flat 1 votes "за", flat 2 "против", flat 3 is archived.
    TestDb::createMain(
        meetingFixtureSql()
        + QStringLiteral(
              "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
              "participant_type, owner_key) VALUES (1, 1, 30012, 1), (2, 1, 30012, 2);"
              "INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) VALUES "
              "(1, 1, 1, 30016), (2, 1, 2, 30017);"
              "UPDATE vt_owners SET archive = 1 WHERE owner_key = 3;"
              "UPDATE vt_meeting_items SET decision_type = 30013;"
              "UPDATE vt_owners SET area = 30, share_numerator = %1, share_denominator = %2 "
              "WHERE owner_key = 1;"
              "UPDATE vt_owners SET area = 30, share_numerator = %3, share_denominator = %4 "
              "WHERE owner_key = 2;")
              .arg(share1.section('/', 0, 0), share1.section('/', 1, 1), share2.section('/', 0, 0),
                   share2.section('/', 1, 1)));
    SpreadsheetPrint spreadsheet;
    QVERIFY(spreadsheet.folder.isValid());
    const QString report
        = buildMeetingDocument(QStringLiteral("results"), QStringLiteral("1"), QStringLiteral("1"));
    QVERIFY(!report.isEmpty());
    const QList<PrintedRoute> routes = printOnEveryRoute(spreadsheet, report);
    QCOMPARE(routes.size(), 3);
    for (const PrintedRoute &route : routes)
        QVERIFY2(pdfPageCount(route.pdf) == 1, qPrintable(route.name));
    TestDb::drop(QStringLiteral("VT_BASE"));
}

QTEST_MAIN(TestSpreadsheetCopy)
#include "tst_spreadsheetcopy.moc"
