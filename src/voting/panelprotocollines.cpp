/*
 * Edits the minutes of a meeting's agenda items, one item at a time, and prints the meeting's
 * protocol and its accompanying lists. The item chosen in cmbList drives the form: the columns of
 * selectQuery() go through fillFields() into the editors, and updateQuery() writes the three
 * editors back to that item. loadedItem and loadedMinutes remember which item was loaded and with
 * what text, and comparing them with the editors tells whether something is unsaved.
 * settleUnsavedMinutes() has to run before another item or a cleared form replaces the editors'
 * text.
 */
#include "panelprotocollines.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "columnwidths.h"
#include "commonutilities.h"
#include "decimaltext.h"
#include "dlgapps.h"
#include "globals.h"
#include "heldmeetings.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "meetingforms.h"
#include "messagereport.h"
#include "printreportfile.h"
#include "protocolreadiness.h"
#include "protocolreport.h"
#include "qpopcombobox.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qprndialog.h"
#include "qsellineedit.h"
#include "workprogress.h"
#include "wrappedtextarea.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>

namespace {

// Counted in characters as QString::size() counts them. The editors and the check in AddInDecide()
// share it, so a text the check lets through also fits the field.
const int minuteLimit = 2000;
// Position of the last column of listQuery(), the flag for an item whose three minutes are all
// filled. It has to move with the query's columns.
const int listColumnFilled = 5;

// Rows of the minutes' list that stay in view however low the screen: the editors give way.
const int listRowsInView = 8;

QPlainTextEdit *minuteEdit(QWidget *parent, const QString &name, const QString &prompt)
{
    QPlainTextEdit *edit = yieldingTextEdit(parent, name, 60, 150);
    edit->setProperty("necessary", prompt);
    keepWithinLength(edit, minuteLimit);
    return edit;
}

} // namespace

// Nothing is read from the database in this body: the print combo, for one, gets its entries only
// in operateClearing().
PanelProtocolLines::PanelProtocolLines(QWidget *parent, const QString &initialCode,
                                       bool emitSignals, const QString &meetingKey)
    : QReferencePanel(parent, DeferredInit | FitRowHeights | (emitSignals ? EmitSignals : 0),
                      initialCode)
    , meetingKey(meetingKey)
{
    setObjectName(QStringLiteral("PanelProtocolLines"));
    buildWidgets();
    createActions();
}

