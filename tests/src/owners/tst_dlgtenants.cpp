/*
 * Drives the owners window as a user would, through its buttons, keys and lists, and checks what
 * it shows, stores and hands back. Each test makes its database before it opens the window, then
 * waits for the window's deferred start, because the lists are used straight afterwards. Windows
 * that should delete themselves are made on the heap and watched through a QPointer; those on the
 * stack have deletion on close switched off. The cleanup after each test fails it if a database
 * error dialog is still open.
 */
#include "QGUIExtender.h"
#include "dlgtenants.h"
#include "mainwindow.h"
#include "ownersfixture.h"
#include "paneltenants.h"
#include "qcontextsearch.h"
#include "qdoubleedit.h"
#include "qerrdialog.h"
#include "qpopcombobox.h"
#include "qpopstandarditemmodel.h"

#include "qpoptableview.h"
#include "testsupport.h"
#include <QPlainTextEdit>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace OwnersFixture;

class TestDlgTenants : public QObject
{
    Q_OBJECT

private:
    static bool initialised(DlgTenants *window) { return deferredStartDone(window->panel); }

private slots:
    void cleanup()
    {
        QVERIFY2(topLevelWindows<QErrDialog>().isEmpty(), "a database error was reported");
        // Removes windows left on the heap, such as when a check failed before the test could
        // close its own. Windows on the stack are already gone by now.
        qDeleteAll(topLevelWindows<DlgTenants>());
    }

