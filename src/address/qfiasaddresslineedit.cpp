/*
 * Keeps one address record behind a line with two buttons. The choose button or a double click
 * opens the dialog on that record; its Ok makes setAddress compose the text again, and then the
 * owner hears addressChanged. Setting parts and loading a row with codes fill the same record and
 * end in setAddress too. Saving writes the record's fields together with the line's text, because
 * a stored address may consist of text alone.
 */
#include "qfiasaddresslineedit.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "addressfield.h"
#include "qfiasaddressdialog.h"
#include "transactions.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

QFIASAddressLineEdit::QFIASAddressLineEdit(QWidget *parent, int flags)
    : QWidget(parent)
    , flags(flags)
{
    // Needs flags, which the initialiser list has already set: they decide which of the line and
    // the buttons take the focus.
    setupUi();
    installFilterOnChildren(this, this);
}

void QFIASAddressLineEdit::setupUi()
{
    const AddressFieldWidgets widgets
        = setUpAddressField(this, QStringLiteral("QFIASAddressLineEdit"), flags & LineTakesFocus,
                            flags & ButtonTakesFocus);
    layout = widgets.layout;
    edText = widgets.line;
    pbAddress = widgets.choose;
    pbClear = widgets.clear;

    connect(pbAddress, &QPushButton::clicked, this, &QFIASAddressLineEdit::pbAddress_clicked);
    connect(pbClear, &QPushButton::clicked, this, &QFIASAddressLineEdit::clearByButton);
}

void QFIASAddressLineEdit::pbAddress_clicked()
{
    const bool hasDefaults = !(defaultRegionCode.isEmpty() && defaultAreaCode.isEmpty()
                               && defaultCityCode.isEmpty() && defaultTownCode.isEmpty()
                               && defaultStreetCode.isEmpty() && defaultHouseCode.isEmpty());
    // Defaults are a starting point for a record without an object code and do not replace a
    // chosen object. They go into the record itself, while the line keeps its text until Ok.
    if (hasDefaults && !address.hasObjectCode()) {
        address.setParts(defaultRegionCode, defaultAreaCode, defaultCityCode, defaultTownCode,
                         defaultStreetCode, defaultHouseCode, QString(), QString(), QString(),
                         QString(), QString(), false);
    }
    // The dialog gets a pointer to this field's record, and as a child of the field it cannot
    // outlive it. show() returns at once, so the result arrives through addressIsSet.
    auto *dialog = new QFIASAddressDialog(&address, this);
    // The line shows the new text before the owner hears of the change.
    connect(dialog, &QFIASAddressDialog::addressIsSet, this, &QFIASAddressLineEdit::setAddress);
    connect(dialog, &QFIASAddressDialog::addressIsSet, this, &QFIASAddressLineEdit::addressChanged);
    dialog->show();
}

void QFIASAddressLineEdit::setAddress()
{
    // FullText passes no option; otherwise both options go together, as ?: binds weaker than |.
    showComposedAddress(edText, address.toText((flags & FullText) ? 0 : NoUpperLevels | KeepCity));
}

void QFIASAddressLineEdit::setText(const QString &str)
{
    edText->setText(str);
}

void QFIASAddressLineEdit::clear()
{
    edText->clear();
    address.clear();
    // Without the key the field no longer refers to its stored row; the row itself is not deleted.
    addressKey.clear();
}

void QFIASAddressLineEdit::clearByButton()
{
    clear();
    emit addressChanged();
}

void QFIASAddressLineEdit::setDefaultCodes(const QString &regionCode, const QString &areaCode,
                                           const QString &cityCode, const QString &townCode,
                                           const QString &streetCode, const QString &houseCode)
{
    defaultRegionCode = regionCode;
    defaultAreaCode = areaCode;
    defaultCityCode = cityCode;
    defaultTownCode = townCode;
    defaultStreetCode = streetCode;
    defaultHouseCode = houseCode;
}

