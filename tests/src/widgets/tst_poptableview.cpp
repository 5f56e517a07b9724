/*
 * Exercises a table view that fills its own model from a SQL query or a flat list of strings, then
 * lays out columns, rows and check marks around the data. Most tests follow one path: set public
 * fields or setters on a fresh table, call populate, then read the result back through the model's
 * roles, the header sizes or a signal spy. Settings have to be in place before populate or
 * setUpColumns, because those calls apply them. Tests that measure widths or send mouse events
 * show the table first, since geometry comes from the live viewport. Database rows come from a
 * small table set up before each test.
 */
#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

// An owner that supplies the column layout whenever the table asks for it.
class LayoutOwner : public QObject
{
    Q_OBJECT
public:
    // The owner writes straight into the table's public fields, so the table has to outlive it.
    // The test declares it after the table, which destroys it first.
    explicit LayoutOwner(QPopTableView *table)
        : table(table)
    {
        // The signal has to be emitted and handled inside populate, before the layout is applied.
        // A direct connection in one thread runs the slot at once, so the fields below are already
        // set when populate goes on.
        connect(table, &QPopTableView::columnsInfo, this, &LayoutOwner::operateColumnsInfo);
    }

    QPopTableView *table;
    // Counts the requests, so that a test can prove there was exactly one per fill.
    int asked = 0;

public slots:
    void operateColumnsInfo()
    {
        ++asked;
        // Two titles are given even when the query returns three columns or none, so applying the
        // layout has to cope with a list whose length differs from the column count.
        table->titles = QStringList { QStringLiteral("Имя"), QStringLiteral("Код") };
        table->widths = QList<int> { 80, 40 };
        table->hiddenColumns = QList<int> { 1 };
    }
};

