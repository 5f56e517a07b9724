/*
 * Checks a table widget that shows the records of one database table as a tree, with the parent
 * links in a second table, and that rewrites those links when rows are dropped. Before each test a
 * fresh database gets nine records, six links and two triggers that log link changes. A test then
 * sets up the queries, loads the rows where it needs them, selects some and moves them. It
 * compares both sides of the result: the rows in the widget (names, levels, icons) and the links
 * in the database. Queries and column settings come before the load, the selection before the
 * move.
 */
#include "qtreetablewidget.h"

#include "QGUIExtender.h"
#include "testsupport.h"
#include "transactions.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// Records and their links: A(1) > A1(3) > A1a(4); A(1) > A2(5); B(2) > B1(6), B2(7), B3(8);
// C(9). Loaded depth first: 0 A, 1 A1, 2 A1a, 3 A2, 4 B, 5 B1, 6 B2, 7 B3, 8 C.
static const char fixture[] = R"(
CREATE TABLE tree_records (code INTEGER PRIMARY KEY, name TEXT, branch INTEGER);
CREATE TABLE tree_links (child INTEGER, parent INTEGER);
CREATE TABLE link_writes (kind TEXT);
INSERT INTO tree_records VALUES (1, 'A', 1), (2, 'B', 1), (3, 'A1', 1), (4, 'A1a', 1),
    (5, 'A2', 1), (6, 'B1', 1), (7, 'B2', 1), (8, 'B3', 1), (9, 'C', 1);
INSERT INTO tree_links VALUES (3, 1), (4, 3), (5, 1), (6, 2), (7, 2), (8, 2);
)";

// Drops are handed to the table directly: a drop event needs a real drag to be delivered.
class DropTable : public QTreeTableWidget
{
public:
    using QTreeTableWidget::dropEvent;
};

class TestLinkedTree : public QObject
{
    Q_OBJECT

private:
    // The tables under test are not given this handle: they reach the database by themselves, and
    // the tests use the handle to prepare data and to read the log of link writes.
    QSqlDatabase db;

