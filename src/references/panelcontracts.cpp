/*
 * Edits the management contracts of a firm's houses as one part of a larger card. Choosing a
 * house, from the list or by address search, runs populate(), which empties the fields and lists
 * that house's contracts. The card saves through operateSaving(), which answers with pnlSaved;
 * preSave() locks the house, compares periods and protects contracts that a meeting's protocol
 * relies on. The SQL builders and fillFields() share one fixed order of eight columns, so a change
 * to one must be made in all.
 */
#include "panelcontracts.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "formcaption.h"
#include "globals.h"
#include "heldmeetings.h"
#include "lookups.h"
#include "middleelidedtext.h"
#include "qcontextsearch.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "qsqlquerywithlog.h"
#include "transactions.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const int documentNameLength = 2500;
const QString shownDateFormat = QStringLiteral("dd.MM.yyyy");

// The columns hold ISO dates under every driver; an empty field is NULL.
QString dateValue(const QDateLineEditWithCalendar *field)
{
    return sqlQuoted(field->dateEdit->dateText(true));
}

// A NULL date converts to an invalid QDate, whose text is empty, so the field is simply cleared.
QString shownDate(const QVariant &value)
{
    return value.toDate().toString(shownDateFormat);
}

} // namespace

PanelContracts::PanelContracts(QWidget *parent, const QString &, bool)
    : QReferencePanel(parent, DeferredInit | FitRowHeights | HideList, QString())
{
    setupUi();
    createActions();
}

