/*
 * Shows the register of a house's owners with their shares, areas and documents, prints it, or
 * adds its owners to a meeting. loadRows checks the house, lays out the columns and fills the
 * table from registerQuery; the total hooks at the end of the code name the groups and turn each
 * record into a row. Percentages are worked out from the exact areas before these are rounded for
 * display, and widths are measured last. A change of the house or of the kind of totals empties
 * the table and bars output until the next full load. The query's fields are read by position, so
 * the query, the column order and getData must change together.
 */
#include "panelsumowners.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "columnwidths.h"
#include "commonutilities.h"
#include "decimaltext.h"
#include "decisionfigures.h"
#include "globals.h"
#include "heldmeetings.h"
#include "lookups.h"
#include "meetingowners.h"
#include "ownersql.h"
#include "printreportfile.h"
#include "qcontextsearch.h"
#include "qpopcombobox.h"
#include "qprndialog.h"
#include "qprogresspanel.h"
#include "qsumtablewidget.h"
#include "reestrreport.h"
#include "sharetext.h"
#include "workprogress.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlError>

using namespace OwnerSql;

namespace {

// Summed columns: added level into level, as exact decimals.
const int summedFlags = CellAccumulate | 0x4;

} // namespace

// An empty house code leaves the choice to the user, while a given one is selected and locked by
// operateClearing. A meeting key swaps the totals by premises for the button that adds
// participants.
PanelSumOwners::PanelSumOwners(QWidget *parent, const QString &houseCode, const QString &meetingKey)
    : QSummarityPanel(parent, ProgressInPanel)
    , houseCode(houseCode)
    , meetingKey(meetingKey)
{
    setObjectName(QStringLiteral("PanelSumOwners"));
    createWidgets();
    // Comes after createWidgets, since the filter goes to children that already exist.
    installFilterOnChildren(this, this);
}

void PanelSumOwners::createWidgets()
{
    gridLayout->setHorizontalSpacing(3);
    gridLayout->setVerticalSpacing(3);
    // The house list gets six of the seven parts of the spare width, the check box the seventh.
    const int stretches[] = { 0, 6, 0, 1 };
    for (int column = 0; column < 4; ++column)
        gridLayout->setColumnStretch(column, stretches[column]);

    lblHouse = new QLabel(tr("Дом"), this);
    lblHouse->setObjectName(QStringLiteral("lblHouse"));
    lblHouse->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridLayout->addWidget(lblHouse, 0, 0);

    cmbHouseCode = new QPopComboBox(this, true);
    cmbHouseCode->setObjectName(QStringLiteral("cmbHouseCode"));
    gridLayout->addWidget(cmbHouseCode, 0, 1);

    pbContextSearchAddress = new QPushButton(tr("Поиск"), this);
    pbContextSearchAddress->setObjectName(QStringLiteral("pbContextSearchAddress"));
    setFontWeight(pbContextSearchAddress, QFont::Bold);
    pbContextSearchAddress->setAutoDefault(false);
    pbContextSearchAddress->setProperty("buttonNoClickByEnter", true);
    gridLayout->addWidget(pbContextSearchAddress, 0, 2);
    setFocusProxy(pbContextSearchAddress);

    cbTotalsByPremises = new QCheckBox(tr("Итог по помещениям"), this);
    cbTotalsByPremises->setObjectName(QStringLiteral("cbTotalsByPremises"));
    gridLayout->addWidget(cbTotalsByPremises, 0, 3, Qt::AlignLeft);
    // In a meeting's panel the box is hidden and keeps its unchecked start, so the register there
    // has two levels, the owners and the house.
    cbTotalsByPremises->setVisible(meetingKey.isEmpty());

    pbPrint->setAutoDefault(false);
    pbPrint->setText(tr("Печать"));
    // Output is off from the start; loadRows turns it on when a register is whole.
    pbPrint->setEnabled(false);

    pbAddParticipants = new QPushButton(tr("В участники собрания"), this);
    pbAddParticipants->setObjectName(QStringLiteral("pbAddParticipants"));
    setFontWeight(pbAddParticipants, QFont::Bold);
    pbAddParticipants->setAutoDefault(false);
    pbOkLayout->insertWidget(pbOkLayout->indexOf(pbPrint) + 1, pbAddParticipants);
    pbAddParticipants->setVisible(!meetingKey.isEmpty());
    pbAddParticipants->setEnabled(false);

    sumTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    sumTable->setSelectionMode(QAbstractItemView::SingleSelection);
    sumTable->treeColumn = -1;
    sumTable->groupCloseFlags = QSumTableWidget::InsertTotalRow | QSumTableWidget::AddToNextLevel;
    // The documents, the longest texts, take what the other columns leave of the table's width.
    sumTable->stretchColumn = ColumnDocument;
    sumTable->setUpOnResize = true;
    // An owner whose share has a zero denominator shows a share of the area of 0.
    sumTable->blankZeros = false;
    setUpRegisterColumns();
    sumTable->setUpTotalTable(true);

    setTabOrder(cmbHouseCode, pbContextSearchAddress);
    setTabOrder(pbContextSearchAddress, pbOk);
    setTabOrder(pbOk, pbPrint);

    connect(pbAddParticipants, &QPushButton::clicked, this, &PanelSumOwners::AddParticipants);
    connect(pbContextSearchAddress, &QPushButton::clicked, this,
            &PanelSumOwners::pbContextSearchAddress_clicked);
    // The signal also comes when code selects a house, not just the user. loadRows therefore
    // settles the selection before it fills the table, or changeCriteria would wipe the new rows.
    connect(cmbHouseCode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PanelSumOwners::changeCriteria);
    // clicked is sent for the user's clicks but not for setChecked, unlike toggled.
    connect(cbTotalsByPremises, &QCheckBox::clicked, this, &PanelSumOwners::changeCriteria);
}

