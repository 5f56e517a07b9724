/*
 * Checks how QPopStandardItemModel turns a query or a flat string list into cells, with their
 * text, alignment and check marks, and which signals a fill sends. Formats, alignments and check
 * columns are set on the model before populate, which applies them to the cells it creates. The
 * shared table tst_items is built anew by init before each test, and cleanup removes error windows
 * and an extra connection afterwards. Much of the date handling depends on the global
 * mainDatabase, so a test that swaps it has to put it back.
 */
#include "QGUIExtender.h"
#include "commonutilities.h"
#include "qerrdialog.h"
#include "qpopstandarditemmodel.h"
#include "testsupport.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

// Qt Test also runs init and cleanup around each row of a _data slot, so no row sees what another
// one left behind.
class TestPopStandardItemModel : public QObject
{
    Q_OBJECT

private:
    // Returns the QVariant itself, because an invalid one means that the model set no alignment,
    // which a conversion to int would hide as 0.
    static QVariant alignment(const QPopStandardItemModel &model, int row, int column)
    {
        return model.index(row, column).data(Qt::TextAlignmentRole);
    }

    // An invalid result means the cell has no check box, which is different from 0, an unchecked
    // one.
    static QVariant checkState(const QPopStandardItemModel &model, int row, int column)
    {
        return model.index(row, column).data(Qt::CheckStateRole);
    }

    // Missing data and an empty text both come back as an empty string, so this cannot tell one
    // from the other.
    static QString text(const QPopStandardItemModel &model, int row, int column)
    {
        return model.index(row, column).data().toString();
    }

    // The rows announced by rowPopulated, each with the code its query stood on.
    struct PopulatedRows
    {
        explicit PopulatedRows(QPopStandardItemModel *model)
        {
            // The lambda keeps a pointer to this object and the connection lasts as long as the
            // model. The object must therefore not be copied or moved, and no fill may run after
            // it is gone.
            QObject::connect(model, &QPopStandardItemModel::rowPopulated,
                             [this](int row, const QSqlQuery &qry) {
                                 // Reads the second column, so a query watched this way needs the
                                 // code in that place. The read works only while the query still
                                 // stands on the announced row.
                                 rows.append({ row, qry.value(1).toInt() });
                             });
        }
        QList<QPair<int, int>> rows;
    };

private slots:
    void init()
    {
        // Each row brings its own edge cases: a valid date, a malformed one, NULL, an empty text
        // and a date with a time. The flag column has no type, so SQLite keeps numbers and texts
        // as inserted, while REAL makes the amounts 1 and 2 come back as doubles.
        TestDb::createMain(QStringLiteral(
            "CREATE TABLE tst_items (name TEXT, code INTEGER, amount REAL, day TEXT, flag);"
            "INSERT INTO tst_items VALUES ('Alpha', 1, 12.5, '2019-04-30', 1),"
            " ('Beta', 2, 3.25, '2019-04-3x', 't'), ('Gamma', 3, NULL, NULL, 0),"
            " ('Delta', 4, 1, '', NULL), ('Epsilon', 5, 2, '2019-04-30 10:00', 'false');"));
    }

    void cleanup()
    {
        // Done here and not in the tests, since a failing QCOMPARE leaves its test at once and
        // would skip any clearing further down.
        qDeleteAll(topLevelWindows<QErrDialog>());
        // The model that held a handle to this connection was local to the test and is gone by
        // now, as removeDatabase requires. For a name that was never added the call does nothing.
        QSqlDatabase::removeDatabase(QStringLiteral("tst_other"));
    }