// Qt Test runs each private slot as a test, feeding it from the slot with the same name plus _data
// where there is one. The marks helper stays out of the slots section so that it is not run as a
// test itself.
class TestPopTableView : public QObject
{
    Q_OBJECT

private:
    // Reads one column's check states from top to bottom as plain numbers that are easy to
    // compare: 0 unchecked, 2 checked, -1 where the cell holds no check state. The -1 keeps a cell
    // without a box distinct from an unchecked one.
    static QList<int> marks(const QPopTableView &table, int column)
    {
        QList<int> states;
        for (int row = 0; row < table.model->rowCount(); ++row) {
            const QVariant state = table.model->index(row, column).data(Qt::CheckStateRole);
            states << (state.isValid() ? state.toInt() : -1);
        }
        return states;
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so no test
    // depends on rows left by another. The marked column holds 1, 0, 0 in k order, which gives the
    // check tests one marked row to start from.
    void init()
    {
        TestDb::createMain(QStringLiteral(
            "CREATE TABLE tst_rows (name TEXT, k INTEGER, amount REAL, marked INTEGER);"
            "INSERT INTO tst_rows VALUES ('Alpha', 1, 10.5, 1), ('Beta', 2, 2, 0),"
            " ('Gamma', 3, 7.25, 0);"));
    }

    void construction()
    {
        QPopTableView table(nullptr);
        // The qualified call is needed because the field named model hides the base class method
        // of the same name. Both must refer to one object, or the view would show something other
        // than what populate fills.
        QCOMPARE(table.QTableView::model(), table.model);
        QCOMPARE(table.editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(table.selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(table.selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(table.focusPolicy(), Qt::NoFocus);
        QVERIFY(table.verticalHeader()->isHidden());
        QCOMPARE(table.font().weight(), 50);
        QCOMPARE(table.stretchColumn, 0);
        QCOMPARE(table.fitFlags, 0);
        QCOMPARE(table.rowHeight, 20);
        QVERIFY(!table.refitOnResize);
        QVERIFY(!table.widthsCaptured);
        QCOMPARE(table.actInvertion->text(), QStringLiteral("Инвертировать"));
        QCOMPARE(table.actInvertion->parent(), &table);
    }

    void layoutAppliedOnEveryFill()
    {
        QPopTableView table(nullptr);
        LayoutOwner owner(&table);
        // Only column 0 gets a listed alignment. Column 2 is left out on purpose, to show that a
        // number without an entry falls back to the right.
        table.setColumnsAlignment({ int(Qt::AlignLeft | Qt::AlignVCenter) });
        table.populate(QStringLiteral("SELECT name, k, amount FROM tst_rows ORDER BY k"));
        QCOMPARE(owner.asked, 1);
        QCOMPARE(table.query, QStringLiteral("SELECT name, k, amount FROM tst_rows ORDER BY k"));
        QCOMPARE(table.model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Имя"));
        QCOMPARE(table.model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Код"));
        QVERIFY(table.isColumnHidden(1));
        // Decorated: the listed alignment, then by value type.
        QCOMPARE(table.model->index(0, 0).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignLeft | Qt::AlignVCenter));
        QCOMPARE(table.model->index(0, 2).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));

        // A refill drops the header texts; the layout puts them back.
        table.populate(QStringLiteral("SELECT name, k FROM tst_rows WHERE k = 2"));
        QCOMPARE(owner.asked, 2);
        QCOMPARE(table.model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Имя"));
        QCOMPARE(table.model->rowCount(), 1);

        // An empty query empties the model but still asks for the layout. Applying two titles and
        // a hidden column 1 to zero columns must not create any, hence the column count of 0
        // afterwards.
        table.populate(QString());
        QCOMPARE(owner.asked, 3);
        QCOMPARE(table.model->rowCount(), 0);
        QCOMPARE(table.model->columnCount(), 0);

        // The list is read row by row, two cells to a row: x and 1 form row 0, y and 2 form row 1.
        // This kind of fill asks for the layout just as a query does.
        table.populate(QStringList { "x", "1", "y", "2" }, 2, false);
        QCOMPARE(owner.asked, 4);
        QCOMPARE(table.model->rowCount(), 2);
        QCOMPARE(table.model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Код"));
    }

    void clickTogglesCheckCells()
    {
        QPopTableView table(nullptr);
        table.setCheckColumns({ 2 });
        table.populate(QStringLiteral("SELECT name, k, marked FROM tst_rows ORDER BY k"));
        QVERIFY(showExposed(&table, QSize(400, 200)));
        QSignalSpy changed(&table, &QPopTableView::checkStateChanged);

        // visualRect answers in viewport coordinates, so the click goes to the viewport and not to
        // the table. The table must already be shown for the rectangle to match what is on screen.
        const auto click = [&table](int row, int column) {
            const QRect cell = table.visualRect(table.model->index(row, column));
            QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        };
        // The fill turned the values 1, 0, 0 into the marks 2, 0, 0. This click turns row 1 on and
        // the next turns row 0 off, giving 0, 2, 0.
        click(1, 2);
        QCOMPARE(marks(table, 2), (QList<int> { 2, 2, 0 }));
        click(0, 2);
        QCOMPARE(marks(table, 2), (QList<int> { 0, 2, 0 }));
        // A click outside the check columns only selects: the marks stay as they were, row 2
        // becomes the sole selected row and its cell gains no check state.
        click(2, 0);
        QCOMPARE(marks(table, 2), (QList<int> { 0, 2, 0 }));
        QCOMPARE(table.selectedRows(0).size(), 1);
        QCOMPARE(table.selectedRows(0).first().row(), 2);
        QVERIFY(!table.model->index(2, 0).data(Qt::CheckStateRole).isValid());
        // Toggling by mouse does not emit checkStateChanged; the marking operations tested below
        // do.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(table.checkedIndexes(2), (QModelIndexList { table.model->index(1, 2) }));
    }

    void marking_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QList<int>>("marked");
        // Before: rows 0 and 2 marked, 1 and 3 not, row 4 without any mark; 1 and 3 selected.
        QTest::newRow("mark") << "operateSelection" << QList<int> { 2, 2, 2, 2, -1 };
        // Rows outside the selection are actively cleared here, so row 4, which had no mark at
        // all, ends as 0. The plain mark above adds to the existing marks and leaves row 4 at -1.
        QTest::newRow("mark the selected only")
            << "operateSelectionSelected" << QList<int> { 0, 2, 0, 2, 0 };
        // The selected rows 1 and 3 are unmarked already, so no state changes, yet the test still
        // expects one signal.
        QTest::newRow("unmark") << "operateUnselection" << QList<int> { 2, 0, 2, 0, -1 };
        // The reverse of marking the selected only: rows 1 and 3 end at 0 and the others at 2,
        // including row 4.
        QTest::newRow("unmark the selected only")
            << "operateUnselectionSelected" << QList<int> { 2, 0, 2, 0, 2 };
        // Inversion ignores the selection and covers every row. A missing mark counts as
        // unchecked, so row 4 goes from -1 to 2.
        QTest::newRow("invert") << "operateInvertion" << QList<int> { 0, 2, 0, 2, 2 };
        QTest::newRow("mark all") << "operateSelectionAll" << QList<int> { 2, 2, 2, 2, 2 };
        QTest::newRow("unmark all") << "operateUnselectionAll" << QList<int> { 0, 0, 0, 0, 0 };
    }

    void marking()
    {
        QFETCH(QString, slot);
        QFETCH(QList<int>, marked);

        QPopTableView table(nullptr);
        // The order matters: column 1 is listed first and is therefore the one the marking
        // operations change, although column 0 stands further left.
        table.setCheckColumns({ 1, 0 });
        table.populate(QStringList { "a", "1", "b", "0", "c", "1", "d", "0", "e", "0" }, 2, false);
        // An invalid variant removes the check state that the fill gave to row 4, producing the
        // row without a mark that the expected lists rely on.
        table.model->setData(table.model->index(4, 1), QVariant(), Qt::CheckStateRole);
        QCOMPARE(marks(table, 1), (QList<int> { 2, 0, 2, 0, -1 }));
        // Select without a clearing flag adds row 3 to row 1 instead of replacing it, and Rows
        // extends each selection to the full row.
        for (int row : { 1, 3 })
            table.selectionModel()->select(table.model->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);

        QSignalSpy changed(&table, &QPopTableView::checkStateChanged);
        // The operation is looked up by name at run time, so it must stay a slot or be invokable.
        // Renaming one compiles but makes this call return false.
        QVERIFY(QMetaObject::invokeMethod(&table, slot.toLatin1().constData()));
        QCOMPARE(marks(table, 1), marked);
        // One signal per operation, not one per changed row, so a listener can recount once.
        QCOMPARE(changed.count(), 1);
        // Marks live in the first check column only.
        QCOMPARE(marks(table, 0), (QList<int> { 0, 0, 0, 0, 0 }));
    }

    void markingWithoutCheckColumns()
    {
        QPopTableView table(nullptr);
        table.populate(QStringList { "a", "1", "b", "0" }, 2, false);
        table.selectRow(0);
        QSignalSpy changed(&table, &QPopTableView::checkStateChanged);
        // With no check column set, the operations must leave the cells without check states and
        // stay silent, even though a row is selected.
        table.operateSelectionAll();
        table.operateInvertion();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(marks(table, 0), (QList<int> { -1, -1 }));

        // The menu gets its entries only once the table has a check column, and a null menu is
        // accepted without effect.
        QMenu menu;
        table.addMarkingActions(&menu);
        QVERIFY(menu.actions().isEmpty());
        table.setCheckColumns({ 1 });
        table.addMarkingActions(nullptr);
        table.addMarkingActions(&menu);
        QCOMPARE(actionTexts(&menu),
                 (QStringList { "Отметить", "Убрать отметки", "Отметить выбранных",
                                "Убрать отметки у выбранных", "Инвертировать", "Отметить все",
                                "Убрать отметки у всех" }));
        // Position 5 is the entry that marks all rows. Triggering it marks row 1 too, although
        // only row 0 is selected, so the action is tied to the right operation.
        menu.actions().at(5)->trigger();
        QCOMPARE(marks(table, 1), (QList<int> { 2, 2 }));
        QCOMPARE(changed.count(), 1);
    }

    void stretchColumnFillsTheViewport()
    {
        QPopTableView table(nullptr);
        table.hiddenColumns = { 1 };
        QVERIFY(showExposed(&table, QSize(300, 200)));
        table.populate(QStringLiteral("SELECT name, k FROM tst_rows"));
        // The stretch column defaults to 0. With column 1 hidden it takes the whole viewport
        // except 17 pixels that are left free.
        QCOMPARE(table.columnWidth(0), table.viewport()->width() - 17);

        // Without refitting a resize leaves the widths alone.
        const int width = table.columnWidth(0);
        table.resize(400, 200);
        // The resize has to reach the viewport before the width is read, or an unchanged column
        // would prove nothing.
        QTRY_COMPARE(table.viewport()->width(), 400 - 2 * table.frameWidth());
        QCOMPARE(table.columnWidth(0), width);

        table.refitOnResize = true;
        table.resize(350, 200);
        QTRY_COMPARE(table.columnWidth(0), table.viewport()->width() - 17);

        // Visible columns after it keep their widths.
        table.hiddenColumns.clear();
        table.setColumnHidden(1, false);
        table.setColumnWidth(1, 50);
        // Nothing was refilled or resized, so the layout is applied by hand. With a viewport 348
        // wide, column 0 gets 348 - 17 - 50 = 281.
        table.setUpColumns();
        QCOMPARE(table.columnWidth(0), table.viewport()->width() - 17 - 50);

        // Negative: no stretching.
        table.stretchColumn = -1;
        table.setColumnWidth(0, 60);
        table.setUpColumns();
        QCOMPARE(table.columnWidth(0), 60);
    }

    // Columns as wide as their values where the view has the room, the wrapping one taking the
    // rest; where it has not, only the wrapping column gives up room, its long text on more
    // lines of a taller row, the others' values whole on one line.
    void wrapColumnsKeepEveryValueWhole_data()
    {
        QTest::addColumn<int>("viewWidth");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("room for one line") << 1600 << false;
        QTest::newRow("too narrow") << 400 << true;
    }

    void wrapColumnsKeepEveryValueWhole()
    {
        QFETCH(int, viewWidth);
        QFETCH(bool, wraps);
        QPopTableView table(nullptr);
        table.titles = QStringList { "Документ", "Площадь" };
        table.widths = { 50, 50 };
        // Stretching is switched off so that any filling of the view comes from the wrapping
        // column alone.
        table.stretchColumn = -1;
        table.wrapColumns = { 0 };
        table.refitOnResize = true;
        QVERIFY(showExposed(&table, QSize(viewWidth, 300)));
        const QString longText = QStringLiteral(
            "Свидетельство о государственной регистрации права собственности 35-АБ № 107919");
        table.populate(QStringList { longText, "32,25", "Выписка", "1989,75" }, 2, false);
        // QTableView redeclares the size hint methods as protected, while they are public in the
        // base class. Calling through a base pointer gets at them, and virtual dispatch still runs
        // the table's own version.
        const auto *view = static_cast<const QAbstractItemView *>(&table);
        const int oneLine = view->sizeHintForColumn(0);
        // The column that does not wrap is as wide as its widest value or its caption, whichever
        // is larger, and not the 50 asked for in widths.
        QCOMPARE(table.columnWidth(1),
                 qMax(view->sizeHintForColumn(1),
                      headerCaptionWidth(table.horizontalHeader(), QStringLiteral("Площадь"))));
        QCOMPARE(table.columnWidth(0) + table.columnWidth(1), table.viewport()->width() - 17);
        // In the wide view the long text fits on one line and column 0 is at least that wide. In
        // the narrow one the column falls below it, and row 0 must then grow taller than row 1.
        QCOMPARE(table.columnWidth(0) < oneLine, wraps);
        const QHeaderView *rows = table.verticalHeader();
        QCOMPARE(rows->sectionSize(0) > rows->sectionSize(1), wraps);
        QVERIFY(rows->sectionSize(0) >= view->sizeHintForRow(0));
    }

    // A row is at most rowLinesLimit lines high: a longer text shows its start, and the cell's
    // tooltip the whole text; a short one is as high as it needs and has no tooltip of its own.
    void rowLinesLimitElidesIntoTheTooltip()
    {
        QPopTableView table(nullptr);
        table.wrapColumns = { 0 };
        table.rowLinesLimit = 3;
        table.refitOnResize = true;
        QVERIFY(showExposed(&table, QSize(300, 400)));
        const QString longText
            = QStringLiteral("Слушали выступающего о смете работ. ").repeated(20);
        table.populate(QStringList { longText, QStringLiteral("Коротко") }, 1, false);
        const auto *view = static_cast<const QAbstractItemView *>(&table);
        const QHeaderView *rows = table.verticalHeader();
        // Confirms that the full text needs more height than the limit allows; otherwise the next
        // check could pass without any capping.
        QVERIFY(view->sizeHintForRow(0) > table.rowLinesHeight());
        QCOMPARE(rows->sectionSize(0), table.rowLinesHeight());
        QVERIFY(table.rowLinesHeight() > 2 * view->sizeHintForRow(1));
        QVERIFY(rows->sectionSize(1) >= view->sizeHintForRow(1));

        // Sends the help event directly instead of hovering and waiting. It returns an empty
        // string when no tooltip is visible, so a cell without one can be compared like the
        // others.
        const auto tooltipAt = [&](int row) {
            const QRect cell = table.visualRect(table.model->index(row, 0));
            QHelpEvent help(QEvent::ToolTip, cell.center(),
                            table.viewport()->mapToGlobal(cell.center()));
            QCoreApplication::sendEvent(table.viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(tooltipAt(0), longText);
        QToolTip::hideText();
        // Qt hides a tooltip after a short delay. Without this wait the second probe could pick up
        // the text still showing for row 0.
        QTRY_VERIFY(!QToolTip::isVisible());
        QCOMPARE(tooltipAt(1), QString());
    }

    // A long list fits the rows in view at once and the others as they come into view.
    void aLongListFitsItsRowsInView()
    {
        QPopTableView table(nullptr);
        table.wrapColumns = { 0 };
        table.refitOnResize = true;
        QVERIFY(showExposed(&table, QSize(300, 300)));
        QStringList texts;
        for (int row = 0; row < 2000; ++row)
            texts << QStringLiteral("Свидетельство о государственной регистрации права № %1")
                         .arg(row);
        table.populate(texts, 1, false);
        const auto *view = static_cast<const QAbstractItemView *>(&table);
        const QHeaderView *rows = table.verticalHeader();
        QVERIFY(rows->sectionSize(0) >= view->sizeHintForRow(0));
        // The last row is far below the view and still lower than its text needs, which shows that
        // the fill did not measure all 2000 rows.
        QVERIFY(rows->sectionSize(1999) < view->sizeHintForRow(1999));
        table.scrollToBottom();
        QTRY_VERIFY(rows->sectionSize(1999) >= view->sizeHintForRow(1999));
    }

    void fitting_data()
    {
        // The bit 0x01 turns fitting on and lets columns grow. The bit 0x02 also lets them shrink,
        // but only together with 0x01. The scaled column says whether the widths are expected to
        // change.
        QTest::addColumn<int>("fitFlags");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<bool>("scaled");
        QTest::newRow("narrow columns grow") << 0x01 << QList<int> { 60, 40, 20 } << true;
        QTest::newRow("wide columns stay") << 0x01 << QList<int> { 400, 300, 100 } << false;
        QTest::newRow("wide columns shrink") << 0x03 << QList<int> { 400, 300, 100 } << true;
        QTest::newRow("shrinking alone does nothing")
            << 0x02 << QList<int> { 400, 300, 100 } << false;
    }

    void fitting()
    {
        QFETCH(int, fitFlags);
        QFETCH(QList<int>, widths);
        QFETCH(bool, scaled);

        QPopTableView table(nullptr);
        QVERIFY(showExposed(&table, QSize(300, 200)));
        table.stretchColumn = -1;
        table.fitFlags = fitFlags;
        table.widths = widths;
        // The hidden column keeps its place in the list of widths but must not count towards the
        // total that is scaled.
        table.hiddenColumns = { 1 };
        table.populate(QStringLiteral("SELECT name, k, amount FROM tst_rows"));

        const int available = table.viewport()->width() - 1 - 16;
        // The test repeats the calculation in float and truncates, because rounding differently
        // could miss by a pixel. With a viewport 298 wide, 281 is available; base widths 60 and 20
        // give a factor of 3.5125, so the columns become 210 and 70.
        const float factor = float(available) / float(widths.at(0) + widths.at(2));
        QCOMPARE(table.columnWidth(0), scaled ? int(float(widths.at(0)) * factor) : widths.at(0));
        QCOMPARE(table.columnWidth(2), scaled ? int(float(widths.at(2)) * factor) : widths.at(2));
        // Base widths are recorded even when nothing is scaled, as for wide columns with growing
        // only. The list keeps the hidden column, while the total leaves it out: 60, 40, 20 gives
        // 80.
        if (fitFlags & 0x01) {
            QVERIFY(table.widthsCaptured);
            QCOMPARE(table.capturedWidths, widths);
            QCOMPARE(table.capturedTotal, widths.at(0) + widths.at(2));
        }
    }

    void fittingTakesBaseWidthsOnce()
    {
        QPopTableView table(nullptr);
        QVERIFY(showExposed(&table, QSize(300, 200)));
        table.fitFlags = 0x03;
        // No row has k above 9, so this fill is empty. Taking base widths is put off until there
        // are rows.
        table.populate(QStringLiteral("SELECT name FROM tst_rows WHERE k > 9"));
        QVERIFY(!table.widthsCaptured); // no rows yet
        table.populate(QStringLiteral("SELECT name, k FROM tst_rows"));
        QVERIFY(table.widthsCaptured);
        // Later fills must scale from these same widths. Taking them again from columns that were
        // already scaled would compound the factor with each fill.
        const QList<int> taken = table.capturedWidths;
        QCOMPARE(taken.size(), 2);
        // A column the first fill did not have is scaled from its present width.
        table.populate(QStringLiteral("SELECT name, k, amount FROM tst_rows"));
        QCOMPARE(table.capturedWidths, taken);
        // The total still covers only the first two columns. If it is 200 and 281 pixels are
        // available, the factor is 1.405, and a new column with a default width of 100 becomes
        // 140.
        const float factor = float(table.viewport()->width() - 17) / float(table.capturedTotal);
        QCOMPARE(table.columnWidth(2),
                 int(float(table.horizontalHeader()->defaultSectionSize()) * factor));
    }

    void rightClick()
    {
        QPopTableView table(nullptr);
        table.populate(QStringLiteral("SELECT name, k FROM tst_rows ORDER BY k"));
        QVERIFY(showExposed(&table, QSize(300, 300)));
        QSignalSpy clicked(&table, &QPopTableView::rightClicked);
        const QRect cell = table.visualRect(table.model->index(1, 0));
        QTest::mousePress(table.viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
        // Three rows do not reach the bottom of the view, so this press hits empty space. The
        // signal is still sent, with an invalid index that receivers have to check for.
        QTest::mousePress(table.viewport(), Qt::RightButton, Qt::NoModifier,
                          QPoint(5, table.viewport()->height() - 5));
        // A left press on the same cell must not add a third signal. Presses without releases are
        // enough, so the signal comes on the press.
        QTest::mousePress(table.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked.at(0).first().value<QModelIndex>().row(), 1);
        QVERIFY(!clicked.at(1).first().value<QModelIndex>().isValid());
    }

    void forwarders()
    {
        QPopTableView table(nullptr);
        table.setColumnsFormat({ 2 }, 2, 2, true);
        // Check columns normally get their marks from the values; with hiding off, the value 1 in
        // column 3 stays readable beside its box.
        table.setCheckTextHidden(false);
        table.setCheckColumns({ 3 });
        table.populate(QStringLiteral("SELECT name, k, amount, marked FROM tst_rows ORDER BY k"));
        QCOMPARE(table.model->index(0, 2).data().toString(), QStringLiteral("10.50"));
        QCOMPARE(table.model->index(0, 3).data().toString(), QStringLiteral("1"));

        // The column format applies to text set later as well as to filled values. Once the
        // formats are cleared, the same text is shown as given.
        table.setCellText(1, 2, QStringLiteral("1234.5"));
        QCOMPARE(table.model->index(1, 2).data().toString(), QStringLiteral("1 234.50"));
        table.clearColumnsFormat();
        table.setCellText(1, 2, QStringLiteral("1234.5"));
        QCOMPARE(table.model->index(1, 2).data().toString(), QStringLiteral("1234.5"));

        table.setRowForeground(2, QBrush(Qt::red));
        QCOMPARE(table.model->index(2, 3).data(Qt::ForegroundRole).value<QBrush>().color(),
                 QColor(Qt::red));
        table.setColumnAlignment(0, Qt::AlignCenter);
        QCOMPARE(table.model->index(2, 0).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignCenter));
        // Row 0 held the only mark in column 3, so removing it leaves checkedIndexes with nothing
        // to return for that column.
        table.setChecked(0, 3, false);
        table.setColumnChecked(0, true); // any column, check column or not
        QCOMPARE(table.model->index(1, 0).data(Qt::CheckStateRole).toInt(), 2);
        QCOMPARE(table.checkedIndexes(3), QModelIndexList());
        // The value 1 in row 0 of column 1 turns into a mark, and its display text is emptied.
        table.checksFromValues(QList<int> { 1 }, true);
        QCOMPARE(table.model->index(0, 1).data(Qt::CheckStateRole).toInt(), 2);
        QCOMPARE(table.model->index(0, 1).data().toString(), QString());

        table.setRowsHeight(12);
        // The qualified call asks the view for the real height of row 2, because the field named
        // rowHeight hides the method.
        QCOMPARE(table.QTableView::rowHeight(2), 12);

        table.clear();
        QCOMPARE(table.model->columnCount(), 0);
        // From here the model is null. Filling, marking and asking for checked cells must all
        // tolerate that, the last by returning an empty list.
        table.releaseModel();
        QVERIFY(!table.model);
        table.populate(QStringLiteral("SELECT name FROM tst_rows"));
        table.operateSelectionAll();
        QCOMPARE(table.checkedIndexes(0), QModelIndexList());
    }
};

// Supplies a main function with a QApplication, which widgets need. The moc output is included
// below because the classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(TestPopTableView)
#include "tst_poptableview.moc"