// Runs when the panel is built and again before each load, because the check box changes the
// number of levels and the last load has altered the widths.
void PanelSumOwners::setUpRegisterColumns()
{
    sumTable->titles = QStringList { tr("№\nп/п"),
                                     tr("Собственник"),
                                     tr("Номер\nпомещения"),
                                     tr("Доля"),
                                     tr("Площадь\nдоли"),
                                     tr("% голосов"),
                                     tr("Дата"),
                                     tr("Документ"),
                                     QStringLiteral("1"),
                                     tr("кв."),
                                     QStringLiteral("owner_key") };
    // Every title shows whole, also in an empty register.
    sumTable->widths
        = widenToCaptions(sumTable->horizontalHeader(),
                          fitColumnWidths({ 30, 250, 70, 70, 70, 70, 70, 300, 10, 10, 10 },
                                          { 2, 3, 4, 5, 6, 8 }, { 5, 8, 9, 10 }, 1200, 25),
                          sumTable->titles,
                          { ColumnNumber, ColumnOwner, ColumnPremises, ColumnShare, ColumnShareArea,
                            ColumnDate, ColumnDocument });
    // Drops the limits that widenShortColumns took from the previous register's texts.
    sumTable->stretchMinimum = 0;
    sumTable->yieldColumn = -1;
    const int right = Qt::AlignRight | Qt::AlignTop;
    const int left = Qt::AlignLeft | Qt::AlignTop;
    const QList<int> alignments { right, left, right, right, right, right,
                                  right, left, right, right, right };
    sumTable->setColumnsAlignment(alignments);
    sumTable->totalTable->setColumnsAlignment(alignments);
    // Hidden cells are filled all the same: GetSumShares reads the premises code and
    // AddParticipants the owner key.
    sumTable->hiddenColumns
        = { ColumnPercent, ColumnGrandCode, ColumnPremisesCode, ColumnOwnerKey };
    // Level 0 is the owner's row. With totals by premises level 1 is the premises and level 2 the
    // house; without them level 1 is the house. needCheckTotalData, startTotal and finishTotal
    // rely on this numbering.
    sumTable->totalModel.setUpLevels(cbTotalsByPremises->isChecked() ? 3 : 2, ColumnCount, 1);
    // The titles show before the first load.
    sumTable->setColumnCount(ColumnCount);
    sumTable->setUpColumns();
}

