#include "commonutilities.h"
#include "decisionfigures.h"
#include "decisionreading.h"
#include "documentfixture.h"
#include "meetingdata.h"
#include "ownersfixture.h"
#include "panelmeetingparticipants.h"
#include "paneltenants.h"
#include "panelvoting.h"
#include "printreportfile.h"
#include "protocolreport.h"
#include "protocoltexts.h"
#include "qpopcombobox.h"
#include "qprndialog.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "testsupport.h"
#include "xmlreport.h"

#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

// The protocol of a meeting with its appendices, built from a database and read back from the
// report file it writes.
class TestProtocolReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void texts_data();
    void texts();
    void quorum_data();
    void quorum();
    void initiators_data();
    void initiators();
    void appendices_data();
    void appendices();
    void attendanceNamesTheListsAttached_data();
    void attendanceNamesTheListsAttached();
    void singleAppendix_data();
    void singleAppendix();
    void decisionsAndSignatures_data();
    void decisionsAndSignatures();
    void figuresShowTheDecision_data();
    void figuresShowTheDecision();
    void longProtocolGoesOverPages();
    void demoMeetingAsPdf();
    void mixedMeetingWithAQuorum();
    void mixedMeetingWithoutAQuorum();
    void personsPresentCountedAndListedOnce();
    void eachPersonOnceWhateverHisRows();
    void representativesOfOwnersTakingPart_data();
    void representativesOfOwnersTakingPart();
    void personsCountedOnceWhateverTheirRows_data();
    void personsCountedOnceWhateverTheirRows();
    void organisationRepresentedForTwoPremisesListedOnce();
    void everyListAgreesWithItsLine_data();
    void everyListAgreesWithItsLine();
    void representativesBesideTheirOwners_data();
    void representativesBesideTheirOwners();
    void noQuorumTextWithoutItsBlock();
    void demoListsKeepHeadsAndTitles();
    void heldMeetingKeepsItsFigures_data();
    void heldMeetingKeepsItsFigures();
    void presentWithoutAVoteRow_data();
    void presentWithoutAVoteRow();
    void exactSharesAtThresholds_data();
    void exactSharesAtThresholds();
    void votingAttachedOnlyWhenHeld_data();
    void votingAttachedOnlyWhenHeld();
};

namespace {

// Two owners of house 1 take part in meeting 1: Орлов (flat 5) votes on item 1, Павлова
// (flat 6) does not; %1 and %2 are their areas.
const char *const votersSql = R"(
INSERT INTO accounts (account_code, house_code, flat, room) VALUES (15, 1, '5', NULL),
    (16, 1, '6', NULL), (17, 1, '7', NULL);
INSERT INTO persons (person_code, person_name) VALUES (5, 'Орлов Олег Олегович'),
    (6, 'Павлова Полина Павловна'), (7, 'Андреев Андрей Андреевич');
INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, share_numerator,
    share_denominator) VALUES (5, 5, 15, 0, %1, 1, 1), (6, 6, 16, 0, %2, 1, 1),
    (7, 7, 17, 0, 0, 1, 1);
INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, owner_key)
    VALUES (1, 1, 30012, 5), (2, 1, 30012, 6);
)";

const char *const voteSql = "INSERT INTO vt_votes (vote_key, item_key, participant_key, "
                            "vote_value) VALUES (1, 1, 1, 30016);";

// Owners taking part, each row "(participant_key, meeting_key, participant_type, owner_key)".
QString ownersTakingPart(const char *rows)
{
    return QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                          "participant_type, owner_key) VALUES %1;")
        .arg(QLatin1String(rows));
}

QString voters(const char *first = "60", const char *second = "40")
{
    return QString::fromUtf8(votersSql).arg(QLatin1String(first), QLatin1String(second));
}

// An invited person representing Орлов and one invited on their own, both present.
const char *const invitedSql = R"(
INSERT INTO vt_inviteds (invited_key, invited_name, delegate_name, document, owner_key) VALUES
    (1, 'Сидоров Семён Семёнович', NULL, 'Доверенность 1', 5),
    (2, 'Гостев Глеб Глебович', NULL, 'Паспорт', NULL);
INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, invited_key)
    VALUES (20, 1, 30011, 1), (21, 1, 30011, 2);
)";

QString appRows(const QStringList &rows)
{
    QString sql;
    for (int i = 0; i < rows.size(); ++i)
        sql += QStringLiteral("INSERT INTO vt_protocol_app (app_key, meeting_key, app_type, "
                              "app_number, name, pages) VALUES (%1, 1, %2);\n")
                   .arg(i + 1)
                   .arg(rows.at(i));
    return sql;
}

const QString deliveryByHand = QStringLiteral("30, 3, 'Реестр вручения собственникам помещений в "
                                              "многоквартирном доме сообщений', NULL");
const QString noticeDocuments = QStringLiteral("30, 3, 'Документы, подтверждающие уведомление "
                                               "собственников о проведении собрания', NULL");

// The appendices of the notice's documents and of those present, the representatives listed
// apart.
QString presentListedApart()
{
    return appRows({ noticeDocuments, "51, 4, 'Присутствовали', NULL",
                     "57, 4, 'Представители отдельно', NULL" });
}

// The protocol's count of two owners present in person and one representative.
const QString twoOwnersAndARepresentative
    = QStringLiteral("Присутствующие на собрании: всего - 3 чел., из них: собственников - 2 чел., "
                     "представителей собственников - 1 чел., список прилагается");

// The lines of the list of appendices printed on the protocol.
QStringList appendixLines(const QString &path)
{
    const QStringList rows = ReportFile::rows(path, QStringLiteral("Protocol"));
    QStringList lines;
    const QRegularExpression line(QStringLiteral("^\\d+\\. "));
    for (int i = rows.indexOf(QStringLiteral("Приложения к протоколу:")) + 1;
         i > 0 && i < rows.size() && line.match(rows.at(i)).hasMatch(); ++i)
        lines << rows.at(i);
    return lines;
}

// Every sheet's print area and row count cover exactly its rows, under its own name.
void verifyPrintAreas(const QString &path)
{
    XmlReport report;
    QVERIFY(report.load(path));
    for (const QString &sheet : ReportFile::sheets(path)) {
        report.selectWorksheet(sheet);
        int rows = 0;
        for (QDomElement row = report.table.firstChildElement(QStringLiteral("Row")); !row.isNull();
             row = row.nextSiblingElement(QStringLiteral("Row")))
            ++rows;
        const QString area = report.worksheet.firstChildElement(QStringLiteral("Names"))
                                 .firstChildElement(QStringLiteral("NamedRange"))
                                 .attribute(QStringLiteral("ss:RefersTo"));
        QVERIFY2(area.startsWith(QStringLiteral("=%1!R1C1:R%2C").arg(sheet).arg(rows)),
                 qPrintable(sheet + QStringLiteral(": ") + area));
        QCOMPARE(report.table.attribute(QStringLiteral("ss:ExpandedRowCount")).toInt(), rows);
    }
}

// A mixed-form meeting 1 of house 1: Иванов (1/3 of 100) and Орлов (a legal person on
// non-residential premises, 60) vote in person; Иванова (1/2 of 100) through her representative
// Сидоров; Павлова (municipal, 40) votes too; Ким Ли (40) is listed as absent. Иванов called
// the meeting and is the chairman elected by item 1 (simple majority); Павлова is the
// secretary, Орлов the counting commission. Item 2 decides by a majority of all votes. The
// house has areas for 2018 and, different, for 2019.
const char *const mixedMeetingSql = R"(
INSERT INTO accounts (account_code, house_code, flat, room) VALUES (15, 1, '5', NULL),
    (16, 1, '6', NULL);
INSERT INTO persons (person_code, person_name) VALUES (5, 'Орлов Олег Олегович'),
    (6, 'Павлова Полина Павловна');
INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, share_numerator,
    share_denominator, is_juristic, is_uninhabited) VALUES (5, 5, 15, 0, 60, 1, 1, 1, 1),
    (6, 6, 16, 0, 40, 1, 1, 2, 0);
UPDATE vt_owners SET is_juristic = 0, is_uninhabited = 0 WHERE owner_key < 5;
INSERT INTO vt_inviteds (invited_key, invited_name, document, owner_key) VALUES
    (1, 'Сидоров Семён Семёнович', 'Доверенность 1', 2);
INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, owner_key,
    invited_key, election_in_current) VALUES
    (1, 1, 30012, 1, NULL, 0), (2, 1, 30012, 2, NULL, 0), (3, 1, 30020, 3, NULL, 0),
    (4, 1, 30012, 5, NULL, 0), (5, 1, 30012, 6, NULL, 0), (6, 1, 30011, NULL, 1, 0),
    (7, 1, 30006, 1, NULL, 0), (8, 1, 30007, 1, NULL, 1), (9, 1, 30008, 6, NULL, 0),
    (10, 1, 30010, 5, NULL, 0);
UPDATE vt_meeting_items SET decision_type = 30013, decide = 'Избрать Иванова И. П.'
    WHERE item_key = 1;
UPDATE vt_meeting_items SET decision_type = 30014, decide = 'Отремонтировать' WHERE item_key = 2;
INSERT INTO house_additions (addition_code, house_code, current_year, current_month, area,
    habited_area, unhabited_area) VALUES (1, 1, 2018, 1, 500, 400, 100),
    (2, 1, 2019, 1, 223.33, 163.33, 60);
)";

// Every owner but the absent one votes: item 1 For but Павлова, item 2 as it comes.
const char *const mixedVotesSql = R"(
INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) VALUES
    (1, 1, 1, 30016), (2, 1, 2, 30016), (3, 1, 4, 30016), (4, 1, 5, 30017),
    (5, 2, 1, 30016), (6, 2, 2, 30017), (7, 2, 4, 30016), (8, 2, 5, 30018);
)";

// The texts of every cell of the first row of a sheet that begins with `first`, empty cells
// included, joined by "|".
QString rowCells(const QString &path, const QString &sheet, const QString &first)
{
    XmlReport report;
    if (!report.load(path))
        return QString();
    report.selectWorksheet(sheet);
    for (QDomElement row = report.table.firstChildElement(QStringLiteral("Row")); !row.isNull();
         row = row.nextSiblingElement(QStringLiteral("Row"))) {
        QStringList cells;
        for (QDomElement cell = row.firstChildElement(QStringLiteral("Cell")); !cell.isNull();
             cell = cell.nextSiblingElement(QStringLiteral("Cell")))
            cells << cell.firstChildElement(QStringLiteral("Data")).text();
        if (cells.value(0) == first)
            return cells.join(QLatin1Char('|'));
    }
    return QString();
}

// The sum of the owners' votes of a condition on the participants (MP) of meeting 1, as
// the user reads an area.
QString votesInDatabase(const QString &condition)
{
    return areaText(TestDb::rowTexts(QStringLiteral("SELECT sum(share_numerator * 1.0 * area / "
                                                    "share_denominator) FROM "
                                                    "vt_meeting_participants MP JOIN vt_owners O "
                                                    "ON O.owner_key = MP.owner_key WHERE "
                                                    "MP.meeting_key = 1 AND %1")
                                         .arg(condition))
                        .value(0));
}

// The rows of a list sheet below its column numbers that begin with a row number, each
// without that number; the numbers run 1..n over them.
QStringList numberedRows(const QString &path, const QString &sheet)
{
    const QStringList rows = ReportFile::rows(path, sheet);
    QStringList listed;
    for (int i = rows.indexOf(QRegularExpression(QStringLiteral("^1 \\| 2 \\| 3 .*"))) + 1;
         i > 0 && i < rows.size(); ++i) {
        const QString &row = rows.at(i);
        const QString number = row.section(QStringLiteral(" | "), 0, 0);
        if (number != QString::number(listed.size() + 1))
            continue;
        listed << row.section(QStringLiteral(" | "), 1);
    }
    return listed;
}

QString pdfText(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

void TestProtocolReport::initTestCase()
{
    usePageSize();
}

void TestProtocolReport::cleanup()
{
    TestDb::drop(QStringLiteral("VT_BASE"));
}

void TestProtocolReport::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("general header")
        << protocolGeneralHeader(QStringLiteral("внеочередное"), QStringLiteral("заочного"),
                                 QStringLiteral("ул. Полевая, д. 1"))
        << "Внеочередное собрание в форме заочного голосования в многоквартирном доме по адресу "
           "ул. Полевая, д. 1.";
    QTest::newRow("general text with a decision date")
        << protocolGeneralText(QStringLiteral("15.04.2019"), QStringLiteral("25.04.2019"),
                               QStringLiteral("ул. Полевая, д. 1"), QStringLiteral("годовое"),
                               QStringLiteral("очно-заочного"))
        << "C 15.04.2019 по 25.04.2019 в многоквартирном доме по адресу ул. Полевая, д. 1 было "
           "проведено годовое собрание в форме очно-заочного голосования.";
    QTest::newRow("attendance, all kinds")
        << attendanceText(4, QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("1"),
                          QStringLiteral("13"))
        << "Присутствующие на собрании: всего - 13 чел., из них: собственников - 10 чел., "
           "представителей собственников - 2 чел., приглашенных - 1 чел., список прилагается "
           "(приложение № 4 к настоящему протоколу).";
    QTest::newRow("attendance, no list attached")
        << attendanceText(0, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                          QStringLiteral("0"))
        << "Присутствующие на собрании: всего - 0 чел., из них: собственников - 0 чел.";
    QTest::newRow("attendance, owners only")
        << attendanceText(5, QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"),
                          QStringLiteral("10"))
        << "Присутствующие на собрании: всего - 10 чел., из них: собственников - 10 чел., список "
           "прилагается (приложение № 5 к настоящему протоколу).";
    AttendanceLists lists;
    lists.voting = true;
    QTest::newRow("one list") << attendanceAppendixName(lists)
                              << "Список принявших участие в голосовании";
    lists.ballotReceipts = true;
    QTest::newRow("two lists") << attendanceAppendixName(
        lists) << "Списки получивших решения (бюллетени) и принявших участие в голосовании";
    lists.representatives = true;
    lists.invited = true;
    QTest::newRow("every list but those present")
        << attendanceAppendixName(lists)
        << "Списки получивших решения (бюллетени), принявших участие в голосовании, "
           "представителей собственников и приглашённых";
    lists.presence = true;
    QTest::newRow("the list of those present among them")
        << attendanceAppendixName(lists) << "Список присутствующих";
    const QString total = QStringLiteral("Общая площадь жилых и нежилых помещений в "
                                         "многоквартирном доме составляет 1234,5 кв. м");
    QTest::newRow("area, total only")
        << tidyAreaText(total + QStringLiteral(", из них ")) << total + QStringLiteral(".");
    QTest::newRow("area, no non-residential part")
        << tidyAreaText(total + QStringLiteral(", из них 1000 кв. м - площадь жилых помещений, "))
        << total + QStringLiteral(", из них 1000 кв. м - площадь жилых помещений.");
    QTest::newRow("area, both parts kept")
        << tidyAreaText(QStringLiteral("… 56,25 кв. м. - площадь нежилых помещений."))
        << "… 56,25 кв. м. - площадь нежилых помещений.";
    QTest::newRow("owners' votes")
        << ownerVotesText(QStringLiteral("1234,5"))
        << "Общее количество голосов собственников в многоквартирном доме составляет  1234,5 "
           "(один голос равен одному квадратному метру).";
    QTest::newRow("participation")
        << participationText(QStringLiteral("7"), QStringLiteral("60"), QStringLiteral("60,00"))
        << "В собрании приняли участие собственники (представители собственников) помещений в "
           "количестве 7 человек, обладающие 60 голосов, что составляет 60,00% от общего числа "
           "голосов всех собственников помещений.";
    QTest::newRow("quorum")
        << quorumText(true)
        << "Кворум для проведения общего собрания собственников помещений и принятия решений по "
           "вопросам, поставленным на голосование, имеется. Собрание правомочно.";
    QTest::newRow("no quorum")
        << quorumText(false)
        << "Кворум для проведения общего собрания собственников помещений и принятия решений по "
           "вопросам, поставленным на голосование, отсутствует. Собрание не правомочно.";
    QTest::newRow("no quorum, absentee")
        << noQuorumText(QStringLiteral("заочного"))
        << "По причине отсутствия кворума не осуществлялось голосование по вопросам повестки "
           "дня. ";
    const QString inPerson = noQuorumText(QStringLiteral("очного"));
    QTest::newRow("no quorum, in person: the passage follows")
        << inPerson.left(inPerson.indexOf(QStringLiteral(" в случае")))
        << "По причине отсутствия кворума не осуществлялось голосование по вопросам повестки "
           "дня. В соответствии с ч. 1 ст. 47 ЖК РФ";
    QTest::newRow("no quorum, in person: two blanks before the bracket")
        << inPerson.mid(inPerson.indexOf(QStringLiteral("заочного голосования")), 38)
        << "заочного голосования  (опросным путем)";
    QTest::newRow("no quorum, in person: closing blank") << inPerson.right(14) << "голосование). ";
    QTest::newRow("appendix with pages")
        << appendixPagesLine(1, QStringLiteral("Реестр собственников"), 21)
        << "1. Реестр собственников (на 21 листе)";
    QTest::newRow("appendix without a name")
        << appendixPagesLine(3, QString(), 0) << "3.  (на 0 листах)";
    QTest::newRow("counted appendix")
        << appendixCountLine(6, QStringLiteral("Доверенности"), QStringLiteral("12"))
        << "6. Доверенности (в количестве 12 шт.)";
    QTest::newRow("user appendix with pages")
        << userAppendixLine(7, QStringLiteral("Акт"), QStringLiteral("3"))
        << "7. Акт (на 3 листах)";
    QTest::newRow("user appendix, pages 0")
        << userAppendixLine(8, QStringLiteral("Фото"), QStringLiteral("0")) << "8. Фото";
    QTest::newRow("user appendix, no pages")
        << userAppendixLine(9, QStringLiteral("Фото"), QString()) << "9. Фото";
}

