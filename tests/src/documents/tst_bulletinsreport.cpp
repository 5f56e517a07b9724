#include "bulletinsreport.h"
#include "documentfixture.h"
#include "testsupport.h"

#include <QStandardItemModel>
#include <QtTest>

class TestBulletinsReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void oneBallotPerOwner();
    void ballotTexts();
    void withoutDecisionDate();
    void withoutOwners();
    void runningNumberWithoutBlock();
    void longOwnerNameFitsFooter();
};

namespace {

const QString ballotTitle = QStringLiteral("РЕШЕНИЕ (БЮЛЛЕТЕНЬ) № ");

QStringList ownerBallot(const QStringList &rows, int number)
{
    const int start = rows.indexOf(ballotTitle + QString::number(number)) - 5;
    int end = rows.indexOf(ballotTitle + QString::number(number + 1)) - 5;
    if (end < 0)
        end = rows.size();
    return start < 0 ? QStringList() : rows.mid(start, end - start);
}

} // namespace

void TestBulletinsReport::initTestCase()
{
    usePageSize();
}

void TestBulletinsReport::init()
{
    TestDb::createMain(meetingFixtureSql());
}

void TestBulletinsReport::cleanup()
{
    TestDb::drop(QStringLiteral("VT_BASE"));
}

void TestBulletinsReport::oneBallotPerOwner()
{
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString path = CreateBulletinsReport(QStringLiteral("1"));
    QCOMPARE(path, folder.filePath(QStringLiteral("Reports/Bulletins_20190415.xml")));
    const QStringList rows = ReportFile::rows(path, QStringLiteral("Meeting"));
    QCOMPARE(rows.filter(ballotTitle).size(), 3);
    QCOMPARE(rows.first(), QStringLiteral("Многоквартирный дом: г. Энск, ул. Полевая, д. 1"));

    // A break after the last row of each ballot but the last: every ballot starts a page.
    const QList<int> breaks = ReportFile::rowBreaks(path, QStringLiteral("Meeting"));
    QCOMPARE(breaks.size(), 2);
    for (int row : breaks) {
        QVERIFY(rows.value(row - 1).startsWith(QStringLiteral("Дата заполнения")));
        QCOMPARE(rows.value(row), rows.first());
    }
    QVERIFY(rows.last().startsWith(QStringLiteral("Дата заполнения")));
}

void TestBulletinsReport::ballotTexts()
{
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString path = CreateBulletinsReport(QStringLiteral("1"));
    const QStringList rows = ReportFile::rows(path, QStringLiteral("Meeting"));

    // Owners in flat order, each with an appeal by the sex the name shows.
    const QStringList first = ownerBallot(rows, 1);
    QVERIFY(first.contains(QStringLiteral("Собственник: Иванов Иван Петрович")));
    QVERIFY(first.contains(QStringLiteral("Помещение № 1, количество голосов: 33,3333")));
    QVERIFY(first.contains(QStringLiteral("Документ о праве собственности: Свидетельство 1 от "
                                          "02.01.2010")));
    QVERIFY(first.contains(QStringLiteral("Уважаемый Иван Петрович !")));
    QVERIFY(first.contains(QStringLiteral("собственника помещения по вопросам, поставленным на "
                                          "голосование на годовом общем собрании собственников "
                                          "помещений в многоквартирном доме")));
    QVERIFY(first.contains(QStringLiteral(
        "C 15.04.2019 по 25.04.2019 в многоквартирном доме по адресу г. Энск, ул. Полевая, д. 1 "
        "состоится годовое собрание в форме очно-заочного голосования.")));
    QVERIFY(first.contains(QStringLiteral("Лист голосования с решениями собственника должен быть "
                                          "предоставлен до 25.04.2019 по адресу кв. 2.")));
    QVERIFY(first.contains(QStringLiteral("С информацией и материалами, необходимыми для "
                                          "принятия решения по вопросам повестки дня, Вы можете "
                                          "ознакомиться по адресу: офис управляющей компании")));
    // Each item with its proposal, an empty one for "0".
    const int item = first.indexOf(QStringLiteral("1 | Об избрании председателя собрания"));
    QVERIFY(item > 0);
    QCOMPARE(
        first.mid(item, 4),
        QStringList({ "1 | Об избрании председателя собрания", "Предложено: Избрать Иванова И. П.",
                      "2 | О ремонте крыши", "Предложено: " }));
    QVERIFY(first.contains(QStringLiteral("Собственник помещения № 1 | __________________")));
    QVERIFY(first.contains(QStringLiteral("Иванов Иван Петрович | (подпись)")));

    const QStringList second = ownerBallot(rows, 2);
    QVERIFY(second.contains(QStringLiteral("Уважаемая Мария Петровна !")));
    QVERIFY(second.contains(QStringLiteral("Помещение № 2, количество голосов: 50")));
    const QStringList third = ownerBallot(rows, 3);
    QVERIFY(third.contains(QStringLiteral("Уважаемый (-ая) Ли  !")));
    QVERIFY(third.contains(QStringLiteral("Документ о праве собственности: ")));
    QVERIFY(!rows.join(QLatin1Char('\n')).contains(QStringLiteral("Белов")));

    // The general text opens with a Latin C, as the forms always had it.
    QVERIFY(TestFiles::read(path).contains(">C 15.04.2019 "));
}