void PanelSumOwners::clearFields()
{
    clearInputs(this);
}

bool PanelSumOwners::okToLoad()
{
    return checkNecessaryFields(this);
}

void PanelSumOwners::enableOutput(bool enable)
{
    pbPrint->setEnabled(enable);
    pbAddParticipants->setEnabled(enable);
}

// Fields by position from 0: name, premises, share, area for sorting, a zero for the percentage,
// date, document, the constant 1 as house group, the padded flat as premises group, owner key,
// then numerator, denominator and area. ORDER BY counts from 1, so its 9 is the padded flat: rows
// of one flat stay together, as the group totals need, and flat 9 comes before flat 10.
QString PanelSumOwners::registerQuery(const QString &house) const
{
    // The area is cast to a real so that the division in the sorting column is not done in whole
    // numbers. The house is spliced in unquoted, so the caller must pass a whole number, as
    // loadRows checks.
    return QStringLiteral(
               "SELECT P.person_name, case when A.flat IS NULL then '' else A.flat end || case "
               "when A.room IS NULL then '' else ', комн. ' || A.room end, "
               "share_numerator||'/'||share_denominator, case when share_denominator > 0 then "
               "share_numerator*%3/share_denominator else 0 end, 0, ownership_date, "
               "ownership_document, 1, %4, owner_key, share_numerator, share_denominator, "
               "O.area FROM %1vt_owners O JOIN %1persons P ON "
               "P.person_code = O.person_code JOIN %1accounts A ON A.account_code = "
               "O.account_code WHERE O.archive = 0 AND A.house_code = %2 ORDER BY 9, 1, 4")
        .arg(schemaPrefix, house, sqlCastReal(QStringLiteral("O.area")),
             sqlPadLeft(QStringLiteral("A.flat"), 50, QLatin1Char(' ')));
}

// A list that failed to come is read again by the next clearing or load.
bool PanelSumOwners::readHouseList()
{
    // The watch is made before the list is read, so that it covers that query.
    const SqlFailureWatch reads;
    cmbHouseCode->populate(houseListSql(QString()));
    needHouseList = reads.failed();
    return !needHouseList;
}

void PanelSumOwners::loadRows()
{
    // Until a load is whole, nothing shown may be printed or added to the meeting.
    enableOutput(false);
    if (needHouseList) {
        // The list's failure has been said; a list read now holds the fixed house again.
        if (!readHouseList())
            return;
        // The refilled list has lost its selection, so the house the panel was opened for is
        // selected again.
        if (!houseCode.isEmpty())
            cmbHouseCode->select(houseCode);
    }
    const QString house = cmbHouseCode->currentCode();
    // Needed here as well as in okToLoad, because populate comes without that check and the code
    // goes into the query as a bare number.
    if (!isIntegerKey(house)) {
        QMessageBox::critical(nullptr, tr("Ошибка"), tr("Не выбран дом! Отчет не сформирован."),
                              QMessageBox::Ok);
        GetSumShares();
        return;
    }
    setUpRegisterColumns();
    // Follows setUpRegisterColumns, which sets up the model's levels that these flags apply to.
    sumTable->totalModel.setColumnsFlags({ ColumnShareArea, ColumnPercent }, summedFlags);
    // getData counts on from here, so each load numbers its owners from 1.
    rowCounter = 0;
    const SqlFailureWatch reads;
    // The filling runs the query and calls the hooks below for its records; the total table holds
    // the house's sum when it is done.
    sumTable->populate(registerQuery(house), true);
    if (reads.failed()) {
        // The failure has been said; what came of the fill is no register.
        sumTable->setRowCount(0);
        sumTable->clearContents();
        return;
    }
    // The order matters: the percentages need the areas before rounding, the widths need the final
    // texts, and the row heights depend on where the lines break at those widths.
    writePercentages();
    roundShareAreas();
    widenShortColumns();
    sumTable->resizeRowsToContents();
    // The house's totals stand in a table of their own, which the steps for the rows do not reach,
    // so their decimal commas are set here.
    for (const int column : { ColumnShare, ColumnShareArea, ColumnPercent }) {
        if (QTableWidgetItem *cell = sumTable->totalTable->item(0, column))
            cell->setText(column == ColumnShareArea ? areaText(cell->text())
                                                    : commaDecimal(cell->text()));
    }
    const bool byPremises = cbTotalsByPremises->isChecked();
    // CreateReestrReport is given just the house code and knows nothing of the check box, so a
    // register with totals by premises is not offered for printing.
    pbPrint->setEnabled(!byPremises);
    pbPrint->setToolTip(byPremises ? tr("Печать c итогом по помещениям не доступна!") : QString());
    pbAddParticipants->setEnabled(true);
    // Last, as it replaces the share cell of the total row, which the loop above has written to.
    GetSumShares();
}

