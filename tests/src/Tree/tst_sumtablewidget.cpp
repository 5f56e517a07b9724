/*
 * Fills a summary table from SQL queries or from a grouped matrix and checks its rows, group
 * totals, colours, signals and layout. Driver answers the table's signals: for a source row it
 * sets the level codes, the table closes and opens the groups whose code changed, and Driver then
 * supplies the row's texts and closes level 0, which inserts the row and adds it to its group.
 * Both sides work on the table's totalModel, and Driver's log records the order of the query
 * signals. A Driver is created before populate, and tests that need other levels or flags set them
 * after it, since its constructor overwrites them.
 */
#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "application.h"
#include "qerrdialog.h"
#include "qprogresspanel.h"
#include "qsumtablewidget.h"
#include "testsupport.h"

#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

// Rows of the example: outer code, group code, name, value.
static const QString exampleRows
    = QStringLiteral("SELECT 'Итого' AS t, 'A' AS g, 'x1' AS name, 1.5 AS v "
                     "UNION ALL SELECT 'Итого', 'A', 'x2', 2 "
                     "UNION ALL SELECT 'Итого', 'B', 'x3', 3");

// Plays the summary panel: levels 0 (row), 1 (group) and 2 (grand total); the outer code is the
// grand total's heading, a group's heading is "Группа" and its code.
class Driver : public QObject
{
    Q_OBJECT
public:
    // The table is not owned. Tests declare it before the Driver, so the Driver goes first and its
    // connections end with it.
    explicit Driver(QSumTableWidget *table)
        : table(table)
    {
        table->totalModel.setUpLevels(3, 2, 1);
        table->totalModel.setColumnsFlags({ 1 }, 0x5);
        // With these flags a closing group gets its own row and passes its sum up to the next
        // level. They replace the default of 14 that checkedLevelsThatAreZeroAreDropped reads
        // before it creates a Driver.
        table->groupCloseFlags = 6;
        // Names in column 0 are indented by two spaces per tree level: none for the grand total,
        // two for a group, four for a row.
        table->indentColumn = 0;
        // The signal exists for queries and for matrix iterators under one name, so QOverload has
        // to pick the version.
        connect(table, QOverload<const QSqlQuery &>::of(&QSumTableWidget::needCheckTotalData), this,
                [this](const QSqlQuery &qry) {
                    log << QStringLiteral("needCheckTotalData");
                    setCodes(qry.value(0).toString(), qry.value(1).toString());
                });
        connect(table, QOverload<int, const QSqlQuery &>::of(&QSumTableWidget::startTotal), this,
                [this](int level, const QSqlQuery &qry) {
                    // The second value is the group code at both levels, so opening the grand
                    // total is logged as "startTotal(2,A)", while finishTotal logs the closing
                    // level's own code, as in "finishTotal(2,Итого)". A query that no longer
                    // stands on a row is logged as "-".
                    log << QStringLiteral("startTotal(%1,%2)")
                               .arg(level)
                               .arg(qry.isValid() ? qry.value(1).toString() : "-");
                    startGroup(level, qry.value(0).toString(), qry.value(1).toString());
                });
        connect(table, &QSumTableWidget::finishTotal, this, [this](int level, const QString &code) {
            log << QStringLiteral("finishTotal(%1,%2)").arg(level).arg(code);
        });
        connect(table, QOverload<const QSqlQuery &>::of(&QSumTableWidget::getData), this,
                [this](const QSqlQuery &qry) {
                    log << QStringLiteral("getData");
                    setRow(qry.value(2).toString(), qry.value(3).toString());
                    // The hook runs once the row's texts are set but before the row is inserted,
                    // which lets a test act in the middle of a fill.
                    if (onGetData)
                        onGetData();
                });
        // Query and matrix fills share this signal. Closing level 0 is what turns the texts set by
        // getData into a table row and adds its value to the group.
        connect(table, &QSumTableWidget::insertCurrentRow, this, [this] {
            log << QStringLiteral("insertCurrentRow");
            // The constructor's parameter hides the member of the same name and is not captured,
            // so the member is reached through this.
            this->table->closeTotal(0, 6);
        });
        // The matrix: key [outer, group, name], values [value].
        connect(table, QOverload<SummaryMatrix::iterator>::of(&QSumTableWidget::needCheckTotalData),
                this, [this](SummaryMatrix::iterator it) {
                    setCodes(it.key().at(0).toString(), it.key().at(1).toString());
                });
        connect(table, QOverload<int, SummaryMatrix::iterator>::of(&QSumTableWidget::startTotal),
                this, [this](int level, SummaryMatrix::iterator it) {
                    startGroup(level, it.key().at(0).toString(), it.key().at(1).toString());
                });
        connect(table, QOverload<SummaryMatrix::iterator>::of(&QSumTableWidget::getData), this,
                [this](SummaryMatrix::iterator it) {
                    setRow(it.key().at(2).toString(), it.value().at(0));
                });
    }

