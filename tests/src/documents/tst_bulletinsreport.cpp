/*
 * Creates the ballots of a meeting from a fixture database and checks the saved report: how many
 * ballots there are, their wording, page breaks, row heights and vote figures. The tests pass only
 * a meeting key and get back the path of the file, which is then read as rows of the "Meeting"
 * sheet. Meetings 1, 2 and 3 of the fixture stand for the full case, one without owners and one
 * without a decision date. Some tests alter the database or the template first, which has to
 * happen before the report is created. The last test also compares the figures with those in the
 * notices and the protocol.
 */
#include "bulletinsreport.h"
#include "documentfixture.h"
#include "messagereport.h"
#include "protocolreport.h"
#include "testsupport.h"

#include <QStandardItemModel>
#include <QtTest>

// The database is built anew for every test function and every data row, so a test may change
// owners freely without undoing it.
class TestBulletinsReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void oneBallotPerOwner();
    void ballotTexts();
    void appealByOwnerKind_data();
    void appealByOwnerKind();
    void withoutDecisionDate();
    void withoutOwners();
    void runningNumberWithoutBlock();
    void longOwnerNameFitsFooter();
    void votesAsTheProtocolPrintsThem_data();
    void votesAsTheProtocolPrintsThem();
};

namespace {

// Ends with the number sign and a space, so a ballot's number can be appended directly to get its
// whole title row.
const QString ballotTitle = QStringLiteral("РЕШЕНИЕ (БЮЛЛЕТЕНЬ) № ");

// Cuts one owner's ballot out of the sheet. A ballot starts five rows above its title, so with
// titles at rows 5 and 30 ballot 1 is rows 0 to 24. For the last ballot the next title is not
// found, -1 - 5 is negative, and the slice runs to the end. An unknown number gives an empty list.
// indexOf compares whole rows, so 1 does not match 10.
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
    // Once for the whole run is enough, as no test here changes the page size.
    usePageSize();
}

void TestBulletinsReport::init()
{
    // The shared meeting fixture, unlike a test's own SQL. Tests that need other owners update it
    // after this point.
    TestDb::createMain(meetingFixtureSql());
}

void TestBulletinsReport::cleanup()
{
    TestDb::drop(QStringLiteral("VT_BASE"));
}

void TestBulletinsReport::oneBallotPerOwner()
{
    // The report is given no folder, yet its file is expected under this one, so the folder has to
    // be set up before the report is created.
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString path = CreateBulletinsReport(QStringLiteral("1"));
    // The file name carries the meeting's date, 15.04.2019, written as year, month and day.
    QCOMPARE(path, folder.filePath(QStringLiteral("Reports/Bulletins_20190415.xml")));
    const QStringList rows = ReportFile::rows(path, QStringLiteral("Meeting"));
    QCOMPARE(rows.filter(ballotTitle).size(), 3);
    QCOMPARE(rows.first(), QStringLiteral("Многоквартирный дом: г. Энск, ул. Полевая, д. 1"));

    // A break after the last row of each ballot but the last: every ballot starts a page.
    const QList<int> breaks = ReportFile::rowBreaks(path, QStringLiteral("Meeting"));
    QCOMPARE(breaks.size(), 2);
    // A break's number is the index of the row that opens the next page. The row before it must
    // close one ballot, and the row itself must repeat the first row of the sheet.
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
    // Votes are printed with a decimal comma and at most four decimals. A third of 100 gives
    // 33,3333, while a whole number such as 50 below has no decimals.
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
    // This row depends on the decision date. A meeting without one must not have it, which
    // withoutDecisionDate checks.
    QVERIFY(first.contains(QStringLiteral("Лист голосования с решениями собственника должен быть "
                                          "предоставлен до 25.04.2019 по адресу кв. 2.")));
    QVERIFY(first.contains(QStringLiteral("С информацией и материалами, необходимыми для "
                                          "принятия решения по вопросам повестки дня, Вы можете "
                                          "ознакомиться по адресу: офис управляющей компании")));
    // Each item with its proposal, an empty one for "0".
    const int item = first.indexOf(QStringLiteral("1 | Об избрании председателя собрания"));
    // Without this check a missing item would give -1 and the slice below would not start at the
    // item.
    QVERIFY(item > 0);
    // Four rows in a run show both the order of the items and that each proposal stands right
    // under its own item.
    QCOMPARE(
        first.mid(item, 4),
        QStringList({ "1 | Об избрании председателя собрания", "Предложено: Избрать Иванова И. П.",
                      "2 | О ремонте крыши", "Предложено: " }));
    QVERIFY(first.contains(QStringLiteral("Собственник помещения № 1 | __________________")));
    QVERIFY(first.contains(QStringLiteral("Иванов Иван Петрович | (подпись)")));

    const QStringList second = ownerBallot(rows, 2);
    QVERIFY(second.contains(QStringLiteral("Уважаемая Мария Петровна !")));
    QVERIFY(second.contains(QStringLiteral("Помещение № 2, количество голосов: 50")));
    // The name "Ким Ли" does not tell the sex, so the appeal covers both forms. This owner has no
    // document to print, and the label stays with nothing after it.
    const QStringList third = ownerBallot(rows, 3);
    QVERIFY(third.contains(QStringLiteral("Уважаемый (-ая) Ким Ли !")));
    QVERIFY(third.contains(QStringLiteral("Документ о праве собственности: ")));
    QVERIFY(!rows.join(QLatin1Char('\n')).contains(QStringLiteral("Белов")));

    // The general text opens with a Latin C, as the forms always had it.
    QVERIFY(TestFiles::read(path).contains(">C 15.04.2019 "));
}