// The premises, shares, areas and dates are short: they are shown whole, and so are their
// titles, also where the font is wider than their preferred widths allow for.
void PanelSumOwners::widenShortColumns()
{
    for (const int column : { ColumnPremises, ColumnShare, ColumnShareArea, ColumnDate }) {
        sumTable->resizeColumnToContents(column);
        // Fitting to the contents can also make a column narrower. Keeping the larger value means
        // that a preferred width of 70 stays 70 for contents of 50 and grows to 90 for contents of
        // 90.
        sumTable->widths[column] = qMax(sumTable->widths.at(column), sumTable->columnWidth(column));
    }
    // A document's number is one word that no line break shortens: the documents keep the room
    // of their longest word, which the owners give up down to the room of theirs.
    sumTable->stretchMinimum = widestWordWidth(sumTable, ColumnDocument);
    sumTable->yieldColumn = ColumnOwner;
    // The owners' column gives way no further than its longest word or its own title, whichever is
    // wider.
    sumTable->yieldMinimum
        = qMax(widestWordWidth(sumTable, ColumnOwner),
               headerCaptionWidth(sumTable->horizontalHeader(), sumTable->titles.at(ColumnOwner)));
    // The documents take what the widened columns leave.
    sumTable->setUpColumns();
}

// Each row's share of the house's total share of the area, in percent. Many owners hold equal
// areas: each distinct area is divided once.
void PanelSumOwners::writePercentages()
{
    // This cell still holds the exact sum, as roundShareAreas has not run yet.
    const QTableWidgetItem *grandTotal = sumTable->totalTable->item(0, ColumnShareArea);
    const QString total = grandTotal ? grandTotal->text() : QString();
    QHash<QString, QString> percentOfArea;
    for (int row = 0; row < sumTable->rowCount(); ++row) {
        QTableWidgetItem *cell = sumTable->item(row, ColumnPercent);
        const QTableWidgetItem *area = sumTable->item(row, ColumnShareArea);
        // A row that lacks either cell is passed over and gets no percentage.
        if (!cell || !area)
            continue;
        const QString areaText = area->text();
        auto percent = percentOfArea.constFind(areaText);
        // An area of 30 in a house of 1200 gives 30 / 1200 = 0.025, times 100 is 2.5 percent. The
        // next row whose area has the same text takes the result from the hash.
        if (percent == percentOfArea.cend())
            percent = percentOfArea.insert(
                areaText,
                commaDecimal(decimalRound(
                    decimalMul(decimalDiv(areaText, total), QStringLiteral("100"), 8), 2)));
        cell->setText(percent.value());
    }
}

