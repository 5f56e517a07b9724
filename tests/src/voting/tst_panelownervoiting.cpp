/*
 * Drives the panel on which one owner's votes on the items of a meeting are ticked, through its
 * own widgets and against the database the fixture sets up before each test. Three combos (ballot
 * number, account, person) name the same owner and move together; choosing in one loads a table
 * with a row per agenda item and five vote columns. The tests then tick cells, press the buttons
 * and compare both the table and the rows in vt_votes. An owner has to be chosen before there are
 * cells to tick, and an answer to a modal question has to be queued before the action that asks
 * it.
 */
#include "dlgownervoiting.h"
#include "panelownervoiting.h"
#include "qpopcombobox.h"
#include "qsumtablewidget.h"
#include "testsupport.h"
#include "votingfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. The helpers above them are ordinary members, so they are not run as
// tests.
class TestPanelOwnerVoiting : public QObject
{
    Q_OBJECT

    std::unique_ptr<PanelOwnerVoiting> panel;

    // The member keeps ownership; the pointer returned is good until the next open() or cleanup().
    // On a second call the new panel is built before the old one is destroyed.
    PanelOwnerVoiting *open(const QString &meeting)
    {
        panel.reset(new PanelOwnerVoiting(nullptr, meeting, QString()));
        return panel.get();
    }
    // The texts keep the order of the combo, so comparing them checks the sorting as well as the
    // contents.
    static QStringList entries(const QPopComboBox *combo)
    {
        QStringList texts;
        for (int index = 0; index < combo->count(); ++index)
            texts << combo->itemText(index);
        return texts;
    }
    // Chooses an owner as a user does: the text typed into the combo, then Enter.
    static void typeOwner(QPopComboBox *combo, const QString &text)
    {
        QWidget *window = combo->window();
        // Keys and focus need an active window. A failed QVERIFY returns from this helper alone:
        // the test is marked failed, but its next statement still runs.
        if (!window->isActiveWindow())
            QVERIFY(showActive(window));
        combo->setFocus();
        // With the old text selected, typing replaces it; otherwise the new number would be added
        // to the one shown.
        combo->lineEdit()->selectAll();
        typeText(combo->lineEdit(), text);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    }
    static QStringList everyRow(const QString &marks)
    {
        // Five is the number of items in meeting 1, so this compares directly with checkedVotes()
        // for that meeting.
        return QVector<QString>(5, marks).toList();
    }
    // Gives one string per row with one mark per vote column: a single tick in the second vote
    // column reads ".X...". A row with two ticks would show two X, so the comparisons also catch
    // votes that should exclude each other.
    static QStringList checkedVotes(const QSumTableWidget *table)
    {
        QStringList rows;
        for (int row = 0; row < table->rowCount(); ++row) {
            QString marks;
            // The cells are dereferenced unchecked, so the table must hold an item in each vote
            // column of each row.
            for (int column = PanelOwnerVoiting::FirstVoteColumn;
                 column < PanelOwnerVoiting::ColumnCount; ++column)
                marks += table->item(row, column)->checkState() == Qt::Checked ? 'X' : '.';
            rows << marks;
        }
        return rows;
    }

private slots:
    void init() { VotingFixture::createDatabase(); }

    void cleanup()
    {
        // The panel goes first, so that none is alive while the fixture winds up the test.
        panel.reset();
        VotingFixture::finishTest();
    }

