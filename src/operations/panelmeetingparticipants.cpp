/*
 * Keeps the participants of one meeting: a table with their votes and premises, a card that edits
 * one of them, and the agenda item that elects a chairman, secretary or counting member. The type
 * on the card decides whether owners, invited people or firms are offered, and the same choice
 * later picks the key column that is written. Refusals for recorded votes and drawn-up protocols
 * are worked out before a save or deletion, then asked again inside it after holdMeetingVotes().
 * The election is settled in validate() and written in preSave(), so the row's query runs with
 * electionNumber already known.
 */
#include "panelmeetingparticipants.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "columnwidths.h"
#include "decimaltext.h"
#include "decisionfigures.h"
#include "dlginviteds.h"
#include "dlgownervoiting.h"
#include "dlgself.h"
#include "dlgtenants.h"
#include "frmsumowners.h"
#include "globals.h"
#include "heldmeetings.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "meetingforms.h"
#include "narrowrows.h"
#include "ownersql.h"
#include "panelinviteds.h"
#include "panelownervoiting.h"
#include "panelself.h"
#include "panelsumowners.h"
#include "paneltenants.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "transactions.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const int reasonLimit = 500;
const int commentLimit = 500;
// On Qt 5's scale of font weights this lies between QFont::Light (25) and QFont::Normal (50).
const int lightWeight = 35;
// The name shown for a participant: the owner's person if there is an owner key, else the firm,
// else the invited one. It works only in a query that calls the participants MP and joins persons,
// inviteds and firms, as listQuery() does.
const QString participantColumn = QStringLiteral(
    "case when MP.owner_key IS NULL then case when firm_key IS NULL then invited_name else "
    "firm_name end else person_name end");

// The combo boxes and query results give codes as text, so the type constants are turned into text
// once here and compared as such.
QString typeText(int code)
{
    return QString::number(code);
}

// The types whose participant may be elected, with the caption of the election check.
QString electionCaption(const QString &type)
{
    if (type == typeText(ParticipantType::Chairman))
        return PanelMeetingParticipants::tr("Выборы председателя включены в повестку дня");
    if (type == typeText(ParticipantType::Secretary))
        return PanelMeetingParticipants::tr("Выборы секретаря включены в повестку дня");
    if (type == typeText(ParticipantType::CountingMember))
        return PanelMeetingParticipants::tr(
            "Выборы члена счётной комиссии включены в повестку дня");
    // An empty caption means that the type is not elected; TypeChanged() hides the election check
    // on it.
    return QString();
}

// Whether an item of the agenda elects the participant MP: what the election check shows. A link
// no item carries elects nobody, so the check stands as for none.
QString electedByItem()
{
    // A subquery tied to the outer row, so the query around it must name the participants table
    // MP. With a NULL election_in_current the comparison holds for no item and the result is 0,
    // the same as for a number that no item of the meeting has.
    return QStringLiteral("case when exists (SELECT MI.item_key FROM %1vt_meeting_items MI WHERE "
                          "MI.meeting_key = MP.meeting_key AND MI.item_number = "
                          "MP.election_in_current) then 1 else 0 end")
        .arg(schemaPrefix);
}

// The form's rows; the narrow ones hold, where the window is narrow, the check boxes that stand
// at the end of the row above them where it is wide.
enum FormRow {
    // The values are the row numbers of the grid, 0 to 7 from top to bottom: a row put in between
    // moves those below it.
    ListRow,
    ListNarrowRow,
    TypeRow,
    TypeNarrowRow,
    ReasonRow,
    CommentRow,
    QuorumRow,
    RolesRow
};

// Bold marks a caption whose field must be filled in; ParticipantChanged() switches the reason's
// caption with it.
void setCaptionWeight(QLabel *label, bool bold)
{
    setFontWeight(label, bold ? QFont::Bold : lightWeight);
}

} // namespace

// The constructor's parameter has the name of the member, so inside the body meetingKey means the
// parameter. The list of participants is not asked for in this body; populate() reads it.
PanelMeetingParticipants::PanelMeetingParticipants(QWidget *parent, const QString &initialCode,
                                                   bool emitSignals, const QString &meetingKey)
    : QReferencePanel(parent, DeferredInit | FitRowHeights | (emitSignals ? EmitSignals : 0),
                      initialCode)
    , meetingKey(meetingKey)
{
    setObjectName(QStringLiteral("PanelMeetingParticipants"));
    buildWidgets();
    createActions();
    deleteQuestion = tr("Удалить участника собрания?");
}

