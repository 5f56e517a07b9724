#include "documentfixture.h"
#include "meetingdata.h"
#include "panelvoting.h"
#include "qpopcombobox.h"
#include "qpoplistwidget.h"
#include "qprndialog.h"
#include "qsumtablewidget.h"
#include "standins.h"
#include "statementcount.h"
#include "testsupport.h"
#include "viewerrecorder.h"
#include "votingfixture.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <memory>

class TestPanelVoting : public QObject
{
    Q_OBJECT

    std::unique_ptr<PanelVoting> panel;

    PanelVoting *open(const QString &meeting, const QString &item)
    {
        panel.reset(new PanelVoting(nullptr, meeting));
        panel->populate();
        panel->cmbItem->select(item);
        return panel.get();
    }
    QStringList column(int column) const { return columnTexts(panel->sumTable, column); }
    QString total(int row, int column) const
    {
        const QTableWidgetItem *cell = panel->sumTable->totalTable->item(row, column);
        return cell ? cell->text() : QStringLiteral("(none)");
    }
    QStringList totalsRow(int row) const
    {
        QStringList texts;
        for (int column = PanelVoting::ShareColumn; column <= PanelVoting::AbsentColumn; ++column)
            texts << total(row, column);
        return texts;
    }
    void check(int row, int column, bool on) const
    {
        panel->sumTable->item(row, column)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    bool checked(int row, int column) const
    {
        return panel->sumTable->item(row, column)->checkState() == Qt::Checked;
    }

private slots:
    void init() { VotingFixture::createDatabase(); }

    void cleanup()
    {
        panel.reset();
        VotingFixture::finishTest();
    }

    void widgetsBeforeAnyItem()
    {
        panel.reset(new PanelVoting(nullptr, QStringLiteral("1")));
        QCOMPARE(panel->edItemText->toPlainText(),
                 QStringLiteral("Формулировка вопроса повестки дня"));
        QCOMPARE(panel->sumTable->horizontalHeaderItem(11)->text(), QStringLiteral("Отсутствует"));
        panel->populate();
        QVERIFY(!panel->edItemText->isEnabled());
        QCOMPARE(panel->lblResult->text(), QStringLiteral("Итог голосования"));
        QVERIFY(!panel->pbPrint->isEnabled());
        QVERIFY(!panel->pbAll->isEnabled());
        QCOMPARE(panel->pbAll->text(), QStringLiteral("Единогласно"));
        QCOMPARE(panel->columnDecimals, 2);
        QCOMPARE(panel->rowDecimals, 2);
        QCOMPARE(panel->sumTable->columnCount(), 16);
        for (int hidden : { 12, 13, 14, 15 })
            QVERIFY(panel->sumTable->isColumnHidden(hidden));
    }

    void itemListOrderAndTexts()
    {
        open(QStringLiteral("6"), QString());
        QStringList texts;
        for (int index = 0; index < panel->cmbItem->count(); ++index)
            texts << panel->cmbItem->itemText(index);
        QCOMPARE(texts.size(), 10);
        // Ordered by their numbers: 10 comes last.
        QCOMPARE(texts.at(0), QStringLiteral("1. ") + VotingFixture::longItemText());
        QCOMPARE(texts.mid(1, 2), (QStringList { "2. Вопрос 2", "3. Вопрос 3" }));
        QCOMPARE(texts.last(), QStringLiteral("10. Вопрос 10"));

        panel->cmbItem->select(0);
        QCOMPARE(panel->edItemText->toPlainText(), VotingFixture::longItemText());
        QCOMPARE(panel->cmbItem->toolTip(), texts.at(0));
        QVERIFY(panel->pbPrint->isEnabled());
        QVERIFY(panel->pbAll->isEnabled());
        // A room follows its flat.
        QCOMPARE(column(PanelVoting::PremisesColumn), QStringList { "14, комн. 2" });
    }

    void rowsAreTheOwnerParticipants()
    {
        open(QStringLiteral("1"), QStringLiteral("1"));
        // The chairman and the invited person have no rows; the owner archived since the
        // meeting keeps his, as the meeting counts him.
        QCOMPARE(column(PanelVoting::OwnerColumn),
                 (QStringList { "Абрамов Пётр Ильич", "Белова Анна Сергеевна",
                                "Власов Игорь Петрович", "Громова Ольга Ивановна",
                                "Данилов Олег Юрьевич", "Ершов Павел Андреевич" }));
        QCOMPARE(column(PanelVoting::NumberColumn), (QStringList { "1", "2", "3", "4", "5", "6" }));
        QCOMPARE(column(PanelVoting::PremisesColumn),
                 (QStringList { "1", "2", "3", "4", "5", "6" }));
        QCOMPARE(column(PanelVoting::ParticipantColumn),
                 (QStringList { "1", "2", "3", "4", "5", "8" }));
        QCOMPARE(column(PanelVoting::ShareColumn).first(), QStringLiteral("1/1"));
        QCOMPARE(column(PanelVoting::VotesColumn),
                 (QStringList { "10", "20", "30", "40", "50", "60" }));
        QCOMPARE(total(0, PanelVoting::OwnerColumn), QStringLiteral("ИТОГО"));
        QCOMPARE(total(0, PanelVoting::VotesColumn), QStringLiteral("210"));
        QCOMPARE(total(0, PanelVoting::ShareColumn), QStringLiteral("6"));
        QCOMPARE(panel->sumTable->totalRowCount, 2);
        QVERIFY(panel->lblResult->text().startsWith(QStringLiteral("Голосовали: ")));

        // Neither a chairman nor an invited person makes a participant.
        DialogWatcher watcher;
        open(QStringLiteral("5"), QStringLiteral("8"));
        QVERIFY(TestDb::runSql(QSqlDatabase::database(QStringLiteral("VT_BASE")),
                               QStringLiteral("INSERT INTO vt_meeting_participants "
                                              "(participant_key, meeting_key, participant_type, "
                                              "invited_key) VALUES (19, 5, 30011, 1)")));
        open(QStringLiteral("5"), QStringLiteral("8"));
        QCOMPARE(watcher.count(), 2);
        for (const SeenDialog &shown : watcher.seen) {
            QCOMPARE(shown.title, QStringLiteral("Ошибка"));
            QCOMPARE(shown.text,
                     QStringLiteral("Нет ни одного участника, голосование не возможно"));
        }
    }

    void ownersPercentages_data()
    {
        QTest::addColumn<QString>("meeting");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("percentages");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("shares");

        // A share with a zero denominator has no votes and adds nothing to the shares.
        QTest::newRow("30 and 70")
            << "2"
            << "6" << QStringList { "30,00", "70,00", "0,00" } << "100,00" << 2 << "2";
        // No number of decimals makes three thirds rounded alone 100: the closest, 5, is
        // taken; equal, they print equal, and their total is its exact value rounded, as the
        // percentages' row prints it.
        QTest::newRow("three times 10")
            << "3"
            << "7" << QStringList { "33,33333", "33,33333", "33,33333" } << "100,00000" << 5 << "3";
        QTest::newRow("no votes at all") << "7"
                                         << "19" << QStringList { "0,00" } << "0,00" << 2 << "1";
    }

    void ownersPercentages()
    {
        QFETCH(QString, meeting);
        QFETCH(QString, item);
        QFETCH(QStringList, percentages);
        QFETCH(QString, sum);
        QFETCH(int, decimals);
        QFETCH(QString, shares);
        open(meeting, item);
        QCOMPARE(column(PanelVoting::PercentColumn), percentages);
        QCOMPARE(total(0, PanelVoting::PercentColumn), sum);
        QCOMPARE(panel->columnDecimals, decimals);
        QCOMPARE(total(0, PanelVoting::ShareColumn), shares);
    }

    void totalsFollowTheChecks()
    {
        open(QStringLiteral("2"), QStringLiteral("6"));
        QCOMPARE(panel->lblResult->text(), QStringLiteral("Голосования не было"));
        check(0, PanelVoting::FirstVoteColumn, true);
        check(1, PanelVoting::FirstVoteColumn + 1, true);
        check(2, PanelVoting::FirstVoteColumn + 4, true);

        QCOMPARE(totalsRow(0),
                 (QStringList { "2", "100", "100,00", "30", "70", "0", "0", "0", "0" }));
        QCOMPARE(
            totalsRow(1),
            (QStringList { "", "", "100,00", "30,00", "70,00", "0,00", "0,00", "0,00", "0,00" }));
        QCOMPARE(panel->rowDecimals, 2);
        const QRgb green = 0xFF00AA00;
        QCOMPARE(total(0, PanelVoting::PremisesColumn), QStringLiteral("голосов"));
        QCOMPARE(total(1, PanelVoting::PremisesColumn), QStringLiteral("процентов"));
        for (const int totalColumn : { int(PanelVoting::PremisesColumn), 5, 6, 11 }) {
            QCOMPARE(panel->sumTable->totalTable->item(1, totalColumn)->foreground().color().rgba(),
                     green);
        }
        QCOMPARE(panel->sumTable->totalTable->item(0, 2)->foreground().color().rgba(), green);
        // The result follows the ticks as the totals do: it is the one their save stores.
        const QString ticked = panel->lblResult->text();
        QVERIFY(ticked.startsWith(QStringLiteral("Голосовали: 30 голосов - за")));
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        QCOMPARE(panel->lblResult->text(), ticked);
        QCOMPARE(panel->lblResult->text(), voteResultText(QStringLiteral("6")).value());
        QCOMPARE(total(0, PanelVoting::FirstVoteColumn), QStringLiteral("30"));
        // Moved to "против", the decision turns with the tick; with no tick left, no voting.
        check(0, PanelVoting::FirstVoteColumn + 1, true);
        QVERIFY(panel->lblResult->text().startsWith(
            QStringLiteral("Голосовали: 100 голосов - против")));
        QVERIFY(panel->lblResult->text().contains(QStringLiteral("Решение не принято")));
        for (int row = 0; row < 3; ++row)
            for (int column = PanelVoting::FirstVoteColumn; column < PanelVoting::AbsentColumn;
                 ++column)
                check(row, column, false);
        QCOMPARE(panel->lblResult->text(), QStringLiteral("Голосования не было"));
    }

    // A house of 150: the owners the meeting never registered have a last line of their own,
    // absent and not the user's to tick; with it the totals are the protocol's, as the result
    // beside the tab says.
    void ownersNeverRegisteredHaveTheirLine()
    {
        TestDb::exec("INSERT INTO house_additions (addition_code, house_code, current_year, "
                     "current_month, area) VALUES (1, 1, 2019, 1, 150)");
        open(QStringLiteral("2"), QStringLiteral("6"));
        QCOMPARE(panel->sumTable->rowCount(), 4);
        const int line = 3;
        QCOMPARE(column(PanelVoting::OwnerColumn).at(line),
                 QStringLiteral("Собственники, не зарегистрированные на собрании"));
        QCOMPARE(column(PanelVoting::VotesColumn).at(line), QStringLiteral("50"));
        QCOMPARE(column(PanelVoting::PercentColumn).at(line), QStringLiteral("33,33"));
        QCOMPARE(column(PanelVoting::ParticipantColumn).at(line), QString());
        for (int column = PanelVoting::FirstVoteColumn; column <= PanelVoting::AbsentColumn;
             ++column) {
            QVERIFY(!(panel->sumTable->item(line, column)->flags() & Qt::ItemIsUserCheckable));
            QCOMPARE(checked(line, column), column == PanelVoting::AbsentColumn);
        }
        check(line, PanelVoting::FirstVoteColumn, true);
        check(line, PanelVoting::AbsentColumn, false);
        panel->sumTable->selectRow(line);
        panel->sumTable->operateSelection();
        QVERIFY(!checked(line, PanelVoting::FirstVoteColumn));
        QVERIFY(checked(line, PanelVoting::AbsentColumn));
        QVERIFY(!panel->hasUnsavedVotes());

        check(0, PanelVoting::FirstVoteColumn, true);
        check(1, PanelVoting::FirstVoteColumn + 1, true);
        check(2, PanelVoting::FirstVoteColumn + 4, true);
        QCOMPARE(total(0, PanelVoting::VotesColumn), QStringLiteral("150"));
        QCOMPARE(total(0, PanelVoting::AbsentColumn), QStringLiteral("50"));
        QCOMPARE(total(1, PanelVoting::PercentColumn), QStringLiteral("100,00"));
        const QString ticked = panel->lblResult->text();
        QVERIFY2(ticked.contains(QStringLiteral("50 голосов - отсутствующие")), qPrintable(ticked));
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        QCOMPARE(voteResultText(QStringLiteral("6")).value(), ticked);
        QCOMPARE(selectText(QStringLiteral("SELECT count(*) FROM vt_votes WHERE item_key = 6")),
                 QStringLiteral("3"));

        // Unanimity ticks the owners, never the line.
        panel->setUnanimousVote(0);
        QVERIFY(!checked(line, PanelVoting::FirstVoteColumn));
        QCOMPARE(total(0, PanelVoting::FirstVoteColumn), QStringLiteral("100"));
        QCOMPARE(total(0, PanelVoting::AbsentColumn), QStringLiteral("50"));
    }

    // While the user ticks, the totals row keeps the load's decimals, so that no figure changes
    // its length under him, but where ticks need more: equal thirds print equal, and no
    // decimals make them add up to their 100, so they take 5. The save's reload takes those
    // the papers print.
    void totalsRowKeepsTheLoadsDecimalsWhileTicking()
    {
        open(QStringLiteral("3"), QStringLiteral("7"));
        QCOMPARE(panel->rowDecimals, 2);
        check(1, PanelVoting::FirstVoteColumn, false);
        QCOMPARE(panel->rowDecimals, 2);
        check(0, PanelVoting::FirstVoteColumn + 1, true);
        check(2, PanelVoting::FirstVoteColumn, true);
        QCOMPARE(panel->rowDecimals, 5);
        const QStringList thirds { "",        "",        "100,00000", "33,33333", "33,33333",
                                   "0,00000", "0,00000", "0,00000",   "33,33333" };
        QCOMPARE(totalsRow(1), thirds);
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        QCOMPARE(panel->rowDecimals, 5);
        QCOMPARE(totalsRow(1), thirds);
    }

    void absentOwnersCannotVote()
    {
        open(QStringLiteral("3"), QStringLiteral("7"));
        const int absent = PanelVoting::AbsentColumn;
        const int forColumn = PanelVoting::FirstVoteColumn;
        QCOMPARE(column(PanelVoting::OwnerColumn).at(1), QStringLiteral("Лебедева Нина Петровна"));
        QVERIFY(checked(1, absent));
        QVERIFY(!checked(0, absent));
        // The vote stored for the absent owner shows beside the absence: two checks.
        QVERIFY(checked(1, forColumn));
        QCOMPARE(panel->CheckedCellInRow(1), 2);

        check(1, forColumn, false);
        check(1, forColumn + 1, true);
        QVERIFY(!checked(1, forColumn + 1));
        check(1, absent, false);
        QVERIFY(checked(1, absent));
        // A present owner's vote clears nothing of the absence column of others.
        check(0, forColumn, true);
        check(2, forColumn, true);
        QCOMPARE(panel->countCheckCells(), 3);
        // 20 of the 30 votes are cast; the absent owner's 10 count as absent.
        QCOMPARE(total(1, forColumn), QStringLiteral("66,67"));
        QCOMPARE(total(1, absent), QStringLiteral("33,33"));
        QCOMPARE(total(1, PanelVoting::PercentColumn), QStringLiteral("100,00"));

        DialogWatcher watcher;
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        watcher.poll();
        QCOMPARE(watcher.count(), 0);
        QCOMPARE(VotingFixture::rows(QStringLiteral(
                     "SELECT participant_key, vote_value FROM vt_votes WHERE item_key = 7 "
                     "ORDER BY participant_key")),
                 (QStringList { "12|30016", "14|30016" }));
        QVERIFY(checked(1, absent));
        QVERIFY(!checked(1, forColumn));

        // Unanimity leaves the absent owner absent.
        watcher.answerNextInput(QStringLiteral("воздержались"));
        QTest::mouseClick(panel->pbAll, Qt::LeftButton);
        QCOMPARE(panel->countCheckCells(), 3);
        QVERIFY(checked(0, forColumn + 2));
        QVERIFY(!checked(1, forColumn + 2));
        QVERIFY(checked(1, absent));
    }

    // A changed cell moves only its own row's votes in the column sums: the other rows are not
    // added up again, nor the stored result read, at every click.
    void cellChangeMovesOnlyItsRow()
    {
        open(QStringLiteral("2"), QStringLiteral("6"));
        const int forColumn = PanelVoting::FirstVoteColumn;
        check(0, forColumn, true);
        QCOMPARE(total(0, forColumn), QStringLiteral("30"));
        // Row 0's votes change behind the panel's back: a sum of the whole table would see it.
        QTableWidgetItem *votes = panel->sumTable->item(0, PanelVoting::VotesColumn);
        const QString stored = votes->text();
        {
            const QSignalBlocker quiet(panel->sumTable);
            votes->setText(QStringLiteral("1000"));
        }
        StatementCount statements(mainDatabase);
        check(1, forColumn + 1, true);
        check(1, forColumn, true);
        QCOMPARE(total(0, forColumn), QStringLiteral("100"));
        QCOMPARE(total(0, forColumn + 1), QStringLiteral("0"));
        if (statements.counts())
            QCOMPARE(statements.count(), 0);
        {
            const QSignalBlocker quiet(panel->sumTable);
            votes->setText(stored);
        }
        check(0, forColumn, false);
        QCOMPARE(total(0, forColumn), QStringLiteral("70"));
        panel->GetSumTotal();
        QCOMPARE(total(0, forColumn), QStringLiteral("70"));
    }

    // "Единогласно" checks every row and totals once at its end, as many rows as there are.
    void unanimityTotalsOnce()
    {
        open(QStringLiteral("3"), QStringLiteral("7"));
        int oneTotal = 0;
        {
            StatementCount statements(mainDatabase);
            panel->GetSumTotal();
            oneTotal = statements.count();
        }
        StatementCount statements(mainDatabase);
        panel->setUnanimousVote(3);
        if (statements.counts())
            QCOMPARE(statements.count(), oneTotal);
        const int spoiled = PanelVoting::FirstVoteColumn + 3;
        QVERIFY(checked(0, spoiled));
        QVERIFY(!checked(1, spoiled)); // absent
        QVERIFY(checked(2, spoiled));
        QCOMPARE(panel->CheckedCellInRow(0), 1);
        QCOMPARE(total(1, spoiled), QStringLiteral("66,67"));
        // The absent owner's stored ballot counts where the results count it, once.
        QCOMPARE(total(1, PanelVoting::FirstVoteColumn), QStringLiteral("33,33"));
        QCOMPARE(total(1, PanelVoting::AbsentColumn), QStringLiteral("0,00"));
    }

    // Whatever the column chosen, the absent owner's row keeps his stored ballot.
    void unanimityKeepsAnAbsentOwnersBallot_data()
    {
        QTest::addColumn<int>("position");
        for (int position = 0; position < VoteEntry::voteCodes.size(); ++position)
            QTest::newRow(qPrintable(QString::number(position))) << position;
    }

    void unanimityKeepsAnAbsentOwnersBallot()
    {
        QFETCH(int, position);
        open(QStringLiteral("3"), QStringLiteral("7"));
        panel->setUnanimousVote(position);
        QVERIFY(checked(1, PanelVoting::FirstVoteColumn));
        QVERIFY(checked(1, PanelVoting::AbsentColumn));
        QCOMPARE(panel->CheckedCellInRow(1), 2);
    }

    // Ticks and sums follow the owners, not the places their rows stand at, however the rows
    // were sorted before or after a whole column was ticked.
    void votesFollowSortedRows()
    {
        open(QStringLiteral("1"), QStringLiteral("1"));
        QHeaderView *header = panel->sumTable->horizontalHeader();
        const int forColumn = PanelVoting::FirstVoteColumn;
        header->setSortIndicator(PanelVoting::VotesColumn, Qt::DescendingOrder);
        panel->setUnanimousVote(1);
        check(0, forColumn, true);
        QCOMPARE(total(0, forColumn), QStringLiteral("60"));
        QCOMPARE(total(0, forColumn + 1), QStringLiteral("150"));
        header->setSortIndicator(PanelVoting::VotesColumn, Qt::AscendingOrder);
        // Ticked by the keyboard, through the view, as the user ticks.
        panel->sumTable->setCurrentCell(0, forColumn + 2);
        QTest::keyClick(panel->sumTable->viewport(), Qt::Key_Space);
        QVERIFY(checked(0, forColumn + 2));
        QVERIFY(!checked(0, forColumn + 1));
        QCOMPARE(total(0, forColumn + 1), QStringLiteral("140"));
        QCOMPARE(total(0, forColumn + 2), QStringLiteral("10"));
        QCOMPARE(panel->countCheckCells(), 6);
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        QCOMPARE(
            VotingFixture::rows(QStringLiteral(
                "SELECT participant_key, vote_value FROM vt_votes WHERE item_key = 1 "
                "ORDER BY participant_key")),
            (QStringList { "1|30018", "2|30017", "3|30017", "4|30017", "5|30017", "8|30016" }));
        QCOMPARE(total(0, forColumn), QStringLiteral("60"));
        QCOMPARE(total(0, forColumn + 2), QStringLiteral("10"));
    }

    // Down and Up put the cursor on the next owner's "ЗА", whatever vote it stood on: as many
    // Rights from there as the answer lies to its right tick it, row after row.
    void downAndUpStandOnTheFirstVote()
    {
        open(QStringLiteral("1"), QStringLiteral("1"));
        QSumTableWidget *table = panel->sumTable;
        QVERIFY(table->rowCount() > 2);
        const int forColumn = PanelVoting::FirstVoteColumn;
        table->setCurrentCell(1, forColumn + 2);
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(table->currentRow(), 2);
        QCOMPARE(table->currentColumn(), forColumn);
        QTest::keyClick(table, Qt::Key_Right);
        QTest::keyClick(table, Qt::Key_Space);
        QVERIFY(checked(2, forColumn + 1));
        QTest::keyClick(table, Qt::Key_Up);
        QCOMPARE(table->currentRow(), 1);
        QCOMPARE(table->currentColumn(), forColumn);
        QTest::keyClick(table, Qt::Key_Space);
        QVERIFY(checked(1, forColumn));
    }

    void sortingByTheHiddenKeys()
    {
        open(QStringLiteral("1"), QStringLiteral("1"));
        QHeaderView *header = panel->sumTable->horizontalHeader();
        header->setSortIndicator(PanelVoting::OwnerColumn, Qt::DescendingOrder);
        const QStringList descending { "6", "5", "4", "3", "2", "1" };
        QCOMPARE(column(PanelVoting::NumberColumn), descending);
        // The percentage sorts by the votes, the number by its padded form.
        header->setSortIndicator(PanelVoting::PercentColumn, Qt::AscendingOrder);
        panel->ChangeOrder(PanelVoting::PercentColumn);
        QCOMPARE(column(PanelVoting::VotesColumn),
                 (QStringList { "10", "20", "30", "40", "50", "60" }));
        header->setSortIndicator(PanelVoting::NumberColumn, Qt::DescendingOrder);
        panel->ChangeOrder(PanelVoting::NumberColumn);
        QCOMPARE(column(PanelVoting::NumberColumn), descending);
    }

    // Thirds of an area show at the four decimals of votes; their sums are shown as areas.
    void totalsShowAreas()
    {
        TestDb::exec("UPDATE vt_owners SET area = 100, share_denominator = 3 WHERE owner_key <= 3");
        open(QStringLiteral("1"), QStringLiteral("1"));
        QCOMPARE(column(PanelVoting::VotesColumn).first(), QStringLiteral("33,3333"));
        for (int row = 0; row < 3; ++row)
            check(row, PanelVoting::FirstVoteColumn, true);
        QCOMPARE(total(0, PanelVoting::VotesColumn), QStringLiteral("250"));
        QCOMPARE(total(0, PanelVoting::FirstVoteColumn), QStringLiteral("100"));
        // At the 5 decimals that the stored equal thirds took at the load to print equal.
        QCOMPARE(total(1, PanelVoting::FirstVoteColumn), QStringLiteral("40,00000"));
    }

    // Shares, votes and percentages sort by their value, not as texts.
    void numbersSortByValue()
    {
        TestDb::exec("UPDATE vt_owners SET area = 100 WHERE owner_key = 1");
        TestDb::exec("UPDATE vt_owners SET area = 25, share_denominator = 2 WHERE owner_key = 2");
        TestDb::exec("UPDATE vt_owners SET area = 5 WHERE owner_key = 3");
        TestDb::exec("UPDATE vt_owners SET area = 60, share_numerator = 2, share_denominator = 3 "
                     "WHERE owner_key = 4");
        TestDb::exec("UPDATE vt_owners SET area = 500, share_denominator = 10 WHERE owner_key = 5");
        open(QStringLiteral("1"), QStringLiteral("1"));
        QHeaderView *header = panel->sumTable->horizontalHeader();
        const QStringList byVotes { "5", "12,5", "40", "50", "60", "100" };
        header->setSortIndicator(PanelVoting::VotesColumn, Qt::AscendingOrder);
        QCOMPARE(column(PanelVoting::VotesColumn), byVotes);
        header->setSortIndicator(PanelVoting::OwnerColumn, Qt::AscendingOrder);
        // The percentage sorts by the votes.
        header->setSortIndicator(PanelVoting::PercentColumn, Qt::AscendingOrder);
        panel->ChangeOrder(PanelVoting::PercentColumn);
        QCOMPARE(column(PanelVoting::VotesColumn), byVotes);
        header->setSortIndicator(PanelVoting::ShareColumn, Qt::AscendingOrder);
        QCOMPARE(column(PanelVoting::ShareColumn),
                 (QStringList { "1/10", "1/2", "2/3", "1/1", "1/1", "1/1" }));
    }

    // Ticks not saved are never dropped without a question: choosing another item (or
    // clearing) offers to save them, to drop them or to stay; another meeting to save or drop.
    void unsavedTicksAreAskedFor_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("anotherMeeting");
        QTest::addColumn<QString>("shownItem");
        QTest::addColumn<QString>("stored");
        QTest::newRow("save") << int(QDialogButtonBox::Save) << false << "1"
                              << "30017";
        QTest::newRow("drop") << int(QDialogButtonBox::Discard) << false << "1"
                              << "";
        QTest::newRow("stay") << int(QDialogButtonBox::Cancel) << false << "2"
                              << "";
        QTest::newRow("another meeting, save") << int(QDialogButtonBox::Save) << true << ""
                                               << "30017";
        QTest::newRow("another meeting, drop") << int(QDialogButtonBox::Discard) << true << ""
                                               << "";
    }

