/*
 * Checks the owners' register of one house from the database to the finished document. A small
 * main database is filled from one SQL script, then the tests compare the rows LoadReestrRows()
 * puts into a model, the report file CreateReestrReport() writes from a house code, and what
 * LibreOffice reads from that file. The expected texts depend on the script's exact areas, shares
 * and dates, so a change there has to be carried into several tests.
 */
#include "documentfixture.h"
#include "reestrreport.h"
#include "testsupport.h"

#include <QDate>
#include <QStandardItemModel>
#include <QtTest>

class TestReestrReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rowsInFlatOrder();
    void registerFile();
    void pageHeadOnEveryPage();
    void withoutLines_data();
    void withoutLines();
    void readByLibreOffice();
};

namespace {

// House 1: flats 2 (two owners), 10 room 2, 11 (share over 0), 1а, a room without a flat, an
// archived record of flat 5; house 2: one owner.
const char *const registerSql = R"(
INSERT INTO houses (house_code, house_name) VALUES (1, 'г. Энск, ул. Полевая, д. 1'),
    (2, 'г. Энск, ул. Полевая, д. 2'), (3, 'г. Энск, ул. Полевая, д. 3');
INSERT INTO accounts (account_code, house_code, flat, room) VALUES
    (11, 1, '2', NULL), (12, 1, '10', '2'), (13, 1, '1а', NULL), (14, 1, NULL, '3'),
    (15, 1, '11', NULL), (16, 1, '5', NULL), (21, 2, '1', NULL), (31, 3, '1', NULL);
INSERT INTO persons (person_code, person_name) VALUES
    (1, 'Петров Пётр Петрович'), (2, 'Андреева Анна Ивановна'), (3, 'Ким Ли'),
    (4, 'Сидоров Семён Семёнович'), (5, 'Орлова Ольга Олеговна'), (6, 'Зуев Захар Юрьевич'),
    (7, 'Белов Борис Борисович'), (8, 'Новиков Николай Николаевич');
INSERT INTO vt_owners (owner_key, person_code, account_code, ownership_date, ownership_document,
    archive, area, share_numerator, share_denominator) VALUES
    (1, 1, 11, '2010-05-06', 'Выписка из ЕГРН № 1', 0, 50.00, 1, 2),
    (2, 2, 11, '2010-05-06', 'Выписка из ЕГРН № 2', 0, 50.00, 1, 2),
    (3, 3, 12, '2015-02-01', 'Договор купли-продажи', 0, 18.40, 1, 1),
    (4, 4, 13, '2001-12-31', NULL, 0, 60.00, 1, 3),
    (5, 5, 14, '2019-03-05', 'Свидетельство', 0, 12.25, 1, 1),
    (6, 6, 15, NULL, 'Свидетельство', 0, 40.00, 1, 0),
    (7, 7, 16, '2000-01-01', 'Свидетельство', 1, 40.00, 1, 1),
    (8, 8, 21, '2000-01-01', 'Свидетельство', 0, 40.00, 1, 1),
    (9, 7, 31, '2000-01-01', 'Свидетельство', 1, 40.00, 1, 1);
)";

// Built once, during static initialization, so all comparisons use the date on which the test
// program started.
const QString reportName = QStringLiteral("Reestr_%1.xml")
                               .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));

} // namespace

void TestReestrReport::initTestCase()
{
    usePageSize();
}

// Qt Test calls this before each test function and each data row, so the records one test adds do
// not reach the next.
void TestReestrReport::init()
{
    TestDb::createMain(QString::fromUtf8(registerSql));
}

// Runs after a failed check too. The page size is reset here because a failing QVERIFY leaves
// pageHeadOnEveryPage() at once, and its small page would otherwise stay for later tests.
void TestReestrReport::cleanup()
{
    TestDb::drop(QStringLiteral("VT_BASE"));
    usePageSize();
}

