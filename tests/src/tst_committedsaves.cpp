/*
 * Makes the program's save actions through their real panels while the database is dropped at a
 * chosen point, then compares the words shown to the user with the rows read back. A set-up,
 * setUp() or nestedSave(), builds the window and leaves the action in m_press and the query that
 * shows its effect in m_stored. The tests then go in one order: prepare the fault, arm it, run
 * pressed() to act and collect messages, check that the loss came, disarm, restore the connection
 * and read the rows again. Since m_press holds raw pointers into the windows, those windows must
 * outlive the press. init() resets the state the set-ups add to, and cleanup() ends the fault
 * before it takes down windows and databases.
 */
#include "QGUIExtender.h"
#include "bulletinsreport.h"
#include "dlgapps.h"
#include "dlgcalendar.h"
#include "dlginviteds.h"
#include "dlgself.h"
#include "dlgsimplelist.h"
#include "dlgtenants.h"
#include "documentfixture.h"
#include "fiasfixture.h"
#include "firmfixture.h"
#include "frmsumowners.h"
#include "lostconnection.h"
#include "meetingcard.h"
#include "ownersfixture.h"
#include "panelcalendar.h"
#include "panelcontracts.h"
#include "panelinviteds.h"
#include "panelmeetinghead.h"
#include "panelmeetinglines.h"
#include "panelmeetingparticipants.h"
#include "panelownervoiting.h"
#include "panelprotocollines.h"
#include "panelself.h"
#include "panelsimplelist.h"
#include "panelsumowners.h"
#include "paneltenants.h"
#include "panelvoting.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "samplereference.h"
#include "savefault.h"
#include "testsupport.h"
#include "transactions.h"
#include "votingfixture.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace LostConnection;

namespace {

// The words of each outcome.
const QString notMadeOnFile = QStringLiteral("Действие не выполнено: повторите его немного позже.");
// Searched for as a part of the message, with case counted. The small first letter keeps it from
// matching the sentence used for a database file, which begins with a capital, so the two outcomes
// cannot pass for each other.
const QString notMadeOnServer = QStringLiteral("действие не выполнено");
// Looked for both where it must appear and where it must not. It does not contain "не выполнено",
// which lets the main test demand this sentence and forbid those two words in the same message.
const QString storedNotShown = QStringLiteral(
    "Изменения сохранены, но показать их не удалось: повторять действие не нужно.");
// Expected for a loss at the commit on a server alone: there the commit may have gone through
// although its answer was lost. With a database file the same point counts as an action not made.
const QString unknown
    = QStringLiteral("неизвестно, сохранены ли изменения: проверьте, прежде чем повторять");

// Travels through the test table as an int and is cast back in the test. A new value needs a case
// in setUp(), which otherwise returns false for it, and an entry in addSaves(), without which no
// row runs it.
enum Save {
    AgendaItemAdded,
    AgendaItemDeleted,
    AgendaItemMoved,
    MinutesSaved,
    MeetingCardSaved,
    MeetingCopied,
    VotesByItem,
    VotesByOwner,
    Unanimous,
    OwnersTakenIntoMeeting,
    AppendixList,
    OwnerRegistered,
    OwnerDeleted,
    ParticipantElected,
    ParticipantDeletedWithItem,
    FirmCardSaved,
    FirmContractSaved,
    ReferenceGroupDeletion,
    SimpleListEntryInItsWindow,
    InvitedPersonInItsWindow,
};

// A window that a window opens over itself, saved in and closed.
enum Nested {
    // The inner window comes first in each name and the outer one after "From". nestedSave() tests
    // for OwnersFromInviteds and FirmCardFromParticipants and InvitedsFromParticipants by name,
    // and OwnersFromParticipants shares the last branch with OwnersFromInviteds.
    OwnersFromInviteds,
    OwnersFromParticipants,
    InvitedsFromParticipants,
    FirmCardFromParticipants
};

} // namespace

// Every save of the program, its database lost before its commit, at it and after it: what the
// user is told says whether the change is stored, and it is, or is not, as said.
class TestCommittedSaves : public QObject
{
    Q_OBJECT

private:
    // One folder serves all the tests of this object, and createDatabase() uses the same file name
    // in it each time, so cleanup() has to drop one test's database before the next one is
    // created.
    QTemporaryDir m_dir;
    // Owns the outer window, or a bare panel made without a parent. Windows opened from it are not
    // held here; cleanup() deletes those that are still top-level widgets after this one is gone.
    std::unique_ptr<QWidget> m_window;
    // The user's action as a callable. Its lambdas keep raw pointers to panels, so it may run only
    // while those panels exist, and a set-up that replaces m_window has to replace this too.
    std::function<void()> m_press;
    // A SELECT, run before and after the press; any difference in its rows counts as stored. It
    // must therefore read a column or a row that the save changes, or a stored change would look
    // like a lost one.
    QString m_stored; // what the save changes
    // Given to the questions in the order they come up. pressed() queues them without removing
    // them, so a set-up that presses once itself must set them anew for the press under test.
    QList<QDialogButtonBox::StandardButton> m_answers;
    // Text for the input boxes of the press, queued afresh by each pressed() just like m_answers.
    QStringList m_inputs;
    // Handed to SaveFault::arm() with the point of loss. It is 2 in the set-ups whose press
    // commits twice and 1 in the others.
    int m_commits = 1; // of the press
    // Whether the window shows what is stored; none for a window not asked.
    std::function<bool()> m_showsStored;

    // False when the database did not open. The set-ups pass that on, so the test stops at its own
    // QVERIFY instead of going on with a window that has nothing to read.
    bool createDatabase(const QString &sql, bool demo)
    {
        return TestDb::createMainFile(m_dir.filePath(QStringLiteral("main.sqlite")), sql, demo)
            .isOpen();
    }

