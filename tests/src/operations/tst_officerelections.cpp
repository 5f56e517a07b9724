#include "QGUIExtender.h"
#include "documentfixture.h"
#include "panelmeetinglines.h"
#include "panelmeetingparticipants.h"
#include "protocolreport.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "testsupport.h"
#include "transactions.h"
#include "votesreport.h"

#include <QCheckBox>
#include <QLabel>
#include <QtTest>

// A chairman, secretary or counting member registered on the participants tab, whichever way
// his election went there, as the protocol and the results sheet name him afterwards.
class TestOfficerElections : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void officers_data();
    void officers();
    void anElectionItemKeepsWithinItsColumns_data();
    void anElectionItemKeepsWithinItsColumns();
};

namespace {

// Meeting 1 of house 1 (documentfixture) with a third item; Орлов (owner 5, 60 votes) and
// Павлова (owner 6, 40 votes) take part as participants 1 and 2; Иванов called the meeting.
// The owners are registered in their premises, as the participants tab lists them.
const char *const meetingSql = R"(
INSERT INTO accounts (account_code, house_code, flat, room) VALUES (15, 1, '5', NULL),
    (16, 1, '6', NULL);
INSERT INTO persons (person_code, person_name) VALUES (5, 'Орлов Олег Олегович'),
    (6, 'Павлова Полина Павловна');
UPDATE persons SET account_code = 10 + person_code, ownership_code = 1310;
INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, share_numerator,
    share_denominator) VALUES (5, 5, 15, 0, 60, 1, 1), (6, 6, 16, 0, 40, 1, 1);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES
    (30006, 'Инициатор собрания', 3002), (30007, 'Председатель собрания', 3002),
    (30008, 'Секретарь собрания', 3002), (30010, 'Член счётной комиссии', 3002),
    (30012, 'присутствующий', 3002), (30013, 'Простое большинство', 3003);
INSERT INTO vt_meeting_items (item_key, meeting_key, item_number, item_text, voiting_propose)
    VALUES (4, 1, 3, 'О благоустройстве двора', 'Благоустроить двор');
UPDATE vt_meeting_items SET decision_type = 30013;
INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, owner_key,
    election_in_current) VALUES (1, 1, 30012, 5, 0), (2, 1, 30012, 6, 0), (3, 1, 30006, 1, 0);
)";

const QString officer = QStringLiteral("Орлов Олег Олегович");
const QString member = QStringLiteral("Павлова Полина Павловна");
const QString initiator = QStringLiteral("Инициатор  | Иванов Иван Петрович");

enum Way { Extended, NotExtended, NumberCancelled, MeetingVoted, ItemDeleted };
enum Outcome { Accepted, NotAccepted, NotVoted };

// The votes of both owners on the item numbered 1 at the time, as the outcome asks, and for the
// one numbered 2, which gives the meeting its quorum whatever the first item got.
void enterVotes(Outcome outcome)
{
    const auto vote = [](int key, const char *number, int participant, int value) {
        TestDb::exec(QStringLiteral("INSERT INTO vt_votes (vote_key, item_key, participant_key, "
                                    "vote_value) VALUES (%1, (SELECT item_key FROM "
                                    "vt_meeting_items WHERE meeting_key = 1 AND item_number = %2), "
                                    "%3, %4)")
                         .arg(key)
                         .arg(QLatin1String(number))
                         .arg(participant)
                         .arg(value));
    };
    if (outcome != NotVoted) {
        const int value = outcome == Accepted ? 30016 : 30017;
        vote(1, "1", 1, value);
        vote(2, "1", 2, value);
    }
    vote(3, "2", 1, 30016);
    vote(4, "2", 2, 30016);
}

QString firstItem()
{
    return TestDb::rowTexts("SELECT item_key FROM vt_meeting_items WHERE meeting_key = 1 AND "
                            "item_number = 1")
        .value(0);
}

