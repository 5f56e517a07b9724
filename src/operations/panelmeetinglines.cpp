/*
 * Edits the agenda of one meeting: lists its numbered items, lets one be added, changed, copied,
 * moved or deleted, and prints the notices and ballots. listQuery fills the list, selectQuery and
 * fillFields bring the chosen item into the fields, and insertQuery or updateQuery writes them
 * back. Recorded votes or a drawn-up protocol lock the agenda; lockReason decides that for the
 * warning and the move buttons, and preSave, deletionRefusal and ReNumerator check it again before
 * a change. The disabled number field is shared state: moving and deleting read from it which item
 * they act on. After a committed change ItemAdded tells the other tabs to reread.
 */
#include "panelmeetinglines.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "bulletinsreport.h"
#include "columnwidths.h"
#include "decimaltext.h"
#include "globals.h"
#include "heldmeetings.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "meetingforms.h"
#include "messagereport.h"
#include "narrowrows.h"
#include "printreportfile.h"
#include "qpopcombobox.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qprndialog.h"
#include "qsellineedit.h"
#include "qsqlquerywithlog.h"
#include "transactions.h"
#include "workprogress.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QSqlError>

namespace {

// The most characters each text field accepts. wordingLimit covers only what is typed: the propose
// column stores StandardPropose in front of the same wording, so it needs room for 500 characters
// and that prefix.
const int itemTextLimit = 1000;
const int wordingLimit = 500;
const int commentLimit = 500;

// The form's rows; where the window is narrow, the decision type takes the narrow row under the
// number rather than the end of its row.
enum FormRow { WarningRow, ListRow, NumberRow, NumberNarrowRow, TextRow, ProposeRow, CommentRow };

// The notice's own print options, after the report engine's.
const unsigned int announcementOption = 32;
const unsigned int individualNoticesOption = 64;

} // namespace

// The body builds only the widgets and the actions; the agenda itself is read when populate runs.
// In the initialiser the inner meetingKey is the parameter, the outer one the member that the
// queries use.
PanelMeetingLines::PanelMeetingLines(QWidget *parent, const QString &initialCode, bool emitSignals,
                                     const QString &meetingKey)
    : QReferencePanel(parent, DeferredInit | FitRowHeights | (emitSignals ? EmitSignals : 0),
                      initialCode)
    , meetingKey(meetingKey)
{
    setObjectName(QStringLiteral("PanelMeetingLines"));
    buildWidgets();
    createActions();
}