// The share areas are summed exactly. Each owner's is shown as the register printed from here,
// and every other paper, prints it; the totals, areas of premises and of the house, at the
// areas' two decimals, with a decimal comma also in the premises' totals, which the summing
// writes with a point.
void PanelSumOwners::roundShareAreas()
{
    // The flag picks the form: true for an owner's own area, false for a total of premises or of
    // the house. Missing and empty cells are left as they are.
    const auto round = [](QTableWidgetItem *cell, bool owner) {
        if (!cell || cell->text().isEmpty())
            return;
        // Owners' areas were written with a comma by getData, and the decimal is read with a
        // point. text() returns a copy, so the cell itself changes only through setText.
        const DecimalText exact = cell->text().replace(QLatin1Char(','), QLatin1Char('.'));
        cell->setText(owner ? ownerVotesFigure(ExactVotes::fromDecimal(exact))
                            : figureText(ExactVotes::fromDecimal(exact), AreaDecimals));
    };
    for (int row = 0; row < sumTable->rowCount(); ++row) {
        const QTableWidgetItem *number = sumTable->item(row, ColumnNumber);
        // getData numbers the owners' rows and startTotal gives a total no number, so an empty
        // number cell marks a total.
        round(sumTable->item(row, ColumnShareArea), number && !number->text().isEmpty());
    }
    round(sumTable->totalTable->item(0, ColumnShareArea), false);
}

void PanelSumOwners::populate()
{
    loadRows();
}

// Checks the necessary fields first, where populate goes straight to loadRows and relies on its
// test of the house.
void PanelSumOwners::operateLoading()
{
    if (okToLoad())
        loadRows();
}

void PanelSumOwners::operateClearing(bool changeFocus)
{
    // A failed list is tried again before the fixed house is selected, since that selection needs
    // the list.
    if (needHouseList)
        readHouseList();
    clearFields();
    sumTable->clearContents();
    if (!houseCode.isEmpty()) {
        pbContextSearchAddress->setEnabled(false);
        // clearFields has just emptied the inputs, so the fixed house is put back, and it is
        // locked against change along with its search.
        cmbHouseCode->select(houseCode);
        cmbHouseCode->setEnabled(false);
        pbOk->setFocus();
    } else if (changeFocus) {
        cmbHouseCode->setFocus();
    }
}

void PanelSumOwners::operateClearing()
{
    operateClearing(true);
}

// The rows no longer match the chosen house or kind of totals. They are removed, and printing and
// adding stay off until loadRows has run again.
void PanelSumOwners::changeCriteria()
{
    sumTable->clearContents();
    enableOutput(false);
}

void PanelSumOwners::SetFocusFromMain()
{
    // With a fixed house the list is disabled and cannot take the focus, so the load button gets
    // it.
    if (!houseCode.isEmpty())
        pbOk->setFocus();
    else
        cmbHouseCode->setFocus();
}

void PanelSumOwners::pbContextSearchAddress_clicked()
{
    DlgContextSearch *search = newHouseSearch();
    connect(search->panel, &PanelContextSearch::ContextSearchClose, this,
            &PanelSumOwners::ContextAddress);
    search->show();
}

void PanelSumOwners::ContextAddress(const QString &AddressKey)
{
    // Selecting another house sends currentIndexChanged and so runs changeCriteria: the old
    // register goes, and the new one waits for a load.
    cmbHouseCode->select(AddressKey);
}

