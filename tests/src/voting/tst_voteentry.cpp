#include "panelownervoiting.h"
#include "panelvoting.h"
#include "qpopcombobox.h"
#include "qsumtablewidget.h"
#include "testsupport.h"
#include "transactions.h"
#include "votingfixture.h"
#include "writtenprotocol.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

// The rules both vote panels share, run on each over meeting 1 of the voting fixture: the
// individual voting of owner 1 (a row per agenda item) and the voting on item 1 (a row per
// owner). In both the first row holds a vote For, the second a vote "did not vote".
class TestVoteEntry : public QObject
{
    Q_OBJECT

    struct Subject
    {
        std::unique_ptr<QSummarityPanel> panel;
        QSumTableWidget *table = nullptr;
        QPushButton *pbAll = nullptr;
        int firstVote = 0;
        QString storedVotes; // the row's stored vote key and value; %1 the row's number

        QString stored(int row) const
        {
            return VotingFixture::rows(storedVotes.arg(row + 1)).join(QLatin1Char(';'));
        }
        bool checked(int row, int column) const
        {
            return table->item(row, column)->checkState() == Qt::Checked;
        }
        void check(int row, int column, bool on) const
        {
            table->item(row, column)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
        void uncheckAll() const
        {
            for (int row = 0; row < table->rowCount(); ++row) {
                for (int column = firstVote; column < firstVote + 5; ++column)
                    check(row, column, false);
            }
        }
        // The vote column checked in the row, -1 for none.
        int shownVote(int row) const
        {
            for (int column = firstVote; column < firstVote + 5; ++column) {
                if (checked(row, column))
                    return column;
            }
            return -1;
        }
        // The column of the row's stored vote, -1 for none.
        int storedVote(int row) const
        {
            const QString value = stored(row).section(QLatin1Char('|'), 1);
            const QStringList codes { "30016", "30017", "30018", "30019", "30021" };
            return value.isEmpty() ? -1 : firstVote + codes.indexOf(value);
        }
        // The cell's colour where the whole row shows it, else 0: a row is painted whole.
        QRgb colour(int row, int column) const
        {
            const QRgb shown = table->item(row, column)->foreground().color().rgba();
            for (int other = 0; other < table->columnCount(); ++other) {
                const QTableWidgetItem *cell = table->item(row, other);
                if (cell && cell->foreground().color().rgba() != shown)
                    return 0;
            }
            return shown;
        }
        void save() const { QTest::mouseClick(panel->pbOk, Qt::LeftButton); }
        // Saves expecting a refusal: the text of the one box the save showed, or the titles of
        // the boxes when it showed other than one "Ошибка".
        QString refusal() const
        {
            DialogWatcher watcher;
            save();
            watcher.poll();
            const QStringList titles = watcher.titles();
            return titles == QStringList { QStringLiteral("Ошибка") }
                ? watcher.last().text
                : QStringLiteral("boxes: ") + titles.join(QStringLiteral(", "));
        }
    };

    static Subject subject(const QString &kind)
    {
        Subject made;
        if (kind == QLatin1String("individual")) {
            auto *panel = new PanelOwnerVoiting(nullptr, QStringLiteral("1"), QString());
            made.panel.reset(panel);
            panel->cmbBulletinCode->select(0);
            made.pbAll = panel->pbAll;
            made.firstVote = PanelOwnerVoiting::FirstVoteColumn;
            made.storedVotes = QStringLiteral("SELECT vote_key, vote_value FROM vt_votes WHERE "
                                              "participant_key = 1 AND item_key = %1");
        } else {
            auto *panel = new PanelVoting(nullptr, QStringLiteral("1"));
            made.panel.reset(panel);
            panel->populate();
            panel->cmbItem->select(QStringLiteral("1"));
            made.pbAll = panel->pbAll;
            made.firstVote = PanelVoting::FirstVoteColumn;
            made.storedVotes = QStringLiteral("SELECT vote_key, vote_value FROM vt_votes WHERE "
                                              "item_key = 1 AND participant_key = %1");
        }
        made.table = made.panel->sumTable;
        return made;
    }

