/*
 * Checks the meeting notices, both the announcement for the house and the letters to single
 * owners, from the rows loaded out of the database to the saved report. Every test starts on a
 * newly made VT_BASE, changes it by SQL where its case needs that, and then loads a model or
 * builds a report. Reports are written in a DocumentFolder and read back through ReportFile as
 * rows, page breaks and heights, so the checks see what was saved. The last test has LibreOffice
 * read the report instead. The page size is shared state: the tests that break pages set their
 * own, and cleanup puts it back.
 */
#include "documentfixture.h"
#include "documentframe.h"
#include "messagereport.h"
#include "testsupport.h"
#include "xmlreport.h"

#include <QStandardItemModel>
#include <QtTest>

// QtTest pairs a slot with the one of the same name ending in _data, and runs init and cleanup
// around each data row as well. A row can therefore change meetings, owners or contracts without
// the next row seeing it.
class TestMessageReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void headerModel();
    void ownersModel();
    void noticeSheets_data();
    void noticeSheets();
    void announcementTexts();
    void votingFormParts_data();
    void votingFormParts();
    void initiators_data();
    void initiators();
    void individualNotices();
    void appealByOwnerKind_data();
    void appealByOwnerKind();
    void longOwnerNameInNoticeHead();
    void pagesCounted();
    void longInitiatorList();
    void appendix();
    void unknownMeeting();
    void readByLibreOffice();
};

namespace {

// The sheet names as they stand in the template and in the saved report; pagesCounted selects the
// template's sheet by the same name.
const QString announcementSheet = QStringLiteral("AppMessage");
const QString individualSheet = QStringLiteral("Notify");

// Takes several statements parted by semicolons. The result has to be checked by the caller, or a
// failed change would leave the test running on the plain fixture.
bool runSql(const QString &sql)
{
    return TestDb::runSql(QSqlDatabase::database(QStringLiteral("VT_BASE")), sql);
}

// The house's announcement alone, with no letters to owners and not as an appendix. Returns the
// path of the report, which is empty when the print is refused, as unknownMeeting expects.
QString announcement(const QString &meetingKey = QStringLiteral("1"))
{
    return CreateMessageReport(meetingKey, true, false, false, QString());
}

// Two contracts of one firm that follow each other. Meeting 1 is on 15.04.2019, inside ДУ-1
// (2018-01-01 to 2019-12-31) and before ДУ-2 starts, so a search that took the latest contract
// instead of the one in force that day would fail the initiators test.
const char *const firmSql = R"(
INSERT INTO Firms (Firm_Code, Firm_Name) VALUES (1, 'ООО «УК «Полевая»');
INSERT INTO house_firms (house_code, firm_code) VALUES (1, 1);
INSERT INTO House_Management_Contracts (Contract_Code, House_Code, Management_Reason,
    Contract_Start_Date, Contract_End_Date, Management_Contract_Number, Management_Contract_Date)
    VALUES (1, 1, 'Договор управления', '2018-01-01', '2019-12-31', 'ДУ-1', '2017-12-20'),
    (2, 1, 'Договор управления', '2020-01-01', '2020-12-31', 'ДУ-2', '2019-12-20');
)";

} // namespace

void TestMessageReport::initTestCase()
{
    usePageSize();
}

void TestMessageReport::init()
{
    // The firm's rows come after the fixture's own, as they refer to house 1. fromUtf8 keeps the
    // Cyrillic names of the raw literal whole.
    TestDb::createMain(meetingFixtureSql() + QString::fromUtf8(firmSql));
}

void TestMessageReport::cleanup()
{
    // Runs after a failed test too. A failed QVERIFY leaves its function at once, so a small page
    // size set there could not be put back at that function's end.
    TestDb::drop(QStringLiteral("VT_BASE"));
    usePageSize();
}

