#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QStringList>

#include <functional>

class QDockWidget;
class QTabBar;

namespace Ui {
class MainWindow;
}

// The program's main window. It has no central widget: its work areas are docks in the left
// area, tabified with each other, each holding one panel and known by a key ("1" the meetings
// hub, "2" the register of owners). The menus open those docks, the reference-book windows,
// the documents and the About box.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Makes the panel of a dock key as a child of the given parent. A key without a maker has no
    // dock, and its menu entry is disabled.
    using DockPanelMakers = QHash<QString, std::function<QWidget *(QWidget *parent)>>;

    explicit MainWindow(QWidget *parent = nullptr);
    explicit MainWindow(const DockPanelMakers &panelMakers, QWidget *parent = nullptr);
    ~MainWindow() override;

    void openDock(const QString &key);
    void connectTabBars();
    void setupActions();
    void setDockTitleColors(QWidget *panel, const QString &leftColour, const QString &rightColour);

signals:
    void setFocusMeetings();
    void setFocusSumOwners();

public slots:
    void setTitle();
    void closeDock(bool closeTab);
    void tabCloseClicked(int tabIndex);
    void setFocusFromSignal(int tabIndex);

protected:
    // The run ends with this window: every other window closes with it.
    void closeEvent(QCloseEvent *event) override;
    // A dock closed by its title-bar button settles its panel first.
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void childFocusIn(QWidget *widget);
    void refreshOwnersInDocks();
    void childFocusOut(QWidget *widget);
    void on_actMeetings_triggered();
    void on_actSumOwners_triggered();
    void on_actSelf_triggered();
    void on_actTenants_triggered();
    void on_actInviteds_triggered();
    void on_actLoadReestr_triggered();
    void on_actUnload_triggered();
    void on_actUnloadWithName_triggered();
    void on_actUnload_FTP_triggered();
    void on_actGK_triggered();
    void on_act937_triggered();
    void on_actHelp_triggered();
    void on_actAbout_triggered();

private:
    QTabBar *senderTabBar() const;
    // The position in docks of the dock that a tab of the bar stands for; -1 when none.
    int dockPosition(QTabBar *bar, int tabIndex) const;
    void openDocument(const QString &folder, const QString &fileName, const QRect &geometry,
                      const QString &title);
    void unloadOnDemand(bool uniqueName);
    // The owners a window's panel saves or deletes (its signal ownersChanged()) reach every dock
    // whose panel counts them (its slot RefreshOwners()), also one opened after the window.
    void followOwnerChanges(QObject *panel);
    // Each dock's panel that keeps entries not yet saved settles them (its slot
    // settleUnsavedChanges); false when its user stays with them.
    bool docksSettled();
    static bool panelSettled(QWidget *panel);

    QList<QDockWidget *> docks;
    QTabBar *tabBar = nullptr;
    QStringList dockKeys;
    QStringList dockWidgetIds;
    Ui::MainWindow *ui;
    DockPanelMakers panelMakers;
};

#endif // MAINWINDOW_H