void PanelContracts::setupUi()
{
    // The card's Ok saves the contract: the part keeps no row of its own for it.
    pbOk->hide();
    // removeItem() only detaches the layout; giving it its parent again keeps it owned, so it is
    // deleted with mainVLayout.
    mainVLayout->removeItem(pbOkLayout);
    pbOkLayout->setParent(mainVLayout);
    gridLayout->removeWidget(lblName);
    gridLayout->removeWidget(edName);

    // Three columns of a caption and its field fit a 1024x768 screen at 120 dpi beside the
    // document's three-line caption: the contract's number beside its ground, its three dates
    // on one row, the document's number and date beside its name.
    lblHouse = formCaption(this, tr("Дом"), true);
    gridLayout->addWidget(lblHouse, 1, 0);
    cmbHouse = new QPopComboBox(this, true);
    cmbHouse->setMaxVisibleItems(30);
    cmbHouse->setProperty("necessary", tr("Выберите дом"));
    gridLayout->addWidget(cmbHouse, 1, 1, 1, 3);
    pbContextSearchAddress = new QPushButton(tr("Поиск"), this);
    setFontWeight(pbContextSearchAddress, QFont::Bold);
    pbContextSearchAddress->setAutoDefault(false);
    setButtonWidth(pbContextSearchAddress, 35);
    pbContextSearchAddress->setProperty("buttonNoClickByEnter", true);
    gridLayout->addWidget(pbContextSearchAddress, 1, 4, Qt::AlignRight | Qt::AlignVCenter);
    cbWithContracts = new QCheckBox(tr("с договорами"), this);
    cbWithContracts->setFocusPolicy(Qt::NoFocus);
    gridLayout->addWidget(cbWithContracts, 1, 5, Qt::AlignRight);
    setFocusProxy(pbContextSearchAddress);

    lblName->setText(tr("Основание управления"));
    edName->setProperty("necessary", tr("Введите основание управления"));
    gridLayout->addWidget(lblName, 2, 0);
    gridLayout->addWidget(edName, 2, 1, 1, 3);

    const auto numberField = [this] {
        auto *field = new QSelLineEdit(this, 0);
        field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        field->setMaxLength(250);
        // Room for a number with its year, as contracts and documents are numbered; a longer one
        // shows both its ends, not its tail alone.
        field->setMinimumWidth(
            field->fontMetrics().horizontalAdvance(QStringLiteral("УД-17/13-2013")) + 12);
        new MiddleElidedText(field);
        return field;
    };
    const auto dateField = [this](const QString &name, const QString &prompt) {
        auto *field = new QDateLineEditWithCalendar(this, false);
        field->dateEdit->setAccessibleName(name);
        // Only a date that must be entered gets the property: the document's date passes an empty
        // prompt and stays without it.
        if (!prompt.isEmpty())
            field->setProperty("necessary", prompt);
        return field;
    };
    lblContractNumber = formCaption(this, tr("№ контракта"), true);
    gridLayout->addWidget(lblContractNumber, 2, 4);
    edContractNumber = numberField();
    edContractNumber->setProperty("necessary", tr("Введите № контракта"));
    gridLayout->addWidget(edContractNumber, 2, 5);
    lblContractDate = formCaption(this, tr("Дата контракта"), true, 50);
    gridLayout->addWidget(lblContractDate, 3, 0);
    edContractDate = dateField(tr("Дата контракта"), tr("Введите дату контракта"));
    gridLayout->addWidget(edContractDate, 3, 1);
    lblStartDate = formCaption(this, tr("Дата начала"), true, 50);
    gridLayout->addWidget(lblStartDate, 3, 2);
    edStartDate = dateField(tr("Дата начала действия контракта"),
                            tr("Введите дату начала действия контракта"));
    gridLayout->addWidget(edStartDate, 3, 3);
    lblEndDate = formCaption(this, tr("Дата окончания"), true, 50);
    gridLayout->addWidget(lblEndDate, 3, 4);
    edEndDate = dateField(tr("Дата окончания действия контракта"),
                          tr("Введите дату окончания действия контракта"));
    gridLayout->addWidget(edEndDate, 3, 5);

    lblDocumentName = formCaption(
        this, tr("Наименование документа,\nподтверждающего выбранный\nспособ управления"), false,
        50);
    lblDocumentName->setAlignment(Qt::AlignRight | Qt::AlignTop);
    gridLayout->addWidget(lblDocumentName, 4, 0, 3, 1, Qt::AlignTop);
    edDocumentName = new QPlainTextEdit(this);
    edDocumentName->setMaximumHeight(50);
    keepWithinLength(edDocumentName, documentNameLength);
    gridLayout->addWidget(edDocumentName, 4, 1, 2, 3);
    lblDocumentNumber = formCaption(this, tr("№ документа"), false);
    gridLayout->addWidget(lblDocumentNumber, 4, 4);
    edDocumentNumber = numberField();
    gridLayout->addWidget(edDocumentNumber, 4, 5);
    lblDocumentDate = formCaption(this, tr("Дата документа"), false, 50);
    gridLayout->addWidget(lblDocumentDate, 5, 4);
    edDocumentDate = dateField(tr("Дата документа"), QString());
    gridLayout->addWidget(edDocumentDate, 5, 5);

    // The captions keep their width; the ground of management and the document's name, across
    // the first two fields' columns, take the most of the rest.
    const QList<int> stretches { 0, 2, 0, 2, 0, 1 };
    for (int column = 0; column < stretches.size(); ++column)
        gridLayout->setColumnStretch(column, stretches.at(column));

    // Tab follows the order of creation unless told otherwise, and edName existed before the house
    // row was made, so it is moved behind the search button.
    setTabOrder(pbContextSearchAddress, edName);
    setTabOrder(edName, edContractNumber);

    // Titles and widths go by position with the columns of listQuery(). Column 1 is Contract_Code,
    // a key of no interest to the user, so it is hidden and has no title.
    tblReference->titles
        = QStringList { tr("Основание управления"), QString(),         tr("№"),
                        tr("Дата контракта"),       tr("Дата начала"), tr("Дата окончания") };
    tblReference->widths = QList<int> { 150, 5, 35, 100, 100, 100 };
    tblReference->hiddenColumns = QList<int> { 1 };
    // The ground of management is long: it takes what the dates leave, on more lines if need be.
    tblReference->wrapColumns = { 0 };
    // The heads and three contracts in view, in whatever font: a firm serves several houses.
    tblReference->ensurePolished();
    // With a heading of 30, rows of 24 and a frame of 1 this gives 30 + 72 + 2 = 104; equal
    // minimum and maximum then fix the height.
    const int contractsHeight
        = headerCaptionSize(tblReference->horizontalHeader(), tblReference->titles.first()).height()
        + 3 * tblReference->rowHeight + 2 * tblReference->frameWidth();
    tblReference->setMinimumHeight(contractsHeight);
    tblReference->setMaximumHeight(contractsHeight);

    // Filled before the signals are connected, so loading the houses does not set off populate()
    // while the panel is still being built.
    populateHouses();
    connect(pbContextSearchAddress, &QPushButton::clicked, this,
            &PanelContracts::pbContextSearchAddress_clicked);
    connect(cmbHouse, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PanelContracts::populate);
    connect(cbWithContracts, &QCheckBox::stateChanged, this, &PanelContracts::populateHouses);
}

