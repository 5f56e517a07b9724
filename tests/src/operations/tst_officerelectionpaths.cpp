#include "documentfixture.h"
#include "meetingcodes.h"
#include "panelmeetinglines.h"
#include "panelmeetingparticipants.h"
#include "panelownervoiting.h"
#include "panelvoting.h"
#include "printoutput.h"
#include "printreportfile.h"
#include "protocolreport.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qprndialog.h"
#include "qsumtablewidget.h"
#include "testsupport.h"
#include "transactions.h"
#include "votesreport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// A chairman, secretary or counting member registered on the participants tab as a user goes
// about it beyond the plain ways: two of one role, one person in two roles, the item that
// elects him moved, renumbered or edited on the agenda tab, the election unticked or the
// participant deleted after the existing item was kept as worded; the votes ticked on the voting
// tab; what the protocol and the results sheet then name.
class TestOfficerElectionPaths : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void guideOrder_data();
    void guideOrder();
    void twoOfARole_data();
    void twoOfARole();
    void rolesOfTheOneNamed_data();
    void rolesOfTheOneNamed();
    void onePersonTwoRoles_data();
    void onePersonTwoRoles();
    void initiatorAsChairman_data();
    void initiatorAsChairman();
    void electingItemMoved_data();
    void electingItemMoved();
    void electingItemEdited_data();
    void electingItemEdited();
    void electingItemsSwapped();
    void votedIndividually_data();
    void votedIndividually();
    void untickedAfterNo_data();
    void untickedAfterNo();
    void deletedAfterNo_data();
    void deletedAfterNo();
    void rewordedAfterNo_data();
    void rewordedAfterNo();
    void officersAreOwners_data();
    void officersAreOwners();
    void storedInvitedChairman();
    void withoutAQuorum();
    void linkToAnotherMeetingsNumber();
    void protocolPdf();
};

namespace {

// Meeting 1 of house 1 (documentfixture): item 1 elects the chairman and the secretary in the
// user's own words, item 2 repairs the roof, item 3 the yard. Орлов (60 votes), Павлова (40) and
// Сидоров (50) take part; Иванов called the meeting; Петров is invited.
const char *const meetingSql = R"(
INSERT INTO accounts (account_code, house_code, flat, room) VALUES (15, 1, '5', NULL),
    (16, 1, '6', NULL), (17, 1, '7', NULL);
INSERT INTO persons (person_code, person_name) VALUES (5, 'Орлов Олег Олегович'),
    (6, 'Павлова Полина Павловна'), (7, 'Сидоров Семён Семёнович');
UPDATE persons SET account_code = 10 + person_code, ownership_code = 1310;
INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, share_numerator,
    share_denominator) VALUES (5, 5, 15, 0, 60, 1, 1), (6, 6, 16, 0, 40, 1, 1),
    (7, 7, 17, 0, 50, 1, 1);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES
    (30006, 'Инициатор собрания', 3002), (30007, 'Председатель собрания', 3002),
    (30008, 'Секретарь собрания', 3002), (30010, 'Член счётной комиссии', 3002),
    (30011, 'Приглашенный', 3002), (30012, 'присутствующий', 3002),
    (30013, 'Простое большинство', 3003),
    (30014, 'Более 50% голосов всех собственников', 3003),
    (30015, 'Не менее 2/3 голосов всех собственников', 3003);
UPDATE vt_meeting_items SET item_text = 'Об избрании председателя и секретаря общего собрания',
    voiting_propose = 'Избрать председателем Орлова О. О., секретарём Павлову П. П.'
    WHERE item_key = 1;
UPDATE vt_meeting_items SET voiting_propose = 'Отремонтировать крышу' WHERE item_key = 2;
INSERT INTO vt_meeting_items (item_key, meeting_key, item_number, item_text, voiting_propose)
    VALUES (4, 1, 3, 'О благоустройстве двора', 'Благоустроить двор');
UPDATE vt_meeting_items SET decision_type = 30013, listen = ' ', decide = ' ';
INSERT INTO vt_inviteds (invited_key, invited_name, document) VALUES (1, 'Петров Пётр Петрович',
    'Паспорт');
INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, owner_key,
    election_in_current) VALUES (1, 1, 30012, 5, 0), (2, 1, 30012, 6, 0), (3, 1, 30012, 7, 0),
    (4, 1, 30006, 1, 0);
)";

const QString orlov = QStringLiteral("Орлов Олег Олегович");
const QString pavlova = QStringLiteral("Павлова Полина Павловна");
const QString sidorov = QStringLiteral("Сидоров Семён Семёнович");
const QString initiator = QStringLiteral("Инициатор  | Иванов Иван Петрович");
const QString electionWording = QStringLiteral(
    "Об избрании председателя и секретаря общего собрания|Избрать председателем Орлова О. О., "
    "секретарём Павлову П. П.");

enum Election { Unticked, Extended, Kept };
enum Outcome { Accepted, NotAccepted, NotVoted };

const QString ivanov = QStringLiteral("Иванов Иван Петрович");

const char *ownerKey(const QString &name)
{
    return name == orlov ? "5" : name == pavlova ? "6" : name == ivanov ? "1" : "7";
}

// The text and the proposal of the item first numbered 1, which elects.
QString electingWording()
{
    return TestDb::rowTexts("SELECT item_text || '|' || voiting_propose FROM vt_meeting_items "
                            "WHERE item_key = 1")
        .value(0);
}

QString itemNumbered(int number)
{
    return TestDb::rowTexts(QStringLiteral("SELECT item_key FROM vt_meeting_items WHERE "
                                           "meeting_key = 1 AND item_number = %1")
                                .arg(number))
        .value(0);
}

QString linkOf(const QString &participant)
{
    return TestDb::rowTexts(QStringLiteral("SELECT election_in_current FROM "
                                           "vt_meeting_participants WHERE participant_key = %1")
                                .arg(participant))
        .value(0);
}

