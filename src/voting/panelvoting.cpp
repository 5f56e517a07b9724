#include "panelvoting.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "columnwidths.h"
#include "commonutilities.h"
#include "decimaltext.h"
#include "decisionfigures.h"
#include "globals.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "meetingforms.h"
#include "printreportfile.h"
#include "qfrozencolumnsview.h"
#include "qgroupedrows.h"
#include "qpopcombobox.h"
#include "qprndialog.h"
#include "qsumtablewidget.h"
#include "sharetext.h"
#include "votesreport.h"
#include "workprogress.h"
#include "wrappedtextarea.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// The lines of a result with votes: what was counted, the total it is judged on, the decision.
const int resultLines = 3;
const QRgb totalsColour = 0xFF00AA00;
// The bit of a check column in a row's checks.
constexpr quint8 checkBit(int column)
{
    return quint8(1U << (column - PanelVoting::FirstVoteColumn));
}
// The vote columns stand before the absence column.
constexpr quint8 voteBits = checkBit(PanelVoting::AbsentColumn) - 1;
// Exactly one check makes a correct row.
bool correctChecks(quint8 checks)
{
    return checks != 0 && (checks & (checks - 1)) == 0;
}
// A vote or absence cell whose check is the one its owner's row keeps in the panel: a column
// ticked in every row changes no cell. A change of it tells the table as a plain cell's would.
class KeptCheckCell : public QUserSortedTableWidgetItem
{
public:
    KeptCheckCell(std::shared_ptr<QVector<quint8>> checks, int owner, quint8 bit)
        : checks(std::move(checks))
        , owner(owner)
        , bit(bit)
    { }

    QVariant data(int role) const override
    {
        if (role != Qt::CheckStateRole)
            return QUserSortedTableWidgetItem::data(role);
        return int(checks->value(owner) & bit ? Qt::Checked : Qt::Unchecked);
    }

    void setData(int role, const QVariant &value) override
    {
        if (role != Qt::CheckStateRole) {
            QUserSortedTableWidgetItem::setData(role, value);
            return;
        }
        if (owner < 0 || owner >= checks->size())
            return;
        quint8 &kept = (*checks)[owner];
        if (bool(kept & bit) == (value.toInt() == Qt::Checked))
            return;
        kept ^= bit;
        if (QTableWidget *table = tableWidget()) {
            QAbstractItemModel *model = table->model();
            const QModelIndex index = model->index(row(), column());
            emit model->dataChanged(index, index, { Qt::CheckStateRole });
        }
    }

private:
    const std::shared_ptr<QVector<quint8>> checks;
    const int owner;
    const quint8 bit;
};

// A check cell of the line of the owners the meeting never registered: absent, whatever is
// ticked or marked; not the user's to change.
class FixedCheckCell : public QUserSortedTableWidgetItem
{
public:
    explicit FixedCheckCell(bool checked)
        : checked(checked)
    {
        setFlags(Qt::ItemIsSelectable);
    }

    QVariant data(int role) const override
    {
        if (role != Qt::CheckStateRole)
            return QUserSortedTableWidgetItem::data(role);
        return int(checked ? Qt::Checked : Qt::Unchecked);
    }

    void setData(int role, const QVariant &value) override
    {
        if (role != Qt::CheckStateRole)
            QUserSortedTableWidgetItem::setData(role, value);
    }

private:
    const bool checked;
};

const int mostPercentDecimals = 5;
// Decisions close to a threshold show their votes with more decimals than an area has.
const int mostVoteDecimals = 4;

// The widest text a number of that many digits before and after the comma shows in the view.
QString widestNumber(const QAbstractItemView *view, int whole, int decimals)
{
    const QChar widest = widestDigit(view->fontMetrics());
    QString text(qMax(1, whole), widest);
    if (decimals > 0)
        text += QLatin1Char(',') + QString(decimals, widest);
    return text;
}

} // namespace

PanelVoting::PanelVoting(QWidget *parent, QString meetingKey)
    : QSummarityPanel(parent, ProgressInPanel)
    , meetingKey(std::move(meetingKey))
    , votes(sumTable, FirstVoteColumn, VoteEntry::voteCodes.size() + 1)
{
    setObjectName(QStringLiteral("PanelVoting"));
    PanelVoting::createWidgets();
    installFilterOnChildren(this, this);
}

PanelVoting::~PanelVoting()
{
    // The table, deleted after this panel's members, empties its rows as it goes.
    disconnect(sumTable->model(), nullptr, this, nullptr);
    sumTable->cellMaker = nullptr;
}

