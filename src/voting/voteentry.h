#ifndef VOTEENTRY_H
#define VOTEENTRY_H

#include "QGUIExtender.h"

#include <QList>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <functional>

class QTableWidget;
class QWidget;

// The rules of the two vote panels: a row holds one check-box column per vote value (For ..
// DidNotVote), on the item panel followed by the absence column; a row with exactly one checked
// cell is black, any other red; checking a vote unchecks the rest of the row; a save writes the
// rows the user changed, all in one transaction.
class VoteEntry
{
public:
    // The vote values in column order.
    static const QList<int> voteCodes;

    // firstVoteColumn: the first of the five vote columns; checkColumnCount: the vote columns and
    // the check columns after them.
    VoteEntry(QTableWidget *table, int firstVoteColumn, int checkColumnCount);

    // "case when vote_value = <code> then 1 else 0 end" for each vote value, comma separated.
    static QString voteFlagColumns();

    const QList<int> &checkColumns() const { return columns; }
    bool isVoteColumn(int column) const;
    bool isChecked(int row, int column) const;
    void setChecked(int row, int column, bool checked);
    int checkedCells(int row) const;
    int checkedCellsInTable() const;
    // The row's only checked column; -1 when none or several are checked.
    int checkedColumn(int row) const;
    void paintRow(int row);
    // A checked vote cell leaves no other checked cell in its row.
    void keepOneChecked(int row, int column);

    // The unanimity dialog: the position of the chosen entry, -1 when it is cancelled.
    static int askUnanimousVote();
    void checkVoteInEveryRow(int position);

    // Notes the vote each row shows as loaded, so that a save knows what the user changed and
    // what this copy saw stored; called after every load.
    void rememberLoadedVotes();
    // A row shows a vote other than the one loaded.
    bool hasUnsavedChanges() const;
    bool rowChanged(int row) const;

    // What a row's save needs: the item and participant keys.
    struct RowKeys
    {
        QString item;
        QString participant;
    };
    enum SaveResult {
        NothingChecked, // nothing written; the table stays as the user left it
        Failed, // nothing written and reported; the user's ticks stay to be saved again
        Saved, // the changed rows written and the incorrect ones reported: reload
        ChangedMeanwhile // another copy changed a vote this one loaded: nothing written, reload
    };
    // Writes the correct rows the user changed, all or none, and reports the incorrect rows; the
    // votes of a meeting whose protocol is drawn up are refused (Failed).
    SaveResult save(const std::function<RowKeys(int row)> &keysOfRow);
    // Before the rows are replaced: with votes not saved, asks whether to save them (through
    // `save`), to drop them or, when cancellable, to stay with them. False to stay: cancelled,
    // or a cancellable question whose save did not go through. Asked once for the same votes.
    bool settleChanges(QWidget *parent, const QString &title, bool cancellable,
                       const std::function<SaveResult()> &save);

    // One row's change: the vote this copy loaded and the one to store (0: no vote, the owner
    // is absent).
    struct Change
    {
        RowKeys keys;
        int loaded;
        int vote;
    };
    enum StoreResult {
        Stored,
        StoredMeanwhile, // another copy changed one of the votes since they were loaded
        ItemGoneMeanwhile, // another copy deleted an item voted on
        ParticipantGoneMeanwhile, // another copy deleted a participant who voted
        StoreFailed,
        ProtocolDrawnUp // the meeting of an item has its protocol drawn up: nothing written
    };
    // Writes the changes in one transaction on the connection, all or none; the meeting whose
    // protocol refused them into *drawnUp, as "№ 3 от 15.03.2024".
    static StoreResult store(const QList<Change> &changes, QSqlError *error,
                             const QSqlDatabase &db = mainDatabase, QString *drawnUp = nullptr);

private:
    int loadedVote(int row) const;
    // The vote the row's checks show; 0 for none.
    int shownVote(int row) const;
    // Inside the save's transaction: false with *gone (ItemGoneMeanwhile or
    // ParticipantGoneMeanwhile) when an item or a participant of the changes is no longer
    // stored, false with *error when the look failed.
    static bool holdMeetings(const QList<Change> &changes, StoreResult *gone, QSqlError *error,
                             const QSqlDatabase &db);

    QTableWidget *table;
    const int firstVoteColumn;
    // The check columns, asked for in every row.
    QList<int> columns;
};

#endif // VOTEENTRY_H