    void unsavedTicksAreAskedFor()
    {
        QFETCH(int, answer);
        QFETCH(bool, anotherMeeting);
        QFETCH(QString, shownItem);
        QFETCH(QString, stored);
        DialogWatcher watcher;
        open(QStringLiteral("1"), QStringLiteral("2"));
        // Choosing another item with nothing changed asks nothing.
        panel->cmbItem->select(QStringLiteral("1"));
        panel->cmbItem->select(QStringLiteral("2"));
        watcher.poll();
        QCOMPARE(watcher.count(), 0);

        check(2, PanelVoting::FirstVoteColumn + 1, true);
        watcher.answerNext(QDialogButtonBox::StandardButton(answer));
        if (anotherMeeting) {
            panel->meetingKey = QStringLiteral("2");
            panel->populate();
        } else {
            panel->cmbItem->select(QStringLiteral("1"));
        }
        QCOMPARE(watcher.seen.first().title, QStringLiteral("Голосование по вопросам"));
        QCOMPARE(watcher.seen.first().text,
                 QStringLiteral("Голоса изменены. Сохранить изменения?"));
        QCOMPARE(panel->cmbItem->currentCode(), shownItem);
        QCOMPARE(selectText(QStringLiteral(
                     "SELECT vote_value FROM vt_votes WHERE item_key = 2 AND participant_key = 3")),
                 stored);
        if (shownItem == QLatin1String("2")) {
            QVERIFY(checked(2, PanelVoting::FirstVoteColumn + 1));
            // Asked once for the same ticks: cleared, they go once dropped.
            watcher.answerNext(QDialogButtonBox::Discard);
            panel->operateClearing(true);
            QCOMPARE(watcher.count(), 2);
            QVERIFY(panel->cmbItem->currentCode().isEmpty());
        }
    }

