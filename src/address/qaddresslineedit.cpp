/*
 * Shows a KLADR address as one line of text and keeps it in step with the address record and its
 * row in Addresses. The "..." button hands the record to a QAddressDialog, which fills it in
 * place; the QEvent::User sent back on Ok reaches event(), which recomposes the text and emits
 * addressChanged(). loadAddress() and saveAddress() move the same record, with the row key, from
 * and to the database. Text without a KLADR code is also a valid address and is stored as it
 * stands.
 */
#include "qaddresslineedit.h"

#include "QGUIExtender.h"
#include "addressfield.h"
#include "qaddressdialog.h"
#include "transactions.h"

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
    // The preset applies only while the record has no code, so a chosen address is not
    // overwritten.
    if (!defaultCode.isEmpty() && address.code.isEmpty())
        address.setAddress(defaultCode, QString(), QString(), QString(), QString());
    // The parent passed here is the receiver of the dialog's QEvent::User. show() returns at once,
    // so the result arrives later, in event().
    auto *dialog = new QAddressDialog(&address, this, QString(), 0);
    dialog->show();
}

bool QAddressLineEdit::saveAddress()
{
    // An address typed as free text has no code but is still written; only a field with neither
    // code nor text is skipped.
    if (address.code.isEmpty() && line->text().isEmpty())
        return true;
    // The values follow the column list below position by position, with the displayed text sixth
    // and the room last.
    const QStringList values { sqlQuoted(address.code),       sqlQuoted(address.house),
                               sqlQuoted(address.building),   sqlQuoted(address.flat),
                               sqlQuoted(address.postalCode), sqlQuoted(line->text()),
                               sqlQuoted(address.room) };
    return writeRowUnderKey(
        QStringLiteral("Addresses"), QStringLiteral("Address_Key"), &addressKey,
        QStringLiteral("Street_Code, House, Building, Flat, Postal_Index, Address, Room"),
        values.join(QStringLiteral(", ")));
}

void QAddressLineEdit::loadAddress(const QString &addressKey)
{
    clear();
    this->addressKey = addressKey;
    // The key goes into the statement unquoted, so anything but an integer stops here, leaving the
    // field empty.
    if (!isIntegerKey(addressKey))
        return;
    QSqlQuery query(liveDatabase());
    if (query.exec(QStringLiteral("SELECT Street_Code, House, Building, Flat, Postal_Index, "
                                  "Address, Room FROM Addresses WHERE Address_Key = %1")
                       .arg(addressKey))
        && query.next()) {
        // A null Street_Code marks a free-text address: the stored text is shown as is. Otherwise
        // the text is composed anew from the code and numbers.
        if (query.value(0).isNull()) {
            line->setText(query.value(5).toString());
        } else {
            // The room is column 6, after the index and the text, hence the jump from 3 to 6.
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
    // The conditional covers the whole right side: FullText passes 0, otherwise both NoUpperLevels
    // and KeepCity are passed.
    showComposedAddress(line, address.toText(flags & FullText ? 0 : NoUpperLevels | KeepCity));
}

void QAddressLineEdit::setText(const QString &str)
{
    line->setText(str);
}

void QAddressLineEdit::clear()
{
    // No signal is sent from here, so loadAddress() can reset the field quietly; clearByButton()
    // adds the signal for the user's action.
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