// Lays the form out on a grid of eight columns, then sets up the print row and the table. The
// order matters in one place: the decision types must be loaded into their combo box before the
// table's column widths are measured from them.
void PanelMeetingLines::buildWidgets()
{
    dropNameField();
    // The base panel has already placed its list and caption. Removing them from the layout only
    // detaches them, so the same widgets can be put on ListRow below.
    gridLayout->removeWidget(lblList);
    gridLayout->removeWidget(cmbList);
    for (int column = 0; column < 8; ++column)
        gridLayout->setColumnStretch(column, column == 1 || column == 5 || column == 7 ? 1 : 0);

    lblWarning = new QLabel(this);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    setFontWeight(lblWarning, QFont::Bold);
    setLabelColour(lblWarning, QStringLiteral("maroon"));
    // Read whole, on more lines where the window is narrow.
    lblWarning->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    lblWarning->setWordWrap(true);
    gridLayout->addWidget(lblWarning, WarningRow, 0, 1, 8);

    lblList->setText(tr("Вопросы повестки дня"));
    keepComboNarrow(cmbList);
    gridLayout->addWidget(lblList, ListRow, 0);
    gridLayout->addWidget(cmbList, ListRow, 1, 1, 7);

    gridLayout->addWidget(
        fieldCaption(this, tr("Номер вопроса в списке"), false, Qt::AlignRight | Qt::AlignVCenter),
        NumberRow, 0);
    edItemNumber = new QSelLineEdit(this, 0);
    edItemNumber->setObjectName(QStringLiteral("edItemNumber"));
    edItemNumber->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[0-9]{0,3}")), edItemNumber));
    // Three digits: a full agenda shows the hundredth number that its save refuses.
    edItemNumber->setMaxLength(3);
    edItemNumber->setMaximumWidth(50);
    // Nobody types here. The number comes from nextNumber or from the stored row, and ReNumerator,
    // postDel and both write queries read it back from this field.
    edItemNumber->setEnabled(false);
    gridLayout->addWidget(edItemNumber, NumberRow, 1);
    pbPred = boldButton(this, QStringLiteral("pbPred"), tr("Вверх"));
    gridLayout->addWidget(pbPred, NumberRow, 2);
    pbSucc = boldButton(this, QStringLiteral("pbSucc"), tr("Вниз"));
    gridLayout->addWidget(pbSucc, NumberRow, 3);
    QLabel *lblDecisionType
        = fieldCaption(this, tr("Тип принятия решения"), true, Qt::AlignRight | Qt::AlignVCenter);
    cmbDecisionType = new QPopComboBox(this, true);
    cmbDecisionType->setObjectName(QStringLiteral("cmbDecisionType"));
    cmbDecisionType->setMaxVisibleItems(30);
    cmbDecisionType->setProperty("necessary", tr("Выберите тип принятия решения"));
    cmbDecisionType->populate(internalListQuery(InternalListType::DecisionType, 1));
    preferWholeEntries(cmbDecisionType);
    cbForSignature = new QCheckBox(tr("п. 1.1 ст. 136 ЖК"), this);
    cbForSignature->setObjectName(QStringLiteral("cbForSignature"));
    cbForSignature->setChecked(true);
    // 120 pixels unless this platform's font needs more for the caption and its box (a style
    // sheet's width would leave the box out).
    cbForSignature->ensurePolished();
    cbForSignature->setFixedWidth(qMax(120, cbForSignature->sizeHint().width()));
    // Each entry gives a row, a column and a span for the wide window, then the same three for the
    // narrow one. The combo box, for example, covers columns 5 and 6 of NumberRow when there is
    // room, and columns 1 to 6 of NumberNarrowRow when there is not.
    new NarrowRows(this, gridLayout,
                   { { lblDecisionType, NumberRow, 4, 1, NumberNarrowRow, 0, 1 },
                     { cmbDecisionType, NumberRow, 5, 2, NumberNarrowRow, 1, 6, {}, true },
                     { cbForSignature, NumberRow, 7, 1, NumberNarrowRow, 7, 1 } });

    gridLayout->addWidget(fieldCaption(this, tr("Формулировка\nвопроса\nповестки дня"), true,
                                       Qt::AlignRight | Qt::AlignTop),
                          TextRow, 0);
    edItemText = fixedTextEdit(this, QStringLiteral("edItemText"), 74);
    keepWithinLength(edItemText, itemTextLimit);
    edItemText->setProperty("necessary", tr("Введите формулировку вопроса повестки дня"));
    gridLayout->addWidget(edItemText, TextRow, 1, 1, 7);
    gridLayout->addWidget(fieldCaption(this, tr("Формулировка\nрешения\nдля голосования"), true,
                                       Qt::AlignRight | Qt::AlignTop),
                          ProposeRow, 0);
    edVotingPropose = fixedTextEdit(this, QStringLiteral("edVotingPropose"), 150);
    keepWithinLength(edVotingPropose, wordingLimit);
    edVotingPropose->setProperty("necessary", tr("Введите формулировку для голосования"));
    gridLayout->addWidget(edVotingPropose, ProposeRow, 1, 1, 7);
    gridLayout->addWidget(
        fieldCaption(this, tr("Примечание"), false, Qt::AlignRight | Qt::AlignTop), CommentRow, 0);
    edComment = fixedTextEdit(this, QStringLiteral("edComment"), 48);
    keepWithinLength(edComment, commentLimit);
    gridLayout->addWidget(edComment, CommentRow, 1, 1, 7);

    cmbPrintKind = new QPopComboBox(this, true);
    cmbPrintKind->setObjectName(QStringLiteral("cmbPrintKind"));
    // Pairs of a caption and its code; pbPrint_clicked chooses the document by the code, so the
    // captions can be reworded freely but the codes must match the ones compared there.
    cmbPrintKind->populate(QStringList { tr("Уведомления о собрании"), QStringLiteral("0"),
                                         tr("Бюллетени для голосования"), QStringLiteral("1") },
                           2);
    cmbPrintKind->setMaxVisibleItems(2);
    pbOkLayout->addWidget(cmbPrintKind);
    pbPrint = boldButton(this, QStringLiteral("pbPrint"), tr("Печать"));
    pbOkLayout->addWidget(pbPrint);

    setTabOrder(edComment, pbOk);
    setTabOrder(pbOk, pbPrint);

    connect(pbPred, &QPushButton::clicked, this, &PanelMeetingLines::pbPred_clicked);
    connect(pbSucc, &QPushButton::clicked, this, &PanelMeetingLines::pbSucc_clicked);
    connect(pbPrint, &QPushButton::clicked, this, &PanelMeetingLines::pbPrint_clicked);

    // Four titles for the four columns of listQuery, in its order. The item key and the bare
    // number are hidden: the key identifies the row and the number is there for sorting. A column
    // added to the query shifts these indexes and those of the widths and wrapping below.
    tblReference->titles
        = QStringList { tr("Вопрос"), QStringLiteral("item_key"), tr("Тип принятия решения"),
                        QStringLiteral("item_number") };
    tblReference->hiddenColumns = QList<int> { 1, 3 };
    // The decision type shows its whole title and every type whole; the wording takes what it
    // leaves.
    QList<int> widths = widenToCaptions(
        tblReference->horizontalHeader(),
        fitColumnWidths({ 630, 3, 100, 3 }, {}, { 1, 3 }, QApplication::desktop()->width(), 25),
        tblReference->titles, { 2 });
    QStringList decisionTypes;
    for (int index = 0; index < cmbDecisionType->count(); ++index)
        decisionTypes << cmbDecisionType->itemText(index);
    // The fitted width is only a minimum for this column: the longest decision type in the combo
    // box widens it when it needs more.
    widths[2] = qMax(widths.at(2), cellTextWidth(tblReference, decisionTypes));
    tblReference->widths = widths;
    tblReference->stretchColumn = 0;
    // In a narrow window the decision types take more lines too rather than leave the wording a
    // word's width.
    tblReference->wrapColumns = { 0, 2 };
    cmbList->holdLongItems();
    tblReference->refitOnResize = true;
    tblReference->fitFlags = 2;
}