    void ballotNumbersOfPresentOwners()
    {
        open(QStringLiteral("3"));
        // The absent owner of premises 11 keeps number 2 but is not offered.
        QCOMPARE(entries(panel->cmbBulletinCode), (QStringList { "1", "3" }));
        // The three lists run parallel: index 1 is ballot 3, account 12 and the person with code
        // 14. That code is the participant key under which votes are stored.
        QCOMPARE(entries(panel->cmbAccountCode), (QStringList { "10", "12" }));
        QCOMPARE(entries(panel->cmbPersonCode),
                 (QStringList { "Карпов Лев Ильич", "Морозов Юрий Олегович" }));
        // Opening a meeting chooses nobody, and the button that votes on all items stays disabled
        // until there is an owner to vote for.
        QCOMPARE(panel->cmbBulletinCode->currentIndex(), -1);
        QVERIFY(!panel->pbAll->isEnabled());
        QVERIFY(panel->pbPrint->isHidden());

        typeOwner(panel->cmbBulletinCode, QStringLiteral("3"));
        QCOMPARE(panel->cmbAccountCode->currentText(), QStringLiteral("12"));
        QCOMPARE(panel->cmbPersonCode->currentText(), QStringLiteral("Морозов Юрий Олегович"));
        QCOMPARE(panel->cmbPersonCode->currentCode(), QStringLiteral("14"));
        QVERIFY(panel->pbAll->isEnabled());
        QCOMPARE(panel->sumTable->rowCount(), 1);

        // The account leads the other two combos just as the ballot number did above.
        typeOwner(panel->cmbAccountCode, QStringLiteral("10"));
        QCOMPARE(panel->cmbBulletinCode->currentText(), QStringLiteral("1"));
        QCOMPARE(panel->cmbPersonCode->currentCode(), QStringLiteral("12"));

        // The chairman and the invited of meeting 1 get no ballot; the owner archived since
        // keeps his, as the meeting counts him.
        open(QStringLiteral("1"));
        QCOMPARE(entries(panel->cmbBulletinCode), (QStringList { "1", "2", "3", "4", "5", "6" }));
        // A ballot number is a place in the list of owners, not a participant key: in meeting 1
        // number 6 belongs to the participant with key 8.
        typeOwner(panel->cmbBulletinCode, QStringLiteral("6"));
        QCOMPARE(panel->cmbPersonCode->currentText(), QStringLiteral("Ершов Павел Андреевич"));
        QCOMPARE(panel->sumTable->rowCount(), 5);
    }

    // Ticks not saved are never dropped without a question when another owner is chosen.
    void unsavedTicksAreAskedFor_data()
    {
        // The answer travels as an int and is turned back into a button in the test. "stored" is
        // the vote then found for owner 3 on item 1, empty when there is none; 30017 is the code
        // of the second vote column.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("shownOwner");
        QTest::addColumn<QString>("stored");
        QTest::newRow("save") << int(QDialogButtonBox::Save) << "4"
                              << "30017";
        QTest::newRow("drop") << int(QDialogButtonBox::Discard) << "4"
                              << "";
        QTest::newRow("stay") << int(QDialogButtonBox::Cancel) << "3"
                              << "";
    }

    void unsavedTicksAreAskedFor()
    {
        QFETCH(int, answer);
        QFETCH(QString, shownOwner);
        QFETCH(QString, stored);
        DialogWatcher watcher;
        open(QStringLiteral("1"));
        // A string selects by code, an int by position. Here it is participant 3; select(3) below
        // takes the fourth entry, which is ballot 4 and participant 4.
        panel->cmbPersonCode->select(QStringLiteral("3"));
        panel->sumTable->item(0, PanelOwnerVoiting::FirstVoteColumn + 1)
            ->setCheckState(Qt::Checked);
        // The answer is queued first, because select() returns only after the question is settled;
        // the checks that follow rely on that.
        watcher.answerNext(QDialogButtonBox::StandardButton(answer));
        panel->cmbBulletinCode->select(3);
        QCOMPARE(watcher.seen.first().title, QStringLiteral("Индивидуальное голосование"));
        QCOMPARE(watcher.seen.first().text,
                 QStringLiteral("Голоса изменены. Сохранить изменения?"));
        QCOMPARE(panel->cmbPersonCode->currentCode(), shownOwner);
        // Ballots of meeting 1 run from 1 without gaps, so the number is the index plus one: 2 + 1
        // = 3 after Cancel, 3 + 1 = 4 otherwise. After Cancel the ballot combo must therefore have
        // gone back along with the person.
        QCOMPARE(panel->cmbBulletinCode->currentText(),
                 QString::number(panel->cmbPersonCode->currentIndex() + 1));
        QCOMPARE(selectText(QStringLiteral(
                     "SELECT vote_value FROM vt_votes WHERE item_key = 1 AND participant_key = 3")),
                 stored);
        // Staying keeps the unsaved tick on screen; otherwise the row is that of owner 4, who has
        // no vote on item 1.
        QCOMPARE(checkedVotes(panel->sumTable).first(),
                 shownOwner == QLatin1String("3") ? QStringLiteral(".X...")
                                                  : QStringLiteral("....."));
    }