// Lays the card out on a grid of five columns, of which only column 3, the participant's name,
// stretches. Signals are connected after the widgets have their first values, so that building the
// form does not run the slots.
void PanelMeetingParticipants::buildWidgets()
{
    dropNameField();
    // The list's caption and combo box leave the cells the base class gave them: the caption
    // returns to ListRow below, the combo box gets its place through NarrowRows.
    gridLayout->removeWidget(lblList);
    gridLayout->removeWidget(cmbList);
    // The type keeps the room of its longest entry where the tab has it: a stretched column
    // would share the room without regard to it.
    for (int column = 0; column < 5; ++column)
        gridLayout->setColumnStretch(column, column == 3 ? 1 : 0);

    lblList->setText(tr("Участники собрания"));
    keepComboNarrow(cmbList);
    gridLayout->addWidget(lblList, ListRow, 0);
    cbAll = new QCheckBox(tr("Отображать собственников"), this);
    cbAll->setObjectName(QStringLiteral("cbAll"));
    // Ticked before followAllCheck(true) connects the check, so this reads no list.
    cbAll->setChecked(true);

    gridLayout->addWidget(fieldCaption(this, tr("Тип участника"), true), TypeRow, 0);
    cmbType = new QPopComboBox(this, true);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    cmbType->setMaxVisibleItems(30);
    cmbType->setProperty("necessary", tr("Выберите тип участника собрания"));
    cmbType->populate(internalListQuery(InternalListType::ParticipantType, 1));
    preferWholeEntries(cmbType);
    gridLayout->addWidget(cmbType, TypeRow, 1);
    lblParticipant = fieldCaption(this, tr("ФИО"), true);
    lblParticipant->setObjectName(QStringLiteral("lblParticipant"));
    gridLayout->addWidget(lblParticipant, TypeRow, 2);
    // Keeps its class name as object name: the form helpers clear and check it by that name.
    cmbParticipant = new QPopComboBoxWithRefDialog(this);
    cmbParticipant->cmbComboBox->setMaxVisibleItems(30);
    // Column 2 is the third one of the owners' query in populateComboBox(), the premises and birth
    // date that tell namesakes apart. The queries for invited people and firms have two columns
    // and bring no such text.
    cmbParticipant->cmbComboBox->setDistinctionColumn(2);
    keepComboNarrow(cmbParticipant->cmbComboBox);
    cmbParticipant->setProperty("necessary", tr("Выберите участника собрания"));
    gridLayout->addWidget(cmbParticipant, TypeRow, 3, 1, 2);
    cbCurrent = new QCheckBox(tr("Выборы включены в повестку дня"), this);
    cbCurrent->setObjectName(QStringLiteral("cbCurrent"));
    cbCurrent->hide();
    cbFirm = new QCheckBox(tr("Управляющая организация"), this);
    cbFirm->setObjectName(QStringLiteral("cbFirm"));
    cbFirm->hide();
    // Each entry gives the place in a wide window, then the one in a narrow one. cmbList spans 3
    // columns from column 1, or 4 when narrow; cbAll stands in column 4, or moves to a row of its
    // own across all 5.
    new NarrowRows(this, gridLayout,
                   { { cmbList, ListRow, 1, 3, ListRow, 1, 4 },
                     { cbAll, ListRow, 4, 1, ListNarrowRow, 0, 5, Qt::AlignRight } });
    // Under the name, which keeps the row's room for itself and the type on every screen.
    gridLayout->addWidget(cbCurrent, TypeNarrowRow, 0, 1, 5, Qt::AlignRight);
    // Both checks share one cell. They do not meet there: TypeChanged() shows cbFirm for the
    // initiator, a type for which electionCaption() gives no text and cbCurrent is hidden.
    gridLayout->addWidget(cbFirm, TypeNarrowRow, 0, 1, 5, Qt::AlignRight);

    lblReason = wrappedCaption(this, tr("Цель присутствия на собрании"), false);
    lblReason->setObjectName(QStringLiteral("lblReason"));
    lblReason->setAlignment(Qt::AlignRight | Qt::AlignTop);
    gridLayout->addWidget(lblReason, ReasonRow, 0, Qt::AlignTop);
    edReason = fixedTextEdit(this, QStringLiteral("edReason"), 48);
    keepWithinLength(edReason, reasonLimit);
    // Closed until ParticipantChanged() finds an invited participant who represents no owner.
    edReason->setEnabled(false);
    gridLayout->addWidget(edReason, ReasonRow, 1, 1, 4);
    gridLayout->addWidget(
        fieldCaption(this, tr("Примечание"), false, Qt::AlignRight | Qt::AlignTop), CommentRow, 0,
        Qt::AlignTop);
    edComment = fixedTextEdit(this, QStringLiteral("edComment"), 48);
    keepWithinLength(edComment, commentLimit);
    gridLayout->addWidget(edComment, CommentRow, 1, 1, 4);

    // The quorum and the roles are read whole, on more lines where the window is narrow.
    lblQuorum1 = fieldCaption(this, QString(), false, Qt::AlignLeft | Qt::AlignVCenter);
    lblQuorum1->setObjectName(QStringLiteral("lblQuorum1"));
    lblQuorum1->setWordWrap(true);
    gridLayout->addWidget(lblQuorum1, QuorumRow, 0, 1, 5);
    lblQuorum2 = fieldCaption(this, QString(), false, Qt::AlignLeft | Qt::AlignVCenter);
    lblQuorum2->setObjectName(QStringLiteral("lblQuorum2"));
    lblQuorum2->setWordWrap(true);
    gridLayout->addWidget(lblQuorum2, RolesRow, 0, 1, 5);

    pbListOwners = new QPushButton(tr("Собственники"), this);
    pbListOwners->setObjectName(QStringLiteral("pbListOwners"));
    // In a dialog an auto-default button can be pressed by Enter typed in another field, which
    // here would open the owners' window.
    pbListOwners->setAutoDefault(false);
    setFontWeight(pbListOwners, QFont::Bold);
    pbOkLayout->addWidget(pbListOwners);

    connect(pbListOwners, &QPushButton::clicked, this,
            &PanelMeetingParticipants::pbListOwners_clicked);
    // Connected after cmbType was filled above, so the filling itself does not run TypeChanged().
    connect(cmbType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PanelMeetingParticipants::TypeChanged);
    connect(cmbParticipant->cmbComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PanelMeetingParticipants::ParticipantChanged);
    connect(cmbParticipant, &QPopComboBoxWithRefDialog::selectFromList, this,
            &PanelMeetingParticipants::comboBox_select);
    followAllCheck(true);
    connect(cbFirm, &QCheckBox::stateChanged, this, &PanelMeetingParticipants::cbFirm_changed);
    connect(tblReference->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &PanelMeetingParticipants::ChangeOrder);
    connect(tblReference, &QAbstractItemView::doubleClicked, this,
            &PanelMeetingParticipants::DblClick);

    // One title for each column of listQuery(), in its order. Other methods rely on the positions:
    // DblClick() reads 1 and 2, populateList() reads 1 and writes 5, ChangeOrder() answers to 4
    // and sorts by 6. A column added to the query moves all of these.
    tblReference->titles = QStringList { QString(),
                                         QStringLiteral("participant_key"),
                                         tr("Тип"),
                                         tr("ФИО"),
                                         tr("№ помещ."),
                                         tr("Голосов"),
                                         tr("№ помещ. для упорядоч"),
                                         QStringLiteral("distinction") };
    // Hidden columns stay in the model, where the key, the sorting text and the distinction are
    // still read.
    tblReference->hiddenColumns = QList<int> { 0, 1, 6, 7 };
    // An owner of two premises and namesakes each read as their own row.
    tblReference->model->distinctionColumn = 7;
    tblReference->model->namedColumns = { PopNameColumn, 3 };
    tblReference->setSortingEnabled(true);
    // Type, premises and votes show their whole titles in this platform's fonts.
    tblReference->widths
        = widenToCaptions(tblReference->horizontalHeader(),
                          fitColumnWidths({ 3, 3, 100, 630, 70, 100, 5, 5 }, { 4 }, { 0, 1, 6, 7 },
                                          QApplication::desktop()->width(), 25),
                          tblReference->titles, { 2, 4, 5 });
    // Votes to the right also where a row has none (an integer 0 among decimals).
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    // One entry for each of the eight columns, in the order of the titles.
    tblReference->setColumnsAlignment({ left, right, left, left, left, right, left, left });
    // Premises and votes as wide as their values; the names take what they leave of the list's
    // width, on more lines where a name needs them, so that every value shows whole. In a narrow
    // window the long types take more lines too rather than leave the names a word's width.
    tblReference->wrapColumns = { 3, 2 };
    tblReference->stretchColumn = 3;
    tblReference->refitOnResize = true;
    tblReference->fitFlags = 2;
}

