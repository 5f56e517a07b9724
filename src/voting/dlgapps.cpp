/*
 * Shows and saves the list of appendices to a meeting's protocol. The panel reads the meeting's
 * settings and participants into flags, builds from them one SELECT that mixes fixed appendices
 * with stored ones, and turns its records into table rows. Checking, unchecking or adding a row
 * renumbers the checked ones, and a save replaces the meeting's stored rows in one transaction,
 * then loads the list anew. Since the user may sort the table, each row carries its original
 * place, and numbering, checks and saving go by that place instead of the visible row. The window
 * around the panel asks about unsaved changes before it closes.
 */
#include "dlgapps.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "decimaltext.h"
#include "globals.h"
#include "heldmeetings.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "qabstractbasepanel.h"
#include "qsqlquerywithlog.h"
#include "qsumtablewidget.h"
#include "transactions.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Kept on a cell so that it moves with its row when the table is sorted; visible row numbers do
// not survive a sort.
const int sequenceRole = Qt::UserRole + 16; // on the type cell: the row's place in the list
// Sheet counts the papers print: a whole number of up to four digits.
const QRegularExpression sheetCount(QStringLiteral("^[0-9]{1,4}$"));
// Both shown and compared: listStatement puts it into the sheets column, allSheetCounts lets it
// pass, and storeList writes NULL in its place.
const QString automatic = QStringLiteral("авто");
// countCheckCells finds the participant lists by this text inside their names, so the names built
// in listStatement have to contain it word for word.
const QString participantListName = QStringLiteral("Список принявших участие в собрании");

// Relies on the three representative types being consecutive values, as does the loop in
// fromCellChanged.
bool isRepresentativeType(int type)
{
    return type >= AppendixType::DelegatesInPresent && type <= AppendixType::DelegatesSeparate;
}

// A SQL literal of a fixed text of this file.
QString literal(const QString &text)
{
    return sqlQuoted(text);
}

} // namespace

// Builds the widgets but loads nothing: the rows come from showEvent. The event filter is
// installed last, when the children it is meant for exist.
PanelApps::PanelApps(QWidget *parent, const QString &meetingKey)
    : QSummarityPanel(parent, ProgressInPanel)
    , meetingKey(meetingKey)
{
    setObjectName(QStringLiteral("PanelApps"));
    createWidgets();
    installFilterOnChildren(this, this);
}

void PanelApps::createWidgets()
{
    gridLayout->setHorizontalSpacing(3);
    gridLayout->setVerticalSpacing(3);
    gridLayout->setColumnStretch(0, 0);
    gridLayout->setColumnStretch(1, 1);

    sumTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    sumTable->treeColumn = -1;
    sumTable->setSelectionMode(QAbstractItemView::SingleSelection);
    sumTable->setSortingEnabled(true);
    // "авто" and a sheet count of 0 are texts to show, not zeros to blank.
    sumTable->blankZeros = false;
    sumTable->totalModel.setUpLevels(2, 7, 1);
    sumTable->setUpTotalTable(false);
    setColumns();

    pbPrint->setText(tr("Сохранить"));
    pbOk->setText(tr("Добавить"));
    followCells(true);
    connect(pbPrint, &QPushButton::clicked, this, &PanelApps::SaveApps);
    connect(pbOk, &QPushButton::clicked, this, &PanelApps::Add_row);
}