// Column 1 takes the spare width and column 2 only what the button beside the vote result needs,
// which is why the editors span both.
void PanelProtocolLines::buildWidgets()
{
    dropNameField();
    gridLayout->setColumnStretch(1, 1);
    gridLayout->setColumnStretch(2, 0);
    lblList->setText(tr("Повестка дня"));
    keepComboNarrow(cmbList);

    const Qt::Alignment captionAlignment = Qt::AlignRight | Qt::AlignTop;
    gridLayout->addWidget(
        fieldCaption(this, tr("Формулировка\nвопроса\nповестки дня"), false, captionAlignment), 2,
        0);
    edItemText = new QPlainTextEdit(tr("Формулировка вопроса повестки дня"), this);
    edItemText->setObjectName(QStringLiteral("edItemText"));
    // Shown for reference only: updateQuery() does not write the item's wording back.
    edItemText->setEnabled(false);
    edItemText->setStyleSheet(
        QStringLiteral("QPlainTextEdit {min-height: 74px; max-height: 74px; }"));
    gridLayout->addWidget(edItemText, 2, 1, 1, 2);

    gridLayout->addWidget(fieldCaption(this, tr("СЛУШАЛИ:"), true, captionAlignment), 3, 0);
    edListen
        = minuteEdit(this, QStringLiteral("edListen"), tr("Введите текст в разделе <<Слушали>>"));
    edListen->setToolTip(tr("Фамилия, имя, отчество (при наличии) выступающего, краткое "
                            "содержание выступления или ссылка на прилагаемый к протоколу "
                            "документ, содержащий текст выступления"));
    gridLayout->addWidget(edListen, 3, 1, 1, 2);

    gridLayout->addWidget(fieldCaption(this, tr("ПРЕДЛОЖЕНО:"), true, captionAlignment), 4, 0);
    edPropose = minuteEdit(this, QStringLiteral("edPropose"),
                           tr("Введите текст в разделе <<Предложено>>"));
    gridLayout->addWidget(edPropose, 4, 1, 1, 2);

    QLabel *votedCaption = fieldCaption(this, tr("ГОЛОСОВАЛИ: "), true, captionAlignment);
    gridLayout->addWidget(votedCaption, 5, 0);
    lblVoteResult = new QLabel(this);
    lblVoteResult->setObjectName(QStringLiteral("lblVoteResult"));
    // The text is set through voteResult and read back from lblVoteResult in AddInDecide(), so
    // both must stay tied to the same label.
    voteResult = new WrappedTextArea(lblVoteResult, this);
    gridLayout->addWidget(voteResult, 5, 1);
    pbAddInDecide
        = boldButton(this, QStringLiteral("pbAddInDecide"), tr("Добавить в\nПОСТАНОВИЛИ"));
    setButtonWidth(pbAddInDecide, 110);
    // Stays off until fillFields() has loaded an item, since without one there is no result to
    // add.
    pbAddInDecide->setEnabled(false);
    gridLayout->addWidget(pbAddInDecide, 5, 2);

    gridLayout->addWidget(fieldCaption(this, tr("ПОСТАНОВИЛИ:"), true, captionAlignment), 6, 0);
    edDecide = minuteEdit(this, QStringLiteral("edDecide"),
                          tr("Введите текст в разделе <<Постановили>>"));
    gridLayout->addWidget(edDecide, 6, 1, 1, 2);

    pbApps = boldButton(this, QStringLiteral("pbApps"), tr("Приложения"));
    pbOkLayout->addWidget(pbApps);
    cmbPrintType = new QPopComboBox(this, true);
    cmbPrintType->setObjectName(QStringLiteral("cmbPrintType"));
    cmbPrintType->setMaxVisibleItems(7);
    pbOkLayout->addWidget(cmbPrintType);
    pbPrint = boldButton(this, QStringLiteral("pbPrint"), tr("Печать"));
    pbOkLayout->addWidget(pbPrint);

    connect(cmbPrintType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PanelProtocolLines::cmbPrintType_changed);
    connect(pbAddInDecide, &QPushButton::clicked, this, &PanelProtocolLines::AddInDecide);
    connect(pbPrint, &QPushButton::clicked, this, &PanelProtocolLines::pbPrint_clicked);
    connect(pbApps, &QPushButton::clicked, this, &PanelProtocolLines::pbApps_clicked);

    // Titles, widths and the column numbers below follow the column order of listQuery(). Column 1
    // holds the item's key and column 5 the filled flag, both hidden.
    tblReference->titles
        = QStringList { tr("Вопрос"),     QStringLiteral("item_key"), tr("Слушали"),
                        tr("Предложено"), tr("Постановили"),          QStringLiteral("All") };
    tblReference->hiddenColumns = QList<int> { 1, listColumnFilled };
    tblReference->widths
        = fitColumnWidths({ 100, 3, 100, 100, 100, 5 }, {}, { 1, listColumnFilled },
                          QApplication::desktop()->width(), 25);
    tblReference->stretchColumn = -1;
    // Each minute on more lines where the four do not fit on one; a long one shows its start,
    // and its tooltip the whole.
    tblReference->wrapColumns = { 0, 2, 3, 4 };
    tblReference->rowLinesLimit = 6;
    cmbList->holdLongItems();
    tblReference->refitOnResize = true;
    tblReference->fitFlags = 2;
    // The rows under a header of up to two rows' height.
    tblReference->setMinimumHeight((listRowsInView + 2) * tblReference->rowHeight);
}

void PanelProtocolLines::populate()
{
    populateList();
    reselectCurrentCode();
}