// Connects or cuts off the rereading that a click on cbAll starts. Qt::UniqueConnection keeps a
// second call with true from adding another connection, which would read the list twice on one
// click.
void PanelMeetingParticipants::followAllCheck(bool on)
{
    if (on)
        connect(cbAll, &QCheckBox::stateChanged, this, &PanelMeetingParticipants::cbAll_changed,
                Qt::UniqueConnection);
    else
        disconnect(cbAll, &QCheckBox::stateChanged, this, &PanelMeetingParticipants::cbAll_changed);
}

// listQuery() looks at the state of cbAll, so a new state needs the list read again.
void PanelMeetingParticipants::cbAll_changed()
{
    populateList();
    GetQuorum();
}

// Reads the list and the quorum anew and puts the chosen participant back. The check is cut off
// for the duration and followed again at the end, on the failure path too, since that path does
// not return early.
void PanelMeetingParticipants::populate()
{
    followAllCheck(false);
    // Must stand before the two reads, so that a failure in either of them is noticed by failed()
    // below.
    const SqlFailureWatch reads;
    populateList();
    GetQuorum();
    // Neither the participants nor their quorum stand beside a read that failed.
    if (reads.failed()) {
        tblReference->populate(QStringList(), 0, false);
        forgetQuorum();
    }
    // Comes after the list is final: the choice is looked up among the rows just read.
    reselectCurrentCode();
    followAllCheck(true);
}

void PanelMeetingParticipants::refreshOwnersFigures()
{
    // The row of the participant on the card is chosen again without loading him anew.
    const QSignalBlocker keepCard(cmbList);
    populate();
}

// Empties the card for a new record. The list is read first because populate() chooses the current
// participant again; clearing the inputs and the selection before it would be undone.
void PanelMeetingParticipants::operateClearing(bool)
{
    // The owners check is no input of the record: it keeps its state and its list.
    const QSignalBlocker keepAll(cbAll);
    // clearInputs() works on the whole panel, cbAll included, so the state is remembered here and
    // put back at the end. The blocker above keeps both changes from reading the list again.
    const bool all = cbAll->isChecked();
    populate();
    clearInputs(this);
    cmbList->setCurrentIndex(-1);
    tblReference->clearSelection();
    cbAll->setChecked(all);
}

// Kept as a statement of its own because it is run in two ways: meetingHouse() wants just the
// text, while pbListOwners_clicked() must also know whether the read succeeded.
QString PanelMeetingParticipants::meetingHouseStatement() const
{
    return QStringLiteral("SELECT house_code FROM %1VT_meetings WHERE meeting_key = %2")
        .arg(schemaPrefix, keyOrNull(meetingKey));
}

QString PanelMeetingParticipants::meetingHouse() const
{
    return selectText(meetingHouseStatement());
}

// Tells from which table the participant comes. A firm is offered only to an initiator with cbFirm
// ticked; the management company's type draws on the invited people, like the invited type itself.
// Every other chosen type means an owner. populateComboBox(), participantKey() and
// comboBox_select() all ask here, so the offered list, the written key and the opened window
// agree.
int PanelMeetingParticipants::cmbParticipantType()
{
    const QString type = cmbType->currentCode();
    if (type.isEmpty())
        return ParticipantSource::None;
    if (type == typeText(ParticipantType::Initiator))
        return cbFirm->isChecked() ? ParticipantSource::Firm : ParticipantSource::Owner;
    if (type == typeText(ParticipantType::ManagementCompany)
        || type == typeText(ParticipantType::Invited))
        return ParticipantSource::Invited;
    return ParticipantSource::Owner;
}

// Adapts the card to the type: which check is seen, who is offered, and whether the reason is
// open.
void PanelMeetingParticipants::TypeChanged()
{
    const QString type = cmbType->currentCode();
    const QString caption = electionCaption(type);
    // A tick made for one office must not pass to the next type chosen; fillFields() therefore
    // sets the check after it has selected the type.
    cbCurrent->setChecked(false);
    cbCurrent->setVisible(!caption.isEmpty());
    const bool initiator = type == typeText(ParticipantType::Initiator);
    cbFirm->setVisible(initiator);
    // Unticking a ticked cbFirm runs cbFirm_changed(), which restores the caption and refills the
    // combo box for the new type. The two values remembered below are taken after that, so they
    // belong to the refilled list and not to the firms.
    if (!initiator)
        cbFirm->setChecked(false);
    if (!caption.isEmpty())
        cbCurrent->setText(caption);

    // A person stays chosen when the new type draws on the same table: from chairman to secretary
    // both lists hold owners, and the same owner is selected again. From chairman to invited the
    // code is dropped, as it would be a key of another table.
    const int sourceBefore = currentSource;
    const QString codeBefore = cmbParticipant->cmbComboBox->currentCode();
    populateComboBox();
    // The reason is closed before the reselection below, because selecting may run
    // ParticipantChanged(), which opens it again for an invited participant without an owner.
    setCaptionWeight(lblReason, false);
    edReason->setEnabled(false);
    if (currentSource == sourceBefore)
        cmbParticipant->cmbComboBox->select(codeBefore);
}

void PanelMeetingParticipants::cbFirm_changed()
{
    lblParticipant->setText(cbFirm->isChecked() ? tr("УО") : tr("ФИО"));
    populateComboBox();
}