void TestBulletinsReport::appealByOwnerKind_data()
{
    // Supplies the columns fetched by the test: name, kind and the appeal expected for them.
    addAppealRows();
}

// The third ballot, of flat 3, addresses its owner as his kind asks.
void TestBulletinsReport::appealByOwnerKind()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, appeal);
    // Both the name and the kind of owner 3 are set, since either may decide the appeal. It has to
    // be done before the report reads the database.
    QVERIFY(TestDb::runSql(QSqlDatabase::database(QStringLiteral("VT_BASE")),
                           QStringLiteral("UPDATE persons SET person_name = '%1' WHERE "
                                          "person_code = 3; UPDATE vt_owners SET is_juristic = %2 "
                                          "WHERE owner_key = 3;")
                               .arg(name)
                               .arg(kind)));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString path = CreateBulletinsReport(QStringLiteral("1"));
    const QStringList ballot = ownerBallot(ReportFile::rows(path, QStringLiteral("Meeting")), 3);
    // The stem without its ending matches the masculine, feminine and double forms. Comparing the
    // whole filtered list also proves that the ballot has just one appeal.
    QCOMPARE(ballot.filter(QStringLiteral("Уважаем")), QStringList { appeal });
    QVERIFY(ballot.contains(QStringLiteral("Собственник: ") + name));
}

void TestBulletinsReport::withoutDecisionDate()
{
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString path = CreateBulletinsReport(QStringLiteral("3"));
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Bulletins_20190617.xml"));
    const QString text = ReportFile::text(path, QStringLiteral("Meeting"));
    // Rows are joined with line breaks, so the ones at both ends show that the sentence fills its
    // row: it opens with the single date and has no "C ... по ..." period.
    QVERIFY(text.contains(QStringLiteral(
        "\n17.06.2019 в многоквартирном доме по адресу г. Энск, ул. Полевая, д. 1 состоится "
        "внеочередное собрание в форме очного голосования.\n")));
    QVERIFY(text.contains(QStringLiteral("на внеочередном общем собрании")));
    QVERIFY(!text.contains(QStringLiteral("Лист голосования")));
    // The missing date changes the wording only; each of the three owners still gets a ballot.
    QCOMPARE(text.count(ballotTitle), 3);
}

void TestBulletinsReport::withoutOwners()
{
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    // With no owners the report is still created and its path returned. The sheet is left without
    // rows or breaks, so no lone heading is printed.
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
    // Only the copy under Templates/Local is changed. The renamed mark means that the owner's
    // heading block cannot be found there.
    local.replace("#BLOCK#HEADER_INDIVID#", "#BLOCK#UNUSED#");
    QVERIFY(TestFiles::write(folder.filePath(QStringLiteral("Templates/Local/WB.xml")), local));
    const QString path = CreateBulletinsReport(QStringLiteral("1"));
    const QStringList rows = ReportFile::rows(path, QStringLiteral("Meeting"));
    QCOMPARE(rows.filter(ballotTitle),
             QStringList({ ballotTitle + "1", ballotTitle + "2", ballotTitle + "3" }));
    // The heading rows are gone, which shows that the local template was used in place of the
    // general one.
    QVERIFY(rows.filter(QStringLiteral("Многоквартирный дом:")).isEmpty());
}

