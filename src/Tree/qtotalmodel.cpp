/*
 * Keeps totals for nested group levels as texts in an item model, where each level owns a run of
 * linesPerLevel rows. setUpLevels has to come first, since the cell methods use the items it
 * creates and need a level, column and row within range. The code methods track groups:
 * setLevelCode stores the coming code, levelChanged compares it with the open one, and openLevel
 * makes it the open one. When a group ends, rollUp can add its totals to the level above before
 * clearLevel empties them.
 */
#include "qtotalmodel.h"

#include "decimaltext.h"

#include <QMetaMethod>
#include <QSignalBlocker>

QTotalModel::QTotalModel(QObject *parent)
    : QStandardItemModel(parent)
{ }

void QTotalModel::setUpLevels(int levels, int columns, int rowsPerLevel)
{
    clear();
    levelCount = qMax(0, levels);
    linesPerLevel = qMax(0, rowsPerLevel);
    const int rows = levelCount * linesPerLevel;
    setColumnCount(qMax(0, columns));
    setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columnCount(); ++column)
            setItem(row, column, new QStandardItem(QString()));
    }
    // fill sets the size as well as the values, so no code or group row of an earlier set-up
    // survives.
    groupRows.fill(0, levelCount);
    openCodes.fill(QString(), levelCount);
    nextCodes.fill(QString(), levelCount);
}

bool QTotalModel::isChangeSignal(const QMetaMethod &signal)
{
    return signal == QMetaMethod::fromSignal(&QAbstractItemModel::dataChanged)
        || signal == QMetaMethod::fromSignal(&QStandardItemModel::itemChanged);
}

// Qt calls this for a new connection. The count lets setCellText skip signals that nobody listens
// to.
void QTotalModel::connectNotify(const QMetaMethod &signal)
{
    if (isChangeSignal(signal))
        ++changeWatchers;
    QStandardItemModel::connectNotify(signal);
}

void QTotalModel::disconnectNotify(const QMetaMethod &signal)
{
    // A disconnection from every signal at once names none: the count stays, erring on the side of
    // signalling.
    if (isChangeSignal(signal) && changeWatchers > 0)
        --changeWatchers;
    QStandardItemModel::disconnectNotify(signal);
}

QStandardItem *QTotalModel::cell(int level, int column, int row) const
{
    // With 2 lines per level, row 1 of level 3 is model row 3 * 2 + 1 = 7.
    return item(level * linesPerLevel + row, column);
}

void QTotalModel::setCellText(int level, int column, const QString &text, int row)
{
    QStandardItem *target = cell(level, column, row);
    // A blocker given a null pointer blocks nothing, so signals go out only while the count is
    // above zero.
    const QSignalBlocker quiet(changeWatchers > 0 ? nullptr : this);
    target->setText(text);
    // The second copy stays as written here even if the displayed text is later changed directly
    // on the item.
    target->setData(text, KeptTextRole);
}

QString QTotalModel::cellText(int level, int column, int row) const
{
    return cell(level, column, row)->text();
}

QString QTotalModel::keptText(int level, int column, int row) const
{
    return cell(level, column, row)->data(KeptTextRole).toString();
}

int QTotalModel::cellFlags(int level, int column, int row) const
{
    return cell(level, column, row)->data(FlagsRole).toInt();
}

void QTotalModel::setCellFlags(int level, int column, int flags, bool add, int row)
{
    QStandardItem *target = cell(level, column, row);
    if (add)
        flags |= target->data(FlagsRole).toInt();
    target->setData(flags, FlagsRole);
}

void QTotalModel::setLevelColumnsFlags(int level, const QList<int> &columns, int flags, bool add,
                                       int row)
{
    for (const int column : columns)
        setCellFlags(level, column, flags, add, row);
}

void QTotalModel::setColumnsFlags(const QList<int> &columns, int flags, bool add, int row)
{
    for (int level = 0; level < levelCount; ++level)
        setLevelColumnsFlags(level, columns, flags, add, row);
}

void QTotalModel::clearFlags()
{
    // Without lines there are no items, and setCellFlags would dereference a null pointer.
    if (linesPerLevel == 0)
        return;
    for (int level = 0; level < levelCount; ++level) {
        for (int column = 0; column < columnCount(); ++column)
            setCellFlags(level, column, 0);
    }
}

void QTotalModel::setLevelCode(int level, const QString &code)
{
    if (hasLevel(level))
        nextCodes[level] = code;
}

QString QTotalModel::levelCode(int level) const
{
    return hasLevel(level) ? nextCodes.at(level) : QString();
}

QString QTotalModel::openCode(int level) const
{
    return hasLevel(level) ? openCodes.at(level) : QString();
}

void QTotalModel::setOpenCode(int level, const QString &code)
{
    if (hasLevel(level))
        openCodes[level] = code;
}

int QTotalModel::groupRow(int level) const
{
    return hasLevel(level) ? groupRows.at(level) : 0;
}

void QTotalModel::setGroupRow(int level, int row)
{
    if (hasLevel(level))
        groupRows[level] = row;
}

bool QTotalModel::levelChanged(int level) const
{
    return hasLevel(level) && openCodes.at(level) != nextCodes.at(level);
}

void QTotalModel::openLevel(int level)
{
    if (hasLevel(level))
        openCodes[level] = nextCodes.at(level);
}

// Only the texts are emptied. Flags, codes and the group row stay, so the level can go on summing
// the next group.
void QTotalModel::clearLevel(int level)
{
    if (!hasLevel(level))
        return;
    for (int row = 0; row < linesPerLevel; ++row) {
        for (int column = 0; column < columnCount(); ++column)
            setCellText(level, column, QString(), row);
    }
}

void QTotalModel::resetLevels()
{
    for (int level = 0; level < levelCount; ++level) {
        clearLevel(level);
        groupRows[level] = 0;
        openCodes[level].clear();
        nextCodes[level].clear();
    }
}

// Adds the texts of a level to the level above, wherever the upper cell has CellAccumulate: 100
// above and 25 below give 125 above. The lower level is not cleared, so a second call would count
// it twice. When several levels close together, go from the lowest upwards, so that each sum is
// complete before it is passed on.
void QTotalModel::rollUp(int level)
{
    if (level < 0 || level + 1 >= levelCount)
        return;
    const int upper = level + 1;
    for (int row = 0; row < linesPerLevel; ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            if (!(cellFlags(upper, column, row) & CellAccumulate))
                continue;
            const QString total = cellText(upper, column, row);
            const QString value = cellText(level, column, row);
            setCellText(upper, column,
                        decimalAdd(total.isEmpty() ? QStringLiteral("0") : total, value), row);
        }
    }
}

// False only if the level has cells flagged CellCheckNonZero and none of them is nonzero. An
// unknown level, or one without flagged cells, passes.
bool QTotalModel::passesCheck(int level) const
{
    if (!hasLevel(level) || linesPerLevel == 0)
        return true;
    bool checked = false;
    for (int row = 0; row < linesPerLevel; ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            if (!(cellFlags(level, column, row) & CellCheckNonZero))
                continue;
            checked = true;
            QString value = cellText(level, column, row);
            // Plain and no-break spaces that group digits are removed before the text is tested as
            // a number.
            value.remove(QChar(0x00A0)).remove(QLatin1Char(' '));
            if (decimalIsNonZero(value))
                return true;
        }
    }
    return !checked;
}
