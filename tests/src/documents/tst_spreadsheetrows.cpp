#include "QGUIExtender.h"
#include "bulletinsreport.h"
#include "documentfixture.h"
#include "printreport.h"
#include "protocolreport.h"
#include "reestrreport.h"
#include "spreadsheetprint.h"
#include "testsupport.h"
#include "xmlreport.h"

#include <QSqlQuery>
#include <QtTest>

// The documents of a house of hard cases printed by LibreOffice, from the report file and from
// its .xlsx copy: LibreOffice breaks the texts into lines itself, and every line stays inside its
// row.
class TestSpreadsheetRows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyLineInItsRow_data();
    void everyLineInItsRow();
    void cutLineSeen();
};

namespace {

// Owners' names of 200 characters and of a few words that a line of a name column holds but
// for a letter or two, title documents of record numbers, a firm initiator of 250 characters,
// and vote totals of four figures before the comma.
void useHardCases()
{
    QSqlQuery query(mainDatabase);
    const QString person = QStringLiteral("UPDATE persons SET person_name = '%1' WHERE person_code "
                                          "= %2");
    QVERIFY(query.exec(person
                           .arg(longText(QStringLiteral("Смирнов-Константинопольский Алексей "
                                                        "Владимирович"),
                                         200))
                           .arg(3)));
    const QList<QPair<int, QString>> names {
        { 7,
          QStringLiteral("Кузнецов Сергей Валентина Иванов Лебедева Григорьевна Оглы Валентина") },
        { 9, QStringLiteral("Алексей Иванов Александрович Сергей Петрович") },
        { 10, QStringLiteral("Григорьевна Макаров Анастасия Смирнов-Константинопольский") },
        { 11, QStringLiteral("Лебедева Сергей Валентина Мамедов Дмитрий") },
        { 12, QStringLiteral("Степан Рустам Макаров Александрович Дмитрий Эльдар") },
        { 13, QStringLiteral("Степан Мамедов Иванов Алексей Римская-Корсакова") },
        { 14,
          QStringLiteral("Вячеславовна Эльдар Ильич Рустам Макаров Макаров Ильич Ильич Иванов "
                         "Ильич Валентина") },
        { 15,
          QStringLiteral("Степан Кузнецов Владимирович Рустам Мамедов Вячеславовна "
                         "Римская-Корсакова") },
        { 16,
          QStringLiteral("Алексей Григорьевна Ильич Оглы Степан Лебедева Лебедева Ильич Оглы "
                         "Алексей Римская-Корсакова Иванов") },
        { 17, QStringLiteral("Мамедов Мамедов Вячеславовна Вячеславовна Римская-Корсакова") },
        { 18, QStringLiteral("Лебедева Мамедов Мамедов Алексей Анастасия Римская-Корсакова") },
        { 19,
          QStringLiteral("Кузнецов Владимирович Григорьевна Владимирович Анастасия Анастасия "
                         "Римская-Корсакова Римская-Корсакова") },
    };
    for (const auto &name : names)
        QVERIFY(query.exec(person.arg(name.second).arg(name.first)));
    // Record numbers that LibreOffice breaks after a hyphen.
    QVERIFY(query.exec(QStringLiteral(
        "UPDATE vt_owners SET ownership_document = 'Выписка из ЕГРН 35:28:0102003:285-35/012/"
        "2017-6, 35:28:0102003:286-35/012/2017-7, 35:28:0102003:287-35/012/2017-8' WHERE "
        "owner_key IN (5, 6, 7)")));
    const QString firm = longText(QStringLiteral("Общество с ограниченной ответственностью "
                                                 "«Управляющая компания «Уютный дом»"),
                                  250);
    QVERIFY(query.exec(
        QStringLiteral("UPDATE Firms SET Firm_Name = '%1' WHERE Firm_Code = 1").arg(firm)));
    QVERIFY(query.exec(
        QStringLiteral("UPDATE vt_inviteds SET invited_name = '%1' WHERE invited_key = 1")
            .arg(firm)));
    QVERIFY(query.exec(QStringLiteral("UPDATE Room_Info SET Area_Common = Area_Common * 4.07")));
}

} // namespace

