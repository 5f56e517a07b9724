#include "documentfixture.h"
#include "meetingpaperstest.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

// A site's template with a row far below a row of a block that every paper repeats, as a
// spreadsheet program writes a text typed far below the block: each copy of the block would copy
// the gap. The paper is refused in words naming the template, within a bounded memory and time,
// and nothing is written.
class TestTemplateGaps : public MeetingPapersTest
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

struct RepeatedBlock
{
    const char *templateFile;
    const char *block;
};

// A block each paper prints once an owner or an item, or more often.
RepeatedBlock repeatedBlock(const QString &document)
{
    if (document == QLatin1String("register"))
        return { "reestr.xml", "#BLOCK#REESTR_DETAIL#" };
    if (document == QLatin1String("notice"))
        return { "WO.xml", "#BLOCK#MESSAGE_ORDER_LINES#" };
    if (document == QLatin1String("ballots"))
        return { "WB.xml", "#BLOCK#ORDER_LINES#" };
    if (document == QLatin1String("results"))
        return { "votes.xml", "#BLOCK#VOTES_DETAIL#" };
    // The protocol's register is an appendix, filled through a copy of the report.
    return { "WP.xml", "#BLOCK#REESTR_DETAIL#" };
}

// The shipped template with a row at the index given right below the block's first row.
QByteArray withGap(const QByteArray &shipped, const QByteArray &block, const QByteArray &index)
{
    const int name = shipped.indexOf(block);
    const QByteArray rowEnd("</Row>");
    const int firstRow = shipped.indexOf(rowEnd, shipped.indexOf(rowEnd, name) + rowEnd.size());
    if (name < 0 || firstRow < 0)
        return QByteArray();
    QByteArray result = shipped;
    return result.insert(firstRow + rowEnd.size(),
                         "\n<Row ss:Index=\"" + index
                             + "\"><Cell><Data ss:Type=\"String\">x</Data></Cell></Row>");
}

} // namespace

void TestTemplateGaps::init()
{
    useDemoMeetings();
}

void TestTemplateGaps::cleanup()
{
    TestDb::drop(QStringLiteral("VT_BASE"));
}

void TestTemplateGaps::addCases(const QString &)
{
    QTest::addColumn<QByteArray>("index"); // of the row below the block's first row
    // Copied for every owner, the gap would fill the machine's memory.
    QTest::newRow("a million rows below") << QByteArray("1000000");
    // More rows than a sheet holds after some fifty copies.
    QTest::newRow("twenty thousand rows below") << QByteArray("20000");
}

void TestTemplateGaps::check(const QString &document)
{
    QFETCH(QByteArray, index);
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const RepeatedBlock repeated = repeatedBlock(document);
    QFile shipped(folder.filePath(QStringLiteral("Templates/%1").arg(repeated.templateFile)));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray content = withGap(shipped.readAll(), repeated.block, index);
    QVERIFY(!content.isEmpty());
    const QString local
        = folder.filePath(QStringLiteral("Templates/Local/%1").arg(repeated.templateFile));
    QVERIFY(QDir().mkpath(QFileInfo(local).path()));
    QVERIFY(TestFiles::write(local, content));

    DialogWatcher watcher;
    const ProcessorClock clock;
    {
        const MemoryCeiling ceiling(1536);
        QCOMPARE(buildMeetingDocument(document, QStringLiteral("1"), QStringLiteral("1")),
                 QString());
    }
    QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
    watcher.poll();
    QCOMPARE(watcher.titles(), QStringList { "Ошибка" });
    QCOMPARE(watcher.last().text,
             QStringLiteral("Файл шаблона %1 не годится: его блоки, повторённые для документа, "
                            "заняли бы больше строк, чем вмещает лист электронной таблицы "
                            "(1 048 576), - например, из-за строки далеко ниже блока; замените "
                            "файл исправным")
                 .arg(QDir::toNativeSeparators(QFileInfo(local).absoluteFilePath())));
    QCOMPARE(folder.reports(), QStringList());
}

QTEST_MAIN(TestTemplateGaps)
#include "tst_templategaps.moc"
