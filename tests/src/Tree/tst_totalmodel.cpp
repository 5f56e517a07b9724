/*
 * Checks a grid model that keeps running totals by level: a level owns a fixed number of model
 * rows, and texts can be summed from one level into the next. The cases write texts, flags and
 * codes by level, column and line, then read them back through the same addressing or through the
 * plain item rows. Qt Test runs the private slots as cases, and a case that needs a model builds
 * its own, so no state passes between them. On each model setUpLevels comes first, because it
 * creates the cells that the other calls address.
 */
#include "qtotalmodel.h"

#include <QtTest>

class TestTotalModel : public QObject
{
    Q_OBJECT

private slots:
    void gridOfEmptyCells()
    {
        QTotalModel model;
        // The arguments are levels, columns and lines per level, so 3 levels of 2 lines make 6
        // model rows.
        model.setUpLevels(3, 4, 2);
        QCOMPARE(model.levels(), 3);
        QCOMPARE(model.rowsPerLevel(), 2);
        QCOMPARE(model.rowCount(), 6);
        QCOMPARE(model.columnCount(), 4);
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 4; ++column) {
                // This check has to come first: a failed QVERIFY leaves the slot, so the next line
                // never dereferences a null item.
                QVERIFY(model.item(row, column));
                QCOMPARE(model.item(row, column)->text(), QString());
            }
        }
        // Line 1 of level 2 is model row 5.
        model.setCellText(2, 3, QStringLiteral("7"), 1);
        QCOMPARE(model.item(5, 3)->text(), QStringLiteral("7"));
        QCOMPARE(model.keptText(2, 3, 1), QStringLiteral("7"));

        // A level outside the grid is ignored or answered neutrally.
        model.setLevelCode(3, QStringLiteral("X"));
        model.setGroupRow(3, 9);
        QCOMPARE(model.levelCode(3), QString());
        QCOMPARE(model.groupRow(3), 0);
        QCOMPARE(model.groupRow(-1), 0);
        QVERIFY(!model.levelChanged(3));
        QVERIFY(model.passesCheck(3));

        // A rebuild forgets flags and codes.
        model.setCellFlags(0, 1, CellCheckNonZero);
        model.setLevelCode(1, QStringLiteral("A"));
        model.setUpLevels(2, 2, 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.cellFlags(0, 1), 0);
        QCOMPARE(model.levelCode(1), QString());
    }

    void watchersHearEveryChange()
    {
        QTotalModel model;
        model.setUpLevels(2, 2, 1);
        model.setCellFlags(1, 0, CellAccumulate);
        model.setCellText(0, 0, QStringLiteral("5"));
        // The spies start after the "5" is written, so that write is not part of the counts below.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy itemChanged(&model, &QStandardItemModel::itemChanged);
        model.setCellText(0, 1, QStringLiteral("7"));
        // Only the cell of level 1 is flagged, yet the 5 from level 0 is added to it: the flag
        // that matters is the one on the receiving cell.
        model.rollUp(0);
        model.clearLevel(0);
        // Two cells written, each in two roles, then the total, then both cells emptied.
        QCOMPARE(changed.count(), 8);
        QCOMPARE(itemChanged.count(), 8);
        // Signals 0 and 1 come from writing "7", 2 and 3 from the total in row 1, and 4 to 7 from
        // emptying the two cells of level 0.
        QCOMPARE(changed.at(2).at(0).toModelIndex(), model.index(1, 0));
    }

    void rollUpAddsDecimalTexts()
    {
        QTotalModel model;
        model.setUpLevels(3, 2, 1);
        // No level is named here, so levels 1 and 2 can both receive sums below. The extra bit 0x4
        // has to survive beside the accumulate bit.
        model.setColumnsFlags({ 1 }, CellAccumulate | 0x4);
        QCOMPARE(model.cellFlags(2, 1), 0x5);

        model.setCellText(1, 0, QStringLiteral("Дом 5"));
        model.setCellText(0, 0, QStringLiteral("кв. 1"));
        model.setCellText(0, 1, QStringLiteral("1 234.50"));
        model.rollUp(0);
        // The grouping space and the trailing zero are gone: "1 234.50" added to an empty cell
        // reads 1234.5.
        QCOMPARE(model.cellText(1, 1), QStringLiteral("1234.5"));
        // Without the flag the group's heading stays.
        QCOMPARE(model.cellText(1, 0), QStringLiteral("Дом 5"));

        model.setCellText(0, 1, QStringLiteral("0.50"));
        model.rollUp(0);
        // A second roll-up adds to the total already there instead of replacing it: 1234.5 + 0.50
        // = 1235.0.
        QCOMPARE(model.cellText(1, 1), QStringLiteral("1235.0"));
        QCOMPARE(model.keptText(1, 1), QStringLiteral("1235.0"));

        // Sums that floating point would spoil stay exact.
        model.setCellText(1, 1, QStringLiteral("0.1"));
        model.setCellText(2, 1, QStringLiteral("0.2"));
        model.rollUp(1);
        // In binary doubles 0.1 + 0.2 gives 0.30000000000000004, which would show up in the text.
        QCOMPARE(model.cellText(2, 1), QStringLiteral("0.3"));

        // The last level has nothing above it.
        model.rollUp(2);
        QCOMPARE(model.cellText(2, 1), QStringLiteral("0.3"));
    }

    // A level passes when at least one flagged cell holds a non-zero number, or when it has no
    // flagged cell at all.
    void passesCheck_data()
    {
        QTest::addColumn<QStringList>("values"); // one per check column
        QTest::addColumn<bool>("passes");
        QTest::newRow("zero") << QStringList { "0" } << false;
        QTest::newRow("zero with decimals") << QStringList { "0.00" } << false;
        QTest::newRow("empty") << QStringList { "" } << false;
        QTest::newRow("all zero or empty") << QStringList { "0", "0.00", "" } << false;
        QTest::newRow("one cent with a comma") << QStringList { "0", "0,01", "" } << true;
        QTest::newRow("grouped by a space") << QStringList { "1 000" } << true;
        QTest::newRow("grouped by a no-break space") << QStringList { "1\u00A0000" } << true;
        QTest::newRow("negative") << QStringList { "-0.5" } << true;
        QTest::newRow("no check cell") << QStringList() << true;
    }

    void passesCheck()
    {
        QFETCH(QStringList, values);
        QFETCH(bool, passes);
        QTotalModel model;
        model.setUpLevels(2, 4, 1);
        // A non-zero cell without the flag does not count.
        model.setCellText(1, 0, QStringLiteral("5"));
        // The values go to columns 1 to 3, since column 0 holds the unflagged 5. A data row with
        // more than three values would need a wider grid.
        for (int i = 0; i < values.size(); ++i) {
            model.setCellFlags(1, i + 1, CellCheckNonZero);
            model.setCellText(1, i + 1, values.at(i));
        }
        QCOMPARE(model.passesCheck(1), passes);
    }

    void passesCheckOverEveryLine()
    {
        QTotalModel model;
        model.setUpLevels(1, 1, 2);
        model.setCellFlags(0, 0, CellCheckNonZero, false, 0);
        model.setCellFlags(0, 0, CellCheckNonZero, false, 1);
        QVERIFY(!model.passesCheck(0));
        model.setCellText(0, 0, QStringLiteral("2"), 1);
        QVERIFY(model.passesCheck(0));
    }

    void clearingKeepsFlags()
    {
        QTotalModel model;
        model.setUpLevels(3, 2, 1);
        model.setCellFlags(1, 1, CellAccumulate);
        // The true argument adds the flag to those already set, so both remain.
        model.setCellFlags(1, 1, CellCheckNonZero, true);
        QCOMPARE(model.cellFlags(1, 1), CellAccumulate | CellCheckNonZero);
        model.setLevelColumnsFlags(1, { 0 }, 0x10);
        model.setCellText(1, 1, QStringLiteral("3"));
        model.setLevelCode(1, QStringLiteral("A"));
        model.setLevelCode(2, QStringLiteral("T"));
        // The code "A" differs from the open code, which is still unset. openLevel then takes "A"
        // over as the open code, and the level counts as unchanged.
        QVERIFY(model.levelChanged(1));
        model.openLevel(1);
        QVERIFY(!model.levelChanged(1));
        QCOMPARE(model.openCode(1), QStringLiteral("A"));
        model.setGroupRow(1, 4);

        // Clearing one level empties its texts but leaves its flags and its open code, so the
        // level can be filled again without a new setup.
        model.clearLevel(1);
        QCOMPARE(model.cellText(1, 1), QString());
        QCOMPARE(model.keptText(1, 1), QString());
        QCOMPARE(model.cellFlags(1, 1), CellAccumulate | CellCheckNonZero);
        QCOMPARE(model.cellFlags(1, 0), 0x10);
        QCOMPARE(model.openCode(1), QStringLiteral("A"));

        model.setCellText(2, 0, QStringLiteral("Итого"));
        // A reset goes further than clearLevel: codes, open codes and group rows go on every
        // level, and only the flags stay.
        model.resetLevels();
        QCOMPARE(model.cellText(2, 0), QString());
        QCOMPARE(model.cellFlags(1, 1), CellAccumulate | CellCheckNonZero);
        for (int level = 0; level < 3; ++level) {
            QCOMPARE(model.openCode(level), QString());
            QCOMPARE(model.levelCode(level), QString());
            QCOMPARE(model.groupRow(level), 0);
        }

        model.clearFlags();
        QCOMPARE(model.cellFlags(1, 1), 0);
        QCOMPARE(model.cellFlags(1, 0), 0);
    }
};

// The model is tested without any widget, so no GUI application object is created.
QTEST_GUILESS_MAIN(TestTotalModel)
#include "tst_totalmodel.moc"
