/*
 * Drives a tree table through its public calls, its actions and simulated keys and clicks, then
 * reads the cells and the cursor back. The tests cover ticking rows, the context menu, keeping the
 * cursor on editable columns, and where Up and Down land. They share no state, because each test
 * builds its own table. A slot ending in _data supplies the rows that QFETCH reads in its
 * namesake. Order matters inside a test: columns are set before rows are inserted, and signals are
 * watched only once the rows are in.
 */
#include "qtreetablewidget.h"
#include "testsupport.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

// QList<T> becomes a metatype once T is one, and markingSlots carries its expected states as a
// QList<Qt::CheckState> inside a QVariant.
Q_DECLARE_METATYPE(Qt::CheckState)

// Takes the context-menu events that the table passes on.
class MenuCatcher : public QWidget
{
public:
    // Stays 0 while the table answers the event itself and grows by one each time the event climbs
    // up to this parent.
    int caught = 0;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        ++caught;
        // An accepted event stops here instead of climbing on to the next parent.
        event->accept();
    }
};

class TestTreeTableMarks : public QObject
{
    Q_OBJECT

private:
    // Five flat rows with check columns 0 and 2; column 2 starts in `states`.
    static void fillMarked(QTreeTableWidget &table, const QList<Qt::CheckState> &states)
    {
        // The columns must exist before the rows: the loop dereferences item() right after
        // insertRow, so each new row has to come with its cells.
        table.setColumnCount(3);
        table.setCheckColumns({ 0, 2 });
        for (int row = 0; row < states.size(); ++row) {
            table.insertRow(row, 0);
            // Both check columns get the same state, which lets markingSlots hold columns 0 and 2
            // to one expected list.
            table.item(row, 0)->setCheckState(states.at(row));
            table.item(row, 2)->setCheckState(states.at(row));
        }
    }
    static void selectRows(QTreeTableWidget &table, const QList<int> &rows)
    {
        for (const int row : rows) {
            // Select without Clear adds to what is already selected, so { 1, 3 } leaves both rows
            // selected. The Rows flag widens the single index to its whole row.
            table.selectionModel()->select(table.model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    static QList<Qt::CheckState> states(const QTreeTableWidget &table, int column)
    {
        // Reads each cell without a null check, so it suits only tables with no cell taken out;
        // markingSkipsMissingCells looks at its items one by one instead.
        QList<Qt::CheckState> result;
        for (int row = 0; row < table.rowCount(); ++row)
            result.append(table.item(row, column)->checkState());
        return result;
    }
    static QAction *action(QTreeTableWidget &table, const QString &text)
    {
        // The search goes through all descendants and compares the whole text, so "Отметить" does
        // not match "Отметить все". The actions must exist before a menu opens, since markingSlots
        // never opens one. With no match the result is null, which the caller has to check before
        // triggering.
        const QList<QAction *> actions = table.findChildren<QAction *>();
        for (QAction *candidate : actions) {
            if (candidate->text() == text)
                return candidate;
        }
        return nullptr;
    }
    // Rows 0..4 at levels 0, 1, 2, 1, 0.
    static void fillTree(QTreeTableWidget &table)
    {
        table.setColumnCount(3);
        table.setCheckColumns({ 2 });
        // Row 0 is the root of rows 1 to 3, row 2 hangs under row 1, and row 4 starts a second
        // root. An operation on the branch of row 0 must therefore stop before row 4.
        const QList<int> levels = { 0, 1, 2, 1, 0 };
        for (int row = 0; row < levels.size(); ++row) {
            table.insertRow(row, levels.at(row));
            table.item(row, 2)->setCheckState(Qt::Unchecked);
        }
    }

private slots:
    void markingSlots_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Qt::CheckState>>("expected");
        const Qt::CheckState C = Qt::Checked;
        const Qt::CheckState U = Qt::Unchecked;
        const Qt::CheckState P = Qt::PartiallyChecked;
        // Start: C U P C U, rows 1 and 3 selected.
        QTest::newRow("mark") << "Отметить" << QList<Qt::CheckState> { C, C, P, C, U };
        // Sets every row, not just the selected ones: rows 1 and 3 become checked and the rest
        // unchecked, so row 0 loses its mark and the partial row 2 is cleared.
        QTest::newRow("mark selected")
            << "Отметить выбранных" << QList<Qt::CheckState> { U, C, U, C, U };
        QTest::newRow("unmark") << "Убрать отметки" << QList<Qt::CheckState> { C, U, P, U, U };
        // The mirror image of "mark selected": rows 1 and 3 are cleared and every other row is
        // checked, including the partial row 2 and the unchecked row 4.
        QTest::newRow("unmark selected")
            << "Убрать отметки у выбранных" << QList<Qt::CheckState> { C, U, C, U, C };
        // Ignores the selection. Checked and unchecked swap, and partial turns into checked: C U P
        // C U becomes U C C U C.
        QTest::newRow("invert") << "Инвертировать" << QList<Qt::CheckState> { U, C, C, U, C };
        QTest::newRow("mark all") << "Отметить все" << QList<Qt::CheckState> { C, C, C, C, C };
        QTest::newRow("unmark all")
            << "Убрать отметки у всех" << QList<Qt::CheckState> { U, U, U, U, U };
    }
    void markingSlots()
    {
        QFETCH(QString, text);
        QFETCH(QList<Qt::CheckState>, expected);
        QTreeTableWidget table;
        fillMarked(
            table,
            { Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked, Qt::Checked, Qt::Unchecked });
        selectRows(table, { 1, 3 });
        QCOMPARE(table.selectedRows(), QList<int>({ 1, 3 }));
        // Created after the table is filled, so the state changes made by fillMarked are not
        // counted.
        QSignalSpy changed(&table, &QTreeTableWidget::checkStateChanged);
        QAction *marking = action(table, text);
        QVERIFY(marking);
        marking->trigger();
        // One signal for the whole operation, although it may change several rows in two columns.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(states(table, 2), expected);
        QCOMPARE(states(table, 0), expected);
        // Column 1 is not a check column and must keep no check state at all. Even Qt::Unchecked
        // stored there would make the view draw a box.
        QCOMPARE(table.item(0, 1)->data(Qt::CheckStateRole), QVariant());
    }

    void markSelectedWithoutSelection()
    {
        QTreeTableWidget table;
        fillMarked(table, { Qt::Checked, Qt::Checked, Qt::Unchecked });
        QSignalSpy changed(&table, &QTreeTableWidget::checkStateChanged);
        // With nothing selected, every row counts as not selected, so C C U becomes U U U. The
        // signal still comes once.
        table.operateSelectionSelected();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(states(table, 2),
                 QList<Qt::CheckState>({ Qt::Unchecked, Qt::Unchecked, Qt::Unchecked }));
    }

    void markingSkipsMissingCells()
    {
        QTreeTableWidget table;
        fillMarked(table, { Qt::Unchecked, Qt::Unchecked });
        // Column 7 lies outside the three columns of the table, so the operation meets both a
        // missing column and, after the next line, a missing cell.
        table.setCheckColumns({ 2, 7 });
        // takeItem hands the item over to the caller, who must delete it.
        delete table.takeItem(1, 2);
        table.operateSelectionAll();
        QCOMPARE(table.item(0, 2)->checkState(), Qt::Checked);
        // The operation has to pass over the empty cell, not create an item to hold the mark.
        QVERIFY(!table.item(1, 2));
    }

    void markingInsideCollapsedBranch()
    {
        QTreeTableWidget table;
        fillTree(table);
        // While the branch is open, the selected row stands for itself alone: only row 0 is
        // marked, not its children.
        table.selectRow(0);
        table.operateSelection();
        QCOMPARE(states(table, 2),
                 QList<Qt::CheckState>(
                     { Qt::Checked, Qt::Unchecked, Qt::Unchecked, Qt::Unchecked, Qt::Unchecked }));

        table.toggleBranch(0, true, 0, false, true);
        // Wipes the first mark, so the next result comes from the second operateSelection alone.
        // The test does not select again after toggling the branch; the marks now cover rows 0 to
        // 3 and leave out row 4.
        table.operateUnselectionAll();
        table.operateSelection();
        QCOMPARE(states(table, 2),
                 QList<Qt::CheckState>(
                     { Qt::Checked, Qt::Checked, Qt::Checked, Qt::Checked, Qt::Unchecked }));
        // Every row means hidden rows too.
        table.operateUnselectionAll();
        QCOMPARE(states(table, 2).count(Qt::Unchecked), 5);
    }

    void contextMenu()
    {
        MenuCatcher parent;
        auto *table = new QTreeTableWidget(&parent);
        fillTree(*table);
        table->resize(600, 300);
        QVERIFY(showExposed(&parent, QSize(600, 300)));

        QStringList texts;
        connect(table, &QTreeTableWidget::contextMenuFormed, this, [&](QMenu *menu) {
            // The texts are read before the extra entry is added, so the list compared below holds
            // the table's own actions only. The handler's addAction shows that a listener may
            // extend the menu.
            texts = actionTexts(menu);
            menu->addAction(QStringLiteral("Своё"));
            // The zero timer fires as soon as an event loop runs, so the menu closes by itself
            // with no user to do it.
            QTimer::singleShot(0, menu, &QMenu::close);
        });
        const QPoint pos(20, 20);
        QContextMenuEvent withMarks(QContextMenuEvent::Mouse, pos,
                                    table->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(table->viewport(), &withMarks);
        QCOMPARE(texts,
                 QStringList({ "Отметить", "Убрать отметки", "Отметить выбранных",
                               "Убрать отметки у выбранных", "Инвертировать", "Отметить все",
                               "Убрать отметки у всех" }));
        // The table used the event for its own menu, so nothing reached the parent, and the menu
        // is already gone when sendEvent returns.
        QCOMPARE(parent.caught, 0);
        QVERIFY(table->findChildren<QMenu *>().isEmpty());

        texts.clear();
        // Without check columns there is nothing to mark: no menu is formed and the event climbs
        // to the parent, which counts it once.
        table->setCheckColumns({});
        QContextMenuEvent withoutMarks(QContextMenuEvent::Mouse, pos,
                                       table->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(table->viewport(), &withoutMarks);
        QVERIFY(texts.isEmpty());
        QCOMPARE(parent.caught, 1);
    }

    void editTriggersFollowEditableColumns()
    {
        QTreeTableWidget table;
        table.setEditableColumns({ 2 });
        // 31 is 1 + 2 + 4 + 8 + 16, all the edit triggers of QAbstractItemView together; 0 is
        // NoEditTriggers.
        QCOMPARE(int(table.editTriggers()), 31);
        table.setEditableColumns({});
        QCOMPARE(int(table.editTriggers()), 0);
    }

    void cursorStaysOnEditableColumns()
    {
        QTreeTableWidget table;
        table.setColumnCount(7);
        for (int row = 0; row < 4; ++row)
            table.insertRow(row, 0);
        // visualRect and the click need a viewport that is laid out, so the table is shown first.
        QVERIFY(showExposed(&table, QSize(600, 300)));
        table.setEditableColumns({ 3, 5 });
        // Twice: the handlers must not be attached twice.
        table.setEditableColumns({ 3, 5 });

        // The click falls on column 1, which is not editable, and the cursor moves right to the
        // nearest editable column, 3, in the same row.
        const QPoint column1 = table.visualRect(table.model()->index(2, 1)).center();
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, column1);
        QCOMPARE(table.currentRow(), 2);
        QCOMPARE(table.currentColumn(), 3);

        table.setCurrentCell(1, 5);
        QCOMPARE(table.currentColumn(), 5);
        // No editable column lies at or after 6, so the search wraps to the first one, 3, and the
        // row stays 1. Below, column 4 moves on to 5.
        table.setCurrentCell(1, 6);
        QCOMPARE(table.currentRow(), 1);
        QCOMPARE(table.currentColumn(), 3);
        table.setCurrentCell(1, 4);
        QCOMPARE(table.currentColumn(), 5);

        // With a single editable column, a step to its right goes down a row: (1, 4) then (1, 5)
        // ends on (2, 4). A step to its left is sent back within the row: (3, 4) then (3, 2) ends
        // on (3, 4).
        table.setEditableColumns({ 4 });
        table.setCurrentCell(1, 4);
        table.setCurrentCell(1, 5);
        QCOMPARE(table.currentRow(), 2);
        QCOMPARE(table.currentColumn(), 4);
        table.setCurrentCell(3, 4);
        table.setCurrentCell(3, 2);
        QCOMPARE(table.currentRow(), 3);
        QCOMPARE(table.currentColumn(), 4);

        // Detached: the cursor goes wherever it is sent.
        table.setEditableColumns({});
        table.setCurrentCell(0, 1);
        QCOMPARE(table.currentColumn(), 1);
    }

    void upAndDownKeys()
    {
        QTreeTableWidget table;
        table.setColumnCount(4);
        for (int row = 0; row < 3; ++row)
            table.insertRow(row, 0);
        // Makes column 1 the first one shown, which is where Down must land below.
        table.setColumnHidden(0, true);
        QList<QTableWidgetItem *> changed;
        connect(&table, &QTreeTableWidget::rowChanged, this,
                [&](QTableWidgetItem *item) { changed << item; });

        table.setCurrentCell(0, 2);
        // Row 0 has no row above, so the cursor keeps its place. The count of 0 also shows that
        // setCurrentCell did not emit rowChanged; the signal belongs to the keys.
        QTest::keyClick(&table, Qt::Key_Up);
        QCOMPARE(table.currentRow(), 0);
        QCOMPARE(changed.count(), 0);

        QTest::keyClick(&table, Qt::Key_Down);
        QCOMPARE(table.currentRow(), 1);
        QCOMPARE(table.currentColumn(), 1);
        // QCOMPARE leaves the test on failure, so last() is not reached with an empty list.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.last(), table.item(1, 1));

        table.setCurrentCell(2, 3);
        // On the last row Down moves nothing, not even the column, and sends no signal.
        QTest::keyClick(&table, Qt::Key_Down);
        QCOMPARE(table.currentRow(), 2);
        QCOMPARE(table.currentColumn(), 3);
        QCOMPARE(changed.count(), 1);

        // The signal reports the cell the editable-column redirect chose.
        table.setEditableColumns({ 3 });
        QTest::keyClick(&table, Qt::Key_Up);
        QCOMPARE(table.currentRow(), 1);
        QCOMPARE(table.currentColumn(), 3);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last(), table.item(1, 3));
        QTest::keyClick(&table, Qt::Key_Down);
        QCOMPARE(table.currentRow(), 2);
        QCOMPARE(table.currentColumn(), 3);
        QCOMPARE(changed.last(), table.item(2, 3));
    }

    // Down and Up put the cursor where the row is entered, whatever column it stood on: the
    // first editable column shown, else the first check column shown (Space ticks it), else the
    // first column shown.
    void upAndDownLandOnTheRowsFirstInput_data()
    {
        QTest::addColumn<QList<int>>("editable");
        QTest::addColumn<QList<int>>("checks");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("landing");
        QTest::newRow("editable, from the last") << QList<int> { 2, 4 } << QList<int>() << 4 << 2;
        QTest::newRow("editable, from the first") << QList<int> { 2, 4 } << QList<int>() << 2 << 2;
        // Column 0 is hidden, so 3 is the first editable column shown. Check column 2 stands
        // further left but loses, because editable columns come first.
        QTest::newRow("a hidden editable column first")
            << QList<int> { 0, 3, 4 } << QList<int> { 2 } << 4 << 3;
        QTest::newRow("check columns") << QList<int>() << QList<int> { 3, 4, 5 } << 5 << 3;
        QTest::newRow("a hidden check column first")
            << QList<int>() << QList<int> { 0, 4, 5 } << 5 << 4;
        QTest::newRow("neither") << QList<int>() << QList<int>() << 5 << 1;
    }

    void upAndDownLandOnTheRowsFirstInput()
    {
        QFETCH(QList<int>, editable);
        QFETCH(QList<int>, checks);
        QFETCH(int, from);
        QFETCH(int, landing);
        QTreeTableWidget table;
        table.setColumnCount(6);
        for (int row = 0; row < 3; ++row) {
            table.insertRow(row, 0);
            // New items carry Qt's default flags, which include enabled, editable and checkable,
            // so here only the column lists decide the landing.
            for (int column = 0; column < 6; ++column)
                table.setItem(row, column, new QTableWidgetItem(QStringLiteral("%1").arg(column)));
        }
        table.setColumnHidden(0, true);
        table.setCheckColumns(checks);
        table.setEditableColumns(editable);
        table.setCurrentCell(1, from);
        // The starting column must be one the table accepts, or the redirect would have moved the
        // cursor before the key was pressed.
        QCOMPARE(table.currentColumn(), from);
        QTest::keyClick(&table, Qt::Key_Down);
        QCOMPARE(table.currentRow(), 2);
        QCOMPARE(table.currentColumn(), landing);
        table.setCurrentCell(2, from);
        QTest::keyClick(&table, Qt::Key_Up);
        QCOMPARE(table.currentRow(), 1);
        QCOMPARE(table.currentColumn(), landing);
    }

    // A row's own cells decide: an editable or check column whose cell the row does not let
    // edit or tick, or keeps disabled, is passed over.
    void upAndDownPassCellsTheRowDoesNotTake_data()
    {
        QTest::addColumn<bool>("checks");
        QTest::addColumn<int>("flags");
        // Each flag set lacks one thing: the first cannot be edited, the other two are not
        // enabled. They travel as int and are turned back into Qt::ItemFlags before use.
        QTest::newRow("not editable") << false << int(Qt::ItemIsEnabled);
        QTest::newRow("editable, disabled")
            << false << int(Qt::ItemIsEditable | Qt::ItemIsSelectable);
        QTest::newRow("checkable, disabled")
            << true << int(Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    }

    void upAndDownPassCellsTheRowDoesNotTake()
    {
        QFETCH(bool, checks);
        QFETCH(int, flags);
        QTreeTableWidget table;
        table.setColumnCount(4);
        for (int row = 0; row < 3; ++row) {
            table.insertRow(row, 0);
            for (int column = 0; column < 4; ++column)
                table.setItem(row, column, new QTableWidgetItem(QStringLiteral("%1").arg(column)));
        }
        if (checks)
            table.setCheckColumns({ 2, 3 });
        else
            table.setEditableColumns({ 2, 3 });
        // Only the cell in row 1 is changed. Down from row 0 therefore passes column 2 and lands
        // on 3, while the next Down lands on 2 again, since the choice is made afresh for each
        // row.
        table.item(1, 2)->setFlags(Qt::ItemFlags(flags));
        table.setCurrentCell(0, 2);
        QTest::keyClick(&table, Qt::Key_Down);
        QCOMPARE(table.currentRow(), 1);
        QCOMPARE(table.currentColumn(), 3);
        QTest::keyClick(&table, Qt::Key_Down);
        QCOMPARE(table.currentRow(), 2);
        QCOMPARE(table.currentColumn(), 2);
    }
};

QTEST_MAIN(TestTreeTableMarks)
#include "tst_treetablemarks.moc"