// The participants tab of meeting 1.
class ParticipantsTab
{
public:
    ParticipantsTab()
        : panel(nullptr, QString(), true, QString())
    {
        QVERIFY(waitForSetUp(panel));
        panel.meetingKey = QStringLiteral("1");
        panel.operateClearing(true);
    }

    // Registers the owner in the role, the election ticked unless Unticked and put to the item
    // of that number with its wording extended or kept; the new participant's key.
    QString add(int type, const QString &name, Election election,
                const QString &number = QStringLiteral("1"))
    {
        panel.operateClearing(true);
        panel.cmbType->select(QString::number(type));
        panel.cmbParticipant->cmbComboBox->select(QLatin1String(ownerKey(name)));
        if (panel.cmbParticipant->cmbComboBox->currentCode() != QLatin1String(ownerKey(name)))
            return QString();
        panel.cbCurrent->setChecked(election != Unticked);
        DialogWatcher boxes;
        if (election != Unticked) {
            boxes.answerNextInput(number);
            boxes.answerNext(election == Kept ? QDialogButtonBox::No : QDialogButtonBox::Yes);
        }
        panel.operateSaving();
        boxes.poll();
        return TestDb::rowTexts("SELECT max(participant_key) FROM vt_meeting_participants")
            .value(0);
    }

    // Shows the stored participant as the tab does once chosen in its list.
    bool show(const QString &participant)
    {
        panel.operateClearing(true);
        panel.cmbList->select(participant);
        return panel.cmbList->currentCode() == participant;
    }

    PanelMeetingParticipants panel;
};

// Ticks the owners' votes on the voting tab for the item of that key, and saves them; each
// owner's column among the votes (0 "за", 1 "против").
void voteOnTab(const QString &itemKey, const QMap<QString, int> &votes)
{
    PanelVoting panel(nullptr, QStringLiteral("1"));
    panel.populate();
    panel.cmbItem->select(itemKey);
    QCOMPARE(panel.cmbItem->currentCode(), itemKey);
    QSumTableWidget *table = panel.sumTable;
    int ticked = 0;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *owner = table->item(row, PanelVoting::OwnerColumn);
        if (!owner || !votes.contains(owner->text()))
            continue;
        table->item(row, PanelVoting::FirstVoteColumn + votes.value(owner->text()))
            ->setCheckState(Qt::Checked);
        ++ticked;
    }
    QCOMPARE(ticked, votes.size());
    QTest::mouseClick(panel.pbOk, Qt::LeftButton);
    QCOMPARE(TestDb::rowTexts("SELECT count(*) FROM vt_votes WHERE item_key = " + itemKey),
             QStringList { QString::number(votes.size()) });
}

// Everyone for item 2, which gives the meeting its quorum; the item that elects voted for or
// against by all.
void voteMeeting(const QString &electingKey, bool accepted)
{
    const int value = accepted ? 0 : 1;
    voteOnTab(electingKey, { { orlov, value }, { pavlova, value }, { sidorov, value } });
    const QString other = TestDb::rowTexts("SELECT min(item_key) FROM vt_meeting_items WHERE "
                                           "meeting_key = 1 AND item_key <> "
                                           + electingKey)
                              .value(0);
    voteOnTab(other, { { orlov, 0 }, { pavlova, 0 }, { sidorov, 0 } });
}

// What the papers say of the officers: the protocol's officers' lines, its signature lines, the
// roles of the owners who sign for an item, and the results sheet's signature lines.
struct Papers
{
    QStringList lines;
    QStringList signers;
    QStringList ownersSigning;
    QStringList results;
    QStringList protocol;
};

Papers readPapers()
{
    Papers papers;
    DocumentFolder folder;
    papers.protocol
        = ReportFile::rows(CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false),
                           QStringLiteral("Protocol"));
    papers.lines = protocolOfficerLines(papers.protocol);
    papers.signers = protocolSignatureLines(papers.protocol);
    for (const QString &name : { orlov, pavlova, sidorov })
        papers.ownersSigning << rowsStarting(papers.protocol, name + QStringLiteral(" | "));
    const QStringList sheet
        = ReportFile::rows(CreateVotesReport(QStringLiteral("1"), itemNumbered(1)));
    papers.results = rowsStarting(sheet, QStringLiteral("Председатель собрания"))
        + rowsStarting(sheet, QStringLiteral("Секретарь собрания"));
    return papers;
}

QString dump(const Papers &papers)
{
    return QStringLiteral("officers: ") + papers.lines.join(QStringLiteral(" / "))
        + QStringLiteral("; signers: ") + papers.signers.join(QStringLiteral(" / "))
        + QStringLiteral("; owners signing: ") + papers.ownersSigning.join(QStringLiteral(" / "))
        + QStringLiteral("; results: ") + papers.results.join(QStringLiteral(" / "));
}

const QString chairmanLine = QStringLiteral("Председатель общего собрания: ");
const QString secretaryLine = QStringLiteral("Секретарь общего собрания: ");
const QString chairmanSigns = QStringLiteral("Председатель общего собрания | ");
const QString secretarySigns = QStringLiteral("Секретарь общего собрания | ");
const QString commission = QStringLiteral("Члены счётной комиссии:  | ");
const QString resultsChairman = QStringLiteral("Председатель собрания ____________________");
const QString resultsSecretary = QStringLiteral("Секретарь собрания ____________________");

} // namespace

void TestOfficerElectionPaths::init()
{
    TestDb::createMain(meetingFixtureSql() + QString::fromUtf8(meetingSql));
}

void TestOfficerElectionPaths::cleanup()
{
    deleteTopLevelWidgets();
    QCOMPARE(transactionDepth(), 0);
    TestDb::drop(QStringLiteral("VT_BASE"));
}