    // A typed ballot number chooses that ballot only: "1", on the ballot of an absent owner,
    // does not load ballot 10, nor leaves ballot 2 loaded.
    void ballotNumbersMatchedWhole()
    {
        // Ten owners are needed, so that one ballot number, 1, is the beginning of another, 10.
        // The fixture's own meetings used here have fewer.
        TestDb::exec("INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, "
                     "meeting_date) VALUES (8, 1, 8, '2019-11-20')");
        TestDb::exec("INSERT INTO vt_meeting_items (item_key, meeting_key, decision_type, "
                     "item_number, item_text) VALUES (20, 8, 30013, 1, 'О субботнике')");
        QStringList participants { QStringLiteral("(81, 8, 30020, 1)") };
        // The nine present owners get keys of 80 plus the owner: the last one gives "(92, 8,
        // 30012, 12)" and holds ballot 10. Key 81, with the other participant type, is the absent
        // one.
        for (int owner : { 2, 3, 4, 5, 7, 8, 10, 11, 12 })
            participants << QStringLiteral("(%1, 8, 30012, %2)").arg(80 + owner).arg(owner);
        TestDb::exec(QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, "
                                    "meeting_key, participant_type, owner_key) VALUES %1")
                         .arg(participants.join(QStringLiteral(", "))));
        open(QStringLiteral("8"));
        QCOMPARE(entries(panel->cmbBulletinCode),
                 (QStringList { "2", "3", "4", "5", "6", "7", "8", "9", "10" }));
        // Ballot 2 is loaded first, so that the refused number has an owner to unload.
        typeOwner(panel->cmbBulletinCode, QStringLiteral("2"));
        QCOMPARE(panel->cmbPersonCode->currentText(), QStringLiteral("Белова Анна Сергеевна"));

