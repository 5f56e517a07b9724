/*
 * Lets the user pick an address from the FIAS tables Addrob and House, level by level from region
 * to house, and writes it into the caller's FiasAddress on Ok. A change in one list runs
 * populateLevel(), which refills the lists below it under the deepest choice and refreshes the
 * postal index and the codes shown. A house comes either from the list, which fills and locks the
 * number fields, or from numbers typed by hand. Once setObjectQuery() has been called, the same
 * choices also narrow a list of the caller's objects. The caller's record stays untouched until
 * acceptChoice().
 */
#include "qfiasaddressdialog.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "addresscolumns.h"
#include "addressfield.h"
#include "fiasaddress.h"
#include "fiasstatements.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Continues the level numbers of FiasAddress and must stay above StreetLevel:
// populateLevel(HouseLevel) then refills no list and only refreshes the index and the codes.
const int HouseLevel = 5;

// The list of a level's objects under a parent; "%1" the quoted parent, "%2" a filter.
const char levelQuery[]
    = "SELECT OffName || CASE WHEN ShortName IS NULL THEN '' ELSE ' ' || ShortName END, AOGUID "
      "FROM Addrob WHERE %1 AND ActStatus = 1 %2 ORDER BY OffName, ShortName";

// The label is also parsed: applyHouseChoice() splits it at spaces and looks for "корп." and
// "стр.", so both must change together. House 12 with BuildNum 3, StrucNum 1 and EstStatus 2 reads
// "12 корп.3 стр.1". The sort keys are padded on the left with zeros to one width, which puts 7
// before 12, although as plain text "12" sorts before "7".
const char houseQuery[]
    = "SELECT COALESCE(HouseNum, '') || CASE WHEN EstStatus = 5 THEN ' (Здание)' ELSE CASE WHEN "
      "EstStatus = 1 THEN ' (Владение)' ELSE CASE WHEN EstStatus = 2 THEN '' ELSE CASE WHEN "
      "EstStatus = 3 THEN ' (Домовладение)' ELSE CASE WHEN EstStatus = 4 THEN ' (Гараж)' ELSE '' "
      "END END END END END || CASE WHEN BuildNum IS NULL THEN '' ELSE ' корп.' || BuildNum END "
      "|| CASE WHEN StrucNum IS NULL THEN '' ELSE ' стр.' || StrucNum END, HouseGUID FROM House "
      "WHERE AOGUID = %1 AND EndDate >= %2 ORDER BY "
      "substr('00000000000000000000000000000000000000000000000000', 0, 50 - "
      "coalesce(length(HouseNum), 0)) || COALESCE(HouseNum, ''), "
      "substr('00000000000000000000000000000000000000000000000000', 0, 50 - "
      "coalesce(length(BuildNum), 0)) || COALESCE(BuildNum, ''), "
      "substr('00000000000000000000000000000000000000000000000000', 0, 50 - "
      "coalesce(length(StrucNum), 0)) || COALESCE(StrucNum, ''), EstStatus";

QString levelListQuery(const QString &condition, const QString &filter = QString())
{
    // Both places are filled by one arg() call, so a percent sign inside the condition is not
    // taken for a placeholder. Without a filter "%2" simply disappears.
    return QString::fromUtf8(levelQuery).arg(condition, filter);
}

// The code of the first list that has a current row; empty when none has.
QString firstChosenCode(std::initializer_list<const QPopComboBox *> combos)
{
    // The order of the arguments sets the priority. Callers pass the deepest list first, so with
    // an area chosen but no city, settlements are looked up directly under the area.
    for (const QPopComboBox *combo : combos) {
        if (combo->currentIndex() >= 0)
            return combo->currentCode();
    }
    return QString();
}

// " AND AOGUID IN (...) " over the allowed codes, or nothing when no list narrows the level.
QString allowedFilter(const QStringList *codes)
{
    if (!codes || codes->isEmpty())
        return QString();
    QStringList quoted;
    for (const QString &code : *codes)
        quoted.append(sqlQuoted(code));
    return QStringLiteral(" AND AOGUID IN (%1) ").arg(quoted.join(QLatin1Char(',')));
}

bool isChosen(const QPopComboBox *combo)
{
    // The code decides, not the text: a name typed without a matching row does not count as a
    // choice.
    return !combo->currentCode().isEmpty();
}

} // namespace