void TestReestrReport::rowsInFlatOrder()
{
    QStandardItemModel model;
    LoadReestrRows(&model, QStringLiteral("1"));
    QCOMPARE(model.columnCount(), 6);
    const QStringList rows = modelRows(model);
    // Flats by length first, then by text; owners of one flat by name.
    const QStringList expected {
        "Орлова Ольга Олеговна|, комн. 3|1/1|12,25|05.03.2019|Свидетельство",
        "Андреева Анна Ивановна|2|1/2|25|06.05.2010|Выписка из ЕГРН № 2",
        "Петров Пётр Петрович|2|1/2|25|06.05.2010|Выписка из ЕГРН № 1",
        "Ким Ли|10, комн. 2|1/1|18,4|01.02.2015|Договор купли-продажи",
        "Зуев Захар Юрьевич|11|1/0|0||Свидетельство",
        "Сидоров Семён Семёнович|1а|1/3|20|31.12.2001|",
    };
    // The area is the owner's part of the whole: 50.00 at 1/2 gives 25, 60.00 at 1/3 gives 20. A
    // denominator of 0 gives 0 while the share still reads 1/0. The archived owner of flat 5 is
    // absent, and a missing date or document leaves an empty field.
    QCOMPARE(rows, expected);

    // A null model has to be tolerated; the check is only that the call returns.
    LoadReestrRows(nullptr, QStringLiteral("1"));
}

void TestReestrReport::registerFile()
{
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString path = CreateReestrReport(QStringLiteral("1"));
    QCOMPARE(path, folder.filePath(QStringLiteral("Reports/") + reportName));
    QCOMPARE(folder.reports(), QStringList { reportName });

    const QStringList rows = ReportFile::rows(path);
    // The row of column numbers closes the table head, so the owners' lines start right after it.
    // An index above 0 also proves that something, the title at least, precedes it.
    const int numbers = rows.indexOf(QStringLiteral("1 | 2 | 3 | 4 | 5 | 6 | 7"));
    QVERIFY(numbers > 0);
    QVERIFY(rows.first().startsWith(QStringLiteral("Реестр собственников помещений")));
    QCOMPARE(rows.mid(numbers + 1),
             QStringList({ "1 | Орлова Ольга Олеговна | , комн. 3 | 1/1 | 12,25 | 05.03.2019 | "
                           "Свидетельство",
                           "2 | Андреева Анна Ивановна | 2 | 1/2 | 25 | 06.05.2010 | Выписка "
                           "из ЕГРН № 2",
                           "3 | Петров Пётр Петрович | 2 | 1/2 | 25 | 06.05.2010 | Выписка из "
                           "ЕГРН № 1",
                           "4 | Ким Ли | 10, комн. 2 | 1/1 | 18,4 | 01.02.2015 | Договор "
                           "купли-продажи",
                           "5 | Зуев Захар Юрьевич | 11 | 1/0 | 0 | Свидетельство",
                           "6 | Сидоров Семён Семёнович | 1а | 1/3 | 20 | 31.12.2001" }));
    QVERIFY(ReportFile::rowBreaks(path).isEmpty());

    // Printed again the same day: the same file, replaced.
    QCOMPARE(CreateReestrReport(QStringLiteral("1")), path);
    QCOMPARE(folder.reports(), QStringList { reportName });
}

