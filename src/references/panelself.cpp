/*
 * Edits the firms linked to types 721 and 722, with the selected firm's management contracts in an
 * embedded panel below the card. A firm lives in two tables: its row in Firms and its type link in
 * Firm_Types, which postSave and postDel keep in step with the row. Saving runs the firm first and
 * the contracts panel second; that panel answers through pnlSaved, whose value is kept in
 * contractSaved and steers the clearing that follows. The type a card was loaded with is
 * remembered in loadedType, so that a changed type can replace its old link. Whenever the firm
 * changes, the contracts panel gets the new key before it is cleared.
 */
#include "panelself.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "decimaltext.h"
#include "formcaption.h"
#include "globals.h"
#include "heldmeetings.h"
#include "meetingforms.h"
#include "middleelidedtext.h"
#include "panelcontracts.h"
#include "qdatelineeditwithcalendar.h"
#include "qdivider.h"
#include "qfiasaddresslineedit.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "qsqlquerywithlog.h"
#include "transactions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegExpValidator>

namespace {

const int commentLength = 1000;
// The key in Internal_Lists that picks the entries of the type box; the box's own keys are what
// goes into Firm_Type.
const char firmTypeList[] = "57";
// listQuery and selectQuery both narrow to these two types. A firm linked to neither is absent
// from the list and cannot be loaded here, though its row stays in Firms; the two queries must go
// on using the same pair.
const char managementType[] = "721";
const char associationType[] = "722";

} // namespace

PanelSelf::PanelSelf(QWidget *parent, const QString &initialCode, bool pickerMode)
    : QReferencePanel(parent,
                      DeferredInit | FitRowHeights | HideList | (pickerMode ? EmitSignals : 0),
                      initialCode)
{
    setupUi();
    createActions();
}