// The order matters: the key filter needs the children made by setupUi(), loadChoice() relies on
// the connections made there, and the initial focus depends on what was loaded. The dialog deletes
// itself on closing, so it must be created with new, and the address must outlive it.
QFIASAddressDialog::QFIASAddressDialog(FiasAddress *address, QWidget *parent)
    : QDialog(parent)
    , address(address)
{
    setupUi();
    installFilterOnChildren(this, this);
    moveToCenter();
    loadChoice(0);
    setInitialFocus();
    setAttribute(Qt::WA_DeleteOnClose);
}

QPopComboBox *QFIASAddressDialog::addLevelRow(int row, const QString &caption)
{
    auto *label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, 0);
    auto *combo = new QPopComboBox(this, true);
    combo->setEditable(true);
    combo->setDatabase(fiasDatabase);
    // The list spans columns 1 to 5 to line up with the three caption and field pairs of the
    // number rows.
    grid->addWidget(combo, row, 1, 1, 5);
    return combo;
}

QSelLineEdit *QFIASAddressDialog::addTextField(int row, int column, const QString &caption,
                                               int maxLength)
{
    auto *label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The caption takes the column to the left of the field, so column must be at least 1; columns
    // 1, 3 and 5 give three pairs in a row.
    grid->addWidget(label, row, column - 1);
    auto *field = new QSelLineEdit(this, 0);
    field->setMaxLength(maxLength);
    grid->addWidget(field, row, column);
    return field;
}

void QFIASAddressDialog::setupUi()
{
    setWindowModality(Qt::WindowModal);
    setMinimumSize(380, 300);
    setWindowTitle(QStringLiteral("Адрес по ФИАС"));
    resize(500, 400);
    setMaximumSize(500, 400);

    mainLayout = new QHBoxLayout(this);
    mainLayout->setSpacing(3);
    mainLayout->setContentsMargins(2, 2, 2, 2);
    columnLayout = new QVBoxLayout();
    columnLayout->setSpacing(2);
    columnLayout->setContentsMargins(1, 1, 1, 1);
    grid = new QGridLayout();
    grid->setSpacing(2);
    grid->setContentsMargins(1, 1, 1, 1);

    // Created in the grid's row order: Esc clears the children in that order, and the region
    // list must lose its row before the fields the cascade writes are emptied.
    cmbRegion = addLevelRow(0, QStringLiteral("Регион"));
    cmbArea = addLevelRow(1, QStringLiteral("Район"));
    cmbCity = addLevelRow(2, QStringLiteral("Город"));
    cmbTown = addLevelRow(3, QStringLiteral("Нас. пункт"));
    cmbStreet = addLevelRow(4, QStringLiteral("Улица"));
    cmbHouse = addLevelRow(5, QStringLiteral("Дом"));
    const int number = AddressColumns::NumberLength;
    edHouse = addTextField(6, 1, QStringLiteral("Дом"), number);
    edBuilding = addTextField(6, 3, QStringLiteral("Корпус"), number);
    edStructure = addTextField(6, 5, QStringLiteral("Строение"), number);
    edFlat = addTextField(7, 1, QStringLiteral("Квартира"), number);
    edRoom = addTextField(7, 3, QStringLiteral("Комната"), number);
    edIndex = addTextField(7, 5, QStringLiteral("Индекс"), AddressColumns::PostalIndexLength);

    lblObject = new QLabel(this);
    lblObject->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(lblObject, 8, 0);
    // Unlike the level lists, this one is not bound to fiasDatabase, because its statement comes
    // from the caller. The row stays hidden until setObjectQuery() supplies one.
    cmbObject = new QPopComboBox(this, true);
    cmbObject->setEditable(true);
    grid->addWidget(cmbObject, 8, 1, 1, 5);
    lblObject->hide();
    cmbObject->hide();

    edCodes = new QPlainTextEdit(this);
    edCodes->setReadOnly(true);
    showAsNotTyped(edCodes);
    grid->addWidget(edCodes, 9, 1, 1, 5);
    columnLayout->addLayout(grid);

    buttonLayout = new QHBoxLayout();
    buttonLayout->setSpacing(3);
    buttonLayout->setSizeConstraint(QLayout::SetMinimumSize);
    buttonSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    buttonLayout->addItem(buttonSpacer);
    pbOk = new QPushButton(QStringLiteral("Ok"), this);
    setFontWeight(pbOk, 75);
    buttonLayout->addWidget(pbOk);
    pbCancel = new QPushButton(QStringLiteral("Отмена"), this);
    setFontWeight(pbCancel, 75);
    buttonLayout->addWidget(pbCancel);
    columnLayout->addLayout(buttonLayout);
    mainLayout->addLayout(columnLayout);

    connect(pbOk, &QPushButton::clicked, this, &QFIASAddressDialog::pbOk_clicked);
    connect(pbCancel, &QPushButton::clicked, this, &QFIASAddressDialog::pbCancel_clicked);
    // The region list is connected once and for good: populateLevel() never refills it, so it
    // needs no silencing.
    connect(cmbRegion, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &QFIASAddressDialog::cmbRegion_currentIndexChanged);
    connectCascade(true);
}

