/*
 * Checks the column side of a tree table widget: number formats, titles, widths, typed sort keys,
 * header sorting and row heights. The cases set public fields such as widths, hiddenColumns and
 * columnTypes, then call the method that reads them, so the fields have to be filled before that
 * call. Width cases show the table first and compute the expected pixels from its real viewport,
 * because the frame and style decide that size. Sort cases store a key made by typedValue beside
 * each text, and the rows are then ordered by these keys and not by what the cells display.
 */
#include "qtreetablewidget.h"
#include "testsupport.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

class TestTreeTableColumns : public QObject
{
    Q_OBJECT

private:
    // Reads the widths in column order; a hidden column reports 0.
    static QList<int> columnWidths(const QTreeTableWidget &table)
    {
        QList<int> result;
        for (int column = 0; column < table.columnCount(); ++column)
            result.append(table.columnWidth(column));
        return result;
    }
    static int available(const QTreeTableWidget &table)
    {
        // Space the fit can share out, measured from the left edge of column 0. With a viewport of
        // 400 and column 0 at position 0 this is 400 - 0 - 17 = 383.
        return table.viewport()->width() - table.columnViewportPosition(0) - 17;
    }
    // Rows of texts, each cell keyed by typedValue of its column.
    static void fillKeyed(QTreeTableWidget &table, const QList<QStringList> &rows)
    {
        // The first row sets the column count, so the list must not be empty and no later row may
        // be longer, or item() would return null for the extra column.
        table.setColumnCount(rows.first().size());
        for (const QStringList &values : rows) {
            const int row = table.rowCount();
            // This insertRow also creates the cells of the row at level 0, which is why item() can
            // be used at once.
            table.insertRow(row, 0);
            for (int column = 0; column < values.size(); ++column) {
                table.item(row, column)->setText(values.at(column));
                // typedValue looks up columnTypes at this moment, so a case has to set the types
                // before it calls this helper.
                table.item(row, column)
                    ->setData(QTreeTableWidget::SortKeyRole,
                              table.typedValue(column, values.at(column)));
            }
        }
    }

private slots:
    void formatValue_data()
    {
        QTest::addColumn<bool>("blankZeros");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero blanked") << true << 0 << "0"
                                      << "";
        // Zero is recognised by value and not by spelling, so "0.00" and "0,00" are blanked like
        // "0", even in a column without a format.
        QTest::newRow("zero with decimals blanked") << true << 0 << "0.00"
                                                    << "";
        QTest::newRow("zero with comma blanked") << true << 0 << "0,00"
                                                 << "";
        QTest::newRow("empty") << true << 0 << ""
                               << "";
        QTest::newRow("formatted zero blanked") << true << 2 << "0"
                                                << "";
        // A text that is not a number passes through, although blankZeros is on.
        QTest::newRow("name kept") << true << 0 << "Иванов"
                                   << "Иванов";
        QTest::newRow("zero kept") << false << 0 << "0"
                                   << "0";
        QTest::newRow("formatted") << true << 2 << "1234.5"
                                   << "1 234.50";
        QTest::newRow("formatted, zeros shown") << false << 2 << "1234.5"
                                                << "1 234.50";
        // Rounding to two decimals and grouping by threes keep the sign: -1234567.891 becomes -1
        // 234 567.89.
        QTest::newRow("formatted negative") << true << 2 << "-1234567.891"
                                            << "-1 234 567.89";
        QTest::newRow("formatted zero shown") << false << 2 << "0"
                                              << "0.00";
        // Column 3 allows 0 to 3 decimals without grouping, so 1234.5 gains neither a zero nor a
        // space.
        QTest::newRow("second format") << true << 3 << "1234.5"
                                       << "1234.5";
        QTest::newRow("no format") << true << 1 << "1234.5"
                                   << "1234.5";
    }
    void formatValue()
    {
        QFETCH(bool, blankZeros);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QTreeTableWidget table;
        table.blankZeros = blankZeros;
        table.setColumnsFormat({ 2, 3 }, 2, 2, true);
        // Column 3 is already in the list above; the later call wins for it, while column 2 keeps
        // two fixed decimals with grouping.
        table.setColumnsFormat({ 3 }, 0, 3, false);
        // An empty column list sets no format. Column 1 still shows 1234.5 and not five decimals.
        table.setColumnsFormat({}, 5, 5, true);
        QCOMPARE(table.formatValue(column, text), expected);
    }