void TestProtocolReport::texts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestProtocolReport::quorum_data()
{
    QTest::addColumn<QString>("meeting");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("quorum");
    QTest::addColumn<QString>("percent");

    // Орлов is also the chairman, read only with a quorum.
    const QString chairman = ownersTakingPart("(3, 1, 30007, 5), (4, 3, 30007, 5)");
    // Павлова listed absent: Орлов alone takes part.
    const QString pavlovaAbsent = QStringLiteral(
        "UPDATE vt_meeting_participants SET participant_type = 30020 WHERE participant_key = 2;");
    QTest::newRow("half of the votes")
        << "1" << voters("50", "50") + voteSql + chairman + pavlovaAbsent << false << "50,00";
    QTest::newRow("more than half")
        << "1" << voters("50.01", "49.99") + voteSql + chairman + pavlovaAbsent << true << "50,01";
    // Present at the meeting's in-person part, Павлова takes part without a decision of her
    // own.
    QTest::newRow("present without a vote")
        << "1" << voters("50", "50") + voteSql + chairman << true << "100,00";
    // Absentee voting: those listed present hand in no decision.
    QTest::newRow("absentee, no votes")
        << "1"
        << voters() + chairman + "UPDATE vt_meetings SET voting_form = 30002 WHERE meeting_key = 1;"
        << false << "0,00";
    QTest::newRow("in person, no votes") << "3"
                                         << voters() + chairman
            + "UPDATE vt_meeting_participants SET meeting_key "
              "= 3 WHERE participant_key < 3;"
                                         << true << "100,00";
}

void TestProtocolReport::quorum()
{
    QFETCH(QString, meeting);
    QFETCH(QString, sql);
    QFETCH(bool, quorum);
    QFETCH(QString, percent);
    TestDb::createMain(meetingFixtureSql() + sql);
    DocumentFolder folder;
    DialogWatcher dialogs;

    const QString path = CreateProtocolReport(meeting, QStringLiteral("0"), false);

    QCOMPARE(QFileInfo(path).fileName(),
             meeting == QLatin1String("1") ? QStringLiteral("Protocol_20190415.xml")
                                           : QStringLiteral("Protocol_20190617.xml"));
    const QString protocol = ReportFile::text(path, QStringLiteral("Protocol"));
    QVERIFY2(protocol.contains(quorum ? QStringLiteral("Собрание правомочно.")
                                      : QStringLiteral("Собрание не правомочно.")),
             qPrintable(protocol));
    QVERIFY(protocol.contains(QStringLiteral("что составляет %1% от общего").arg(percent)));
    QCOMPARE(protocol.contains(QStringLiteral("Председатель общего собрания: Орлов Олег")), quorum);
    QCOMPARE(protocol.contains(QStringLiteral("ГОЛОСОВАЛИ")), quorum);
    QCOMPARE(protocol.contains(QStringLiteral("По причине отсутствия кворума")), !quorum);
    QCOMPARE(protocol.contains(QStringLiteral("(опросным путем)")),
             !quorum && meeting == QLatin1String("3"));
    dialogs.poll();
    QCOMPARE(dialogs.count(), 0);
}

void TestProtocolReport::initiators_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("initText");
    QTest::addColumn<QString>("initiatorsSheet");
    QTest::addColumn<int>("presentNumber");

    const QString owners = ownersTakingPart("(10, 1, 30006, 1), (11, 1, 30006, 2)");
    QTest::newRow("one firm")
        << "INSERT INTO firms (firm_code, firm_name) VALUES (1, 'ООО \"Уют\"');"
           "INSERT INTO house_firms (house_code, firm_code) VALUES (1, 1);"
           "INSERT INTO House_Management_Contracts (contract_code, house_code, "
           "management_reason, contract_start_date, contract_end_date, "
           "management_contract_number, management_contract_date) VALUES (1, 1, 'Договор "
           "управления', '2019-01-01', '2019-12-31', '7', '2018-12-20');"
           "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
           "participant_type, firm_key) VALUES (10, 1, 30006, 1);"
        << "Инициатором собрания является ООО \"Уют\" (Договор управления № 7 от 20.12.2018)."
        << QString() << 4;
    QTest::newRow("two owners in the protocol") << owners << "Инициаторами собрания являются:"
                                                << "Protocol" << 4;
    QTest::newRow("two owners as an appendix")
        << owners + appRows({ "40, 4, 'Список инициаторов', NULL" })
        << "Список инициаторов собрания представлен в приложении № 4"
        << "App_4" << 5;
    // The list the user saved holds the initiators' list: it is attached also for one.
    QTest::newRow("one owner, his list ticked as an appendix")
        << ownersTakingPart("(10, 1, 30006, 1)") + appRows({ "40, 4, 'Список инициаторов', NULL" })
        << "Инициатором собрания является Иванов Иван Петрович - собственник помещения 1 в МКД, "
           "что подтверждается документом Свидетельство 1."
        << "App_4" << 5;
}

void TestProtocolReport::initiators()
{
    QFETCH(QString, sql);
    QFETCH(QString, initText);
    QFETCH(QString, initiatorsSheet);
    QFETCH(int, presentNumber);
    TestDb::createMain(meetingFixtureSql() + voters() + voteSql + sql);
    DocumentFolder folder;

    const QString path = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);

    const QStringList protocol = ReportFile::rows(path, QStringLiteral("Protocol"));
    QVERIFY2(protocol.contains(initText), qPrintable(protocol.join('\n')));
    const QStringList sheets = ReportFile::sheets(path);
    QCOMPARE(sheets.contains(QStringLiteral("App_4")), presentNumber == 5);
    QVERIFY(!sheets.contains(QStringLiteral("AppInitiators")));
    if (!initiatorsSheet.isEmpty()) {
        const QString list = ReportFile::text(path, initiatorsSheet);
        QVERIFY(list.contains(QStringLiteral("Иванов Иван Петрович | 1 | Свидетельство 1")));
        QCOMPARE(list.contains(QStringLiteral("Иванова Мария Петровна | 2 | Свидетельство 2")),
                 sql.contains(QStringLiteral("(11, 1, 30006, 2)")));
    }
    QVERIFY(protocol.join('\n').contains(
        QStringLiteral("(приложение № %1 к настоящему протоколу).").arg(presentNumber)));
    QCOMPARE(appendixLines(path).contains(QStringLiteral("4. Список инициаторов (на 1 листе)")),
             presentNumber == 5);
    QCOMPARE(appendixLines(path).filter(QStringLiteral("Список присутствующих")).value(0).left(3),
             QStringLiteral("%1. ").arg(presentNumber));
    verifyPrintAreas(path);
}

void TestProtocolReport::appendices_data()
{
    QTest::addColumn<QStringList>("apps");
    QTest::addColumn<QStringList>("sheets");
    QTest::addColumn<QStringList>("lines");

    const QStringList first { "Protocol", "App_1", "App_2", "App_3" };
    const QString register1 = QStringLiteral("1. Реестр собственников (на 1 листе)");
    const QString notice = QStringLiteral("2. Копия сообщения о проведении общего собрания "
                                          "собственников (на 1 листе)");
    // Those who voted stand for those present: no list of those present is attached, nor
    // named.
    QTest::newRow("voting and invited lists")
        << QStringList { noticeDocuments, "53, 4, 'Голосовали', NULL",
                         "54, 4, 'Приглашённые', NULL" }
        << first + QStringList { "App_4_1", "App_4_2" }
        << QStringList { register1, notice,
                         "3. Документы, подтверждающие уведомление собственников о проведении "
                         "собрания (на 1 листе)",
                         "4. Списки принявших участие в голосовании и приглашённых (на 2 "
                         "листах)" };
    QTest::newRow("every list, representatives apart")
        << QStringList { deliveryByHand, "51, 4, 'Присутствовали', NULL",
                         "53, 4, 'Голосовали', NULL", "54, 4, 'Приглашённые', NULL",
                         "57, 4, 'Представители', NULL" }
        << first + QStringList { "App_4_1", "App_4_2", "App_4_3", "App_4_4" }
        << QStringList { register1, notice,
                         "3. Реестр вручения собственникам помещений в многоквартирном доме "
                         "сообщений (на 1 листе)",
                         "4. Список присутствующих (на 4 листах)" };
    // Without a proof of notice or a list of those present in the saved list, both are named
    // and attached all the same: people were present, and the text refers to their list.
    QTest::newRow("further appendices, no proof of notice")
        << QStringList { "60, 5, 'Решения собственников', NULL", "80, 7, 'Акт осмотра крыши', '3'",
                         "70, 6, 'Доверенности', '12'", "80, 8, 'Фотографии', '0'" }
        << first + QStringList { "App_4_1", "App_5", "App_6", "App_7", "App_8" }
        << QStringList { register1,
                         notice,
                         "3. Документы, подтверждающие уведомление собственников о проведении "
                         "собрания (на 1 листе)",
                         "4. Список присутствующих (на 1 листе)",
                         "5. Решения собственников (в количестве 1 шт.)",
                         "6. Доверенности (в количестве 12 шт.)",
                         "7. Акт осмотра крыши (на 3 листах)",
                         "8. Фотографии" };
}

void TestProtocolReport::appendices()
{
    QFETCH(QStringList, apps);
    QFETCH(QStringList, sheets);
    QFETCH(QStringList, lines);
    TestDb::createMain(meetingFixtureSql() + voters() + voteSql + invitedSql + appRows(apps));
    DocumentFolder folder;

    const QString path = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);

    QCOMPARE(ReportFile::sheets(path), sheets);
    QCOMPARE(appendixLines(path), lines);
    const QString attendance = QStringLiteral(
        "Присутствующие на собрании: всего - 3 чел., из них: собственников - 1 чел., "
        "представителей собственников - 1 чел., приглашенных - 1 чел.");
    const QString listed = !lines.filter(QStringLiteral("4. Список присутствующих")).isEmpty()
        ? QStringLiteral(", список прилагается (приложение № 4 к настоящему протоколу).")
        : QString();
    QVERIFY(ReportFile::rows(path, QStringLiteral("Protocol")).contains(attendance + listed));
    // Counted, the representative of Орлов is also listed: beside him where no list of
    // representatives is attached.
    QString lists;
    for (const QString &sheet : sheets.filter(QStringLiteral("App_4_")))
        lists += ReportFile::text(path, sheet);
    QVERIFY2(lists.contains(QStringLiteral("Сидоров Семён Семёнович")), qPrintable(lists));
    if (sheets.contains(QStringLiteral("App_5"))) {
        const QString cover = ReportFile::text(path, QStringLiteral("App_5"));
        QVERIFY(cover.contains(QStringLiteral("Приложение № 5")));
        QVERIFY(cover.contains(QStringLiteral("Решения собственников")));
        QVERIFY(cover.contains(QStringLiteral("к протоколу №")));
    }
    verifyPrintAreas(path);
}

void TestProtocolReport::attendanceNamesTheListsAttached_data()
{
    QTest::addColumn<QStringList>("apps");
    const QList<QPair<QString, QString>> ticks {
        { "presence", "51, 4, 'Присутствовали', NULL" },
        { "receipts", "52, 4, 'Получили бюллетени', NULL" },
        { "voting", "53, 4, 'Голосовали', NULL" },
        { "invited", "54, 4, 'Приглашённые', NULL" },
        { "representatives apart", "57, 4, 'Представители', NULL" },
    };
    for (int combination = 0; combination < 1 << ticks.size(); ++combination) {
        QStringList names;
        QStringList apps { noticeDocuments };
        for (int i = 0; i < ticks.size(); ++i) {
            if (combination & 1 << i) {
                names << ticks.at(i).first;
                apps << ticks.at(i).second;
            }
        }
        const QString tag = names.isEmpty() ? QStringLiteral("none") : names.join(QLatin1Char('+'));
        QTest::newRow(qPrintable(tag)) << apps;
    }
}

// Whatever lists of those taking part the saved list of appendices ticks, the protocol names as
// attached exactly those its appendix holds: the attendance text refers to the appendix only when
// it holds the list of those present, the list of appendices names each list the appendix holds,
// and the invited persons are said to be listed only when they are.
void TestProtocolReport::attendanceNamesTheListsAttached()
{
    QFETCH(QStringList, apps);
    TestDb::createMain(meetingFixtureSql() + voters() + voteSql + invitedSql + appRows(apps));
    DocumentFolder folder;

    const QString path = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);

    // The lists the appendix holds, by the titles of its sheets.
    const QList<QPair<QString, QString>> titles {
        { "Собственники помещений, присутствовавшие", "присутствующих" },
        { "Собственники помещений и их представители, присутствовавшие", "присутствующих" },
        { "получившие решения (бюллетени)", "получивших решения (бюллетени)" },
        { "принявшие участие в голосовании", "принявших участие в голосовании" },
        { "Представители собственников помещений, присутствовавшие",
          "представителей собственников" },
        { "Лица, приглашённые для участия в общем собрании", "приглашённых" },
    };
    QStringList held;
    for (const QString &sheet : ReportFile::sheets(path).filter(QStringLiteral("App_4_"))) {
        const QString text = ReportFile::text(path, sheet);
        QStringList kinds;
        for (const auto &title : titles)
            if (text.contains(title.first))
                kinds << title.second;
        QVERIFY2(kinds.size() == 1, qPrintable(sheet + QStringLiteral(": ") + text.left(300)));
        held << kinds.first();
    }
    const bool present = held.contains(QStringLiteral("присутствующих"));

    const QString protocol = ReportFile::text(path, QStringLiteral("Protocol"));
    const QString reference
        = QStringLiteral("список прилагается (приложение № 4 к настоящему протоколу).");
    QCOMPARE(protocol.contains(reference), present);
    QVERIFY(protocol.contains(QStringLiteral("Присутствующие на собрании: всего - 3 чел.")));
    QCOMPARE(protocol.contains(QStringLiteral("указаны в списке присутствующих, прилагаемом")),
             present && held.contains(QStringLiteral("приглашённых")));

    // The list of those present names the whole appendix, of which the others are parts.
    const QStringList lines
        = appendixLines(path).filter(QRegularExpression(QStringLiteral("^4\\. ")));
    if (held.isEmpty()) {
        QCOMPARE(lines, QStringList());
        return;
    }
    QCOMPARE(lines.size(), 1);
    const QString name = lines.first().section(QStringLiteral(" (на "), 0, 0);
    if (present) {
        QCOMPARE(name, QStringLiteral("4. Список присутствующих"));
        return;
    }
    QVERIFY2(name.startsWith(held.size() == 1 ? QStringLiteral("4. Список ")
                                              : QStringLiteral("4. Списки ")),
             qPrintable(name));
    for (const auto &title : titles)
        QVERIFY2(name.contains(title.second) == held.contains(title.second), qPrintable(name));
}