    // An empty driver name leaves the SQLite connection of the tests in place.
    void formatValue_data()
    {
        QTest::addColumn<QString>("mainDriver");
        QTest::addColumn<QString>("modelDriver");
        QTest::addColumn<bool>("numberFormat");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");

        QTest::newRow("iso date") << ""
                                  << "" << false << "2019-04-30"
                                  << "30.04.2019";
        // The value has the form of a date but its day does not parse, so the cell stays empty and
        // does not show the raw text.
        QTest::newRow("no date of that shape") << ""
                                               << "" << false << "2019-04-3x"
                                               << "";
        QTest::newRow("date with time") << ""
                                        << "" << false << "2019-04-30 10:00"
                                        << "2019-04-30 10:00";
        QTest::newRow("other shape") << ""
                                     << "" << false << "2019/04/30"
                                     << "2019/04/30";
        // Two decimals are filled up and the thousands set apart, so 1234.5 becomes 1 234.50.
        QTest::newRow("formatted column") << ""
                                          << "" << true << "1234.5"
                                          << "1 234.50";
        // The expected text comes from formatNumber itself, so this row pins only that the number
        // format is applied and the date conversion is not.
        QTest::newRow("formatted column never a date")
            << ""
            << "" << true << "2019-04-30" << formatNumber(QStringLiteral("2019-04-30"), 2, 2, true);
        QTest::newRow("main database on the server") << "QPSQL"
                                                     << "" << false << "2019-04-30"
                                                     << "30.04.2019";
        // With this driver on the main database the date text is passed through unchanged.
        QTest::newRow("main database elsewhere") << "QMYSQL"
                                                 << "" << false << "2019-04-30"
                                                 << "2019-04-30";
        // This row and the next swap the two drivers: the main database decides whether dates are
        // converted, and the model's own connection has no say.
        QTest::newRow("model elsewhere, main on SQLite") << ""
                                                         << "QMYSQL" << false << "2019-04-30"
                                                         << "30.04.2019";
        QTest::newRow("main elsewhere, model on SQLite") << "QMYSQL"
                                                         << "QSQLITE" << false << "2019-04-30"
                                                         << "2019-04-30";
    }

    void formatValue()
    {
        QFETCH(QString, mainDriver);
        QFETCH(QString, modelDriver);
        QFETCH(bool, numberFormat);
        QFETCH(QString, value);
        QFETCH(QString, shown);

        // Keeps the handle of the global connection so that it can be put back after the call.
        const QSqlDatabase sqlite = mainDatabase;
        QPopStandardItemModel model;
        if (!modelDriver.isEmpty())
            model.database = QSqlDatabase::addDatabase(modelDriver, QStringLiteral("tst_other"));
        if (numberFormat)
            model.setColumnsFormat({ 3 }, 2, 2, true);
        if (!mainDriver.isEmpty())
            mainDatabase = QSqlDatabase::addDatabase(mainDriver, QStringLiteral("tst_main"));
        // The result is stored first and compared only after the global is restored. A QCOMPARE at
        // this point would return on failure and leave the next tests on the wrong database.
        const QString result = model.formatValue(3, value);
        mainDatabase = sqlite;
        // mainDatabase was assigned back just before, so no handle to this connection is left when
        // it is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("tst_main"));
        QCOMPARE(result, shown);
        // Only the formatted column is formatted.
        if (numberFormat)
            QCOMPARE(model.formatValue(2, QStringLiteral("1234.5")), QStringLiteral("1234.5"));
    }

    // The two numbers are the least and the most decimals, and the last argument turns grouping
    // on.
    void laterFormatOfAColumnWins()
    {
        QPopStandardItemModel model;
        model.setColumnsFormat({ 1, 2 }, 0, 3, true);
        model.setColumnsFormat({ 2 }, 2, 2, false);
        // Extra digits are cut off, not rounded: 1234.56789 gives .567 with three decimals and .56
        // with two, where rounding would give .568 and .57.
        QCOMPARE(model.formatValue(1, QStringLiteral("1234.56789")), QStringLiteral("1 234.567"));
        QCOMPARE(model.formatValue(2, QStringLiteral("1234.56789")), QStringLiteral("1234.56"));
        // Column 2 was set twice but does not make a third entry.
        QCOMPARE(model.numberFormats.rows.size(), 2);
    }