void TestBulletinsReport::longOwnerNameFitsFooter()
{
    const QString name
        = QStringLiteral("Общество с ограниченной ответственностью «Управляющая компания по "
                         "содержанию и ремонту общего имущества многоквартирных домов Энского "
                         "городского округа имени первого председателя товарищества»");
    // The name is replaced before the report is created, so the first ballot belongs to the owner
    // with the long name.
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
    // The name also stands inside longer texts, such as the row that begins with "Собственник: ".
    // One height is expected, that of the signature row.
    QCOMPARE(heights.size(), 1);
    QVERIFY2(heights.first() > 45, qPrintable(QString::number(heights.first())));
}

// The class is complete at this point, so test functions it declares may still be defined further
// down.
QTEST_MAIN(TestBulletinsReport)
#include "tst_bulletinsreport.moc"

void TestBulletinsReport::votesAsTheProtocolPrintsThem_data()
{
    // The same owners are expected in both cases: read from the house when the meeting has
    // registered no one, and from its participants when it has.
    QTest::addColumn<bool>("registered");
    QTest::newRow("the house's owners before the meeting registers them") << false;
    QTest::newRow("the owners the meeting registered") << true;
}

// Thirds of 100 and sevenths of 70,01 end in no decimal: the ballots and the notices print each
// owner's votes as the protocol's register does, four decimals at most with a decimal comma.
void TestBulletinsReport::votesAsTheProtocolPrintsThem()
{
    QFETCH(bool, registered);
    // Owners 3 and 5 share an area of 70,01 as 3/7 and 4/7. 210,03 / 7 = 30,00428... prints as
    // 30,0043 and 280,04 / 7 = 40,00571... as 40,0057.
    TestDb::exec("UPDATE vt_owners SET area = 70.01, share_numerator = 3, share_denominator = 7 "
                 "WHERE owner_key = 3");
    TestDb::exec("INSERT INTO persons (person_code, person_name) VALUES (5, 'Юдина Юлия Юрьевна')");
    TestDb::exec("INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, "
                 "share_numerator, share_denominator) VALUES (5, 5, 13, 0, 70.01, 4, 7)");
    // Owner 3 is registered with another participant type than the rest, and his votes must be
    // printed all the same.
    if (registered)
        TestDb::exec("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                     "participant_type, owner_key) VALUES (1, 1, 30012, 1), (2, 1, 30012, 2), "
                     "(3, 1, 30020, 3), (4, 1, 30012, 5)");
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QMap<QString, QString> expected { { "Иванов Иван Петрович", "33,3333" },
                                            { "Иванова Мария Петровна", "50" },
                                            { "Ким Ли", "30,0043" },
                                            { "Юдина Юлия Юрьевна", "40,0057" } };
    QMap<QString, QString> ballots;
    const QStringList ballotRows
        = ReportFile::rows(CreateBulletinsReport(QStringLiteral("1")), QStringLiteral("Meeting"));
    // The votes row comes right after the owner's row, so the name is taken from the row above.
    // Starting at 1 keeps that index valid. In both rows the value is what follows the first ": ".
    for (int row = 1; row < ballotRows.size(); ++row)
        if (ballotRows.at(row).contains(QStringLiteral(", количество голосов: ")))
            ballots.insert(ballotRows.at(row - 1).section(QStringLiteral(": "), 1),
                           ballotRows.at(row).section(QStringLiteral(": "), 1));
    // Comparing whole maps fails on a missing or an extra owner as well as on a wrong figure.
    QCOMPARE(ballots, expected);
    QMap<QString, QString> notices;
    const QStringList noticeRows
        = ReportFile::rows(CreateMessageReport(QStringLiteral("1"), false, true, false, QString()),
                           QStringLiteral("Notify"));
    // In a notice the row above the votes holds the bare name, so it serves as the key uncut.
    for (int row = 1; row < noticeRows.size(); ++row)
        if (noticeRows.at(row).startsWith(QStringLiteral("Количество голосов: ")))
            notices.insert(noticeRows.at(row - 1),
                           noticeRows.at(row).section(QStringLiteral(": "), 1));
    QCOMPARE(notices, expected);
    // The protocol is compared only when the meeting has registered its owners, as its register is
    // expected to list them.
    if (!registered)
        return;
    // The protocol's register prints the same figures.
    QMap<QString, QString> register_;
    const QString protocol = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);
    for (const QString &row : ReportFile::rows(protocol, QStringLiteral("App_1"))) {
        const QStringList cells = row.split(QStringLiteral(" | "));
        // An owner's row is known by the share in its fourth cell, such as 3/7; titles and column
        // numbers have no slash there. The size check comes first so that cells 3 and 4 exist.
        // Name and votes are cells 1 and 4.
        if (cells.size() > 4 && cells.at(3).contains(QLatin1Char('/')))
            register_.insert(cells.at(1), cells.at(4));
    }
    QCOMPARE(register_, expected);
}
