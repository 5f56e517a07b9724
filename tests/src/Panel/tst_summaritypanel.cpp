/*
 * Checks QSummarityPanel through PanelSampleSum, a sample that sums the areas of premises by house
 * and overall. Choosing a firm and clicking Ok leads to loadRows(), which hands a query to the
 * table; the table then calls the panel's hooks for the rows and the totals, and the hooks write
 * to a log. The tests compare that log, the table's texts, levels and colours, and the behaviour
 * of cancelling, clearing and the keys. The database is created once and only read, while each
 * test builds its own panel.
 */
#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "qerrdialog.h"
#include "qhelpwindow.h"
#include "qpopcombobox.h"
#include "qprogresspanel.h"
#include "qsummaritypanel.h"
#include "qsumtablewidget.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

// Two houses of one management company and a house of another; the areas of house 1 add up to
// 107.3, which floating point misses.
static const char *registerSql = R"(
INSERT INTO Firms (Firm_Code, Firm_Name) VALUES (1, 'ООО «УК «Уютный дом»'), (2, 'ООО «Соседи»');
INSERT INTO houses (house_code, house_name) VALUES
    (1, 'г. Энск, ул. Садовая, д. 5'), (2, 'г. Энск, ул. Ленина, д. 10'),
    (3, 'г. Энск, ул. Мира, д. 1');
INSERT INTO house_firms (house_code, firm_code) VALUES (1, 1), (2, 1), (3, 2);
INSERT INTO accounts (account_code, house_code, flat) VALUES
    (1, 1, '1'), (2, 1, '2'), (3, 2, '3'), (4, 2, 'Н1'), (5, 3, '7');
INSERT INTO vt_owners (owner_key, account_code, area) VALUES
    (1, 1, 45.1), (2, 2, 62.2), (3, 3, 33.3), (4, 4, 1234.5), (5, 5, 50);
)";

// Swallowed keys never reach it.
class KeyedLineEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    // Counts the key presses that got through to the field. An event filter runs before
    // keyPressEvent(), so a key it consumes leaves the number unchanged.
    int keyPresses = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        ++keyPresses;
        QLineEdit::keyPressEvent(event);
    }
};

// The areas of the premises of a management company's houses: rows by premises, totals by
// house, the grand total pinned under the table (or inserted above the houses).
class PanelSampleSum : public QSummarityPanel
{
    Q_OBJECT
public:
    // The flags go to the base class and decide how progress is shown; pinned decides whether the
    // grand total gets its own table below or a row at the top.
    PanelSampleSum(int flags, bool pinned)
        : QSummarityPanel(nullptr, flags)
    {
        setObjectName(QStringLiteral("PanelSampleSum"));
        auto *label = new QLabel(tr("Управляющая компания"), this);
        gridLayout->addWidget(label, 0, 0);
        cmbFirm = new QPopComboBox(this, true);
        cmbFirm->setObjectName(QStringLiteral("cmbFirm"));
        // While the field is empty the base class refuses to load and shows this text as the
        // message, see requiredFieldBlocksTheLoad().
        cmbFirm->setProperty("necessary", tr("Управляющая компания"));
        // The name comes first and the code second, and ORDER BY 2 sorts by the code.
        cmbFirm->populate(QStringLiteral("SELECT Firm_Name, Firm_Code FROM Firms ORDER BY 2"));
        gridLayout->addWidget(cmbFirm, 0, 1);
        edTitle = new KeyedLineEdit(this);
        edTitle->setObjectName(QStringLiteral("edTitle"));
        gridLayout->addWidget(edTitle, 0, 2);

        // The hooks below number the levels from the inside out: 0 is a row of premises, 1 the
        // total of a house, 2 the grand total.
        sumTable->totalModel.setUpLevels(3, 2, 1);
        if (pinned)
            sumTable->setUpTotalTable(true);
        // Column 1 accumulates, so an area added at level 0 also counts in the house and in the
        // grand total. Column 0 holds text and gets no such flag.
        sumTable->totalModel.setColumnsFlags({ 1 }, CellAccumulate | 0x4);
        sumTable->titles = QStringList { tr("Помещение"), tr("Площадь, м²") };
        sumTable->widths = { 320, 120 };
        // Areas are shown with two decimals and a space between thousands: 1234.5 becomes "1
        // 234.50".
        sumTable->setColumnsFormat({ 1 }, 2, 2, true);
        // The text of column 0 is indented by two spaces for each tree level, so a house at level
        // 1 gets two and its premises at level 2 get four.
        sumTable->indentColumn = 0;
        // Comes after the fields are created, since it can reach only children that exist. The key
        // tests depend on the filter seeing the keys of edTitle.
        installFilterOnChildren(this, this);
        resize(900, 420);
    }

