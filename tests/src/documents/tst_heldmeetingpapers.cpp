#include "bulletinsreport.h"
#include "documentfixture.h"
#include "exactvotes.h"
#include "meetingdata.h"
#include "messagereport.h"
#include "panelmeetingparticipants.h"
#include "protocolreport.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "testsupport.h"
#include "votesreport.h"

#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

// Every tab and every paper of a held meeting: the figures of its own dates, whatever the
// register records afterwards, and the same figures wherever they are printed.
class TestHeldMeetingPapers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void laterRecordsLeaveTheFigures_data();
    void laterRecordsLeaveTheFigures();
    void areaOfTheMeetingsMonthReadEverywhere();
    void figuresAtTheThresholds_data();
    void figuresAtTheThresholds();
    void oneMeetingOneFigure();
    void equalPartsAndExactFigures_data();
    void equalPartsAndExactFigures();
};

namespace {

// Meeting 2 (16.05.2019, in person and by ballot) of house 2, whose premises hold 3234,58 m²:
// flat 21 (700,07) in sevenths, 4/7 and 3/7; flat 22 (300) of an owner present without a vote
// row; flat 23 (234,51) in sevenths that no decimal ends, of two absent owners; flat 24 (2000)
// shared so that item 1, by two thirds of all votes, gets a ten-thousandth of a vote less than
// two thirds "за". Nobody marks item 2.
const char *const heldMeetingSql = R"(
INSERT INTO accounts (account_code, house_code, flat, room, flat_code) VALUES
    (21, 2, '21', NULL, 21), (22, 2, '22', NULL, 22), (23, 2, '23', NULL, 23),
    (24, 2, '24', NULL, 24);
INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, is_nonresidential, Current_Year,
    Current_Month) VALUES (21, NULL, 700.07, 0, 2019, 1), (22, NULL, 300, 0, 2019, 1),
    (23, NULL, 234.51, 0, 2019, 1), (24, NULL, 2000, 0, 2019, 1);
INSERT INTO persons (person_code, person_name) VALUES (21, 'Гаврилов Гавриил Гаврилович'),
    (22, 'Гаврилова Галина Петровна'), (23, 'Дмитриева Дарья Дмитриевна'),
    (24, 'Егоров Егор Егорович'), (25, 'Жуков Жан Жанович'), (26, 'Зайцева Зоя Захаровна'),
    (28, 'Ершова Елена Егоровна');
INSERT INTO vt_owners (owner_key, person_code, account_code, ownership_date, ownership_document,
    archive, area, share_numerator, share_denominator) VALUES
    (21, 21, 21, '2010-01-02', 'Свидетельство 21', 0, 700.07, 4, 7),
    (22, 22, 21, '2010-01-02', 'Свидетельство 22', 0, 700.07, 3, 7),
    (23, 23, 22, '2010-01-02', 'Свидетельство 23', 0, 300, 1, 1),
    (24, 24, 23, '2010-01-02', 'Свидетельство 24', 0, 234.51, 3, 7),
    (28, 28, 23, '2010-01-02', 'Свидетельство 28', 0, 234.51, 4, 7),
    (25, 25, 24, '2010-01-02', 'Свидетельство 25', 0, 2000, 52690397, 60000000),
    (26, 26, 24, '2010-01-02', 'Свидетельство 26', 0, 2000, 7309603, 60000000);
INSERT INTO vt_meeting_items (item_key, meeting_key, item_number, item_text, decision_type)
    VALUES (21, 2, 1, 'О ремонте кровли', 30015), (22, 2, 2, 'О ремонте подъезда', 30013),
    (23, 2, 3, 'Об уборке двора', 30014);
INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, owner_key)
    VALUES (21, 2, 30012, 21), (22, 2, 30012, 22), (23, 2, 30012, 23), (24, 2, 30020, 24),
    (25, 2, 30012, 25), (26, 2, 30012, 26), (28, 2, 30020, 28);
INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) VALUES
    (1, 21, 21, 30016), (2, 21, 25, 30016), (3, 21, 22, 30017), (4, 21, 26, 30017),
    (5, 23, 21, 30016), (6, 23, 22, 30016), (7, 23, 25, 30018), (8, 23, 26, 30016);
)";

