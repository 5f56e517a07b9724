#include "QGUIExtender.h"
#include "bulletinsreport.h"
#include "documentfixture.h"
#include "documentframe.h"
#include "messagereport.h"
#include "printoutput.h"
#include "printreport.h"
#include "protocolreport.h"
#include "reestrreport.h"
#include "testsupport.h"
#include "votesreport.h"

#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

// What reaches the paper of the five documents of both demo meetings and of a meeting of 30
// items, on desktops of different resolutions: every painted line inside its row and no row
// taller than its text, every row inside the page's margins, no heading last on its page, every
// further page of a ballot naming its ballot with the table's heads, the same pages everywhere,
// nothing of a long protocol lost and every sheet of it numbered, an appendix of several sheets
// numbered through.
class TestPrintedPages : public QObject
{
    Q_OBJECT
private slots:
    void onDesktop_data();
    void onDesktop();
    void documentsPrinted();

private:
    QMap<QString, QStringList> m_pages; // by data set: the pages of each sheet
};

namespace {

const char resultVariable[] = "VT_PRINTED_PAGES_RESULT";
const char dataVariable[] = "VT_PRINTED_PAGES_DATA";
const int manyItems = 30;

// The edge data: a name of 200 characters and minutes of 2,000 characters in what was heard,
// proposed and decided on the first item.
void useEdgeData()
{
    QSqlQuery query(mainDatabase);
    QVERIFY(query.exec(QStringLiteral("UPDATE persons SET person_name = '%1' WHERE person_code = 3")
                           .arg(longText(QStringLiteral("Смирнов-Константинопольский Алексей "
                                                        "Владимирович"),
                                         200))));
    const QString works = longText(QStringLiteral("замена кровельного покрытия, ремонт "
                                                  "водосточной системы и козырьков подъездов, "
                                                  "35:28:0102003:285-35/012/2017-6,"),
                                   2000);
    QVERIFY(query.exec(QStringLiteral("UPDATE vt_meeting_items SET listen = '%1', propose = '%1', "
                                      "decide = '%1' WHERE item_key = 1")
                           .arg(works)));
}

// Meeting 1 with as many items as a long agenda has: the further items copy item 3 with its
// votes.
void useManyItems()
{
    QSqlQuery query(mainDatabase);
    for (int number = 6; number <= manyItems; ++number) {
        const int key = 100 + number;
        QVERIFY(query.exec(
            QStringLiteral("INSERT INTO vt_meeting_items (item_key, meeting_key, decision_type, "
                           "item_number, item_text, listen, propose, decide, voiting_propose, "
                           "comment, for_signature) SELECT %1, meeting_key, decision_type, %2, "
                           "item_text, listen, propose, decide, voiting_propose, comment, 0 FROM "
                           "vt_meeting_items WHERE item_key = 3")
                .arg(key)
                .arg(number)));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO vt_votes (vote_key, item_key, "
                                          "participant_key, vote_value) SELECT %1 * 1000 + "
                                          "participant_key, %1, participant_key, vote_value FROM "
                                          "vt_votes WHERE item_key = 3")
                               .arg(key)));
    }
}

// The faults of one page of a sheet of ballots: a page that does not open a ballot names it
// with its owner and page number, and shows the table's heads when it holds agenda lines.
QStringList ballotPageFaults(const QString &where, const QStringList &rows, int pageInBallot)
{
    if (rows.value(0).startsWith(QStringLiteral("Многоквартирный дом:")))
        return {};
    const QString head = rows.value(0);
    QStringList faults;
    if (!QRegularExpression(QStringLiteral("^Решение \\(бюллетень\\) № \\d+: \\S.*, помещение № "
                                           "\\S.*\\. Лист %1$")
                                .arg(pageInBallot))
             .match(head)
             .hasMatch())
        faults << QStringLiteral("%1 opens with \"%2\", not its ballot's line of page %3")
                      .arg(where, head)
                      .arg(pageInBallot);
    const bool agenda = rows.filter(QRegularExpression(QStringLiteral("^\\d+ \\| "))).size() > 0;
    if (agenda && !rows.value(1).contains(QStringLiteral("За | Против")))
        faults << QStringLiteral("%1 holds agenda lines without the table's heads").arg(where);
    return faults;
}