// Fills the participant's combo box from the table that belongs to the type. In each query the
// first column is the text shown and the second the code that is saved.
void PanelMeetingParticipants::populateComboBox()
{
    // Remembered for two readers: TypeChanged() compares it with the source before the change, and
    // fillFields() picks the stored key column by it.
    currentSource = cmbParticipantType();
    QPopComboBox *combo = cmbParticipant->cmbComboBox;
    switch (currentSource) {
    case ParticipantSource::Invited:
        combo->populate(QStringLiteral("SELECT invited_name, invited_key FROM %1VT_inviteds "
                                       "ORDER BY 1")
                            .arg(schemaPrefix));
        break;
    // Both date limits are strict: a contract from the 1st to the 10th covers a meeting on the 2nd
    // to the 9th, but not one on the 1st or the 10th. A contract without an end date stays open.
    // DISTINCT folds the repeats that arise when a firm has both types or the house several
    // fitting contracts.
    case ParticipantSource::Firm:
        // The contract belongs to the house; the meeting's date is compared where it is
        // stored, so its display form never enters the comparison.
        combo->populate(
            QStringLiteral(
                "SELECT DISTINCT F.Firm_Name, F.Firm_Code FROM %1Firms F JOIN %1Firm_Types FT "
                "ON FT.Firm_Code = F.Firm_Code JOIN %1house_firms HF ON HF.firm_code = "
                "F.Firm_Code AND HF.house_code = %2 JOIN %1House_Management_Contracts HMC ON "
                "HMC.house_code = %2 JOIN %1VT_meetings M ON M.meeting_key = %3 AND "
                "M.house_code = HMC.house_code WHERE HMC.Contract_Start_Date < M.meeting_date "
                "AND (HMC.Contract_End_Date IS NULL OR HMC.Contract_End_Date > M.meeting_date) "
                "AND F.Archive = 0 AND (FT.Firm_Type = %4 OR FT.Firm_Type = %5) ORDER BY 1")
                .arg(schemaPrefix, keyOrNull(meetingHouse()), keyOrNull(meetingKey),
                     QStringLiteral("721"), QStringLiteral("722")));
        if (combo->count() == 0) {
            QMessageBox::critical(this, tr("Ошибка"),
                                  tr("Нет управляющих организаций для выбранного дома. Введите "
                                     "данные в справочник <<Управляющая органиация>>."));
            cmbParticipant->setFocus();
        } else {
            combo->selectSingle();
        }
        break;
    // Two accounts are joined: A, the person's own, decides whether he belongs to the meeting's
    // house, while OA, the ownership's, supplies the distinction. The left join keeps an owner
    // whose ownership has no account.
    case ParticipantSource::Owner:
        // An owner of two premises and namesakes are told apart by the ownership's premises
        // and the birth date.
        combo->populate(
            QStringLiteral("SELECT person_name, owner_key, %3 FROM %1VT_owners O JOIN %1persons "
                           "P ON P.person_code = O.person_code JOIN %1accounts A ON "
                           "A.account_code = P.account_code LEFT JOIN %1accounts OA ON "
                           "OA.account_code = O.account_code WHERE A.house_code = %2 ORDER BY 1, "
                           "3")
                .arg(schemaPrefix, keyOrNull(meetingHouse()),
                     OwnerSql::ownerDistinctionSql(QStringLiteral("P"), QStringLiteral("OA"))));
        break;
    default:
        combo->populate(QString());
        break;
    }
}

// Decides what the reason field holds. For any type but the invited it is emptied and closed; for
// an invited person who represents an owner it is written by the program; for any other invited
// one it must be typed.
void PanelMeetingParticipants::ParticipantChanged()
{
    // The demand is withdrawn first, so that both early returns leave the field optional; only the
    // last branch sets it again.
    edReason->setProperty("necessary", QString());
    if (cmbType->currentCode() != typeText(ParticipantType::Invited)) {
        setCaptionWeight(lblReason, false);
        edReason->setEnabled(false);
        edReason->clear();
        return;
    }
    // An owner key on the invited person's record makes him that owner's representative.
    const QString owner
        = selectText(QStringLiteral("SELECT owner_key FROM %1VT_inviteds WHERE invited_key = %2")
                         .arg(schemaPrefix, keyOrNull(cmbParticipant->cmbComboBox->currentCode())));
    if (!owner.isEmpty()) {
        setCaptionWeight(lblReason, false);
        edReason->setEnabled(false);
        // Builds the owner's name and address, leaving out a missing part together with its comma.
        // With no building and no room, flat 15 gives "name (house, кв. 15)".
        const QString ownerText = selectText(
            QStringLiteral(
                "SELECT person_name ||' (' || H.house_name || case when A.building IS NULL then "
                "'' else ', стр. ' || A.building end || case when A.flat IS NULL then '' else "
                "', кв. ' || A.flat end || case when A.room IS NULL then '' else ', комн. ' || "
                "A.room end ||')' FROM %1VT_owners T JOIN %1persons P ON P.person_code = "
                "T.person_code JOIN %1accounts A ON A.account_code = T.account_code JOIN "
                "%1houses H ON A.house_code = H.house_code WHERE T.archive = 0 AND owner_key = "
                "%2 ORDER BY 1")
                .arg(schemaPrefix, keyOrNull(owner)));
        // The field is closed to typing, yet participantValues() takes its text all the same, so
        // this sentence is stored as the reason.
        edReason->setPlainText(tr("Представитель собственника %1").arg(ownerText));
        return;
    }
    setCaptionWeight(lblReason, true);
    edReason->setEnabled(true);
    edReason->setProperty("necessary", tr("Введите цель присутствия на собрании"));
}