// Returns a flat list of caption and code pairs, which operateClearing() hands to the combo two
// strings per entry. Code "0" is the protocol; the other codes name a list, with the ending
// "Blank" for its empty form, which pbPrint_clicked() takes apart again.
QStringList PanelProtocolLines::printKeys() const
{
    QString votingForm;
    QString notification;
    // A form that could not be read offers no paper: the wrong list could be printed.
    if (!readText(QStringLiteral("SELECT voting_form FROM %1vt_meetings WHERE meeting_key = %2 ")
                      .arg(schemaPrefix, keyOrNull(meetingKey)),
                  &votingForm)
        || !readText(
            QStringLiteral("SELECT notification FROM %2vt_meetings WHERE meeting_key = %1 ")
                .arg(keyOrNull(meetingKey), schemaPrefix),
            &notification))
        return QStringList();
    QStringList keys { tr("Протокол"), QStringLiteral("0") };
    // An absentee meeting is offered no attendance list, neither filled in nor blank.
    if (votingForm != QString::number(VotingForm::Absentee))
        keys << tr("Список присутствующих") << QStringLiteral("AppOwners")
             << tr("Список присутствующих (бланк)") << QStringLiteral("AppOwnersBlank");
    keys << tr("Список приглашенных") << QStringLiteral("AppInvitedes")
         << tr("Список приглашенных (бланк)") << QStringLiteral("AppInvitedesBlank")
         << tr("Список представителей собственников") << QStringLiteral("AppDelegates")
         << tr("Список представителей собственников (бланк)")
         << QStringLiteral("AppDelegatesBlank");
    if (decimalCompare(notification, QStringLiteral("="),
                       QString::number(NotificationForm::HandDelivery)))
        keys << tr("Реестр вручения") << QStringLiteral("AppDelivery");
    return keys;
}

// The question about unsaved minutes comes before anything is touched, so a user who cancels keeps
// the form exactly as it was.
void PanelProtocolLines::operateClearing(bool changeFocus)
{
    if (!settleUnsavedMinutes(true))
        return;
    populate();
    cmbPrintType->populate(printKeys(), 2);
    clearInputs(this);
    voteResult->setText(QString());
    pbAddInDecide->setEnabled(false);
    // The refill above may bring the former choice back; a cleared form has no item chosen,
    // neither in the table nor in the combo.
    tblReference->clearSelection();
    cmbList->setCurrentIndex(-1);
    cmbPrintType->setCurrentIndex(0);
    // Called directly because setCurrentIndex() sends no signal when the index is 0 already, and
    // the tooltip would then keep its old text.
    cmbPrintType_changed();
    // The list's refill loads the item again before the form is cleared.
    loadedItem.clear();
    if (changeFocus)
        cmbList->setFocus();
}

// Builds the whole new decision from the typed text and the shown result before touching the
// field. A decision of 2000 characters goes in; one of 2001 is refused and the field stays as
// typed. The change reaches the database only with the next save, and until then it counts as
// unsaved.
void PanelProtocolLines::AddInDecide()
{
    const QString decision = decisionWithResult(edDecide->toPlainText(), lblVoteResult->text());
    // The result goes in whole or not at all: the field would drop its end without a word.
    if (decision.size() > minuteLimit) {
        QMessageBox::warning(this, tr("Протокол"),
                             tr("Поле \"ПОСТАНОВИЛИ\" вмещает не более %1 знаков: итог "
                                "голосования в него не помещается. Сократите запись.")
                                 .arg(minuteLimit));
        return;
    }
    // One step of the field's undo.
    QTextCursor cursor(edDecide->document());
    // Inserting over a full selection keeps the undo history, which setPlainText() would discard.
    cursor.select(QTextCursor::Document);
    cursor.insertText(decision);
    // The cursor above is separate from the editor's own; handing it over puts the caret after the
    // inserted text.
    edDecide->setTextCursor(cursor);
}