    QSumTableWidget *table;
    QStringList log;
    std::function<void()> onGetData;

private:
    // The table compares these codes with those of the open groups to find the levels that
    // changed, so they must be set before it decides. Level 1 is the group and level 2 the outer
    // code, the reverse of the column order in the query.
    void setCodes(const QString &outer, const QString &group)
    {
        table->totalModel.setLevelCode(1, group);
        table->totalModel.setLevelCode(2, outer);
    }
    // The heading goes into the model's line for that level, not into a table cell; it reaches the
    // table with the group's row.
    void startGroup(int level, const QString &outer, const QString &group)
    {
        table->totalModel.setCellText(level, 0,
                                      level == 1 ? QStringLiteral("Группа ") + group : outer);
    }
    // Level 0 is the current row. The value is passed as text, and the model adds it up when the
    // row is closed.
    void setRow(const QString &name, const QString &value)
    {
        table->totalModel.setCellText(0, 0, name);
        table->totalModel.setCellText(0, 1, value);
    }
};

class TestSumTableWidget : public QObject
{
    Q_OBJECT

private:
    // Column 1 needs an item in every row, as the result of item() is used unchecked.
    static QList<QRgb> colours(const QTableWidget *table)
    {
        QList<QRgb> result;
        for (int row = 0; row < table->rowCount(); ++row)
            result << table->item(row, 1)->foreground().color().rgb();
        return result;
    }
    // Tree levels count from the outside: 0 is the grand total, 1 a group, 2 a row. The model
    // counts the other way, with 2 as the grand total.
    static QList<int> levels(const QTreeTableWidget *table)
    {
        QList<int> result;
        for (int row = 0; row < table->rowCount(); ++row)
            result << table->rowLevel(row);
        return result;
    }
    // The minus stroke crosses the middle of the 11 by 11 icon, so an opaque centre pixel tells a
    // cell with the mark from one without.
    static bool showsMinus(const QTableWidgetItem *cell)
    {
        return qAlpha(cell->icon().pixmap(11, 11).toImage().pixel(5, 5)) == 255;
    }

private slots:
    // Runs once before the other slots, because the query fills need the main database.
    void initTestCase() { TestDb::createMain(); }

    void groupTotalsStandAtTheHeadOfTheirGroups_data()
    {
        QTest::addColumn<int>("totalTable"); // -1 none, 0 hidden, 1 shown
        QTest::newRow("no totals table") << -1;
        QTest::newRow("totals table hidden") << 0;
        QTest::newRow("totals table shown") << 1;
    }

