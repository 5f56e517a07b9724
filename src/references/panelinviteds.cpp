/*
 * Edits the people and firms invited to general meetings: it builds the fields and list, and
 * supplies the SQL through which the QReferencePanel base lists, loads, inserts, updates and
 * deletes their records. One routine turns the fields into SQL literals in a fixed order; the
 * insert, the update and the check before saving pick them by position, so a change of that order
 * has to reach all three. Deletion first looks for a meeting the person takes part in, and saving
 * a changed record first asks whether a held meeting forbids it. The owner is picked in a separate
 * window, whose result comes back through signals.
 */
#include "panelinviteds.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "columnwidths.h"
#include "dlgtenants.h"
#include "formcaption.h"
#include "globals.h"
#include "heldmeetings.h"
#include "middleelidedtext.h"
#include "paneltenants.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "qsellineedit.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>

namespace {

// The length of every text column of the table.
const int textLength = 500;

// Typed text as the literal of a text column, NULL when it shows nothing. Every field keeps
// within its column, so the text is stored whole.
QString textValue(const QString &text)
{
    return sqlQuoted(optionalText(text));
}

} // namespace

PanelInviteds::PanelInviteds(QWidget *parent, const QString &initialCode, bool pickerMode)
    : QReferencePanel(parent, DeferredInit | FitRowHeights | (pickerMode ? EmitSignals : 0),
                      initialCode)
{
    setupUi();
    // The list shares the table's model from the start, not only after the deferred start.
    createActions();
}

// A code that is not an integer key skips the meeting lookup and goes straight to the base
// deletion. For a real key the base is reached only after the lookup has succeeded and found no
// meeting.
void PanelInviteds::operateDeletion()
{
    const QString code = cmbList->currentCode();
    if (isIntegerKey(code)) {
        // A check that failed proves no absence from the meetings: the failure has been said.
        QString meeting;
        // The query builds the text the refusal shows: meeting number, date and house name. The
        // ordering puts the earliest meeting first when the person takes part in several.
        if (!readText(QStringLiteral(
                          "SELECT '№ ' || M.meeting_number || ' от ' || %3 || ' (' || "
                          "H.house_name || ')' FROM %1vt_meeting_participants P JOIN "
                          "%1vt_meetings M ON M.meeting_key = P.meeting_key JOIN %1houses H ON "
                          "H.house_code = M.house_code WHERE P.invited_key = %2 ORDER BY "
                          "M.meeting_date, M.meeting_key")
                          .arg(schemaPrefix, code, sqlDateText(QStringLiteral("M.meeting_date"))),
                      &meeting))
            return;
        if (!meeting.isEmpty()) {
            QMessageBox::critical(
                this, tr("Ошибка удаления"),
                tr("Приглашённый участвует в собрании %1. Удалить нельзя!").arg(meeting));
            return;
        }
    }
    QReferencePanel::operateDeletion();
}