// Switches this dialog's reaction to the five lists that populateLevel() refills. Calls must
// alternate between on and off: a second connect without a disconnect between would run each
// handler twice per change. The house list is followed through selectionChanged, which also passes
// a text that applyHouseChoice() needs.
void QFIASAddressDialog::connectCascade(bool on)
{
    const auto indexChanged = qOverload<int>(&QComboBox::currentIndexChanged);
    if (on) {
        connect(cmbArea, indexChanged, this, &QFIASAddressDialog::cmbArea_currentIndexChanged);
        connect(cmbCity, indexChanged, this, &QFIASAddressDialog::cmbCity_currentIndexChanged);
        connect(cmbTown, indexChanged, this, &QFIASAddressDialog::cmbTown_currentIndexChanged);
        connect(cmbStreet, indexChanged, this, &QFIASAddressDialog::cmbStreet_currentIndexChanged);
        connect(cmbHouse, &QAbstractPopComboBox::selectionChanged, this,
                &QFIASAddressDialog::cmbHouse_currentIndexChanged);
        return;
    }
    disconnect(cmbArea, indexChanged, this, &QFIASAddressDialog::cmbArea_currentIndexChanged);
    disconnect(cmbCity, indexChanged, this, &QFIASAddressDialog::cmbCity_currentIndexChanged);
    disconnect(cmbTown, indexChanged, this, &QFIASAddressDialog::cmbTown_currentIndexChanged);
    disconnect(cmbStreet, indexChanged, this, &QFIASAddressDialog::cmbStreet_currentIndexChanged);
    disconnect(cmbHouse, &QAbstractPopComboBox::selectionChanged, this,
               &QFIASAddressDialog::cmbHouse_currentIndexChanged);
}

void QFIASAddressDialog::moveToCenter()
{
    moveToScreenCentre(this, screen());
}

void QFIASAddressDialog::loadChoice(int level)
{
    if (level < 0)
        return;
    // The cases fall through from the given level down to the flat. Each selection fires the
    // cascade, which fills the lists below, so the levels have to be selected from the top; a
    // street selected before its city would meet a list of the wrong parent.
    switch (level) {
    case FiasAddress::RegionLevel:
        cmbRegion->populate(levelListQuery(QStringLiteral("AOLevel = 1")));
        // When the record names no region, a list with a single region selects it by itself.
        // Otherwise the stored code is preferred to the name.
        if (!address->regionName.isEmpty() || !cmbRegion->selectSingle()) {
            if (!address->regionCode.isEmpty())
                cmbRegion->select(address->regionCode);
            else
                cmbRegion->selectByName(address->regionName);
        }
        Q_FALLTHROUGH();
    case FiasAddress::AreaLevel:
    case FiasAddress::CityLevel:
    case FiasAddress::TownLevel:
    case FiasAddress::StreetLevel: {
        const QList<QPair<QPopComboBox *, QPair<QString, QString>>> levels {
            { cmbArea, { address->areaCode, address->areaName } },
            { cmbCity, { address->cityCode, address->cityName } },
            { cmbTown, { address->townCode, address->townName } },
            { cmbStreet, { address->streetCode, address->streetName } },
        };
        // The region is not in this array, so index 0 is the area. Levels 0 and 1 both start
        // there, while level 3 starts at index 2, the settlement.
        for (int i = qMax(0, level - 1); i < levels.size(); ++i) {
            QPopComboBox *combo = levels.at(i).first;
            const QString &code = levels.at(i).second.first;
            if (!code.isEmpty())
                combo->select(code);
            else
                combo->selectByName(levels.at(i).second.second);
        }
        Q_FALLTHROUGH();
    }
    case HouseLevel:
        if (address->houseCode.isEmpty()) {
            edHouse->setText(address->house);
            edBuilding->setText(address->building);
            edStructure->setText(address->structure);
        } else {
            cmbHouse->select(address->houseCode);
            if (cmbHouse->currentIndex() >= 0) {
                // The handler is called directly, so splitting the label into numbers and locking
                // them does not depend on select() raising the signal.
                cmbHouse_currentIndexChanged(cmbHouse->currentIndex(), cmbHouse->currentText());
            } else {
                // The house has ended: its numbers stay, open to editing.
                edHouse->setText(address->house);
                edBuilding->setText(address->building);
                edStructure->setText(address->structure);
                populateLevel(HouseLevel);
                populateObject();
            }
        }
        Q_FALLTHROUGH();
    default:
        // These come last because each populateLevel() run on the way down has overwritten the
        // index field with the classifier's value. The record's own index, possibly typed by the
        // user, is put back here.
        edFlat->setText(address->flat);
        edRoom->setText(address->room);
        edIndex->setText(address->postalCode);
    }
}