    void formatEntries()
    {
        QTreeTableWidget table;
        table.setColumnsFormat({ 3, 1 }, 2, 2, true);
        table.setColumnsFormat({ 3 }, 0, 3, false);
        // Three columns were named in two calls, but column 3 twice, so its entry is replaced and
        // two remain.
        QCOMPARE(table.numberFormats.rows.size(), 2);
        // The entries are sorted by key, so column 1 comes first although 3 was named before it.
        QCOMPARE(table.numberFormats.rows.firstKey(), QList<QVariant>({ QVariant(1) }));
        // The entry holds the fewest decimals, the most decimals and the grouping flag as texts,
        // in the order of the arguments.
        QCOMPARE(table.numberFormats.rows.value({ QVariant(3) }), QStringList({ "0", "3", "0" }));
    }

    void setUpColumns()
    {
        QTreeTableWidget table;
        table.setColumnCount(4);
        QVERIFY(showExposed(&table, QSize(420, 300)));
        table.setColumnHidden(2, true);
        table.widths = { 50, 60 };
        // The titles are supplied only while the signal is being handled. They reach the header
        // only if setUpColumns emits columnsInfo before it reads them.
        connect(&table, &QTreeTableWidget::columnsInfo, this, [&table] {
            table.titles = QStringList({ "Код", "Имя" });
        });
        QSignalSpy info(&table, &QTreeTableWidget::columnsInfo);
        table.setUpColumns();
        QCOMPARE(info.count(), 1);
        QCOMPARE(table.horizontalHeaderItem(1)->text(), QStringLiteral("Имя"));
        // Two titles for four columns: the columns past the list get no header item.
        QVERIFY(!table.horizontalHeaderItem(2));
        QCOMPARE(table.columnWidth(0), 50);
        QCOMPARE(table.columnWidth(1), 60);
        // The column was hidden by hand, but hiddenColumns is empty. Each setup applies the list
        // afresh and shows what is not in it.
        QVERIFY(!table.isColumnHidden(2));

        table.hiddenColumns = { 0, 3 };
        table.setUpColumns();
        QVERIFY(table.isColumnHidden(0));
        QVERIFY(table.isColumnHidden(3));
        QVERIFY(!table.isColumnHidden(2));
    }

    void stretch()
    {
        QTreeTableWidget table;
        table.setColumnCount(4);
        QVERIFY(showExposed(&table, QSize(420, 300)));
        table.widths = { 50, 60, 70, 80 };
        table.hiddenColumns = { 2 };
        table.stretchColumn = 1;
        table.setUpColumns();
        // The column takes what is left after its own start, the margin and its visible right
        // neighbours. Hidden column 2 does not count, so a viewport of 400 would give 400 - 50 -
        // 17 - 80 = 253.
        const int expected = table.viewport()->width() - table.columnViewportPosition(1) - 17 - 80;
        // Makes sure the window is wide enough for the stretch to differ from the listed width of
        // 60.
        QVERIFY(expected > 60);
        QCOMPARE(table.columnWidth(1), expected);

        // Neighbours wider than the viewport: the column keeps its width.
        table.widths = { 50, 60, 70, 800 };
        table.setUpColumns();
        // With 800 to its right the remainder is negative, so the listed 60 stands and the earlier
        // stretched width is not kept.
        QCOMPARE(table.columnWidth(1), 60);
    }

    void fitWidens()
    {
        QTreeTableWidget table;
        table.setColumnCount(3);
        QVERIFY(showExposed(&table, QSize(420, 300)));
        table.widths = { 100, 50, 80 };
        table.fitFlags = QTreeTableWidget::FitToViewport;
        table.setUpColumns();
        // Without rows the fit is skipped and no base widths are recorded, so the listed widths
        // stay as they are.
        QVERIFY(!table.baseWidthsTaken);
        QCOMPARE(columnWidths(table), QList<int>({ 100, 50, 80 }));

        table.insertRow(0, 0);
        table.setUpColumns();
        QVERIFY(table.baseWidthsTaken);
        QCOMPARE(table.baseWidthsSum, 230);
        // Computed in float and cut to int like the expected widths in the widget, since another
        // precision could change a truncated pixel. With 383 available the factor is about 1.665,
        // and 100, 50 and 80 become 166, 83 and 133.
        const float factor = float(available(table)) / 230.0f;
        QVERIFY(factor > 1.0f);
        const QList<int> fitted = { int(100 * factor), int(50 * factor), int(80 * factor) };
        QCOMPARE(columnWidths(table), fitted);

        // Base widths are taken once: a fit without a width list does not compound.
        table.widths.clear();
        // With the list gone, the widths have to come from the recorded base. Scaling the current
        // 166 again by 1.665 would give 276.
        table.fitColumnsWidth(false);
        QCOMPARE(columnWidths(table), fitted);
    }

