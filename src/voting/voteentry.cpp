#include "voteentry.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "heldmeetings.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "qsqlquerywithlog.h"
#include "transactions.h"

#include <QBrush>
#include <QCoreApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

namespace {

const QRgb correctRowColour = 0xFF000000;
const QRgb incorrectRowColour = 0xFFFF003C;
// On a row's first vote cell: the vote the row showed when it was loaded, 0 for none.
const int loadedVoteRole = Qt::UserRole + 17;

QString tr(const char *text)
{
    return QCoreApplication::translate("VoteEntry", text);
}

void showError(const QString &text)
{
    QMessageBox::critical(nullptr, tr("Ошибка"), text);
}

} // namespace

const QList<int> VoteEntry::voteCodes { VoteValue::For, VoteValue::Against, VoteValue::Abstained,
                                        VoteValue::Spoiled, VoteValue::DidNotVote };

VoteEntry::VoteEntry(QTableWidget *table, int firstVoteColumn, int checkColumnCount)
    : table(table)
    , firstVoteColumn(firstVoteColumn)
{
    for (int column = firstVoteColumn; column < firstVoteColumn + checkColumnCount; ++column)
        columns << column;
}

QString VoteEntry::voteFlagColumns()
{
    QStringList flags;
    for (const int code : voteCodes)
        flags << QStringLiteral("case when vote_value = %1 then 1 else 0 end").arg(code);
    return flags.join(QStringLiteral(", "));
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
    const QColor colour
        = QColor::fromRgba(checkedCells(row) == 1 ? correctRowColour : incorrectRowColour);
    const QBrush brush(readableOn(colour, table->palette().color(QPalette::Base)));
    // A row is painted whole: one that shows the colour already is left alone, so that a vote
    // ticked in every row does not go through every cell of the table.
    const QTableWidgetItem *first = table->item(row, 0);
    if (first && first->foreground() == brush)
        return;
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

int VoteEntry::shownVote(int row) const
{
    int vote = 0;
    for (int position = 0; position < voteCodes.size(); ++position) {
        if (isChecked(row, firstVoteColumn + position))
            vote = voteCodes.at(position);
    }
    return vote;
}

void VoteEntry::rememberLoadedVotes()
{
    for (int row = 0; row < table->rowCount(); ++row) {
        // Kept on the row's first vote cell, so that it moves with the row when it is sorted.
        if (QTableWidgetItem *cell = table->item(row, firstVoteColumn))
            cell->setData(loadedVoteRole, shownVote(row));
    }
}

bool VoteEntry::hasUnsavedChanges() const
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (rowChanged(row))
            return true;
    }
    return false;
}

bool VoteEntry::rowChanged(int row) const
{
    return shownVote(row) != loadedVote(row);
}

int VoteEntry::loadedVote(int row) const
{
    const QTableWidgetItem *cell = table->item(row, firstVoteColumn);
    return cell ? cell->data(loadedVoteRole).toInt() : 0;
}

