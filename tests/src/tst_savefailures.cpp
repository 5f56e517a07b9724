/*
 * Checks that saves made through the panels either take effect completely or leave the database as
 * it was, and that the user is told when they fail. Tests load a panel from a fixture, disturb the
 * database through OtherCopy (failing INSERTs, a held lock, or a second connection that saves
 * first), save, and compare tables and panel with what they expect. The panels work on whichever
 * connection setCurrentDatabase has chosen, so a second copy is played by switching to OTHER_COPY
 * and back to VT_BASE. cleanup restores that state after each test.
 */
#include "dlgapps.h"
#include "frmsumowners.h"
#include "othercopy.h"
#include "ownersfixture.h"
#include "panelmeetinglines.h"
#include "panelownervoiting.h"
#include "panelsumowners.h"
#include "paneltenants.h"
#include "panelvoting.h"
#include "qerrdialog.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "testsupport.h"
#include "transactions.h"
#include "votingfixture.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Name of the second connection; opening, switching to and dropping it must use the same one.
const QString otherCopy = QStringLiteral("OTHER_COPY");

// The vote panels over meeting 1 of the voting fixture: the individual voting of owner 1 (a row
// per agenda item) and the voting on item 1 (a row per owner). Row 1 holds a stored For, row 2
// a stored "did not vote", rows 3 to 5 no vote.
struct VotePanel
{
    std::unique_ptr<QSummarityPanel> panel;
    int firstVote = 0;
    QString storedVote; // the row's stored vote value; %1 the row's number

    // Selects the bulletin or the agenda item so that the table holds its rows by the time a test
    // ticks them. The two queries mirror each other: individual fixes participant 1 and varies the
    // item, the other fixes item 1 and varies the participant, so one row index serves both kinds.
    // Anything but individual is taken as voting by item.
    VotePanel(const QString &kind)
    {
        if (kind == QLatin1String("individual")) {
            auto *individual = new PanelOwnerVoiting(nullptr, QStringLiteral("1"), QString());
            panel.reset(individual);
            individual->cmbBulletinCode->select(0);
            firstVote = PanelOwnerVoiting::FirstVoteColumn;
            storedVote = QStringLiteral("SELECT vote_value FROM vt_votes WHERE participant_key "
                                        "= 1 AND item_key = %1");
        } else {
            auto *byItem = new PanelVoting(nullptr, QStringLiteral("1"));
            panel.reset(byItem);
            byItem->populate();
            byItem->cmbItem->select(QStringLiteral("1"));
            firstVote = PanelVoting::FirstVoteColumn;
            storedVote = QStringLiteral("SELECT vote_value FROM vt_votes WHERE item_key = 1 AND "
                                        "participant_key = %1");
        }
    }

    // position 0 For .. 4 did not vote; the cell rule unchecks the rest of the row.
    void tick(int row, int position) const
    {
        panel->sumTable->item(row, firstVote + position)->setCheckState(Qt::Checked);
    }
    bool ticked(int row, int position) const
    {
        return panel->sumTable->item(row, firstVote + position)->checkState() == Qt::Checked;
    }
    // Stored keys start at 1 and table rows at 0, so row 2 asks for key 3. A row without a vote
    // gives an empty string, and two votes for it would show as two values joined by a semicolon.
    QString stored(int row) const
    {
        return TestDb::rowTexts(storedVote.arg(row + 1)).join(QLatin1Char(';'));
    }
    void save() const { QTest::mouseClick(panel->pbOk, Qt::LeftButton); }

    // Rows 3 to 5 get a stored For, so that every row holds a vote.
    static void voteEveryRow(const QString &kind)
    {
        // Has to run before the panel is created, which would otherwise load these rows as still
        // without a vote.
        TestDb::exec(kind == QLatin1String("individual")
                         ? QStringLiteral("INSERT INTO vt_votes (vote_key, item_key, "
                                          "participant_key, vote_value) VALUES (11, 3, 1, 30016), "
                                          "(12, 4, 1, 30016), (13, 5, 1, 30016)")
                         : QStringLiteral("INSERT INTO vt_votes (vote_key, item_key, "
                                          "participant_key, vote_value) VALUES (11, 1, 3, 30016), "
                                          "(12, 1, 4, 30016), (13, 1, 5, 30016)"));
    }
};