// Builds the card row by row, fills its boxes and chains the tab order. The helper lambdas hold
// digits by reference, so they must not outlive this call; each validator keeps its own copy of
// the pattern.
void PanelSelf::setupUi()
{
    // Six columns, a caption and its field three times over, fit a 1024x768 screen at 120 dpi:
    // the widest fields of a row (twenty digits, a full name, the type's whole entries) share it
    // with short captions only.
    gridLayout->removeWidget(edName);
    gridLayout->addWidget(edName, 0, 1, 1, 5);

    // One pattern for every digits-only field: at most 20 digits, never more than its length.
    const QRegExp digits(QStringLiteral("[0-9]\\d{0,19}"));
    const auto addCaption
        = [this](const QString &text, int row, int column, bool required, int minimumWidth = 0) {
              QLabel *label = formCaption(this, text, required, minimumWidth);
              gridLayout->addWidget(label, row, column);
              return label;
          };
    // No line takes more than its column holds: a server would refuse the save.
    const auto addLine = [this, &digits](int row, int column, int span, int maxLength,
                                         bool digitsOnly, const QString &prompt = {}) {
        auto *line = new QSelLineEdit(this, 0);
        line->setMaxLength(maxLength);
        if (digitsOnly) {
            // The shorter of the two limits wins: the INN stops at 12 by its length, while the
            // KBK, with a length of 50, stops at 20 by the pattern. That is why the width below is
            // measured on qMin(maxLength, 20) zeros. The line owns its validator and deletes it.
            line->setValidator(new QRegExpValidator(digits, line));
            // Room for every digit the field takes.
            const QString widest(qMin(maxLength, 20), QLatin1Char('0'));
            line->setMinimumWidth(line->fontMetrics().horizontalAdvance(widest) + 12);
        } else {
            // A long name shows both its ends, whole in the tooltip.
            new MiddleElidedText(line);
        }
        // Only a line given a prompt gets the property: the short name and the INN. The type box
        // and the address set theirs by hand. A prompt goes with the true passed to addCaption for
        // the same field, so the two have to change together.
        if (!prompt.isEmpty())
            line->setProperty("necessary", prompt);
        gridLayout->addWidget(line, row, column, 1, span);
        return line;
    };

    // The archive box beside the type, as both tell what the firm is.
    lblType = addCaption(tr("Тип"), 1, 0, true, 50);
    cmbType = new QPopComboBox(this, true);
    cmbType->setProperty("necessary", tr("Выберите тип организации"));
    gridLayout->addWidget(cmbType, 1, 1, 1, 3);
    cbArchive = new QCheckBox(tr("Архив"), this);
    // Without focus the box is passed over by Tab, and a click on it leaves the cursor in the
    // field being edited. It is therefore also missing from the reading order below.
    cbArchive->setFocusPolicy(Qt::NoFocus);
    gridLayout->addWidget(cbArchive, 1, 5, Qt::AlignRight | Qt::AlignVCenter);

    lblAddress = addCaption(tr("Адрес"), 2, 0, true, 50);
    edAddress = new QFIASAddressLineEdit(this, 2);
    edAddress->setProperty("necessary", tr("Введите адрес"));
    gridLayout->addWidget(edAddress, 2, 1, 1, 3);

    lblShortName = addCaption(tr("Сокр. название"), 3, 0, true);
    edShortName = addLine(3, 1, 1, 250, false, tr("Введите сокращенное название"));
    lblINN = addCaption(tr("ИНН"), 3, 2, true);
    edINN = addLine(3, 3, 1, 12, true, tr("Введите ИНН"));
    lblKPP = addCaption(tr("КПП"), 3, 4, false);
    edKPP = addLine(3, 5, 1, 9, true);

    // The form's name reads whole.
    lblOkopf = addCaption(tr("ОКОПФ"), 4, 0, false, 50);
    cmbOkopf = new QPopComboBox(this, true);
    gridLayout->addWidget(cmbOkopf, 4, 1, 1, 3);
    lblOGRN = addCaption(tr("ОГРН"), 4, 4, false);
    edOGRN = addLine(4, 5, 1, 15, true);

    lblBank = addCaption(tr("Банк"), 5, 0, false, 50);
    edBank = addLine(5, 1, 1, 250, false);
    lblKBK = addCaption(tr("КБК"), 5, 2, false);
    edKBK = addLine(5, 3, 1, 50, true);
    lblBIK = addCaption(tr("БИК"), 5, 4, false, 50);
    edBIK = addLine(5, 5, 1, 9, true);

    lblAccount = addCaption(tr("Расчетный счет"), 6, 0, false, 50);
    edAccount = addLine(6, 1, 1, 20, true);
    lblKorrAccount = addCaption(tr("Корр. счет"), 6, 2, false, 50);
    edKorrAccount = addLine(6, 3, 1, 20, true);
    lblOKTMO = addCaption(tr("ОКТМО"), 6, 4, false);
    edOKTMO = addLine(6, 5, 1, 11, true);

    // An official to a row: a post, and beside it the full name, wider than a post.
    lblPost1 = addCaption(tr("Должность 1"), 7, 0, false);
    edPost1 = addLine(7, 1, 1, 50, false);
    lblPost2 = addCaption(tr("Должность 2"), 8, 0, false);
    edPost2 = addLine(8, 1, 1, 50, false);
    lblPost3 = addCaption(tr("Должность 3"), 9, 0, false);
    edPost3 = addLine(9, 1, 1, 50, false);
    lblPerson1 = addCaption(tr("ФИО 1"), 7, 2, false);
    edPerson1 = addLine(7, 3, 3, 50, false);
    lblPerson2 = addCaption(tr("ФИО 2"), 8, 2, false);
    edPerson2 = addLine(8, 3, 3, 50, false);
    lblPerson3 = addCaption(tr("ФИО 3"), 9, 2, false);
    edPerson3 = addLine(9, 3, 3, 50, false);
    // The sample fixes only the least width, replacing any set before; a line still takes text up
    // to its own maximum length.
    const auto widenTo = [](const QList<QSelLineEdit *> &lines, const QString &sample) {
        for (QSelLineEdit *line : lines)
            line->setMinimumWidth(line->fontMetrics().horizontalAdvance(sample) + 12);
    };
    widenTo({ edPost1, edPost2, edPost3 }, QStringLiteral("Генеральный директор"));
    widenTo({ edPerson1, edPerson2, edPerson3 }, QStringLiteral("Константинов Андрей Петрович"));

    lblPhone = addCaption(tr("Телефон"), 10, 0, false);
    edPhone = addLine(10, 1, 1, 50, false);
    lblFax = addCaption(tr("Факс"), 10, 2, false, 50);
    edFax = addLine(10, 3, 1, 100, false);
    lblEMail = addCaption(tr("E-Mail"), 10, 4, false);
    edEMail = addLine(10, 5, 1, 50, false);

    // Where the firm is found: beside its address.
    lblSite = addCaption(tr("Сайт"), 2, 4, false, 50);
    edSite = addLine(2, 5, 1, 250, false);

    lblComment = formCaption(this, tr("Комментарий"), false, 50);
    // The field is several lines high, so its caption stands at the top, level with the first
    // line, not at the middle.
    lblComment->setAlignment(Qt::AlignRight | Qt::AlignTop);
    gridLayout->addWidget(lblComment, 11, 0, Qt::AlignTop);
    edComment = new QPlainTextEdit(this);
    edComment->setMaximumHeight(50);
    // QPlainTextEdit has no maximum length of its own, unlike the line edits, so the limit has to
    // be attached separately.
    keepWithinLength(edComment, commentLength);
    gridLayout->addWidget(edComment, 11, 1, 1, 5);

    divContracts = new QDivider(this, QString());
    divContracts->setText(tr("Договоры управления"));
    gridLayout->addWidget(divContracts, 12, 0, 1, 6);
    pnlContracts = new PanelContracts(this, QString(), false);
    gridLayout->addWidget(pnlContracts, 13, 0, 1, 6);
    // This is the only row given a stretch here, so that spare height goes to the contracts and
    // not to the lines of the card.
    gridLayout->setRowStretch(13, 11);
    // The captions keep their width; the fields share the rest.
    for (int column = 0; column < 6; ++column)
        gridLayout->setColumnStretch(column, column % 2);

    // The first column is the text shown and the second the key that is later saved as the type;
    // ORDER BY 1 sorts by the text.
    cmbType->populate(
        QStringLiteral("SELECT Internal_List_Name, Internal_List_Key FROM "
                       "%2Internal_Lists WHERE Internal_List_Type_Key = %1 ORDER BY 1")
            .arg(QLatin1String(firmTypeList), schemaPrefix));
    showWholeEntries(cmbType);
    // The character code leads the text, so the entries are sorted by it, while the key saved with
    // the firm is Okopf_Code.
    cmbOkopf->populate(QStringLiteral("SELECT Okopf_Char_Code || ' ' || Okopf_Name, Okopf_Code "
                                      "FROM %1Okopf ORDER BY 1")
                           .arg(schemaPrefix));
    edAddress->setDefaultAddress(defaultFiasObject);

    // Titles, widths, hidden columns and the stretch column all go by the column order of
    // listQuery: 0 is the name joined with the INN and 1 the key, both hidden, then the name, the
    // INN and the telephone. A column put into the query shifts every one of them.
    tblReference->titles
        = QStringList { QString(), QString(), tr("Наименование"), tr("ИНН"), tr("Телефон") };
    // The INN and the telephone are read whole; the name takes what they leave.
    tblReference->widths = widenToCaptions(
        tblReference->horizontalHeader(),
        { 5, 5, 200, cellTextWidth(tblReference, { QStringLiteral("000000000000") }),
          cellTextWidth(tblReference, { QStringLiteral("+7 (00000) 00-00-00") }) },
        tblReference->titles, { 3, 4 });
    tblReference->hiddenColumns = QList<int> { 0, 1 };
    tblReference->stretchColumn = 2;

    // Tab and Enter go through the card as it reads, row by row.
    const QList<QWidget *> reading { edName,      cmbType,
                                     edAddress,   edSite,
                                     edShortName, edINN,
                                     edKPP,       cmbOkopf,
                                     edOGRN,      edBank,
                                     edKBK,       edBIK,
                                     edAccount,   edKorrAccount,
                                     edOKTMO,     edPost1,
                                     edPerson1,   edPost2,
                                     edPerson2,   edPost3,
                                     edPerson3,   edPhone,
                                     edFax,       edEMail,
                                     edComment,   pnlContracts->cmbHouse };
    // Each call links just one pair, so the pairs have to be set from first to last; set out of
    // order, a later call could break a link already made.
    for (int next = 1; next < reading.size(); ++next)
        setTabOrder(reading.at(next - 1), reading.at(next));
    // The chain enters the contracts at cmbHouse and leaves them after edDocumentDate; the steps
    // between the two are not set here.
    setTabOrder(pnlContracts->edDocumentDate, pbOk);

    connect(pnlContracts, &PanelContracts::pnlSaved, this, &PanelSelf::ChangeFocusFromPnl);
    edName->setFocus();
}

