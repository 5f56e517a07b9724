#ifndef QTOTALMODEL_H
#define QTOTALMODEL_H

#include <QStandardItemModel>
#include <QVector>

// What a column of a summary table does with its values, set per cell of the totals model.
enum CellFlags {
    CellAccumulate = 0x1, // rolling a level up adds this cell into the next level
    CellCheckNonZero = 0x2 // a level is output only when one of these cells is non-zero
};

// The running totals of a summary table while it fills: a grid of cells in levels. Level 0 holds
// the source row being read, each higher level the totals of one group, innermost first; the
// last level is the grand total. Values are exact decimal texts.
//
// Line r of level L is model row L * rowsPerLevel() + r. Every cell keeps its value twice: as
// display text and in KeptTextRole, from which the table takes a cell's sort key; its flags
// are in FlagsRole. The cell operations expect a cell inside the grid; the per-level ones
// ignore a level outside it, or answer with their neutral value. Writing a cell signals the change
// only while something is connected to dataChanged or itemChanged.
class QTotalModel : public QStandardItemModel
{
    Q_OBJECT
public:
    enum CellRoles { FlagsRole = Qt::UserRole, KeptTextRole = Qt::UserRole + 1 };

    explicit QTotalModel(QObject *parent = nullptr);

    // Rebuilds the grid with empty cells and forgets every flag, code and group row.
    void setUpLevels(int levels, int columns, int rowsPerLevel);
    int levels() const { return levelCount; }
    int rowsPerLevel() const { return linesPerLevel; }

    void setCellText(int level, int column, const QString &text, int row = 0);
    QString cellText(int level, int column, int row = 0) const;
    QString keptText(int level, int column, int row = 0) const;
    int cellFlags(int level, int column, int row = 0) const;
    void setCellFlags(int level, int column, int flags, bool add = false, int row = 0);
    void setLevelColumnsFlags(int level, const QList<int> &columns, int flags, bool add = false,
                              int row = 0);
    // The same flags on every level.
    void setColumnsFlags(const QList<int> &columns, int flags, bool add = false, int row = 0);
    void clearFlags();

    // The group code of the source row being read, set by the table's owner for each level.
    void setLevelCode(int level, const QString &code);
    QString levelCode(int level) const;
    // The code of the group open on the level; empty when none is.
    QString openCode(int level) const;
    void setOpenCode(int level, const QString &code);
    // The table row at which the level's next total rows go.
    int groupRow(int level) const;
    void setGroupRow(int level, int row);
    bool levelChanged(int level) const;
    // The row's group becomes the open one.
    void openLevel(int level);

    // Empties the texts of the level; its flags stay.
    void clearLevel(int level);
    void resetLevels();
    // Adds the level into the cells of the next level that carry CellAccumulate.
    void rollUp(int level);
    // False when the level has CellCheckNonZero cells and every one of them is zero or empty.
    bool passesCheck(int level) const;

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    static bool isChangeSignal(const QMetaMethod &signal);
    bool hasLevel(int level) const { return level >= 0 && level < levelCount; }
    QStandardItem *cell(int level, int column, int row) const;

    // Connections to the change signals made since construction; a fill writes every cell
    // several times, and the signals would cost more than the writes.
    int changeWatchers = 0;
    int levelCount = 0;
    int linesPerLevel = 0;
    QVector<int> groupRows;
    QVector<QString> openCodes;
    QVector<QString> nextCodes;
};

#endif // QTOTALMODEL_H