// The whole table in key order, so a comparison shows added, removed and altered votes alike.
QStringList allVotes()
{
    return TestDb::rowTexts(QStringLiteral("SELECT * FROM vt_votes ORDER BY vote_key"));
}

} // namespace

// Saves that fail between their statements, a database held by another program and two copies
// of the program on one database.
class TestSaveFailures : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A real file, because two connections have to open the same database.
    QString databaseFile() const { return m_dir.filePath(QStringLiteral("main.sqlite")); }
    bool createVotingDatabase() const
    {
        return m_dir.isValid()
            && TestDb::createMainFile(databaseFile(),
                                      VotingFixture::sql() + VotingFixture::fiveOwnerRows())
                   .isOpen();
    }

    static void addVotePanels()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("individual voting") << QStringLiteral("individual");
        QTest::newRow("voting by item") << QStringLiteral("by item");
    }

    // A second copy of the program, on a connection of its own, ticks rows and saves its votes.
    void saveInOtherCopy(const QString &kind, const QList<QPair<int, int>> &ticks)
    {
        OtherCopy::open(otherCopy);
        // The connection is switched before the panel is built, since the panel reads and writes
        // through the current one. The inner scope destroys the panel before the switch back, so
        // it never works on the wrong connection.
        setCurrentDatabase(otherCopy);
        {
            const VotePanel theirs(kind);
            for (const auto &tick : ticks)
                theirs.tick(tick.first, tick.second);
            theirs.save();
        }
        setCurrentDatabase(QStringLiteral("VT_BASE"));
    }