    void fitNarrowsOnlyWhenForced()
    {
        QTreeTableWidget table;
        table.setColumnCount(3);
        table.insertRow(0, 0);
        QVERIFY(showExposed(&table, QSize(420, 300)));
        table.widths = { 400, 100, 200 };
        table.hiddenColumns = { 1 };
        table.fitFlags = QTreeTableWidget::FitToViewport;
        table.setUpColumns();
        // The hidden column's 100 is left out of the sum: 400 + 200 = 600.
        QCOMPARE(table.baseWidthsSum, 600);
        // The factor is below 1 here, and without FitMayNarrow the columns keep their listed
        // widths even though they do not fit.
        QCOMPARE(table.columnWidth(0), 400);
        QCOMPARE(table.columnWidth(2), 200);

        table.fitFlags = QTreeTableWidget::FitToViewport | QTreeTableWidget::FitMayNarrow;
        table.setUpColumns();
        const float factor = float(available(table)) / 600.0f;
        QVERIFY(factor < 1.0f);
        // Now the shrink is allowed. With 383 available the factor is about 0.638, which turns 400
        // and 200 into 255 and 127.
        QCOMPARE(table.columnWidth(0), int(400 * factor));
        QCOMPARE(table.columnWidth(2), int(200 * factor));
        QVERIFY(table.isColumnHidden(1));
    }

