/*
 * Drives the agenda panel of a meeting through its own widgets and slots, then checks the stored
 * rows, the message boxes and the printed documents. A test usually writes rows by SQL, has
 * showMeeting() load them into the panel, selects or types an item, and triggers a save, move,
 * deletion, copy or print. The outcome is read back from the database through column(), agenda()
 * or links(), so that what the form shows and what was stored are checked apart. The loading has
 * to follow the SQL, as it fills the list, the proposed number and the warning. init() and
 * cleanup() build and drop the database around every test, so no rows pass from one test to the
 * next.
 */
#include "QGUIExtender.h"
#include "documentfixture.h"
#include "meetingcodes.h"
#include "panelmeetinglines.h"
#include "printoutput.h"
#include "qpopcombobox.h"
#include "qpoplistwidget.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qprndialog.h"
#include "qsellineedit.h"
#include "testsupport.h"
#include "transactions.h"
#include "writtenprotocol.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

// The agenda of meeting 3 (house 3 of the demo database, no votes) unless a test says otherwise.
class TestMeetingLines : public QObject
{
    Q_OBJECT

private:
    // Created in init() without a parent, so the delete in cleanup() is what frees it. Every test
    // gets a new one.
    PanelMeetingLines *panel = nullptr;

    // Joins the first column of the result with commas, so that a whole result compares as one
    // string: rows 2, 1 and 3 give "2,1,3". No rows give an empty string. The order is the
    // statement's own, so a caller that expects several rows has to add ORDER BY.
    static QString column(const QString &statement)
    {
        QSqlQuery query(mainDatabase);
        query.exec(statement);
        QStringList values;
        while (query.next())
            values << variantText(query.value(0));
        return values.join(QLatin1Char(','));
    }

    // Item keys in number order, then the numbers in key order.
    static QString agenda()
    {
        return column("SELECT item_key || ':' || item_number FROM vt_meeting_items WHERE "
                      "meeting_key = 3 ORDER BY item_number");
    }
    // One value for each participant in key order. With the rows of makeAgenda() the first value
    // belongs to participant 501, the second to 502, and so on, whatever order the items have by
    // then.
    static QString links()
    {
        return column("SELECT election_in_current FROM vt_meeting_participants WHERE "
                      "meeting_key = 3 ORDER BY participant_key");
    }

    // Items 1..count of meeting 3 with keys 31.., participant 50N elected by item N.
    static void makeAgenda(int count)
    {
        for (int number = 1; number <= count; ++number) {
            // arg() replaces every occurrence of its marker, so %2 sets the number and both texts:
            // item 2 gets key 32, number 2, 'Вопрос 2' and 'Решение 2'. Keys and numbers differ on
            // purpose, so a mix-up of the two shows in agenda().
            TestDb::exec(
                QStringLiteral("INSERT INTO vt_meeting_items (item_key, meeting_key, "
                               "decision_type, item_number, item_text, voiting_propose) VALUES "
                               "(%1, 3, 30013, %2, 'Вопрос %2', 'Решение %2')")
                    .arg(30 + number)
                    .arg(number));
            // The link holds the item's number, not its key. Whenever items are renumbered these
            // rows have to change with them, or a participant would end up elected by another
            // item.
            TestDb::exec(
                QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, "
                               "meeting_key, participant_type, owner_key, election_in_current) "
                               "VALUES (%1, 3, 30007, 1, %2)")
                    .arg(500 + number)
                    .arg(number));
        }
    }

    // The key goes in first because the clearing call reloads the panel for the key it holds.
    // Tests call this again for the same meeting to make the form take up rows changed by SQL.
    void showMeeting(const QString &key)
    {
        panel->meetingKey = key;
        panel->operateClearing(true);
    }

    // Checks that the list took the key, since the following save, move or deletion acts on the
    // current item. A failed QCOMPARE returns from this helper alone: the test counts as failed,
    // but its remaining steps still run.
    void selectItem(const QString &key)
    {
        panel->cmbList->select(key);
        QCOMPARE(panel->cmbList->currentCode(), key);
    }

    // Leaves the number, the comment and the signature box alone. A new item is therefore saved
    // under the number the form proposes, and a selected one under the number it already has.
    void typeItem(const QString &text, const QString &wording)
    {
        panel->cmbDecisionType->select(QStringLiteral("30013"));
        panel->edItemText->setPlainText(text);
        panel->edVotingPropose->setPlainText(wording);
    }

    // The agenda of meeting 1 of the demo database, ready to print.
    void showDemoMeeting()
    {
        usePageSize();
        showMeeting(QStringLiteral("1"));
    }