    // A group's sum is known only after its last row, yet its row must stand above them: 1.5 and 2
    // give 3.5 over group A, and 3 from group B brings the grand total to 6.5.
    void groupTotalsStandAtTheHeadOfTheirGroups()
    {
        QFETCH(int, totalTable);
        QSumTableWidget table;
        Driver driver(&table);
        // The totals table has to be set up before the fill, since it decides where the grand
        // total goes.
        if (totalTable >= 0)
            table.setUpTotalTable(totalTable == 1);
        table.populate(exampleRows, true);

        const QRgb black = qRgb(0, 0, 0);
        const QRgb green = qRgb(0x00, 0xaa, 0x00);
        const QRgb blue = qRgb(0x00, 0x00, 0xff);
        QStringList names { "  Группа A", "    x1", "    x2", "  Группа B", "    x3" };
        QStringList values { "3.5", "1.5", "2", "3", "3" };
        QList<int> treeLevels { 1, 2, 2, 1, 2 };
        QList<QRgb> rowColours { green, black, black, green, black };
        // Without a totals table the grand total heads the main table at tree level 0. With one,
        // even a hidden one, it moves there and the main table starts with group A.
        if (totalTable < 0) {
            names.prepend("Итого");
            values.prepend("6.5");
            treeLevels.prepend(0);
            rowColours.prepend(blue);
            QCOMPARE(table.totalTable->rowCount(), 0);
        } else {
            QCOMPARE(table.totalTable->isHidden(), totalTable == 0);
            QCOMPARE(table.totalTable->rowCount(), 1);
            QCOMPARE(table.totalTable->item(0, 0)->text(), QStringLiteral("Итого"));
            QCOMPARE(table.totalTable->item(0, 1)->text(), QStringLiteral("6.5"));
            QCOMPARE(table.totalTable->item(0, 1)->foreground().color().rgb(), blue);
            QCOMPARE(table.totalTable->rowLevel(0), 0);
        }
        QCOMPARE(columnTexts(&table, 0), names);
        QCOMPARE(columnTexts(&table, 1), values);
        QCOMPARE(levels(&table), treeLevels);
        QCOMPARE(colours(&table), rowColours);
        // A group's row carries the minus of its open branch, a detail row none.
        const int first = totalTable < 0 ? 1 : 0;
        QVERIFY(showsMinus(table.item(first, table.treeColumn)));
        QVERIFY(!showsMinus(table.item(first + 1, table.treeColumn)));
        // The sort key is the unformatted value.
        QCOMPARE(table.item(first, 1)->data(QTreeTableWidget::SortKeyRole).toString(),
                 QStringLiteral("3.5"));
        // The codes are asked for once per source row, and not again after the last one.
        QCOMPARE(driver.log.count("needCheckTotalData"), 3);
    }