// Deletes the item numbered 1 on the agenda tab, as the user does, the question answered by
// the watcher of the test's dialogs.
void deleteFirstItem(DialogWatcher &boxes)
{
    PanelMeetingLines agenda(nullptr, QString(), false, QString());
    QVERIFY(waitForSetUp(agenda));
    agenda.meetingKey = QStringLiteral("1");
    agenda.operateClearing(true);
    agenda.cmbList->select(firstItem());
    QCOMPARE(agenda.cmbList->currentCode(), firstItem());
    boxes.answerNext(QDialogButtonBox::Yes);
    agenda.operateDeletion();
    QCOMPARE(TestDb::rowTexts("SELECT item_number || ' ' || item_text FROM vt_meeting_items "
                              "WHERE meeting_key = 1 ORDER BY item_number"),
             (QStringList { "1 О ремонте крыши", "2 О благоустройстве двора" }));
}

} // namespace

void TestOfficerElections::cleanup()
{
    deleteTopLevelWidgets();
    QCOMPARE(transactionDepth(), 0);
    TestDb::drop(QStringLiteral("VT_BASE"));
}

// Орлов registered as the officer with the election ticked: put to item 1 with its wording
// extended ("Да") or kept ("Нет"), left off the agenda (the number not given, or votes recorded
// already), or put to item 1 with "Да" and the item deleted afterwards; as the second counting
// member he joins Павлова, registered without an election. Only an item of the agenda that
// elects him and did not take its decision keeps him out of the protocol and off its signatures
// and the results sheet's.
void TestOfficerElections::officers_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("secondMember");
    QTest::addColumn<int>("way");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("signers");
    QTest::addColumn<QStringList>("results");

    const struct
    {
        const char *name;
        int type;
        bool secondMember;
    } roles[] = { { "chairman", 30007, false },
                  { "secretary", 30008, false },
                  { "first counting member", 30010, false },
                  { "second counting member", 30010, true } };
    const struct
    {
        const char *name;
        Way way;
    } ways[] = { { "yes", Extended },
                 { "no", NotExtended },
                 { "number cancelled", NumberCancelled },
                 { "meeting with votes", MeetingVoted },
                 { "item deleted", ItemDeleted } };
    const struct
    {
        const char *name;
        Outcome outcome;
    } outcomes[]
        = { { "accepted", Accepted }, { "not accepted", NotAccepted }, { "not voted", NotVoted } };
    const QString chairmanLine = QStringLiteral("Председатель собрания ____________________");
    const QString secretaryLine = QStringLiteral("Секретарь собрания ____________________");
    for (const auto &role : roles)
        for (const auto &way : ways)
            for (const auto &outcome : outcomes) {
                const bool byItem = way.way == Extended || way.way == NotExtended;
                const bool named = !byItem || outcome.outcome == Accepted;
                QStringList lines;
                QStringList signedLines;
                QStringList results { chairmanLine, secretaryLine };
                const QString name = named ? officer : QString();
                // Named by the decision that elects him, not among the officers.
                const bool listed = named && !byItem;
                if (role.type == 30007) {
                    if (listed)
                        lines << QStringLiteral("Председатель общего собрания: ") + officer;
                    if (named)
                        signedLines << QStringLiteral("Председатель общего собрания | ") + officer;
                    // No secretary nor commission: the initiator signs as well, or in his place.
                    signedLines << initiator;
                    if (named)
                        results[0] += QLatin1Char(' ') + officer;
                } else if (role.type == 30008) {
                    if (listed)
                        lines << QStringLiteral("Секретарь общего собрания: ") + officer;
                    signedLines << initiator;
                    if (named) {
                        signedLines << QStringLiteral("Секретарь общего собрания | ") + officer;
                        results[1] += QLatin1Char(' ') + officer;
                    }
                } else {
                    const QString heading = QStringLiteral("Члены счётной комиссии:  | ");
                    QStringList listedMembers;
                    QStringList signingMembers;
                    if (role.secondMember)
                        listedMembers << member;
                    signingMembers = listedMembers;
                    if (listed)
                        listedMembers << officer;
                    if (named)
                        signingMembers << officer;
                    for (int i = 0; i < listedMembers.size(); ++i)
                        lines << (i == 0 ? heading : QString()) + listedMembers.at(i);
                    signedLines << initiator;
                    for (int i = 0; i < signingMembers.size(); ++i)
                        signedLines << (i == 0 ? heading : QString()) + signingMembers.at(i);
                }
                QTest::addRow("%s, %s, %s", role.name, way.name, outcome.name)
                    << role.type << role.secondMember << int(way.way) << int(outcome.outcome)
                    << (byItem ? QStringLiteral("1") : QStringLiteral("1000")) << lines
                    << signedLines << results;
            }
}