    void window()
    {
        createDatabase();
        DlgTenants window(nullptr, QString(), false);
        QCOMPARE(windowLook(&window), QStringLiteral("Собственники, 1200x800, WindowModal"));
        QVERIFY(window.testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(window.panel->flags, 3);
        // The attribute has been checked and is now switched off: this window lives on the stack,
        // and deleting it on close would free memory that was never allocated on the heap.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
    }

    void pickerHandsTheNewOwnerBack()
    {
        createDatabase();
        QPointer<DlgTenants> window = new DlgTenants(nullptr, QString(), true);
        QVERIFY(showActive(window));
        QVERIFY(initialised(window));
        // The spy is attached before OK is pressed, since it records only signals sent after it
        // was made.
        QSignalSpy saved(window->panel, &QReferencePanel::rowSaved);
        choosePremises(window->panel, QStringLiteral("1"), QStringLiteral("101"));
        fillOwner(window->panel, "1", "1", "44", "05.05.2015");
        DialogWatcher dialogs;
        window->panel->pbOk->click();
        QCOMPARE(saved.count(), 1);
        // The table of owners starts empty here, so the first one saved gets key 1, and that key
        // is what the signal carries.
        QCOMPARE(saved.first().first().toString(), QStringLiteral("1"));
        // The picker closes and deletes itself after the save; the deletion needs the event loop,
        // hence the wait for the QPointer to turn null.
        QVERIFY(QTest::qWaitFor([&window] { return window.isNull(); }));
        QCOMPARE(dialogs.count(), 0);
    }

    void pickerShowsTheChosenOwner()
    {
        // Both owners share premises 102, so the premises alone do not tell them apart. Owner 7
        // comes second: a window that merely took the first row would show person 4 instead of 5.
        createDatabase(
            "INSERT INTO vt_owners (owner_key, person_code, account_code, ownership_date, "
            "ownership_document, archive, area, share_numerator, share_denominator) VALUES "
            "(3, 4, 102, '2015-05-05', 'Д', 0, 50, 1, 2), (7, 5, 102, '2015-05-05', 'Д', 0, "
            "50, 1, 2);");
        DlgTenants window(nullptr, QStringLiteral("7"), true);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(initialised(&window));
        QVERIFY(QTest::qWaitFor([&window] { return window.panel->cmbList->currentCode() == "7"; }));
        QCOMPARE(window.panel->cmbPersonCode->currentCode(), QStringLiteral("5"));
        QCOMPARE(window.panel->cmbAccountCode->currentCode(), QStringLiteral("102"));
    }

    void keyboard()
    {
        createDatabase("INSERT INTO vt_owners (owner_key, person_code, account_code, "
                       "ownership_date, ownership_document, archive, area, share_numerator, "
                       "share_denominator) VALUES (1, 1, 101, '2015-05-05', 'Д', 0, 44, 1, 1);");
        DlgTenants window(nullptr, QString(), false);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(showActive(&window));
        QVERIFY(initialised(&window));
        PanelTenants *panel = window.panel;

        // Alt+D with no owner chosen asks nothing and reads nothing.
        DebugCapture debug;
        // One watcher serves the whole test, so the single title expected at the end also proves
        // that neither the first Alt+D nor Esc opened a dialog.
        DialogWatcher dialogs;
        QTest::keyClick(panel->cmbHouseCode, Qt::Key_D, Qt::AltModifier);
        dialogs.poll();
        QCOMPARE(dialogs.count(), 0);
        QVERIFY(debug.programMessages().isEmpty());

        // Esc in the house field clears a chosen owner.
        panel->cmbList->setCurrentIndex(0);
        // The owner is tied only to premises 101; house 1 has to be worked out from them, which
        // shows that the record was really loaded before Esc clears it.
        QCOMPARE(panel->cmbHouseCode->currentCode(), QStringLiteral("1"));
        panel->cmbHouseCode->setFocus();
        QTest::keyClick(panel->cmbHouseCode, Qt::Key_Escape);
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        QCOMPARE(panel->cmbHouseCode->currentIndex(), -1);

        // Alt+D with an owner chosen asks the framework's question.
        panel->cmbList->setCurrentIndex(0);
        // The answer is lined up before the key is pressed, because the question comes up while
        // the key press is still being handled.
        dialogs.answerNext(QDialogButtonBox::No);
        QTest::keyClick(panel->cmbPersonCode, Qt::Key_D, Qt::AltModifier);
        dialogs.poll();
        QCOMPARE(dialogs.titles(), QStringList { "Внимание!" });
        // The answer was No, so the owner must still be in the table.
        QCOMPARE(rows("SELECT count(*) FROM vt_owners"), QStringList { "1" });
    }

    void houseSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("house");
        QTest::newRow("found") << "д. 3" << true << "2";
        // House 1 is chosen before the search opens, so the empty result means that a cancelled
        // search leaves no house chosen rather than bringing the earlier one back.
        QTest::newRow("cancelled") << "д. 3" << false << "";
    }

    void houseSearch()
    {
        QFETCH(QString, typed);
        QFETCH(bool, confirmed);
        QFETCH(QString, house);
        createDatabase();
        DlgTenants window(nullptr, QString(), false);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(showActive(&window));
        QVERIFY(initialised(&window));
        window.panel->cmbHouseCode->select(QStringLiteral("1"));
        window.panel->pbContextSearchAddress->click();
        const QList<DlgContextSearch *> searches = topLevelWindows<DlgContextSearch>();
        QCOMPARE(searches.size(), 1);
        // The search window goes away by itself after either button, and the QPointer lets the
        // test see that without touching a deleted object.
        QPointer<DlgContextSearch> search = searches.first();
        search->panel->edSearch->setText(typed);
        // The typed text must narrow the list to one house before OK is pressed, so that the house
        // handed back is not one of several matches.
        QCOMPARE(search->panel->cmbName->count(), 1);
        if (confirmed)
            search->panel->pbOk->click();
        else
            search->panel->pbCancel->click();
        QTRY_VERIFY(search.isNull());
        QCOMPARE(window.panel->cmbHouseCode->currentCode(), house);
    }