    static void addSubjects()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("individual voting") << QStringLiteral("individual");
        QTest::newRow("voting by item") << QStringLiteral("by item");
    }

    static QStringList allVotes()
    {
        return VotingFixture::rows(QStringLiteral("SELECT * FROM vt_votes ORDER BY vote_key"));
    }

private slots:
    void init() { TestDb::createMain(VotingFixture::sql() + VotingFixture::fiveOwnerRows()); }

    void cleanup()
    {
        deleteTopLevelWidgets();
        QCOMPARE(transactionDepth(), 0);
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    void incorrectRowsAreLeftAndReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<int>>("incorrect");
        QTest::addColumn<QString>("message");
        const QString tail = QStringLiteral(
            " данные не сохранены, поскольку не корректны. Проверьте результаты голосования!");
        for (const QString &kind : { QStringLiteral("individual"), QStringLiteral("by item") }) {
            QTest::addRow("%s, rows 3 and 5", qPrintable(kind))
                << kind << QList<int> { 2, 4 } << QStringLiteral("В 3, 5 строках") + tail;
            QTest::addRow("%s, row 3", qPrintable(kind))
                << kind << QList<int> { 2 } << QStringLiteral("В 3 строке") + tail;
            // Row 1 holds a stored vote, which it shows again after the save.
            QTest::addRow("%s, rows 1 and 4", qPrintable(kind))
                << kind << QList<int> { 0, 3 } << QStringLiteral("В 1, 4 строках") + tail;
        }
    }

    void incorrectRowsAreLeftAndReported()
    {
        QFETCH(QString, kind);
        QFETCH(QList<int>, incorrect);
        QFETCH(QString, message);
        const Subject voting = subject(kind);
        QCOMPARE(voting.table->rowCount(), 5);
        voting.uncheckAll();
        const QList<int> codes { 30016, 30017, 30018, 30019, 30021 };
        QStringList before;
        for (int row = 0; row < 5; ++row) {
            before << voting.stored(row);
            if (!incorrect.contains(row))
                voting.check(row, voting.firstVote + row, true);
        }
        QCOMPARE(voting.refusal(), message);
        for (int row = 0; row < 5; ++row) {
            const QString stored = voting.stored(row);
            if (incorrect.contains(row))
                QCOMPARE(stored, before.at(row));
            else
                QVERIFY2(stored.endsWith(QLatin1Char('|') + QString::number(codes.at(row))),
                         qPrintable(stored));
        }
        // The rows show what was stored: the incorrect ones their old votes again.
        for (int row = 0; row < 5; ++row)
            QCOMPARE(voting.shownVote(row), voting.storedVote(row));
    }

    void nothingCheckedSavesNothing_data() { addSubjects(); }

    void nothingCheckedSavesNothing()
    {
        QFETCH(QString, kind);
        const Subject voting = subject(kind);
        voting.uncheckAll();
        const QStringList before = allVotes();
        QCOMPARE(voting.refusal(),
                 QStringLiteral("Не введены результаты голосования. Сохранение не выполнено!"));
        QCOMPARE(allVotes(), before);
        // Not reloaded: the unchecked rows stay as the user left them.
        QCOMPARE(voting.table->rowCount(), 5);
        QVERIFY(!voting.checked(0, voting.firstVote));
    }

    void aDrawnUpProtocolKeepsItsVotes_data() { addSubjects(); }