// The guide's order: item 1 "Об избрании председателя и секретаря общего собрания" written
// first, then the chairman, the secretary and a counting member each put to it with "Нет".
// Item 1's own proposal names the chairman and the secretary but no commission. Taken, each of
// them is a registered officer whom no untaken item elects: named among the officers and
// signing; not taken, none of them.
void TestOfficerElectionPaths::guideOrder_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("signers");

    // Those an item elected are named by its decision, not among the officers' lines.
    QTest::newRow("item 1 taken") << true << QStringList()
                                  << QStringList { chairmanSigns + orlov, secretarySigns + pavlova,
                                                   commission + sidorov };
    QTest::newRow("item 1 not taken") << false << QStringList() << QStringList { initiator };
}

void TestOfficerElectionPaths::guideOrder()
{
    QFETCH(bool, accepted);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, signers);
    {
        ParticipantsTab tab;
        QCOMPARE(linkOf(tab.add(30007, orlov, Kept)), QStringLiteral("1"));
        QCOMPARE(linkOf(tab.add(30008, pavlova, Kept)), QStringLiteral("1"));
        QCOMPARE(linkOf(tab.add(30010, sidorov, Kept)), QStringLiteral("1"));
    }
    QCOMPARE(electingWording(), electionWording);
    voteMeeting(QStringLiteral("1"), accepted);
    const Papers papers = readPapers();
    QVERIFY2(papers.signers == signers, qPrintable(dump(papers)));
    QVERIFY2(papers.lines == lines, qPrintable(dump(papers)));
}

// Two of one role: Орлов put to item 1 kept as worded ("Нет"), Сидоров registered with the box
// unticked, in either order; item 1 taken, not taken or not voted on. Where item 1 took its
// decision, Орлов is the chairman or the secretary the papers name, by item 1's decision, and
// who signs; else Сидоров, a registered officer, as a single one registered unticked is. A
// counting member elected by item 1 signs beside Сидоров, named with the heading of the
// commission wherever he stands.
void TestOfficerElectionPaths::twoOfARole_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("registeredFirst");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("signers");
    QTest::addColumn<QStringList>("results");

    const struct
    {
        const char *name;
        Outcome outcome;
    } outcomes[] = { { "item taken", Accepted },
                     { "item not taken", NotAccepted },
                     { "item not voted on", NotVoted } };
    for (const bool registeredFirst : { false, true }) {
        const char *order = registeredFirst ? "unticked first" : "kept first";
        for (const auto &outcome : outcomes) {
            const bool byItem = outcome.outcome == Accepted;
            const QString named = byItem ? orlov : sidorov;
            QTest::addRow("chairmen, %s, %s", order, outcome.name)
                << 30007 << registeredFirst << int(outcome.outcome)
                << (byItem ? QStringList() : QStringList { chairmanLine + sidorov })
                << QStringList { chairmanSigns + named, initiator }
                << QStringList { resultsChairman + ' ' + named, resultsSecretary };
            QTest::addRow("secretaries, %s, %s", order, outcome.name)
                << 30008 << registeredFirst << int(outcome.outcome)
                << (byItem ? QStringList() : QStringList { secretaryLine + sidorov })
                << QStringList { initiator, secretarySigns + named }
                << QStringList { resultsChairman, resultsSecretary + ' ' + named };
            QStringList members { sidorov };
            if (byItem) {
                if (registeredFirst)
                    members.append(orlov);
                else
                    members.prepend(orlov);
            }
            members.first().prepend(commission);
            QTest::addRow("counting members, %s, %s", order, outcome.name)
                << 30010 << registeredFirst << int(outcome.outcome)
                << QStringList { commission + sidorov } << QStringList { initiator } + members
                << QStringList { resultsChairman, resultsSecretary };
        }
    }
}

void TestOfficerElectionPaths::twoOfARole()
{
    QFETCH(int, type);
    QFETCH(bool, registeredFirst);
    QFETCH(int, outcome);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, signers);
    QFETCH(QStringList, results);
    {
        ParticipantsTab tab;
        if (registeredFirst)
            QCOMPARE(linkOf(tab.add(type, sidorov, Unticked)), QStringLiteral("0"));
        QCOMPARE(linkOf(tab.add(type, orlov, Kept)), QStringLiteral("1"));
        if (!registeredFirst)
            QCOMPARE(linkOf(tab.add(type, sidorov, Unticked)), QStringLiteral("0"));
    }
    QCOMPARE(electingWording(), electionWording);
    if (outcome == NotVoted)
        voteOnTab(itemNumbered(2), { { orlov, 0 }, { pavlova, 0 }, { sidorov, 0 } });
    else
        voteMeeting(QStringLiteral("1"), outcome == Accepted);
    const Papers papers = readPapers();
    QVERIFY2(papers.lines == lines, qPrintable(dump(papers)));
    QVERIFY2(papers.signers == signers, qPrintable(dump(papers)));
    QCOMPARE(papers.results, results);
}

// Two of one role as above, Сидоров registered first; item 2 is signed by the owners who voted
// for it, each with his roles. The role is his whom the papers name.
void TestOfficerElectionPaths::rolesOfTheOneNamed_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("role");
    for (const bool accepted : { true, false }) {
        const char *outcome = accepted ? "item taken" : "item not taken";
        QTest::addRow("chairmen, %s", outcome) << 30007 << accepted << "Председатель собрания";
        QTest::addRow("secretaries, %s", outcome) << 30008 << accepted << "Секретарь собрания";
    }
}

