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
#include "ownersql.h"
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
#include <QScopedValueRollback>
#include <QSet>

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

    // The panel resolves what is typed in the three boxes itself, refusing in words what names
    // no offered ballot: no box drops or completes a text on its own.
    cmbBulletinCode = newOwnerCombo(QStringLiteral("cmbBulletinCode"), false, 100, this);
    cmbAccountCode = newOwnerCombo(QStringLiteral("cmbAccountCode"), false, 100, this);
    // A ballot is chosen by its whole number and a premises by its whole text or its flat:
    // completed as typed, "1" would become "10".
    cmbBulletinCode->setCompleter(nullptr);
    cmbAccountCode->setCompleter(nullptr);
    cmbPersonCode = newOwnerCombo(QStringLiteral("cmbPersonCode"), false, 0, this);
    // A long name does not widen the window: the name takes what the ballot and the premises
    // leave.
    keepComboNarrow(cmbPersonCode);
    // An owner of two premises and namesakes each read as their own ballot.
    cmbPersonCode->setDistinctionColumn(2);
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

    // A ballot is entered top down: its number, the votes, the save.
    setTabOrder(cmbBulletinCode, cmbAccountCode);
    setTabOrder(cmbAccountCode, cmbPersonCode);
    setTabOrder(cmbPersonCode, sumTable);
    setTabOrder(sumTable, pbOk);
    setTabOrder(pbOk, pbAll);
    setTabOrder(pbAll, pbPrint);
    connectCombos(true);
    for (QPopComboBox *combo : { cmbBulletinCode, cmbAccountCode, cmbPersonCode })
        connect(combo, &QAbstractPopComboBox::selectionChanged, this,
                [this, combo](int, const QString &typed) { resolveTypedOwner(combo, typed); });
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

// A text typed into a combo chooses the owner it names in all three combos. A text naming no
// offered ballot is refused, saying why, and leaves no owner chosen: the marks of another
// ballot never go to the owner loaded. Ballot numbers are matched whole: "2" never chooses
// ballot 20.
void PanelOwnerVoiting::resolveTypedOwner(QPopComboBox *combo, const QString &left)
{
    // A question open took the focus: the owner stays as the question leaves him.
    if (asking) {
        showChosenOwner();
        return;
    }
    // A text that is no longer the box's was settled as the box was left: a row named
    // exactly, or the loaded owner kept on the question.
    if (left.isEmpty() || left == combo->itemText(combo->currentIndex())
        || left != combo->currentText())
        return;
    // Blanks around a number, a premises or a name are no part of it; blanks alone name no
    // ballot, as an emptied box does.
    const QString typed = left.trimmed();
    if (typed.isEmpty()) {
        chooseOwner(-1, combo);
        showChosenOwner();
        return;
    }
    if (typed == combo->itemText(combo->currentIndex())) {
        combo->lineEdit()->setText(typed);
        return;
    }
    // A whole text first, offered or not; else the beginning of a premises or a name.
    int row = combo->findText(typed, Qt::MatchFixedString);
    QString refusal = row < 0 ? refusalOf(combo, typed, false) : QString();
    if (row < 0 && refusal.isEmpty() && combo != cmbBulletinCode) {
        row = combo->findText(typedBeginning(combo, typed), Qt::MatchStartsWith);
        if (row < 0)
            refusal = refusalOf(combo, typed, true);
    }
    if (row >= 0) {
        if (row != combo->currentIndex())
            chooseOwner(row, combo);
        else
            combo->lineEdit()->setText(combo->itemText(row));
        return;
    }
    QMessageBox::critical(nullptr, tr("Ошибка"),
                          refusal.isEmpty() ? unknownBallotText(combo, typed) : refusal);
    // A text that loads nobody asks nothing of the ballot loaded: its unsaved ticks stay with
    // their owner. Saved, the owner gives way, so that no mark of the refused paper goes to him.
    if (hasUnsavedVotes()) {
        connectCombos(false);
        showLoadedOwner();
        connectCombos(true);
    } else {
        chooseOwner(-1, nullptr);
    }
    showChosenOwner();
    // The next ballot is typed where this one was.
    focusLater(combo);
}

// Every box shows its chosen row's text, or none: no typed text stays beside another owner.
void PanelOwnerVoiting::showChosenOwner()
{
    for (QPopComboBox *combo : { cmbBulletinCode, cmbAccountCode, cmbPersonCode })
        combo->lineEdit()->setText(combo->itemText(combo->currentIndex()));
}

