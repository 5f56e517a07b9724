#ifndef PANELOWNERVOITING_H
#define PANELOWNERVOITING_H

#include "meetingdata.h"
#include "qsummaritypanel.h"
#include "voteentry.h"

class QPopComboBox;

// The votes of one present owner on every agenda item of a meeting, entered from the owner's
// ballot, which the panel names by the number printed on it. The owner is found by ballot number,
// premises or name: the three combos always show the same owner. On the hub's tab no owner is
// fixed; in the window of one participant the owner combo is fixed to it, while the ballot and
// premises combos may still switch owners.
class PanelOwnerVoiting : public QSummarityPanel
{
    Q_OBJECT
public:
    enum Columns {
        ItemColumn = 0,
        ItemKeyColumn = 1,
        VoteKeyColumn = 2,
        FirstVoteColumn = 3,
        ColumnCount = 8
    };

    PanelOwnerVoiting(QWidget *parent, QString meetingKey, QString participantKey);

    QString meetingKey;
    QString participantKey;
    QPopComboBox *cmbBulletinCode;
    QPopComboBox *cmbAccountCode;
    QPopComboBox *cmbPersonCode;
    QPushButton *pbAll;

    void createWidgets() override;
    void clearFields() override;
    bool okToLoad() override;
    void loadRows() override;
    bool hasUnsavedVotes() const;
    // Asks whether to save votes not yet saved before they are replaced; false when the user
    // stays with them.
    bool settleUnsavedVotes(bool cancellable);

signals:
    // Votes of the loaded owner were written.
    void VotesSaved();

public slots:
    int CheckedCellInRow(int row);
    int countCheckCells();
    void setRowColor(int row);
    void fromCellChanged(int row, int col);
    void pbAll_clicked();
    void SaveVotes();
    void populate();
    void cmbItem_changed(int CodeNum);
    void cmbBulletinCode_changed();
    void cmbAccountCode_changed();
    void cmbPersonCode_changed();
    void operateLoading() override;
    void operateClearing(bool changeFocus) override;
    void operateClearing();
    void needCheckTotalData(const QSqlQuery &qry) override;
    void getData(const QSqlQuery &qry) override;
    void insertCurrentRow() override;
    void finishTotal(int totalIndex, const QString &totalCode) override;
    void startTotal(int totalIndex, const QSqlQuery &qry) override;
    void needCheckTotalData(SummaryMatrix::iterator it) override;
    void getData(SummaryMatrix::iterator it) override;
    void startTotal(int totalIndex, SummaryMatrix::iterator it) override;
    void pbPrint_clicked() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool keepsUnsavedWork() const override;

private:
    void setColumns();
    void connectCombos(bool on);
    void connectCellRule(bool on);
    void emptyTable();
    void showNoVotes();
    void startOnFirstVote();
    void chooseOwner(int row, QPopComboBox *chosenIn);
    // numberNext: a save hands the number box back, as "Ok" does.
    bool settleVotes(bool cancellable, bool numberNext);
    void resolveTypedOwner(QPopComboBox *combo, const QString &left);
    void showChosenOwner();
    void showLoadedOwner();
    void focusLater(QPopComboBox *combo);
    QString refusalOf(const QPopComboBox *combo, const QString &typed, bool beginning) const;
    QString typedBeginning(const QPopComboBox *combo, const QString &typed) const;
    QString unknownBallotText(const QPopComboBox *combo, const QString &typed) const;
    // The three combos name one owner and the table holds that owner's votes.
    bool showsLoadedOwner() const;
    VoteEntry::SaveResult saveRowsOf(const QString &participant);

    VoteEntry votes;
    // Every ballot of the meeting, offered or not, in the order of the numbers.
    QVector<RegisteredOwner> ballots;
    // The ballots printed for owners who are no longer among them (not registered once the
    // voting ended, archived, deleted): their numbers still name their owners.
    QVector<PrintedBallot> printedElsewhere;
    QString loadedParticipant; // whose votes the table holds
    // The roll's last read failed: the user's next press on the tab reads it again.
    bool rollUnread = false;
    // The question about unsaved votes is open: one is asked at a time.
    bool asking = false;
    // The box the user typed in since he last left one.
    QPopComboBox *typedIn = nullptr;
};

#endif // PANELOWNERVOITING_H
