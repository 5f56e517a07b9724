/*
 * Builds six tabs around one meeting key and keeps them in step through signals. A key sent by
 * head goes through ChangeMeetingKey into the other five tabs, which are then refreshed and
 * enabled, or just disabled when the key is empty. Saved votes and changed owners come back
 * through RefreshVotes and RefreshOwners, which renew the views that depend on them. shownTab
 * holds the tab being left, so that its unsaved votes or minutes are settled before another tab
 * takes the focus.
 */
#include "panelmeetings.h"

#include "QGUIExtenderGui.h"
#include "panelmeetinghead.h"
#include "panelmeetinglines.h"
#include "panelmeetingparticipants.h"
#include "panelownervoiting.h"
#include "panelprotocollines.h"
#include "panelvoting.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"

#include <QGridLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

PanelMeetings::PanelMeetings(QWidget *parent)
    : QAbstractBasePanel(parent, DeferredInit)
{
    setObjectName(QStringLiteral("PanelMeetings"));

    // The hub has nothing to save.
    mainVLayout->removeItem(pbOkLayout);
    // Taking the layout out of mainVLayout does not hide its widgets, so the button has to be
    // hidden on its own.
    pbOk->hide();

    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(3);
    gridLayout->setVerticalSpacing(3);
    gridLayout->setColumnStretch(0, 0);
    gridLayout->setColumnStretch(1, 1);
    mainVLayout->insertLayout(0, gridLayout);

    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tabWidget->setFocusPolicy(Qt::NoFocus);
    gridLayout->addWidget(tabWidget, 1, 0, 1, 2);

    // The order of the addTab calls matters: SetEnabledTab relies on head being index 0, and
    // GoToLines on participants being index 1.
    head = new PanelMeetingHead(this, QString(), true, initialMeetingKey);
    tabWidget->addTab(head, tr("Собрания"));
    participants = new PanelMeetingParticipants(this, QString(), true, initialMeetingKey);
    tabWidget->addTab(participants, tr("Участники"));
    lines = new PanelMeetingLines(this, QString(), false, initialMeetingKey);
    tabWidget->addTab(lines, tr("Повестка"));
    ownerVoting = new PanelOwnerVoiting(this, initialMeetingKey, QString());
    tabWidget->addTab(ownerVoting, tr("Индивидуальное голосование"));
    voting = new PanelVoting(this, initialMeetingKey);
    tabWidget->addTab(voting, tr("Голосование по вопросам"));
    protocol = new PanelProtocolLines(this, QString(), true, initialMeetingKey);
    tabWidget->addTab(protocol, tr("Протокол"));
    // Set before currentChanged is connected, because operateTabChanged compares against shownTab
    // from its first call.
    shownTab = tabWidget->currentWidget();

    connect(head, &PanelMeetingHead::MeetingKeyChanged, this, &PanelMeetings::ChangeMeetingKey);
    connect(tabWidget, &QTabWidget::currentChanged, this, &PanelMeetings::operateTabChanged);
    connect(lines, &PanelMeetingLines::ItemAdded, this, &PanelMeetings::RefreshTab);
    connect(participants, &PanelMeetingParticipants::ItemAdded, this, &PanelMeetings::RefreshTab);
    connect(participants, &PanelMeetingParticipants::VotesSaved, this, [this] { RefreshVotes(); });
    connect(participants, &PanelMeetingParticipants::OwnersChanged, this,
            &PanelMeetings::RefreshOwners);
    // The panel passes itself as savedIn so that its own view is not reset; participants above
    // passes nothing, which resets both voting tabs.
    connect(voting, &PanelVoting::VotesSaved, this, [this] { RefreshVotes(voting); });
    connect(ownerVoting, &PanelOwnerVoiting::VotesSaved, this,
            [this] { RefreshVotes(ownerVoting); });

    // Installed after the tabs installed theirs, so the hub sees every key first.
    installFilterOnChildren(this, this);
    createActions();
}

bool PanelMeetings::eventFilter(QObject *watched, QEvent *event)
{
    // Alt+D, Alt+R and F11 are swallowed: records are deleted through each tab's context menu.
    KeyOperations operations;
    operations.clear = [this] { operateClearing(true); };
    if (runKeyOperation(watched, event, operations))
        return true;
    return QAbstractBasePanel::eventFilter(watched, event);
}

// The tabs are panels of several classes that share the slots the hub calls.
void PanelMeetings::operateClearing(bool changeFocus)
{
    // Called by name, so a tab class must declare this as a slot or invokable; otherwise Qt only
    // prints a warning and the hub goes on.
    if (QWidget *tab = tabWidget->currentWidget())
        QMetaObject::invokeMethod(tab, "operateClearing", Q_ARG(bool, changeFocus));
    // Clearing head may leave no meeting chosen in cmbList, so the other tabs are enabled or
    // disabled anew.
    SetEnabledTab(!head->cmbList->currentCode().isEmpty());
}

void PanelMeetings::operateSelection()
{
    if (QWidget *tab = tabWidget->currentWidget())
        QMetaObject::invokeMethod(tab, "populate");
}