void QFIASAddressDialog::populateLevel(int level)
{
    // Clearing and filling change the current rows. With the handlers still connected, each change
    // would call populateLevel() again from inside itself.
    connectCascade(false);
    // The lists below the changed one are emptied from the bottom up before the new ones are
    // queried, so no row of the old branch can be taken for a parent.
    if (level <= FiasAddress::TownLevel) {
        cmbHouse->clear();
        clearHouseParts();
    }
    if (level <= FiasAddress::CityLevel)
        cmbStreet->clear();
    if (level <= FiasAddress::AreaLevel)
        cmbTown->clear();
    if (level <= FiasAddress::RegionLevel)
        cmbCity->clear();

    // Builds the parent condition from the first list with a current row. For settlements that is
    // the city, else the area, else the region, so a skipped level does not break the chain.
    const auto under = [](std::initializer_list<const QPopComboBox *> combos) {
        return QStringLiteral("PARENTGUID = %1").arg(quotedOrNull(firstChosenCode(combos)));
    };
    if (level <= FiasAddress::RegionLevel) {
        cmbArea->populate(levelListQuery(under({ cmbRegion }) + QLatin1String(" AND AOLevel = 3")));
    }
    if (level <= FiasAddress::AreaLevel) {
        cmbCity->populate(
            levelListQuery(under({ cmbArea, cmbRegion }) + QLatin1String(" AND AOLevel = 4")));
    }
    if (level <= FiasAddress::CityLevel) {
        cmbTown->populate(levelListQuery(under({ cmbCity, cmbArea, cmbRegion })
                                             + QLatin1String(" AND AOLevel = 6"),
                                         allowedFilter(address->allowedTownCodes)));
    }
    // Streets hang under the deepest choice above them, down from the settlement to the region. As
    // with settlements, the address may limit the list to certain codes.
    if (level <= FiasAddress::TownLevel) {
        cmbStreet->populate(levelListQuery(under({ cmbTown, cmbCity, cmbArea, cmbRegion })
                                               + QLatin1String(" AND AOLevel > 6"),
                                           allowedFilter(address->allowedStreetCodes)));
    }
    if (level <= FiasAddress::StreetLevel) {
        // A change of the street itself skips the block at the top, so the numbers of the previous
        // house are dropped here.
        clearHouseParts();
        // Houses whose EndDate lies before today are left out, which is why loadChoice() must cope
        // with a stored house code that has no row.
        cmbHouse->populate(QString::fromUtf8(houseQuery)
                               .arg(quotedOrNull(firstChosenCode(
                                        { cmbStreet, cmbTown, cmbCity, cmbArea, cmbRegion })),
                                    quotedOrNull(fiasToday())));
    }

    // A temporary record looks up the postal index, so the caller's address is not changed while
    // the user is still choosing. The result replaces whatever the index field held, typed text
    // included.
    FiasAddress chosen;
    chosen.regionCode = cmbRegion->currentCode();
    chosen.areaCode = cmbArea->currentCode();
    chosen.cityCode = cmbCity->currentCode();
    chosen.townCode = cmbTown->currentCode();
    chosen.streetCode = cmbStreet->currentCode();
    chosen.houseCode = cmbHouse->currentCode();
    chosen.updateHouseData();
    edIndex->setText(chosen.postalCode);
    edCodes->setPlainText(
        QStringLiteral("Регион: %1\nРайон: %2\nГород: %3\nН.пункт: %4\nУлица: %5\nДом: %6")
            .arg(chosen.regionCode, chosen.areaCode, chosen.cityCode, chosen.townCode,
                 chosen.streetCode, chosen.houseCode));
    connectCascade(true);
}