void TestMessageReport::headerModel()
{
    QStandardItemModel model;
    LoadMessageHeader(&model, QStringLiteral("1"));
    // The whole header is one row. The kind of meeting (column 4) and the voting form (column 5)
    // come ready for the notice's sentences, the form already in the genitive: "в форме
    // очно-заочного голосования".
    QCOMPARE(modelRows(model),
             QStringList { "г. Энск, ул. Полевая, д. 1|15.04.2019|18:00|двор дома|годовое|"
                           "очно-заочного|размещение сообщения в помещении дома|25.04.2019|кв. "
                           "2|офис управляющей компании|30001" });

    // Meeting 3 is made absentee, and the list entry 30000 gets a name of just two letters for the
    // check further down.
    QVERIFY(runSql(QStringLiteral("UPDATE vt_meetings SET voting_form = 30002 WHERE meeting_key "
                                  "= 3; UPDATE Internal_Lists SET Internal_List_Name = 'ab' "
                                  "WHERE Internal_List_Key = 30000;")));
    LoadMessageHeader(&model, QStringLiteral("3"));
    QCOMPARE(modelText(&model, 0, 5), QStringLiteral("заочного"));
    QCOMPARE(modelText(&model, 0, 4), QStringLiteral("внеочередное"));
    QCOMPARE(modelText(&model, 0, 7), QString());
    // The form's name loses its last two letters and gets "ого" instead. The name "ab" has nothing
    // before them, so the bare ending is left: the shortest name that still has two letters to
    // cut.
    QVERIFY(runSql(QStringLiteral("UPDATE vt_meetings SET voting_form = 30000;")));
    LoadMessageHeader(&model, QStringLiteral("3"));
    QCOMPARE(modelText(&model, 0, 5), QStringLiteral("ого"));

    // A meeting that is not stored still gives one row, with an empty address, so code that reads
    // row 0 finds a row. As the model has been loaded before, the count of 1 also shows that each
    // load replaces the old rows.
    LoadMessageHeader(&model, QStringLiteral("99"));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(modelText(&model, 0, 0), QString());
}

void TestMessageReport::ownersModel()
{
    // Иванов also owns flat 10; a share over 0 gives no votes; Белов's record is archived.
    QVERIFY(runSql(QStringLiteral(
        "INSERT INTO accounts (account_code, house_code, flat, room) VALUES (15, 1, '10', '2'); "
        "INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, "
        "share_numerator, share_denominator) VALUES (5, 1, 15, 0, 25, 1, 2), "
        "(6, 3, 15, 0, 25, 1, 0);")));
    QStandardItemModel model;
    // The new account 15 is flat 10, room 2. Иванов's share there is 25 × 1 / 2 = 12,5 votes,
    // while Ким Ли's share of 1 / 0 must come out as 0 and still keep its row. Flat 10 is expected
    // between 1 and 2, the order of text and not of numbers.
    LoadMessageOwners(&model, QStringLiteral("1"));
    QStringList owners;
    // Only the name, the premises and the votes are compared; further columns of the model do not
    // matter here.
    for (int row = 0; row < model.rowCount(); ++row)
        owners << QStringList { modelText(&model, row, 0), modelText(&model, row, 1),
                                modelText(&model, row, 2) }
                      .join(QLatin1Char('|'));
    // The votes as the protocol prints them: four decimals at most, a decimal comma.
    QCOMPARE(
        owners,
        QStringList({ "Иванов Иван Петрович|1|33,3333", "Иванов Иван Петрович|10, комн. 2|12,5",
                      "Ким Ли|10, комн. 2|0", "Иванова Мария Петровна|2|50", "Ким Ли|3|40" }));

    QStandardItemModel items;
    LoadMessageItems(&items, QStringLiteral("1"));
    QCOMPARE(modelRows(items),
             QStringList({ "1|Об избрании председателя собрания", "2|О ремонте крыши" }));
}