// The checks and questions run before the print dialog, and the report is built last, so a print
// that is declined or refused leaves no work behind.
void PanelProtocolLines::pbPrint_clicked()
{
    if (!meetingStillStored(meetingKey) || !PbPrintEnabled(true))
        return;
    PrnSettings settings;
    QString sheet = cmbPrintType->currentCode();
    if (sheet == QLatin1String("0") && !outdatedResultsAccepted())
        return;
    // The protocol, and the notice's copy attached to it, name who called the meeting.
    if (sheet == QLatin1String("0")
        && !initiatorAbsenceAccepted(this, tr("Протокол"), meetingKey, tr("протокол")))
        return;
    // The flag has to be read before the ending is removed. "AppOwnersBlank" gives blank = true
    // and the sheet "AppOwners"; "0" and "AppDelivery" pass unchanged with blank = false.
    const bool blank = sheet.contains(QLatin1String("Blank"));
    sheet.remove(QStringLiteral("Blank"));
    if (showPrnDialog(this, tr("Протокол"), PrnShowCopies, QStringList(), QStringList(), 32,
                      &settings)
        != 1)
        return;
    // Filled in by the report through the pointer. Any text in it means there is no report to
    // print, so the path is not used.
    QString refusal;
    const QString path = underProgress(tr("Формируется протокол…"), [&] {
        return CreateProtocolReport(meetingKey, sheet, blank, &refusal);
    });
    if (!refusal.isEmpty()) {
        QMessageBox::information(this, tr("Протокол"), refusal);
        return;
    }
    // The protocol handed out, printed (from the preview as well) or written to a PDF, is the one
    // its meeting keeps once its day has passed; one only looked at, or whose print failed,
    // leaves the meeting open to the corrections it shows.
    if (printReportFile(path, &settings) && sheet == QLatin1String("0"))
        HeldMeetings::recordProtocolPrint(meetingKey);
}

