/*
 * Checks the bare panel that other panels build on: its layout and OK button, its context menu,
 * its error windows and its behaviour inside a dialog. MenuPanel supplies a list of actions
 * through formContextMenu() and sends itself a context menu event, so one test can compare an
 * empty menu with a filled one. The database is created once for all tests, since they only read
 * from it or run a query that fails.
 */
#include "QGUIExtender.h"
#include "qbasepanel.h"
#include "qerrdialog.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QtTest>

class MenuPanel : public QBasePanel
{
    Q_OBJECT
public:
    using QBasePanel::QBasePanel;
    // addActions() does not take ownership, so the actions must have another owner that outlives
    // the menu; the test makes the panel their parent.
    QList<QAction *> actions;

    void formContextMenu(QMenu *menu) override { menu->addActions(actions); }
    void requestMenu()
    {
        // sendEvent() delivers the event before it returns and does not take ownership, so an
        // event on the stack is fine here.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(this, &event);
    }
};

class TestBasePanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestDb::createMain(); }

    void skeleton()
    {
        QBasePanel panel;
        QCOMPARE(panel.objectName(), QStringLiteral("QBasePanel"));
        QCOMPARE(panel.layout(), panel.mainVLayout);
        QCOMPARE(panel.mainVLayout->spacing(), 3);
        QCOMPARE(panel.mainVLayout->contentsMargins(), QMargins(1, 1, 1, 1));
        // The OK row must stay the last item of the layout: panels add their fields with
        // insertWidget() at the front and count on the button remaining below them.
        QCOMPARE(panel.mainVLayout->itemAt(panel.mainVLayout->count() - 1)->layout(),
                 panel.pbOkLayout);
        QCOMPARE(panel.pbOkLayout->count(), 2);
        QVERIFY(panel.pbOkLayout->itemAt(0)->spacerItem());
        QCOMPARE(panel.pbOkLayout->itemAt(1)->widget(), panel.pbOk);
        QCOMPARE(panel.pbOk->text(), QStringLiteral("Ok"));
        // 75 is the value of QFont::Bold on the weight scale from 0 to 99.
        QCOMPARE(panel.pbOk->font().weight(), 75);
        // Inside a QDialog an auto-default button is pressed by Enter typed in another field, the
        // case that enterElsewhereDoesNotPressOk() tries out.
        QVERIFY(!panel.pbOk->autoDefault());
        QCOMPARE(panel.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(panel.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    }

    void contextMenuOnlyWithActions()
    {
        MenuPanel panel;
        panel.show();
        panel.requestMenu();
        QVERIFY(!QApplication::activePopupWidget());

        panel.actions.append(new QAction(QStringLiteral("Удалить"), &panel));
        QList<QAction *> shown;
        // The callback has to be in place before the menu is requested, as it copies the action
        // list while the menu is open and then closes it.
        const WhenShown<QMenu> menu([&shown](QMenu *menu) {
            shown = menu->actions();
            menu->close();
        });
        panel.requestMenu();
        QCOMPARE(shown, panel.actions);
        // The action belongs to the panel and survives the menu.
        QCOMPARE(panel.actions.first()->parent(), &panel);
    }

    void errorMessageOpensOneWindowPerFailure()
    {
        QBasePanel panel;
        QSqlQuery neverRun(mainDatabase);
        QSqlQuery succeeded(mainDatabase);
        QVERIFY(succeeded.exec(QStringLiteral("SELECT 1")));
        {
            // The block ends this capture before the next one starts. Neither a query that never
            // ran nor one that succeeded has an error, so nothing may be printed and no window
            // opened.
            DebugCapture debug;
            panel.errorMessage(neverRun, 1);
            panel.errorMessage(succeeded, 2);
            QVERIFY(debug.messages().isEmpty());
        }
        QVERIFY(panel.findChildren<QErrDialog *>().isEmpty());

        QSqlQuery failed(mainDatabase);
        QVERIFY(!failed.exec(QStringLiteral("SELECT nosuchcolumn FROM nosuchtable")));
        DebugCapture debug;
        panel.errorMessage(failed, 3);
        const QStringList lines = debug.programMessages();
        // One failure prints three lines: the query text, quoted by the debug stream, then the
        // error text, then an empty line.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QStringLiteral("\"SELECT nosuchcolumn FROM nosuchtable\""));
        QVERIFY(lines.at(1).contains(QStringLiteral("nosuchtable")));
        QCOMPARE(lines.at(2), QString());
        QList<QErrDialog *> windows = panel.findChildren<QErrDialog *>();
        QCOMPARE(windows.size(), 1);
        QVERIFY(windows.first()->isVisible());
        // The window does not block, so several failures can be on screen together; the second
        // report below adds a window and does not reuse the first.
        QVERIFY(!windows.first()->isModal());

        panel.errorMessage(failed, 0);
        QCOMPARE(panel.findChildren<QErrDialog *>().size(), 2);
    }

    void enterElsewhereDoesNotPressOk()
    {
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *edit = new QLineEdit(&dialog);
        layout->addWidget(edit);
        auto *panel = new QBasePanel(&dialog);
        layout->addWidget(panel);
        QSignalSpy clicked(panel->pbOk, &QPushButton::clicked);
        QVERIFY(showActive(&dialog));
        edit->setFocus();
        // Enter in the line edit travels on to the dialog, which would click a default button if
        // it had one. The spy must stay at 0 and the dialog must stay open.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(dialog.isVisible());
    }
};

QTEST_MAIN(TestBasePanel)
#include "tst_basepanel.moc"