void PanelApps::setColumns()
{
    // The order of the columns is tied to the SELECT of listStatement. Column 0 is the number
    // counted here, while columns 1 to 6 take the statement's six values in turn, so a column
    // added or moved has to change in both places.
    sumTable->titles = QStringList { tr("№\nавто"),
                                     QStringLiteral("app_number"),
                                     tr("Название"),
                                     tr("Листов"),
                                     tr("Добавить"),
                                     QStringLiteral("app_key"),
                                     QStringLiteral("app_type") };
    // The heads show whole; the names take what the other columns leave of the window.
    sumTable->widths
        = widenToCaptions(sumTable->horizontalHeader(), { 50, 50, 750, 50, 70, 15, 15 },
                          sumTable->titles, { NumberColumn, SheetsColumn, CheckColumn });
    sumTable->stretchColumn = NameColumn;
    sumTable->setUpOnResize = true;
    // A name longer than the window is wide takes more lines.
    sumTable->rowsFitContents = true;
    // Hidden but in use: the type decides what a row allows and carries its place in the list.
    sumTable->hiddenColumns = { StoredNumberColumn, KeyColumn, TypeColumn };
    const int right = Qt::AlignRight | Qt::AlignTop;
    const int left = Qt::AlignLeft | Qt::AlignTop;
    const int centre = Qt::AlignCenter | Qt::AlignTop;
    sumTable->setColumnsAlignment({ right, right, left, right, centre, centre, centre });
    sumTable->setCheckColumns({ CheckColumn });
    sumTable->blankCheckText = true;
    sumTable->setEditableColumns({ StoredNumberColumn, NameColumn, SheetsColumn });
    sumTable->setUpColumns();
}

// Turns fromCellChanged on or off around changes the code makes itself, which would otherwise
// count as the user's edits and set unsavedChanges. The unique connection lets it be turned on
// twice in a row without the slot running twice for one change.
void PanelApps::followCells(bool on)
{
    if (on)
        connect(sumTable, &QTableWidget::cellChanged, this, &PanelApps::fromCellChanged,
                Qt::UniqueConnection);
    else
        disconnect(sumTable, &QTableWidget::cellChanged, this, &PanelApps::fromCellChanged);
}

void PanelApps::clearFields()
{
    clearInputs(this);
}

bool PanelApps::okToLoad()
{
    return QSummarityPanel::okToLoad();
}

void PanelApps::operateLoading() { }

// The list loads once the show is over: its progress lets events run, and the window's layout
// would otherwise delete its finished geometry animations under the show in progress.
void PanelApps::showEvent(QShowEvent *event)
{
    QBasePanel::showEvent(event);
    QMetaObject::invokeMethod(
        this, [this] { operateClearing(true); }, Qt::QueuedConnection);
}

// Empties the table and its totals and loads the list again from the database; edits not saved are
// dropped without a question. The argument has no effect.
void PanelApps::operateClearing(bool)
{
    followCells(false);
    sumTable->clearContents();
    sumTable->setRowCount(0);
    sumTable->totalTable->setRowCount(0);
    loadRows();
    setColumns();
}