// Shares are fractions of one premises: their sum says something only while the register
// holds a single premises, else the cell stays empty rather than count the premises.
void PanelSumOwners::GetSumShares()
{
    // Zero as a fraction, the neutral start; it is also what an empty register shows.
    ShareText sum = QStringLiteral("0/1");
    QString premises;
    bool onePremises = true;
    for (int row = 0; row < sumTable->rowCount(); ++row) {
        const QTableWidgetItem *share = sumTable->item(row, ColumnShare);
        // Rows without a share, such as the totals of premises, add nothing.
        if (!share || share->text().isEmpty())
            continue;
        sum = addShares(sum, share->text());
        const QTableWidgetItem *code = sumTable->item(row, ColumnPremisesCode);
        const QString rowPremises = code ? code->text() : QString();
        // A null text means that no premises has been met yet; the first row with a share sets the
        // one the others are compared with. The code is the padded flat, so the rooms of one flat
        // count as one premises.
        if (premises.isNull())
            premises = rowPremises;
        else if (rowPremises != premises)
            onePremises = false;
    }
    if (QTableWidgetItem *cell = sumTable->totalTable->item(0, ColumnShare))
        cell->setText(onePremises ? commaDecimal(sum) : QString());
}

void PanelSumOwners::AddParticipants()
{
    QStringList owners;
    // Names by owner key, gathered before the addition, because its result gives back keys and the
    // user needs to see who is meant.
    QHash<QString, QString> shownOwners;
    for (int row = 0; row < sumTable->rowCount(); ++row) {
        const QTableWidgetItem *ownerCell = sumTable->item(row, ColumnOwnerKey);
        if (!ownerCell)
            continue;
        owners << ownerCell->text();
        const QTableWidgetItem *name = sumTable->item(row, ColumnOwner);
        const QTableWidgetItem *premises = sumTable->item(row, ColumnPremises);
        shownOwners.insert(
            ownerCell->text(),
            tr("%1 (кв. %2)")
                .arg(name ? name->text() : QString(), premises ? premises->text() : QString()));
    }
    // The progress lets the event loop run: no second addition meanwhile.
    pbAddParticipants->setEnabled(false);
    progressPanel->show();
    progressPanel->start(owners.size());
    MeetingOwners::Addition addition;
    QSqlError error;
    // The callback moves the bar and returns false once the user has cancelled, which asks the
    // addition to stop. A false result therefore means either a cancel or a failure, and the
    // addition's fields and the error tell which.
    const bool added = MeetingOwners::add(meetingKey, owners, &addition, &error, [this](int done) {
        progressPanel->setValue(done);
        return !progressPanel->cancelled;
    });
    // Hidden, the panel also ends its guard over the window.
    progressPanel->hide();
    progressPanel->reset();
    pbAddParticipants->setEnabled(true);
    if (!added) {
        // Cancelled: nothing was added and nothing needs saying.
        if (addition.meetingGone)
            QMessageBox::critical(nullptr, tr("Ошибка"),
                                  tr("Собрание удалено в другой копии программы: собственники в "
                                     "него не добавлены."));
        else if (!addition.drawnUp.isEmpty())
            QMessageBox::critical(nullptr, tr("Ошибка"),
                                  HeldMeetings::attendanceKeptText(addition.drawnUp));
        else if (error.isValid())
            QMessageBox::critical(nullptr, tr("Ошибка"), databaseFailureText(error),
                                  QMessageBox::Ok);
        return;
    }
    // Owners who were already registered do not make the addition fail: they are named to the
    // user, and the signal below is still sent.
    if (!addition.registeredMeanwhile.isEmpty()) {
        QStringList names;
        for (const QString &owner : qAsConst(addition.registeredMeanwhile))
            names << shownOwners.value(owner);
        QMessageBox::information(nullptr, tr("В участники собрания"),
                                 tr("Эти собственники уже зарегистрированы в собрании в другой "
                                    "копии программы, повторно они не добавлены:\n%1")
                                     .arg(names.join(QLatin1Char('\n'))));
    }
    emit AddedParticipants();
}

void PanelSumOwners::pbPrint_clicked()
{
    PrnSettings settings;
    // Any result but 1 means the dialog was not accepted, and no report is made.
    if (showPrnDialog(this, tr("Реестр собственников"), PrnShowCopies, QStringList(), QStringList(),
                      32, &settings)
        != 1)
        return;
    // The report is made from the house code, not from the table's cells, so the widths and
    // rounding on the screen have no effect on it. An empty file name means there is nothing to
    // print.
    const QString fileName = underProgress(tr("Формируется реестр собственников…"), [this] {
        return CreateReestrReport(cmbHouseCode->currentCode());
    });
    if (!fileName.isEmpty())
        printReportFile(fileName, &settings);
}