void TestOfficerElectionPaths::rolesOfTheOneNamed()
{
    QFETCH(int, type);
    QFETCH(bool, accepted);
    QFETCH(QString, role);
    TestDb::exec(
        QStringLiteral("UPDATE vt_meeting_items SET for_signature = 1 WHERE item_key = 2"));
    {
        ParticipantsTab tab;
        QCOMPARE(linkOf(tab.add(type, sidorov, Unticked)), QStringLiteral("0"));
        QCOMPARE(linkOf(tab.add(type, orlov, Kept)), QStringLiteral("1"));
    }
    voteMeeting(QStringLiteral("1"), accepted);
    const Papers papers = readPapers();
    const QString named = accepted ? orlov : sidorov;
    QVERIFY2(papers.ownersSigning.filter(role)
                 == QStringList { named + QStringLiteral(" | ") + role },
             qPrintable(papers.ownersSigning.join('\n')));
}

// Орлов the chairman elected by item 1 kept as worded, and the secretary registered unticked;
// item 2 is signed by the owners who voted for it, each with his roles. Whatever item 1 got, he
// is the secretary; the chairman only when item 1 took its decision.
void TestOfficerElectionPaths::onePersonTwoRoles_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("signers");
    QTest::addColumn<QString>("roles");
    QTest::addColumn<QStringList>("results");

    // With a chairman, the owners who sign for item 2 sign in the initiator's place.
    QTest::newRow("item 1 taken") << true << QStringList { secretaryLine + orlov }
                                  << QStringList { chairmanSigns + orlov, secretarySigns + orlov }
                                  << QStringLiteral("Председатель собрания, Секретарь собрания")
                                  << QStringList { resultsChairman + ' ' + orlov,
                                                   resultsSecretary + ' ' + orlov };
    QTest::newRow("item 1 not taken")
        << false << QStringList { secretaryLine + orlov }
        << QStringList { initiator, secretarySigns + orlov } << QStringLiteral("Секретарь собрания")
        << QStringList { resultsChairman, resultsSecretary + ' ' + orlov };
}

void TestOfficerElectionPaths::onePersonTwoRoles()
{
    QFETCH(bool, accepted);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, signers);
    QFETCH(QString, roles);
    QFETCH(QStringList, results);
    TestDb::exec(
        QStringLiteral("UPDATE vt_meeting_items SET for_signature = 1 WHERE item_key = 2"));
    {
        ParticipantsTab tab;
        const QString chairman = tab.add(30007, orlov, Kept);
        const QString secretary = tab.add(30008, orlov, Unticked);
        QCOMPARE(linkOf(chairman), QStringLiteral("1"));
        QCOMPARE(linkOf(secretary), QStringLiteral("0"));
        QVERIFY(tab.show(chairman));
        QVERIFY(tab.panel.cbCurrent->isChecked());
        QVERIFY(tab.show(secretary));
        QVERIFY(!tab.panel.cbCurrent->isChecked());
    }
    voteMeeting(QStringLiteral("1"), accepted);
    const Papers papers = readPapers();
    QVERIFY2(papers.lines == lines, qPrintable(dump(papers)));
    QVERIFY2(papers.signers == signers, qPrintable(dump(papers)));
    QVERIFY2(papers.ownersSigning.value(0) == orlov + QStringLiteral(" | ") + roles,
             qPrintable(papers.ownersSigning.join('\n')));
    QCOMPARE(papers.results, results);
}

// Иванов, who called the meeting, put to item 1 as its chairman kept as worded: he signs as the
// chairman when item 1 took its decision, else as the initiator; never twice.
void TestOfficerElectionPaths::initiatorAsChairman_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("signers");
    QTest::newRow("item 1 taken") << true << QStringList { chairmanSigns + ivanov };
    QTest::newRow("item 1 not taken") << false << QStringList { initiator };
}

void TestOfficerElectionPaths::initiatorAsChairman()
{
    QFETCH(bool, accepted);
    QFETCH(QStringList, signers);
    {
        ParticipantsTab tab;
        QCOMPARE(linkOf(tab.add(30007, ivanov, Kept)), QStringLiteral("1"));
    }
    voteMeeting(QStringLiteral("1"), accepted);
    const Papers papers = readPapers();
    QVERIFY2(papers.lines.isEmpty(), qPrintable(dump(papers)));
    QVERIFY2(papers.signers == signers, qPrintable(dump(papers)));
}

// The chairman put to item 1 kept as worded, alone or after Сидоров registered chairman with
// the box unticked; on the agenda tab the item is then moved down, up, or an item before or
// after it deleted. His election follows the item wherever it stands, the tab keeps it ticked,
// the voting tab lists the items as they stand, and the protocol judges him by that item's
// vote: taken, he is the chairman the papers name; else Сидоров, where registered.
void TestOfficerElectionPaths::electingItemMoved_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("twoChairmen");

    const struct
    {
        const char *name;
        QStringList steps;
        const char *number;
    } moves[] = {
        { "down", { "down" }, "2" },
        { "down, up", { "down", "up" }, "1" },
        { "down twice", { "down", "down" }, "3" },
        { "down, the earlier item deleted", { "down", "delete 1" }, "1" },
        { "a later item deleted", { "delete 2" }, "1" },
    };
    for (const auto &move : moves)
        for (const bool twoChairmen : { false, true })
            for (const bool accepted : { true, false })
                QTest::addRow("%s, %s%s", move.name, accepted ? "taken" : "not taken",
                              twoChairmen ? ", two chairmen" : "")
                    << move.steps << accepted << QString::fromLatin1(move.number) << twoChairmen;
}