// COALESCE keeps the joined text of a firm without an INN: in SQL, joining NULL to a name gives
// NULL. The inner join drops firms that have no type link at all, and archived firms are listed
// like the others.
QString PanelSelf::listQuery()
{
    return QStringLiteral("SELECT Firm_Name || ' ' || COALESCE(INN, ''), F.Firm_Code, Firm_Name, "
                          "INN, Phone FROM %1Firms F JOIN %1Firm_Types FT ON F.Firm_Code = "
                          "FT.Firm_Code WHERE FT.Firm_Type = %2 OR FT.Firm_Type = %3 ORDER BY "
                          "Firm_Name")
        .arg(schemaPrefix, QLatin1String(managementType), QLatin1String(associationType));
}

// fillFields reads the result by position, from the name at 0 to the type at 34, so a column may
// be added or moved only together with the indexes there. The type comes from the Firm_Types link
// and not from the firm_type column of Firms that firmColumns also writes.
QString PanelSelf::selectQuery()
{
    return QStringLiteral(
               "SELECT Firm_Name, F.INN, F.KPP, Phone, F.OGRN, Bank_Name, Bank_Number, "
               "Korr_Number, BIK, First_Post, F.First_Name, Second_Post, F.Second_Name, "
               "fourth_Post, fourth_Name, Firm_Name_Short, Okopf_Code, EMail, Site, Fax, "
               "F.Archive, OKTMO, KBK, Firm_Comment, Fias_Region_Code, Fias_Area_Code, "
               "Fias_City_Code, Fias_Town_Code, Fias_Street_Code, Fias_House_Code, House, "
               "Building, Structure, Flat, FT.firm_type FROM %2Firms F JOIN %2Firm_Types FT ON "
               "F.Firm_Code = FT.Firm_Code WHERE F.Firm_Code = %1 AND (FT.Firm_Type = %3 OR "
               "FT.Firm_Type = %4)")
        .arg(keyOrNull(cmbList->currentCode()), schemaPrefix, QLatin1String(managementType),
             QLatin1String(associationType));
}

