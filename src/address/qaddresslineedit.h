#ifndef QADDRESSLINEEDIT_H
#define QADDRESSLINEEDIT_H

#include "kladraddress.h"

#include <QWidget>

class KladrIndex;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

// A form's address by the KLADR classifier: the address text, "..." opening the address
// dialog and "X" emptying the field. The address is stored as a row of Addresses, whose key
// the owning form keeps in its own record.
class QAddressLineEdit : public QWidget
{
    Q_OBJECT
public:
    enum Flags {
        LineFocus = 0x01, // the line takes the focus and is the focus proxy
        ButtonFocus = 0x02, // "..." takes the focus (and is the proxy without LineFocus)
        FullText = 0x04 // the whole address instead of the city and below
    };

    QAddressLineEdit(KladrIndex *index, QWidget *parent, int flags);

    KladrAddress address;
    QString addressKey; // Address_Key of the stored row; empty while not stored
    QString defaultCode; // presets an empty address before the dialog opens
    int flags;
    QHBoxLayout *layout = nullptr;
    QLineEdit *line = nullptr;
    QPushButton *pbAddress = nullptr;
    QPushButton *pbClear = nullptr;

    // Writes the row (inside the owner's save transaction); true when nothing needed writing.
    bool saveAddress();
    void loadAddress(const QString &addressKey);
    void setAddressParts(const QString &code, const QString &house, const QString &building,
                         const QString &flat, const QString &room);
    void setObjectFilters(const QStringList *towns, const QStringList *streets);

public slots:
    virtual void pbAddress_clicked();
    void setAddress();
    void setText(const QString &str);
    void clear();
    void clearByButton();

signals:
    void addressChanged();

protected:
    bool event(QEvent *event) override;

private:
    void setupUi();
};

#endif // QADDRESSLINEEDIT_H