// Whether the meeting has any votes; no value when the check failed, which callers must not take
// for "no votes".
std::optional<bool> PanelMeetingLines::voted() const
{
    return hasVotes(QStringLiteral("Meeting"), meetingKey);
}

// Three outcomes: no value when the check failed, an empty text when the meeting has no protocol
// that locks it, otherwise the text explaining why the agenda is kept.
std::optional<QString> PanelMeetingLines::protocolLockText() const
{
    QString meeting;
    if (!HeldMeetings::protocolledMeeting(meetingKey, &meeting))
        return std::nullopt;
    return meeting.isEmpty() ? QString() : HeldMeetings::agendaKeptText(meeting);
}

// The one answer to "may this agenda change": no value for a failed check, empty for yes, a text
// for no. Votes are asked about first, so a meeting with both votes and a protocol gives the text
// about votes and the protocol is not looked up.
std::optional<QString> PanelMeetingLines::lockReason() const
{
    const std::optional<bool> meetingVoted = voted();
    if (!meetingVoted)
        return std::nullopt;
    if (*meetingVoted)
        return lockText();
    return protocolLockText();
}

// Counts on from the highest number stored for this meeting, not from the number of items: after
// items 1, 2 and 5 the next is 6. The result is only a proposal until the save, where newKey asks
// again.
QString PanelMeetingLines::nextNumber() const
{
    return nextKey(
        QStringLiteral("SELECT max(item_number) FROM %1vt_meeting_items WHERE meeting_key = %2")
            .arg(schemaPrefix, quotedOrNull(meetingKey)));
}