VoteEntry::SaveResult VoteEntry::save(const std::function<RowKeys(int row)> &keysOfRow)
{
    if (checkedCellsInTable() == 0) {
        showError(tr("Не введены результаты голосования. Сохранение не выполнено!"));
        return NothingChecked;
    }
    QList<Change> changes;
    QStringList incorrectRows;
    for (int row = 0; row < table->rowCount(); ++row) {
        const int column = checkedColumn(row);
        if (column < 0) {
            incorrectRows << QString::number(row + 1);
            continue;
        }
        const int vote = isVoteColumn(column) ? voteCodes.at(column - firstVoteColumn) : 0;
        // Rows left as loaded are not written: they would undo what another copy saved.
        if (vote != loadedVote(row))
            changes.append({ keysOfRow(row), loadedVote(row), vote });
    }

    QSqlError error;
    QString drawnUp;
    switch (store(changes, &error, mainDatabase, &drawnUp)) {
    case Stored:
        break;
    case ProtocolDrawnUp:
        showError(
            HeldMeetings::protocolKeptText(drawnUp, tr("результаты голосования изменить нельзя!")));
        return Failed;
    case StoredMeanwhile:
        showError(tr("Голоса были изменены в другой копии программы после того, как эта их "
                     "загрузила. Сохранение не выполнено, голоса загружены заново."));
        return ChangedMeanwhile;
    case ItemGoneMeanwhile:
        showError(tr("Вопрос повестки дня, по которому введены голоса, удален в другой копии "
                     "программы. Сохранение не выполнено, вопросы и голоса загружены заново."));
        return ChangedMeanwhile;
    case ParticipantGoneMeanwhile:
        showError(tr("Участник собрания, чьи голоса введены, удален в другой копии программы. "
                     "Сохранение не выполнено, участники и голоса загружены заново."));
        return ChangedMeanwhile;
    case StoreFailed:
        showError(databaseFailureText(error));
        return Failed;
    }
    if (!incorrectRows.isEmpty())
        showError(tr("В %1 строк%2 данные не сохранены, поскольку не корректны. Проверьте "
                     "результаты голосования!")
                      .arg(incorrectRows.join(QStringLiteral(", ")),
                           incorrectRows.size() == 1 ? tr("е") : tr("ах")));
    return Saved;
}

bool VoteEntry::settleChanges(QWidget *parent, const QString &title, bool cancellable,
                              const std::function<SaveResult()> &save)
{
    if (!hasUnsavedChanges())
        return true;
    const int answer
        = askToSaveChanges(parent, title, tr("Голоса изменены. Сохранить изменения?"), cancellable);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Save) {
        const SaveResult result = save();
        // A save refused or failed keeps the ticks where the user may stay with them.
        if (cancellable && result != Saved && result != ChangedMeanwhile)
            return false;
    }
    // What follows replaces the rows.
    rememberLoadedVotes();
    return true;
}

// The agenda and the participants change only while their meeting has no votes, and their
// writers take the meeting's row before they look: a save takes it as well, so that it waits
// for such a write under way (and such a write for it), and then looks whether every item and
// participant it votes on is still there.
bool VoteEntry::holdMeetings(const QList<Change> &changes, StoreResult *gone, QSqlError *error,
                             const QSqlDatabase &db)
{
    QStringList items;
    QStringList participants;
    for (const Change &change : changes) {
        items << keyOrNull(change.keys.item);
        participants << keyOrNull(change.keys.participant);
    }
    items.removeDuplicates();
    participants.removeDuplicates();
    if (items.isEmpty())
        return true;
    QSqlQuery query(liveDatabase(db));
    if (!query.exec(QStringLiteral("SELECT DISTINCT meeting_key FROM VT_meeting_items WHERE "
                                   "item_key IN (%1) ORDER BY 1")
                        .arg(items.join(QLatin1Char(','))))) {
        *error = query.lastError();
        return false;
    }
    QStringList meetings;
    while (query.next())
        meetings << query.value(0).toString();
    for (const QString &meeting : qAsConst(meetings)) {
        if (!lockRowForSharing(QStringLiteral("VT_meetings"), QStringLiteral("meeting_key"),
                               meeting, error, db))
            return false;
    }
    if (!query.exec(QStringLiteral("SELECT (SELECT count(*) FROM VT_meeting_items WHERE item_key "
                                   "IN (%1)), (SELECT count(*) FROM VT_meeting_participants "
                                   "WHERE participant_key IN (%2))")
                        .arg(items.join(QLatin1Char(',')), participants.join(QLatin1Char(','))))
        || !query.next()) {
        *error = query.lastError();
        return false;
    }
    if (query.value(0).toInt() != items.size())
        *gone = ItemGoneMeanwhile;
    else if (query.value(1).toInt() != participants.size())
        *gone = ParticipantGoneMeanwhile;
    else
        return true;
    return false;
}

