#include "QGUIExtender.h"
#include "application.h"
#include "dlginviteds.h"
#include "dlgownervoiting.h"
#include "dlgtenants.h"
#include "frmsumowners.h"
#include "lostconnection.h"
#include "mainwindow.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "othercopy.h"
#include "panelinviteds.h"
#include "panelmeetinghead.h"
#include "panelmeetinglines.h"
#include "panelmeetingparticipants.h"
#include "panelmeetings.h"
#include "panelownervoiting.h"
#include "panelprotocollines.h"
#include "panelsumowners.h"
#include "paneltenants.h"
#include "panelvoting.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "testsupport.h"
#include "transactions.h"
#include "voteentry.h"
#include "votingfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <memory>

// The hub over the demo database: meeting 1 has five agenda items and votes, meeting 2 two.
class TestMeetingsHub : public QObject
{
    Q_OBJECT

private:
    PanelMeetings *hub = nullptr;

    QStringList enabledTabs() const
    {
        QStringList titles;
        for (int index = 0; index < hub->tabWidget->count(); ++index) {
            if (hub->tabWidget->isTabEnabled(index))
                titles << hub->tabWidget->tabText(index);
        }
        return titles;
    }

    static void press(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(widget, &event);
    }

    QStringList agendaBefore; // meeting 2's items as prepareAgendaOfThree left them

    // The items of meeting 2 as stored: key, then the text the tabs list.
    static QStringList storedAgenda()
    {
        return VotingFixture::rows(
            "SELECT item_key, item_number || '. ' || item_text FROM vt_meeting_items WHERE "
            "meeting_key = 2 ORDER BY item_number");
    }

    // Meeting 2 still being prepared, its agenda of three items, the third electing its chairman;
    // every tab that lists the items shows one of them.
    void prepareAgendaOfThree()
    {
        TestDb::exec("UPDATE vt_meetings SET meeting_date = '2124-09-14', protocol_date = "
                     "'2124-09-30' WHERE meeting_key = 2");
        TestDb::exec("INSERT INTO vt_meeting_items (item_key, meeting_key, decision_type, "
                     "item_number, item_text, listen, propose, decide, voiting_propose, comment, "
                     "for_signature) VALUES (100, 2, 30013, 3, 'Выборы председателя.', ' ', "
                     "'Выбрать председателем собрания Н.Н. Соколова.', ' ', 'Выбрать "
                     "председателем собрания Н.Н. Соколова.', '', 0)");
        TestDb::exec("UPDATE vt_meeting_participants SET election_in_current = 3 WHERE "
                     "participant_key = 71");
        hub->head->cmbList->select(QStringLiteral("2"));
        agendaBefore = storedAgenda();
        QCOMPARE(agendaBefore.size(), 3);
        hub->tabWidget->setCurrentWidget(hub->voting);
        hub->voting->cmbItem->select(QStringLiteral("6"));
        hub->tabWidget->setCurrentWidget(hub->ownerVoting);
        hub->ownerVoting->cmbBulletinCode->select(0);
        hub->tabWidget->setCurrentWidget(hub->protocol);
        hub->protocol->cmbList->select(QStringLiteral("6"));
        QCOMPARE(listedItems(hub->voting->cmbItem), agendaBefore);
        QCOMPARE(ownerVotingItems(), agendaBefore);
        QCOMPARE(listedItems(hub->protocol->cmbList), agendaBefore);
    }

    // What a list of agenda items offers: key, then the text shown.
    static QStringList listedItems(const QPopComboBox *list)
    {
        QStringList items;
        for (int row = 0; row < list->count(); ++row)
            items << list->model()->index(row, PopCodeColumn).data().toString() + QLatin1Char('|')
                    + list->itemText(row);
        return items;
    }

    // The items the individual voting offers an owner, the first one chosen when none is.
    QStringList ownerVotingItems() const
    {
        PanelOwnerVoiting *owner = hub->ownerVoting;
        if (owner->cmbPersonCode->currentCode().isEmpty())
            owner->cmbBulletinCode->select(0);
        QStringList items;
        for (int row = 0; row < owner->sumTable->rowCount(); ++row)
            items << owner->sumTable->item(row, PanelOwnerVoiting::ItemKeyColumn)->text()
                    + QLatin1Char('|')
                    + owner->sumTable->item(row, PanelOwnerVoiting::ItemColumn)->text();
        return items;
    }

    // The window of individual voting a double click on the owner's row of the participants tab
    // opens; null when not one window opened.
    DlgOwnerVoiting *openOwnerWindow(const QString &participant) const
    {
        PanelMeetingParticipants *participants = hub->participants;
        hub->tabWidget->setCurrentWidget(participants);
        participants->cbAll->setChecked(true);
        QPopTableView *table = participants->tblReference;
        for (int row = 0; row < table->model->rowCount(); ++row) {
            if (table->model->index(row, 1).data().toString() == participant)
                table->setCurrentIndex(table->model->index(row, 2));
        }
        participants->DblClick();
        const QList<DlgOwnerVoiting *> windows = topLevelWindows<DlgOwnerVoiting>();
        return windows.size() == 1 ? windows.first() : nullptr;
    }

    // The voting forms a meeting's quorum is judged by, each with its row's name.
    struct VotingFormRow
    {
        const char *name;
        int form;
    };
    static constexpr VotingFormRow votingForms[] = { { "in person", VotingForm::InPerson },
                                                     { "mixed", VotingForm::Mixed },
                                                     { "absentee", VotingForm::Absentee } };

    // Meeting 2 still being held in the voting form, its house of 267,5 votes and three of its
    // owners present with their ballots on item 2 stored (102,35 votes); chosen, with the
    // participants tab in front.
    void prepareQuorumOfMeetingTwo(int form)
    {
        // Still being held: its protocol not yet drawn up.
        TestDb::exec(QStringLiteral("UPDATE vt_meetings SET voting_form = %1, meeting_date = "
                                    "'2124-09-14', protocol_date = '2124-09-30' WHERE meeting_key "
                                    "= 2")
                         .arg(form));
        // In the meeting's month the house is the premises of the owners registered, whole:
        // 267,5 votes.
        TestDb::exec("INSERT INTO Room_Info (Room_Code, Area_Common, Current_Year, Current_Month) "
                     "SELECT DISTINCT A.flat_code, case when A.flat_code < 207 then R.Area_Common "
                     "else 0 end, 2124, 1 FROM accounts A JOIN Room_Info R ON R.Room_Code = "
                     "A.flat_code AND R.Current_Year = 2019 WHERE A.house_code = 2");
        TestDb::exec("UPDATE vt_owners SET share_numerator = 2, share_denominator = 3 WHERE "
                     "owner_key = 65");
        TestDb::exec("INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) "
                     "VALUES (1001, 7, 72, 30016), (1002, 7, 73, 30016), (1003, 7, 79, 30016)");
        hub->head->cmbList->select(QStringLiteral("2"));
        hub->tabWidget->setCurrentWidget(hub->participants);
    }

    // The hub the main window docks, once it has started; null otherwise.
    static PanelMeetings *dockedHub(const MainWindow *window)
    {
        auto *docked = qobject_cast<PanelMeetings *>(
            window->findChildren<QDockWidget *>().first()->widget());
        return docked && deferredStartDone(docked) ? docked : nullptr;
    }

    // The participants tab's quorum and roles lines.
    QString quorumLines() const
    {
        return hub->participants->lblQuorum1->text() + QLatin1Char('|')
            + hub->participants->lblQuorum2->text();
    }

    // The quorum and roles lines as a fresh choice of meeting 2 shows them.
    QString freshQuorumLines()
    {
        hub->head->cmbList->select(QStringLiteral("1"));
        hub->head->cmbList->select(QStringLiteral("2"));
        return quorumLines();
    }

private slots:
    void init()
    {
        TestDb::createMain(QString(), true);
        hub = new PanelMeetings(nullptr);
        QVERIFY(deferredStartDone(hub));
    }

    void cleanup()
    {
        delete hub;
        deleteTopLevelWidgets();
        QCOMPARE(transactionDepth(), 0);
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    void onlyTheCardIsEnabledAtStart()
    {
        QCOMPARE(hub->tabWidget->count(), 6);
        QCOMPARE(hub->tabWidget->tabText(0), QStringLiteral("Собрания"));
        QCOMPARE(hub->tabWidget->tabText(1), QStringLiteral("Участники"));
        QCOMPARE(hub->tabWidget->tabText(2), QStringLiteral("Повестка"));
        QCOMPARE(hub->tabWidget->tabText(3), QStringLiteral("Индивидуальное голосование"));
        QCOMPARE(hub->tabWidget->tabText(4), QStringLiteral("Голосование по вопросам"));
        QCOMPARE(hub->tabWidget->tabText(5), QStringLiteral("Протокол"));
        QCOMPARE(enabledTabs(), QStringList { "Собрания" });
        QVERIFY(hub->head->meetingKey.isEmpty());
        QCOMPARE(hub->head->cmbHouse->count(), 3);
        QVERIFY(hub->pbOk->isHidden());
        QCOMPARE(hub->tabWidget->focusPolicy(), Qt::NoFocus);
    }

    // The tabs that wait for a meeting look disabled under both colour schemes, as the menus'
    // disabled entries do.
    void disabledTabsLookDisabled_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("grey") << ":/files/res/starter.qss";
        QTest::newRow("dark orange") << ":/files/res/darkOrange.qss";
    }
    void disabledTabsLookDisabled()
    {
        QFETCH(QString, scheme);
        QVERIFY(applyColorScheme(qApp, scheme));
        QVERIFY(showExposed(hub, QSize(1280, 800)));
        QTabBar *bar = hub->tabWidget->findChild<QTabBar *>();
        QVERIFY(!bar->isTabEnabled(1));
        const QImage waiting = bar->grab().toImage();
        hub->head->cmbList->select(QStringLiteral("1"));
        QVERIFY(bar->isTabEnabled(1));
        const QImage chosen = bar->grab().toImage();
        qApp->setStyleSheet(QString());

        const QRect participants = bar->tabRect(1).adjusted(3, 3, -3, -3);
        const QColor background = TestColours::dominant(chosen, participants);
        const QColor disabled = TestColours::text(waiting, participants);
        const QColor enabled = TestColours::text(chosen, participants);
        QVERIFY2(TestColours::distance(disabled, enabled) > 60,
                 qPrintable(disabled.name() + QLatin1Char(' ') + enabled.name()));
        QVERIFY(TestColours::distance(disabled, background)
                < TestColours::distance(enabled, background));
    }