// Column 0, the name, is not read here but left to the base call. The rest follows the column
// order of selectQuery, which differs from that of firmValues: the short name is column 15 here
// and the second value there.
void PanelSelf::fillFields(const QSqlQuery &query)
{
    QReferencePanel::fillFields(query);
    const auto text = [&query](int column) { return query.value(column).toString(); };
    const QList<QSelLineEdit *> lines { edINN,     edKPP,         edPhone, edOGRN,    edBank,
                                        edAccount, edKorrAccount, edBIK,   edPost1,   edPerson1,
                                        edPost2,   edPerson2,     edPost3, edPerson3, edShortName };
    // The index is shifted by one past the name: the first line, the INN, takes column 1 and the
    // fifteenth, the short name, column 15. The fixed indexes below start at 16, so a line added
    // to the list moves them all.
    for (int i = 0; i < lines.size(); ++i)
        lines.at(i)->setText(text(i + 1));
    cmbOkopf->select(text(16));
    edEMail->setText(text(17));
    edSite->setText(text(18));
    edFax->setText(text(19));
    cbArchive->setChecked(query.value(20).toBool());
    edOKTMO->setText(text(21));
    edKBK->setText(text(22));
    edComment->setPlainText(variantText(query.value(23)));
    edAddress->setAddressParts(text(24), text(25), text(26), text(27), text(28), text(29), text(30),
                               text(31), text(32), text(33), QString());
    // postSave compares this with the box to find out whether the stored link has to be replaced.
    loadedType = variantText(query.value(34));
    cmbType->select(loadedType);
    // Long texts are shown from their beginning.
    const QList<QLineEdit *> shown = findChildren<QLineEdit *>();
    for (QLineEdit *line : shown) {
        // findChildren also goes down into the embedded panel, whose lines are not this card's to
        // touch.
        if (!pnlContracts->isAncestorOf(line))
            line->setCursorPosition(0);
    }

    const QString firm = cmbList->currentCode();
    // The key goes in before the clearing, so that the contracts panel starts again with the new
    // firm. With no firm selected it is disabled, as a contract needs a firm to belong to.
    pnlContracts->firmCode = firm;
    pnlContracts->operateClearing(true);
    pnlContracts->setEnabled(!firm.isEmpty());
}