// Rereads the list and returns to the item that was current. When that item cannot be chosen
// again, the fields are emptied and set up for a new item; the clearing comes first because
// SetItemNumber then writes the number into the emptied form.
void PanelMeetingLines::populate()
{
    // Created before the first read, so that a failure in the list, in the item chosen again or in
    // the number is noticed by the one test below.
    const SqlFailureWatch reads;
    populateList();
    if (!reselectCurrentCode()) {
        clearInputs(this);
        SetItemNumber();
    }
    // No agenda, nor a number or warning drawn from it, beside a read that failed.
    if (reads.failed()) {
        tblReference->populate(QStringList(), 0, false);
        clearInputs(this);
        lblWarning->clear();
        edItemNumber->setToolTip(QString());
    }
    pbEnabled(GetCodeEnable());
}

// Prepares the number and the warning line for a new item. A locked agenda shows the reason both
// as the warning and as the number's tooltip, and the number stays empty; an open one shows the
// general warning and the next number.
void PanelMeetingLines::SetItemNumber()
{
    QString number;
    const std::optional<QString> lock = lockReason();
    // A check that failed, said already, numbers nothing.
    if (!lock) {
        edItemNumber->setToolTip(QString());
        lblWarning->clear();
    } else if (!lock->isEmpty()) {
        edItemNumber->setToolTip(*lock);
        lblWarning->setText(*lock);
    } else {
        lblWarning->setText(tr("О Б Р А Т И Т Е    В Н И М А Н И Е:    после ввода результатов "
                               "голосования редактирование повестки дня будет не возможно!"));
        edItemNumber->setToolTip(QString());
        number = nextNumber();
    }
    edItemNumber->setText(number);
    // Refreshed behind another tab, the agenda leaves the keys where the user has them: a field
    // out of sight would take them, at once or when the window is next activated.
    if (isVisible())
        cmbDecisionType->setFocus();
}

QString PanelMeetingLines::lockText()
{
    return tr("Редактирование повестки дня не возможно, так как имеются результаты голосования!");
}

// Explains why the chosen item cannot be deleted; empty when it can. Votes on the item itself come
// first and have their own text. Only for an item without votes is the whole meeting asked about,
// so votes on another item or a protocol refuse the deletion too. *failed is set on every path,
// and the text means something only when it is false.
QString PanelMeetingLines::deletionRefusal(bool *failed) const
{
    // A check that failed proves no absence of votes: the failure has been said.
    const SqlFailureWatch reads;
    const std::optional<bool> voted = hasVotes(QStringLiteral("Item"), cmbList->currentCode());
    // Deleting an item would renumber the later ones, which ballots already carry.
    const std::optional<QString> lock
        = voted && !*voted ? lockReason() : std::optional<QString>(QString());
    *failed = !voted || !lock || reads.failed();
    if (*failed)
        return QString();
    return *voted ? tr("Имеются результаты голосования. Вопрос из повестки дня удалить нельзя!")
                  : *lock;
}

// Asked again inside the deletion: another copy may have recorded a vote while the user
// answered the question.
bool PanelMeetingLines::preDel()
{
    return holdMeetingVotes(meetingKey) && deletionAllowedInside();
}

// A copy goes to the end of the agenda: no two items share a number.
void PanelMeetingLines::copyFields()
{
    edItemNumber->setText(nextNumber());
}