    QPopComboBox *cmbFirm;
    KeyedLineEdit *edTitle;
    // The hooks append here in the order they are called; the tests compare the sequence or parts
    // of it.
    QStringList log;
    // Called from getData() in the middle of a fill, which lets a test look at the progress,
    // cancel or press a key while rows are still coming. Empty unless a test sets it.
    std::function<void()> onGetData;

    void loadRows() override
    {
        // The suffix appears only if Ok can still be clicked during a load. The tests expect the
        // bare "loadRows", so the base class must have disabled the button before this call.
        log << QStringLiteral("loadRows") + (pbOk->isEnabled() ? " with Ok enabled" : "");
        const QString firm = cmbFirm->currentCode();
        // The code becomes part of the SQL text below, so only an integer key goes on; without a
        // chosen firm nothing is filled.
        if (!isIntegerKey(firm))
            return;
        // The rows must come sorted by house, because a house total closes as soon as the house
        // code changes; mixed rows would open the same house several times. The hooks read the
        // columns by position: 0 house code, 1 house name, 2 flat, 3 area.
        sumTable->populate(
            QStringLiteral("SELECT h.house_code, h.house_name, a.flat, o.area "
                           "FROM house_firms f JOIN houses h ON h.house_code = f.house_code "
                           "JOIN accounts a ON a.house_code = h.house_code "
                           "JOIN vt_owners o ON o.account_code = a.account_code "
                           "WHERE f.firm_code = %1 ORDER BY h.house_code, a.account_code")
                .arg(firm),
            true);
    }

    void operateDeletion() override { log << QStringLiteral("operateDeletion"); }
    void operateRefreshing() override { log << QStringLiteral("operateRefreshing"); }

    void beforeStartPopulateCycle(const QSqlQuery &) override
    {
        log << QStringLiteral("beforeStartPopulateCycle");
    }
    // Gives each level the code of the group this row belongs to, and a changed code closes the
    // old group. For house codes 1, 1, 2, 2 the third row closes house 1 and opens house 2. Level
    // 2 always gets "1", so the grand total stays open to the end.
    void needCheckTotalData(const QSqlQuery &qry) override
    {
        log << QStringLiteral("needCheckTotalData");
        sumTable->totalModel.setLevelCode(1, qry.value(0).toString());
        sumTable->totalModel.setLevelCode(2, QStringLiteral("1"));
    }
    // The query already stands on the first row of the new group, so the house name can be read
    // from it.
    void startTotal(int totalIndex, const QSqlQuery &qry) override
    {
        log << QStringLiteral("startTotal(%1,%2)").arg(totalIndex).arg(qry.value(0).toString());
        sumTable->totalModel.setCellText(
            totalIndex, 0, totalIndex == 1 ? qry.value(1).toString() : QStringLiteral("Итого"));
    }
    // Receives the code of the group being closed, which at a change of house is the old one: the
    // log shows finishTotal(1,1) before startTotal(1,2).
    void finishTotal(int totalIndex, const QString &totalCode) override
    {
        log << QStringLiteral("finishTotal(%1,%2)").arg(totalIndex).arg(totalCode);
    }
    // Fills the cells of level 0 only; insertCurrentRow() then puts them in the table. The
    // callback comes last, so a test that interrupts here does so with the row's cells already
    // set.
    void getData(const QSqlQuery &qry) override
    {
        log << QStringLiteral("getData");
        sumTable->totalModel.setCellText(0, 0, QStringLiteral("пом. ") + qry.value(2).toString());
        sumTable->totalModel.setCellText(0, 1, qry.value(3).toString());
        if (onGetData)
            onGetData();
    }
    // Closing level 0 does two things: it inserts the row of premises and adds its area to the
    // house. Without the second flag the areas would not be passed on to the totals.
    void insertCurrentRow() override
    {
        log << QStringLiteral("insertCurrentRow");
        sumTable->closeTotal(0, QSumTableWidget::InsertTotalRow | QSumTableWidget::AddToNextLevel);
    }
    // The fill here comes from a query, so the variants that walk a SummaryMatrix have nothing to
    // do.
    void needCheckTotalData(SummaryMatrix::iterator) override { }
    void getData(SummaryMatrix::iterator) override { }
    void startTotal(int, SummaryMatrix::iterator) override { }
    void pbPrint_clicked() override { log << QStringLiteral("pbPrint_clicked"); }
};