    // Closing the window while its area holds a refused number checks no field: no message
    // outlives the window, and the window under it takes input again.
    void closingOnARefusedField()
    {
        createDatabase();
        QWidget main;
        auto *mainButton = new QPushButton(QStringLiteral("Кнопка"), &main);
        QVERIFY(showActive(&main));
        // The window gets a parent so that it blocks that parent while open; the end of the test
        // checks that the block is lifted.
        QPointer<DlgTenants> window = new DlgTenants(&main, QString(), false);
        QVERIFY(showActive(window));
        QVERIFY(initialised(window));
        PanelTenants *panel = window->panel;
        choosePremises(panel, QStringLiteral("1"), QStringLiteral("101"));
        DialogWatcher dialogs;
        panel->edArea->setFocus();
        panel->edArea->selectAll();
        QTest::keyClick(panel->edArea, Qt::Key_Delete);
        // The number is refused only when the field is left, so the focus moves on to the document
        // field to bring up the message.
        QTest::keyClicks(panel->edArea, QStringLiteral("123456789"));
        panel->edDocument->setFocus();
        dialogs.poll();
        QCOMPARE(dialogs.titles(), QStringList { "Ошибка ввода" });
        QApplication::setActiveWindow(window);
        // Once the window is active again the focus must return to the refused field. Closing from
        // this state is the point of the test, as the focus then leaves a field that still holds a
        // bad number.
        QTRY_VERIFY(panel->edArea->hasFocus());

        // Forgets the expected message, so that the count of 0 below speaks only of the closing.
        dialogs.clear();
        window->close();
        QTRY_VERIFY(window.isNull());
        // Lets a message that was posted during the closing come up before the dialogs are
        // counted.
        processPostedEvents();
        dialogs.poll();
        QCOMPARE(dialogs.count(), 0);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!QGuiApplication::modalWindow());
        QVERIFY(showActive(&main));
        // A real mouse click tests what the two modal checks cannot: a parent window still blocked
        // would swallow it and the count would stay 0.
        QSignalSpy clicked(mainButton, &QPushButton::clicked);
        QTest::mouseClick(mainButton, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }

    void openedFromTheMenu()
    {
        createDatabase();
        MainWindow main(MainWindow::DockPanelMakers {});
        QCOMPARE(main.findChild<QAction *>(QStringLiteral("actTenants"))->text(),
                 QStringLiteral("Собственники"));
        auto *window = windowOpenedBy<DlgTenants>(&main, "actTenants");
        QVERIFY(window);
        QCOMPARE(window->panel->flags, 3);
        // Deleted by hand while the main window is still alive, since main is destroyed at the end
        // of this test.
        delete window;
    }

    // The window on the demo data with a house chosen; the picture is left in the test's
    // folder to be looked at.
    void onTheDemoData()
    {
        TestDb::createMain(QString(), true);
        DlgTenants window(nullptr, QString(), false);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        // The window has to be really on screen at a fixed size, as pictures of it are taken
        // below.
        QVERIFY(showExposed(&window, QSize(1200, 800)));
        QVERIFY(initialised(&window));
        window.panel->cmbHouseCode->select(QStringLiteral("1"));
        QVERIFY(window.panel->cmbList->count() > 0);
        QVERIFY(
            window.panel->lblAreas->text().contains(QStringLiteral("для введенных собственников")));
        // Nothing is being edited, so no row of the list is marked.
        QVERIFY(window.panel->tblReference->selectedRows(0).isEmpty());
        // The name has no folder, so the picture goes to the current directory and replaces that
        // of an earlier run. A picture that cannot be written fails the test.
        QVERIFY(window.grab().save(QStringLiteral("owners-window.png")));
        // Choosing the first premises must bring up their owner, which shows in the document field
        // being filled.
        window.panel->cmbAccountCode->setCurrentIndex(0);
        QVERIFY(!window.panel->edDocument->toPlainText().isEmpty());
        QVERIFY(window.grab().save(QStringLiteral("owners-window-premises.png")));
    }
};

QTEST_MAIN(TestDlgTenants)
#include "tst_dlgtenants.moc"
