#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "application.h"
#include "dlgabout.h"
#include "mainwindow.h"
#include "programrun.h"
#include "qdocumentwindow.h"
#include "qhelpwindow.h"
#include "qinifile.h"
#include "startup.h"
#include "testsupport.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

// A stand-in for a docked panel that counts the requests to take the focus.
class FocusCountingPanel : public QWidget
{
public:
    using QWidget::QWidget;
    // Raised by the focus slots of the derived panels. The tests ask for at least one request, not
    // an exact number, so repeated requests for one tab switch are accepted.
    int focusRequests = 0;
};

// Stand-ins for the meetings hub and the owners register, each with the focus slot the main
// window connects for it.
class MeetingsTestPanel : public FocusCountingPanel
{
    Q_OBJECT
public:
    using FocusCountingPanel::FocusCountingPanel;
    // True plays the user who stays with the unsaved entries: settleUnsavedChanges() then answers
    // false and the close has to be called off.
    bool keepsUnsavedChanges = false;
    // Counts the questions, not the answers, so a refused close is counted as well. The tests
    // expect one question for one close.
    int settleRequests = 0;
public slots:
    // The window receives the panel as a plain QWidget and cannot know this class, so it can reach
    // the slots only by name through the meta-object. Renaming a slot or dropping Q_OBJECT breaks
    // that link without a compile error.
    void operateTabChanged() { ++focusRequests; }
    // True lets the close go on, false stops it. The return type is part of what a caller by name
    // relies on.
    bool settleUnsavedChanges()
    {
        ++settleRequests;
        return !keepsUnsavedChanges;
    }
};

// Has no settleUnsavedChanges() slot, unlike the meetings panel, so closing its dock also covers a
// panel that has nothing to settle.
class OwnersTestPanel : public FocusCountingPanel
{
    Q_OBJECT
public:
    using FocusCountingPanel::FocusCountingPanel;
public slots:
    void SetFocusFromMain() { ++focusRequests; }
};

// Qt Test runs the private slots in the order of declaration, with initTestCase() first and
// cleanup() after each test. A slot whose name ends in _data fills the table for the test of the
// same name, which then runs once for each row.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Gives each key a function that makes the panel under the parent it is passed. A new panel
    // comes out of each call, so the tests can tell a reopened dock from a kept one by comparing
    // panel pointers.
    static MainWindow::DockPanelMakers testPanels()
    {
        return { { QStringLiteral("1"),
                   [](QWidget *parent) -> QWidget * { return new MeetingsTestPanel(parent); } },
                 { QStringLiteral("2"),
                   [](QWidget *parent) -> QWidget * { return new OwnersTestPanel(parent); } } };
    }

    // Looks at direct children, so a dock nested inside a panel would not be counted. A dock that
    // was closed but not deleted is still a child and still in the list, while a deleted one drops
    // out at once.
    static QList<QDockWidget *> dockWidgets(const MainWindow &window)
    {
        return window.findChildren<QDockWidget *>(QString(), Qt::FindDirectChildrenOnly);
    }

    // Takes the first match, hidden docks included, and gives null when there is none. Where two
    // docks may share a title the tests walk through dockWidgets() and compare pointers or
    // visibility instead.
    static QDockWidget *dockTitled(const MainWindow &window, const QString &title)
    {
        for (QDockWidget *dock : dockWidgets(window)) {
            if (dock->windowTitle() == title)
                return dock;
        }
        return nullptr;
    }

    // QMainWindow makes the tab bars of tabbed docks as its own direct children and may keep an
    // unused one hidden. A visible bar is therefore the sign that docks are tabbed; null means
    // that no tabs are shown.
    static QTabBar *visibleTabBar(const MainWindow &window)
    {
        const QList<QTabBar *> bars
            = window.findChildren<QTabBar *>(QString(), Qt::FindDirectChildrenOnly);
        for (QTabBar *bar : bars) {
            if (bar->isVisible())
                return bar;
        }
        return nullptr;
    }

    // Shows the window with the owners' dock opened over the meetings' one: tabs appear.
    static bool showWithBothDocks(MainWindow &window)
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        // The constructor has already opened the meetings dock, so this adds the second dock that
        // tabs need.
        window.openDock(QStringLiteral("2"));
        // The bar may appear only after a later layout pass, so the events are processed until it
        // does. A timeout gives false, which the caller's QVERIFY reports.
        return QTest::qWaitFor([&window] { return visibleTabBar(window) != nullptr; });
    }

    // Finds a tab by its text, which is the title of its dock, so the tests need not assume an
    // order of tabs. Gives -1 when no tab has the title.
    static int tabIndexOf(QTabBar *bar, const QString &title)
    {
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->tabText(i) == title)
                return i;
        }
        return -1;
    }

    // QFile::copy() neither creates folders nor replaces an existing file, so the folder is made
    // and a copy left by an earlier run is removed first. A failed check marks the test as failed
    // but returns from this helper alone, not from its caller.
    static void copyInto(const QString &source, const QString &target)
    {
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        QVERIFY2(QFile::copy(source, target), qPrintable(source));
    }

    static const QString meetingsTitle;
    static const QString ownersTitle;
    // Full paths of the copies made by initTestCase(), kept so that cleanupTestCase() removes
    // exactly those files. The folders made for them stay.
    QStringList copiedDocuments;

