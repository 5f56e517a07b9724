/*
 * Drives the tabs of one PanelMeetings window with simulated input and checks what results in the
 * database tables, the message boxes, the button hints and the text of the saved PDF. The helpers
 * fill and save one form each through the hub's panels, and the tests chain them in the order the
 * data needs: card, agenda, participants, votes, minutes, appendices, print. A step relies on rows
 * stored by the earlier ones, so the order matters; above all, votes must exist before their
 * result is copied into a decision. Answers to a dialog are queued in the shared watcher before
 * the click that opens it. Two tests build a new meeting, the last one tries to edit a finished
 * one.
 */
#include "QGUIExtender.h"
#include "dlgapps.h"
#include "documentfixture.h"
#include "frmsumowners.h"
#include "meetingdata.h"
#include "panelmeetinghead.h"
#include "panelmeetinglines.h"
#include "panelmeetingparticipants.h"
#include "panelmeetings.h"
#include "panelownervoiting.h"
#include "panelprotocollines.h"
#include "panelsumowners.h"
#include "panelvoting.h"
#include "printoutput.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoplistwidget.h"
#include "qprndialog.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "testsupport.h"
#include "transactions.h"
#include "votingfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

// One meeting carried through the hub on a copy of the demo database, the way a user does it:
// a new card for house 1, its agenda, every owner from the register, the roles with the
// chairman elected on the agenda, the votes, the minutes and appendices, and the printed
// protocol.
class TestMeetingEndToEnd : public QObject
{
    Q_OBJECT

private:
    // Built without a parent in init() and deleted in cleanup(), so each test row starts with a
    // new window. The helpers reach their panels through it and need it set.
    PanelMeetings *hub = nullptr;
    // Answers the dialogs that open while a click is still being handled and keeps what they said.
    // The tests clear it before a step whose messages they want to see alone.
    DialogWatcher *boxes = nullptr;

    // Turns the number printed on the agenda into the item's database key, by which the combo
    // boxes and the vote queries find it.
    static QString itemKey(const QString &meetingKey, int number)
    {
        return selectText(QStringLiteral("SELECT item_key FROM vt_meeting_items WHERE meeting_key "
                                         "= %1 AND item_number = %2")
                              .arg(meetingKey)
                              .arg(number));
    }

    // Sums up the stored votes of an item as "value|count" pairs in the order of the value, joined
    // by spaces: one vote of 30016 and nine of 30017 give "30016|1 30017|9". A value nobody chose
    // has no pair.
    static QString votesOf(const QString &item)
    {
        return TestDb::rowTexts(QStringLiteral("SELECT vote_value, count(*) FROM vt_votes WHERE "
                                               "item_key = %1 GROUP BY vote_value ORDER BY 1")
                                    .arg(item))
            .join(QLatin1Char(' '));
    }

    // The meeting, its end of decisions and its protocol on those days.
    void newCard(const QDate &meetingDate, const QDate &decisionDate, const QDate &protocolDate)
    {
        // The date fields are filled as text, so 15 June 2124 goes in as "15.06.2124".
        const QString shown = QStringLiteral("dd.MM.yyyy");
        PanelMeetingHead *card = hub->head;
        card->cmbHouse->select(QStringLiteral("1"));
        // This number is the one the printed heading and the later refusals show as "№ 2".
        card->edNumber->setText(QStringLiteral("2"));
        card->edMeetingDate->setText(meetingDate.toString(shown));
        card->edTimeStart->setText(QStringLiteral("19:00"));
        card->cmbKind->select(QStringLiteral("1"));
        card->cmbVotingForm->select(QStringLiteral("30001"));
        card->cmbNotification->select(QStringLiteral("30003"));
        card->edDecisionDate->setText(decisionDate.toString(shown));
        card->edDecisionTime->setText(QStringLiteral("20:00"));
        card->edProtocolDate->setText(protocolDate.toString(shown));
        card->edMeetingPlace->setPlainText(QStringLiteral("г. Энск, ул. Садовая, д. 5, двор"));
        card->edDecisionPlace->setPlainText(QStringLiteral("г. Энск, ул. Садовая, д. 5, кв. 2"));
        for (QPlainTextEdit *place :
             { card->edReviewPlace, card->edStoragePlace, card->edStoragePlaceCopy })
            place->setPlainText(QStringLiteral("г. Энск, пр-кт Мира, д. 3, пом. 1"));
        // Saved through the button, as a user would, so the hub's own reaction to a new card runs
        // too. The callers check it by the meeting key and the tab in front.
        QTest::mouseClick(card->pbOk, Qt::LeftButton);
    }

    // Saves one item from the agenda tab. Callers bring that tab to the front first, because
    // required fields are checked only while they are shown. Calls in a row add further items and
    // number them in the order of saving: the first is 1, the next 2.
    void addItem(const QString &decisionType, const QString &text, const QString &wording)
    {
        PanelMeetingLines *agenda = hub->lines;
        agenda->cmbDecisionType->select(decisionType);
        agenda->edItemText->setPlainText(text);
        agenda->edVotingPropose->setPlainText(wording);
        QTest::mouseClick(agenda->pbOk, Qt::LeftButton);
    }