void TestSpreadsheetRows::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice is not installed");
    // LibreOffice's profile for the spreadsheet print goes to a test data folder.
    QStandardPaths::setTestModeEnabled(true);
}

void TestSpreadsheetRows::init()
{
    useDemoMeetings();
    useHardCases();
}

void TestSpreadsheetRows::cleanup()
{
    TestDb::drop(QStringLiteral("VT_BASE"));
}

// The protocol with its appendices (the delivery register among them), the ballots and the
// owners' register, printed by LibreOffice from the report file and from the .xlsx copy: every
// word of every cell inside its row, on the page ours puts it on.
void TestSpreadsheetRows::everyLineInItsRow_data()
{
    QTest::addColumn<QString>("document");
    QTest::newRow("protocol") << "protocol";
    QTest::newRow("ballots") << "ballots";
    QTest::newRow("register") << "register";
}

void TestSpreadsheetRows::everyLineInItsRow()
{
    QFETCH(QString, document);
    SpreadsheetPrint spreadsheet;
    QVERIFY(spreadsheet.folder.isValid());
    const QString report = document == QLatin1String("protocol")
        ? CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false)
        : document == QLatin1String("ballots") ? CreateBulletinsReport(QStringLiteral("1"))
                                               : CreateReestrReport(QStringLiteral("1"));
    if (document == QLatin1String("protocol"))
        QVERIFY(ReportFile::text(report).contains(QStringLiteral("Реестр вручения")));
    QVERIFY(!report.isEmpty());
    const QString printed = spreadsheet.print(report);
    QVERIFY2(spreadsheet.watcher.count() == 0, qPrintable(spreadsheet.watcher.last().text));
    const QString xlsx = xlsxCopy(report);
    QVERIFY(!xlsx.isEmpty());
    const QString printedCopy = spreadsheet.print(xlsx);
    QVERIFY2(spreadsheet.watcher.count() == 0, qPrintable(spreadsheet.watcher.last().text));
    QStringList faults;
    for (const QString &fault : missingWords(report, printed) + wordsOutsideRows(report, printed))
        faults << QStringLiteral("report file: ") + fault;
    for (const QString &fault :
         missingWords(report, printedCopy) + wordsOutsideRows(report, printedCopy, true))
        faults << QStringLiteral(".xlsx copy: ") + fault;
    QVERIFY2(faults.isEmpty(),
             qPrintable(QFileInfo(report).fileName() + QLatin1Char('\n')
                        + faults.join(QLatin1Char('\n'))));
}

// A row given less height than its lines need loses the last of them on LibreOffice's page, and
// the reading back sees it.
void TestSpreadsheetRows::cutLineSeen()
{
    SpreadsheetPrint spreadsheet;
    QVERIFY(spreadsheet.folder.isValid());
    const QString report = CreateReestrReport(QStringLiteral("1"));
    XmlReport file;
    QVERIFY(file.load(report));
    file.selectWorksheet(ReportFile::sheets(report).value(0));
    const QDomNodeList cells = file.table.elementsByTagName(QStringLiteral("Cell"));
    for (int i = 0; i < cells.size(); ++i) {
        const QDomElement cell = cells.item(i).toElement();
        if (XmlReport::cellText(cell).startsWith(QStringLiteral("Смирнов-Константинопольский")))
            cell.parentNode().toElement().setAttribute(QStringLiteral("ss:Height"), 30);
    }
    QVERIFY(file.save(report, false));
    const QString printed = spreadsheet.print(report);
    QVERIFY2(spreadsheet.watcher.count() == 0, qPrintable(spreadsheet.watcher.last().text));
    const QStringList outside = wordsOutsideRows(report, printed);
    QVERIFY(!outside.isEmpty());
    QVERIFY2(outside.first().contains(QStringLiteral("Смирнов-Константинопольский")),
             qPrintable(outside.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestSpreadsheetRows)
#include "tst_spreadsheetrows.moc"