// Opens the reference window that fits the source. For owners and invited people the saved row is
// selected at once; a firm is selected in two steps, since its code and the success of its
// contract arrive by separate signals.
void PanelMeetingParticipants::comboBox_select(QPopComboBoxWithRefDialog *comboBox,
                                               const QString &code)
{
    QWidget *parent = QApplication::activeWindow();
    const int source = cmbParticipantType();
    if (source == ParticipantSource::Firm) {
        // Forgets the firm of an earlier window, so that a contract saved now cannot select that
        // one.
        firmCode.clear();
        auto *window = new DlgSelf(parent, code, true);
        connect(window->panel, &PanelSelf::rowSaved, this,
                &PanelMeetingParticipants::SaveFirmCodeFromRefDialog);
        connect(window->panel, &PanelSelf::ContractAndFirmSaved, this,
                &PanelMeetingParticipants::ContractSavedFromRefDialog);
        window->show();
        return;
    }
    if (source == ParticipantSource::Invited) {
        auto *window = new DlgInviteds(parent, code, true);
        connect(window->panel, &PanelInviteds::rowSaved, comboBox,
                &QPopComboBoxWithRefDialog::savedAndSelected);
        connect(window->panel, &PanelInviteds::ownersChanged, this,
                &PanelMeetingParticipants::OwnersChanged);
        window->show();
        return;
    }
    auto *window = new DlgTenants(parent, code, true);
    connect(window->panel, &PanelTenants::rowSaved, comboBox,
            &QPopComboBoxWithRefDialog::savedAndSelected);
    connect(window->panel, &PanelTenants::ownersChanged, this,
            &PanelMeetingParticipants::OwnersChanged);
    window->show();
}

// Only notes the code; ContractSavedFromRefDialog() selects the firm when the contract is saved
// too.
void PanelMeetingParticipants::SaveFirmCodeFromRefDialog(const QString &code)
{
    firmCode = code;
}

void PanelMeetingParticipants::ContractSavedFromRefDialog(bool SaveOk)
{
    // Waits for the contract because the firms' query in populateComboBox() joins the house's
    // contracts: without a fitting one the new firm would not be in the list to select.
    if (SaveOk)
        cmbParticipant->savedAndSelected(firmCode);
}

void PanelMeetingParticipants::pbListOwners_clicked()
{
    // Without its house the window would offer the owners of every house.
    QString house;
    if (!readText(meetingHouseStatement(), &house))
        return;
    auto *window = new FrmSumOwners(QApplication::activeWindow(), house, meetingKey);
    window->show();
    window->panel->loadRows();
    // Qt calls the receivers in the order of connection, so this list is read again before
    // ItemAdded goes out to the other tabs.
    connect(window->panel, &PanelSumOwners::AddedParticipants, this,
            &PanelMeetingParticipants::populate);
    // The voting tabs and the protocol's area check count the new owners as well.
    connect(window->panel, &PanelSumOwners::AddedParticipants, this,
            &PanelMeetingParticipants::ItemAdded);
}

// Opens the voting of the participant double-clicked. An agenda without items is refused with a
// message, while a row that is not an owner present is passed over in silence.
void PanelMeetingParticipants::DblClick()
{
    const QString items
        = selectText(QStringLiteral("SELECT count(item_key) FROM %1VT_meeting_items WHERE "
                                    "meeting_key = %2")
                         .arg(schemaPrefix, keyOrNull(meetingKey)));
    if (decimalCompare(items, QStringLiteral("="), QStringLiteral("0"))) {
        QMessageBox::critical(nullptr, tr("Ошибка"),
                              tr("Нет ни одного вопроса в повестке дня, голосование не возможно"));
        return;
    }
    const int row = tblReference->currentIndex().row();
    if (row < 0 || !tblReference->model)
        return;
    // The list carries the type's name and no code, so the type is recognised by that name here.
    const QString typeName = tblReference->model->index(row, 2).data().toString();
    const QString key = variantText(tblReference->model->index(row, 1).data());
    // The name of ParticipantType::OwnerPresent in Internal_Lists.
    if (typeName != QStringLiteral("присутствующий") || key.isEmpty())
        return;
    auto *window = new DlgOwnerVoiting(QApplication::activeWindow(), meetingKey, key);
    connect(window->panel, &PanelOwnerVoiting::VotesSaved, this,
            &PanelMeetingParticipants::VotesSaved);
    window->show();
}

void PanelMeetingParticipants::ChangeOrder(int colNum)
{
    // Sorts a click on the premises by hidden column 6, where listQuery() pads flat and room to 50
    // characters each. Flat "2" becomes 49 spaces and a 2, flat "10" becomes 48 spaces and 10; a
    // space sorts before a digit, so 2 comes first.
    if (colNum != 4 || !tblReference->model)
        return;
    // The shown premises sort as text ("10" before "2"); the hidden key sorts them as numbers.
    tblReference->model->sort(6, tblReference->horizontalHeader()->sortIndicatorOrder());
}

namespace {

QString votesDeletionRefusal()
{
    return PanelMeetingParticipants::tr(
        "Имеются результаты голосования. Участника собрания удалить нельзя!");
}

} // namespace

// Three answers: votes, no votes, or no value when the read failed. Callers must test for the
// value before they look into it, since an optional that holds false still counts as true in a
// condition.
std::optional<bool> PanelMeetingParticipants::loadedHasVotes() const
{
    return hasVotes(QStringLiteral("Participant"), cmbList->currentCode());
}

// Asks the refusals, takes the participant's election out of the agenda where that is still
// possible, then leaves the row to the base class. preDel() asks the same refusals again inside
// the deletion.
void PanelMeetingParticipants::operateDeletion()
{
    // A check that failed proves no absence of votes: the failure has been said.
    const std::optional<bool> voted = loadedHasVotes();
    if (!voted)
        return;
    if (*voted) {
        QMessageBox::critical(this, tr("Ошибка удаления"), votesDeletionRefusal());
        return;
    }
    QString refusal;
    if (!heldAttendanceRefusal(true, &refusal))
        return;
    if (!refusal.isEmpty()) {
        QMessageBox::critical(this, tr("Ошибка удаления"), refusal);
        return;
    }
    // The agenda is touched only when this comes out false: the election is ticked and the meeting
    // has no votes. An unticked check gives true without a query, which skips the removal of the
    // item just as recorded votes do.
    const std::optional<bool> meetingVoted
        = cbCurrent->isChecked() ? hasVotes(QStringLiteral("Meeting"), meetingKey) : true;
    if (!meetingVoted)
        return;
    const QString participant = cmbList->currentCode();
    if (!*meetingVoted) {
        // Drops a decision left by an earlier validate(), so that writeDecidedElection() below
        // does not act on it.
        electionWrite = nullptr;
        QString link;
        if (!storedLink(&link))
            return;
        cbCurrent_delete(link);
        // A participant whose item stayed keeps the link to it.
        if (!writeDecidedElection())
            return;
    }
    // The list read anew after the item's removal failed: the participant is chosen no more,
    // and the user learns that he stays.
    if (cmbList->currentCode() == participant)
        QReferencePanel::operateDeletion();
    else
        unreadRecordRefusal(tr("Запись не удалена!"));
    // Sent on both branches: the agenda item may already be gone even where the participant
    // stayed.
    emit ItemAdded();
}