    // Registers an owner in the given capacity, choosing by the owner's key and not by a
    // participant's. With elected set, saving also asks for the number of an agenda item for the
    // election, so the caller must queue that answer beforehand; with it unset no question comes.
    void addRole(int type, const QString &ownerKey, bool elected)
    {
        PanelMeetingParticipants *participants = hub->participants;
        participants->cmbType->select(QString::number(type));
        participants->cmbParticipant->cmbComboBox->select(ownerKey);
        participants->cbCurrent->setChecked(elected);
        QTest::mouseClick(participants->pbOk, Qt::LeftButton);
    }

    // Every owner votes the same on the item.
    void voteUnanimously(const QString &item, const QString &vote)
    {
        PanelVoting *voting = hub->voting;
        voting->cmbItem->select(item);
        // Without rows there would be nobody to vote for. A failed check here ends this helper
        // alone; the test is marked as failed, yet the calling function runs on.
        QVERIFY(voting->sumTable->rowCount() > 0);
        // The input opens inside the click on pbAll, which does not return until it is answered,
        // so the answer has to be waiting already.
        boxes->answerNextInput(vote);
        QTest::mouseClick(voting->pbAll, Qt::LeftButton);
        // pbOk follows pbAll because the filled table still has to be saved; the callers then read
        // the votes back from vt_votes.
        QTest::mouseClick(voting->pbOk, Qt::LeftButton);
    }

    // Writes the minutes of one item and lets the panel add the vote's result below the decision,
    // so the stored text is the decision, a line break and the result. The item's votes have to be
    // saved first, as the result is copied at this moment and does not follow later ballots.
    void writeMinutes(const QString &item, const QString &listen, const QString &decision)
    {
        PanelProtocolLines *protocol = hub->protocol;
        protocol->cmbList->select(item);
        // A disabled button ignores a click, and the result would then be missing from the
        // decision without a sign; the check makes that visible here.
        QVERIFY(protocol->pbAddInDecide->isEnabled());
        protocol->edListen->setPlainText(listen);
        // The decision goes in before pbAddInDecide is clicked, since setPlainText replaces the
        // whole text and would wipe out a result already added.
        protocol->edDecide->setPlainText(decision);
        QTest::mouseClick(protocol->pbAddInDecide, Qt::LeftButton);
        QTest::mouseClick(protocol->pbOk, Qt::LeftButton);
        // After a save the list stands on no item, which serves as the sign that the save was
        // accepted.
        QCOMPARE(protocol->cmbList->currentIndex(), -1);
    }

private slots:
    void init()
    {
        // The database has to be there before the hub is built and finishes its deferred start. A
        // new copy for each row also keeps the keys predictable, so the tests can name the new
        // meeting's key outright.
        TestDb::createMain(QString(), true);
        hub = new PanelMeetings(nullptr);
        QVERIFY(deferredStartDone(hub));
        // Required fields are checked only while they are shown; the register and the
        // appendices open over the active window.
        QVERIFY(showActive(hub));
        // Created last, once the hub is up, so its records begin with what the test itself brings
        // about.
        boxes = new DialogWatcher;
    }