// House 3 holds 1234,57 m²: flat 31 (434,57) in sevenths, flat 32 (300) in thirteenths, flat 33
// (500) shared so that flats 31 and the 36543/100000 of flat 33 hold exactly half of all votes,
// and a ten-thousandth of a vote more with the 1/5000000 beside them. Meeting 4 (by ballot and
// in person, all present): item 1 a ten-thousandth above half "за", item 2 exactly half, the
// owner of the ten-thousandth taking part but leaving it blank, item 3 by a simple majority,
// item 4 by two thirds; the owner of 8/13 of flat 32 present without a vote row. Meeting 5, held
// in person: exactly half present, no quorum, no vote rows. Meeting 6 (by ballot and in person)
// never registered the owner of 3172849/5000000 of flat 33; the owner of the ten-thousandth is
// absent, the others present: item 1 by a simple majority, whose sums rounded alone make 917,28
// of the 917,285 votes taking part; items 2 and 3 of all owners' votes.
const char *const thresholdsSql = R"(
INSERT INTO houses (house_code, house_name) VALUES (3, 'г. Энск, ул. Полевая, д. 3');
INSERT INTO accounts (account_code, house_code, flat, room, flat_code) VALUES
    (31, 3, '31', NULL, 31), (32, 3, '32', NULL, 32), (33, 3, '33', NULL, 33);
INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, is_nonresidential, Current_Year,
    Current_Month) VALUES (31, NULL, 434.57, 0, 2019, 1), (32, NULL, 300, 0, 2019, 1),
    (33, NULL, 500, 0, 2019, 1);
INSERT INTO persons (person_code, person_name) VALUES (31, 'Антонов А А'), (32, 'Борисов Б Б'),
    (33, 'Васильев В В'), (34, 'Григорьев Г Г'), (35, 'Денисов Д Д'), (36, 'Ефимов Е Е'),
    (37, 'Жуков Ж Ж');
INSERT INTO vt_owners (owner_key, person_code, account_code, ownership_date, ownership_document,
    archive, area, share_numerator, share_denominator) VALUES
    (31, 31, 31, '2010-01-02', 'С 31', 0, 434.57, 3, 7),
    (32, 32, 31, '2010-01-02', 'С 32', 0, 434.57, 4, 7),
    (33, 33, 32, '2010-01-02', 'С 33', 0, 300, 5, 13),
    (34, 34, 32, '2010-01-02', 'С 34', 0, 300, 8, 13),
    (35, 35, 33, '2010-01-02', 'С 35', 0, 500, 36543, 100000),
    (36, 36, 33, '2010-01-02', 'С 36', 0, 500, 1, 5000000),
    (37, 37, 33, '2010-01-02', 'С 37', 0, 500, 3172849, 5000000);
INSERT INTO vt_meetings (meeting_key, house_code, meeting_date, meeting_time_start,
    meeting_place, voting_form, is_out_of_order, notification, decision_date, decision_place,
    review_place) VALUES
    (4, 3, '2019-05-16', '19:00', 'двор дома', 30001, 0, 30003, '2019-05-26', 'кв. 2', 'офис'),
    (5, 3, '2019-04-16', '19:00', 'двор дома', 30000, 0, 30003, NULL, NULL, 'офис'),
    (6, 3, '2019-06-16', '19:00', 'двор дома', 30001, 0, 30003, '2019-06-26', 'кв. 2', 'офис');
INSERT INTO vt_meeting_items (item_key, meeting_key, item_number, item_text, decision_type)
    VALUES (41, 4, 1, 'Вопрос один', 30014), (42, 4, 2, 'Вопрос два', 30014),
    (43, 4, 3, 'Вопрос три', 30013), (44, 4, 4, 'Вопрос четыре', 30015),
    (51, 5, 1, 'Вопрос пять', 30014), (61, 6, 1, 'Вопрос шесть', 30013),
    (62, 6, 2, 'Вопрос семь', 30014), (63, 6, 3, 'Вопрос восемь', 30015);
INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, owner_key)
    VALUES (41, 4, 30012, 31), (42, 4, 30012, 32), (43, 4, 30012, 33), (44, 4, 30012, 34),
    (45, 4, 30012, 35), (46, 4, 30012, 36), (47, 4, 30012, 37),
    (51, 5, 30012, 31), (52, 5, 30012, 32), (53, 5, 30020, 33), (54, 5, 30020, 34),
    (55, 5, 30012, 35), (56, 5, 30020, 36), (57, 5, 30020, 37),
    (61, 6, 30012, 31), (62, 6, 30012, 32), (63, 6, 30012, 33), (64, 6, 30012, 34),
    (65, 6, 30012, 35), (66, 6, 30020, 36);
INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) VALUES
    (41, 41, 41, 30016), (42, 41, 42, 30016), (43, 41, 45, 30016), (44, 41, 46, 30016),
    (45, 41, 43, 30017), (46, 41, 47, 30017),
    (47, 42, 41, 30016), (48, 42, 42, 30016), (49, 42, 45, 30016), (50, 42, 43, 30017),
    (51, 42, 47, 30018),
    (52, 43, 41, 30016), (53, 43, 42, 30017), (54, 43, 43, 30016), (55, 43, 45, 30017),
    (56, 43, 46, 30016), (57, 43, 47, 30019),
    (58, 44, 41, 30016), (59, 44, 42, 30016), (60, 44, 45, 30016), (61, 44, 47, 30016),
    (62, 44, 46, 30021),
    (63, 61, 61, 30016), (64, 61, 62, 30017), (65, 61, 63, 30018), (66, 61, 64, 30016),
    (67, 61, 65, 30017),
    (68, 62, 61, 30016), (69, 62, 62, 30016), (70, 62, 63, 30017), (71, 62, 64, 30016),
    (72, 62, 65, 30016),
    (73, 63, 61, 30016), (74, 63, 62, 30016), (75, 63, 63, 30017), (76, 63, 64, 30016),
    (77, 63, 65, 30016);
)";

// House 7: three flats of 30; meeting 7 registered two of them, "за" and "против" on both
// items. House 8: flats of 50, one in thirds; meeting 8 registered the three thirds, "за",
// "против" and "воздержался".
const char *const equalPartsSql = R"(
INSERT INTO houses (house_code, house_name) VALUES (7, 'г. Энск, ул. Тестовая, д. 7'),
    (8, 'г. Энск, ул. Тестовая, д. 8');
INSERT INTO accounts (account_code, house_code, flat, room, flat_code) VALUES
    (71, 7, '71', NULL, 71), (72, 7, '72', NULL, 72), (73, 7, '73', NULL, 73),
    (81, 8, '81', NULL, 81), (82, 8, '82', NULL, 82);
INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, is_nonresidential, Current_Year,
    Current_Month) VALUES (71, NULL, 30, 0, 2019, 1), (72, NULL, 30, 0, 2019, 1),
    (73, NULL, 30, 0, 2019, 1), (81, NULL, 50, 0, 2019, 1), (82, NULL, 50, 0, 2019, 1);
INSERT INTO persons (person_code, person_name) VALUES (71, 'Аа Аа Аа'), (72, 'Бб Бб Бб'),
    (73, 'Вв Вв Вв'), (81, 'Гг Гг Гг'), (82, 'Дд Дд Дд'), (83, 'Ее Ее Ее'), (84, 'Жж Жж Жж');
INSERT INTO vt_owners (owner_key, person_code, account_code, ownership_date, ownership_document,
    archive, area, share_numerator, share_denominator) VALUES
    (71, 71, 71, '2010-01-02', 'С', 0, 30, 1, 1), (72, 72, 72, '2010-01-02', 'С', 0, 30, 1, 1),
    (73, 73, 73, '2010-01-02', 'С', 0, 30, 1, 1), (81, 81, 81, '2010-01-02', 'С', 0, 50, 1, 3),
    (82, 82, 81, '2010-01-02', 'С', 0, 50, 1, 3), (83, 83, 81, '2010-01-02', 'С', 0, 50, 1, 3),
    (84, 84, 82, '2010-01-02', 'С', 0, 50, 1, 1);
INSERT INTO vt_meetings (meeting_key, house_code, meeting_date, meeting_time_start,
    meeting_place, voting_form, is_out_of_order, notification, decision_date, decision_place,
    review_place) VALUES
    (7, 7, '2019-05-16', '19:00', 'двор дома', 30001, 0, 30003, '2019-05-26', 'кв. 2', 'офис'),
    (8, 8, '2019-05-16', '19:00', 'двор дома', 30001, 0, 30003, '2019-05-26', 'кв. 2', 'офис');
INSERT INTO vt_meeting_items (item_key, meeting_key, item_number, item_text, decision_type)
    VALUES (71, 7, 1, 'Вопрос 71', 30013), (72, 7, 2, 'Вопрос 72', 30014),
    (81, 8, 1, 'Вопрос 81', 30015), (82, 8, 2, 'Вопрос 82', 30013);
INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, owner_key)
    VALUES (71, 7, 30012, 71), (72, 7, 30012, 72), (81, 8, 30012, 81), (82, 8, 30012, 82),
    (83, 8, 30012, 83);
INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) VALUES
    (701, 71, 71, 30016), (702, 71, 72, 30017), (703, 72, 71, 30016), (704, 72, 72, 30017),
    (801, 81, 81, 30016), (802, 81, 82, 30017), (803, 81, 83, 30018),
    (804, 82, 81, 30016), (805, 82, 82, 30017), (806, 82, 83, 30018);
)";

const QStringList items { "21", "22", "23" };

QStringList sheetRows(const QString &path, const QString &sheet = QString())
{
    const QStringList rows = ReportFile::rows(path, sheet);
    QFile::remove(path);
    return rows;
}

QStringList participantsTab(const QString &meeting)
{
    PanelMeetingParticipants panel(nullptr, QString(), false, meeting);
    panel.populate();
    QStringList rows;
    const QPopStandardItemModel *model = panel.tblReference->model;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        QStringList line;
        for (int column = 0; column < model->columnCount(); ++column)
            line << model->index(row, column).data().toString();
        rows << line.join(QStringLiteral(" | "));
    }
    rows << panel.lblQuorum1->text();
    return rows;
}

// Every tab and paper of the meeting, row by row.
QMap<QString, QStringList> papers(const QString &meeting = QStringLiteral("2"),
                                  const QStringList &items = ::items)
{
    QMap<QString, QStringList> all;
    const QString protocol = CreateProtocolReport(meeting, QStringLiteral("0"), false);
    for (const QString &sheet : ReportFile::sheets(protocol))
        all.insert(QStringLiteral("protocol ") + sheet, ReportFile::rows(protocol, sheet));
    QFile::remove(protocol);
    QStringList results;
    for (const QString &item : items) {
        all.insert(QStringLiteral("results ") + item, sheetRows(CreateVotesReport(meeting, item)));
        all.insert(QStringLiteral("voting tab ") + item, votingTabRows(meeting, item));
        results << voteResultText(item).value();
    }
    all.insert(QStringLiteral("result texts"), results);
    all.insert(QStringLiteral("ballots"),
               sheetRows(CreateBulletinsReport(meeting), QStringLiteral("Meeting")));
    all.insert(QStringLiteral("notices"),
               sheetRows(CreateMessageReport(meeting, false, true, false, QString()),
                         QStringLiteral("Notify")));
    all.insert(QStringLiteral("participants tab"), participantsTab(meeting));
    return all;
}

// The numbers of each row, names and words left out.
QStringList figures(const QStringList &rows)
{
    static const QRegularExpression number(QStringLiteral("\\d+(?:,\\d+)?"));
    QStringList numbers;
    for (const QString &row : rows) {
        QStringList inRow;
        for (auto match = number.globalMatch(row); match.hasNext();)
            inRow << match.next().captured();
        numbers << inRow.join(QLatin1Char(' '));
    }
    return numbers;
}

ExactVotes added(const QStringList &figures)
{
    ExactVotes sum;
    for (const QString &text : figures)
        sum += figure(text);
    return sum;
}

// The first capture of the pattern in the rows.
QString captured(const QStringList &rows, const QString &pattern)
{
    return QRegularExpression(pattern).match(rows.join(QLatin1Char('\n'))).captured(1);
}

