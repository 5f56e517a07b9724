/*
 * Drives one PanelMeetingParticipants widget through meeting 9 and checks what it writes, shows
 * and refuses. QtTest calls init() and cleanup() around each data row, so a test starts with the
 * houseNine rows and a panel of its own. Tests insert rows by SQL, call refresh() so that the
 * panel reads them, fill the form with choose() or load(), then run a save or a deletion. Answers
 * to modal dialogs are queued in a DialogWatcher before the action, because those dialogs run
 * inside the call. Results are read back as text rows from the database and from the panel's
 * labels and lists, and cleanup() checks that no transaction stayed open.
 */
#include "QGUIExtender.h"
#include "dlginviteds.h"
#include "dlgownervoiting.h"
#include "dlgtenants.h"
#include "frmsumowners.h"
#include "meetingcodes.h"
#include "othercopy.h"
#include "panelmeetingparticipants.h"
#include "panelsumowners.h"
#include "protocolreadiness.h"
#include "qerrdialog.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "testsupport.h"
#include "transactions.h"
#include "voteentry.h"
#include "writtenprotocol.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

// Meeting 9 of house 9 (added to the demo database): flat 2 of Петров (40 m²), flat 10 of
// Сидоров (60 m², and an archived ownership of it), the house's areas for January 2124 and,
// different, for May 2124; the meeting is held in April 2124.
const char *const houseNine = R"(
INSERT INTO houses (house_code, house_name, house, building, structure) VALUES
    (9, 'г. Энск, ул. Новая, д. 1', '1', NULL, NULL);
INSERT INTO accounts (account_code, house_code, building, flat, room, flat_code, room_code) VALUES
    (901, 9, NULL, '2', NULL, 9002, NULL),
    (902, 9, NULL, '10', NULL, 9010, NULL);
INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, is_nonresidential, Current_Year, Current_Month) VALUES
    (9002, 9002, 40, 0, 2124, 1), (9010, 9010, 60, 0, 2124, 1),
    (9002, 9002, 45, 0, 2124, 5), (9010, 9010, 65, 0, 2124, 5);
INSERT INTO persons (person_code, person_name, account_code, ownership_code) VALUES
    (9001, 'Петров Иван Сергеевич', 901, 1310),
    (9002, 'Сидоров Пётр Петрович', 902, 1310);
INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, share_numerator, share_denominator) VALUES
    (901, 9001, 901, 0, 40, 1, 1),
    (902, 9002, 902, 0, 60, 1, 1),
    (903, 9002, 902, 1, 60, 1, 1);
INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, meeting_date, voting_form) VALUES
    (9, 9, 1, '2124-04-15', 30000);
INSERT INTO vt_inviteds (invited_key, invited_name, owner_key) VALUES
    (91, 'Орлова Анна Павловна', NULL),
    (92, 'Белов Олег Ильич', 901);
INSERT INTO Firms (Firm_Code, Firm_Name, Archive) VALUES
    (9, 'УК «Новая»', 0), (10, 'ЖСК «Старый»', 0), (11, 'УК «Закрытая»', 1);
INSERT INTO Firm_Types (Firm_Code, Firm_Type) VALUES (9, 721), (10, 723), (11, 722);
INSERT INTO house_firms (house_code, firm_code) VALUES (9, 9), (9, 10), (9, 11);
)";

// QtTest runs the private slots as tests, taking each name ending in _data as the row source of
// the slot named without that ending. The helpers stand in the plain private section so that they
// are not run as tests themselves.
class TestMeetingParticipants : public QObject
{
    Q_OBJECT

private:
    // Created without a parent, so the test owns it and cleanup() deletes it. Two tests that move
    // to a database file delete it and build another, and cleanup() then deletes that second one.
    PanelMeetingParticipants *panel = nullptr;

    // Gives the stored row as one text with its columns joined by '|', such as
    // "30006|901|NULL|NULL|NULL|1|0". The column order is a contract: link() and several tests cut
    // fields out by position. A key that has no row gives an empty text, which the deletion tests
    // use as the sign that the row is gone.
    static QString participantRow(const QString &key)
    {
        return TestDb::rowTexts(QStringLiteral("SELECT participant_type, owner_key, invited_key, "
                                               "firm_key, reason, self, election_in_current FROM "
                                               "vt_meeting_participants WHERE participant_key = ")
                                + key)
            .value(0);
    }
    static QString link(const QString &key)
    {
        // Takes everything from the seventh field on, which is election_in_current:
        // "30007|901|NULL|NULL|NULL|1|2" gives "2". A '|' inside the reason would shift the
        // fields, so test reasons must not contain one.
        return participantRow(key).section(QLatin1Char('|'), 6);
    }
    // The agenda of meeting 9: number, decision type, text, wording, in number order.
    static QStringList agenda()
    {
        // The order by number lets tests address an item by position: agenda().at(1) is item 2 as
        // long as the numbers run from 1 without a gap.
        return TestDb::rowTexts("SELECT item_number, decision_type, item_text, voiting_propose "
                                "FROM vt_meeting_items WHERE meeting_key = 9 ORDER BY "
                                "item_number");
    }

    // Participant 900 + key.
    void addParticipant(int key, int type, const QString &owner, const QString &linkValue = "0")
    {
        // Participant keys and owner keys overlap: key 1 makes participant 901, who may stand for
        // owner 902. load() takes the participant key, while choose() takes the key of an owner,
        // an invited person or a firm. The owner goes into the SQL as it stands, and the link
        // defaults to 0, meaning no election.
        TestDb::exec(
            QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                           "participant_type, owner_key, election_in_current) VALUES (%1, 9, "
                           "%2, %3, %4)")
                .arg(900 + key)
                .arg(type)
                .arg(owner, linkValue));
    }
    // Item n gets item_key 90 + n, so item 1 is 91 and item 3 is 93; tests that write votes or
    // minutes by SQL rely on this. The texts go between single quotes and so must contain none.
    // The type 30014 lets a test see when the panel turns an item into an election item, which it
    // stores as 30013.
    void addItem(int number, const QString &text, const QString &wording)
    {
        TestDb::exec(
            QStringLiteral("INSERT INTO vt_meeting_items (item_key, meeting_key, decision_type, "
                           "item_number, item_text, voiting_propose) VALUES (%1, 9, 30014, %2, "
                           "'%3', '%4')")
                .arg(90 + number)
                .arg(number)
                .arg(text, wording));
    }
    // Needs an item of meeting 9 to exist, since the vote goes to the one with the smallest key.
    // Some tests call it without a participant 901; there the vote serves only to make the meeting
    // one that has votes.
    static void addVote()
    {
        TestDb::exec(
            "INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) VALUES "
            "(9001, (SELECT min(item_key) FROM vt_meeting_items WHERE meeting_key = 9), 901, "
            "30016)");
    }

    // Has to be called again after rows are written by SQL and before load() looks for them in the
    // list. It resets the form but not the list filter, as listFilterOrderAndLoading() checks.
    void refresh()
    {
        panel->meetingKey = QStringLiteral("9");
        panel->operateClearing(true);
    }

    // The type is chosen before the participant because it decides what the participant combo
    // offers. A QCOMPARE that fails here returns from this helper only: the failure is recorded,
    // but the calling test runs on.
    void choose(int type, const QString &participant)
    {
        panel->cmbType->select(QString::number(type));
        QCOMPARE(panel->cmbType->currentCode(), QString::number(type));
        panel->cmbParticipant->cmbComboBox->select(participant);
        QCOMPARE(panel->cmbParticipant->cmbComboBox->currentCode(), participant);
    }

    // Saves the form; true when the list then holds one more row.
    bool saveNew()
    {
        // Success is judged by the list and not by a return value. A refused save gives false, and
        // so does saving a loaded participant, because no row is added; tests that edit call
        // operateSaving() directly.
        const int before = panel->cmbList->count();
        panel->operateSaving();
        return panel->cmbList->count() == before + 1;
    }

    // Choosing a row in the list is what fills the form with the stored participant. The
    // comparison fails if the key is not in the list, for example when refresh() was not called
    // after the insert.
    void load(const QString &key)
    {
        panel->cmbList->select(key);
        QCOMPARE(panel->cmbList->currentCode(), key);
    }