void QFIASAddressDialog::clearHouseParts()
{
    for (QSelLineEdit *field : { edHouse, edBuilding, edStructure }) {
        field->clear();
        // Clearing also unlocks: applyHouseChoice() disables these fields for a house taken from
        // the list.
        field->setEnabled(true);
    }
}

// Turns the state of the house list into numbers. The text argument matters only when no row is
// chosen: it is then what was typed into the list.
void QFIASAddressDialog::applyHouseChoice(const QString &text)
{
    // A list left empty takes nothing: a house typed in the numbers stays, and only the numbers
    // of a house of the list, which the user cannot edit, go with that house.
    if (cmbHouse->currentCode().isEmpty() && text.isEmpty()) {
        // Disabled number fields are the sign that they were filled from the list.
        if (!edHouse->isEnabled())
            clearHouseParts();
        return;
    }
    clearHouseParts();
    if (cmbHouse->currentCode().isEmpty()) {
        // A typed house that is not in the list moves to the number field, and the list gives up
        // its row. The user goes on with the building number.
        edHouse->setText(text);
        cmbHouse->setCurrentIndex(-1);
        edBuilding->setFocus();
        return;
    }
    // "12 корп.3 стр.1" splits into "12", "корп.3" and "стр.1"; mid(5) and mid(4) cut the
    // prefixes, leaving 3 and 1. A part such as "(Гараж)" matches neither test and is ignored.
    const QStringList parts = cmbHouse->currentText().split(QLatin1Char(' '));
    edHouse->setText(parts.value(0));
    for (int i = 1; i < parts.size(); ++i) {
        if (parts.at(i).contains(QStringLiteral("корп.")))
            edBuilding->setText(parts.at(i).mid(5));
        if (parts.at(i).contains(QStringLiteral("стр.")))
            edStructure->setText(parts.at(i).mid(4));
    }
    // A house from the list is what the classifier holds: not to be edited by hand.
    for (QSelLineEdit *field : { edHouse, edBuilding, edStructure })
        field->setEnabled(false);
}

void QFIASAddressDialog::leaveHouseList()
{
    // The numbers of a house of the list go with it; a house typed in the numbers stays.
    const bool listed = isChosen(cmbHouse);
    {
        // The text left in the list is no house typed by the user.
        const QSignalBlocker quiet(cmbHouse);
        cmbHouse->setCurrentIndex(-1);
        cmbHouse->clearEditText();
        // The focus moves while the signals are still blocked, so nothing the list emits on losing
        // it reaches applyHouseChoice().
        cmbStreet->setFocus();
    }
    if (listed)
        clearHouseParts();
    // The blocked signals did not run the handler, so the index, the codes and the objects are
    // refreshed by hand. The numbers are cleared first because the object condition reads them.
    populateLevel(HouseLevel);
    populateObject();
}

void QFIASAddressDialog::setInitialFocus()
{
    // Tested from the deepest level up, which puts the focus on the first list still to be filled.
    // A city alone is enough to go on to the street, since the settlement may be absent.
    if (isChosen(cmbHouse))
        edFlat->setFocus();
    else if (isChosen(cmbStreet))
        cmbHouse->setFocus();
    else if (isChosen(cmbCity) || isChosen(cmbTown))
        cmbStreet->setFocus();
    else if (isChosen(cmbArea))
        cmbCity->setFocus();
    else if (isChosen(cmbRegion))
        cmbArea->setFocus();
    else
        cmbRegion->setFocus();
}

