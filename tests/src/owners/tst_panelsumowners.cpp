/*
 * Drives the owners' register panel as a user would, through its combo box, check box and buttons,
 * and compares the cells, the participant rows and the printed document with values worked out by
 * hand. init() fills a fresh database for every test function and data row, and cleanup() ends
 * each with a check for reported database errors. Most tests go through load(), which chooses a
 * house and presses OK, then read the table and grandTotal(). The panel is used in two ways:
 * free-standing, with the house chosen by the user, and inside FrmSumOwners, with house and
 * meeting fixed, where owners can be added to the meeting.
 */
#include "documentfixture.h"
#include "frmsumowners.h"
#include "mainwindow.h"
#include "meetingowners.h"
#include "panelsumowners.h"
#include "qerrdialog.h"
#include "qpopcombobox.h"
#include "qpoplistwidget.h"
#include "qprndialog.h"
#include "qprogresspanel.h"
#include "qsumtablewidget.h"
#include "reestrreport.h"
#include "testsupport.h"
#include "viewerrecorder.h"

#include <QAction>
#include <QCheckBox>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QtTest>

#include <sqlite3.h>

// House 1: flat 2 held by Андреев and Борисова, half each of 60.5; flat 10 with two rooms of one
// owner each (25 and 15); an archived owner of flat 2. House 2: an owner whose share has a zero
// denominator and one third of 45.3, which floating point reads as 15.099999999999998. House 3
// has no owners; house 4 one flat of 50 in thirds. Meeting 1 of house 1: Андреев takes part as
// an owner, Борисова as an absent owner, Васильев is the chairman.
static const char *registerSql = R"(
INSERT INTO houses (house_code, house_name, house) VALUES
    (1, 'г. Энск, ул. Садовая, д. 5', '5'), (2, 'г. Энск, ул. Мира, д. 1', '1'),
    (3, 'г. Энск, ул. Пустая, д. 9', '9'), (4, 'г. Энск, ул. Мира, д. 3', '3');
INSERT INTO accounts (account_code, house_code, flat, room) VALUES
    (1, 1, '2', NULL), (2, 1, '10', '1'), (3, 1, '10', '2'), (4, 2, '1', NULL), (5, 2, '2', NULL),
    (6, 4, '3', NULL);
INSERT INTO persons (person_code, person_name) VALUES
    (1, 'Андреев Андрей'), (2, 'Борисова Бэлла'), (3, 'Васильев Василий'),
    (4, 'Григорьев Григорий'), (5, 'Дмитриев Дмитрий'), (6, 'Егоров Егор'), (7, 'Жуков Жан'),
    (8, 'Зайцев Захар'), (9, 'Ильин Иван'), (10, 'Козлов Кирилл');
INSERT INTO vt_owners (owner_key, person_code, account_code, archive, share_numerator,
                       share_denominator, area, ownership_date, ownership_document) VALUES
    (1, 2, 1, 0, 1, 2, 60.5, '2015-03-01', 'Свидетельство 2'),
    (2, 1, 1, 0, 1, 2, 60.5, '2015-03-01', 'Свидетельство 1'),
    (3, 3, 2, 0, 1, 1, 25, '2016-05-20', 'Выписка 3'),
    (4, 4, 3, 0, 1, 1, 15, NULL, NULL),
    (5, 5, 1, 1, 1, 1, 60.5, '1999-01-01', 'Договор'),
    (6, 6, 4, 0, 1, 0, 50, NULL, NULL),
    (7, 7, 5, 0, 1, 3, 45.3, NULL, NULL),
    (8, 8, 6, 0, 1, 3, 50, NULL, NULL), (9, 9, 6, 0, 1, 3, 50, NULL, NULL),
    (10, 10, 6, 0, 1, 3, 50, NULL, NULL);
INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, meeting_date, voting_form) VALUES
    (1, 1, '1', '2124-06-01', 30000);
INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, owner_key,
                                     self) VALUES
    (1, 1, 30012, 2, 1), (2, 1, 30020, 1, 1), (3, 1, 30007, 3, 1);
)";