void TestProtocolReport::singleAppendix_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sheetKey");
    QTest::addColumn<bool>("blank");
    QTest::addColumn<QStringList>("sheets");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("refusal");

    // Those present, the voting list, the invited persons and the representatives apart.
    const QString lists
        = appRows({ noticeDocuments, "51, 4, 'Присутствовали', NULL", "53, 4, 'Голосовали', NULL",
                    "54, 4, 'Приглашённые', NULL", "57, 4, 'Представители', NULL" });
    const QString withGuests = QString::fromUtf8(invitedSql) + lists;
    // Nobody invited: the appendix list has no row of invited persons or representatives.
    const QString withoutGuests = appRows(
        { noticeDocuments, "51, 4, 'Присутствовали', NULL", "53, 4, 'Голосовали', NULL" });
    // Representatives registered, listed among those present.
    const QString besideOwners = QString::fromUtf8(invitedSql)
        + appRows({ noticeDocuments, "51, 4, 'Присутствовали', NULL", "53, 4, 'Голосовали', NULL",
                    "55, 4, 'Представители среди', NULL" });
    const QString noGuests = QStringLiteral("Приглашённых на собрании нет");
    const QString noDelegates = QStringLiteral("Представителей собственников на собрании нет");

    // The list of those present is one appendix with the voting list, its second part.
    QTest::newRow("those present") << withGuests << "AppOwners" << false
                                   << QStringList { "App_4_1", "App_4_2" } << "Орлов" << QString();
    QTest::newRow("those present, blank")
        << withGuests << "AppOwners" << true << QStringList { "App_4_1" } << QString() << QString();
    QTest::newRow("invited persons")
        << withGuests << "AppInvitedes" << false << QStringList { "App_4_4" }
        << "Гостев Глеб Глебович" << QString();
    QTest::newRow("invited persons, blank") << withGuests << "AppInvitedes" << true
                                            << QStringList { "App_4_4" } << QString() << QString();
    QTest::newRow("representatives")
        << withGuests << "AppDelegates" << false << QStringList { "App_4_3" }
        << "Сидоров Семён Семёнович" << QString();
    QTest::newRow("representatives, blank") << withGuests << "AppDelegates" << true
                                            << QStringList { "App_4_3" } << QString() << QString();
    for (const bool blank : { false, true }) {
        const QString form = blank ? QStringLiteral(", blank") : QString();
        QTest::newRow(qPrintable("nobody invited" + form))
            << withoutGuests << "AppInvitedes" << blank << QStringList() << QString() << noGuests;
        QTest::newRow(qPrintable("no representatives" + form))
            << withoutGuests << "AppDelegates" << blank << QStringList() << QString()
            << noDelegates;
        QTest::newRow(qPrintable("representatives among those present" + form))
            << besideOwners << "AppDelegates" << blank << QStringList() << QString()
            << "Представители собственников перечислены в списке присутствующих: отдельного "
               "списка нет.";
        QTest::newRow(qPrintable("invited persons not among the appendices" + form))
            << QString::fromUtf8(invitedSql) + withoutGuests << "AppInvitedes" << blank
            << QStringList() << QString()
            << "Списка приглашённых нет среди приложений к протоколу: отметьте его в окне "
               "\"Приложения\" и сохраните список приложений.";
    }
}

// Each list the protocol tab prints alone is the paper it names, under its number in the whole
// protocol, or a word why it is not made; a blank form carries no names.
void TestProtocolReport::singleAppendix()
{
    QFETCH(QString, sql);
    QFETCH(QString, sheetKey);
    QFETCH(bool, blank);
    QFETCH(QStringList, sheets);
    QFETCH(QString, listed);
    QFETCH(QString, refusal);
    TestDb::createMain(meetingFixtureSql() + voters() + voteSql + sql);
    DocumentFolder folder;

    QString said;
    const QString path = CreateProtocolReport(QStringLiteral("1"), sheetKey, blank, &said);

    QCOMPARE(said, refusal);
    if (!refusal.isEmpty()) {
        QCOMPARE(path, QString());
        QCOMPARE(folder.reports(), QStringList());
        return;
    }
    QCOMPARE(QFileInfo(path).fileName(), sheetKey + QStringLiteral("_20190415.xml"));
    QCOMPARE(ReportFile::sheets(path), sheets);
    QString text;
    for (const QString &sheet : sheets)
        text += ReportFile::text(path, sheet);
    if (blank) {
        // An empty form over two pages, whatever the register holds.
        for (const char *name : { "Орлов", "Сидоров", "Гостев" })
            QVERIFY2(!text.contains(QString::fromUtf8(name)), name);
        QCOMPARE(ReportFile::rowBreaks(path, sheets.first()).size(), 1);
    } else {
        QVERIFY(text.contains(listed));
    }
    verifyPrintAreas(path);
}

void TestProtocolReport::decisionsAndSignatures_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("absent");

    // Орлов and Андреев vote for item 1 (simple majority), which holds the decision; item 2
    // decides by a majority of all votes; Павлова is absent. Иванов called the meeting.
    const QString base = QStringLiteral(
        "UPDATE vt_owners SET area = 20 WHERE owner_key = 7;"
        "UPDATE vt_meeting_participants SET participant_type = 30020 WHERE participant_key = 2;"
        "INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, "
        "owner_key) VALUES (5, 1, 30012, 7), (10, 1, 30006, 1);"
        "INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) VALUES "
        "(2, 1, 5, 30016), (3, 2, 1, 30017);"
        "UPDATE vt_meeting_items SET decision_type = 30013, decide = 'Избрать Иванова И. П.' "
        "WHERE item_key = 1;"
        "UPDATE vt_meeting_items SET decision_type = 30014 WHERE item_key = 2;"
        "INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, "
        "Internal_List_Type_Key) VALUES (30006, 'Инициатор собрания', 3002), "
        "(30007, 'Председатель собрания', 3002), (30008, 'Секретарь собрания', 3002), "
        "(30010, 'Член счётной комиссии', 3002);");
    const QString officers = ownersTakingPart("(30, 1, 30007, 5), (31, 1, 30008, 6)");
    const QString counters = ownersTakingPart("(32, 1, 30010, 7), (33, 1, 30010, 5)");
    const QStringList decisions {
        "количество голосов | 80 | 0 | 0 | 0 | 0 | 40",
        "% от числа голосов собственников, принявших участие в голосовании | 100,00 | 0,00 | "
        "0,00 | 0,00 | 0,00",
        "РЕШИЛИ (ПОСТАНОВИЛИ): Избрать Иванова И. П."
    };
    QTest::newRow("owners who voted for sign")
        << base + officers + counters + ownersTakingPart("(34, 1, 30006, 5)")
            + "UPDATE vt_meeting_items SET for_signature = 1 WHERE item_key = 1;"
        << decisions
            + QStringList { "Андреев Андрей Андреевич | Член счётной комиссии",
                            "Орлов Олег Олегович | Инициатор собрания, ",
                            "Орлов Олег Олегович | Председатель собрания, ",
                            "Орлов Олег Олегович | Член счётной комиссии, ",
                            "Председатель общего собрания | Орлов Олег Олегович",
                            "Секретарь общего собрания | Павлова Полина Павловна",
                            "Члены счётной комиссии:  | Андреев Андрей Андреевич |" }
        << QStringList { "Инициатор  | " };
    QTest::newRow("officers sign")
        << base + officers + counters
        << decisions
            + QStringList { "Председатель общего собрания | Орлов Олег Олегович",
                            "Секретарь общего собрания | Павлова Полина Павловна",
                            "Члены счётной комиссии:  | Андреев Андрей Андреевич |",
                            "Орлов Олег Олегович | ______________" }
        << QStringList { "Инициатор  | ", "Протокол подписан собственниками" };
    QTest::newRow("initiators sign without a commission")
        << base + officers << decisions + QStringList { "Инициатор  | Иванов Иван Петрович" }
        << QStringList { "Члены счётной комиссии:  | " };
    const QString forSignature
        = QStringLiteral("UPDATE vt_meeting_items SET for_signature = 1 WHERE item_key = 1;");
    QTest::newRow("owners sign, no commission: the initiators do not sign as well")
        << base + officers + forSignature
        << decisions
            + QStringList { "Орлов Олег Олегович | ",
                            "Председатель общего собрания | Орлов Олег Олегович",
                            "Секретарь общего собрания | Павлова Полина Павловна" }
        << QStringList { "Инициатор  | " };
    // Сидоров stood for Орлов, who signs through him.
    QTest::newRow("a representative signs on his owner's line")
        << base + forSignature + QString::fromUtf8(invitedSql)
        << decisions
            + QStringList { "Орлов Олег Олегович | представитель Сидоров Семён Семёнович, "
                            "Доверенность 1" }
        << QStringList { "Орлов Олег Олегович | \n" };
    // Сидоров stood for Орлов at this meeting, Петров at another one.
    QTest::newRow("the representative of this meeting signs") << base + forSignature
            + QString::fromUtf8(invitedSql)
            + "INSERT INTO vt_inviteds (invited_key, invited_name, document, owner_key) VALUES "
              "(3, 'Петров Пётр Петрович', 'Доверенность 3', 5);"
              "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
              "participant_type, invited_key) VALUES (22, 3, 30011, 3);"
                                                              << decisions
            + QStringList { "Орлов Олег Олегович | представитель Сидоров Семён Семёнович, "
                            "Доверенность 1" } << QStringList { "Петров Пётр Петрович" };
    // Павлова called the meeting too and signs once, as its secretary, when the commission's
    // election by item 2 fails and the initiators sign.
    QTest::newRow("commission not elected: the secretary who called the meeting signs once")
        << base
            + "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
              "participant_type, owner_key, election_in_current) VALUES (30, 1, 30007, 1, 0), "
              "(31, 1, 30008, 6, 0), (32, 1, 30010, 7, 2), (35, 1, 30006, 6, 0);"
        << decisions
            + QStringList { "Председатель общего собрания | Иванов Иван Петрович",
                            "Секретарь общего собрания | Павлова Полина Павловна" }
        << QStringList { "Инициатор  | ", "Инициаторы: ", "Члены счётной комиссии:  | " };
    // Андреев called the meeting too and signs once, in the commission, when the secretary's
    // election by item 2 fails and the initiators sign.
    QTest::newRow("secretary not elected: the commission member who called the meeting signs "
                  "once")
        << base
            + "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
              "participant_type, owner_key, election_in_current) VALUES (30, 1, 30007, 1, 0), "
              "(31, 1, 30008, 6, 2), (32, 1, 30010, 7, 0), (35, 1, 30006, 7, 0);"
        << decisions
            + QStringList { "Председатель общего собрания | Иванов Иван Петрович",
                            "Члены счётной комиссии:  | Андреев Андрей Андреевич |" }
        << QStringList { "Инициатор  | ", "Инициаторы: ", "Секретарь общего собрания | " };
    // Иванов called the meeting and chairs it; the commission stands by item 2, which nobody
    // voted for.
    QTest::newRow("commission not elected: the chairman signs once")
        << base
            + "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
              "participant_type, owner_key, election_in_current) VALUES (30, 1, 30007, 1, 0), "
              "(31, 1, 30008, 6, 0), (32, 1, 30010, 7, 2);"
        << decisions
            + QStringList { "Председатель общего собрания | Иванов Иван Петрович",
                            "Секретарь общего собрания | Павлова Полина Павловна" }
        << QStringList { "Инициатор  | ", "Члены счётной комиссии:  | " };
    // Андреев stands for the commission by item 2, which nobody voted for, Орлов registered in
    // it: only Орлов signs for his vote as a member of it.
    QTest::newRow("a member whose election failed holds no office beside one registered")
        << base + forSignature
            + "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
              "participant_type, owner_key, election_in_current) VALUES (32, 1, 30010, 7, 2), "
              "(33, 1, 30010, 5, 0);"
        << decisions
            + QStringList { "Андреев Андрей Андреевич",
                            "Орлов Олег Олегович | Член счётной комиссии",
                            "Члены счётной комиссии:  | Орлов Олег Олегович |" }
        << QStringList { "Андреев Андрей Андреевич | Член", "| Андреев Андрей Андреевич |" };
    // Орлов stands for chairman by item 2, which nobody voted for.
    QTest::newRow("chairman's election failed: the initiator signs in his place")
        << base + counters + forSignature
            + "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
              "participant_type, owner_key, election_in_current) VALUES (30, 1, 30007, 5, 2), "
              "(31, 1, 30008, 6, 0);"
        << decisions
            + QStringList { "Орлов Олег Олегович | ", "Инициатор  | Иванов Иван Петрович",
                            "Секретарь общего собрания | Павлова Полина Павловна",
                            "Члены счётной комиссии:  | Андреев Андрей Андреевич |" }
        << QStringList { "Председатель общего собрания | " };
}

void TestProtocolReport::decisionsAndSignatures()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, absent);
    TestDb::createMain(meetingFixtureSql() + voters("60", "40") + voteSql + sql);
    DocumentFolder folder;

    const QString path = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);

    const QStringList protocol = ReportFile::rows(path, QStringLiteral("Protocol"));
    const QString all = protocol.join('\n');
    // A row is found by its start; the roles of a signing owner come in the database's order,
    // so each is looked for in the rest of the row.
    for (const QString &row : rows) {
        const QString start = row.section(QStringLiteral(" | "), 0, 0) + QStringLiteral(" | ");
        const QString part
            = row.endsWith(QStringLiteral(", ")) ? row.mid(start.size()).chopped(2) : QString();
        const bool found
            = std::any_of(protocol.cbegin(), protocol.cend(), [&](const QString &line) {
                  return part.isEmpty() ? line.startsWith(row)
                                        : line.startsWith(start) && line.contains(part);
              });
        QVERIFY2(found, qPrintable(row + QStringLiteral("\n---\n") + all));
    }
    for (const QString &text : absent)
        QVERIFY2(!all.contains(text), qPrintable(text));
    // The percentages of those voting belong to the simple-majority item only.
    QCOMPARE(all.count(QStringLiteral("ГОЛОСОВАЛИ")), 2);
    QCOMPARE(all.count(QStringLiteral("принявших участие в голосовании")), 1);
}

void TestProtocolReport::figuresShowTheDecision_data()
{
    // The areas of which Орлов and Павлова own a tenth each: areas keep two decimals.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("forArea");
    QTest::addColumn<QString>("againstArea");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("denominator");

    const QString votes = QStringLiteral("количество голосов | ");
    const QString ofAll = QStringLiteral("% от общего числа голосов собственников | ");
    const QString ofTakingPart
        = QStringLiteral("% от числа голосов собственников, принявших участие в голосовании | ");
    QTest::newRow("a tie stays a tie")
        << "30014"
        << "5000"
        << "5000"
        << QStringList { votes + "500 | 500 | 0 | 0 | 0 | 0",
                         ofAll + "50,00 | 50,00 | 0,00 | 0,00 | 0,00 | 0,00" }
        << 10;
    QTest::newRow("more than half by a thousandth")
        << "30014"
        << "5000.01"
        << "4999.99"
        << QStringList { votes + "500,001 | 499,999 | 0 | 0 | 0 | 0",
                         ofAll + "50,0001 | 49,9999 | 0,0000 | 0,0000 | 0,0000 | 0,0000" }
        << 10;
    QTest::newRow("less than half by a thousandth")
        << "30014"
        << "4999.99"
        << "5000.01"
        << QStringList { votes + "499,999 | 500,001 | 0 | 0 | 0 | 0",
                         ofAll + "49,9999 | 50,0001 | 0,0000 | 0,0000 | 0,0000 | 0,0000" }
        << 10;
    QTest::newRow("simple majority by a thousandth")
        << "30013"
        << "5000.01"
        << "4999.99"
        << QStringList { votes + "500,001 | 499,999 | 0 | 0 | 0 | 0",
                         ofAll + "50,0001 | 49,9999 | 0,0000 | 0,0000 | 0,0000 | 0,0000",
                         ofTakingPart + "50,0001 | 49,9999 | 0,0000 | 0,0000 | 0,0000" }
        << 10;
    QTest::newRow("two thirds less a thousandth")
        << "30015"
        << "1999.99"
        << "1000.01"
        << QStringList { votes + "199,999 | 100,001 | 0 | 0 | 0 | 0",
                         ofAll + "66,666 | 33,334 | 0,000 | 0,000 | 0,000 | 0,000" }
        << 10;
    // Hundred-thousandths of the areas: "за" and "против" apart after the fourth decimal, and
    // a figure below 1 with its leading zero.
    QTest::newRow("apart after the fourth decimal")
        << "30015"
        << "4000.04"
        << "4000.01" << QStringList { votes + "0,040001 | 0,04 | 0 | 0 | 0 | 0" } << 100000;
}