// Repeats the checks of operateDeletion() once the meeting's votes are held, since another copy
// may have recorded a vote after they were first asked. A read that fails stops the deletion as a
// refusal does.
bool PanelMeetingParticipants::preDel()
{
    if (!holdMeetingVotes(meetingKey))
        return false;
    const std::optional<bool> voted = loadedHasVotes();
    if (!voted)
        return false;
    if (*voted) {
        // Handed to refuseSave() where operateDeletion() shows a message box: no question may wait
        // for the user inside the deletion.
        refuseSave(tr("Ошибка удаления"), votesDeletionRefusal());
        return false;
    }
    QString refusal;
    if (!heldAttendanceRefusal(true, &refusal))
        return false;
    if (refusal.isEmpty())
        return true;
    refuseSave(tr("Ошибка удаления"), refusal);
    return false;
}

// The votes belong to the row: another owner, or present turned absent, would count them with
// another share and rewrite the meeting's figures.
bool PanelMeetingParticipants::votesRefusal(QString *text)
{
    // The result and the text say different things: false means a read failed, true with an empty
    // text allows the change, true with a text refuses it. saveRefusal() and
    // heldAttendanceRefusal() follow the same rule.
    text->clear();
    // A participant not yet stored cannot have votes.
    if (!recordExists() || !isIntegerKey(cmbList->currentCode()))
        return true;
    const std::optional<bool> voted = loadedHasVotes();
    if (!voted)
        return false;
    // With votes recorded, the reason and the comment may still change: storedAsTyped(false)
    // compares the type and the three keys only.
    if (*voted && !storedAsTyped(false))
        *text = tr("Имеются результаты голосования. Участника собрания и тип его участия "
                   "изменить нельзя!");
    return true;
}

// Lets the database compare the stored row with the card: the row comes back if they agree,
// nothing if they differ. With printedToo the reason and the election check are compared as well,
// everything but the comment.
bool PanelMeetingParticipants::storedAsTyped(bool printedToo)
{
    const QString key = cmbList->currentCode();
    if (!recordExists() || !isIntegerKey(key))
        return false;
    // In SQL NULL = NULL is not true, so missing keys are compared as -1. A stored owner 15 with
    // no invited key and no firm matches a card with owner 15 as 15 = 15, -1 = -1, -1 = -1.
    const QString unchanged = QStringLiteral(
        "SELECT participant_key FROM %1VT_meeting_participants MP WHERE participant_key = %2 AND "
        "participant_type = %3 AND coalesce(owner_key, -1) = coalesce(%4, -1) AND "
        "coalesce(invited_key, -1) = coalesce(%5, -1) AND coalesce(firm_key, -1) = "
        "coalesce(%6, -1)");
    // Filled by a call of arg() of its own, which replaces all its places in one pass, and joined
    // on afterwards: a "%2" typed in the reason stays as it is.
    const QString printed
        = QStringLiteral(" AND coalesce(reason, '') = coalesce(%1, '') AND %2 = %3");
    return !selectText(unchanged.arg(schemaPrefix, key, keyOrNull(cmbType->currentCode()),
                                     participantKey(ParticipantSource::Owner),
                                     participantKey(ParticipantSource::Invited),
                                     participantKey(ParticipantSource::Firm))
                       + (printedToo ? printed.arg(typedTextLiteral(edReason), electedByItem(),
                                                   cbCurrent->isChecked() ? QStringLiteral("1")
                                                                          : QStringLiteral("0"))
                                     : QString()))
                .isEmpty();
}

// Whether the save or deletion alters who was registered as present or absent. Turning present
// owner 12 into absent does, and so does a new row of either type; changing a chairman into a
// secretary does not, nor does a new comment for an unchanged owner.
bool PanelMeetingParticipants::changesAttendance(bool deleting)
{
    const auto registers = [](const QString &type) {
        return type == typeText(ParticipantType::OwnerPresent)
            || type == typeText(ParticipantType::OwnerAbsent);
    };
    const QString key = cmbList->currentCode();
    QString storedType;
    QString storedOwner;
    if (recordExists() && isIntegerKey(key)) {
        const QStringList stored
            = selectText(QStringLiteral("SELECT cast(participant_type as text) || '|' || "
                                        "coalesce(cast(owner_key as text), '') FROM "
                                        "%1VT_meeting_participants WHERE "
                                        "participant_key = %2")
                             .arg(schemaPrefix, key))
                  .split(QLatin1Char('|'));
        // The row comes as type and owner joined by a bar. value() yields an empty text for a part
        // that is not there, so a row without an owner compares equal to a card without one.
        storedType = stored.value(0);
        storedOwner = stored.value(1);
    }
    if (deleting)
        return registers(storedType);
    const QString type = cmbType->currentCode();
    // A code from the lists of invited people or firms is no owner key and must not be compared
    // with one, so it counts as no owner.
    const QString owner = cmbParticipantType() == ParticipantSource::Owner
        ? cmbParticipant->cmbComboBox->currentCode()
        : QString();
    return (registers(type) || registers(storedType))
        && (type != storedType || owner != storedOwner);
}

// A meeting held in person without a quorum records no votes, yet who was there is what its
// protocol, and the absentee meeting after it, stand on. Its protocol names the officers, the
// invited and the representatives with their reasons: only a comment may still be written.
bool PanelMeetingParticipants::heldAttendanceRefusal(bool deleting, QString *text)
{
    // Two locks are asked, one for a change of attendance and one for any other change a protocol
    // prints. A save that differs from the stored row in its comment alone passes before either is
    // read.
    text->clear();
    const bool attendance = changesAttendance(deleting);
    if (!attendance && !deleting && storedAsTyped(true))
        return true;
    QString meeting;
    if (!(attendance ? HeldMeetings::attendanceProtocolled(meetingKey, &meeting)
                     : HeldMeetings::protocolledMeeting(meetingKey, &meeting)))
        return false;
    if (meeting.isEmpty())
        return true;
    *text = attendance ? HeldMeetings::attendanceKeptText(meeting)
                       : HeldMeetings::protocolKeptText(
                           meeting,
                           tr("участников собрания, их роли, представителей и основания "
                              "участия изменить нельзя!"));
    return true;
}