// Once a question or a message has closed and given the focus back to where it stood.
void PanelOwnerVoiting::focusLater(QPopComboBox *combo)
{
    QMetaObject::invokeMethod(
        combo, [combo] { combo->setFocus(); }, Qt::QueuedConnection);
}

// Why the ballots not offered that the typed text names, whole or by its beginning, take no
// votes; empty when it names none.
QString PanelOwnerVoiting::refusalOf(const QPopComboBox *combo, const QString &typed,
                                     bool beginning) const
{
    const QString start = typedBeginning(combo, typed);
    const auto names = [&typed, &start, beginning](const QString &text) {
        return beginning ? text.startsWith(start, Qt::CaseInsensitive)
                         : text.compare(typed, Qt::CaseInsensitive) == 0;
    };
    const auto named = [&](int number, const QString &premises, const QString &name) {
        return combo == cmbBulletinCode ? QString::number(number) == typed
            : combo == cmbAccountCode   ? names(premises)
                                        : names(name);
    };
    const auto ballotText = [](int number, const QString &name, const QString &premises) {
        return tr("Бюллетень № %1 (%2, помещение %3)").arg(number).arg(name, premises);
    };
    QStringList absent;
    QStringList unregistered;
    QStringList archived;
    QStringList deleted;
    for (const RegisteredOwner &owner : ballots) {
        if (!named(owner.ballot, owner.premises, owner.name)
            || (owner.present && !owner.participantKey.isEmpty()))
            continue;
        (owner.participantKey.isEmpty() ? unregistered : absent)
            << ballotText(owner.ballot, owner.name, owner.premises);
    }
    for (const PrintedBallot &printed : printedElsewhere) {
        if (printed.deleted) {
            if (combo == cmbBulletinCode && named(printed.number, QString(), QString()))
                deleted << tr("Бюллетень № %1").arg(printed.number);
        } else if (named(printed.number, printed.premises, printed.name)) {
            (printed.archived ? archived : unregistered)
                << ballotText(printed.number, printed.name, printed.premises);
        }
    }
    QStringList reasons;
    if (!absent.isEmpty())
        reasons << absent.join(QLatin1Char('\n'))
                + tr(": собственник зарегистрирован на собрании отсутствующим. Чтобы ввести его "
                     "голоса, отметьте его присутствующим на вкладке \"Участники\".");
    if (!unregistered.isEmpty())
        reasons << unregistered.join(QLatin1Char('\n'))
                + tr(": собственник не зарегистрирован на собрании. Чтобы ввести его голоса, "
                     "зарегистрируйте его на вкладке \"Участники\".");
    if (!archived.isEmpty())
        reasons << archived.join(QLatin1Char('\n'))
                + tr(": собственник не зарегистрирован на собрании, а его право собственности с "
                     "тех пор перенесено в архив в окне \"Собственники\".");
    if (!deleted.isEmpty())
        reasons << deleted.join(QLatin1Char('\n'))
                + tr(": напечатан собственнику, которого с тех пор удалили из окна "
                     "\"Собственники\"; его голоса ввести нельзя.");
    return reasons.join(QStringLiteral("\n\n"));
}

// A name is found by its beginning, a surname alone; a premises only as the flat of its rooms,
// so that flat 4, missing from the ballots, never chooses flat 40.
QString PanelOwnerVoiting::typedBeginning(const QPopComboBox *combo, const QString &typed) const
{
    return combo == cmbAccountCode ? typed + QStringLiteral(", ") : typed;
}