    // Takes the set-up apart after each row: the windows go before the database they work on.
    void cleanup()
    {
        delete boxes;
        delete hub;
        hub = nullptr;
        deleteTopLevelWidgets();
        // Checked once the windows are gone, so a transaction left open by a panel shows up here
        // and does not reach the next row.
        QCOMPARE(transactionDepth(), 0);
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    // The two rows differ in where the protocol's day lies from today, which decides whether the
    // last part of the test runs: 28.06.2124 is still ahead and the test returns after the print,
    // while two days ago has passed and the refusal of later edits is checked too.
    void fromANewCardToThePrintedProtocol_data()
    {
        QTest::addColumn<QDate>("meetingDate");
        QTest::addColumn<QDate>("decisionDate");
        QTest::addColumn<QDate>("protocolDate");
        QTest::newRow("prepared beforehand")
            << QDate(2124, 6, 15) << QDate(2124, 6, 25) << QDate(2124, 6, 28);
        // Typed up from the papers after the protocol's day: nothing is printed of it yet.
        const QDate today = QDate::currentDate();
        // Counted back from today so that the row stays in the past whenever it is run; the order
        // meeting, end of decisions, protocol is kept with 7, 4 and 2 days ago.
        QTest::newRow("typed up after its protocol")
            << today.addDays(-7) << today.addDays(-4) << today.addDays(-2);
    }

    void fromANewCardToThePrintedProtocol()
    {
        QFETCH(QDate, meetingDate);
        QFETCH(QDate, decisionDate);
        QFETCH(QDate, protocolDate);
        usePageSize();
        DocumentFolder folder;
        QVERIFY(folder.isValid());

        // The card: a new meeting brings the participants to the front.
        newCard(meetingDate, decisionDate, protocolDate);
        // The key is fixed because every row starts from the same database copy; the queries below
        // name meeting 3 directly.
        const QString meeting = QStringLiteral("3");
        QCOMPARE(hub->head->meetingKey, meeting);
        QCOMPARE(hub->tabWidget->currentWidget(), hub->participants);
        // The protocol tab has not been opened yet, so this shows that a saved card hands its key
        // to the other panels at once.
        QCOMPARE(hub->protocol->meetingKey, meeting);

        // The agenda: each saved item is at once on the voting tab.
        hub->tabWidget->setCurrentWidget(hub->lines);
        addItem(QStringLiteral("30013"), QStringLiteral("Об утверждении плана работ на 2020 год"),
                QStringLiteral("Утвердить план работ на 2020 год"));
        // This becomes item 2, which the owners will vote down; item 1 is carried. The protocol
        // thus has to show both outcomes.
        addItem(QStringLiteral("30014"), QStringLiteral("О смене способа управления домом"),
                QStringLiteral("Создать товарищество собственников жилья"));
        QCOMPARE(hub->lines->cmbList->count(), 2);
        QCOMPARE(hub->voting->cmbItem->count(), 2);

        // The owners from the register of the house, all of them present.
        hub->tabWidget->setCurrentWidget(hub->participants);
        QTest::mouseClick(hub->participants->pbListOwners, Qt::LeftButton);
        // The register opens as a window of its own and not inside the hub, so it is looked up
        // among the top-level windows; exactly one may be there.
        const QList<FrmSumOwners *> registers = topLevelWindows<FrmSumOwners>();
        QCOMPARE(registers.size(), 1);
        PanelSumOwners *owners = registers.first()->panel;
        // The register must take its house from the card, otherwise owners of another house would
        // be added to the meeting.
        QCOMPARE(owners->houseCode, QStringLiteral("1"));
        QVERIFY(owners->pbAddParticipants->isEnabled());
        QTest::mouseClick(owners->pbAddParticipants, Qt::LeftButton);
        registers.first()->close();
        // The expected number comes from the register's own tables, leaving out archived owners,
        // and so does not depend on what the window showed.
        const QString ownerCount = selectText(
            "SELECT count(*) FROM vt_owners O JOIN accounts A ON A.account_code = O.account_code "
            "WHERE A.house_code = 1 AND O.archive = 0");
        // Type 30012 marks an owner taking part. Roles are stored in the same table under other
        // types, so the type has to be in the condition for the count to mean owners.
        QCOMPARE(selectText("SELECT count(*) FROM vt_meeting_participants WHERE meeting_key = 3 "
                            "AND participant_type = 30012"),
                 ownerCount);
        // One ballot per owner, listed on the ballot tab before that tab is ever opened.
        QCOMPARE(QString::number(hub->ownerVoting->cmbBulletinCode->count()), ownerCount);

        // The roles: the chairman is elected as item 3, the others are simply named.
        boxes->answerNextInput(QStringLiteral("3"));
        // The queued "3" is used up by this call, as the new election follows items 1 and 2. The
        // two calls after it pass false and raise no question, which the list of dialog titles
        // further down confirms.
        addRole(30007, QStringLiteral("3"), true);
        addRole(30008, QStringLiteral("1"), false);
        addRole(30010, QStringLiteral("5"), false);
        QCOMPARE(hub->lines->cmbList->count(), 3);
        QCOMPARE(hub->voting->cmbItem->count(), 3);
        // Index 2 is the third entry, as the list counts from zero. Its text was made by the
        // panel, not typed in by the test.
        QCOMPARE(hub->lines->cmbList->itemText(2), QStringLiteral("3. Выборы председателя."));
        // Read only now, because item 3 did not exist until the chairman's role was saved.
        const QString plan = itemKey(meeting, 1);
        const QString management = itemKey(meeting, 2);
        const QString chairman = itemKey(meeting, 3);

        // The votes: items 1 and 3 for, item 2 against, and ballot 1 turns to for on item 2.
        hub->tabWidget->setCurrentWidget(hub->voting);
        voteUnanimously(plan, QStringLiteral("за"));
        voteUnanimously(management, QStringLiteral("против"));
        voteUnanimously(chairman, QStringLiteral("за"));
        hub->tabWidget->setCurrentWidget(hub->ownerVoting);
        PanelOwnerVoiting *ballot = hub->ownerVoting;
        ballot->cmbBulletinCode->select(QStringLiteral("1"));
        // The ballot has one row for each agenda item, the election included.
        QCOMPARE(ballot->sumTable->rowCount(), 3);
        // Makes sure that row 1 really is item 2 before it is ticked; a different order of rows
        // would otherwise change the vote on another item.
        QVERIFY(ballot->sumTable->item(1, PanelOwnerVoiting::ItemColumn)->text().startsWith("2."));
        // The first vote column stands for "за", stored as 30016, and the next one for "против",
        // stored as 30017. Ticking it replaces the "против" given before and does not add a second
        // vote.
        ballot->sumTable->item(1, PanelOwnerVoiting::FirstVoteColumn)->setCheckState(Qt::Checked);
        QTest::mouseClick(ballot->pbOk, Qt::LeftButton);
        const int voters = ownerCount.toInt();
        QCOMPARE(votesOf(plan), QStringLiteral("30016|%1").arg(voters));
        // One vote has moved and the total is unchanged: with 10 voters this would read "30016|1
        // 30017|9".
        QCOMPARE(votesOf(management), QStringLiteral("30016|1 30017|%1").arg(voters - 1));
        QCOMPARE(votesOf(chairman), QStringLiteral("30016|%1").arg(voters));

        // The minutes, each decision followed by the item's vote.
        hub->tabWidget->setCurrentWidget(hub->protocol);
        PanelProtocolLines *protocol = hub->protocol;
        // Written only after the last ballot is saved, so the copied results match the votes and
        // the print has nothing to say about them.
        writeMinutes(plan, QStringLiteral("Попову Наталью Сергеевну с планом работ."),
                     QStringLiteral("Утвердить план работ на 2020 год."));
        writeMinutes(management, QStringLiteral("Кузнецова Дмитрия Александровича о ТСЖ."),
                     QStringLiteral("Товарищество собственников жилья не создавать."));
        writeMinutes(chairman, QStringLiteral("Иванова Сергея Петровича о председателе."),
                     QStringLiteral("Избрать председателем собрания Смирнову Елену Викторовну."));
        // While something is lacking, the hint of the print button says what. Only the appendices
        // are named here, so the minutes of all three items count as complete.
        QCOMPARE(protocol->pbPrint->toolTip(),
                 QStringLiteral("Не добавлены приложения.\nНажмите на кнопку [Приложения], "
                                "сформируйте и сохраните список приложений"));

        // The appendices as the meeting calls for them, with one of the user's own.
        QTest::mouseClick(protocol->pbApps, Qt::LeftButton);
        const QList<DlgApps *> appendixWindows = topLevelWindows<DlgApps>();
        QCOMPARE(appendixWindows.size(), 1);
        PanelApps *appendices = appendixWindows.first()->panel;
        // The table is filled some time after the window appears, so the check is repeated while
        // events are processed instead of being made once.
        QTRY_VERIFY(appendices->sumTable->rowCount() > 0);
        QTest::mouseClick(appendices->pbOk, Qt::LeftButton);
        // pbOk adds an empty row at the end, and its index is one less than the new row count.
        // With five appendices already there the new row has index 5, and the protocol prints it
        // as number 6.
        const int added = appendices->sumTable->rowCount() - 1;
        appendices->sumTable->item(added, PanelApps::NameColumn)
            ->setText(QStringLiteral("План работ на 2020 год"));
        appendices->sumTable->item(added, PanelApps::SheetsColumn)->setText(QStringLiteral("2"));
        // The button of the appendix window also stores the list, which is read back right after
        // it; the user's own row is saved with type 80.
        QTest::mouseClick(appendices->pbPrint, Qt::LeftButton);
        QCOMPARE(TestDb::rowTexts("SELECT app_type, name, pages FROM vt_protocol_app WHERE "
                                  "meeting_key = 3 AND app_type = 80"),
                 QStringList { "80|План работ на 2020 год|2" });
        appendixWindows.first()->close();
        boxes->poll();
        // One question for the elected chairman and one for each of the three unanimous votes. The
        // list is compared whole, so any other message during the votes, minutes or appendices
        // would fail the test.
        QCOMPARE(boxes->titles(),
                 (QStringList { "Добавить выборы в повестку дня", "Единогласное решение",
                                "Единогласное решение", "Единогласное решение" }));

        // Esc on the tab tells that the protocol is ready; it goes to PDF.
        QTest::keyClick(protocol->edListen, Qt::Key_Escape);
        QCOMPARE(protocol->pbPrint->toolTip(), QString());
        // Has to exist before the click, as it catches the file the print opens; its path is then
        // used to read the PDF.
        OpenedFiles viewer;
        // The print dialog opens inside the click on pbPrint and holds it up, so its handling is
        // prepared beforehand. Saving to PDF is chosen so that no printer is needed and the text
        // can be read back.
        const WhenShown<QPrnDialog> dialog([](QPrnDialog *prn) {
            prn->lstOptions->setCheckedFlags(PrnSavePdf);
            QTest::mouseClick(prn->pbPrint, Qt::LeftButton);
        });
        // Typed up without its notices, the meeting has no initiator registered: the print asks,
        // and the protocol goes out as it is.
        boxes->answerNext(QDialogButtonBox::Yes);
        QTest::mouseClick(protocol->pbPrint, Qt::LeftButton);
        QVERIFY(dialog.done());
        QCOMPARE(boxes->last().text,
                 QStringLiteral("Инициатор собрания не зарегистрирован: протокол выйдет без "
                                "инициатора. Печатать?"));
        // The print must leave exactly one document, neither none nor a second copy.
        QCOMPARE(viewer.paths.size(), 1);
        // Line breaks and runs of spaces from the page layout become single spaces, so a phrase
        // that wraps on the page still matches.
        const QString text = pdfText(viewer.paths.first()).simplified();
        for (const QString &expected :
             { QStringLiteral("ПРОТОКОЛ № 2"),
               QStringLiteral("Кворум для проведения общего собрания собственников помещений и "
                              "принятия решений по вопросам, поставленным на голосование, "
                              "имеется."),
               QStringLiteral("1. Об утверждении плана работ на 2020 год СЛУШАЛИ: Попову "
                              "Наталью Сергеевну с планом работ."),
               QStringLiteral("РЕШИЛИ (ПОСТАНОВИЛИ): Утвердить план работ на 2020 год. "
                              "Голосовали: 1989 голосов - за из 1989 голосов принимавших "
                              "участие в собрании."),
               QStringLiteral("РЕШИЛИ (ПОСТАНОВИЛИ): Товарищество собственников жилья не "
                              "создавать. Голосовали: 32,25 голосов - за; 1956,75 голосов - "
                              "против"),
               QStringLiteral("Решение не принято: более 50% от общего числа голосов "
                              "собственников 'против'"),
               QStringLiteral("РЕШИЛИ (ПОСТАНОВИЛИ): Избрать председателем собрания Смирнову "
                              "Елену Викторовну."),
               QStringLiteral("6. План работ на 2020 год (на 2 листах)"),
               QStringLiteral("Председатель общего собрания Смирнова Елена Викторовна"),
               QStringLiteral("Секретарь общего собрания Иванов Сергей Петрович"),
               QStringLiteral("Члены счётной комиссии: Кузнецов Дмитрий Александрович") })
            QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text));