void QFIASAddressLineEdit::setDefaultAddress(const QString &guid)
{
    // The guid is resolved in a scratch record, and one that is not an object is taken as a house.
    FiasAddress scratch;
    if (FiasAddress::objectExists(guid))
        scratch.setFromObject(guid);
    else
        scratch.setFromHouse(guid, QString(), QString());
    setDefaultCodes(scratch.regionCode, scratch.areaCode, scratch.cityCode, scratch.townCode,
                    scratch.streetCode, scratch.houseCode);
}

void QFIASAddressLineEdit::setAddressParts(const QString &regionCode, const QString &areaCode,
                                           const QString &cityCode, const QString &townCode,
                                           const QString &streetCode, const QString &houseCode,
                                           const QString &house, const QString &building,
                                           const QString &structure, const QString &flat,
                                           const QString &room)
{
    address.setParts(regionCode, areaCode, cityCode, townCode, streetCode, houseCode, house,
                     building, structure, flat, room, false);
    setAddress();
}

void QFIASAddressLineEdit::setObjectFilters(const QStringList *towns, const QStringList *streets)
{
    // Just the pointers are passed on, so the caller's lists must live as long as the record may
    // use them.
    address.allowedTownCodes = towns;
    address.allowedStreetCodes = streets;
}

bool QFIASAddressLineEdit::saveAddress()
{
    // With neither a street nor text there is nothing to store: that counts as success and no row
    // is written.
    if (address.streetCode.isEmpty() && edText->text().isEmpty())
        return true;
    QStringList values;
    // The order must follow the column list below: twelve fields of the record, then the shown
    // text as the thirteenth.
    for (const QString *text :
         { &address.regionCode, &address.areaCode, &address.cityCode, &address.townCode,
           &address.streetCode, &address.houseCode, &address.house, &address.building,
           &address.structure, &address.flat, &address.room, &address.postalCode })
        values.append(sqlQuoted(*text));
    values.append(sqlQuoted(edText->text()));
    const QString columns = QStringLiteral(
        "FIAS_Region_Code, FIAS_Area_Code, FIAS_City_Code, FIAS_Town_Code, FIAS_Street_Code, "
        "FIAS_House_Code, House, Building, Structure, Flat, Room, Postal_Index, Address");
    return writeRowUnderKey(QStringLiteral("Addresses"), QStringLiteral("Address_Key"), &addressKey,
                            columns, values.join(QStringLiteral(", ")));
}

void QFIASAddressLineEdit::loadAddress(const QString &addressKey)
{
    clear();
    this->addressKey = addressKey;
    // The key goes into the statement unquoted, so one that is no integer leaves the field blank
    // without a query.
    if (addressKey.isEmpty() || !isIntegerKey(addressKey))
        return;
    QSqlQuery query(liveDatabase());
    if (query.exec(QStringLiteral(
                       "SELECT FIAS_Region_Code, FIAS_Area_Code, FIAS_City_Code, FIAS_Town_Code, "
                       "FIAS_Street_Code, FIAS_House_Code, House, Building, Structure, Flat, Room, "
                       "Postal_Index, Address FROM Addresses WHERE Address_Key = %1")
                       .arg(addressKey))
        && query.next()) {
        // Columns 0 to 5 are the FIAS codes. When all six are NULL the row has just its text,
        // shown from column 12; a single code is enough to compose the text from the record
        // instead.
        bool textOnly = true;
        for (int column = 0; column < 6; ++column)
            textOnly = textOnly && query.isNull(column);
        if (textOnly) {
            edText->setText(query.value(12).toString());
        } else {
            const auto text = [&query](int column) { return query.value(column).toString(); };
            address.setParts(text(0), text(1), text(2), text(3), text(4), text(5), text(6), text(7),
                             text(8), text(9), text(10), false);
            address.postalCode = text(11);
            setAddress();
        }
    }
    errorMessage(nullptr, query);
}

bool QFIASAddressLineEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the double click, so the line does not also select a word.
    if (watched == edText && event->type() == QEvent::MouseButtonDblClick) {
        pbAddress_clicked();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool QFIASAddressLineEdit::event(QEvent *event)
{
    // A QEvent starts out accepted, so a plain User event sent to the field has the line composed
    // again from the record.
    if (event->type() == QEvent::User && event->isAccepted())
        setAddress();
    return QWidget::event(event);
}
