/*
 * Exercises SampleReferencePanel and SampleReferenceWindow against a small table, tst_refs, that
 * is rebuilt before every test and data row. A test constructs a panel with a word of flags, waits
 * for its deferred start through initialised(), acts on the list, the table or an operate method,
 * and then compares the widgets, the emitted signals and the dialogs. What reached the database is
 * read back separately through names(). Before the deferred start the list is not filled, so
 * checks of rows and keys have to come after the wait.
 */
#include "QGUIExtender.h"
#include "qerrdialog.h"
#include "qpopcombobox.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qreferencepanel.h"
#include "qsellineedit.h"
#include "samplereference.h"
#include "testsupport.h"
#include "transactions.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

// With the fresh table, list row r holds the record with key r + 1, so row 1 is "2 Beta". The
// expected values below rest on this, and changing the rows in init() shifts them all.
class TestReferencePanel : public QObject
{
    Q_OBJECT

private:
    // Queries the table anew and returns "key name" strings in key order, such as "2 Beta", so a
    // test sees the stored data and not what the widgets show. If the query fails, next() returns
    // false and the list is empty.
    static QStringList names()
    {
        QStringList rows;
        QSqlQuery query(mainDatabase);
        query.exec(QStringLiteral("SELECT k, name FROM tst_refs ORDER BY k"));
        while (query.next())
            rows << query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString();
        return rows;
    }

    // The panel initialises itself from a timer.
    static bool initialised(QAbstractBasePanel *panel) { return deferredStartDone(panel); }

