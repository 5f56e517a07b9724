#include "panelownervoiting.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "columnwidths.h"
#include "decimaltext.h"
#include "globals.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "meetingforms.h"
#include "narrowrows.h"
#include "qpopcombobox.h"
#include "qpopstandarditemmodel.h"
#include "qsumtablewidget.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The window that fixes a participant is this wide; the hub's tab spans the desktop.
const int windowWidth = 1200;

QLabel *newCaption(const QString &text, QWidget *parent)
{
    auto *caption = new QLabel(text, parent);
    setFontWeight(caption, QFont::Bold);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return caption;
}

QPopComboBox *newOwnerCombo(const QString &name, bool clearInvalidateText, int maximumWidth,
                            QWidget *parent)
{
    auto *combo = new QPopComboBox(parent, clearInvalidateText);
    combo->setObjectName(name);
    combo->setMaxVisibleItems(30);
    if (maximumWidth > 0)
        combo->setMaximumWidth(maximumWidth);
    return combo;
}

} // namespace

PanelOwnerVoiting::PanelOwnerVoiting(QWidget *parent, QString meetingKey, QString participantKey)
    : QSummarityPanel(parent, ProgressInPanel)
    , meetingKey(std::move(meetingKey))
    , participantKey(std::move(participantKey))
    , votes(sumTable, FirstVoteColumn, VoteEntry::voteCodes.size())
{
    setObjectName(QStringLiteral("PanelOwnerVoiting"));
    PanelOwnerVoiting::createWidgets();
    installFilterOnChildren(this, this);
}

void PanelOwnerVoiting::createWidgets()
{
    pbPrint->hide();
    gridLayout->setHorizontalSpacing(3);
    gridLayout->setVerticalSpacing(3);
    for (int column = 0; column < 6; ++column)
        gridLayout->setColumnStretch(column, column % 2);

    cmbBulletinCode = newOwnerCombo(QStringLiteral("cmbBulletinCode"), false, 100, this);
    // A ballot is chosen by its whole number: completed as typed, "1" would become "10".
    cmbBulletinCode->setCompleter(nullptr);
    cmbAccountCode = newOwnerCombo(QStringLiteral("cmbAccountCode"), true, 100, this);
    cmbPersonCode = newOwnerCombo(QStringLiteral("cmbPersonCode"), false, 0, this);
    // A long name does not widen the window: the name takes what the ballot and the premises
    // leave.
    keepComboNarrow(cmbPersonCode);
    gridLayout->addWidget(newCaption(tr("Бюллетень №"), this), 1, 0);
    gridLayout->addWidget(cmbBulletinCode, 1, 1);
    gridLayout->addWidget(newCaption(tr("Помещение"), this), 1, 2);
    gridLayout->addWidget(cmbAccountCode, 1, 3);
    // Where the window is narrow, the owner stands under the ballot and the premises.
    new NarrowRows(this, gridLayout,
                   { { newCaption(tr("Собственник"), this), 1, 4, 1, 2, 0, 1 },
                     { cmbPersonCode, 1, 5, 1, 2, 1, 5 } });

    pbAll = new QPushButton(tr("По всем вопросам одинаково"), this);
    pbAll->setObjectName(QStringLiteral("pbAll"));
    setFontWeight(pbAll, QFont::Bold);
    pbAll->setEnabled(false);
    pbOkLayout->addWidget(pbAll);

    sumTable->totalModel.setUpLevels(1, ColumnCount, 1);
    sumTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    sumTable->setSelectionMode(QAbstractItemView::SingleSelection);
    sumTable->treeColumn = -1;
    sumTable->groupCloseFlags = QSumTableWidget::InsertTotalRow;
    // The questions take what the vote columns, each wide enough for its caption, leave of the
    // table's width, whatever the screen.
    sumTable->stretchColumn = ItemColumn;
    // Never less than a few words a line: in a narrow window the table scrolls sideways to the
    // votes instead, the questions staying in view.
    sumTable->stretchMinimum
        = cellTextWidth(sumTable, { QStringLiteral("Об избрании председателя собрания") });
    sumTable->freezeColumns(ItemColumn);
    sumTable->setUpOnResize = true;
    setColumns();
    populate();

    setTabOrder(pbOk, pbAll);
    setTabOrder(pbAll, pbPrint);
    connectCombos(true);
    for (QPopComboBox *combo : { cmbBulletinCode, cmbAccountCode, cmbPersonCode })
        connect(combo, &QAbstractPopComboBox::selectionChanged, this,
                [this, combo] { resolveTypedOwner(combo); });
    connect(pbAll, &QPushButton::clicked, this, &PanelOwnerVoiting::pbAll_clicked);
    connectCellRule(true);
    connect(pbOk, &QPushButton::clicked, this, &PanelOwnerVoiting::SaveVotes);
}