// Gives 35 values in exactly the order of firmColumns: 16 lines, the OKOPF, three contact lines,
// the archive mark, OKTMO, KBK, comment, ten address parts and the type. Nothing checks the
// pairing by name, so swapping two lines here would store them in each other's columns without an
// error.
QStringList PanelSelf::firmValues() const
{
    QStringList values;
    for (const QSelLineEdit *line :
         { edName, edShortName, edINN, edKPP, edPhone, edOGRN, edBank, edAccount, edKorrAccount,
           edBIK, edPost1, edPerson1, edPost2, edPerson2, edPost3, edPerson3 })
        values.append(sqlQuoted(optionalText(line->text())));
    values.append(keyOrNull(cmbOkopf->currentCode()));
    for (const QSelLineEdit *line : { edEMail, edSite, edFax })
        values.append(sqlQuoted(optionalText(line->text())));
    values.append(cbArchive->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    values.append(sqlQuoted(optionalText(edOKTMO->text())));
    values.append(sqlQuoted(optionalText(edKBK->text())));
    values.append(sqlQuoted(optionalText(edComment->toPlainText())));
    const FiasAddress &address = edAddress->address;
    for (const QString *part :
         { &address.regionCode, &address.areaCode, &address.cityCode, &address.townCode,
           &address.streetCode, &address.houseCode, &address.house, &address.building,
           &address.structure, &address.flat })
        values.append(sqlQuoted(*part));
    values.append(keyOrNull(cmbType->currentCode()));
    return values;
}

namespace {

// Shared by the update and the insert, so that both write the same columns. Firm_Code is left out:
// the update must not change it, and the insert puts it in front.
const char firmColumns[]
    = "Firm_Name, Firm_Name_Short, INN, KPP, Phone, OGRN, Bank_Name, Bank_Number, Korr_Number, "
      "BIK, First_Post, First_Name, Second_Post, Second_Name, fourth_Post, fourth_Name, "
      "Okopf_Code, EMail, Site, Fax, Archive, OKTMO, KBK, Firm_Comment, Fias_Region_Code, "
      "Fias_Area_Code, Fias_City_Code, Fias_Town_Code, Fias_Street_Code, Fias_House_Code, House, "
      "Building, Structure, Flat, firm_type";

} // namespace

// The three texts go in through one arg call, which replaces all markers in a single pass. Chained
// calls would also expand a %1 or %2 the user typed into a name or a comment.
QString PanelSelf::updateQuery()
{
    return QStringLiteral("UPDATE Firms SET (%2) = (%3) WHERE Firm_Code = %1")
        .arg(keyOrNull(currentCode), QLatin1String(firmColumns),
             firmValues().join(QStringLiteral(", ")));
}

// The key is not generated by the statement: currentCode must already hold the new firm's key. The
// values go in by a single arg call for the same reason as in updateQuery.
QString PanelSelf::insertQuery()
{
    return QStringLiteral("INSERT INTO Firms (Firm_Code, %2) VALUES (%1, %3)")
        .arg(keyOrNull(currentCode), QLatin1String(firmColumns),
             firmValues().join(QStringLiteral(", ")));
}

// Goes by the firm selected in the list, not by currentCode, as do preDel, postDel and
// operateDeletion. The selection must therefore stay put until postDel has run, or the links
// removed would be another firm's.
QString PanelSelf::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2Firms WHERE Firm_Code = %1")
        .arg(keyOrNull(cmbList->currentCode()), schemaPrefix);
}

KeyColumn PanelSelf::keyColumn() const
{
    return { QStringLiteral("Firms"), QStringLiteral("Firm_Code") };
}

bool PanelSelf::validate()
{
    if (!QReferencePanel::validate())
        return false;
    // Both parts are needed: a street chosen with a blank house is refused, and so is a house
    // number typed without any address object.
    if (edAddress->address.hasObjectCode() && !isBlankText(edAddress->address.house))
        return true;
    // Focus moves before the message opens, so that closing it brings the user back to the
    // address.
    edAddress->setFocus();
    QMessageBox::critical(
        nullptr, tr("Ошибка ввода"),
        tr("Введите адрес (должны быть заполнены населенный пункт или улица и дом)"),
        QMessageBox::Ok);
    return false;
}

