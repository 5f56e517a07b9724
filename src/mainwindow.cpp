/*
 * Runs the program's main window: it builds the menus, opens work panels in tabbed docks and
 * starts the dialogs and document windows. Menu actions reach their slots by object name. openDock
 * registers a dock in docks, dockKeys and dockWidgetIds, three parallel lists in which one
 * position means one dock, and a change to one must be made to the others. Signals of the tab bars
 * are traced back to a dock through the address kept in the tab. Before a dock or the whole window
 * closes, the panel concerned is asked to settle its unsaved changes and can refuse.
 */
#include "mainwindow.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "application.h"
#include "builddate.h"
#include "dlgabout.h"
#include "dlginviteds.h"
#include "dlgloadreestr.h"
#include "dlgself.h"
#include "dlgtenants.h"
#include "panelinviteds.h"
#include "panelmeetings.h"
#include "panelsumowners.h"
#include "paneltenants.h"
#include "qdocumentwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDebug>
#include <QDir>
#include <QDockWidget>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QTabBar>

namespace Ui {

// The form of the main window: its menus and actions.
class MainWindow
{
public:
    // The actions belong to the window as its QObject children and the menus to the menu bar;
    // these are plain pointers, so they hold nothing usable until setupUi has run.
    QAction *actUnload;
    QAction *actUnloadWithName;
    QAction *actMeetings;
    QAction *actTenants;
    QAction *actInviteds;
    QAction *actUnload_FTP;
    QAction *actAbout;
    QAction *actSumOwners;
    QAction *actGK;
    QAction *act937;
    QAction *actLoadReestr;
    QAction *actSelf;
    QAction *actHelp;
    QMenuBar *menuBar;
    QMenu *menu;
    QMenu *menu_2;
    QMenu *menu_5;
    QMenu *menu_4;
    QStatusBar *statusBar;

    void setupUi(QMainWindow *window)
    {
        if (window->objectName().isEmpty())
            window->setObjectName(QStringLiteral("MainWindow"));
        // This width also counts in openDock, which the constructor calls while the window still
        // has it: the first panel's minimum width comes from these 1400 pixels.
        window->resize(1400, 800);
        window->setWindowIcon(QIcon(QStringLiteral(":/images/res/meeting.ico")));

        actUnload = newAction(window, "actUnload");
        actUnloadWithName = newAction(window, "actUnloadWithName");
        actMeetings = newAction(window, "actMeetings");
        actTenants = newAction(window, "actTenants");
        actInviteds = newAction(window, "actInviteds");
        actUnload_FTP = newAction(window, "actUnload_FTP");
        actAbout = newAction(window, "actAbout");
        actSumOwners = newAction(window, "actSumOwners");
        actGK = newAction(window, "actGK");
        act937 = newAction(window, "act937");
        actLoadReestr = newAction(window, "actLoadReestr");
        actSelf = newAction(window, "actSelf");
        actHelp = newAction(window, "actHelp");

        menuBar = new QMenuBar(window);
        menuBar->setObjectName(QStringLiteral("menuBar"));
        menuBar->setGeometry(QRect(0, 0, 1400, 21));
        menu = newMenu(menuBar, "menu");
        menu_2 = newMenu(menuBar, "menu_2");
        menu_5 = newMenu(menuBar, "menu_5");
        menu_4 = newMenu(menuBar, "menu_4");
        window->setMenuBar(menuBar);
        statusBar = new QStatusBar(window);
        statusBar->setObjectName(QStringLiteral("statusBar"));
        window->setStatusBar(statusBar);

        menu->addAction(actTenants);
        menu->addAction(actInviteds);
        menu->addAction(actSelf);
        menu_2->addAction(actMeetings);
        menu_5->addAction(actSumOwners);
        menu_4->addAction(actUnload);
        menu_4->addAction(actUnloadWithName);
        menu_4->addAction(actUnload_FTP);
        menu_4->addSeparator();
        menu_4->addAction(actGK);
        menu_4->addAction(act937);
        menu_4->addSeparator();
        menu_4->addAction(actLoadReestr);
        menu_4->addSeparator();
        menu_4->addAction(actHelp);
        menu_4->addAction(actAbout);

        retranslateUi(window);
        // Connects each slot named on_<object name>_<signal> to the child with that object name,
        // for example on_actGK_triggered to actGK. The actions must therefore exist and be named
        // by now, and renaming an action or its slot alone cuts the link at run time with no
        // compile error.
        QMetaObject::connectSlotsByName(window);
    }