void PanelInviteds::setupUi()
{
    // The list is taken out and put back spanning columns 1 to 3, so its right edge meets that of
    // the representative field in row 2. The panel's own fields start in that row, below the rows
    // of the base.
    gridLayout->removeWidget(cmbList);
    gridLayout->addWidget(cmbList, 0, 1, 1, 3);
    lblList->setText(tr("Приглашённые на собрание"));
    // Hidden fields are not required, so the base's name prompt never applies.
    lblName->hide();
    edName->hide();

    // The captions in columns 0 and 2 keep their natural width, while the fields in columns 1 and
    // 3 share the remaining width equally.
    const QList<int> stretches { 0, 1, 0, 1 };
    for (int column = 0; column < stretches.size(); ++column)
        gridLayout->setColumnStretch(column, stretches.at(column));

    const Qt::Alignment leftCentred = Qt::AlignLeft | Qt::AlignVCenter;
    lblInvitedName = formCaption(this, tr("Имя ФЛ/ наименование ЮЛ"), true);
    gridLayout->addWidget(lblInvitedName, 2, 0, leftCentred);
    edInvitedName = new QSelLineEdit(this, 0);
    edInvitedName->setMaxLength(textLength);
    // A firm's full name shows both its ends, whole in the tooltip.
    new MiddleElidedText(edInvitedName);
    // The property carries the prompt for a required field. The representative gets none, because
    // a natural person has nobody to name there.
    edInvitedName->setProperty(
        "necessary",
        tr("Введите полное имя физического лица или полное наименование юридического лица"));
    gridLayout->addWidget(edInvitedName, 2, 1);
    lblDelegateName = formCaption(this, tr("Представитель ЮЛ"), false);
    gridLayout->addWidget(lblDelegateName, 2, 2, leftCentred);
    edDelegateName = new QSelLineEdit(this, 0);
    edDelegateName->setMaxLength(textLength);
    gridLayout->addWidget(edDelegateName, 2, 3);

    lblOwner = formCaption(this, tr("Собственник"), false);
    gridLayout->addWidget(lblOwner, 3, 0);
    // The owner query returns the shown text, the key and the birth date, in that order, so
    // distinction column 2, counted from zero, is the birth date. Building, flat and room are
    // added only where stored: with flat 5 alone the text ends in ", кв. 5)". Archived owners are
    // left out.
    cmbOwner = new QPopComboBoxWithRefDialog(this);
    cmbOwner->cmbComboBox->setMaxVisibleItems(30);
    // Namesakes of one premises read as their own owners by their birth dates.
    cmbOwner->cmbComboBox->setDistinctionColumn(2);
    // Filled here and after a pick only: clearing the form keeps the list.
    cmbOwner->cmbComboBox->populate(
        QStringLiteral(
            "SELECT person_name ||' (' || H.house_name || case when A.building IS NULL then "
            "'' else ', стр. ' || A.building end || case when A.flat IS NULL then '' else ', "
            "кв. ' || A.flat end || case when A.room IS NULL then '' else ', комн. ' || "
            "A.room end ||')', owner_key, %2 FROM %1VT_owners T JOIN %1persons P ON "
            "P.person_code = T.person_code JOIN %1accounts A ON A.account_code = "
            "T.account_code JOIN %1houses H ON A.house_code = H.house_code WHERE T.archive = "
            "0 ORDER BY 1, P.birth_date")
            .arg(schemaPrefix, sqlDateText(QStringLiteral("P.birth_date"))));
    gridLayout->addWidget(cmbOwner, 3, 1, 1, 3);

    // The label and field parameters are references to the member pointers, so each call sets the
    // members as well as placing the widgets. QPlainTextEdit has no maximum length of its own,
    // hence the separate length keeper.
    const auto addText
        = [this](int row, const QString &caption, QLabel *&label, QPlainTextEdit *&field) {
              label = formCaption(this, caption, false);
              gridLayout->addWidget(label, row, 0, Qt::AlignTop);
              field = new QPlainTextEdit(this);
              field->setMaximumHeight(40);
              keepWithinLength(field, textLength);
              gridLayout->addWidget(field, row, 1, 1, 3);
          };
    addText(4, tr("Документ"), lblDocument, edDocument);
    addText(5, tr("Примечание"), lblComment, edComment);

    // Titles, widths and the column numbers below follow the column order of listQuery: 0 name, 1
    // hidden key, 2 representative, 3 document, 4 owner mark. A column added to the query shifts
    // them all.
    tblReference->titles = QStringList { tr("Имя ФЛ/наименование ЮЛ"), tr("key"),
                                         tr("Представитель"), tr("Документ"), tr("Собств") };
    tblReference->hiddenColumns = QList<int> { 1 };
    // The owner mark's caption shows whole at any font size.
    tblReference->widths
        = widenToCaptions(tblReference->horizontalHeader(),
                          fitColumnWidths(QList<int> { 400, 3, 400, 400, 45 }, QList<int> { 1, 4 },
                                          tblReference->hiddenColumns, 1200, 25),
                          tblReference->titles, { 4 });
    tblReference->fitFlags = 0x02;
    // Every name and document whole, on more lines where the window is too narrow for one.
    tblReference->wrapColumns = { 0, 2, 3 };
    tblReference->refitOnResize = true;
    tblReference->setCheckColumns(QList<int> { 4 });
    tblReference->setUpColumns();

    connect(cmbOwner, &QPopComboBoxWithRefDialog::selectFromList, this,
            &PanelInviteds::comboBox_select);
}

QString PanelInviteds::listQuery()
{
    // The list needs only to know whether an owner is set, so the key is reduced to 1 or 0 for the
    // check column.
    return QStringLiteral("SELECT invited_name, invited_key, delegate_name, document, case when "
                          "owner_key IS NOT NULL then 1 else 0 end FROM VT_inviteds ORDER BY 1");
}

QString PanelInviteds::selectQuery()
{
    return QStringLiteral("SELECT invited_key, invited_name, delegate_name, document, owner_key, "
                          "comment FROM VT_inviteds WHERE invited_key =%1")
        .arg(keyOrNull(cmbList->currentCode()));
}