        DialogWatcher watcher;
        typeOwner(panel->cmbBulletinCode, QStringLiteral("1"));
        watcher.poll();
        QCOMPARE(watcher.count(), 1);
        // The tab named is the hub's, "Участники".
        QVERIFY(watcher.last().text.endsWith(
            QStringLiteral(": собственник зарегистрирован на собрании отсутствующим. Чтобы ввести "
                           "его голоса, отметьте его присутствующим на вкладке \"Участники\".")));
        // A refusal clears the choice, so votes cannot be entered for the owner of ballot 2 under
        // a typed "1".
        QCOMPARE(panel->cmbPersonCode->currentIndex(), -1);
        typeOwner(panel->cmbBulletinCode, QStringLiteral("10"));
        QCOMPARE(panel->cmbPersonCode->currentText(), QStringLiteral("Морозов Юрий Олегович"));
    }

    void meetingWithoutAgenda()
    {
        open(QStringLiteral("4"));
        DialogWatcher watcher;
        // The round doubles as the expected number of messages: choosing an owner is refused anew
        // each time, not just the first.
        for (int round = 1; round <= 2; ++round) {
            typeOwner(panel->cmbPersonCode, QStringLiteral("Абрамов Пётр Ильич"));
            QCOMPARE(watcher.count(), round);
            QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
            QCOMPARE(watcher.last().text,
                     QStringLiteral("Нет ни одного вопроса в повестке дня, голосование не "
                                    "возможно"));
            // Without this the second round would type the name of the owner already chosen, which
            // need not count as a new choice.
            panel->cmbPersonCode->select(-1);
        }
        QCOMPARE(panel->sumTable->rowCount(), 0);
    }

    void oneRowPerItem()
    {
        open(QStringLiteral("1"));
        typeOwner(panel->cmbBulletinCode, QStringLiteral("3"));
        const QSumTableWidget *table = panel->sumTable;
        // The last five of the eight columns are votes, so index 7 is the fifth of them.
        QCOMPARE(table->columnCount(), 8);
        QVERIFY(table->isColumnHidden(PanelOwnerVoiting::ItemKeyColumn));
        QVERIFY(table->isColumnHidden(PanelOwnerVoiting::VoteKeyColumn));
        QCOMPARE(table->horizontalHeaderItem(7)->text(), QStringLiteral("НЕ ГОЛОСОВАЛ"));
        const QStringList items = columnTexts(table, PanelOwnerVoiting::ItemColumn);
        QCOMPARE(items.size(), 5);
        QCOMPARE(items.first(), QStringLiteral("1. Об избрании председателя собрания"));
        // The whole text, however long.
        QCOMPARE(items.last(), QStringLiteral("5. ") + VotingFixture::longerItemText());
        QCOMPARE(columnTexts(table, PanelOwnerVoiting::ItemKeyColumn),
                 (QStringList { "1", "2", "3", "4", "5" }));
        QCOMPARE(checkedVotes(table), everyRow(QStringLiteral(".....")));
        // QRgb packs alpha, red, green and blue in that order: opaque, 255, 0 and 60.
        for (int row = 0; row < 5; ++row)
            QCOMPARE(table->item(row, 0)->foreground().color().rgba(), QRgb(0xFFFF003C));
        QCOMPARE(table->item(0, PanelOwnerVoiting::FirstVoteColumn)->text(), QString());

        // Owner 1 voted For on item 1 and did not vote on item 2.
        typeOwner(panel->cmbPersonCode, QStringLiteral("Абр"));
        // Three letters and Enter were enough to load the owner whose name they begin.
        QCOMPARE(checkedVotes(table).mid(0, 3), (QStringList { "X....", "....X", "....." }));
        // The hidden key ties a row to its stored vote. It is empty for item 3, where this owner
        // has none yet.
        QCOMPARE(columnTexts(table, PanelOwnerVoiting::VoteKeyColumn).mid(0, 3),
                 (QStringList { "1", "2", "" }));
    }

    void savingAndReloading()
    {
        open(QStringLiteral("1"));
        // Focus is checked below, which needs a shown, active window. As the parent it would
        // delete the panel with itself, while the member owns the panel too, so the panel must be
        // taken out before this window is destroyed.
        auto window = std::make_unique<QWidget>();
        panel->setParent(window.get());
        QVERIFY(showActive(window.get()));
        typeOwner(panel->cmbBulletinCode, QStringLiteral("3"));
        const QSumTableWidget *table = panel->sumTable;
        const int didNotVote = PanelOwnerVoiting::FirstVoteColumn + 4;
        // Row 1 gets the fifth vote and the others the first, which are stored as 30021 and 30016.
        for (int row = 0; row < 5; ++row)
            table->item(row, row == 1 ? didNotVote : PanelOwnerVoiting::FirstVoteColumn)
                ->setCheckState(Qt::Checked);
        // Focus is moved away from the ballot combo, so that finding it there after the save
        // proves the save put it back.
        panel->sumTable->setFocus();
        DialogWatcher watcher;

        QTest::mouseClick(panel->pbOk, Qt::LeftButton);

        watcher.poll();
        QCOMPARE(watcher.count(), 0);
        QCOMPARE(VotingFixture::rows(QStringLiteral("SELECT item_key, vote_value FROM vt_votes "
                                                    "WHERE participant_key = 3 ORDER BY 1")),
                 (QStringList { "1|30016", "2|30021", "3|30016", "4|30016", "5|30016" }));
        QCOMPARE(checkedVotes(table).at(1), QStringLiteral("....X"));
        // Saving reloads the table, so each row now carries the key of its new vote.
        QVERIFY(!columnTexts(table, PanelOwnerVoiting::VoteKeyColumn).contains(QString()));
        QVERIFY(panel->cmbBulletinCode->hasFocus());
        // The number is left selected, ready for the next ballot's number to be typed over it.
        QCOMPARE(panel->cmbBulletinCode->lineEdit()->selectedText(), QStringLiteral("3"));
        panel->setParent(nullptr);

        // No owner chosen: nothing to save for.
        panel->operateClearing(true);
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
        QCOMPARE(watcher.last().text, QStringLiteral("Не выбран голосующий"));
    }

    // The owner is chosen as a user types: a ballot number and Enter, a name the completer
    // fills and a click into the table. The votes saved are those of the owner shown.
    void typedOwnerIsTheOwnerSaved()
    {
        open(QStringLiteral("1"));
        auto window = std::make_unique<QWidget>();
        panel->setParent(window.get());
        QVERIFY(showActive(window.get()));
        const QSumTableWidget *table = panel->sumTable;
        // Unlike typeOwner() it presses no Enter, so each step below decides how the typed text is
        // settled: by Enter, by a click elsewhere or not at all.
        const auto typeInto = [](QPopComboBox *combo, const QString &text) {
            combo->setFocus();
            combo->lineEdit()->selectAll();
            typeText(combo->lineEdit(), text);
        };

        typeInto(panel->cmbBulletinCode, QStringLiteral("1"));
        QTest::keyClick(panel->cmbBulletinCode->lineEdit(), Qt::Key_Return);
        QCOMPARE(panel->cmbPersonCode->currentText(), QStringLiteral("Абрамов Пётр Ильич"));
        QCOMPARE(checkedVotes(table).first(), QStringLiteral("X...."));

        typeInto(panel->cmbBulletinCode, QStringLiteral("3"));
        QTest::keyClick(panel->cmbBulletinCode->lineEdit(), Qt::Key_Return);
        QCOMPARE(panel->cmbAccountCode->currentText(), QStringLiteral("3"));
        QCOMPARE(panel->cmbPersonCode->currentCode(), QStringLiteral("3"));
        QCOMPARE(checkedVotes(table).first(), QStringLiteral("....."));

        typeInto(panel->cmbPersonCode, QStringLiteral("Гро"));
        // The name is still incomplete here; the click takes focus from the combo, and that
        // settles it. Item views take mouse events on their viewport, and visualItemRect() is in
        // its coordinates.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualItemRect(table->item(1, 0)).center());
        QCOMPARE(panel->cmbPersonCode->currentText(), QStringLiteral("Громова Ольга Ивановна"));
        QCOMPARE(panel->cmbBulletinCode->currentText(), QStringLiteral("4"));
        table->item(0, PanelOwnerVoiting::FirstVoteColumn + 1)->setCheckState(Qt::Checked);
        DialogWatcher watcher;
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        watcher.poll();
        // Only the first item is answered; the others are named as not saved.
        QCOMPARE(watcher.count(), 1);
        QVERIFY(watcher.last().text.startsWith(QStringLiteral("В 2, 3, 4, 5 строках")));
        // The one new row is the last: participant 4, item 1, second vote. The unanswered items
        // leave no rows behind, and the votes of the owners shown earlier are unchanged.
        QCOMPARE(
            VotingFixture::rows(QStringLiteral("SELECT participant_key, item_key, vote_value "
                                               "FROM vt_votes WHERE item_key <= 5 ORDER BY 1, 2")),
            (QStringList { "1|1|30016", "1|2|30021", "2|1|30021", "4|1|30017" }));

        // A number on no ballot or a name of no owner is refused and leaves no owner loaded.
        QVERIFY(showActive(window.get()));
        typeInto(panel->cmbBulletinCode, QStringLiteral("9"));
        QTest::keyClick(panel->cmbBulletinCode->lineEdit(), Qt::Key_Return);
        watcher.poll();
        QCOMPARE(watcher.last().text, QStringLiteral("Бюллетеня № 9 у собрания нет."));
        QCOMPARE(panel->cmbPersonCode->currentIndex(), -1);
        // The rows go with the owner, so nothing is left to tick for somebody no longer shown.
        QCOMPARE(table->rowCount(), 0);
        QVERIFY(showActive(window.get()));
        // Ballot 4 shows the vote saved above and gives the next refusal an owner to unload.
        typeInto(panel->cmbBulletinCode, QStringLiteral("4"));
        QTest::keyClick(panel->cmbBulletinCode->lineEdit(), Qt::Key_Return);
        QCOMPARE(checkedVotes(table).first(), QStringLiteral(".X..."));
        typeInto(panel->cmbPersonCode, QStringLiteral("Щукин"));
        QTest::keyClick(panel->cmbPersonCode->lineEdit(), Qt::Key_Return);
        watcher.poll();
        QCOMPARE(watcher.last().text,
                 QStringLiteral("Собственника \"Щукин\" нет среди бюллетеней собрания."));
        QCOMPARE(panel->cmbPersonCode->currentIndex(), -1);
        // The messages so far: the rows not saved, the unknown number and the unknown name.
        QCOMPARE(watcher.count(), 3);

        // Saved before the typed text is settled, the votes would go to the owner loaded.
        QVERIFY(showActive(window.get()));
        typeInto(panel->cmbBulletinCode, QStringLiteral("4"));
        QTest::keyClick(panel->cmbBulletinCode->lineEdit(), Qt::Key_Return);
        // No Enter follows and focus stays, so the combo reads 2 while ballot 4 was the last one
        // loaded. SaveVotes() is called directly, since a click could settle the text first.
        typeInto(panel->cmbBulletinCode, QStringLiteral("2"));
        panel->SaveVotes();
        QCOMPARE(watcher.count(), 4);
        QCOMPARE(watcher.last().text, QStringLiteral("Не выбран голосующий"));
        // The four votes listed earlier and one on an item beyond 5: the refused save added
        // nothing.
        QCOMPARE(VotingFixture::rows(QStringLiteral("SELECT count(*) FROM vt_votes")),
                 QStringList { "5" });
        panel->setParent(nullptr);
    }

    void windowOfOneParticipant()
    {
        // A plain pointer, as the window deletes itself when closed (WA_DeleteOnClose); a smart
        // pointer would delete it a second time.
        auto *window = new DlgOwnerVoiting(nullptr, QStringLiteral("1"), QStringLiteral("3"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Индивидуальное голосование"));
        QCOMPARE(window->windowModality(), Qt::WindowModal);
        QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
        window->show();
        PanelOwnerVoiting *owner = window->panel;
        // The rows are waited for rather than expected at once after show(), with the event loop
        // running meanwhile.
        QTRY_COMPARE(owner->sumTable->rowCount(), 5);
        QCOMPARE(owner->participantKey, QStringLiteral("3"));
        QCOMPARE(owner->cmbPersonCode->currentText(), QStringLiteral("Власов Игорь Петрович"));
        QVERIFY(!owner->cmbPersonCode->isEnabled());
        QCOMPARE(owner->cmbBulletinCode->currentText(), QStringLiteral("3"));
        QCOMPARE(owner->sumTable->rowCount(), 5);

        // The ballot may still switch owners.
        typeOwner(owner->cmbBulletinCode, QStringLiteral("1"));
        // The disabled person combo bars the user's choice there, yet still follows the ballot.
        QCOMPARE(owner->cmbPersonCode->currentCode(), QStringLiteral("1"));
        QCOMPARE(checkedVotes(owner->sumTable).first(), QStringLiteral("X...."));

        DialogWatcher watcher;
        // Queued before the click, because the button asks which vote to give all items; this
        // answer is the third column.
        watcher.answerNextInput(QStringLiteral("воздержались"));
        QTest::mouseClick(owner->pbAll, Qt::LeftButton);
        QCOMPARE(checkedVotes(owner->sumTable), everyRow(QStringLiteral("..X..")));

        // Shown again, it comes back to its own participant.
        window->operateClearing();
        // The window keeps the participant it was built for, 3, although ballot 1 was chosen in
        // between.
        QCOMPARE(owner->cmbPersonCode->currentCode(), QStringLiteral("3"));
        QCOMPARE(checkedVotes(owner->sumTable), everyRow(QStringLiteral(".....")));
        window->close();
    }

    // The window of one participant does not close over ticks not saved without a question.
    void closingTheWindowSettlesItsTicks_data()
    {
        // "closes" is what close() must return: Cancel keeps the window open, so it gives false.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("stored");
        QTest::newRow("save") << int(QDialogButtonBox::Save) << true << "30017";
        QTest::newRow("drop") << int(QDialogButtonBox::Discard) << true << "";
        QTest::newRow("stay") << int(QDialogButtonBox::Cancel) << false << "";
    }

    void closingTheWindowSettlesItsTicks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(QString, stored);
        // Owner 3 starts with no votes, so an empty result afterwards means that nothing was
        // written.
        TestDb::exec("DELETE FROM vt_votes WHERE participant_key = 3");
        auto *window = new DlgOwnerVoiting(nullptr, QStringLiteral("1"), QStringLiteral("3"));
        window->show();
        PanelOwnerVoiting *owner = window->panel;
        // Until the rows are loaded there is no item in row 0 to tick.
        QTRY_COMPARE(owner->sumTable->rowCount(), 5);
        owner->sumTable->item(0, PanelOwnerVoiting::FirstVoteColumn + 1)
            ->setCheckState(Qt::Checked);
        DialogWatcher watcher;
        watcher.answerNext(QDialogButtonBox::StandardButton(answer));
        QCOMPARE(window->close(), closes);
        QCOMPARE(watcher.seen.first().text,
                 QStringLiteral("Голоса изменены. Сохранить изменения?"));
        QCOMPARE(selectText(QStringLiteral(
                     "SELECT vote_value FROM vt_votes WHERE item_key = 1 AND participant_key = 3")),
                 stored);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestPanelOwnerVoiting)
#include "tst_panelownervoiting.moc"
