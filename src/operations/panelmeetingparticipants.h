#ifndef PANELMEETINGPARTICIPANTS_H
#define PANELMEETINGPARTICIPANTS_H

#include "qreferencepanel.h"

#include <functional>
#include <optional>

class QCheckBox;
class QPlainTextEdit;
class QPopComboBoxWithRefDialog;
class QPushButton;

// Where the participant of a row comes from: the chosen type decides, and for the initiator
// the firm check. The key goes into the column of its source, the two others stay NULL.
namespace ParticipantSource {
enum Code { None = -1, Invited = 0, Firm = 1, Owner = 2 };
}

// The participants of the chosen meeting (vt_meeting_participants): owners present or absent,
// invited persons and the holders of the meeting's roles. Electing a chairman, secretary or
// counting member puts the election on the agenda; two labels tell whether the meeting has a
// quorum and whether every role is filled.
class PanelMeetingParticipants : public QReferencePanel
{
    Q_OBJECT
public:
    PanelMeetingParticipants(QWidget *parent, const QString &initialCode, bool emitSignals,
                             const QString &meetingKey);

    QString meetingKey; // the hub's meeting; empty while none is chosen
    // What the next insert or update writes into election_in_current.
    QString electionNumber;
    int currentSource = ParticipantSource::None; // the source the participant combo holds
    QString firmCode; // the firm last saved in the companies window opened from here

    QCheckBox *cbAll;
    QPopComboBox *cmbType;
    QLabel *lblParticipant;
    QPopComboBoxWithRefDialog *cmbParticipant;
    QCheckBox *cbCurrent;
    QCheckBox *cbFirm;
    QLabel *lblReason;
    QPlainTextEdit *edReason;
    QPlainTextEdit *edComment;
    QLabel *lblQuorum1;
    QLabel *lblQuorum2;
    QPushButton *pbListOwners;

signals:
    void ItemAdded();
    // Votes saved in the individual-voting window opened from here.
    void VotesSaved();
    // Owners, their shares or areas changed in a window opened from here.
    void OwnersChanged();

public slots:
    void cbAll_changed();
    void populate();
    // The owners' names, premises, shares or areas changed elsewhere: the list and the quorum
    // read anew, the card left as the user has it.
    void refreshOwnersFigures();
    void operateClearing(bool changeFocus = true) override;
    void pbListOwners_clicked();
    void populateComboBox() override;
    void TypeChanged();
    void ParticipantChanged();
    void comboBox_select(QPopComboBoxWithRefDialog *comboBox, const QString &code);
    void GetQuorum();
    // No quorum judged: a read it needs failed.
    void forgetQuorum();
    QString lblQuorum2ReplaceText(QString lblText);
    void cbFirm_changed();
    int cmbParticipantType();
    void operateDeletion() override;
    // Asked again inside the transaction: another copy may have entered votes meanwhile.
    bool preDel() override;
    // Votes recorded meanwhile refuse the save; then the agenda write of the election, so that
    // the participant is stored only with it.
    bool preSave() override;
    void postCommit() override;
    bool okToSave() override;
    // An owner another copy registered since okToSave() looked is refused in words.
    void errorMessage(const QSqlQuery &query, int operation) override;
    // The election's questions are asked here, before the save's transaction; its agenda write
    // waits for the save.
    bool validate() override;
    // False when the meeting's votes could not be read: the save ends, the failure said.
    bool cbCurrent_insert();
    bool cbCurrent_update();
    void cbCurrent_delete(const QString &ItemNum);
    // False when the item's statement failed (the database's error was shown, or the number
    // taken by another copy meanwhile refused in words).
    bool AddItemChoise(QString itemText, QString ItemPropose, const QString &ItemKey,
                       const QString &ItemNumber, bool Updating);
    void ChangeOrder(int colNum);
    void SaveFirmCodeFromRefDialog(const QString &code);
    void ContractSavedFromRefDialog(bool SaveOk);
    void DblClick();

public:
    void fillFields(const QSqlQuery &query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void populateList() override;
    KeyColumn keyColumn() const override;

private:
    void buildWidgets();
    void followAllCheck(bool on);
    // The name of the chosen owner when another row of the meeting registers him already;
    // empty when none does, or when the participant is no owner.
    QString registeredOwnerName() const;
    // Whether votes are recorded for the participant of the loaded row; none when the read
    // failed.
    std::optional<bool> loadedHasVotes() const;
    // The refusal of a save that would hand the loaded row's votes to another participant or
    // count them another way; empty when the row has no votes or keeps its participant and type.
    // False when a read failed.
    bool votesRefusal(QString *text);
    // Whether saving the form, or deleting the loaded row when `deleting`, registers another
    // owner in the meeting, takes one off, or marks one present or absent anew.
    bool changesAttendance(bool deleting);
    // Whether the loaded row is stored with the typed type and participant and, when
    // printedToo, the typed reason and election.
    bool storedAsTyped(bool printedToo);
    // The refusal of such a change, or of any change but the comment, once the meeting's
    // protocol is drawn up, into *text (empty when the change may be written); false, after
    // reporting it, when the database cannot be read.
    bool heldAttendanceRefusal(bool deleting, QString *text);
    // votesRefusal, else heldAttendanceRefusal of a save.
    bool saveRefusal(QString *text);
    // The key column of the participant's source, NULL for the other sources.
    QString participantKey(int keySource);
    // The meeting's house code; empty without a meeting.
    QString meetingHouse() const;
    QString meetingHouseStatement() const;
    // The values of both writes, in column order from the type on; link is the election's,
    // 0 unless it is a number.
    QString participantValues(const QString &link);
    // The election link the participant holds in the database, "0" for none; false, after the
    // report, when it cannot be read.
    bool storedLink(QString *link);
    // Writes the item with the new wording; false when the statement failed.
    bool electionItemFits(const QString &itemText, const QString &proposal);
    bool writeElectionItem(const QString &itemKey, const QString &itemText,
                           const QString &proposal);
    // Removes the election item and closes the gap, inside the election's transaction; false
    // when either failed.
    bool removeElectionItem(const QString &itemKey, const QString &itemNumber);
    // The item of the meeting with that number: key, text, wording put to the vote.
    QStringList electionItem(const QString &itemNumber);
    // Runs the agenda write the election steps decided on, if any, in one transaction (inside
    // the participant's save, when it runs); false when it failed or another copy recorded a vote
    // of the meeting since, which is said.
    bool writeDecidedElection();

    // The agenda write of the election steps, decided before the save and run within it.
    std::function<bool()> electionWrite;
};

#endif // PANELMEETINGPARTICIPANTS_H
