#include "documentfixture.h"
#include "meetingpaperstest.h"
#include "printoutput.h"
#include "spreadsheetprint.h"
#include "testsupport.h"
#include "xlsxdocument.h"

#include <QRegularExpression>
#include <QtTest>

// The texts of the templates' markup typed into every field that reaches a paper: each paper
// prints them as typed and loses nothing, in its report file, loaded again, and on our painter's
// pages.
class TestTypedMarkup : public MeetingPapersTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

private:
    void addCases(const QString &document) override;
    void check(const QString &document) override;
};

namespace {

// The typed fields of the demo meetings that the papers print.
const QList<QPair<QString, QStringList>> typedFields {
    { QStringLiteral("vt_meetings"),
      { QStringLiteral("meeting_place"), QStringLiteral("decision_place"),
        QStringLiteral("review_place"), QStringLiteral("storage_place"),
        QStringLiteral("storage_place_copy") } },
    { QStringLiteral("vt_meeting_items"),
      { QStringLiteral("item_text"), QStringLiteral("listen"), QStringLiteral("propose"),
        QStringLiteral("decide"), QStringLiteral("voiting_propose") } },
    { QStringLiteral("persons"), { QStringLiteral("person_name") } },
};

// Types the markup into every typed field: before its value, and after a person's name, whose
// words the appeals are made of. The item texts that stand for "nothing written" stay as they are.
void typeIntoEveryField(const QString &typed)
{
    for (const auto &table : typedFields) {
        const bool after = table.first == QLatin1String("persons");
        for (const QString &column : table.second)
            TestDb::exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NOT NULL AND "
                                        "%2 NOT IN ('', ' ', '0')")
                             .arg(table.first, column,
                                  after ? QStringLiteral("%1 || ' %2'").arg(column, typed)
                                        : QStringLiteral("'%1 ' || %2").arg(typed, column)));
    }
}

// The rows of every sheet of a report file as the file holds them, but for the appeals to an
// owner, the invisible joiners and the typed text left out, every number as "N": a longer text
// may take more pages.
QStringList printedRows(const QString &report, const QString &typed = QString())
{
    static const QRegularExpression number(QStringLiteral("\\d+"));
    QStringList rows;
    for (const QString &sheet : ReportFile::sheets(report)) {
        for (QString row : ReportFile::rows(report, sheet)) {
            // An appeal is made of a name's words, not printed as typed.
            if (row.startsWith(QStringLiteral("Уважаем")))
                continue;
            row.remove(QChar(0x2060));
            if (!typed.isEmpty())
                row.remove(typed + QLatin1Char(' ')).remove(QLatin1Char(' ') + typed);
            rows << row.replace(number, QStringLiteral("N"));
        }
    }
    return rows;
}

// How often the text stands in the text, blanks left out of both: a long word may be broken
// over lines.
int occurrences(QString text, QString of)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.remove(QChar(0x2060)).remove(blanks).count(of.remove(blanks));
}

// Every cell text of the first sheet of an .xlsx workbook, as our reader reads it back.
QString firstSheetCells(const QString &xlsx)
{
    const XlsxReader reader(xlsx);
    QStringList texts;
    for (int row = 1; row <= reader.lastRow(); ++row) {
        for (const int column : reader.columnsFrom(row))
            texts << reader.read(row, column).toString();
    }
    return texts.join(QLatin1Char('\n'));
}

} // namespace

void TestTypedMarkup::init()
{
    usePageSize();
    TestDb::createMain(QString(), true);
}

void TestTypedMarkup::cleanup()
{
    TestDb::drop(QStringLiteral("VT_BASE"));
}

void TestTypedMarkup::addCases(const QString &)
{
    QTest::addColumn<QString>("typed");
    for (const char *typed : { "#BLOCK#", "#BLOCK#ITEM_HEADER#", "#df_1#", "#item_text#",
                               "#owner_name#", "#House_address#", "#QR#", "#Image#" })
        QTest::newRow(typed) << QString::fromLatin1(typed);
}

void TestTypedMarkup::check(const QString &document)
{
    QFETCH(QString, typed);
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString plain = buildMeetingDocument(document, QStringLiteral("1"), QStringLiteral("1"));
    QVERIFY(!plain.isEmpty());
    const QStringList plainRows = printedRows(plain);
    QVERIFY(QFile::rename(plain, plain + QStringLiteral(".plain")));

    typeIntoEveryField(typed);
    const QString report = buildMeetingDocument(document, QStringLiteral("1"), QStringLiteral("1"));
    QVERIFY(!report.isEmpty());
    // Every row is there, in the report file loaded again, and the typed text with it.
    const QStringList rows = printedRows(report, typed);
    QCOMPARE(QSet<QString>(rows.cbegin(), rows.cend()),
             QSet<QString>(plainRows.cbegin(), plainRows.cend()));
    int typedCount = 0;
    for (const QString &sheet : ReportFile::sheets(report))
        typedCount += occurrences(ReportFile::text(report, sheet), typed);
    QVERIFY(typedCount > 0);
    // On our painter's pages it is a text as typed, never a QR code or a picture.
    const QString printed = pdfText(ourPdf(report));
    QVERIFY(!printed.contains(QChar(0x2060)));
    QCOMPARE(occurrences(printed, typed), typedCount);
    // The .xlsx copy a user edits and searches holds the text as typed, nothing hidden in it.
    const QString copy = xlsxCopy(report);
    QVERIFY(!copy.isEmpty());
    const QString copied = firstSheetCells(copy);
    QVERIFY(!copied.contains(QChar(0x2060)));
    const int onFirstSheet
        = occurrences(ReportFile::text(report, ReportFile::sheets(report).value(0)), typed);
    QVERIFY(onFirstSheet > 0);
    QCOMPARE(occurrences(copied, typed), onFirstSheet);
}

QTEST_MAIN(TestTypedMarkup)
#include "tst_typedmarkup.moc"