void TestOfficerElectionPaths::electingItemMoved()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, accepted);
    QFETCH(QString, number);
    QFETCH(bool, twoChairmen);
    ParticipantsTab tab;
    if (twoChairmen)
        QCOMPARE(linkOf(tab.add(30007, sidorov, Unticked)), QStringLiteral("0"));
    const QString chairman = tab.add(30007, orlov, Kept);
    {
        PanelMeetingLines agenda(nullptr, QString(), false, QString());
        QVERIFY(waitForSetUp(agenda));
        agenda.meetingKey = QStringLiteral("1");
        agenda.operateClearing(true);
        DialogWatcher boxes;
        for (const QString &step : steps) {
            if (step.startsWith(QLatin1String("delete"))) {
                agenda.cmbList->select(itemNumbered(step.section(' ', 1).toInt()));
                boxes.answerNext(QDialogButtonBox::Yes);
                agenda.operateDeletion();
            } else {
                agenda.cmbList->select(QStringLiteral("1"));
                QCOMPARE(agenda.cmbList->currentCode(), QStringLiteral("1"));
                if (step == QLatin1String("down"))
                    agenda.pbSucc->click();
                else
                    agenda.pbPred->click();
            }
            agenda.operateClearing(true);
        }
        boxes.poll();
        for (const SeenDialog &seen : qAsConst(boxes.seen))
            QVERIFY2(seen.title != QStringLiteral("Ошибка перенумерации"), qPrintable(seen.text));
    }
    QCOMPARE(itemNumbered(number.toInt()), QStringLiteral("1"));
    QCOMPARE(linkOf(chairman), number);
    QCOMPARE(electingWording(), electionWording);
    QVERIFY(tab.show(chairman));
    QVERIFY(tab.panel.cbCurrent->isChecked());
    // The voting tab lists the agenda as it stands.
    {
        PanelVoting voting(nullptr, QStringLiteral("1"));
        voting.populate();
        QStringList stored = TestDb::rowTexts("SELECT item_number || '. ' || item_text FROM "
                                              "vt_meeting_items WHERE meeting_key = 1 ORDER BY "
                                              "item_number");
        QCOMPARE(comboTexts(voting.cmbItem), stored);
    }
    voteMeeting(QStringLiteral("1"), accepted);
    const Papers papers = readPapers();
    const bool registered = twoChairmen && !accepted;
    QVERIFY2(papers.lines == (registered ? QStringList { chairmanLine + sidorov } : QStringList()),
             qPrintable(dump(papers)));
    const QString named = accepted ? orlov : registered ? sidorov : QString();
    const QStringList signers = named.isEmpty() ? QStringList { initiator }
                                                : QStringList { chairmanSigns + named, initiator };
    QVERIFY2(papers.signers == signers, qPrintable(dump(papers)));
    QCOMPARE(papers.results.value(0),
             named.isEmpty() ? resultsChairman : resultsChairman + ' ' + named);
}

// The item kept as the chairman's election is made a decision of all owners' votes on the
// agenda tab, its wording edited; or was one already. The election stays with it, and he is the
// chairman only when "за" reaches the item's own rule.
void TestOfficerElectionPaths::electingItemEdited_data()
{
    QTest::addColumn<QString>("decisionType");
    QTest::addColumn<bool>("onAgendaTab");
    QTest::addColumn<QStringList>("against");
    QTest::addColumn<bool>("elected");

    // Of 150 votes: Павлова and Сидоров 90 (60%), Орлов and Павлова 100 (66.67%).
    QTest::newRow("2/3 of all, 60% for") << "30015" << true << QStringList { orlov } << false;
    QTest::newRow("2/3 of all, 66.67% for") << "30015" << true << QStringList { sidorov } << true;
    QTest::newRow("half of all, 60% for") << "30014" << true << QStringList { orlov } << true;
    QTest::newRow("2/3 of all before, 60% for")
        << "30015" << false << QStringList { orlov } << false;
    QTest::newRow("2/3 of all before, 66.67% for")
        << "30015" << false << QStringList { sidorov } << true;
}

void TestOfficerElectionPaths::electingItemEdited()
{
    QFETCH(QString, decisionType);
    QFETCH(bool, onAgendaTab);
    QFETCH(QStringList, against);
    QFETCH(bool, elected);
    if (!onAgendaTab)
        TestDb::exec("UPDATE vt_meeting_items SET decision_type = " + decisionType
                     + " WHERE item_key = 1");
    ParticipantsTab tab;
    const QString chairman = tab.add(30007, orlov, Kept);
    QString wording = electionWording;
    if (onAgendaTab) {
        PanelMeetingLines agenda(nullptr, QString(), false, QString());
        QVERIFY(waitForSetUp(agenda));
        agenda.meetingKey = QStringLiteral("1");
        agenda.operateClearing(true);
        agenda.cmbList->select(QStringLiteral("1"));
        agenda.cmbDecisionType->select(decisionType);
        QCOMPARE(agenda.cmbDecisionType->currentCode(), decisionType);
        agenda.edItemText->setPlainText(agenda.edItemText->toPlainText()
                                        + QStringLiteral(" (повторно)"));
        DialogWatcher boxes;
        agenda.operateSaving();
        boxes.poll();
        QVERIFY2(boxes.seen.isEmpty(), qPrintable(boxes.last().text));
        wording.replace(QStringLiteral("собрания|"), QStringLiteral("собрания (повторно)|"));
    }
    QCOMPARE(electingWording(), wording);
    QCOMPARE(TestDb::rowTexts("SELECT decision_type FROM vt_meeting_items WHERE item_key = 1"),
             QStringList { decisionType });
    QCOMPARE(linkOf(chairman), QStringLiteral("1"));
    QVERIFY(tab.show(chairman));
    QVERIFY(tab.panel.cbCurrent->isChecked());

    QMap<QString, int> votes { { orlov, 0 }, { pavlova, 0 }, { sidorov, 0 } };
    for (const QString &name : against)
        votes[name] = 1;
    voteOnTab(QStringLiteral("1"), votes);
    voteOnTab(QStringLiteral("2"), { { orlov, 0 }, { pavlova, 0 }, { sidorov, 0 } });
    const Papers papers = readPapers();
    const QStringList signers
        = elected ? QStringList { chairmanSigns + orlov, initiator } : QStringList { initiator };
    QVERIFY2(papers.signers == signers, qPrintable(dump(papers)));
    QCOMPARE(papers.results.value(0), elected ? resultsChairman + ' ' + orlov : resultsChairman);
}

