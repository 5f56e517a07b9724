#include "application.h"
#include "qfrozencolumnsview.h"
#include "qsumtablewidget.h"
#include "testsupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// A summary table whose number and name columns stay at the left edge while its eight wide
// columns scroll sideways, with a totals row under it: the frozen columns cover the cells that
// moved away, drawn, clicked, sorted and scrolled as the table's own.
class TestFrozenColumns : public QObject
{
    Q_OBJECT

private:
    // Deleted with the window that a test puts it in, or by the fixture.
    QPointer<QSumTableWidget> table;

    static constexpr int rows = 40;
    static constexpr int nameColumn = 1;
    static constexpr int checkColumn = 9;

    QFrozenColumnsView *frozen() const { return table->frozenColumns(); }
    QFrozenColumnsView *frozenTotals() const { return table->totalTable->frozenColumns(); }
    QScrollBar *sideways() const { return table->horizontalScrollBar(); }

    void scrollRight()
    {
        sideways()->setValue(sideways()->maximum());
        processPostedEvents();
    }

    // The cell's rectangle as the view shows it, in the table's viewport.
    QRect shownCell(const QTableView *view, int row, int column) const
    {
        const QRect cell = view->visualRect(view->model()->index(row, column));
        return QRect(view->viewport()->mapTo(table, cell.topLeft()) - table->viewport()->pos(),
                     cell.size());
    }

    // The frozen columns' part of the table, header included, as the screen shows it.
    QImage frozenPart() const
    {
        const QRect area = table->viewport()->geometry();
        const int header = table->horizontalHeader()->height();
        return table
            ->grab(QRect(area.left(), area.top() - header, frozen()->coveredWidth(),
                         area.height() + header))
            .toImage();
    }

private slots:
    void init()
    {
        table = new QSumTableWidget;
        table->totalModel.setUpLevels(2, 10, 1);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setFocusPolicy(Qt::StrongFocus);
        table->treeColumn = -1;
        table->setColumnCount(10);
        table->titles = QStringList { QStringLiteral("№"), QStringLiteral("Собственник") };
        table->widths = { 30, 160 };
        for (int column = 2; column < 10; ++column) {
            table->titles << QStringLiteral("Столбец %1").arg(column);
            table->widths << 120;
        }
        table->setCheckColumns({ checkColumn });
        table->setAlternatingRowColors(true);
        table->setUpTotalTable(true);
        table->freezeColumns(nameColumn);
        table->setUpColumns();
        for (int row = 0; row < rows; ++row) {
            table->insertRow(row, 0);
            table->item(row, 0)->setText(QString::number(row + 1));
            // The names sort the other way round than the rows stand.
            const QString name
                = QStringLiteral("Собственник %1").arg(rows - row, 2, 10, QLatin1Char('0'));
            table->item(row, nameColumn)->setText(name);
            table->item(row, nameColumn)->setData(QTreeTableWidget::SortKeyRole, name);
            for (int column = 2; column < checkColumn; ++column)
                table->item(row, column)->setText(QString::number(row * column));
            table->item(row, checkColumn)->setCheckState(Qt::Unchecked);
        }
        table->totalTable->setColumnCount(10);
        table->totalTable->insertRow(0, 0);
        table->totalTable->item(0, nameColumn)->setText(QStringLiteral("ИТОГО"));
        table->updateTotalTableGeometry();
        QVERIFY(showExposed(table, QSize(600, 400)));
        QVERIFY(sideways()->maximum() > frozen()->coveredWidth());
    }

    void cleanup()
    {
        delete table;
        table = nullptr;
        qApp->setStyleSheet(QString());
    }

    // Unscrolled the table shows the cells itself; scrolled, the frozen columns lie over its
    // left edge, header and totals row alike, and the totals scroll in step.
    void showOnlyWhileScrolled()
    {
        QVERIFY(frozen()->isHidden());
        QVERIFY(frozenTotals()->isHidden());
        QList<QRect> names;
        for (int row = 0; row < rows; ++row)
            names << shownCell(table, row, nameColumn);
        const QRect total = shownCell(table->totalTable, 0, nameColumn);
        scrollRight();
        QVERIFY(frozen()->isVisible());
        QVERIFY(frozenTotals()->isVisible());
        QCOMPARE(table->totalTable->horizontalScrollBar()->value(), sideways()->value());
        QCOMPARE(frozen()->coveredWidth(), table->columnWidth(0) + table->columnWidth(nameColumn));
        for (int column = 2; column < 10; ++column)
            QVERIFY(frozen()->isColumnHidden(column));
        for (int row = 0; row < rows; ++row)
            QCOMPARE(shownCell(frozen(), row, nameColumn), names.at(row));
        QCOMPARE(shownCell(frozenTotals(), 0, nameColumn), total);
        QCOMPARE(frozen()->horizontalHeader()->height(), table->horizontalHeader()->height());
        QCOMPARE(frozen()->y(), table->horizontalHeader()->y());

        sideways()->setValue(0);
        QVERIFY(frozen()->isHidden());
        QVERIFY(frozenTotals()->isHidden());
    }