class TestSummarityPanel : public QObject
{
    Q_OBJECT

private:
    // Firm 1 manages houses 1 and 2 with two premises each, so a full load gives 6 rows: 2 houses
    // and 4 premises. The fill runs inside the click, and the tests can check the result as soon
    // as this returns.
    static void load(PanelSampleSum &panel)
    {
        panel.cmbFirm->select(QStringLiteral("1"));
        QTest::mouseClick(panel.pbOk, Qt::LeftButton);
    }

private slots:
    // Once is enough for the whole class, because no test changes the data: the deletion and
    // refresh operations of the sample only write to the log.
    void initTestCase() { TestDb::createMain(QString::fromUtf8(registerSql)); }

    void frame_data()
    {
        QTest::addColumn<int>("flags");
        QTest::newRow("progress in the panel") << int(QSummarityPanel::ProgressInPanel);
        QTest::newRow("progress dialog") << 0;
    }

    // Checks the constructed panel without showing or loading it.
    void frame()
    {
        QFETCH(int, flags);
        PanelSampleSum panel(flags, true);
        QCOMPARE(panel.mainVLayout->itemAt(0)->layout(), panel.gridLayout);
        QCOMPARE(panel.gridLayout->horizontalSpacing(), 3);
        QCOMPARE(panel.gridLayout->verticalSpacing(), 3);
        QCOMPARE(panel.pbOkLayout->itemAt(0)->widget(), panel.progressPanel);
        QVERIFY(panel.pbOkLayout->itemAt(1)->spacerItem());
        QCOMPARE(panel.pbOkLayout->itemAt(2)->widget(), panel.pbOk);
        QCOMPARE(panel.pbOkLayout->itemAt(3)->widget(), panel.pbPrint);
        // The table is looked up as the last item, so the check does not depend on how many items
        // stand between the buttons and the table.
        QCOMPARE(panel.mainVLayout->itemAt(panel.mainVLayout->count() - 1)->widget(),
                 panel.sumTable);
        QCOMPARE(panel.pbPrint->text(), QStringLiteral("Печать"));
        // 75 is QFont::Bold on the weight scale of Qt 5.
        QCOMPARE(panel.pbPrint->font().weight(), 75);
        // An auto-default button in a dialog can be pressed by Enter, which would start printing
        // from an input field.
        QVERIFY(!panel.pbPrint->autoDefault());
        QCOMPARE(panel.pbOk->nextInFocusChain(), panel.pbPrint);
        QVERIFY(panel.progressPanel->isHidden());
        QCOMPARE(panel.sumTable->treeColumn, 0);
        QCOMPARE(panel.sumTable->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(panel.sumTable->focusPolicy(), Qt::StrongFocus);
        // The table knows the progress panel only when the flag is set. With a null pointer it
        // shows a QProgressDialog instead, see progressDialogWithoutTheProgressPanel().
        QCOMPARE(panel.sumTable->progressPanel,
                 flags ? panel.progressPanel : static_cast<QProgressPanel *>(nullptr));

        QTest::mouseClick(panel.pbPrint, Qt::LeftButton);
        QCOMPARE(panel.log, QStringList { "pbPrint_clicked" });
    }

    void loadsHousesWithTheirTotals_data()
    {
        QTest::addColumn<bool>("pinned");
        QTest::newRow("grand total pinned") << true;
        QTest::newRow("grand total in the table") << false;
    }

    // The same data is loaded with both placements of the grand total; the house and premises rows
    // must be identical, and only the place of the total differs.
    void loadsHousesWithTheirTotals()
    {
        QFETCH(bool, pinned);
        PanelSampleSum panel(QSummarityPanel::ProgressInPanel, pinned);
        QVERIFY(showActive(&panel));
        bool progressShown = false;
        // The progress is hidden again by the time load() returns, so its visibility can only be
        // sampled from within the fill.
        panel.onGetData
            = [&panel, &progressShown] { progressShown = panel.progressPanel->isVisible(); };
        load(panel);

        QVERIFY(progressShown);
        QVERIFY(panel.progressPanel->isHidden());
        QVERIFY(panel.pbOk->isEnabled());
        QCOMPARE(panel.log.first(), QStringLiteral("loadRows"));
        QStringList names { "  г. Энск, ул. Садовая, д. 5", "    пом. 1", "    пом. 2",
                            "  г. Энск, ул. Ленина, д. 10", "    пом. 3", "    пом. Н1" };
        // A house stands above its premises although its sum is known only after them: 45.1 + 62.2
        // = 107.3 and 33.3 + 1234.5 = 1267.8. Together they give the grand total of 1375.1.
        QStringList areas { "107.30", "45.10", "62.20", "1 267.80", "33.30", "1 234.50" };
        QList<int> treeLevels { 1, 2, 2, 1, 2, 2 };
        const QRgb green = qRgb(0x00, 0xaa, 0x00);
        const QRgb black = qRgb(0, 0, 0);
        const QRgb blue = qRgb(0x00, 0x00, 0xff);
        // Houses are green, premises black and the grand total blue, wherever it stands.
        QList<QRgb> colours { green, black, black, green, black, black };
        QTreeTableWidget *totals = panel.sumTable->totalTable;
        if (pinned) {
            QVERIFY(totals->isVisible());
            QCOMPARE(columnTexts(totals, 0), QStringList { "Итого" });
            QCOMPARE(columnTexts(totals, 1), QStringList { "1 375.10" });
            QCOMPARE(totals->item(0, 1)->foreground().color().rgb(), blue);
        } else {
            QVERIFY(!totals->isVisible());
            // Unpinned, the grand total becomes the first row of the main table at tree level 0,
            // and everything else moves down by one.
            names.prepend("Итого");
            areas.prepend("1 375.10");
            treeLevels.prepend(0);
            colours.prepend(blue);
        }
        QCOMPARE(columnTexts(panel.sumTable, 0), names);
        QCOMPARE(columnTexts(panel.sumTable, 1), areas);
        for (int row = 0; row < panel.sumTable->rowCount(); ++row) {
            QCOMPARE(panel.sumTable->rowLevel(row), treeLevels.at(row));
            QCOMPARE(panel.sumTable->item(row, 0)->foreground().color().rgb(), colours.at(row));
        }
        QCOMPARE(panel.sumTable->horizontalHeaderItem(1)->text(), QStringLiteral("Площадь, м²"));

        // A column resized in the table is resized under it as well.
        QCOMPARE(totals->columnWidth(1), 120);
        // Holds in both data rows, because the table of totals exists even when it is not shown.
        panel.sumTable->horizontalHeader()->resizeSection(1, 180);
        QCOMPARE(totals->columnWidth(1), 180);
    }

    // Pins the order a subclass can rely on: the codes are set first, then old groups are closed
    // and new ones opened, then the row is read and inserted.
    void hookOrder()
    {
        PanelSampleSum panel(QSummarityPanel::ProgressInPanel, true);
        QVERIFY(showActive(&panel));
        load(panel);
        const QStringList row { "getData", "insertCurrentRow" };
        QStringList expected { "loadRows", "beforeStartPopulateCycle" };
        // The first row opens both levels, the house before the grand total. The second row
        // belongs to the same house, so no total hook runs between its check and its data.
        expected << "needCheckTotalData"
                 << "startTotal(1,1)"
                 << "startTotal(2,1)" << row;
        expected << "needCheckTotalData" << row;
        expected << "needCheckTotalData"
                 << "finishTotal(1,1)"
                 << "startTotal(1,2)" << row;
        expected << "needCheckTotalData" << row;
        // After the last row the open groups close from the inside out, so the house is complete
        // before the grand total finishes.
        expected << "finishTotal(1,2)"
                 << "finishTotal(2,1)";
        QCOMPARE(panel.log, expected);
    }

    // Cancel is clicked while the first row is being read. That row is still finished and
    // inserted, and the load stops at the next one.
    void cancelAfterTheFirstRow()
    {
        PanelSampleSum panel(QSummarityPanel::ProgressInPanel, true);
        QVERIFY(showActive(&panel));
        panel.onGetData
            = [&panel] { QTest::mouseClick(panel.progressPanel->pbCancel, Qt::LeftButton); };
        load(panel);

        // Though the log below shows groups being started after the cancel, they add nothing to
        // the table: it holds one house and one room. The second room's 62.2 is missing from all
        // sums, so each of them is 45.10.
        QCOMPARE(columnTexts(panel.sumTable, 0),
                 QStringList({ "  г. Энск, ул. Садовая, д. 5", "    пом. 1" }));
        QCOMPARE(columnTexts(panel.sumTable, 1), QStringList({ "45.10", "45.10" }));
        QCOMPARE(columnTexts(panel.sumTable->totalTable, 1), QStringList { "45.10" });
        // The open groups are closed, and the row the cancel stopped on begins their
        // successors.
        QCOMPARE(panel.log.mid(panel.log.indexOf("insertCurrentRow") + 1),
                 QStringList({ "finishTotal(1,1)", "startTotal(1,1)", "finishTotal(2,1)",
                               "startTotal(2,1)" }));
        QVERIFY(panel.progressPanel->isHidden());
        QVERIFY(panel.pbOk->isEnabled());
    }

    // With no flag the table reports through a QProgressDialog of its own, and the progress panel
    // must stay hidden throughout.
    void progressDialogWithoutTheProgressPanel()
    {
        PanelSampleSum panel(0, true);
        QVERIFY(showActive(&panel));
        QString label;
        bool panelShown = false;
        // The dialog exists only during the fill, so its text is copied here. The visibility is
        // gathered with "or", so a panel shown for a single row is enough to fail the test.
        panel.onGetData = [&panel, &label, &panelShown] {
            panelShown = panelShown || panel.progressPanel->isVisible();
            if (auto *dialog = panel.sumTable->findChild<QProgressDialog *>())
                label = dialog->labelText();
        };
        load(panel);
        QCOMPARE(label, QStringLiteral("Идет формирование сводной..."));
        QVERIFY(!panelShown);
        // By the time the load returns the dialog must be gone altogether, not merely hidden,
        // since findChild() also finds hidden children.
        QVERIFY(!panel.sumTable->findChild<QProgressDialog *>());
        QCOMPARE(panel.sumTable->rowCount(), 6);
    }

    void requiredFieldBlocksTheLoad()
    {
        PanelSampleSum panel(QSummarityPanel::ProgressInPanel, true);
        QVERIFY(showActive(&panel));
        DialogWatcher watcher;
        // The focus is put elsewhere first, so the last check shows that the refusal moved it to
        // the missing field.
        panel.edTitle->setFocus();
        QTest::mouseClick(panel.pbOk, Qt::LeftButton);
        QTRY_COMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().title, QStringLiteral("Не введено обязательное поле"));
        QCOMPARE(watcher.last().text, QStringLiteral("Управляющая компания"));
        // The refusal comes before loadRows(), so not even that entry is in the log.
        QVERIFY(panel.log.isEmpty());
        QVERIFY(panel.pbOk->isEnabled());
        QWidget *focus = panel.focusWidget();
        // An editable combo box passes its focus to its line edit, so either of the two counts.
        QVERIFY(focus == panel.cmbFirm || focus == panel.cmbFirm->lineEdit());
    }