// Leaves the form ready for a new item. populate may choose the former item again, so the fields
// and the selection are cleared after it. The buttons are set once the list has no current row,
// and the number is filled in last because clearing the inputs comes before it.
void PanelMeetingLines::operateClearing(bool)
{
    populate();
    clearInputs(this);
    cmbList->setCurrentIndex(-1);
    tblReference->clearSelection();
    // fillFields disables the wording of an item with votes; a new item must get the field back
    // along with an empty tooltip.
    edItemText->setEnabled(true);
    setItemTextHint(true);
    pbEnabled(GetCodeEnable());
    cbForSignature->setChecked(false);
    SetItemNumber();
}

// Last checks before an item is written. A lock found here is explained with refuseSave, while a
// check that could not be made returns false without a further message.
bool PanelMeetingLines::preSave()
{
    // The whole text is compared, in any letter case: "РАЗНОЕ" is refused, while a longer wording
    // that merely contains the word is not.
    if (edItemText->toPlainText().toLower() == QStringLiteral("разное")) {
        refuseSave(tr("Ошибка формирования вопроса повестки дня"),
                   tr("Не допускается включать в повестку дня общего собрания пункт 'Разное'\n(см. "
                      "приложение N 1 к Приказу Министерства строительства и жилищно-коммунального "
                      "хозяйства РФ от 28 января 2019 г. N 44/пр)"));
        return false;
    }
    // Taken before the votes and the protocol are read, the same order as in ReNumerator, so that
    // the answers are those the save itself relies on and not the ones shown when the item was
    // opened.
    if (!holdMeetingVotes(meetingKey))
        return false;
    const SqlFailureWatch reads;
    const std::optional<bool> meetingVoted = voted();
    if (!meetingVoted || reads.failed())
        return false;
    if (*meetingVoted) {
        refuseSave(tr("Ошибка сохранения повестки дня"),
                   tr("Изменения в повестку дня внести нельзя, поскольку для собрания "
                      "имеются результаты голосования"));
        return false;
    }
    const std::optional<QString> held = protocolLockText();
    if (!held)
        return false;
    if (!held->isEmpty()) {
        refuseSave(tr("Ошибка сохранения повестки дня"), *held);
        return false;
    }
    return true;
}

// The other tabs reread after the commit: none of their questions may wait inside the save.
void PanelMeetingLines::postCommit()
{
    emit ItemAdded();
}

void PanelMeetingLines::pbPrint_clicked()
{
    const QString kind = cmbPrintKind->currentCode();
    if (kind == QLatin1String("0")) {
        pbPrintNotifications();
    } else if (kind == QLatin1String("1")) {
        pbPrintForVoiting_clicked();
    } else {
        QMessageBox::information(this, tr("Ошибка"), tr("Выберите тип документов для печати"));
        cmbPrintKind->setFocus();
    }
}

// Prints the announcement, the individual notices or both. The meeting's existence and the
// question about a missing initiator come before the print dialog, so a refusal there costs the
// user no settings.
void PanelMeetingLines::pbPrintNotifications()
{
    if (!meetingStillStored(meetingKey))
        return;
    if (!initiatorAbsenceAccepted(this, tr("Повестка собрания"), meetingKey, tr("уведомление")))
        return;
    PrnSettings settings;
    const QStringList options { tr("Печатать объявление"), QString::number(announcementOption),
                                tr("Печатать индивидуальные повестки"),
                                QString::number(individualNoticesOption) };
    if (showPrnDialog(this, tr("Повестка собрания"), PrnShowCopies | PrnShowOptions, QStringList(),
                      options, announcementOption, &settings)
        != 1)
        return;
    // The options are bits of one number: 32 gives the announcement alone, 64 the individual
    // notices alone, 96 both. With neither bit there is nothing to print, and the user is told so.
    const bool announcement = settings.options & announcementOption;
    const bool individual = settings.options & individualNoticesOption;
    if (!announcement && !individual) {
        QMessageBox::critical(this, tr("Ошибка"),
                              tr("Для печати нужно установить хотя бы один из параметров:\n'"
                                 "Печатать объявление' или 'Печатать индивидуальные повестки'"));
        return;
    }
    printReportFile(underProgress(tr("Формируется повестка собрания…"),
                                  [&] {
                                      return CreateMessageReport(meetingKey, announcement,
                                                                 individual, false, QString());
                                  }),
                    &settings);
}