    // Turns a row into a point. visualRect() answers in viewport coordinates, so the click has to
    // go to the viewport and not to the table itself. Column 0 is used because the panel hides
    // column 1, and the row must be laid out, which is why the caller shows the panel first.
    static void clickRow(QPopTableView *table, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        const QRect cell = table->visualRect(table->model->index(row, 0));
        QTest::mouseClick(table->viewport(), button, Qt::NoModifier, cell.center());
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so a deletion
    // or a copy in one row does not reach the next.
    void init()
    {
        // The highest key is 4 and the key column is an INTEGER PRIMARY KEY, so the next inserted
        // record gets 5. The saving and copying tests expect exactly that key.
        TestDb::createMain(QStringLiteral(
            "CREATE TABLE tst_refs (k INTEGER PRIMARY KEY, name TEXT NOT NULL);"
            "INSERT INTO tst_refs VALUES (1, 'Alpha'), (2, 'Beta'), (3, 'kept'), (4, 'Delta');"));
        // Makes the database itself refuse to delete the record named 'kept'. It tests the stored
        // name and not the key, so the group deletion test relies on row 2 still bearing that
        // name.
        QVERIFY(QSqlQuery(mainDatabase)
                    .exec(QStringLiteral("CREATE TRIGGER tst_keep BEFORE DELETE ON tst_refs "
                                         "WHEN old.name = 'kept' "
                                         "BEGIN SELECT RAISE(ABORT, 'kept'); END")));
    }

    // Runs after each data row, failed ones included. A panel operation that began a transaction
    // must have ended it on every path tested here, also when the deletion is refused or the user
    // answers No.
    void cleanup() { QCOMPARE(transactionDepth(mainDatabase), 0); }

    // The first half checks what the constructor builds; the second half, after the deferred
    // start, checks what needs the loaded model.
    void userInterface()
    {
        SampleReferencePanel panel(nullptr, 0x03);
        QCOMPARE(panel.objectName(), QStringLiteral("QReferencePanel"));
        QCOMPARE(panel.deleteQuestion, QStringLiteral("Удалять запись из справочника?"));
        // From top to bottom the panel holds the grid, the row of buttons and the table. In the
        // grid the list stands in row 0 and the name in row 1; hiding the list changes this, see
        // hiddenListLeavesTheNameOnTop().
        QCOMPARE(panel.mainVLayout->itemAt(0)->layout(), panel.gridLayout);
        QCOMPARE(panel.mainVLayout->itemAt(1)->layout(), panel.pbOkLayout);
        QCOMPARE(panel.mainVLayout->itemAt(2)->widget(), panel.tblReference);
        QCOMPARE(panel.gridLayout->itemAtPosition(0, 1)->widget(), panel.cmbList);
        QCOMPARE(panel.gridLayout->itemAtPosition(1, 1)->widget(), panel.edName);
        QCOMPARE(panel.lblName->text(), QStringLiteral("Наименование"));
        QCOMPARE(panel.edName->maxLength(), 250);
        QCOMPARE(panel.edName->property("necessary").toString(),
                 QStringLiteral("Введите наименование"));
        QVERIFY(panel.cmbList->isEditable());
        QCOMPARE(panel.cmbList->maxVisibleItems(), 30);

        QVERIFY(initialised(&panel));
        // The list and the table share one model, so a row number means the same record in both.
        // The other tests rely on this when they compare the list's index with the table's row.
        QCOMPARE(panel.cmbList->model(), panel.tblReference->model);
        QCOMPARE(panel.cmbList->count(), 4);
        QVERIFY(panel.tblReference->isColumnHidden(1));
        QCOMPARE(panel.tblReference->model->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Наименование"));
        // The qualified call takes the height from QTableView, whatever QPopTableView declares
        // under that name.
        QCOMPARE(panel.tblReference->QTableView::rowHeight(0), 20);
        // A QComboBox tends to make its first row current when it is filled. Here the panel must
        // start with no record chosen, or the first save would overwrite Alpha instead of adding a
        // record.
        QCOMPARE(panel.cmbList->currentIndex(), -1);
    }

    // Choosing in the list also selects the table row, and a table selection in turn sets the
    // list. The counts of one show that this mirroring does not come back as a second load or a
    // second signal.
    void choosingInTheListLoadsOnce()
    {
        SampleReferencePanel panel(nullptr, 0x03);
        QVERIFY(initialised(&panel));
        QSignalSpy selected(&panel, &QReferencePanel::rowSelected);
        // Counting starts after the deferred start, so only the choice below is measured.
        panel.loads = 0;
        panel.cmbList->setCurrentIndex(1);
        QCOMPARE(panel.loads, 1);
        QCOMPARE(panel.edName->text(), QStringLiteral("Beta"));
        QCOMPARE(panel.tblReference->selectedRows(0).size(), 1);
        QCOMPARE(panel.tblReference->selectedRows(0).first().row(), 1);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().toString(), QStringLiteral("2"));
    }

    // The third row adds bit 0x10 to 0x03, which hides the list. The hidden list must still follow
    // the click, since its index tells which record is current.
    void clickingATableRow_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("button");
        QTest::newRow("left click") << 0x03 << int(Qt::LeftButton);
        QTest::newRow("right click") << 0x03 << int(Qt::RightButton);
        QTest::newRow("list hidden") << 0x13 << int(Qt::LeftButton);
    }

    // The panel is shown and active because both the click position and the focus checks need a
    // real window.
    void clickingATableRow()
    {
        QFETCH(int, flags);
        QFETCH(int, button);

        SampleReferencePanel panel(nullptr, flags);
        QVERIFY(showActive(&panel));
        QVERIFY(initialised(&panel));
        QSignalSpy selected(&panel, &QReferencePanel::rowSelected);
        panel.loads = 0;
        clickRow(panel.tblReference, 2, Qt::MouseButton(button));
        QCOMPARE(panel.cmbList->currentIndex(), 2);
        QCOMPARE(panel.loads, 1);
        QCOMPARE(panel.edName->text(), QStringLiteral("kept"));
        // The click leaves the focus in the name with its whole text selected, so typing at once
        // replaces the old name.
        QCOMPARE(QApplication::focusWidget(), panel.edName);
        QCOMPARE(panel.edName->selectedText(), QStringLiteral("kept"));
        // A click may announce the row more than once, so only the last signal is compared. Row 2
        // has key 3, hence "3".
        QVERIFY(selected.count() >= 1);
        QCOMPARE(selected.last().first().toString(), QStringLiteral("3"));
    }