    void retranslateUi(QMainWindow *window)
    {
        // Stands just until the constructor calls setTitle, which puts the database name and build
        // date here.
        window->setWindowTitle(text("MainWindow"));
        actUnload->setText(text("Выгрузка базы"));
        actUnloadWithName->setText(text("Выгрузка базы с уникальным именем"));
        actMeetings->setText(text("Собрания"));
        actTenants->setText(text("Собственники"));
        actInviteds->setText(text("Приглашённые на собрания"));
        actUnload_FTP->setText(text("Выгрузка базы на FTP"));
        actAbout->setText(text("О программе"));
        actSumOwners->setText(text("Реестр собственников"));
        actGK->setText(text("Выдержки из ЖК о собрании собственников"));
        act937->setText(text("Приказ Минстроя России от 28.01.2019 N 44/пр"));
        act937->setToolTip(
            text("<html><head/><body><p>Открыть файл в формате .docx</p></body></html>"));
        actLoadReestr->setText(text("Загрузка реестра собственников"));
        actSelf->setText(text("Управляющие компании"));
        actHelp->setText(text("Справка по работе с программой"));
        menu->setTitle(text("Справочники"));
        menu_2->setTitle(text("Операции"));
        menu_5->setTitle(text("Отчеты"));
        menu_4->setTitle(text("Сервис"));
    }

    static QString text(const char *source)
    {
        return QCoreApplication::translate("MainWindow", source);
    }

private:
    static QAction *newAction(QMainWindow *window, const char *name)
    {
        auto *action = new QAction(window);
        action->setObjectName(QLatin1String(name));
        return action;
    }

    static QMenu *newMenu(QMenuBar *bar, const char *name)
    {
        auto *result = new QMenu(bar);
        result->setObjectName(QLatin1String(name));
        // A menu created with the bar as parent isn't shown in it until its action is added, so
        // the order of the newMenu calls is the order of the titles in the bar.
        bar->addAction(result->menuAction());
        return result;
    }
};

} // namespace Ui