// The notices column counts headings over all expected sheets: one for the announcement and one
// for each of the three owners' letters, so both together make 1 + 3 = 4.
void TestMessageReport::noticeSheets_data()
{
    QTest::addColumn<QString>("meetingKey");
    QTest::addColumn<bool>("announcement");
    QTest::addColumn<bool>("individual");
    QTest::addColumn<QStringList>("sheets");
    QTest::addColumn<int>("notices");

    QTest::newRow("announcement") << "1" << true << false << QStringList { "AppMessage" } << 1;
    QTest::newRow("individual") << "1" << false << true << QStringList { "Notify" } << 3;
    QTest::newRow("both") << "1" << true << true << QStringList { "AppMessage", "Notify" } << 4;
    // Letters are asked for, but meeting 2 has no owners to write to: the sheet is left out
    // instead of staying empty.
    QTest::newRow("individual, no owners") << "2" << false << true << QStringList() << 0;
    QTest::newRow("neither") << "1" << false << false << QStringList() << 0;
}

void TestMessageReport::noticeSheets()
{
    QFETCH(QString, meetingKey);
    QFETCH(bool, announcement);
    QFETCH(bool, individual);
    QFETCH(QStringList, sheets);
    QFETCH(int, notices);

    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString path
        = CreateMessageReport(meetingKey, announcement, individual, false, QString());
    // The file is expected in every case, even in those where no sheet is left in it.
    QVERIFY(QFile::exists(path));
    QCOMPARE(ReportFile::sheets(path), sheets);
    // The announcement and each letter carry this phrase once, so counting it counts the notices
    // without knowing how many rows each takes.
    int printed = 0;
    for (const QString &sheet : qAsConst(sheets))
        printed += ReportFile::text(path, sheet).count(QStringLiteral("Уведомление о проведении"));
    QCOMPARE(printed, notices);
}

void TestMessageReport::announcementTexts()
{
    // One participant of type 30006, an initiator, so that the notice ends with the sentence and
    // the signature line for a single initiator.
    QVERIFY(runSql(QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, "
                                  "meeting_key, participant_type, owner_key) VALUES "
                                  "(1, 1, 30006, 2);")));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString path = announcement();
    // The file is named by the meeting's date, year first: 15.04.2019 gives 20190415.
    QCOMPARE(path, folder.filePath(QStringLiteral("Reports/Message_20190415.xml")));
    const QStringList rows = ReportFile::rows(path, announcementSheet);
    // The whole sheet from top to bottom: an empty string is a blank row, and " | " parts the
    // cells of one row. A changed word, a lost blank row or an extra row fails the test.
    const QStringList expected {
        "Уведомление о проведении годового общего собрания",
        "собственников помещений в многоквартирном доме",
        "",
        "C 15.04.2019 по 25.04.2019 в многоквартирном доме по адресу г. Энск, ул. Полевая, д. 1 "
        "состоится годовое собрание в форме очно-заочного голосования.",
        "Очное обсуждение вопросов повестки дня и принятие решений по вопросам, поставленным на "
        "голосование, состоится 15.04.2019 в 18:00 по адресу двор дома.",
        "Если вы не можете принять участие в очном обсуждении вопросов, Вы имеете право принять "
        "участие в собрании заочно, посредством заполнения листа голосования с решениями "
        "собственника, которые должны быть предоставлены до 25.04.2019 по адресу кв. 2.",
        "С информацией и материалами, необходимыми для принятия решения по вопросам повестки "
        "дня, Вы можете ознакомиться по адресу: офис управляющей компании",
        "",
        "Повестка дня общего собрания:",
        "1. | Об избрании председателя собрания",
        "2. | О ремонте крыши",
        "",
        "Инициатором собрания является Иванова Мария Петровна - собственник помещения 2 в МКД, "
        "что подтверждается документом Свидетельство 2.",
        "",
        "Инициатор собрания | __________________ | Иванова Мария Петровна",
    };
    QCOMPARE(rows, expected);
    QVERIFY(ReportFile::rowBreaks(path, announcementSheet).isEmpty());
}