// Prints the ballots for the whole meeting, not for the chosen item. The dialog offers copies but
// no options, and any result other than 1 ends the printing before a report is built.
void PanelMeetingLines::pbPrintForVoiting_clicked()
{
    if (!meetingStillStored(meetingKey))
        return;
    PrnSettings settings;
    if (showPrnDialog(this, tr("бюллетени для голосования"), PrnShowCopies, QStringList(),
                      QStringList(), 32, &settings)
        != 1)
        return;
    printReportFile(underProgress(tr("Формируются бюллетени для голосования…"),
                                  [&] { return CreateBulletinsReport(meetingKey); }),
                    &settings);
}

void PanelMeetingLines::setItemTextHint(bool enable)
{
    edItemText->setToolTip(
        enable ? QString()
               : tr("По данному вопросу состоялось голосование. Редактирование не возможно!"));
}

// Takes the code of GetCodeEnable: -1 hides both buttons, 0 shows them disabled, 1 allows only
// moving up, 2 only moving down and 3 both.
void PanelMeetingLines::pbEnabled(int EnableCode)
{
    pbPred->setVisible(EnableCode >= 0);
    pbSucc->setVisible(EnableCode >= 0);
    pbPred->setEnabled(EnableCode == 1 || EnableCode == 3);
    pbSucc->setEnabled(EnableCode == 2 || EnableCode == 3);
}

// Works out where the chosen item can move. In an agenda of five, row 0 gives 2, row 4 gives 1 and
// the rows between give 3. With fewer than two items or no choice it gives 0.
int PanelMeetingLines::GetCodeEnable()
{
    // Nothing moves on a check that failed.
    if (lockReason() != QString())
        return -1;
    const int rows = tblReference->model ? tblReference->model->rowCount() : 0;
    const int row = cmbList->currentIndex();
    if (rows < 2 || row < 0)
        return 0;
    // The combo box index is compared with the table's row count, which holds only while both show
    // the same rows in the same order.
    if (row == 0)
        return 2;
    if (row == rows - 1)
        return 1;
    return 3;
}

