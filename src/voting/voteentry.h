#ifndef VOTEENTRY_H
#define VOTEENTRY_H

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QTableWidget;

// The rules of the two vote panels: a row holds one check-box column per vote value (For ..
// DidNotVote), on the item panel followed by the absence column; a row with exactly one checked
// cell is black, any other red; checking a vote unchecks the rest of the row; a save deletes
// the stored vote of each correct row and inserts the new one, row by row, outside any
// transaction.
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

    QList<int> checkColumns() const;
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

    // What a row's save needs: the key of its stored vote (empty for none), and the item and
    // participant keys.
    struct RowKeys
    {
        QString storedVote;
        QString item;
        QString participant;
    };
    // Writes every correct row and reports the others; false when nothing was checked at all,
    // in which case nothing is written.
    bool save(const std::function<RowKeys(int row)> &keysOfRow);

private:
    QTableWidget *table;
    const int firstVoteColumn;
    const int checkColumnCount;
};

#endif // VOTEENTRY_H