    void fillFromQuery()
    {
        QPopStandardItemModel model;
        model.setColumnsFormat({ 2 }, 2, 2, false);
        PopulatedRows populated(&model);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // The false switches off alignment by value type, which is why the amounts are found
        // without one below.
        model.populate(
            QStringLiteral("SELECT name, code, amount, day FROM tst_items ORDER BY code"), false);
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.rowCount(), 5);
        // The five rows are inserted in one step, so views get one rowsInserted and not five.
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(text(model, 0, 0), QStringLiteral("Alpha"));
        QCOMPARE(text(model, 0, 1), QStringLiteral("1"));
        QCOMPARE(text(model, 0, 2), QStringLiteral("12.50"));
        QCOMPARE(text(model, 0, 3), QStringLiteral("30.04.2019"));
        // Beta's day is the malformed date, which shows as an empty cell.
        QCOMPARE(text(model, 1, 3), QString());
        QCOMPARE(text(model, 2, 2), QString()); // NULL is no number
        QCOMPARE(text(model, 4, 3), QStringLiteral("2019-04-30 10:00"));
        QVERIFY(!alignment(model, 0, 2).isValid());

        // The codes run one ahead of the rows because of the ORDER BY, so each pair proves that
        // the query stood on the row it was announced with.
        QCOMPARE(populated.rows,
                 (QList<QPair<int, int>> { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 5 } }));

        // A refill starts from an empty model, header texts included.
        model.setHeaderData(0, Qt::Horizontal, QStringLiteral("Наименование"));
        populated.rows.clear();
        // A valid query without a result still sets the columns: two of them, no rows and no
        // rowPopulated.
        model.populate(QStringLiteral("SELECT name, code FROM tst_items WHERE code > 9"), false);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(populated.rows.isEmpty());
        // The text set above is gone and QStandardItemModel gives its default, the column number
        // counted from 1.
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("1"));

        // An empty query text clears the model, columns included, and unlike a failing query it
        // opens no error window.
        model.populate(QString(), false);
        QCOMPARE(model.columnCount(), 0);
        QCOMPARE(topLevelWindows<QErrDialog>().size(), 0);
    }

    // The two rows stand for the two forms of populate, from a query and from a string list.
    void cellsAnnouncedOnce_data()
    {
        QTest::addColumn<bool>("fromQuery");
        QTest::newRow("query") << true;
        QTest::newRow("list") << false;
    }

    // Whoever watches the model, a combo box's completer among them, hears of a fill's cells
    // once and not once per cell.
    void cellsAnnouncedOnce()
    {
        QFETCH(bool, fromQuery);
        QPopStandardItemModel model;
        // A check column is included because its cells get a check state besides their text, which
        // could otherwise be announced separately.
        model.checkColumns = { 2 };
        PopulatedRows populated(&model);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        if (fromQuery)
            model.populate(QStringLiteral("SELECT name, code, flag FROM tst_items ORDER BY code"),
                           true);
        else
            model.populate(QStringList { "Alpha", "1", "1", "Beta", "2", "0" }, 3, true);
        // The one signal spans the whole table: from cell (0, 0) to (4, 2) for the query, and to
        // (1, 2) for the list, whose six strings make two rows of three.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex(), model.index(0, 0));
        QCOMPARE(changed.first().at(1).toModelIndex(),
                 model.index(model.rowCount() - 1, model.columnCount() - 1));
        // A fill from a list has no query to hand over, so it sends no rowPopulated.
        QCOMPARE(populated.rows.size(), fromQuery ? 5 : 0);
        QCOMPARE(text(model, 1, 0), QStringLiteral("Beta"));
        QVERIFY(model.isChecked(0, 2));

        changed.clear();
        // Without rows there is no cell to announce, so dataChanged must not be sent with an
        // invalid index.
        model.populate(QStringLiteral("SELECT name FROM tst_items WHERE code > 9"), true);
        QCOMPARE(changed.count(), 0);
    }

    void alignmentByValueType()
    {
        QPopStandardItemModel model;
        // Entries go by column position, so this one covers column 0 and leaves the others to
        // their value type.
        model.setColumnsAlignment({ int(Qt::AlignCenter) });
        // The amount is selected twice to show both cases: in column 0 the listed alignment wins
        // over the type, and in column 3 the type decides.
        model.populate(QStringLiteral("SELECT amount, name, code, amount, day FROM tst_items "
                                      "ORDER BY code"),
                       true);
        QCOMPARE(alignment(model, 0, 0).toInt(), int(Qt::AlignCenter)); // listed
        QVERIFY(!alignment(model, 0, 1).isValid()); // text
        QVERIFY(!alignment(model, 0, 2).isValid()); // SQLite integers are 64-bit
        QCOMPARE(alignment(model, 0, 3).toInt(), int(Qt::AlignRight | Qt::AlignVCenter)); // double
        QVERIFY(!alignment(model, 0, 4).isValid());

        // The same kind of double gets no alignment once the second argument is false.
        model.populate(QStringLiteral("SELECT name, amount FROM tst_items"), false);
        QVERIFY(!alignment(model, 0, 1).isValid());
    }

    void checkColumnsFromQuery_data()
    {
        QTest::addColumn<bool>("blankText");
        QTest::newRow("mark only") << true;
        QTest::newRow("mark and text") << false;
    }

    void checkColumnsFromQuery()
    {
        QFETCH(bool, blankText);
        QPopStandardItemModel model;
        model.checkColumns = { 1 };
        // When set, the cell keeps its mark but loses the value's text; the marks are the same
        // either way.
        model.blankCheckText = blankText;
        model.populate(QStringLiteral("SELECT name, flag FROM tst_items ORDER BY code"), true);
        const QList<int> states { 2, 2, 0, 0, 0 }; // 1, 't', 0, NULL, 'false'
        const QStringList values { "1", "t", "0", "", "false" };
        for (int row = 0; row < states.size(); ++row) {
            QCOMPARE(checkState(model, row, 1).toInt(), states.at(row));
            QCOMPARE(text(model, row, 1), blankText ? QString() : values.at(row));
            QVERIFY(!alignment(model, row, 1).isValid());
            QCOMPARE(model.isChecked(row, 1), states.at(row) == 2);
        }
        // Column 0 is not among the check columns, so it has no state at all and not just an
        // unchecked one.
        QVERIFY(!checkState(model, 0, 0).isValid());
    }

    void fillFromList()
    {
        QPopStandardItemModel model;
        model.checkColumns = { 2 };
        model.setColumnsAlignment({ int(Qt::AlignRight) });
        PopulatedRows populated(&model);
        // Seven strings at three per row make two full rows, and the seventh is dropped.
        model.populate(QStringList { "2019-04-30", "1", "1", "Beta", "2", "yes", "dropped" }, 3,
                       true);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 3);
        // Values from a list go through the same date conversion as those from a query.
        QCOMPARE(text(model, 0, 0), QStringLiteral("30.04.2019"));
        QCOMPARE(text(model, 1, 1), QStringLiteral("2"));
        QCOMPARE(alignment(model, 0, 0).toInt(), int(Qt::AlignRight));
        QVERIFY(!alignment(model, 0, 1).isValid()); // every text is a text
        QCOMPARE(checkState(model, 0, 2).toInt(), 2);
        QCOMPARE(checkState(model, 1, 2).toInt(), 0); // only numbers count here
        QCOMPARE(text(model, 0, 2), QString());
        QVERIFY(populated.rows.isEmpty());

        // An empty list leaves no columns either, even though a width of 3 was given.
        model.populate(QStringList(), 3, true);
        QCOMPARE(model.columnCount(), 0);
        // A width of 0 cannot divide the strings into rows, so the model stays empty.
        model.populate(QStringList { "a", "b" }, 0, true);
        QCOMPARE(model.rowCount(), 0);
    }

    // Calls for a single cell respect checkColumns, while those for a whole column write whatever
    // the column is.
    void checkOperationsKeepToCheckColumns()
    {
        QPopStandardItemModel model;
        model.checkColumns = { 1 };
        model.populate(QStringLiteral("SELECT name, flag, code FROM tst_items ORDER BY code"),
                       true);

        // Gamma's flag is 0, so the first toggle checks the cell and the second one clears it
        // again.
        model.toggleChecked(2, 1);
        QVERIFY(model.isChecked(2, 1));
        model.toggleChecked(2, 1);
        QVERIFY(!model.isChecked(2, 1));
        model.setChecked(3, 1, true);
        QCOMPARE(checkState(model, 3, 1).toInt(), 2);

        // Column 2 is no check column: single cells stay, whole-column writes go through.
        model.toggleChecked(0, 2);
        model.setChecked(0, 2, true);
        QVERIFY(!checkState(model, 0, 2).isValid());
        QVERIFY(!model.isChecked(0, 2));
        // The state is written to every row, but isChecked still answers false, since column 2 is
        // not among the check columns.
        model.setColumnChecked(2, true);
        QCOMPARE(checkState(model, 4, 2).toInt(), 2);
        QVERIFY(!model.isChecked(4, 2));

        // With no check columns the refill leaves the plain values in place, and checksFromValues
        // then has to work out the marks from them.
        model.checkColumns.clear();
        model.populate(QStringLiteral("SELECT name, flag FROM tst_items ORDER BY code"), false);
        model.checksFromValues(1, false);
        QCOMPARE(checkState(model, 1, 1).toInt(), 2); // t
        QCOMPARE(checkState(model, 3, 1).toInt(), 0); // empty
        QCOMPARE(checkState(model, 4, 1).toInt(), 0); // false
        QCOMPARE(text(model, 1, 1), QStringLiteral("t"));
        // True blanks the texts after the marks are taken from them, while the false above kept
        // them.
        model.checksFromValues(1, true);
        QCOMPARE(text(model, 1, 1), QString());

        // Writes one value under the given role into each row; the last row is read to show that
        // the whole column was reached.
        model.setColumnData(0, QStringLiteral("tip"), Qt::ToolTipRole);
        QCOMPARE(model.index(4, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("tip"));
    }

    void failingQuery()
    {
        QPopStandardItemModel model;
        // Fills the model first, so that the failing query has rows and columns to clear away.
        model.populate(QStringLiteral("SELECT name, code FROM tst_items"), false);
        // Connected after the first fill, so it would record only rows announced by the failing
        // one.
        PopulatedRows populated(&model);
        DebugCapture debug;
        model.populate(QStringLiteral("SELECT name FROM tst_nosuch"), true);
        QCOMPARE(model.columnCount(), 0);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(populated.rows.isEmpty());
        QCOMPARE(topLevelWindows<QErrDialog>().size(), 1);
        const QStringList lines = debug.programMessages();
        // Three lines are logged for the failure, the query first; its quotation marks are those
        // QDebug puts around a QString.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.first(), QStringLiteral("\"SELECT name FROM tst_nosuch\""));
        // An override cursor left behind would stay over the whole application, so none may remain
        // after a failure.
        QVERIFY(!QApplication::overrideCursor());
    }

    void otherDatabase()
    {
        {
            // The inner block ends the model's life, and with it its handle to the second
            // connection, before that connection is dropped below.
            QPopStandardItemModel model;
            QCOMPARE(model.database.connectionName(), mainDatabase.connectionName());
            // tst_far is created only in the second database, so reading it shows that the fill
            // used the model's connection and not the main one.
            model.database = TestDb::createFias(QStringLiteral(
                "CREATE TABLE tst_far (name TEXT); INSERT INTO tst_far VALUES ('Far');"));
            model.populate(QStringLiteral("SELECT name FROM tst_far"), false);
            QCOMPARE(text(model, 0, 0), QStringLiteral("Far"));
        }
        TestDb::drop(QStringLiteral("FIAS_BASE"));
    }
};

// The error windows and the override cursor need the QApplication that this macro creates.
QTEST_MAIN(TestPopStandardItemModel)
#include "tst_popstandarditemmodel.moc"