private slots:
    // Widgets go first, so that no panel is left on a connection when it is dropped. A depth of 0
    // shows that a failed save closed its transaction. The connection is set back here too,
    // because a test that stops early may leave OTHER_COPY current.
    void cleanup()
    {
        deleteTopLevelWidgets();
        QCOMPARE(transactionDepth(), 0);
        setCurrentDatabase(QStringLiteral("VT_BASE"));
        TestDb::drop(otherCopy);
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    void anInterruptedVoteSaveWritesNothing_data() { addVotePanels(); }

    void anInterruptedVoteSaveWritesNothing()
    {
        QFETCH(QString, kind);
        TestDb::createMain(VotingFixture::sql() + VotingFixture::fiveOwnerRows());
        const VotePanel voting(kind);
        const QStringList before = allVotes();
        // The first row's change is written first; the second INSERT, for row 3, fails.
        voting.tick(0, 1);
        // These three rows have no vote yet, so they need INSERTs: index 2 succeeds and index 3
        // fails. By then the change at index 0 and the vote at index 2 are written and have to be
        // rolled back.
        for (int row = 2; row < 5; ++row)
            voting.tick(row, 0);
        // Set up after the fixture and the panel are loaded, so that the count of 2 covers the
        // INSERTs of the save alone.
        QVERIFY(OtherCopy::failInsertsFrom(QStringLiteral("vt_votes"), 2));
        DialogWatcher watcher;

        voting.save();

        watcher.poll();
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
        QVERIFY2(watcher.last().text.contains(QStringLiteral("disk I/O error")),
                 qPrintable(watcher.last().text));
        QCOMPARE(allVotes(), before);
        // The user's ticks stay, to be saved again.
        QVERIFY(voting.ticked(0, 1));
        // Index 0 held For before; finding it unticked shows that the panel was not reloaded from
        // the database.
        QVERIFY(!voting.ticked(0, 0));
        QVERIFY(voting.ticked(4, 0));
    }

    // The list is saved unchanged, yet the save issues INSERTs, and the second one fails. Whatever
    // it wrote or removed before that must be undone, so the three stored appendices read back
    // exactly as before and the panel keeps its rows.
    void anInterruptedAppendixSaveKeepsTheStoredList()
    {
        TestDb::createMain(
            QStringLiteral(
                "INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, meeting_date, "
                "voting_form, notification) VALUES (3, 3, 1, '2019-10-01', 30001, 30003);"
                "INSERT INTO vt_protocol_app (app_key, meeting_key, app_type, app_number, name, "
                "pages) VALUES (101, 3, 30, 3, 'Уведомления', '4'), (102, 3, 80, 6, 'Акт "
                "осмотра', '2'), (103, 3, 80, 7, 'Смета', '5');"),
            true);
        const QString stored = QStringLiteral("SELECT * FROM vt_protocol_app ORDER BY app_key");
        const QStringList before = TestDb::rowTexts(stored);
        auto panel = std::make_unique<PanelApps>(nullptr, QStringLiteral("3"));
        panel->operateClearing(true);
        const int rows = panel->sumTable->rowCount();
        QVERIFY(OtherCopy::failInsertsFrom(QStringLiteral("vt_protocol_app"), 2));
        DialogWatcher watcher;

        panel->SaveApps();

        watcher.poll();
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
        QCOMPARE(TestDb::rowTexts(stored), before);
        QCOMPARE(panel->sumTable->rowCount(), rows);
    }

    // Three owners are to become participants. The second INSERT fails, so the first must be
    // undone and the count is 0, not 1.
    void anInterruptedAddingOfOwnersAddsNone()
    {
        TestDb::createMain(QStringLiteral(
            "INSERT INTO houses (house_code, house_name, house) VALUES (1, 'ул. Садовая, д. 5', "
            "'5');"
            "INSERT INTO accounts (account_code, house_code, flat) VALUES (1, 1, '1'), (2, 1, "
            "'2'), (3, 1, '3');"
            "INSERT INTO persons (person_code, person_name) VALUES (1, 'Андреев Андрей'), (2, "
            "'Борисова Бэлла'), (3, 'Васильев Василий');"
            "INSERT INTO vt_owners (owner_key, person_code, account_code, archive, "
            "share_numerator, share_denominator, area) VALUES (1, 1, 1, 0, 1, 1, 30), (2, 2, 2, "
            "0, 1, 1, 40), (3, 3, 3, 0, 1, 1, 50);"));
        auto *window = new FrmSumOwners(nullptr, QStringLiteral("1"), QStringLiteral("1"));
        QVERIFY(showActive(window));
        PanelSumOwners *panel = window->panel;
        panel->loadRows();
        QCOMPARE(panel->sumTable->rowCount(), 3);
        // The signal may only follow a completed save; listeners would otherwise act on
        // participants that were rolled back.
        QSignalSpy added(panel, &PanelSumOwners::AddedParticipants);
        QVERIFY(OtherCopy::failInsertsFrom(QStringLiteral("vt_meeting_participants"), 2));
        DialogWatcher watcher;

        QTest::mouseClick(panel->pbAddParticipants, Qt::LeftButton);

        watcher.poll();
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT count(*) FROM vt_meeting_participants")),
                 QStringList { "0" });
        QCOMPARE(added.count(), 0);
    }

    void aHeldDatabaseEndsTheSaveWithinSeconds_data() { addVotePanels(); }

    void aHeldDatabaseEndsTheSaveWithinSeconds()
    {
        QFETCH(QString, kind);
        QVERIFY(createVotingDatabase());
        // With 300 ms per wait for a lock, the limit of 3000 ms below leaves room for a few waits
        // but not for ten, as a save that kept trying statement after statement could need.
        QVERIFY(OtherCopy::setMainLockWait(300));
        const VotePanel voting(kind);
        const QStringList before = allVotes();
        for (int row = 0; row < 5; ++row)
            voting.tick(row, 2);
        QSqlDatabase holder = OtherCopy::open(otherCopy);
        QVERIFY(OtherCopy::holdForWriting(holder));
        DialogWatcher watcher;
        QElapsedTimer clock;
        clock.start();

        voting.save();

        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        watcher.poll();
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
        QVERIFY(OtherCopy::release(holder));
        QCOMPARE(allVotes(), before);
        for (int row = 0; row < 5; ++row)
            QVERIFY(voting.ticked(row, 2));

        // Once the other program lets go, the same ticks are saved.
        watcher.clear();
        voting.save();
        watcher.poll();
        QCOMPARE(watcher.count(), 0);
        for (int row = 0; row < 5; ++row)
            QCOMPARE(voting.stored(row), QStringLiteral("30018"));
    }

    // A count that cannot be read is reported as the failure it is, not as a meeting without
    // owners.
    void aFailedCountIsNoCountOfNone()
    {
        QVERIFY(createVotingDatabase());
        QVERIFY(OtherCopy::setMainLockWait(100));
        // The panel is filled before the lock is taken, so only the reads caused by choosing the
        // item can fail.
        PanelVoting panel(nullptr, QStringLiteral("1"));
        panel.populate();
        QSqlDatabase holder = OtherCopy::open(otherCopy);
        QVERIFY(OtherCopy::holdAgainstReading(holder));
        DialogWatcher watcher;

        panel.cmbItem->select(QStringLiteral("1"));

        watcher.poll();
        // Released before the checks, as a failing QVERIFY leaves the test at once and would keep
        // the lock held.
        QVERIFY(OtherCopy::release(holder));
        QVERIFY(!topLevelWindows<QErrDialog>().isEmpty());
        for (const SeenDialog &seen : qAsConst(watcher.seen))
            QVERIFY2(!seen.text.contains(QStringLiteral("Нет ни одного участника")),
                     qPrintable(seen.text));
    }

    // The owners editor reads the register before its save: the first read that fails ends the
    // save after one wait, with one message, and the register stays as it was.
    void aHeldDatabaseEndsTheOwnersSaveAfterOneWait()
    {
        QVERIFY(m_dir.isValid());
        TestDb::createMainFile(databaseFile(), OwnersFixture::registerSql());
        // Long enough to tell one wait from two: a save that went on to a second blocked read
        // would need about 2000 ms and miss the limit.
        const int wait = 1000;
        QVERIFY(OtherCopy::setMainLockWait(wait));
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(OwnersFixture::ready(&panel));
        OwnersFixture::choosePremises(&panel, QStringLiteral("1"), QStringLiteral("103"));
        panel.cmbPersonCode->select(QStringLiteral("6"));
        OwnersFixture::fillOwner(&panel, "1", "1", "20.5", "01.02.2020");
        QSqlDatabase holder = OtherCopy::open(otherCopy);
        QVERIFY(OtherCopy::holdAgainstReading(holder));
        DialogWatcher watcher;
        QElapsedTimer clock;
        clock.start();

        panel.pbOk->click();

        // Taken before poll and release, so that their time does not count as waiting.
        const qint64 elapsed = clock.elapsed();
        watcher.poll();
        QVERIFY(OtherCopy::release(holder));
        QVERIFY2(elapsed < 2 * wait, qPrintable(QString::number(elapsed)));
        QCOMPARE(watcher.titles(), QStringList());
        QCOMPARE(topLevelWindows<QErrDialog>().size(), 1);
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT count(*) FROM vt_owners")),
                 QStringList { "0" });
    }

    void twoCopiesKeepEachOthersVotes_data() { addVotePanels(); }

    void twoCopiesKeepEachOthersVotes()
    {
        QFETCH(QString, kind);
        QVERIFY(createVotingDatabase());
        VotePanel::voteEveryRow(kind);
        const VotePanel mine(kind);
        DialogWatcher watcher;
        // Both copies work from For, 30016, in rows 2 and 3, so this panel's values there are out
        // of date when it saves. It must write just the row it changed, or it would put 30016 back
        // over the other copy's votes.
        saveInOtherCopy(kind, { { 2, 1 }, { 3, 3 } });
        mine.tick(4, 2);

        mine.save();

        watcher.poll();
        QCOMPARE(watcher.count(), 0);
        const QStringList stored { mine.stored(0), mine.stored(1), mine.stored(2), mine.stored(3),
                                   mine.stored(4) };
        // Indexes 0 and 1 are untouched, 2 and 3 come from the other copy (positions 1 and 3) and
        // 4 from this one. Position 4, did not vote, is stored as 30021, so values do not simply
        // follow the position: 30016 + 4 would be 30020.
        QCOMPARE(stored, (QStringList { "30016", "30021", "30017", "30019", "30018" }));
        // Reloaded: this copy shows the other's votes too.
        QVERIFY(mine.ticked(2, 1));
        QVERIFY(mine.ticked(3, 3));
    }

    void aVoteChangedMeanwhileIsRefused_data() { addVotePanels(); }

    void aVoteChangedMeanwhileIsRefused()
    {
        QFETCH(QString, kind);
        QVERIFY(createVotingDatabase());
        VotePanel::voteEveryRow(kind);
        const VotePanel mine(kind);
        DialogWatcher watcher;
        saveInOtherCopy(kind, { { 0, 1 } });
        watcher.poll();
        QCOMPARE(watcher.count(), 0);
        const QStringList theirVotes = allVotes();
        // Index 0 is now changed by both copies, while this one still has 30016 as its loaded
        // value; index 2 is changed here alone. One conflict is enough to refuse the two.
        mine.tick(0, 2);
        mine.tick(2, 3);

        mine.save();

        watcher.poll();
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
        QCOMPARE(watcher.last().text,
                 QStringLiteral("Голоса были изменены в другой копии программы после того, как "
                                "эта их загрузила. Сохранение не выполнено, голоса загружены "
                                "заново."));
        // Nothing of this save is written, not even the row nobody else changed.
        QCOMPARE(allVotes(), theirVotes);
        // Unlike after a failed write, the user's ticks are replaced: index 0 shows the other
        // copy's vote and index 2 is back to For.
        QVERIFY(mine.ticked(0, 1));
        QVERIFY(mine.ticked(2, 0));
    }

    // Both panels offer number 1 because neither has seen the other's item. The number shown is
    // therefore only a proposal: the copy that saves second has to end up with a new one and gets
    // 2.
    void twoCopiesAddingAnItemTakeTwoNumbers()
    {
        QVERIFY(m_dir.isValid());
        TestDb::createMainFile(databaseFile(),
                               QStringLiteral("INSERT INTO vt_meetings (meeting_key, house_code, "
                                              "meeting_number, meeting_date, voting_form) VALUES "
                                              "(3, 3, '1', '2024-06-01', 30000);"),
                               true);
        const auto agendaPanel = [] {
            auto panel = std::make_unique<PanelMeetingLines>(nullptr, QString(), false, QString());
            // A panel whose late set-up never came is no panel to save with.
            if (!waitForSetUp(*panel))
                return decltype(panel)();
            // The constructor got an empty key, so the meeting has to be set before
            // operateClearing prepares a new item for it.
            panel->meetingKey = QStringLiteral("3");
            panel->operateClearing(true);
            return panel;
        };
        const auto typeItem = [](PanelMeetingLines *panel, const QString &text) {
            panel->cmbDecisionType->select(QStringLiteral("30013"));
            panel->edItemText->setPlainText(text);
            panel->edVotingPropose->setPlainText(QStringLiteral("Да"));
        };
        const auto mine = agendaPanel();
        QVERIFY(mine);
        QCOMPARE(mine->edItemNumber->text(), QStringLiteral("1"));
        OtherCopy::open(otherCopy);
        setCurrentDatabase(otherCopy);
        DialogWatcher watcher;
        {
            const auto theirs = agendaPanel();
            QVERIFY(theirs);
            QCOMPARE(theirs->edItemNumber->text(), QStringLiteral("1"));
            typeItem(theirs.get(), QStringLiteral("Их вопрос"));
            theirs->operateSaving();
        }
        setCurrentDatabase(QStringLiteral("VT_BASE"));
        typeItem(mine.get(), QStringLiteral("Мой вопрос"));

        mine->operateSaving();

        watcher.poll();
        QCOMPARE(watcher.count(), 0);
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT item_number, item_text FROM "
                                                 "vt_meeting_items WHERE meeting_key = 3 ORDER "
                                                 "BY item_number")),
                 (QStringList { "1|Их вопрос", "2|Мой вопрос" }));
    }
};

QTEST_MAIN(TestSaveFailures)
#include "tst_savefailures.moc"