    // Esc must empty the inputs and both tables but leave the focus where the user was typing.
    void escClearsAndKeepsTheFocus()
    {
        PanelSampleSum panel(QSummarityPanel::ProgressInPanel, true);
        QVERIFY(showActive(&panel));
        load(panel);
        QCOMPARE(panel.sumTable->rowCount(), 6);
        panel.edTitle->setFocus();
        QTest::keyClicks(panel.edTitle, QStringLiteral("2019"));
        // The digits typed above have already been counted, so the number is kept for comparison;
        // an equal number afterwards means the field never received Esc.
        const int presses = panel.edTitle->keyPresses;
        QTest::keyClick(panel.edTitle, Qt::Key_Escape);

        QCOMPARE(panel.edTitle->keyPresses, presses);
        QCOMPARE(panel.sumTable->rowCount(), 0);
        QCOMPARE(panel.sumTable->totalTable->rowCount(), 0);
        QCOMPARE(panel.edTitle->text(), QString());
        QCOMPARE(panel.cmbFirm->currentIndex(), -1);
        QCOMPARE(QApplication::focusWidget(), panel.edTitle);
        // Only the rows are removed; the column headings survive the clearing.
        QCOMPARE(panel.sumTable->horizontalHeaderItem(0)->text(), QStringLiteral("Помещение"));
    }