// The join limits the list to houses that the firm serves, and DISTINCT drops repeats when a house
// is linked to it more than once. ORDER BY 3 means the third column, the contract's number, in
// descending order.
QString PanelContracts::listQuery()
{
    return QStringLiteral(
               "SELECT DISTINCT Management_Reason, Contract_Code, Management_Contract_Number, "
               "Management_Contract_Date, Contract_Start_Date, Contract_End_Date FROM "
               "House_Management_Contracts HMC JOIN house_firms HF ON HMC.house_code = "
               "HF.house_code AND firm_code = %2 WHERE HMC.House_Code = %1 ORDER BY 3 desc")
        .arg(keyOrNull(cmbHouse->currentCode()), keyOrNull(firmCode));
}

QString PanelContracts::selectQuery()
{
    return QStringLiteral(
               "SELECT Management_Reason, Contract_Start_Date, Confirm_Method_Document_Name, "
               "Confirm_Method_Document_Date, Confirm_Method_Document_Number, "
               "Management_Contract_Date, Contract_End_Date, Management_Contract_Number FROM "
               "House_Management_Contracts WHERE Contract_Code = %1")
        .arg(keyOrNull(cmbList->currentCode()));
}

// The positions are those of selectQuery(): 0 is the ground, 1 the start, 2 to 4 the confirming
// document's name, date and number, 5 to 7 the contract's date, end and number.
void PanelContracts::fillFields(const QSqlQuery &query)
{
    edName->setText(query.value(0).toString());
    edDocumentNumber->setText(query.value(4).toString());
    edContractNumber->setText(query.value(7).toString());
    edDocumentName->setPlainText(query.value(2).toString());
    edStartDate->setText(shownDate(query.value(1)));
    edDocumentDate->setText(shownDate(query.value(3)));
    edContractDate->setText(shownDate(query.value(5)));
    edEndDate->setText(shownDate(query.value(6)));
}

// Returns eight SQL values in the column order of updateQuery() and insertQuery().
// printedContractKept() picks entries 0, 1, 5, 6 and 7 by index, so a new column belongs at the
// end.
QStringList PanelContracts::contractValues() const
{
    return { sqlQuoted(optionalText(edName->text())),
             dateValue(edStartDate),
             sqlQuoted(optionalText(edDocumentName->toPlainText())),
             dateValue(edDocumentDate),
             sqlQuoted(optionalText(edDocumentNumber->text())),
             dateValue(edContractDate),
             dateValue(edEndDate),
             sqlQuoted(optionalText(edContractNumber->text())) };
}

// Both arguments go into one arg() call, which replaces the markers in a single pass: a "%1" typed
// into a text field stays as typed, where chained calls could replace it. House_Code is not among
// the columns, so an edited contract stays with its house.
QString PanelContracts::updateQuery()
{
    return QStringLiteral("UPDATE House_Management_Contracts SET (Management_Reason, "
                          "Contract_Start_Date, Confirm_Method_Document_Name, "
                          "Confirm_Method_Document_Date, Confirm_Method_Document_Number, "
                          "Management_Contract_Date, Contract_End_Date, "
                          "Management_Contract_Number) = (%2) WHERE Contract_Code = %1")
        .arg(keyOrNull(currentCode), contractValues().join(QStringLiteral(", ")));
}

// The ten columns take the contract's key, the house's key and the eight values that %3 expands
// to.
QString PanelContracts::insertQuery()
{
    return QStringLiteral(
               "INSERT INTO House_Management_Contracts (Contract_Code, House_Code, "
               "Management_Reason, Contract_Start_Date, Confirm_Method_Document_Name, "
               "Confirm_Method_Document_Date, Confirm_Method_Document_Number, "
               "Management_Contract_Date, Contract_End_Date, Management_Contract_Number) VALUES "
               "(%1, %2, %3)")
        .arg(keyOrNull(currentCode), keyOrNull(cmbHouse->currentCode()),
             contractValues().join(QStringLiteral(", ")));
}

// Deletes the contract chosen in the list, the same one that preDel() asks about.
QString PanelContracts::deleteQuery()
{
    return QStringLiteral("DELETE FROM House_Management_Contracts WHERE Contract_Code = %1")
        .arg(keyOrNull(cmbList->currentCode()));
}

KeyColumn PanelContracts::keyColumn() const
{
    return { QStringLiteral("House_Management_Contracts"), QStringLiteral("Contract_Code") };
}