QString PanelOwnerVoiting::unknownBallotText(const QPopComboBox *combo, const QString &typed) const
{
    if (combo == cmbBulletinCode)
        return tr("Бюллетеня № %1 у собрания нет.").arg(typed);
    if (combo == cmbAccountCode)
        return tr("Помещения \"%1\" нет среди бюллетеней собрания.").arg(typed);
    return tr("Собственника \"%1\" нет среди бюллетеней собрания.").arg(typed);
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

// The ballots are numbered as the meeting's papers number them, whoever has been registered
// since they were printed; only the owners registered present are offered.
void PanelOwnerVoiting::populate()
{
    QStringList numbers;
    QStringList premises;
    QStringList owners;
    // A roll read in part offers no owner, whose ballot number might not be the printed one.
    const MeetingVotes roll(meetingKey);
    const std::optional<QVector<RegisteredOwner>> addressees
        = roll.isRead() ? meetingAddressees(roll) : std::nullopt;
    const std::optional<QVector<PrintedBallot>> printed
        = addressees ? printedBallots(meetingKey) : std::nullopt;
    rollUnread = !addressees || !printed;
    ballots = rollUnread ? QVector<RegisteredOwner>() : *addressees;
    printedElsewhere.clear();
    QSet<int> listed;
    for (const RegisteredOwner &owner : qAsConst(ballots))
        listed.insert(owner.ballot);
    for (const PrintedBallot &ballot : printed.value_or(QVector<PrintedBallot>())) {
        if (!listed.contains(ballot.number))
            printedElsewhere << ballot;
    }
    for (const RegisteredOwner &owner : qAsConst(ballots)) {
        if (owner.participantKey.isEmpty() || !owner.present)
            continue;
        const QString number = QString::number(owner.ballot);
        numbers << number << number;
        premises << owner.premises << number;
        owners << owner.name << owner.participantKey
               << OwnerSql::ownerDistinction(owner.birthDate, owner.premises);
    }
    settleUnsavedVotes(false);
    connectCombos(false);
    cmbBulletinCode->populate(numbers, 2);
    cmbAccountCode->populate(premises, 2);
    cmbPersonCode->populate(owners, 3);
    emptyTable();
    connectCombos(true);
}

void PanelOwnerVoiting::cmbItem_changed(int CodeNum)
{
    chooseOwner(CodeNum, nullptr);
}

// The owner of the row is chosen in all three combos and his votes loaded; chosenIn is the combo
// the user chose him in, if any.
void PanelOwnerVoiting::chooseOwner(int row, QPopComboBox *chosenIn)
{
    connectCombos(false);
    // A question open took the focus from a box: nothing is chosen behind it.
    if (asking) {
        showLoadedOwner();
        connectCombos(true);
        return;
    }
    // An emptied box names no ballot: it asks nothing of the one loaded, whose unsaved ticks
    // stay with their owner.
    if (row < 0 && chosenIn && hasUnsavedVotes()) {
        showLoadedOwner();
        showChosenOwner();
        connectCombos(true);
        return;
    }
    // Another owner's votes replace the rows only once those shown are saved or dropped. A save
    // that goes on to load the owner asked for leaves the focus where that load puts it.
    const QString owner = row < 0 || !cmbPersonCode->model()
        ? QString()
        : cmbPersonCode->model()->index(row, PopCodeColumn).data().toString();
    if (owner != loadedParticipant && !settleVotes(true, false)) {
        showLoadedOwner();
        // Staying with his ballot, the user is given back the box he chose another in.
        if (chosenIn) {
            showChosenOwner();
            focusLater(chosenIn);
        }
        connectCombos(true);
        return;
    }
    cmbBulletinCode->select(row);
    cmbAccountCode->select(row);
    cmbPersonCode->select(row);
    const bool chosen = !cmbPersonCode->currentCode().isEmpty();
    pbAll->setEnabled(chosen);
    pbOk->setEnabled(true);
    if (chosen)
        loadRows();
    else
        emptyTable();
    connectCombos(true);
}

void PanelOwnerVoiting::showLoadedOwner()
{
    cmbPersonCode->select(loadedParticipant);
    cmbBulletinCode->select(cmbPersonCode->currentIndex());
    cmbAccountCode->select(cmbPersonCode->currentIndex());
}

void PanelOwnerVoiting::cmbBulletinCode_changed()
{
    chooseOwner(cmbBulletinCode->currentIndex(), cmbBulletinCode);
}

void PanelOwnerVoiting::cmbAccountCode_changed()
{
    chooseOwner(cmbAccountCode->currentIndex(), cmbAccountCode);
}

void PanelOwnerVoiting::cmbPersonCode_changed()
{
    chooseOwner(cmbPersonCode->currentIndex(), cmbPersonCode);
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
    // The keys start on the first item's first vote.
    sumTable->setCurrentCell(0, FirstVoteColumn, QItemSelectionModel::NoUpdate);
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
    return settleVotes(cancellable, true);
}

bool PanelOwnerVoiting::settleVotes(bool cancellable, bool numberNext)
{
    const QString participant = loadedParticipant;
    if (participant.isEmpty() || asking)
        return true;
    const QScopedValueRollback<bool> oneQuestion(asking, true);
    return votes.settleChanges(this, tr("Индивидуальное голосование"), cancellable,
                               [this, &participant, numberNext] {
                                   const VoteEntry::SaveResult result = saveRowsOf(participant);
                                   // The next ballot is typed as after "Ok".
                                   if (result == VoteEntry::Saved && numberNext)
                                       focusLater(cmbBulletinCode);
                                   return result;
                               });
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