// Орлов votes for item 1, Павлова against; they hold all the votes.
void TestProtocolReport::figuresShowTheDecision()
{
    QFETCH(QString, type);
    QFETCH(QString, forArea);
    QFETCH(QString, againstArea);
    QFETCH(QStringList, rows);
    QFETCH(int, denominator);
    TestDb::createMain(
        meetingFixtureSql() + voters(qPrintable(forArea), qPrintable(againstArea)) + voteSql
        + QStringLiteral("INSERT INTO vt_votes (vote_key, item_key, participant_key, "
                         "vote_value) VALUES (2, 1, 2, 30017);"
                         "UPDATE vt_meeting_items SET decision_type = %1 WHERE "
                         "item_key = 1;"
                         "UPDATE vt_owners SET share_denominator = %2 WHERE owner_key < 7;")
              .arg(type)
              .arg(denominator));
    DocumentFolder folder;

    const QString path = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);

    const QStringList protocol = ReportFile::rows(path, QStringLiteral("Protocol"));
    for (const QString &row : rows)
        QVERIFY2(protocol.contains(row),
                 qPrintable(row + QStringLiteral("\n---\n")
                            + protocol.filter(QStringLiteral(" | ")).join('\n')));
}

void TestProtocolReport::longProtocolGoesOverPages()
{
    QString items;
    const QString longText = QStringLiteral("Текст вопроса повестки дня, который занимает "
                                            "несколько строк протокола. ")
                                 .repeated(6);
    for (int item = 10; item <= 29; ++item)
        items += QStringLiteral("INSERT INTO vt_meeting_items (item_key, meeting_key, "
                                "item_number, item_text, listen, propose, decide) VALUES (%1, 1, "
                                "%3, '%2', '%2', '%2', '%2');")
                     .arg(item)
                     .arg(longText)
                     .arg(item - 7);
    TestDb::createMain(meetingFixtureSql() + voters() + voteSql + items);
    DocumentFolder folder;

    const QString path = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);

    int pageHeight = 0;
    const QList<int> fills = ReportFile::pageFills(path, QStringLiteral("Protocol"), &pageHeight);
    QVERIFY2(fills.size() > 5, qPrintable(QString::number(fills.size())));
    for (int fill : fills)
        QVERIFY(fill <= pageHeight);
    QVERIFY(appendixLines(path).size() == 4);
}

void TestProtocolReport::demoMeetingAsPdf()
{
    TestDb::createMain(QString(), true);
    DocumentFolder folder;
    const QString path = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);
    PrnSettings settings;
    settings.action = PrnPrint;
    settings.options = PrnSavePdf | 32; // no viewer

    printReportFile(path, &settings);

    const QString pdf = folder.filePath(QStringLiteral("Reports/Protocol_20190420.pdf"));
    QVERIFY(QFileInfo::exists(pdf));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), { pdf });
    info.waitForFinished(60000);
    const QRegularExpressionMatch pages
        = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
              .match(QString::fromUtf8(info.readAllStandardOutput()));
    QVERIFY(pages.captured(1).toInt() > 1);
    const QString text = pdfText(pdf).simplified();
    for (const char *wanted :
         { "ПРОТОКОЛ № 1", "06.05.2019", "г. Энск, ул. Садовая, д. 5",
           "Кворум для проведения общего собрания собственников помещений и принятия решений по "
           "вопросам, поставленным на голосование, имеется.",
           "Об избрании председателя и секретаря общего собрания",
           "О предоставлении ПАО «Энсктелеком» в пользование части общего имущества", "за",
           "против", "воздержались", "РЕШИЛИ (ПОСТАНОВИЛИ): Решение не принято.",
           "1. Реестр собственников (на",
           "Приложения к протоколу:", "Протокол подписан собственниками помещений" })
        QVERIFY2(text.contains(QString::fromUtf8(wanted)), wanted);
}

// The figures of the protocol are those of the database, under captions that name them.
void TestProtocolReport::mixedMeetingWithAQuorum()
{
    TestDb::createMain(
        meetingFixtureSql() + QString::fromUtf8(mixedMeetingSql) + QString::fromUtf8(mixedVotesSql)
        + appRows({ noticeDocuments, "51, 4, 'Присутствовали', NULL", "53, 4, 'Голосовали', NULL",
                    "55, 4, 'Представители среди присутствующих', NULL" }));
    DocumentFolder folder;

    const QString path = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);

    const QStringList rows = ReportFile::rows(path, QStringLiteral("Protocol"));
    const QString protocol = rows.join('\n');
    const QString allOwners = votesInDatabase(QStringLiteral("participant_type > 30011"));
    const QString voters = votesInDatabase(
        QStringLiteral("MP.participant_key IN (SELECT participant_key FROM vt_votes)"));
    QCOMPARE(allOwners, QStringLiteral("223,33"));
    QCOMPARE(voters, QStringLiteral("183,33"));
    for (const QString &text :
         { QStringLiteral("Очное обсуждение вопросов повестки дня и принятие решений по вопросам, "
                          "поставленным на голосование, проводились 15.04.2019 в 18:00 по "
                          "адресу двор дома."),
           QStringLiteral("Заочный этап голосования проводился с 15.04.2019 по 25.04.2019."),
           // Each person present once: Иванова came as her representative.
           QStringLiteral("Присутствующие на собрании: всего - 4 чел., из них: собственников - 3 "
                          "чел., представителей собственников - 1 чел., список прилагается "
                          "(приложение № 4 к настоящему протоколу)."),
           QStringLiteral("Секретарь общего собрания: Павлова Полина Павловна"),
           QStringLiteral("Члены счётной комиссии:  | Орлов Олег Олегович"),
           // The house's latest period, not its first.
           QStringLiteral("Общая площадь жилых и нежилых помещений в многоквартирном доме "
                          "составляет 223,33 кв. м, из них 163,33 кв. м - площадь жилых "
                          "помещений, 60 кв. м. - площадь нежилых помещений."),
           QStringLiteral("Общее количество голосов собственников в многоквартирном доме "
                          "составляет  %1 (один голос равен одному квадратному метру).")
               .arg(allOwners),
           QStringLiteral("В собрании приняли участие собственники (представители собственников) "
                          "помещений в количестве 4 человек, обладающие %1 голосов, что "
                          "составляет 82,09% от общего числа голосов всех собственников "
                          "помещений.")
               .arg(voters),
           QStringLiteral("Председатель общего собрания | Иванов Иван Петрович"),
           QStringLiteral("Секретарь общего собрания | Павлова Полина Павловна"),
           QStringLiteral("Члены счётной комиссии:  | Орлов Олег Олегович") })
        QVERIFY2(protocol.contains(text), qPrintable(text + QStringLiteral("\n---\n") + protocol));
    // Elected by item 1, the chairman is named in its decision, not in the head.
    QVERIFY(!protocol.contains(QStringLiteral("Председатель общего собрания: ")));
    // Those taking part are those who voted, by kind of owner and premises.
    QCOMPARE(rowCells(path, QStringLiteral("Protocol"), QStringLiteral("жилые помещения")),
             QStringLiteral("жилые помещения|83,33||40"));
    QCOMPARE(rowCells(path, QStringLiteral("Protocol"), QStringLiteral("нежилые помещения")),
             QStringLiteral("нежилые помещения||60|"));
    // Item 1: For Иванов, Иванова and Орлов; Against Павлова; Ким Ли took no part.
    QCOMPARE(rows.filter(QStringLiteral("количество голосов |")),
             (QStringList { "количество голосов | 143,33 | 40 | 0 | 0 | 0 | 40",
                            "количество голосов | 93,33 | 50 | 40 | 0 | 0 | 40" }));
    QCOMPARE(rows.filter(QStringLiteral("% от общего числа голосов собственников |")).value(0),
             QStringLiteral("% от общего числа голосов собственников | 64,18 | 17,91 | 0,00 | "
                            "0,00 | 0,00 | 17,91"));
    QCOMPARE(rows.filter(QStringLiteral("принявших участие в голосовании |")),
             QStringList { "% от числа голосов собственников, принявших участие в голосовании | "
                           "78,18 | 21,82 | 0,00 | 0,00 | 0,00" });

    // Those present sign for their presence, no receipt list being ticked; the representative
    // stands beside Иванова; the absent owner is not among those present.
    const QString present = ReportFile::text(path, QStringLiteral("App_4_1"));
    QVERIFY(present.contains(QStringLiteral("Собственники помещений и их представители, "
                                            "присутствовавшие на собрании")));
    QVERIFY(!present.contains(QStringLiteral("получении бюллетеня")));
    QVERIFY2(present.contains(QStringLiteral("Иванова Мария Петровна; Сидоров Семён Семёнович")),
             qPrintable(present));
    for (const char *name :
         { "Иванов Иван Петрович", "Орлов Олег Олегович", "Павлова Полина Павловна" })
        QVERIFY(present.contains(QString::fromUtf8(name)));
    QVERIFY(!present.contains(QStringLiteral("Ким Ли")));
    QVERIFY(ReportFile::text(path, QStringLiteral("App_4_2"))
                .contains(QStringLiteral("Приложение № 4 (продолжение)")));
    // A person owning two of the premises is one person taking part.
    TestDb::exec(QStringLiteral("UPDATE vt_owners SET person_code = 5 WHERE owner_key = 6"));
    const QString again
        = ReportFile::text(CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false),
                           QStringLiteral("Protocol"));
    QVERIFY2(again.contains(QStringLiteral("помещений в количестве 3 человек, обладающие")),
             qPrintable(again));
}

void TestProtocolReport::mixedMeetingWithoutAQuorum()
{
    // Only Павлова and Орлов take part, the Ивановы listed absent: 100 of 223,33 votes.
    TestDb::createMain(
        meetingFixtureSql() + QString::fromUtf8(mixedMeetingSql)
        + "UPDATE vt_meeting_participants SET participant_type = 30020 WHERE participant_key "
          "IN (1, 2);"
          "INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) "
          "VALUES (1, 1, 5, 30016), (2, 1, 4, 30016);"
          "UPDATE vt_meeting_items SET for_signature = 1 WHERE item_key = 1;"
        + appRows({ noticeDocuments, "51, 4, 'Присутствовали', NULL",
                    "52, 4, 'Получили бюллетени', NULL", "54, 4, 'Приглашённые', NULL",
                    "56, 4, 'Представители среди приглашённых', NULL" }));
    DocumentFolder folder;

    const QString path = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);

    const QString protocol = ReportFile::text(path, QStringLiteral("Protocol"));
    QVERIFY(protocol.contains(QStringLiteral("Собрание не правомочно.")));
    QVERIFY(protocol.contains(QStringLiteral("По причине отсутствия кворума")));
    // Without a quorum nobody was elected: no chairman, secretary or commission is named.
    for (const char *role :
         { "Председатель общего собрания", "Секретарь общего собрания", "Члены счётной комиссии" })
        QVERIFY2(!protocol.contains(QString::fromUtf8(role)), role);
    // Nothing was voted on: no owner signs for a decision; the initiator signs for the chair.
    QVERIFY(protocol.contains(QStringLiteral("Инициатор  | Иванов Иван Петрович")));
    QVERIFY(!protocol.contains(QStringLiteral("Протокол подписан собственниками")));
    QVERIFY(!protocol.contains(QStringLiteral("Орлов Олег Олегович | ")));
    QCOMPARE(rowCells(path, QStringLiteral("Protocol"), QStringLiteral("жилые помещения")),
             QStringLiteral("жилые помещения|||40"));

    // Each ticked list on a sheet of its own: presence, then the receipt of ballots.
    const QString present = ReportFile::text(path, QStringLiteral("App_4_1"));
    QVERIFY(
        present.contains(QStringLiteral("Собственники помещений, присутствовавшие на собрании")));
    QVERIFY(!present.contains(QStringLiteral("получении бюллетеня")));
    QVERIFY(!present.contains(QStringLiteral("Сидоров")));
    const QString receipts = ReportFile::text(path, QStringLiteral("App_4_2"));
    QVERIFY(receipts.contains(QStringLiteral("Собственники помещений, получившие решения "
                                             "(бюллетени)")));
    QVERIFY(receipts.contains(QStringLiteral("Дата и подпись о получении бюллетеня")));
    // Every owner registered got a ballot, those listed absent too; Иванова got hers through
    // her representative, listed beside her. Taking no part, she was not present through him:
    // he is not among those present the protocol counts, nor listed with the invited persons.
    const QStringList receivers = numberedRows(path, QStringLiteral("App_4_2"));
    QCOMPARE(receivers.size(), 5);
    QCOMPARE(receivers.filter(QStringLiteral("; Сидоров Семён Семёнович | ")).size(), 1);
    for (const QString &row : numberedRows(path, QStringLiteral("App_4_1")))
        QVERIFY2(receivers.contains(row), qPrintable(row));
    for (const char *absent : { "Иванов Иван Петрович", "Ким Ли" })
        QCOMPARE(receivers.filter(QString::fromUtf8(absent)).size(), 1);
    QVERIFY2(protocol.contains(QStringLiteral("Присутствующие на собрании: всего - 2 чел., из "
                                              "них: собственников - 2 чел., список прилагается")),
             qPrintable(protocol));
    const QString invited = ReportFile::text(path, QStringLiteral("App_4_3"));
    QVERIFY2(!invited.contains(QStringLiteral("Сидоров Семён Семёнович")), qPrintable(invited));
}

// Сидоров represents Иванова and Орлов with two powers of attorney; Павлова, represented at
// another meeting only, comes herself; Ким Ли stays away.
void TestProtocolReport::personsPresentCountedAndListedOnce()
{
    TestDb::createMain(
        meetingFixtureSql() + QString::fromUtf8(mixedMeetingSql) + QString::fromUtf8(mixedVotesSql)
        + "INSERT INTO vt_inviteds (invited_key, invited_name, document, owner_key) VALUES "
          "(2, 'Сидоров Семён Семёнович', 'Доверенность 5', 5), "
          "(3, 'Петров Пётр Петрович', 'Доверенность 6', 6);"
          "INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, "
          "invited_key) VALUES (11, 1, 30011, 2), (12, 3, 30011, 3);"
        + presentListedApart());
    DocumentFolder folder;

    const QString path = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);

    const QString protocol = ReportFile::text(path, QStringLiteral("Protocol"));
    QVERIFY2(protocol.contains(twoOwnersAndARepresentative
                               + QStringLiteral(" (приложение № 4 к настоящему протоколу).")),
             qPrintable(protocol));
    // The owners present in person, numbered as listed; the represented owners come through
    // their representative, listed once with both powers of attorney.
    const QStringList owners = numberedRows(path, QStringLiteral("App_4_1"));
    QCOMPARE(owners.size(), 2);
    QVERIFY2(owners.at(0).startsWith(QStringLiteral("Иванов Иван Петрович | 1 | ")),
             qPrintable(owners.join('\n')));
    QVERIFY2(owners.at(1).startsWith(QStringLiteral("Павлова Полина Павловна | 6 | ")),
             qPrintable(owners.join('\n')));
    QCOMPARE(numberedRows(path, QStringLiteral("App_4_2")),
             QStringList { "Сидоров Семён Семёнович | Доверенность 1; Доверенность 5 | Иванова "
                           "Мария Петровна, кв. 2; Орлов Олег Олегович, кв. 5" });
    QVERIFY(!ReportFile::text(path, QStringLiteral("App_4_1")).contains(QStringLiteral("Ким Ли")));
}