// Firms may already repeat in stored data, so no unique index keeps a second one out: the
// check runs where the inserts of other copies wait for this save's end.
bool PanelSelf::preSave()
{
    // A stored firm skips the duplicate check, which would find the firm itself; for it only a
    // change of name has to be allowed.
    if (recordExists())
        return printedNameKept();
    QSqlError error;
    // The lock has to come before the look-up. Otherwise two copies could both find no such firm
    // and then both insert it.
    if (!lockTableForInserts(QStringLiteral("Firms"), &error)) {
        ::errorMessage(this, QStringLiteral("LOCK TABLE Firms"), error);
        return false;
    }
    // A check that failed proves no absence of the same firm: the failure has been said.
    QString existing;
    // Name and INN must both match, so a firm with the same name and another INN is accepted.
    if (!readText(QStringLiteral("SELECT Firm_Code FROM %3Firms WHERE Firm_Name = %1 AND INN = %2")
                      .arg(sqlQuoted(edName->text()), sqlQuoted(edINN->text()), schemaPrefix),
                  &existing))
        return false;
    if (existing.isEmpty())
        return true;
    refuseSave(tr("Ошибка ввода"),
               tr("Фирма с таким названием и ИНН уже существует. Сохранение не произведено."),
               edName);
    return false;
}

// Has three outcomes: a question that could not be answered stops the save, an empty refusal lets
// the name through, and a refusal text is shown and stops the save.
bool PanelSelf::printedNameKept()
{
    // Asked inside the save against the stored name: the other fields print nowhere.
    QString refusal;
    // The statement yields a row only while the stored name equals the one on the card; coalesce
    // makes NULL and an empty name equal, where a plain comparison with NULL would never be true.
    if (!HeldMeetings::changeRefusal(
            QStringLiteral("SELECT Firm_Code FROM %1Firms WHERE Firm_Code = %2 AND "
                           "coalesce(Firm_Name, '') = coalesce(%3, '')")
                .arg(schemaPrefix, keyOrNull(currentCode), sqlQuoted(optionalText(edName->text()))),
            [this](QString *meeting) {
                return HeldMeetings::protocolledWithFirm(currentCode, meeting);
            },
            tr("наименование управляющей организации изменить нельзя!"), &refusal))
        return false;
    if (refusal.isEmpty())
        return true;
    refuseSave(tr("Ошибка сохранения"), refusal, edName);
    return false;
}

bool PanelSelf::preDel()
{
    QString meeting;
    // A failed look-up returns false just as a refusal does: with no answer the firm is not
    // deleted.
    if (!HeldMeetings::protocolledWithFirm(cmbList->currentCode(), &meeting))
        return false;
    if (meeting.isEmpty())
        return true;
    refuseSave(
        tr("Ошибка удаления"),
        HeldMeetings::protocolKeptText(meeting, tr("управляющую организацию удалить нельзя!")));
    return false;
}

// Brings the type link into line with the saved card. With 721 loaded and 722 chosen, the 721 link
// is deleted, the count for 722 is 0 and a new link is inserted. With the type unchanged the count
// is already 1 and nothing is written.
bool PanelSelf::postSave()
{
    const QString firm = keyOrNull(currentCode);
    const QString type = keyOrNull(cmbType->currentCode());
    // A type corrected on the card replaces the link it was loaded from; no paper reads the
    // links, so none prints differently.
    if (recordExists() && !loadedType.isEmpty() && loadedType != cmbType->currentCode()) {
        QSqlQueryWithLog unlink(mainDatabase);
        const bool unlinked = unlink.exec(
            QStringLiteral("DELETE FROM %3Firm_Types WHERE Firm_Code = %1 AND Firm_Type = %2")
                .arg(firm, keyOrNull(loadedType), schemaPrefix));
        errorMessage(unlink, 3);
        // Going on with the old link still there would leave the firm under both types, and the
        // join in listQuery would then list it twice.
        if (!unlinked)
            return false;
    }
    const QString count
        = selectText(QStringLiteral("SELECT count(*) FROM %3Firm_Types WHERE Firm_Code = %1 AND "
                                    "Firm_Type = %2")
                         .arg(firm, type, schemaPrefix));
    if (!decimalCompare(count, QStringLiteral("="), QStringLiteral("0")))
        return true;
    QSqlQueryWithLog query(mainDatabase);
    const bool result
        = query.exec(QStringLiteral("INSERT INTO Firm_Types (Firm_Code, Firm_Type) VALUES (%1, %2)")
                         .arg(firm, type));
    errorMessage(query, 0);
    return result;
}