private slots:
    // Qt Test runs this before each test function and before each row of a data-driven one, so the
    // 12 rows of aDrawnUpProtocolKeepsTheAgenda() start from 12 new databases.
    void init()
    {
        TestDb::createMain(
            "INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, meeting_date, "
            "voting_form) VALUES (3, 3, '1', '2024-06-01', 30000);",
            true);
        panel = new PanelMeetingLines(nullptr, QString(), false, QString());
        // The panel has to finish setting itself up before a meeting is shown in it. If it
        // doesn't, the check fails here and Qt Test doesn't run the test function.
        QVERIFY(waitForSetUp(*panel));
        showMeeting("3");
    }

    // The panel goes before the database it works on, and windows that a test left open go with
    // it, so that none of them reaches the next test.
    void cleanup()
    {
        delete panel;
        deleteTopLevelWidgets();
        // An operation that began a transaction and left it open on some failure path is caught
        // here, even when the test's own comparisons passed. This matters most after the tests
        // that make a statement fail with a trigger.
        QCOMPARE(transactionDepth(), 0);
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    // With no meeting the form still shows 1 as the number, but the field is disabled, as there is
    // no agenda to number.
    void withoutAMeetingTheListIsEmpty()
    {
        showMeeting(QString());
        QCOMPARE(panel->cmbList->count(), 0);
        QCOMPARE(panel->edItemNumber->text(), QStringLiteral("1"));
        QVERIFY(!panel->edItemNumber->isEnabled());
    }

    // Goes through three agendas in turn: an empty one that gets its first item, one whose only
    // item has number 5, and one of eleven items whose order in the list is checked.
    void numberingAndListOrder()
    {
        DialogWatcher boxes;
        QCOMPARE(panel->edItemNumber->text(), QStringLiteral("1"));
        // The start of the usual notice is enough to tell an open agenda from a locked one, where
        // the same label carries the reason for the lock.
        QVERIFY(panel->lblWarning->text().startsWith(QStringLiteral("О Б Р А Т И Т Е    В")));
        // The spy has to be connected before the save, or the signal would pass unseen. One saved
        // item must give exactly one signal.
        QSignalSpy added(panel, &PanelMeetingLines::ItemAdded);
        typeItem(QStringLiteral("Первый"), QStringLiteral("Да"));
        panel->operateSaving();
        boxes.poll();
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(added.count(), 1);
        QCOMPARE(comboTexts(panel->cmbList), QStringList { "1. Первый" });
        // After a save the form is ready for the next new item: it proposes 1 + 1 = 2 and doesn't
        // keep the number just stored.
        QCOMPARE(panel->edItemNumber->text(), QStringLiteral("2"));
        QVERIFY(!panel->cbForSignature->isChecked());

        // Gaps are not filled: the largest number plus one.
        TestDb::exec("UPDATE vt_meeting_items SET item_number = 5 WHERE meeting_key = 3");
        showMeeting("3");
        QCOMPARE(panel->edItemNumber->text(), QStringLiteral("6"));

        TestDb::exec("DELETE FROM vt_meeting_items WHERE meeting_key = 3");
        for (int number = 1; number <= 11; ++number)
            TestDb::exec(
                QStringLiteral("INSERT INTO vt_meeting_items (item_key, meeting_key, "
                               "decision_type, item_number, item_text) VALUES (%1, 3, 30013, "
                               "'%1', '%2')")
                    .arg(100 + number)
                    .arg(number == 3 ? QString(201, QLatin1Char('a')) : QString::number(number)));
        // The insert puts %1 into both the key and the number, so the rows start with numbers 101
        // to 111. Taking 100 off the key brings them to 1 to 11.
        TestDb::exec(
            "UPDATE vt_meeting_items SET item_number = item_key - 100 WHERE meeting_key = 3");
        showMeeting("3");
        const QStringList texts = comboTexts(panel->cmbList);
        QCOMPARE(texts.size(), 11);
        // Eleven items are needed to tell the two orders apart. Sorted as text, "10. 10" and "11.
        // 11" would come straight after "1. 1"; sorted by number they stand at positions 9 and 10.
        QCOMPARE(texts.at(8), QStringLiteral("9. 9"));
        QCOMPARE(texts.at(9), QStringLiteral("10. 10"));
        QCOMPARE(texts.at(10), QStringLiteral("11. 11"));
        // A long wording whole, without widening the list past its room.
        const QString longItem = QStringLiteral("3. ") + QString(201, QLatin1Char('a'));
        QCOMPARE(texts.at(2), longItem);
        // A combo box that sized itself by its contents would ask for the full width of the
        // longest entry. Half of that width is a loose bound, so the check doesn't depend on the
        // exact font or style.
        QVERIFY(panel->cmbList->minimumSizeHint().width()
                < panel->cmbList->fontMetrics().horizontalAdvance(longItem) / 2);
        QCOMPARE(panel->edItemNumber->text(), QStringLiteral("12"));
    }

    void loadingAnItemFillsTheForm()
    {
        makeAgenda(3);
        // makeAgenda() sets neither the signature mark nor the comment, so they are given to item
        // 32 here. Otherwise the checks below couldn't tell loaded values from an empty form.
        TestDb::exec(
            "UPDATE vt_meeting_items SET for_signature = 1, comment = 'прим' WHERE item_key = 32");
        showMeeting("3");
        selectItem("32");
        QCOMPARE(panel->edItemNumber->text(), QStringLiteral("2"));
        QCOMPARE(panel->edItemText->toPlainText(), QStringLiteral("Вопрос 2"));
        QCOMPARE(panel->edVotingPropose->toPlainText(), QStringLiteral("Решение 2"));
        QCOMPARE(panel->edComment->toPlainText(), QStringLiteral("прим"));
        QCOMPARE(panel->cmbDecisionType->currentCode(), QStringLiteral("30013"));
        QVERIFY(panel->cbForSignature->isChecked());
        QVERIFY(panel->edItemText->isEnabled());
        // The buttons depend on the item's place: the middle one can go both ways, the first has
        // nothing before it and the last nothing after it.
        QVERIFY(panel->pbPred->isEnabled() && panel->pbSucc->isEnabled());
        selectItem("31");
        QVERIFY(!panel->pbPred->isEnabled() && panel->pbSucc->isEnabled());
        selectItem("33");
        QVERIFY(panel->pbPred->isEnabled() && !panel->pbSucc->isEnabled());
    }

    // The refusal compares the whole text without regard to case and without trimming. A full stop
    // or a leading blank therefore makes it a different text, which is saved.
    void miscellaneousIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::newRow("lower case") << "разное" << true;
        QTest::newRow("capital") << "Разное" << true;
        QTest::newRow("capitals") << "РАЗНОЕ" << true;
        QTest::newRow("full stop") << "разное." << false;
        QTest::newRow("leading blank") << " разное" << false;
    }
    // Checks the stored rows as well as the box: a refused text must leave the agenda empty, and
    // an accepted one must give one row without any box.
    void miscellaneousIsRefused()
    {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        DialogWatcher boxes;
        typeItem(text, QStringLiteral("Да"));
        panel->operateSaving();
        boxes.poll();
        QCOMPARE(boxes.count(), refused ? 1 : 0);
        if (refused) {
            QCOMPARE(boxes.last().title,
                     QStringLiteral("Ошибка формирования вопроса повестки дня"));
            QCOMPARE(boxes.last().text,
                     QStringLiteral("Не допускается включать в повестку дня общего собрания "
                                    "пункт 'Разное'\n(см. приложение N 1 к Приказу Министерства "
                                    "строительства и жилищно-коммунального хозяйства РФ от 28 "
                                    "января 2019 г. N 44/пр)"));
        }
        QCOMPARE(column("SELECT count(*) FROM vt_meeting_items WHERE meeting_key = 3"),
                 refused ? QStringLiteral("0") : QStringLiteral("1"));
    }

    // Two refusals are told apart here. An item that has votes of its own is refused for that
    // reason, and an item without votes is refused because another item of the same meeting has
    // them.
    void votesLockTheAgenda()
    {
        DialogWatcher boxes;
        makeAgenda(2);
        // The vote belongs to item 31, so 31 stands for a voted item and 32 for one without votes
        // in the same agenda.
        TestDb::exec(
            "INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) VALUES "
            "(300, 31, 31, 30016)");
        showMeeting("3");
        const QString lock
            = "Редактирование повестки дня не возможно, так как имеются результаты голосования!";
        QCOMPARE(panel->lblWarning->text(), lock);
        QCOMPARE(panel->edItemNumber->toolTip(), lock);
        // A locked agenda takes no new item, so no next number is proposed, although two items
        // exist and 3 would follow.
        QVERIFY(panel->edItemNumber->text().isEmpty());
        QVERIFY(panel->pbPred->isHidden() && panel->pbSucc->isHidden());

        selectItem("31");
        QVERIFY(!panel->edItemText->isEnabled());
        QCOMPARE(panel->edItemText->toolTip(),
                 QStringLiteral(
                     "По данному вопросу состоялось голосование. Редактирование не возможно!"));
        QVERIFY(panel->pbPred->isHidden());

        // Any save is refused, also of an item without votes.
        selectItem("32");
        // The fields of item 32 stay open because it has no votes of its own. The refusal
        // therefore has to come from the save, which looks at the whole meeting.
        QVERIFY(panel->edItemText->isEnabled());
        panel->edItemText->setPlainText(QStringLiteral("Изменено"));
        panel->operateSaving();
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList { "Ошибка сохранения повестки дня" });
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Изменения в повестку дня внести нельзя, поскольку для собрания "
                                "имеются результаты голосования"));
        QCOMPARE(column("SELECT item_text FROM vt_meeting_items WHERE item_key = 32"),
                 QStringLiteral("Вопрос 2"));

        boxes.clear();
        selectItem("31");
        panel->operateDeletion();
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList { "Ошибка удаления" });
        QCOMPARE(boxes.last().text,
                 QStringLiteral(
                     "Имеются результаты голосования. Вопрос из повестки дня удалить нельзя!"));

        // Nor may an item without votes go: the later items, voted ones too, would be
        // renumbered under the ballots that carry their numbers.
        boxes.clear();
        TestDb::exec(
            "INSERT INTO vt_meeting_items (item_key, meeting_key, decision_type, item_number) "
            "VALUES (33, 3, 30013, 3)");
        // The vote moves from item 31 to item 33, behind the one to be deleted. Removing 32 would
        // turn the voted item 33 from number 3 into number 2.
        TestDb::exec("UPDATE vt_votes SET item_key = 33 WHERE vote_key = 300");
        showMeeting("3");
        selectItem("32");
        boxes.answerNext(QDialogButtonBox::Yes);
        panel->operateDeletion();
        boxes.poll();
        // A confirmation would be listed first, as it is in deletionFailures(). The single title
        // shows that the refusal comes before any question, so the prepared Yes isn't what stops
        // or allows the deletion.
        QCOMPARE(boxes.titles(), QStringList { "Ошибка удаления" });
        QCOMPARE(boxes.last().text, lock);
        QCOMPARE(agenda(), QStringLiteral("31:1,32:2,33:3"));
    }

    // A meeting held in person without a quorum records no votes, yet its protocol, once drawn
    // up, prints its agenda: no item is written, added, removed or moved. Until the protocol's
    // day the agenda stays open, and so it does after that day while the protocol is not
    // written yet: the meeting is still being typed up.
    void aDrawnUpProtocolKeepsTheAgenda_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("refused");
        // Each change is tried in three states, because the lock needs two things at once: a
        // protocol date that has come and a protocol that is written. Either of them alone leaves
        // the agenda open.
        for (const char *change : { "item reworded", "item added", "item deleted", "item moved" }) {
            QTest::newRow(qPrintable(QStringLiteral("drawn up, %1").arg(change)))
                << "2024-06-05" << true << change << true;
            QTest::newRow(qPrintable(QStringLiteral("its day past, not written, %1").arg(change)))
                << "2024-06-05" << false << change << false;
            // The date lies a hundred years after the meeting, so the protocol is still to come on
            // whatever day the tests run.
            QTest::newRow(qPrintable(QStringLiteral("to come, %1").arg(change)))
                << "2124-06-05" << true << change << false;
        }
    }
    void aDrawnUpProtocolKeepsTheAgenda()
    {
        QFETCH(QString, protocol);
        QFETCH(bool, written);
        QFETCH(QString, change);
        QFETCH(bool, refused);
        makeAgenda(2);
        TestDb::exec("UPDATE vt_meetings SET protocol_date = '" + protocol
                     + "' WHERE meeting_key = 3");
        // The protocol is completed before the meeting is shown, so that the warning label checked
        // below can already carry the lock.
        if (written)
            QVERIFY(WrittenProtocol::complete(QStringLiteral("3"), QStringLiteral("1")));
        // Key, number and text together make each of the four changes visible: "31:1:Вопрос
        // 1,32:2:Вопрос 2" differs after a rewording, an added or removed row, or a swap of
        // numbers. Ordering by key keeps the rows in place when only their numbers change.
        const QString itemsStatement = QStringLiteral(
            "SELECT item_key || ':' || item_number || ':' || item_text FROM vt_meeting_items "
            "WHERE meeting_key = 3 ORDER BY item_key");
        const QString before = column(itemsStatement);
        showMeeting("3");
        const QString lock
            = QStringLiteral("Протокол собрания № 1 от 01.06.2024 уже составлен: повестку дня "
                             "изменить нельзя!");
        // Compared in both directions: the lock text must be there when the change is refused and
        // must not be there when it is allowed.
        QCOMPARE(panel->lblWarning->text() == lock, refused);
        DialogWatcher boxes;
        if (change == QLatin1String("item reworded")) {
            selectItem("32");
            panel->edItemText->setPlainText(QStringLiteral("Изменено"));
            panel->operateSaving();
        } else if (change == QLatin1String("item added")) {
            typeItem(QStringLiteral("Новый вопрос"), QStringLiteral("Решение"));
            // The number is typed in so that the save doesn't depend on the form having proposed
            // one, which a locked agenda may not do. 3 follows the two items of makeAgenda(2).
            panel->edItemNumber->setText(QStringLiteral("3"));
            panel->operateSaving();
        } else if (change == QLatin1String("item deleted")) {
            selectItem("31");
            boxes.answerNext(QDialogButtonBox::Yes);
            panel->operateDeletion();
        } else {
            selectItem("31");
            // Shown or not, the move is asked of the stored meeting.
            panel->pbSucc_clicked();
        }
        boxes.poll();
        // Also works both ways: a refused change must leave the rows as they were, and an allowed
        // one must really alter them. Without the second half a panel that did nothing would pass
        // the open rows.
        QCOMPARE(column(itemsStatement) == before, refused);
        // An allowed change may show no box at all, so the list is tested before its last entry is
        // read. An allowed deletion does show its confirmation, but with another text.
        QCOMPARE(!boxes.seen.isEmpty() && boxes.last().text == lock, refused);
    }

    // A copy of an item joins the agenda at its end; numbers stay 1..n.
    void aCopyTakesTheNextNumber()
    {
        DialogWatcher boxes;
        makeAgenda(3);
        showMeeting("3");
        selectItem("32");
        boxes.answerNext(QDialogButtonBox::Yes);
        panel->actCopy->trigger();
        // The copy gets its key when it is saved, so the rows are compared by number and text and
        // not by key, as agenda() would do.
        QCOMPARE(column("SELECT item_number || ':' || item_text FROM vt_meeting_items WHERE "
                        "meeting_key = 3 ORDER BY item_number"),
                 QStringLiteral("1:Вопрос 1,2:Вопрос 2,3:Вопрос 3,4:Вопрос 2"));
    }

    // A copy refused by its save still shows the number it was to take, not its source's.
    void aRefusedCopyShowsItsOwnNumber()
    {
        DialogWatcher boxes;
        makeAgenda(3);
        showMeeting("3");
        selectItem("32");
        // Another copy records a vote meanwhile: the agenda is locked when the copy is saved.
        TestDb::exec("INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) "
                     "VALUES (300, 31, 501, 30016)");
        // The meeting isn't shown again after the vote is written, so the form still looks open.
        // Only the check made at the save, against the database, can find the vote.
        panel->actCopy->trigger();
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList { "Ошибка сохранения повестки дня" });
        // Three items make 4 the copy's number, while its source has 2. A form that fell back to
        // the source would show 2 here.
        QCOMPARE(panel->edItemNumber->text(), QStringLiteral("4"));
        QCOMPARE(agenda(), QStringLiteral("31:1,32:2,33:3"));
    }

    // The form proposes the next number whole: the 99th item is saved, the 100th is refused.
    void theNinetyNinthItemIsTheLast_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("saved");
        QTest::newRow("98 items: the 99th is saved") << 98 << true;
        QTest::newRow("99 items: the 100th is refused") << 99 << false;
    }

    void theNinetyNinthItemIsTheLast()
    {
        QFETCH(int, items);
        QFETCH(bool, saved);
        makeAgenda(items);
        showMeeting("3");
        const QString next = QString::number(items + 1);
        QCOMPARE(panel->edItemNumber->text(), next);
        DialogWatcher boxes;
        typeItem(QStringLiteral("Последний"), QStringLiteral("Да"));
        panel->operateSaving();
        boxes.poll();
        QCOMPARE(boxes.titles(),
                 saved ? QStringList() : QStringList { "Ошибка сохранения повестки дня" });
        // Both rows end with the same result by different ways: 98 items and one saved make 99,
        // and 99 items and one refused stay 99. The count beside the maximum shows that no number
        // was used twice to get there.
        QCOMPARE(column("SELECT max(item_number) || ':' || count(*) FROM vt_meeting_items WHERE "
                        "meeting_key = 3"),
                 QStringLiteral("99:99"));
        QCOMPARE(column("SELECT count(*) FROM vt_meeting_items WHERE item_text = 'Последний'"),
                 saved ? QStringLiteral("1") : QStringLiteral("0"));
        // After the refusal the field still holds 100 in full, neither cut to two digits nor
        // replaced.
        if (!saved)
            QCOMPARE(panel->edItemNumber->text(), next);
    }

    void movingAnItemSwapsItsElections()
    {
        makeAgenda(3);
        showMeeting("3");
        selectItem("32");
        panel->pbPred_clicked();
        QCOMPARE(agenda(), QStringLiteral("32:1,31:2,33:3"));
        // Participant 501 was linked to number 1, which was item 31. That item now has number 2,
        // so the link becomes 2, and 502 follows item 32 to number 1. Each participant stays with
        // the same item.
        QCOMPARE(links(), QStringLiteral("2,1,3"));
        QCOMPARE(column("SELECT count(*) FROM vt_meeting_items WHERE item_number = 200"),
                 QStringLiteral("0"));
        // The moved item stays the current one, so that further clicks go on moving it. The step
        // back below relies on this and selects nothing anew.
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("32"));
        QCOMPARE(panel->edItemNumber->text(), QStringLiteral("1"));
        QVERIFY(!panel->pbPred->isEnabled());

        panel->pbSucc_clicked();
        QCOMPARE(agenda(), QStringLiteral("31:1,32:2,33:3"));
        QCOMPARE(links(), QStringLiteral("1,2,3"));
    }

    void aFailedMoveChangesNothing()
    {
        DialogWatcher boxes;
        makeAgenda(3);
        // The trigger stops every update of the participants, while the items themselves can still
        // be changed. SQLite's ABORT undoes only the failing statement and keeps the transaction
        // open, so the panel has to roll back whatever it renumbered before.
        TestDb::exec("CREATE TRIGGER no_swap BEFORE UPDATE ON vt_meeting_participants BEGIN SELECT "
                     "RAISE(ABORT, 'refused'); END");
        showMeeting("3");
        selectItem("32");
        panel->pbPred_clicked();
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList { "Ошибка перенумерации" });
        QCOMPARE(boxes.last().text, QStringLiteral("Переместить вопрос повестки дня не удалось"));
        QCOMPARE(agenda(), QStringLiteral("31:1,32:2,33:3"));
        QCOMPARE(links(), QStringLiteral("1,2,3"));
    }

    void deletingClosesTheGap()
    {
        DialogWatcher boxes;
        makeAgenda(4);
        showMeeting("3");
        selectItem("32");
        boxes.answerNext(QDialogButtonBox::Yes);
        panel->operateDeletion();
        QCOMPARE(agenda(), QStringLiteral("31:1,33:2,34:3"));
        // Participants 503 and 504 follow their items from 3 and 4 down to 2 and 3. Participant
        // 502, linked to the deleted item, gets 1000 and so isn't carried over to the item that
        // takes number 2.
        QCOMPARE(links(), QStringLiteral("1,1000,2,3"));
        QCOMPARE(panel->edItemNumber->text(), QStringLiteral("4"));
        QCOMPARE(panel->cmbList->count(), 3);
    }

    void deletionFailures_data()
    {
        QTest::addColumn<QString>("trigger");
        // Removing the row is a DELETE, which this trigger doesn't touch. The failure comes when
        // items 33 and 34 are to be given numbers 2 and 3.
        QTest::newRow("the items cannot move")
            << "CREATE TRIGGER no_gap BEFORE UPDATE ON vt_meeting_items BEGIN SELECT "
               "RAISE(ABORT, 'refused'); END";
        // The condition lets an update to 1000 through and aborts any other. The link of the
        // deleted item can thus change, and the failure strikes when the links 3 and 4 are
        // shifted.
        QTest::newRow("the links cannot move")
            << "CREATE TRIGGER no_links BEFORE UPDATE ON vt_meeting_participants WHEN "
               "new.election_in_current <> 1000 BEGIN SELECT RAISE(ABORT, 'refused'); END";
    }
    void deletionFailures()
    {
        QFETCH(QString, trigger);
        DialogWatcher boxes;
        makeAgenda(4);
        TestDb::exec(trigger);
        showMeeting("3");
        selectItem("32");
        boxes.answerNext(QDialogButtonBox::Yes);
        panel->operateDeletion();
        boxes.poll();
        // The first title is the confirmation answered with Yes, the second the failure. The extra
        // parentheses are needed because the preprocessor would otherwise split the macro's
        // arguments at the comma inside the braces.
        QCOMPARE(boxes.titles(), (QStringList { "Внимание!", "Ошибка перенумерации" }));
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Удалить вопрос повестки дня не удалось. Если ошибка повторится, "
                                "обратитесь к разработчику"));
        // The deletion went back with the renumbering.
        QCOMPARE(agenda(), QStringLiteral("31:1,32:2,33:3,34:4"));
        QCOMPARE(links(), QStringLiteral("1,2,3,4"));
    }

    void aHundredthItemIsRefused()
    {
        DialogWatcher boxes;
        // A single item with number 99 is enough: the limit goes by the largest number and not by
        // how many items there are.
        TestDb::exec(
            "INSERT INTO vt_meeting_items (item_key, meeting_key, decision_type, item_number) "
            "VALUES (399, 3, 30013, 99)");
        showMeeting("3");
        typeItem(QStringLiteral("Сотый"), QStringLiteral("Да"));
        panel->operateSaving();
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList { "Ошибка сохранения повестки дня" });
        QCOMPARE(column("SELECT count(*) FROM vt_meeting_items WHERE meeting_key = 3"),
                 QStringLiteral("1"));
        // Editing the 99th item is still possible.
        boxes.clear();
        // An existing item keeps its number, so saving it asks for no new one and the limit
        // doesn't apply.
        selectItem("399");
        typeItem(QStringLiteral("Девяносто девятый"), QStringLiteral("Да"));
        panel->operateSaving();
        boxes.poll();
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(column("SELECT item_text || item_number FROM vt_meeting_items WHERE item_key = "
                        "399"),
                 QStringLiteral("Девяносто девятый99"));
    }

    // The texts take no more than their columns hold, a quote counting once, and keep their
    // lines.
    void textsKeepWithinTheirColumnsAndTheirLines()
    {
        // Both texts are one character longer than what may be stored, 1001 for 1000 and 501 for
        // 500, so the last character must be dropped without the save failing.
        typeItem(QString(1001, QLatin1Char('a')), QStringLiteral("первая строка\nвторая"));
        panel->edComment->setPlainText(QString(501, QLatin1Char('c')));
        panel->operateSaving();
        QCOMPARE(column("SELECT length(item_text) FROM vt_meeting_items WHERE meeting_key = 3"),
                 QStringLiteral("1000"));
        QCOMPARE(column("SELECT length(comment) FROM vt_meeting_items WHERE meeting_key = 3"),
                 QStringLiteral("500"));
        // The result is a blank, the bar and a blank, so both columns hold one space each. A NULL
        // in either would make the whole concatenation NULL.
        QCOMPARE(
            column("SELECT listen || '|' || decide FROM vt_meeting_items WHERE meeting_key = 3"),
            QStringLiteral(" | "));
        QCOMPARE(column("SELECT propose FROM vt_meeting_items WHERE meeting_key = 3"),
                 StandardPropose + "первая строка\nвторая");

        // The key was given out by the save, so it is read back to select the same item for the
        // second round.
        const QString key = column("SELECT item_key FROM vt_meeting_items WHERE meeting_key = 3");
        selectItem(key);
        // 998 + 2 makes exactly 1000 characters, which must be kept whole. If the quote were
        // counted as the two characters it takes when escaped in SQL, the length would be 1001 and
        // the final b would be lost.
        panel->edItemText->setPlainText(QString(998, QLatin1Char('b')) + "'b");
        panel->edVotingPropose->setPlainText(QStringLiteral("it's\nдве  строки"));
        panel->operateSaving();
        QCOMPARE(column("SELECT item_text FROM vt_meeting_items WHERE meeting_key = 3"),
                 QString(998, QLatin1Char('b')) + "'b");
        QCOMPARE(column("SELECT voiting_propose FROM vt_meeting_items WHERE meeting_key = 3"),
                 QStringLiteral("it's\nдве  строки"));
        QCOMPARE(column("SELECT propose FROM vt_meeting_items WHERE meeting_key = 3"),
                 StandardPropose + "it's\nдве  строки");
        // The second save has to update the selected row. A second row would mean it was taken for
        // a new item.
        QCOMPARE(column("SELECT count(*) FROM vt_meeting_items WHERE meeting_key = 3"),
                 QStringLiteral("1"));
    }

    // The print dialog ticks its PDF option and the notice's options as the row says, then
    // prints: the chosen document of the demo meeting reaches a PDF beside its report file.
    void printingToPdf_data()
    {
        // An empty list of sheets skips the check of the report's sheets, as for the ballots. Each
        // of the texts has to occur in the PDF, in no fixed order.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("announcement");
        QTest::addColumn<bool>("individual");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("sheets");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("opened");

        const QString house = QStringLiteral("г. Энск, ул. Садовая, д. 5");
        const QString item = QStringLiteral("Об избрании председателя и секретаря");
        QTest::newRow("announcement, as offered")
            << "0" << true << false << "Повестка собрания" << QStringList { "AppMessage" }
            << QStringList { "Уведомление о проведении годового общего собрания", house, item }
            << false;
        QTest::newRow("individual notices only")
            << "0" << false << true << "Повестка собрания" << QStringList { "Notify" }
            << QStringList { "Уважаемый Алексей Владимирович", item } << true;
        QTest::newRow("ballots") << "1" << false << false << "бюллетени для голосования"
                                 << QStringList()
                                 << QStringList { "РЕШЕНИЕ (БЮЛЛЕТЕНЬ) № 1", house, item,
                                                  "Смирнов Алексей Владимирович" }
                                 << true;
    }

    void printingToPdf()
    {
        QFETCH(QString, kind);
        QFETCH(bool, announcement);
        QFETCH(bool, individual);
        QFETCH(QString, title);
        QFETCH(QStringList, sheets);
        QFETCH(QStringList, texts);
        QFETCH(bool, opened);

        showDemoMeeting();
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        OpenedFiles viewer;
        QString shownTitle;
        QStringList options;
        // Set up before the print button is clicked, so that the handler is ready when the dialog
        // appears. It notes what the dialog offers and then presses its print button.
        const WhenShown<QPrnDialog> dialog([&](QPrnDialog *prn) {
            shownTitle = prn->windowTitle();
            // The first five entries, up to the PDF option at index 4, are left out. What remains
            // are the options of the chosen document: two for the notice and none for the ballots.
            options = prn->lstOptions->texts(true).mid(5);
            prn->lstOptions->item(4)->setCheckState(Qt::Checked);
            // The ballots' list ends at index 4, so entries 5 and 6 may be touched only when the
            // notice's options are there.
            if (!options.isEmpty()) {
                prn->lstOptions->item(5)->setCheckState(announcement ? Qt::Checked : Qt::Unchecked);
                prn->lstOptions->item(6)->setCheckState(individual ? Qt::Checked : Qt::Unchecked);
            }
            QTest::mouseClick(prn->pbPrint, Qt::LeftButton);
        });
        panel->cmbPrintKind->select(kind);
        QTest::mouseClick(panel->pbPrint, Qt::LeftButton);

        QVERIFY(dialog.done());
        QCOMPARE(shownTitle, title);
        const QStringList noticeOptions { "Печатать объявление",
                                          "Печатать индивидуальные повестки" };
        QCOMPARE(options, kind == "0" ? noticeOptions : QStringList());
        const QStringList reports = folder.reports();
        // One report and its PDF. value(0) gives an empty name when a kind is absent, so the
        // lookups below don't run past the end of the list.
        QCOMPARE(reports.size(), 2);
        const QString xml = folder.filePath("Reports/" + reports.filter(".xml").value(0));
        const QString pdf = folder.filePath("Reports/" + reports.filter(".pdf").value(0));
        if (!sheets.isEmpty())
            QCOMPARE(ReportFile::sheets(xml), sheets);
        // simplified() turns line breaks and runs of blanks into single spaces, so an expected
        // phrase is found even where the page wraps it.
        const QString text = pdfText(pdf).simplified();
        for (const QString &expected : qAsConst(texts))
            QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text));
        // The announcement's option keeps the PDF closed; otherwise it opens in the viewer.
        QCOMPARE(viewer.paths, opened ? QStringList { pdf } : QStringList());
    }

    // The notice names the meeting's initiator: without one registered the print asks first,
    // and prints only when told to; with one it asks nothing and names him.
    void aNoticeWithoutItsInitiatorIsAskedAbout_data()
    {
        QTest::addColumn<QString>("initiators");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("printed");
        // Ends with a semicolon because the last row appends further statements to it. There +
        // binds more tightly than <<, so the text is joined before it goes into the row as one
        // value.
        const QString none = QStringLiteral("DELETE FROM vt_meeting_participants WHERE "
                                            "meeting_key = 1 AND participant_type = 30006;");
        QTest::newRow("initiators registered")
            << QString() << int(QDialogButtonBox::NoButton) << true;
        QTest::newRow("none, printed anyway") << none << int(QDialogButtonBox::Yes) << true;
        QTest::newRow("none, not printed") << none << int(QDialogButtonBox::No) << false;
        // The notice names a firm by its contract in force on the meeting's date.
        QTest::newRow("a firm without a contract then") << none
                + "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                  "participant_type, firm_key) VALUES (9000, 1, 30006, 1); DELETE FROM "
                  "House_Management_Contracts WHERE House_Code = 1;"
                                                        << int(QDialogButtonBox::No) << false;
    }

    void aNoticeWithoutItsInitiatorIsAskedAbout()
    {
        QFETCH(QString, initiators);
        QFETCH(int, answer);
        QFETCH(bool, printed);

        // False for the firm's row too: a participant is registered there, but the contracts of
        // house 1 are deleted, and the same question is expected as with no initiator at all.
        const bool initiator = initiators.isEmpty();
        if (!initiator)
            QVERIFY(TestDb::runSql(mainDatabase, initiators));
        showDemoMeeting();
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        OpenedFiles viewer;
        const WhenShown<QPrnDialog> dialog([](QPrnDialog *prn) {
            prn->lstOptions->item(4)->setCheckState(Qt::Checked);
            QTest::mouseClick(prn->pbPrint, Qt::LeftButton);
        });
        DialogWatcher boxes;
        // In the row with registered initiators no answer is prepared, since no box may appear.
        // The empty list of questions expected below checks exactly that.
        if (answer != QDialogButtonBox::NoButton)
            boxes.answerNext(QDialogButtonBox::StandardButton(answer));
        panel->cmbPrintKind->select(QStringLiteral("0"));
        QTest::mouseClick(panel->pbPrint, Qt::LeftButton);
        boxes.poll();

        const QStringList asked = initiator
            ? QStringList()
            : QStringList { "Инициатор собрания не зарегистрирован: уведомление выйдет без "
                            "инициатора. Печатать?" };
        QStringList questions;
        for (const SeenDialog &box : qAsConst(boxes.seen))
            questions << box.text;
        QCOMPARE(questions, asked);
        // After No the print dialog isn't even shown, so the question has to come before it.
        QCOMPARE(dialog.done(), printed);
        const QStringList reports = folder.reports().filter(".xml");
        QCOMPARE(reports.size(), printed ? 1 : 0);
        if (!printed)
            return;
        const QStringList rows
            = ReportFile::rows(folder.filePath("Reports/" + reports.first()), "AppMessage");
        // The demo meeting's initiators are two owners, each on a row under the heading.
        QVERIFY(rows.contains(QStringLiteral("Инициаторы собрания:")));
        const QStringList names = TestDb::rowTexts(
            "SELECT P.person_name FROM vt_meeting_participants MP JOIN vt_owners O ON "
            "O.owner_key = MP.owner_key JOIN persons P ON P.person_code = O.person_code WHERE "
            "MP.meeting_key = 1 AND MP.participant_type = 30006 AND MP.owner_key IS NOT NULL");
        // Guards the loop below, which would pass without checking anything if the query found no
        // names. Once the initiators are removed, none are expected.
        QCOMPARE(names.size(), initiator ? 2 : 0);
        for (const QString &name : names)
            QVERIFY2(!rows.filter(name).isEmpty(), qPrintable(name));
    }

    void printRefusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("dialogShown");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("text");

        // With no kind chosen the refusal comes before the print dialog. The missing notice
        // options can be noticed only after the dialog, so that row expects it to have been shown.
        QTest::newRow("no kind chosen") << QString() << false << int(QMessageBox::Information)
                                        << "Выберите тип документов для печати";
        QTest::newRow("notice without its options")
            << "0" << true << int(QMessageBox::Critical)
            << "Для печати нужно установить хотя бы один из параметров:\n'Печатать объявление' "
               "или 'Печатать индивидуальные повестки'";
    }

    void printRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(bool, dialogShown);
        QFETCH(int, icon);
        QFETCH(QString, text);

        showDemoMeeting();
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        // Only the announcement is unticked. That this is enough for the refusal shows that the
        // individual notices aren't ticked when the dialog opens.
        const WhenShown<QPrnDialog> dialog([](QPrnDialog *prn) {
            prn->lstOptions->item(4)->setCheckState(Qt::Checked);
            prn->lstOptions->item(5)->setCheckState(Qt::Unchecked);
            QTest::mouseClick(prn->pbPrint, Qt::LeftButton);
        });
        DialogWatcher boxes;
        if (!kind.isEmpty())
            panel->cmbPrintKind->select(kind);
        QTest::mouseClick(panel->pbPrint, Qt::LeftButton);
        // Keeps the event loop running until the box has been seen, as it need not be there yet
        // when the click returns.
        QTRY_COMPARE(boxes.count(), 1);

        QCOMPARE(dialog.done(), dialogShown);
        QCOMPARE(boxes.last().title, QStringLiteral("Ошибка"));
        QCOMPARE(boxes.last().icon, icon);
        QCOMPARE(boxes.last().text, text);
        // A refused print must not leave a report behind, not even an unfinished one.
        QVERIFY(folder.reports().isEmpty());
    }
};

// The macro creates the application object that the widgets need and runs the private slots as
// tests. The moc output is included below because the class with Q_OBJECT is declared in a source
// file and not in a header.
QTEST_MAIN(TestMeetingLines)
#include "tst_meetinglines.moc"