// The form and the date are pieces of SQL put into the UPDATE as they stand, which is why the date
// brings its own quotes and NULL has none.
void TestMessageReport::votingFormParts_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("decisionDate");
    QTest::addColumn<bool>("resident");
    QTest::addColumn<bool>("distant");

    QTest::newRow("in person") << "30000"
                               << "'2019-04-25'" << true << false;
    QTest::newRow("absentee") << "30002"
                              << "'2019-04-25'" << false << true;
    // The paragraph on voting from afar names the day by which decisions are handed in, so without
    // that day it is dropped. An absentee meeting has no discussion in person either, and neither
    // paragraph is left.
    QTest::newRow("absentee, no decision date") << "30002"
                                                << "NULL" << false << false;
    QTest::newRow("mixed") << "30001"
                           << "'2019-04-25'" << true << true;
    QTest::newRow("mixed, no decision date") << "30001"
                                             << "NULL" << true << false;
    // A meeting with no form set reads as one held in person: the decision date alone does not
    // bring in the paragraph on voting from afar.
    QTest::newRow("no form") << "NULL"
                             << "'2019-04-25'" << true << false;
}

void TestMessageReport::votingFormParts()
{
    QFETCH(QString, form);
    QFETCH(QString, decisionDate);
    QFETCH(bool, resident);
    QFETCH(bool, distant);
    // There is no WHERE, so every meeting is changed, meeting 1 of the announcement among them.
    QVERIFY(runSql(QStringLiteral("UPDATE vt_meetings SET voting_form = %1, decision_date = %2;")
                       .arg(form, decisionDate)));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString text = ReportFile::text(announcement(), announcementSheet);
    QCOMPARE(text.contains(QStringLiteral("Очное обсуждение вопросов")), resident);
    QCOMPARE(text.contains(QStringLiteral("Если вы не можете принять участие")), distant);
}

// Each row gives the SQL that adds participants, the rows expected in the model (name, premises,
// document, and 1 for a firm or 0 for an owner) and the rows that close the announcement after its
// agenda.
void TestMessageReport::initiators_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("model");
    QTest::addColumn<QStringList>("notice");

    // Each case adds its own tuples and the closing semicolon. The case without participants
    // passes an empty string instead, which the test does not run.
    const QString participant
        = QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                         "participant_type, owner_key, firm_key) VALUES ");
    const QString heading = QStringLiteral("Инициаторы собрания:");
    const QString columns = QStringLiteral("Инициатор | Помещение | Документ");

    // The second participant has type 30007 and must not be taken for an initiator; if it were,
    // the notice would turn from the sentence to the table.
    QTest::newRow("an owner")
        << participant + "(1, 1, 30006, 1, NULL), (2, 1, 30007, 2, NULL);"
        << QStringList { "Иванов Иван Петрович|1|Свидетельство 1|0" }
        << QStringList { "Инициатором собрания является Иванов Иван Петрович - собственник "
                         "помещения 1 в МКД, что подтверждается документом Свидетельство 1.",
                         "", "Инициатор собрания | __________________ | Иванов Иван Петрович" };
    // A firm has no premises, so that column is empty, and its document is the contract in force
    // on the meeting's day, ДУ-1.
    QTest::newRow("a firm with a contract in force")
        << participant + "(1, 1, 30006, NULL, 1);"
        << QStringList { "ООО «УК «Полевая»||Договор управления № ДУ-1 от 20.12.2017|1" }
        << QStringList { "Инициатором собрания является ООО «УК «Полевая» (Договор управления "
                         "№ ДУ-1 от 20.12.2017).",
                         "", "Инициатор собрания | __________________ | ООО «УК «Полевая»" };
    // The contract now ends on 14.04.2019, one day before the meeting, so the firm is not listed.
    // The owner stored beside it does not take its place: the list stays empty and the notice
    // keeps the table's heads without rows.
    QTest::newRow("a firm whose contract ended")
        << participant
            + "(1, 1, 30006, NULL, 1), (2, 1, 30006, 1, NULL); UPDATE House_Management_Contracts "
              "SET Contract_End_Date = '2019-04-14' WHERE Contract_Code = 1;"
        << QStringList() << QStringList { heading, columns };
    QTest::newRow("none") << QString() << QStringList() << QStringList { heading, columns };
    // Owner 2 is stored first, yet Иванов of flat 1 leads the list, so the order is not that of
    // the participant keys. Two initiators give a table with no signature line; the sentence and
    // the signature belong to exactly one.
    QTest::newRow("two owners") << participant + "(1, 1, 30006, 2, NULL), (2, 1, 30006, 1, NULL);"
                                << QStringList { "Иванов Иван Петрович|1|Свидетельство 1|0",
                                                 "Иванова Мария Петровна|2|Свидетельство 2|0" }
                                << QStringList { heading, columns,
                                                 "Иванов Иван Петрович | 1 | Свидетельство 1",
                                                 "Иванова Мария Петровна | 2 | Свидетельство 2" };
    // The participant points to owner 99, who does not exist. The row is kept with blanks and
    // still counts as the single initiator, so the sentence is printed with gaps, including the
    // double spaces expected here.
    QTest::newRow("an owner record deleted")
        << participant + "(1, 1, 30006, 99, NULL);" << QStringList { "|||0" }
        << QStringList { "Инициатором собрания является  - собственник помещения  в МКД, что "
                         "подтверждается документом .",
                         "", "Инициатор собрания | __________________" };
}