    void clearingForgetsTheItem()
    {
        open(QStringLiteral("1"), QStringLiteral("1"));
        panel->operateClearing(true);
        QVERIFY(panel->cmbItem->currentCode().isEmpty());
        QCOMPARE(panel->sumTable->rowCount(), 0);
        QCOMPARE(panel->sumTable->totalTable->rowCount(), 0);
        QCOMPARE(panel->lblResult->text(), QStringLiteral("Итог голосования"));
        QVERIFY(!panel->pbPrint->isEnabled());
        QVERIFY(panel->edItemText->toPlainText().isEmpty());
        QCOMPARE(panel->sumTable->horizontalHeaderItem(1)->text(), QStringLiteral("Собственник"));
    }

    // Owner lines carry the owners' decimals (5 for three thirds), the totals their own (2).
    void printHandsTheDecimalsToTheResults()
    {
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        open(QStringLiteral("3"), QStringLiteral("7"));
        check(1, PanelVoting::FirstVoteColumn, false);
        check(0, PanelVoting::FirstVoteColumn, true);
        check(2, PanelVoting::FirstVoteColumn, true);
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        QCOMPARE(panel->columnDecimals, 5);
        QCOMPARE(panel->rowDecimals, 2);
        QString title;
        const WhenShown<QPrnDialog> shows([&title](QPrnDialog *dialog) {
            title = dialog->windowTitle();
            QTest::mouseClick(dialog->pbXlPreview, Qt::LeftButton);
        });
        // LibreOffice itself prepares the sheet from the report's copy; the window is stood in for.
        ProgramStandIns programs(folder.filePath(QStringLiteral("bin")));
        programs.addSofficeWindow();

        QTest::mouseClick(panel->pbPrint, Qt::LeftButton);

        QVERIFY(shows.done());
        QCOMPARE(title, QStringLiteral("Результаты голосования"));
        // The report file, and beside it the copy LibreOffice is given.
        const QStringList reports = folder.reports();
        QCOMPARE(reports.size(), 2);
        QCOMPARE(QFileInfo(reports.last()).completeBaseName(),
                 QFileInfo(reports.first()).completeBaseName());
        QCOMPARE(QFileInfo(reports.last()).suffix(), QStringLiteral("xml"));
        const QStringList rows = ReportFile::rows(folder.filePath("Reports/" + reports.last()));
        const QString text = rows.join('\n');
        const QStringList owner = rows.filter(QStringLiteral("Карпов Лев Ильич"));
        QCOMPARE(owner.size(), 1);
        QVERIFY2(owner.first().contains(QStringLiteral(" | 33,33333")), qPrintable(text));
        const QStringList percentages = rows.filter(QStringLiteral("% от общего"));
        QCOMPARE(percentages.size(), 1);
        for (const QString &expected : { "| 100,00 |", "| 66,67 |", "| 33,33" })
            QVERIFY2(percentages.first().contains(expected), qPrintable(text));
        // The sheet is prepared first, then the window opens what was prepared.
        QTRY_COMPARE_WITH_TIMEOUT(programs.calls(QStringLiteral("soffice")).size(), 2, 60000);
        const QStringList window = programs.calls(QStringLiteral("soffice")).last();
        QVERIFY2(window.contains(QStringLiteral("--calc")), qPrintable(window.join(' ')));
        QCOMPARE(window.last(), QStringLiteral("[exists]"));
    }