void TestReestrReport::pageHeadOnEveryPage()
{
    QString insert;
    // Keys 100 to 129 stay clear of the script's own, and flats run from 1 to 30. Person 1 owns
    // them all, which lets the numbering check below find the lines by one name.
    for (int i = 0; i < 30; ++i)
        insert += QStringLiteral("INSERT INTO accounts (account_code, house_code, flat) VALUES "
                                 "(%1, 4, '%2'); INSERT INTO vt_owners (owner_key, person_code, "
                                 "account_code, archive, area, share_numerator, "
                                 "share_denominator) VALUES (%1, 1, %1, 0, 30, 1, 1);")
                      .arg(100 + i)
                      .arg(i + 1);
    QVERIFY(TestDb::runSql(QSqlDatabase::database(QStringLiteral("VT_BASE")), insert));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    // About 200 pixels of rows on a page.
    usePageSize(794, 276);
    const QString path = CreateReestrReport(QStringLiteral("4"));
    const QStringList rows = ReportFile::rows(path);
    const QList<int> breaks = ReportFile::rowBreaks(path);
    // At least three breaks make four pages or more, so the checks on each break below cannot pass
    // on an empty list.
    QVERIFY2(breaks.size() >= 3, qPrintable(QString::number(breaks.size()) + rows.join("\n")));

    const QString pageHead = QStringLiteral("№ п/п | Собственник помещения");
    QCOMPARE(rows.filter(QStringLiteral("Реестр собственников")).size(), 1);
    QCOMPARE(rows.filter(QStringLiteral("1 | 2 | 3 | 4 | 5 | 6 | 7")).size(), 1);
    // The column head stands once on the first page and once after each break: 3 breaks need 4
    // heads, while the title and the column numbers are not repeated.
    QCOMPARE(rows.filter(pageHead).size(), breaks.size() + 1);
    for (int row : breaks)
        QVERIFY2(rows.value(row).startsWith(pageHead), qPrintable(rows.value(row)));

    // The lines go on 1 to 30 across the pages.
    int expected = 1;
    for (const QString &row : rows) {
        if (row.contains(QStringLiteral("Петров Пётр Петрович"))) {
            QCOMPARE(row.section(QStringLiteral(" | "), 0, 0), QString::number(expected));
            ++expected;
        }
    }
    // Thirty lines, each raising the counter from 1, leave it at 31; a lost or doubled line would
    // not.
    QCOMPARE(expected, 31);

    int pageHeight = 0;
    const QList<int> fills = ReportFile::pageFills(path, QString(), &pageHeight);
    QCOMPARE(fills.size(), breaks.size() + 1);
    for (int fill : fills)
        QVERIFY(fill <= pageHeight);
}

void TestReestrReport::withoutLines_data()
{
    QTest::addColumn<QString>("houseCode");
    QTest::addColumn<QStringList>("boxes");
    // House 3 has one owner, archived, so this is a valid empty register: a file and no message
    // box.
    QTest::newRow("archived owners only") << "3" << QStringList();
    QTest::newRow("no house chosen") << "" << QStringList { "Ошибка" };
    QTest::newRow("not a key") << "1 OR 1=1" << QStringList { "Ошибка" };
}

void TestReestrReport::withoutLines()
{
    QFETCH(QString, houseCode);
    QFETCH(QStringList, boxes);
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    // Created before the report so that it is already there when an error box opens.
    DialogWatcher watcher;
    const QString path = CreateReestrReport(houseCode);
    watcher.poll();
    QCOMPARE(watcher.titles(), boxes);
    // A read that failed makes no document: its gaps would pass for an empty register.
    if (!boxes.isEmpty()) {
        QCOMPARE(path, QString());
        return;
    }
    const QStringList rows = ReportFile::rows(path);
    QVERIFY(!rows.isEmpty());
    // With the column numbers as the last row, the head is complete and no owner follows it.
    QCOMPARE(rows.last(), QStringLiteral("1 | 2 | 3 | 4 | 5 | 6 | 7"));
}

void TestReestrReport::readByLibreOffice()
{
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString path = CreateReestrReport(QStringLiteral("1"));
    Office office;
    const QMap<QString, QString> sheets = office.csvSheets(path);
    QCOMPARE(sheets.size(), 1);
    const QStringList lines = sheets.first().split(QLatin1Char('\n'));
    // CSV quotes a field that contains a comma, hence the quotes around the flat with its room and
    // around the area 18,4.
    QVERIFY(lines.contains(
        QStringLiteral("4,Ким Ли,\"10, комн. 2\",1/1,\"18,4\",01.02.2015,Договор купли-продажи")));
    // The missing date remains as an empty field between two commas, so the document keeps its
    // column.
    QVERIFY(lines.contains(QStringLiteral("5,Зуев Захар Юрьевич,11,1/0,0,,Свидетельство")));
}

QTEST_MAIN(TestReestrReport)
#include "tst_reestrreport.moc"