void TestBulletinsReport::withoutDecisionDate()
{
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString path = CreateBulletinsReport(QStringLiteral("3"));
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Bulletins_20190617.xml"));
    const QString text = ReportFile::text(path, QStringLiteral("Meeting"));
    QVERIFY(text.contains(QStringLiteral(
        "\n17.06.2019 в многоквартирном доме по адресу г. Энск, ул. Полевая, д. 1 состоится "
        "внеочередное собрание в форме очного голосования.\n")));
    QVERIFY(text.contains(QStringLiteral("на внеочередном общем собрании")));
    QVERIFY(!text.contains(QStringLiteral("Лист голосования")));
    QCOMPARE(text.count(ballotTitle), 3);
}

void TestBulletinsReport::withoutOwners()
{
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString path = CreateBulletinsReport(QStringLiteral("2"));
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Bulletins_20190516.xml"));
    QVERIFY(QFile::exists(path));
    QCOMPARE(ReportFile::rows(path, QStringLiteral("Meeting")), QStringList());
    QCOMPARE(ReportFile::rowBreaks(path, QStringLiteral("Meeting")), QList<int>());
}

void TestBulletinsReport::runningNumberWithoutBlock()
{
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    // A site's template without the owner's block still numbers the ballots 1, 2, 3.
    QByteArray local = TestFiles::read(folder.filePath(QStringLiteral("Templates/WB.xml")));
    local.replace("#BLOCK#HEADER_INDIVID#", "#BLOCK#UNUSED#");
    QVERIFY(TestFiles::write(folder.filePath(QStringLiteral("Templates/Local/WB.xml")), local));
    const QString path = CreateBulletinsReport(QStringLiteral("1"));
    const QStringList rows = ReportFile::rows(path, QStringLiteral("Meeting"));
    QCOMPARE(rows.filter(ballotTitle),
             QStringList({ ballotTitle + "1", ballotTitle + "2", ballotTitle + "3" }));
    QVERIFY(rows.filter(QStringLiteral("Многоквартирный дом:")).isEmpty());
}

void TestBulletinsReport::longOwnerNameFitsFooter()
{
    const QString name
        = QStringLiteral("Общество с ограниченной ответственностью «Управляющая компания по "
                         "содержанию и ремонту общего имущества многоквартирных домов Энского "
                         "городского округа имени первого председателя товарищества»");
    QVERIFY(
        TestDb::runSql(QSqlDatabase::database(QStringLiteral("VT_BASE")),
                       QStringLiteral("UPDATE persons SET person_name = '%1' WHERE person_name = "
                                      "'Иванов Иван Петрович'")
                           .arg(name)));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString path = CreateBulletinsReport(QStringLiteral("1"));

    // The signature block's name goes over several lines; its row is as tall as they are.
    const QList<double> heights = ReportFile::rowHeights(path, QStringLiteral("Meeting"), name);
    QCOMPARE(heights.size(), 1);
    QVERIFY2(heights.first() > 45, qPrintable(QString::number(heights.first())));
}

QTEST_MAIN(TestBulletinsReport)
#include "tst_bulletinsreport.moc"