// Builds the SELECT of the whole list from the flags loadRows has set, so those must be read
// first. Each branch of the union gives number, name, sheets, checked, key and type. The markers
// %1 and %2 are put back as themselves while branches are assembled, and the last line fills in
// schema and meeting key once for all of them; a name added here must not contain such markers of
// its own.
QString PanelApps::listStatement(bool representatives) const
{
    const QString stored = QStringLiteral("case when app_key IS NULL then 0 else 1 end");
    // One row whether or not a stored row of the type exists; a stored row gives its number
    // and key.
    const auto part = [](int type, const QString &number, const QString &name,
                         const QString &sheets, const QString &checked) {
        // The type is tested in the ON clause: in WHERE it would drop the meeting's row when no
        // appendix of the type is stored, and the appendix would vanish from the list. With
        // nothing stored app_key is NULL, which the case expressions turn into defaults.
        return QStringLiteral("UNION SELECT %3, %4, %5, %6, app_key, %7 FROM %1vt_meetings VT "
                              "LEFT JOIN %1vt_protocol_app PA ON VT.meeting_key = PA.meeting_key "
                              "AND app_type = %7 WHERE VT.meeting_key = %2 ")
            .arg(QStringLiteral("%1"), QStringLiteral("%2"), number, name, sheets, checked,
                 QString::number(type));
    };
    const QString storedNumber = QStringLiteral("app_number");
    const QString zero = QStringLiteral("0");
    const QString one = QStringLiteral("1");
    const QString autoSheets = literal(automatic);

    QString statement
        = QStringLiteral("SELECT 0, %3, %4, 1, -1, %5 FROM %1vt_meetings WHERE meeting_key = %2 "
                         "UNION SELECT 0, %6, %4, 1, -1, %7 FROM %1vt_meetings WHERE "
                         "meeting_key = %2 ")
              .arg(QStringLiteral("%1"), QStringLiteral("%2"), literal(tr("Реестр собственников")),
                   autoSheets, QString::number(AppendixType::OwnersRegister),
                   literal(tr("Копия сообщения о собрании")),
                   QString::number(AppendixType::NoticeCopy));
    // Delivered by hand, the proof has an automatic sheet count; otherwise the user enters it,
    // starting from 1 until a count is stored. The row is checked in both cases.
    statement += part(
        AppendixType::NoticeProof, storedNumber, literal(noticeProofName(handDelivery)),
        handDelivery ? autoSheets
                     : QStringLiteral("case when app_key IS NULL then '1' else cast (pages as "
                                      "text) end"),
        one);
    if (inPersonPart) {
        statement += part(AppendixType::PresenceList, storedNumber,
                          literal(tr("Список принявших участие в собрании: подпись о присутствии "
                                     "(на очной части)")),
                          autoSheets, one);
        statement += part(AppendixType::BallotReceiptList, zero,
                          literal(tr("Список принявших участие в собрании: подпись о вручении "
                                     "бюллетеня (на очной части)")),
                          autoSheets, stored);
    }
    if (absenteePart) {
        statement += part(AppendixType::VotingList, storedNumber,
                          literal(tr("Список принявших участие в собрании: участие в голосовании")),
                          autoSheets, one);
        statement += part(AppendixType::OwnersDecisions, zero, literal(tr("Решения собственников")),
                          autoSheets, one);
    }
    statement += part(AppendixType::InvitedList, storedNumber,
                      literal(tr("Список принявших участие в собрании: приглашённые")), autoSheets,
                      invitedNonOwners ? one : stored);
    // Three alternative ways of listing the representatives. Each is checked only if it was
    // stored, so a meeting saved with none of them loads all three unchecked; fromCellChanged
    // keeps them exclusive afterwards.
    if (representatives) {
        const QList<QPair<int, QString>> ways {
            { AppendixType::DelegatesInPresent, tr("в список присутствующих") },
            { AppendixType::DelegatesInInvited, tr("в список приглашённых") },
            { AppendixType::DelegatesSeparate, tr("в отдельный список") },
        };
        for (const auto &way : ways)
            statement += part(way.first, storedNumber,
                              literal(tr("Список принявших участие в собрании: представителей "
                                         "собственников %1")
                                          .arg(way.second)),
                              autoSheets, stored);
    }
    statement += part(AppendixType::Initiators, storedNumber, literal(tr("Список инициаторов")),
                      autoSheets, severalInitiators ? one : stored);
    // A stored name wins over the default text. The sheet count starts from 0, and the row is
    // checked when anyone is invited or when it was stored before.
    statement
        += part(AppendixType::PowersOfAttorney, storedNumber,
                QStringLiteral("case when app_key IS NULL then %1 else name end")
                    .arg(literal(tr("Доверенности (или их копии) или иные документы (их копии), "
                                    "удостоверяющие полномочия представителей собственников"))),
                QStringLiteral("case when app_key IS NULL then '0' else cast(pages as text) end"),
                anyInvited ? one : stored);
    // The user's own appendices, as many as are stored. UNION drops equal records, and the key
    // among the values keeps apart two appendices with the same number, name and pages. The ORDER
    // BY covers the whole union: by type first, then by stored number.
    statement += QStringLiteral("UNION SELECT app_number, name, cast (pages as text), 1, app_key, "
                                "%3 FROM %1vt_protocol_app WHERE app_type = %3 AND meeting_key = "
                                "%2 ORDER BY 6, 1")
                     .arg(QStringLiteral("%1"), QStringLiteral("%2"),
                          QString::number(AppendixType::UserAppendix));
    return statement.arg(schemaPrefix, keyOrNull(meetingKey));
}