bool PanelContracts::preSave()
{
    // Another copy saving a contract of the house waits here until this one is stored, and then
    // compares its period with it.
    QSqlError error;
    if (!lockRowForWriting(schemaPrefix + QStringLiteral("houses"), QStringLiteral("house_code"),
                           cmbHouse->currentCode(), &error)) {
        ::errorMessage(this, QStringLiteral("SELECT house_code FROM houses FOR UPDATE"), error);
        return false;
    }
    // The overlap check comes first and, when it fails, spares the queries of the second one.
    return CheckContractDates() && printedContractKept();
}

// Guards contracts that a meeting's protocol relies on. A stored contract passes if its printed
// fields are unchanged, and is refused if they changed and a protocol names it. A new or changed
// contract is then refused if its period takes in the date of a meeting with a protocol. A false
// from a helper stops the save as well, apart from whether a meeting was found.
bool PanelContracts::printedContractKept()
{
    const QString refused = tr("Ошибка сохранения");
    QString meeting;
    if (recordExists()) {
        // Asked against the stored row: the confirming document prints nowhere.
        const QStringList values = contractValues();
        QString kept;
        // Comes back with the contract's code only if all five printed columns match the entries.
        // coalesce() is needed on both sides because NULL = NULL is not true in SQL; with it a
        // stored NULL number and an empty field compare as '' = '' and count as unchanged.
        if (!readText(
                QStringLiteral("SELECT Contract_Code FROM %1House_Management_Contracts "
                               "WHERE Contract_Code = %2 AND coalesce(Management_Reason, "
                               "'') = coalesce(%3, '') AND coalesce(Contract_Start_Date, "
                               "'') = coalesce(%4, '') AND coalesce(Management_Contract_Date, "
                               "'') = coalesce(%5, '') AND coalesce(Contract_End_Date, '') = "
                               "coalesce(%6, '') AND coalesce(Management_Contract_Number, "
                               "'') = coalesce(%7, '')")
                    .arg(schemaPrefix, keyOrNull(currentCode), values.at(0), values.at(1),
                         values.at(5), values.at(6), values.at(7)),
                &kept))
            return false;
        if (!kept.isEmpty())
            return true;
        if (!HeldMeetings::protocolledWithContract(currentCode, &meeting))
            return false;
        if (!meeting.isEmpty()) {
            refuseSave(refused,
                       HeldMeetings::protocolKeptText(
                           meeting, tr("договор управления, указанный в нём, изменить нельзя!")),
                       edContractNumber);
            return false;
        }
    }
    if (!HeldMeetings::protocolledWithinContract(cmbHouse->currentCode(),
                                                 edStartDate->dateEdit->date(),
                                                 edEndDate->dateEdit->date(), &meeting))
        return false;
    if (meeting.isEmpty())
        return true;
    refuseSave(refused,
               HeldMeetings::protocolKeptText(
                   meeting, tr("договор управления на дату собрания добавить нельзя!")),
               edStartDate);
    return false;
}

// Deletion is stopped both when the lookup fails and when a protocol names the contract; an empty
// meeting lets it go ahead.
bool PanelContracts::preDel()
{
    QString meeting;
    if (!HeldMeetings::protocolledWithContract(cmbList->currentCode(), &meeting))
        return false;
    if (meeting.isEmpty())
        return true;
    refuseSave(tr("Ошибка удаления"),
               HeldMeetings::protocolKeptText(
                   meeting, tr("договор управления, указанный в нём, удалить нельзя!")));
    return false;
}

bool PanelContracts::CheckContractDates()
{
    // Reset on each check, since SetFocusFromParent() uses it later to decide where the focus
    // goes.
    overlapFound = false;
    const QDate start = edStartDate->dateEdit->date();
    const QDate end = edEndDate->dateEdit->date();
    QString statement
        = QStringLiteral("SELECT contract_start_date, contract_end_date, management_contract_date, "
                         "management_contract_number FROM %1house_management_contracts WHERE "
                         "house_code = %2")
              .arg(schemaPrefix, keyOrNull(cmbHouse->currentCode()));
    // The contract being saved is not compared with itself.
    if (!cmbList->currentCode().isEmpty())
        statement += QStringLiteral(" AND NOT(contract_code = %1)")
                         .arg(keyOrNull(cmbList->currentCode()));

    QSqlQueryWithLog query(mainDatabase);
    // A check that failed proves no absence of an overlap.
    bool result = query.exec(statement);
    while (result && query.next()) {
        const QDate otherStart = query.value(0).toDate();
        const QDate otherEnd = query.value(1).toDate();
        // The other contract is clear of this one if both its dates lie before the start or both
        // after the end. The limits belong to the period: with a start on 01.01.2024, a contract
        // that ended on 31.12.2023 passes, while one ending on 01.01.2024 overlaps.
        const bool before = otherStart < start && otherEnd < start;
        const bool after = otherStart > end && otherEnd > end;
        if (before || after)
            continue;
        refuseSave(tr("Ошибка ввода"),
                   tr("Срок действия договора пересекается со сроком из договора №%1 от %2")
                       .arg(query.value(3).toString(), shownDate(query.value(2))));
        overlapFound = true;
        result = false;
    }
    errorMessage(query, 0);
    return result;
}