// The test reads widgets and members of the panel directly, so renaming a column constant, button
// or check box in the panel breaks it even when the behaviour stays the same.
class TestPanelSumOwners : public QObject
{
    Q_OBJECT

private:
    // Shows the dock's panel, chooses the house and loads it as the user does.
    static bool load(PanelSumOwners &panel, const QString &house, bool byPremises)
    {
        // A panel already on screen is not shown again, so a test may load several times. False
        // means the panel could not be made active, and callers wrap the call in QVERIFY to stop
        // there.
        if (!panel.isVisible() && !showActive(&panel))
            return false;
        // The house and the check box come before OK because changing either one empties the
        // table. The click toggles the box rather than setting it: a second call with byPremises
        // true on the same panel would untick it.
        panel.cmbHouseCode->select(house);
        if (byPremises)
            QTest::mouseClick(panel.cbTotalsByPremises, Qt::LeftButton);
        QTest::mouseClick(panel.pbOk, Qt::LeftButton);
        return true;
    }

    // Joins three columns of the separate total table into one list. With its single row the
    // result is label, share, area, such as "ИТОГО", "", "100,5"; an extra total row would
    // lengthen the list and fail the comparison.
    static QStringList grandTotal(const PanelSumOwners &panel)
    {
        return columnTexts(panel.sumTable->totalTable, PanelSumOwners::ColumnOwner)
            + columnTexts(panel.sumTable->totalTable, PanelSumOwners::ColumnShare)
            + columnTexts(panel.sumTable->totalTable, PanelSumOwners::ColumnShareArea);
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so rows added
    // or changed by one test are not seen by the next.
    void init() { TestDb::createMain(QString::fromUtf8(registerSql)); }

    void cleanup()
    {
        // Checked before the widgets are deleted, since the error dialog is itself a top-level
        // window and would be gone afterwards. This catches an SQL failure even in a test whose
        // own comparisons passed.
        QVERIFY2(topLevelWindows<QErrDialog>().isEmpty(), "a database error was reported");
        deleteTopLevelWidgets();
    }

    void form()
    {
        // Empty house and meeting give the free-standing form: totals by premises are offered,
        // adding participants is not, and the user picks the house.
        PanelSumOwners dock(nullptr, QString(), QString());
        QVERIFY(showActive(&dock));
        QCOMPARE(dock.sumTable->totalModel.columnCount(), 11);
        QCOMPARE(dock.sumTable->titles.at(4), QStringLiteral("Площадь\nдоли"));
        // Only the number, the owner and the document take the room of the width of 1200; the
        // short columns keep theirs unless their titles need more.
        const QList<int> widths = dock.sumTable->widths;
        for (const int column : { 2, 3, 4, 6 })
            QVERIFY(widths.at(column) >= 70);
        QCOMPARE(widths.at(5), 70);
        QVERIFY(widths.at(0) > 30 && widths.at(1) > 250 && widths.at(7) > 300);
        for (const int column : { 5, 8, 9, 10 })
            QVERIFY(dock.sumTable->isColumnHidden(column));
        QVERIFY(dock.cbTotalsByPremises->isVisible());
        QVERIFY(!dock.pbAddParticipants->isVisible());
        QVERIFY(!dock.pbPrint->isEnabled());
        QCOMPARE(dock.cmbHouseCode->count(), 4);
        // No house is chosen in advance, so the focus starts on the combo box, the first thing the
        // user needs.
        QCOMPARE(dock.cmbHouseCode->currentIndex(), -1);
        QCOMPARE(QApplication::focusWidget(), dock.cmbHouseCode);

        // With a house and a meeting given, the roles reverse: the house is fixed, the totals
        // check box is hidden and the button for adding participants appears.
        FrmSumOwners window(nullptr, QStringLiteral("1"), QStringLiteral("1"));
        // The window lives on the stack here, so deletion on close has to be off: closing it would
        // otherwise delete an object that was not made with new.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(showActive(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Реестр собственников"));
        QCOMPARE(window.windowModality(), Qt::WindowModal);
        PanelSumOwners *panel = window.panel;
        QCOMPARE(panel->cmbHouseCode->currentCode(), QStringLiteral("1"));
        QVERIFY(!panel->cmbHouseCode->isEnabled());
        QVERIFY(!panel->pbContextSearchAddress->isEnabled());
        QVERIFY(!panel->cbTotalsByPremises->isVisible());
        QVERIFY(panel->pbAddParticipants->isVisible());
        // Visible but disabled, because no rows have been loaded yet.
        // addsTheOwnersNotYetTakingPart() shows it enabled after loadRows().
        QVERIFY(!panel->pbAddParticipants->isEnabled());
        // The house is already set, so the focus goes straight to OK instead of the combo box.
        QCOMPARE(QApplication::focusWidget(), panel->pbOk);
    }

    void theMainWindowDocksTheRegister()
    {
        MainWindow window;
        window.findChild<QAction *>(QStringLiteral("actSumOwners"))->trigger();
        auto *panel = window.findChild<PanelSumOwners *>();
        QVERIFY(panel);
        QVERIFY(panel->houseCode.isEmpty());
        QVERIFY(panel->meetingKey.isEmpty());
        // The main window is not shown in this test, so isVisible() would be false for every
        // child. isVisibleTo() tells whether the widget would appear once its panel does, which is
        // the choice being tested.
        QVERIFY(panel->cbTotalsByPremises->isVisibleTo(panel));
        QVERIFY(!panel->pbAddParticipants->isVisibleTo(panel));
    }

    void houseRegister_data()
    {
        QTest::addColumn<QString>("house");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("owners");
        QTest::addColumn<QStringList>("premises");
        QTest::addColumn<QStringList>("shareAreas");
        QTest::addColumn<QStringList>("percents");
        QTest::addColumn<QStringList>("total");

        // Flat 2 stands before flat 10, which an order by text would reverse, and Андреев before
        // Борисова although his owner key is the larger. Percents are of the total area, each
        // rounded on its own: 30.25 / 100.5 gives 30,10 and 25 / 100.5 gives 24,88, so the column
        // adds up to 100,01.
        QTest::newRow("flats in number order, then names")
            << "1" << QStringList { "1", "2", "3", "4" }
            << QStringList { "Андреев Андрей", "Борисова Бэлла", "Васильев Василий",
                             "Григорьев Григорий" }
            << QStringList { "2", "2", "10, комн. 1", "10, комн. 2" }
            << QStringList { "30,25", "30,25", "25", "15" }
            << QStringList { "30,10", "30,10", "24,88", "14,93" }
            << QStringList { "ИТОГО", "", "100,5" };
        // The share 1/0 yields an area of 0 instead of an error or an empty cell. The total is
        // then only 45.3 / 3 = 15,1, which makes the other owner 100,00 percent.
        QTest::newRow("a zero denominator counts as nothing")
            << "2" << QStringList { "1", "2" } << QStringList { "Егоров Егор", "Жуков Жан" }
            << QStringList { "1", "2" } << QStringList { "0", "15,1" }
            << QStringList { "0,00", "100,00" } << QStringList { "ИТОГО", "", "15,1" };
        // Thirds of 50 read from floating point would add up to 50.0000000000001.
        QTest::newRow("one premises in thirds")
            << "4" << QStringList { "1", "2", "3" }
            << QStringList { "Зайцев Захар", "Ильин Иван", "Козлов Кирилл" }
            << QStringList { "3", "3", "3" } << QStringList { "16,6667", "16,6667", "16,6667" }
            << QStringList { "33,33", "33,33", "33,33" } << QStringList { "ИТОГО", "1", "50" };
    }

    // Runs once for each row of houseRegister_data(). QTEST compares an actual value with the
    // column of that name, so only the house has to be fetched.
    void houseRegister()
    {
        QFETCH(QString, house);
        PanelSumOwners panel(nullptr, QString(), QString());
        QVERIFY(load(panel, house, false));
        QSumTableWidget *table = panel.sumTable;
        QTEST(columnTexts(table, PanelSumOwners::ColumnNumber), "numbers");
        QTEST(columnTexts(table, PanelSumOwners::ColumnOwner), "owners");
        QTEST(columnTexts(table, PanelSumOwners::ColumnPremises), "premises");
        QTEST(columnTexts(table, PanelSumOwners::ColumnShareArea), "shareAreas");
        QTEST(columnTexts(table, PanelSumOwners::ColumnPercent), "percents");
        QTEST(grandTotal(panel), "total");
        QVERIFY(panel.pbPrint->isEnabled());
        QVERIFY(panel.pbPrint->toolTip().isEmpty());
        // House 1 is the one whose first owner has a date and a document in registerSql. The ISO
        // date 2015-03-01 is shown as 01.03.2015.
        if (house == QLatin1String("1")) {
            QCOMPARE(table->item(0, PanelSumOwners::ColumnShare)->text(), QStringLiteral("1/2"));
            QCOMPARE(table->item(0, PanelSumOwners::ColumnDate)->text(),
                     QStringLiteral("01.03.2015"));
            QCOMPARE(table->item(0, PanelSumOwners::ColumnDocument)->text(),
                     QStringLiteral("Свидетельство 1"));
            // Андреев has person code 1 but owner key 2, so this tells the two keys apart.
            QCOMPARE(table->item(0, PanelSumOwners::ColumnOwnerKey)->text(), QStringLiteral("2"));
        }

        // Another house empties the register and takes print away until the next load.
        panel.cmbHouseCode->select(QStringLiteral("3"));
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(table->totalTable->rowCount(), 0);
        QVERIFY(!panel.pbPrint->isEnabled());
        // House 3 has no owners. Print depends on a finished load and not on the number of rows,
        // so an empty register can still be printed.
        QTest::mouseClick(panel.pbOk, Qt::LeftButton);
        QCOMPARE(table->rowCount(), 0);
        QVERIFY(panel.pbPrint->isEnabled());
    }

    // Each owner's share of the area reads as in the register printed from the window: halves of
    // 55.85 as 27,925, not rounded to the areas' hundredths, thirds at the paper's decimals.
    void shareAreasAsTheRegisterPrintsThem_data()
    {
        QTest::addColumn<QString>("house");
        QTest::addColumn<QStringList>("shareAreas");
        QTest::newRow("halves") << "1" << QStringList { "30,25", "30,25", "25", "15" };
        QTest::newRow("a zero denominator, a third") << "2" << QStringList { "0", "15,1" };
        QTest::newRow("thirds") << "4" << QStringList { "16,6667", "16,6667", "16,6667" };
        QTest::newRow("halves of an odd hundredth") << "5" << QStringList { "27,925", "27,925" };
    }

    // Loads the same house in the panel and in the report and compares both with one expected
    // list, so a change of rounding in either place fails here.
    void shareAreasAsTheRegisterPrintsThem()
    {
        QFETCH(QString, house);
        QFETCH(QStringList, shareAreas);
        // House 5 is added here and not in registerSql, where it would change the count of four
        // houses that form() expects. Its keys 7, 11 and 12 continue those already used.
        QVERIFY(TestDb::runSql(
            QSqlDatabase::database(QStringLiteral("VT_BASE")),
            QStringLiteral("INSERT INTO houses (house_code, house_name, house) VALUES (5, 'г. "
                           "Энск, ул. Мира, д. 5', '5'); INSERT INTO accounts (account_code, "
                           "house_code, flat) VALUES (7, 5, '1'); INSERT INTO vt_owners "
                           "(owner_key, person_code, account_code, archive, share_numerator, "
                           "share_denominator, area) VALUES (11, 1, 7, 0, 1, 2, 55.85), (12, 2, 7, "
                           "0, 1, 2, 55.85);")));
        PanelSumOwners panel(nullptr, QString(), QString());
        QVERIFY(load(panel, house, false));
        QCOMPARE(columnTexts(panel.sumTable, PanelSumOwners::ColumnShareArea), shareAreas);

        DocumentFolder folder;
        QVERIFY(folder.isValid());
        const QStringList rows = ReportFile::rows(CreateReestrReport(house));
        // The row of column numbers closes the table's heading, so the owners begin right after
        // it. A missing row gives -1 and fails the next check.
        const int numbers = rows.indexOf(QStringLiteral("1 | 2 | 3 | 4 | 5 | 6 | 7"));
        QVERIFY(numbers > 0);
        QStringList printed;
        // Fields count from zero, so 4 is the fifth column, the share's area. Each row after the
        // heading is taken, and one row too many or too few fails the comparison by length.
        for (const QString &row : rows.mid(numbers + 1))
            printed << row.section(QStringLiteral(" | "), 4, 4);
        QCOMPARE(printed, shareAreas);
    }

    // A third of an area comes from SQL as a floating value; the total is shown as an area.
    // Shares of several premises add up to nothing meaningful: the total leaves them out.
    void totalShownAsAnArea()
    {
        // Turns the share 1/0 into 1/3 of 50. The total is 16.6667 + 15.1 = 31.7667, shown with
        // two decimals as 31,77, while a single owner's share keeps up to four.
        TestDb::exec("UPDATE vt_owners SET share_denominator = 3 WHERE owner_key = 6");
        PanelSumOwners panel(nullptr, QString(), QString());
        QVERIFY(load(panel, QStringLiteral("2"), false));
        QCOMPARE(grandTotal(panel), (QStringList { "ИТОГО", "", "31,77" }));
    }

    void totalsByPremises()
    {
        PanelSumOwners panel(nullptr, QString(), QString());
        QVERIFY(load(panel, QStringLiteral("1"), true));
        QSumTableWidget *table = panel.sumTable;
        // A premises' total follows its owners; its area has the decimal comma of its rows.
        QCOMPARE(
            columnTexts(table, PanelSumOwners::ColumnOwner),
            QStringList({ "Андреев Андрей", "Борисова Бэлла", "Итого по помещению 2",
                          "Васильев Василий", "Григорьев Григорий", "Итого по помещению 10" }));
        // Total rows have no number and do not use one up: the owner after the first total is 3.
        QCOMPARE(columnTexts(table, PanelSumOwners::ColumnNumber),
                 QStringList({ "1", "2", "", "3", "4", "" }));
        QCOMPARE(columnTexts(table, PanelSumOwners::ColumnShareArea),
                 QStringList({ "30,25", "30,25", "60,5", "25", "15", "40" }));
        // A premises' percent comes from its area and not from the rounded rows above it: 40 /
        // 100.5 gives 39,80, whereas 24,88 + 14,93 would give 39,81.
        QCOMPARE(columnTexts(table, PanelSumOwners::ColumnPercent),
                 QStringList({ "30,10", "30,10", "60,20", "24,88", "14,93", "39,80" }));
        // The premises' totals are left out of the grand total; counting them too would give 201.
        QCOMPARE(grandTotal(panel), QStringList({ "ИТОГО", "", "100,5" }));
        // Print stays off even after a completed load while the totals are in the table, and the
        // tooltip tells the user why.
        QVERIFY(!panel.pbPrint->isEnabled());
        QCOMPARE(panel.pbPrint->toolTip(),
                 QStringLiteral("Печать c итогом по помещениям не доступна!"));

        // Unticking empties the table at once, like choosing another house, and print comes back
        // only after OK loads the plain register.
        QTest::mouseClick(panel.cbTotalsByPremises, Qt::LeftButton);
        QCOMPARE(table->rowCount(), 0);
        QVERIFY(!panel.pbPrint->isEnabled());
        QTest::mouseClick(panel.pbOk, Qt::LeftButton);
        QCOMPARE(table->rowCount(), 4);
        QVERIFY(panel.pbPrint->isEnabled());
        QVERIFY(panel.pbPrint->toolTip().isEmpty());
    }

    void withoutHouseNothingLoads()
    {
        DialogWatcher watcher;
        PanelSumOwners panel(nullptr, QString(), QString());
        // House 1 is loaded first, so the empty table and disabled print at the end show that the
        // old rows were cleared and not that none were ever there.
        QVERIFY(load(panel, QStringLiteral("1"), false));
        panel.cmbHouseCode->setCurrentIndex(-1);
        QTest::mouseClick(panel.pbOk, Qt::LeftButton);
        // Polls with the event loop running until the watcher has recorded the message, instead of
        // expecting it the moment the click returns.
        QTRY_COMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
        QCOMPARE(watcher.last().text, QStringLiteral("Не выбран дом! Отчет не сформирован."));
        QCOMPARE(panel.sumTable->rowCount(), 0);
        QVERIFY(!panel.pbPrint->isEnabled());
        QVERIFY(!panel.pbAddParticipants->isEnabled());
    }

    void addsTheOwnersNotYetTakingPart()
    {
        auto *window = new FrmSumOwners(nullptr, QStringLiteral("1"), QStringLiteral("1"));
        QVERIFY(showActive(window));
        PanelSumOwners *panel = window->panel;
        // The window has already fixed the house, so the rows are loaded by a direct call without
        // going through load().
        panel->loadRows();
        QCOMPARE(panel->sumTable->rowCount(), 4);
        QVERIFY(panel->pbAddParticipants->isEnabled());
        QSignalSpy added(panel, &PanelSumOwners::AddedParticipants);

        // The order by key keeps the three rows of registerSql first, so mid(3) leaves just the
        // added ones.
        const QString participants = QStringLiteral(
            "SELECT participant_key, meeting_key, participant_type, owner_key, invited_key, "
            "reason, self, comment, election_in_current FROM vt_meeting_participants "
            "ORDER BY participant_key");
        QTest::mouseClick(panel->pbAddParticipants, Qt::LeftButton);
        QCOMPARE(added.count(), 1);
        // The chairman is added as an owner as well; the owners taking part are not added again.
        const QStringList afterFirst = TestDb::rowTexts(participants);
        // Owners 2 and 1 already take part, as types 30012 and 30020, and are skipped. Owner 3 has
        // only the chairman's row of type 30007, which does not count as taking part as an owner,
        // so he gets a row along with owner 4.
        QCOMPARE(afterFirst.mid(3),
                 QStringList({ "4|1|30012|3|NULL|NULL|1||0", "5|1|30012|4|NULL|NULL|1||0" }));

        // A second press finds nobody left to add. The signal is still sent, so it means the
        // addition finished, not that rows were written.
        QTest::mouseClick(panel->pbAddParticipants, Qt::LeftButton);
        QCOMPARE(added.count(), 2);
        QCOMPARE(TestDb::rowTexts(participants), afterFirst);
    }

    // The addition shows its progress over all the register's owners; cancelled, it adds
    // nobody.
    void addingShowsItsProgressAndCanBeCancelled()
    {
        auto *window = new FrmSumOwners(nullptr, QStringLiteral("1"), QStringLiteral("1"));
        QVERIFY(showActive(window));
        PanelSumOwners *panel = window->panel;
        panel->loadRows();
        QSignalSpy added(panel, &PanelSumOwners::AddedParticipants);
        QProgressBar *bar = panel->progressPanel->progressBar;
        QList<int> values;
        int maximum = 0;
        const QString participants = QStringLiteral("SELECT count(*) FROM vt_meeting_participants");
        const QStringList before = TestDb::rowTexts(participants);
        bool cancel = true;
        // The slot runs inside the addition, each time the bar moves. The first run presses cancel
        // at the second of four owners, partway through the work; the maximum is read here, while
        // the bar is in use.
        connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
            values << value;
            maximum = bar->maximum();
            if (cancel && value == 2)
                panel->progressPanel->pbCancel->click();
        });
        QTest::mouseClick(panel->pbAddParticipants, Qt::LeftButton);
        // A cancelled run sends no signal and leaves the number of participants as it was.
        QCOMPARE(added.count(), 0);
        QCOMPARE(TestDb::rowTexts(participants), before);