    // Meeting 50 of the demo house, without votes, its agenda item 500.
    bool agenda()
    {
        if (!createDatabase(QStringLiteral("INSERT INTO vt_meetings (meeting_key, house_code, "
                                           "meeting_number, meeting_date, protocol_date, "
                                           "voting_form) VALUES (50, 1, 7, '2124-03-15', "
                                           "'2124-03-16', 30000); INSERT INTO vt_meeting_items "
                                           "(item_key, meeting_key, decision_type, item_number, "
                                           "item_text) VALUES (500, 50, 30013, 1, 'Вопрос');"),
                            true))
            return false;
        // The panel has no parent, so it goes to m_window at once: the early return below then
        // leaves it owned, and cleanup() deletes it.
        auto *lines = new PanelMeetingLines(nullptr, QString(), false, QStringLiteral("50"));
        m_window.reset(lines);
        if (!waitForSetUp(*lines))
            return false;
        lines->operateClearing(true);
        // Reads the key, the number and the text, so that adding, deleting and renumbering an item
        // each change the result. A save that touches another column needs a query of its own, as
        // MinutesSaved has.
        m_stored = QStringLiteral("SELECT item_key, item_number, item_text FROM vt_meeting_items "
                                  "WHERE meeting_key = 50 ORDER BY 1");
        return true;
    }

    // The voting fixture's meeting 1, every row of the tab given a vote of its own.
    template<class Panel> bool voting(Panel *panel, int firstVote)
    {
        // Takes ownership of the panel before anything can fail. It is a template because the two
        // voting panels are unrelated types here that share the member names sumTable and pbOk.
        m_window.reset(panel);
        m_stored = QStringLiteral("SELECT * FROM vt_votes ORDER BY vote_key");
        // Ticks the third vote column, two to the right of the first, in every row. The cells must
        // already have items, since item() gives null for an empty cell and the result is used
        // unchecked.
        for (int row = 0; row < panel->sumTable->rowCount(); ++row)
            panel->sumTable->item(row, firstVote + 2)->setCheckState(Qt::Checked);
        m_press = [panel] { QTest::mouseClick(panel->pbOk, Qt::LeftButton); };
        // With no rows the loop ticks nothing and the press would have no votes to store, so an
        // empty table counts as a failed set-up.
        return panel->sumTable->rowCount() > 0;
    }