// A site's template whose agenda block also carries the text of the decisions' head.
// Иванов is present for two premises; Сидоров represents Иванова and Орлов by one power of
// attorney, and is invited on his own as well: each is one person, his document named once.
void TestProtocolReport::eachPersonOnceWhateverHisRows()
{
    TestDb::createMain(
        meetingFixtureSql() + QString::fromUtf8(mixedMeetingSql) + QString::fromUtf8(mixedVotesSql)
        + "INSERT INTO accounts (account_code, house_code, flat, room) VALUES (18, 1, '8', NULL);"
          "INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, "
          "share_numerator, share_denominator) VALUES (8, 1, 18, 0, 10, 1, 1);"
          "INSERT INTO vt_inviteds (invited_key, invited_name, document, owner_key) VALUES "
          "(2, 'Сидоров Семён Семёнович', 'Доверенность 1', 5), "
          "(3, 'Сидоров Семён Семёнович', 'Паспорт', NULL);"
          "INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, "
          "owner_key, invited_key) VALUES (11, 1, 30011, NULL, 2), (12, 1, 30011, NULL, 3), "
          "(13, 1, 30012, 8, NULL);"
        + presentListedApart());
    DocumentFolder folder;

    const QString path = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);

    const QString protocol = ReportFile::text(path, QStringLiteral("Protocol"));
    QVERIFY2(protocol.contains(twoOwnersAndARepresentative), qPrintable(protocol));
    QCOMPARE(numberedRows(path, QStringLiteral("App_4_2")),
             QStringList { "Сидоров Семён Семёнович | Доверенность 1 | Иванова Мария Петровна, "
                           "кв. 2; Орлов Олег Олегович, кв. 5" });
}

// Сидоров represents Иванова and Орлов, who take part; Петров represents Ким Ли, listed absent,
// with or without her ballot handed in. The representatives listed apart or among the invited
// are those the protocol counts: Петров only where Ким Ли takes part, also beside a list of the
// ballots received.
void TestProtocolReport::representativesOfOwnersTakingPart_data()
{
    QTest::addColumn<bool>("ballot");
    QTest::addColumn<QString>("appendices");
    QTest::addColumn<QString>("sheet");
    const QString invitedList
        = appRows({ noticeDocuments, "51, 4, 'Присутствовали', NULL", "54, 4, 'Приглашённые', NULL",
                    "56, 4, 'Представители среди приглашённых', NULL" });
    const QString withReceipts
        = appRows({ noticeDocuments, "51, 4, 'Присутствовали', NULL",
                    "52, 4, 'Получили бюллетени', NULL", "57, 4, 'Представители отдельно', NULL" });
    const QString receivedAmongInvited = appRows(
        { noticeDocuments, "51, 4, 'Присутствовали', NULL", "52, 4, 'Получили бюллетени', NULL",
          "54, 4, 'Приглашённые', NULL", "56, 4, 'Представители среди приглашённых', NULL" });
    for (const bool ballot : { false, true }) {
        const char *her = ballot ? "her ballot handed in" : "no ballot of hers";
        QTest::addRow("listed apart, %s", her) << ballot << presentListedApart() << "App_4_2";
        QTest::addRow("among the invited, %s", her) << ballot << invitedList << "App_4_2";
        QTest::addRow("ballots received, %s", her) << ballot << withReceipts << "App_4_3";
        QTest::addRow("ballots received, among the invited, %s", her)
            << ballot << receivedAmongInvited << "App_4_3";
    }
}

void TestProtocolReport::representativesOfOwnersTakingPart()
{
    QFETCH(bool, ballot);
    QFETCH(QString, appendices);
    QFETCH(QString, sheet);
    TestDb::createMain(
        meetingFixtureSql() + QString::fromUtf8(mixedMeetingSql) + QString::fromUtf8(mixedVotesSql)
        + "INSERT INTO vt_inviteds (invited_key, invited_name, document, owner_key) VALUES "
          "(2, 'Сидоров Семён Семёнович', 'Доверенность 5', 5), "
          "(3, 'Петров Пётр Петрович', 'Доверенность 3', 3);"
          "INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, "
          "invited_key) VALUES (11, 1, 30011, 2), (12, 1, 30011, 3);"
        + (ballot ? QStringLiteral("INSERT INTO vt_votes (vote_key, item_key, participant_key, "
                                   "vote_value) VALUES (9, 1, 3, 30017);")
                  : QString())
        + appendices);
    DocumentFolder folder;

    const QString path = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);

    const QString protocol = ReportFile::text(path, QStringLiteral("Protocol"));
    const QString counted = ballot
        ? QStringLiteral("Присутствующие на собрании: всего - 4 чел., из них: собственников - 2 "
                         "чел., представителей собственников - 2 чел., список прилагается")
        : twoOwnersAndARepresentative;
    QVERIFY2(protocol.contains(counted), qPrintable(protocol));
    QStringList listed;
    for (const QString &row : numberedRows(path, sheet))
        listed << row.section(QStringLiteral(" | "), 0, 0);
    listed.sort();
    const QStringList representatives = ballot
        ? QStringList { "Петров Пётр Петрович", "Сидоров Семён Семёнович" }
        : QStringList { "Сидоров Семён Семёнович" };
    QCOMPARE(listed, representatives);
}

namespace {

// Owners of house 1 beside Иванов (flat 1), each case its own: the municipality, one person row
// per premises as the housing register keeps it, on one to three premises (the third named
// with other quotes); Соколова present, who represents her son, a co-owner of her flat; two
// namesakes on two flats. Every owner registered present votes on item 1.
const char *const municipality = "Муниципальное образование «Город Энск»";

QString ownerRowsSql(const QStringList &flats, const QStringList &names, int kind)
{
    QString sql;
    for (int i = 0; i < flats.size(); ++i) {
        const int key = 30 + i;
        sql += QStringLiteral(
                   "INSERT INTO accounts (account_code, house_code, flat, room) VALUES (%1, 1, "
                   "'%2', NULL);"
                   "INSERT INTO persons (person_code, person_name, account_code) VALUES (%1, "
                   "'%3', %1);"
                   "INSERT INTO vt_owners (owner_key, person_code, account_code, "
                   "ownership_document, "
                   "archive, area, share_numerator, share_denominator, is_juristic) VALUES (%1, "
                   "%1, %1, 'Выписка %2', 0, 10, 1, 1, %4);"
                   "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                   "participant_type, owner_key) VALUES (%1, 1, 30012, %1);")
                   .arg(key)
                   .arg(flats.at(i), names.value(i, names.constLast()))
                   .arg(kind);
    }
    return sql;
}

} // namespace

void TestProtocolReport::personsCountedOnceWhateverTheirRows_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("ownersPresent");
    QTest::addColumn<int>("takingPart");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QStringList>("layout");
    const QString organisation = QString::fromUtf8(municipality);
    const QString otherQuotes = QStringLiteral("Муниципальное образование \"город Энск\"");
    // Соколова and her son are both owners of flat 40 on one account.
    const QString motherAndSon = ownerRowsSql({ "40" }, { "Соколова Анна Ивановна" }, 0)
        + "INSERT INTO persons (person_code, person_name, account_code) VALUES (41, 'Соколов "
          "Пётр Андреевич', 30);"
          "INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, "
          "share_numerator, share_denominator, is_juristic, ownership_document) VALUES (41, 41, "
          "30, "
          "0, 10, 1, 2, 0, 'Выписка 41');"
          "UPDATE vt_owners SET share_denominator = 2 WHERE owner_key = 30;"
          "INSERT INTO vt_inviteds (invited_key, invited_name, document, owner_key) VALUES "
          "(41, 'Соколова  Анна ивановна', 'Свидетельство о рождении', 41);"
          "INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, "
          "owner_key, invited_key) VALUES (41, 1, 30012, 41, NULL), (42, 1, 30011, NULL, 41);";
    const struct
    {
        const char *name;
        QString sql;
        int ownersPresent;
        int takingPart;
        QString listed;
    } cases[] = {
        { "organisation on one premises", ownerRowsSql({ "30" }, { organisation }, 2), 2, 2,
          organisation + " | 30 | 10 | Выписка 30" },
        { "organisation on two premises", ownerRowsSql({ "30", "31" }, { organisation }, 2), 2, 2,
          organisation + " | 30; 31 | 10; 10 | Выписка 30; Выписка 31" },
        { "organisation on three premises",
          ownerRowsSql({ "30", "31", "32" }, { organisation, organisation, otherQuotes }, 2), 2, 2,
          organisation + " | 30; 31; 32 | 10; 10; 10 | Выписка 30; Выписка 31; Выписка 32" },
        // Her son's premises, share and votes stand in her row, whose owner she represents.
        { "mother representing her son", motherAndSon, 2, 3,
          "Соколова Анна Ивановна; представитель собственника Соколов Пётр Андреевич | 40; 40 | "
          "5; 5" },
        { "namesakes on two flats", ownerRowsSql({ "50", "51" }, { "Петров Пётр Петрович" }, 0), 3,
          3, "Петров Пётр Петрович | 50 | 10 | Выписка 50" },
        // The register wrote the firm's quotes close to its kind in one row.
        { "firm written with other quotes",
          ownerRowsSql({ "60", "61" }, { "ООО «Аптека»", "ооо\"Аптека\"" }, 1), 2, 2,
          "ООО «Аптека» | 60; 61 | 10; 10 | Выписка 60; Выписка 61" },
    };
    // Where the representatives are listed.
    const std::pair<const char *, QStringList> layouts[] = {
        { "apart", { "57, 4, 'Представители отдельно', NULL" } },
        { "beside the owners", { "55, 4, 'Представители среди присутствующих', NULL" } },
        { "among the invited",
          { "54, 4, 'Приглашённые', NULL", "56, 4, 'Представители среди приглашённых', NULL" } },
    };
    for (const auto &row : cases) {
        for (const auto &form : { std::make_pair("in person", VotingForm::InPerson),
                                  std::make_pair("mixed", VotingForm::Mixed),
                                  std::make_pair("absentee", VotingForm::Absentee) }) {
            for (const auto &layout : layouts)
                QTest::addRow("%s, %s, representatives %s", row.name, form.first, layout.first)
                    << int(form.second) << row.sql << row.ownersPresent << row.takingPart
                    << row.listed << layout.second;
        }
    }
}

// Each person present is counted once, on the line and in the lists beside it: an organisation
// of several person rows by its kind and name, a co-owner representing another owner of her
// premises as the owner she is; namesakes, whom nothing but the name ties, stay two.
void TestProtocolReport::personsCountedOnceWhateverTheirRows()
{
    QFETCH(int, form);
    QFETCH(QString, sql);
    QFETCH(int, ownersPresent);
    QFETCH(int, takingPart);
    QFETCH(QString, listed);
    QFETCH(QStringList, layout);
    TestDb::createMain(
        meetingFixtureSql() + sql
        + QStringLiteral("UPDATE vt_meetings SET voting_form = %1 WHERE meeting_key = 1;"
                         "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                         "participant_type, owner_key) VALUES (1, 1, 30012, 1);"
                         "INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) "
                         "SELECT participant_key, 1, participant_key, 30016 FROM "
                         "vt_meeting_participants WHERE participant_type = 30012;")
              .arg(form)
        + appRows(QStringList { noticeDocuments, "51, 4, 'Присутствовали', NULL",
                                "53, 4, 'Голосовали', NULL" }
                  + layout));
    DocumentFolder folder;

    const QString path = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);

    const QString protocol = ReportFile::text(path, QStringLiteral("Protocol"));
    const QString line = QStringLiteral("Присутствующие на собрании: всего - %1 чел., из них: "
                                        "собственников - %1 чел., список прилагается "
                                        "(приложение № 4 к настоящему протоколу).")
                             .arg(ownersPresent);
    QVERIFY2(protocol.contains(line), qPrintable(protocol));
    QVERIFY2(protocol.contains(
                 QStringLiteral("помещений в количестве %1 человек, обладающие").arg(takingPart)),
             qPrintable(protocol));
    // The list of those present numbers the persons the line counts.
    const QStringList present = numberedRows(path, QStringLiteral("App_4_1"));
    QCOMPARE(present.size(), ownersPresent);
    QVERIFY2(std::any_of(present.cbegin(), present.cend(),
                         [&listed](const QString &row) { return row.startsWith(listed); }),
             qPrintable(present.join(QLatin1Char('\n'))));
    // Those who voted, each once, are those taking part.
    QCOMPARE(numberedRows(path, QStringLiteral("App_4_2")).size(), takingPart);
    // The line counts neither representatives nor invited persons: a list of them apart, or of
    // the invited with them, names nobody.
    const QStringList apart = numberedRows(path, QStringLiteral("App_4_3"));
    QVERIFY2(apart.isEmpty(), qPrintable(apart.join(QLatin1Char('\n'))));
}

// The municipality, owner of two flats, came through one representative, listed beside the
// owners: one owner represented, one representative, one row of the list.
void TestProtocolReport::organisationRepresentedForTwoPremisesListedOnce()
{
    TestDb::createMain(
        meetingFixtureSql() + ownerRowsSql({ "30", "31" }, { QString::fromUtf8(municipality) }, 2)
        + "INSERT INTO vt_inviteds (invited_key, invited_name, document, owner_key) VALUES "
          "(30, 'Зайцев Олег Игоревич', 'Доверенность 7', 30), "
          "(31, 'Зайцев Олег Игоревич', 'Доверенность 7', 31);"
          "INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, "
          "owner_key, invited_key) VALUES (1, 1, 30012, 1, NULL), (40, 1, 30011, NULL, 30), "
          "(41, 1, 30011, NULL, 31);"
          "INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) SELECT "
          "participant_key, 1, participant_key, 30016 FROM vt_meeting_participants WHERE "
          "participant_type = 30012;"
        + appRows({ noticeDocuments, "51, 4, 'Присутствовали', NULL",
                    "55, 4, 'Представители среди присутствующих', NULL" }));
    DocumentFolder folder;

    const QString path = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);

    const QString protocol = ReportFile::text(path, QStringLiteral("Protocol"));
    QVERIFY2(protocol.contains(QStringLiteral("Присутствующие на собрании: всего - 2 чел., из "
                                              "них: собственников - 1 чел., представителей "
                                              "собственников - 1 чел., список прилагается")),
             qPrintable(protocol));
    const QStringList present = numberedRows(path, QStringLiteral("App_4_1"));
    QCOMPARE(present.size(), 2);
    QCOMPARE(present.filter(QStringLiteral("Зайцев Олег Игоревич")),
             QStringList { QString::fromUtf8(municipality)
                           + "; Зайцев Олег Игоревич | 30; 31 | 10; 10 | Выписка 30; Доверенность "
                             "7; Выписка 31; Доверенность 7" });
}

namespace {

// An owner of the demo's meeting 1 represented by one more person; keys from 100 up are free.
QString representativeSql(int key, const char *name, const char *document, int ownerKey)
{
    return QStringLiteral(
               "INSERT INTO vt_inviteds (invited_key, invited_name, document, owner_key) "
               "VALUES (%1, '%2', '%3', %4);"
               "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
               "participant_type, invited_key) VALUES (%1, 1, 30011, %1);")
        .arg(key)
        .arg(QString::fromUtf8(name), QString::fromUtf8(document))
        .arg(ownerKey);
}

// Соколова Мария Ивановна (1/4 of flat 8, owner 10) represents her son Артём (1/2, owner 12),
// named as `typed`.
QString motherForSonSql(const char *typed = "Соколова Мария Ивановна")
{
    return representativeSql(100, typed, "Свидетельство о рождении II-ОД № 512344", 12);
}

const char *const motherDocument
    = "Свидетельство о государственной регистрации права 35-АБ № 179190";
const char *const sonDocument = "Свидетельство о государственной регистрации права 35-АБ № 195028";

// The figures of every item of meeting 1, exactly.
QList<QList<ExactVotes>> itemVotes()
{
    const MeetingVotes votes(QStringLiteral("1"));
    QList<QList<ExactVotes>> sums;
    for (int item = 1; item <= 5; ++item)
        sums << votes.itemSums(QString::number(item));
    return sums;
}

// How many persons the attendance line counts of a kind ("собственников", ...); 0 unnamed.
int counted(const QString &protocol, const QString &kind)
{
    const QRegularExpression number(kind + QStringLiteral(" - (\\d+) чел\\."));
    return number.match(protocol).captured(1).toInt();
}

// How many of the rows hold the text.
int rowsHolding(const QStringList &rows, const QString &text)
{
    return int(std::count_if(rows.cbegin(), rows.cend(),
                             [&text](const QString &row) { return row.contains(text); }));
}

// The first representative of an owner among takingPart of meeting 1 whom no row names with her
// own document beside her, or whose document stands beside another in a row; empty when none.
QString representativeNotBesideHerDocument(const QStringList &rows, const QSet<QString> &takingPart)
{
    QStringList compared;
    for (const QString &row : rows)
        compared << comparedName(row);
    for (const QString &representative :
         TestDb::rowTexts(QStringLiteral("SELECT MI.owner_key, MI.document, MI.invited_name FROM "
                                         "vt_meeting_participants MP JOIN vt_inviteds MI ON "
                                         "MI.invited_key = MP.invited_key WHERE MP.meeting_key = "
                                         "1 AND MP.participant_type = 30011 AND MI.owner_key IS "
                                         "NOT NULL"))) {
        if (!takingPart.contains(representative.section(QLatin1Char('|'), 0, 0)))
            continue;
        const QString document = comparedName(representative.section(QLatin1Char('|'), 1, 1));
        const QString name = comparedName(representative.section(QLatin1Char('|'), 2));
        if (std::none_of(compared.cbegin(), compared.cend(), [&](const QString &row) {
                return row.contains(document) && row.contains(name);
            }))
            return name + QStringLiteral(" / ") + document;
        for (const QString &row : qAsConst(compared)) {
            if (row.contains(document) && !row.contains(name))
                return row + QStringLiteral(" / ") + name;
        }
    }
    return QString();
}

} // namespace