// Resets all state and disables both buttons first, and enables them at the very end. A failed
// read therefore leaves an empty table with loaded false, and SaveApps and Add_row refuse to work;
// otherwise saving the empty table would delete the stored appendices.
void PanelApps::loadRows()
{
    followCells(false);
    sumTable->clearContents();
    sumTable->setRowCount(0);
    setColumns();
    numberCounter = 0;
    participantListsNumbered = false;
    nextRowSequence = 0;
    unsavedChanges = false;
    loaded = false;
    pbPrint->setEnabled(false);
    pbOk->setEnabled(false);

    const SqlFailureWatch reads;
    const QString key = keyOrNull(meetingKey);
    handDelivery = selectText(QStringLiteral("SELECT notification FROM %1vt_meetings WHERE "
                                             "meeting_key = %2 ")
                                  .arg(schemaPrefix, key))
        == QString::number(NotificationForm::HandDelivery);
    const QString votingForm
        = selectText(QStringLiteral("SELECT voting_form FROM %1vt_meetings WHERE meeting_key = %2 ")
                         .arg(schemaPrefix, key));
    // A mixed meeting sets both absenteePart and inPersonPart, so its list gets the appendices of
    // either form.
    absenteePart = votingForm == QString::number(VotingForm::Absentee)
        || votingForm == QString::number(VotingForm::Mixed);
    inPersonPart = votingForm == QString::number(VotingForm::InPerson)
        || votingForm == QString::number(VotingForm::Mixed);

    // Tells whether the number of the meeting's participants that meet the condition exceeds the
    // limit. With the limit "1", as for the initiators, one participant gives false and two give
    // true.
    const auto countAbove
        = [&](const QString &condition, const QString &join, const QString &limit) {
              return decimalCompare(
                  selectText(QStringLiteral("SELECT count(*) FROM %1vt_meeting_participants MP %3 "
                                            "WHERE MP.meeting_key = %2 AND %4")
                                 .arg(schemaPrefix, key, join, condition)),
                  QStringLiteral(">"), limit);
          };
    const QString invitedJoin
        = QStringLiteral("JOIN %1vt_inviteds I ON MP.invited_key = I.invited_key")
              .arg(schemaPrefix);
    const QString invited
        = QStringLiteral("MP.participant_type = %1").arg(ParticipantType::Invited);
    const QString zero = QStringLiteral("0");
    // An invited participant without an owner_key is an outsider; one with it acts for an owner
    // and brings in the representative rows. anyInvited below counts both kinds.
    invitedNonOwners
        = countAbove(invited + QStringLiteral(" AND I.owner_key IS NULL"), invitedJoin, zero);
    const bool representatives
        = countAbove(invited + QStringLiteral(" AND I.owner_key IS NOT NULL"), invitedJoin, zero);
    severalInitiators
        = countAbove(QStringLiteral("MP.participant_type = %1").arg(ParticipantType::Initiator),
                     QString(), QStringLiteral("1"));
    anyInvited = countAbove(invited, QString(), zero);

    // The flags are checked before the list is built from them: a failed read would look like an
    // answer of "no" and leave appendices out.
    if (reads.failed())
        return;
    sumTable->populate(listStatement(representatives), true);
    if (reads.failed()) {
        sumTable->setRowCount(0);
        return;
    }
    // Numbers and flags are set while cell changes are still not followed, since both change
    // cells; a list just loaded would otherwise count as edited.
    countCheckCells();
    setRowsFlags();
    followCells(true);
    loaded = true;
    pbPrint->setEnabled(true);
    pbOk->setEnabled(true);
}

void PanelApps::needCheckTotalData(const QSqlQuery &) { }

// Copies one record into level 0 of the total model, from where insertCurrentRow makes a table
// row. Value 0 of the record goes to column 1, as column 0 is the number countCheckCells writes.
void PanelApps::getData(const QSqlQuery &qry)
{
    for (int column = StoredNumberColumn; column <= TypeColumn; ++column)
        sumTable->totalModel.setCellText(0, column, variantText(qry.value(column - 1)));
}