private slots:
    void initTestCase()
    {
        // The connection is registered under its name and not opened here. One test expects the
        // same database name at the start of the window's title, and the unload test uses this
        // connection as its example of a database in a file.
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("VT_BASE"));
        db.setDatabaseName(QStringLiteral("vt_demo"));

        // The documents lie beside the program; here the program is this test.
        const QDir programDir(QCoreApplication::applicationDirPath());
        // The help document is taken from the folder of the built program and the others from the
        // source tree. So "help/VT_help.docx" is looked up beside the program, and "docs/pr44.rtf"
        // becomes "site/docs/pr44.rtf" among the sources.
        const QString builtProgramDir = QFileInfo(QStringLiteral(VT_PROGRAM_PATH)).absolutePath();
        const QStringList documents { QStringLiteral("docs/JK 44-48.rtf"),
                                      QStringLiteral("docs/pr44.rtf"),
                                      QStringLiteral("help/VT_help.docx") };
        for (const QString &document : documents) {
            const QString source = document.startsWith(QLatin1String("help"))
                ? builtProgramDir + QLatin1Char('/') + document
                : TestDb::sourcePath(QStringLiteral("site/") + document);
            copyInto(source, programDir.filePath(document));
            // The target is rebuilt from the same folder and relative name that were passed to
            // copyInto(), so the two must stay in step.
            copiedDocuments.append(programDir.filePath(document));
        }
    }

    void cleanupTestCase()
    {
        for (const QString &document : qAsConst(copiedDocuments))
            QFile::remove(document);
    }

    // Document windows have no parent, so they outlive the main window of their test. One left
    // open would break the checks in later tests that exactly one is open.
    void cleanup() { qDeleteAll(topLevelWindows<QDocumentWindow>()); }

    // Checks the state straight after construction, before show(): the window already has its one
    // dock, on the left, filled by the maker registered for "1".
    void afterConstructionTheMeetingsDockIsOpen()
    {
        MainWindow window(testPanels());
        QCOMPARE(window.objectName(), QStringLiteral("MainWindow"));
        QCOMPARE(window.windowTitle(),
                 QStringLiteral("vt_demo - Вельтрана [Версия от 30.04.2019]"));
        // The form's size, where the screen holds it.
        QCOMPARE(
            window.size(),
            fittedOnScreen(QRect(0, 0, 1400, 800), window.screen()->availableGeometry()).size());
        QVERIFY(!window.windowIcon().isNull());
        QVERIFY(!window.centralWidget());

        const QList<QDockWidget *> docks = dockWidgets(window);
        QCOMPARE(docks.size(), 1);
        QCOMPARE(docks.first()->objectName(), QStringLiteral("summarityDock"));
        QCOMPARE(docks.first()->windowTitle(), meetingsTitle);
        QCOMPARE(docks.first()->allowedAreas(), Qt::LeftDockWidgetArea);
        // The flags are compared as a whole, so a dock that could also float would fail here.
        QCOMPARE(docks.first()->features(),
                 QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
        QCOMPARE(window.dockWidgetArea(docks.first()), Qt::LeftDockWidgetArea);
        QVERIFY(qobject_cast<MeetingsTestPanel *>(docks.first()->widget()));
        QCOMPARE(docks.first()->widget()->minimumWidth(), 560);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A single dock has nothing to be tabbed with, so no tab bar may show.
        QVERIFY(!visibleTabBar(window));
    }

    // Compares menus and entries as whole ordered lists, so an added, missing or moved entry
    // fails. Object names matter besides the texts, because the other tests find their actions by
    // name.
    void theMenusFollowTheForm()
    {
        MainWindow window(testPanels());
        QStringList titles;
        QStringList names;
        for (QAction *action : window.menuBar()->actions()) {
            titles.append(action->text());
            names.append(action->menu()->objectName());
        }
        QCOMPARE(titles, QStringList({ "Справочники", "Операции", "Отчеты", "Сервис" }));
        QCOMPARE(names, QStringList({ "menu", "menu_2", "menu_5", "menu_4" }));

        // Writes a separator as "|", so that one list comparison covers both the order of the
        // entries and their grouping.
        auto entries = [&window](const char *menuName) {
            QStringList result;
            for (QAction *action : window.findChild<QMenu *>(QLatin1String(menuName))->actions())
                result.append(action->isSeparator() ? QStringLiteral("|") : action->objectName());
            return result;
        };
        QCOMPARE(entries("menu"), QStringList({ "actTenants", "actInviteds", "actSelf" }));
        QCOMPARE(entries("menu_2"), QStringList({ "actMeetings" }));
        QCOMPARE(entries("menu_5"), QStringList({ "actSumOwners" }));
        QCOMPARE(entries("menu_4"),
                 QStringList({ "actUnload", "actUnloadWithName", "actUnload_FTP", "|", "actGK",
                               "act937", "|", "actLoadReestr", "|", "actHelp", "actAbout" }));
        auto texts = [&window](const char *menuName) {
            QStringList result;
            for (QAction *action : window.findChild<QMenu *>(QLatin1String(menuName))->actions())
                result.append(action->isSeparator() ? QStringLiteral("|") : action->text());
            return result;
        };
        QCOMPARE(
            texts("menu"),
            QStringList({ "Собственники", "Приглашённые на собрания", "Управляющие компании" }));
        QCOMPARE(texts("menu_2"), QStringList({ "Собрания" }));
        QCOMPARE(texts("menu_5"), QStringList({ "Реестр собственников" }));
        QCOMPARE(
            texts("menu_4"),
            QStringList({ "Выгрузка базы", "Выгрузка базы с уникальным именем",
                          "Выгрузка базы на FTP", "|", "Выдержки из ЖК о собрании собственников",
                          "Приказ Минстроя России от 28.01.2019 N 44/пр", "|",
                          "Загрузка реестра собственников", "|", "Справка по работе с программой",
                          "О программе" }));
        auto *service = window.findChild<QMenu *>(QStringLiteral("menu_4"));
        // QMenu does not show the tool tips of its actions unless told to, so the tips checked
        // below would otherwise stay unseen.
        QVERIFY(service->toolTipsVisible());

        auto action = [&window](const char *name) {
            return window.findChild<QAction *>(QLatin1String(name));
        };
        QCOMPARE(action("actInviteds")->text(), QStringLiteral("Приглашённые на собрания"));
        QCOMPARE(action("act937")->text(),
                 QStringLiteral("Приказ Минстроя России от 28.01.2019 N 44/пр"));
        // The entry is hidden but still there: the unload tests trigger it by its object name.
        QVERIFY(!action("actUnload")->isVisible());
        QVERIFY(action("actUnloadWithName")->isVisible());
        QCOMPARE(action("actGK")->toolTip(), QStringLiteral("Открыть документ в формате .rtf"));
        QCOMPARE(
            action("act937")->toolTip(),
            QStringLiteral("<html><head/><body><p>Открыть файл в формате .docx</p></body></html>"));
        QCOMPARE(action("act937")->whatsThis(), QStringLiteral("Открыть документ в формате .docx"));
        QCOMPARE(action("actLoadReestr")->toolTip(),
                 QStringLiteral("Загрузить реестр собственников из файла .xls, полученного на "
                                "сайте Росреестра"));

        // QAction falls back to its text when no tool tip was set, so equality here means that
        // these entries have no tip of their own.
        for (const char *name : { "actAbout", "actUnload", "actUnloadWithName", "actHelp" })
            QCOMPARE(action(name)->toolTip(), action(name)->text());
        // The entry is shown but disabled, and its tool tip has to tell the user that it is
        // unavailable.
        QVERIFY(!action("actUnload_FTP")->isEnabled());
        QVERIFY(action("actUnload_FTP")->toolTip().contains(QStringLiteral("недоступна")));
        QVERIFY(action("actMeetings")->isEnabled());
        QVERIFY(action("actSumOwners")->isEnabled());
        QVERIFY(action("actAbout")->isEnabled());
    }

    // With an empty table the constructor opens no dock, both dock actions are disabled, and
    // openDock() with an unregistered key leaves the window as it was.
    void withoutItsPanelADockIsNotOffered()
    {
        MainWindow window(MainWindow::DockPanelMakers {});
        QVERIFY(dockWidgets(window).isEmpty());
        QVERIFY(!window.findChild<QAction *>(QStringLiteral("actMeetings"))->isEnabled());
        QVERIFY(!window.findChild<QAction *>(QStringLiteral("actSumOwners"))->isEnabled());
        window.openDock(QStringLiteral("1"));
        QVERIFY(dockWidgets(window).isEmpty());
    }

    void openingAKeyAgainRaisesItsDock()
    {
        MainWindow window(testPanels());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Kept for the pointer comparisons below: the same panel means that the dock was raised
        // and not built anew.
        QWidget *meetingsPanel = dockWidgets(window).first()->widget();

        window.findChild<QAction *>(QStringLiteral("actMeetings"))->trigger();
        QCOMPARE(dockWidgets(window).size(), 1);
        QCOMPARE(dockWidgets(window).first()->widget(), meetingsPanel);

        window.findChild<QAction *>(QStringLiteral("actSumOwners"))->trigger();
        QDockWidget *meetings = dockTitled(window, meetingsTitle);
        QDockWidget *owners = dockTitled(window, ownersTitle);
        QVERIFY(meetings && owners);
        QCOMPARE(dockWidgets(window).size(), 2);
        QVERIFY(window.tabifiedDockWidgets(meetings).contains(owners));
        QCOMPARE(owners->widget()->maximumWidth(), window.width());
        // The panel may be as wide as the window and no narrower than two fifths of it. For a
        // window 1400 wide that is 1400 * 2 / 5 = 560, the minimum the meetings panel has too.
        QCOMPARE(owners->widget()->minimumWidth(), window.width() * 2 / 5);

        // Both keys are open by now, so the two calls may change which dock is in front but not
        // the number of docks or the panels in them.
        window.openDock(QStringLiteral("2"));
        window.openDock(QStringLiteral("1"));
        QCOMPARE(dockWidgets(window).size(), 2);
        QCOMPARE(meetings->widget(), meetingsPanel);
    }

    void switchingTabsAsksThePanelInFrontForFocus()
    {
        MainWindow window(testPanels());
        QVERIFY(showWithBothDocks(window));
        QTabBar *bar = visibleTabBar(window);
        QCOMPARE(bar->count(), 2);
        QVERIFY(bar->tabsClosable());
        auto *meetingsPanel
            = qobject_cast<MeetingsTestPanel *>(dockTitled(window, meetingsTitle)->widget());
        auto *ownersPanel
            = qobject_cast<OwnersTestPanel *>(dockTitled(window, ownersTitle)->widget());

        // The spies are set up after both docks are open, so signals sent while the docks were
        // being opened are not counted.
        QSignalSpy meetingsFocus(&window, &MainWindow::setFocusMeetings);
        QSignalSpy ownersFocus(&window, &MainWindow::setFocusSumOwners);
        // The owners' dock was opened last and is in front, so this is a real change of tab.
        // QTabBar sends no signal when the index given is already the current one.
        bar->setCurrentIndex(tabIndexOf(bar, meetingsTitle));
        QVERIFY(meetingsFocus.count() >= 1);
        QCOMPARE(ownersFocus.count(), 0);
        QVERIFY(meetingsPanel->focusRequests >= 1);

        // Cleared so that the zero expected after the next switch speaks of that switch alone.
        meetingsFocus.clear();
        bar->setCurrentIndex(tabIndexOf(bar, ownersTitle));
        QVERIFY(ownersFocus.count() >= 1);
        QCOMPARE(meetingsFocus.count(), 0);
        QVERIFY(ownersPanel->focusRequests >= 1);
    }

    // Closes first the tab in front and then the other one, reopening the owners' dock in between,
    // to show that the tab's index leads to the right dock both times. The dock left over must be
    // untouched.
    void closingATabDeletesExactlyItsDock()
    {
        MainWindow window(testPanels());
        QVERIFY(showWithBothDocks(window));
        // A QPointer turns null when its object is destroyed, which lets the test ask about
        // deleted docks without touching freed memory.
        QPointer<QDockWidget> meetings = dockTitled(window, meetingsTitle);
        QPointer<QDockWidget> owners = dockTitled(window, ownersTitle);
        QPointer<QWidget> ownersPanel = owners->widget();

        QTabBar *bar = visibleTabBar(window);
        // Sends the signal that a click on the tab's close button would send.
        emit bar->tabCloseRequested(tabIndexOf(bar, ownersTitle));
        // No events are processed between the signal and this check, so the dock has to be deleted
        // at once. A deleteLater() in the window's handler would fail here.
        QVERIFY(!owners);
        QVERIFY(!ownersPanel);
        QVERIFY(meetings);
        QCOMPARE(dockWidgets(window).size(), 1);

        window.openDock(QStringLiteral("2"));
        QDockWidget *reopened = dockTitled(window, ownersTitle);
        QVERIFY(reopened);
        QVERIFY(qobject_cast<OwnersTestPanel *>(reopened->widget()));
        QCOMPARE(dockWidgets(window).size(), 2);

        // The bar was left with one dock and becomes visible again some time after the second is
        // opened. It is looked up anew because the window may use another bar than before.
        QTRY_VERIFY(visibleTabBar(window));
        bar = visibleTabBar(window);
        QPointer<QWidget> meetingsPanel = meetings->widget();
        emit bar->tabCloseRequested(tabIndexOf(bar, meetingsTitle));
        QVERIFY(!meetings);
        QVERIFY(!meetingsPanel);
        QCOMPARE(dockWidgets(window).size(), 1);
        QCOMPARE(dockWidgets(window).first(), reopened);

        window.openDock(QStringLiteral("1"));
        QVERIFY(meetingsPanel != dockTitled(window, meetingsTitle)->widget());
    }

    // With no other dock open, a closed dock is hidden and left alive, but the window no longer
    // counts it as open. The next openDock() with the same key then makes a second dock instead of
    // showing the first.
    void closingTheOnlyDockForgetsItWithoutDeletingIt()
    {
        MainWindow window(testPanels());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPointer<QDockWidget> first = dockWidgets(window).first();
        QPointer<QWidget> firstPanel = first->widget();

        first->close();
        QVERIFY(first);
        QVERIFY(first->isHidden());

        window.openDock(QStringLiteral("1"));
        // One is the hidden first dock, still a child of the window, and the other is the new one.
        QCOMPARE(dockWidgets(window).size(), 2);
        QDockWidget *second = nullptr;
        // Both docks have the same title, so the new one is told apart by its pointer.
        for (QDockWidget *dock : dockWidgets(window)) {
            if (dock != first)
                second = dock;
        }
        QVERIFY(second->isVisible());
        QVERIFY(second->widget() != firstPanel);
        QVERIFY(first->isHidden());
    }

    // The meetings dock closed by its title-bar button stays registered while the register is
    // open; the register's tab is then the only one, and closing it must delete the register.
    void closingTheRemainingTabDeletesTheRegister()
    {
        MainWindow window(testPanels());
        QVERIFY(showWithBothDocks(window));
        QPointer<QDockWidget> meetings = dockTitled(window, meetingsTitle);
        QPointer<QDockWidget> owners = dockTitled(window, ownersTitle);

        meetings->close();
        QVERIFY(meetings && meetings->isHidden());
        QTabBar *bar = nullptr;
        // Looks for the bar by its tab and not by visibility, because a bar left with a single tab
        // need not be shown.
        for (QTabBar *candidate :
             window.findChildren<QTabBar *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (tabIndexOf(candidate, ownersTitle) >= 0)
                bar = candidate;
        }
        QVERIFY(bar);
        // Waits until the closed dock's tab has gone and the register's tab has taken index 0.
        QTRY_COMPARE(tabIndexOf(bar, ownersTitle), 0);
        // The bar has one tab while two docks are registered, so index 0 must be resolved through
        // the tab itself and not as a place in the list of docks. Otherwise the hidden meetings
        // dock could be deleted instead.
        emit bar->tabCloseRequested(0);
        QVERIFY(!owners);
        QVERIFY(meetings);

        // The meetings dock is still registered: choosing it shows it again.
        window.openDock(QStringLiteral("1"));
        // The count stays at one because the hidden dock is shown again, in contrast to the case
        // where the only dock was closed.
        QCOMPARE(dockWidgets(window).size(), 1);
        QVERIFY(meetings->isVisible());
    }

    // The slots are given the panel, and the window has to find the dock around it and colour that
    // dock's title bar. The selector carries the dock's object name, so the rule applies to no
    // other dock.
    void theDockOfAPanelTakesTheFocusColours()
    {
        MainWindow window(testPanels());
        QDockWidget *dock = dockWidgets(window).first();
        // Called by name, with the argument type spelled as in the slot's signature.
        // invokeMethod() finds no slot if the two differ.
        QMetaObject::invokeMethod(&window, "childFocusIn", Q_ARG(QWidget *, dock->widget()));
        QCOMPARE(dock->styleSheet(),
                 QStringLiteral("QDockWidget#summarityDock::title {background-color: "
                                "QLinearGradient( x1: 0, y1: 0, x2: 1, y2: 0,stop: 0 #ff95a3, "
                                "stop: 1 #dd001c)}"));
        QMetaObject::invokeMethod(&window, "childFocusOut", Q_ARG(QWidget *, dock->widget()));
        QVERIFY(dock->styleSheet().endsWith(QStringLiteral("stop: 0 #addcf8, stop: 1 #20a0e6)}")));
    }

    // The geometry column holds the rectangle wanted before it is fitted to the screen. The phrase
    // is a piece of the document's own text, which shows that the content was loaded and not just
    // a window opened.
    void documentActionsOpenTheirDocuments_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("housing code")
            << "actGK"
            << "docs/JK 44-48.rtf" << QRect(100, 100, 1200, 600)
            << "Статьи 44-48 Жилищного кодекса РФ от 29.12.2004 N 188-ФЗ"
            << "Жилищный кодекс Российской Федерации от 29.12.2004 N 188-ФЗ";
        QTest::newRow("order 44/pr") << "act937"
                                     << "docs/pr44.rtf" << QRect(50, 50, 1200, 700)
                                     << "Приказ Минстроя России от 28.01.2019 N 44/пр"
                                     << "регистрационный N 53863";
        QTest::newRow("user guide")
            << "actHelp"
            << "help/VT_help.docx" << QRect(100, 100, 1200, 600) << "Справка по работе с программой"
            << "На закладке Участники регистрируются участники собрания";
    }

    void documentActionsOpenTheirDocuments()
    {
        QFETCH(QString, action);
        QFETCH(QString, file);
        QFETCH(QRect, geometry);
        QFETCH(QString, title);
        QFETCH(QString, phrase);

        MainWindow window(testPanels());
        // Has to exist before the action is triggered to catch the messages written by its slot.
        DebugCapture debug;
        window.findChild<QAction *>(action)->trigger();
        const QList<QDocumentWindow *> opened = topLevelWindows<QDocumentWindow>();
        QCOMPARE(opened.size(), 1);
        QDocumentWindow *document = opened.first();
        // Without a parent the document is a window of its own. It is then not deleted with the
        // main window but by WA_DeleteOnClose.
        QVERIFY(!document->parentWidget());
        QVERIFY(document->isVisible());
        QVERIFY(document->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(document->windowTitle(), title);
        // The wanted rectangle goes through the same fitting, against the screen the window is on,
        // so the check also holds on a screen too small for 1200 by 700.
        QCOMPARE(document->geometry(),
                 fittedOnScreen(geometry, document->screen()->availableGeometry()));
        // Canonical paths are compared, so a symbolic link or a ".." in one of them makes no
        // difference.
        QCOMPARE(QFileInfo(document->filePath()).canonicalFilePath(),
                 QFileInfo(QDir(QCoreApplication::applicationDirPath()).filePath(file))
                     .canonicalFilePath());
        QVERIFY2(document->text().contains(phrase), qPrintable(document->text().left(300)));
        // Works in both directions: the message must appear for the user guide and must be absent
        // for the other two documents.
        QCOMPARE(debug.messages().contains(QStringLiteral("MainWindow::on_actHelp_triggered()")),
                 action == QLatin1String("actHelp"));
    }

    // Closing the main window closes every other window, the minimised document window and a help
    // window among them: none is left on screen, which ends a run.
    void closingTheMainWindowClosesEveryWindow()
    {
        MainWindow window(testPanels());
        QVERIFY(showExposed(&window, QSize(700, 500)));
        window.findChild<QAction *>(QStringLiteral("actGK"))->trigger();
        const QList<QDocumentWindow *> opened = topLevelWindows<QDocumentWindow>();
        QCOMPARE(opened.size(), 1);
        const QPointer<QDocumentWindow> document = opened.first();
        // Qt counts a minimised window as visible, so this one would turn up in the list below if
        // it were left open.
        document->showMinimized();
        auto *help = new QHelpWindow(nullptr, QUrl());
        QVERIFY(help->isVisible());

        QVERIFY(window.close());
        QStringList shown;
        // Goes through all top-level widgets, not just the known windows, and collects the titles
        // of those still visible so that a failure names them.
        for (const QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isVisible())
                shown << top->windowTitle();
        }
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QStringLiteral(", "))));
        // Deletion on close is carried out later by the event loop, so the pointer is waited for.
        // The help window is deleted by hand below.
        QTRY_VERIFY(!document);
        delete help;
    }

    // The meetings dock settles its unsaved entries before the run ends: a user who stays with
    // them keeps the main window and every other window open.
    void closingTheMainWindowSettlesTheDocks_data()
    {
        QTest::addColumn<bool>("userStays");
        QTest::newRow("saved or dropped") << false;
        QTest::newRow("kept") << true;
    }

    void closingTheMainWindowSettlesTheDocks()
    {
        QFETCH(bool, userStays);
        MainWindow window(testPanels());
        QVERIFY(showExposed(&window, QSize(700, 500)));
        // The search goes through all levels, as the panel sits inside a dock and not directly in
        // the window.
        auto *meetings = window.findChild<MeetingsTestPanel *>();
        QVERIFY(meetings);
        meetings->keepsUnsavedChanges = userStays;
        // Any other open window will do here. It must stay open when the user stays, so the panel
        // has to be asked before other windows are closed.
        QWidget help;
        help.show();

        // close() returns false when the close event was refused.
        QCOMPARE(window.close(), !userStays);
        // One close of the window asks the panel once, whatever the answer.
        QCOMPARE(meetings->settleRequests, 1);
        QCOMPARE(window.isVisible(), userStays);
        QCOMPARE(help.isVisible(), userStays);
    }

    // A dock closed by its tab or by its title-bar button settles its panel's unsaved entries
    // first: a user who stays with them keeps the dock and its panel.
    void closingADockSettlesItsPanel_data()
    {
        // Gives four rows: each way of closing a dock with each answer of the user.
        QTest::addColumn<bool>("byTab");
        QTest::addColumn<bool>("userStays");
        for (const bool byTab : { true, false }) {
            const QString way = byTab ? QStringLiteral("tab") : QStringLiteral("title bar");
            QTest::newRow(qPrintable(way + QStringLiteral(", saved or dropped"))) << byTab << false;
            QTest::newRow(qPrintable(way + QStringLiteral(", kept"))) << byTab << true;
        }
    }

    // A refused close leaves the dock visible with its panel. An accepted close by the tab deletes
    // both, while one by the title bar hides the dock and leaves the panel alive.
    void closingADockSettlesItsPanel()
    {
        QFETCH(bool, byTab);
        QFETCH(bool, userStays);
        MainWindow window(testPanels());
        // A tab exists only when a second dock is open, so the owners' dock is added for those
        // rows. The title-bar rows close the meetings dock as the only one.
        QVERIFY(byTab ? showWithBothDocks(window) : showExposed(&window, QSize(700, 500)));
        QPointer<QDockWidget> dock = dockTitled(window, meetingsTitle);
        QPointer<MeetingsTestPanel> meetings = window.findChild<MeetingsTestPanel *>();
        QVERIFY(dock && meetings);
        meetings->keepsUnsavedChanges = userStays;
        if (byTab) {
            QTabBar *bar = visibleTabBar(window);
            emit bar->tabCloseRequested(tabIndexOf(bar, meetingsTitle));
        } else {
            QCOMPARE(dock->close(), !userStays);
        }
        // A deleted panel has taken its counter with it, so the expected 1 stands in and the
        // question is counted where the panel survives.
        QCOMPARE(meetings ? meetings->settleRequests : 1, 1);
        // Closed by the tab with the entries dropped, !true || false is false and the panel must
        // be gone. In the other three rows the result is true and the panel must still exist.
        QCOMPARE(bool(meetings), !byTab || userStays);
        QCOMPARE(dock && dock->isVisible(), userStays);
        // The user who dropped the entries is not asked again when the run ends.
        if (meetings)
            meetings->keepsUnsavedChanges = false;
        window.openDock(QStringLiteral("1"));
        QWidget *shown = nullptr;
        // Hidden docks are skipped because a dock closed by its title bar is still a child with
        // the same title beside the new one.
        for (QDockWidget *open : dockWidgets(window)) {
            if (open->isVisible() && open->windowTitle() == meetingsTitle)
                shown = open->widget();
        }
        QVERIFY(shown);
        // After a refusal the key brings back the same panel. After an accepted close it brings a
        // new one, both where the old panel was deleted and where it is still alive in its hidden
        // dock.
        QCOMPARE(shown == meetings.data(), userStays);
    }

    // The run itself ends there: the program leaves, though the user had the housing code and the
    // user guide open and minimised.
    void closingTheMainWindowEndsTheRun()
    {
        // The program runs in a folder of its own, holding the settings and the two databases it
        // needs, so neither the user's files nor the shared state of these tests are touched.
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("Veltrana.ini")), "AutoUnload=0\n"));
        QVERIFY(ProgramRun::buildSqliteDatabase(
            dir.filePath(QStringLiteral("vt_demo")),
            { QStringLiteral("db/main_schema.sql"), QStringLiteral("db/demo_main.sql") }));
        QVERIFY(ProgramRun::buildSqliteDatabase(
            dir.filePath(QStringLiteral("fias_demo")),
            { QStringLiteral("db/fias_schema.sql"), QStringLiteral("db/demo_fias.sql") }));

        // The two action names are the documents to open before the main window is closed.
        const ProgramRun::Result run = ProgramRun::run(
            dir.path(), QStringList(), { QStringLiteral("actGK"), QStringLiteral("actHelp") });
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.seen.first(), QStringLiteral("main window"));
        // One entry for each document, which proves that both were open and minimised when the run
        // came to its end. Without this check a run that opened nothing would pass too.
        QCOMPARE(run.seen.filter(QStringLiteral("minimised|")).size(), 2);
    }

    // The two visible unload entries dump at once, whatever the automatic unload is set to, and
    // say where the backup went.
    void theUnloadEntriesDumpOnDemand()
    {
        QTemporaryDir dir;
        // The paths in the settings end with a slash. The warning checked further down names the
        // folder without it.
        const QString binDir = dir.filePath(QStringLiteral("bin")) + QLatin1Char('/');
        const QString unloadDir = dir.filePath(QStringLiteral("unload")) + QLatin1Char('/');
        // A stand-in pg_dump that writes the file named after -f.
        QVERIFY(TestFiles::write(binDir + QStringLiteral("pg_dump"),
                                 "#!/bin/sh\nprevious=\nfor argument in \"$@\"; do\n"
                                 "    [ \"$previous\" = -f ] && printf PGDMP > \"$argument\"\n"
                                 "    previous=$argument\ndone\n"));
        // The script has to be executable to be started and readable for the shell that runs it.
        QVERIFY(QFile::setPermissions(binDir + QStringLiteral("pg_dump"),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const QString ini = dir.filePath(QStringLiteral("Veltrana.ini"));
        QVERIFY(TestFiles::write(ini,
                                 QStringLiteral("AutoUnload=0\nDumpPath=%1\nUnloadPath=%2\n")
                                     .arg(binDir, unloadDir)
                                     .toUtf8()));
        QVERIFY(iniSettings.load(ini));
        // pg_dump only needs the server database's name; the connection is never opened.
        mainDatabase = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("unload"));
        mainDatabase.setDatabaseName(QStringLiteral("vt_demo"));

        MainWindow window(testPanels());
        // Created before the first action, so that the numbers below count the boxes from there
        // on: one after the first dump and one more after each later attempt.
        DialogWatcher boxes;
        // Triggering works although the entry is hidden, since a hidden action can still be
        // enabled.
        window.findChild<QAction *>(QStringLiteral("actUnload"))->trigger();
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const QString daily = QStringLiteral("vt_demo_%1.backup").arg(today);
        QCOMPARE(QDir(unloadDir).entryList(QDir::Files), QStringList { daily });
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().title, QStringLiteral("Выгрузка базы"));
        QCOMPARE(boxes.last().text,
                 QStringLiteral("База выгружена в файл %1.")
                     .arg(QDir::toNativeSeparators(unloadDir + daily)));

        window.findChild<QAction *>(QStringLiteral("actUnloadWithName"))->trigger();
        QStringList files = QDir(unloadDir).entryList(QDir::Files);
        // Taking the daily file out of the list leaves the newly named one. The size of 1 also
        // shows that the second dump did not go into the daily file.
        files.removeOne(daily);
        QCOMPARE(files.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^vt_demo_%1-\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d{3}"
                                                   "\\.backup$")
                                        .arg(today))
                     .match(files.first())
                     .hasMatch(),
                 qPrintable(files.first()));
        QCOMPARE(boxes.count(), 2);
        QVERIFY(boxes.last().text.contains(files.first()));

        // The FTP entry has its slot, and the slot does nothing.
        QVERIFY(QMetaObject::invokeMethod(&window, "on_actUnload_FTP_triggered"));
        QCOMPARE(QDir(unloadDir).entryList(QDir::Files).size(), 2);

        // A client that cannot be started is named with the reason.
        QVERIFY(QFile::remove(binDir + QStringLiteral("pg_dump")));
        window.findChild<QAction *>(QStringLiteral("actUnloadWithName"))->trigger();
        // The failure is reported in a box of its own, as a warning, and the text ends with the
        // reason, the folder and the setting to look at.
        QCOMPARE(boxes.count(), 3);
        QCOMPARE(boxes.last().icon, int(QMessageBox::Warning));
        QVERIFY2(boxes.last().text.endsWith(
                     QStringLiteral(": программа pg_dump не найдена в папке «%1» (настройка "
                                    "DumpPath)")
                         .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("bin"))))),
                 qPrintable(boxes.last().text));

        // A database in a file has nothing for pg_dump to unload: the user is told so.
        mainDatabase = QSqlDatabase::database(QStringLiteral("VT_BASE"), false);
        window.findChild<QAction *>(QStringLiteral("actUnloadWithName"))->trigger();
        QCOMPARE(boxes.count(), 4);
        QVERIFY2(boxes.last().text.contains(QStringLiteral("не на сервере PostgreSQL")),
                 qPrintable(boxes.last().text));
        // Still the two files of the successful dumps: neither the failed start nor the refusal
        // left a file behind.
        QCOMPARE(QDir(unloadDir).entryList(QDir::Files).size(), 2);

        // The global is shared by the whole run and is emptied here so that later tests do not
        // inherit a connection from this one.
        mainDatabase = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("unload"));
        // The shared settings should not be left with this test's file as the last one loaded, as
        // its folder disappears with dir.
        iniSettings.load(dir.filePath(QStringLiteral("none.ini")));
    }

    void theUnloadConnectsAsTheUserWhoLoggedIn_data()
    {
        QTest::addColumn<QString>("loggedIn");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("the second user of the list") << "operator"
                                                     << "typed"
                                                     << "operator"
                                                     << "typed";
        // An empty login leaves the settings to decide: the first name of "postgres,operator" and
        // the password written there.
        QTest::newRow("no login: the first user of the list") << ""
                                                              << ""
                                                              << "postgres"
                                                              << "settings";
    }

    // The settings offer the login dialog a list of users; pg_dump gets the one who logged in.
    void theUnloadConnectsAsTheUserWhoLoggedIn()
    {
        QFETCH(QString, loggedIn);
        QFETCH(QString, typedPassword);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QTemporaryDir dir;
        const QString binDir = dir.filePath(QStringLiteral("bin")) + QLatin1Char('/');
        const QString dump = binDir + QStringLiteral("pg_dump");
        // A stand-in pg_dump that keeps its arguments and the password it was given.
        QVERIFY(TestFiles::write(dump,
                                 "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.arguments\"\n"
                                 "printf '%s' \"$PGPASSWORD\" > \"$0.password\"\nprevious=\n"
                                 "for argument in \"$@\"; do\n"
                                 "    [ \"$previous\" = -f ] && printf PGDMP > \"$argument\"\n"
                                 "    previous=$argument\ndone\n"));
        QVERIFY(QFile::setPermissions(dump, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const QString ini = dir.filePath(QStringLiteral("Veltrana.ini"));
        QVERIFY(TestFiles::write(ini,
                                 QStringLiteral("AutoUnload=0\nDumpPath=%1\nUnloadPath=%2\n"
                                                "User=postgres,operator\nPassword=settings\n")
                                     .arg(binDir, dir.filePath(QStringLiteral("unload/")))
                                     .toUtf8()));
        QVERIFY(iniSettings.load(ini));
        mainDatabase = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("unload"));
        mainDatabase.setDatabaseName(QStringLiteral("vt_demo"));
        // The user and the password are set on the connection without opening it, as a login would
        // have left them.
        mainDatabase.setUserName(loggedIn);
        mainDatabase.setPassword(typedPassword);
        {
            // The inner block ends the window and the watcher before the connection is taken away
            // below.
            MainWindow window(testPanels());
            DialogWatcher boxes;
            window.findChild<QAction *>(QStringLiteral("actUnload"))->trigger();
            QVERIFY2(boxes.last().text.startsWith(QStringLiteral("База выгружена")),
                     qPrintable(boxes.last().text));
        }
        const QStringList arguments
            = QString::fromUtf8(TestFiles::read(dump + QStringLiteral(".arguments")))
                  .split(QLatin1Char('\n'));
        // The user name is the argument after -U. If -U were absent, indexOf() would give -1 and
        // the first argument would be compared, which is not the expected name either.
        QCOMPARE(arguments.value(arguments.indexOf(QStringLiteral("-U")) + 1), user);
        // The password is expected in the PGPASSWORD environment variable, which is where the
        // script read it from.
        QCOMPARE(QString::fromUtf8(TestFiles::read(dump + QStringLiteral(".password"))), password);
        // The global's copy has to go before removeDatabase(), as Qt warns about a connection that
        // is still in use when it is removed.
        mainDatabase = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("unload"));
        iniSettings.load(dir.filePath(QStringLiteral("none.ini")));
    }

    // The guide sends the user only to entries the menu shows: a bold text that is an entry's
    // name, alone or as "menu → entry", names a shown, enabled entry of that menu.
    void theGuideNamesOnlyShownMenuEntries()
    {
        QFile guide(TestDb::sourcePath(QStringLiteral("site/help-src/VT_help.md")));
        QVERIFY(guide.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(guide.readAll());
        MainWindow window(testPanels());
        // Both tables are keyed by the text the user sees. Hidden and disabled entries are put in
        // on purpose: a guide that names one is then found and fails, where a missing key would
        // just be skipped.
        QHash<QString, QMenu *> menus;
        QHash<QString, QAction *> entries;
        for (QAction *title : window.menuBar()->actions()) {
            menus.insert(title->text(), title->menu());
            for (QAction *entry : title->menu()->actions())
                if (!entry->isSeparator())
                    entries.insert(entry->text(), entry);
        }
        int named = 0;
        // Matches a run between two pairs of asterisks with no asterisk inside, the way Markdown
        // marks bold text.
        QRegularExpressionMatchIterator bold
            = QRegularExpression(QStringLiteral("\\*\\*([^*]+)\\*\\*")).globalMatch(text);
        while (bold.hasNext()) {
            // A plain name gives a list of one and "Сервис → О программе" a list of two. In both
            // cases the last part is the entry.
            const QStringList path = bold.next().captured(1).split(QStringLiteral(" → "));
            QAction *entry = entries.value(path.last());
            // Other bold text, such as a term or the name of a menu alone, is no entry and is
            // passed over.
            if (!entry)
                continue;
            ++named;
            QVERIFY2(entry->isVisible() && entry->isEnabled(), qPrintable(path.join(" → ")));
            // When the guide gives the menu too, the entry must be in that very menu and not
            // merely somewhere in the menu bar.
            if (path.size() == 2) {
                QVERIFY2(menus.contains(path.first()), qPrintable(path.first()));
                QVERIFY2(menus.value(path.first())->actions().contains(entry),
                         qPrintable(path.join(" → ")));
            }
        }
        // Guards against a test that passes because it found nothing, for instance after a change
        // in how the guide marks bold text.
        QVERIFY(named >= 8);
    }

    void disabledMenuEntriesLookDisabled_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("grey") << ":/files/res/starter.qss";
        QTest::newRow("dark orange") << ":/files/res/darkOrange.qss";
    }
    // Draws the service menu under each colour scheme and compares the colours of a disabled and
    // an enabled entry in the picture.
    void disabledMenuEntriesLookDisabled()
    {
        QFETCH(QString, scheme);
        QVERIFY(applyColorScheme(qApp, scheme));
        MainWindow window(testPanels());
        auto *service = window.findChild<QMenu *>(QStringLiteral("menu_4"));
        // The menu is shown and waited for, so that it is laid out and styled before it is
        // grabbed.
        service->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(service));
        const QImage image = service->grab().toImage();
        service->close();
        // The style sheet belongs to the whole application, so it is removed as soon as the
        // picture is taken. The rest works on the picture alone.
        qApp->setStyleSheet(QString());

        // The rectangle is in the menu's own coordinates, the same ones the grabbed picture uses.
        const auto entry = [&](const char *name) {
            return service->actionGeometry(window.findChild<QAction *>(QLatin1String(name)));
        };
        const QColor background = TestColours::dominant(image, entry("actUnload_FTP"));
        const QColor disabled = TestColours::text(image, entry("actUnload_FTP"));
        const QColor enabled = TestColours::text(image, entry("actUnloadWithName"));
        // The two text colours must lie clearly apart, not just differ by a shade. On failure both
        // are printed.
        QVERIFY2(TestColours::distance(disabled, enabled) > 60,
                 qPrintable(disabled.name() + QLatin1Char(' ') + enabled.name()));
        // A difference alone could also mean a brighter text. Being nearer to the background makes
        // the disabled entry the fainter one, in a light scheme as in a dark one.
        QVERIFY(TestColours::distance(disabled, background)
                < TestColours::distance(enabled, background));
    }

    void theAboutBoxOpensOverTheMainWindow()
    {
        MainWindow window(testPanels());
        // trigger() has to return while the box is still open, since the checks below run against
        // the visible box.
        window.findChild<QAction *>(QStringLiteral("actAbout"))->trigger();
        QList<DlgAbout *> boxes = window.findChildren<DlgAbout *>();
        QCOMPARE(boxes.size(), 1);
        QPointer<DlgAbout> box = boxes.first();
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        QVERIFY(box->testAttribute(Qt::WA_DeleteOnClose));
        box->close();
        // The box deletes itself on close through the event loop, so the test waits for the
        // pointer to turn null.
        QTRY_VERIFY(!box);
    }
};

// Defined outside the class because a static QString member cannot be initialised inside it as a
// plain constant. The texts must match the dock titles exactly, as docks and tabs are looked up by
// them.
const QString TestMainWindow::meetingsTitle = QStringLiteral("Собрания");
const QString TestMainWindow::ownersTitle = QStringLiteral("Реестр собственников");

// The moc file included after this line is needed because classes with Q_OBJECT are declared in a
// .cpp file, and it must come after their definitions.
VT_PROGRAM_RUN_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