// Swaps the item in the form with its neighbour: the one before when pred is true, the one after
// otherwise. The three updates and the matching change in swapRoles form one transaction, so a
// failure in any of them leaves both items where they were.
void PanelMeetingLines::ReNumerator(bool pred)
{
    const QString current = edItemNumber->text();
    const QString other = pred ? decimalSub(current, QStringLiteral("1"))
                               : decimalAdd(current, QStringLiteral("1"));
    // The numbers and the meeting key go into the SQL below without quotes, so anything that is
    // not an integer stops the move here.
    if (!isIntegerKey(current) || !isIntegerKey(other) || !isIntegerKey(meetingKey))
        return;
    const QString swap = QString::number(RenumberSwapValue);
    // Set inside the transaction and read after it, lock and failure tell apart why nothing moved:
    // a locked agenda, a database error, or a failure already reported.
    QString lock;
    QSqlError failure;
    const SqlFailureWatch reported;
    const bool moved = runTransaction(this, [&] {
        // Another window or copy may have recorded a vote, or the protocol's day passed, since
        // the buttons were shown.
        const SqlFailureWatch reads;
        if (!holdMeetingVotes(meetingKey))
            return false;
        const std::optional<QString> reason = lockReason();
        if (!reason)
            return false;
        lock = *reason;
        if (!lock.isEmpty() || reads.failed())
            return false;
        QSqlQueryWithLog query(mainDatabase);
        const QString setNumber = QStringLiteral("UPDATE %1VT_meeting_items SET item_number = %2 "
                                                 "WHERE meeting_key = %3 AND item_number = %4")
                                      .arg(schemaPrefix);
        // The spare value keeps the two items from holding one number at any moment. Moving item 4
        // up: 4 becomes the spare value, 3 becomes 4, and the spare value becomes 3. Without the
        // first step the second would give two items the number 4, and the third would move both.
        if (!query.exec(setNumber.arg(swap, meetingKey, current))
            || !query.exec(setNumber.arg(current, meetingKey, other))
            || !query.exec(setNumber.arg(other, meetingKey, swap))) {
            failure = query.lastError();
            return false;
        }
        return swapRoles(current, other, meetingKey, &failure);
    });
    // The agenda was locked after the buttons were shown. The refresh hides them and puts the
    // reason in the warning line.
    if (!lock.isEmpty()) {
        QMessageBox::critical(this, tr("Ошибка перенумерации"), lock);
        populate();
        return;
    }
    if (!moved) {
        // A failure reported on its own has been said already.
        if (failure.isValid() || !reported.failed())
            QMessageBox::information(
                this, tr("Ошибка перенумерации"),
                databaseFailureText(failure, tr("Переместить вопрос повестки дня не удалось")));
        return;
    }
    // Before the moved item is chosen again: the other tabs' refresh clears this one as well.
    emit ItemAdded();
    populate();
    // The moved item is found by its new number, since the refresh has replaced both the list and
    // the fields. After moving item 4 up this selects whatever now stands at 3, which is the same
    // item.
    cmbList->select(selectText(QStringLiteral("SELECT item_key FROM %3VT_meeting_items WHERE "
                                              "meeting_key = %1 AND item_number = %2")
                                   .arg(meetingKey, other, schemaPrefix)));
}

void PanelMeetingLines::pbPred_clicked()
{
    ReNumerator(true);
}

void PanelMeetingLines::pbSucc_clicked()
{
    ReNumerator(false);
}

// Closes the gap the deleted item leaves in the numbering. The field still holds that item's
// number, so it must be read before populate replaces it. If the renumbering fails, false is
// returned and the failure is shown to the user.
bool PanelMeetingLines::postDel()
{
    QSqlError error;
    if (!closeItemNumberGap(edItemNumber->text().toInt(), meetingKey, &error)) {
        refuseSave(tr("Ошибка перенумерации"), itemRemovalFailureText(error));
        return false;
    }
    populate();
    return true;
}

// Told after the commit, as a save tells it: the other tabs list the items and their numbers.
bool PanelMeetingLines::transactDel()
{
    if (!QReferencePanel::transactDel())
        return false;
    emit ItemAdded();
    return true;
}

// Reads the row by position, so the indexes must follow the columns of selectQuery: the comment is
// 3 and the voting wording 4. The buttons are set last, for the row that is now current.
void PanelMeetingLines::fillFields(const QSqlQuery &query)
{
    cmbDecisionType->select(variantText(query.value(0)));
    edItemNumber->setText(variantText(query.value(1)));
    edItemText->setPlainText(variantText(query.value(2)));
    edVotingPropose->setPlainText(variantText(query.value(4)));
    edComment->setPlainText(variantText(query.value(3)));
    // An item whose votes were not read is not offered for editing either.
    edItemText->setEnabled(hasVotes(QStringLiteral("Item"), cmbList->currentCode()) == false);
    setItemTextHint(edItemText->isEnabled());
    cmbDecisionType->setFocus();
    cbForSignature->setChecked(query.value(5).toInt() != 0);
    pbEnabled(GetCodeEnable());
}

// The wording for use between quotes written in the query itself, unlike typedTextLiteral, whose
// result is placed without any. It is separate because the propose column joins it to
// StandardPropose inside one literal.
QString PanelMeetingLines::votingWording() const
{
    return sqlDoubledQuotes(optionalText(edVotingPropose->toPlainText()));
}