// Turns level 0 of the total model into a row and stamps it with the next place in the list. The
// stamp goes on the last row, so the new row has to be still at the bottom; Add_row switches
// sorting off for that reason.
void PanelApps::insertCurrentRow()
{
    sumTable->closeTotal(0, QSumTableWidget::InsertTotalRow);
    if (QTableWidgetItem *type = sumTable->item(sumTable->rowCount() - 1, TypeColumn))
        type->setData(sequenceRole, nextRowSequence++);
}

void PanelApps::finishTotal(int, const QString &) { }

void PanelApps::startTotal(int, const QSqlQuery &) { }

void PanelApps::needCheckTotalData(SummaryMatrix::iterator) { }

void PanelApps::getData(SummaryMatrix::iterator) { }

void PanelApps::startTotal(int, SummaryMatrix::iterator) { }

void PanelApps::pbPrint_clicked() { }

// Visible row indexes arranged by the place stamped on each row. If sorting shows the places as 2,
// 0, 1 from top to bottom, the result is 1, 2, 0.
QList<int> PanelApps::rowsInListOrder() const
{
    QList<int> rows;
    for (int row = 0; row < sumTable->rowCount(); ++row)
        rows << row;
    const auto sequence = [this](int row) {
        const QTableWidgetItem *type = sumTable->item(row, TypeColumn);
        return type ? type->data(sequenceRole).toInt() : row;
    };
    std::sort(rows.begin(), rows.end(), [&](int a, int b) { return sequence(a) < sequence(b); });
    return rows;
}

// Gives 0 for a missing cell or a text that is no number.
int PanelApps::typeOf(int row) const
{
    const QTableWidgetItem *type = sumTable->item(row, TypeColumn);
    return type ? type->text().toInt() : 0;
}

bool PanelApps::isChecked(int row) const
{
    const QTableWidgetItem *check = sumTable->item(row, CheckColumn);
    return check && check->checkState() == Qt::Checked;
}

// The first row of the type in list order, or -1 when the list has none, which is usual for types
// that depend on the meeting's form.
int PanelApps::rowOfType(int type) const
{
    for (const int row : rowsInListOrder()) {
        if (typeOf(row) == type)
            return row;
    }
    return -1;
}

// Any change marks the list as unsaved, while a check also renumbers it. Checking one
// representative row unchecks the other two. Unchecking one checks the first way,
// DelegatesInPresent, instead, so that unchecking DelegatesInPresent itself checks it again and a
// choice once made never becomes empty.
void PanelApps::fromCellChanged(int row, int col)
{
    unsavedChanges = true;
    // Also ends the calls that countCheckCells causes: the numbers it writes are reported here as
    // changes of another column, and go no further.
    if (col != CheckColumn)
        return;
    if (isRepresentativeType(typeOf(row))) {
        // Setting the checks below would call this method again for each of them and undo the
        // choice being made, so changes are not followed until it is complete.
        followCells(false);
        const Qt::CheckState state = isChecked(row) ? Qt::Checked : Qt::Unchecked;
        if (state == Qt::Checked) {
            for (int type = AppendixType::DelegatesInPresent;
                 type <= AppendixType::DelegatesSeparate; ++type) {
                const int other = rowOfType(type);
                if (other >= 0)
                    sumTable->item(other, CheckColumn)->setCheckState(Qt::Unchecked);
            }
            sumTable->item(row, CheckColumn)->setCheckState(Qt::Checked);
        } else {
            const int first = rowOfType(AppendixType::DelegatesInPresent);
            if (first >= 0)
                sumTable->item(first, CheckColumn)->setCheckState(Qt::Checked);
        }
        followCells(true);
    }
    countCheckCells();
}