void PanelOwnerVoiting::setColumns()
{
    sumTable->setColumnCount(ColumnCount);
    sumTable->titles = QStringList { tr("Вопрос повестки дня"),
                                     QStringLiteral("item_key"),
                                     QStringLiteral("vote_key"),
                                     tr("ЗА"),
                                     tr("ПРОТИВ"),
                                     tr("ВОЗДЕРЖАЛСЯ"),
                                     tr("ИСПОРЧЕН"),
                                     tr("НЕ ГОЛОСОВАЛ") };
    const int leftTop = Qt::AlignLeft | Qt::AlignTop;
    const int centred = Qt::AlignCenter;
    sumTable->setColumnsAlignment({ leftTop, int(Qt::AlignRight | Qt::AlignTop),
                                    int(Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter),
                                    centred, centred, centred, centred, centred });
    const int total = participantKey.isEmpty() ? QApplication::desktop()->width() : windowWidth;
    sumTable->widths
        = widenToCaptions(sumTable->horizontalHeader(),
                          fitColumnWidths({ 300, 3, 3, 90, 90, 90, 90, 90 }, votes.checkColumns(),
                                          { ItemKeyColumn, VoteKeyColumn }, total, 25),
                          sumTable->titles, votes.checkColumns());
    sumTable->hiddenColumns = { ItemKeyColumn, VoteKeyColumn };
    sumTable->setCheckColumns(votes.checkColumns());
    sumTable->blankCheckText = true;
    sumTable->setAlternatingRowColors(true);
    sumTable->setUpColumns();
}

void PanelOwnerVoiting::connectCombos(bool on)
{
    const auto link = [this, on](QPopComboBox *combo, void (PanelOwnerVoiting::*slot)()) {
        if (on)
            connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, slot);
        else
            disconnect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, slot);
    };
    link(cmbPersonCode, &PanelOwnerVoiting::cmbPersonCode_changed);
    link(cmbAccountCode, &PanelOwnerVoiting::cmbAccountCode_changed);
    link(cmbBulletinCode, &PanelOwnerVoiting::cmbBulletinCode_changed);
}

void PanelOwnerVoiting::connectCellRule(bool on)
{
    if (on)
        connect(sumTable, &QTableWidget::cellChanged, this, &PanelOwnerVoiting::fromCellChanged);
    else
        disconnect(sumTable, &QTableWidget::cellChanged, this, &PanelOwnerVoiting::fromCellChanged);
}

void PanelOwnerVoiting::emptyTable()
{
    sumTable->clearContents();
    sumTable->setRowCount(0);
    loadedParticipant.clear();
}

// A text typed into a combo chooses the owner it names in all three combos; a text naming no
// owner gives way to the owner loaded, so that the votes on screen always belong to the owner
// shown. Ballot numbers are matched whole: "2" never chooses ballot 20.
void PanelOwnerVoiting::resolveTypedOwner(QPopComboBox *combo)
{
    const QString typed = combo->currentText();
    if (typed.isEmpty() || typed == combo->itemText(combo->currentIndex()))
        return;
    int row = combo->findText(typed, Qt::MatchFixedString);
    if (row < 0 && combo != cmbBulletinCode)
        row = combo->findText(typed, Qt::MatchStartsWith);
    if (row >= 0 && row != combo->currentIndex()) {
        cmbItem_changed(row);
        return;
    }
    combo->lineEdit()->setText(combo->itemText(combo->currentIndex()));
}

bool PanelOwnerVoiting::showsLoadedOwner() const
{
    const int row = cmbPersonCode->currentIndex();
    for (const QPopComboBox *combo : { cmbBulletinCode, cmbAccountCode, cmbPersonCode }) {
        if (combo->currentIndex() != row || combo->currentText() != combo->itemText(row))
            return false;
    }
    return row >= 0 && cmbPersonCode->currentCode() == loadedParticipant;
}

void PanelOwnerVoiting::clearFields()
{
    clearInputs(this);
}

bool PanelOwnerVoiting::okToLoad()
{
    return checkNecessaryFields(this);
}