// Cells whose painted lines are taller than their rows, rows fitted far taller than their
// texts, pages whose rows reach into the bottom margin or end with a heading, ballots' further
// pages without their line and heads, and sheets of one appendix not numbered through, of every
// sheet of a report file; pages receives "file/sheet: count".
QStringList printedFaults(const QString &path, QStringList *pages)
{
    QStringList faults;
    PrintReport painter(nullptr);
    if (!painter.report.load(path))
        return { QStringLiteral("%1 cannot be read").arg(path) };
    painter.setPaperSize();
    const QString file = QFileInfo(path).fileName();
    QStringList sheets;
    for (QDomElement sheet = painter.report.workbook.firstChildElement(QStringLiteral("Worksheet"));
         !sheet.isNull(); sheet = sheet.nextSiblingElement(QStringLiteral("Worksheet")))
        sheets << sheet.attribute(QStringLiteral("ss:Name"));
    const bool ballots = file.startsWith(QStringLiteral("Bulletins"));
    const QRegularExpression appendixPart(QStringLiteral("^(App_\\d+)_(\\d+)$"));
    QString previousAppendix;
    int appendixPages = 0;
    for (const QString &sheet : qAsConst(sheets)) {
        painter.setupSheet(sheet);
        XmlReport &report = painter.report;
        const int defaultHeight = report.defaultRowHeight(false);
        int left, right, top, bottom;
        report.pageMarginsPixels(left, right, top, bottom);
        const qreal paperBottom
            = painter.printer->pageLayout().paintRectPoints().height() * 96 / 72;
        const QRegularExpressionMatch part = appendixPart.match(sheet);
        const bool continued = part.hasMatch() && part.captured(1) == previousAppendix;
        if (report.firstPageNumber() != (continued ? appendixPages + 1 : 1))
            faults << QStringLiteral("%1/%2 starts at page %3 after %4 pages of its appendix")
                          .arg(file, sheet)
                          .arg(report.firstPageNumber())
                          .arg(continued ? appendixPages : 0);
        appendixPages = (continued ? appendixPages : 0) + painter.pages.size();
        previousAppendix = part.captured(1);
        int pageInBallot = 1;
        for (const PrintPage &page : qAsConst(painter.pages)) {
            report.setCurrentRow(page.rowBefore);
            int y = top;
            QStringList rows;
            QDomElement lastText;
            while (report.nextRow() && report.currentRow != page.rowAfter) {
                QStringList texts;
                qreal tallestText = 0;
                for (QDomElement cell = report.currentRow.firstChildElement(QStringLiteral("Cell"));
                     !cell.isNull(); cell = cell.nextSiblingElement(QStringLiteral("Cell"))) {
                    const qreal text = painter.paintedTextHeight(cell);
                    const int height = report.mergedCellHeight(cell, true, defaultHeight);
                    tallestText = qMax(tallestText, text);
                    if (!XmlReport::cellText(cell).trimmed().isEmpty())
                        texts << XmlReport::cellText(cell).simplified();
                    if (text > height)
                        faults << QStringLiteral("%1/%2 row %3: text %4 px in a row of %5 px: %6")
                                      .arg(file, sheet)
                                      .arg(report.currentRowNumber())
                                      .arg(text)
                                      .arg(height)
                                      .arg(XmlReport::cellText(cell).left(60));
                }
                const int height = report.currentRowHeight(true);
                // A row fitted to its text is a line's spacing taller at most; the template's
                // fixed heights are its own.
                if (tallestText > 0
                    && report.currentRow.attribute(QStringLiteral("ss:AutoFitHeight")) != "0"
                    && height > tallestText * 1.1 + 20)
                    faults << QStringLiteral("%1/%2 row %3: %4 px high for a text of %5 px: %6")
                                  .arg(file, sheet)
                                  .arg(report.currentRowNumber())
                                  .arg(height)
                                  .arg(tallestText)
                                  .arg(texts.join(QStringLiteral(" | ")).left(60));
                if (!texts.isEmpty()) {
                    rows << texts.join(QStringLiteral(" | "));
                    lastText = report.currentRow;
                }
                y += height != 0 ? height : defaultHeight;
            }
            const QString where
                = QStringLiteral("%1/%2 page %3").arg(file, sheet).arg(page.pageNumber);
            if (page.pageNumber < painter.pages.size() && isHeadingRow(report, lastText))
                faults << QStringLiteral("%1 ends with the heading \"%2\"")
                              .arg(where, rows.value(rows.size() - 1).left(60));
            if (ballots) {
                pageInBallot = rows.value(0).startsWith(QStringLiteral("Многоквартирный дом:"))
                    ? 1
                    : pageInBallot + 1;
                faults << ballotPageFaults(where, rows, pageInBallot);
            }
            if (y > paperBottom - bottom)
                faults
                    << QStringLiteral(
                           "%1/%2 page %3 ends at %4 px below the margin at %5 px (fill %6 of %7)")
                           .arg(file, sheet)
                           .arg(page.pageNumber)
                           .arg(y)
                           .arg(paperBottom - bottom)
                           .arg(y - top)
                           .arg(report.pageHeight);
        }
        *pages << QStringLiteral("%1/%2: %3").arg(file, sheet).arg(painter.pages.size());
    }
    return faults;
}

