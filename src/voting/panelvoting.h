#ifndef PANELVOTING_H
#define PANELVOTING_H

#include "exactvotes.h"
#include "qsummaritypanel.h"
#include "voteentry.h"

#include <QVector>

#include <memory>
#include <optional>

class MeetingVotes;

class QLabel;
class QPlainTextEdit;
class QPopComboBox;
class QTableWidgetItem;
class WrappedTextArea;

// Voting by agenda item: every owner participant of the meeting with the owner's share, votes
// (the area of the share) and percentage of all votes, and the owner's vote on the chosen
// item. Under the table the votes and percentages of each vote value; beside it the result the
// ticks give. Prints the item's voting results.
class PanelVoting : public QSummarityPanel
{
    Q_OBJECT
public:
    enum Columns {
        NumberColumn = 0,
        OwnerColumn = 1,
        PremisesColumn = 2,
        ShareColumn = 3,
        VotesColumn = 4,
        PercentColumn = 5,
        FirstVoteColumn = 6,
        AbsentColumn = 11,
        ParticipantColumn = 12,
        GroupColumn = 13,
        PremisesOrderColumn = 14,
        NumberOrderColumn = 15,
        ColumnCount = 16
    };

    PanelVoting(QWidget *parent, QString meetingKey);
    ~PanelVoting() override;

    QString meetingKey;
    // Decimals of the owners' percentages and of the percentages under the table; 2 until a
    // load chose others. Both percentages are of all owners' votes, as the protocol's. The row's
    // are chosen by the load and grow only where a decision needs more, so that ticks do not
    // change them back and forth.
    int columnDecimals = 2;
    int rowDecimals = 2;
    QPopComboBox *cmbItem;
    QPlainTextEdit *edItemText;
    QLabel *lblResult;
    WrappedTextArea *result; // holds lblResult, and sets its text
    QPushButton *pbAll;
    int rowCounter = 0;

    void createWidgets() override;
    void clearFields() override;
    bool okToLoad() override;
    void loadRows() override;
    void forgetItemReads();
    bool hasUnsavedVotes() const;
    // The item shown is loaded again, so that shares and areas corrected in the owners window
    // show; the ticks not yet saved stay on their owners.
    void refreshOwnersFigures();
    // Asks whether to save ticks not yet saved before they are replaced; false when the user
    // keeps them (cancellable only) or their save was refused.
    bool settleUnsavedVotes(bool cancellable);

signals:
    // Votes of the loaded item were written.
    void VotesSaved();

public slots:
    int CheckedCellInRow(int row);
    int countCheckCells();
    void setRowColor(int row);
    void fromCellChanged(int row, int col);
    void pbAll_clicked();
    // The unanimity choice: the vote of that position checked in every row the rule lets.
    void setUnanimousVote(int position);
    void SaveVotes();
    void populate();
    void cmbItem_changed();
    void GetSumTotal();
    void SelectRoundingForColumn();
    void ChangeOrder(int colNum);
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
    bool keepsUnsavedWork() const override;

private:
    void setColumns();
    // The cell rule: an absent owner's vote stays unchecked, a checked vote unchecks the rest of
    // its row; absence itself follows what is stored.
    void applyCellRule(int row, int column);
    // The roll position of the row's owner; -1 for a row of no registered owner.
    int ownerOfRow(int row);
    // The sum (MeetingVotes::ItemSum) the checks put the votes of the owner at that roll
    // position in.
    int sumOfOwner(int owner, quint8 checks) const;
    // Moves the row's votes to the running sum its checks now put them in.
    void countRow(int row);
    // The running sums counted afresh from the checks; false while there are no totals to show.
    bool countAll();
    // The running sums and their percentages under the table, and the result they give.
    void showColumnTotals();
    // Fits the columns to the widest totals they can show.
    void fitColumnsToTotals();
    void widenToCutTotals();
    int voteColumnWidth(int column) const;
    void connectCellRule(bool on);
    VoteEntry::SaveResult saveLoadedItem();
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);
    QTableWidgetItem *totalCell(int row, int column) const;

    VoteEntry votes;
    // The meeting's roll as of its dates, read at each load; the item's decision type.
    std::unique_ptr<MeetingVotes> roll;
    QString decisionType;
    QString loadedItem; // the item whose votes the rows show
    // The item list's last read failed: the user's next press on the tab reads it again.
    bool itemsUnread = false;
    QVector<ExactVotes> itemSums; // the running sums, by MeetingVotes::ItemSum
    int tickedRows = 0; // rows with a vote ticked: none, and the item had no voting
    // The percentage of all the rows as the totals show it, which the rows' percentages make.
    int percentRowDecimals = -1;
    // The checks each row shows, a bit per check column, by the roll position of its owner:
    // kept here, where a whole column is ticked and counted without going through every row's
    // cells, and shown by the check cells, which the rows of a load share. As last counted in
    // the running sums. Rows move when sorted; the roll positions of the rows are found again
    // after each move.
    std::shared_ptr<QVector<quint8>> ownerChecks;
    QVector<quint8> countedChecks;
    QVector<int> rowOwners;
};

#endif // PANELVOTING_H