// Numbers the checked rows from 1 in list order and blanks the others. The first checked
// participant list takes a new number, and those after it do not raise the counter: an appendix,
// two participant lists and another appendix, in that order, get 1, 2, 2, 3.
void PanelApps::countCheckCells()
{
    numberCounter = 0;
    participantListsNumbered = false;
    for (const int row : rowsInListOrder()) {
        QTableWidgetItem *number = sumTable->item(row, NumberColumn);
        if (!number)
            continue;
        if (!isChecked(row)) {
            number->setText(QString());
            // The sort key goes with the text, or an unchecked row would still sort by its former
            // number.
            number->setData(QTreeTableWidget::SortKeyRole, QVariant());
            continue;
        }
        const QTableWidgetItem *name = sumTable->item(row, NameColumn);
        if (name && name->text().contains(participantListName)) {
            if (!participantListsNumbered) {
                ++numberCounter;
                participantListsNumbered = true;
            }
        } else {
            ++numberCounter;
        }
        number->setText(QString::number(numberCounter));
        // Kept as an integer for sorting, since as text 10 would come before 9.
        number->setData(QTreeTableWidget::SortKeyRole, numberCounter);
    }
}

// Decides what the user may change in each row; the order of the tests matters. InvitedList and
// PowersOfAttorney are settled before the test for unchecked rows, which would otherwise let the
// user check them. BallotReceiptList and Initiators stay checkable even when checked, whereas the
// remaining types are locked once they load checked.
void PanelApps::setRowsFlags()
{
    for (int row = 0; row < sumTable->rowCount(); ++row) {
        const int type = typeOf(row);
        if (type == AppendixType::UserAppendix)
            setRowEditable(row);
        else if (type == AppendixType::NoticeProof && !handDelivery)
            setRowNocheckEditable(row);
        else if (type == AppendixType::PowersOfAttorney && anyInvited)
            setRowNocheckEditable(row);
        else if (type == AppendixType::InvitedList || type == AppendixType::PowersOfAttorney)
            setRowNotEnabled(row);
        else if (!isChecked(row) || isRepresentativeType(type))
            setRowCheckable(row);
        else if (type == AppendixType::BallotReceiptList || type == AppendixType::Initiators)
            setRowCheckable(row);
        else
            setRowNotEnabled(row);
    }
}

void PanelApps::setRowNotEnabled(int row)
{
    for (int column = 0; column < sumTable->columnCount(); ++column) {
        if (QTableWidgetItem *cell = sumTable->item(row, column))
            cell->setFlags(Qt::NoItemFlags);
    }
}

// The user's own appendix: name and sheets can be edited and the row can be left out by its check.
// The cells must exist, here and in the two methods below.
void PanelApps::setRowEditable(int row)
{
    for (const int column : { StoredNumberColumn, NameColumn, SheetsColumn })
        sumTable->item(row, column)->setFlags(Qt::ItemIsEditable | Qt::ItemIsEnabled);
    sumTable->item(row, CheckColumn)->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
}

// Leaves the check as the one thing to change; the texts are disabled.
void PanelApps::setRowCheckable(int row)
{
    for (const int column : { NumberColumn, StoredNumberColumn, NameColumn, SheetsColumn })
        sumTable->item(row, column)->setFlags(Qt::NoItemFlags);
    sumTable->item(row, CheckColumn)->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
}

// For a required appendix whose sheets the user counts: the check is locked and the sheet count
// opened. The name cell is not touched and keeps the flags it was inserted with.
void PanelApps::setRowNocheckEditable(int row)
{
    sumTable->item(row, SheetsColumn)->setFlags(Qt::ItemIsEditable | Qt::ItemIsEnabled);
    sumTable->item(row, CheckColumn)->setFlags(Qt::NoItemFlags);
}

// Adds an empty, checked row for an appendix of the user's own and moves the cursor to its name.
// Nothing is stored until SaveApps.
void PanelApps::Add_row()
{
    if (!loaded)
        return;
    // Level 0 may still hold the row inserted last, and its name and key must not carry over into
    // the new one.
    for (int column = StoredNumberColumn; column <= TypeColumn; ++column)
        sumTable->totalModel.setCellText(0, column, QString());
    sumTable->totalModel.setCellText(0, TypeColumn, QString::number(AppendixType::UserAppendix));
    sumTable->totalModel.setCellText(0, CheckColumn, QStringLiteral("1"));
    // Appended below the rest; a sorted list puts it in its place afterwards.
    const bool sorting = sumTable->isSortingEnabled();
    sumTable->setSortingEnabled(false);
    followCells(false);
    insertCurrentRow();
    followCells(true);
    // The place insertCurrentRow has just stamped. Switching sorting back on may move the row, so
    // it is looked up by this place: after rows stamped 0 to 11 the new one is 12, wherever it
    // stands.
    const int sequence = nextRowSequence - 1;
    sumTable->setSortingEnabled(sorting);
    int added = sumTable->rowCount() - 1;
    for (int row = 0; row < sumTable->rowCount(); ++row) {
        if (sumTable->item(row, TypeColumn)->data(sequenceRole).toInt() == sequence)
            added = row;
    }
    setRowEditable(added);
    countCheckCells();
    sumTable->setCurrentCell(added, NameColumn);
    unsavedChanges = true;
}