// Ballot numbers count every owner participant, absent ones too, so that they match the ballots
// printed for the meeting; only present owners are offered.
void PanelOwnerVoiting::populate()
{
    QStringList ballots;
    QStringList premises;
    QStringList owners;
    // The meeting's roll, in the order its ballots are printed; a roll read in part offers no
    // owner, whose ballot number might not be the printed one.
    const MeetingVotes roll(meetingKey);
    rollUnread = !roll.isRead();
    const int rollSize = rollUnread ? 0 : roll.owners().size();
    for (int ballot = 1; ballot <= rollSize; ++ballot) {
        const RegisteredOwner &owner = roll.owners().at(ballot - 1);
        if (!owner.present)
            continue;
        const QString number = QString::number(ballot);
        ballots << number << number;
        premises << owner.premises << number;
        owners << owner.name << owner.participantKey;
    }
    settleUnsavedVotes(false);
    connectCombos(false);
    cmbBulletinCode->populate(ballots, 2);
    cmbAccountCode->populate(premises, 2);
    cmbPersonCode->populate(owners, 2);
    emptyTable();
    connectCombos(true);
}

void PanelOwnerVoiting::cmbItem_changed(int CodeNum)
{
    connectCombos(false);
    // Another owner's votes replace the rows only once those shown are saved or dropped.
    const QString owner = CodeNum < 0 || !cmbPersonCode->model()
        ? QString()
        : cmbPersonCode->model()->index(CodeNum, PopCodeColumn).data().toString();
    if (owner != loadedParticipant && !settleUnsavedVotes(true)) {
        cmbPersonCode->select(loadedParticipant);
        cmbBulletinCode->select(cmbPersonCode->currentIndex());
        cmbAccountCode->select(cmbPersonCode->currentIndex());
        connectCombos(true);
        return;
    }
    cmbBulletinCode->select(CodeNum);
    cmbAccountCode->select(CodeNum);
    cmbPersonCode->select(CodeNum);
    const bool chosen = !cmbPersonCode->currentCode().isEmpty();
    pbAll->setEnabled(chosen);
    pbOk->setEnabled(true);
    if (chosen)
        loadRows();
    else
        emptyTable();
    connectCombos(true);
}

void PanelOwnerVoiting::cmbBulletinCode_changed()
{
    cmbItem_changed(cmbBulletinCode->currentIndex());
}

void PanelOwnerVoiting::cmbAccountCode_changed()
{
    cmbItem_changed(cmbAccountCode->currentIndex());
}

void PanelOwnerVoiting::cmbPersonCode_changed()
{
    cmbItem_changed(cmbPersonCode->currentIndex());
}

void PanelOwnerVoiting::loadRows()
{
    const QString participant = cmbPersonCode->currentCode();
    if (participant.isEmpty()) {
        emptyTable();
        return;
    }
    const SqlFailureWatch reads;
    const QString items = selectText(
        QStringLiteral("SELECT count(item_key) FROM %1VT_meeting_items WHERE meeting_key = %2")
            .arg(schemaPrefix, keyOrNull(meetingKey)));
    // A count that could not be read was reported already; it is no count of none.
    if (reads.failed()) {
        showNoVotes();
        return;
    }
    if (decimalCompare(items, QStringLiteral("="), QStringLiteral("0"))) {
        QMessageBox::critical(nullptr, tr("Ошибка"),
                              tr("Нет ни одного вопроса в повестке дня, голосование не возможно"));
        return;
    }
    connectCellRule(false);
    setColumns();
    sumTable->populate(
        QStringLiteral("SELECT item_number || '. ' || item_text, MI.item_key, vote_key, %4 FROM "
                       "%1VT_meeting_items MI LEFT JOIN %1VT_votes V ON V.item_key = MI.item_key "
                       "AND participant_key = %2 WHERE meeting_key = %3 ORDER BY item_number")
            .arg(schemaPrefix, keyOrNull(participant), keyOrNull(meetingKey),
                 VoteEntry::voteFlagColumns()),
        true);
    if (reads.failed()) {
        showNoVotes();
        connectCellRule(true);
        return;
    }
    loadedParticipant = participant;
    sumTable->resizeRowsToContents();
    for (int row = 0; row < sumTable->rowCount(); ++row)
        setRowColor(row);
    votes.rememberLoadedVotes();
    pbAll->setEnabled(true);
    pbOk->setEnabled(true);
    connectCellRule(true);
}

// Votes that were not read are no blank votes: none is shown, ticked or saved until the owner
// is chosen again.
void PanelOwnerVoiting::showNoVotes()
{
    emptyTable();
    pbAll->setEnabled(false);
    pbOk->setEnabled(false);
}