bool PanelMeetingParticipants::saveRefusal(QString *text)
{
    if (!votesRefusal(text))
        return false;
    // The votes' refusal comes first and is kept; the protocol is asked only when there is none,
    // because heldAttendanceRefusal() empties the text at its start.
    return !text->isEmpty() || heldAttendanceRefusal(false, text);
}

bool PanelMeetingParticipants::preSave()
{
    // Asked again inside the save: another copy may have recorded a vote since.
    if (!holdMeetingVotes(meetingKey))
        return false;
    QString refusal;
    if (!saveRefusal(&refusal))
        return false;
    if (!refusal.isEmpty()) {
        refuseSave(tr("Ошибка сохранения"), refusal, cmbType);
        return false;
    }
    // Comes after the refusals, so that a refused save leaves the agenda as it was.
    return writeDecidedElection();
}

// The other tabs reread after the commit: none of their questions may wait inside the save.
void PanelMeetingParticipants::postCommit()
{
    emit ItemAdded();
}

// The order matters. Selecting the type fills the combo box and sets currentSource, ticking cbFirm
// refills it with firms, and only then can the participant be found in it. The value numbers are
// the column positions of selectQuery().
void PanelMeetingParticipants::fillFields(const QSqlQuery &query)
{
    cmbType->select(variantText(query.value(0)));
    cbFirm->setChecked(!variantText(query.value(6)).isEmpty());
    const int column = currentSource == ParticipantSource::Invited ? 2
        : currentSource == ParticipantSource::Firm                 ? 6
                                                                   : 1;
    cmbParticipant->cmbComboBox->select(variantText(query.value(column)));
    // Called outright, because selecting an entry that is already current sends no signal. It may
    // clear or rewrite the reason, so the stored reason is put in after it.
    ParticipantChanged();
    edReason->setPlainText(variantText(query.value(3)));
    edComment->setPlainText(variantText(query.value(4)));
    cbCurrent->setChecked(variantText(query.value(5)) == QLatin1String("1"));
    currentCode = cmbList->currentCode();
}

// The chosen code goes to the one key column that matches the source and the other two get none. A
// type changed from an owner to an invited person thereby empties the old owner key.
QString PanelMeetingParticipants::participantKey(int keySource)
{
    return keyOrNull(cmbParticipantType() == keySource ? cmbParticipant->cmbComboBox->currentCode()
                                                       : QString());
}

// The values follow the column order that insertQuery() and updateQuery() both spell out, from
// participant_type to firm_key; a change of order has to be made in all three.
QString PanelMeetingParticipants::participantValues(const QString &link)
{
    const QString code = cmbParticipant->cmbComboBox->currentCode();
    const bool representative = cmbParticipantType() == ParticipantSource::Invited
        && !selectText(QStringLiteral("SELECT owner_key FROM %1VT_inviteds WHERE invited_key = %2")
                           .arg(schemaPrefix, keyOrNull(code)))
                .isEmpty();
    // The column self gets 0 for an invited person who represents an owner and 1 for everyone
    // else. A link that is no integer, such as an empty one, is written as 0.
    return QStringList { keyOrNull(cmbType->currentCode()),
                         participantKey(ParticipantSource::Owner),
                         participantKey(ParticipantSource::Invited),
                         typedTextLiteral(edReason),
                         representative ? QStringLiteral("0") : QStringLiteral("1"),
                         typedTextLiteral(edComment),
                         isIntegerKey(link) ? link : QStringLiteral("0"),
                         participantKey(ParticipantSource::Firm) }
        .join(QStringLiteral(", "));
}

// An owner is registered in a meeting once, present or absent: a second row would count his
// votes twice in the quorum and in every tally. His roles are rows of their own.
QString PanelMeetingParticipants::registeredOwnerName() const
{
    // Gives the name of the owner if he already has a row as present or absent, and an empty text
    // if not or if the card holds another type. The edited row is left out: saving owner 12 in his
    // own row 40 finds nothing, while a new row for him finds row 40.
    const QString type = cmbType->currentCode();
    if (type != typeText(ParticipantType::OwnerPresent)
        && type != typeText(ParticipantType::OwnerAbsent))
        return QString();
    const QString owner = cmbParticipant->cmbComboBox->currentCode();
    const QString edited = cmbList->currentCode();
    return selectText(
        QStringLiteral("SELECT P.person_name FROM %1VT_meeting_participants MP JOIN %1vt_owners O "
                       "ON O.owner_key = MP.owner_key JOIN %1persons P ON P.person_code = "
                       "O.person_code WHERE MP.meeting_key = %2 AND MP.owner_key = %3 AND "
                       "MP.participant_type IN (%4, %5)%6")
            .arg(schemaPrefix, keyOrNull(meetingKey), keyOrNull(owner),
                 typeText(ParticipantType::OwnerPresent), typeText(ParticipantType::OwnerAbsent),
                 isIntegerKey(edited) ? QStringLiteral(" AND MP.participant_key <> %1").arg(edited)
                                      : QString()));
}

bool PanelMeetingParticipants::okToSave()
{
    const QString registered = registeredOwnerName();
    // Set beforehand for the case of a registered owner, where the condition below stops at its
    // first half and the text stands. Otherwise saveRefusal() empties it and puts in its own
    // refusal, if there is one.
    QString refusal = tr("Собственник %1 уже зарегистрирован на собрании").arg(registered);
    if (registered.isEmpty() && !saveRefusal(&refusal))
        return false;
    if (refusal.isEmpty())
        return true;
    QMessageBox::critical(nullptr, tr("Ошибка сохранения"), refusal);
    return false;
}