// The text of each page of a PDF.
QStringList pdfPages(const QString &path)
{
    QStringList pages = pdfText(path).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString selectFirst(const QString &statement)
{
    QSqlQuery query(mainDatabase);
    query.exec(statement);
    return query.next() ? query.value(0).toString() : QString();
}

} // namespace

void TestPrintedPages::onDesktop_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("dpi");
    QTest::newRow("demo at 96 dpi") << "demo" << 96;
    QTest::newRow("demo at 120 dpi") << "demo" << 120;
    QTest::newRow("edge data at 96 dpi") << "edge" << 96;
    QTest::newRow("edge data at 120 dpi") << "edge" << 120;
    QTest::newRow("30 items at 96 dpi") << "items" << 96;
    QTest::newRow("30 items at 120 dpi") << "items" << 120;
}

// Each resolution is a desktop of its own: the documents are built and printed by this program
// started again with the desktop's font resolution set.
void TestPrintedPages::onDesktop()
{
    QFETCH(QString, data);
    QFETCH(int, dpi);
    QTemporaryDir dir;
    const QString result = dir.filePath(QStringLiteral("pages.txt"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_FONT_DPI"), QString::number(dpi));
    environment.insert(QLatin1String(resultVariable), result);
    environment.insert(QLatin1String(dataVariable), data);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("documentsPrinted") });
    QVERIFY(child.waitForFinished(240000));
    const QString output = QString::fromUtf8(child.readAll());
    QVERIFY2(child.exitCode() == 0, qPrintable(output));
    QFile file(result);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList pages = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QVERIFY(pages.size() > 5);
    if (m_pages.contains(data))
        QCOMPARE(pages, m_pages.value(data));
    else
        m_pages.insert(data, pages);
}