    // Covers Esc arriving while the table is being filled, when emptying it at once would take
    // away the rows and totals still in use.
    void escDuringTheFill()
    {
        PanelSampleSum panel(QSummarityPanel::ProgressInPanel, true);
        QVERIFY(showActive(&panel));
        int rows = 0;
        // Esc in the second house cancels the fill; the form is emptied once the fill is over,
        // never under it.
        panel.onGetData = [&panel, &rows] {
            // The third row is the first one of the second house, so a house is complete and
            // another is open at that moment.
            if (++rows == 3)
                QTest::keyClick(panel.edTitle, Qt::Key_Escape);
        };
        load(panel);
        QCOMPARE(rows, 3);
        // Directly after the load the rows are still there. The clearing follows from the event
        // loop, which is why the check for zero rows is retried.
        QVERIFY(panel.sumTable->rowCount() > 0);
        QVERIFY(panel.progressPanel->isHidden());
        QVERIFY(panel.pbOk->isEnabled());
        QTRY_COMPARE(panel.sumTable->rowCount(), 0);
        QCOMPARE(panel.edTitle->text(), QString());
    }

    // Hiding and showing the panel begins a new use of it: the rows and the chosen firm are gone
    // as soon as show() returns, without waiting for events.
    void showingAgainClears()
    {
        PanelSampleSum panel(QSummarityPanel::ProgressInPanel, true);
        QVERIFY(showActive(&panel));
        load(panel);
        QCOMPARE(panel.sumTable->rowCount(), 6);
        panel.hide();
        panel.show();
        QCOMPARE(panel.sumTable->rowCount(), 0);
        QCOMPARE(panel.sumTable->totalTable->rowCount(), 0);
        QCOMPARE(panel.cmbFirm->currentIndex(), -1);
    }

