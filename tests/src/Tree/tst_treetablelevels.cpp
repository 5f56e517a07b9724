/*
 * Checks the tree side of the table widget: how rows get a level, how branches collapse and
 * expand, and how the mouse selects and toggles them. The tree is a flat list of rows, and a row's
 * children are the rows below it with a higher level, up to the next row of the same or a lower
 * one. The level and the expanded state live in the cell of treeColumn, so without a valid tree
 * column there is no tree. Most cases fill a table with the same eight rows, act on it by call or
 * mouse event, and compare the hidden or selected rows.
 */
#include "qtreetablewidget.h"
#include "testsupport.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

// Rows of the three-level tree every case starts from: name and level.
//   0 A (0)  1 A1 (1)  2 A1a (2)  3 A1b (2)  4 A2 (1)  5 B (0)  6 B1 (1)  7 C (0)
static const QList<QPair<QString, int>> treeRows = {
    { "A", 0 },  { "A1", 1 }, { "A1a", 2 }, { "A1b", 2 },
    { "A2", 1 }, { "B", 0 },  { "B1", 1 },  { "C", 0 },
};

class TestTreeTableLevels : public QObject
{
    Q_OBJECT

private:
    static void fill(QTreeTableWidget &table)
    {
        // The columns have to exist before the rows, because insertRow creates one cell per column
        // and the name goes into the tree column.
        table.setColumnCount(3);
        for (const auto &row : treeRows) {
            const int position = table.rowCount();
            table.insertRow(position, row.second);
            table.item(position, table.treeColumn)->setText(row.first);
        }
    }
    static QPoint cellCentre(const QTreeTableWidget &table, int row)
    {
        // The row has to be visible, since a hidden one has an empty rectangle and no usable
        // centre. The point is in viewport coordinates, so events go to the viewport.
        return table.visualRect(table.model()->index(row, 1)).center();
    }
    // What a user's double click delivers: press, release, double click, release.
    static void doubleClick(QTreeTableWidget &table, int row,
                            Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint pos = cellCentre(table, row);
        QTest::mouseClick(table.viewport(), Qt::LeftButton, modifiers, pos);
        QTest::mouseDClick(table.viewport(), Qt::LeftButton, modifiers, pos);
        QTest::mouseRelease(table.viewport(), Qt::LeftButton, modifiers, pos);
    }
    static QList<int> hiddenRows(const QTreeTableWidget &table)
    {
        QList<int> rows;
        for (int row = 0; row < table.rowCount(); ++row) {
            if (table.isRowHidden(row))
                rows.append(row);
        }
        return rows;
    }
    static bool isPlus(const QTableWidgetItem *cell)
    {
        // Pixel (5, 3) is the top of the plus's stem and is transparent in a minus, so one pixel
        // tells them apart. The cell must have an icon.
        const QImage image = cell->icon().pixmap(11, 11).toImage();
        return qAlpha(image.pixel(5, 3)) == 255;
    }

private slots:
    void icons_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<bool>("black");
        // The kinds travel as int, which a test column can hold without registering the enum as a
        // meta type.
        const int blank = int(TreeIcon::Blank);
        const int minus = int(TreeIcon::Minus);
        const int plus = int(TreeIcon::Plus);
        // In an 11 by 11 image the box outline runs from 1 to 9, the bar covers x 3 to 7 at y 5,
        // and the plus adds a stem over y 3 to 7 at x 5. The rows probe the ends of these strokes
        // and the pixels just beyond them.
        QTest::newRow("blank outline") << blank << QPoint(1, 1) << false;
        QTest::newRow("blank centre") << blank << QPoint(5, 5) << false;
        QTest::newRow("minus corner") << minus << QPoint(1, 1) << true;
        QTest::newRow("minus far corner") << minus << QPoint(9, 9) << true;
        QTest::newRow("minus outside") << minus << QPoint(0, 0) << false;
        QTest::newRow("minus inside outline") << minus << QPoint(2, 2) << false;
        QTest::newRow("minus bar start") << minus << QPoint(3, 5) << true;
        QTest::newRow("minus bar end") << minus << QPoint(7, 5) << true;
        QTest::newRow("minus before bar") << minus << QPoint(2, 5) << false;
        QTest::newRow("minus no stem top") << minus << QPoint(5, 3) << false;
        QTest::newRow("minus no stem bottom") << minus << QPoint(5, 7) << false;
        QTest::newRow("plus stem top") << plus << QPoint(5, 3) << true;
        QTest::newRow("plus stem bottom") << plus << QPoint(5, 7) << true;
        QTest::newRow("plus above stem") << plus << QPoint(5, 2) << false;
        QTest::newRow("plus bar") << plus << QPoint(3, 5) << true;
        QTest::newRow("plus corner") << plus << QPoint(1, 1) << true;
    }
    void icons()
    {
        QFETCH(int, kind);
        QFETCH(QPoint, pixel);
        QFETCH(bool, black);
        const QImage image = treeIcon(TreeIcon(kind)).pixmap(11, 11).toImage();
        QCOMPARE(image.size(), QSize(11, 11));
        const QRgb colour = image.pixel(pixel);
        // A pixel is either fully opaque or fully transparent, so a smoothed edge would fail here.
        QCOMPARE(qAlpha(colour), black ? 255 : 0);
        if (black)
            QCOMPARE(qRgb(qRed(colour), qGreen(colour), qBlue(colour)), qRgb(0, 0, 0));
    }

    void construction()
    {
        QTreeTableWidget table;
        QCOMPARE(table.treeColumn, 1);
        QCOMPARE(table.rowHeight, 20);
        QVERIFY(table.blankZeros);
        QVERIFY(!table.setUpOnResize);
        QCOMPARE(table.selectionMode(), QAbstractItemView::ContiguousSelection);
        QCOMPARE(table.selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(table.dragDropMode(), QAbstractItemView::InternalMove);
        QCOMPARE(table.defaultDropAction(), Qt::MoveAction);
        QCOMPARE(int(table.editTriggers()), 0);
        QCOMPARE(table.focusPolicy(), Qt::NoFocus);
        QVERIFY(table.verticalHeader()->isHidden());
        QCOMPARE(table.font().weight(), int(QFont::Normal));
        // The roles start at Qt::UserRole, which is 256, and must stay distinct, because all three
        // can be stored in one cell.
        QCOMPARE(int(QTreeTableWidget::LevelRole), 256);
        QCOMPARE(int(QTreeTableWidget::ExpandedRole), 257);
        QCOMPARE(int(QTreeTableWidget::SortKeyRole), 258);
    }

    void insertRowMakesCells()
    {
        QTreeTableWidget table;
        table.setColumnCount(4);
        // Two alignments for four columns: the cells past the list get no alignment data at all,
        // not even a default.
        table.setColumnsAlignment({ int(Qt::AlignRight), int(Qt::AlignCenter) });
        table.insertRow(0, 2);
        for (int column = 0; column < 4; ++column) {
            QTableWidgetItem *cell = table.item(0, column);
            QVERIFY(dynamic_cast<QUserSortedTableWidgetItem *>(cell));
            QCOMPARE(cell->text(), QString());
            const QVariant alignment = cell->data(Qt::TextAlignmentRole);
            QCOMPARE(alignment.isValid(), column < 2);
        }
        QCOMPARE(table.item(0, 0)->data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
        QCOMPARE(table.item(0, 1)->data(QTreeTableWidget::LevelRole).toInt(), 2);
        QCOMPARE(table.item(0, 1)->data(QTreeTableWidget::ExpandedRole).toBool(), true);
        // A new row counts as expanded, but it has no children yet and so shows no icon.
        QVERIFY(table.item(0, 1)->icon().isNull());
        // Only the tree column's cell carries the level; other cells have no value for this role.
        QVERIFY(!table.item(0, 0)->data(QTreeTableWidget::LevelRole).isValid());
        QCOMPARE(table.verticalHeader()->sectionSize(0), 20);
        QCOMPARE(table.rowLevel(0), 2);
    }

    // A row can go in at 0 up to rowCount inclusive. In a table of two rows, 2 appends and 5 is
    // ignored, so no gap ever forms.
    void insertRowOutsideTheTableDoesNothing_data()
    {
        QTest::addColumn<int>("rowsBefore");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("below an empty table") << 0 << 1 << 0;
        QTest::newRow("negative on an empty table") << 0 << -1 << 0;
        QTest::newRow("far below") << 2 << 5 << 2;
        QTest::newRow("negative") << 2 << -1 << 2;
        QTest::newRow("appended") << 2 << 2 << 3;
        QTest::newRow("first of an empty table") << 0 << 0 << 1;
    }
    void insertRowOutsideTheTableDoesNothing()
    {
        QFETCH(int, rowsBefore);
        QFETCH(int, row);
        QFETCH(int, rowsAfter);
        QTreeTableWidget table;
        table.setColumnCount(3);
        for (int i = 0; i < rowsBefore; ++i)
            table.insertRow(i, 0);
        table.insertRow(row, 0);
        QCOMPARE(table.rowCount(), rowsAfter);
        // The rows that were there before must come through an ignored call with their levels
        // intact.
        for (int i = 0; i < table.rowCount(); ++i)
            QCOMPARE(table.rowLevel(i), 0);
    }

    void levelsOutOfRange()
    {
        QTreeTableWidget table;
        fill(table);
        // -1 means "no such row" for a level and "no parent" for parentRow, so it cannot be
        // confused with the top level 0.
        QCOMPARE(table.rowLevel(-1), -1);
        QCOMPARE(table.rowLevel(table.rowCount()), -1);
        QCOMPARE(table.rowLevel(2), 2);
        QCOMPARE(table.parentRow(0), -1);
        // The parent is the nearest row above with a lower level. From A1b the search passes A1a,
        // which is on the same level 2, and stops at A1.
        QCOMPARE(table.parentRow(3), 1);
        // A2 has level 1, so the search skips A1b, A1a and A1 and ends at A in row 0.
        QCOMPARE(table.parentRow(4), 0);
        QCOMPARE(table.parentRow(6), 5);
        QCOMPARE(table.parentRow(-1), -1);
        table.treeColumn = -1;
        QCOMPARE(table.rowLevel(2), -1);
        // Column 3 is just past the three existing columns, so there is no cell to read a level
        // from.
        table.treeColumn = 3;
        QCOMPARE(table.rowLevel(2), -1);
    }

    void clearAndForeground()
    {
        QTreeTableWidget table;
        fill(table);
        table.setHorizontalHeaderLabels({ "x", "y", "z" });
        // takeItem hands the cell over to the caller, who has to delete it.
        delete table.takeItem(0, 2);
        table.setRowForeground(0, QBrush(Qt::red));
        QCOMPARE(table.item(0, 0)->foreground().color(), QColor(Qt::red));
        // Colouring a row skips a missing cell and does not create one.
        QVERIFY(!table.item(0, 2));
        table.clearContents();
        // Here clearing removes the rows as well, while QTableWidget's own clearContents keeps
        // them. Columns and headers survive in both.
        QCOMPARE(table.rowCount(), 0);
        QCOMPARE(table.columnCount(), 3);
        QCOMPARE(table.horizontalHeaderItem(1)->text(), QStringLiteral("y"));
    }

    void doubleClickTogglesBranches()
    {
        QTreeTableWidget table;
        fill(table);
        QVERIFY(showExposed(&table, QSize(400, 300)));
        // Counts how often the base class reports a double click; only the increase for row 7 is
        // checked.
        QSignalSpy doubleClicked(&table, &QTableWidget::doubleClicked);

        // Collapse A1, then A: everything below A goes.
        doubleClick(table, 1);
        QCOMPARE(hiddenRows(table), QList<int>({ 2, 3 }));
        QVERIFY(isPlus(table.item(1, 1)));
        doubleClick(table, 0);
        QCOMPARE(hiddenRows(table), QList<int>({ 1, 2, 3, 4 }));
        QCOMPARE(table.item(0, 1)->data(QTreeTableWidget::ExpandedRole).toBool(), false);
        // A1 was collapsed before its parent and keeps that state while hidden, which lets A open
        // later without opening A1.
        QCOMPARE(table.item(1, 1)->data(QTreeTableWidget::ExpandedRole).toBool(), false);

        // Expanding A shows its children only; A1 stays collapsed.
        doubleClick(table, 0);
        QCOMPARE(hiddenRows(table), QList<int>({ 2, 3 }));
        QVERIFY(!isPlus(table.item(0, 1)));

        // Collapse A with A1 expanded again, then expand A: the grandchildren come back.
        doubleClick(table, 1);
        QCOMPARE(hiddenRows(table), QList<int>());
        // The call returns the row after the branch: A covers rows 0 to 4, so the answer is 5,
        // where B starts.
        QCOMPARE(table.toggleBranch(0, true, 0, false, true), 5);
        QCOMPARE(hiddenRows(table), QList<int>({ 1, 2, 3, 4 }));
        // The same arguments open the branch again, because the call flips the state stored in the
        // row.
        table.toggleBranch(0, true, 0, false, true);
        QCOMPARE(hiddenRows(table), QList<int>());

        // A row without children changes nothing but still reaches the base handling.
        const int before = doubleClicked.count();
        doubleClick(table, 7);
        QCOMPARE(hiddenRows(table), QList<int>());
        QVERIFY(table.item(7, 1)->icon().isNull());
        QCOMPARE(table.item(7, 1)->data(QTreeTableWidget::ExpandedRole).toBool(), true);
        QCOMPARE(doubleClicked.count(), before + 1);
        // A row without children is a branch of one row, so the next row is 8, equal to the row
        // count.
        QCOMPARE(table.toggleBranch(7, true, 0, false, true), 8);
    }

    void toggleOutsideTheTree()
    {
        QTreeTableWidget table;
        fill(table);
        // When nothing can be toggled the row number comes back as given: -1 here, and 0 below
        // where there is no tree column.
        QCOMPARE(table.toggleBranch(-1, true, 0, false, true), -1);
        table.treeColumn = -1;
        QCOMPARE(table.toggleBranch(0, true, 0, false, true), 0);
        QCOMPARE(hiddenRows(table), QList<int>());
    }

    void selectedRowsCountCollapsedBranches()
    {
        QTreeTableWidget table;
        fill(table);
        table.selectRow(0);
        QCOMPARE(table.selectedRows(), QList<int>({ 0 }));
        table.toggleBranch(0, true, 0, false, true);
        // The selection itself has not changed, but a collapsed row now stands for its hidden
        // descendants too.
        QCOMPARE(table.selectedRows(), QList<int>({ 0, 1, 2, 3, 4 }));

        // A collapsed child inside a selected range: its branch counts once.
        table.toggleBranch(0, true, 0, false, true);
        table.toggleBranch(1, true, 0, false, true);
        table.clearSelection();
        // The range runs from row 1 to row 4 over columns 0 to 2. Hidden rows 2 and 3 are in it
        // directly and also through collapsed A1, so they could turn up twice.
        table.setRangeSelected(QTableWidgetSelectionRange(1, 0, 4, 2), true);
        QCOMPARE(table.selectedRows(), QList<int>({ 1, 2, 3, 4 }));
    }

    void pressSelectsTheBranch()
    {
        QTreeTableWidget table;
        fill(table);
        QVERIFY(showExposed(&table, QSize(400, 300)));
        QTest::mousePress(table.viewport(), Qt::LeftButton, {}, cellCentre(table, 0));
        // While the button is down the whole branch is selected, although A is expanded. The
        // release reduces it to the pressed row.
        QCOMPARE(table.selectedRows(), QList<int>({ 0, 1, 2, 3, 4 }));
        QTest::mouseRelease(table.viewport(), Qt::LeftButton, {}, cellCentre(table, 0));
        QCOMPARE(table.selectedRows(), QList<int>({ 0 }));
        // An invalid row leaves the selection as it is instead of clearing it.
        table.selectBranch(-1);
        QCOMPARE(table.selectedRows(), QList<int>({ 0 }));
        QCOMPARE(table.selectionMode(), QAbstractItemView::ContiguousSelection);
    }

    void ctrlClickOnAnotherBranch()
    {
        QTreeTableWidget table;
        fill(table);
        QVERIFY(showExposed(&table, QSize(400, 300)));
        // The Ctrl cases depend on what is already selected, so each part starts again from A1,
        // whose parent is A.
        table.selectRow(1);
        QSignalSpy released(&table, &QTreeTableWidget::mouseReleased);

        // B is not a sibling of A1: base handling only, no branch selection, no signal.
        QTest::mousePress(table.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          cellCentre(table, 5));
        QTest::mouseRelease(table.viewport(), Qt::LeftButton, Qt::ControlModifier,
                            cellCentre(table, 5));
        QCOMPARE(released.count(), 0);
        // Row 6 is B's child and would be listed if B's branch had been selected.
        QVERIFY(!table.selectedRows().contains(6));

        table.selectRow(1);
        QSignalSpy doubleClicked(&table, &QTableWidget::doubleClicked);
        doubleClick(table, 5, Qt::ControlModifier);
        // With Ctrl on a row that is not a sibling, the double click is dropped: no signal, no
        // toggle, no hidden rows.
        QCOMPARE(doubleClicked.count(), 0);
        QCOMPARE(table.item(5, 1)->data(QTreeTableWidget::ExpandedRole).toBool(), true);
        QCOMPARE(hiddenRows(table), QList<int>());

        // A2 is: the release goes on to mouseReleased.
        table.selectRow(1);
        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          cellCentre(table, 4));
        // The spy has been counting since the start, so 1 also shows that the releases during the
        // Ctrl double click on B reported nothing.
        QCOMPARE(released.count(), 1);
        QCOMPARE(released.first().first().toPoint(), cellCentre(table, 4));
    }

    void rightReleaseReportsFirst()
    {
        QTreeTableWidget table;
        fill(table);
        QVERIFY(showExposed(&table, QSize(400, 300)));
        QStringList order;
        QModelIndex clicked;
        // Both handlers append to one list, so the list records the order of the two signals as
        // well as their number.
        connect(&table, &QTreeTableWidget::rightClicked, this, [&](const QModelIndex &index) {
            order << "rightClicked";
            clicked = index;
        });
        connect(&table, &QTreeTableWidget::mouseReleased, this,
                [&](const QPoint &) { order << "mouseReleased"; });
        QTest::mouseClick(table.viewport(), Qt::RightButton, {}, cellCentre(table, 2));
        QCOMPARE(order, QStringList({ "rightClicked", "mouseReleased" }));
        QCOMPARE(clicked.row(), 2);

        order.clear();
        // Eight rows of 20 end at 160, so this point lies below the last row.
        QTest::mouseClick(table.viewport(), Qt::RightButton, {}, QPoint(5, 290));
        QCOMPARE(order.first(), QStringLiteral("rightClicked"));
        // The index was valid after the first click. Only a new signal carrying an invalid index
        // can have changed it.
        QVERIFY(!clicked.isValid());
    }

    void resizeSetsUpColumnsOnRequest()
    {
        QTreeTableWidget table;
        fill(table);
        QVERIFY(showExposed(&table, QSize(400, 300)));
        // The spy is created after the table is shown, so resizes caused by showing it are not
        // counted.
        QSignalSpy info(&table, &QTreeTableWidget::columnsInfo);
        table.resize(500, 300);
        // The check waits until the new size is in effect; testing the count too early could pass
        // before the resize has been handled.
        QTRY_COMPARE(table.width(), 500);
        QCOMPARE(info.count(), 0);
        table.setUpOnResize = true;
        table.resize(450, 300);
        QTRY_COMPARE(info.count(), 1);
    }

    void firstVisibleColumnAndRemoval()
    {
        QTreeTableWidget table;
        fill(table);
        QCOMPARE(table.firstVisibleColumn(), 0);
        table.setColumnHidden(0, true);
        QCOMPARE(table.firstVisibleColumn(), 1);
        for (int column = 0; column < 3; ++column)
            table.setColumnHidden(column, true);
        // With every column hidden there is no right answer, and 0 is returned instead of a
        // negative index.
        QCOMPARE(table.firstVisibleColumn(), 0);
        table.removeAllColumns();
        QCOMPARE(table.columnCount(), 0);
        // Removing the columns takes the cells away but leaves the eight rows.
        QCOMPARE(table.rowCount(), treeRows.size());
    }
};

QTEST_MAIN(TestTreeTableLevels)
#include "tst_treetablelevels.moc"