// Every figure of every tab and paper is the protocol's: each item's votes and percentages,
// each owner's votes; the lines' percentages of the results add up to their total.
void verifyAgreement(const QMap<QString, QStringList> &all, const QStringList &items = ::items,
                     int ownerCount = 7)
{
    const QStringList protocol = all.value(QStringLiteral("protocol Protocol"));
    const QStringList itemVotes = rowsStarting(protocol, QStringLiteral("количество голосов | "));
    const QStringList itemPercents
        = rowsStarting(protocol, QStringLiteral("% от общего числа голосов собственников | "));
    QCOMPARE(itemVotes.size(), items.size());
    QCOMPARE(itemPercents.size(), items.size());
    for (int k = 0; k < items.size(); ++k) {
        const QStringList votes = cells(itemVotes.at(k), 1);
        const QStringList percents = cells(itemPercents.at(k), 1);
        const QStringList results = all.value(QStringLiteral("results ") + items.at(k));
        const QStringList sums = rowsStarting(results, QStringLiteral("Итого | "));
        const QStringList shares = rowsStarting(results, QStringLiteral("% от общего числа"));
        QCOMPARE(sums.size(), 1);
        QCOMPARE(shares.size(), 1);
        QCOMPARE(cells(sums.first(), 3), votes);
        QCOMPARE(cells(shares.first(), 2), percents);
        // The owners' lines add up to their total, as printed.
        ExactVotes lines;
        int owners = 0;
        for (const QString &row : results) {
            const QStringList line = cells(row, 0);
            if (line.size() > 5 && line.at(3).contains(QLatin1Char('/'))) {
                lines += figure(line.at(5));
                ++owners;
            }
        }
        QCOMPARE(owners, ownerCount);
        QCOMPARE(lines, figure(cells(sums.first(), 2).value(0)));
        const QStringList tab = all.value(QStringLiteral("voting tab ") + items.at(k));
        const QStringList totals = rowsStarting(tab, QStringLiteral("total "));
        QCOMPARE(totals.size(), 2);
        QCOMPARE(cells(totals.at(0), 6), votes);
        QCOMPARE(cells(totals.at(1), 6), percents);
    }

    // Each owner's votes, as the protocol's register prints them.
    QMap<QString, QString> register_;
    for (const QString &row : all.value(QStringLiteral("protocol App_1"))) {
        const QStringList line = cells(row, 0);
        if (line.size() > 4 && line.at(3).contains(QLatin1Char('/')))
            register_.insert(line.at(1), line.at(4));
    }
    QCOMPARE(register_.size(), ownerCount);
    const auto verifyOwner = [&](const QString &paper, const QString &name, const QString &votes) {
        QVERIFY2(register_.contains(name), qPrintable(paper + ": " + name));
        QVERIFY2(register_.value(name) == votes, qPrintable(paper + ": " + name + " " + votes));
    };
    for (const QString &item : items) {
        for (const QString &row : all.value(QStringLiteral("results ") + item)) {
            const QStringList line = cells(row, 0);
            if (line.size() > 5 && line.at(3).contains(QLatin1Char('/')))
                verifyOwner(QStringLiteral("results"), line.at(1), line.at(4));
        }
        for (const QString &row : all.value(QStringLiteral("voting tab ") + item)) {
            const QStringList line = cells(row, 0);
            if (line.size() > 5 && line.at(3).contains(QLatin1Char('/')))
                verifyOwner(QStringLiteral("voting tab"), line.at(1), line.at(4));
        }
    }
    const QStringList ballots = all.value(QStringLiteral("ballots"));
    static const QRegularExpression ballotVotes(
        QStringLiteral("^Помещение № \\d+, количество голосов: ([\\d,]+)$"));
    int ballotCount = 0;
    for (int row = 1; row < ballots.size(); ++row) {
        const QRegularExpressionMatch match = ballotVotes.match(ballots.at(row));
        if (!match.hasMatch())
            continue;
        ++ballotCount;
        verifyOwner(QStringLiteral("ballots"),
                    ballots.at(row - 1).section(QStringLiteral("Собственник: "), 1),
                    match.captured(1));
    }
    QCOMPARE(ballotCount, ownerCount);
    const QStringList notices = all.value(QStringLiteral("notices"));
    int noticeCount = 0;
    for (int row = 1; row < notices.size(); ++row) {
        if (!notices.at(row).startsWith(QStringLiteral("Количество голосов: ")))
            continue;
        ++noticeCount;
        verifyOwner(QStringLiteral("notices"), notices.at(row - 1),
                    notices.at(row).section(QStringLiteral(": "), 1));
    }
    QCOMPARE(noticeCount, ownerCount);
}

} // namespace

void TestHeldMeetingPapers::initTestCase()
{
    usePageSize();
}

void TestHeldMeetingPapers::cleanup()
{
    deleteTopLevelWidgets();
    TestDb::drop(QStringLiteral("VT_BASE"));
}