// Stops at the first row with a blank name, reports it and puts the cursor there. Unchecked rows
// are tested as well, unlike in allSheetCounts.
bool PanelApps::AllName()
{
    for (const int row : rowsInListOrder()) {
        const QTableWidgetItem *name = sumTable->item(row, NameColumn);
        if (name && !isBlankText(name->text()))
            continue;
        QMessageBox::critical(this, tr("Ошибка"),
                              tr("Не введено название приложения № %1")
                                  .arg(sumTable->item(row, NumberColumn)->text()));
        sumTable->setCurrentCell(row, NameColumn);
        return false;
    }
    return true;
}

// Tests the checked rows alone, as the others are not stored. An empty count and the automatic
// mark pass, as does "12" with spaces around it; "12 pages" and "10000" are refused, and the
// cursor goes to the cell.
bool PanelApps::allSheetCounts()
{
    for (const int row : rowsInListOrder()) {
        const QString sheets = sumTable->item(row, SheetsColumn)->text().trimmed();
        if (!isChecked(row) || sheets.isEmpty() || sheets == automatic
            || sheetCount.match(sheets).hasMatch())
            continue;
        QMessageBox::critical(this, tr("Ошибка"),
                              tr("Количество листов приложения № %1 вводится цифрами (не более "
                                 "четырёх), без слов: \"%2\" не сохранено.")
                                  .arg(sumTable->item(row, NumberColumn)->text(), sheets));
        sumTable->setCurrentCell(row, SheetsColumn);
        return false;
    }
    return true;
}

// Replaces the meeting's stored appendices with the given ones; a false from any step rolls back
// the deletion too, so the former list stays. When the meeting itself no longer exists,
// *meetingGone is set, and since it is never cleared here, the caller has to start it as false.
bool PanelApps::storeList(const QString &meetingKey, const QList<Appendix> &appendices,
                          QSqlError *error, const QSqlDatabase &db, bool *meetingGone)
{
    const QString key = keyOrNull(meetingKey);
    bool found = false;
    return runTransaction(
        [&]() {
            // Another copy saving the list waits here until this one is stored, then replaces
            // it whole: deleting first, it would not see the rows stored meanwhile.
            if (!lockRowForWriting(schemaPrefix + QStringLiteral("vt_meetings"),
                                   QStringLiteral("meeting_key"), meetingKey, &found, error, db))
                return false;
            if (!found) {
                if (meetingGone)
                    *meetingGone = true;
                return false;
            }
            QSqlQueryWithLog query(db);
            // The largest key is kept before the deletion, as it cannot be read afterwards. If the
            // rows deleted include the table's largest key, 7, the first new row gets 8 and not a
            // key used before.
            if (!keepLargestKey(query, appendixKeys())
                || !query.exec(
                    QStringLiteral("DELETE FROM %1vt_protocol_app WHERE meeting_key = %2 ")
                        .arg(schemaPrefix, key))) {
                *error = query.lastError();
                return false;
            }
            for (const Appendix &appendix : appendices) {
                // Takes the key as an argument because insertWithNewKey may call it again with
                // another key when the first one is already taken.
                const auto insert = [&](const QString &appKey) {
                    return QStringLiteral(
                               "INSERT INTO %1vt_protocol_app (app_key, meeting_key, app_type, "
                               "app_number, name, pages) VALUES (%2, %3, %4, %5, %6, %7)")
                        .arg(schemaPrefix, keyOrNull(appKey), key, QString::number(appendix.type),
                             keyOrNull(appendix.number), sqlQuoted(appendix.name),
                             appendix.sheets == automatic
                                 ? QStringLiteral("NULL")
                                 : sqlQuoted(optionalText(appendix.sheets)));
                };
                if (!insertWithNewKey(largestKeyStatement(appendixKeys()), insert, error, db))
                    return false;
            }
            return true;
        },
        error, db);
}