void PanelVoting::createWidgets()
{
    gridLayout->setHorizontalSpacing(3);
    gridLayout->setVerticalSpacing(3);
    gridLayout->setColumnStretch(0, 0);
    gridLayout->setColumnStretch(1, 1);

    auto *caption = new QLabel(tr("Вопросы\nповестки дня"), this);
    setFontWeight(caption, QFont::Bold);
    caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    gridLayout->addWidget(caption, 1, 0);
    cmbItem = new QPopComboBox(this, true);
    cmbItem->setObjectName(QStringLiteral("cmbItem"));
    cmbItem->holdLongItems();
    gridLayout->addWidget(cmbItem, 1, 1);

    edItemText = new QPlainTextEdit(tr("Формулировка вопроса повестки дня"), this);
    edItemText->setObjectName(QStringLiteral("edItemText"));
    edItemText->setStyleSheet(
        QStringLiteral("QPlainTextEdit {min-height: 74px; max-height: 74px; }"));
    edItemText->setEnabled(false);
    gridLayout->addWidget(edItemText, 2, 1);

    lblResult = new QLabel(tr("Итог голосования"), this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    // A long result breaks into lines rather than widening the tab past the screen, and keeps
    // one height as the ticks change it: the table under it stays where the user clicks.
    result = new WrappedTextArea(lblResult, this, resultLines);
    gridLayout->addWidget(result, 3, 0, 1, 2);

    pbPrint->setEnabled(false);
    pbAll = new QPushButton(tr("Единогласно"), this);
    pbAll->setObjectName(QStringLiteral("pbAll"));
    setFontWeight(pbAll, QFont::Bold);
    pbAll->setEnabled(false);
    pbOkLayout->addWidget(pbAll);

    sumTable->totalModel.setUpLevels(2, ColumnCount, 1);
    sumTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    sumTable->setSelectionMode(QAbstractItemView::SingleSelection);
    sumTable->treeColumn = -1;
    sumTable->groupCloseFlags = QSumTableWidget::InsertTotalRow | QSumTableWidget::AddToNextLevel;
    // The names take what the other columns, each wide enough for its caption, leave of the
    // table's width, whatever the screen.
    sumTable->stretchColumn = OwnerColumn;
    sumTable->setUpOnResize = true;
    sumTable->setUpTotalTable(true);
    // Scrolled sideways to the votes, each row still shows whose and which premises it is, and
    // the totals their captions.
    sumTable->freezeColumns(PremisesColumn);
    // Qt starts a header's sort indicator descending: the load order is the running number.
    sumTable->horizontalHeader()->setSortIndicator(NumberOrderColumn, Qt::AscendingOrder);
    sumTable->setSortingEnabled(true);
    setColumns();

    setTabOrder(pbOk, pbAll);
    setTabOrder(pbAll, pbPrint);
    connect(cmbItem, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PanelVoting::cmbItem_changed);
    connect(pbAll, &QPushButton::clicked, this, &PanelVoting::pbAll_clicked);
    connectCellRule(true);
    connect(pbOk, &QPushButton::clicked, this, &PanelVoting::SaveVotes);
    connect(sumTable->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &PanelVoting::ChangeOrder);
    // The check cells of an owner's row show the checks the panel keeps for him.
    sumTable->cellMaker = [this](int column) -> QTableWidgetItem * {
        if (!votes.checkColumns().contains(column) || !roll || !ownerChecks)
            return nullptr;
        const RegisteredOwner *owner
            = roll->owner(sumTable->totalModel.cellText(0, ParticipantColumn));
        if (!owner)
            return new FixedCheckCell(column == AbsentColumn);
        return new KeptCheckCell(ownerChecks, owner ? int(owner - roll->owners().constData()) : -1,
                                 checkBit(column));
    };
    // The rows moved, came or went: their owners are found again when next asked for.
    QAbstractItemModel *model = sumTable->model();
    const auto rowsMoved = [this] { rowOwners.clear(); };
    connect(model, &QAbstractItemModel::layoutChanged, this, rowsMoved);
    connect(model, &QAbstractItemModel::rowsInserted, this, rowsMoved);
    connect(model, &QAbstractItemModel::rowsRemoved, this, rowsMoved);
    connect(model, &QAbstractItemModel::modelReset, this, rowsMoved);
}

void PanelVoting::setColumns()
{
    sumTable->setColumnCount(ColumnCount);
    sumTable->titles = QStringList { tr("№\nп/п"),
                                     tr("Собственник"),
                                     tr("Номер\nпомещения"),
                                     tr("Доля"),
                                     tr("Площадь\nдоли"),
                                     tr("% голосов"),
                                     tr("За"),
                                     tr("Против"),
                                     tr("Воздержался"),
                                     tr("Испорчен"),
                                     tr("Не голосовал"),
                                     tr("Отсутствует"),
                                     QStringLiteral("participant_key"),
                                     QStringLiteral("1"),
                                     tr("№ помещения для упорядоч"),
                                     tr("№ п/п для упорядоч") };
    const int rightTop = Qt::AlignRight | Qt::AlignTop;
    const int leftTop = Qt::AlignLeft | Qt::AlignTop;
    const int centred = Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignTop;
    QList<int> alignments { rightTop, leftTop, rightTop, rightTop, rightTop, rightTop };
    while (alignments.size() < ColumnCount)
        alignments << centred;
    sumTable->setColumnsAlignment(alignments);
    const QList<int> fixedColumns { NumberColumn, PremisesColumn, ShareColumn, VotesColumn,
                                    PercentColumn };
    const QList<int> voteColumns = votes.checkColumns();
    QHeaderView *header = sumTable->horizontalHeader();
    sumTable->widths = widenToCaptions(
        header,
        fitColumnWidths({ 30, 250, 70, 70, 70, 70, 30, 30, 30, 30, 30, 30, 5, 5, 15 },
                        fixedColumns + voteColumns,
                        { ParticipantColumn, GroupColumn, PremisesOrderColumn, NumberOrderColumn },
                        QApplication::desktop()->width(), 25),
        sumTable->titles, fixedColumns);
    for (const int column : voteColumns)
        sumTable->widths[column] = voteColumnWidth(column);
    // The names get the rest, but never less than a surname and a first name on one line: on a
    // narrow screen with a large font the table scrolls sideways instead.
    sumTable->stretchMinimum
        = cellTextWidth(sumTable, { QStringLiteral("Александрова Екатерина") });
    sumTable->hiddenColumns
        = { ParticipantColumn, GroupColumn, PremisesOrderColumn, NumberOrderColumn };
    sumTable->setCheckColumns(votes.checkColumns());
    sumTable->blankCheckText = true;
    sumTable->setColumnsFormat({ NumberOrderColumn }, 0, 0, true);
    // Shares, votes and percentages sort by their value: "5" before "12,5" before "100".
    sumTable->columnTypes
        = QVector<QVariant::Type>(NumberOrderColumn + 1, QVariant::String).toList();
    for (const int column : { ShareColumn, VotesColumn, PercentColumn })
        sumTable->columnTypes[column] = QVariant::Double;
    sumTable->setAlternatingRowColors(true);
    sumTable->setUpColumns();
}

// A vote column never shows the sort arrow (a click on it sorts by the running number, whose
// hidden column takes the arrow): it is as wide as its caption, or, once rows are loaded, as the
// widest total it can show whatever is ticked: any part of the votes of every owner, and a
// percentage below 100 with the most decimals the rounding takes, or 100 itself, which the
// rounding always shows with the fewest.
int PanelVoting::voteColumnWidth(int column) const
{
    const QTreeTableWidget *totals = sumTable->totalTable;
    QStringList widest;
    if (roll) {
        const QString all = figureText(roll->allOwners(), AreaDecimals);
        const int comma = all.indexOf(QLatin1Char(','));
        widest << widestNumber(totals, comma < 0 ? all.size() : comma, mostVoteDecimals)
               << widestNumber(totals, 2, mostPercentDecimals) << widestNumber(totals, 3, 2);
    }
    return qMax(
        headerCaptionWidth(sumTable->horizontalHeader(), sumTable->titles.at(column), false),
        cellTextWidth(totals, widest));
}

// Once per load: the widths then stay while the user ticks, so no box moves under the pointer.
// The share of the votes ticked, under "% голосов", may be 100 with the most decimals.
void PanelVoting::fitColumnsToTotals()
{
    for (const int column : votes.checkColumns())
        sumTable->widths[column] = voteColumnWidth(column);
    for (const int column : { ShareColumn, VotesColumn, PercentColumn }) {
        QStringList texts { totalCell(0, column)->text(), totalCell(1, column)->text() };
        if (column == PercentColumn)
            texts << widestNumber(sumTable->totalTable, 3, mostPercentDecimals);
        sumTable->widths[column]
            = qMax(sumTable->widths.at(column), cellTextWidth(sumTable->totalTable, texts));
    }
    sumTable->setUpColumns();
    sumTable->resizeRowsToContents();
}

// A total with more decimals than the load reserved (a vote at a threshold's edge) widens its
// column rather than being cut; nothing narrows while the user ticks.
void PanelVoting::widenToCutTotals()
{
    bool widened = false;
    QList<int> columns = votes.checkColumns();
    columns << ShareColumn << VotesColumn << PercentColumn;
    for (const int column : qAsConst(columns)) {
        const int width = cellTextWidth(
            sumTable->totalTable, { totalCell(0, column)->text(), totalCell(1, column)->text() });
        if (width > sumTable->widths.at(column)) {
            sumTable->widths[column] = width;
            widened = true;
        }
    }
    if (widened) {
        sumTable->setUpColumns();
        sumTable->resizeRowsToContents();
    }
}

void PanelVoting::connectCellRule(bool on)
{
    if (on)
        connect(sumTable, &QTableWidget::cellChanged, this, &PanelVoting::fromCellChanged);
    else
        disconnect(sumTable, &QTableWidget::cellChanged, this, &PanelVoting::fromCellChanged);
}

QString PanelVoting::cellText(int row, int column) const
{
    const QTableWidgetItem *cell = sumTable->item(row, column);
    return cell ? cell->text() : QString();
}

void PanelVoting::setCellText(int row, int column, const QString &text)
{
    if (QTableWidgetItem *cell = sumTable->item(row, column))
        cell->setText(text);
}

QTableWidgetItem *PanelVoting::totalCell(int row, int column) const
{
    QTreeTableWidget *totals = sumTable->totalTable;
    while (totals->rowCount() <= row)
        totals->insertRow(totals->rowCount(), 0);
    return totals->item(row, column);
}

void PanelVoting::clearFields()
{
    clearInputs(this);
}

bool PanelVoting::okToLoad()
{
    return checkNecessaryFields(this);
}

void PanelVoting::populate()
{
    settleUnsavedVotes(false);
    const SqlFailureWatch reads;
    cmbItem->populate(
        QStringLiteral("SELECT item_number || '. ' || item_text, item_key FROM %1VT_meeting_items "
                       "MI WHERE meeting_key = %2 ORDER BY item_number")
            .arg(schemaPrefix, keyOrNull(meetingKey)));
    // A list read in part would offer items that may be gone.
    itemsUnread = reads.failed();
    if (itemsUnread)
        cmbItem->populate(QStringList(), 0);
    sumTable->clearContents();
}

void PanelVoting::cmbItem_changed()
{
    const QString item = cmbItem->currentCode();
    if (item != loadedItem && !settleUnsavedVotes(true)) {
        const QSignalBlocker quiet(cmbItem);
        cmbItem->select(loadedItem);
        return;
    }
    pbPrint->setEnabled(!item.isEmpty());
    pbAll->setEnabled(!item.isEmpty());
    const SqlFailureWatch reads;
    edItemText->setPlainText(selectText(
        QStringLiteral("SELECT item_text FROM %1VT_meeting_items WHERE item_key = %2 ORDER BY 1")
            .arg(schemaPrefix, keyOrNull(item))));
    loadRows();
    if (reads.failed())
        forgetItemReads();
}

// What came of reads that failed is no roll: nothing of it, nor of the item shown before, is
// shown, ticked or printed.
void PanelVoting::forgetItemReads()
{
    loadedItem.clear();
    sumTable->setRowCount(0);
    sumTable->totalTable->setRowCount(0);
    edItemText->clear();
    result->setText(tr("Итог голосования"));
    pbPrint->setEnabled(false);
    pbAll->setEnabled(false);
}

void PanelVoting::loadRows()
{
    const SqlFailureWatch reads;
    const QString owners
        = selectText(QStringLiteral("SELECT count(participant_key) FROM %1vt_meeting_participants "
                                    "where meeting_key = %2 AND participant_type > %3")
                         .arg(schemaPrefix, keyOrNull(meetingKey))
                         .arg(ParticipantType::Invited));
    const QString item = cmbItem->currentCode();
    if (item.isEmpty()) {
        loadedItem.clear();
        sumTable->clear();
        sumTable->setRowCount(0);
        sumTable->totalTable->setRowCount(0);
        return;
    }
    // A count that could not be read was reported already; it is no count of none.
    if (reads.failed()) {
        forgetItemReads();
        return;
    }
    if (decimalCompare(owners, QStringLiteral("="), QStringLiteral("0"))) {
        QMessageBox::critical(nullptr, tr("Ошибка"),
                              tr("Нет ни одного участника, голосование не возможно"));
        return;
    }
    connectCellRule(false);
    setColumns();
    sumTable->totalModel.setColumnsFlags({ ShareColumn, VotesColumn }, 5);
    rowCounter = 0;

    // The meeting's roll as of its dates: the rows, their votes and the sums under them.
    roll = std::make_unique<MeetingVotes>(meetingKey);
    decisionType = selectText(
        QStringLiteral("SELECT decision_type FROM %1vt_meeting_items WHERE item_key = %2")
            .arg(schemaPrefix, keyOrNull(item)));
    if (reads.failed()) {
        forgetItemReads();
        return;
    }
    QGroupedRows rows;
    const QVector<RegisteredOwner> &registered = roll->owners();
    ownerChecks = std::make_shared<QVector<quint8>>(registered.size(), 0);
    QVector<quint8> &checks = *ownerChecks;
    for (int row = 0; row < registered.size(); ++row) {
        const RegisteredOwner &owner = registered.at(row);
        QStringList values { owner.name, owner.premises, owner.share, ownerVotesFigure(owner.votes),
                             QString() };
        const int stored = owner.itemVotes.value(item);
        for (int position = 0; position < VoteEntry::voteCodes.size(); ++position) {
            const bool checked = VoteEntry::voteCodes.at(position) == stored;
            values << (checked ? QStringLiteral("1") : QStringLiteral("0"));
            checks[row] |= checked ? 1U << position : 0U;
        }
        values << (owner.present ? QStringLiteral("0") : QStringLiteral("1"))
               << owner.participantKey << QStringLiteral("1");
        checks[row] |= owner.present ? 0U : checkBit(AbsentColumn);
        // Keyed by the roll's position: a map insert, no search of the rows before it.
        rows.rows.insert({ QVariant(row) }, values);
    }
    // The owners never registered take no part: their line makes the rows add up to the whole.
    if (roll->listsNotRegistered()) {
        QStringList values { notRegisteredOwnersName(), QString(), QString(),
                             ownerVotesFigure(roll->notRegistered()), QString() };
        for (int position = 0; position < VoteEntry::voteCodes.size(); ++position)
            values << QStringLiteral("0");
        values << QStringLiteral("1") << QString() << QStringLiteral("1");
        rows.rows.insert({ QVariant(registered.size()) }, values);
    }
    sumTable->populate(&rows, true);
    sumTable->resizeRowsToContents();

    for (int row = 0; row < sumTable->rowCount(); ++row)
        setRowColor(row);
    votes.rememberLoadedVotes();
    loadedItem = item;
    // Filled by the totals: the decimals the owners' percentages total reads at there.
    percentRowDecimals = -1;
    ShareText shares = QStringLiteral("0/1");
    for (const RegisteredOwner &owner : registered)
        shares = addShares(shares, owner.share);
    totalCell(0, ShareColumn)->setText(shares);
    sumTable->totalTable->insertRow(1, 0);
    sumTable->totalRowCount = 2;
    sumTable->updateTotalTableGeometry();
    // Chosen afresh by the stored votes, as the papers choose them; kept while the user ticks.
    rowDecimals = -1;
    GetSumTotal();
    // Whole as the item opens; the ticks then keep its height.
    result->fitText();
    fitColumnsToTotals();
    pbPrint->setEnabled(true);
    pbAll->setEnabled(true);
    connectCellRule(true);
}

void PanelVoting::GetSumTotal()
{
    // The sums are counted afresh here; a cell change only moves its row's votes (countRow).
    if (countAll())
        showColumnTotals();
}

int PanelVoting::ownerOfRow(int row)
{
    if (!roll || !ownerChecks || ownerChecks->size() != roll->owners().size())
        return -1;
    if (rowOwners.size() != sumTable->rowCount()) {
        rowOwners.resize(sumTable->rowCount());
        const RegisteredOwner *first = roll->owners().constData();
        for (int other = 0; other < rowOwners.size(); ++other) {
            const RegisteredOwner *owner = roll->owner(cellText(other, ParticipantColumn));
            rowOwners[other] = owner ? int(owner - first) : -1;
        }
    }
    return row >= 0 && row < rowOwners.size() ? rowOwners.at(row) : -1;
}

int PanelVoting::sumOfOwner(int owner, quint8 checks) const
{
    // As the results count a stored vote: one checked vote where it stands, an absence marked,
    // else nothing marked by one taking part, who did not vote.
    for (int sum = MeetingVotes::ForSum; sum <= MeetingVotes::DidNotVoteSum; ++sum) {
        if (checks & (1U << sum))
            return sum;
    }
    if (checks & checkBit(AbsentColumn))
        return MeetingVotes::NotTakingPartSum;
    return roll->owners().at(owner).takesPart ? MeetingVotes::DidNotVoteSum
                                              : MeetingVotes::NotTakingPartSum;
}

bool PanelVoting::countAll()
{
    if (sumTable->totalTable->rowCount() < 2 || !roll || !ownerChecks
        || ownerChecks->size() != roll->owners().size())
        return false;
    countedChecks = *ownerChecks;
    const QVector<RegisteredOwner> &owners = roll->owners();
    QVector<int> sums(owners.size());
    QVector<int> counts(MeetingVotes::NotTakingPartSum + 1);
    tickedRows = 0;
    for (int owner = 0; owner < owners.size(); ++owner) {
        sums[owner] = sumOfOwner(owner, countedChecks.at(owner));
        ++counts[sums.at(owner)];
        tickedRows += countedChecks.at(owner) & voteBits ? 1 : 0;
    }
    // The fullest sum is what the others leave of the votes of all rows: a column ticked in
    // every row adds up only the few rows outside it.
    const int fullest = int(std::max_element(counts.cbegin(), counts.cend()) - counts.cbegin());
    itemSums = QVector<ExactVotes>(MeetingVotes::NotTakingPartSum + 1);
    ExactVotes others;
    for (int owner = 0; owner < owners.size(); ++owner) {
        if (sums.at(owner) != fullest) {
            itemSums[sums.at(owner)] += owners.at(owner).votes;
            others += owners.at(owner).votes;
        }
    }
    itemSums[fullest] = roll->registered();
    itemSums[fullest] -= others;
    return true;
}

void PanelVoting::countRow(int row)
{
    const int owner = ownerOfRow(row);
    if (owner < 0 || itemSums.isEmpty() || countedChecks.size() != ownerChecks->size())
        return;
    const quint8 was = countedChecks.at(owner);
    const quint8 checks = ownerChecks->at(owner);
    countedChecks[owner] = checks;
    tickedRows += (checks & voteBits ? 1 : 0) - (was & voteBits ? 1 : 0);
    const int counted = sumOfOwner(owner, was);
    const int sum = sumOfOwner(owner, checks);
    if (counted == sum)
        return;
    const ExactVotes &ownerVotes = roll->owners().at(owner).votes;
    itemSums[counted] -= ownerVotes;
    itemSums[sum] += ownerVotes;
}

void PanelVoting::showColumnTotals()
{
    if (sumTable->totalTable->rowCount() < 2 || !roll)
        return;
    const QBrush green(QColor::fromRgba(totalsColour));
    const auto setTotal = [this, &green](int row, int column, const QString &text) {
        QTableWidgetItem *cell = totalCell(row, column);
        cell->setText(text);
        cell->setForeground(green);
    };
    setTotal(0, PremisesColumn, tr("голосов"));
    setTotal(1, PremisesColumn, tr("процентов"));
    // The owners the meeting never registered take no part.
    QList<ExactVotes> sums = itemSums.toList();
    sums[MeetingVotes::NotTakingPartSum] += roll->notRegistered();
    FigureDecimals decimals = roll->figureDecimals();
    decimals.percents = qMax(decimals.percents, rowDecimals);
    const ItemFigures figures = roll->listedFigures(decisionType, sums, decimals);
    const QList<int> columns = votes.checkColumns();
    for (int i = 0; i < columns.size(); ++i) {
        totalCell(0, columns.at(i))->setText(figures.votes.at(i));
        setTotal(1, columns.at(i), figures.percents.at(i));
    }
    totalCell(0, VotesColumn)->setText(figures.votesTotal);
    rowDecimals = figures.percentDecimals;
    setTotal(1, PercentColumn, figures.percentsTotal);
    if (percentRowDecimals != figures.percentDecimals) {
        percentRowDecimals = figures.percentDecimals;
        SelectRoundingForColumn();
    }
    widenToCutTotals();
    // What a save of the ticks would store, counted as the totals are.
    result->setText(tickedRows > 0 ? itemResultText(decisionType, sums, roll.get())
                                   : noVotingText());
}

void PanelVoting::SelectRoundingForColumn()
{
    if (!roll || percentRowDecimals < 0)
        return;
    // The owners' shares of all votes add up to the share of them all under the table.
    QHash<QString, int> positions;
    for (const RegisteredOwner &owner : roll->owners())
        positions.insert(owner.participantKey, positions.size());
    // The line of those never registered has no participant; its percentage comes last.
    positions.insert(QString(), positions.size());
    QString total;
    const QStringList percents = roll->ownerPercents(percentRowDecimals, &columnDecimals, &total);
    for (int row = 0; row < sumTable->rowCount(); ++row)
        setCellText(row, PercentColumn,
                    percents.value(positions.value(cellText(row, ParticipantColumn), -1)));
    totalCell(0, PercentColumn)->setText(total);
}

int PanelVoting::CheckedCellInRow(int row)
{
    return votes.checkedCells(row);
}

int PanelVoting::countCheckCells()
{
    return votes.checkedCellsInTable();
}

void PanelVoting::setRowColor(int row)
{
    votes.paintRow(row);
}

void PanelVoting::fromCellChanged(int row, int col)
{
    applyCellRule(row, col);
    // The rule's own changes have been counted by the calls they made.
    countRow(row);
    showColumnTotals();
    setRowColor(row);
}

// An absent owner cannot vote, and absence is what the participants tab stored.
void PanelVoting::applyCellRule(int row, int col)
{
    if (col == AbsentColumn) {
        const QString stored = selectText(
            QStringLiteral("SELECT case when participant_type = %3 then 1 else 0 end FROM "
                           "%1VT_meeting_participants WHERE participant_key = %2")
                .arg(schemaPrefix, keyOrNull(cellText(row, ParticipantColumn)))
                .arg(ParticipantType::OwnerAbsent));
        votes.setChecked(row, AbsentColumn, stored == QLatin1String("1"));
    } else if (votes.isVoteColumn(col)) {
        if (votes.isChecked(row, AbsentColumn))
            votes.setChecked(row, col, false);
        else
            votes.keepOneChecked(row, col);
    }
}

void PanelVoting::pbAll_clicked()
{
    setUnanimousVote(VoteEntry::askUnanimousVote());
}

void PanelVoting::setUnanimousVote(int position)
{
    if (position < 0 || position >= VoteEntry::voteCodes.size())
        return;
    // One change of the whole column, in one pass over the rows' kept checks, which their cells
    // show: no cell changes but where a row turns correct or incorrect and is painted anew; the
    // views repaint once and the sums are counted once.
    const quint8 chosen = checkBit(FirstVoteColumn + position);
    for (int row = 0; row < sumTable->rowCount(); ++row) {
        const int owner = ownerOfRow(row);
        if (owner < 0)
            continue;
        quint8 &checks = (*ownerChecks)[owner];
        // The cell rule: an absent owner cannot vote, so his row, a stored ballot with it, stays.
        if (checks & checkBit(AbsentColumn))
            continue;
        const bool correct = correctChecks(checks);
        checks = chosen;
        if (correctChecks(checks) != correct)
            setRowColor(row);
    }
    sumTable->viewport()->update();
    if (QAbstractItemView *frozen = sumTable->frozenColumns())
        frozen->viewport()->update();
    if (countAll())
        showColumnTotals();
}

// The rows are the votes of the item they were loaded for, whatever the list shows meanwhile.
VoteEntry::SaveResult PanelVoting::saveLoadedItem()
{
    const QString item = loadedItem;
    const VoteEntry::SaveResult result = votes.save([this, &item](int row) {
        return VoteEntry::RowKeys { item, cellText(row, ParticipantColumn) };
    });
    if (result == VoteEntry::Saved)
        emit VotesSaved();
    return result;
}

void PanelVoting::SaveVotes()
{
    const VoteEntry::SaveResult result = saveLoadedItem();
    if (result == VoteEntry::Saved) {
        loadRows();
    } else if (result == VoteEntry::ChangedMeanwhile) {
        // The item itself may be gone: the list is read again, and the item chosen again
        // only where it is still listed.
        const QString item = loadedItem;
        loadedItem.clear();
        populate();
        cmbItem->select(item);
    }
}

bool PanelVoting::hasUnsavedVotes() const
{
    return votes.hasUnsavedChanges();
}

void PanelVoting::refreshOwnersFigures()
{
    if (loadedItem.isEmpty())
        return;
    QHash<QString, QList<int>> unsaved;
    for (int row = 0; row < sumTable->rowCount(); ++row) {
        const QString participant = cellText(row, ParticipantColumn);
        if (participant.isEmpty() || !votes.rowChanged(row))
            continue;
        QList<int> &checked = unsaved[participant];
        for (const int column : votes.checkColumns()) {
            if (votes.isChecked(row, column))
                checked << column;
        }
    }
    const QString current = cellText(sumTable->currentRow(), ParticipantColumn);
    const int currentColumn = sumTable->currentColumn();
    loadRows();
    for (int row = 0; row < sumTable->rowCount(); ++row) {
        const QString participant = cellText(row, ParticipantColumn);
        if (!current.isEmpty() && participant == current)
            sumTable->setCurrentCell(row, currentColumn, QItemSelectionModel::NoUpdate);
        const auto kept = unsaved.constFind(participant);
        if (kept == unsaved.constEnd())
            continue;
        // Unchecked first: a check leaves no other in its row.
        for (const bool checking : { false, true }) {
            for (const int column : votes.checkColumns()) {
                if (kept->contains(column) == checking && votes.isChecked(row, column) != checking)
                    votes.setChecked(row, column, checking);
            }
        }
    }
}

bool PanelVoting::settleUnsavedVotes(bool cancellable)
{
    return loadedItem.isEmpty()
        || votes.settleChanges(this, tr("Голосование по вопросам"), cancellable,
                               [this] { return saveLoadedItem(); });
}

// Columns whose texts do not sort as shown sort by the hidden key beside them.
void PanelVoting::ChangeOrder(int colNum)
{
    int keyColumn = -1;
    if (colNum == NumberColumn || votes.checkColumns().contains(colNum))
        keyColumn = NumberOrderColumn;
    else if (colNum == PremisesColumn)
        keyColumn = PremisesOrderColumn;
    else if (colNum == PercentColumn)
        keyColumn = VotesColumn;
    if (keyColumn < 0)
        return;
    QHeaderView *header = sumTable->horizontalHeader();
    if (votes.checkColumns().contains(colNum))
        header->setSortIndicator(keyColumn, header->sortIndicatorOrder());
    else
        emit header->sortIndicatorChanged(keyColumn, header->sortIndicatorOrder());
}

void PanelVoting::pbPrint_clicked()
{
    if (!meetingStillStored(meetingKey))
        return;
    PrnSettings settings;
    if (showPrnDialog(this, tr("Результаты голосования"), PrnShowCopies, QStringList(),
                      QStringList(), 32, &settings)
        != 1)
        return;
    const QString path = underProgress(tr("Формируются результаты голосования…"), [&] {
        return CreateVotesReport(meetingKey, cmbItem->currentCode());
    });
    if (!path.isEmpty())
        printReportFile(path, &settings);
}

void PanelVoting::operateLoading() { }

void PanelVoting::operateClearing(bool)
{
    if (!settleUnsavedVotes(true))
        return;
    if (itemsUnread)
        populate();
    cmbItem->select(QString());
    result->setText(tr("Итог голосования"));
    sumTable->clearContents();
    sumTable->setRowCount(0);
    sumTable->totalTable->setRowCount(0);
    setColumns();
}

void PanelVoting::operateClearing()
{
    operateClearing(true);
}

// The rows come from the meeting's roll, not from a statement.
void PanelVoting::needCheckTotalData(const QSqlQuery &) { }

void PanelVoting::getData(const QSqlQuery &) { }

void PanelVoting::startTotal(int, const QSqlQuery &) { }

void PanelVoting::needCheckTotalData(SummaryMatrix::iterator it)
{
    sumTable->totalModel.setLevelCode(1, it.value().value(GroupColumn - 1));
}

void PanelVoting::getData(SummaryMatrix::iterator it)
{
    const QStringList &values = it.value();
    ++rowCounter;
    QTotalModel &row = sumTable->totalModel;
    row.setCellText(0, NumberColumn, QString::number(rowCounter));
    row.setCellText(0, NumberOrderColumn,
                    QStringLiteral("%1").arg(rowCounter, 10, 10, QLatin1Char('0')));
    for (int column = OwnerColumn; column <= GroupColumn; ++column)
        row.setCellText(0, column, values.value(column - 1));
    row.setCellText(0, PremisesOrderColumn,
                    QStringLiteral("%1").arg(it.key().value(0).toInt(), 10, 10, QLatin1Char('0')));
}

void PanelVoting::insertCurrentRow()
{
    sumTable->closeTotal(0, QSumTableWidget::InsertTotalRow | QSumTableWidget::AddToNextLevel);
}

void PanelVoting::finishTotal(int, const QString &) { }

void PanelVoting::startTotal(int totalIndex, SummaryMatrix::iterator)
{
    if (totalIndex == 1)
        sumTable->totalModel.setCellText(1, OwnerColumn, tr("ИТОГО"));
}

bool PanelVoting::keepsUnsavedWork() const
{
    return hasUnsavedVotes();
}