void TestOfficerElections::officers()
{
    QFETCH(int, type);
    QFETCH(bool, secondMember);
    QFETCH(int, way);
    QFETCH(int, outcome);
    QFETCH(QString, link);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, signers);
    QFETCH(QStringList, results);
    TestDb::createMain(meetingFixtureSql() + QString::fromUtf8(meetingSql));
    const QStringList agendaBefore = TestDb::rowTexts(
        "SELECT item_text || '|' || voiting_propose FROM vt_meeting_items WHERE item_key = 1");
    if (way == MeetingVoted)
        enterVotes(Outcome(outcome));

    PanelMeetingParticipants panel(nullptr, QString(), true, QString());
    QVERIFY(waitForSetUp(panel));
    panel.meetingKey = QStringLiteral("1");
    panel.operateClearing(true);
    const auto choose = [&](const QString &owner) {
        panel.cmbType->select(QString::number(type));
        QCOMPARE(panel.cmbType->currentCode(), QString::number(type));
        panel.cmbParticipant->cmbComboBox->select(owner);
        QCOMPARE(panel.cmbParticipant->cmbComboBox->currentCode(), owner);
    };
    const auto save = [&] {
        const int before = panel.cmbList->count();
        panel.operateSaving();
        QCOMPARE(panel.cmbList->count(), before + 1);
    };
    if (secondMember) {
        choose(QStringLiteral("6"));
        save();
    }
    choose(QStringLiteral("5"));
    panel.cbCurrent->setChecked(true);
    DialogWatcher boxes;
    // Unanswered, the number dialog is cancelled and a warning taken with its Ok.
    if (way != NumberCancelled && way != MeetingVoted)
        boxes.answerNextInput(QStringLiteral("1"));
    if (way != NumberCancelled && way != MeetingVoted)
        boxes.answerNext(way == NotExtended ? QDialogButtonBox::No : QDialogButtonBox::Yes);
    save();
    // The election's steps as ever: the number asked for, then whether to extend the item it
    // names; with votes recorded, only the warning.
    QStringList titles { QStringLiteral("Добавить выборы в повестку дня") };
    if (way == MeetingVoted)
        titles = QStringList { QStringLiteral("Предупреждение") };
    else if (way != NumberCancelled)
        titles << QStringLiteral("Изменение вопроса повестки дня");
    QCOMPARE(boxes.titles(), titles);
    const QString participant
        = TestDb::rowTexts("SELECT max(participant_key) FROM vt_meeting_participants").value(0);
    if (way == ItemDeleted)
        deleteFirstItem(boxes);
    if (way != MeetingVoted)
        enterVotes(Outcome(outcome));

    QCOMPARE(TestDb::rowTexts("SELECT election_in_current FROM vt_meeting_participants WHERE "
                              "participant_key = "
                              + participant),
             QStringList { link });
    // Answering "Нет" keeps the item's wording; only "Да" extends it.
    if (way != ItemDeleted)
        QCOMPARE(TestDb::rowTexts("SELECT item_text || '|' || voiting_propose FROM "
                                  "vt_meeting_items WHERE item_key = 1")
                     == agendaBefore,
                 way != Extended);
    // The tab shows the election ticked exactly while an item of the agenda carries it.
    panel.operateClearing(true);
    panel.cmbList->select(participant);
    QCOMPARE(panel.cmbList->currentCode(), participant);
    QCOMPARE(panel.cbCurrent->isChecked(), link == QLatin1String("1"));
    // His role is filled, as he is registered in it.
    const QString role = type == 30007 ? QStringLiteral("председатель")
        : type == 30008                ? QStringLiteral("секретарь")
                                       : QStringLiteral("счётная комиссия");
    QVERIFY2(!panel.lblQuorum2->text().contains(role), qPrintable(panel.lblQuorum2->text()));

    DocumentFolder folder;
    const QStringList protocol
        = ReportFile::rows(CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false),
                           QStringLiteral("Protocol"));
    QVERIFY(!protocol.isEmpty());
    QCOMPARE(protocolOfficerLines(protocol), lines);
    QCOMPARE(protocolSignatureLines(protocol), signers);
    const QStringList sheet = ReportFile::rows(CreateVotesReport(QStringLiteral("1"), firstItem()));
    QCOMPARE(rowsStarting(sheet, QStringLiteral("Председатель собрания"))
                 + rowsStarting(sheet, QStringLiteral("Секретарь собрания")),
             results);
    boxes.poll();
}