void TestMessageReport::initiators()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, model);
    QFETCH(QStringList, notice);
    if (!sql.isEmpty())
        QVERIFY(runSql(sql));

    QStandardItemModel initiators;
    // The date is the meeting's day as the header model prints it, and a firm's contract is judged
    // against it.
    LoadMessageInitiators(&initiators, QStringLiteral("1"), QStringLiteral("15.04.2019"));
    QCOMPARE(modelRows(initiators), model);

    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QStringList rows = ReportFile::rows(announcement(), announcementSheet);
    const int agendaEnd = rows.indexOf(QStringLiteral("2. | О ремонте крыши"));
    QVERIFY(agendaEnd > 0);
    // Skips the last agenda line and the blank row under it. With no length given, mid runs to the
    // end of the sheet, so rows printed after the expected ones fail the test too.
    QCOMPARE(rows.mid(agendaEnd + 2), notice);
}

void TestMessageReport::individualNotices()
{
    // A fourth owner with 12.5 votes.
    QVERIFY(runSql(QStringLiteral(
        "INSERT INTO accounts (account_code, house_code, flat) VALUES (15, 1, '5'); "
        "INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, "
        "share_numerator, share_denominator) VALUES (5, 4, 15, 0, 25, 1, 2);")));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString path = CreateMessageReport(QStringLiteral("1"), false, true, false, QString());
    const QStringList rows = ReportFile::rows(path, individualSheet);
    // A break holds the number of rows above it, so the same number is the index of the first row
    // on the next page. That row must open the next owner's letter.
    const QList<int> breaks = ReportFile::rowBreaks(path, individualSheet);
    // A break after each notice but the last.
    QCOMPARE(breaks.size(), 3);
    for (int row : breaks)
        QVERIFY2(rows.value(row).startsWith(QStringLiteral("Собственнику помещения № ")),
                 qPrintable(rows.value(row)));
    QCOMPARE(rows.mid(0, 5),
             QStringList({ "Собственнику помещения № 1",
                           "в многоквартирном доме по адресу: г. Энск, ул. Полевая, д. 1",
                           "Иванов Иван Петрович", "Количество голосов: 33,3333", "" }));
    QVERIFY(rows.contains(QStringLiteral("Количество голосов: 12,5")));
    QVERIFY(rows.contains(QStringLiteral("Количество голосов: 50")));
    // The greeting drops the surname and agrees with the owner's sex; Ким Ли, a name of two words,
    // is kept whole with the ending left open. Four greetings in this order also show that each
    // owner got one letter.
    QCOMPARE(rows.filter(QStringLiteral("Уважаем")),
             QStringList({ "Уважаемый Иван Петрович !", "Уважаемая Мария Петровна !",
                           "Уважаемый (-ая) Ким Ли !", "Уважаемый Борис Борисович !" }));
}

void TestMessageReport::appealByOwnerKind_data()
{
    // The rows come from the shared fixture and have to supply the columns name, kind and appeal,
    // which the test fetches.
    addAppealRows();
}