namespace {

// The docks share this object name. The style sheet built in setDockTitleColors selects by it, yet
// colours a single dock because it is set on that dock itself.
const char summarityDockName[] = "summarityDock";

// The panels of the docks this program offers, by key.
MainWindow::DockPanelMakers programDockPanels()
{
    // The map holds functions, not panels: a panel is built when openDock first needs its key, and
    // again if its dock has since been closed and dropped from the lists.
    return MainWindow::DockPanelMakers {
        { QStringLiteral("1"), [](QWidget *parent) { return new PanelMeetings(parent); } },
        { QStringLiteral("2"),
          [](QWidget *parent) { return new PanelSumOwners(parent, QString(), QString()); } },
    };
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : MainWindow(programDockPanels(), parent)
{ }

// The order matters: setupUi creates the actions that setupActions changes, and panelMakers is
// filled before both setupActions and openDock look keys up in it. A map without "2", for
// instance, gives a window whose register entry is disabled.
MainWindow::MainWindow(const DockPanelMakers &makers, QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
    , panelMakers(makers)
{
    ui->setupUi(this);
    setTitle();
    setTabPosition(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea, QTabWidget::North);
    setupActions();
    openDock(QStringLiteral("1"));
    // The form's size, where the screen has the room, placed so that the frame's title bar is on
    // the screen too; shown maximised, it is where the window goes when the user restores it.
    setGeometry(fittedOnScreen(geometry(), screen()->availableGeometry()));
}

MainWindow::~MainWindow()
{
    // The docks and tab bars go with the base class, after this class is gone: their last
    // signals must not reach it.
    for (QObject *child : children())
        child->disconnect(this);
    // Frees just the struct of pointers; the actions, menus and bars it points to are deleted with
    // the window as its children.
    delete ui;
}

// The document and help windows have no parent to go with this one; left open, even minimised,
// they would keep the run going. Once no other window is on screen, Qt's rule of the last
// window closed ends the event loop. A dock's panel or a window whose user keeps unsaved
// changes keeps this one open too.
void MainWindow::closeEvent(QCloseEvent *event)
{
    // The docks are asked before any other window is closed, so a refusal here leaves the other
    // windows open.
    if (!docksSettled()) {
        event->ignore();
        return;
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Closing one window may destroy or hide another in the list, such as its child dialog.
    // QPointer turns null when its widget is deleted, and the loop below checks visibility again
    // before it calls close().
    QList<QPointer<QWidget>> others;
    for (QWidget *window : windows) {
        if (window != this && window->isVisible())
            others << window;
    }
    for (const QPointer<QWidget> &window : qAsConst(others)) {
        // close() returns false when the window refuses. Windows closed earlier in the loop stay
        // closed, while this one remains open.
        if (window && window->isVisible() && !window->close()) {
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

bool MainWindow::docksSettled()
{
    // Stops at the first refusal: panels before it have already settled, those after it are not
    // asked.
    for (QDockWidget *dock : qAsConst(docks)) {
        if (!panelSettled(dock->widget()))
            return false;
    }
    return true;
}

bool MainWindow::panelSettled(QWidget *panel)
{
    bool settled = true;
    // False just when the panel has the method, the call succeeds and it returns false. A missing
    // panel or one without settleUnsavedChanges() counts as settled. The method is found by name
    // at run time, so it must be invokable, take no arguments and return bool.
    return !(
        panel && panel->metaObject()->indexOfMethod("settleUnsavedChanges()") >= 0
        && QMetaObject::invokeMethod(panel, "settleUnsavedChanges", Q_RETURN_ARG(bool, settled))
        && !settled);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *dock = qobject_cast<QDockWidget *>(watched);
    if (event->type() == QEvent::Close && dock && docks.contains(dock)
        && !panelSettled(dock->widget())) {
        // Returning true keeps the event from the dock, and ignoring it makes close() report a
        // refusal, so the dock stays open with its panel.
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::setTitle()
{
    // The argument false reads the name without opening the connection. With a database named vt
    // and a build date of 5 March 2024 the untranslated title is "vt - Вельтрана [Версия от
    // 05.03.2024]". The name is joined on outside arg(), so a percent sign in it is left alone.
    setWindowTitle(
        QSqlDatabase::database(QStringLiteral("VT_BASE"), false).databaseName() + tr(" - Вельтрана")
        + tr(" [Версия от %1]").arg(programBuildDate().toString(QStringLiteral("dd.MM.yyyy"))));
}

void MainWindow::setupActions()
{
    // QMenu doesn't show the tool tips of its actions unless told to; the texts set below depend
    // on this.
    ui->menu_4->setToolTipsVisible(true);
    ui->act937->setWhatsThis(tr("Открыть документ в формате .docx"));
    ui->actGK->setToolTip(tr("Открыть документ в формате .rtf"));
    ui->actLoadReestr->setToolTip(
        tr("Загрузить реестр собственников из файла .xls, полученного на сайте Росреестра"));
    // With an empty tool tip QAction falls back to its own text.
    ui->actAbout->setToolTip(QString());
    ui->actUnload->setToolTip(QString());
    ui->actUnloadWithName->setToolTip(QString());
    ui->actUnload->setVisible(false);

    // The system has no FTP transfer.
    ui->actUnload_FTP->setEnabled(false);
    ui->actUnload_FTP->setToolTip(tr("Выгрузка базы на FTP недоступна"));

    ui->actMeetings->setEnabled(panelMakers.contains(QStringLiteral("1")));
    ui->actSumOwners->setEnabled(panelMakers.contains(QStringLiteral("2")));
}

void MainWindow::openDock(const QString &key)
{
    // A key already registered skips the building, and its dock, hidden or behind another tab, is
    // merely shown and raised with its panel as it was.
    int position = dockKeys.indexOf(key);
    if (position < 0) {
        const auto maker = panelMakers.constFind(key);
        if (maker == panelMakers.constEnd())
            return;
        auto *dock = new QDockWidget(QString(), this);
        dock->setObjectName(QLatin1String(summarityDockName));
        dock->setAllowedAreas(Qt::LeftDockWidgetArea);
        // Without the floatable feature the dock cannot be pulled out into a window of its own.
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
        dock->installEventFilter(this);
        addDockWidget(Qt::LeftDockWidgetArea, dock);
        if (!docks.isEmpty())
            tabifyDockWidget(docks.last(), dock);
        docks.append(dock);
        dockKeys.append(key);

        QWidget *panel = (*maker)(this);
        // Integer arithmetic on the window's width at this moment: 1400 * 2 / 5 gives 560, and a
        // window 1366 wide gives 546. Later resizing of the window does not change it.
        panel->setMinimumWidth(width() * 2 / 5);
        if (key == QLatin1String("1")) {
            dock->setWindowTitle(tr("Собрания"));
            connect(this, SIGNAL(setFocusMeetings()), panel, SLOT(operateTabChanged()));
        } else if (key == QLatin1String("2")) {
            dock->setWindowTitle(tr("Реестр собственников"));
            panel->setMaximumWidth(width());
            connect(this, SIGNAL(setFocusSumOwners()), panel, SLOT(SetFocusFromMain()));
        }
        // The dock becomes the panel's parent here, so deleting the dock in tabCloseClicked
        // deletes the panel too.
        dock->setWidget(panel);
        // The panel's address identifies it: asking a child for its native window identifier
        // would make it a native window.
        dockWidgetIds.append(QString::number(quintptr(panel)));
        position = docks.size() - 1;
    }
    QDockWidget *dock = docks.at(position);
    dock->show();
    dock->raise();
    // Raising one dock puts its neighbours behind it, and they report themselves invisible;
    // closeDock ignores that while several docks are registered. openDock runs again for the same
    // dock, hence the unique connection.
    connect(dock, &QDockWidget::visibilityChanged, this, &MainWindow::closeDock,
            Qt::UniqueConnection);
    connectTabBars();
}

void MainWindow::connectTabBars()
{
    // The main window makes these bars itself once docks are tabified, as its direct children.
    // With a single dock there may be none, and tabBar then keeps its earlier value. Bars inside
    // the panels are not direct children and are left out.
    const QList<QTabBar *> bars = findChildren<QTabBar *>(QString(), Qt::FindDirectChildrenOnly);
    for (QTabBar *bar : bars) {
        tabBar = bar;
        bar->setTabsClosable(true);
        connect(bar, &QTabBar::currentChanged, this, &MainWindow::setFocusFromSignal,
                Qt::UniqueConnection);
        connect(bar, &QTabBar::tabCloseRequested, this, &MainWindow::tabCloseClicked,
                Qt::UniqueConnection);
    }
}

QTabBar *MainWindow::senderTabBar() const
{
    auto *bar = qobject_cast<QTabBar *>(sender());
    // sender() is null when the slot was called directly rather than by a signal; the bar last
    // seen by connectTabBars then stands in, and that may be null too.
    return bar ? bar : tabBar;
}

int MainWindow::dockPosition(QTabBar *bar, int tabIndex) const
{
    if (!bar || tabIndex < 0 || tabIndex >= bar->count())
        return -1;
    // The main window's layout keeps in each tab the address of the dock it stands for; hidden
    // docks have no tab, so tab positions and the order of opening may differ.
    const quintptr dockAddress = bar->tabData(tabIndex).value<quintptr>();
    // Suppose docks holds "1" then "2" and the first tab carries the address of the second dock:
    // position 0 does not match, position 1 does, and tab 0 yields 1. A dock no longer registered
    // yields -1.
    for (int position = 0; position < docks.size(); ++position) {
        if (quintptr(docks.at(position)) == dockAddress)
            return position;
    }
    return -1;
}

void MainWindow::setFocusFromSignal(int tabIndex)
{
    const int position = dockPosition(senderTabBar(), tabIndex);
    // Also covers the index -1 that a tab bar reports when it has no current tab.
    if (position < 0)
        return;
    if (dockKeys.at(position) == QLatin1String("1"))
        emit setFocusMeetings();
    else if (dockKeys.at(position) == QLatin1String("2"))
        emit setFocusSumOwners();
}

void MainWindow::tabCloseClicked(int tabIndex)
{
    QTabBar *bar = senderTabBar();
    if (!bar)
        return;
    // Further close clicks on this bar are ignored while the panel settles. No return stands
    // between here and the connect at the end, so the link is restored on each path.
    disconnect(bar, &QTabBar::tabCloseRequested, this, &MainWindow::tabCloseClicked);
    const int position = dockPosition(bar, tabIndex);
    if (position >= 0) {
        QDockWidget *dock = docks.at(position);
        // Deleting a dock sends it no close event, so eventFilter would not ask the panel; it has
        // to be asked here. The address check confirms that the dock still holds the panel
        // registered with it.
        if (QString::number(quintptr(dock->widget())) == dockWidgetIds.at(position)
            && panelSettled(dock->widget())) {
            delete dock;
            // The same position leaves all three lists: closing "1" at 0 moves "2" to 0 in each.
            // The next openDock("1") then builds a new dock and panel.
            dockKeys.removeAt(position);
            docks.removeAt(position);
            dockWidgetIds.removeAt(position);
        }
    }
    connect(bar, &QTabBar::tabCloseRequested, this, &MainWindow::tabCloseClicked,
            Qt::UniqueConnection);
}

void MainWindow::closeDock(bool closeTab)
{
    // The argument is the dock's new visibility. Only the one open dock closed by its title-bar
    // button is forgotten (and kept hidden); with several docks a hidden one stays registered
    // and openDock shows it again.
    if (closeTab || docks.size() != 1)
        return;
    // A dock forgotten earlier still exists, hidden and connected; its signals must not remove the
    // one registered now. A direct call has no sender and passes.
    if (sender() && sender() != docks.first())
        return;
    dockKeys.removeFirst();
    docks.removeFirst();
    dockWidgetIds.removeFirst();
}

void MainWindow::setDockTitleColors(QWidget *panel, const QString &leftColour,
                                    const QString &rightColour)
{
    for (QDockWidget *dock : qAsConst(docks)) {
        if (dock->widget() != panel)
            continue;
        // The two parts are filled separately because %1 is the object name in the first and the
        // left colour in the second. The gradient runs from left to right across the title.
        dock->setStyleSheet(
            QStringLiteral("QDockWidget#%1::title {background-color: "
                           "QLinearGradient( x1: 0, y1: 0, x2: 1, y2: 0,")
                .arg(dock->objectName())
            + QStringLiteral("stop: 0 %1, stop: 1 %2)}").arg(leftColour, rightColour));
        return;
    }
}

void MainWindow::childFocusIn(QWidget *widget)
{
    setDockTitleColors(widget, QStringLiteral("#ff95a3"), QStringLiteral("#dd001c"));
}

void MainWindow::childFocusOut(QWidget *widget)
{
    setDockTitleColors(widget, QStringLiteral("#addcf8"), QStringLiteral("#20a0e6"));
}

void MainWindow::on_actMeetings_triggered()
{
    openDock(QStringLiteral("1"));
}

void MainWindow::on_actSumOwners_triggered()
{
    openDock(QStringLiteral("2"));
}

void MainWindow::on_actTenants_triggered()
{
    auto *window = new DlgTenants(this, QString(), false);
    // Connected before the window is shown, so no change made by its user is missed.
    followOwnerChanges(window->panel);
    window->show();
}

void MainWindow::on_actInviteds_triggered()
{
    auto *window = new DlgInviteds(this, QString(), false);
    followOwnerChanges(window->panel);
    window->show();
}

void MainWindow::followOwnerChanges(QObject *panel)
{
    // Connected by signature text because the panel is known just as a QObject: a misspelt or
    // renamed signal fails at run time with a warning, not at compile time.
    connect(panel, SIGNAL(ownersChanged()), this, SLOT(refreshOwnersInDocks()));
}

// The docks are those open as the owners change, not as the window that changed them opened.
void MainWindow::refreshOwnersInDocks()
{
    for (QDockWidget *dock : qAsConst(docks)) {
        QWidget *shown = dock->widget();
        // The lookup needs the full signature with parentheses, the call below the bare name.
        // Hidden docks that are still registered are refreshed as well, so they are up to date
        // when shown again.
        if (shown && shown->metaObject()->indexOfSlot("RefreshOwners()") >= 0)
            QMetaObject::invokeMethod(shown, "RefreshOwners");
    }
}

void MainWindow::on_actLoadReestr_triggered()
{
    (new DlgLoadReestr(this))->show();
}

void MainWindow::on_actUnload_triggered()
{
    unloadOnDemand(false);
}

void MainWindow::on_actUnloadWithName_triggered()
{
    unloadOnDemand(true);
}

// Unlike the automatic unload, a command the user chose says what came of it.
void MainWindow::unloadOnDemand(bool uniqueName)
{
    const QString title = tr("Выгрузка базы");
    // Any other driver ends here with a message, before runUnload is called.
    if (mainDatabase.driverName() != QLatin1String("QPSQL")) {
        QMessageBox::information(this, title,
                                 tr("База %1 хранится в файле, а не на сервере PostgreSQL: "
                                    "программе pg_dump нечего выгружать.")
                                     .arg(mainDatabase.databaseName()));
        return;
    }
    QString failure;
    const QString file = QDir::toNativeSeparators(runUnload(QString(), uniqueName, &failure));
    // An empty failure text is the sign of success. The warning fills both places in one arg()
    // call, so a percent sign in the file name cannot be taken for the place of the reason.
    if (failure.isEmpty())
        QMessageBox::information(this, title, tr("База выгружена в файл %1.").arg(file));
    else
        QMessageBox::warning(this, title,
                             tr("Не удалось выгрузить базу в файл %1: %2").arg(file, failure));
}

// The entry stays disabled: the system has no FTP transfer.
void MainWindow::on_actUnload_FTP_triggered() { }

void MainWindow::openDocument(const QString &folder, const QString &fileName, const QRect &geometry,
                              const QString &title)
{
    // Created without a parent, so it is an independent window that closeEvent has to find among
    // the top-level widgets.
    auto *window = new QDocumentWindow;
    window->setGeometry(fittedOnScreen(geometry, window->screen()->availableGeometry()));
    // The path starts at the program's own directory, not the current one: with the program in
    // /opt/vt, docs and pr44.rtf give /opt/vt/docs/pr44.rtf.
    window->openFile(
        QStringLiteral("%1/%2/%3").arg(QCoreApplication::applicationDirPath(), folder, fileName));
    window->setWindowTitle(title);
    window->show();
}

void MainWindow::on_actGK_triggered()
{
    openDocument(QStringLiteral("docs"), QStringLiteral("JK 44-48.rtf"), QRect(100, 100, 1200, 600),
                 tr("Статьи 44-48 Жилищного кодекса РФ от 29.12.2004 N 188-ФЗ"));
}

void MainWindow::on_act937_triggered()
{
    openDocument(QStringLiteral("docs"), QStringLiteral("pr44.rtf"), QRect(50, 50, 1200, 700),
                 tr("Приказ Минстроя России от 28.01.2019 N 44/пр"));
}

void MainWindow::on_actHelp_triggered()
{
    qDebug("MainWindow::on_actHelp_triggered()");
    openDocument(QStringLiteral("help"), QStringLiteral("VT_help.docx"), QRect(100, 100, 1200, 600),
                 tr("Справка по работе с программой"));
}

void MainWindow::on_actSelf_triggered()
{
    (new DlgSelf(this, QString(), false))->show();
}

void MainWindow::on_actAbout_triggered()
{
    (new DlgAbout(this))->show();
}