// The chairman kept on item 1 and the secretary on item 2, the two items then swapped with
// "Вниз": each election goes with its own item, and each officer is judged by it.
void TestOfficerElectionPaths::electingItemsSwapped()
{
    ParticipantsTab tab;
    const QString chairman = tab.add(30007, orlov, Kept);
    const QString secretary = tab.add(30008, pavlova, Kept, QStringLiteral("2"));
    QCOMPARE(linkOf(secretary), QStringLiteral("2"));
    {
        PanelMeetingLines agenda(nullptr, QString(), false, QString());
        QVERIFY(waitForSetUp(agenda));
        agenda.meetingKey = QStringLiteral("1");
        agenda.operateClearing(true);
        agenda.cmbList->select(QStringLiteral("1"));
        agenda.pbSucc->click();
    }
    QCOMPARE(linkOf(chairman), QStringLiteral("2"));
    QCOMPARE(linkOf(secretary), QStringLiteral("1"));
    // The chairman's item not taken, the secretary's taken.
    voteOnTab(QStringLiteral("1"), { { orlov, 1 }, { pavlova, 1 }, { sidorov, 1 } });
    voteOnTab(QStringLiteral("2"), { { orlov, 0 }, { pavlova, 0 }, { sidorov, 0 } });
    const Papers papers = readPapers();
    QVERIFY2(papers.lines.isEmpty(), qPrintable(dump(papers)));
    QVERIFY2((papers.signers == QStringList { initiator, secretarySigns + pavlova }),
             qPrintable(dump(papers)));
    QCOMPARE(papers.results, (QStringList { resultsChairman, resultsSecretary + ' ' + pavlova }));
}

// The chairman put to item 1 kept as worded, the item then moved down to 2; each owner's ballot
// entered on the individual voting tab. The item is judged by the votes its owners gave it there.
void TestOfficerElectionPaths::votedIndividually_data()
{
    QTest::addColumn<QStringList>("against");
    QTest::addColumn<bool>("elected");

    QTest::newRow("90 of 150 for") << QStringList { orlov } << true;
    QTest::newRow("40 of 150 for") << QStringList { orlov, sidorov } << false;
}

void TestOfficerElectionPaths::votedIndividually()
{
    QFETCH(QStringList, against);
    QFETCH(bool, elected);
    ParticipantsTab tab;
    const QString chairman = tab.add(30007, orlov, Kept);
    {
        PanelMeetingLines agenda(nullptr, QString(), false, QString());
        QVERIFY(waitForSetUp(agenda));
        agenda.meetingKey = QStringLiteral("1");
        agenda.operateClearing(true);
        agenda.cmbList->select(QStringLiteral("1"));
        agenda.pbSucc->click();
    }
    QCOMPARE(linkOf(chairman), QStringLiteral("2"));
    PanelOwnerVoiting ballots(nullptr, QStringLiteral("1"), QString());
    for (const QString &name : { orlov, pavlova, sidorov }) {
        const int owner = ballots.cmbPersonCode->findText(name);
        QVERIFY2(owner >= 0, qPrintable(name));
        ballots.cmbPersonCode->setCurrentIndex(owner);
        QSumTableWidget *table = ballots.sumTable;
        QCOMPARE(table->rowCount(), 3);
        for (int row = 0; row < table->rowCount(); ++row) {
            const bool electing
                = table->item(row, PanelOwnerVoiting::ItemKeyColumn)->text() == QLatin1String("1");
            const int column = electing && against.contains(name) ? 1 : 0;
            table->item(row, PanelOwnerVoiting::FirstVoteColumn + column)
                ->setCheckState(Qt::Checked);
        }
        DialogWatcher boxes;
        QTest::mouseClick(ballots.pbOk, Qt::LeftButton);
        boxes.poll();
        QVERIFY2(boxes.seen.isEmpty(), qPrintable(boxes.last().text));
    }
    QCOMPARE(TestDb::rowTexts("SELECT count(*) FROM vt_votes"), QStringList { "9" });
    const Papers papers = readPapers();
    const QStringList signers
        = elected ? QStringList { chairmanSigns + orlov, initiator } : QStringList { initiator };
    QVERIFY2(papers.signers == signers, qPrintable(dump(papers)));
    QCOMPARE(papers.results.value(0), elected ? resultsChairman + ' ' + orlov : resultsChairman);
}

// The chairman put to item 1 kept as worded ("Нет"), then his election unticked. The item is
// the user's own: it goes or is reworded only as he answers, and the chairman is then the one
// registered, named and signing whatever item 1 got.
void TestOfficerElectionPaths::untickedAfterNo_data()
{
    QTest::addColumn<int>("removeItem");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("item kept") << int(QDialogButtonBox::No) << QStringList { "1", "2", "4" };
    QTest::newRow("item removed") << int(QDialogButtonBox::Yes) << QStringList { "2", "4" };
}

void TestOfficerElectionPaths::untickedAfterNo()
{
    QFETCH(int, removeItem);
    QFETCH(QStringList, items);
    ParticipantsTab tab;
    const QString chairman = tab.add(30007, orlov, Kept);
    QVERIFY(tab.show(chairman));
    tab.panel.cbCurrent->setChecked(false);
    DialogWatcher boxes;
    boxes.answerNext(QDialogButtonBox::StandardButton(removeItem));
    tab.panel.operateSaving();
    boxes.poll();
    QStringList titles { QStringLiteral("Изменение вопроса повестки дня") };
    // Not removed: the user is asked for the new wording; cancelled, the wording stays.
    if (removeItem == QDialogButtonBox::No)
        titles << QStringLiteral("Редактирование вопроса повестки дня");
    QCOMPARE(boxes.titles(), titles);
    QCOMPARE(TestDb::rowTexts("SELECT item_key FROM vt_meeting_items WHERE meeting_key = 1 ORDER "
                              "BY item_number"),
             items);
    if (items.contains(QStringLiteral("1")))
        QCOMPARE(electingWording(), electionWording);
    QCOMPARE(linkOf(chairman), QStringLiteral("0"));
    QVERIFY(tab.show(chairman));
    QVERIFY(!tab.panel.cbCurrent->isChecked());
    // Whatever the first item now is, the votes give it no decision.
    voteMeeting(itemNumbered(1) == QLatin1String("2") ? QStringLiteral("4") : QStringLiteral("1"),
                false);
    const Papers papers = readPapers();
    QVERIFY2(papers.lines == QStringList { chairmanLine + orlov }, qPrintable(dump(papers)));
    QVERIFY2((papers.signers == QStringList { chairmanSigns + orlov, initiator }),
             qPrintable(dump(papers)));
}