    void choosingAMeetingFillsTheOtherTabs()
    {
        hub->head->cmbList->select(QStringLiteral("1"));
        QCOMPARE(enabledTabs(),
                 (QStringList { "Собрания", "Участники", "Повестка", "Индивидуальное голосование",
                                "Голосование по вопросам", "Протокол" }));
        QCOMPARE(hub->lines->meetingKey, QStringLiteral("1"));
        QCOMPARE(hub->lines->cmbList->count(), 5);
        QCOMPARE(hub->participants->meetingKey, QStringLiteral("1"));
        QVERIFY(hub->participants->cmbList->count() > 0);
        QVERIFY(!hub->participants->lblQuorum1->text().isEmpty());
        QCOMPARE(hub->tabWidget->currentIndex(), 0);

        // A double click also brings the next tab to the front.
        hub->head->tblReference->setCurrentIndex(hub->head->tblReference->model->index(1, 2));
        hub->head->TabDblClicked();
        QCOMPARE(hub->tabWidget->currentWidget(), hub->participants);
        QCOMPARE(hub->lines->meetingKey, hub->head->meetingKey);
        QCOMPARE(hub->participants->meetingKey, hub->head->meetingKey);
    }

    // Clearing the card disables the other tabs and leaves them as they were.
    void anEmptyKeyDisablesWithoutRefreshing()
    {
        hub->head->cmbList->select(QStringLiteral("2"));
        QCOMPARE(hub->lines->cmbList->count(), 2);
        hub->head->operateClearing(true);
        QCOMPARE(enabledTabs(), QStringList { "Собрания" });
        QVERIFY(hub->lines->meetingKey.isEmpty());
        QCOMPARE(hub->lines->cmbList->count(), 2);
    }

    // The agenda of meeting 2, its protocol still to be drawn up, proposes the next number.
    void escapeClearsTheCurrentTab()
    {
        TestDb::exec("UPDATE vt_meetings SET protocol_date = '2124-09-20' WHERE meeting_key = 2");
        hub->head->cmbList->select(QStringLiteral("2"));
        hub->tabWidget->setCurrentWidget(hub->lines);
        hub->lines->cmbList->select(QStringLiteral("6"));
        QVERIFY(!hub->lines->edItemText->toPlainText().isEmpty());
        press(hub->lines->edComment, Qt::Key_Escape);
        QCOMPARE(hub->lines->cmbList->currentIndex(), -1);
        QVERIFY(hub->lines->edItemText->toPlainText().isEmpty());
        QCOMPARE(hub->lines->edItemNumber->text(), QStringLiteral("3"));
        // The card still has its meeting, so the tabs stay enabled.
        QCOMPARE(enabledTabs().size(), hub->tabWidget->count());
    }

    void votingTabsFollowTheMeeting()
    {
        QVERIFY(showActive(hub));
        hub->head->cmbList->select(QStringLiteral("1"));
        QCOMPARE(hub->voting->meetingKey, QStringLiteral("1"));
        QCOMPARE(hub->ownerVoting->meetingKey, QStringLiteral("1"));
        QCOMPARE(hub->voting->cmbItem->count(), 5);
        // Present owners only: seven of the sixty are absent.
        QCOMPARE(hub->ownerVoting->cmbBulletinCode->count(), 53);

        hub->tabWidget->setCurrentWidget(hub->voting);
        QVERIFY(hub->voting->cmbItem->hasFocus());
        hub->voting->cmbItem->select(QStringLiteral("1"));
        QCOMPARE(hub->voting->sumTable->rowCount(), 60);
        press(hub->voting->cmbItem, Qt::Key_Escape);
        QVERIFY(hub->voting->cmbItem->currentCode().isEmpty());
        QCOMPARE(hub->voting->sumTable->rowCount(), 0);

        hub->tabWidget->setCurrentWidget(hub->ownerVoting);
        QVERIFY(hub->ownerVoting->cmbBulletinCode->hasFocus());
        hub->ownerVoting->cmbBulletinCode->select(0);
        QCOMPARE(hub->ownerVoting->sumTable->rowCount(), 5);

        // A new meeting reaches both voting tabs.
        hub->head->cmbList->select(QStringLiteral("2"));
        QCOMPARE(hub->voting->cmbItem->count(), 2);
        QCOMPARE(hub->ownerVoting->sumTable->rowCount(), 0);
        QCOMPARE(hub->ownerVoting->cmbBulletinCode->count(), 6);
    }

    void deletionKeysAreSwallowed()
    {
        DialogWatcher boxes;
        hub->head->cmbList->select(QStringLiteral("2"));
        press(hub->head->edComment, Qt::Key_D, Qt::AltModifier);
        press(hub->head->edComment, Qt::Key_F11);
        boxes.poll();
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(hub->head->meetingKey, QStringLiteral("2"));
    }

    // An item saved in meeting 2, its protocol still to be drawn up, reaches every tab.
    void aSavedItemRefreshesTheAgenda()
    {
        TestDb::exec("UPDATE vt_meetings SET protocol_date = '2124-09-20' WHERE meeting_key = 2");
        hub->head->cmbList->select(QStringLiteral("2"));
        hub->tabWidget->setCurrentWidget(hub->lines);
        PanelMeetingLines *lines = hub->lines;
        lines->cmbDecisionType->select(QStringLiteral("30013"));
        lines->edItemText->setPlainText(QStringLiteral("О благоустройстве двора"));
        lines->edVotingPropose->setPlainText(QStringLiteral("Благоустроить двор"));
        lines->operateSaving();
        QCOMPARE(lines->cmbList->count(), 3);
        QCOMPARE(lines->cmbList->itemText(2), QStringLiteral("3. О благоустройстве двора"));
        QCOMPARE(lines->edItemNumber->text(), QStringLiteral("4"));
        // The minutes and the voting by item list the new item at once.
        QCOMPARE(hub->protocol->cmbList->count(), 3);
        QCOMPARE(hub->voting->cmbItem->count(), 3);
    }

    // Ticks not saved in the voting tab are asked about when a saved item refreshes it, and
    // the question waits outside the item's save: another copy is not held up by it.
    void unsavedTicksAreAskedForAfterTheSave()
    {
        TestDb::exec("UPDATE vt_meetings SET protocol_date = '2124-09-20' WHERE meeting_key = 2");
        hub->head->cmbList->select(QStringLiteral("2"));
        hub->voting->cmbItem->select(1);
        QVERIFY(hub->voting->sumTable->rowCount() > 0);
        hub->voting->sumTable->item(0, PanelVoting::FirstVoteColumn)->setCheckState(Qt::Checked);

        int depthAtTheQuestion = -1;
        QString question;
        WhenShown<QMessageBox> answer([&](QMessageBox *box) {
            depthAtTheQuestion = transactionDepth();
            question = box->text();
            box->button(QMessageBox::Discard)->click();
        });
        hub->tabWidget->setCurrentWidget(hub->lines);
        PanelMeetingLines *lines = hub->lines;
        lines->cmbDecisionType->select(QStringLiteral("30013"));
        lines->edItemText->setPlainText(QStringLiteral("О благоустройстве двора"));
        lines->edVotingPropose->setPlainText(QStringLiteral("Благоустроить двор"));
        lines->operateSaving();
        QTRY_VERIFY(answer.done());
        QCOMPARE(question, QStringLiteral("Голоса изменены. Сохранить изменения?"));
        QCOMPARE(depthAtTheQuestion, 0);
        QCOMPARE(hub->voting->cmbItem->count(), 3);
    }

    // Leaving a voting tab for the other with ticks not saved asks first, outside any
    // transaction: saved or dropped, the tab then shows the stored votes; cancelled, the user is
    // back at the ticks.
    void leavingAVotingTabSettlesItsTicks_data()
    {
        QTest::addColumn<bool>("fromOwnerTab");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("stays");
        const int save = QMessageBox::Save;
        const int discard = QMessageBox::Discard;
        const int cancel = QMessageBox::Cancel;
        QTest::newRow("owner tab, save") << true << save << true << false;
        QTest::newRow("owner tab, discard") << true << discard << false << false;
        QTest::newRow("owner tab, cancel") << true << cancel << false << true;
        QTest::newRow("item tab, save") << false << save << true << false;
        QTest::newRow("item tab, cancel") << false << cancel << false << true;
    }