// Ким Ли's notice, the third, addresses the owner of flat 3 as his kind asks.
void TestMessageReport::appealByOwnerKind()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, appeal);
    // Person 3 and owner record 3 are both Ким Ли in flat 3. The other two greetings are expected
    // unchanged, so the owner's kind must act on his own letter alone.
    QVERIFY(runSql(QStringLiteral("UPDATE persons SET person_name = '%1' WHERE person_code = 3; "
                                  "UPDATE vt_owners SET is_juristic = %2 WHERE owner_key = 3;")
                       .arg(name)
                       .arg(kind)));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString path = CreateMessageReport(QStringLiteral("1"), false, true, false, QString());
    const QStringList rows = ReportFile::rows(path, individualSheet);
    QCOMPARE(rows.filter(QStringLiteral("Уважаем")),
             QStringList({ "Уважаемый Иван Петрович !", "Уважаемая Мария Петровна !", appeal }));
    QVERIFY(rows.contains(name));
}

void TestMessageReport::longOwnerNameInNoticeHead()
{
    const QString name
        = QStringLiteral("Общество с ограниченной ответственностью «Управляющая компания по "
                         "содержанию и ремонту общего имущества многоквартирных домов Энского "
                         "городского округа имени первого председателя товарищества»");
    QVERIFY(runSql(QStringLiteral("UPDATE persons SET person_name = '%1' WHERE person_name = "
                                  "'Иванов Иван Петрович'")
                       .arg(name)));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString path = CreateMessageReport(QStringLiteral("1"), false, true, false, QString());

    // The name's row grows with its lines instead of running over "Количество голосов".
    const QList<double> heights = ReportFile::rowHeights(path, individualSheet, name);
    // One row must hold the name; this check comes first, as first() on an empty list is not
    // allowed.
    QCOMPARE(heights.size(), 1);
    QVERIFY2(heights.first() > 60, qPrintable(QString::number(heights.first())));
}

void TestMessageReport::pagesCounted()
{
    QString items;
    // Items 3 to 40 join the two of the fixture, which makes an agenda of 40. The "1" before the
    // number gives each item its own key, 13 for item 3 and 140 for item 40.
    for (int item = 3; item <= 40; ++item)
        items += QStringLiteral("INSERT INTO vt_meeting_items (item_key, meeting_key, "
                                "item_number, item_text) VALUES (1%1, 1, %1, 'Вопрос %1');")
                     .arg(item);
    QVERIFY(runSql(items));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    XmlReport report;
    QVERIFY(report.load(QStringLiteral("Templates/WO.xml")));
    // A page with room for about twenty lines: the agenda takes three pages.
    usePageSize(794, 500);
    report.selectWorksheet(announcementSheet);
    QString fileDate;
    int pages = 0;
    // Fills the loaded template directly, as only this call hands back the page count and the date
    // for the file name. The page size has to be set before it, because the breaks are placed
    // while the sheet is filled.
    FillMessageReport(report, QStringLiteral("1"), true, false, fileDate, pages, false, QString());
    QCOMPARE(fileDate, QStringLiteral("20190415"));
    const QString path = folder.filePath(QStringLiteral("notice.xml"));
    QVERIFY(report.save(path, false));
    const QList<int> breaks = ReportFile::rowBreaks(path, announcementSheet);
    QVERIFY(breaks.size() >= 2);
    // Two breaks part three pages, so the count handed back must be one more than the breaks saved
    // in the file.
    QCOMPARE(pages, breaks.size() + 1);
    // Each break comes after an agenda line, before the next one.
    const QStringList rows = ReportFile::rows(path, announcementSheet);
    // If the row above the break is "17. | Вопрос 17", the text before the first dot gives 17, and
    // the row at the break must start with "18. | ": no item is lost, repeated or split from its
    // number.
    for (int row : breaks)
        QVERIFY2(rows.value(row).startsWith(QStringLiteral("%1. | ").arg(
                     rows.value(row - 1).section(QLatin1Char('.'), 0, 0).toInt() + 1)),
                 qPrintable(rows.value(row)));
}