// Compositions of owners and representatives on the demo's meeting 1, in each voting form: the
// register and the delivery register name every ownership registered once, with its
// representatives; each list of those present names exactly the persons its part of the
// attendance line counts, every owner taking part and every representative's document in one
// of them; the voting list gives each ownership's votes once. The votes of the items stay.
void TestProtocolReport::everyListAgreesWithItsLine_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("counts");
    // Texts each of which one row of a sheet holds, "sheet: text".
    QTest::addColumn<QStringList>("rows");
    const QString mother = QString::fromUtf8(motherDocument);
    const QString son = QString::fromUtf8(sonDocument);
    const struct
    {
        const char *name;
        QString sql;
        // Owners, representatives and invited persons the line counts; persons taking part.
        QStringList counts;
        QStringList rows;
    } cases[] = {
        { "owner registered absent with a representative",
          representativeSql(100, "Зайцев Олег Игоревич", "Доверенность 31", 41),
          { "51", "1", "1", "52" },
          { "App_1: Григорьева Анна Михайловна; Зайцев Олег Игоревич | 31 | 1/1 | 60,25 | "
            "19.03.2002 | Свидетельство о государственной регистрации права 35-АБ № 424679; "
            "Доверенность 31",
            "App_3: Григорьева Анна Михайловна; Зайцев Олег Игоревич (Доверенность 31) | 31" } },
        { "ownership with two representatives",
          QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                         "participant_type, invited_key) VALUES (100, 1, 30011, 4);")
              + representativeSql(101, "Лебедев Илья Петрович", "Доверенность № 2", 17),
          { "51", "3", "1", "52" },
          { "App_1: Муниципальное образование «Город Энск»; Григорьев Павел Олегович; Лебедев "
            "Илья Петрович | 12 | 1/1 | 47,25 | ",
            "App_3: Муниципальное образование «Город Энск»; Григорьев Павел Олегович (Доверенность "
            "администрации города Энска № 01-15/233 от 15.03.2019); Лебедев Илья Петрович "
            "(Доверенность № 2) | 12",
            "App_5_3: Муниципальное образование «Город Энск»; Григорьев Павел Олегович; "
            "Лебедев Илья Петрович | 12 | 47,25 | " } },
        { "mother joined with her son",
          motherForSonSql(),
          { "50", "1", "1", "52" },
          { "App_5_1: Соколова Мария Ивановна; представитель собственника Соколов Артём "
            "Владимирович | 8; 8 | 12; 24 | "
                + mother + "; " + son + "; Свидетельство о рождении II-ОД № 512344",
            // Each ballot is received apart, the son's by his mother.
            "App_5_2: Соколов Артём Владимирович; Соколова Мария Ивановна | 8 | 24 | " + son
                + "; Свидетельство о рождении II-ОД № 512344" } },
        { "person invited and representing",
          representativeSql(100, "Кузнецова Татьяна Павловна", "Доверенность 17", 23),
          { "50", "2", "0", "52" },
          { "App_5_4: Кузнецова Татьяна Павловна | Доверенность 17 | Захарова Любовь "
            "Аркадьевна, кв. 17" } },
        { "co-owner parent representing a neighbour too",
          motherForSonSql()
              + representativeSql(101, "Соколова Мария Ивановна", "Доверенность 4", 6),
          { "49", "1", "1", "52" },
          { "App_5_1: Соколова Мария Ивановна; представитель собственника Попова Наталья "
            "Сергеевна, Соколов Артём Владимирович | 8; 4; 8 | 12; 47,5; 24 | "
                + mother
                + "; Свидетельство о государственной регистрации права 35-АБ № 147514; "
                  "Доверенность 4; "
                + son + "; Свидетельство о рождении II-ОД № 512344",
            "App_5_2: Попова Наталья Сергеевна; Соколова Мария Ивановна | 4 | 47,5 | "
            "Свидетельство о государственной регистрации права 35-АБ № 147514; Доверенность 4" } },
        { "one person on two premises",
          QStringLiteral("UPDATE persons SET person_name = 'Кузнецов Дмитрий Александрович', "
                         "birth_date = '1983-09-11' WHERE person_code = 65;"),
          { "50", "1", "1", "51" },
          { "App_5_1: Кузнецов Дмитрий Александрович | 3; Н2 | " } },
        { "namesakes born on other days",
          QStringLiteral("UPDATE persons SET person_name = 'Кузнецов Дмитрий Александрович', "
                         "birth_date = '1968-11-03' WHERE person_code = 65;"),
          { "51", "1", "1", "52" },
          { "App_5_1: Кузнецов Дмитрий Александрович | Н2 | " } },
        { "legal form abbreviated and in full",
          QStringLiteral("UPDATE persons SET person_name = 'ООО \"Аптека «Здоровье»\"', "
                         "birth_date = NULL WHERE person_code = 63;"
                         "UPDATE vt_owners SET is_juristic = 1 WHERE owner_key = 54;"),
          { "50", "1", "1", "51" },
          { "App_5_1: ООО \"Аптека «Здоровье»\" | 40; Н1 | " } },
        { "representative typed with е for ё",
          QStringLiteral("UPDATE persons SET person_name = 'Соколова Алёна Ивановна' WHERE "
                         "person_code = 13;")
              + motherForSonSql("Соколова Алена Ивановна"),
          { "50", "1", "1", "52" },
          { "App_5_1: Соколова Алёна Ивановна; представитель собственника Соколов Артём "
            "Владимирович | 8; 8 | 12; 24 | " } },
        { "co-owner representing who is represented herself",
          motherForSonSql()
              + representativeSql(101, "Волкова Ирина Петровна", "Доверенность 8", 10),
          { "49", "3", "1", "52" },
          { "App_5_4: Соколова Мария Ивановна | Свидетельство о рождении II-ОД № 512344 | "
            "Соколов Артём Владимирович, кв. 8" } },
        { "owner of two premises registered absent, one representative for both",
          QStringLiteral("UPDATE persons SET person_name = 'Кузнецов Дмитрий Александрович', "
                         "birth_date = '1983-09-11' WHERE person_code = 65;"
                         "UPDATE vt_meeting_participants SET participant_type = 30020 WHERE "
                         "meeting_key = 1 AND owner_key IN (5, 56);")
              + representativeSql(100, "Зайцев Олег Игоревич", "Доверенность 3", 5)
              + representativeSql(101, "Зайцев Олег Игоревич", "Доверенность 3", 56),
          { "49", "2", "1", "51" },
          { "App_5_2: Кузнецов Дмитрий Александрович; Зайцев Олег Игоревич | 3 | 60,75 | ",
            "App_5_2: Кузнецов Дмитрий Александрович; Зайцев Олег Игоревич | Н2 | 42,75 | ",
            "App_5_4: Зайцев Олег Игоревич | Доверенность 3 | Кузнецов Дмитрий Александрович, "
            "кв. 3; Кузнецов Дмитрий Александрович, кв. Н2" } },
        { "representative on the counting commission, absent owner initiator",
          QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                         "participant_type, invited_key) VALUES (100, 1, 30010, 4);"
                         "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                         "participant_type, owner_key) VALUES (101, 1, 30006, 7);"),
          { "51", "1", "1", "52" },
          {} },
        { "owner registered absent representing a neighbour",
          representativeSql(100, "Григорьева Анна Михайловна", "Доверенность 4", 6),
          { "50", "2", "1", "52" },
          {} },
        // Her own decision is in: she takes part as the owner she is.
        { "mother registered absent representing her son",
          QStringLiteral("UPDATE vt_meeting_participants SET participant_type = 30020 WHERE "
                         "meeting_key = 1 AND owner_key = 10;")
              + motherForSonSql(),
          { "50", "1", "1", "52" },
          {} },
        { "organisation abbreviated on two premises",
          QStringLiteral("UPDATE persons SET person_name = 'АО \"Энскстройинвест\"', "
                         "birth_date = NULL WHERE person_code = 65;"
                         "UPDATE vt_owners SET is_juristic = 1 WHERE owner_key = 56;"),
          { "50", "1", "1", "51" },
          { "App_5_1: Акционерное общество «Энскстройинвест» | 33; Н2 | 32,5; 42,75 | " } },
        { "person whose name starts as an abbreviation",
          QStringLiteral("UPDATE persons SET person_name = 'Аоэнскстройинвест', "
                         "birth_date = NULL WHERE person_code = 65;"),
          { "51", "1", "1", "52" },
          {} },
        // The son, his figures and his own document once, with his mother who registered
        // first; his father's document in his father's own row.
        { "co-owner parents both representing their son",
          motherForSonSql()
              + representativeSql(101, "Соколов Владимир Анатольевич", "Доверенность 8", 12),
          { "50", "1", "1", "52" },
          { "App_5_1: Соколов Артём Владимирович", "App_5_1: " + son,
            "App_5_1: Соколова Мария Ивановна; представитель собственника Соколов Артём "
            "Владимирович | 8; 8 | 12; 24 | "
                + mother + "; " + son + "; Свидетельство о рождении II-ОД № 512344",
            "App_5_1: Соколов Владимир Анатольевич | 8 | 12 | Свидетельство о государственной "
            "регистрации права 35-АБ № 187109; Доверенность 8",
            "App_5_2: Соколов Артём Владимирович",
            "App_5_2: Соколов Артём Владимирович; Соколова Мария Ивановна; Соколов Владимир "
            "Анатольевич | 8 | 24 | "
                + son + "; Свидетельство о рождении II-ОД № 512344; Доверенность 8",
            "App_5_3: Соколов Артём Владимирович" } },
        // Not a co-owner of the premises she represents: she signs for herself in her own row.
        { "owner present representing a neighbour",
          representativeSql(100, "Попова Наталья Сергеевна", "Доверенность 17", 23),
          { "50", "2", "1", "52" },
          { "App_5_1: Попова Наталья Сергеевна | 4 | 47,5 | "
            "Свидетельство о государственной регистрации права 35-АБ № 147514",
            "App_5_4: Попова Наталья Сергеевна | Доверенность 17 | Захарова Любовь Аркадьевна, "
            "кв. 17" } },
        { "representative registered twice with one document",
          representativeSql(100, "Зайцев Олег Игоревич", "Доверенность 17", 23)
              + representativeSql(101, "Зайцев Олег Игоревич", "Доверенность 17", 23),
          { "50", "2", "1", "52" },
          { "App_1: Захарова Любовь Аркадьевна; Зайцев Олег Игоревич | 17 | ",
            "App_1: ; Доверенность 17",
            "App_5_4: Зайцев Олег Игоревич | Доверенность 17 | Захарова Любовь Аркадьевна, "
            "кв. 17" } },
        { "representative with two documents",
          representativeSql(100, "Зайцев Олег Игоревич", "Доверенность 17", 23)
              + representativeSql(101, "Зайцев Олег Игоревич", "Доверенность 18", 23),
          { "50", "2", "1", "52" },
          { "App_1: ; Доверенность 17; Доверенность 18",
            "App_5_4: Зайцев Олег Игоревич | Доверенность 17; Доверенность 18 | Захарова Любовь "
            "Аркадьевна, кв. 17" } },
        // The second representative is counted, and listed, as a representative.
        { "minor represented by his co-owner parent and another",
          motherForSonSql()
              + representativeSql(101, "Орлова Вера Павловна", "Доверенность № 77", 12),
          { "50", "2", "1", "52" },
          { "App_5_1: Соколова Мария Ивановна; представитель собственника Соколов Артём "
            "Владимирович | 8; 8 | 12; 24 | ",
            "App_5_4: Орлова Вера Павловна | Доверенность № 77 | Соколов Артём Владимирович, "
            "кв. 8" } },
    };
    for (const auto &row : cases) {
        for (const auto &form : { std::make_pair("in person", VotingForm::InPerson),
                                  std::make_pair("mixed", VotingForm::Mixed),
                                  std::make_pair("absentee", VotingForm::Absentee) })
            QTest::addRow("%s, %s", row.name, form.first)
                << int(form.second) << row.sql << row.counts << row.rows;
    }
}

void TestProtocolReport::everyListAgreesWithItsLine()
{
    QFETCH(int, form);
    QFETCH(QString, sql);
    QFETCH(QStringList, counts);
    QFETCH(QStringList, rows);
    TestDb::createMain(QStringLiteral("UPDATE vt_meetings SET voting_form = %1 WHERE meeting_key "
                                      "= 1;")
                           .arg(form),
                       true);
    const QList<QList<ExactVotes>> votes = itemVotes();
    TestDb::exec(QStringLiteral("BEGIN"));
    for (const QString &statement : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        TestDb::exec(statement);
    TestDb::exec(QStringLiteral("COMMIT"));
    QVERIFY(itemVotes() == votes);
    DocumentFolder folder;

    const QString path = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);

    const QString protocol = ReportFile::text(path, QStringLiteral("Protocol"));
    const int owners = counted(protocol, QStringLiteral("собственников"));
    const int representatives = counted(protocol, QStringLiteral("представителей собственников"));
    const int invited = counted(protocol, QStringLiteral("приглашенных"));
    QCOMPARE(QStringList({ QString::number(owners), QString::number(representatives),
                           QString::number(invited),
                           QRegularExpression(QStringLiteral("в количестве (\\d+) человек"))
                               .match(protocol)
                               .captured(1) }),
             counts);
    // Every ownership registered, once.
    const QStringList registered = numberedRows(path, QStringLiteral("App_1"));
    QCOMPARE(registered.size(),
             TestDb::rowTexts(QStringLiteral("SELECT count(*) FROM vt_meeting_participants WHERE "
                                             "meeting_key = 1 AND participant_type IN (30012, "
                                             "30020)"))
                 .value(0)
                 .toInt());
    QCOMPARE(numberedRows(path, QStringLiteral("App_3")).size(), registered.size());
    // Every registered owner got her ballot, in person or through her representative.
    QCOMPARE(numberedRows(path, QStringLiteral("App_5_2")).size(), registered.size());
    // Each list of those present names those its part of the line counts.
    const QStringList present = numberedRows(path, QStringLiteral("App_5_1"));
    const QStringList apart = numberedRows(path, QStringLiteral("App_5_4"));
    QCOMPARE(present.size(), owners);
    QCOMPARE(apart.size(), representatives);
    QCOMPARE(numberedRows(path, QStringLiteral("App_5_5")).size(), invited);
    // Every owner taking part and every document of a representative present is in them.
    const QString attendance = present.join(QLatin1Char('\n')) + apart.join(QLatin1Char('\n'));
    const MeetingVotes roll(QStringLiteral("1"));
    QSet<QString> takingPart;
    // A person is listed under one of the names her rows give.
    QHash<QString, QStringList> names;
    for (const RegisteredOwner &owner : roll.owners()) {
        if (!owner.takesPart)
            continue;
        takingPart.insert(owner.ownerKey);
        names[owner.person] << owner.name;
    }
    for (const QStringList &written : qAsConst(names)) {
        QVERIFY2(
            std::any_of(written.cbegin(), written.cend(),
                        [&attendance](const QString &name) { return attendance.contains(name); }),
            qPrintable(written.join(QStringLiteral(", "))));
    }
    // Each representative present is named with her own document beside her.
    const QString unnamed = representativeNotBesideHerDocument(present + apart, takingPart);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed));
    // The voting list gives each ownership that decided once, by its number in the register.
    QStringList numbers;
    for (const QString &row : numberedRows(path, QStringLiteral("App_5_3")))
        numbers << row.section(QStringLiteral(" | "), 0, 0).split(QStringLiteral("; "));
    QCOMPARE(numbers.size(), QSet<QString>(numbers.cbegin(), numbers.cend()).size());
    int decided = 0;
    for (const RegisteredOwner &owner : roll.owners())
        decided += owner.itemVotes.isEmpty() ? 0 : 1;
    QCOMPARE(numbers.size(), decided);
    for (const QString &expected : rows) {
        const QString sheet = expected.section(QStringLiteral(": "), 0, 0);
        const QString row = expected.section(QStringLiteral(": "), 1);
        const QStringList listed = numberedRows(path, sheet);
        // The rows of the same owner or person as listed, to see what differs.
        const QStringList alike = listed.filter(row.section(QLatin1Char(' '), 0, 0));
        QVERIFY2(rowsHolding(listed, row) == 1,
                 qPrintable(row + QStringLiteral("\n--- ") + sheet + QStringLiteral(":\n")
                            + alike.join(QLatin1Char('\n'))));
    }
}