        // The same panel then runs to the end, which shows that a cancellation does not carry over
        // to the next addition.
        values.clear();
        cancel = false;
        QTest::mouseClick(panel->pbAddParticipants, Qt::LeftButton);
        QCOMPARE(added.count(), 1);
        // The bar counts all four owners of the register, not the two who are really added; with
        // the three earlier rows the table ends at five.
        QCOMPARE(maximum, 4);
        QVERIFY(values.contains(1) && values.contains(4));
        QCOMPARE(TestDb::rowTexts(participants), QStringList { "5" });
    }

    // Each owner added is not checked against all the meeting's rows: the database's work grows
    // with the register, not with its square. Counted in SQLite's virtual machine steps.
    void addingWorkGrowsWithTheRegister()
    {
        if (TestDb::onServer())
            QSKIP("SQLite counts the steps of its statements");
        // Returns the steps SQLite took to add ten owners to a meeting that already has the given
        // number, or -1 if the addition failed or did not add exactly ten.
        const auto stepsToAdd = [](int owners) {
            TestDb::createMain();
            TestDb::exec("INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, "
                         "meeting_date, voting_form) VALUES (1, 1, '1', '2124-06-01', 30000)");
            QStringList rows;
            // arg() replaces both places marked %1, so the participant key equals the owner key
            // and stays unique.
            for (int owner = 1; owner <= owners; ++owner)
                rows << QStringLiteral("(%1, 1, 30012, %1)").arg(owner);
            TestDb::exec(QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, "
                                        "meeting_key, participant_type, owner_key) VALUES ")
                         + rows.join(QLatin1Char(',')));
            QStringList keys;
            // Ten keys more than already take part. The number of inserts is therefore the same
            // for both sizes, and only the work of finding who is already there can grow.
            for (int owner = 1; owner <= owners + 10; ++owner)
                keys << QString::number(owner);
            const QVariant handle = mainDatabase.driver()->handle();
            // The driver's handle is a QVariant holding a sqlite3 pointer, so constData() is the
            // address of that pointer and needs one more dereference.
            sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
            qint64 steps = 0;
            // Set after the preparing inserts so that they are not counted. SQLite calls the
            // function as each statement finishes; a C callback cannot capture, so the counter is
            // passed as the context pointer.
            sqlite3_trace_v2(
                connection, SQLITE_TRACE_PROFILE,
                [](unsigned, void *context, void *statement, void *) {
                    *static_cast<qint64 *>(context) += sqlite3_stmt_status(
                        static_cast<sqlite3_stmt *>(statement), SQLITE_STMTSTATUS_VM_STEP, 0);
                    return 0;
                },
                &steps);
            MeetingOwners::Addition addition;
            QSqlError error;
            const bool done = MeetingOwners::add(QStringLiteral("1"), keys, &addition, &error);
            // The trace is removed before steps goes out of scope, because the connection would
            // otherwise keep calling back with the address of a dead variable.
            sqlite3_trace_v2(connection, 0, nullptr, nullptr);
            return done && addition.added.size() == 10 ? steps : qint64(-1);
        };
        const qint64 small = stepsToAdd(200);
        const qint64 large = stepsToAdd(800);
        // Has to come before the ratio: a failed large run returns -1, which would pass the
        // comparison below.
        QVERIFY(small > 0 && large > 0);
        // The register grows four times, so linear work grows about four times and quadratic work
        // up to sixteen. The limit of 6 leaves room for fixed costs and still tells them apart.
        QVERIFY2(large < 6 * small, qPrintable(QStringLiteral("%1 %2").arg(small).arg(large)));
    }

    void printsTheRegisterDocument()
    {
        // Replaces the rows written by init(), so house 1 and the owners expected below come from
        // the demo data and not from registerSql.
        useDemoMeetings();
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        ViewerRecorder viewer;
        PanelSumOwners panel(nullptr, QString(), QString());
        QVERIFY(load(panel, QStringLiteral("1"), false));

        QString title;
        QStringList ticked;
        // The handler is set up before the click because the dialog appears during it. It notes
        // the ticked options first and then ticks the fifth, so the list reflects the dialog as it
        // opened.
        const WhenShown<QPrnDialog> shows([&](QPrnDialog *dialog) {
            title = dialog->windowTitle();
            ticked = dialog->lstOptions->texts(false);
            dialog->lstOptions->item(4)->setCheckState(Qt::Checked);
            QTest::mouseClick(dialog->pbPrint, Qt::LeftButton);
        });
        QTest::mouseClick(panel.pbPrint, Qt::LeftButton);
        QVERIFY(shows.done());
        QCOMPARE(title, QStringLiteral("Реестр собственников"));
        QVERIFY(ticked.isEmpty());
        QCOMPARE(viewer.opened.size(), 1);
        const QString pdf = viewer.opened.first().toLocalFile();
        QVERIFY2(QFileInfo(pdf).fileName().startsWith(QStringLiteral("Reestr_")), qPrintable(pdf));

        QProcess pdftotext;
        // Needs the pdftotext program on the path; the dash sends the text to standard output
        // instead of a file.
        pdftotext.start(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
        QVERIFY(pdftotext.waitForFinished(30000));
        // simplified() turns line breaks and runs of spaces into single spaces, so a name wrapped
        // over two lines of a cell can still be found.
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
        for (const char *owner : { "Иванов Сергей Петрович", "Смирнова Елена Викторовна" })
            QVERIFY2(text.contains(QString::fromUtf8(owner)), owner);
        // The archived owner of flat 3 is not in the register.
        QVERIFY(!text.contains(QStringLiteral("Лебедев Роман Олегович")));
        TestDb::drop(QStringLiteral("VT_BASE"));
    }
};

// Creates the QApplication that widgets need and runs the private slots as tests. The moc file is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestPanelSumOwners)
#include "tst_panelsumowners.moc"