    // Brings the window to the state just before the user's last action and puts that action in
    // m_press. A false result means that a precondition did not hold, such as a selection that did
    // not take or a button that stayed disabled. Two cases call it again for an earlier save and
    // make that save without any fault, because their own action needs its result.
    bool setUp(Save save)
    {
        switch (save) {
        case AgendaItemAdded: {
            if (!agenda())
                return false;
            auto *lines = static_cast<PanelMeetingLines *>(m_window.get());
            lines->cmbDecisionType->select(QStringLiteral("30013"));
            lines->edItemText->setPlainText(QStringLiteral("О благоустройстве двора"));
            lines->edVotingPropose->setPlainText(QStringLiteral("Благоустроить двор"));
            m_press = [lines] { QTest::mouseClick(lines->pbOk, Qt::LeftButton); };
            // Compares the entries in the list with the rows stored. The meeting starts with item
            // 500 alone, so once the new item is stored there are 2 rows, and a list still showing
            // 1 entry was not read anew.
            m_showsStored = [this, lines] {
                return lines->cmbList->count() == TestDb::rowTexts(m_stored).size();
            };
            return true;
        }
        case AgendaItemDeleted: {
            if (!agenda())
                return false;
            auto *lines = static_cast<PanelMeetingLines *>(m_window.get());
            lines->cmbList->select(QStringLiteral("500"));
            // The deletion asks for consent first. The answer waits here until pressed() hands it
            // to its dialog watcher.
            m_answers << QDialogButtonBox::Yes;
            m_press = [lines] { lines->operateDeletion(); };
            // Checks that the selection took, since without it the press would not act on item
            // 500.
            return lines->cmbList->currentCode() == QLatin1String("500");
        }
        case AgendaItemMoved: {
            if (!agenda())
                return false;
            // Moving an item down takes a second one below it. It is inserted after agenda() has
            // filled the panel, so the panel is cleared again before item 500 is chosen.
            TestDb::exec(QStringLiteral("INSERT INTO vt_meeting_items (item_key, meeting_key, "
                                        "decision_type, item_number, item_text) VALUES (501, 50, "
                                        "30013, 2, 'Второй')"));
            auto *lines = static_cast<PanelMeetingLines *>(m_window.get());
            lines->operateClearing(true);
            lines->cmbList->select(QStringLiteral("500"));
            m_press = [lines] { QTest::mouseClick(lines->pbSucc, Qt::LeftButton); };
            // A mouse click on a disabled button does nothing, and then no commit would come for
            // the fault to strike.
            return lines->pbSucc->isEnabled();
        }
        case MinutesSaved: {
            if (!agenda())
                return false;
            // Replaces the panel that agenda() left in m_window. The data stays, so the minutes
            // are written for the same item 500.
            auto *minutes = new PanelProtocolLines(nullptr, QString(), false, QStringLiteral("50"));
            m_window.reset(minutes);
            if (!waitForSetUp(*minutes))
                return false;
            minutes->operateClearing(true);
            minutes->cmbList->select(QStringLiteral("500"));
            minutes->edDecide->setPlainText(QStringLiteral("Решено"));
            // The query left by agenda() does not read the column "decide", so with it a stored
            // decision would look the same as one that was lost.
            m_stored = QStringLiteral("SELECT item_key, decide FROM vt_meeting_items ORDER BY 1");
            m_press = [minutes] { QTest::mouseClick(minutes->pbOk, Qt::LeftButton); };
            return minutes->cmbList->currentCode() == QLatin1String("500");
        }
        case MeetingCardSaved: {
            if (!createDatabase(QString(), true))
                return false;
            auto *card = new PanelMeetingHead(nullptr, QString(), true, QString());
            m_window.reset(card);
            MeetingCard::showNew(card);
            m_stored = QStringLiteral("SELECT meeting_key, house_code, meeting_number, "
                                      "meeting_date FROM vt_meetings ORDER BY 1");
            // The click saves a meeting that is not in the table yet, so a stored save shows as
            // one more row.
            m_press = [card] { QTest::mouseClick(card->pbOk, Qt::LeftButton); };
            return true;
        }
        case MeetingCopied: {
            // Saves a meeting first with no fault armed. A message told by that press means it did
            // not go as planned, and the copy would then start from an unknown state.
            if (!setUp(MeetingCardSaved) || !pressed().isEmpty())
                return false;
            // The meeting just saved, copied to the day chosen in the calendar.
            auto *card = static_cast<PanelMeetingHead *>(m_window.get());
            // The day is chosen inside the press by emitting the calendar panel's own signal, so
            // the copying and its commit fall within the armed fault. The date is sent only when
            // exactly one calendar is open.
            m_press = [card] {
                card->operateCopying();
                const QList<DlgCalendarr *> calendars = topLevelWindows<DlgCalendarr>();
                if (calendars.size() == 1)
                    emit calendars.first()->panel->CalendarrClose(QDate(2024, 9, 2));
            };
            // The card must still have a meeting chosen, as that is the one to be copied.
            return !card->cmbList->currentCode().isEmpty();
        }
        case VotesByItem:
        case Unanimous: {
            if (!createDatabase(VotingFixture::sql() + VotingFixture::fiveOwnerRows(), false))
                return false;
            // The panel goes to m_window only inside voting(), which then ticks the votes of the
            // item chosen here. The item therefore has to be selected before that call.
            auto *panel = new PanelVoting(nullptr, QStringLiteral("1"));
            panel->populate();
            panel->cmbItem->select(QStringLiteral("1"));
            if (!voting(panel, PanelVoting::FirstVoteColumn))
                return false;
            // Replaces the press that voting() has set. The two clicks make one press, so the
            // input asked for by the first and the save made by the second share a watcher and a
            // count of commits.
            if (save == Unanimous) {
                m_inputs << QStringLiteral("против");
                m_press = [panel] {
                    QTest::mouseClick(panel->pbAll, Qt::LeftButton);
                    QTest::mouseClick(panel->pbOk, Qt::LeftButton);
                };
            }
            return true;
        }
        case VotesByOwner: {
            if (!createDatabase(VotingFixture::sql() + VotingFixture::fiveOwnerRows(), false))
                return false;
            // The table by owner has its own constant for the first vote column, passed on to
            // voting(), so the tick lands on the third vote in this layout as well.
            auto *panel = new PanelOwnerVoiting(nullptr, QStringLiteral("1"), QString());
            panel->cmbBulletinCode->select(0);
            return voting(panel, PanelOwnerVoiting::FirstVoteColumn);
        }
        case OwnersTakenIntoMeeting: {
            if (!createDatabase(QString(), true))
                return false;
            // A meeting of the demo house that registered nobody yet.
            TestDb::exec(QStringLiteral("INSERT INTO vt_meetings (meeting_key, house_code, "
                                        "meeting_number, meeting_date, protocol_date, "
                                        "voting_form) VALUES (50, 1, 7, '2124-03-15', "
                                        "'2124-03-16', 30000)"));
            // Opened from the participants' tab, which lists what it adds.
            auto *tab = new PanelMeetingParticipants(nullptr, QString(), true, QString());
            m_window.reset(tab);
            if (!waitForSetUp(*tab))
                return false;
            // The key is set directly because the tab stands alone here, without a window around
            // it to choose the meeting. It has to come before the owners' window is opened for
            // that meeting.
            tab->meetingKey = QStringLiteral("50");
            tab->pbListOwners_clicked();
            const QList<FrmSumOwners *> windows = topLevelWindows<FrmSumOwners>();
            // Demanding exactly one window makes first() below valid and makes sure that the panel
            // used is the one just opened.
            if (windows.size() != 1)
                return false;
            PanelSumOwners *panel = windows.first()->panel;
            m_stored = QStringLiteral("SELECT owner_key, participant_type FROM "
                                      "vt_meeting_participants WHERE meeting_key = 50 ORDER BY 1");
            // The button belongs to the second window, while m_window stays the tab that opened
            // it. Both have to be alive when this runs.
            m_press = [panel] { QTest::mouseClick(panel->pbAddParticipants, Qt::LeftButton); };
            // The press can add participants only if owners are listed and the button takes a
            // click.
            return panel->sumTable->rowCount() > 0 && panel->pbAddParticipants->isEnabled();
        }
        case AppendixList: {
            if (!createDatabase(
                    QStringLiteral("INSERT INTO vt_meetings (meeting_key, house_code, "
                                   "meeting_number, meeting_date, voting_form, notification) "
                                   "VALUES (3, 3, 1, '2019-10-01', 30001, 30003);"),
                    true))
                return false;
            auto *panel = new PanelApps(nullptr, QStringLiteral("3"));
            m_window.reset(panel);
            panel->operateClearing(true);
            m_stored = QStringLiteral("SELECT app_type, name FROM vt_protocol_app WHERE "
                                      "meeting_key = 3 ORDER BY app_key");
            // The saving method is called directly rather than through a button, so a loss inside
            // it is met just as the panel meets it.
            m_press = [panel] {
                QTest::keyClick(panel, Qt::Key_Shift);
                panel->SaveApps();
            };
            return panel->sumTable->rowCount() > 0;
        }
        case OwnerRegistered: {
            if (!createDatabase(OwnersFixture::registerSql(), false))
                return false;
            auto *panel = new PanelTenants(nullptr, QString(), false);
            m_window.reset(panel);
            if (!OwnersFixture::ready(panel))
                return false;
            // The premises, the person and the ownership details are all filled in before the
            // press, so that the one click on Ok has a whole entry to store.
            OwnersFixture::choosePremises(panel, QStringLiteral("1"), QStringLiteral("103"));
            panel->cmbPersonCode->select(QStringLiteral("6"));
            OwnersFixture::fillOwner(panel, "1", "1", "20.5", "01.02.2020");
            m_stored = QStringLiteral("SELECT owner_key, person_code, account_code FROM "
                                      "vt_owners ORDER BY 1");
            m_press = [panel] { QTest::mouseClick(panel->pbOk, Qt::LeftButton); };
            return true;
        }
        case OwnerDeleted: {
            if (!createDatabase(OwnersFixture::registerSql() + OwnersFixture::ownersInsert()
                                    + "(1, 1, 101, '2015-05-05', 'Д', NULL, 0, 44, 1, 1, 0, 0);",
                                false))
                return false;
            auto *panel = new PanelTenants(nullptr, QString(), false);
            m_window.reset(panel);
            if (!OwnersFixture::ready(panel))
                return false;
            // The fixture row above is inserted with owner key 1, so the first entry should be
            // that owner. The return below checks it before anything is deleted.
            panel->cmbList->setCurrentIndex(0);
            m_answers << QDialogButtonBox::Yes;
            m_stored = QStringLiteral("SELECT owner_key FROM vt_owners ORDER BY 1");
            m_press = [panel] { panel->operateDeletion(); };
            return panel->cmbList->currentCode() == QLatin1String("1");
        }
        case ParticipantElected: {
            if (!agenda())
                return false;
            // Deletes the agenda panel before the participants' tab is built; only the meeting
            // that agenda() stored is needed from here on.
            m_window.reset();
            auto *tab = new PanelMeetingParticipants(nullptr, QString(), true, QString());
            m_window.reset(tab);
            if (!waitForSetUp(*tab))
                return false;
            tab->meetingKey = QStringLiteral("50");
            tab->operateClearing(true);
            // The secretary elected at the meeting: his item comes first on its agenda.
            tab->cmbType->select(QStringLiteral("30008"));
            tab->cmbParticipant->cmbComboBox->setCurrentIndex(0);
            tab->cbCurrent->setChecked(true);
            // The press asks for a text and for consent. Both are prepared here, in separate
            // queues, so their order relative to each other does not matter.
            m_inputs << QStringLiteral("1");
            m_answers << QDialogButtonBox::Yes;
            m_stored = QStringLiteral(
                "SELECT 'P', participant_key, participant_type FROM vt_meeting_participants "
                "WHERE meeting_key = 50 UNION ALL SELECT 'I', item_key, item_number FROM "
                "vt_meeting_items WHERE meeting_key = 50 ORDER BY 1, 2");
            m_press = [tab] { QTest::mouseClick(tab->pbOk, Qt::LeftButton); };
            return tab->cmbParticipant->cmbComboBox->currentIndex() == 0;
        }
        case ParticipantDeletedWithItem: {
            // The election is made in full first, without a fault. Its press must tell nothing, or
            // there would be no elected participant to delete.
            if (!setUp(ParticipantElected) || !pressed().isEmpty())
                return false;
            auto *tab = static_cast<PanelMeetingParticipants *>(m_window.get());
            // The key was given by the program when it saved the participant, so it is read back
            // from the table by participant type instead of being assumed.
            const QStringList elected = TestDb::rowTexts(
                QStringLiteral("SELECT participant_key FROM vt_meeting_participants WHERE "
                               "meeting_key = 50 AND participant_type = 30008"));
            if (elected.size() != 1)
                return false;
            tab->cmbList->select(elected.first());
            // The text answered during the election must go, since pressed() would otherwise queue
            // it again for the deletion.
            m_inputs.clear();
            // The item electing him is removed, committed, before he is.
            m_answers = { QDialogButtonBox::Yes, QDialogButtonBox::Yes };
            m_commits = 2;
            m_press = [tab] { tab->operateDeletion(); };
            // Checks both that the right participant is chosen and that he is shown as elected,
            // because only then does his deletion involve an agenda item.
            return tab->cmbList->currentCode() == elected.first() && tab->cbCurrent->isChecked();
        }
        case FirmCardSaved:
        case FirmContractSaved: {
            if (!createDatabase(FirmFixture::sql(), false))
                return false;
            // The firm's card needs this second database besides the main one. It has to exist
            // before the panel is made, and cleanup() drops it under its own name.
            TestDb::createFias(FiasFixture::sql());
            auto *panel = new PanelSelf(nullptr, QString(), false);
            m_window.reset(panel);
            // The card and its contracts part start each on its own.
            if (!showActive(panel) || !deferredStartDone(panel))
                return false;
            panel->cmbList->select(QStringLiteral("1"));
            // Reads firm names and contract numbers together, so one query serves both cases: a
            // changed name shows for the card and a changed number for the contract.
            m_stored = QStringLiteral("SELECT Firm_Code, Firm_Name FROM Firms UNION ALL SELECT "
                                      "Contract_Code, Management_Contract_Number FROM "
                                      "House_Management_Contracts ORDER BY 1, 2");
            m_press = [panel] { QTest::mouseClick(panel->pbOk, Qt::LeftButton); };
            if (save == FirmCardSaved) {
                panel->edName->setText(QStringLiteral("Уют и партнёры"));
                return panel->cmbList->currentCode() == QLatin1String("1");
            }
            // The card's Ok saves the card, then the contract chosen in it.
            PanelContracts *contracts = panel->pnlContracts;
            contracts->cmbHouse->select(QStringLiteral("1"));
            contracts->cmbList->select(QStringLiteral("1"));
            contracts->edContractNumber->setText(QStringLiteral("A-2"));
            // The firm's name is left as it was, so the card's commit, the first, changes nothing
            // in m_stored. The rows differ only once the second commit has stored the number A-2.
            m_commits = 2;
            return contracts->cmbList->currentCode() == QLatin1String("1");
        }
        case ReferenceGroupDeletion: {
            if (!createDatabase(QStringLiteral("CREATE TABLE tst_refs (k INTEGER PRIMARY KEY, "
                                               "name TEXT NOT NULL); INSERT INTO tst_refs VALUES "
                                               "(1, 'Alpha'), (2, 'Beta'), (3, 'Gamma');"),
                                false))
                return false;
            // Group deletion, with the panel's signals.
            auto *panel = new SampleReferencePanel(nullptr, 0x27);
            m_window.reset(panel);
            if (!waitForSetUp(*panel))
                return false;
            // Each row is added to the selection, since the flag used is Select without Clear; a
            // clearing flag would leave only the last row chosen. Rows 0 and 2 leave an unselected
            // one between them.
            for (int row : { 0, 2 })
                panel->tblReference->selectionModel()->select(
                    panel->tblReference->model->index(row, 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
            m_answers << QDialogButtonBox::Yes << QDialogButtonBox::Yes;
            m_commits = 2;
            m_stored = QStringLiteral("SELECT k, name FROM tst_refs ORDER BY k");
            m_press = [panel] { panel->operateDeletion(); };
            return true;
        }
        case SimpleListEntryInItsWindow: {
            // Null when the window did not open as expected. The window itself is already in
            // m_window by then, so nothing needs to be freed here.
            PanelSimpleList *panel = simpleList();
            if (!panel)
                return false;
            panel->edName->setText(QStringLiteral("Акт"));
            m_press = [panel] { QTest::mouseClick(panel->pbOk, Qt::LeftButton); };
            return true;
        }
        case InvitedPersonInItsWindow: {
            if (!createDatabase(OwnersFixture::registerSql(), false))
                return false;
            auto *window = new DlgInviteds(nullptr, QString(), false);
            m_window.reset(window);
            PanelInviteds *panel = window->panel;
            // The window is shown and made active before it is filled, and its panel has to finish
            // its deferred start first, or that start could still change the fields.
            if (!showActive(window) || !deferredStartDone(panel))
                return false;
            panel->edInvitedName->setText(QStringLiteral("Белова Ирина"));
            panel->edDocument->setPlainText(QStringLiteral("Доверенность"));
            m_stored = QStringLiteral("SELECT invited_key, invited_name FROM vt_inviteds");
            m_press = [panel] { QTest::mouseClick(panel->pbOk, Qt::LeftButton); };
            return true;
        }
        }
        // Each case above returns by itself, so this is reached only for a value outside the enum.
        return false;
    }

    // Over the demo data, the window the outer one opens as the program opens it, with the outer
    // one active, an entry saved in it; the press to make in the outer window is m_press.
    bool nestedSave(Nested nested)
    {
        if (!createDatabase(QString(), true))
            return false;
        TestDb::createFias(FiasFixture::sql());
        // Becomes the parent of the inner window, which ties the lifetime of the inner one to the
        // outer.
        QWidget *outer = nullptr;
        if (nested == OwnersFromInviteds) {
            auto *window = new DlgInviteds(nullptr, QString(), false);
            m_window.reset(window);
            PanelInviteds *panel = window->panel;
            if (!showActive(window) || !deferredStartDone(panel))
                return false;
            panel->cmbList->select(QStringLiteral("2"));
            m_answers << QDialogButtonBox::Yes;
            // This press would delete the chosen person, but the tests lose its first read, so it
            // ends before anything is stored.
            m_press = [panel] { panel->operateDeletion(); };
            outer = window;
        } else {
            auto *tab = new PanelMeetingParticipants(nullptr, QString(), true, QString());
            m_window.reset(tab);
            if (!showActive(tab) || !waitForSetUp(*tab))
                return false;
            tab->meetingKey = QStringLiteral("1");
            tab->operateClearing(true);
            // This press only chooses another entry of the list. It reads and stores nothing, so a
            // message calling a change stored could only stem from the save in the inner window.
            m_press = [tab] { tab->cmbList->setCurrentIndex(1); };
            outer = tab;
        }
        // Answers the questions of the inner save only. The watcher ends with this function, so
        // answers left unused cannot reach the press under test, which has a watcher of its own.
        DialogWatcher answers;
        for (int question = 0; question < 3; ++question)
            answers.answerNext(QDialogButtonBox::Yes);
        // Turns null by itself if the window is deleted when it closes. A plain pointer would
        // dangle in the wait below.
        QPointer<QWidget> inner;
        if (nested == FirmCardFromParticipants) {
            auto *window = new DlgSelf(outer, QStringLiteral("1"), true);
            inner = window;
            PanelSelf *card = window->panel;
            if (!showActive(window) || !deferredStartDone(window))
                return false;
            card->cmbList->select(QStringLiteral("1"));
            card->pnlContracts->cmbHouse->select(QStringLiteral("1"));
            card->pnlContracts->cmbList->select(QStringLiteral("2"));
            // Only the contract's number is edited. Ok on the card saves the card and then this
            // contract, so finding the number stored shows that the whole chain was completed.
            card->pnlContracts->edContractNumber->setText(QStringLiteral("УД-06/18"));
            m_stored = QStringLiteral("SELECT Management_Contract_Number FROM "
                                      "House_Management_Contracts ORDER BY 1");
            QTest::mouseClick(card->pbOk, Qt::LeftButton);
        } else if (nested == InvitedsFromParticipants) {
            auto *window = new DlgInviteds(outer, QString(), true);
            inner = window;
            PanelInviteds *panel = window->panel;
            if (!showActive(window) || !deferredStartDone(panel))
                return false;
            panel->edInvitedName->setText(QStringLiteral("Белова Ирина"));
            panel->edDocument->setPlainText(QStringLiteral("Доверенность"));
            m_stored = QStringLiteral("SELECT invited_name FROM vt_inviteds ORDER BY 1");
            QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        } else {
            auto *window = new DlgTenants(outer, QString(), true);
            inner = window;
            PanelTenants *panel = window->panel;
            if (!showActive(window) || !deferredStartDone(panel))
                return false;
            panel->cmbList->setCurrentIndex(0);
            panel->edComment->setPlainText(QStringLiteral("Проверено"));
            m_stored = QStringLiteral("SELECT comment FROM vt_owners ORDER BY 1");
            QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        }
        answers.poll();
        // The picker closes once its entry is stored.
        if (!QTest::qWaitFor([&inner] { return !inner || !inner->isVisible(); }))
            return false;
        // Confirms that the inner save really was stored, as the test is about what it leaves
        // behind. m_stored reads one table, so only the text typed in that branch can be found:
        // the comment as part of the joined rows, the other two as a whole row.
        return TestDb::rowTexts(m_stored)
                   .join(QLatin1Char(' '))
                   .contains(QStringLiteral("Проверено"))
            || TestDb::rowTexts(m_stored).contains(QStringLiteral("Белова Ирина"))
            || TestDb::rowTexts(m_stored).contains(QStringLiteral("УД-06/18"));
    }

    // The window of the simple lists, which keeps the rest of the program waiting, open on a
    // list of two entries.
    PanelSimpleList *simpleList()
    {
        if (!createDatabase(
                QStringLiteral("INSERT INTO Simple_List_Types (Simple_List_Type_Key, "
                               "Simple_List_Type_Name, Need_External_Code) VALUES (1, "
                               "'Документы', 0); INSERT INTO Simple_Lists (Simple_List_Key, "
                               "Simple_List_Type_Key, Simple_List_Name, Simple_List_Code) VALUES "
                               "(1, 1, 'Выписка', ''), (2, 1, 'Договор', '');"),
                false))
            return nullptr;
        auto *window
            = new DlgSimpleList(nullptr, QString(), QString(), false, QString(), QString());
        m_window.reset(window);
        PanelSimpleList *panel = window->panel;
        // Being the active modal window is part of the set-up, since the test built on it is about
        // saves made while the rest of the program waits.
        if (!showActive(window) || !deferredStartDone(panel)
            || QApplication::activeModalWidget() != window)
            return nullptr;
        panel->cmbType->select(QStringLiteral("1"));
        // Sorted by name, so the new entry "Акт" comes before "Выписка" and "Договор" whatever key
        // it gets.
        m_stored = QStringLiteral("SELECT Simple_List_Name FROM Simple_Lists ORDER BY 1");
        return panel;
    }

    // What the press told, questions left out.
    QStringList pressed()
    {
        // Lives for this one press. The answers have to be queued before the action runs, because
        // its dialogs are answered while m_press() has not yet returned.
        DialogWatcher watcher;
        for (const auto answer : qAsConst(m_answers))
            watcher.answerNext(answer);
        for (const QString &input : qAsConst(m_inputs))
            watcher.answerNextInput(input);
        // A press of its own: what the set-up did is no part of it.
        QTest::keyClick(m_window.get(), Qt::Key_Shift);
        m_press();
        watcher.poll();
        QStringList told;
        // Questions and input boxes are part of making the save, not of telling its outcome.
        // Leaving them out lets the tests count messages: one loss must give exactly one.
        for (const SeenDialog &dialog : qAsConst(watcher.seen)) {
            if (dialog.icon != QMessageBox::Question && !dialog.className.contains("Input"))
                told << dialog.text;
        }
        // Adds the messages of error windows that are open now, including one left from an earlier
        // press. Two failing presses in a row therefore give two entries at the second.
        for (const QString &window : errorWindowMessages())
            told << window;
        return told;
    }

    // What the press told with the database lost at the point; false when the loss did not
    // come or the database does not answer again after it.
    bool pressedLosing(SaveFault::Point point, int commits, QStringList *told)
    {
        // When the fault cannot be armed the press is not made at all, and the list of messages
        // stays as the caller passed it.
        if (!SaveFault::arm(point, commits))
            return false;
        *told = pressed();
        // Read before the fault is disarmed, and the connection is restored only after that, so
        // the reconnection cannot run into the same fault. If no loss came, restoring is not
        // tried.
        const bool happened = SaveFault::happened();
        SaveFault::disarm();
        return happened && restoreConnection(mainDatabase);
    }

    static void addSaves()
    {
        // The enums are stored as int, a type that Qt Test can carry in a table without
        // registering it; the test casts them back.
        QTest::addColumn<int>("save");
        QTest::addColumn<int>("point");
        const QList<QPair<const char *, Save>> saves {
            { "agenda item added", AgendaItemAdded },
            { "agenda item deleted", AgendaItemDeleted },
            { "agenda item moved", AgendaItemMoved },
            { "minutes saved", MinutesSaved },
            { "meeting card saved", MeetingCardSaved },
            { "meeting copied", MeetingCopied },
            { "votes by item", VotesByItem },
            { "votes by owner", VotesByOwner },
            { "unanimous", Unanimous },
            { "owners taken into the meeting", OwnersTakenIntoMeeting },
            { "appendix list", AppendixList },
            { "owner registered", OwnerRegistered },
            { "owner deleted", OwnerDeleted },
            { "participant elected", ParticipantElected },
            { "participant deleted with the item electing him", ParticipantDeletedWithItem },
            { "firm card saved", FirmCardSaved },
            { "firm contract saved", FirmContractSaved },
            { "group deletion", ReferenceGroupDeletion },
            { "simple list entry in its window", SimpleListEntryInItsWindow },
            { "invited person in its window", InvitedPersonInItsWindow },
        };
        const QList<QPair<const char *, SaveFault::Point>> points {
            { "lost before the commit", SaveFault::BeforeCommit },
            { "lost at the commit", SaveFault::AtCommit },
            { "lost after the commit", SaveFault::AfterCommit },
        };
        // Crosses the 20 saves with the 3 points, giving 60 rows with names such as "agenda item
        // added, lost at the commit". A save added to the list above gets all three points by
        // itself.
        for (const auto &save : saves) {
            for (const auto &point : points)
                QTest::addRow("%s, %s", save.first, point.first)
                    << int(save.second) << int(point.second);
        }
    }

private slots:
    // Runs before every row of a table as well as before every plain test. m_press and m_stored
    // keep their old values, and the old press may point to deleted panels, so a test must run a
    // set-up before it uses either.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_answers.clear();
        m_inputs.clear();
        m_commits = 1;
        m_showsStored = {};
    }

    void cleanup()
    {
        // Runs after a failed check too, when the test returned early and the fault may still be
        // armed. It goes first so that none of the steps below is struck by it.
        SaveFault::disarm();
        closeTold();
        // Must come before the top-level widgets are deleted: m_window may be one of them, and it
        // would then be deleted a second time by its owning pointer.
        m_window.reset();
        deleteTopLevelWidgets();
        // A save cut short by the loss must still have closed every transaction level it opened,
        // or the next test would begin inside one.
        QCOMPARE(transactionDepth(), 0);
        TestDb::drop(QStringLiteral("VT_BASE"));
        // Dropped after every test, though only the firm card and the nested windows create it.
        TestDb::drop(QStringLiteral("FIAS_BASE"));
    }

    void theWordsSayWhetherTheChangeIsStored_data() { addSaves(); }

    void theWordsSayWhetherTheChangeIsStored()
    {
        QFETCH(int, save);
        QFETCH(int, point);
        QVERIFY(setUp(Save(save)));
        // Comes after the set-up, so that saves made while setting up are not counted against the
        // fault.
        QVERIFY(SaveFault::prepare());
        const QStringList before = TestDb::rowTexts(m_stored);
        // Checks that the query itself can run. One that failed could give no rows both before and
        // after, and pass for a change that was not stored.
        QVERIFY(QSqlQuery(mainDatabase).exec(m_stored));
        QVERIFY(SaveFault::arm(SaveFault::Point(point), m_commits));

        const QStringList told = pressed();

        // Asked first, since without a loss the checks below would say nothing about how a loss is
        // told.
        QVERIFY(SaveFault::happened());
        SaveFault::disarm();
        QVERIFY(restoreConnection(mainDatabase));
        const bool stored = TestDb::rowTexts(m_stored) != before;
        const QString all = told.join(QStringLiteral("\n---\n"));
        // Exactly one message: none would leave the user unaware of the loss, and two could
        // contradict each other. It also makes first() below valid.
        QVERIFY2(told.size() == 1, qPrintable(all));
        const QString &words = told.first();
        QVERIFY2(words.contains(lossWords()), qPrintable(words));
        // The expected outcome follows from the point and the kind of database. Lost before the
        // commit, nothing is stored on either. Lost at the commit, a file keeps nothing, while a
        // server has stored the change without its answer arriving. Lost after the commit, both
        // have stored it.
        if (point == SaveFault::BeforeCommit
            || (point == SaveFault::AtCommit && !TestDb::onServer())) {
            QVERIFY2(!stored, qPrintable(words));
            QVERIFY2(words.contains(TestDb::onServer() ? notMadeOnServer : notMadeOnFile),
                     qPrintable(words));
        } else {
            QVERIFY2(stored, qPrintable(words));
            // A stored change must not be called unmade in either wording. Only the part common to
            // the file's and the server's sentences is searched for, so one check covers both.
            QVERIFY2(!words.contains(QStringLiteral("не выполнено")), qPrintable(words));
            QVERIFY2(words.contains(point == SaveFault::AtCommit ? unknown : storedNotShown),
                     qPrintable(words));
        }
        // Told that the change may be stored, the user sees what is, read anew.
        if (point == SaveFault::AtCommit && TestDb::onServer() && m_showsStored)
            QVERIFY(m_showsStored());
    }

    // Two items added in a row, each of them stored and lost as the list is read after it: each
    // press says its own change is stored, though the first message is still open.
    void eachPressTellsItsStoredChange()
    {
        QVERIFY(setUp(AgendaItemAdded));
        QVERIFY(SaveFault::prepare());
        auto *lines = static_cast<PanelMeetingLines *>(m_window.get());
        QStringList told;
        for (const QString &item : { QStringLiteral("Первый"), QStringLiteral("Второй") }) {
            lines->cmbDecisionType->select(QStringLiteral("30013"));
            lines->edItemText->setPlainText(item);
            lines->edVotingPropose->setPlainText(QStringLiteral("Да"));
            QVERIFY(SaveFault::arm(SaveFault::AfterCommit));
            // Replaces the list of the round before. The second round still finds the first
            // message, because its window was left open, so the final list holds both.
            told = pressed();
            QVERIFY(SaveFault::happened());
            SaveFault::disarm();
            QVERIFY(restoreConnection(mainDatabase));
        }
        QVERIFY2(told.size() == 2 && told.filter(storedNotShown).size() == 2,
                 qPrintable(told.join(QStringLiteral("\n---\n"))));
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // arguments of the macro. Sorting by number shows that the new items follow the first one
        // in the order they were added.
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT item_text FROM vt_meeting_items WHERE "
                                                 "meeting_key = 50 ORDER BY item_number")),
                 (QStringList { "Вопрос", "Первый", "Второй" }));
    }

    // The item electing a participant removed, committed, and the participants' list lost as it
    // is read after it: the removal is told as stored, and the participant, left, as not deleted.
    void aParticipantLeftAfterHisItemsRemovalIsToldSo()
    {
        QVERIFY(setUp(ParticipantDeletedWithItem));
        QVERIFY(SaveFault::prepare());
        // Strikes after the first commit, the item's removal, and not at the count of 2 that the
        // set-up left in m_commits, which belongs to the participant's own deletion.
        QVERIFY(SaveFault::arm(SaveFault::AfterCommit, 1));

        const QStringList told = pressed();

        QVERIFY(SaveFault::happened());
        SaveFault::disarm();
        QVERIFY(restoreConnection(mainDatabase));
        const QString all = told.join(QStringLiteral("\n---\n"));
        // Two different facts are told, so each message is matched once: the removal of the item
        // is stored, and the record of the participant was not deleted.
        QVERIFY2(told.size() == 2 && told.filter(storedNotShown).size() == 1
                     && told.filter(QStringLiteral("Запись не удалена!")).size() == 1,
                 qPrintable(all));
        // The expected rows are those of the elected participant alone, under the same letter P.
        // Equality therefore shows both that he is still there and that no item row is left.
        QCOMPARE(TestDb::rowTexts(m_stored).join(QLatin1Char(' ')),
                 TestDb::rowTexts(QStringLiteral("SELECT 'P', participant_key, "
                                                 "participant_type FROM vt_meeting_participants "
                                                 "WHERE meeting_key = 50 AND participant_type = "
                                                 "30008"))
                     .join(QLatin1Char(' ')));
    }

    // The item electing a participant removed, committed, and the database lost at the
    // participant's own deletion: that deletion is told as not made, and the participant stays.
    void aParticipantsOwnDeletionLostIsToldNotMade()
    {
        QVERIFY(setUp(ParticipantDeletedWithItem));
        QVERIFY(SaveFault::prepare());

        QStringList told;
        // Aims at a write instead of a commit, so the loss meets the participant's deletion while
        // it is being made and there is no doubt about its outcome.
        QVERIFY(pressedLosing(SaveFault::AtNextWrite, 1, &told));
        const QString all = told.join(QStringLiteral("\n---\n"));
        QVERIFY2(told.size() == 1 && told.first().contains(lossWords()), qPrintable(all));
        // The item's removal was stored earlier in the same press, yet the words must be about the
        // deletion that failed, not about that first commit.
        QVERIFY2(!told.first().contains(storedNotShown) && !told.first().contains(unknown),
                 qPrintable(all));
        QVERIFY2(told.first().contains(TestDb::onServer() ? notMadeOnServer : notMadeOnFile),
                 qPrintable(all));
        QCOMPARE(TestDb::rowTexts("SELECT count(*) FROM vt_meeting_participants WHERE "
                                  "meeting_key = 50 AND participant_type = 30008"),
                 QStringList { "1" });
        // The item's removal stays committed although the deletion after it failed: the two are
        // separate transactions, and losing the second does not undo the first.
        QCOMPARE(TestDb::rowTexts("SELECT count(*) FROM vt_meeting_items WHERE meeting_key = 50"),
                 QStringList { "0" });
    }

    // The server lost as an inner level of a save (the new owner's insert under its key) is
    // released: nothing is stored, and the save is told as not made, not as one whose outcome
    // is unknown.
    void aLossAtAnInnerLevelsReleaseIsNoUnknownOutcome()
    {
        if (!TestDb::onServer())
            QSKIP("A database file is taken for writing at the outer level's start.");
        QVERIFY(setUp(OwnerRegistered));
        QVERIFY(SaveFault::prepare());
        const QStringList before = TestDb::rowTexts(m_stored);

        QStringList told;
        QVERIFY(pressedLosing(SaveFault::AtRelease, 1, &told));
        const QString all = told.join(QStringLiteral("\n---\n"));
        QVERIFY2(told.size() == 1 && told.first().contains(notMadeOnServer), qPrintable(all));
        QVERIFY2(!told.first().contains(unknown), qPrintable(all));
        // The whole save has to be undone, the outer level included, so the owners read the same
        // as before the press.
        QCOMPARE(TestDb::rowTexts(m_stored), before);
    }

    // The ballots of the meeting printed after an agenda item was saved, their numbers kept by a
    // commit of the print's own, and the database lost at the read after it: the words are
    // those of the user's change, stored but not shown, while no press came between the save
    // and the print; after a press of its own the print has stored nothing of the user's.
    void theWordsAfterBallotsPrintedAreThoseOfTheUsersOwnChange_data()
    {
        QTest::addColumn<bool>("pressBetween");
        QTest::newRow("printed in the press that saved") << false;
        QTest::newRow("printed by a press of its own") << true;
    }

    void theWordsAfterBallotsPrintedAreThoseOfTheUsersOwnChange()
    {
        QFETCH(bool, pressBetween);
        QVERIFY(setUp(AgendaItemAdded));
        QVERIFY(SaveFault::prepare());
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        // A copy of the action, taken before m_press is replaced. Calling m_press from the new
        // lambda would make it call itself without end.
        const std::function<void()> save = m_press;
        const auto print = [] { CreateBulletinsReport(QStringLiteral("50")); };
        if (pressBetween) {
            // The item is saved by a press that succeeds, so it must tell nothing. The print that
            // follows is then a press of its own and has only its own commit.
            QCOMPARE(pressed(), QStringList());
            m_press = print;
        } else {
            // Captures local variables by reference, which holds because the press is made before
            // this function returns.
            m_press = [&] {
                save();
                print();
            };
        }

        QStringList told;
        // Counts up to the print's commit in both cases: alone it is the 1st of its press, and
        // after the save in the same press it is the 2nd, the item's commit being the 1st.
        QVERIFY(pressedLosing(SaveFault::AfterCommit, pressBetween ? 1 : 2, &told));
        const QString all = told.join(QStringLiteral("\n---\n"));
        QVERIFY2(told.size() == 1 && told.first().contains(lossWords()), qPrintable(all));
        // Compares with the opposite of the flag, so the sentence is demanded when the save was in
        // the same press and forbidden when it was not.
        QCOMPARE(told.first().contains(storedNotShown), !pressBetween);
        // The read that was lost comes before the report is written, so no document may be left in
        // the folder.
        QVERIFY(folder.reports().isEmpty());
        // The item is stored either way, and the numbers the print kept.
        QCOMPARE(TestDb::rowTexts(m_stored).size(), 2);
        QVERIFY(TestDb::rowTexts("SELECT count(*) FROM vt_meeting_ballots WHERE meeting_key = 50")
                    .value(0)
                    .toInt()
                > 0);
    }

    // An entry saved in a window that keeps the rest of the program waiting, then another one
    // chosen by a press of its own whose read is lost: that press stored nothing, and the user
    // is not told it did.
    void aReadAfterASaveInAModalWindowStoresNothing()
    {
        QVERIFY(setUp(SimpleListEntryInItsWindow));
        QVERIFY(SaveFault::prepare());
        auto *panel = static_cast<DlgSimpleList *>(m_window.get())->panel;
        QCOMPARE(pressed(), QStringList());
        QCOMPARE(TestDb::rowTexts(m_stored), (QStringList { "Акт", "Выписка", "Договор" }));

        // A count of 0 waits for no commit, so the loss meets the first read of the press, which
        // is made without any save before it.
        QVERIFY(SaveFault::arm(SaveFault::AfterCommit, 0));
        m_press = [panel] { panel->cmbList->select(QStringLiteral("2")); };
        const QStringList told = pressed();

        QVERIFY(SaveFault::happened());
        SaveFault::disarm();
        QVERIFY(restoreConnection(mainDatabase));
        const QString all = told.join(QStringLiteral("\n---\n"));
        QVERIFY2(told.size() == 1 && told.first().contains(lossWords()), qPrintable(all));
        QVERIFY2(!told.first().contains(storedNotShown), qPrintable(all));
        // The three names are the same as before the second press: it changed nothing, and the
        // entry saved earlier is still stored.
        QCOMPARE(TestDb::rowTexts(m_stored), (QStringList { "Акт", "Выписка", "Договор" }));
    }

    // An entry saved in a window opened from another and closed, then a press in the outer
    // window whose first read is lost: the press stored nothing, and is not told it did.
    void theOuterWindowsPressIsToldItsOwnOutcome_data()
    {
        QTest::addColumn<int>("nested");
        QTest::newRow("owners from the invited persons") << int(OwnersFromInviteds);
        QTest::newRow("owners from the participants") << int(OwnersFromParticipants);
        QTest::newRow("invited persons from the participants") << int(InvitedsFromParticipants);
        QTest::newRow("firm card's contracts from the participants")
            << int(FirmCardFromParticipants);
    }

    void theOuterWindowsPressIsToldItsOwnOutcome()
    {
        QFETCH(int, nested);
        QVERIFY(nestedSave(Nested(nested)));
        // A message left open by the save in the inner window would be counted again by pressed()
        // and spoil the count of one below.
        QCOMPARE(errorWindowMessages(), QStringList());
        QVERIFY(SaveFault::prepare());

        QStringList told;
        // As no commit is awaited, the loss comes at the first read in the outer window, after the
        // inner window's save was already stored and its window closed.
        QVERIFY(pressedLosing(SaveFault::AfterCommit, 0, &told));
        const QString all = told.join(QStringLiteral("\n---\n"));
        QVERIFY2(told.size() == 1 && told.first().contains(lossWords()), qPrintable(all));
        QVERIFY2(!told.first().contains(storedNotShown), qPrintable(all));
        // The outer press is told as not made. The earlier save in the inner window must not turn
        // that into words about a stored change.
        QVERIFY2(told.first().contains(TestDb::onServer() ? notMadeOnServer : notMadeOnFile),
                 qPrintable(all));
    }
};

// The panels are widgets, so the tests need the QApplication that this macro creates. The moc file
// is included after it because a class with Q_OBJECT is defined in this source itself.
QTEST_MAIN(TestCommittedSaves)
#include "tst_committedsaves.moc"