// Representatives listed beside their owners in the list of those present: each named there
// with her own document, a co-owner counted as an owner in her own row.
void TestProtocolReport::representativesBesideTheirOwners_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("rows");
    const QString mother = QString::fromUtf8(motherDocument);
    const QString son = QString::fromUtf8(sonDocument);
    // The son is named, with his figures and his own document, once: beside the representative
    // who has a row for him, else with the parent who registered first.
    QTest::newRow("minor represented by his co-owner parent and another")
        << motherForSonSql()
            + representativeSql(101, "Орлова Вера Павловна", "Доверенность № 77", 12)
        << QStringList { "Соколов Артём Владимирович", son,
                         "Соколова Мария Ивановна | 8 | 12 | " + mother
                             + "; Свидетельство о рождении II-ОД № 512344",
                         "Соколов Артём Владимирович; Орлова Вера Павловна | 8 | 24 | " + son
                             + "; Доверенность № 77" };
    QTest::newRow("co-owner parents both representing their son")
        << motherForSonSql()
            + representativeSql(101, "Соколов Владимир Анатольевич", "Доверенность 8", 12)
        << QStringList { "Соколов Артём Владимирович", son,
                         "Соколова Мария Ивановна; представитель собственника Соколов Артём "
                         "Владимирович | 8; 8 | 12; 24 | "
                             + mother + "; " + son + "; Свидетельство о рождении II-ОД № 512344",
                         "Соколов Владимир Анатольевич | 8 | 12 | Свидетельство о "
                         "государственной регистрации права 35-АБ № 187109; Доверенность 8" };
}

void TestProtocolReport::representativesBesideTheirOwners()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, rows);
    TestDb::createMain(QStringLiteral("UPDATE vt_protocol_app SET app_type = %1 WHERE "
                                      "meeting_key = 1 AND app_type = %2;")
                           .arg(AppendixType::DelegatesInPresent)
                           .arg(AppendixType::DelegatesSeparate),
                       true);
    TestDb::exec(QStringLiteral("BEGIN"));
    for (const QString &statement : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        TestDb::exec(statement);
    TestDb::exec(QStringLiteral("COMMIT"));
    DocumentFolder folder;

    const QString path = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);

    const QString protocol = ReportFile::text(path, QStringLiteral("Protocol"));
    const QStringList present = numberedRows(path, QStringLiteral("App_5_1"));
    QSet<QString> takingPart;
    const MeetingVotes roll(QStringLiteral("1"));
    for (const RegisteredOwner &owner : roll.owners()) {
        if (owner.takesPart)
            takingPart.insert(owner.ownerKey);
    }
    const QString unnamed = representativeNotBesideHerDocument(present, takingPart);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed + QStringLiteral("\n") + present.join('\n')));
    for (const QString &row : rows)
        QVERIFY2(rowsHolding(present, row) == 1,
                 qPrintable(row + QStringLiteral("\n---\n") + present.join(QLatin1Char('\n'))));
    // The list holds those the line counts, owners and representatives alike.
    QCOMPARE(present.size(),
             counted(protocol, QStringLiteral("собственников"))
                 + counted(protocol, QStringLiteral("представителей собственников")));
}

void TestProtocolReport::noQuorumTextWithoutItsBlock()
{
    TestDb::createMain(meetingFixtureSql() + voters()
                       + "UPDATE vt_meeting_participants SET meeting_key = 3, participant_type "
                         "= 30020;");
    DocumentFolder folder;
    QFile source(folder.filePath(QStringLiteral("Templates/WP.xml")));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray workbook = source.readAll();
    const QByteArray blockRow
        = "<Row><Cell><Data ss:Type=\"String\">#BLOCK#ORDER_HEADER_FACT#</Data>"
          "</Cell></Row>";
    QCOMPARE(workbook.count(blockRow), 1);
    workbook.replace(blockRow, QByteArray());
    QVERIFY(QDir(folder.filePath(QStringLiteral("Templates"))).mkpath(QStringLiteral("Local")));
    QFile local(folder.filePath(QStringLiteral("Templates/Local/WP.xml")));
    QVERIFY(local.open(QIODevice::WriteOnly));
    local.write(workbook);
    local.close();

    const QString path = CreateProtocolReport(QStringLiteral("3"), QStringLiteral("0"), false);

    const QString protocol = ReportFile::text(path, QStringLiteral("Protocol"));
    QVERIFY(protocol.contains(QStringLiteral("Собрание не правомочно.")));
    QVERIFY2(protocol.contains(noQuorumText(QStringLiteral("очного")).trimmed()),
             qPrintable(protocol));
    QVERIFY(!protocol.contains(QStringLiteral("#ORDER_HEADER_FACT_text#")));
}

void TestProtocolReport::demoListsKeepHeadsAndTitles()
{
    TestDb::createMain(QString(), true);
    DocumentFolder folder;
    const QString path = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);

    // The owners' signatures go over pages; each page of them opens with the column heads.
    const QString protocol = QStringLiteral("Protocol");
    const QStringList rows = ReportFile::rows(path, protocol);
    const int listStart
        = rows.indexOf(QRegularExpression(QStringLiteral("^Протокол подписан собственниками.*")));
    QVERIFY(listStart > 0);
    const QString heads = QStringLiteral("Фамилия, имя, отчество | Участие в собрании | Подпись | "
                                         "Дата");
    QCOMPARE(rows.value(listStart + 1), heads);
    // The officers sign below the list.
    const int listEnd = rows.indexOf(
        QRegularExpression(QStringLiteral("^Председатель общего собрания.*")), listStart);
    QVERIFY(listEnd > listStart);
    int continued = 0;
    for (int row : ReportFile::rowBreaks(path, protocol)) {
        if (row <= listStart || row >= listEnd)
            continue;
        ++continued;
        QCOMPARE(rows.value(row), heads);
    }
    QVERIFY(continued > 0);

    // Those present as counted are those listed: the owner of flat 22 came through her
    // representative, listed apart with the invited person; the municipality, present for
    // flats 12 and Н3, is one owner.
    QVERIFY(rows.contains(QStringLiteral(
        "Присутствующие на собрании: всего - 53 чел., из них: собственников - 51 чел., "
        "представителей собственников - 1 чел., приглашенных - 1 чел., список прилагается "
        "(приложение № 5 к настоящему протоколу).")));
    QVERIFY(rows.filter(QStringLiteral("помещений в количестве 52 человек, обладающие")).size()
            == 1);
    const QStringList owners = numberedRows(path, QStringLiteral("App_5_1"));
    QCOMPARE(owners.size(), 51);
    QVERIFY(owners.filter(QStringLiteral("Белова Зинаида")).isEmpty());
    QCOMPARE(
        owners.filter(QStringLiteral("Муниципальное образование «Город Энск» | 12; Н3 | ")).size(),
        1);
    // The ballots went to those present, one for each premises, to the 7 owners listed absent
    // and, through her representative listed beside her, to the owner of flat 22.
    const QStringList receivers = numberedRows(path, QStringLiteral("App_5_2"));
    QCOMPARE(receivers.size(), 60);
    for (const QString &row : owners)
        QVERIFY2(!receivers.filter(row.section(QStringLiteral(" | "), 0, 0)).isEmpty(),
                 qPrintable(row));
    QCOMPARE(receivers
                 .filter(QStringLiteral("Белова Зинаида Фёдоровна; Белова Ирина Сергеевна | "
                                        "22 | 45,25 | "))
                 .size(),
             1);
    QCOMPARE(numberedRows(path, QStringLiteral("App_5_4")).size(), 1);
    QCOMPARE(numberedRows(path, QStringLiteral("App_5_5")).size(), 1);

    // Every list of the attendance appendix opens with its title line.
    QString appendices;
    for (const QString &sheet : ReportFile::sheets(path))
        appendices += ReportFile::text(path, sheet);
    for (const char *title : { "Собственники помещений, присутствовавшие на собрании",
                               "Собственники помещений, получившие решения (бюллетени)",
                               "Представители собственников помещений, присутствовавшие на "
                               "собрании",
                               "Лица, приглашённые для участия в общем собрании" })
        QVERIFY2(appendices.contains(QString::fromUtf8(title)), title);
}

namespace {

// The shares of flat 103 in sevenths: its owner present at the April meeting holds 4/7, a
// co-owner listed absent 3/7.
const char *const seventhsSql = R"(
UPDATE vt_owners SET share_numerator = 4, share_denominator = 7 WHERE owner_key = 5;
INSERT INTO persons (person_code, person_name, account_code, ownership_code) VALUES
    (901, 'Соседова Вера Ильинична', 1003, 1310);
INSERT INTO vt_owners (owner_key, person_code, account_code, ownership_date, ownership_document,
    archive, area, share_numerator, share_denominator, is_uninhabited, is_juristic) VALUES
    (901, 901, 1003, '2017-03-14', 'Выписка из ЕГРН', 0, 60.75, 3, 7, 0, 0);
INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, owner_key,
    self, election_in_current) VALUES (901, 1, 30020, 901, 1, 0);
)";

// The voting tab of every item of meeting 1: every cell with its check mark, the totals and
// the result.
QStringList votingTabs()
{
    QStringList cells;
    for (const QString &item : TestDb::rowTexts(
             QStringLiteral("SELECT item_key FROM vt_meeting_items WHERE meeting_key = 1 ORDER "
                            "BY item_number"))) {
        PanelVoting panel(nullptr, QStringLiteral("1"));
        panel.populate();
        panel.cmbItem->select(item);
        const QSumTableWidget *table = panel.sumTable;
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList line;
            for (int column = 0; column <= PanelVoting::AbsentColumn; ++column) {
                const QTableWidgetItem *cell = table->item(row, column);
                line << (cell ? cell->text() + QString::number(cell->checkState()) : QString());
            }
            cells << line.join(QLatin1Char('|'));
        }
        for (int row = 0; row < table->totalTable->rowCount(); ++row) {
            QStringList line;
            for (int column = 0; column <= PanelVoting::AbsentColumn; ++column) {
                const QTableWidgetItem *cell = table->totalTable->item(row, column);
                line << (cell ? cell->text() : QString());
            }
            cells << line.join(QLatin1Char('|'));
        }
        cells << panel.lblResult->text();
    }
    return cells;
}

// The owners editor asked to change the share of flat 103's owner to 1/7 in place.
void editShareInPlace()
{
    PanelTenants panel(nullptr, QString(), false);
    QVERIFY(OwnersFixture::ready(&panel));
    panel.cmbList->select(QStringLiteral("5"));
    QCOMPARE(panel.edShareNumerator->text(), QStringLiteral("4"));
    panel.edShareNumerator->setText(QStringLiteral("1"));
    DialogWatcher dialogs;
    for (int question = 0; question < 3; ++question)
        dialogs.answerNext(QDialogButtonBox::Yes);
    panel.pbOk->click();
    dialogs.poll();
    QCOMPARE(dialogs.titles(), QStringList { "Ошибка сохранения" });
}

} // namespace

void TestProtocolReport::heldMeetingKeepsItsFigures_data()
{
    QTest::addColumn<QString>("laterChange");
    QTest::addColumn<bool>("shareEdited");
    // The owner of flat 103, present at the April meeting, sells in June: the register archives
    // him and records the buyer's ownership, and with a partial sale (3/7 of his 4/7) his own
    // 1/7 anew.
    const QString sellerLeaves = QStringLiteral(
        "UPDATE vt_owners SET archive = 1 WHERE owner_key = 5;"
        "INSERT INTO persons (person_code, person_name, account_code, ownership_code) VALUES "
        "(900, 'Покупатель Пётр Ильич', 1003, 1310);"
        "INSERT INTO vt_owners (owner_key, person_code, account_code, ownership_date, "
        "ownership_document, archive, area, share_numerator, share_denominator, is_uninhabited, "
        "is_juristic) VALUES ");
    const QString sale = sellerLeaves
        + QStringLiteral("(900, 900, 1003, '2019-06-10', 'Договор купли-продажи', 0, 60.75, 4, "
                         "7, 0, 0);");
    const QString partialSale = sellerLeaves
        + QStringLiteral("(900, 900, 1003, '2019-06-10', 'Договор купли-продажи', 0, 60.75, 3, "
                         "7, 0, 0), (902, 7, 1003, '2019-06-10', 'Договор купли-продажи', 0, "
                         "60.75, 1, 7, 0, 0);");
    // Flat 103 re-measured from May, its owners' areas brought to the new figure, and the
    // house's area with it from June.
    const QString remeasurement = QStringLiteral(
        "INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, is_nonresidential, "
        "Current_Year, Current_Month) VALUES (103, 103, 61.68, 0, 2019, 5);"
        "UPDATE vt_owners SET area = 61.68 WHERE account_code = 1003;"
        "INSERT INTO House_Additions (addition_code, House_Code, Current_Year, Current_Month, "
        "Area, habited_area, unhabited_area) VALUES (4, 1, 2019, 6, 1989.93, 1833.68, 156.25);");
    QTest::newRow("a sale") << sale << false;
    QTest::newRow("a re-measurement") << remeasurement << false;
    QTest::newRow("both") << sale + remeasurement << false;
    QTest::newRow("a partial sale") << partialSale << false;
    // The owners editor keeps the meeting's share: the sale is recorded as above.
    QTest::newRow("the share edited in place") << QString() << true;
    QTest::newRow("the share edited, then a partial sale") << partialSale << true;
}

// A held meeting is that of its own dates: changes the register records afterwards leave its
// results, its voting tab and every cell of every sheet of its protocol as they were.
void TestProtocolReport::heldMeetingKeepsItsFigures()
{
    QFETCH(QString, laterChange);
    QFETCH(bool, shareEdited);
    TestDb::createMain(QString::fromUtf8(seventhsSql), true);
    DocumentFolder folder;
    const auto figures = [] {
        const QString path = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);
        QMap<QString, QStringList> cells;
        for (const QString &sheet : ReportFile::sheets(path))
            cells.insert(sheet, ReportFile::rows(path, sheet));
        QFile::remove(path);
        QStringList results;
        for (const QString &item : TestDb::rowTexts(
                 QStringLiteral("SELECT item_key FROM vt_meeting_items WHERE meeting_key = 1 "
                                "ORDER BY item_number")))
            results << voteResultText(item).value();
        cells.insert(QStringLiteral("results"), results);
        cells.insert(QStringLiteral("voting tab"), votingTabs());
        return cells;
    };
    const QMap<QString, QStringList> before = figures();
    QVERIFY(before.value(QStringLiteral("Protocol")).size() > 10);
    // The meeting decides its items: the seller's 4/7 are in its figures.
    QVERIFY(before.value(QStringLiteral("results"))
                .join(QString())
                .contains(QStringLiteral("Решение принято")));
    QVERIFY(
        before.value(QStringLiteral("voting tab")).join(QString()).contains(QStringLiteral("4/7")));

    if (shareEdited)
        editShareInPlace();
    for (const QString &statement : laterChange.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        TestDb::exec(statement);
    const QMap<QString, QStringList> after = figures();

    QCOMPARE(after.keys(), before.keys());
    for (auto sheet = before.cbegin(); sheet != before.cend(); ++sheet) {
        const QStringList &rows = after.value(sheet.key());
        QCOMPARE(rows.size(), sheet.value().size());
        for (int row = 0; row < rows.size(); ++row)
            QCOMPARE(rows.at(row), sheet.value().at(row));
    }
}