    void leavingAVotingTabSettlesItsTicks()
    {
        QFETCH(bool, fromOwnerTab);
        QFETCH(int, answer);
        QFETCH(bool, stored);
        QFETCH(bool, stays);
        TestDb::exec("UPDATE vt_meetings SET protocol_date = '2124-09-20' WHERE meeting_key = 2");
        hub->head->cmbList->select(QStringLiteral("2"));
        QWidget *tab = fromOwnerTab ? static_cast<QWidget *>(hub->ownerVoting) : hub->voting;
        QWidget *otherTab = fromOwnerTab ? static_cast<QWidget *>(hub->voting) : hub->ownerVoting;
        hub->tabWidget->setCurrentWidget(tab);
        QSumTableWidget *table;
        int firstVote;
        if (fromOwnerTab) {
            hub->ownerVoting->cmbBulletinCode->select(0);
            table = hub->ownerVoting->sumTable;
            firstVote = PanelOwnerVoiting::FirstVoteColumn;
        } else {
            hub->voting->cmbItem->select(1);
            table = hub->voting->sumTable;
            firstVote = PanelVoting::FirstVoteColumn;
        }
        QVERIFY(table->rowCount() > 0);
        // One tick in every row, on a vote other than the stored one: all rows are correct.
        int ticked = firstVote;
        for (int row = table->rowCount() - 1; row >= 0; --row) {
            ticked = firstVote;
            while (table->item(row, ticked)->checkState() == Qt::Checked)
                ++ticked;
            for (int column = firstVote; column < firstVote + 5; ++column)
                table->item(row, column)
                    ->setCheckState(column == ticked ? Qt::Checked : Qt::Unchecked);
        }
        // The vote stored for the first row is the one ticked only once it is saved.
        const QString item = fromOwnerTab ? table->item(0, PanelOwnerVoiting::ItemKeyColumn)->text()
                                          : hub->voting->cmbItem->currentCode();
        const QString participant = fromOwnerTab
            ? hub->ownerVoting->cmbPersonCode->currentCode()
            : table->item(0, PanelVoting::ParticipantColumn)->text();
        const QString storedVote
            = QStringLiteral("SELECT vote_value FROM vt_votes WHERE item_key = %1 AND "
                             "participant_key = %2")
                  .arg(item, participant);
        const QString tickedVote = QString::number(VoteEntry::voteCodes.at(ticked - firstVote));

        int depthAtTheQuestion = -1;
        QString question;
        WhenShown<QMessageBox> reply([&](QMessageBox *box) {
            depthAtTheQuestion = transactionDepth();
            question = box->text();
            box->button(QMessageBox::StandardButton(answer))->click();
        });
        hub->tabWidget->setCurrentWidget(otherTab);
        QVERIFY(reply.done());
        QCOMPARE(question, QStringLiteral("Голоса изменены. Сохранить изменения?"));
        QCOMPARE(depthAtTheQuestion, 0);
        QCOMPARE(hub->tabWidget->currentWidget(), stays ? tab : otherTab);
        QCOMPARE(selectText(storedVote) == tickedVote, stored);
        QCOMPARE(table->item(0, ticked)->checkState() == Qt::Checked, stored || stays);
        if (stays) {
            // Kept, they are asked about again before the program ends.
            WhenShown<QMessageBox> atTheEnd(
                [](QMessageBox *box) { box->button(QMessageBox::Cancel)->click(); });
            QVERIFY(!hub->settleUnsavedChanges());
            QVERIFY(atTheEnd.done());
        }
    }

    // Minutes typed and not saved are asked about when another item is chosen, another tab, the
    // program's end or Esc comes: saved, dropped or kept with the user as answered.
    void unsavedMinutesAreAskedAbout_data()
    {
        QTest::addColumn<QString>("leaving");
        QTest::addColumn<int>("answer");
        for (const char *leaving : { "item", "tab", "end", "esc" }) {
            QTest::newRow(qPrintable(QStringLiteral("%1, save").arg(leaving)))
                << leaving << int(QMessageBox::Save);
            QTest::newRow(qPrintable(QStringLiteral("%1, drop").arg(leaving)))
                << leaving << int(QMessageBox::Discard);
            QTest::newRow(qPrintable(QStringLiteral("%1, stay").arg(leaving)))
                << leaving << int(QMessageBox::Cancel);
        }
    }
    void unsavedMinutesAreAskedAbout()
    {
        QFETCH(QString, leaving);
        QFETCH(int, answer);
        TestDb::exec("UPDATE vt_meetings SET protocol_date = '2124-09-20' WHERE meeting_key = 2");
        QVERIFY(showActive(hub));
        hub->head->cmbList->select(QStringLiteral("2"));
        hub->tabWidget->setCurrentWidget(hub->protocol);
        PanelProtocolLines *protocol = hub->protocol;
        // The tab's deferred start clears it once: the minutes are typed after it.
        QVERIFY(deferredStartDone(protocol));
        protocol->cmbList->select(QStringLiteral("6"));
        const QString decide
            = QStringLiteral("SELECT decide FROM vt_meeting_items WHERE item_key = 6");
        const QString before = selectText(decide);
        // Chosen again with nothing typed, nothing is asked.
        DialogWatcher quiet;
        protocol->cmbList->select(QStringLiteral("7"));
        protocol->cmbList->select(QStringLiteral("6"));
        quiet.poll();
        QCOMPARE(quiet.count(), 0);
        // The other minutes are required for a save.
        protocol->edListen->setPlainText(QStringLiteral("Доклад"));
        protocol->edDecide->setPlainText(QStringLiteral("Решили 'как предложено'"));
        QVERIFY(protocol->hasUnsavedMinutes());
        QCOMPARE(protocol->cmbList->currentCode(), QStringLiteral("6"));
        QCOMPARE(hub->tabWidget->currentWidget(), hub->protocol);

        QString question;
        WhenShown<QMessageBox> reply([&](QMessageBox *box) {
            question = box->text();
            box->button(QMessageBox::StandardButton(answer))->click();
        });
        bool left = true;
        if (leaving == QLatin1String("item")) {
            protocol->cmbList->select(QStringLiteral("7"));
            left = protocol->cmbList->currentCode() == QLatin1String("7");
        } else if (leaving == QLatin1String("tab")) {
            hub->tabWidget->setCurrentWidget(hub->lines);
            left = hub->tabWidget->currentWidget() == hub->lines;
        } else if (leaving == QLatin1String("esc")) {
            QTest::keyClick(protocol->edDecide, Qt::Key_Escape);
            left = protocol->cmbList->currentIndex() == -1;
        } else {
            left = hub->settleUnsavedChanges();
        }
        QVERIFY(reply.done());
        QCOMPARE(question, QStringLiteral("Записи по вопросу изменены. Сохранить изменения?"));
        const bool stays = answer == QMessageBox::Cancel;
        QCOMPARE(left, !stays);
        QCOMPARE(selectText(decide),
                 answer == QMessageBox::Save ? QStringLiteral("Решили 'как предложено'") : before);
        if (stays) {
            QCOMPARE(protocol->cmbList->currentCode(), QStringLiteral("6"));
            QCOMPARE(protocol->edDecide->toPlainText(), QStringLiteral("Решили 'как предложено'"));
        }
        if (leaving == QLatin1String("esc") && !stays)
            QCOMPARE(protocol->edDecide->toPlainText(), QString());
        if (leaving == QLatin1String("item") && !stays)
            QCOMPARE(
                protocol->edDecide->toPlainText(),
                selectText(QStringLiteral("SELECT decide FROM vt_meeting_items WHERE item_key = 7"))
                    .trimmed());
    }

    // The hub refreshing the protocol tab leaves nothing typed there: the next item is chosen
    // without a question and shows its own minutes.
    void aRefreshedProtocolTabAsksNothing_data()
    {
        QTest::addColumn<QString>("refresh");
        QTest::newRow("an item saved") << "item";
        QTest::newRow("votes saved") << "votes";
        QTest::newRow("the meeting chosen again") << "meeting";
    }
    void aRefreshedProtocolTabAsksNothing()
    {
        QFETCH(QString, refresh);
        TestDb::exec("UPDATE vt_meetings SET protocol_date = '2124-09-20' WHERE meeting_key = 2");
        TestDb::exec("UPDATE vt_meeting_items SET listen = 'Доклад ' || item_key, propose = "
                     "'Предложено ' || item_key, decide = 'Решили ' || item_key WHERE "
                     "meeting_key = 2");
        hub->head->cmbList->select(QStringLiteral("2"));
        hub->tabWidget->setCurrentWidget(hub->protocol);
        PanelProtocolLines *protocol = hub->protocol;
        protocol->cmbList->select(QStringLiteral("6"));
        QCOMPARE(protocol->edDecide->toPlainText(), QStringLiteral("Решили 6"));

        DialogWatcher boxes;
        boxes.answerNextInput(QStringLiteral("за"));
        if (refresh == QLatin1String("item")) {
            hub->tabWidget->setCurrentWidget(hub->lines);
            hub->lines->cmbDecisionType->select(QStringLiteral("30013"));
            hub->lines->edItemText->setPlainText(QStringLiteral("О благоустройстве двора"));
            hub->lines->edVotingPropose->setPlainText(QStringLiteral("Благоустроить двор"));
            hub->lines->operateSaving();
            QCOMPARE(protocol->cmbList->count(), 3);
        } else if (refresh == QLatin1String("votes")) {
            hub->tabWidget->setCurrentWidget(hub->voting);
            hub->voting->cmbItem->select(QStringLiteral("6"));
            hub->voting->pbAll->click();
            hub->voting->pbOk->click();
            QVERIFY(selectText("SELECT count(*) FROM vt_votes WHERE item_key = 6").toInt() > 0);
        } else {
            hub->head->cmbList->select(QStringLiteral("1"));
            hub->head->cmbList->select(QStringLiteral("2"));
        }
        hub->tabWidget->setCurrentWidget(hub->protocol);
        QCOMPARE(hub->tabWidget->currentWidget(), protocol);
        protocol->cmbList->select(QStringLiteral("7"));
        boxes.poll();
        QVERIFY2(!boxes.titles().contains(QStringLiteral("Протокол")),
                 qPrintable(boxes.titles().join(QLatin1Char('|'))));
        QCOMPARE(protocol->cmbList->currentCode(), QStringLiteral("7"));
        QCOMPARE(protocol->edDecide->toPlainText(), QStringLiteral("Решили 7"));
        QVERIFY(!protocol->hasUnsavedMinutes());
    }