// Tells an untouched panel from one to be saved. The house and the five required entries count;
// the confirming document's fields do not.
bool PanelContracts::AllFieldsEmpty()
{
    // Blanks typed into a text say nothing, as for a required field.
    return cmbHouse->currentCode().isEmpty() && isBlankText(edContractNumber->text())
        && edContractDate->dateEdit->text().isEmpty() && edStartDate->dateEdit->text().isEmpty()
        && edEndDate->dateEdit->text().isEmpty() && isBlankText(edName->text());
}

// An empty panel reports success without writing, so the card can be saved with no contract.
// Otherwise validate() must pass before transactSave() is called, and the outcome is signalled
// either way.
void PanelContracts::operateSaving()
{
    const bool result = AllFieldsEmpty() || (validate() && transactSave());
    emit pnlSaved(result);
}

// With false it moves the focus and leaves the entries alone; with true it reloads the houses and
// clears the fields. The overload without a parameter takes the first way.
void PanelContracts::operateClearing(bool changeFocus)
{
    if (!changeFocus) {
        SetFocusFromParent();
        return;
    }
    populateHouses();
    clearFields();
}

void PanelContracts::operateClearing()
{
    operateClearing(false);
}

// After an overlap the start date comes first, though it is filled in. Otherwise the first empty
// required field after the house gets the focus, and the document's name once none of them is
// empty.
void PanelContracts::SetFocusFromParent()
{
    const auto focus = [](QWidget *field) { field->setFocus(Qt::OtherFocusReason); };
    if (overlapFound)
        focus(edStartDate);
    else if (edName->text().isEmpty())
        edName->setFocus();
    else if (edContractNumber->text().isEmpty())
        edContractNumber->setFocus();
    else if (edContractDate->dateEdit->text().isEmpty())
        focus(edContractDate);
    else if (edStartDate->dateEdit->text().isEmpty())
        focus(edStartDate);
    else if (edEndDate->dateEdit->text().isEmpty())
        focus(edEndDate);
    else
        focus(edDocumentName);
}

// Both restrictions name the firm's houses; the ticked box narrows them to houses with at least
// one contract. arg() replaces each occurrence of %1, so the schema prefix reaches both tables of
// the join.
void PanelContracts::populateHouses()
{
    const QString restriction = cbWithContracts->isChecked()
        ? QStringLiteral("WHERE H.house_code IN(SELECT HF.house_code FROM %1house_firms HF JOIN "
                         "%1house_management_contracts HMC ON HF.house_code = HMC.house_code AND "
                         "HF.firm_code = %2) ")
        : QStringLiteral("WHERE H.house_code IN(SELECT house_code FROM %1house_firms WHERE "
                         "firm_code = %2) ");
    cmbHouse->populate(houseListSql(restriction.arg(schemaPrefix, keyOrNull(firmCode))));
}

void PanelContracts::populate()
{
    clearInputs(this, edContractNumber);
    edName->clear();
    populateList();
    // Leaves no contract selected after loading, so what is typed next is compared with all
    // contracts of the house, none being left out as the one under edit.
    cmbList->setCurrentIndex(-1);
    tblReference->clearSelection();
}

void PanelContracts::pbContextSearchAddress_clicked()
{
    DlgContextSearch *search = newHouseSearch();
    connect(search->panel, &PanelContextSearch::ContextSearchClose, this,
            &PanelContracts::ContextAddress);
    search->show();
}

// Selecting another house changes the combo's index, and that signal loads the house's contracts
// through populate().
void PanelContracts::ContextAddress(const QString &AddressKey)
{
    cmbHouse->select(AddressKey);
}