// Gives each level the code of its current group. Field 7 is the constant 1, so the house stays
// one group to the end; field 8 is the padded flat, so a new flat starts a new group of premises.
void PanelSumOwners::needCheckTotalData(const QSqlQuery &qry)
{
    QTotalModel &totals = sumTable->totalModel;
    if (cbTotalsByPremises->isChecked()) {
        totals.setLevelCode(2, variantText(qry.value(7)));
        totals.setLevelCode(1, variantText(qry.value(8)));
    } else {
        totals.setLevelCode(1, variantText(qry.value(7)));
    }
}

void PanelSumOwners::startTotal(int totalIndex, const QSqlQuery &qry)
{
    QTotalModel &totals = sumTable->totalModel;
    // Index 1 alone is not enough: with three levels it is the premises, with two it is the house
    // and belongs to the branch below. The code is trimmed because the query padded the flat with
    // blanks for sorting.
    if (cbTotalsByPremises->isChecked() && totalIndex == 1)
        totals.setCellText(1, ColumnOwner,
                           tr("Итого по помещению %1").arg(qry.value(8).toString().trimmed()));
    else if (totalIndex == totals.levels() - 1)
        totals.setCellText(totalIndex, ColumnOwner, tr("ИТОГО"));
}

// Writes one record into level 0, the owner's row. The area set here is what the upper levels add
// up, since loadRows gave its column the summing flags.
void PanelSumOwners::getData(const QSqlQuery &qry)
{
    QTotalModel &totals = sumTable->totalModel;
    ++rowCounter;
    totals.setCellText(0, ColumnNumber, QString::number(rowCounter));
    totals.setCellText(0, ColumnOwner, variantText(qry.value(0)));
    totals.setCellText(0, ColumnPremises, variantText(qry.value(1)));
    totals.setCellText(0, ColumnShare, commaDecimal(variantText(qry.value(2))));
    // Worked out from the exact parts: the database's floating product would add noise to
    // every total.
    totals.setCellText(
        0, ColumnShareArea,
        commaDecimal(shareArea(variantText(qry.value(10)), variantText(qry.value(11)),
                               variantText(qry.value(12)))));
    // Field 4 is a constant zero that holds the place until writePercentages knows the house's
    // total.
    totals.setCellText(0, ColumnPercent, commaDecimal(variantText(qry.value(4))));
    totals.setCellText(0, ColumnDate, shownDate(variantText(qry.value(5))));
    // The row number has no field in the query, so from the document on a column takes the field
    // one before it: document 7 takes field 6, owner key 10 takes field 9.
    for (int column = ColumnDocument; column < ColumnCount; ++column)
        totals.setCellText(0, column, variantText(qry.value(column - 1)));
}

void PanelSumOwners::insertCurrentRow()
{
    // Closing level 0 puts the owner's row into the table and adds its summed columns to the level
    // above, the premises or the house.
    sumTable->closeTotal(0, QSumTableWidget::InsertTotalRow | QSumTableWidget::AddToNextLevel);
}

void PanelSumOwners::finishTotal(int totalIndex, const QString &)
{
    // A premises' total follows its owners.
    if (cbTotalsByPremises->isChecked() && totalIndex == 1)
        sumTable->totalModel.setGroupRow(1, sumTable->rowCount());
}

// The three hooks that take a matrix iterator stay empty: this register is filled from a query,
// through the overloads above.
void PanelSumOwners::needCheckTotalData(SummaryMatrix::iterator) { }

void PanelSumOwners::getData(SummaryMatrix::iterator) { }

void PanelSumOwners::startTotal(int, SummaryMatrix::iterator) { }
