#include "qaddresslineedit.h"

#include "QGUIExtender.h"
#include "addressfield.h"
#include "qaddressdialog.h"
#include "qsqlquerywithlog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

QAddressLineEdit::QAddressLineEdit(KladrIndex *index, QWidget *parent, int flags)
    : QWidget(parent)
    , address(index)
    , flags(flags)
{
    setupUi();
}

void QAddressLineEdit::setupUi()
{
    const AddressFieldWidgets widgets = setUpAddressField(this, QStringLiteral("QAddressLineEdit"),
                                                          flags & LineFocus, flags & ButtonFocus);
    layout = widgets.layout;
    line = widgets.line;
    pbAddress = widgets.choose;
    pbClear = widgets.clear;

    connect(pbAddress, &QPushButton::clicked, this, &QAddressLineEdit::pbAddress_clicked);
    connect(pbClear, &QPushButton::clicked, this, &QAddressLineEdit::clearByButton);
}

void QAddressLineEdit::pbAddress_clicked()
{
    if (!defaultCode.isEmpty() && address.code.isEmpty())
        address.setAddress(defaultCode, QString(), QString(), QString(), QString());
    auto *dialog = new QAddressDialog(&address, this, QString(), 0);
    dialog->show();
}

bool QAddressLineEdit::saveAddress()
{
    QSqlQueryWithLog query(mainDatabase);
    if (address.code.isEmpty() && line->text().isEmpty())
        return true;
    const bool inserting = addressKey.isEmpty();
    QString statement;
    if (inserting) {
        addressKey = nextKey(QStringLiteral("SELECT MAX(Address_Key) FROM Addresses"));
        statement = QStringLiteral(
            "INSERT INTO Addresses (Address_Key, Street_Code, House, Building, Flat, "
            "Postal_Index, Address, Room) VALUES (%1, %2, %3, %4, %5, %6, %7, %8)");
    } else {
        statement = QStringLiteral(
            "UPDATE Addresses SET (Street_Code, House, Building, Flat, Postal_Index, Address, "
            "Room) = (%2, %3, %4, %5, %6, %7, %8) WHERE Address_Key = %1");
    }
    const bool ok = isIntegerKey(addressKey)
        && query.exec(statement.arg(addressKey, sqlQuoted(address.code), sqlQuoted(address.house),
                                    sqlQuoted(address.building), sqlQuoted(address.flat),
                                    sqlQuoted(address.postalCode), sqlQuoted(line->text()),
                                    sqlQuoted(address.room)));
    errorMessage(nullptr, query);
    // A key whose row was never written would turn the next save into an update of nothing.
    if (!ok && inserting)
        addressKey.clear();
    return ok;
}

void QAddressLineEdit::loadAddress(const QString &addressKey)
{
    clear();
    this->addressKey = addressKey;
    if (!isIntegerKey(addressKey))
        return;
    QSqlQuery query(mainDatabase);
    if (query.exec(QStringLiteral("SELECT Street_Code, House, Building, Flat, Postal_Index, "
                                  "Address, Room FROM Addresses WHERE Address_Key = %1")
                       .arg(addressKey))
        && query.next()) {
        if (query.value(0).isNull()) {
            line->setText(query.value(5).toString());
        } else {
            address.setAddress(query.value(0).toString(), query.value(1).toString(),
                               query.value(2).toString(), query.value(3).toString(),
                               query.value(6).toString());
            address.postalCode = query.value(4).toString();
            setAddress();
        }
    }
    errorMessage(nullptr, query);
}

void QAddressLineEdit::setAddressParts(const QString &code, const QString &house,
                                       const QString &building, const QString &flat,
                                       const QString &room)
{
    address.setAddress(code, house, building, flat, room);
    setAddress();
}

void QAddressLineEdit::setObjectFilters(const QStringList *towns, const QStringList *streets)
{
    address.setObjectFilters(towns, streets);
}

void QAddressLineEdit::setAddress()
{
    line->setText(address.toText(flags & FullText ? 0 : NoUpperLevels | KeepCity));
}

void QAddressLineEdit::setText(const QString &str)
{
    line->setText(str);
}

void QAddressLineEdit::clear()
{
    line->clear();
    address.clear();
    addressKey.clear();
}

void QAddressLineEdit::clearByButton()
{
    clear();
    emit addressChanged();
}

bool QAddressLineEdit::event(QEvent *event)
{
    // The address dialog reports Ok with an accepted QEvent::User, Отмена with a refused one.
    if (event->type() == QEvent::User && event->isAccepted()) {
        setAddress();
        emit addressChanged();
    }
    return QWidget::event(event);
}