void PanelMeetings::ChangeMeetingKey(QString MeetingKey, bool NeedFocusChange)
{
    // The keys go out first, so that GoToLines populates its tab for the new meeting.
    SetMeetingKeyToTab(MeetingKey);
    if (NeedFocusChange)
        GoToLines();
}

void PanelMeetings::SetMeetingKeyToTab(QString MeetingKey)
{
    // All five keys are set before RefreshTab, since it touches all five tabs and none may still
    // hold the previous meeting.
    lines->meetingKey = MeetingKey;
    participants->meetingKey = MeetingKey;
    voting->meetingKey = MeetingKey;
    ownerVoting->meetingKey = MeetingKey;
    protocol->meetingKey = MeetingKey;
    if (!MeetingKey.isEmpty())
        RefreshTab();
    SetEnabledTab(!MeetingKey.isEmpty());
}

void PanelMeetings::RefreshTab()
{
    lines->operateClearing(true);
    participants->operateClearing(true);
    protocol->operateClearing(true);
    voting->populate();
    ownerVoting->populate();
}

void PanelMeetings::RefreshVotes(QWidget *savedIn)
{
    // The first votes lock the agenda; ballots handed in make the quorum of an absentee part.
    lines->operateClearing(true);
    participants->GetQuorum();
    protocol->showVoteResult();
    // A voting tab starts again from no item or owner chosen, as it does whenever it is shown.
    if (savedIn != voting)
        voting->operateClearing(true);
    if (savedIn != ownerVoting)
        ownerVoting->operateClearing(true);
}

void PanelMeetings::RefreshOwners()
{
    if (participants->meetingKey.isEmpty())
        return;
    participants->refreshOwnersFigures();
    protocol->showVoteResult();
    voting->refreshOwnersFigures();
    // A tab with unsaved ticks is left whole here, while voting has just its figures refreshed.
    if (!ownerVoting->hasUnsavedVotes())
        ownerVoting->operateClearing(true);
}

void PanelMeetings::SetEnabledTab(bool enabledTab)
{
    // Starts at 1 so that head stays reachable for choosing a meeting; with six tabs this covers 1
    // to 5.
    for (int index = 1; index < tabWidget->count(); ++index)
        tabWidget->setTabEnabled(index, enabledTab);
}

void PanelMeetings::GoToLines()
{
    tabWidget->setTabEnabled(1, true);
    // Index 1 is participants. The change of tab runs operateTabChanged at once, before
    // operateSelection populates the current tab.
    tabWidget->setCurrentIndex(1);
    operateSelection();
}

namespace {

// Saved or dropped, the ticks give way to the stored votes: the tab shows what is stored when
// the user comes back.
template<class VotingPanel> bool settledForLeaving(VotingPanel *panel)
{
    // With nothing unsaved the tab can be left as it is, without a reload.
    if (!panel->hasUnsavedVotes())
        return true;
    if (!panel->settleUnsavedVotes(true))
        return false;
    panel->loadRows();
    return true;
}

} // namespace

bool PanelMeetings::settleVotesOf(QWidget *tab)
{
    if (tab == ownerVoting)
        return settledForLeaving(ownerVoting);
    if (tab == voting)
        return settledForLeaving(voting);
    if (tab == protocol)
        return protocol->settleUnsavedMinutes(true);
    // Tabs other than the two voting ones and the protocol never hold up leaving.
    return true;
}

bool PanelMeetings::settleUnsavedChanges()
{
    // Checks the tabs whether shown or not, and stops at the first refusal: if voting returns
    // false, protocol is not asked, but what ownerVoting has settled stays settled.
    return settleVotesOf(ownerVoting) && settleVotesOf(voting) && settleVotesOf(protocol);
}

void PanelMeetings::operateTabChanged()
{
    QWidget *tab = tabWidget->currentWidget();
    // A user who stays with the ticks is taken back to them.
    if (tab != shownTab && !settleVotesOf(shownTab)) {
        // This emits currentChanged again and re-enters the method. In that inner call tab equals
        // shownTab, so nothing is settled twice and the focus returns to the old tab; the outer
        // call then just returns.
        tabWidget->setCurrentWidget(shownTab);
        return;
    }
    shownTab = tab;
    if (tab == head)
        head->edMeetingDate->dateEdit->setFocus();
    else if (tab == participants)
        participants->cmbList->setFocus();
    else if (tab == lines)
        lines->edItemNumber->setFocus();
    else if (tab == ownerVoting)
        ownerVoting->cmbBulletinCode->setFocus();
    else if (tab == voting)
        voting->cmbItem->setFocus();
    else if (tab == protocol)
        protocol->cmbList->setFocus();
}

// The record hooks of the base class are given empty bodies or empty SQL, as loading and saving
// belong to the tabs.
void PanelMeetings::fillFields(const QSqlQuery &) { }

QString PanelMeetings::updateQuery()
{
    return QString();
}

QString PanelMeetings::insertQuery()
{
    return QString();
}

QString PanelMeetings::selectQuery()
{
    return QString();
}

QString PanelMeetings::deleteQuery()
{
    return QString();
}

QString PanelMeetings::listQuery()
{
    return QString();
}

void PanelMeetings::newKey() { }
