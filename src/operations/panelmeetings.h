#ifndef PANELMEETINGS_H
#define PANELMEETINGS_H

#include "qabstractbasepanel.h"

class PanelMeetingHead;
class PanelMeetingLines;
class PanelMeetingParticipants;
class PanelOwnerVoiting;
class PanelVoting;
class PanelProtocolLines;
class QGridLayout;
class QTabWidget;

// The meetings hub in the main window's dock "1": the tabs through which a meeting is
// prepared, held and documented. It carries the meeting chosen on the card to the other tabs
// and enables them only while a meeting is chosen. It owns no record of its own.
class PanelMeetings : public QAbstractBasePanel
{
    Q_OBJECT
public:
    explicit PanelMeetings(QWidget *parent);

    QGridLayout *gridLayout;
    QTabWidget *tabWidget;
    PanelMeetingHead *head;
    PanelMeetingParticipants *participants;
    PanelMeetingLines *lines;
    PanelOwnerVoiting *ownerVoting;
    PanelVoting *voting;
    PanelProtocolLines *protocol;
    QString initialMeetingKey;

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void operateClearing(bool changeFocus = true) override;
    virtual void operateSelection();
    void ChangeMeetingKey(QString MeetingKey, bool NeedFocusChange);
    void SetMeetingKeyToTab(QString MeetingKey);
    void RefreshTab();
    // Votes saved in this copy: every view of them shows them as stored; the tab they were saved
    // in (none for the owner's window) shows them already.
    void RefreshVotes(QWidget *savedIn = nullptr);
    // Owners, their shares or the areas of premises changed in another window: the meeting's
    // figures are counted anew; ticks not saved stay as they are.
    void RefreshOwners();
    void SetEnabledTab(bool enabledTab);
    void GoToLines();
    void operateTabChanged();
    // Before the program ends or the hub's dock closes: ticks and minutes not saved are saved
    // or dropped on the user's word; false when the user stays with them.
    bool settleUnsavedChanges();

public:
    void fillFields(const QSqlQuery &query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void newKey() override;

private:
    bool settleVotesOf(QWidget *tab);

    QWidget *shownTab; // the tab the user is on, until leaving it is settled
};

#endif // PANELMEETINGS_H