    // 0x0412 and 0x041A are the Cyrillic letters В and К, which share their keys with D and R on a
    // Russian keyboard. The shortcuts must work in both layouts.
    void keysOfTheConvention_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("operation");
        const int alt = int(Qt::AltModifier);
        QTest::newRow("Alt+D") << int(Qt::Key_D) << alt << "operateDeletion";
        QTest::newRow("Alt+В") << 0x0412 << alt << "operateDeletion";
        QTest::newRow("Alt+R") << int(Qt::Key_R) << alt << "operateRefreshing";
        QTest::newRow("Alt+К") << 0x041A << alt << "operateRefreshing";
    }

    void keysOfTheConvention()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, operation);
        PanelSampleSum panel(QSummarityPanel::ProgressInPanel, true);
        QVERIFY(showActive(&panel));
        panel.edTitle->setFocus();
        // The event is built by hand because Qt::Key has no names for the Cyrillic codes. Sending
        // it to the field lets the filter meet it first, as with real typing.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QCoreApplication::sendEvent(panel.edTitle, &press);
        QCOMPARE(panel.log, QStringList { operation });
        // The shortcut is consumed by the filter, so the field must not see it as input.
        QCOMPARE(panel.edTitle->keyPresses, 0);
    }

    // The help page is found by the panel's object name: "PanelSampleSum" in the index line must
    // equal the name set in the constructor.
    void f11OpensTheHelpOfThePanel()
    {
        const HelpPage help(QStringLiteral("sum.html"), "<html><body>Сводная</body></html>",
                            "PanelSampleSum;sum.html\n");
        QVERIFY(help.isValid());

        PanelSampleSum panel(QSummarityPanel::ProgressInPanel, true);
        QVERIFY(showActive(&panel));
        panel.edTitle->setFocus();
        QTest::keyClick(panel.edTitle, Qt::Key_F11);

        const QList<QHelpWindow *> windows = topLevelWindows<QHelpWindow>();
        QCOMPARE(windows.size(), 1);
        QCOMPARE(windows.first()->url(), QUrl::fromLocalFile(help.path()));
        QCOMPARE(panel.edTitle->keyPresses, 0);
        // The help windows are top-level and do not go away with the panel, so they are deleted
        // here and cannot be counted by a later test.
        qDeleteAll(windows);
    }

    // A right click on the panel and one on the table's viewport must offer the same actions, so
    // the table does not put a menu of its own in the way.
    void contextMenuOnPanelAndTable()
    {
        PanelSampleSum panel(QSummarityPanel::ProgressInPanel, true);
        QVERIFY(showActive(&panel));
        load(panel);
        const QStringList actions { "Удалить", "Обновить" };
        QCOMPARE(contextMenuTexts(&panel, QPoint(20, 20)), actions);
        QCOMPARE(contextMenuTexts(panel.sumTable->viewport(), QPoint(20, 20)), actions);
        panel.actDelete->trigger();
        panel.actRefresh->trigger();
        // The load has filled the log before, so only the last two entries are compared.
        QCOMPARE(panel.log.mid(panel.log.size() - 2),
                 QStringList({ "operateDeletion", "operateRefreshing" }));
    }

    // populateTable() is the simpler way to read a query: it calls processRow() for each row and
    // none of the total hooks, so the log holds nothing but the flats.
    void plainRowLoop()
    {
        struct Rows : PanelSampleSum
        {
            using PanelSampleSum::PanelSampleSum;
            void processRow(const QSqlQuery &query) override { log << query.value(0).toString(); }
        } panel(QSummarityPanel::ProgressInPanel, true);
        panel.populateTable(QStringLiteral("SELECT flat FROM accounts ORDER BY account_code"));
        QCOMPARE(panel.log, QStringList({ "1", "2", "3", "Н1", "7" }));
        QVERIFY(panel.progressPanel->isHidden());
        // The wait cursor, if one was set for the loop, must have been taken off again; a leftover
        // would stay for the whole application.
        QVERIFY(!QApplication::overrideCursor());

        DebugCapture debug;
        // The column does not exist, so the query fails. That must end in exactly one error dialog
        // belonging to the panel.
        panel.populateTable(QStringLiteral("SELECT nosuch FROM accounts"));
        QCOMPARE(panel.findChildren<QErrDialog *>().size(), 1);
    }

    // Produces a picture of a loaded panel, only when the environment variable names the file.
    void screenshot()
    {
        const QString path = qEnvironmentVariable("VT_SCREENSHOT");
        if (path.isEmpty())
            QSKIP("VT_SCREENSHOT names the file that receives the picture");
        PanelSampleSum panel(QSummarityPanel::ProgressInPanel, true);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        load(panel);
        // Row 1 is the first room under the first house, so the picture also shows a selected row.
        panel.sumTable->selectRow(1);
        QTest::qWait(100);
        QVERIFY(panel.grab().save(path));
    }
};

QTEST_MAIN(TestSummarityPanel)
#include "tst_summaritypanel.moc"