    // The frozen columns draw what the unscrolled table drew there: the alternating rows, the
    // selected one with the focus frame of the current cell, a row of three lines, the
    // captions, under either colour scheme.
    void drawWhatTheTableDrew_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("none") << QString();
        QTest::newRow("grey") << ":/files/res/starter.qss";
        QTest::newRow("dark orange") << ":/files/res/darkOrange.qss";
    }
    void drawWhatTheTableDrew()
    {
        QFETCH(QString, scheme);
        if (!scheme.isEmpty())
            QVERIFY(applyColorScheme(qApp, scheme));
        table->item(2, nameColumn)->setText(QStringLiteral("Собственник с очень длинной фамилией"));
        table->resizeRowsToContents();
        const QTableView *view = table;
        QVERIFY(view->rowHeight(2) > view->rowHeight(3));
        QVERIFY(showActive(table));
        table->setFocus();
        QVERIFY(table->hasFocus());
        table->selectRow(3);
        processPostedEvents();
        const QImage unscrolled = frozenPart();
        scrollRight();
        const QTableView *frozenView = frozen();
        QCOMPARE(frozenView->rowHeight(2), view->rowHeight(2));
        QImage scrolled = frozenPart();
        // Without a style sheet the style draws the frozen name caption as the last of a header.
        const int captions = scheme.isEmpty() ? table->horizontalHeader()->height() : 0;
        const QRect compared(0, captions, scrolled.width(), scrolled.height() - captions);
        QVERIFY(scrolled.copy(compared) == unscrolled.copy(compared));
    }

    // A click on a frozen cell selects its row and makes it current, takes the focus from the
    // field that had it and reaches the table's click signals, without scrolling it; keys then
    // move the current row in the table, which stays scrolled.
    void clicksActOnTheTable()
    {
        QWidget window;
        auto *field = new QLineEdit(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(table);
        window.resize(600, 460);
        QVERIFY(showActive(&window));
        field->setFocus();
        QVERIFY(field->hasFocus());
        scrollRight();
        const int scrolled = sideways()->value();
        QSignalSpy clicks(table, &QTableWidget::cellClicked);
        const QModelIndex name = table->model()->index(4, nameColumn);
        QTest::mouseClick(frozen()->viewport(), Qt::LeftButton, {},
                          frozen()->visualRect(name).center());
        QCOMPARE(table->currentRow(), 4);
        QCOMPARE(table->selectedRows(), QList<int> { 4 });
        QVERIFY(table->hasFocus());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.first().value(0).toInt(), 4);
        QCOMPARE(sideways()->value(), scrolled);

        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(table->currentRow(), 5);
        QCOMPARE(sideways()->value(), scrolled);
        QVERIFY(frozen()->isVisible());

        // The scrolled columns take their ticks as before.
        const QRect box = table->visualRect(table->model()->index(5, checkColumn));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          QPoint(box.left() + 10, box.center().y()));
        QCOMPARE(table->item(5, checkColumn)->checkState(), Qt::Checked);

        const QStringList menu
            = contextMenuTexts(frozen()->viewport(), frozen()->visualRect(name).center());
        QVERIFY(!menu.isEmpty());
        QCOMPARE(menu, contextMenuTexts(table->viewport(), box.center()));
    }

    // A click on a frozen caption sorts the table as a click on its own caption does.
    void captionsSortTheTable()
    {
        table->setSortingEnabled(true);
        table->horizontalHeader()->setSortIndicator(nameColumn, Qt::DescendingOrder);
        scrollRight();
        QSignalSpy clicks(table->horizontalHeader(), &QHeaderView::sectionClicked);
        QHeaderView *captions = frozen()->horizontalHeader();
        const QPoint name(captions->sectionViewportPosition(nameColumn) + 20,
                          captions->height() / 2);
        QTest::mouseClick(captions->viewport(), Qt::LeftButton, {}, name);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.first().value(0).toInt(), nameColumn);
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), nameColumn);
        QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        QStringList names;
        for (int row = 0; row < rows; ++row)
            names << table->item(row, nameColumn)->text();
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(names, sorted);
        QCOMPARE(frozen()->model()->index(0, nameColumn).data().toString(), names.first());
        QCOMPARE(captions->sortIndicatorSection(), nameColumn);
    }

    // Scrolled up or down and fitted to their contents, the frozen rows stay beside the table's; a
    // cell that lies under the frozen columns is scrolled out beside them, a frozen one scrolls the
    // table only up and down.
    void scrollWithTheTable()
    {
        scrollRight();
        table->item(1, nameColumn)->setText(QStringLiteral("Собственник с очень длинной фамилией"));
        table->resizeRowsToContents();
        const QTableView *view = table;
        QVERIFY(view->rowHeight(1) > view->rowHeight(0));
        const QTableView *frozenView = frozen();
        QCOMPARE(frozenView->rowHeight(1), view->rowHeight(1));
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        processPostedEvents();
        QCOMPARE(shownCell(frozen(), rows - 1, nameColumn).top(),
                 table->rowViewportPosition(rows - 1));

        const int scrolled = sideways()->value();
        table->scrollTo(table->model()->index(0, nameColumn));
        QCOMPARE(sideways()->value(), scrolled);
        QCOMPARE(table->rowViewportPosition(0), 0);
        QCOMPARE(shownCell(frozen(), 0, nameColumn).top(), 0);

        table->scrollTo(table->model()->index(0, 2));
        QCOMPARE(table->columnViewportPosition(2), frozen()->coveredWidth());

        // A wheel over the frozen columns scrolls the table.
        QWheelEvent wheel(QPointF(10, 10), frozen()->viewport()->mapToGlobal(QPoint(10, 10)),
                          QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(frozen()->viewport(), &wheel);
        QVERIFY(table->verticalScrollBar()->value() > 0);
        QCOMPARE(frozen()->verticalScrollBar()->value(), table->verticalScrollBar()->value());
    }
};

QTEST_MAIN(TestFrozenColumns)
#include "tst_frozencolumns.moc"