    // The protocol drawn up counted the votes as they were: no vote is written after it, and
    // the user's ticks stay on the table.
    void aDrawnUpProtocolKeepsItsVotes()
    {
        QFETCH(QString, kind);
        TestDb::exec("UPDATE vt_meetings SET protocol_date = '2019-04-30' WHERE meeting_key = 1");
        QVERIFY(WrittenProtocol::complete(QStringLiteral("1"), QStringLiteral("1")));
        const Subject voting = subject(kind);
        for (int row = 2; row < 5; ++row)
            voting.check(row, voting.firstVote, true);
        const QStringList before = allVotes();
        QCOMPARE(voting.refusal(),
                 QStringLiteral("Протокол собрания № 1 от 20.04.2019 уже составлен: результаты "
                                "голосования изменить нельзя!"));
        QCOMPARE(allVotes(), before);
        QVERIFY(voting.checked(4, voting.firstVote));
    }

    void savingWritesTheChangedRowsUnderTheNextKeys_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("secondRow");
        QTest::newRow("individual voting") << QStringLiteral("individual") << "2|30021";
        QTest::newRow("voting by item") << QStringLiteral("by item") << "3|30021";
    }

    void savingWritesTheChangedRowsUnderTheNextKeys()
    {
        QFETCH(QString, kind);
        QFETCH(QString, secondRow);
        const Subject voting = subject(kind);
        // A stored "did not vote" shows in the fifth vote column.
        QVERIFY(voting.checked(1, voting.firstVote + 4));
        for (int row = 2; row < 5; ++row)
            voting.check(row, voting.firstVote, true);
        DialogWatcher watcher;

        voting.save();

        watcher.poll();
        QCOMPARE(watcher.count(), 0);
        // The rows left as loaded keep their stored votes; the highest key was 4, and each new
        // vote got the next one in turn.
        const QStringList expected { "1|30016", secondRow, "5|30016", "6|30016", "7|30016" };
        for (int row = 0; row < 5; ++row)
            QCOMPARE(voting.stored(row), expected.at(row));
        QCOMPARE(VotingFixture::rows(QStringLiteral("SELECT count(*) FROM vt_votes")),
                 QStringList { "7" });
        QVERIFY(voting.checked(1, voting.firstVote + 4));
        QVERIFY(!voting.checked(1, voting.firstVote));
    }

    void oneCheckedCellPerRowAndItsColour_data() { addSubjects(); }

    void oneCheckedCellPerRowAndItsColour()
    {
        QFETCH(QString, kind);
        const Subject voting = subject(kind);
        const QRgb black = 0xFF000000;
        const QRgb red = 0xFFFF003C;
        const int against = voting.firstVote + 1;
        const int spoiled = voting.firstVote + 3;
        QCOMPARE(voting.colour(0, 1), black);
        QCOMPARE(voting.colour(2, 0), red);
        QCOMPARE(voting.colour(2, against), red);

        voting.check(2, against, true);
        QCOMPARE(voting.colour(2, 0), black);
        voting.check(2, spoiled, true);
        QVERIFY(!voting.checked(2, against));
        QVERIFY(voting.checked(2, spoiled));
        QCOMPARE(voting.colour(2, 0), black);
        voting.check(2, spoiled, false);
        for (int column = voting.firstVote; column < voting.firstVote + 5; ++column)
            QVERIFY(!voting.checked(2, column));
        QCOMPARE(voting.colour(2, 0), red);

        // A stored vote gives way to the newly checked one.
        voting.check(0, against, true);
        QVERIFY(!voting.checked(0, voting.firstVote));
        QCOMPARE(voting.colour(0, 0), black);
        // Other rows are not touched.
        QVERIFY(voting.checked(1, voting.firstVote + 4));
    }

    void unanimityChecksOneColumnInEveryRow_data() { addSubjects(); }

    void unanimityChecksOneColumnInEveryRow()
    {
        QFETCH(QString, kind);
        const Subject voting = subject(kind);
        const QStringList before = allVotes();
        DialogWatcher watcher;

        // Cancelled: nothing changes.
        QTest::mouseClick(voting.pbAll, Qt::LeftButton);
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().className, QStringLiteral("QInputDialog"));
        QCOMPARE(watcher.last().title, QStringLiteral("Единогласное решение"));
        QCOMPARE(watcher.last().text, QStringLiteral("Единогласно голосовали:"));
        QVERIFY(voting.checked(0, voting.firstVote));
        QVERIFY(!voting.checked(2, voting.firstVote + 1));
        // Nor does a column before the votes gain check boxes.
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < voting.firstVote; ++column)
                QVERIFY(!voting.table->item(row, column)->data(Qt::CheckStateRole).isValid());
        }

        watcher.answerNextInput(QStringLiteral("против"));
        QTest::mouseClick(voting.pbAll, Qt::LeftButton);
        for (int row = 0; row < 5; ++row) {
            for (int column = voting.firstVote; column < voting.firstVote + 5; ++column)
                QCOMPARE(voting.checked(row, column), column == voting.firstVote + 1);
            QCOMPARE(voting.colour(row, 0), QRgb(0xFF000000));
        }
        QCOMPARE(allVotes(), before);
    }

    // An absent owner's stored vote shows beside the absence: such a row is incorrect.
    void rowWithTwoChecksIsRefusedAndRed()
    {
        PanelVoting panel(nullptr, QStringLiteral("3"));
        panel.populate();
        panel.cmbItem->select(QStringLiteral("7"));
        QTableWidget *table = panel.sumTable;
        const int forColumn = PanelVoting::FirstVoteColumn;
        QVERIFY(table->item(1, forColumn)->checkState() == Qt::Checked);
        QVERIFY(table->item(1, PanelVoting::AbsentColumn)->checkState() == Qt::Checked);
        const QRgb red = 0xFFFF003C;
        QCOMPARE(table->item(1, 0)->foreground().color().rgba(), red);
        for (const int row : { 0, 2 })
            table->item(row, forColumn)->setCheckState(Qt::Checked);
        DialogWatcher watcher;

        QTest::mouseClick(panel.pbOk, Qt::LeftButton);

        watcher.poll();
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().text,
                 QStringLiteral("В 2 строке данные не сохранены, поскольку не корректны. "
                                "Проверьте результаты голосования!"));
        QCOMPARE(VotingFixture::rows(QStringLiteral("SELECT participant_key, vote_value FROM "
                                                    "vt_votes WHERE item_key = 7 ORDER BY "
                                                    "participant_key")),
                 (QStringList { "12|30016", "13|30016", "14|30016" }));
        // The absent owner's vote is the one stored before, untouched.
        QCOMPARE(VotingFixture::rows(QStringLiteral("SELECT vote_key FROM vt_votes WHERE "
                                                    "participant_key = 13")),
                 QStringList { "4" });
        QCOMPARE(table->item(1, 0)->foreground().color().rgba(), red);
    }

    void aFailedDeleteWritesNothing_data() { addSubjects(); }

    void aFailedDeleteWritesNothing()
    {
        QFETCH(QString, kind);
        QVERIFY(TestDb::runSql(QSqlDatabase::database(QStringLiteral("VT_BASE")),
                               QStringLiteral("CREATE TRIGGER keep_vote BEFORE DELETE ON vt_votes "
                                              "WHEN old.vote_key = 1 BEGIN SELECT "
                                              "RAISE(ABORT, 'vote locked'); END;")));
        const Subject voting = subject(kind);
        for (int row = 1; row < 5; ++row)
            voting.check(row, voting.firstVote, true);
        voting.check(0, voting.firstVote + 1, true);
        const QStringList before = allVotes();
        const QString refusal = voting.refusal();
        QVERIFY2(refusal.contains(QStringLiteral("vote locked")), qPrintable(refusal));
        // All rows or none: the rows after the failed one are not written either, and the
        // user's ticks stay to be saved again.
        QCOMPARE(allVotes(), before);
        QVERIFY(voting.checked(0, voting.firstVote + 1));
        QVERIFY(voting.checked(1, voting.firstVote));
    }
};

QTEST_MAIN(TestVoteEntry)
#include "tst_voteentry.moc"