// Checks the entries, then that no protocol holds the list fixed, and stores the checked rows.
// Each early return leaves unsavedChanges set, which is how closeEvent learns that the save did
// not happen.
void PanelApps::SaveApps()
{
    if (!loaded || !AllName() || !allSheetCounts())
        return;
    // The protocol drawn up lists its appendices as they were.
    QString meeting;
    // False means the question could not be answered, and nothing is saved then; an empty meeting
    // means that no protocol stands in the way.
    if (!HeldMeetings::protocolledMeeting(meetingKey, &meeting))
        return;
    if (!meeting.isEmpty()) {
        QMessageBox::critical(this, tr("Ошибка"),
                              HeldMeetings::protocolKeptText(
                                  meeting, tr("список приложений к нему изменить нельзя!")));
        return;
    }
    QList<Appendix> appendices;
    for (const int row : rowsInListOrder()) {
        const int type = typeOf(row);
        // The owners' register and the notice copy are written into listStatement as fixed rows,
        // so storing them would be of no use. They still take numbers, and the stored numbers of
        // the other appendices allow for them.
        if (type == AppendixType::OwnersRegister || type == AppendixType::NoticeCopy
            || !isChecked(row))
            continue;
        appendices.append({ type, sumTable->item(row, NumberColumn)->text(),
                            sumTable->item(row, NameColumn)->text(),
                            sumTable->item(row, SheetsColumn)->text().trimmed() });
    }
    QSqlError error;
    bool meetingGone = false;
    // The whole list or none of it: a list half written loses the user's appendices.
    if (!storeList(meetingKey, appendices, &error, mainDatabase, &meetingGone)) {
        // The list stays as the user left it, to be saved again.
        QMessageBox::critical(this, tr("Ошибка"),
                              meetingGone ? QAbstractBasePanel::deletedElsewhereText()
                                          : databaseFailureText(error));
        return;
    }
    // Shows the list as stored, with the new keys, and clears unsavedChanges.
    loadRows();
}

DlgApps::DlgApps(QWidget *parent, const QString &meetingKey)
    : QModMainWindow(parent, 1200, 800)
{
    setObjectName(QStringLiteral("DlgApps"));
    setup(meetingKey);
    installFilterOnChildren(this, this);
    moveToCenter();
}

// The window is modal to its parent window alone. The panel belongs to centralWidget and is
// deleted with it.
void DlgApps::setup(const QString &meetingKey)
{
    QModMainWindow::setup(tr("Приложения к протоколу"));
    setWindowModality(Qt::WindowModal);
    panel = new PanelApps(centralWidget, meetingKey);
    mainHLayout->addWidget(panel);
}

void DlgApps::operateClearing()
{
    panel->operateClearing(true);
}

void DlgApps::operateDeletion()
{
    panel->operateDeletion();
}

// Asks about unsaved changes. SaveApps returns no result and reports its own failures, so success
// is read from the change mark: still set after a save, it means the rows were not stored, and the
// window stays open. Discard closes it without saving.
void DlgApps::closeEvent(QCloseEvent *event)
{
    if (panel->hasUnsavedChanges()) {
        const auto answer = QMessageBox::question(
            this, windowTitle(), tr("Список приложений изменён. Сохранить изменения?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        if (answer == QMessageBox::Save)
            panel->SaveApps();
        // A cancelled question, or a save refused or failed, keeps the window and its rows.
        if (answer == QMessageBox::Cancel
            || (answer == QMessageBox::Save && panel->hasUnsavedChanges())) {
            event->ignore();
            return;
        }
    }
    QModMainWindow::closeEvent(event);
}