// An election added to an item fills each of its columns to the last character; one more and
// it is refused in words: neither the item nor the participant is written, nothing is cut.
void TestOfficerElections::anElectionItemKeepsWithinItsColumns_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("said");
    const QString wording = QStringLiteral("Формулировка вопроса о выборах длиннее 1000");
    const QString ballot
        = QStringLiteral("Формулировка для голосования вопроса о выборах длиннее 500");
    QTest::newRow("wording, 1000") << "item_text" << 1000 << QString();
    QTest::newRow("wording, 1001") << "item_text" << 1001 << wording;
    QTest::newRow("wording, 1011") << "item_text" << 1011 << wording;
    QTest::newRow("wording for the ballot, 500") << "voiting_propose" << 500 << QString();
    QTest::newRow("wording for the ballot, 501") << "voiting_propose" << 501 << ballot;
}

void TestOfficerElections::anElectionItemKeepsWithinItsColumns()
{
    QFETCH(QString, column);
    QFETCH(int, length);
    QFETCH(QString, said);
    TestDb::createMain(meetingFixtureSql() + QString::fromUtf8(meetingSql));
    // The item's wording, then what the election of Орлов as chairman adds to it, makes length.
    const QString added = column == QLatin1String("item_text")
        ? QStringLiteral(" Выборы председателя.")
        : QStringLiteral(" Выбрать председателем собрания О. О. Орлова.");
    const QString before
        = QStringLiteral("Д'Артаньян").repeated(length / 10 + 1).left(length - added.size());
    TestDb::exec(QStringLiteral("UPDATE vt_meeting_items SET %1 = %2 WHERE item_key = 1")
                     .arg(column, sqlQuoted(before)));
    const QString items = QStringLiteral("SELECT item_text || '|' || voiting_propose || '|' || "
                                         "propose FROM vt_meeting_items ORDER BY item_key");
    const QStringList agendaBefore = TestDb::rowTexts(items);
    const QString participants = QStringLiteral("SELECT count(*) FROM vt_meeting_participants");
    const QStringList participantsBefore = TestDb::rowTexts(participants);

    PanelMeetingParticipants panel(nullptr, QString(), true, QString());
    QVERIFY(waitForSetUp(panel));
    panel.meetingKey = QStringLiteral("1");
    panel.operateClearing(true);
    panel.cmbType->select(QStringLiteral("30007"));
    panel.cmbParticipant->cmbComboBox->select(QStringLiteral("5"));
    panel.cbCurrent->setChecked(true);
    DialogWatcher boxes;
    boxes.answerNextInput(QStringLiteral("1"));
    boxes.answerNext(QDialogButtonBox::Yes);
    panel.operateSaving();
    boxes.poll();
    const QStringList asked { "Добавить выборы в повестку дня", "Изменение вопроса повестки дня" };
    if (said.isEmpty()) {
        QCOMPARE(boxes.titles(), asked);
        const QString stored = TestDb::rowTexts(QStringLiteral("SELECT %1 FROM vt_meeting_items "
                                                               "WHERE item_key = 1")
                                                    .arg(column))
                                   .value(0);
        QCOMPARE(stored.size(), length);
        QCOMPARE(stored, before + added);
        QCOMPARE(TestDb::rowTexts(participants).value(0).toInt(),
                 participantsBefore.value(0).toInt() + 1);
        return;
    }
    QCOMPARE(boxes.titles(), asked + QStringList { "Ошибка сохранения" });
    QVERIFY2(boxes.last().text.startsWith(said), qPrintable(boxes.last().text));
    QCOMPARE(TestDb::rowTexts(items), agendaBefore);
    QCOMPARE(TestDb::rowTexts(participants), participantsBefore);
}

QTEST_MAIN(TestOfficerElections)
#include "tst_officerelections.moc"
