#include "QGUIExtender.h"
#include "bulletinsreport.h"
#include "documentfixture.h"
#include "printoutput.h"
#include "protocolreport.h"
#include "spreadsheetprint.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QtTest>

// Texts of many lines on our own paper: every line on a page, on a line of its own, in its order,
// and none under a page's number; a text taller than a page goes on over the next.
class TestPaintedTexts : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyLineOnPaper_data();
    void everyLineOnPaper();
};

namespace {

// Lines numbered as a list of works is written, each short enough for a line of its own.
QStringList numberedLines(int count, const QString &first)
{
    QStringList lines { first };
    for (int number = 2; number <= count; ++number)
        lines << QStringLiteral("%1. Работы по пункту %1 плана текущего ремонта.").arg(number);
    return lines;
}

// The lines of a PDF as they stand on its pages, blanks made single.
QStringList pdfLines(const QString &pdf)
{
    QStringList lines;
    for (const QString &line :
         pdfText(pdf, true).split(QRegularExpression(QStringLiteral("[\n\f]"))))
        lines << line.simplified();
    return lines;
}

} // namespace

void TestPaintedTexts::init()
{
    useDemoMeetings();
}

void TestPaintedTexts::cleanup()
{
    TestDb::drop(QStringLiteral("VT_BASE"));
}

void TestPaintedTexts::everyLineOnPaper_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("opening");
    // Taller than a page: the protocol's decision on the first item.
    QTest::newRow("decision of 79 lines")
        << "decide" << numberedLines(79, QStringLiteral("Утвердить план текущего ремонта:"))
        << "РЕШИЛИ (ПОСТАНОВИЛИ): ";
    // The proposal every ballot shows under the third item; its second line begins with the
    // figure that ends the first.
    QTest::newRow("ballot proposal of 4 lines")
        << "voiting_propose"
        << numberedLines(4, QStringLiteral("Утвердить смету работ по приложению № 3"))
               .replaceInStrings(QRegularExpression(QStringLiteral("^2\\. .*")),
                                 QStringLiteral("3. Замена окон в подъездах."))
        << "Предложено: ";
}

void TestPaintedTexts::everyLineOnPaper()
{
    QFETCH(QString, column);
    QFETCH(QStringList, lines);
    QFETCH(QString, opening);
    TestDb::exec(
        QStringLiteral("UPDATE vt_meeting_items SET %1 = '%2' WHERE item_key = %3")
            .arg(column, lines.join(QLatin1Char('\n')),
                 column == QLatin1String("decide") ? QStringLiteral("1") : QStringLiteral("3")));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const bool ballots = column == QLatin1String("voiting_propose");
    const QString report = ballots
        ? CreateBulletinsReport(QStringLiteral("1"))
        : CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);
    QVERIFY(!report.isEmpty());
    const QStringList printed = pdfLines(ourPdf(report));
    // Every ballot, or the one protocol, shows the text once: its lines follow one another.
    const int copies = ballots ? printed.filter(QStringLiteral("РЕШЕНИЕ (БЮЛЛЕТЕНЬ) №")).size() : 1;
    QVERIFY(copies > 1 || !ballots);
    int shown = 0;
    for (int at = 0; at < printed.size(); ++at) {
        if (!printed.at(at).endsWith(opening + lines.first()))
            continue;
        int line = 1;
        for (int next = at + 1; next < printed.size() && line < lines.size(); ++next) {
            // A page's number and an empty line may stand between two lines of the text.
            if (printed.at(next).isEmpty()
                || printed.at(next).contains(QRegularExpression(QStringLiteral("^Лист \\d+$"))))
                continue;
            if (printed.at(next) != lines.at(line))
                break;
            ++line;
        }
        QVERIFY2(line == lines.size(),
                 qPrintable(QStringLiteral("copy %1 ends before \"%2\"")
                                .arg(shown + 1)
                                .arg(lines.value(line))));
        ++shown;
    }
    QCOMPARE(shown, copies);
    // The protocol's page numbers stand on lines of their own, under the text, not over it.
    for (const QString &line : ballots ? QStringList() : printed)
        QVERIFY2(!line.contains(QRegularExpression(QStringLiteral("Лист \\d+")))
                     || line.contains(QRegularExpression(QStringLiteral("^Лист \\d+$"))),
                 qPrintable(line));
}

QTEST_MAIN(TestPaintedTexts)
#include "tst_paintedtexts.moc"