void QFIASAddressDialog::acceptChoice()
{
    address->regionCode = cmbRegion->currentCode();
    address->areaCode = cmbArea->currentCode();
    address->cityCode = cmbCity->currentCode();
    address->townCode = cmbTown->currentCode();
    address->streetCode = cmbStreet->currentCode();
    // Names are taken from the visible text, so one typed without a matching row is kept with an
    // empty code. loadChoice() then tries to find it by name.
    address->regionName = cmbRegion->currentText();
    address->areaName = cmbArea->currentText();
    address->cityName = cmbCity->currentText();
    address->townName = cmbTown->currentText();
    address->streetName = cmbStreet->currentText();
    address->houseCode = cmbHouse->currentCode();
    address->house = edHouse->text();
    address->building = edBuilding->text();
    address->structure = edStructure->text();
    address->flat = edFlat->text();
    address->room = edRoom->text();
    // Must come before the index is assigned, because updateHouseData() can set postalCode as
    // well.
    address->updateHouseData();
    // An index typed by the user wins over the classifier's.
    address->postalCode = edIndex->text();
    if (objectCode)
        *objectCode = cmbObject->currentCode();
    // Only numbers typed by hand, without a house from the list, are looked up, and only once the
    // rest of the record is filled.
    if (address->houseCode.isEmpty()
        && !(address->house.isEmpty() && address->building.isEmpty()
             && address->structure.isEmpty()))
        address->findHouse();
}

void QFIASAddressDialog::pbOk_clicked()
{
    // The record is complete before the signal goes out, so its receivers can read the new
    // address; closing comes last.
    acceptChoice();
    emit addressIsSet();
    accept();
}

void QFIASAddressDialog::pbCancel_clicked()
{
    reject();
}

void QFIASAddressDialog::cmbRegion_currentIndexChanged(int)
{
    populateLevel(FiasAddress::RegionLevel);
}

void QFIASAddressDialog::cmbArea_currentIndexChanged(int)
{
    populateLevel(FiasAddress::AreaLevel);
}

void QFIASAddressDialog::cmbCity_currentIndexChanged(int)
{
    populateLevel(FiasAddress::CityLevel);
    populateObject();
}

void QFIASAddressDialog::cmbTown_currentIndexChanged(int)
{
    populateLevel(FiasAddress::TownLevel);
    populateObject();
}

void QFIASAddressDialog::cmbStreet_currentIndexChanged(int)
{
    populateLevel(FiasAddress::StreetLevel);
    populateObject();
}

void QFIASAddressDialog::cmbHouse_currentIndexChanged(int, const QString &oldText)
{
    // This order is needed: the index is looked up while the row is still current,
    // applyHouseChoice() may then drop that row and set the numbers, and the object list reads the
    // result.
    populateLevel(HouseLevel);
    applyHouseChoice(oldText);
    populateObject();
}

void QFIASAddressDialog::setObjectQuery(QString *objectCode, const QString &caption,
                                        const QString &query, const QString &prefix, int options)
{
    // Without a target or a query the object row stays hidden and the dialog works as a plain
    // address choice.
    if (!objectCode || query.isEmpty())
        return;
    this->objectCode = objectCode;
    objectQuery = query;
    objectPrefix = prefix;
    objectOptions = options;
    lblObject->setText(caption);
    lblObject->show();
    cmbObject->show();
    // Each number field refreshes the objects once its editing ends. UniqueConnection keeps a
    // repeated call from stacking a second refresh on the same field.
    for (QSelLineEdit *field : { edHouse, edBuilding, edStructure, edFlat, edRoom })
        connect(field, &QSelLineEdit::textEditingFinished, this,
                &QFIASAddressDialog::populateObject, Qt::UniqueConnection);
    cmbObject->clear();
    populateObject();
}