void TestPrintedPages::documentsPrinted()
{
    const QString result = qEnvironmentVariable(resultVariable);
    if (result.isEmpty())
        QSKIP("run by onDesktop on a desktop of its own");
    const QString data = qEnvironmentVariable(dataVariable);
    // The pages are those of the printer the painter paints on.
    TestDb::createMain(QString(), true);
    if (data == QLatin1String("edge"))
        useEdgeData();
    if (data == QLatin1String("items"))
        useManyItems();
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString protocol = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);
    const QStringList paths {
        CreateReestrReport(QStringLiteral("1")),
        CreateMessageReport(QStringLiteral("1"), true, true, false, QString()),
        CreateBulletinsReport(QStringLiteral("1")),
        CreateVotesReport(QStringLiteral("1"), QStringLiteral("1")),
        protocol,
    };
    QVERIFY(!paths.contains(QString()));
    QStringList pages;
    QStringList faults;
    for (const QString &path : paths)
        faults << printedFaults(path, &pages);
    // Meeting 2: prepared, not voted; its house half registered, a firm initiating it. Its
    // register takes the name of meeting 1's, which has been read.
    if (data == QLatin1String("demo")) {
        const QStringList second {
            CreateReestrReport(QStringLiteral("2")),
            CreateMessageReport(QStringLiteral("2"), true, true, false, QString()),
            CreateBulletinsReport(QStringLiteral("2")),
            CreateVotesReport(QStringLiteral("2"), QStringLiteral("6")),
            CreateProtocolReport(QStringLiteral("2"), QStringLiteral("0"), false)
        };
        QVERIFY(!second.contains(QString()));
        for (const QString &path : second)
            faults << printedFaults(path, &pages);
    }
    for (const QString &fault : qAsConst(faults))
        qWarning().noquote() << fault;
    QVERIFY(faults.isEmpty());

    // The list of appendices names the pages each appendix the protocol fills has.
    const QRegularExpression listed(
        QStringLiteral("^(\\d+)\\. (Реестр собственников|Копия сообщения|Список инициаторов|Список "
                       "присутствующих).* \\(на (\\d+) лист"));
    const QStringList protocolRows = ReportFile::rows(protocol, QStringLiteral("Protocol"));
    int checked = 0;
    for (const QString &row : protocolRows) {
        const QRegularExpressionMatch match = listed.match(row);
        if (!match.hasMatch())
            continue;
        const QString number = match.captured(1);
        int sheetPages = 0;
        for (const QString &line : qAsConst(pages)) {
            if (!line.startsWith(QFileInfo(protocol).fileName() + QLatin1Char('/')))
                continue;
            const QRegularExpression sheet(QStringLiteral("/App_%1(_\\d+)?: (\\d+)$").arg(number));
            const QRegularExpressionMatch found = sheet.match(line);
            if (found.hasMatch())
                sheetPages += found.captured(2).toInt();
        }
        QCOMPARE(QString::number(sheetPages) + QLatin1Char(' ') + number,
                 match.captured(3) + QLatin1Char(' ') + number);
        ++checked;
    }
    QVERIFY(checked >= 3);

    // The protocol on paper keeps its end, and every page carries its number.
    PrintReport painter(nullptr);
    painter.printFile(protocol, false, 1, QString(), 1, 32767, true, true);
    const QStringList pdf = pdfPages(PrintReport::siblingFileName(protocol, QStringLiteral("pdf")));
    int painted = 0;
    for (const QString &line : qAsConst(pages))
        if (line.startsWith(QFileInfo(protocol).fileName()))
            painted += line.section(QLatin1Char(' '), -1).toInt();
    QCOMPARE(pdf.size(), painted);
    for (int page = 0; page < pdf.size(); ++page)
        QVERIFY2(pdf.at(page).contains(QRegularExpression(QStringLiteral("Лист \\d+"))),
                 qPrintable(QStringLiteral("page %1 has no number").arg(page + 1)));
    const QString text = pdf.join(QLatin1Char(' ')).simplified();
    const QString lastDecision
        = selectFirst(QStringLiteral("SELECT decide FROM vt_meeting_items WHERE meeting_key = 1 "
                                     "ORDER BY item_number DESC LIMIT 1"));
    const QString lastSigner = selectFirst(QStringLiteral(
        "SELECT max(P.person_name) FROM vt_meeting_participants MP JOIN vt_votes V ON "
        "V.participant_key = MP.participant_key JOIN vt_owners O ON O.owner_key = MP.owner_key "
        "JOIN persons P ON P.person_code = O.person_code JOIN vt_meeting_items I ON I.item_key = "
        "V.item_key WHERE V.vote_value = 30016 AND I.meeting_key = 1 AND I.for_signature = 1"));
    QVERIFY(!lastSigner.isEmpty());
    for (const QString &wanted :
         { lastDecision.left(60).simplified(), QStringLiteral("1. Реестр собственников"),
           QStringLiteral("Протокол подписан собственниками помещений"), lastSigner })
        QVERIFY2(text.contains(wanted), qPrintable(wanted));

    QFile file(result);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(pages.join(QLatin1Char('\n')).toUtf8());
    TestDb::drop(QStringLiteral("VT_BASE"));
}

QTEST_MAIN(TestPrintedPages)
#include "tst_printedpages.moc"