int PanelOwnerVoiting::CheckedCellInRow(int row)
{
    return votes.checkedCells(row);
}

int PanelOwnerVoiting::countCheckCells()
{
    return votes.checkedCellsInTable();
}

void PanelOwnerVoiting::setRowColor(int row)
{
    votes.paintRow(row);
}

void PanelOwnerVoiting::fromCellChanged(int row, int col)
{
    votes.keepOneChecked(row, col);
    setRowColor(row);
}

void PanelOwnerVoiting::pbAll_clicked()
{
    votes.checkVoteInEveryRow(VoteEntry::askUnanimousVote());
}

bool PanelOwnerVoiting::hasUnsavedVotes() const
{
    return votes.hasUnsavedChanges();
}

bool PanelOwnerVoiting::settleUnsavedVotes(bool cancellable)
{
    const QString participant = loadedParticipant;
    return participant.isEmpty()
        || votes.settleChanges(this, tr("Индивидуальное голосование"), cancellable,
                               [this, &participant] { return saveRowsOf(participant); });
}

// The rows are the votes of the owner they were loaded for, whatever the combos show meanwhile.
VoteEntry::SaveResult PanelOwnerVoiting::saveRowsOf(const QString &participant)
{
    const VoteEntry::SaveResult result = votes.save([this, participant](int row) {
        const QTableWidgetItem *itemKey = sumTable->item(row, ItemKeyColumn);
        return VoteEntry::RowKeys { itemKey ? itemKey->text() : QString(), participant };
    });
    if (result == VoteEntry::Saved)
        emit VotesSaved();
    return result;
}

void PanelOwnerVoiting::SaveVotes()
{
    const QString participant = cmbPersonCode->currentCode();
    if (participant.isEmpty() || !showsLoadedOwner()) {
        QMessageBox::critical(nullptr, tr("Ошибка"), tr("Не выбран голосующий"));
        return;
    }
    const VoteEntry::SaveResult result = saveRowsOf(participant);
    if (result == VoteEntry::Saved) {
        loadRows();
    } else if (result == VoteEntry::ChangedMeanwhile) {
        // The owner himself may be gone: the roll is read again, and the owner chosen again
        // only where he is still on it.
        emptyTable();
        populate();
        cmbPersonCode->select(participant);
    } else {
        return;
    }
    cmbBulletinCode->setFocus();
    cmbBulletinCode->lineEdit()->selectAll();
}

void PanelOwnerVoiting::operateLoading() { }

void PanelOwnerVoiting::operateClearing(bool)
{
    if (!settleUnsavedVotes(true))
        return;
    if (rollUnread)
        populate();
    emptyTable();
    // From no owner, so that choosing the window's owner always loads the votes afresh.
    cmbItem_changed(-1);
    if (!participantKey.isEmpty()) {
        cmbPersonCode->select(participantKey);
        cmbPersonCode->setEnabled(false);
    }
    setColumns();
}

// A window's owner is loaded once the window stands: the fill lets the event loop run, which
// must not happen while the window is still showing its children.
void PanelOwnerVoiting::showEvent(QShowEvent *event)
{
    if (participantKey.isEmpty()) {
        QSummarityPanel::showEvent(event);
        return;
    }
    QBasePanel::showEvent(event);
    QMetaObject::invokeMethod(
        this, [this] { operateClearing(true); }, Qt::QueuedConnection);
}

void PanelOwnerVoiting::operateClearing()
{
    operateClearing(true);
}

void PanelOwnerVoiting::needCheckTotalData(const QSqlQuery &) { }

void PanelOwnerVoiting::getData(const QSqlQuery &qry)
{
    for (int column = 0; column < ColumnCount; ++column)
        sumTable->totalModel.setCellText(0, column, variantText(qry.value(column)));
}

void PanelOwnerVoiting::insertCurrentRow()
{
    sumTable->closeTotal(0, QSumTableWidget::InsertTotalRow);
}

void PanelOwnerVoiting::finishTotal(int, const QString &) { }

void PanelOwnerVoiting::startTotal(int, const QSqlQuery &) { }

void PanelOwnerVoiting::needCheckTotalData(SummaryMatrix::iterator) { }

void PanelOwnerVoiting::getData(SummaryMatrix::iterator) { }

void PanelOwnerVoiting::startTotal(int, SummaryMatrix::iterator) { }

void PanelOwnerVoiting::pbPrint_clicked() { }

bool PanelOwnerVoiting::keepsUnsavedWork() const
{
    return hasUnsavedVotes();
}