bool PanelSelf::postDel()
{
    // A later firm may get the freed key: it must not inherit this firm's types.
    QSqlQueryWithLog query(mainDatabase);
    // Removes the links of every type, not only 721 and 722.
    const bool result = query.exec(QStringLiteral("DELETE FROM %2Firm_Types WHERE Firm_Code = %1")
                                       .arg(keyOrNull(cmbList->currentCode()), schemaPrefix));
    errorMessage(query, 3);
    return result;
}

// The firm is saved before its contracts, and a firm that fails its checks or its save leaves the
// contracts untouched. contractSaved is read after the contracts panel's turn, because the slot
// connected to pnlSaved is what sets it.
void PanelSelf::operateSaving()
{
    if (!validate() || !transactSave())
        return;
    // The firm may stay on the card: its link is now the saved type's.
    loadedType = cmbType->currentCode();
    pnlContracts->operateSaving();
    operateClearing(contractSaved);
}

// Clears in two steps. With a firm selected and the focus outside the name, only the contracts are
// cleared and the firm stays; with the focus in the name, or no firm selected, the whole card is
// emptied.
void PanelSelf::operateClearing(bool changeFocus)
{
    // The firms stand beside their houses and contracts: one read failing, none is shown.
    const SqlFailureWatch reads;
    QString firm = focusWidget() != edName ? cmbList->currentCode() : QString();
    // A firm no longer in the refreshed list counts as none, so the card is emptied instead of
    // showing a firm the list does not have.
    if (!firm.isEmpty() && !listedAgain(firm))
        firm.clear();
    pnlContracts->firmCode = firm;
    pnlContracts->operateClearing(changeFocus);
    pnlContracts->setEnabled(!firm.isEmpty());
    if (!firm.isEmpty()) {
        pnlContracts->SetFocusFromParent();
        return;
    }
    clearFields();
    populateList();
    if (reads.failed())
        tblReference->populate(QStringList(), 0, false);
    // The selection is dropped after the list is filled, so that the emptied card ends with no
    // firm chosen.
    cmbList->setCurrentIndex(-1);
    tblReference->clearSelection();
    edName->setFocus();
}

// The list shows the firm as it was saved; the card is not loaded again, so the contracts part
// keeps what is still to be corrected in it.
bool PanelSelf::listedAgain(const QString &firm)
{
    populateList();
    // While following is off, selecting the firm does not load its card over what is on the
    // screen. It has to be switched on again before returning, or later choices from the list
    // would not load either.
    followList(false);
    cmbList->select(firm);
    followList(true);
    // False means the key could not be selected, for instance because the firm was saved with a
    // type other than 721 or 722 and listQuery leaves it out.
    return cmbList->currentCode() == firm;
}

void PanelSelf::operateClearing()
{
    operateClearing(true);
}

void PanelSelf::ChangeFocusFromPnl(bool focusValue)
{
    // Stored before the signal goes out, so that a receiver which reacts at once already meets the
    // new value.
    contractSaved = focusValue;
    emit ContractAndFirmSaved(focusValue);
}

// One house linked to the firm is enough to refuse, before the base deletion is started at all.
// After that deletion the list is read again whatever came of it.
void PanelSelf::operateDeletion()
{
    const QString houses
        = selectText(QStringLiteral("SELECT house_code FROM %1house_firms WHERE firm_code =%2")
                         .arg(schemaPrefix, keyOrNull(cmbList->currentCode())));
    if (!houses.isEmpty()) {
        QMessageBox::critical(nullptr, tr("Ошибка удаления"),
                              tr("У фирмы есть контракты управления домами. Удалить нельзя."),
                              QMessageBox::Ok);
        return;
    }
    QReferencePanel::operateDeletion();
    populateList();
}

void PanelSelf::operateSelection(int index)
{
    // The base call comes first; only then is the selected key handed to the contracts panel,
    // again ahead of its clearing.
    QReferencePanel::operateSelection(index);
    pnlContracts->firmCode = cmbList->currentCode();
    pnlContracts->operateClearing(false);
}

// An event that keyAction does not claim goes on to its widget, as QObject's filter returns false.
// Every other result returns true and so ends the event here, including keys that need no further
// step in this panel.
bool PanelSelf::eventFilter(QObject *watched, QEvent *event)
{
    switch (keyAction(watched, event)) {
    case KeyNone:
        return QObject::eventFilter(watched, event);
    case KeyClear:
        operateClearing(true);
        return true;
    case KeyDelete:
        operateDeletion();
        return true;
    default:
        return true;
    }
}