// Орлов the chairman and Павлова the secretary both put to item 1 kept as worded; then Орлов
// is deleted. Item 1 is removed only on the user's word; kept, it keeps its wording and still
// elects Павлова; removed, she is the registered secretary.
void TestOfficerElectionPaths::deletedAfterNo_data()
{
    QTest::addColumn<int>("removeItem");
    QTest::addColumn<QString>("secretaryLink");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("item kept") << int(QDialogButtonBox::No) << "1" << QStringList();
    QTest::newRow("item removed") << int(QDialogButtonBox::Yes) << "1000"
                                  << QStringList { secretaryLine + pavlova };
}

void TestOfficerElectionPaths::deletedAfterNo()
{
    QFETCH(int, removeItem);
    QFETCH(QString, secretaryLink);
    QFETCH(QStringList, lines);
    ParticipantsTab tab;
    const QString chairman = tab.add(30007, orlov, Kept);
    const QString secretary = tab.add(30008, pavlova, Kept);
    QCOMPARE(electingWording(), electionWording);
    QVERIFY(tab.show(chairman));
    DialogWatcher boxes;
    boxes.answerNext(QDialogButtonBox::StandardButton(removeItem));
    boxes.answerNext(QDialogButtonBox::Yes); // "Удалить участника собрания?"
    tab.panel.operateDeletion();
    boxes.poll();
    QVERIFY2(boxes.titles().contains(QStringLiteral("Изменение вопроса повестки дня")),
             qPrintable(boxes.titles().join(',')));
    QVERIFY(TestDb::rowTexts("SELECT participant_key FROM vt_meeting_participants WHERE "
                             "participant_key = "
                             + chairman)
                .isEmpty());
    QCOMPARE(linkOf(secretary), secretaryLink);
    if (removeItem == QDialogButtonBox::No)
        QCOMPARE(electingWording(), electionWording);
    QVERIFY(tab.show(secretary));
    QCOMPARE(tab.panel.cbCurrent->isChecked(), secretaryLink == QLatin1String("1"));
    voteMeeting(itemNumbered(1), true);
    const Papers papers = readPapers();
    QVERIFY2(papers.lines == lines, qPrintable(dump(papers)));
    QVERIFY2(papers.signers.contains(secretarySigns + pavlova), qPrintable(dump(papers)));
}

// Item 1 is the user's own: a decision of 2/3 of all owners' votes, its minutes written. The
// chairman is kept on it ("Нет"), then unticked or deleted; the user keeps the item and takes
// both texts the rewording offers as they stand, or rewords the proposal alone. Taken as they
// stand, the item is then what it was: its rule and its minutes' proposal are not the user's to
// lose by confirming its wording. Reworded, the new proposal is stored, put to the vote by a
// simple majority as every election the tab words.
void TestOfficerElectionPaths::rewordedAfterNo_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QString>("proposal");
    const QString kept = electionWording.section('|', 1, 1);
    const QString reworded = QStringLiteral("Избрать председателем Павлову П. П.");
    QTest::newRow("unticked") << false << kept;
    QTest::newRow("deleted") << true << kept;
    QTest::newRow("unticked, the proposal reworded") << false << reworded;
    QTest::newRow("deleted, the proposal reworded") << true << reworded;
}

void TestOfficerElectionPaths::rewordedAfterNo()
{
    QFETCH(bool, deleted);
    QFETCH(QString, proposal);
    TestDb::exec("UPDATE vt_meeting_items SET decision_type = 30015, listen = 'Иванова И. П.', "
                 "propose = 'Избрать председателем Орлова О. О. на три года', decide = "
                 "'Избрать' WHERE item_key = 1");
    const auto item = [] {
        return TestDb::rowTexts("SELECT decision_type || '|' || item_text || '|' || "
                                "voiting_propose || '|' || propose FROM vt_meeting_items WHERE "
                                "item_key = 1");
    };
    const QStringList before = item();
    ParticipantsTab tab;
    const QString chairman = tab.add(30007, orlov, Kept);
    QCOMPARE(item(), before);
    QVERIFY(tab.show(chairman));
    DialogWatcher boxes;
    boxes.answerNext(QDialogButtonBox::No);
    boxes.answerNextInput(electionWording.section('|', 0, 0));
    boxes.answerNextInput(proposal);
    if (deleted) {
        boxes.answerNext(QDialogButtonBox::Yes);
        tab.panel.operateDeletion();
    } else {
        tab.panel.cbCurrent->setChecked(false);
        tab.panel.operateSaving();
    }
    boxes.poll();
    QCOMPARE(boxes.titles().mid(0, 3),
             (QStringList { "Изменение вопроса повестки дня", "Редактирование вопроса повестки дня",
                            "Редактирование вопроса повестки дня" }));
    const QStringList expected = proposal == electionWording.section('|', 1, 1)
        ? before
        : QStringList { QStringLiteral("30013|%1|%2|%3%2")
                            .arg(electionWording.section('|', 0, 0), proposal, StandardPropose) };
    QVERIFY2(item() == expected,
             qPrintable(item().join(QString()) + QStringLiteral(" / expected ")
                        + expected.join(QString())));
}