// Writes the wording twice: after StandardPropose in propose, and alone in voiting_propose, which
// is the one fillFields reads back. Changing only one of them would make the stored texts
// disagree.
QString PanelMeetingLines::updateQuery()
{
    if (!isIntegerKey(currentCode))
        return QString();
    const QString wording = votingWording();
    // All values are put in by a single arg call. Chained calls would search text already
    // inserted, and a "%5" typed by the user would be replaced as if it were a placeholder.
    return QStringLiteral("UPDATE %1VT_meeting_items SET (decision_type, item_number, item_text, "
                          "comment, propose, voiting_propose, for_signature) = (%2, %3, %4, %5, "
                          "'%6%7', '%7', %8) WHERE item_key = %9")
        .arg(schemaPrefix, quotedOrNull(cmbDecisionType->currentCode()),
             quotedOrNull(edItemNumber->text()), typedTextLiteral(edItemText),
             typedTextLiteral(edComment), StandardPropose, wording,
             cbForSignature->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), currentCode);
}

// Gives no query unless both keys are integers and the number lies between 1 and MaxItemNumber. An
// empty number field reads as 0 and is turned away by the same test. The columns listen and decide
// get a single space, as the form has no fields for them.
QString PanelMeetingLines::insertQuery()
{
    const int number = edItemNumber->text().toInt();
    if (!isIntegerKey(currentCode) || !isIntegerKey(meetingKey) || number < 1
        || number > MaxItemNumber)
        return QString();
    const QString wording = votingWording();
    return QStringLiteral("INSERT INTO %1VT_meeting_items (item_key, meeting_key, decision_type, "
                          "item_number, item_text, listen, propose, decide, voiting_propose, "
                          "comment, for_signature) VALUES (%2, %3, %4, %5, %6, ' ', '%7%8', ' ', "
                          "'%8', %9, %10)")
        .arg(schemaPrefix, currentCode, meetingKey, quotedOrNull(cmbDecisionType->currentCode()),
             quotedOrNull(edItemNumber->text()), typedTextLiteral(edItemText), StandardPropose,
             wording, typedTextLiteral(edComment),
             cbForSignature->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// The column order is a contract with fillFields, which reads by index.
QString PanelMeetingLines::selectQuery()
{
    return QStringLiteral("SELECT decision_type, item_number, item_text, comment, "
                          "voiting_propose, for_signature FROM %2VT_meeting_items WHERE "
                          "item_key =%1")
        .arg(quotedOrNull(cmbList->currentCode()), schemaPrefix);
}

QString PanelMeetingLines::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2VT_meeting_items WHERE item_key = %1")
        .arg(quotedOrNull(cmbList->currentCode()), schemaPrefix);
}

// Sorting uses the number cast to an integer, so item 10 follows item 9 and not item 1. The join
// is an inner one: an item whose decision type has no entry in Internal_Lists does not appear.
QString PanelMeetingLines::listQuery()
{
    return QStringLiteral("SELECT item_number || '. ' || item_text, item_key, Internal_List_Name, "
                          "cast (item_number AS int) FROM %1VT_meeting_items MI JOIN "
                          "%1Internal_Lists IL ON MI.decision_type = IL.Internal_List_Key WHERE "
                          "meeting_key = %2 ORDER BY 4")
        .arg(schemaPrefix, quotedOrNull(meetingKey));
}

// A new item takes the number after the last one as the save finds it: when another copy's item
// took that number meanwhile, the unique number makes the save try once more with the next one.
KeyColumn PanelMeetingLines::keyColumn() const
{
    return meetingItemKeys();
}

// Numbers the item again at the save, since the number shown in the form may have been taken by
// then. A number above MaxItemNumber is refused with a message here, and insertQuery gives no
// query for it either.
void PanelMeetingLines::newKey()
{
    QReferencePanel::newKey();
    const QString number = nextNumber();
    edItemNumber->setText(number);
    if (number.toInt() > MaxItemNumber)
        refuseSave(tr("Ошибка сохранения повестки дня"),
                   tr("В повестке дня не может быть больше %1 вопросов").arg(MaxItemNumber));
}