    // Under either colour scheme the rows and the totals read against the table's background;
    // the grey one keeps the levels' own colours.
    void levelColoursReadInEveryScheme_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("grey") << ":/files/res/starter.qss";
        QTest::newRow("dark orange") << ":/files/res/darkOrange.qss";
    }
    void levelColoursReadInEveryScheme()
    {
        QFETCH(QString, scheme);
        QVERIFY(applyColorScheme(qApp, scheme));
        QSumTableWidget table;
        Driver driver(&table);
        table.setUpTotalTable(true);
        // A widget that was not shown yet is polished only on request, and until then its palette
        // may lack the style sheet's colours. The fill and the base colour read below both need
        // them.
        table.ensurePolished();
        table.populate(exampleRows, true);
        const QColor base = table.palette().color(QPalette::Base);
        QList<QRgb> shown = colours(&table);
        shown << table.totalTable->item(0, 1)->foreground().color().rgb();
        // readableOn gives back an unchanged colour when it already reads well on the background,
        // so equality means the table has made that adjustment itself.
        for (const QRgb colour : qAsConst(shown))
            QCOMPARE(readableOn(QColor(colour), base).rgb(), colour);
        if (scheme.contains(QLatin1String("starter")))
            QCOMPARE(shown.last(), qRgb(0x00, 0x00, 0xff));
        else
            QVERIFY(shown.last() != qRgb(0x00, 0x00, 0xff));
        // The style sheet belongs to the application, so it would carry over into the tests that
        // follow.
        qApp->setStyleSheet(QString());
    }

    void hookOrder()
    {
        QSumTableWidget table;
        Driver driver(&table);
        int before = 0;
        connect(&table,
                QOverload<const QSqlQuery &>::of(&QSumTableWidget::beforeStartPopulateCycle), this,
                [&before, &driver](const QSqlQuery &qry) {
                    // A failed QVERIFY leaves only this lambda, so the counter is not raised and
                    // the comparison after the fill fails as well. The query is run but not yet on
                    // its first row here.
                    QVERIFY(!qry.isValid());
                    QVERIFY(driver.log.isEmpty());
                    ++before;
                });
        table.populate(exampleRows, true);
        QCOMPARE(before, 1);
        const QStringList row { "getData", "insertCurrentRow" };
        // Levels open from the inside out, and they close in the same order. The second row has
        // the codes of the first, so it adds a check but no start or finish; the third changes
        // only the group code, so level 2 stays open until the end.
        QStringList expected { "needCheckTotalData", "startTotal(1,A)", "startTotal(2,A)" };
        expected << row << "needCheckTotalData" << row;
        expected << "needCheckTotalData"
                 << "finishTotal(1,A)"
                 << "startTotal(1,B)" << row;
        expected << "finishTotal(1,B)"
                 << "finishTotal(2,Итого)";
        QCOMPARE(driver.log, expected);
    }

    void outerChangeClosesInnerLevels()
    {
        QSumTableWidget table;
        Driver driver(&table);
        // Equal codes on every level insert nothing between two rows; a new outer group closes
        // the inner one although its code stays.
        table.populate(QStringLiteral("SELECT 'Итого 1', 'A', 'x1', 1 "
                                      "UNION ALL SELECT 'Итого 1', 'A', 'x2', 2 "
                                      "UNION ALL SELECT 'Итого 2', 'A', 'x3', 4"),
                       true);
        QCOMPARE(columnTexts(&table, 0),
                 QStringList({ "Итого 1", "  Группа A", "    x1", "    x2", "Итого 2", "  Группа A",
                               "    x3" }));
        QCOMPARE(columnTexts(&table, 1), QStringList({ "3", "3", "1", "2", "4", "4", "4" }));
        QVERIFY(driver.log.contains("finishTotal(2,Итого 1)"));
        // Between the two stands "startTotal(1,A)": the inner level closes and opens its successor
        // before the outer level closes, hence a distance of two.
        QCOMPARE(driver.log.indexOf("finishTotal(1,A)") + 2,
                 driver.log.indexOf("finishTotal(2,Итого 1)"));
    }

    void checkedLevelsThatAreZeroAreDropped()
    {
        QSumTableWidget table;
        // Read before the Driver exists, because its constructor overwrites the flags.
        QCOMPARE(table.groupCloseFlags, 14);
        Driver driver(&table);
        table.groupCloseFlags = QSumTableWidget::InsertTotalRow | QSumTableWidget::AddToNextLevel
            | QSumTableWidget::CheckNonZero;
        // The column is still expected to add up afterwards, so this call leaves the summing set
        // by the Driver in force.
        table.totalModel.setColumnsFlags({ 1 }, CellCheckNonZero, true);
        QSignalSpy passed(&table, &QSumTableWidget::dataPassedCheck);
        // "0" and "0.00" both count as zero although their texts differ, and "1 234.5" is read as
        // a number despite its grouping space.
        table.populate(QStringLiteral("SELECT 'Итого', 'A', 'x1', '0' "
                                      "UNION ALL SELECT 'Итого', 'A', 'x2', '0.00' "
                                      "UNION ALL SELECT 'Итого', 'B', 'x3', '1 234.5'"),
                       true);
        // Group A is neither shown nor added; its rows themselves were closed without a check.
        QCOMPARE(columnTexts(&table, 0),
                 QStringList({ "Итого", "    x1", "    x2", "  Группа B", "    x3" }));
        QCOMPARE(table.item(0, 1)->text(), QStringLiteral("1234.5"));
        QList<int> passedLevels;
        for (const QList<QVariant> &arguments : qAsConst(passed))
            passedLevels << arguments.at(0).toInt();
        // Three rows pass at level 0 without a check, then only group B at level 1 and the grand
        // total at level 2. Group A sums to zero, so it sends no signal and gets no row.
        QCOMPARE(passedLevels, QList<int>({ 0, 0, 0, 1, 2 }));
    }

    void cellsFollowTheColumnLayout()
    {
        QSumTableWidget table;
        Driver driver(&table);
        // The Driver has prepared two columns; the four given here make room for the check box in
        // column 2 and the text in column 3.
        table.totalModel.setUpLevels(3, 4, 1);
        table.totalModel.setColumnsFlags({ 1 }, 0x5);
        table.setCheckColumns({ 2 });
        QVERIFY(table.hasCheckColumns);
        table.blankCheckText = true;
        table.setEditableColumns({ 3 });
        table.columnTypes = { QVariant::String, QVariant::Double };
        // Column 0 takes its sort key from the text of column 3, so the cell showing "x2" sorts by
        // "key x2".
        table.setSortColumns({ 0 }, { 3 });
        table.setColumnsFormat({ 1 }, 2, 2, true);
        table.colourOffset = -20; // beyond the colour list: its last colour
        // Handlers run in the order they were connected, so this one adds its two columns after
        // the Driver has set the name and value and before the row is inserted.
        connect(&table, QOverload<const QSqlQuery &>::of(&QSumTableWidget::getData), &driver,
                [&table](const QSqlQuery &qry) {
                    table.totalModel.setCellText(0, 2, qry.value(2) == "x2" ? "1" : "0");
                    table.totalModel.setCellText(0, 3,
                                                 QStringLiteral("key ") + qry.value(2).toString());
                });
        table.populate(exampleRows, true);

        QCOMPARE(columnTexts(&table, 1),
                 QStringList({ "6.50", "3.50", "1.50", "2.00", "3.00", "3.00" }));
        // Row 3 is "x2", below the grand total, group A and "x1". Its key is the number 2, not the
        // shown text "2.00", because the column's type is Double.
        QCOMPARE(table.item(3, 1)->data(QTreeTableWidget::SortKeyRole), QVariant(2.0));
        QCOMPARE(table.item(3, 0)->data(QTreeTableWidget::SortKeyRole).toString(),
                 QStringLiteral("key x2"));
        QCOMPARE(table.item(3, 2)->checkState(), Qt::Checked);
        QCOMPARE(table.item(2, 2)->checkState(), Qt::Unchecked);
        // The "1" only sets the check state; blankCheckText keeps it from showing beside the box.
        QCOMPARE(table.item(3, 2)->text(), QString());
        QVERIFY(table.item(3, 3)->flags() & Qt::ItemIsEditable);
        QVERIFY(!(table.item(3, 1)->flags() & Qt::ItemIsEditable));
        QCOMPARE(table.item(0, 0)->foreground().color().rgb(), qRgb(0x80, 0x80, 0x80));
    }

    void emptyAndFailingQueries()
    {
        QSumTableWidget table;
        Driver driver(&table);
        QSignalSpy columnsInfo(&table, &QTreeTableWidget::columnsInfo);
        // A valid query without rows still announces its columns once, but it opens no group, so
        // the Driver hears nothing and no totals row appears.
        table.populate(QStringLiteral("SELECT 'Итого', 'A', 'x', 1 WHERE 0"), true);
        QCOMPARE(table.rowCount(), 0);
        QCOMPARE(columnsInfo.count(), 1);
        QCOMPARE(driver.log, QStringList());
        QVERIFY(topLevelWindows<QErrDialog>().isEmpty());
        QVERIFY(!QApplication::overrideCursor());

        // Filling the table first shows that the failing query below removes the old rows and does
        // not leave stale data on view.
        table.populate(exampleRows, true);
        QCOMPARE(table.rowCount(), 6);
        driver.log.clear();
        columnsInfo.clear();
        {
            DebugCapture debug;
            table.populate(QStringLiteral("SELECT nosuch FROM nowhere"), true);
        }
        QCOMPARE(table.rowCount(), 0);
        QCOMPARE(columnsInfo.count(), 0);
        QCOMPARE(driver.log, QStringList());
        QCOMPARE(topLevelWindows<QErrDialog>().size(), 1);
        // The error window has no other owner in this test and would be counted by later checks of
        // the open windows.
        qDeleteAll(topLevelWindows<QErrDialog>());
        // The wait cursor has to be taken back on the failing path too, or it would stay for the
        // whole application.
        QVERIFY(!QApplication::overrideCursor());
    }

    void progressMovesOncePerPercent_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("moves");
        // The expected moves are the smaller of the row count and 100: 3 rows move the bar three
        // times, 250 rows once per 2.5 rows on average, 2000 rows once per 20.
        QTest::newRow("small fill: every row") << 3 << 3;
        QTest::newRow("a hundred rows") << 100 << 100;
        QTest::newRow("uneven percents") << 250 << 100;
        QTest::newRow("large fill") << 2000 << 100;
    }

    // Every move of the bar runs the event loop, which lays the growing table out anew.
    void progressMovesOncePerPercent()
    {
        QFETCH(int, rows);
        QFETCH(int, moves);
        QSumTableWidget table;
        QProgressPanel progress;
        table.progressPanel = &progress;
        Driver driver(&table);
        // valueChanged is sent only when the value really changes, so the spy counts moves and not
        // calls.
        QSignalSpy moved(progress.progressBar, &QProgressBar::valueChanged);
        table.populate(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                      "FROM n WHERE i < %1) SELECT 'Итого', 'A', 'x' || i, 1 "
                                      "FROM n")
                           .arg(rows),
                       true);
        QCOMPARE(moved.count(), moves);
        // The bar counts rows, not percents, and must end on the full number even when most rows
        // are skipped.
        QCOMPARE(moved.last().at(0).toInt(), rows);
        // The rows share their codes, so the fill adds just one group row and one grand total.
        QCOMPARE(table.rowCount(), rows + 2);
    }

    // Cancelling stops the reading but not the closing: the row at hand is still inserted and the
    // open groups get their totals, so the table stays consistent with 1.5 on each line.
    void cancelClosesTheOpenGroups()
    {
        QSumTableWidget table;
        QProgressPanel progress;
        table.progressPanel = &progress;
        table.setSortingEnabled(true);
        Driver driver(&table);
        bool shownDuringFill = false;
        driver.onGetData = [&progress, &shownDuringFill] {
            shownDuringFill = !progress.isHidden();
            // click() runs the handler at once, so the cancel is already known when the first row
            // is inserted.
            progress.pbCancel->click();
        };
        table.populate(exampleRows, true);

        QVERIFY(shownDuringFill);
        QVERIFY(progress.isHidden());
        QVERIFY(table.isSortingEnabled());
        QCOMPARE(columnTexts(&table, 0), QStringList({ "Итого", "  Группа A", "    x1" }));
        QCOMPARE(columnTexts(&table, 1), QStringList({ "1.5", "1.5", "1.5" }));
        // The row the cancel stopped on opens the successors of the closed groups.
        QCOMPARE(driver.log,
                 QStringList({ "needCheckTotalData", "startTotal(1,A)", "startTotal(2,A)",
                               "getData", "insertCurrentRow", "finishTotal(1,A)", "startTotal(1,A)",
                               "finishTotal(2,Итого)", "startTotal(2,A)" }));
    }

    void matrixRows_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("key order") << 0 << QStringList { "Итого",  "  Группа A", "    x1",
                                                         "    x2", "  Группа B", "    x3" };
        QTest::newRow("reversed") << 1 << QStringList { "Итого",      "  Группа B", "    x3",
                                                        "  Группа A", "    x2",     "    x1" };
    }

    void matrixRows()
    {
        QFETCH(int, direction);
        QFETCH(QStringList, names);
        QSumTableWidget table;
        Driver driver(&table);
        QGroupedRows matrix(QList<int>(), direction);
        // The rows go in out of order, so the expected names show the matrix's ordering and not
        // that of the inserts. Reversing turns round the groups and the rows within them, while
        // each total stays at the head of its group.
        matrix.insert({ "Итого", "B", "x3" }, { "3" }, false);
        matrix.insert({ "Итого", "A", "x2" }, { "2" }, false);
        matrix.insert({ "Итого", "A", "x1" }, { "1.5" }, false);
        table.populate(&matrix, true);
        QCOMPARE(columnTexts(&table, 0), names);
        QCOMPARE(table.item(0, 1)->text(), QStringLiteral("6.5"));

        QGroupedRows empty;
        // The second argument of populate says whether old rows are cleared: with false the six
        // rows stay beside an empty matrix, with true they go.
        table.populate(&empty, false);
        QCOMPARE(table.rowCount(), 6);
        table.populate(&empty, true);
        QCOMPARE(table.rowCount(), 0);
    }

    void neitherTableTakesDrops()
    {
        QSumTableWidget table;
        Driver driver(&table);
        table.setUpTotalTable(true);
        QVERIFY(showExposed(&table, QSize(400, 300)));
        table.populate(exampleRows, true);
        QCoreApplication::processEvents();
        // The counts and the grand total are kept to show that the drops below change neither
        // table.
        const int rows = table.rowCount();
        const int totals = table.totalTable->rowCount();
        QVERIFY(totals > 0);
        const QString grandTotal = table.totalTable->item(0, 1)->text();

        for (QTreeTableWidget *target :
             { static_cast<QTreeTableWidget *>(&table), table.totalTable }) {
            QVERIFY(!target->acceptDrops());
            QVERIFY(!target->viewport()->acceptDrops());
            QCOMPARE(target->dragDropMode(), QAbstractItemView::NoDragDrop);
            // Delivered by hand, as a drag from the other table would.
            target->selectRow(0);
            // With a row selected, a move that was accepted could overwrite or remove it. The type
            // named here is the one Qt's item views use for dragged cells.
            QMimeData data;
            data.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray());
            QDropEvent event(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            event.setDropAction(Qt::MoveAction);
            // Sending the event straight to the viewport passes by the check of acceptDrops that a
            // real drag would meet, so the table's own handling is tested too. It is handled
            // before the call returns, so a local event is enough.
            QCoreApplication::sendEvent(target->viewport(), &event);
        }
        QCOMPARE(table.rowCount(), rows);
        QCOMPARE(table.totalTable->rowCount(), totals);
        QCOMPARE(table.totalTable->item(0, 1)->text(), grandTotal);
    }

    void totalsTableFollowsTheTable()
    {
        QSumTableWidget table;
        Driver driver(&table);
        // The widths are set before the fill, and the totals table has to take them over as well.
        table.widths = { 150, 120 };
        table.setUpTotalTable(true);
        QVERIFY(showExposed(&table, QSize(400, 300)));
        table.populate(exampleRows, true);
        QCoreApplication::processEvents();

        // QRect::bottom() is the last pixel row inside the rectangle, so a table flush with the
        // bottom edge ends at height() - 1.
        const QRect pinned = table.totalTable->geometry();
        QCOMPARE(pinned.height(), table.rowHeight);
        QCOMPARE(pinned.bottom(), table.height() - 1);
        // The viewport is shortened to end above the totals table, with only the frame between, so
        // rows are not hidden behind it.
        QCOMPARE(table.viewport()->geometry().bottom() + 1 + table.frameWidth(), pinned.top());
        QCOMPARE(table.totalTable->columnWidth(1), 120);

        // 700 is wider than the 400 pixel window, so this both passes the new width on and brings
        // up the horizontal scroll bar.
        table.horizontalHeader()->resizeSection(1, 700);
        QCOMPARE(table.totalTable->columnWidth(1), 700);
        // The scroll bar appears only after a delayed layout, so the check runs the event loop
        // until it does.
        QTRY_VERIFY(table.horizontalScrollBar()->isVisible());
        // The scroll bar now takes the bottom: the totals table moves above it.
        QCOMPARE(table.totalTable->geometry().bottom(),
                 table.height() - 1 - table.horizontalScrollBar()->height() - table.frameWidth());
        // The two scroll bars are tied in both directions: 100 set on the main table reaches the
        // totals, and 40 set on the totals comes back.
        table.horizontalScrollBar()->setValue(100);
        QCOMPARE(table.totalTable->horizontalScrollBar()->value(), 100);
        table.totalTable->horizontalScrollBar()->setValue(40);
        QCOMPARE(table.horizontalScrollBar()->value(), 40);
        // The last row can be scrolled into view above the totals table.
        table.scrollToBottom();
        QCoreApplication::processEvents();
        const QRect last = table.visualRect(table.model()->index(table.rowCount() - 1, 0));
        // visualRect is in viewport coordinates, and the viewport ends above the totals table, so
        // a row inside it is not covered.
        QVERIFY(last.bottom() < table.viewport()->height());
    }
};

QTEST_MAIN(TestSumTableWidget)
#include "tst_sumtablewidget.moc"
