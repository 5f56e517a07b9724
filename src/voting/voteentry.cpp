#include "voteentry.h"

#include "QGUIExtender.h"
#include "meetingcodes.h"
#include "qsqlquerywithlog.h"

#include <QBrush>
#include <QCoreApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {

const QRgb correctRowColour = 0xFF000000;
const QRgb incorrectRowColour = 0xFFFF003C;

QString tr(const char *text)
{
    return QCoreApplication::translate("VoteEntry", text);
}

void showError(const QString &text)
{
    QMessageBox::critical(nullptr, tr("Ошибка"), text);
}

bool execOrReport(QSqlQueryWithLog &query, const QString &statement)
{
    if (query.exec(statement))
        return true;
    showError(query.lastError().text());
    return false;
}

} // namespace

const QList<int> VoteEntry::voteCodes { VoteValue::For, VoteValue::Against, VoteValue::Abstained,
                                        VoteValue::Spoiled, VoteValue::DidNotVote };

VoteEntry::VoteEntry(QTableWidget *table, int firstVoteColumn, int checkColumnCount)
    : table(table)
    , firstVoteColumn(firstVoteColumn)
    , checkColumnCount(checkColumnCount)
{ }

QString VoteEntry::voteFlagColumns()
{
    QStringList flags;
    for (const int code : voteCodes)
        flags << QStringLiteral("case when vote_value = %1 then 1 else 0 end").arg(code);
    return flags.join(QStringLiteral(", "));
}

QList<int> VoteEntry::checkColumns() const
{
    QList<int> columns;
    for (int column = firstVoteColumn; column < firstVoteColumn + checkColumnCount; ++column)
        columns << column;
    return columns;
}

bool VoteEntry::isVoteColumn(int column) const
{
    return column >= firstVoteColumn && column < firstVoteColumn + voteCodes.size();
}

bool VoteEntry::isChecked(int row, int column) const
{
    const QTableWidgetItem *cell = table->item(row, column);
    return cell && cell->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void VoteEntry::setChecked(int row, int column, bool checked)
{
    if (QTableWidgetItem *cell = table->item(row, column))
        cell->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

int VoteEntry::checkedCells(int row) const
{
    int count = 0;
    for (const int column : checkColumns())
        count += isChecked(row, column) ? 1 : 0;
    return count;
}

int VoteEntry::checkedCellsInTable() const
{
    int count = 0;
    for (int row = 0; row < table->rowCount(); ++row)
        count += checkedCells(row);
    return count;
}

int VoteEntry::checkedColumn(int row) const
{
    if (checkedCells(row) != 1)
        return -1;
    for (const int column : checkColumns()) {
        if (isChecked(row, column))
            return column;
    }
    return -1;
}

void VoteEntry::paintRow(int row)
{
    const QBrush brush(
        QColor::fromRgba(checkedCells(row) == 1 ? correctRowColour : incorrectRowColour));
    // A colour is no change of a vote: the panels' cell rule need not hear of it.
    const QSignalBlocker blocker(table);
    for (int column = 0; column < table->columnCount(); ++column) {
        if (QTableWidgetItem *cell = table->item(row, column))
            cell->setForeground(brush);
    }
}

void VoteEntry::keepOneChecked(int row, int column)
{
    if (!isVoteColumn(column) || !isChecked(row, column))
        return;
    for (const int other : checkColumns()) {
        if (other != column)
            setChecked(row, other, false);
    }
}

int VoteEntry::askUnanimousVote()
{
    const QStringList entries { tr("за"), tr("против"), tr("воздержались"), tr("испорчены"),
                                tr("не голосовали") };
    bool accepted = false;
    const QString chosen
        = QInputDialog::getItem(nullptr, tr("Единогласное решение"), tr("Единогласно голосовали:"),
                                entries, -1, false, &accepted);
    return accepted ? entries.indexOf(chosen) : -1;
}

void VoteEntry::checkVoteInEveryRow(int position)
{
    if (position < 0 || position >= voteCodes.size())
        return;
    for (int row = 0; row < table->rowCount(); ++row)
        setChecked(row, firstVoteColumn + position, true);
}

bool VoteEntry::save(const std::function<RowKeys(int row)> &keysOfRow)
{
    QSqlQueryWithLog query(mainDatabase);
    if (checkedCellsInTable() == 0) {
        showError(tr("Не введены результаты голосования. Сохранение не выполнено!"));
        return false;
    }
    QStringList incorrectRows;
    for (int row = 0; row < table->rowCount(); ++row) {
        const int column = checkedColumn(row);
        if (column < 0) {
            incorrectRows << QString::number(row + 1);
            continue;
        }
        const RowKeys keys = keysOfRow(row);
        // A vote that could not be deleted stays: a second one beside it would count twice.
        if (!keys.storedVote.isEmpty()
            && !execOrReport(query,
                             QStringLiteral("DELETE FROM VT_votes WHERE vote_key = %1")
                                 .arg(keyOrNull(keys.storedVote))))
            continue;
        if (!isVoteColumn(column))
            continue;
        const QString key = nextKey(QStringLiteral("SELECT MAX(vote_key) FROM VT_votes"));
        execOrReport(query,
                     QStringLiteral("INSERT INTO VT_votes (vote_key, item_key, participant_key, "
                                    "vote_value) VALUES (%1, %2, %3, %4)")
                         .arg(keyOrNull(key), keyOrNull(keys.item), keyOrNull(keys.participant))
                         .arg(voteCodes.at(column - firstVoteColumn)));
    }
    if (!incorrectRows.isEmpty())
        showError(tr("В %1 строк%2 данные не сохранены, поскольку не корректны. Проверьте "
                     "результаты голосования!")
                      .arg(incorrectRows.join(QStringLiteral(", ")),
                           incorrectRows.size() == 1 ? tr("е") : tr("ах")));
    return true;
}