private slots:
    // Runs before each data row too, so rows of one test cannot influence one another.
    void init()
    {
        TestDb::createMain(QString::fromUtf8(houseNine), true);
        panel = new PanelMeetingParticipants(nullptr, QString(), true, QString());
        // The panel is given its meeting only once its set-up has ended; refresh() before that
        // would work on a panel not yet ready.
        QVERIFY(waitForSetUp(*panel));
        refresh();
    }

    // The panel and the windows it opened go before the database is dropped, so that no widget is
    // left using the connection. The depth check pins an unfinished transaction on the test that
    // left it open instead of on the next one.
    void cleanup()
    {
        delete panel;
        deleteTopLevelWidgets();
        QCOMPARE(transactionDepth(), 0);
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    // The chosen type decides the combo's source and the one key column written.
    void sourceDecidesTheKeyColumn_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("firm");
        QTest::addColumn<QString>("participant");
        // The number the panel must report for where its combo is filled from: 2 goes with owners,
        // 1 with firms and 0 with invited persons. In the expected row just one of the three key
        // columns is set, so source 1 gives "30006|NULL|NULL|9|NULL|1|0", with the key in the
        // fourth field.
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("row");
        QTest::newRow("initiator owner")
            << 30006 << false << "901" << 2 << "30006|901|NULL|NULL|NULL|1|0";
        QTest::newRow("initiator firm")
            << 30006 << true << "9" << 1 << "30006|NULL|NULL|9|NULL|1|0";
        QTest::newRow("management company")
            << 30009 << false << "91" << 0 << "30009|NULL|91|NULL|NULL|1|0";
        // Invited person 92 is tied to owner 901, so the panel composes the reason from that
        // owner's name and address and stores self as 0. Person 91, used for the management
        // company, has no owner and is stored with self 1 and no reason.
        QTest::newRow("representative of an owner")
            << 30011 << false << "92" << 0
            << "30011|NULL|92|NULL|Представитель собственника Петров Иван Сергеевич (г. Энск, "
               "ул. Новая, д. 1, кв. 2)|0|0";
        QTest::newRow("chairman") << 30007 << false << "902" << 2 << "30007|902|NULL|NULL|NULL|1|0";
        QTest::newRow("secretary")
            << 30008 << false << "902" << 2 << "30008|902|NULL|NULL|NULL|1|0";
        QTest::newRow("counting member")
            << 30010 << false << "901" << 2 << "30010|901|NULL|NULL|NULL|1|0";
        // Owner key 903 is the archived ownership of flat 10: it can still be registered as
        // present.
        QTest::newRow("present") << 30012 << false << "903" << 2 << "30012|903|NULL|NULL|NULL|1|0";
        QTest::newRow("absent") << 30020 << false << "902" << 2 << "30020|902|NULL|NULL|NULL|1|0";
    }
    // Starts from a form without a type, where the source is -1 and the combo is empty, then sets
    // the type, the firm check and the participant in that order, as each step decides what the
    // next one offers.
    void sourceDecidesTheKeyColumn()
    {
        QFETCH(int, type);
        QFETCH(bool, firm);
        QFETCH(QString, participant);
        QFETCH(int, source);
        QFETCH(QString, row);
        // The contract starts on 2124-02-01, before the meeting of 2124-04-15, and has no end.
        // Without it the "initiator firm" row would meet an empty combo and an error box instead
        // of firm 9.
        TestDb::exec("INSERT INTO House_Management_Contracts (Contract_Code, House_Code, "
                     "Contract_Start_Date) VALUES (9, 9, '2124-02-01')");
        DialogWatcher boxes;
        QCOMPARE(panel->cmbParticipantType(), -1);
        QCOMPARE(panel->cmbParticipant->cmbComboBox->count(), 0);
        panel->cmbType->select(QString::number(type));
        // isHidden() is asked rather than isVisible(): the panel itself is never shown here, so
        // isVisible() would be false for its children whatever the type.
        QCOMPARE(panel->cbFirm->isHidden(), type != 30006);
        panel->cbFirm->setChecked(firm);
        QCOMPARE(panel->lblParticipant->text(),
                 firm ? QStringLiteral("УО") : QStringLiteral("ФИО"));
        QCOMPARE(panel->cmbParticipantType(), source);
        QCOMPARE(panel->currentSource, source);
        panel->cmbParticipant->cmbComboBox->select(participant);
        QVERIFY(saveNew());
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList());
        // The row just saved is found as the one with the largest key, because the panel gives out
        // the key itself.
        QCOMPARE(participantRow(TestDb::rowTexts("SELECT max(participant_key) FROM "
                                                 "vt_meeting_participants")
                                    .value(0)),
                 row);
    }

    // An owner is registered once, present or absent; his roles are rows of their own.
    void ownerRegisteredOnce_data()
    {
        // A save is refused when both types belong to the pair 30012 and 30020, in either order or
        // twice the same. A role such as 30007 does not count as a registration, so it may come
        // before or after one.
        QTest::addColumn<int>("registeredAs");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("refused");
        QTest::newRow("present again") << 30012 << 30012 << true;
        QTest::newRow("absent, then present") << 30020 << 30012 << true;
        QTest::newRow("present, then absent") << 30012 << 30020 << true;
        QTest::newRow("present and chairman") << 30012 << 30007 << false;
        QTest::newRow("chairman and present") << 30007 << 30012 << false;
    }
    // Makes three attempts on the same data: a new row for owner 902, a change of another owner's
    // row into one of owner 902, and a change of a row that keeps its own owner. The first depends
    // on the data row, the second must fail and the third must pass.
    void ownerRegisteredOnce()
    {
        QFETCH(int, registeredAs);
        QFETCH(int, type);
        QFETCH(bool, refused);
        // The keys cross on purpose: participant 901 stands for owner 902, and participant 902 for
        // owner 901. Below, load("902") therefore opens the row of owner 901.
        addParticipant(1, registeredAs, "902");
        addParticipant(2, 30012, "901");
        refresh();
        DialogWatcher boxes;
        choose(type, "902");
        QCOMPARE(saveNew(), !refused);
        boxes.poll();
        if (refused) {
            QCOMPARE(boxes.titles(), QStringList { "Ошибка сохранения" });
            QCOMPARE(boxes.last().text,
                     QStringLiteral("Собственник Сидоров Пётр Петрович уже зарегистрирован на "
                                    "собрании"));
        }
        // Nor may a saved owner row be turned into a second row of another owner.
        load("902");
        // The watcher keeps what it has seen, so it is emptied before each attempt; otherwise the
        // title list would still hold the refusal of the step before.
        boxes.clear();
        choose(30012, "902");
        panel->operateSaving();
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList { "Ошибка сохранения" });
        // Fields 0 and 1 are the type and the owner: "30012|901" shows that the refused change
        // touched neither.
        QCOMPARE(participantRow("902").section(QLatin1Char('|'), 0, 1),
                 QStringLiteral("30012|901"));
        // His own row saved again is no second registration.
        load("902");
        // Owner 901 goes from present to absent in his own row. The search for an earlier
        // registration has to leave out the row being saved, or no registered owner could ever be
        // changed.
        boxes.clear();
        choose(30020, "901");
        panel->operateSaving();
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList());
        QCOMPARE(participantRow("902").section(QLatin1Char('|'), 0, 1),
                 QStringLiteral("30020|901"));
    }

    // The contract belongs to the house and is valid strictly around the meeting's date.
    void firmsByTheHouseContract_data()
    {
        // With the meeting on 2124-04-15, an end on 2124-04-16 still covers it while a start or an
        // end on the 15th does not. Of the three firms tied to house 9 only firm 9 is expected:
        // firm 10, of type 723, and the archived firm 11 stay out even under a valid contract.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("firms");
        QTest::newRow("open end") << "2124-02-01" << QString() << QStringList { "УК «Новая»" };
        QTest::newRow("ends later") << "2124-02-01"
                                    << "2124-04-16" << QStringList { "УК «Новая»" };
        QTest::newRow("starts on the day") << "2124-04-15" << QString() << QStringList();
        QTest::newRow("ends on the day") << "2023-01-01"
                                         << "2124-04-15" << QStringList();
        QTest::newRow("starts later") << "2124-05-01" << QString() << QStringList();
    }
    void firmsByTheHouseContract()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, firms);
        // The end date stands without quotes in the statement so that the same text can take
        // either NULL for an open end or a date that brings its own quotes.
        TestDb::exec(
            QStringLiteral("INSERT INTO House_Management_Contracts (Contract_Code, House_Code, "
                           "Contract_Start_Date, Contract_End_Date) VALUES (9, 9, '%1', %2)")
                .arg(start, end.isEmpty() ? QStringLiteral("NULL") : "'" + end + "'"));
        // A contract of another house does not count.
        TestDb::exec("INSERT INTO House_Management_Contracts (Contract_Code, House_Code, "
                     "Contract_Start_Date) VALUES (10, 1, '2000-01-01')");
        DialogWatcher boxes;
        // The type comes first because the firm check is offered for 30006 only; ticking it is
        // what fills the combo with firms.
        panel->cmbType->select(QStringLiteral("30006"));
        panel->cbFirm->setChecked(true);
        boxes.poll();
        QPopComboBox *combo = panel->cmbParticipant->cmbComboBox;
        QCOMPARE(comboTexts(combo), firms);
        // An empty firm list must be explained by one box that names the directory to fill in, and
        // not just leave an empty combo.
        if (firms.isEmpty()) {
            QCOMPARE(boxes.titles(), QStringList { "Ошибка" });
            QCOMPARE(boxes.last().text,
                     QStringLiteral("Нет управляющих организаций для выбранного дома. Введите "
                                    "данные в справочник <<Управляющая органиация>>."));
        } else {
            // A single firm is chosen by the panel itself: the test selects nothing, and the
            // current code is already 9.
            QCOMPARE(boxes.count(), 0);
            QCOMPARE(combo->currentCode(), QStringLiteral("9"));
        }
    }

    // Follows the checks in the order the save makes them: type, then participant, then reason.
    // After that it looks at who has to give a reason: an invited person without an owner types
    // one, a representative gets one composed, and an owner has none.
    void reasonRules()
    {
        // Only shown fields are checked as required.
        panel->show();
        DialogWatcher boxes;
        // Neither a type nor a participant is set, yet just one box comes up, the one about the
        // type: the save stops at the first empty field.
        QVERIFY(!saveNew());
        panel->cmbType->select(QStringLiteral("30011"));
        QVERIFY(!saveNew());
        boxes.poll();
        QCOMPARE(boxes.titles(),
                 (QStringList { "Не введено обязательное поле", "Не введено обязательное поле" }));
        QCOMPARE(boxes.seen.at(0).text, QStringLiteral("Выберите тип участника собрания"));
        QCOMPARE(boxes.seen.at(1).text, QStringLiteral("Выберите участника собрания"));
        boxes.clear();
        // Person 91 has no owner, so nothing can be composed for him: the reason field opens for
        // typing, and its bold label marks it as required.
        choose(30011, "91");
        QVERIFY(panel->edReason->isEnabled());
        QCOMPARE(panel->lblReason->font().weight(), int(QFont::Bold));
        QVERIFY(!saveNew());
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList { "Не введено обязательное поле" });
        QCOMPARE(boxes.last().text, QStringLiteral("Введите цель присутствия на собрании"));

        // The reason takes no more than its column holds, a quote counting once.
        panel->edReason->setPlainText(QString(498, QLatin1Char('a')) + "'bc");
        // 498 letters, a quote, "b" and "c" make 501 characters and the last one is cut, leaving
        // 500. Were the quote counted as the two characters it takes inside an SQL text, the "b"
        // would be lost as well.
        QCOMPARE(panel->edReason->toPlainText(), QString(498, QLatin1Char('a')) + "'b");
        panel->edComment->setPlainText(QStringLiteral("O'Neil"));
        QVERIFY(saveNew());
        // The quotes in the reason and in the comment come back from the database single, so both
        // were escaped once on the way in. Person 91 stands for himself, hence self 1.
        QCOMPARE(TestDb::rowTexts("SELECT reason, comment, self FROM vt_meeting_participants "
                                  "WHERE invited_key = 91"),
                 QStringList { QString(498, QLatin1Char('a')) + "'b|O'Neil|1" });

        // A representative's reason is given; an owner has none.
        choose(30011, "92");
        // The reason of person 92 is derived from owner 901, so it is shown but closed to typing,
        // and its label loses the bold weight.
        QVERIFY(!panel->edReason->isEnabled());
        QCOMPARE(panel->lblReason->font().weight(), 35);
        QVERIFY(panel->edReason->toPlainText().startsWith("Представитель собственника Петров"));
        // Going from a representative to a present owner must clear the composed reason; left in
        // the closed field, it would be saved with the owner and the user could not remove it.
        panel->cmbType->select(QStringLiteral("30012"));
        QVERIFY(panel->edReason->toPlainText().isEmpty());
        QVERIFY(!panel->edReason->isEnabled());
    }

    // The three officer types draw on the same list of owners, so going from one to another keeps
    // the person. The tick for the election belongs to one office and is dropped, while its
    // caption follows the type.
    void typeChangesKeepTheChosenOwner()
    {
        choose(30007, "902");
        QVERIFY(!panel->cbCurrent->isHidden());
        QCOMPARE(panel->cbCurrent->text(),
                 QStringLiteral("Выборы председателя включены в повестку дня"));
        // Ticked only so that the change of type below has something to clear.
        panel->cbCurrent->setChecked(true);
        panel->cmbType->select(QStringLiteral("30008"));
        QCOMPARE(panel->cmbParticipant->cmbComboBox->currentCode(), QStringLiteral("902"));
        QVERIFY(!panel->cbCurrent->isChecked());
        QCOMPARE(panel->cbCurrent->text(),
                 QStringLiteral("Выборы секретаря включены в повестку дня"));
        panel->cmbType->select(QStringLiteral("30010"));
        QCOMPARE(panel->cbCurrent->text(),
                 QStringLiteral("Выборы члена счётной комиссии включены в повестку дня"));
        QCOMPARE(panel->cmbParticipant->cmbComboBox->currentCode(), QStringLiteral("902"));
        // A present owner is not elected to anything, so the check goes away altogether.
        panel->cmbType->select(QStringLiteral("30012"));
        QVERIFY(panel->cbCurrent->isHidden());

        // Person 91 comes from the list of invited persons. On the change to chairman the combo is
        // filled with owners, where his key means nothing, so no one may remain chosen.
        choose(30011, "91");
        panel->cmbType->select(QStringLiteral("30007"));
        QCOMPARE(panel->cmbParticipant->cmbComboBox->currentIndex(), -1);
        // Owners of the house, archived ownerships included, by name.
        QCOMPARE(panel->cmbParticipant->cmbComboBox->count(), 3);
    }

    // Five participants of four types are enough to check the order of the list, the sorting by
    // flat, the filter and the filling of the form in one pass. The row numbers used below follow
    // from the expected list: 0 chairman, 1 invited, 2 and 3 present, 4 absent.
    void listFilterOrderAndLoading()
    {
        addParticipant(1, 30012, "902");
        addParticipant(2, 30012, "901");
        addParticipant(3, 30020, "903");
        addParticipant(4, 30007, "901", "1000");
        TestDb::exec(
            "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
            "participant_type, invited_key, reason, self, comment) VALUES (905, 9, 30011, 91, "
            "'Гость', 1, 'Прим.')");
        refresh();
        QCOMPARE(comboTexts(panel->cmbList),
                 (QStringList { "председатель собрания: Петров Иван Сергеевич",
                                "приглашённый: Орлова Анна Павловна",
                                "присутствующий: Петров Иван Сергеевич",
                                "присутствующий: Сидоров Пётр Петрович",
                                "отсутствующий: Сидоров Пётр Петрович" }));
        QPopStandardItemModel *model = panel->tblReference->model;
        // Within a type the premises follow their numbers, 2 before 10.
        QCOMPARE(model->index(2, 4).data().toString(), QStringLiteral("2"));
        QCOMPARE(model->index(3, 4).data().toString(), QStringLiteral("10"));
        // Column 4 holds the flat number. An invited person has no flat, so his cell is empty.
        QCOMPARE(model->index(1, 4).data().toString(), QString());
        // The archived ownership still shows its votes.
        QCOMPARE(variantText(model->index(4, 5).data()), QStringLiteral("60"));
        // Kept for comparison after the list is filtered: the quorum must be worked out from the
        // participants and not from the rows shown.
        const QString quorum = panel->lblQuorum1->text();

        // ChangeOrder() is called directly in place of a click on the header, so the sort
        // indicator is set first by hand.
        panel->tblReference->horizontalHeader()->setSortIndicator(4, Qt::AscendingOrder);
        panel->ChangeOrder(4);
        // The flats are 2, none, 2, 10 and 10. Sorted as numbers they end in 2, 10, 10, while
        // sorted as text "10" would come before "2" and the last row would be a 2. Reading from
        // the end avoids depending on where the row without a flat goes.
        QCOMPARE(model->index(model->rowCount() - 1, 4).data().toString(), QStringLiteral("10"));
        QCOMPARE(model->index(model->rowCount() - 2, 4).data().toString(), QStringLiteral("10"));
        QCOMPARE(model->index(model->rowCount() - 3, 4).data().toString(), QStringLiteral("2"));

        // The filter leaves three of the five rows, participants 904 and 905 among them: both are
        // loaded from the filtered list further down.
        panel->cbAll->setChecked(false);
        QCOMPARE(panel->cmbList->count(), 3);
        QCOMPARE(panel->lblQuorum1->text(), quorum);
        panel->operateClearing(true);
        // operateClearing() empties the form, but the filter is the user's choice about the list
        // and has to survive it.
        QVERIFY(!panel->cbAll->isChecked());
        QCOMPARE(panel->cmbList->count(), 3);

        load("905");
        QCOMPARE(panel->cmbType->currentCode(), QStringLiteral("30011"));
        QCOMPARE(panel->cmbParticipant->cmbComboBox->currentCode(), QStringLiteral("91"));
        QCOMPARE(panel->edReason->toPlainText(), QStringLiteral("Гость"));
        QCOMPARE(panel->edComment->toPlainText(), QStringLiteral("Прим."));
        QVERIFY(panel->edReason->isEnabled());
        // His election stands on no item of the agenda: the check says so.
        load("904");
        QCOMPARE(panel->cmbParticipant->cmbComboBox->currentCode(), QStringLiteral("901"));
        QVERIFY(!panel->cbCurrent->isChecked());
        // The reason "Гость" of participant 905, loaded just before, must not linger in the form
        // of the chairman.
        QVERIFY(panel->edReason->toPlainText().isEmpty());
    }

    // The first column picks the action this copy takes, the second is the text it must be refused
    // with. A deletion is stopped for the voter's sake, an election because it would add an item
    // to an agenda already voted on.
    void aWriteDuringAVoteSaveIsRefused_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("text");
        QTest::newRow("the voter deleted")
            << "delete"
            << "Имеются результаты голосования. Участника собрания удалить нельзя!";
        QTest::newRow("an election added to the agenda")
            << "elect"
            << "Имеются результаты голосования, изменить повестку дня нельзя!";
    }

    // Another copy saves the vote of 901 and keeps its transaction open a while; this copy's
    // write that needs a meeting without votes waits for it and refuses in words.
    void aWriteDuringAVoteSaveIsRefused()
    {
        QFETCH(QString, write);
        QFETCH(QString, text);
        // Both copies open one database: on SQLite a file.
        QTemporaryDir dir;
        // Replaces the database that init() made with one in a file, holding the same rows, so
        // that a second connection can open it.
        QVERIFY(TestDb::createMainFile(dir.filePath(QStringLiteral("main.sqlite")),
                                       QString::fromUtf8(houseNine), true)
                    .isOpen());
        // The panel from init() was set up on the database just replaced, so a new one is built
        // and waited for in the same way as there.
        delete panel;
        panel = new PanelMeetingParticipants(nullptr, QString(), true, QString());
        QVERIFY(waitForSetUp(*panel));
        addItem(1, "Вопрос", "Решение");
        addParticipant(1, 30012, "901");
        refresh();
        // One query over participants and items shows a change in either table, including an added
        // or removed row. It can sort by key since the keys used here, 901 and 91, do not meet.
        const QString state = QStringLiteral(
            "SELECT participant_key, election_in_current FROM vt_meeting_participants UNION ALL "
            "SELECT item_key, item_text FROM vt_meeting_items ORDER BY 1");
        const QStringList before = TestDb::rowTexts(state);
        DialogWatcher boxes;
        // The form is filled and the answers are queued before the other copy starts. Once its
        // transaction is open, this copy should have nothing left to do but the write under test.
        if (write == QLatin1String("delete")) {
            load("901");
            boxes.answerNext(QDialogButtonBox::Yes);
        } else {
            choose(30007, "902");
            panel->cbCurrent->setChecked(true);
            boxes.answerNextInput(QStringLiteral("2"));
        }
        // Starts as a failure, so that a vote the other copy never stored cannot pass the
        // comparison below.
        VoteEntry::StoreResult theirs = VoteEntry::StoreFailed;
        OtherCopy::aMomentLater(
            [&](QSqlDatabase db) {
                // Runs on the other copy's own connection and records the vote of participant 901
                // on item 91. Once it is committed, the write of this copy has lost its ground.
                theirs = OtherCopy::votesStoredAtLength(db, { { { "91", "901" }, 0, 30016 } });
            },
            [&] {
                if (write == QLatin1String("delete"))
                    panel->operateDeletion();
                else
                    panel->operateSaving();
            });
        boxes.poll();
        QCOMPARE(theirs, VoteEntry::Stored);
        // Only the last box is compared: the question about the deletion or the number of the
        // election may have come before it.
        QCOMPARE(boxes.last().text, text);
        // Waiting for the other copy and then being refused is an expected course, so it must end
        // in a plain message and not in the window for database errors.
        QVERIFY(topLevelWindows<QErrDialog>().isEmpty());
        QCOMPARE(TestDb::rowTexts(state), before);
    }

    // Goes through three cases with one panel: votes exist, the user says no, the user says yes.
    // ItemAdded is counted along the way because it tells others that the participants may have
    // changed.
    void deletion()
    {
        addItem(1, "Вопрос", "Решение");
        addParticipant(1, 30012, "901");
        addParticipant(2, 30012, "902");
        addVote();
        refresh();
        QSignalSpy added(panel, &PanelMeetingParticipants::ItemAdded);
        DialogWatcher boxes;
        load("901");
        panel->operateDeletion();
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList { "Ошибка удаления" });
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Имеются результаты голосования. Участника собрания удалить "
                                "нельзя!"));
        // With votes the deletion stops before the question is asked, and no signal is sent.
        QCOMPARE(added.count(), 0);
        QVERIFY(!participantRow("901").isEmpty());

        // Without the vote the meeting is still being prepared.
        TestDb::exec("DELETE FROM vt_votes");
        boxes.clear();
        load("902");
        boxes.answerNext(QDialogButtonBox::No);
        panel->operateDeletion();
        QCOMPARE(boxes.titles(), QStringList { "Внимание!" });
        QCOMPARE(boxes.last().text, QStringLiteral("Удалить участника собрания?"));
        // The signal goes out after a No as well, although the row is still there, so whoever
        // listens must not take it as proof of a deletion.
        QCOMPARE(added.count(), 1);
        QVERIFY(!participantRow("902").isEmpty());
        // Participant 902 is still loaded after the No, so the second attempt needs no load().
        boxes.answerNext(QDialogButtonBox::Yes);
        panel->operateDeletion();
        QCOMPARE(added.count(), 2);
        QVERIFY(participantRow("902").isEmpty());
    }

    // The votes stay with their owner and count as he took part: another owner or the other
    // side of present and absent is refused, before the save and again within it.
    void votesKeepTheirParticipant_data()
    {
        // The vote belongs to participant 901, who starts as owner 901. The first four rows change
        // his owner or his type and are refused; the last keeps both and writes just a comment.
        QTest::addColumn<int>("registeredAs");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<bool>("refused");
        QTest::newRow("another owner") << 30012 << 30012 << "902" << true;
        QTest::newRow("present, then absent") << 30012 << 30020 << "901" << true;
        QTest::newRow("absent, then present") << 30020 << 30012 << "901" << true;
        QTest::newRow("present, then chairman") << 30012 << 30007 << "901" << true;
        QTest::newRow("a comment") << 30012 << 30012 << "901" << false;
    }
    // Runs the same edit twice. The first time the vote is there from the start and
    // operateSaving() must notice it; the second time it arrives after the form is filled, and
    // transactSave() is called directly so that its own check is the one tested.
    void votesKeepTheirParticipant()
    {
        QFETCH(int, registeredAs);
        QFETCH(int, type);
        QFETCH(QString, owner);
        QFETCH(bool, refused);
        addItem(1, "Вопрос", "Решение");
        addParticipant(1, registeredAs, "901");
        const QString stored = participantRow("901");
        const QString refusal = QStringLiteral("Имеются результаты голосования. Участника "
                                               "собрания и тип его участия изменить нельзя!");
        const QString comment = QStringLiteral("Опоздал на 10 минут");
        DialogWatcher boxes;
        // Fills the form as a user would and empties the watcher last, so that check() sees only
        // what the save brought up.
        const auto edit = [&] {
            refresh();
            load("901");
            choose(type, owner);
            panel->edComment->setPlainText(comment);
            boxes.clear();
        };
        // The comparisons return from this lambda and not from the test, which is why the test
        // asks for a recorded failure before its second round.
        const auto check = [&] {
            boxes.poll();
            QCOMPARE(boxes.titles(), refused ? QStringList { "Ошибка сохранения" } : QStringList());
            if (refused) {
                QCOMPARE(boxes.last().text, refusal);
                QCOMPARE(participantRow("901"), stored);
            } else {
                // participantRow() does not read the comment, so the row must equal the stored one
                // even after an accepted save; the comment is then compared on its own.
                QCOMPARE(participantRow("901"), stored);
                QCOMPARE(TestDb::rowTexts("SELECT comment FROM vt_meeting_participants WHERE "
                                          "participant_key = 901"),
                         QStringList { comment });
            }
        };

        addVote();
        edit();
        panel->operateSaving();
        check();
        if (QTest::currentTestFailed())
            return;

        // Votes entered by another copy after the form was checked.
        TestDb::exec("DELETE FROM vt_votes");
        // The first round may have stored the comment. Cleared here, its presence after the second
        // round proves that the second save wrote it.
        TestDb::exec("UPDATE vt_meeting_participants SET comment = NULL");
        edit();
        addVote();
        // The vote is inserted after edit() and so behind the panel's back. Only a look at the
        // votes made within the save itself can still refuse the change.
        QCOMPARE(panel->transactSave(), !refused);
        check();
    }

    // Nor does a deletion pass votes entered by another copy after the first look.
    void deletionAfterVotesEnteredMeanwhile()
    {
        addItem(1, "Вопрос", "Решение");
        addParticipant(1, 30012, "901");
        refresh();
        // Loaded before the vote is written, so the panel has no knowledge of the vote when the
        // deletion starts.
        load("901");
        addVote();
        DialogWatcher boxes;
        QVERIFY(!panel->transactDel());
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList { "Ошибка удаления" });
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Имеются результаты голосования. Участника собрания удалить "
                                "нельзя!"));
        QVERIFY(!participantRow("901").isEmpty());
        // The refusal comes from inside the transaction, so it must also have closed it.
        QCOMPARE(transactionDepth(), 0);
    }

    // First the agenda is empty and the double click ends in a message; then an item is added and
    // the outcome depends on the type of the row.
    void doubleClickWithoutAgenda()
    {
        addParticipant(1, 30012, "901");
        refresh();
        DialogWatcher boxes;
        panel->tblReference->selectRow(0);
        panel->DblClick();
        QCOMPARE(boxes.titles(), QStringList { "Ошибка" });
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Нет ни одного вопроса в повестке дня, голосование не возможно"));

        // With an agenda a present owner opens his individual voting; other rows nothing.
        addItem(1, "Вопрос", "Решение");
        // The chairman comes before the present owner in the list, so row 0 is participant 902 and
        // row 1 is participant 901.
        addParticipant(2, 30007, "902");
        refresh();
        boxes.clear();
        QPopTableView *table = panel->tblReference;
        table->setCurrentIndex(table->model->index(0, 2));
        panel->DblClick();
        // The chairman's row opens nothing and says nothing, which the box count at the end
        // confirms.
        QCOMPARE(topLevelWindows<DlgOwnerVoiting>().size(), 0);
        table->setCurrentIndex(table->model->index(1, 2));
        panel->DblClick();
        QCOMPARE(topLevelWindows<DlgOwnerVoiting>().size(), 1);
        QCOMPARE(boxes.count(), 0);
    }

    // Invited persons are picked from their own window, everyone else from the owners'.
    void pickerWindowByType()
    {
        choose(30011, "91");
        panel->comboBox_select(panel->cmbParticipant, QStringLiteral("91"));
        QCOMPARE(topLevelWindows<DlgInviteds>().size(), 1);
        QCOMPARE(topLevelWindows<DlgTenants>().size(), 0);
        choose(30012, "901");
        panel->comboBox_select(panel->cmbParticipant, QStringLiteral("901"));
        QCOMPARE(topLevelWindows<DlgTenants>().size(), 1);
    }

    // The register of the meeting's house adds its current owners, and the list shows them.
    void ownersAddedFromTheRegister()
    {
        panel->pbListOwners->click();
        const auto windows = topLevelWindows<FrmSumOwners>();
        QCOMPARE(windows.size(), 1);
        PanelSumOwners *reg = windows.first()->panel;
        QCOMPARE(reg->houseCode, QStringLiteral("9"));
        // The register loads on its own time, so the test waits for its rows. Two are expected,
        // owners 901 and 902; the archived ownership 903 is not offered.
        QVERIFY(QTest::qWaitFor([&] { return reg->rowCounter == 2; }));
        reg->AddParticipants();
        // No refresh() is called here: the panel has to learn of the new participants from the
        // register by itself.
        QVERIFY(QTest::qWaitFor([&] { return panel->cmbList->count() == 2; }));
    }

    // Once the meeting is held, by a vote recorded or by its date, who of the owners was
    // registered and who was present is what its protocol stands on: held in person without a
    // quorum, it records no votes at all. Attendance is fixed once the day of the protocol has
    // passed; until then, the meeting day and the votes already entered, the ballots still
    // arriving register their owners. The protocol then also names its officers and the
    // representatives: only a comment may still be written.
    void heldMeetingKeepsItsAttendance_data()
    {
        // The stage says how far the meeting has come, the change what is tried, and the refusal
        // the end of the expected message. An empty refusal means that the change must go through.
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        const QString attendance = QStringLiteral("зарегистрированных на нём собственников и их "
                                                  "присутствие изменить нельзя!");
        const QString roles = QStringLiteral("участников собрания, их роли, представителей и "
                                             "основания участия изменить нельзя!");
        // Each change is paired with the rule it breaks once the protocol is drawn up. Owners and
        // their presence have one wording, officers and representatives another, and a comment
        // breaks no rule.
        const QPair<const char *, QString> changes[] = {
            { "present, then absent", attendance },
            { "another owner", attendance },
            { "an owner registered", attendance },
            { "an owner deleted", attendance },
            { "owners added from the register", attendance },
            { "a chairman registered", roles },
            { "a representative registered", roles },
            { "a comment", QString() },
        };
        // Three stages by eight changes give 24 rows. Only the first stage uses the refusal of the
        // change, so 7 rows are refused and the other 17 must be saved.
        for (const QString stage : { "protocol drawn up", "meeting day past", "a vote entered" })
            for (const auto &change : changes)
                QTest::newRow(qPrintable(stage + ", " + change.first))
                    << stage << QString(change.first)
                    << (stage == QLatin1String("protocol drawn up") ? change.second : QString());
    }

    // Prepares the stage, makes the change through the form or the register, and compares the
    // participants before and after. Refused and accepted rows share this path, so the same steps
    // are shown to work when the protocol does not stand in the way.
    void heldMeetingKeepsItsAttendance()
    {
        QFETCH(QString, stage);
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        addItem(1, "Вопрос", "Решение");
        // Participant 901 never votes; with the vote, 903 (registered on the archived ownership
        // of flat 10) has voted.
        addParticipant(1, 30012, "901");
        // Both dates lie in the past here. The next stage has the same meeting day but a protocol
        // date in 2124, and the last keeps the meeting of April 2124 and adds a vote; only the
        // dates of this stage close the attendance.
        if (stage == QLatin1String("protocol drawn up")) {
            TestDb::exec("UPDATE vt_meetings SET meeting_date = '2019-04-15', protocol_date = "
                         "'2019-04-25'");
            // The owner registered holds the house's whole area: the protocol can be printed.
            TestDb::exec("INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, "
                         "is_nonresidential, Current_Year, Current_Month) VALUES (9002, 9002, 40, "
                         "0, 2019, 1), (9010, 9010, 0, 0, 2019, 1)");
            // Fills in what a written protocol needs apart from the owners. The room areas above
            // are 40 and 0, so owner 901 with his 40 m² covers the house, and readiness returns an
            // empty text, meaning that nothing stands against printing.
            QVERIFY(WrittenProtocol::complete(QStringLiteral("9"), QStringLiteral("901")));
            QCOMPARE(protocolReadiness(QStringLiteral("9")), std::optional<QString>(QString()));
        } else if (stage == QLatin1String("meeting day past")) {
            TestDb::exec("UPDATE vt_meetings SET meeting_date = '2019-04-15', protocol_date = "
                         "'2124-04-25'");
        } else {
            // The vote comes from another participant because a vote of 901 would have his changes
            // refused on its own account, and the test could not tell the two rules apart.
            addParticipant(3, 30012, "903");
            TestDb::exec("INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) "
                         "VALUES (9001, 91, 903, 30016)");
        }
        refresh();
        // Type and owner make up the attendance. The comment is left out on purpose, so "a
        // comment" shows no difference here and is looked up separately at the end.
        const QStringList before = TestDb::rowTexts(
            "SELECT participant_key, participant_type, owner_key FROM vt_meeting_participants "
            "ORDER BY 1");
        DialogWatcher boxes;
        if (change == QLatin1String("owners added from the register")) {
            panel->pbListOwners->click();
            PanelSumOwners *reg = topLevelWindows<FrmSumOwners>().value(0)->panel;
            QVERIFY(QTest::qWaitFor([&] { return reg->rowCounter == 2; }));
            reg->AddParticipants();
        } else if (change == QLatin1String("an owner deleted")) {
            load("901");
            // Queued in case the deletion asks. Where the protocol forbids it, the expected last
            // box is the refusal.
            boxes.answerNext(QDialogButtonBox::Yes);
            panel->operateDeletion();
        } else {
            if (change == QLatin1String("an owner registered"))
                choose(30012, "902");
            else if (change == QLatin1String("a chairman registered"))
                choose(30007, "902");
            else if (change == QLatin1String("a representative registered"))
                choose(30011, "92");
            else
                load("901");
            // These three changes work on participant 901, loaded above. Type, owner and comment
            // are changed one at a time, so a refusal can be traced to that field.
            if (change == QLatin1String("present, then absent"))
                panel->cmbType->select(QStringLiteral("30020"));
            else if (change == QLatin1String("another owner"))
                panel->cmbParticipant->cmbComboBox->select(QStringLiteral("902"));
            else if (change == QLatin1String("a comment"))
                panel->edComment->setPlainText(QStringLiteral("Прибыл с опозданием"));
            panel->operateSaving();
        }
        boxes.poll();
        const QStringList after = TestDb::rowTexts(
            "SELECT participant_key, participant_type, owner_key FROM vt_meeting_participants "
            "ORDER BY 1");
        if (!refusal.isEmpty()) {
            QCOMPARE(after, before);
            // The number and the date in the message come from the meeting: number 1, and
            // 2019-04-15 printed as 15.04.2019.
            QVERIFY2(!boxes.titles().isEmpty()
                         && boxes.last().text
                             == "Протокол собрания № 1 от 15.04.2019 уже составлен: " + refusal,
                     qPrintable(boxes.titles().join('|')));
        } else {
            // Every accepted change but the comment alters the list of participants. For the
            // comment the rows are equal, so the stored text is the proof.
            QVERIFY(after != before
                    || TestDb::rowTexts("SELECT comment FROM vt_meeting_participants WHERE "
                                        "participant_key = 901")
                        == QStringList { "Прибыл с опозданием" });
            // A deletion asks first; nothing else is said.
            QVERIFY2(boxes.count() == (change == QLatin1String("an owner deleted") ? 1 : 0),
                     qPrintable(boxes.titles().join('|')));
        }
    }

    // A written protocol whose owners fall short of the house's area is refused at the print,
    // which asks for the owners to be checked: the owners it lacks are registered, however late,
    // and once it can be printed its attendance is kept.
    void aProtocolShortOfTheAreaRegistersItsOwners_data()
    {
        // The owner can be added through the form or through the register; both ways must follow
        // the same exception.
        QTest::addColumn<bool>("fromTheRegister");
        QTest::newRow("an owner registered") << false;
        QTest::newRow("owners added from the register") << true;
    }

    // Shows the rule from both sides: while the protocol cannot be printed for want of an owner,
    // he may be added, and as soon as it can, the same owner may no longer be deleted.
    void aProtocolShortOfTheAreaRegistersItsOwners()
    {
        QFETCH(bool, fromTheRegister);
        addItem(1, "Вопрос", "Решение");
        addParticipant(1, 30012, "901");
        TestDb::exec("UPDATE vt_meetings SET meeting_date = '2019-04-15', protocol_date = "
                     "'2019-04-25'");
        // The rooms add up to 40 + 60 = 100 m² while the one owner registered has 40, so 60 m² are
        // not accounted for and the protocol is not ready.
        TestDb::exec("INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, is_nonresidential, "
                     "Current_Year, Current_Month) VALUES (9002, 9002, 40, 0, 2019, 1), (9010, "
                     "9010, 60, 0, 2019, 1)");
        QVERIFY(WrittenProtocol::complete(QStringLiteral("9"), QStringLiteral("901")));
        QVERIFY(protocolReadiness(QStringLiteral("9"))
                    .value_or(QString())
                    .contains(QStringLiteral("Проверьте список собственников!")));
        refresh();
        DialogWatcher boxes;
        if (fromTheRegister) {
            panel->pbListOwners->click();
            PanelSumOwners *reg = topLevelWindows<FrmSumOwners>().value(0)->panel;
            QVERIFY(QTest::qWaitFor([&] { return reg->rowCounter == 2; }));
            reg->AddParticipants();
        } else {
            choose(30012, "902");
            panel->operateSaving();
        }
        boxes.poll();
        QVERIFY2(boxes.count() == 0, qPrintable(boxes.titles().join('|')));
        // Both ways must register owner 902 as present, with the type 30012. The archived
        // ownership 903 must not come along, as it would bring the sum to 160 m².
        QCOMPARE(TestDb::rowTexts("SELECT owner_key FROM vt_meeting_participants WHERE "
                                  "meeting_key = 9 AND participant_type = 30012 ORDER BY 1"),
                 QStringList({ "901", "902" }));
        // 40 + 60 m² of owners now match the 100 m² of rooms, so the text is empty. From here on
        // the attendance is closed.
        QCOMPARE(protocolReadiness(QStringLiteral("9")), std::optional<QString>(QString()));
        refresh();
        // The key of the new row was given out by the panel, so it is looked up by the owner.
        load(TestDb::rowTexts("SELECT participant_key FROM vt_meeting_participants WHERE "
                              "owner_key = 902")
                 .value(0));
        boxes.answerNext(QDialogButtonBox::Yes);
        panel->operateDeletion();
        boxes.poll();
        QCOMPARE(TestDb::rowTexts("SELECT count(*) FROM vt_meeting_participants WHERE owner_key "
                                  "= 902"),
                 QStringList { "1" });
        QCOMPARE(boxes.last().text,
                 "Протокол собрания № 1 от 15.04.2019 уже составлен: "
                 "зарегистрированных на нём собственников и их присутствие изменить нельзя!");
    }

    // The agenda numbers its items with two digits: an election never becomes item 100.
    void electionNumberFitsTheAgenda()
    {
        // Fills the agenda to its last number. The item keys then run from 91 to 189, still one
        // for each number.
        for (int number = 1; number <= 99; ++number)
            addItem(number, QStringLiteral("Вопрос %1").arg(number), "Да");
        DialogWatcher boxes;
        choose(30007, "901");
        panel->cbCurrent->setChecked(true);
        // The typed 100 has to be held to 99. That number is taken, so the second box asks whether
        // to change item 99, and the Yes adds the election to it.
        boxes.answerNextInput(QStringLiteral("100"));
        boxes.answerNext(QDialogButtonBox::Yes);
        QVERIFY(saveNew());
        QCOMPARE(
            boxes.titles(),
            (QStringList { "Добавить выборы в повестку дня", "Изменение вопроса повестки дня" }));
        // The highest number and the count are both still 99, so no item was added.
        QCOMPARE(TestDb::rowTexts("SELECT max(item_number), count(*) FROM vt_meeting_items WHERE "
                                  "meeting_key = 9"),
                 QStringList { "99|99" });
        QCOMPARE(link(TestDb::rowTexts("SELECT max(participant_key) FROM vt_meeting_participants")
                          .value(0)),
                 QStringLiteral("99"));
    }

    // On a two-item agenda the dialog offers 1 to 3 and proposes 3: a number typed beyond it
    // still makes item 3, so that the numbers stay 1..n without a gap. The dialog waits outside
    // the save's transaction.
    void electionTakesNoNumberBeyondTheNext()
    {
        addItem(1, QStringLiteral("Отчёт"), "Да");
        addItem(2, QStringLiteral("Смета"), "Да");
        int proposed = 0;
        int maximum = 0;
        // Starts at -1, which no real depth can be, so that the comparison with 0 fails if the
        // dialog never came up.
        int depth = -1;
        // A handler on the real dialog is needed here, since the test has to read the proposed
        // value and the maximum while the dialog is open. A queued answer would only type a
        // number.
        WhenShown<QInputDialog> numberDialog([&](QInputDialog *dialog) {
            depth = transactionDepth();
            proposed = dialog->intValue();
            maximum = dialog->intMaximum();
            // The dialog holds the value to its range, so 99 becomes 3 before it is accepted.
            dialog->setIntValue(99);
            dialog->accept();
        });
        choose(30007, "901");
        panel->cbCurrent->setChecked(true);
        QVERIFY(saveNew());
        QVERIFY(numberDialog.done());
        QCOMPARE(depth, 0);
        QCOMPARE(proposed, 3);
        QCOMPARE(maximum, 3);
        QCOMPARE(TestDb::rowTexts("SELECT item_number FROM vt_meeting_items WHERE meeting_key = 9 "
                                  "ORDER BY item_number"),
                 (QStringList { "1", "2", "3" }));
        QCOMPARE(TestDb::rowTexts("SELECT election_in_current FROM vt_meeting_participants "
                                  "WHERE participant_type = 30007 AND meeting_key = 9"),
                 QStringList { "3" });
    }

    // Electing on an empty agenda makes item 1 with the election.
    void electionMakesAnItem_data()
    {
        // The kind is what the test writes to is_juristic, with 0 leaving the owner a person. A
        // person elected chairman or secretary is named in the form the sentence needs, so "Петров
        // Иван Сергеевич" becomes "И. С. Петрова"; in the counting commission, a plain list of
        // names, he stands in full.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("wording");
        QTest::newRow("chairman") << 30007 << 0 << "Выборы председателя."
                                  << "Выбрать председателем собрания И. С. Петрова.";
        QTest::newRow("secretary") << 30008 << 0 << "Выборы секретаря."
                                   << "Выбрать секретарем собрания И. С. Петрова.";
        QTest::newRow("counting member")
            << 30010 << 0 << "Выборы члена счётной комиссии."
            << "Выбрать счётную комиссию в составе: Петров Иван Сергеевич.";
        // An organisation is named whole, its name not declined as a man's.
        QTest::newRow("firm chairman") << 30007 << 1 << "Выборы председателя."
                                       << "Выбрать председателем собрания ООО «Аптека».";
        QTest::newRow("municipality secretary") << 30008 << 2 << "Выборы секретаря."
                                                << "Выбрать секретарем собрания ООО «Аптека».";
    }
    void electionMakesAnItem()
    {
        QFETCH(int, type);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, wording);
        // Owner 901 belongs to person 9001, so both rows are changed. refresh() follows because
        // the panel has already read the house with the old name.
        if (kind != 0) {
            TestDb::exec(QStringLiteral(
                "UPDATE persons SET person_name = 'ООО «Аптека»' WHERE person_code = 9001"));
            TestDb::exec(QStringLiteral("UPDATE vt_owners SET is_juristic = %1 WHERE owner_key = "
                                        "901")
                             .arg(kind));
            refresh();
        }
        DialogWatcher boxes;
        choose(type, "901");
        panel->cbCurrent->setChecked(true);
        boxes.answerNextInput(QStringLiteral("1"));
        QVERIFY(saveNew());
        QCOMPARE(boxes.titles(), QStringList { "Добавить выборы в повестку дня" });
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Введите номер вопроса для добавления в повестку"));
        // The expected text fixes all the columns of a new item: listen and decide hold a single
        // blank, the comment is an empty text and not NULL, and propose repeats the wording with
        // StandardPropose put in front of it.
        QCOMPARE(TestDb::rowTexts("SELECT item_number, decision_type, item_text, listen, propose, "
                                  "decide, voiting_propose, comment, for_signature FROM "
                                  "vt_meeting_items WHERE meeting_key = 9"),
                 QStringList { "1|30013|" + text + "| |" + StandardPropose + wording + "| |"
                               + wording + "||0" });
        // The participant's link is the number of the item that elects him, here 1.
        QCOMPARE(TestDb::rowTexts("SELECT election_in_current FROM vt_meeting_participants "
                                  "WHERE meeting_key = 9"),
                 QStringList { "1" });
    }

    // The counting commission is elected by one item for all its members. The second member given
    // the same number turns the item's text into the plural and is added to the list of names,
    // instead of having a whole second sentence put behind the first.
    void secondCountingMemberJoinsTheItem()
    {
        DialogWatcher boxes;
        choose(30010, "901");
        panel->cbCurrent->setChecked(true);
        boxes.answerNextInput(QStringLiteral("1"));
        QVERIFY(saveNew());
        choose(30010, "902");
        panel->cbCurrent->setChecked(true);
        // The number of the existing item is entered again, which leads to the second question;
        // the Yes lets the item be changed.
        boxes.answerNextInput(QStringLiteral("1"));
        boxes.answerNext(QDialogButtonBox::Yes);
        QVERIFY(saveNew());
        QCOMPARE(boxes.titles(),
                 (QStringList { "Добавить выборы в повестку дня", "Добавить выборы в повестку дня",
                                "Изменение вопроса повестки дня" }));
        // The comparison is exact, including the blank that the plural text ends with.
        QCOMPARE(agenda(),
                 QStringList { "1|30013|Выборы членов счётной комиссии. |Выбрать счётную "
                               "комиссию в составе: Петров Иван Сергеевич, Сидоров Пётр "
                               "Петрович." });
        // The two newest participants are the two members, and both point to item 1.
        QCOMPARE(TestDb::rowTexts("SELECT election_in_current FROM vt_meeting_participants "
                                  "ORDER BY participant_key DESC LIMIT 2"),
                 (QStringList { "1", "1" }));
    }

    // Extending an ordinary item turns it into an election item; declining keeps the item as
    // the one that elects him, worded as it is; a cancelled number or a meeting with votes store
    // the election as not on the agenda. None but the extension changes the agenda.
    void electionOnAnExistingNumber_data()
    {
        QTest::addColumn<QString>("number"); // empty: the number dialog is cancelled
        // The button for the question about changing the item; 0 means that no answer is queued,
        // as the question is not expected.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("votes");
        QTest::addColumn<bool>("failingInsert");
        QTest::addColumn<QString>("expectedLink"); // empty: the participant is not stored
        QTest::addColumn<QStringList>("expectedAgenda");
        QTest::addColumn<QStringList>("titles");
        const QStringList unchanged { "1|30014|Отчёт|Утвердить отчёт" };
        // The election is put behind the existing text and wording, each after a blank, and the
        // decision type goes from 30014 to 30013.
        QTest::newRow("extended")
            << "1" << int(QDialogButtonBox::Yes) << false << false << "1"
            << QStringList { "1|30013|Отчёт Выборы председателя.|Утвердить отчёт Выбрать "
                             "председателем собрания И. С. Петрова." }
            << QStringList { "Добавить выборы в повестку дня", "Изменение вопроса повестки дня" };
        QTest::newRow("not extended")
            << "1" << int(QDialogButtonBox::No) << false << false << "1" << unchanged
            << QStringList { "Добавить выборы в повестку дня", "Изменение вопроса повестки дня" };
        // The link 1000 records an officer whose election is not on the agenda. It differs from 0,
        // which stands for no election at all.
        QTest::newRow("number cancelled") << QString() << 0 << false << false << "1000" << unchanged
                                          << QStringList { "Добавить выборы в повестку дня" };
        // With votes the number is not even asked for: the one box is the warning, and the officer
        // is stored with link 1000.
        QTest::newRow("meeting with votes") << QString() << 0 << true << false << "1000"
                                            << unchanged << QStringList { "Предупреждение" };
        // The officer is stored only with his election on the agenda.
        QTest::newRow("new item refused") << "2" << 0 << false << true << QString() << unchanged
                                          << QStringList { "Добавить выборы в повестку дня" };
    }
    // One test covers the ways an election can meet an agenda that already has an item. The stored
    // link, the agenda and the boxes are compared together, since a fault in the save could leave
    // one of them ahead of the others.
    void electionOnAnExistingNumber()
    {
        QFETCH(QString, number);
        QFETCH(int, answer);
        QFETCH(bool, votes);
        QFETCH(bool, failingInsert);
        QFETCH(QString, expectedLink);
        QFETCH(QStringList, expectedAgenda);
        QFETCH(QStringList, titles);
        addItem(1, "Отчёт", "Утвердить отчёт");
        if (votes)
            addVote();
        // Makes the insert of the new item fail in the database. The officer and his item are one
        // save, so neither may remain.
        if (failingInsert)
            QVERIFY(OtherCopy::failInsertsFrom(QStringLiteral("vt_meeting_items"), 1));
        DialogWatcher boxes;
        choose(30007, "901");
        panel->cbCurrent->setChecked(true);
        if (!number.isEmpty())
            boxes.answerNextInput(number);
        if (answer)
            boxes.answerNext(QDialogButtonBox::StandardButton(answer));
        // Even a cancelled number or a warning leaves the participant saved; only the failing
        // insert keeps him out.
        QCOMPARE(saveNew(), !failingInsert);
        QCOMPARE(boxes.titles(), titles);
        if (votes)
            QCOMPARE(boxes.last().text,
                     QStringLiteral("Имеются результаты голосования, изменить повестку дня нельзя. "
                                    "Вопрос о выборах не будет отражен в повестке!"));
        // The failure is reported without a box that would keep the save's transaction open.
        const QList<QErrDialog *> errors = topLevelWindows<QErrDialog>();
        QCOMPARE(errors.size(), failingInsert ? 1 : 0);
        if (failingInsert) {
            // The slot is called by name through the meta-object system, so it need not be public.
            // The database's own message is then read from the window's text field.
            QMetaObject::invokeMethod(errors.first(), "pbExpand_clicked");
            QVERIFY(errors.first()->findChild<QPlainTextEdit *>()->toPlainText().contains(
                QStringLiteral("disk I/O error")));
        }
        // The officer is found by type and meeting, as his key was given out by the save. No row
        // is expected when the item could not be stored.
        QCOMPARE(TestDb::rowTexts("SELECT election_in_current FROM vt_meeting_participants "
                                  "WHERE participant_type = 30007 AND meeting_key = 9"),
                 expectedLink.isEmpty() ? QStringList() : QStringList { expectedLink });
        QCOMPARE(agenda(), expectedAgenda);
    }

    // A drawn-up protocol prints the agenda and who was elected by it. A chairman whose election
    // the user left out of the agenda (link 1000), in a meeting held in person without a
    // quorum and without votes: a change of his comment alone is saved, and asks nothing of
    // the agenda nor changes it or his link, however the questions would be answered.
    void aDrawnUpMeetingKeepsItsElections_data()
    {
        // The answer that would be given if the number were asked: 2 would make a new item, 1
        // would change the existing one. Neither may be used.
        QTest::addColumn<QString>("number");
        QTest::newRow("a new item") << "2";
        QTest::newRow("the existing item") << "1";
    }

    // Saves a change of the comment of a chairman with link 1000 after the protocol is drawn up.
    // The save has to see that his election is neither ticked nor on the agenda and leave it
    // entirely alone.
    void aDrawnUpMeetingKeepsItsElections()
    {
        QFETCH(QString, number);
        addItem(1, "Отчёт", "Утвердить отчёт");
        addParticipant(1, 30012, "901");
        addParticipant(7, 30007, "901", "1000");
        TestDb::exec("UPDATE vt_meetings SET meeting_date = '2020-04-15', protocol_date = "
                     "'2020-04-16' WHERE meeting_key = 9");
        QVERIFY(WrittenProtocol::complete(QStringLiteral("9"), QStringLiteral("901")));
        const QStringList agendaBefore = agenda();
        refresh();
        load("907");
        // The link 1000 shows as an empty check, the same as 0. The save must still tell the two
        // apart, or the link would be rewritten as 0 and count as a change of his role.
        QVERIFY(!panel->cbCurrent->isChecked());
        panel->edComment->setPlainText(QStringLiteral("явился с опозданием"));
        DialogWatcher boxes;
        // These answers must stay unused. They are queued so that a question wrongly asked would
        // be answered, change the agenda and show up in the comparisons.
        boxes.answerNextInput(number);
        boxes.answerNext(QDialogButtonBox::Yes);
        panel->operateSaving();
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList());
        QCOMPARE(agenda(), agendaBefore);
        QCOMPARE(link("907"), QStringLiteral("1000"));
        QCOMPARE(TestDb::rowTexts("SELECT comment FROM vt_meeting_participants WHERE "
                                  "participant_key = 907"),
                 QStringList { "явился с опозданием" });
    }

    // The protocol's day passes while the number of the election is asked: the save, which
    // would write the agenda, is refused in words and writes nothing.
    void aProtocolDrawnUpDuringTheQuestionKeepsTheAgenda()
    {
        addItem(1, "Отчёт", "Утвердить отчёт");
        addParticipant(1, 30012, "901");
        addParticipant(7, 30007, "901", "1000");
        // The meeting day is past, but no protocol date is set yet, so the first look at the
        // meeting lets the save begin.
        TestDb::exec("UPDATE vt_meetings SET meeting_date = '2020-04-15' WHERE meeting_key = 9");
        QVERIFY(WrittenProtocol::complete(QStringLiteral("9"), QStringLiteral("901")));
        const QStringList agendaBefore = agenda();
        refresh();
        load("907");
        // The user puts the election on the agenda again.
        panel->cbCurrent->setChecked(true);
        panel->edComment->setPlainText(QStringLiteral("явился с опозданием"));
        // The protocol date is written while the dialog is open. This is possible since the dialog
        // runs outside the save's transaction, and it is why the save has to look at the meeting
        // again afterwards.
        WhenShown<QInputDialog> numberDialog([&](QInputDialog *dialog) {
            TestDb::exec(
                "UPDATE vt_meetings SET protocol_date = '2020-04-16' WHERE meeting_key = 9");
            dialog->setIntValue(2);
            dialog->accept();
        });
        QString refusal;
        // Stores title and text in one string and closes the box. The string stays empty if no box
        // appears, and the comparison below then fails.
        WhenShown<QMessageBox> refusalBox([&](QMessageBox *box) {
            refusal = box->windowTitle() + QLatin1Char('|') + box->text();
            box->accept();
        });
        panel->operateSaving();
        // Proves that the refusal came after the question, from the second look, and not from a
        // check made before it.
        QVERIFY(numberDialog.done());
        // Ticking the election anew would change whom the protocol names as elected.
        QCOMPARE(refusal,
                 QStringLiteral("Ошибка сохранения|Протокол собрания № 1 от 15.04.2020 уже "
                                "составлен: участников собрания, их роли, представителей и "
                                "основания участия изменить нельзя!"));
        QCOMPARE(agenda(), agendaBefore);
        // The comment is still NULL although it was typed along with the tick: the refused save
        // writes no part of the form.
        QCOMPARE(TestDb::rowTexts("SELECT comment, election_in_current FROM "
                                  "vt_meeting_participants WHERE participant_key = 907"),
                 QStringList { "NULL|1000" });
    }

    // What saving an existing participant does with his election, by whether the meeting has
    // votes, whether the check is ticked and the link he holds.
    void electionOfASavedParticipant_data()
    {
        QTest::addColumn<bool>("votes");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        // Ticked, a link to an item stays as it is, while 0 and 1000 ask for a number, here 3.
        // Unticked, every link ends as 0. With votes no item may change, so a ticked 0 becomes
        // 1000 and a ticked 1000 stays.
        QTest::addColumn<int>("items");
        QTest::addColumn<QStringList>("titles");
        const QString warning = QStringLiteral("Предупреждение");
        const QString number = QStringLiteral("Добавить выборы в повестку дня");
        const QString question = QStringLiteral("Изменение вопроса повестки дня");
        QTest::newRow("votes, ticked, 0") << true << true << "0"
                                          << "1000" << 2 << QStringList { warning };
        QTest::newRow("votes, ticked, 1000") << true << true << "1000"
                                             << "1000" << 2 << QStringList { warning };
        QTest::newRow("votes, ticked, 2") << true << true << "2"
                                          << "2" << 2 << QStringList();
        // The participant loses his link, but item 2 has votes around it and stays, so both items
        // are still counted. The warning says that the agenda no longer fits the participants.
        QTest::newRow("votes, unticked, 2") << true << false << "2"
                                            << "0" << 2 << QStringList { warning };
        QTest::newRow("votes, unticked, 1000") << true << false << "1000"
                                               << "0" << 2 << QStringList();
        QTest::newRow("votes, unticked, 0") << true << false << "0"
                                            << "0" << 2 << QStringList();
        QTest::newRow("ticked, 0") << false << true << "0"
                                   << "3" << 3 << QStringList { number };
        QTest::newRow("ticked, 1000") << false << true << "1000"
                                      << "3" << 3 << QStringList { number };
        QTest::newRow("ticked, 2") << false << true << "2"
                                   << "2" << 2 << QStringList();
        // Without votes the link to item 2 leads to the question, and the Yes removes the item:
        // one of two is left.
        QTest::newRow("unticked, 2") << false << false << "2"
                                     << "0" << 1 << QStringList { question };
        QTest::newRow("unticked, 1000") << false << false << "1000"
                                        << "0" << 2 << QStringList();
        // A number no item carries, as after another copy deleted the item: nothing to remove.
        QTest::newRow("unticked, 5") << false << false << "5"
                                     << "0" << 2 << QStringList();
    }
    // The same answers are queued for all rows, used or not; the titles then show which questions
    // were really asked. Participant 907 is loaded with the stored link, and only the check is
    // changed before the save.
    void electionOfASavedParticipant()
    {
        QFETCH(bool, votes);
        QFETCH(bool, ticked);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QFETCH(int, items);
        QFETCH(QStringList, titles);
        addItem(1, "Отчёт", "Утвердить отчёт");
        addItem(2, "Выборы председателя.", "Выбрать председателем собрания И. С. Петрова.");
        addParticipant(7, 30007, "901", stored);
        if (votes)
            addVote();
        refresh();
        load("907");
        // Set after load(), which sets the check itself from the stored link.
        panel->cbCurrent->setChecked(ticked);
        DialogWatcher boxes;
        // A new election takes the next number; a removed one goes from the agenda.
        boxes.answerNextInput(QStringLiteral("3"));
        boxes.answerNext(QDialogButtonBox::Yes);
        panel->operateSaving();
        QCOMPARE(boxes.titles(), titles);
        if (titles == QStringList { "Предупреждение" })
            QCOMPARE(
                boxes.last().text,
                QStringLiteral("Имеются результаты голосования, изменить повестку дня нельзя. "
                               "Вопрос о выборах может быть не корректно отражен в повестке!"));
        // The link and the number of items are compared together, so a removed item with a link
        // left behind would be noticed, and the reverse as well.
        QCOMPARE(link("907"), expected);
        QCOMPARE(agenda().size(), items);
    }

    // The rewording of an item asks again for a text of blanks, as the agenda's form refuses
    // it: the item never stands without its texts.
    void aRewordingOfBlanksIsAskedAgain()
    {
        addItem(1, "Первый", "Да");
        addItem(2, "Выборы председателя.", "Выбрать председателем собрания И. С. Петрова.");
        addParticipant(7, 30007, "901", "2");
        refresh();
        DialogWatcher boxes;
        load("907");
        panel->cbCurrent->setChecked(false);
        // No means that the item is to stay and be reworded, which opens the dialogs answered
        // below.
        boxes.answerNext(QDialogButtonBox::No);
        boxes.answerNextInput(QStringLiteral("   "));
        boxes.answerNextInput(QStringLiteral("Новый текст"));
        // An empty text that is accepted is not the same as a cancelled dialog: it is asked again,
        // while cancelling ends the rewording, as untickingRemovesOrRewordsTheItem() shows.
        boxes.answerNextInput(QString());
        boxes.answerNextInput(QStringLiteral("Новое решение"));
        panel->operateSaving();
        const QString missing = QStringLiteral("Не введено обязательное поле");
        const QString rewording = QStringLiteral("Редактирование вопроса повестки дня");
        // Seven boxes in order: the question, the text, its complaint, the text again, the
        // wording, its complaint, the wording again. The complaints are therefore at positions 2
        // and 5.
        QCOMPARE(boxes.titles(),
                 (QStringList { "Изменение вопроса повестки дня", rewording, missing, rewording,
                                rewording, missing, rewording }));
        QCOMPARE(boxes.seen.at(2).text,
                 QStringLiteral("Введите формулировку вопроса повестки дня"));
        QCOMPARE(boxes.seen.at(5).text, QStringLiteral("Введите формулировку для голосования"));
        QCOMPARE(agenda().at(1), QStringLiteral("2|30013|Новый текст|Новое решение"));
    }

    // The item goes with the renumbering of the items after it, and the participant's link
    // with both: when the renumbering fails, the save keeps all three, and its box shows once
    // nothing is held.
    void aRemovalThatCannotRenumberSavesNothing()
    {
        addItem(1, "Первый", "Да");
        addItem(2, "Выборы председателя.", "Выбрать председателем собрания И. С. Петрова.");
        addItem(3, "Третий", "Нет");
        addParticipant(7, 30007, "901", "2");
        refresh();
        // Set after the three items are inserted. Deleting item 2 itself still works, but moving
        // item 3 up to 2 is an update and fails.
        QVERIFY(OtherCopy::failUpdatesOf(QStringLiteral("vt_meeting_items")));
        const QStringList before = agenda();
        load("907");
        panel->cbCurrent->setChecked(false);
        DialogWatcher boxes;
        boxes.answerNext(QDialogButtonBox::Yes);
        // Holds the greatest depth seen while a message box was up, so a single moment with an
        // open transaction is enough to be noticed.
        int depthAtBox = 0;
        QTimer depth;
        QObject::connect(&depth, &QTimer::timeout, [&] {
            if (qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                depthAtBox = qMax(depthAtBox, transactionDepth());
        });
        // A modal box runs an event loop of its own, in which the timer goes on firing, so the
        // depth is sampled while operateSaving() waits for the user.
        depth.start(5);
        panel->operateSaving();
        boxes.poll();
        QCOMPARE(boxes.titles(),
                 (QStringList { "Изменение вопроса повестки дня", "Ошибка перенумерации" }));
        // A box shown inside the transaction would keep other copies locked out for as long as the
        // user leaves it standing. The save has to be rolled back first.
        QCOMPARE(depthAtBox, 0);
        QCOMPARE(agenda(), before);
        // The link is still 2 and points to the item that was kept: the participant's row was
        // rolled back along with the agenda.
        QCOMPARE(link("907"), QStringLiteral("2"));
        QCOMPARE(transactionDepth(), 0);
    }

    // Another copy writes the minutes of item 3 and keeps its transaction open longer than this
    // copy waits: the removal of item 2, which renumbers item 3, ends in the words of every
    // other lock wait, said once, and keeps the agenda and the link.
    void aRemovalHeldByAnotherCopySaysTheDatabaseIsBusy()
    {
        // Both copies open one database: on SQLite a file.
        QTemporaryDir dir;
        QVERIFY(TestDb::createMainFile(dir.filePath(QStringLiteral("main.sqlite")),
                                       QString::fromUtf8(houseNine), true)
                    .isOpen());
        // Sets how long this copy waits for a lock. The other copy has to hold its transaction
        // beyond that, so a short wait also keeps the test short.
        QVERIFY(OtherCopy::setMainLockWait(300));
        delete panel;
        // Built anew because the one from init() was set up before the database file existed.
        panel = new PanelMeetingParticipants(nullptr, QString(), true, QString());
        QVERIFY(waitForSetUp(*panel));
        addItem(1, "Первый", "Да");
        addItem(2, "Выборы председателя.", "Выбрать председателем собрания И. С. Петрова.");
        addItem(3, "Третий", "Нет");
        addParticipant(7, 30007, "901", "2");
        refresh();
        const QStringList before = agenda();
        load("907");
        panel->cbCurrent->setChecked(false);
        DialogWatcher boxes;
        boxes.answerNext(QDialogButtonBox::Yes);
        // The statement is the other copy's write to item 3, whose key is 93; the function is this
        // copy's save. The result tells whether the other write went through, without which the
        // save would have met no lock.
        const bool written = OtherCopy::writtenWhileSaving(
            QStringLiteral(
                "UPDATE vt_meeting_items SET listen = 'Их протокол' WHERE item_key = 93"),
            [&] { panel->operateSaving(); });
        boxes.poll();
        QVERIFY(written);
        // The message may come in an error window or in a box. Both are gathered, so that a
        // message given twice, once in each, is counted as two.
        QStringList messages = errorWindowMessages();
        // The question whether to remove the item comes first.
        for (int i = 1; i < boxes.count(); ++i)
            messages << boxes.seen.at(i).text;
        QCOMPARE(boxes.titles().value(0), QStringLiteral("Изменение вопроса повестки дня"));
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(QStringLiteral(
                     "База данных занята другой копией программы, которая сейчас сохраняет свои "
                     "данные. Действие не выполнено: повторите его немного позже.")),
                 qPrintable(messages.first()));
        // agenda() does not read the minutes, so what the other copy wrote to item 3 does not
        // disturb this comparison.
        QCOMPARE(agenda(), before);
        QCOMPARE(link("907"), QStringLiteral("2"));
    }

    // Unticks an election in three ways: the item is reworded, the rewording is cancelled, and the
    // item is removed. Participants 907 and 908 share item 2 and 909 holds item 3, so the effect
    // on other people's links can be seen as well.
    void untickingRemovesOrRewordsTheItem()
    {
        addItem(1, "Первый", "Да");
        addItem(2, "Выборы председателя.", "Выбрать председателем собрания И. С. Петрова.");
        addItem(3, "Третий", "Нет");
        addParticipant(7, 30007, "901", "2");
        addParticipant(8, 30008, "902", "2");
        addParticipant(9, 30010, "902", "3");
        refresh();
        DialogWatcher boxes;

        // No, then both new texts: the item is reworded as a simple-majority item.
        load("907");
        panel->cbCurrent->setChecked(false);
        boxes.answerNext(QDialogButtonBox::No);
        boxes.answerNextInput(QStringLiteral("Новый текст"));
        boxes.answerNextInput(QStringLiteral("Новое решение"));
        panel->operateSaving();
        // Three dialogs: the question, the new text and the new wording for the vote.
        QCOMPARE(
            boxes.titles(),
            (QStringList { "Изменение вопроса повестки дня", "Редактирование вопроса повестки дня",
                           "Редактирование вопроса повестки дня" }));
        QVERIFY(boxes.seen.at(0).text.startsWith(
            "Вопрос о выборах был включен в повестку дня под номером 2 с формулировкой "
            "\n<<Выборы председателя.>> \nи формулировкой решения для голосования \n<<Выбрать "
            "председателем собрания И. С. Петрова.>>. \nУДАЛИТЬ"));
        QVERIFY(boxes.seen.at(2).text.startsWith(
            "Вопрос о выборах был включен c формулировкой решения для голосования"));
        // The item keeps its number, but its type goes from 30014 to 30013 along with the two new
        // texts.
        QCOMPARE(agenda().at(1), QStringLiteral("2|30013|Новый текст|Новое решение"));
        QCOMPARE(TestDb::rowTexts("SELECT propose FROM vt_meeting_items WHERE meeting_key = 9 AND "
                                  "item_number = 2"),
                 QStringList { StandardPropose + "Новое решение" });
        QCOMPARE(link("907"), QStringLiteral("0"));

        // Cancelling the rewording changes nothing but the link.
        boxes.clear();
        load("908");
        panel->cbCurrent->setChecked(false);
        // No is the only answer queued, so the first rewording dialog is cancelled and the second
        // never opens: two boxes in all.
        boxes.answerNext(QDialogButtonBox::No);
        panel->operateSaving();
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(agenda().at(1), QStringLiteral("2|30013|Новый текст|Новое решение"));
        QCOMPARE(link("908"), QStringLiteral("0"));

        // Yes: the item goes, the later one moves up with its election.
        TestDb::exec(
            "UPDATE vt_meeting_participants SET election_in_current = 2 WHERE participant_key "
            "IN (907, 908)");
        // The links were set back to 2 by SQL, so the panel reads them anew before 907 is loaded.
        refresh();
        load("907");
        panel->cbCurrent->setChecked(false);
        boxes.clear();
        boxes.answerNext(QDialogButtonBox::Yes);
        panel->operateSaving();
        QCOMPARE(boxes.titles(), QStringList { "Изменение вопроса повестки дня" });
        // Item 2 is gone and the former item 3 has its number, keeping its type and texts.
        QCOMPARE(agenda(), (QStringList { "1|30014|Первый|Да", "2|30014|Третий|Нет" }));
        QCOMPARE(link("907"), QStringLiteral("0"));
        // Three people, three outcomes: 907 gave up his election and gets 0, 908 lost the item
        // without being asked and gets 1000, and 909 follows his item from 3 to 2.
        QCOMPARE(link("908"), QStringLiteral("1000"));
        QCOMPARE(link("909"), QStringLiteral("2"));
        QCOMPARE(participantRow("907").section('|', 0, 1), QStringLiteral("30007|901"));
    }

    // Deleting an officer asks two questions: first what to do with his agenda item, then whether
    // to delete him. The answers are Yes and No, so the item goes and the person stays.
    void deletingAnElectedParticipantRemovesTheItem()
    {
        addItem(1, "Выборы секретаря.", "Выбрать секретарем собрания П. П. Сидорова.");
        addItem(2, "Второй", "Да");
        addParticipant(8, 30008, "902", "1");
        refresh();
        load("908");
        DialogWatcher boxes;
        boxes.answerNext(QDialogButtonBox::Yes);
        boxes.answerNext(QDialogButtonBox::No);
        panel->operateDeletion();
        QCOMPARE(boxes.titles(), (QStringList { "Изменение вопроса повестки дня", "Внимание!" }));
        QCOMPARE(agenda(), QStringList { "1|30014|Второй|Да" });
        // He was not unticked, so his link becomes 1000, an election that is not on the agenda,
        // and not 0.
        QCOMPARE(link("908"), QStringLiteral("1000"));
    }

    // The quorum by the owners listed against the house's area in the meeting's month.
    void quorum_data()
    {
        // Present and absent hold owner keys separated by blanks. The quorum needs more than half
        // of the house: 60 of 100 m² is enough, while 40 is not, and neither is exactly 50.
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("absent");
        QTest::addColumn<QString>("owners"); // areas of the owners of flats 2 and 10
        QTest::addColumn<QString>("rooms"); // areas of flats 2 and 10 that month; empty for none
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<int>("form");
        const QString quorum = QStringLiteral("Кворум имеется, собрание правомочно");
        const QString noQuorum = QStringLiteral("Кворум отсутствует, собрание НЕ правомочно");
        // The first place takes the area of the rooms, the second that of the participants. For
        // the row with owners 901, 902 and 903 that is 100 against 40 + 60 + 60 = 160.
        const QString mismatch = QStringLiteral(
            "Не совпадают сумма площадей помещений (%1) и сумма площадей помещений участников "
            "собрания (%2). Проверьте список собственников!");
        const QString noArea = QStringLiteral("Нет площади помещений дома на месяц собрания: "
                                              "кворум определить нельзя. Проверьте площади "
                                              "помещений дома!");
        // Until owners are listed the line stays empty, with no colour of its own.
        QTest::newRow("more present") << "902"
                                      << "901"
                                      << "40 60"
                                      << "40 60" << quorum << "Blue" << 30000;
        QTest::newRow("fewer present") << "901"
                                       << "902"
                                       << "40 60"
                                       << "40 60" << noQuorum << "Red" << 30000;
        QTest::newRow("equal") << "901"
                               << "902"
                               << "50 50"
                               << "50 50" << noQuorum << "Red" << 30000;
        QTest::newRow("all absent") << QString() << "901 902"
                                    << "40 60"
                                    << "40 60" << noQuorum << "Red" << 30000;
        QTest::newRow("part of the house")
            << "901" << QString() << "40 60"
            << "40 60" << mismatch.arg("100", "40") << "maroon" << 30000;
        QTest::newRow("more than the house")
            << "901 902 903" << QString() << "40 60"
            << "40 60" << mismatch.arg("100", "160") << "maroon" << 30000;
        // An ownership registered and archived since (the flat sold after the meeting) counts.
        QTest::newRow("archived ownership") << "901 903" << QString() << "40 60"
                                            << "40 60" << quorum << "Blue" << 30000;
        // The owners' areas brought to a later measurement: the meeting's month counts.
        QTest::newRow("owners' areas of a later month") << "902"
                                                        << "901"
                                                        << "45 65"
                                                        << "40 60" << quorum << "Blue" << 30000;
        QTest::newRow("no owners") << QString() << QString() << "40 60"
                                   << "40 60" << QString() << QString() << 30000;
        // Without owners the line stays empty even when the house has no areas; the message about
        // the area appears only once somebody is listed.
        QTest::newRow("nothing") << QString() << QString() << "40 60" << QString() << QString()
                                 << QString() << 30000;
        // The areas go into the database with a point and must be shown with a comma: 40.5 + 60.25
        // reads as "100,75".
        QTest::newRow("areas as the user reads them")
            << "901" << QString() << "40.5 60.25"
            << "40.5 60.25" << mismatch.arg("100,75", "40,5") << "maroon" << 30000;
        // The owners listed are not the house: those present may hold a quarter of it.
        QTest::newRow("no house area") << "902"
                                       << "901"
                                       << "40 60" << QString() << noArea << "maroon" << 30000;
        // Absentee voting counts the decisions handed in, not the owners listed as present.
        QTest::newRow("absentee, no decision") << "902"
                                               << "901"
                                               << "40 60"
                                               << "40 60" << noQuorum << "Red" << 30002;
        // The same people as in the absentee row, and no decisions either, but here those present
        // count, so the 60 of 100 m² make a quorum.
        QTest::newRow("mixed, present") << "902"
                                        << "901"
                                        << "40 60"
                                        << "40 60" << quorum << "Blue" << 30001;
        // 0.1 and 0.2 do not add up to exactly 0.3 in binary floating point. A strict comparison
        // of the two sums could report a mismatch where there is none.
        QTest::newRow("float sums") << "901 902" << QString() << "0.1 0.2"
                                    << "0.1 0.2" << quorum << "Blue" << 30000;
    }
    // Writes the areas, the form of voting and the participants by SQL, then lets refresh() work
    // out the line. Nothing is saved through the form.
    void quorum()
    {
        QFETCH(QString, present);
        QFETCH(QString, absent);
        QFETCH(QString, owners);
        QFETCH(QString, rooms);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        QFETCH(int, form);
        TestDb::exec(QStringLiteral("UPDATE vt_meetings SET voting_form = %1").arg(form));
        const QStringList ownerAreas = owners.split(' ');
        TestDb::exec(QStringLiteral("UPDATE vt_owners SET area = %1 WHERE account_code = 901")
                         .arg(ownerAreas.at(0)));
        // Account 902 has two ownerships, 902 and the archived 903, so both take the second area.
        TestDb::exec(QStringLiteral("UPDATE vt_owners SET area = %1 WHERE account_code = 902")
                         .arg(ownerAreas.at(1)));
        // Areas of the meeting's month come from January; May's must not count.
        if (rooms.isEmpty()) {
            // Removes the January areas, leaving those of May, which lie after the meeting in
            // April. They must not stand in for the month, so the quorum cannot be determined.
            TestDb::exec("DELETE FROM Room_Info WHERE Current_Month = 1");
        } else {
            const QStringList roomAreas = rooms.split(' ');
            TestDb::exec(
                QStringLiteral("UPDATE Room_Info SET Area_Common = %1 WHERE Room_Code = 9002 AND "
                               "Current_Month = 1")
                    .arg(roomAreas.at(0)));
            TestDb::exec(
                QStringLiteral("UPDATE Room_Info SET Area_Common = %1 WHERE Room_Code = 9010 AND "
                               "Current_Month = 1")
                    .arg(roomAreas.at(1)));
        }
        // The key runs on from those present to those absent, so the participant keys do not
        // clash. Skipping empty parts turns an empty list into no participants; otherwise it would
        // give one with an empty owner.
        int key = 1;
        for (const QString &owner : present.split(' ', Qt::SkipEmptyParts))
            addParticipant(key++, 30012, owner);
        for (const QString &owner : absent.split(' ', Qt::SkipEmptyParts))
            addParticipant(key++, 30020, owner);
        refresh();
        QCOMPARE(panel->lblQuorum1->text(), text);
        // An empty colour means an empty style sheet, so a colour left from an earlier state would
        // be noticed.
        QCOMPARE(panel->lblQuorum1->styleSheet(),
                 colour.isEmpty() ? QString()
                                  : QStringLiteral("QLabel { color : %1; }").arg(colour));
    }

    // The votes of each owner listed show as the documents print them: four decimals at most,
    // with a decimal comma, of the area of the meeting's month (flat 2 measured 42,2 m² then,
    // its owner's area brought to a later 45 m²).
    void votesShownAtFourDecimals()
    {
        TestDb::exec("UPDATE Room_Info SET Area_Common = 42.2 WHERE Room_Code = 9002 AND "
                     "Current_Month = 1");
        TestDb::exec("UPDATE vt_owners SET area = 45, share_numerator = 5, share_denominator "
                     "= 12 WHERE owner_key = 901");
        // No month is given, so flat 10 has the same area in January and in May and only flat 2
        // tests the choice of the month.
        TestDb::exec("UPDATE Room_Info SET Area_Common = 60.01 WHERE Room_Code = 9010");
        TestDb::exec("UPDATE vt_owners SET area = 60.01, share_numerator = 1, share_denominator "
                     "= 2 WHERE owner_key = 902");
        addParticipant(1, 30012, "901");
        addParticipant(2, 30020, "902");
        refresh();
        QPopStandardItemModel *model = panel->tblReference->model;
        QCOMPARE(model->rowCount(), 2);
        // 42.2 × 5 / 12 = 17.58333…, shown as "17,5833". From the owner's later 45 m² it would be
        // 18.75.
        QCOMPARE(variantText(model->index(0, 5).data()), QStringLiteral("17,5833"));
        // 60.01 / 2 = 30.005, shown without a closing zero: four decimals are the limit and not a
        // fixed width.
        QCOMPARE(variantText(model->index(1, 5).data()), QStringLiteral("30,005"));
    }

    // The roles are named in a fixed order: initiator, chairman, secretary, commission. One absent
    // role takes the singular "Отсутствует", several take "Отсутствуют", and both texts end with a
    // blank.
    void roles_data()
    {
        QTest::addColumn<QList<int>>("roles");
        QTest::addColumn<QString>("text");
        QTest::newRow("all") << QList<int> { 30006, 30007, 30008, 30010 }
                             << "Инициатор, председатель, секретарь и счётная комиссия в списке "
                                "участников имеются.";
        QTest::newRow("no secretary")
            << QList<int> { 30006, 30007, 30010 } << "Отсутствует секретарь собрания. ";
        QTest::newRow("no initiator, no commission")
            << QList<int> { 30007, 30008 }
            << "Отсутствуют инициатор собрания, счётная комиссия собрания. ";
        QTest::newRow("no chairman, no secretary")
            << QList<int> { 30006, 30010 }
            << "Отсутствуют председатель собрания, секретарь собрания. ";
        QTest::newRow("none") << QList<int>()
                              << "Отсутствуют инициатор собрания, председатель собрания, "
                                 "секретарь собрания, счётная комиссия собрания. ";
    }
    void roles()
    {
        QFETCH(QList<int>, roles);
        QFETCH(QString, text);
        int key = 1;
        // One owner may hold all the roles at once, each as a participant row of its own, so owner
        // 901 is enough for every case.
        for (int role : roles)
            addParticipant(key++, role, "901");
        refresh();
        QCOMPARE(panel->lblQuorum2->text(), text);
        // The line is blue only with all four roles; a single absent one turns it red.
        QCOMPARE(panel->lblQuorum2->styleSheet(),
                 roles.size() == 4 ? QStringLiteral("QLabel { color : Blue; }")
                                   : QStringLiteral("QLabel { color : Red; }"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestMeetingParticipants)
#include "tst_meetingparticipants.moc"
