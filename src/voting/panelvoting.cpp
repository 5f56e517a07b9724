#include "panelvoting.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "columnwidths.h"
#include "commonutilities.h"
#include "decimaltext.h"
#include "globals.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "meetingforms.h"
#include "printreportfile.h"
#include "qpopcombobox.h"
#include "qprndialog.h"
#include "qsumtablewidget.h"
#include "sharetext.h"
#include "votesreport.h"
#include "workprogress.h"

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

namespace {

const QRgb totalsColour = 0xFF00AA00;
// On a check cell: whether its row's votes are in the running sum of its column.
const int countedRole = Qt::UserRole + 18;
const QString hundred = QStringLiteral("100");

QString withComma(QString text)
{
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

const int mostPercentDecimals = 5;

// The number of decimals from 2 to 5 at which the percentages add up to 100, or come
// closest to it; their sum at that number.
QString roundPercentages(const QStringList &percentages, int *decimals)
{
    QString difference = QStringLiteral("1");
    return selectRounding(decimals, 2, mostPercentDecimals, difference, hundred, percentages);
}

// The widest text a number of that many digits before and after the comma shows in the view.
QString widestNumber(const QAbstractItemView *view, int whole, int decimals)
{
    const QFontMetrics metrics = view->fontMetrics();
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    }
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
    gridLayout->addWidget(cmbItem, 1, 1);

    edItemText = new QPlainTextEdit(tr("Формулировка вопроса повестки дня"), this);
    edItemText->setObjectName(QStringLiteral("edItemText"));
    edItemText->setStyleSheet(
        QStringLiteral("QPlainTextEdit {min-height: 74px; max-height: 74px; }"));
    edItemText->setEnabled(false);
    gridLayout->addWidget(edItemText, 2, 1);

    lblResult = new QLabel(tr("Итог голосования"), this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A long result breaks into lines rather than widening the tab past the screen.
    lblResult->setWordWrap(true);
    gridLayout->addWidget(lblResult, 3, 0, 1, 2);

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
    if (!votesTotal.isEmpty()) {
        const QString all = areaText(votesTotal);
        const int comma = all.indexOf(QLatin1Char(','));
        widest << widestNumber(totals, comma < 0 ? all.size() : comma, areaDecimals)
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
    cmbItem->populate(
        QStringLiteral("SELECT item_number || '. ' || case when length(item_text)>60 then "
                       "%3||'...' else item_text end, item_key FROM %1VT_meeting_items MI WHERE "
                       "meeting_key = %2 ORDER BY item_number")
            .arg(schemaPrefix, keyOrNull(meetingKey),
                 sqlSubstr(QStringLiteral("item_text"), QStringLiteral("60"))));
    sumTable->clearContents();
}

void PanelVoting::cmbItem_changed()
{
    const QString item = cmbItem->currentCode();
    pbPrint->setEnabled(!item.isEmpty());
    pbAll->setEnabled(!item.isEmpty());
    edItemText->setPlainText(selectText(
        QStringLiteral("SELECT item_text FROM %1VT_meeting_items WHERE item_key = %2 ORDER BY 1")
            .arg(schemaPrefix, keyOrNull(item))));
    loadRows();
}

void PanelVoting::loadRows()
{
    const QString owners
        = selectText(QStringLiteral("SELECT count(participant_key) FROM %1vt_meeting_participants "
                                    "where meeting_key = %2 AND participant_type > %3")
                         .arg(schemaPrefix, keyOrNull(meetingKey))
                         .arg(ParticipantType::Invited));
    const QString item = cmbItem->currentCode();
    if (item.isEmpty()) {
        sumTable->clear();
        sumTable->setRowCount(0);
        sumTable->totalTable->setRowCount(0);
        return;
    }
    // A count that could not be read was reported already; it is no count of none.
    if (owners.isEmpty())
        return;
    if (decimalCompare(owners, QStringLiteral("="), QStringLiteral("0"))) {
        QMessageBox::critical(nullptr, tr("Ошибка"),
                              tr("Нет ни одного участника, голосование не возможно"));
        return;
    }
    connectCellRule(false);
    setColumns();
    sumTable->totalModel.setColumnsFlags({ ShareColumn, VotesColumn }, 5);
    rowCounter = 0;

    const QString padding = QStringLiteral("case when A.%1 IS NULL then '' else A.%1  end");
    sumTable->populate(
        QStringLiteral(
            "SELECT person_name, case when A.flat IS NULL then '' else A.flat end || case when "
            "A.room IS NULL then '' else ', комн. ' || A.room end, "
            "share_numerator||'/'||share_denominator, %8, 0, %9, case when participant_type "
            "= %5 then 1 else 0 end, MP.participant_key, 1, %6 || %7 FROM %1VT_owners T JOIN "
            "%1persons P ON P.person_code = T.person_code JOIN %1accounts A ON A.account_code = "
            "T.account_code JOIN VT_meeting_participants MP ON T.owner_key = MP.owner_key AND "
            "participant_type > %4 AND MP.meeting_key = %3 LEFT JOIN VT_votes HV ON "
            "HV.participant_key = MP.participant_key AND item_key = %2 ORDER BY 14, 1")
            .arg(
                schemaPrefix, keyOrNull(item), keyOrNull(meetingKey),
                QString::number(ParticipantType::Invited),
                QString::number(ParticipantType::OwnerAbsent),
                sqlPadLeft(padding.arg(QStringLiteral("flat")), 50, QLatin1Char(' ')),
                sqlPadLeft(padding.arg(QStringLiteral("room")), 50, QLatin1Char(' ')),
                shareVotesText(sqlOwnerAreaThen(sqlMeetingPeriod(meetingKey), QStringLiteral("T"))),
                VoteEntry::voteFlagColumns()),
        true);
    sumTable->resizeRowsToContents();

    votesTotal = totalCell(0, VotesColumn)->text();
    // Many owners hold equal votes: each distinct number of votes is divided once.
    QHash<QString, QString> percentOfVotes;
    for (int row = 0; row < sumTable->rowCount(); ++row) {
        const QString rowVotes = cellText(row, VotesColumn);
        auto percent = percentOfVotes.constFind(rowVotes);
        if (percent == percentOfVotes.cend())
            percent = percentOfVotes.insert(
                rowVotes, withComma(decimalMul(hundred, decimalDiv(rowVotes, votesTotal), 8)));
        setCellText(row, PercentColumn, percent.value());
        setRowColor(row);
    }
    votes.rememberLoadedVotes();
    SelectRoundingForColumn();
    ShareText shares = QStringLiteral("0/1");
    for (int row = 0; row < sumTable->rowCount(); ++row)
        shares = addShares(shares, cellText(row, ShareColumn));
    totalCell(0, ShareColumn)->setText(shares);
    totalCell(0, VotesColumn)->setText(areaText(votesTotal));
    totalCell(0, PercentColumn)->setText(withComma(totalCell(0, PercentColumn)->text()));
    sumTable->totalTable->insertRow(1, 0);
    sumTable->totalRowCount = 2;
    sumTable->updateTotalTableGeometry();
    GetSumTotal();
    fitColumnsToTotals();
    pbPrint->setEnabled(true);
    pbAll->setEnabled(true);
    connectCellRule(true);
}

void PanelVoting::GetSumTotal()
{
    if (sumTable->totalTable->rowCount() < 2)
        return;
    // The sums are counted afresh here; a cell change only moves its row's votes (countCell).
    {
        const QSignalBlocker quiet(sumTable);
        for (const int column : votes.checkColumns()) {
            DecimalText sum = QStringLiteral("0");
            for (int row = 0; row < sumTable->rowCount(); ++row) {
                const bool checked = votes.isChecked(row, column);
                if (checked)
                    sum = decimalAdd(sum, cellText(row, VotesColumn));
                if (QTableWidgetItem *cell = sumTable->item(row, column))
                    cell->setData(countedRole, checked);
            }
            columnVotes.insert(column, sum);
        }
    }
    showColumnTotals();
    lblResult->setText(voteResultText(cmbItem->currentCode()));
}

void PanelVoting::countCell(int row, int column)
{
    QTableWidgetItem *cell = sumTable->item(row, column);
    if (!cell || !columnVotes.contains(column))
        return;
    const bool checked = votes.isChecked(row, column);
    if (cell->data(countedRole).toBool() == checked)
        return;
    DecimalText &sum = columnVotes[column];
    const QString rowVotes = cellText(row, VotesColumn);
    sum = checked ? decimalAdd(sum, rowVotes) : decimalSub(sum, rowVotes);
    const QSignalBlocker quiet(sumTable);
    cell->setData(countedRole, checked);
}

void PanelVoting::showColumnTotals()
{
    if (sumTable->totalTable->rowCount() < 2)
        return;
    const QBrush green(QColor::fromRgba(totalsColour));
    const auto setTotal = [this, &green](int row, int column, const QString &text) {
        QTableWidgetItem *cell = totalCell(row, column);
        cell->setText(text);
        cell->setForeground(green);
    };
    setTotal(0, PremisesColumn, tr("голосов"));
    setTotal(1, PremisesColumn, tr("процентов"));
    const QString onePercent = decimalDiv(votesTotal, hundred);
    for (const int column : votes.checkColumns()) {
        const DecimalText sum = columnVotes.value(column, QStringLiteral("0"));
        totalCell(0, column)->setText(areaText(sum));
        setTotal(1, column, withComma(decimalDiv(sum, onePercent)));
    }
    SelectRoundingForRow();
    totalCell(1, PercentColumn)->setForeground(green);
}

void PanelVoting::SelectRoundingForColumn()
{
    QStringList percentages;
    for (int row = 0; row < sumTable->rowCount(); ++row)
        percentages << cellText(row, PercentColumn);
    roundPercentages(percentages, &columnDecimals);
    for (int row = 0; row < sumTable->rowCount(); ++row)
        setCellText(row, PercentColumn,
                    withComma(decimalRound(percentages.at(row), columnDecimals)));
    // The rounded shares may miss 100; the total shown is the exact one: every owner's votes.
    const QString total = decimalIsNonZero(votesTotal) ? hundred : QStringLiteral("0");
    totalCell(0, PercentColumn)->setText(withComma(decimalRound(total, columnDecimals)));
}

void PanelVoting::SelectRoundingForRow()
{
    QStringList percentages;
    for (const int column : votes.checkColumns())
        percentages << totalCell(1, column)->text();
    roundPercentages(percentages, &rowDecimals);
    for (const int column : votes.checkColumns())
        totalCell(1, column)->setText(
            withComma(decimalRound(totalCell(1, column)->text(), rowDecimals)));
    // The exact share of the votes marked, not the sum of the rounded shares.
    DecimalText marked = QStringLiteral("0");
    for (const int column : votes.checkColumns()) {
        for (int row = 0; row < sumTable->rowCount(); ++row) {
            if (votes.isChecked(row, column))
                marked = decimalAdd(marked, cellText(row, VotesColumn));
        }
    }
    totalCell(1, PercentColumn)
        ->setText(withComma(decimalRound(
            decimalMul(hundred, decimalDiv(marked, votesTotal), rowDecimals + 3), rowDecimals)));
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
    countCell(row, col);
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
    // One change of the whole column: the rule runs row by row, the totals once at the end.
    connectCellRule(false);
    votes.checkVoteInEveryRow(position);
    for (int row = 0; row < sumTable->rowCount(); ++row) {
        applyCellRule(row, FirstVoteColumn + position);
        setRowColor(row);
    }
    connectCellRule(true);
    GetSumTotal();
}

void PanelVoting::SaveVotes()
{
    const QString item = cmbItem->currentCode();
    const VoteEntry::SaveResult result = votes.save([this, &item](int row) {
        return VoteEntry::RowKeys { item, cellText(row, ParticipantColumn) };
    });
    if (result == VoteEntry::Saved || result == VoteEntry::ChangedMeanwhile)
        loadRows();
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
    PrnSettings settings;
    if (showPrnDialog(this, tr("Результаты голосования"), PrnShowCopies, QStringList(),
                      QStringList(), 32, &settings)
        != 1)
        return;
    const QString path = underProgress(tr("Формируются результаты голосования…"), [&] {
        return CreateVotesReport(meetingKey, cmbItem->currentCode(), rowDecimals, columnDecimals);
    });
    if (!path.isEmpty())
        printReportFile(path, &settings);
}

void PanelVoting::operateLoading() { }

void PanelVoting::operateClearing(bool)
{
    cmbItem->select(QString());
    lblResult->setText(tr("Итог голосования"));
    sumTable->clearContents();
    sumTable->setRowCount(0);
    sumTable->totalTable->setRowCount(0);
    setColumns();
}

void PanelVoting::operateClearing()
{
    operateClearing(true);
}

void PanelVoting::needCheckTotalData(const QSqlQuery &qry)
{
    sumTable->totalModel.setLevelCode(1, variantText(qry.value(12)));
}

void PanelVoting::getData(const QSqlQuery &qry)
{
    ++rowCounter;
    QTotalModel &row = sumTable->totalModel;
    row.setCellText(0, NumberColumn, QString::number(rowCounter));
    row.setCellText(0, NumberOrderColumn,
                    QStringLiteral("%1").arg(rowCounter, 10, 10, QLatin1Char('0')));
    row.setCellText(0, OwnerColumn, variantText(qry.value(0)));
    row.setCellText(0, PremisesColumn, variantText(qry.value(1)));
    for (int column = ShareColumn; column <= PercentColumn; ++column)
        row.setCellText(0, column, withComma(variantText(qry.value(column - 1))));
    for (int column = FirstVoteColumn; column <= PremisesOrderColumn; ++column)
        row.setCellText(0, column, variantText(qry.value(column - 1)));
}

void PanelVoting::insertCurrentRow()
{
    sumTable->closeTotal(0, QSumTableWidget::InsertTotalRow | QSumTableWidget::AddToNextLevel);
}

void PanelVoting::finishTotal(int, const QString &) { }

void PanelVoting::startTotal(int totalIndex, const QSqlQuery &)
{
    if (totalIndex == 1)
        sumTable->totalModel.setCellText(1, OwnerColumn, tr("ИТОГО"));
}

void PanelVoting::needCheckTotalData(SummaryMatrix::iterator) { }

void PanelVoting::getData(SummaryMatrix::iterator) { }

void PanelVoting::startTotal(int, SummaryMatrix::iterator) { }