    // A click on another tab with unsaved ticks asks once: "Отмена" takes the user back to them.
    void aClickOnAnotherTabAsksOnce()
    {
        TestDb::exec("UPDATE vt_meetings SET protocol_date = '2124-09-20' WHERE meeting_key = 2");
        QVERIFY(showActive(hub));
        hub->head->cmbList->select(QStringLiteral("2"));
        hub->tabWidget->setCurrentWidget(hub->voting);
        hub->voting->cmbItem->select(1);
        QVERIFY(hub->voting->sumTable->rowCount() > 0);
        QTableWidgetItem *tick = hub->voting->sumTable->item(0, PanelVoting::FirstVoteColumn + 1);
        tick->setCheckState(tick->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        DialogWatcher boxes;
        boxes.answerNext(QDialogButtonBox::Cancel);
        boxes.answerNext(QDialogButtonBox::Cancel);
        QTabBar *bar = hub->tabWidget->tabBar();
        const QPoint protocolTab = bar->tabRect(hub->tabWidget->indexOf(hub->protocol)).center();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, protocolTab);
        QTRY_COMPARE(boxes.count(), 1);
        processPostedEvents();
        boxes.poll();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(hub->tabWidget->currentWidget(), hub->voting);
    }

    // Owners added from the register get their ballots at once, in a meeting still being
    // prepared.
    void ownersFromTheRegisterReachTheVotingTabs()
    {
        TestDb::exec("UPDATE vt_meetings SET meeting_date = '2124-09-14', protocol_date = "
                     "'2124-09-30' WHERE meeting_key = 2");
        QVERIFY(showActive(hub));
        hub->head->cmbList->select(QStringLiteral("2"));
        hub->tabWidget->setCurrentWidget(hub->participants);
        QCOMPARE(hub->ownerVoting->cmbBulletinCode->count(), 6);
        hub->participants->pbListOwners->click();
        const QList<FrmSumOwners *> registers = topLevelWindows<FrmSumOwners>();
        QCOMPARE(registers.size(), 1);
        registers.first()->panel->pbAddParticipants->click();
        const QString present = selectText(
            "SELECT count(*) FROM vt_meeting_participants MP JOIN vt_owners O ON O.owner_key = "
            "MP.owner_key WHERE meeting_key = 2 AND participant_type = 30012 AND O.archive = 0");
        QVERIFY(present.toInt() > 6);
        QCOMPARE(QString::number(hub->ownerVoting->cmbBulletinCode->count()), present);
    }

    void escapeReachesTheProtocol()
    {
        hub->head->cmbList->select(QStringLiteral("1"));
        QCOMPARE(hub->protocol->meetingKey, QStringLiteral("1"));
        hub->tabWidget->setCurrentIndex(hub->tabWidget->indexOf(hub->protocol));
        hub->protocol->cmbList->select(QStringLiteral("2"));
        QVERIFY(!hub->protocol->edDecide->toPlainText().isEmpty());
        press(hub->protocol->edDecide, Qt::Key_Escape);
        QCOMPARE(hub->protocol->cmbList->currentIndex(), -1);
        QVERIFY(hub->protocol->edDecide->toPlainText().isEmpty());
    }

    // An election written by the participants tab appears on the agenda at once, in meeting 2
    // whose protocol is still to be drawn up.
    void aSavedParticipantRefreshesTheAgenda()
    {
        TestDb::exec("UPDATE vt_meetings SET protocol_date = '2124-09-20' WHERE meeting_key = 2");
        hub->head->cmbList->select(QStringLiteral("2"));
        hub->tabWidget->setCurrentWidget(hub->participants);
        PanelMeetingParticipants *participants = hub->participants;
        participants->cmbType->select(QStringLiteral("30007"));
        participants->cmbParticipant->cmbComboBox->setCurrentIndex(0);
        participants->cbCurrent->setChecked(true);
        DialogWatcher boxes;
        boxes.answerNextInput(QStringLiteral("3"));
        const int before = participants->cmbList->count();
        participants->operateSaving();
        QCOMPARE(participants->cmbList->count(), before + 1);
        QCOMPARE(hub->lines->cmbList->count(), 3);
        QVERIFY(
            hub->lines->cmbList->itemText(2).startsWith(QStringLiteral("3. Выборы председателя.")));
    }