        // Printable once its day has passed, the protocol is drawn up: its minutes stay as
        // printed.
        if (protocolDate >= QDate::currentDate())
            return;
        // Forgets the question about the initiator, so that last() can only be the refusal of the
        // edit below.
        boxes->clear();
        protocol->cmbList->select(plan);
        protocol->edDecide->setPlainText(QStringLiteral("Не утверждать план работ."));
        QTest::mouseClick(protocol->pbOk, Qt::LeftButton);
        boxes->poll();
        // The refusal names the meeting by its number and the day it was held, not by the
        // protocol's date.
        QCOMPARE(boxes->last().text,
                 QStringLiteral("Протокол собрания № 2 от %1 уже составлен: его записи по "
                                "вопросам повестки дня изменить нельзя!")
                     .arg(meetingDate.toString(QStringLiteral("dd.MM.yyyy"))));
        // Compared by its beginning only, because the stored decision goes on with the copied vote
        // result.
        QVERIFY(
            selectText(
                QStringLiteral("SELECT decide FROM vt_meeting_items WHERE item_key = %1").arg(plan))
                .startsWith(QStringLiteral("Утвердить план работ на 2020 год.")));
    }

    // Typed up from its papers after its protocol's day, a meeting stays open to every
    // correction its print asks for until the protocol is printed: an owner the register window
    // left out is registered and her ballot entered, a ballot corrected after the results were
    // copied into the decisions is told at the print, the results are replaced as the question
    // advises and stored, and the protocol then prints without a word, counting her vote. Once
    // printed, it is drawn up.
    void aTypedUpMeetingIsCorrectedUntilItsProtocolIsPrinted()
    {
        usePageSize();
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        const QDate today = QDate::currentDate();
        // The protocol's day has passed from the start, yet the corrections below are accepted:
        // the day alone does not close the meeting, the print does.
        newCard(today.addDays(-7), today.addDays(-4), today.addDays(-2));
        const QString meeting = QStringLiteral("3");
        QCOMPARE(hub->head->meetingKey, meeting);
        hub->tabWidget->setCurrentWidget(hub->lines);
        addItem(QStringLiteral("30013"), QStringLiteral("Об утверждении плана работ на 2020 год"),
                QStringLiteral("Утвердить план работ на 2020 год"));
        addItem(QStringLiteral("30014"), QStringLiteral("О смене способа управления домом"),
                QStringLiteral("Создать товарищество собственников жилья"));
        const QString plan = itemKey(meeting, 1);
        const QString management = itemKey(meeting, 2);

        // Every owner of the register but one, whose paper turns up later.
        hub->tabWidget->setCurrentWidget(hub->participants);
        QTest::mouseClick(hub->participants->pbListOwners, Qt::LeftButton);
        const QList<FrmSumOwners *> registers = topLevelWindows<FrmSumOwners>();
        QCOMPARE(registers.size(), 1);
        QTest::mouseClick(registers.first()->panel->pbAddParticipants, Qt::LeftButton);
        registers.first()->close();
        // The highest owner key is taken, and the next check keeps it clear of owners 1, 3 and 5,
        // who are given roles below.
        const QString late = selectText("SELECT max(owner_key) FROM vt_meeting_participants "
                                        "WHERE meeting_key = 3 AND participant_type = 30012");
        QVERIFY(late.toInt() > 5);
        // Removes the owner behind the panel's back, before any role is saved, so the condition on
        // the owner's key hits just this one row.
        TestDb::exec(QStringLiteral("DELETE FROM vt_meeting_participants WHERE meeting_key = 3 "
                                    "AND owner_key = %1")
                         .arg(late));
        // The row was deleted directly in the table, so the panel is reset before its form is used
        // again.
        hub->participants->operateClearing(true);
        // Not elected this time: the agenda keeps its two items and no input has to be queued.
        addRole(30007, QStringLiteral("3"), false);
        addRole(30008, QStringLiteral("1"), false);
        addRole(30010, QStringLiteral("5"), false);

        hub->tabWidget->setCurrentWidget(hub->voting);
        voteUnanimously(plan, QStringLiteral("за"));
        voteUnanimously(management, QStringLiteral("против"));
        hub->tabWidget->setCurrentWidget(hub->protocol);
        PanelProtocolLines *protocol = hub->protocol;
        const QString planWords = QStringLiteral("Утвердить план работ на 2020 год.");
        const QString managementWords
            = QStringLiteral("Товарищество собственников жилья не создавать.");
        // These results are copied while one owner is still missing, which makes them out of date
        // as soon as her ballot is saved.
        writeMinutes(plan, QStringLiteral("Попову Наталью Сергеевну с планом работ."), planWords);
        writeMinutes(management, QStringLiteral("Кузнецова Дмитрия Александровича о ТСЖ."),
                     managementWords);
        QTest::mouseClick(protocol->pbApps, Qt::LeftButton);
        const QList<DlgApps *> appendixWindows = topLevelWindows<DlgApps>();
        QCOMPARE(appendixWindows.size(), 1);
        PanelApps *appendices = appendixWindows.first()->panel;
        QTRY_VERIFY(appendices->sumTable->rowCount() > 0);
        QTest::mouseClick(appendices->pbPrint, Qt::LeftButton);
        appendixWindows.first()->close();
        QVERIFY(selectText("SELECT count(*) FROM vt_protocol_app WHERE meeting_key = 3") != "0");

        // Written in full, the protocol is refused at the print for the owner missing.
        const WhenShown<QPrnDialog> dialog([](QPrnDialog *prn) {
            prn->lstOptions->setCheckedFlags(PrnSavePdf);
            QTest::mouseClick(prn->pbPrint, Qt::LeftButton);
        });
        boxes->clear();
        QTest::mouseClick(protocol->pbPrint, Qt::LeftButton);
        boxes->poll();
        // The areas of the registered participants no longer add up to what the print expects,
        // since one owner's premises are missing.
        QCOMPARE(boxes->last().text,
                 QStringLiteral("Не корректно значение суммы площадей помещений участников "
                                "собрания.\nПроверьте список собственников!"));
        // The same dialog watch serves the whole test: it has to stay unused here and after the
        // answer "Нет", and is used up only by the last print.
        QVERIFY(!dialog.done());

        // She is registered, and her ballot is entered.
        hub->tabWidget->setCurrentWidget(hub->participants);
        hub->participants->operateClearing(true);
        addRole(30012, late, false);
        // Ballots and votes go by the participant's key, which differs from the owner's key used
        // to register her, so it is looked up after the save.
        const QString her = selectText(QStringLiteral("SELECT participant_key FROM "
                                                      "vt_meeting_participants WHERE meeting_key "
                                                      "= 3 AND owner_key = %1 AND "
                                                      "participant_type = 30012")
                                           .arg(late));
        QVERIFY(!her.isEmpty());
        hub->tabWidget->setCurrentWidget(hub->ownerVoting);
        PanelOwnerVoiting *ballot = hub->ownerVoting;
        ballot->cmbPersonCode->select(her);
        QCOMPARE(ballot->sumTable->rowCount(), 2);
        // She votes as the others did, for item 1 and against item 2, so that her ballot changes
        // the counts but neither outcome.
        ballot->sumTable->item(0, PanelOwnerVoiting::FirstVoteColumn)->setCheckState(Qt::Checked);
        ballot->sumTable->item(1, PanelOwnerVoiting::FirstVoteColumn + 1)
            ->setCheckState(Qt::Checked);
        boxes->clear();
        QTest::mouseClick(ballot->pbOk, Qt::LeftButton);
        boxes->poll();
        // No message may come: written minutes alone do not close the votes of a protocol not yet
        // printed.
        QCOMPARE(boxes->titles(), QStringList());
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT V.item_key, V.vote_value FROM vt_votes V "
                                                 "JOIN vt_meeting_participants MP ON "
                                                 "MP.participant_key = V.participant_key WHERE "
                                                 "MP.participant_key = %1 ORDER BY 1")
                                      .arg(her)),
                 (QStringList { plan + "|30016", management + "|30017" }));

        // Owner 1 turns to for on the second item.
        const QString first = selectText("SELECT participant_key FROM vt_meeting_participants "
                                         "WHERE meeting_key = 3 AND owner_key = 1 AND "
                                         "participant_type = 30012");
        ballot->cmbPersonCode->select(first);
        ballot->sumTable->item(1, PanelOwnerVoiting::FirstVoteColumn)->setCheckState(Qt::Checked);
        QTest::mouseClick(ballot->pbOk, Qt::LeftButton);

        // The print tells of the results copied before, and prints nothing on "Нет".
        hub->tabWidget->setCurrentWidget(hub->protocol);
        protocol->operateClearing(true);
        // The empty hint means that nothing is lacking. Results that no longer match are not told
        // here but only by the question at the print.
        QCOMPARE(protocol->pbPrint->toolTip(), QString());
        boxes->clear();
        boxes->answerNext(QDialogButtonBox::No);
        QTest::mouseClick(protocol->pbPrint, Qt::LeftButton);
        boxes->poll();
        QCOMPARE(boxes->titles(), QStringList { "Протокол" });
        // Both items are named: item 1 has gained her vote, and item 2 has gained her vote and had
        // another one changed.
        QVERIFY2(boxes->last().text.contains(QStringLiteral("по вопросам повестки дня № 1, 2")),
                 qPrintable(boxes->last().text));
        QVERIFY(!dialog.done());

        // The results replaced as it advises, and stored.
        for (const QString &item : { plan, management }) {
            // Copying again must replace the old result and leave the words above it alone. The
            // comparison below allows for the words, one line break and a single current result,
            // so an old result left in place would fail it.
            protocol->cmbList->select(item);
            QTest::mouseClick(protocol->pbAddInDecide, Qt::LeftButton);
            QTest::mouseClick(protocol->pbOk, Qt::LeftButton);
        }
        for (const auto &[item, words] :
             { std::make_pair(plan, planWords), std::make_pair(management, managementWords) })
            QCOMPARE(selectText(QStringLiteral("SELECT decide FROM vt_meeting_items WHERE "
                                               "item_key = %1")
                                    .arg(item)),
                     words + "\n" + voteResultText(item).value());

        // The protocol prints without a word of results copied before, her vote counted; the
        // initiator, whom papers typed up afterwards do not name, is asked about alone.
        OpenedFiles viewer;
        boxes->clear();
        boxes->answerNext(QDialogButtonBox::Yes);
        QTest::mouseClick(protocol->pbPrint, Qt::LeftButton);
        boxes->poll();
        // A single box, and by its text the one about the initiator; a second question about the
        // results would make the list longer.
        QCOMPARE(boxes->titles(), QStringList { "Протокол" });
        QVERIFY2(
            boxes->last().text.startsWith(QStringLiteral("Инициатор собрания не зарегистрирован")),
            qPrintable(boxes->last().text));
        QVERIFY(dialog.done());
        QCOMPARE(viewer.paths.size(), 1);
        const QString text = pdfText(viewer.paths.first()).simplified();
        // The figures prove that she was counted: 32,25 for and 1956,75 against make 1989, the
        // same total that voted for item 1. Without her share the sums would be smaller.
        for (const QString &expected :
             { QStringLiteral("РЕШИЛИ (ПОСТАНОВИЛИ): Утвердить план работ на 2020 год. "
                              "Голосовали: 1989 голосов - за из 1989 голосов принимавших "
                              "участие в собрании."),
               QStringLiteral("РЕШИЛИ (ПОСТАНОВИЛИ): Товарищество собственников жилья не "
                              "создавать. Голосовали: 32,25 голосов - за; 1956,75 голосов - "
                              "против") })
            QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text));

        // Printed after its day, the protocol is drawn up: its minutes and votes stay.
        const QString name
            = QStringLiteral("№ 2 от %1").arg(today.addDays(-7).toString("dd.MM.yyyy"));
        // Both edits are tried before the messages are read, so the texts are gathered and
        // searched in any order.
        boxes->clear();
        protocol->cmbList->select(plan);
        protocol->edDecide->setPlainText(QStringLiteral("Не утверждать план работ."));
        QTest::mouseClick(protocol->pbOk, Qt::LeftButton);
        hub->tabWidget->setCurrentWidget(hub->ownerVoting);
        ballot->cmbPersonCode->select(her);
        // Tries to turn her vote on item 1 from "за" to "против"; the count at the end shows that
        // it was not stored.
        ballot->sumTable->item(0, PanelOwnerVoiting::FirstVoteColumn + 1)
            ->setCheckState(Qt::Checked);
        QTest::mouseClick(ballot->pbOk, Qt::LeftButton);
        boxes->poll();
        QStringList told;
        for (const SeenDialog &box : qAsConst(boxes->seen))
            told << box.text;
        QVERIFY2(told.contains(QStringLiteral("Протокол собрания %1 уже составлен: его записи по "
                                              "вопросам повестки дня изменить нельзя!")
                                   .arg(name)),
                 qPrintable(told.join('\n')));
        QVERIFY2(told.contains(QStringLiteral("Протокол собрания %1 уже составлен: результаты "
                                              "голосования изменить нельзя!")
                                   .arg(name)),
                 qPrintable(told.join('\n')));
        // Every registered owner, she included, still stands with 30016. A single changed vote
        // would add a second pair and lower the first count.
        QCOMPARE(votesOf(plan),
                 QStringLiteral("30016|%1")
                     .arg(selectText("SELECT count(*) FROM vt_meeting_participants WHERE "
                                     "meeting_key = 3 AND participant_type = 30012")));
    }

    // The demo's meeting of 2019, its protocol printed on its day, keeps on every tab what the
    // protocol printed, each refusal in words as before.
    void theDemosDrawnUpProtocolRefusesEveryEdit_data()
    {
        // The first column chooses the branch of the test, the second holds the whole message
        // expected, since the list of texts is searched for an equal entry and not for a part of
        // one.
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("refusal");
        // Only the ballot and the minutes are refused because the protocol is drawn up; the agenda
        // and the participants are refused because votes exist, each in its own words.
        const QString drawnUp
            = QStringLiteral("Протокол собрания № 1 от 20.04.2019 уже составлен: ");
        QTest::newRow("agenda") << "agenda"
                                << "Изменения в повестку дня внести нельзя, поскольку для "
                                   "собрания имеются результаты голосования";
        QTest::newRow("owner registered")
            << "participants"
            << "Имеются результаты голосования. Участника собрания удалить нельзя!";
        QTest::newRow("ballot") << "ballot" << drawnUp + "результаты голосования изменить нельзя!";
        QTest::newRow("minutes") << "minutes"
                                 << drawnUp
                + "его записи по вопросам повестки дня изменить нельзя!";
    }

    void theDemosDrawnUpProtocolRefusesEveryEdit()
    {
        QFETCH(QString, tab);
        QFETCH(QString, refusal);
        // Takes one picture of all that the edits could touch. The three selects are padded with
        // NULL to six columns so that they can be joined, the leading word tells the kinds of row
        // apart, and the order by kind and key keeps two readings comparable.
        const QString stored = QStringLiteral(
            "SELECT 'item', item_key, item_text, listen, propose, decide FROM vt_meeting_items "
            "WHERE meeting_key = 1 UNION ALL SELECT 'vote', V.vote_key, V.vote_value, NULL, NULL, "
            "NULL FROM vt_votes V JOIN vt_meeting_items I ON I.item_key = V.item_key WHERE "
            "I.meeting_key = 1 UNION ALL SELECT 'participant', participant_key, participant_type, "
            "NULL, NULL, NULL FROM vt_meeting_participants WHERE meeting_key = 1 ORDER BY 1, 2");
        const QStringList before = TestDb::rowTexts(stored);
        // Any registered owner will do; the key serves both for the deletion and for the ballot.
        const QString owner = selectText("SELECT min(participant_key) FROM "
                                         "vt_meeting_participants WHERE meeting_key = 1 AND "
                                         "participant_type = 30012");
        // Choosing the meeting on the card sets it for the whole hub, so the tabs below work on
        // meeting 1.
        hub->head->cmbList->select(QStringLiteral("1"));
        QCOMPARE(hub->head->meetingKey, QStringLiteral("1"));
        boxes->clear();
        if (tab == QLatin1String("agenda")) {
            hub->tabWidget->setCurrentWidget(hub->lines);
            hub->lines->cmbList->select(QStringLiteral("1"));
            hub->lines->edItemText->setPlainText(QStringLiteral("Изменено"));
            hub->lines->operateSaving();
        } else if (tab == QLatin1String("participants")) {
            hub->tabWidget->setCurrentWidget(hub->participants);
            hub->participants->cmbList->select(owner);
            // The answer "Yes" is ready for a confirmation, so that a row left in place is due to
            // the refusal and not to a cancelled deletion.
            boxes->answerNext(QDialogButtonBox::Yes);
            hub->participants->operateDeletion();
        } else if (tab == QLatin1String("ballot")) {
            hub->tabWidget->setCurrentWidget(hub->ownerVoting);
            hub->ownerVoting->cmbPersonCode->select(owner);
            QVERIFY(hub->ownerVoting->sumTable->rowCount() > 0);
            hub->ownerVoting->sumTable->item(0, PanelOwnerVoiting::FirstVoteColumn + 3)
                ->setCheckState(Qt::Checked);
            QTest::mouseClick(hub->ownerVoting->pbOk, Qt::LeftButton);
        } else {
            hub->tabWidget->setCurrentWidget(hub->protocol);
            hub->protocol->cmbList->select(QStringLiteral("1"));
            hub->protocol->edDecide->setPlainText(QStringLiteral("Изменено"));
            QTest::mouseClick(hub->protocol->pbOk, Qt::LeftButton);
        }
        boxes->poll();
        // Other boxes may have come before the refusal, so all texts are kept and the expected one
        // only has to be among them.
        QStringList told;
        for (const SeenDialog &box : qAsConst(boxes->seen))
            told << box.text;
        QVERIFY2(told.contains(refusal), qPrintable(told.join('\n')));
        // The message alone is not enough: the rows must equal the picture taken before, so an
        // edit that was refused in words but stored all the same would fail.
        QCOMPARE(TestDb::rowTexts(stored), before);
    }
};

// Provides main() with a QApplication, which the widgets need. The generated .moc file is included
// after it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestMeetingEndToEnd)
#include "tst_meetingendtoend.moc"