    // Statements are counted by triggers: the fixture runner splits at every ';'.
    void countLinkWrites()
    {
        QSqlQuery query(db);
        // Created after the fixture has run, so its six links are not in the log. SQLite fires
        // these triggers once per changed row: a DELETE that matches no link logs nothing, and a
        // rollback takes the logged rows back together with the link change.
        QVERIFY(query.exec("CREATE TRIGGER link_insert AFTER INSERT ON tree_links BEGIN "
                           "INSERT INTO link_writes VALUES ('insert'); END"));
        QVERIFY(query.exec("CREATE TRIGGER link_delete AFTER DELETE ON tree_links BEGIN "
                           "INSERT INTO link_writes VALUES ('delete'); END"));
    }
    QStringList linkWrites() const
    {
        QStringList kinds;
        QSqlQuery query("SELECT kind FROM link_writes", db);
        while (query.next())
            kinds << query.value(0).toString();
        return kinds;
    }
    QString parentOf(int code) const
    {
        // group_concat shows duplicates as well: a child linked twice would give "1,2" and fail a
        // comparison with a single key. A child without a link gives NULL, which the tests see as
        // an empty text.
        return selectText(QStringLiteral("SELECT group_concat(parent) FROM tree_links "
                                         "WHERE child = %1")
                              .arg(code));
    }
    static void setUpTree(QTreeTableWidget &table, const QString &names = QStringLiteral("name"))
    {
        // The key is always selected first, so column 0 holds the code and the listed names start
        // at column 1, which is also the tree column. The other helpers rely on this when they
        // read, select and hit column 1.
        table.setTreeQueries("tree_records", "tree_links", "code", names, "", "child", "parent", 1);
        table.hiddenColumns = { 0 };
        table.resize(500, 400);
        table.show();
    }
    static QStringList names(const QTreeTableWidget &table)
    {
        QStringList result;
        // The texts keep their indentation, five spaces for each level, so a comparison of names
        // checks the depth shown as well as the order.
        for (int row = 0; row < table.rowCount(); ++row)
            result << table.item(row, 1)->text();
        return result;
    }
    static QList<int> levels(const QTreeTableWidget &table)
    {
        QList<int> result;
        for (int row = 0; row < table.rowCount(); ++row)
            result << table.rowLevel(row);
        return result;
    }
    static TreeIcon iconOf(const QTreeTableWidget &table, int row)
    {
        // Two pixels of the 11 x 11 icon tell the three kinds apart. A transparent (1, 1) means
        // that no box is drawn; (5, 3) lies above the centre (5, 5), on the upright stroke that a
        // plus has and a minus lacks.
        const QImage image = table.item(row, 1)->icon().pixmap(11, 11).toImage();
        if (qAlpha(image.pixel(1, 1)) == 0)
            return TreeIcon::Blank;
        return qAlpha(image.pixel(5, 3)) == 0 ? TreeIcon::Minus : TreeIcon::Plus;
    }
    static void selectRows(QTreeTableWidget &table, const QList<int> &rows)
    {
        table.clearSelection();
        for (const int row : rows) {
            // Select without Clear adds to the selection, so rows that do not touch, such as 5 and
            // 7, can be selected together while 6 stays out.
            table.selectionModel()->select(table.model()->index(row, 1),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Sends a move drop at the centre of targetRow's name cell, or below the last row.
    static QDropEvent drop(DropTable &table, int targetRow, QMimeData &data)
    {
        // A targetRow equal to the row count means the empty space: nine rows of 20 pixels end at
        // 180, well above a point 5 pixels from the bottom of a table 400 high.
        const QPoint pos = targetRow < table.rowCount()
            ? table.visualRect(table.model()->index(targetRow, 1)).center()
            : QPoint(20, table.viewport()->height() - 5);
        QDropEvent event(pos, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The event starts as a move, so a refusal shows up as a change to IgnoreAction. The
        // returned copy still points at the caller's data, which has to outlive it.
        event.setDropAction(Qt::MoveAction);
        table.dropEvent(&event);
        return event;
    }
    static QMimeData *rowData()
    {
        // This is the format in which Qt's item models pass dragged rows. The payload is empty
        // because the format alone marks a row drag; which rows move is taken from the selection.
        // The caller owns the object.
        auto *data = new QMimeData;
        data->setData("application/x-qabstractitemmodeldatalist", QByteArray());
        return data;
    }

private slots:
    void init()
    {
        db = TestDb::createMain(QString::fromUtf8(fixture));
        QVERIFY(db.isOpen());
        countLinkWrites();
    }
    void cleanup()
    {
        // Lets go of the connection before it is dropped: Qt warns when a connection is removed
        // while a QSqlDatabase still refers to it.
        db = QSqlDatabase();
        TestDb::drop("VT_BASE");
    }

    void statements_data()
    {
        // The texts are compared exactly, including the two spaces before the key. A root is a
        // record that no link names as a child; %1 stays in the child query until a parent's key
        // is filled in.
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("rootQuery");
        QTest::addColumn<QString>("childQuery");
        QTest::newRow("no condition")
            << ""
            << "SELECT c, n FROM T WHERE  c NOT IN (SELECT ch FROM L) ORDER BY 2"
            << "SELECT c, n FROM T WHERE  c IN (SELECT ch FROM L WHERE p = %1) ORDER BY 2";
        QTest::newRow("condition")
            << "x = 1"
            << "SELECT c, n FROM T WHERE x = 1 AND  c NOT IN (SELECT ch FROM L) ORDER BY 2"
            << "SELECT c, n FROM T WHERE x = 1 AND  c IN (SELECT ch FROM L WHERE p = %1) "
               "ORDER BY 2";
    }
    void statements()
    {
        QFETCH(QString, condition);
        QFETCH(QString, rootQuery);
        QFETCH(QString, childQuery);
        QTreeTableWidget table;
        table.setTreeQueries("T", "L", "c", "n", condition, "ch", "p", 0);
        QCOMPARE(table.treeColumn, 0);
        QCOMPARE(table.rootQuery, rootQuery);
        QCOMPARE(table.childQuery, childQuery);
        QCOMPARE(table.parentQuery, QStringLiteral("SELECT p FROM L WHERE ch = %1"));
        QCOMPARE(table.unlinkQuery, QStringLiteral("DELETE FROM L WHERE ch = %1"));
        QCOMPARE(table.linkQuery, QStringLiteral("INSERT INTO L (ch, p) VALUES (%1, %2)"));
    }

    void loadsDepthFirst()
    {
        QTreeTableWidget table;
        setUpTree(table);
        QSignalSpy info(&table, &QTreeTableWidget::columnsInfo);
        // The result counts the top records A, B and C, not all nine rows.
        QCOMPARE(table.populateTree(QString(), 0), 3);
        QCOMPARE(names(table),
                 QStringList({ "A", "     A1", "          A1a", "     A2", "B", "     B1",
                               "     B2", "     B3", "C" }));
        QCOMPARE(levels(table), QList<int>({ 0, 1, 2, 1, 0, 1, 1, 1, 0 }));
        QCOMPARE(table.item(2, 0)->text(), QStringLiteral("4"));
        QCOMPARE(table.columnCount(), 2);
        QVERIFY(table.isColumnHidden(0));
        // One set-up per loaded level: the top level and every row's children.
        QCOMPARE(info.count(), 10);
        for (int row = 0; row < table.rowCount(); ++row) {
            QCOMPARE(table.item(row, 1)->data(QTreeTableWidget::ExpandedRole).toBool(), true);
            QCOMPARE(table.QTableView::rowHeight(row), 20);
        }
        // Only A, A1 and B have children. The expanded role is true for leaves too, so it is the
        // icon that tells a leaf from an open branch.
        const QList<int> parents = { 0, 1, 4 };
        for (int row = 0; row < table.rowCount(); ++row)
            QCOMPARE(iconOf(table, row), parents.contains(row) ? TreeIcon::Minus : TreeIcon::Blank);

        // A reload starts afresh.
        table.populateTree(QString(), 0);
        QCOMPARE(table.rowCount(), 9);
    }

    void branchFlagStopsTheDescent()
    {
        // The links below A stay in place; only its flag changes, so the missing A1, A1a and A2
        // show that the flag alone stops the descent.
        QVERIFY(QSqlQuery(db).exec("UPDATE tree_records SET branch = 0 WHERE code = 1"));
        QTreeTableWidget table;
        // Columns become 0 code, 1 name, 2 branch, 3 code % 2. The last one feeds the check box: A
        // has code 1 and is ticked, B has code 2 and is not.
        setUpTree(table, "name, branch, code % 2");
        table.branchFlagColumn = 2;
        table.setCheckColumns({ 3 });
        table.setEditableColumns({ 1 });
        table.populateTree(QString(), 0);
        QCOMPARE(table.item(0, 3)->checkState(), Qt::Checked);
        QCOMPARE(table.item(1, 3)->checkState(), Qt::Unchecked);
        QCOMPARE(table.item(0, 3)->text(), QString());
        QVERIFY(table.item(0, 1)->flags() & Qt::ItemIsEditable);
        QVERIFY(!(table.item(0, 2)->flags() & Qt::ItemIsEditable));
        QCOMPARE(names(table), QStringList({ "A", "B", "     B1", "     B2", "     B3", "C" }));
        QCOMPARE(iconOf(table, 0), TreeIcon::Blank);
        QVERIFY(table.isColumnHidden(2));
        QVERIFY(!table.mayHaveChildren(0));
        QVERIFY(table.mayHaveChildren(1));
        // Row 6 is one past the last row, and the answer there is yes.
        QVERIFY(table.mayHaveChildren(table.rowCount()));
    }

    void linkCycleStops()
    {
        // X(10) under C, Y(11) under X, and X again under Y.
        QVERIFY(QSqlQuery(db).exec("INSERT INTO tree_records VALUES (10, 'X', 1), (11, 'Y', 1)"));
        QVERIFY(QSqlQuery(db).exec("INSERT INTO tree_links VALUES (10, 9), (11, 10), (10, 11)"));
        QTreeTableWidget table;
        setUpTree(table);
        table.populateTree(QString(), 0);
        // X is listed a second time below Y, but its children are not loaded again, so the list
        // ends there and that row gets no plus or minus. Following the links without this stop
        // would repeat X and Y endlessly.
        QCOMPARE(names(table).mid(8),
                 QStringList({ "C", "     X", "          Y", "               X" }));
        QCOMPARE(iconOf(table, 11), TreeIcon::Blank);
    }

    void dropOntoTheCurrentParentWritesNothing()
    {
        DropTable table;
        setUpTree(table);
        table.populateTree(QString(), 0);
        selectRows(table, { 1 });
        QScopedPointer<QMimeData> data(rowData());
        const QDropEvent event = drop(table, 0, *data);
        QCOMPARE(event.dropAction(), Qt::MoveAction);
        QVERIFY(event.isAccepted());
        // A1 already hangs under A. The empty log proves more than the unchanged parent does:
        // deleting the link and inserting the same one again would also leave parent 1.
        QCOMPARE(linkWrites(), QStringList());
        QCOMPARE(parentOf(3), QStringLiteral("1"));
        QCOMPARE(table.rowCount(), 9);
    }

    void dropBelowTheLastRowMakesATopRecord()
    {
        DropTable table;
        setUpTree(table);
        table.populateTree(QString(), 0);
        selectRows(table, { 3 });
        QScopedPointer<QMimeData> data(rowData());
        drop(table, table.rowCount(), *data);
        // A top record is one without a link, so a delete with no insert is the whole change. A2
        // stays at row 3 and only loses its indentation; it does not go below C.
        QCOMPARE(linkWrites(), QStringList({ "delete" }));
        QCOMPARE(parentOf(5), QString());
        QCOMPARE(names(table),
                 QStringList({ "A", "     A1", "          A1a", "A2", "B", "     B1", "     B2",
                               "     B3", "C" }));
    }

    void dropMovesSeparateSiblings()
    {
        DropTable table;
        setUpTree(table);
        table.populateTree(QString(), 0);
        selectRows(table, { 5, 7 });
        QScopedPointer<QMimeData> data(rowData());
        // Taking out B1 shifts the target C from row 8 to 7, and taking out B3 shifts it to 6, so
        // the target row has to be followed during the move. B2, between the two, was not selected
        // and keeps parent 2.
        drop(table, 8, *data);
        QCOMPARE(parentOf(6), QStringLiteral("9"));
        QCOMPARE(parentOf(8), QStringLiteral("9"));
        QCOMPARE(parentOf(7), QStringLiteral("2"));
        QCOMPARE(names(table).mid(4), QStringList({ "B", "     B2", "C", "     B1", "     B3" }));
    }

    void moveAroundTheTarget()
    {
        // A2 lies above the target B, B3 below it: each row lands under B in order.
        QTreeTableWidget table;
        setUpTree(table);
        table.populateTree(QString(), 0);
        selectRows(table, { 3, 7 });
        QScopedPointer<QMimeData> data(rowData());
        // Removing A2 from above shifts B from row 4 to 3, while removing B3 from below does not.
        // The rows land at 4 and 5, ahead of B1 and B2; the codes checked below show that the
        // hidden key cells moved along with the names.
        QVERIFY(table.moveSelectedRows(data.data(), 4));
        QCOMPARE(names(table),
                 QStringList({ "A", "     A1", "          A1a", "B", "     A2", "     B3",
                               "     B1", "     B2", "C" }));
        QCOMPARE(table.item(4, 0)->text(), QStringLiteral("5"));
        QCOMPARE(table.item(5, 0)->text(), QStringLiteral("8"));
        QCOMPARE(levels(table), QList<int>({ 0, 1, 2, 0, 1, 1, 1, 1, 0 }));
        QCOMPARE(parentOf(5), QStringLiteral("2"));
        QCOMPARE(parentOf(8), QStringLiteral("2"));
    }

    void moveUpKeepsTheBranchDepth()
    {
        QTreeTableWidget table;
        setUpTree(table);
        table.populateTree(QString(), 0);
        // Collapsing hides rows but leaves them in the table, so row numbers stay the same and the
        // levels below still have nine entries.
        table.toggleBranch(4, true, 0, false, true);
        table.toggleBranch(1, true, 0, false, true);
        selectRows(table, { 1 });
        QScopedPointer<QMimeData> data(rowData());
        // Only A1 is selected, yet A1a has to come along one level deeper, although A1 was toggled
        // as well.
        QVERIFY(table.moveSelectedRows(data.data(), 0));
        QCOMPARE(levels(table), QList<int>({ 0, 1, 2, 1, 0, 1, 1, 1, 0 }));

        // Onto the collapsed B: the moved rows are hidden, B keeps its plus.
        selectRows(table, { 1 });
        QVERIFY(table.moveSelectedRows(data.data(), 4));
        QCOMPARE(names(table).mid(2, 3), QStringList({ "B", "     A1", "          A1a" }));
        QVERIFY(table.isRowHidden(3));
        QVERIFY(table.isRowHidden(4));
        QCOMPARE(iconOf(table, 2), TreeIcon::Plus);
        // Moving a branch changes the link of its top row only: A1 goes from parent 1 to 2, and
        // A1a keeps parent 3.
        QCOMPARE(parentOf(3), QStringLiteral("2"));
        QCOMPARE(parentOf(4), QStringLiteral("3"));
    }

    void refusedDrops()
    {
        DropTable table;
        setUpTree(table);
        table.populateTree(QString(), 0);
        QScopedPointer<QMimeData> data(rowData());

        // Onto its own grandchild, and onto itself.
        selectRows(table, { 0 });
        // Hanging A under A1a would close a loop, A > A1 > A1a > A. The event is accepted even so;
        // the refusal is told by the action alone.
        QDropEvent event = drop(table, 2, *data);
        QCOMPARE(event.dropAction(), Qt::IgnoreAction);
        QVERIFY(event.isAccepted());
        QVERIFY(!table.moveSelectedRows(data.data(), 0));

        // Other data, and no selection.
        QMimeData text;
        text.setText("A");
        // A2 onto B is a move that succeeds with row data and a selection, so each of the next two
        // refusals has a single cause: first the format, then the empty selection.
        selectRows(table, { 3 });
        QVERIFY(!table.moveSelectedRows(&text, 4));
        table.clearSelection();
        QVERIFY(!table.moveSelectedRows(data.data(), 4));

        // Checked once at the end, for all four refusals together.
        QCOMPARE(linkWrites(), QStringList());
        QCOMPARE(table.rowCount(), 9);
        QCOMPARE(levels(table), QList<int>({ 0, 1, 2, 1, 0, 1, 1, 1, 0 }));
    }

    void dropWithoutTreeQueriesChangesNothing()
    {
        DropTable table;
        table.setColumnCount(2);
        for (int row = 0; row < 3; ++row) {
            // insertRow also creates the cells, so item() can be used on the new row at once.
            table.insertRow(row, 0);
            table.item(row, 1)->setText(QStringLiteral("row %1").arg(row));
        }
        table.resize(300, 200);
        table.show();
        QScopedPointer<QMimeData> data(rowData());
        selectRows(table, { 0 });
        const QDropEvent event = drop(table, 2, *data);
        QCOMPARE(event.dropAction(), Qt::IgnoreAction);
        QCOMPARE(names(table), QStringList({ "row 0", "row 1", "row 2" }));
        QCOMPARE(linkWrites(), QStringList());
    }

    void saveParent()
    {
        QTreeTableWidget table;
        setUpTree(table);
        // Works on keys alone, so no rows are loaded. Changing a parent is a delete followed by an
        // insert, and the second call adds just a delete, which gives the three log entries below.
        QVERIFY(table.saveParent("5", "9"));
        QCOMPARE(parentOf(5), QStringLiteral("9"));
        QVERIFY(table.saveParent("5", ""));
        QCOMPARE(parentOf(5), QString());
        QCOMPARE(linkWrites(), QStringList({ "delete", "insert", "delete" }));

        // Keys go into the statements unquoted: anything but a whole number is refused.
        QVERIFY(!table.saveParent("5); DELETE FROM tree_links; --", "1"));
        QVERIFY(!table.saveParent("3", "1 OR 1=1"));
        QCOMPARE(parentOf(3), QStringLiteral("1"));

        // A failing link rolls the unlink back.
        table.linkQuery = "INSERT INTO no_such_table VALUES (%1, %2)";
        // The delete has already run when the insert fails on the missing table. Parent 1 is back
        // only because both share a transaction, and depth 0 shows that it was closed and not left
        // open for later statements.
        QVERIFY(!table.saveParent("3", "2"));
        QCOMPARE(parentOf(3), QStringLiteral("1"));
        QCOMPARE(transactionDepth(), 0);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so moc's output for it has to be included
// here, after the class.
QTEST_MAIN(TestLinkedTree)
#include "tst_linkedtree.moc"