    // Every change of meeting 2's agenda, in the tab that makes it: the meeting still being
    // prepared, a third item electing its chairman (participant 71), and every tab that lists
    // the items showing one of them beforehand.
    void everyTabListsTheAgendaAsStored_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("key");
        QTest::newRow("add") << QStringLiteral("add") << QString();
        QTest::newRow("edit") << QStringLiteral("edit") << QStringLiteral("7");
        QTest::newRow("copy") << QStringLiteral("copy") << QStringLiteral("7");
        QTest::newRow("move the first down") << QStringLiteral("down") << QStringLiteral("6");
        QTest::newRow("move the middle up") << QStringLiteral("up") << QStringLiteral("7");
        QTest::newRow("move the middle down") << QStringLiteral("down") << QStringLiteral("7");
        QTest::newRow("move the last up") << QStringLiteral("up") << QStringLiteral("100");
        QTest::newRow("delete the first") << QStringLiteral("delete") << QStringLiteral("6");
        QTest::newRow("delete the middle") << QStringLiteral("delete") << QStringLiteral("7");
        QTest::newRow("delete the last") << QStringLiteral("delete") << QStringLiteral("100");
        QTest::newRow("election in a new item") << QStringLiteral("elect") << QStringLiteral("4");
        QTest::newRow("election added to an item")
            << QStringLiteral("elect") << QStringLiteral("2");
        QTest::newRow("election deleted with its participant")
            << QStringLiteral("remove") << QStringLiteral("71");
        QTest::newRow("election deleted as it is unticked")
            << QStringLiteral("untick") << QStringLiteral("71");
        QTest::newRow("election reworded as it is unticked")
            << QStringLiteral("reword") << QStringLiteral("71");
    }

    void everyTabListsTheAgendaAsStored()
    {
        QFETCH(QString, change);
        QFETCH(QString, key);
        prepareAgendaOfThree();
        if (QTest::currentTestFailed())
            return;
        PanelMeetingLines *lines = hub->lines;
        PanelMeetingParticipants *participants = hub->participants;
        // The tabs are told once the change is committed: their reads and questions wait
        // outside it.
        QVector<int> toldAtDepth;
        QObject listener;
        const auto told = [&] { toldAtDepth << transactionDepth(); };
        connect(lines, &PanelMeetingLines::ItemAdded, &listener, told);
        connect(participants, &PanelMeetingParticipants::ItemAdded, &listener, told);
        DialogWatcher boxes;
        if (change == QLatin1String("add") || change == QLatin1String("edit")) {
            hub->tabWidget->setCurrentWidget(lines);
            lines->cmbList->select(key);
            lines->cmbDecisionType->select(QStringLiteral("30013"));
            lines->edItemText->setPlainText(QStringLiteral("О благоустройстве двора"));
            lines->edVotingPropose->setPlainText(QStringLiteral("Благоустроить двор"));
            lines->operateSaving();
        } else if (change == QLatin1String("copy")) {
            hub->tabWidget->setCurrentWidget(lines);
            lines->cmbList->select(key);
            lines->operateCopying();
        } else if (change == QLatin1String("up") || change == QLatin1String("down")) {
            hub->tabWidget->setCurrentWidget(lines);
            lines->cmbList->select(key);
            QPushButton *button = change == QLatin1String("up") ? lines->pbPred : lines->pbSucc;
            QVERIFY(button->isEnabled());
            button->click();
            // The moved item stays chosen at its new place.
            QCOMPARE(lines->cmbList->currentCode(), key);
        } else if (change == QLatin1String("delete")) {
            hub->tabWidget->setCurrentWidget(lines);
            lines->cmbList->select(key);
            boxes.answerNext(QDialogButtonBox::Yes);
            lines->operateDeletion();
        } else if (change == QLatin1String("elect")) {
            hub->tabWidget->setCurrentWidget(participants);
            participants->cmbType->select(QStringLiteral("30008"));
            participants->cmbParticipant->cmbComboBox->setCurrentIndex(0);
            participants->cbCurrent->setChecked(true);
            boxes.answerNextInput(key);
            boxes.answerNext(QDialogButtonBox::Yes);
            participants->operateSaving();
        } else {
            hub->tabWidget->setCurrentWidget(participants);
            participants->cmbList->select(key);
            QVERIFY(participants->cbCurrent->isChecked());
            const bool reworded = change == QLatin1String("reword");
            boxes.answerNext(reworded ? QDialogButtonBox::No : QDialogButtonBox::Yes);
            if (reworded) {
                boxes.answerNextInput(QStringLiteral("Об избрании председателя собрания"));
                boxes.answerNextInput(QStringLiteral("Избрать председателя собрания"));
            }
            if (change == QLatin1String("remove")) {
                boxes.answerNext(QDialogButtonBox::Yes);
                participants->operateDeletion();
            } else {
                participants->cbCurrent->setChecked(false);
                participants->operateSaving();
            }
        }
        boxes.poll();
        for (const SeenDialog &box : qAsConst(boxes.seen))
            QVERIFY2(box.icon != QMessageBox::Critical, qPrintable(box.title + ": " + box.text));
        QVERIFY(!toldAtDepth.isEmpty());
        QCOMPARE(toldAtDepth, QVector<int>(toldAtDepth.size(), 0));
        const QStringList stored = storedAgenda();
        QVERIFY(stored != agendaBefore);
        QCOMPARE(listedItems(lines->cmbList), stored);
        QCOMPARE(listedItems(hub->protocol->cmbList), stored);
        QCOMPARE(listedItems(hub->voting->cmbItem), stored);
        QCOMPARE(ownerVotingItems(), stored);
    }

    // A change of the agenda is committed; the tabs' refresh after it then loses the database
    // (a server ends the connection, a database file is held by another copy) where a voting tab
    // reads the items or the owners' roll. Said once, as a change stored and not shown, for a
    // user who repeated it would make it twice; the agenda changed once; the tab offers the
    // stored items at the user's next press.
    void aChangeStoredButNotShownIsSaidSo_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("lost");
        QTest::addColumn<QStringList>("stored"); // number, then the key (the text of a new item)
        const QList<QPair<const char *, QStringList>> changes {
            { "delete the last", { "1|6", "2|7" } },
            { "move the last up", { "1|6", "2|100", "3|7" } },
            { "add", { "1|6", "2|7", "3|100", "4|О благоустройстве двора" } },
        };
        for (const auto &change : changes) {
            for (const char *lost : { "items", "roll" })
                QTest::addRow("%s, %s lost", change.first, lost)
                    << QString(change.first) << QString(lost) << change.second;
        }
    }

    void aChangeStoredButNotShownIsSaidSo()
    {
        QFETCH(QString, change);
        QFETCH(QString, lost);
        QFETCH(QStringList, stored);
        prepareAgendaOfThree();
        if (QTest::currentTestFailed())
            return;
        if (lost == QLatin1String("items"))
            QVERIFY(OtherCopy::loseAtReadsOf(QStringLiteral("vt_meeting_items"),
                                             QStringLiteral("item_key"),
                                             QStringLiteral("item_text, item_key FROM")));
        else
            QVERIFY(OtherCopy::loseAtReadsOf(
                QStringLiteral("vt_meeting_participants"), QStringLiteral("participant_key"),
                QStringLiteral("MP.participant_key, MP.participant_type, MP.owner_key")));
        PanelMeetingLines *lines = hub->lines;
        hub->tabWidget->setCurrentWidget(lines);
        DialogWatcher boxes;
        if (change == QLatin1String("add")) {
            lines->operateClearing(true);
            lines->cmbDecisionType->select(QStringLiteral("30013"));
            lines->edItemText->setPlainText(QStringLiteral("О благоустройстве двора"));
            lines->edVotingPropose->setPlainText(QStringLiteral("Благоустроить двор"));
            lines->operateSaving();
        } else {
            lines->cmbList->select(QStringLiteral("100"));
            if (change == QLatin1String("delete the last")) {
                boxes.answerNext(QDialogButtonBox::Yes);
                lines->operateDeletion();
            } else {
                lines->pbPred->click();
            }
        }
        boxes.poll();
        QStringList told = LostConnection::said(boxes);
        told.removeAll(lines->deleteQuestion);
        OtherCopy::keepReads();
        LostConnection::closeTold();
        QCOMPARE(TestDb::rowTexts("SELECT item_number, CASE WHEN item_key IN (6, 7, 100) THEN "
                                  "cast(item_key AS text) ELSE item_text END FROM "
                                  "vt_meeting_items WHERE meeting_key = 2 ORDER BY item_number"),
                 stored);
        QVERIFY2(told.size() == 1, qPrintable(told.join("\n---\n")));
        QVERIFY2(told.first().contains(LostConnection::lossWords())
                     && told.first().contains(QStringLiteral("Изменения сохранены"))
                     && !told.first().contains(QStringLiteral("не выполнено")),
                 qPrintable(told.first()));
        // Nothing listed that may be gone.
        const QStringList listed = listedItems(hub->voting->cmbItem);
        QVERIFY2(listed.isEmpty() || listed == storedAgenda(), qPrintable(listed.join(", ")));

        if (lost == QLatin1String("items")) {
            hub->tabWidget->setCurrentWidget(hub->voting);
            QTest::keyClick(hub->voting->cmbItem, Qt::Key_Escape);
            QCOMPARE(listedItems(hub->voting->cmbItem), storedAgenda());
        } else {
            hub->tabWidget->setCurrentWidget(hub->ownerVoting);
            QTest::keyClick(hub->ownerVoting->cmbBulletinCode, Qt::Key_Escape);
            QCOMPARE(ownerVotingItems(), storedAgenda());
        }
    }

    // After a deletion the item is gone from the voting tab; the unanimous vote on an item
    // listed there is saved without a word of another copy.
    void aDeletedItemIsNotVotedOn()
    {
        prepareAgendaOfThree();
        if (QTest::currentTestFailed())
            return;
        hub->tabWidget->setCurrentWidget(hub->lines);
        hub->lines->cmbList->select(QStringLiteral("6"));
        {
            DialogWatcher question;
            question.answerNext(QDialogButtonBox::Yes);
            hub->lines->operateDeletion();
        }
        QCOMPARE(selectText("SELECT count(*) FROM vt_meeting_items WHERE item_key = 6"),
                 QStringLiteral("0"));

        PanelVoting *voting = hub->voting;
        hub->tabWidget->setCurrentWidget(voting);
        voting->cmbItem->select(QStringLiteral("6"));
        QCOMPARE(voting->cmbItem->currentCode(), QString());
        QCOMPARE(voting->sumTable->rowCount(), 0);

        voting->cmbItem->select(QStringLiteral("7"));
        QCOMPARE(voting->cmbItem->currentText(),
                 QStringLiteral("1. ")
                     + selectText("SELECT item_text FROM vt_meeting_items WHERE "
                                  "item_key = 7"));
        DialogWatcher boxes;
        boxes.answerNextInput(QStringLiteral("за"));
        voting->pbAll->click();
        voting->pbOk->click();
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList { "Единогласное решение" });
        const QString present
            = selectText("SELECT count(*) FROM vt_meeting_participants MP JOIN vt_owners O ON "
                         "O.owner_key = MP.owner_key WHERE meeting_key = 2 AND participant_type "
                         "= 30012 AND O.archive = 0");
        QVERIFY(present.toInt() > 0);
        QCOMPARE(selectText("SELECT count(*) FROM vt_votes WHERE item_key = 7 AND vote_value = "
                            "30016"),
                 present);
    }

    // Another copy deletes what the ticks of either voting tab vote on: the save says which was
    // deleted, and the tab lists what is stored.
    void aVoteOnWhatAnotherCopyDeletedIsRefused_data()
    {
        QTest::addColumn<bool>("ownerTab");
        QTest::addColumn<bool>("itemGone");
        QTest::addColumn<QString>("message");
        const QString item = "Вопрос повестки дня, по которому введены голоса, удален в другой "
                             "копии программы. Сохранение не выполнено, вопросы и голоса "
                             "загружены заново.";
        const QString participant = "Участник собрания, чьи голоса введены, удален в другой "
                                    "копии программы. Сохранение не выполнено, участники и голоса "
                                    "загружены заново.";
        QTest::newRow("by item, item") << false << true << item;
        QTest::newRow("by item, participant") << false << false << participant;
        QTest::newRow("by owner, item") << true << true << item;
        QTest::newRow("by owner, participant") << true << false << participant;
    }

    void aVoteOnWhatAnotherCopyDeletedIsRefused()
    {
        QFETCH(bool, ownerTab);
        QFETCH(bool, itemGone);
        QFETCH(QString, message);
        prepareAgendaOfThree();
        if (QTest::currentTestFailed())
            return;
        PanelVoting *voting = hub->voting;
        PanelOwnerVoiting *owner = hub->ownerVoting;
        DialogWatcher boxes;
        QString participant = QStringLiteral("72");
        if (ownerTab) {
            hub->tabWidget->setCurrentWidget(owner);
            owner->cmbBulletinCode->select(0);
            participant = owner->cmbPersonCode->currentCode();
            boxes.answerNextInput(QStringLiteral("за"));
            owner->pbAll->click();
        } else {
            hub->tabWidget->setCurrentWidget(voting);
            voting->setUnanimousVote(0);
        }
        TestDb::exec(itemGone ? QStringLiteral("DELETE FROM vt_meeting_items WHERE item_key = 6")
                              : QStringLiteral("DELETE FROM vt_meeting_participants WHERE "
                                               "participant_key = %1")
                                    .arg(participant));
        boxes.poll();
        boxes.clear();
        (ownerTab ? owner->pbOk : voting->pbOk)->click();
        boxes.poll();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, message);
        QCOMPARE(selectText("SELECT count(*) FROM vt_votes V JOIN vt_meeting_items MI ON "
                            "MI.item_key = V.item_key WHERE meeting_key = 2"),
                 QStringLiteral("0"));
        if (ownerTab) {
            // The owner stays chosen while he is on the roll, and his items are those stored.
            QCOMPARE(owner->cmbPersonCode->currentCode(), itemGone ? participant : QString());
            QCOMPARE(QString::number(owner->cmbPersonCode->count()),
                     selectText("SELECT count(*) FROM vt_meeting_participants MP JOIN vt_owners "
                                "O ON O.owner_key = MP.owner_key WHERE meeting_key = 2 AND "
                                "participant_type = 30012 AND O.archive = 0"));
            if (itemGone)
                QCOMPARE(ownerVotingItems(), storedAgenda());
            else
                QCOMPARE(owner->sumTable->rowCount(), 0);
            return;
        }
        // The item stays chosen while it is listed, and its rows are the owners stored.
        QCOMPARE(listedItems(voting->cmbItem), storedAgenda());
        QCOMPARE(voting->cmbItem->currentCode(), itemGone ? QString() : QStringLiteral("6"));
        QStringList rolled;
        for (int row = 0; row < voting->sumTable->rowCount(); ++row) {
            const QString rolledParticipant
                = voting->sumTable->item(row, PanelVoting::ParticipantColumn)->text();
            if (!rolledParticipant.isEmpty())
                rolled << rolledParticipant;
        }
        rolled.sort();
        const QStringList owners = itemGone
            ? QStringList()
            : VotingFixture::rows("SELECT participant_key FROM vt_meeting_participants WHERE "
                                  "meeting_key = 2 AND participant_type > 30011 ORDER BY 1");
        QCOMPARE(rolled, owners);
    }

    // Votes saved in one view of meeting 2 (the window a double click on a present owner opens,
    // or either voting tab) reach every view that shows votes: the other voting tab shows none
    // of the votes it loaded before, then the stored ones, and saves its own without a word of
    // another copy; the minutes show the item's stored result and the agenda its lock.
    void savedVotesReachEveryView_data()
    {
        QTest::addColumn<QString>("savedIn");
        QTest::addColumn<bool>("onLeaving");
        QTest::addColumn<QString>("shownIn");
        const auto row
            = [](const char *name, const char *savedIn, bool onLeaving, const char *shownIn) {
                  QTest::newRow(name)
                      << QString::fromLatin1(savedIn) << onLeaving << QString::fromLatin1(shownIn);
              };
        row("window, then voting by item", "window", false, "item");
        row("window, then individual voting", "window", false, "owner");
        row("window closed, then voting by item", "window", true, "item");
        row("voting by item, then individual voting", "item", false, "owner");
        row("voting by item left, then individual voting", "item", true, "owner");
        row("individual voting, then voting by item", "owner", false, "item");
        row("individual voting left, then voting by item", "owner", true, "item");
    }

    void savedVotesReachEveryView()
    {
        QFETCH(QString, savedIn);
        QFETCH(bool, onLeaving);
        QFETCH(QString, shownIn);
        prepareAgendaOfThree();
        if (QTest::currentTestFailed())
            return;
        PanelVoting *voting = hub->voting;
        PanelOwnerVoiting *owner = hub->ownerVoting;
        const QString participant = owner->cmbPersonCode->currentCode();
        QVERIFY(!participant.isEmpty());
        QCOMPARE(voting->cmbItem->currentCode(), QStringLiteral("6"));

        QPointer<DlgOwnerVoiting> window;
        if (savedIn == QLatin1String("window")) {
            window = openOwnerWindow(participant);
            QVERIFY(window);
            QTRY_COMPARE(window->panel->sumTable->rowCount(), agendaBefore.size());
        } else {
            hub->tabWidget->setCurrentWidget(
                savedIn == QLatin1String("item") ? static_cast<QWidget *>(voting) : owner);
        }
        {
            // Saved with "Ok", or on the question as the window closes or the tab is left.
            DialogWatcher boxes;
            boxes.answerNextInput(QStringLiteral("против"));
            boxes.answerNext(QDialogButtonBox::Save);
            PanelOwnerVoiting *saving = window ? window->panel : owner;
            if (savedIn == QLatin1String("item"))
                voting->pbAll->click();
            else
                saving->pbAll->click();
            if (!onLeaving)
                (savedIn == QLatin1String("item") ? voting->pbOk : saving->pbOk)->click();
            else if (window)
                window->close();
            else
                hub->tabWidget->setCurrentWidget(hub->participants);
            boxes.poll();
            QCOMPARE(boxes.count(), onLeaving ? 2 : 1);
            QCOMPARE(boxes.seen.first().title, QStringLiteral("Единогласное решение"));
            if (onLeaving)
                QCOMPARE(boxes.last().text,
                         QStringLiteral("Голоса изменены. Сохранить изменения?"));
        }
        if (window)
            window->close();
        QCOMPARE(selectText("SELECT vote_value FROM vt_votes WHERE item_key = 6 AND "
                            "participant_key = "
                            + participant),
                 QString::number(VoteValue::Against));
        QCOMPARE(hub->protocol->cmbList->currentCode(), QStringLiteral("6"));
        QCOMPARE(hub->protocol->lblVoteResult->text(), voteResultText(QStringLiteral("6")).value());
        QCOMPARE(hub->lines->lblWarning->text(),
                 QStringLiteral("Редактирование повестки дня не возможно, так как имеются "
                                "результаты голосования!"));

        // The other voting tab starts again from nothing chosen, and shows what is stored once
        // the item or the owner is chosen again.
        const bool byItem = shownIn == QLatin1String("item");
        const QString pairs = byItem
            ? QStringLiteral(
                "SELECT MP.participant_key, coalesce(vote_value, 0) FROM "
                "vt_meeting_participants MP JOIN vt_owners O ON O.owner_key = MP.owner_key "
                "LEFT JOIN vt_votes V ON V.participant_key = MP.participant_key AND "
                "item_key = 6 WHERE meeting_key = 2 AND participant_type > 30011 "
                "AND O.archive = 0 ORDER BY 1")
            : QStringLiteral("SELECT MI.item_key, coalesce(vote_value, 0) FROM vt_meeting_items "
                             "MI LEFT JOIN vt_votes V ON V.item_key = MI.item_key AND "
                             "participant_key = %1 WHERE meeting_key = 2 ORDER BY 1")
                  .arg(participant);
        QSumTableWidget *table = byItem ? voting->sumTable : owner->sumTable;
        const auto shownVotes = [&] {
            const int keyColumn = byItem ? int(PanelVoting::ParticipantColumn)
                                         : int(PanelOwnerVoiting::ItemKeyColumn);
            const int firstVote = byItem ? int(PanelVoting::FirstVoteColumn)
                                         : int(PanelOwnerVoiting::FirstVoteColumn);
            QMap<qlonglong, QString> shown;
            for (int row = 0; row < table->rowCount(); ++row) {
                // The row of the owners not registered votes on nothing.
                const QString key = table->item(row, keyColumn)->text();
                if (key.isEmpty())
                    continue;
                int vote = 0;
                for (int position = 0; position < VoteEntry::voteCodes.size(); ++position) {
                    if (table->item(row, firstVote + position)->checkState() == Qt::Checked)
                        vote = VoteEntry::voteCodes.at(position);
                }
                shown.insert(key.toLongLong(), key + QLatin1Char('|') + QString::number(vote));
            }
            return shown.values();
        };
        QPopComboBox *choice = byItem ? voting->cmbItem : owner->cmbPersonCode;
        QPushButton *unanimous = byItem ? voting->pbAll : owner->pbAll;
        QPushButton *ok = byItem ? voting->pbOk : owner->pbOk;
        const QString chosen = byItem ? QStringLiteral("6") : participant;
        QCOMPARE(choice->currentCode(), QString());
        QCOMPARE(table->rowCount(), 0);
        hub->tabWidget->setCurrentWidget(byItem ? static_cast<QWidget *>(voting) : owner);
        {
            // The unanimous vote pressed at once has no rows to tick, nor another copy to blame.
            DialogWatcher boxes;
            boxes.answerNextInput(QStringLiteral("за"));
            unanimous->click();
            ok->click();
            boxes.poll();
            for (const SeenDialog &box : qAsConst(boxes.seen))
                QVERIFY2(!box.text.contains(QStringLiteral("другой копии")), qPrintable(box.text));
        }
        choice->select(chosen);
        QCOMPARE(shownVotes(), VotingFixture::rows(pairs));
        QVERIFY(VotingFixture::rows(pairs).contains((byItem ? participant : QStringLiteral("6"))
                                                    + "|" + QString::number(VoteValue::Against)));

        DialogWatcher boxes;
        boxes.answerNextInput(QStringLiteral("за"));
        unanimous->click();
        ok->click();
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList { "Единогласное решение" });
        QCOMPARE(selectText("SELECT vote_value FROM vt_votes WHERE item_key = 6 AND "
                            "participant_key = "
                            + participant),
                 QString::number(VoteValue::For));
        QCOMPARE(shownVotes(), VotingFixture::rows(pairs));
    }

    // Meeting 2 by each voting form, three of its owners present with their ballots on item 2
    // stored already (102,35 of the 267,5 votes of its house); Морозов's ballot (47,2), or those
    // of all the owners present on item 1, saved in one view. The participants tab's quorum and
    // roles lines then read as a fresh choice of the meeting shows them: on an absentee meeting
    // the ballots saved give it its quorum.
    void savedVotesReachTheQuorum_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("savedIn");
        for (const VotingFormRow &form : votingForms)
            for (const char *way : { "window", "owner", "item", "unanimous" })
                QTest::addRow("%s, %s", form.name, way) << form.form << QString::fromLatin1(way);
    }

    void savedVotesReachTheQuorum()
    {
        QFETCH(int, form);
        QFETCH(QString, savedIn);
        const QString morozov = QStringLiteral("77");
        prepareQuorumOfMeetingTwo(form);
        PanelMeetingParticipants *participants = hub->participants;
        const QString before = quorumLines();
        // Every vote of a table "за", the owners listed absent left alone.
        const auto tickFor = [](QSumTableWidget *table, int firstVote, int absent) {
            for (int row = 0; row < table->rowCount(); ++row) {
                if (absent < 0 || table->item(row, absent)->checkState() != Qt::Checked)
                    table->item(row, firstVote)->setCheckState(Qt::Checked);
            }
        };
        DialogWatcher boxes;
        if (savedIn == QLatin1String("window")) {
            DlgOwnerVoiting *window = openOwnerWindow(morozov);
            QVERIFY(window);
            QTRY_COMPARE(window->panel->sumTable->rowCount(), 2);
            tickFor(window->panel->sumTable, PanelOwnerVoiting::FirstVoteColumn, -1);
            window->panel->pbOk->click();
            window->close();
        } else if (savedIn == QLatin1String("owner")) {
            hub->tabWidget->setCurrentWidget(hub->ownerVoting);
            hub->ownerVoting->cmbPersonCode->select(morozov);
            QCOMPARE(hub->ownerVoting->sumTable->rowCount(), 2);
            tickFor(hub->ownerVoting->sumTable, PanelOwnerVoiting::FirstVoteColumn, -1);
            hub->ownerVoting->pbOk->click();
        } else {
            PanelVoting *voting = hub->voting;
            hub->tabWidget->setCurrentWidget(voting);
            voting->cmbItem->select(QStringLiteral("6"));
            QVERIFY(voting->sumTable->rowCount() > 0);
            if (savedIn == QLatin1String("unanimous")) {
                boxes.answerNextInput(QStringLiteral("за"));
                voting->pbAll->click();
            } else {
                tickFor(voting->sumTable, PanelVoting::FirstVoteColumn, PanelVoting::AbsentColumn);
            }
            voting->pbOk->click();
        }
        boxes.poll();
        QCOMPARE(selectText("SELECT vote_value FROM vt_votes WHERE item_key = 6 AND "
                            "participant_key = "
                            + morozov),
                 QString::number(VoteValue::For));
        hub->tabWidget->setCurrentWidget(participants);
        const QString shown = quorumLines();
        QCOMPARE(shown, freshQuorumLines());
        if (form == VotingForm::Absentee)
            QVERIFY2(before.startsWith(QStringLiteral("Кворум отсутствует"))
                         && shown.startsWith(QStringLiteral("Кворум имеется")),
                     qPrintable(before + QStringLiteral(" / ") + shown));
        else
            QCOMPARE(shown, before);
    }

    // Meeting 2 as above, but Лебедев (participant 76, 20,6 votes) listed absent; Морозов
    // (participant 77, 47,2 votes, no ballot) turned from present to absent (172,6 votes present
    // before, 125,4 after) or back, on the participants tab. The quorum and roles lines then read
    // as a fresh choice of the meeting shows them: the quorum of a meeting that sits goes or
    // comes with him; an absentee one counts the same ballots.
    void presenceChangedReachesTheQuorum_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        for (const VotingFormRow &form : votingForms) {
            QTest::addRow("%s, to absent", form.name)
                << form.form << int(ParticipantType::OwnerPresent)
                << int(ParticipantType::OwnerAbsent);
            QTest::addRow("%s, to present", form.name)
                << form.form << int(ParticipantType::OwnerAbsent)
                << int(ParticipantType::OwnerPresent);
        }
    }

    void presenceChangedReachesTheQuorum()
    {
        QFETCH(int, form);
        QFETCH(int, from);
        QFETCH(int, to);
        TestDb::exec(QStringLiteral("UPDATE vt_meeting_participants SET participant_type = %1 "
                                    "WHERE participant_key = 76")
                         .arg(ParticipantType::OwnerAbsent));
        TestDb::exec(QStringLiteral("UPDATE vt_meeting_participants SET participant_type = %1 "
                                    "WHERE participant_key = 77")
                         .arg(from));
        prepareQuorumOfMeetingTwo(form);
        const QString before = quorumLines();
        PanelMeetingParticipants *participants = hub->participants;
        participants->cmbList->select(QStringLiteral("77"));
        QCOMPARE(participants->cmbList->currentCode(), QStringLiteral("77"));
        participants->cmbType->select(QString::number(to));
        DialogWatcher boxes;
        participants->operateSaving();
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList());
        QCOMPARE(selectText("SELECT participant_type FROM vt_meeting_participants WHERE "
                            "participant_key = 77"),
                 QString::number(to));
        const QString shown = quorumLines();
        QCOMPARE(shown, freshQuorumLines());
        const QString quorum = QStringLiteral("Кворум имеется");
        const bool sits = form != VotingForm::Absentee;
        QCOMPARE(before.startsWith(quorum), sits && from == ParticipantType::OwnerPresent);
        QCOMPARE(shown.startsWith(quorum), sits && to == ParticipantType::OwnerPresent);
    }

    // Meeting 2 as above without its ballots, but Захаров's half of flat 3 (owner 65) stored
    // where two thirds are his, so that the owners listed do not cover the house: corrected in the
    // owners window, opened from the main menu, from the participants tab, or from the window of
    // invited persons opened from either, while the meeting stays open. The quorum and roles lines
    // then read as a fresh choice of the meeting shows them.
    void ownersCorrectedElsewhereReachTheQuorum_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<bool>("throughInviteds");
        QTest::newRow("owners from the menu") << true << false;
        QTest::newRow("owners from the participants") << false << false;
        QTest::newRow("invited persons from the menu, owners from them") << true << true;
        QTest::newRow("invited persons from the participants, owners from them") << false << true;
    }

    void ownersCorrectedElsewhereReachTheQuorum()
    {
        QFETCH(bool, fromMenu);
        QFETCH(bool, throughInviteds);
        std::unique_ptr<MainWindow> mainWindow;
        PanelMeetings *const ownHub = hub;
        const auto ownHubBack = qScopeGuard([this, ownHub] { hub = ownHub; });
        if (fromMenu) {
            mainWindow = std::make_unique<MainWindow>();
            hub = dockedHub(mainWindow.get());
            QVERIFY(hub);
        }
        prepareQuorumOfMeetingTwo(VotingForm::InPerson);
        // No ballot handed in yet: the meeting still takes corrections of its owners.
        TestDb::exec("DELETE FROM vt_votes WHERE item_key IN (SELECT item_key FROM "
                     "vt_meeting_items WHERE meeting_key = 2)");
        TestDb::exec("UPDATE vt_owners SET share_numerator = 1, share_denominator = 2 WHERE "
                     "owner_key = 65");
        const QString before = freshQuorumLines();
        QVERIFY2(before.startsWith(QStringLiteral("Не совпадают")), qPrintable(before));

        PanelMeetingParticipants *participants = hub->participants;
        if (fromMenu) {
            mainWindow
                ->findChild<QAction *>(throughInviteds ? QStringLiteral("actInviteds")
                                                       : QStringLiteral("actTenants"))
                ->trigger();
        } else {
            participants->cmbType->select(QString::number(
                throughInviteds ? ParticipantType::Invited : ParticipantType::OwnerPresent));
            participants->comboBox_select(participants->cmbParticipant, QString());
        }
        if (throughInviteds) {
            const QList<DlgInviteds *> inviteds = topLevelWindows<DlgInviteds>();
            QCOMPARE(inviteds.size(), 1);
            QVERIFY(deferredStartDone(inviteds.first()->panel));
            inviteds.first()->panel->comboBox_select(inviteds.first()->panel->cmbOwner, QString());
        }
        const QList<DlgTenants *> windows = topLevelWindows<DlgTenants>();
        QCOMPARE(windows.size(), 1);
        PanelTenants *owners = windows.first()->panel;
        QVERIFY(showActive(windows.first()) && deferredStartDone(owners));
        owners->cmbList->select(QStringLiteral("65"));
        QCOMPARE(owners->cmbList->currentCode(), QStringLiteral("65"));
        owners->edShareNumerator->setText(QStringLiteral("2"));
        owners->edShareDenominator->setText(QStringLiteral("3"));
        DialogWatcher boxes;
        for (int question = 0; question < 3; ++question)
            boxes.answerNext(QDialogButtonBox::Yes);
        owners->pbOk->click();
        boxes.poll();
        QCOMPARE(selectText("SELECT share_numerator || '/' || share_denominator FROM vt_owners "
                            "WHERE owner_key = 65"),
                 QStringLiteral("2/3"));
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (qobject_cast<DlgTenants *>(window) || qobject_cast<DlgInviteds *>(window))
                window->close();
        }

        const QString shown = quorumLines();
        QVERIFY2(shown.startsWith(QStringLiteral("Кворум имеется")), qPrintable(shown));
        QCOMPARE(shown, freshQuorumLines());
    }

    // Every figure the participants list shows, a row each: type, name, premises, votes.
    QStringList participantFigures() const
    {
        const QPopStandardItemModel *model = hub->participants->tblReference->model;
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 2; column <= 5; ++column)
                cells << model->index(row, column).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // The figures of meeting 2's participants and protocol tabs: the list, the quorum and roles
    // lines, item 2's vote result.
    QStringList meetingFigures() const
    {
        return participantFigures() << quorumLines() << hub->protocol->lblVoteResult->text();
    }

    // The owners' figures of the voting tab's rows on its item: name, premises, share, votes,
    // percentage.
    QStringList votingFigures() const
    {
        const QTableWidget *table = hub->voting->sumTable;
        QStringList rows;
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList cells;
            for (int column = PanelVoting::OwnerColumn; column <= PanelVoting::PercentColumn;
                 ++column)
                cells << table->item(row, column)->text();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // A vote ticked on the voting tab and not saved, of a present owner who has none stored:
    // "participant:column".
    QString tickOnePresentOwner()
    {
        QTableWidget *table = hub->voting->sumTable;
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString participant = table->item(row, PanelVoting::ParticipantColumn)->text();
            bool ticked = false;
            for (int column = PanelVoting::FirstVoteColumn; column <= PanelVoting::AbsentColumn;
                 ++column)
                ticked = ticked || table->item(row, column)->checkState() == Qt::Checked;
            if (participant.isEmpty() || ticked)
                continue;
            table->item(row, PanelVoting::FirstVoteColumn)->setCheckState(Qt::Checked);
            return participant + QLatin1Char(':') + QString::number(PanelVoting::FirstVoteColumn);
        }
        return QString();
    }

    // The voting tab's cell of a tick, "participant:column".
    QTableWidgetItem *votingCell(const QString &tick) const
    {
        const QTableWidget *table = hub->voting->sumTable;
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, PanelVoting::ParticipantColumn)->text()
                == tick.section(QLatin1Char(':'), 0, 0))
                return table->item(row, tick.section(QLatin1Char(':'), 1).toInt());
        }
        return nullptr;
    }

    // The same as a fresh choice of meeting 2 shows them.
    QStringList freshMeetingFigures()
    {
        hub->head->cmbList->select(QStringLiteral("1"));
        hub->head->cmbList->select(QStringLiteral("2"));
        hub->participants->cbAll->setChecked(true);
        hub->protocol->cmbList->select(QStringLiteral("7"));
        return meetingFigures();
    }

    // Meeting 2 still to come, its house as the register has it today. In the owners window,
    // opened from the main menu or from the participants tab while the meeting stays open:
    // Тарасова's share of flat 3 (owner 65, registered absent) corrected from 1/2 to 2/3, or the
    // area of flat 3 from 61,8 to 70, before any ballot is in; or, once ballots are in and
    // another copy has entered one more, the share of Никифоров (owner 80, not on the roll)
    // corrected; or, once another copy has registered Гусева (owner 70) present, Зуева (owner 89,
    // not on the roll) deleted. The share or the area also with the meetings closed and opened
    // again from the menu after the owners window. Every figure of the participants list and of
    // the protocol tab then reads as a fresh choice of the meeting shows it.
    void ownersCorrectedElsewhereReachEveryFigure_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("area");
        QTest::addColumn<bool>("ballotsIn");
        QTest::addColumn<QString>("otherCopy");
        QTest::addColumn<bool>("reopened");
        const QString ballot = QStringLiteral("INSERT INTO vt_votes (vote_key, item_key, "
                                              "participant_key, vote_value) VALUES (1004, 7, 74, "
                                              "30017)");
        const QString registration
            = QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                             "participant_type, owner_key) VALUES (90, 2, 30012, 70)");
        for (const bool fromMenu : { true, false }) {
            const char *from = fromMenu ? "from the menu" : "from the participants";
            QTest::addRow("a share, %s", from) << fromMenu << "65"
                                               << "2/3" << QString() << false << QString() << false;
            QTest::addRow("an area, %s", from)
                << fromMenu << "65" << QString() << "70" << false << QString() << false;
            QTest::addRow("a share off the roll, ballots in, %s", from)
                << fromMenu << "80"
                << "1/2" << QString() << true << ballot << false;
            QTest::addRow("an owner off the roll deleted, %s", from)
                << fromMenu << "89" << QString() << QString() << false << registration << false;
        }
        // The meetings closed and opened again from the menu while the owners window stays.
        QTest::newRow("a share, the meetings opened after the owners")
            << true << "65"
            << "2/3" << QString() << false << QString() << true;
        QTest::newRow("an area, the meetings opened after the owners")
            << true << "65" << QString() << "70" << false << QString() << true;
    }

    void ownersCorrectedElsewhereReachEveryFigure()
    {
        QFETCH(bool, fromMenu);
        QFETCH(QString, owner);
        QFETCH(QString, share);
        QFETCH(QString, area);
        QFETCH(bool, ballotsIn);
        QFETCH(QString, otherCopy);
        QFETCH(bool, reopened);
        std::unique_ptr<MainWindow> mainWindow;
        PanelMeetings *const ownHub = hub;
        const auto ownHubBack = qScopeGuard([this, ownHub] { hub = ownHub; });
        if (fromMenu) {
            mainWindow = std::make_unique<MainWindow>();
            hub = dockedHub(mainWindow.get());
            QVERIFY(hub);
        }
        const QDate today = QDate::currentDate();
        TestDb::exec(QStringLiteral("UPDATE vt_meetings SET meeting_date = '%1', protocol_date = "
                                    "'%2' WHERE meeting_key = 2")
                         .arg(today.addDays(40).toString(Qt::ISODate),
                              today.addDays(50).toString(Qt::ISODate)));
        TestDb::exec("DELETE FROM vt_votes WHERE item_key IN (SELECT item_key FROM "
                     "vt_meeting_items WHERE meeting_key = 2)");
        if (ballotsIn)
            TestDb::exec("INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) "
                         "VALUES (1001, 7, 72, 30016), (1002, 7, 73, 30016), (1003, 7, 79, "
                         "30017)");
        QStringList before = freshMeetingFigures();
        hub->tabWidget->setCurrentWidget(hub->participants);
        if (!otherCopy.isEmpty())
            TestDb::exec(otherCopy);

        PanelMeetingParticipants *participants = hub->participants;
        if (fromMenu) {
            mainWindow->findChild<QAction *>(QStringLiteral("actTenants"))->trigger();
        } else {
            participants->cmbType->select(QString::number(ParticipantType::OwnerPresent));
            participants->comboBox_select(participants->cmbParticipant, QString());
        }
        const QList<DlgTenants *> windows = topLevelWindows<DlgTenants>();
        QCOMPARE(windows.size(), 1);
        PanelTenants *owners = windows.first()->panel;
        QVERIFY(showActive(windows.first()) && deferredStartDone(owners));
        if (reopened) {
            // A dock tells its closing only once its window is on the screen.
            QVERIFY(showActive(mainWindow.get()));
            qobject_cast<QDockWidget *>(hub->parentWidget())->close();
            mainWindow->findChild<QAction *>(QStringLiteral("actMeetings"))->trigger();
            const auto opened = [&mainWindow, this] {
                for (QDockWidget *dock : mainWindow->findChildren<QDockWidget *>()) {
                    auto *shown = qobject_cast<PanelMeetings *>(dock->widget());
                    if (shown && shown != hub)
                        return shown;
                }
                return static_cast<PanelMeetings *>(nullptr);
            };
            QVERIFY(opened());
            hub = opened();
            QVERIFY(deferredStartDone(hub));
            before = freshMeetingFigures();
            hub->tabWidget->setCurrentWidget(hub->participants);
        }
        // The voting tab on item 2, one vote ticked and not saved.
        hub->voting->cmbItem->select(QStringLiteral("7"));
        const QString tick = tickOnePresentOwner();
        QVERIFY(hub->voting->hasUnsavedVotes());
        owners->cmbList->select(owner);
        QCOMPARE(owners->cmbList->currentCode(), owner);
        if (!share.isEmpty()) {
            owners->edShareNumerator->setText(share.section(QLatin1Char('/'), 0, 0));
            owners->edShareDenominator->setText(share.section(QLatin1Char('/'), 1, 1));
        }
        if (!area.isEmpty())
            owners->edArea->setText(area);
        DialogWatcher boxes;
        for (int question = 0; question < 3; ++question)
            boxes.answerNext(QDialogButtonBox::Yes);
        if (share.isEmpty() && area.isEmpty())
            owners->operateDeletion();
        else
            owners->pbOk->click();
        boxes.poll();
        for (const SeenDialog &box : qAsConst(boxes.seen))
            QVERIFY2(box.icon != QMessageBox::Critical, qPrintable(box.text));
        QCOMPARE(selectText("SELECT count(*) FROM vt_owners WHERE owner_key = " + owner),
                 QString::number(share.isEmpty() && area.isEmpty() ? 0 : 1));
        windows.first()->close();

        const QStringList shown = meetingFigures();
        QVERIFY(shown != before);
        if (ballotsIn)
            QVERIFY2(shown.last() != before.last(), qPrintable(shown.last()));
        else
            QVERIFY(participantFigures() != before.mid(0, before.size() - 2));
        // The voting tab keeps its item and the unsaved tick on its owner, with figures fresh.
        QCOMPARE(hub->voting->cmbItem->currentCode(), QStringLiteral("7"));
        const QStringList votingShown = votingFigures();
        QVERIFY(votingCell(tick));
        QCOMPARE(votingCell(tick)->checkState(), Qt::Checked);
        QVERIFY(hub->voting->hasUnsavedVotes());
        // Unticked again, so that the fresh choice asks nothing.
        votingCell(tick)->setCheckState(Qt::Unchecked);
        QVERIFY(!hub->voting->hasUnsavedVotes());
        QCOMPARE(shown, freshMeetingFigures());
        hub->voting->cmbItem->select(QStringLiteral("7"));
        QCOMPARE(votingShown, votingFigures());
    }

    void theTabInFrontTakesTheFocus()
    {
        QVERIFY(showActive(hub));
        hub->operateTabChanged();
        QVERIFY(hub->head->edMeetingDate->dateEdit->hasFocus());
        hub->head->cmbList->select(QStringLiteral("2"));
        hub->tabWidget->setCurrentWidget(hub->participants);
        QVERIFY(hub->participants->cmbList->hasFocus());
        hub->tabWidget->setCurrentWidget(hub->protocol);
        QVERIFY(hub->protocol->cmbList->hasFocus());
    }

    void theMainWindowHoldsTheHubInDockOne()
    {
        MainWindow window;
        QAction *meetings = window.findChild<QAction *>(QStringLiteral("actMeetings"));
        QVERIFY(meetings->isEnabled());
        const QList<QDockWidget *> docks = window.findChildren<QDockWidget *>();
        QCOMPARE(docks.size(), 1);
        QCOMPARE(docks.first()->windowTitle(), QStringLiteral("Собрания"));
        QVERIFY(qobject_cast<PanelMeetings *>(docks.first()->widget()));
        meetings->trigger();
        QCOMPARE(window.findChildren<QDockWidget *>().size(), 1);
    }
};

QTEST_MAIN(TestMeetingsHub)
#include "tst_meetingshub.moc"