// Builds the text put in place of "%1" in the caller's query. Each piece ends with "AND ", so the
// query must continue with another condition after it. With prefix A and city code c the result is
// " A.FIAS_City_Code = 'c' AND ".
QString QFIASAddressDialog::objectCondition() const
{
    const QString prefix = objectPrefix.isEmpty() ? QString() : objectPrefix + QLatin1Char('.');
    // Typed values are escaped: the fragment is spliced into the caller's statement.
    const auto equals = [&prefix](const char *column, const QString &value) {
        return QStringLiteral(" %1%2 = %3 AND ")
            .arg(prefix, QLatin1String(column), sqlQuoted(value));
    };
    // An empty building or structure must be NULL in the row, so that house 12 does not also match
    // 12 корп.3.
    const auto numberOrNull = [&](const char *column, const QString &value) {
        return value.isEmpty()
            ? QStringLiteral(" %1%2 IS NULL AND ").arg(prefix, QLatin1String(column))
            : equals(column, value);
    };

    QString fragment;
    if (isChosen(cmbCity))
        fragment += equals("FIAS_City_Code", cmbCity->currentCode());
    if (isChosen(cmbTown))
        fragment += equals("FIAS_Town_Code", cmbTown->currentCode());
    if (isChosen(cmbStreet))
        fragment += equals("FIAS_Street_Code", cmbStreet->currentCode());
    // House numbers alone would match the same number in other places, so without a city,
    // settlement or street there is no condition at all.
    if (fragment.isEmpty())
        return fragment;
    const bool houseChosen = isChosen(cmbHouse);
    // A listed house matches by its code or by its numbers, for rows stored without the code. Code
    // h and house 12 without building or structure give (FIAS_House_Code = 'h' OR (House = '12'
    // AND Building IS NULL AND Structure IS NULL)) AND.
    if (houseChosen) {
        fragment += QStringLiteral(" (%1FIAS_House_Code = %2 ")
                        .arg(prefix, sqlQuoted(cmbHouse->currentCode()));
    }
    if (!edHouse->text().isEmpty()) {
        if (houseChosen)
            fragment += QLatin1String(" OR (");
        fragment += equals("House", edHouse->text());
        fragment += numberOrNull("Building", edBuilding->text());
        fragment += numberOrNull("Structure", edStructure->text());
        if (houseChosen) {
            // Removes the last " AND ", five characters with its spaces, before the inner bracket
            // closes.
            fragment.chop(5);
            fragment += QLatin1Char(')');
        }
    }
    if (houseChosen)
        fragment += QLatin1String(") AND ");
    // Bit 0 of the options compares flat and room with R1.Room_Number and R2.Room_Number, so the
    // caller's query must define those aliases; the prefix is not used there. An empty flat or
    // room adds no condition, unlike an empty building, so the objects of the whole house are
    // listed.
    const bool roomNumbers = objectOptions & 1;
    if (!edFlat->text().isEmpty()) {
        fragment += roomNumbers
            ? QStringLiteral(" R1.Room_Number = %1 AND ").arg(sqlQuoted(edFlat->text()))
            : equals("Flat", edFlat->text());
    }
    if (!edRoom->text().isEmpty()) {
        fragment += roomNumbers
            ? QStringLiteral(" R2.Room_Number = %1 AND ").arg(sqlQuoted(edRoom->text()))
            : equals("Room", edRoom->text());
    }
    return fragment;
}

void QFIASAddressDialog::populateObject()
{
    // The cascade run by the constructor also gets here, before a query can have been set.
    if (objectQuery.isEmpty())
        return;
    // A house from the list or a typed number is required; bit 1 of the options accepts a chosen
    // street instead. Until then the list is emptied, so no object of an earlier address can be
    // picked.
    const bool ready = isChosen(cmbHouse) || !edHouse->text().isEmpty()
        || ((objectOptions & 2) && isChosen(cmbStreet));
    if (!ready) {
        cmbObject->clear();
        return;
    }
    const QString fragment = objectCondition();
    // Without a city, settlement or street the list stays as it is.
    if (fragment.isEmpty())
        return;
    cmbObject->populate(objectQuery.arg(fragment));
    cmbObject->selectSingle();
}

int QFIASAddressDialog::execDialog(QWidget *parent, FiasAddress *address)
{
    // exec() deletes the dialog before returning because of WA_DeleteOnClose, so the pointer must
    // not be used afterwards. The choice is read from address.
    auto *dialog = new QFIASAddressDialog(address, parent);
    return dialog->exec();
}

bool QFIASAddressDialog::eventFilter(QObject *watched, QEvent *event)
{
    switch (keyAction(watched, event)) {
    case KeyNone:
        return QDialog::eventFilter(watched, event);
    case KeyClear:
        // The focus may be on the list itself or on the line edit inside it, and isAncestorOf()
        // does not count the widget itself, hence both tests. There the key gives up the house
        // only; elsewhere it clears the whole dialog.
        if (QWidget *focused = QApplication::focusWidget();
            focused && (focused == cmbHouse || cmbHouse->isAncestorOf(focused))) {
            leaveHouseList();
            return true;
        }
        clearInputs(this);
        cmbRegion->setFocus();
        return true;
    default:
        // The remaining actions count as handled, so the key goes no further.
        return true;
    }
}