void TestHeldMeetingPapers::laterRecordsLeaveTheFigures_data()
{
    QTest::addColumn<QString>("laterChange");
    QTest::addColumn<bool>("namesKept");
    // The owner of 4/7 of flat 21 sells in June: the register archives him and records the
    // buyer's ownership.
    QTest::newRow("a sale")
        << "UPDATE vt_owners SET archive = 1 WHERE owner_key = 21;"
           "INSERT INTO persons (person_code, person_name) VALUES (27, 'Покупатель Пётр Ильич');"
           "INSERT INTO vt_owners (owner_key, person_code, account_code, ownership_date, "
           "ownership_document, archive, area, share_numerator, share_denominator) VALUES (27, "
           "27, 21, '2019-06-10', 'Договор купли-продажи', 0, 700.07, 4, 7);"
        << true;
    // Flat 21 re-measured from June, its owners' areas brought to the new figure.
    QTest::newRow("a re-measurement the month after")
        << "INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, is_nonresidential, "
           "Current_Year, Current_Month) VALUES (21, NULL, 701.5, 0, 2019, 6);"
           "UPDATE vt_owners SET area = 701.5 WHERE account_code = 21;"
        << true;
    QTest::newRow("a renamed person")
        << "UPDATE persons SET person_name = 'Орлова Дарья Дмитриевна' WHERE person_code = 23;"
        << false;
}