    void typedValue_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("date") << int(QVariant::Date) << "05.01.2019" << QVariant(QDate(2019, 1, 5));
        // Only day.month.year is read; another order gives an invalid date and not a guess.
        QTest::newRow("bad date") << int(QVariant::Date) << "2019-01-05" << QVariant(QDate());
        QTest::newRow("true") << int(QVariant::Bool) << "1" << QVariant(true);
        QTest::newRow("false word") << int(QVariant::Bool) << "False" << QVariant(false);
        QTest::newRow("empty bool") << int(QVariant::Bool) << "" << QVariant(false);
        QTest::newRow("double") << int(QVariant::Double) << "9.5" << QVariant(9.5);
        // Cells show a decimal comma, and shares sort by their value.
        QTest::newRow("decimal comma") << int(QVariant::Double) << "9,5" << QVariant(9.5);
        QTest::newRow("share") << int(QVariant::Double) << "1/4" << QVariant(0.25);
        // The whole part is added to the fraction: 2 + 1/2 = 2.5.
        QTest::newRow("share with a whole part")
            << int(QVariant::Double) << "2 1/2" << QVariant(2.5);
        // A zero denominator gives 0, so the key stays a finite number that can be ordered.
        QTest::newRow("share over zero") << int(QVariant::Double) << "1/0" << QVariant(0.0);
        QTest::newRow("not a double") << int(QVariant::Double) << "abc" << QVariant(0.0);
        QTest::newRow("int") << int(QVariant::Int) << "42" << QVariant(42);
        // The text is not cut to 4: what does not read as an integer becomes 0.
        QTest::newRow("not an int") << int(QVariant::Int) << "4.2" << QVariant(0);
        QTest::newRow("string") << int(QVariant::String) << "abc" << QVariant("abc");
    }
    void typedValue()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QVariant, expected);
        QTreeTableWidget table;
        table.columnTypes = { QVariant::String, QVariant::Type(type) };
        const QVariant value = table.typedValue(1, text);
        // The type is compared separately, because QVariant equality can convert between types and
        // would accept an int 0 for a double 0.
        QCOMPARE(value.userType(), expected.userType());
        QCOMPARE(value, expected);
        // Column 2 lies past the end of columnTypes, so its text comes back unconverted.
        QCOMPARE(table.typedValue(2, text), QVariant(text));
    }

    void sortsByTypedKeys_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("sorted");
        // The unreadable date has an invalid key and sorts first. As plain text, 01.02.2019 would
        // come before 05.01.2019.
        QTest::newRow("dates by calendar")
            << int(QVariant::Date) << QStringList({ "01.02.2019", "bad", "05.01.2019" })
            << QStringList({ "bad", "05.01.2019", "01.02.2019" });
        // Cells with equal keys keep their earlier order, so "1" stays ahead of "true".
        QTest::newRow("flags") << int(QVariant::Bool) << QStringList({ "1", "0", "true", "" })
                               << QStringList({ "0", "", "1", "true" });
        // Compared as text, "100" would come before "9.5".
        QTest::newRow("numbers") << int(QVariant::Double)
                                 << QStringList({ "10", "9.5", "-1", "100" })
                                 << QStringList({ "-1", "9.5", "10", "100" });
        // Capital B precedes small a, and the Latin letters precede the Cyrillic ones. No locale
        // rules are applied.
        QTest::newRow("texts by code units")
            << int(QVariant::String) << QStringList({ "б", "Я", "a", "B" })
            << QStringList({ "B", "a", "Я", "б" });
    }
    void sortsByTypedKeys()
    {
        QFETCH(int, type);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, sorted);
        QTreeTableWidget table;
        table.columnTypes = { QVariant::Type(type) };
        QList<QStringList> rows;
        for (const QString &text : texts)
            rows.append(QStringList({ text }));
        fillKeyed(table, rows);
        table.sortItems(0, Qt::AscendingOrder);
        QCOMPARE(columnTexts(&table, 0), sorted);
    }

    void cellsWithoutKeysKeepTheirOrder()
    {
        QTreeTableWidget table;
        table.setColumnCount(2);
        const QStringList names = { "в", "а", "б", "г" };
        for (int row = 0; row < names.size(); ++row) {
            table.insertRow(row, 0);
            table.item(row, 1)->setText(names.at(row));
        }
        table.setSortingEnabled(true);
        table.sortItems(1, Qt::AscendingOrder);
        QCOMPARE(columnTexts(&table, 1), names);
        table.sortItems(1, Qt::DescendingOrder);
        // Without keys no cell is less than another, so a stable sort leaves the rows alone in
        // both directions.
        QCOMPARE(columnTexts(&table, 1), names);
    }

    void headerClickSortsAndRenumbers()
    {
        QTreeTableWidget table;
        table.columnTypes = { QVariant::Int, QVariant::String, QVariant::Double };
        fillKeyed(table, { { "1", "в", "30" }, { "2", "а", "10" }, { "3", "б", "20" } });
        QVERIFY(showExposed(&table, QSize(420, 300)));
        table.numberColumn = 0;
        table.setRowHidden(1, true);
        // The position is taken from the section's current place in the header viewport, so it has
        // to be worked out anew for each click.
        const auto clickHeader = [&table](int column) {
            QHeaderView *header = table.horizontalHeader();
            const QPoint pos(header->sectionViewportPosition(column) + 5, 5);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, pos);
        };

        // Sorting off: neither a sort nor new numbers.
        clickHeader(2);
        QCOMPARE(columnTexts(&table, 1), QStringList({ "в", "а", "б" }));
        QCOMPARE(columnTexts(&table, 0), QStringList({ "1", "2", "3" }));

        // A click on column 1 sorts by the numbers of column 2 and renumbers every row.
        table.setSortingEnabled(true);
        table.setSortColumns({ 1 }, { 2 });
        // A click on the section that already has the indicator flips its order, so starting from
        // descending makes the click below sort ascending.
        table.horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
        clickHeader(1);
        QCOMPARE(table.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(columnTexts(&table, 2), QStringList({ "10", "20", "30" }));
        QCOMPARE(columnTexts(&table, 0), QStringList({ "1", "2", "3" }));
        int hidden = 0;
        for (int row = 0; row < table.rowCount(); ++row)
            hidden += table.isRowHidden(row) ? 1 : 0;
        // One row was hidden before the sort and one is hidden after it. The numbers 1 to 3 above
        // include that row.
        QCOMPARE(hidden, 1);

        // A column without a key column sorts by itself, then renumbers.
        clickHeader(2);
        // This click ends in descending order, so the row with 30 becomes number 1.
        QCOMPARE(columnTexts(&table, 2), QStringList({ "30", "20", "10" }));
        QCOMPARE(columnTexts(&table, 0), QStringList({ "1", "2", "3" }));

        // Renumbering the sorted column itself keeps the order.
        clickHeader(0);
        // Writing to the sorted column of a QTableWidget can move rows at once, which could upset
        // the numbering halfway through.
        QCOMPARE(columnTexts(&table, 0), QStringList({ "1", "2", "3" }));
    }

    void itemOrderCompares()
    {
        QUserSortedTableWidgetItem date;
        QUserSortedTableWidgetItem text;
        date.setData(QTreeTableWidget::SortKeyRole, QDate(2019, 1, 5));
        text.setData(QTreeTableWidget::SortKeyRole, QStringLiteral("2019-02-01"));
        // The keys have different types. The date's ISO form, 2019-01-05, precedes 2019-02-01.
        QVERIFY(date < text);
        QUserSortedTableWidgetItem none;
        QUserSortedTableWidgetItem other;
        // Neither item is less than the other, so a sort treats cells without keys as equal.
        QVERIFY(!(none < other));
        QVERIFY(!(other < none));
    }

    // Cells that look alike are measured once; the heights stay those of QTableView's own fit.
    void rowsFitTheirContentsAsTheViewFitsThem()
    {
        QTreeTableWidget table;
        table.treeColumn = -1;
        table.setColumnCount(4);
        // A narrow column makes the longer texts wrap, so their height depends on the width as
        // well as on the text.
        table.setColumnWidth(1, 60);
        table.setColumnsAlignment({ int(Qt::AlignRight), int(Qt::AlignLeft | Qt::AlignTop) });
        const QStringList texts { QStringLiteral("1"),
                                  QStringLiteral("Иванов Иван Иванович"),
                                  QStringLiteral("две\nстроки"),
                                  QString(),
                                  QLatin1String(""),
                                  QStringLiteral("Иванов") };
        // Six texts over 24 rows repeat each combination several times, while check boxes and one
        // large font make some cells with equal text look different.
        for (int row = 0; row < 24; ++row) {
            table.insertRow(row, 0);
            for (int column = 0; column < 3; ++column)
                table.item(row, column)->setText(texts.at((row + column) % texts.size()));
            if (row % 3 == 0)
                table.item(row, 3)->setCheckState(row % 2 ? Qt::Checked : Qt::Unchecked);
            if (row == 7)
                table.item(row, 1)->setFont(QFont(table.font().family(), 20));
        }
        table.resizeRowsToContents();
        QList<int> fitted;
        for (int row = 0; row < table.rowCount(); ++row)
            fitted << table.verticalHeader()->sectionSize(row);
        // Flattening the rows first ensures that the heights read next come from the second fit
        // and are not left over from the first.
        for (int row = 0; row < table.rowCount(); ++row)
            table.setRowHeight(row, 5);
        // The method is not virtual, so the cast to QTableView selects the base version.
        static_cast<QTableView &>(table).resizeRowsToContents();
        for (int row = 0; row < table.rowCount(); ++row)
            QCOMPARE(fitted.at(row), table.verticalHeader()->sectionSize(row));
        // Rows 1 and 7 carry the same texts, as they are six apart, and neither has a check box.
        // Only the font differs, so a height reused by text alone would fail here.
        QVERIFY(fitted.at(7) > fitted.at(1));
    }

    void headerTitles()
    {
        QTreeTableWidget table;
        table.setColumnCount(3);
        table.setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("old")));
        table.setColumnsHeaderTitle({ "Код", "Имя" });
        QCOMPARE(table.horizontalHeaderItem(0)->text(), QStringLiteral("Код"));
        // A missing header item is created with the widget's own item class, while the existing
        // one in column 0 only gets its new text.
        QVERIFY(dynamic_cast<QUserSortedTableWidgetItem *>(table.horizontalHeaderItem(1)));
        QCOMPARE(table.horizontalHeaderItem(1)->text(), QStringLiteral("Имя"));
        QVERIFY(!table.horizontalHeaderItem(2));
    }
};

// Widgets need a full application object, unlike a bare model.
QTEST_MAIN(TestTreeTableColumns)
#include "tst_treetablecolumns.moc"