// The positions follow selectQuery, where 0 is the key and is not shown. A NULL column reads as an
// empty string and so leaves its field empty. The base version is not called, as its name field is
// hidden here.
void PanelInviteds::fillFields(const QSqlQuery &query)
{
    edInvitedName->setText(query.value(1).toString());
    edDelegateName->setText(query.value(2).toString());
    edDocument->setPlainText(query.value(3).toString());
    cmbOwner->cmbComboBox->select(query.value(4).toString());
    edComment->setPlainText(query.value(5).toString());
}

// The results are finished SQL literals, so the queries insert them without further quoting.
QStringList PanelInviteds::recordValues() const
{
    return { textValue(edInvitedName->text()), textValue(edDelegateName->text()),
             textValue(edDocument->toPlainText()), keyOrNull(cmbOwner->cmbComboBox->currentCode()),
             textValue(edComment->toPlainText()) };
}

QString PanelInviteds::updateQuery()
{
    const QStringList values = recordValues();
    // All values go into a single arg call, which replaces the markers in one pass. With chained
    // calls, a typed "%3" inside a name would be taken for a marker.
    return QStringLiteral("UPDATE VT_inviteds SET (invited_name, delegate_name, document, "
                          "owner_key, comment) = (%2, %3, %4, %5, %6) WHERE invited_key = %1")
        .arg(keyOrNull(cmbList->currentCode()), values.at(0), values.at(1), values.at(2),
             values.at(3), values.at(4));
}

// The key comes from currentCode, whereas the update and the deletion use the key selected in the
// list.
QString PanelInviteds::insertQuery()
{
    const QStringList values = recordValues();
    return QStringLiteral("INSERT INTO VT_inviteds (invited_key, invited_name, delegate_name, "
                          "document, owner_key, comment) VALUES (%1, %2, %3, %4, %5, %6)")
        .arg(keyOrNull(currentCode), values.at(0), values.at(1), values.at(2), values.at(3),
             values.at(4));
}

QString PanelInviteds::deleteQuery()
{
    return QStringLiteral("DELETE FROM VT_inviteds WHERE invited_key = %1")
        .arg(keyOrNull(cmbList->currentCode()));
}

bool PanelInviteds::preSave()
{
    // Asked inside the save: another copy may have registered him in a meeting meanwhile.
    const QString code = cmbList->currentCode();
    // A new record has no earlier state that a meeting could have printed, so it passes at once.
    if (!recordExists() || !isIntegerKey(code))
        return true;
    const QStringList values = recordValues();
    QString refusal;
    // The query finds the row only while name, representative, document and owner all equal the
    // stored ones. The comment is not compared, so changing it alone still counts as unchanged.
    // NULL = NULL is not true in SQL, so coalesce maps both sides first: a stored NULL
    // representative and an empty field compare as '' = ''. For the owner key, -1 plays that part.
    if (!HeldMeetings::changeRefusal(
            QStringLiteral("SELECT invited_key FROM %1VT_inviteds WHERE invited_key = %2 "
                           "AND coalesce(invited_name, '') = coalesce(%3, '') AND "
                           "coalesce(delegate_name, '') = coalesce(%4, '') AND "
                           "coalesce(document, '') = coalesce(%5, '') AND "
                           "coalesce(owner_key, -1) = coalesce(%6, -1)")
                .arg(schemaPrefix, code, values.at(0), values.at(1), values.at(2), values.at(3)),
            [&code](QString *meeting) {
                return HeldMeetings::protocolledWithInvited(code, meeting);
            },
            tr("имя приглашённого, его представителя, документ и представляемого им "
               "собственника изменить нельзя!"),
            &refusal))
        return false;
    // Three outcomes are kept apart: a false result above stops the save without a message from
    // here, an empty refusal lets it go on, and a filled one is shown and stops it.
    if (refusal.isEmpty())
        return true;
    refuseSave(tr("Ошибка сохранения"), refusal, edInvitedName);
    return false;
}

KeyColumn PanelInviteds::keyColumn() const
{
    return { QStringLiteral("VT_inviteds"), QStringLiteral("invited_key") };
}

void PanelInviteds::comboBox_select(QPopComboBoxWithRefDialog *comboBox, const QString &code)
{
    if (comboBox != cmbOwner)
        return;
    // The window is only shown, not waited for, so the pick arrives later: a saved row goes to the
    // owner box, and changes to owners are passed on as this panel's own signal. Both connections
    // are made before the window appears.
    auto *window = new DlgTenants(QApplication::activeWindow(), code, true);
    connect(window->panel, &QReferencePanel::rowSaved, cmbOwner,
            &QPopComboBoxWithRefDialog::savedAndSelected);
    connect(window->panel, &PanelTenants::ownersChanged, this, &PanelInviteds::ownersChanged);
    window->show();
}