    void itemOfTheDemoMeetingReachesPdf()
    {
        TestDb::drop(QStringLiteral("VT_BASE"));
        TestDb::createMain(QString(), true);
        usePageSize();
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        open(QStringLiteral("1"), QStringLiteral("1"));
        const QString totalVotes = total(0, PanelVoting::VotesColumn);
        const QString forVotes = total(0, PanelVoting::FirstVoteColumn);
        QVERIFY(!forVotes.isEmpty());
        const WhenShown<QPrnDialog> shows([](QPrnDialog *dialog) {
            // The option hidden by this dialog's flags: the painter's PDF beside the report.
            dialog->lstOptions->item(4)->setCheckState(Qt::Checked);
            QTest::mouseClick(dialog->pbPrint, Qt::LeftButton);
        });
        ViewerRecorder viewer;

        QTest::mouseClick(panel->pbPrint, Qt::LeftButton);

        QVERIFY(shows.done());
        QCOMPARE(viewer.opened.size(), 1);
        const QString pdf = viewer.opened.first().toLocalFile();
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, "-" });
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
        for (const QString &expected :
             { QStringLiteral("Об избрании председателя и секретаря"),
               QStringLiteral("Иванов Сергей"), QStringLiteral("Итого"), totalVotes, forVotes,
               total(1, PanelVoting::FirstVoteColumn) })
            QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text));
    }
};

QTEST_MAIN(TestPanelVoting)
#include "tst_panelvoting.moc"