// An empty optional means the check itself failed, and the print stops. An empty list passes
// without a question. Otherwise the user decides, with No as the default so that a stray Enter
// does not print.
bool PanelProtocolLines::outdatedResultsAccepted()
{
    const std::optional<QStringList> items = itemsWithOutdatedResults(meetingKey);
    if (!items)
        return false;
    // The decision keeps the figures it was given; the protocol's table prints today's.
    return items->isEmpty()
        || QMessageBox::question(
               this, tr("Протокол"),
               tr("В разделе ПОСТАНОВИЛИ по вопросам повестки дня № %1 остались итоги "
                  "голосования, добавленные до изменения голосов: в протоколе они разойдутся с "
                  "итогами голосования по вопросу. Исправьте решение или замените итоги кнопкой "
                  "\"Добавить в ПОСТАНОВИЛИ\".\nПечатать протокол как есть?")
                   .arg(items->join(QStringLiteral(", "))),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void PanelProtocolLines::pbApps_clicked()
{
    // show() returns at once, so nothing here waits for the window or takes a result from it.
    auto *window = new DlgApps(QApplication::activeWindow(), meetingKey);
    window->show();
}

// Tells whether the protocol can be printed and puts the reasons against it in the button's
// tooltip; the button itself is not disabled. The message has three states: no value for a failed
// read, an empty text for a meeting that is ready, and otherwise the reasons. needMessage is true
// for a click, which needs an answer on screen, and false when only the sheet type changed.
bool PanelProtocolLines::PbPrintEnabled(bool needMessage)
{
    const std::optional<QString> message = protocolReadiness(meetingKey);
    // A read that failed has been said; what it left empty is no fault of the meeting.
    if (!message) {
        pbPrint->setToolTip(QString());
        return false;
    }
    pbPrint->setToolTip(*message);
    if (needMessage && !message->isEmpty())
        QMessageBox::critical(nullptr, tr("Ошибка"), *message);
    return message->isEmpty();
}

// The tooltip speaks of the protocol alone, so choosing another sheet removes what an earlier
// choice left there.
void PanelProtocolLines::cmbPrintType_changed()
{
    if (cmbPrintType->currentCode() == QLatin1String("0"))
        PbPrintEnabled(false);
    else
        pbPrint->setToolTip(QString());
}

// Reads the columns by position, so their order must match selectQuery(): wording, heard,
// proposed, decided.
void PanelProtocolLines::fillFields(const QSqlQuery &query)
{
    edItemText->setPlainText(variantText(query.value(0)));
    edListen->setPlainText(variantText(query.value(1)));
    edPropose->setPlainText(variantText(query.value(2)));
    edDecide->setPlainText(variantText(query.value(3)));
    loadedItem = cmbList->currentCode();
    // Read back from the editors rather than from the query, so that whatever an editor does to
    // the text on loading is not taken for a change by the user. It must therefore follow the
    // setPlainText() calls.
    loadedMinutes = typedMinutes();
    pbAddInDecide->setEnabled(!cmbList->currentCode().isEmpty());
    showVoteResult();
}

void PanelProtocolLines::showVoteResult()
{
    const QString itemKey = cmbList->currentCode();
    // A result whose reads failed, said already, shows nothing.
    voteResult->setText(itemKey.isEmpty() ? QString()
                                          : voteResultText(itemKey, nullptr).value_or(QString()));
}

// settleUnsavedMinutes() puts the texts back by index 0, 1 and 2, so this order must not change on
// its own.
QStringList PanelProtocolLines::typedMinutes() const
{
    return { edListen->toPlainText(), edPropose->toPlainText(), edDecide->toPlainText() };
}

// An empty loadedItem means the editors' text belongs to no item, so there is nothing to save. The
// texts are compared by content: a change typed and then taken back is no change.
bool PanelProtocolLines::hasUnsavedMinutes() const
{
    return !loadedItem.isEmpty() && typedMinutes() != loadedMinutes;
}

// Returns true when the caller may replace the editors' text and false when the user stays with
// it. With cancellable false, a save that fails does not hold the caller back.
bool PanelProtocolLines::settleUnsavedMinutes(bool cancellable)
{
    if (!hasUnsavedMinutes())
        return true;
    const int answer = askToSaveChanges(
        this, tr("Протокол"), tr("Записи по вопросу изменены. Сохранить изменения?"), cancellable);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Save) {
        // The minutes go to the item they were typed for, whatever the list shows by now.
        if (cmbList->currentCode() != loadedItem) {
            // Without the blocker the selection would reach operateSelection(), which would reload
            // the stored minutes over the typed ones just before they are saved.
            const QSignalBlocker quiet(cmbList);
            cmbList->select(loadedItem);
        }
        // A successful save empties loadedItem in transactSave(), and that is how the check below
        // tells it from a failed one.
        operateSaving();
        // A save refused or failed keeps the minutes where the user may stay with them.
        if (cancellable && hasUnsavedMinutes())
            return false;
    } else {
        // Dropped, the minutes give way to the stored ones.
        edListen->setPlainText(loadedMinutes.at(0));
        edPropose->setPlainText(loadedMinutes.at(1));
        edDecide->setPlainText(loadedMinutes.at(2));
    }
    // From here until the next fillFields() nothing counts as loaded, so the caller's further
    // steps do not ask again.
    loadedItem.clear();
    return true;
}

// Suppose item 12 is loaded with changes and the user picks 15. On Cancel the combo and the table
// go back to 12 and the editors are left alone. On Save the combo is set to 12 for the save, so 15
// has to be selected again; that second pass finds loadedItem empty, asks nothing and loads 15.
// When the loaded item itself is chosen, no question is asked.
void PanelProtocolLines::operateSelection(int index)
{
    const QString chosen = cmbList->currentCode();
    if (chosen != loadedItem && !settleUnsavedMinutes(true)) {
        const QSignalBlocker quiet(cmbList);
        cmbList->select(loadedItem);
        // The combo's index serves as the table's row number, so both must list the items in the
        // same order.
        tblReference->selectRow(cmbList->currentIndex());
        return;
    }
    // A save clears the form: the item chosen is chosen again.
    if (cmbList->currentCode() != chosen) {
        // This selection brings control back into this method, which does the loading; going on
        // here as well would load the item twice.
        cmbList->select(chosen);
        return;
    }
    QReferencePanel::operateSelection(index);
}

void PanelProtocolLines::clearRecord()
{
    QReferencePanel::clearRecord();
    // Otherwise the emptied editors would differ from loadedMinutes and pass for unsaved changes.
    loadedItem.clear();
}

// loadedItem is dropped only after the base class reports success. After a failure it stays, so
// the minutes still count as unsaved.
bool PanelProtocolLines::transactSave()
{
    if (!QReferencePanel::transactSave())
        return false;
    loadedItem.clear();
    return true;
}

// Returning false stops the save. Minutes are closed once the meeting has a protocol on record,
// which pbPrint_clicked() reports after handing one out. A failed lookup also stops the save,
// since it cannot be known whether the minutes are still open. Without an integer key there is
// nothing to protect: updateQuery() then returns no statement.
bool PanelProtocolLines::preSave()
{
    if (!isIntegerKey(cmbList->currentCode()))
        return true;
    QString meeting;
    if (!HeldMeetings::protocolledMeeting(meetingKey, &meeting))
        return false;
    if (meeting.isEmpty())
        return true;
    refuseSave(tr("Ошибка сохранения"),
               HeldMeetings::protocolKeptText(
                   meeting, tr("его записи по вопросам повестки дня изменить нельзя!")),
               edDecide);
    return false;
}

QString PanelProtocolLines::updateQuery()
{
    const QString itemKey = cmbList->currentCode();
    if (!isIntegerKey(itemKey))
        return QString();
    // One arg() call with all five values fills the placeholders in a single pass. With chained
    // calls, a "%1" typed in the minutes would itself be taken for a placeholder. The key goes in
    // without quotes, hence the integer check above.
    return QStringLiteral("UPDATE %5VT_meeting_items SET (listen, propose, decide) = (%2, %3, %4) "
                          "WHERE item_key = %1")
        .arg(itemKey, typedTextLiteral(edListen), typedTextLiteral(edPropose),
             typedTextLiteral(edDecide), schemaPrefix);
}

// Items are neither added nor deleted in this panel, only their minutes are edited, so this query
// and deleteQuery() are empty.
QString PanelProtocolLines::insertQuery()
{
    return QString();
}

QString PanelProtocolLines::selectQuery()
{
    // A minute stored as a single space is read as NULL, so its editor opens empty.
    return QStringLiteral("SELECT item_number || '. ' || item_text, case when listen=' ' then NULL "
                          "else listen end, case when propose=' ' then NULL else propose end, "
                          "case when decide=' ' then NULL else decide end FROM %2VT_meeting_items "
                          "WHERE item_key =%1")
        .arg(keyOrNull(cmbList->currentCode()), schemaPrefix);
}

QString PanelProtocolLines::deleteQuery()
{
    return QString();
}

QString PanelProtocolLines::listQuery()
{
    // The last column adds 1 for each minute that is not blank and gives 1 only for a sum of 3.
    // With "proposed" left blank the sum is 1 + 0 + 1 = 2, and the flag is 0. A NULL minute falls
    // to the else branch and counts as blank, as does one made of spaces.
    return QStringLiteral(
               "SELECT item_number || '. ' || item_text, item_key, listen, propose, decide, case "
               "when case when length(trim(listen))>0 then 1 else 0 end+case when "
               "length(trim(propose))>0 then 1 else 0 end+case when length(trim(decide))>0 then 1 "
               "else 0 end =3 then 1 else 0 end FROM %1VT_meeting_items MI WHERE meeting_key = %2 "
               "ORDER BY item_number")
        .arg(schemaPrefix, keyOrNull(meetingKey));
}

// Empty because no item is created here, so no new key is needed.
void PanelProtocolLines::newKey() { }