    // With bit 0x10 set the name takes grid row 0, where the list stands otherwise, and receives
    // the focus when the panel starts.
    void hiddenListLeavesTheNameOnTop()
    {
        SampleReferencePanel panel(nullptr, 0x13);
        QVERIFY(showActive(&panel));
        QVERIFY(initialised(&panel));
        QVERIFY(panel.cmbList->isHidden());
        QVERIFY(panel.lblList->isHidden());
        QCOMPARE(panel.gridLayout->itemAtPosition(0, 1)->widget(), panel.edName);
        QCOMPARE(QApplication::focusWidget(), panel.edName);
    }

    // Row -1 means no current record, so saving inserts and the key is 5; row 1 means Beta, so key
    // 2 is kept and only the name changes. The flags 0x07 and 0x03 differ in bit 0x04, and the
    // signals are expected only with that bit.
    void savingHandsTheKeyOver_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("signals_");
        QTest::addColumn<QString>("saved");

        QTest::newRow("new record")
            << 0x07 << -1 << QStringList { "rowSaved 5", "saved" } << "5 Epsilon";
        QTest::newRow("existing record")
            << 0x07 << 1 << QStringList { "rowSaved 2", "saved" } << "2 Epsilon";
        QTest::newRow("without signals") << 0x03 << -1 << QStringList() << "5 Epsilon";
    }

    // Both signals write to one list, which fixes their order as well as their number: rowSaved
    // with the key comes before saved. Two separate spies would not show the order.
    void savingHandsTheKeyOver()
    {
        QFETCH(int, flags);
        QFETCH(int, row);
        QFETCH(QStringList, signals_);
        QFETCH(QString, saved);

        SampleReferencePanel panel(nullptr, flags);
        QVERIFY(initialised(&panel));
        QStringList emitted;
        connect(&panel, &QReferencePanel::rowSaved, this,
                [&emitted](const QString &code) { emitted << QStringLiteral("rowSaved ") + code; });
        connect(&panel, &QAbstractBasePanel::saved, this, [&emitted] { emitted << "saved"; });
        // For an existing record this loads the old name first, so the new text has to be set
        // afterwards. For -1 nothing changes, because the list starts there.
        panel.cmbList->setCurrentIndex(row);
        panel.edName->setText(QStringLiteral("Epsilon"));
        panel.operateSaving();

        QCOMPARE(emitted, signals_);
        QVERIFY(names().contains(saved));
        // The clearing refilled the list and left no record chosen.
        QCOMPARE(panel.cmbList->count(), names().size());
        // The key has been handed over before this clearing, so a receiver takes it from the
        // signal and not from the panel's current record.
        QCOMPARE(panel.cmbList->currentIndex(), -1);
        QVERIFY(panel.edName->text().isEmpty());
    }

    // Copying Alpha inserts a fifth record with a suffix to its name and reports the new key, 5,
    // rather than the key of the source.
    void copying()
    {
        SampleReferencePanel panel(nullptr, 0x07);
        QVERIFY(initialised(&panel));
        QSignalSpy rowSaved(&panel, &QReferencePanel::rowSaved);
        panel.cmbList->setCurrentIndex(0);
        // No copyQuestion is set here, so the action copies without asking.
        // copyQuestionAnsweredNo() takes the path with a question.
        panel.actCopy->trigger();

        QCOMPARE(names(),
                 (QStringList { "1 Alpha", "2 Beta", "3 kept", "4 Delta", "5 Alpha (копия)" }));
        QCOMPARE(rowSaved.count(), 1);
        QCOMPARE(rowSaved.first().first().toString(), QStringLiteral("5"));

        // Every list connection stands exactly once afterwards.
        panel.loads = 0;
        QSignalSpy selected(&panel, &QReferencePanel::rowSelected);
        // Index 4 is the new copy, which exists in the list only because copying refilled it. A
        // list connection made twice during the refill would show as two loads or two signals.
        panel.cmbList->setCurrentIndex(4);
        QCOMPARE(panel.loads, 1);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(panel.edName->text(), QStringLiteral("Alpha (копия)"));
        QCOMPARE(panel.tblReference->selectedRows(0).size(), 1);
    }

    // No answer is queued in the watcher, so the question closes with its default, No. The table
    // keeps its four records and Alpha stays loaded.
    void copyQuestionAnsweredNo()
    {
        SampleReferencePanel panel(nullptr, 0x03);
        QVERIFY(initialised(&panel));
        panel.copyQuestion = QStringLiteral("Скопировать запись?");
        panel.cmbList->setCurrentIndex(0);
        DialogWatcher watcher;
        panel.operateCopying();
        QCOMPARE(watcher.titles(), QStringList { "Внимание!" });
        QCOMPARE(names().size(), 4);
        QCOMPARE(panel.edName->text(), QStringLiteral("Alpha"));
    }

    // Each row gives the record chosen in the list, the table rows selected besides it, the queued
    // answers, and then the questions, records and number of deleted signals expected. Bit 0x20,
    // present in 0x27 and absent in 0x07, allows group deletion.
    void deletion_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("selectedRows");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("deletedSignals");

        const QString group
            = QStringLiteral("Будет произведено групповое удаление из справочника. Продолжать?");
        const QString single = QStringLiteral("Удалять запись из справочника?");
        const int yes = QDialogButtonBox::Yes;
        const int no = QDialogButtonBox::No;
        const QStringList all { "1 Alpha", "2 Beta", "3 kept", "4 Delta" };

        QTest::newRow("nothing chosen")
            << 0x27 << -1 << QList<int>() << QList<int>() << QStringList() << all << 0;
        QTest::newRow("one record")
            << 0x07 << 1 << QList<int>() << QList<int> { yes } << QStringList { single }
            << QStringList { "1 Alpha", "3 kept", "4 Delta" } << 1;
        // The empty list of answers leaves the question to its default button, so this row pins
        // that default to No.
        QTest::newRow("one record, default answer No")
            << 0x07 << 1 << QList<int>() << QList<int>() << QStringList { single } << all << 0;
        // Group deletion is allowed, but a single selected row still gets the single question,
        // asked once.
        QTest::newRow("one selected row with group deletion")
            << 0x27 << 1 << QList<int> { 1 } << QList<int> { yes } << QStringList { single }
            << QStringList { "1 Alpha", "3 kept", "4 Delta" } << 1;
        // Rows 0 and 3 are keys 1 and 4. A group needs two confirmations, and deleted is emitted
        // once for the whole group, not once for each record.
        QTest::newRow("group") << 0x27 << -1 << QList<int> { 0, 3 } << QList<int> { yes, yes }
                               << QStringList { group, "Уверены?" }
                               << QStringList { "2 Beta", "3 kept" } << 1;
        QTest::newRow("group, second answer No")
            << 0x27 << -1 << QList<int> { 0, 3 } << QList<int> { yes, no }
            << QStringList { group, "Уверены?" } << all << 0;
        // Key 1 is deleted, key 3 is refused by the trigger, and key 4 is not reached. The earlier
        // deletion stands, but deleted is not emitted, because the group was not completed.
        QTest::newRow("group stops at a failing row")
            << 0x27 << -1 << QList<int> { 0, 2, 3 } << QList<int> { yes, yes }
            << QStringList { group, "Уверены?" } << QStringList { "2 Beta", "3 kept", "4 Delta" }
            << 0;
        // Two rows are selected, 0 and 3, but without bit 0x20 only the current record goes: key 4
        // is deleted and key 1 stays.
        QTest::newRow("several selected without group deletion")
            << 0x07 << 3 << QList<int> { 0 } << QList<int> { yes } << QStringList { single }
            << QStringList { "1 Alpha", "2 Beta", "3 kept" } << 1;
    }

    void deletion()
    {
        QFETCH(int, flags);
        QFETCH(int, current);
        QFETCH(QList<int>, selectedRows);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, questions);
        QFETCH(QStringList, left);
        QFETCH(int, deletedSignals);
        // The failing case is recognised by its tag, so the string here must match the one in
        // deletion_data(); otherwise the row would expect no error dialog.
        const bool failing
            = QTest::currentDataTag() == QLatin1String("group stops at a failing row");

        SampleReferencePanel panel(nullptr, flags);
        QVERIFY(initialised(&panel));
        // Choosing a record also selects its table row.
        panel.cmbList->setCurrentIndex(current);
        // Select adds to the selection and keeps what is there, so choosing 3 and then adding row
        // 0 gives two rows. The list's index is compared nowhere here; the records left tell which
        // one was taken.
        for (int row : selectedRows)
            panel.tblReference->selectionModel()->select(panel.tblReference->model->index(row, 0),
                                                         QItemSelectionModel::Select
                                                             | QItemSelectionModel::Rows);
        QSignalSpy deleted(&panel, &QAbstractBasePanel::deleted);
        DialogWatcher watcher;
        // The answers are used in the order queued, and they must be queued before
        // operateDeletion(), which asks its questions before it returns.
        for (int answer : answers)
            watcher.answerNext(QDialogButtonBox::StandardButton(answer));
        panel.operateDeletion();

        QStringList asked;
        for (const SeenDialog &dialog : qAsConst(watcher.seen)) {
            QCOMPARE(dialog.title, QStringLiteral("Внимание!"));
            asked << dialog.text;
        }
        // Comparing the whole list checks the number and order of the questions too, so a question
        // asked needlessly fails the test.
        QCOMPARE(asked, questions);
        QCOMPARE(names(), left);
        QCOMPARE(deleted.count(), deletedSignals);
        // Only the failing row reports.
        QCOMPARE(panel.findChildren<QErrDialog *>().size(), failing ? 1 : 0);
    }

    // A row left selected by filling the table would be dangerous with group deletion on, because
    // Ctrl+click adds to a selection instead of replacing it. The test fills the table twice and
    // then selects with Ctrl.
    void noRowIsSelectedWithoutACurrentRecord()
    {
        SampleReferencePanel panel(nullptr, 0x27);
        QVERIFY(showActive(&panel));
        QVERIFY(initialised(&panel));
        QCOMPARE(panel.cmbList->currentIndex(), -1);
        QCOMPARE(panel.tblReference->selectionModel()->selectedRows().size(), 0);
        panel.populateList();
        QCOMPARE(panel.tblReference->selectionModel()->selectedRows().size(), 0);

        // A Ctrl+click then chooses that record alone, and the deletion takes only it.
        const QRect cell = panel.tblReference->visualRect(panel.tblReference->model->index(3, 0));
        QTest::mouseClick(panel.tblReference->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          cell.center());
        QCOMPARE(panel.cmbList->currentIndex(), 3);
        for (const QModelIndex &row : panel.tblReference->selectedRows(0))
            QCOMPARE(row.row(), 3);
        DialogWatcher watcher;
        // Two answers are queued though one question is expected. A group deletion would use both,
        // and the count and text of the dialogs seen then tell the two cases apart.
        watcher.answerNext(QDialogButtonBox::Yes);
        watcher.answerNext(QDialogButtonBox::Yes);
        panel.operateDeletion();
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen.first().text, QStringLiteral("Удалять запись из справочника?"));
        QCOMPARE(names(), QStringList({ "1 Alpha", "2 Beta", "3 kept" }));
    }

    void initialRecord_data()
    {
        QTest::addColumn<QString>("initialCode");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::newRow("known key") << "2" << 1 << "Beta";
        QTest::newRow("unknown key") << "99" << -1 << QString();
    }

    // The key given to the constructor is applied after the deferred start, so no load has
    // happened at the first check. An unknown key, such as 99, leaves the list at -1 and loads
    // nothing.
    void initialRecord()
    {
        QFETCH(QString, initialCode);
        QFETCH(int, row);
        QFETCH(QString, name);

        SampleReferencePanel panel(nullptr, 0x03, initialCode);
        QCOMPARE(panel.loads, 0);
        QVERIFY(initialised(&panel));
        // The choice may land a little after the start has finished, so the comparison is retried
        // while the event loop runs.
        QTRY_COMPARE(panel.cmbList->currentIndex(), row);
        QCOMPARE(panel.edName->text(), name);
        QCOMPARE(panel.loads, row < 0 ? 0 : 1);
    }

    // Bit 0x40, the difference between 0x43 and 0x03, makes the table return to its current row
    // after a refill.
    void keepTableRow_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("kept");
        QTest::newRow("kept") << 0x43 << true;
        QTest::newRow("not kept") << 0x03 << false;
    }

    void keepTableRow()
    {
        QFETCH(int, flags);
        QFETCH(bool, kept);

        SampleReferencePanel panel(nullptr, flags);
        QVERIFY(initialised(&panel));
        panel.tblReference->setCurrentIndex(panel.tblReference->model->index(2, 0));
        panel.populateList();
        // Two booleans are compared, so "not kept" accepts any row other than 2, as well as no
        // current row at all.
        QCOMPARE(panel.tblReference->currentIndex().row() == 2, kept);
    }

    // Esc is pressed inside a window, where it might also close the window. It must only clear the
    // panel.
    void escInTheWindowClearsThePanel()
    {
        QPointer<SampleReferenceWindow> window
            = new SampleReferenceWindow(nullptr, QStringLiteral("2"), 0x03);
        QVERIFY(showActive(window));
        QVERIFY(initialised(window->panel));
        // Waiting for the record matters: without it the name would already be empty and the
        // checks after Esc would prove nothing.
        QTRY_COMPARE(window->panel->edName->text(), QStringLiteral("Beta"));
        QTest::keyClick(window->panel->edName, Qt::Key_Escape);
        QVERIFY(window->panel->edName->text().isEmpty());
        QCOMPARE(window->panel->cmbList->currentIndex(), -1);
        QVERIFY(window->isVisible());
        delete window;
    }

    void pickerWindow_data()
    {
        QTest::addColumn<bool>("picker");
        QTest::newRow("picker") << true;
        QTest::newRow("from the menu") << false;
    }

    // As a picker, with 0x07, the window hands over the key after a save and destroys itself;
    // opened with 0x03 it saves the same way but stays open and hands over nothing.
    void pickerWindow()
    {
        QFETCH(bool, picker);

        QPointer<SampleReferenceWindow> window
            = new SampleReferenceWindow(nullptr, QStringLiteral("2"), picker ? 0x07 : 0x03);
        // A pointer of its own watches the panel, because once the window is gone window->panel
        // can no longer be read.
        QPointer<SampleReferencePanel> panel = window->panel;
        QString handedOver;
        connect(window->panel, &QReferencePanel::rowSaved, this,
                [&handedOver](const QString &code) { handedOver = code; });
        QVERIFY(showActive(window));
        QVERIFY(initialised(panel));
        QTRY_COMPARE(panel->edName->text(), QStringLiteral("Beta"));
        panel->edName->setText(QStringLiteral("Beta 2"));
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);

        QVERIFY(names().contains(QStringLiteral("2 Beta 2")));
        if (picker) {
            QCOMPARE(handedOver, QStringLiteral("2"));
            // The window goes away through the event loop, not inside the click, so its
            // disappearance is awaited. The QPointer turns null when the object is destroyed.
            QTRY_VERIFY(!window);
            QVERIFY(!panel);
        } else {
            QVERIFY(handedOver.isEmpty());
            // Gives a deletion that might be pending the chance to happen, so a window still there
            // afterwards was really meant to stay.
            processPostedEvents();
            QVERIFY(window);
            QVERIFY(window->isVisible());
            delete window;
        }
    }

    // Runs only when the environment variable names a file. The suffix of that name selects the
    // picture format, and the short wait lets the painting settle.
    void screenshot()
    {
        const QString path = qEnvironmentVariable("VT_SCREENSHOT");
        if (path.isEmpty())
            QSKIP("VT_SCREENSHOT names the file that receives the picture");
        QPointer<SampleReferenceWindow> window
            = new SampleReferenceWindow(nullptr, QStringLiteral("2"), 0x07);
        QVERIFY(showActive(window));
        QVERIFY(initialised(window->panel));
        QTRY_COMPARE(window->panel->edName->text(), QStringLiteral("Beta"));
        QTest::qWait(100);
        QVERIFY(window->grab().save(path));
        delete window;
    }
};

QTEST_MAIN(TestReferencePanel)
#include "tst_referencepanel.moc"