void TestMessageReport::longInitiatorList()
{
    QString participants;
    // Odd keys give owner 2 and even keys owner 1, so each is stored 15 times. Repeated owners are
    // not merged, and the check below expects all 15 rows of Иванов.
    for (int key = 1; key <= 30; ++key)
        participants += QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, "
                                       "meeting_key, participant_type, owner_key) VALUES "
                                       "(%1, 1, 30006, %2);")
                            .arg(key)
                            .arg(key % 2 + 1);
    QVERIFY(runSql(participants));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    usePageSize(794, 700);
    const QString path = announcement();
    const QStringList rows = ReportFile::rows(path, announcementSheet);
    const QList<int> breaks = ReportFile::rowBreaks(path, announcementSheet);
    QVERIFY(!breaks.isEmpty());
    // Each new page of the list starts with its column heads, and no page holds more rows than
    // it has room for.
    const QString columns = QStringLiteral("Инициатор | Помещение | Документ");
    for (int row : breaks)
        QCOMPARE(rows.value(row), columns);
    // The heads stand once where the list begins and once more after each break.
    QCOMPARE(rows.filter(columns).size(), breaks.size() + 1);
    QCOMPARE(rows.filter(QStringLiteral("Иванов Иван Петрович")).size(), 15);
    int pageHeight = 0;
    // pageFills also sets pageHeight, the room of one page in the same units as the fills, so it
    // has to run before the comparison below.
    const QList<int> fills = ReportFile::pageFills(path, announcementSheet, &pageHeight);
    QCOMPARE(fills.size(), breaks.size() + 1);
    for (int fill : fills)
        QVERIFY2(fill <= pageHeight,
                 qPrintable(QStringLiteral("%1 > %2").arg(fill).arg(pageHeight)));
}

void TestMessageReport::appendix()
{
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString heading = QStringLiteral("Приложение № 2 к протоколу общего собрания");
    // As an appendix to the protocol, the notice opens with the given heading and a blank row, and
    // its title becomes that of a copy, "Копия уведомления", in place of "Уведомление".
    const QString path = CreateMessageReport(QStringLiteral("1"), true, false, true, heading);
    QCOMPARE(ReportFile::sheets(path), QStringList { announcementSheet });
    const QStringList rows = ReportFile::rows(path, announcementSheet);
    QCOMPARE(
        rows.mid(0, 3),
        QStringList({ heading, "", "Копия уведомления о проведении годового общего собрания" }));
}

// A meeting no longer stored makes no notice with blanks for its data: the print is refused in
// words.
void TestMessageReport::unknownMeeting()
{
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    // Has to exist before the print, as the refusal is shown during the call.
    DialogWatcher watcher;
    const QString path = announcement(QStringLiteral("99"));
    watcher.poll();
    QCOMPARE(watcher.count(), 1);
    QCOMPARE(watcher.last().text,
             QStringLiteral("Собрание удалено в другой копии программы: документ не сформирован."));
    // A refused print returns an empty path and leaves no file among the reports, so nothing half
    // made can be opened or printed later.
    QCOMPARE(path, QString());
    QCOMPARE(folder.reports(), QStringList());
}

void TestMessageReport::readByLibreOffice()
{
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString path = CreateMessageReport(QStringLiteral("1"), true, true, false, QString());
    Office office;
    const QMap<QString, QString> sheets = office.csvSheets(path);
    // QMap gives its keys sorted, so this compares which sheets LibreOffice found, not their order
    // in the file.
    QCOMPARE(sheets.keys(), QStringList({ announcementSheet, individualSheet }));
    QVERIFY(sheets.value(announcementSheet)
                .contains(QStringLiteral("Уведомление о проведении годового общего собрания")));
    QVERIFY(sheets.value(individualSheet).contains(QStringLiteral("Уважаемая Мария Петровна !")));
    QVERIFY(sheets.value(individualSheet).contains(QStringLiteral("Количество голосов: 50")));
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the generated
// .moc has to be included after it.
QTEST_MAIN(TestMessageReport)
#include "tst_messagereport.moc"