// The meeting's tabs and papers are built, the register records a later change, and they are
// built again: every figure stands as it stood, and every paper prints the protocol's figures.
void TestHeldMeetingPapers::laterRecordsLeaveTheFigures()
{
    QFETCH(QString, laterChange);
    QFETCH(bool, namesKept);
    TestDb::createMain(meetingFixtureSql() + QString::fromUtf8(heldMeetingSql));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QMap<QString, QStringList> before = papers();
    verifyAgreement(before);
    const QString protocol = before.value(QStringLiteral("protocol Protocol")).join('\n');
    // The item a ten-thousandth short of two thirds (2156,38667) shows it, and is not taken.
    QVERIFY2(protocol.contains(QStringLiteral("количество голосов | 2156,3866 |")),
             qPrintable(protocol));
    QVERIFY2(!protocol.contains(QStringLiteral("66,67")), qPrintable(protocol));
    QVERIFY(before.value(QStringLiteral("result texts"))
                .first()
                .contains(QStringLiteral("Решение не принято")));
    // The present owner without a vote row did not vote on any item; the absent owner took no
    // part.
    QCOMPARE(cells(before.value(QStringLiteral("voting tab 22")).filter("total ").first(), 6),
             (QStringList { "0", "0", "0", "0", "3000,07", "234,51" }));

    for (const QString &statement : laterChange.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        TestDb::exec(statement);
    const QMap<QString, QStringList> after = papers();
    verifyAgreement(after);
    QCOMPARE(after.keys(), before.keys());
    for (auto paper = before.cbegin(); paper != before.cend(); ++paper) {
        const QStringList &rows = after.value(paper.key());
        QCOMPARE(figures(rows), figures(paper.value()));
        if (namesKept)
            QCOMPARE(rows, paper.value());
    }
}

// An area corrected in the meeting's own month is the area of its dates: every tab and paper
// reads the corrected one alike.
void TestHeldMeetingPapers::areaOfTheMeetingsMonthReadEverywhere()
{
    TestDb::createMain(meetingFixtureSql() + QString::fromUtf8(heldMeetingSql));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    TestDb::exec("INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, is_nonresidential, "
                 "Current_Year, Current_Month) VALUES (22, NULL, 302.49, 0, 2019, 5)");
    const QMap<QString, QStringList> all = papers();
    verifyAgreement(all);
    QVERIFY(all.value(QStringLiteral("protocol Protocol"))
                .join('\n')
                .contains(QStringLiteral("составляет  3237,07 (один голос")));
}

void TestHeldMeetingPapers::figuresAtTheThresholds_data()
{
    QTest::addColumn<QString>("meeting");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("printed");
    // "за" exactly half of 1234,57 is no more than half: 617,29 would read as more. The
    // meeting's other items print their votes at four decimals, so this one does too.
    QTest::newRow("protocol, exactly half for")
        << "4"
        << "protocol Protocol"
        << "количество голосов | 617,285 | 115,3846 | 317,2849 | 0 | 184,6155 | 0";
    QTest::newRow("results sheet, exactly half for")
        << "4"
        << "results 42"
        << "Итого | 1234,57 | 100,00 | 617,285 | 115,3846 | 317,2849 | 0";
    QTest::newRow("voting tab, exactly half for")
        << "4"
        << "voting tab 42"
        << "голосов | 3 | 1234,57 | 100,00 | 617,285 | 115,3846 | 317,2849 | 0 | 184,6155 | 0";
    QTest::newRow("protocol, a ten-thousandth above half")
        << "4"
        << "protocol Protocol"
        << "количество голосов | 617,2851 | 432,6695 | 0 | 0 | 184,6154 | 0";
    // Half present is no quorum: neither the votes nor their parts by kinds read as more.
    QTest::newRow("protocol, half present")
        << "5"
        << "protocol Protocol"
        << "обладающие 617,285 голосов, что составляет 50,00% от общего числа";
    QTest::newRow("protocol, half present by kinds") << "5"
                                                     << "protocol Protocol"
                                                     << "жилые помещения | 617,285";
    // Those present who did not vote and those absent make the whole, as printed.
    QTest::newRow("results sheet, half present")
        << "5"
        << "results 51"
        << "Итого | 1234,57 | 100,00 | 0 | 0 | 0 | 0 | 617,285 | 617,285";
    QTest::newRow("voting tab, half present")
        << "5"
        << "voting tab 51"
        << "голосов | 3 | 1234,57 | 100,00 | 0 | 0 | 0 | 0 | 617,285 | 617,285";
}

// At a threshold and a ten-thousandth from it, in sevenths and thirteenths: every tab and paper
// prints the figures with the decimals that show the decision, and the parts add up to the whole.
void TestHeldMeetingPapers::figuresAtTheThresholds()
{
    QFETCH(QString, meeting);
    QFETCH(QString, paper);
    QFETCH(QString, printed);
    TestDb::createMain(meetingFixtureSql() + QString::fromUtf8(thresholdsSql));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QStringList items = meeting == QLatin1String("4") ? QStringList { "41", "42", "43", "44" }
                                                            : QStringList { "51" };
    const QMap<QString, QStringList> all = papers(meeting, items);
    if (meeting == QLatin1String("4"))
        verifyAgreement(all, items, 7);
    const QString rows = all.value(paper).join(QLatin1Char('\n'));
    QVERIFY2(rows.contains(printed), qPrintable(rows));
}

// One meeting prints each figure once: the votes of those taking part and all owners' votes
// with the same decimals wherever they stand, and every set of parts adding up to the figure
// they part. The house's owner the meeting never registered is among all owners' votes and
// among those taking no part, on every paper and tab alike.
void TestHeldMeetingPapers::oneMeetingOneFigure()
{
    TestDb::createMain(meetingFixtureSql() + QString::fromUtf8(thresholdsSql));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QStringList items { "61", "62", "63" };
    const QMap<QString, QStringList> all = papers(QStringLiteral("6"), items);
    const QStringList protocol = all.value(QStringLiteral("protocol Protocol"));
    const QString text = protocol.join(QLatin1Char('\n'));
    const QString whole = captured(protocol, QStringLiteral("составляет  ([\\d,]+) \\(один"));
    const QString takingPart = captured(protocol, QStringLiteral("обладающие ([\\d,]+) голосов"));
    const QString participation
        = captured(protocol, QStringLiteral("что составляет ([\\d,]+)% от общего"));
    QCOMPARE(whole, QStringLiteral("1234,57"));
    QCOMPARE(takingPart, QStringLiteral("917,29"));
    QVERIFY2(text.contains(QStringLiteral("Кворум для проведения общего собрания собственников "
                                          "помещений и принятия решений по вопросам, поставленным "
                                          "на голосование, имеется")),
             qPrintable(text));
    // By kinds of owners and premises.
    QCOMPARE(added(cells(rowsStarting(protocol, QStringLiteral("жилые помещения | ")).value(0), 1)),
             figure(takingPart));
    // Item 1: the sums rounded alone would make 917,28; the absent are the owner never
    // registered.
    QVERIFY2(text.contains(
                 QStringLiteral("количество голосов | 370,86 | 431,04 | 115,39 | 0 | 0 | 317,28")),
             qPrintable(text));

    const QStringList itemVotes = rowsStarting(protocol, QStringLiteral("количество голосов | "));
    const QStringList itemPercents
        = rowsStarting(protocol, QStringLiteral("% от общего числа голосов собственников | "));
    QCOMPARE(itemVotes.size(), items.size());
    QCOMPARE(itemPercents.size(), items.size());
    const QStringList results = all.value(QStringLiteral("result texts"));
    for (int k = 0; k < items.size(); ++k) {
        const QStringList votes = cells(itemVotes.at(k), 1);
        const QStringList percents = cells(itemPercents.at(k), 1);
        QCOMPARE(added(votes.mid(0, 5)), figure(takingPart));
        QCOMPARE(added(votes), figure(whole));
        QCOMPARE(added(percents.mid(0, 5)), figure(participation));
        QCOMPARE(added(percents), figure(QStringLiteral("100")));
        // The result text counts the same figures.
        QVERIFY2(results.at(k).contains(votes.at(0) + QStringLiteral(" голосов - за")),
                 qPrintable(results.at(k)));
        QVERIFY2(results.at(k).contains(votes.at(5) + QStringLiteral(" голосов - отсутствующие")),
                 qPrintable(results.at(k)));
        if (k == 0)
            QVERIFY2(results.at(k).contains(
                         QStringLiteral("из %1 голосов принимавших участие").arg(takingPart)),
                     qPrintable(results.at(k)));
        // The results sheet and the tab end their lines with that of the owner never
        // registered, absent: the lines add up to all owners' votes, and every total is the
        // protocol's, "Отсутствует" what the text beside the tab counts absent.
        const QStringList sheet = all.value(QStringLiteral("results ") + items.at(k));
        const QStringList sums = cells(rowsStarting(sheet, QStringLiteral("Итого | ")).value(0), 1);
        const QStringList sheetPercents
            = cells(rowsStarting(sheet, QStringLiteral("% от общего числа")).value(0), 1);
        const QString hundred
            = QStringLiteral("100,") + QString(percents.at(0).section(',', 1).size(), '0');
        QCOMPARE(sums.mid(0, 2), (QStringList { whole, hundred }));
        QCOMPARE(sums.mid(2), votes);
        QCOMPARE(sheetPercents, QStringList { hundred } + percents);
        const QString notRegistered
            = QStringLiteral("Собственники, не зарегистрированные на собрании");
        QCOMPARE(sheet.filter(notRegistered).size(), 1);
        const QStringList tab = all.value(QStringLiteral("voting tab ") + items.at(k));
        const QStringList totals = rowsStarting(tab, QStringLiteral("total "));
        QCOMPARE(cells(totals.at(0), 6), votes);
        QCOMPARE(cells(totals.at(1), 6), percents);
        QCOMPARE(cells(totals.at(0), 4).mid(0, 2), (QStringList { whole, hundred }));
        QCOMPARE(cells(totals.at(1), 5).value(0), hundred);
        QCOMPARE(tab.filter(notRegistered).size(), 1);
        // The result beside the tab is the protocol's text, the owner never registered among
        // those absent.
        QCOMPARE(tab.last(), results.at(k));
    }
}

void TestHeldMeetingPapers::equalPartsAndExactFigures_data()
{
    QTest::addColumn<QString>("meeting");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("printed");
    // Nobody registered is absent: the line of the owner never registered is, a third, not a
    // unit left by the equal "за" and "против"; the lines add up to all owners' votes.
    QTest::newRow("results sheet, none absent")
        << "7"
        << "results 71"
        << "% от общего числа голосов | 100,00000 | 33,33333 | 33,33333 | 0,00000 | 0,00000 | "
           "0,00000 | 33,33333";
    QTest::newRow("results sheet, the lines' total")
        << "7"
        << "results 71"
        << "Итого | 90 | 100,00000 | 30 | 30 | 0 | 0 | 0 | 30";
    // The owner never registered counts absent beside the tab as in the protocol's text.
    QTest::newRow("voting tab, the never registered absent")
        << "7"
        << "voting tab 71"
        << "из 60 голосов принимавших участие в собрании; 30 голосов - отсутствующие";
    // Three thirds of 50 at their nearest, none floored, and the 50 taking part as it is.
    QTest::newRow("results sheet, thirds of 50")
        << "8"
        << "results 81"
        << "Итого | 100 | 100,00000 | 16,66667 | 16,66667 | 16,66667 | 0 | 0 | 50";
    QTest::newRow("result text, thirds of 50")
        << "8"
        << "result texts"
        << "16,66667 голосов - воздержались из 50 голосов принимавших участие";
}

// Equal parts print equal at their nearest rounding, exact figures print exactly, and every
// total is its exact value rounded, on every paper and tab.
void TestHeldMeetingPapers::equalPartsAndExactFigures()
{
    QFETCH(QString, meeting);
    QFETCH(QString, paper);
    QFETCH(QString, printed);
    TestDb::createMain(meetingFixtureSql() + QString::fromUtf8(equalPartsSql));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QStringList items { meeting + QLatin1Char('1'), meeting + QLatin1Char('2') };
    const QString rows = papers(meeting, items).value(paper).join(QLatin1Char('\n'));
    QVERIFY2(rows.contains(printed), qPrintable(rows));
}

QTEST_MAIN(TestHeldMeetingPapers)
#include "tst_heldmeetingpapers.moc"