namespace {

// Meeting 2 of house 2, whose premises hold 1234,57 m²: the owner of 6/7 of flat 21 (600
// votes) hands in his decisions, For on both items; the owner of flat 22 (34,57) is listed
// present without a vote row; the owner of the other 1/7 of flat 21 (100) and the owner of
// flat 23 (500) are absent. Item 1 decides by a simple
// majority, item 2 by a majority of all votes.
const char *const presentWithoutVoteSql = R"(
INSERT INTO accounts (account_code, house_code, flat, room, flat_code) VALUES
    (21, 2, '21', NULL, 21), (22, 2, '22', NULL, 22), (23, 2, '23', NULL, 23);
INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, is_nonresidential, Current_Year,
    Current_Month) VALUES (21, NULL, 700, 0, 2019, 3), (22, NULL, 34.57, 0, 2019, 3),
    (23, NULL, 500, 0, 2019, 3);
INSERT INTO persons (person_code, person_name) VALUES (21, 'Гаврилов Гавриил Гаврилович'),
    (22, 'Дмитриева Дарья Дмитриевна'), (23, 'Егоров Егор Егорович'),
    (24, 'Гаврилова Галина Петровна');
INSERT INTO vt_owners (owner_key, person_code, account_code, ownership_date, archive, area,
    share_numerator, share_denominator) VALUES (21, 21, 21, '2010-01-02', 0, 700, 6, 7),
    (22, 22, 22, '2010-01-02', 0, 34.57, 1, 1), (23, 23, 23, '2010-01-02', 0, 500, 1, 1),
    (24, 24, 21, '2010-01-02', 0, 700, 1, 7);
INSERT INTO vt_meeting_items (item_key, meeting_key, item_number, item_text, decision_type)
    VALUES (21, 2, 1, 'О ремонте подъезда', 30013), (22, 2, 2, 'О ремонте кровли', 30014);
INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, owner_key)
    VALUES (21, 2, 30012, 21), (22, 2, 30012, 22), (23, 2, 30020, 23), (24, 2, 30020, 24);
INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) VALUES
    (21, 21, 21, 30016), (22, 22, 21, 30016);
)";

} // namespace

void TestProtocolReport::presentWithoutAVoteRow_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<bool>("quorum");
    QTest::addColumn<QString>("tally");
    QTest::addColumn<int>("takingPart");
    QTest::addColumn<QString>("ballotSql");
    QTest::addColumn<QStringList>("present");
    const QString him = QStringLiteral("Гаврилов Гавриил Гаврилович");
    const QString her = QStringLiteral("Дмитриева Дарья Дмитриевна");
    // Present where the meeting sits, the owner of flat 22 takes part: 634,57 of 1234,57.
    const QString withHim
        = QStringLiteral("Голосовали: 600 голосов - за; 34,57 голосов - не голосовавшие");
    QTest::newRow("in person") << 30000 << true << withHim << 2 << QString()
                               << QStringList { him, her };
    QTest::newRow("mixed") << 30001 << true << withHim << 2 << QString()
                           << QStringList { him, her };
    // Absentee voting counts the decisions handed in: 600 of 1234,57.
    QTest::newRow("absentee") << 30002 << false << QStringLiteral("Голосовали: 600 голосов - за")
                              << 1 << QString() << QStringList { him };
    // The owner of flat 23, listed absent, hands in his ballot in the absentee part.
    QTest::newRow("mixed, a ballot of an owner listed absent")
        << 30001 << true
        << QStringLiteral("Голосовали: 600 голосов - за; 500 голосов - против; 34,57 голосов - "
                          "не голосовавшие")
        << 3
        << QStringLiteral("INSERT INTO vt_votes (vote_key, item_key, participant_key, "
                          "vote_value) VALUES (23, 21, 23, 30017), (24, 22, 23, 30017);")
        << QStringList { him, her, QStringLiteral("Егоров Егор Егорович") };
}

// One rule of who takes part: the participants tab, the result texts and the protocol agree on
// the quorum, on the votes of those taking part and on those present, counted and listed.
void TestProtocolReport::presentWithoutAVoteRow()
{
    QFETCH(int, form);
    QFETCH(bool, quorum);
    QFETCH(QString, tally);
    QFETCH(int, takingPart);
    QFETCH(QString, ballotSql);
    QFETCH(QStringList, present);
    TestDb::createMain(meetingFixtureSql() + QString::fromUtf8(presentWithoutVoteSql)
                       + QStringLiteral("UPDATE vt_meetings SET voting_form = %1 WHERE "
                                        "meeting_key = 2;")
                             .arg(form)
                       + ballotSql);
    DocumentFolder folder;

    PanelMeetingParticipants tab(nullptr, QString(), true, QString());
    QVERIFY(waitForSetUp(tab));
    tab.meetingKey = QStringLiteral("2");
    tab.operateClearing(true);
    QCOMPARE(tab.lblQuorum1->text(),
             quorum ? QStringLiteral("Кворум имеется, собрание правомочно")
                    : QStringLiteral("Кворум отсутствует, собрание НЕ правомочно"));

    const QString noQuorum = QStringLiteral("кворума на собрании не было");
    for (const QString &item : { QStringLiteral("21"), QStringLiteral("22") }) {
        const QString result = voteResultText(item).value();
        QVERIFY2(result.startsWith(tally), qPrintable(result));
        QCOMPARE(result.contains(QStringLiteral("не голосовавшие")),
                 tally.contains(QStringLiteral("не голосовавшие")));
        QCOMPARE(result.contains(noQuorum), !quorum);
        // 600 is no majority of all 1234,57 votes.
        QCOMPARE(result.contains(QStringLiteral("Решение принято")),
                 quorum && item == QLatin1String("21"));
    }
    // The simple majority's base is those taking part, the owner of flat 22 among them.
    if (quorum && ballotSql.isEmpty())
        QVERIFY2(voteResultText(QStringLiteral("21"))
                     .value()
                     .contains(QStringLiteral("'за' отдано 600 из 634,57 голосов")),
                 qPrintable(voteResultText(QStringLiteral("21")).value()));

    const QString path = CreateProtocolReport(QStringLiteral("2"), QStringLiteral("0"), false);
    const QString protocol = ReportFile::text(path, QStringLiteral("Protocol"));
    QVERIFY2(protocol.contains(quorum ? QStringLiteral("Собрание правомочно.")
                                      : QStringLiteral("Собрание не правомочно.")),
             qPrintable(protocol));
    QVERIFY2(protocol.contains(
                 QStringLiteral("помещений в количестве %1 человек, обладающие").arg(takingPart)),
             qPrintable(protocol));
    QVERIFY2(protocol.contains(QStringLiteral("Присутствующие на собрании: всего - %1 чел., из "
                                              "них: собственников - %1 чел., список прилагается "
                                              "(приложение № 4 к настоящему протоколу).")
                                   .arg(takingPart)),
             qPrintable(protocol));
    QStringList listed;
    for (const QString &row : numberedRows(path, QStringLiteral("App_4_1")))
        listed << row.section(QStringLiteral(" | "), 0, 0);
    QCOMPARE(listed, present);
}

void TestProtocolReport::exactSharesAtThresholds_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("offset");
    for (const int type : { 30013, 30014, 30015 })
        for (const int denominator : { 3, 7, 11 })
            for (const int offset : { 0, 1, -1 })
                QTest::addRow("%d, %dths, %+d", type, denominator, offset)
                    << type << denominator << offset;
    // Those voting hold exactly half of the house, the others are absent: no quorum.
    for (const int denominator : { 3, 7, 11 })
        for (const int offset : { 0, 1 })
            QTest::addRow("quorum, %dths, %+d", denominator, offset) << 0 << denominator << offset;
}

// One flat of 1234,57 m² makes the house. Its owners hold shares in the denominator's parts
// (with the one part more that reaches the threshold exactly) and vote for item 1 exactly on
// its threshold, or a ten-thousandth of a vote above or below it; the others vote against. The
// decision, the threshold beside it, the protocol's percentages and the participation line all
// stand to the threshold where the exact fractions do.
void TestProtocolReport::exactSharesAtThresholds()
{
    QFETCH(int, type);
    QFETCH(int, denominator);
    QFETCH(int, offset);
    const bool quorumOnly = type == 0;
    const bool twoThirds = type == DecisionType::TwoThirdsOfAll;
    // The threshold as a share of the flat; a ten-thousandth of a vote is 1/12345700 of it.
    const qint64 tenThousandths = 12345700;
    const qint64 thresholdDenominator = twoThirds ? 3 : 2;
    const qint64 whole = thresholdDenominator * denominator * tenThousandths;
    const qint64 forShare = whole / thresholdDenominator * (twoThirds ? 2 : 1)
        + offset * thresholdDenominator * denominator;
    QString sql = meetingFixtureSql()
        + QStringLiteral("UPDATE vt_meeting_items SET decision_type = %1 WHERE item_key = 1;")
              .arg(quorumOnly ? DecisionType::MajorityOfAll : type);
    int key = 10;
    const auto addOwner = [&](qint64 numerator, int voteValue) {
        ++key;
        // Without a quorum the others are absent.
        const bool absent = quorumOnly && voteValue == VoteValue::Against;
        sql += QStringLiteral("INSERT INTO vt_owners (owner_key, person_code, account_code, "
                              "archive, area, share_numerator, share_denominator) VALUES (%1, 1, "
                              "11, 0, 1234.57, %2, %3);"
                              "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                              "participant_type, owner_key) VALUES (%1, 1, %4, %1);")
                   .arg(key)
                   .arg(numerator)
                   .arg(whole)
                   .arg(absent ? ParticipantType::OwnerAbsent : ParticipantType::OwnerPresent);
        if (!absent)
            sql += QStringLiteral("INSERT INTO vt_votes (vote_key, item_key, participant_key, "
                                  "vote_value) VALUES (%1, 1, %1, %2);")
                       .arg(key)
                       .arg(voteValue);
    };
    // Whole parts of the denominator, the rest "за" in one share, the others' part against.
    const qint64 part = whole / denominator;
    qint64 forLeft = forShare;
    for (; forLeft >= part; forLeft -= part)
        addOwner(part, VoteValue::For);
    if (forLeft > 0)
        addOwner(forLeft, VoteValue::For);
    addOwner(whole - forShare, VoteValue::Against);
    TestDb::createMain(sql);
    DocumentFolder folder;

    const ExactVotes all = ExactVotes::fromDecimal(QStringLiteral("1234.57"));
    const ExactVotes forVotes = ExactVotes::ofShare(
        QStringLiteral("1234.57"), QString::number(forShare), QString::number(whole));
    const ExactVotes threshold = all.scaled(twoThirds ? 2 : 1, twoThirds ? 3 : 2);
    const int exact = forVotes.compare(threshold);
    QCOMPARE(exact, offset);
    // A printed figure with a decimal comma, read back exactly.
    const auto figure = [](const QString &text) {
        return ExactVotes::fromDecimal(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
    };
    const auto decimalsOf = [](const QString &text) {
        return text.contains(QLatin1Char(',')) ? text.section(QLatin1Char(','), 1).size() : 0;
    };
    // The printed percentage is the exact one rounded once, on the side of the threshold's
    // percentage rounded alike where the exact one is, or level with it where it reaches two
    // thirds.
    const auto checkPercent = [&](const QString &printed, const ExactVotes &base,
                                  const ExactVotes &limit) {
        const int decimals = decimalsOf(printed);
        QCOMPARE(printed, QString(forVotes.percentOf(base).fixedText(decimals)).replace('.', ','));
        QVERIFY(readsItsSide(figure(printed), roundedVotes(limit.percentOf(base), decimals),
                             forVotes.percentOf(base), limit.percentOf(base), twoThirds));
    };

    const QString path = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);
    const QStringList protocol = ReportFile::rows(path, QStringLiteral("Protocol"));
    const QString text = protocol.join('\n');
    if (quorumOnly) {
        // "обладающие N голосов, что составляет P%".
        static const QRegularExpression info(
            QStringLiteral("обладающие ([\\d,]+) голосов, что составляет ([\\d,]+)%"));
        const QRegularExpressionMatch match = info.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        // The votes stand to half of the total printed above them (1234,57, exact) where the
        // exact votes do: exactly half is no more than half.
        QCOMPARE(figure(match.captured(1)).compare(threshold), exact);
        checkPercent(match.captured(2), all, threshold);
        QCOMPARE(text.contains(QStringLiteral("Кворум для проведения общего собрания собственников "
                                              "помещений и принятия решений по вопросам, "
                                              "поставленным на голосование, имеется")),
                 exact > 0);
        return;
    }

    const QString result = voteResultText(QStringLiteral("1")).value();
    const bool accepted = twoThirds ? exact >= 0 : exact > 0;
    QVERIFY2(result.section('\n', 1).startsWith(QStringLiteral("Решение принято")) == accepted,
             qPrintable(result));
    static const QRegularExpression forEntry(QStringLiteral("([\\d,]+) голосов - за"));
    const QString printedFor = forEntry.match(result).captured(1);
    if (type == DecisionType::SimpleMajority) {
        static const QRegularExpression percent(QStringLiteral("составляет ([\\d,]+)%"));
        checkPercent(percent.match(result).captured(1), all, threshold);
    } else {
        static const QRegularExpression limit(QStringLiteral("\\(([\\d,]+) голосов\\)"));
        QVERIFY(readsItsSide(figure(printedFor), figure(limit.match(result).captured(1)), forVotes,
                             threshold, twoThirds));
    }
    const QString ofAll = QStringLiteral("% от общего числа голосов собственников | ");
    const auto row = std::find_if(protocol.cbegin(), protocol.cend(),
                                  [&](const QString &line) { return line.startsWith(ofAll); });
    QVERIFY2(row != protocol.cend(), qPrintable(text));
    checkPercent(row->mid(ofAll.size()).section(QStringLiteral(" | "), 0, 0), all, threshold);
}

void TestProtocolReport::votingAttachedOnlyWhenHeld_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<bool>("attached");
    QTest::newRow("in person: nothing was voted on") << int(VotingForm::InPerson) << false;
    QTest::newRow("absentee: the decisions were handed in") << int(VotingForm::Absentee) << true;
}

// Орлов (40 of 100) votes, Павлова is absent: no quorum. The saved list of appendices asks
// for the voting list and the owners' decisions.
void TestProtocolReport::votingAttachedOnlyWhenHeld()
{
    QFETCH(int, form);
    QFETCH(bool, attached);
    TestDb::createMain(
        meetingFixtureSql() + voters("40", "60") + voteSql
        + QStringLiteral("UPDATE vt_meetings SET voting_form = %1 WHERE "
                         "meeting_key = 1;"
                         "UPDATE vt_meeting_participants SET participant_type = "
                         "30020 WHERE participant_key = 2;")
              .arg(form)
        + appRows({ "53, 4, 'Голосовали', NULL", "60, 5, 'Решения собственников', NULL" }));
    DocumentFolder folder;

    const QString path = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);

    QVERIFY(ReportFile::text(path, QStringLiteral("Protocol"))
                .contains(QStringLiteral("не осуществлялось голосование")));
    const QStringList lines = appendixLines(path);
    QCOMPARE(lines.filter(QStringLiteral("Решения собственников")).size(), attached ? 1 : 0);
    QString lists;
    for (const QString &sheet : ReportFile::sheets(path).filter(QStringLiteral("App_4_")))
        lists += ReportFile::text(path, sheet);
    QCOMPARE(lists.contains(QStringLiteral("принявшие участие в голосовании")), attached);
    // Those present are listed all the same.
    QVERIFY2(lists.contains(QStringLiteral("Орлов Олег Олегович")), qPrintable(lists));
}

QTEST_MAIN(TestProtocolReport)
#include "tst_protocolreport.moc"