// The tab offers only owners for a chairman, secretary or counting member: an invited person
// chosen first does not stay chosen when the type is changed to one of them.
void TestOfficerElectionPaths::officersAreOwners_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("chairman") << 30007;
    QTest::newRow("secretary") << 30008;
    QTest::newRow("counting member") << 30010;
}

void TestOfficerElectionPaths::officersAreOwners()
{
    QFETCH(int, type);
    ParticipantsTab tab;
    tab.panel.cmbType->select(QStringLiteral("30011"));
    tab.panel.cmbParticipant->cmbComboBox->select(QStringLiteral("1"));
    QCOMPARE(tab.panel.cmbParticipant->cmbComboBox->currentCode(), QStringLiteral("1"));
    tab.panel.cmbType->select(QString::number(type));
    QVERIFY(!comboTexts(tab.panel.cmbParticipant->cmbComboBox)
                 .contains(QStringLiteral("Петров Пётр Петрович")));
    QVERIFY(tab.panel.cmbParticipant->cmbComboBox->currentCode().isEmpty());
}

// A chairman row that names an invited person, which the tab cannot make (see above) but an
// older program or a hand may have stored: the tab's roles label counts him, while the protocol
// names only owners as officers, so it names no chairman and the initiator signs in his place.
void TestOfficerElectionPaths::storedInvitedChairman()
{
    TestDb::exec("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                 "participant_type, invited_key, election_in_current) VALUES (9, 1, 30007, 1, 0)");
    {
        ParticipantsTab tab;
        QVERIFY2(!tab.panel.lblQuorum2->text().contains(QStringLiteral("председатель")),
                 qPrintable(tab.panel.lblQuorum2->text()));
    }
    voteMeeting(QStringLiteral("1"), true);
    const Papers papers = readPapers();
    QVERIFY2(papers.lines.isEmpty(), qPrintable(dump(papers)));
    QVERIFY2(papers.signers == QStringList { initiator }, qPrintable(dump(papers)));
    QCOMPARE(papers.results, (QStringList { resultsChairman, resultsSecretary }));
}

// A chairman and a secretary registered, the meeting held by ballot and none handed in: without
// a quorum the meeting had no officers, and the results sheet's lines to sign carry no names, as
// the protocol names none.
void TestOfficerElectionPaths::withoutAQuorum()
{
    {
        ParticipantsTab tab;
        QCOMPARE(linkOf(tab.add(30007, orlov, Unticked)), QStringLiteral("0"));
        QCOMPARE(linkOf(tab.add(30008, pavlova, Unticked)), QStringLiteral("0"));
    }
    TestDb::exec("UPDATE vt_meetings SET voting_form = 30002 WHERE meeting_key = 1");
    const Papers papers = readPapers();
    QVERIFY(papers.protocol.contains(QStringLiteral("Кворум для проведения общего собрания "
                                                    "собственников помещений и принятия решений "
                                                    "по вопросам, поставленным на голосование, "
                                                    "отсутствует. Собрание не правомочно.")));
    QVERIFY2(papers.lines.isEmpty(), qPrintable(dump(papers)));
    QVERIFY2(papers.signers == QStringList { initiator }, qPrintable(dump(papers)));
    QCOMPARE(papers.results, (QStringList { resultsChairman, resultsSecretary }));
}

// Meeting 3's chairman stored with the link 2, a number its agenda of one item does not hold (as
// after another copy deleted the item), though meeting 1 has an item 2: no item elects him, and
// the tab shows the election unticked.
void TestOfficerElectionPaths::linkToAnotherMeetingsNumber()
{
    TestDb::exec("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                 "participant_type, owner_key, election_in_current) VALUES (9, 3, 30007, 5, 2)");
    QVERIFY(!itemNumbered(2).isEmpty());
    PanelMeetingParticipants panel(nullptr, QString(), true, QString());
    QVERIFY(waitForSetUp(panel));
    panel.meetingKey = QStringLiteral("3");
    panel.operateClearing(true);
    panel.cmbList->select(QStringLiteral("9"));
    QCOMPARE(panel.cmbList->currentCode(), QStringLiteral("9"));
    QCOMPARE(panel.cmbType->currentCode(), QStringLiteral("30007"));
    QVERIFY(!panel.cbCurrent->isChecked());
}

// One person in two roles, printed through the program's PDF route and read back.
void TestOfficerElectionPaths::protocolPdf()
{
    TestDb::exec(
        QStringLiteral("UPDATE vt_meeting_items SET for_signature = 1 WHERE item_key = 2"));
    {
        ParticipantsTab tab;
        tab.add(30007, orlov, Kept);
        tab.add(30008, orlov, Unticked);
        tab.add(30010, sidorov, Unticked);
    }
    voteMeeting(QStringLiteral("1"), false);
    usePageSize();
    DocumentFolder folder;
    const QString path = CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false);
    PrnSettings settings;
    settings.action = PrnPrint;
    settings.options = PrnSavePdf | 32; // no viewer
    printReportFile(path, &settings);
    const QStringList pdfs
        = QDir(folder.filePath(QStringLiteral("Reports"))).entryList({ QStringLiteral("*.pdf") });
    QCOMPARE(pdfs.size(), 1);
    const QString pdf = folder.filePath(QStringLiteral("Reports/") + pdfs.first());
    const QString keep = qEnvironmentVariable("VT_PROBE_PDF");
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(pdf, keep);
    }
    const QString text = pdfText(pdf).simplified();
    QVERIFY2(text.contains(QStringLiteral("Секретарь общего собрания: ") + orlov),
             qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Председатель общего собрания: ")), qPrintable(text));
}

QTEST_MAIN(TestOfficerElectionPaths)
#include "tst_officerelectionpaths.moc"