VoteEntry::StoreResult VoteEntry::store(const QList<Change> &changes, QSqlError *error,
                                        const QSqlDatabase &db, QString *drawnUp)
{
    // Every copy writes the pairs in one order, so that two saves of one item wait on each
    // other at their first common pair instead of each holding a pair the other needs.
    QList<Change> ordered = changes;
    const auto pairKey = [](const Change &change) {
        return qMakePair(change.keys.item.toLongLong(), change.keys.participant.toLongLong());
    };
    std::sort(ordered.begin(), ordered.end(),
              [&](const Change &a, const Change &b) { return pairKey(a) < pairKey(b); });
    bool changedMeanwhile = false;
    QStringList items;
    for (const Change &change : qAsConst(ordered))
        items << change.keys.item;
    QString protocolled;
    StoreResult goneMeanwhile = Stored;
    const auto writeChanges = [&]() {
        // Asked inside the save: the protocol drawn up counted the votes as they were.
        if (!holdMeetings(ordered, &goneMeanwhile, error, db)
            || !HeldMeetings::protocolledWithItems(items, &protocolled, error, db)
            || !protocolled.isEmpty())
            return false;
        for (const Change &change : qAsConst(ordered)) {
            const QString pair
                = QStringLiteral("item_key = %1 AND participant_key = %2")
                      .arg(keyOrNull(change.keys.item), keyOrNull(change.keys.participant));
            QSqlQuery stored(liveDatabase(db));
            if (!stored.exec(QStringLiteral("SELECT vote_key, vote_value FROM VT_votes WHERE ")
                             + pair)) {
                *error = stored.lastError();
                return false;
            }
            const bool hasVote = stored.next();
            const QString storedKey = hasVote ? stored.value(0).toString() : QString();
            if ((hasVote ? stored.value(1).toInt() : 0) != change.loaded) {
                changedMeanwhile = true;
                return false;
            }
            stored.finish();
            QSqlQueryWithLog query(db);
            if (hasVote
                && !(keepLargestKey(query, voteKeys())
                     && query.exec(QStringLiteral("DELETE FROM VT_votes WHERE vote_key = %1")
                                       .arg(keyOrNull(storedKey))))) {
                *error = query.lastError();
                return false;
            }
            // On a server the other copy's vote for the pair shows only once it is committed,
            // as the unique index refuses this one.
            const auto voteStored = [&](bool *found, QSqlError *failure) {
                QSqlQuery meanwhile(liveDatabase(db));
                if (!meanwhile.exec(QStringLiteral("SELECT vote_key FROM VT_votes WHERE ")
                                    + pair)) {
                    *failure = meanwhile.lastError();
                    return false;
                }
                *found = meanwhile.next();
                return true;
            };
            if (change.vote != 0
                && !insertWithNewKey(
                    largestKeyStatement(voteKeys()),
                    [&change](const QString &key) {
                        return QStringLiteral("INSERT INTO VT_votes (vote_key, item_key, "
                                              "participant_key, vote_value) VALUES (%1, %2, "
                                              "%3, %4)")
                            .arg(keyOrNull(key), keyOrNull(change.keys.item),
                                 keyOrNull(change.keys.participant))
                            .arg(change.vote);
                    },
                    voteStored, &changedMeanwhile, error, db))
                return false;
        }
        return true;
    };
    if (runTransaction(writeChanges, error, db))
        return Stored;
    if (!protocolled.isEmpty()) {
        if (drawnUp)
            *drawnUp = protocolled;
        return ProtocolDrawnUp;
    }
    if (goneMeanwhile != Stored)
        return goneMeanwhile;
    // A deadlock the server broke is the other copy saving the same votes: a conflict as well.
    return changedMeanwhile || error->nativeErrorCode() == QLatin1String("40P01") ? StoredMeanwhile
                                                                                  : StoreFailed;
}