void PanelMeetingParticipants::errorMessage(const QSqlQuery &query, int operation)
{
    // okToSave() looked for a second registration before the save, but another copy can store one
    // in between; the unique index then refuses the row. The owner is named if he can be found,
    // and any other error goes to the base class.
    if (operation == 1 && isUniqueViolation(query.lastError())) {
        const QString registered = registeredOwnerName();
        if (!registered.isEmpty()) {
            refuseSave(tr("Ошибка сохранения"),
                       tr("Собственник %1 уже зарегистрирован в собрании в другой копии "
                          "программы")
                           .arg(registered));
            return;
        }
    }
    QReferencePanel::errorMessage(query, operation);
}

bool PanelMeetingParticipants::validate()
{
    if (!QReferencePanel::validate())
        return false;
    // Each save starts without a decision, so that nothing from a refused or failed one is written
    // to the agenda.
    electionWrite = nullptr;
    // The drawn-up protocol prints the agenda and who was elected by it: the save keeps both,
    // and any other change it would print has been refused already.
    QString drawnUp;
    if (!HeldMeetings::protocolledMeeting(meetingKey, &drawnUp))
        return false;
    // Takes the link as it is stored into electionNumber, so updateQuery() writes back the same
    // value.
    if (!drawnUp.isEmpty())
        return storedLink(&electionNumber);
    if (recordExists())
        return cbCurrent_update();
    // A new participant without the tick needs nothing in the agenda.
    return !cbCurrent->isChecked() || cbCurrent_insert();
}

QString PanelMeetingParticipants::insertQuery()
{
    // The keys enter the statement without quotes, so only integers are let through.
    if (!isIntegerKey(currentCode) || !isIntegerKey(meetingKey))
        return QString();
    // Without the tick an empty link is passed, not electionNumber, which may still hold the value
    // of an earlier save. All places are filled by one arg() call, so a percent sign in the typed
    // texts is left alone.
    return QStringLiteral("INSERT INTO %1VT_meeting_participants (participant_key, meeting_key, "
                          "participant_type, owner_key, invited_key, reason, self, comment, "
                          "election_in_current, firm_key) VALUES (%2, %3, %4)")
        .arg(schemaPrefix, currentCode, meetingKey,
             participantValues(cbCurrent->isChecked() ? electionNumber : QString()));
}

QString PanelMeetingParticipants::updateQuery()
{
    const QString key = cmbList->currentCode();
    if (!isIntegerKey(key))
        return QString();
    // Writes electionNumber whatever the check shows, so validate() must have settled it before.
    return QStringLiteral("UPDATE %1VT_meeting_participants SET (participant_type, owner_key, "
                          "invited_key, reason, self, comment, election_in_current, firm_key) = "
                          "(%2) WHERE participant_key = %3")
        .arg(schemaPrefix, participantValues(electionNumber), key);
}

QString PanelMeetingParticipants::selectQuery()
{
    // fillFields() reads these columns by position, and the name MP is needed by the subquery of
    // electedByItem().
    return QStringLiteral("SELECT participant_type, owner_key, invited_key, reason, comment, %3, "
                          "firm_key FROM %2VT_meeting_participants MP WHERE participant_key =%1")
        .arg(quotedOrNull(cmbList->currentCode()), schemaPrefix, electedByItem());
}

QString PanelMeetingParticipants::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2VT_meeting_participants WHERE participant_key = %1")
        .arg(quotedOrNull(cmbList->currentCode()), schemaPrefix);
}

// The base class fills the table with a plain 0 as votes, then the figures are written over it row
// by row from one roll read for the whole meeting.
void PanelMeetingParticipants::populateList()
{
    QReferencePanel::populateList();
    // The votes of each owner listed as the meeting's roll holds them, of its dates.
    QPopStandardItemModel *model = tblReference->model;
    if (!model || model->rowCount() == 0)
        return;
    const MeetingVotes roll(meetingKey);
    // A roll read in part shows no owner's votes: the failure has been said.
    if (!roll.isRead())
        return;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString participant = model->index(row, 1).data().toString();
        const ExactVotes votes = roll.ofOwnerStoodFor(participant);
        // A participant without votes keeps the 0 that listQuery() supplied.
        if (!votes.isZero())
            model->setData(model->index(row, 5), ownerVotesFigure(votes), Qt::EditRole);
    }
}

// Supplies the combo box and the table at once: the first column is the caption "type: name", the
// second the key, and the rest follow the table's titles. The order is by type, then by position
// 7, the padded premises, then by position 4, the name.
QString PanelMeetingParticipants::listQuery()
{
    const QString flat = QStringLiteral("case when A.flat IS NULL then '' else A.flat end");
    const QString room = QStringLiteral("case when A.room IS NULL then '' else A.room end");
    // Unticking cbAll hides the owners registered as present; those registered as absent stay in
    // the list.
    const QString ownersHidden = cbAll->isChecked()
        ? QString()
        : QStringLiteral("AND NOT(participant_type = %1)").arg(ParticipantType::OwnerPresent);
    // Left joins, because a row carries one of the owner, invited and firm keys and leaves the
    // others empty: plain joins would drop it from the list.
    return QStringLiteral(
               "SELECT IL.Internal_List_Name || ': ' || %4, MP.participant_key, "
               "IL.Internal_List_Name, %4, %5 || case when A.room IS NULL then '' else ', комн. "
               "' || A.room end, %6, %7, %8 FROM %1VT_meeting_participants MP JOIN "
               "%1Internal_Lists "
               "IL ON MP.participant_type = IL.Internal_List_Key LEFT JOIN %1VT_owners O ON "
               "O.owner_key = MP.owner_key LEFT JOIN %1persons P ON P.person_code = "
               "O.person_code LEFT JOIN %1VT_inviteds Inv ON Inv.invited_key = MP.invited_key "
               "LEFT JOIN %1accounts A ON A.account_code = O.account_code LEFT JOIN firms F ON "
               "F.firm_code = MP.firm_key WHERE meeting_key = %2 %3 ORDER BY participant_type, 7, "
               "4")
        .arg(schemaPrefix, quotedOrNull(meetingKey), ownersHidden, participantColumn, flat,
             QStringLiteral("0"),
             sqlPadLeft(flat, 50, QLatin1Char(' ')) + QStringLiteral("||")
                 + sqlPadLeft(room, 50, QLatin1Char(' ')),
             OwnerSql::ownerDistinctionSql(QStringLiteral("P"), QStringLiteral("A")));
}

KeyColumn PanelMeetingParticipants::keyColumn() const
{
    return participantKeys();
}
