#ifndef QFIASADDRESSLINEEDIT_H
#define QFIASADDRESSLINEEDIT_H

#include "fiasaddress.h"

#include <QWidget>

class QHBoxLayout;
class QLineEdit;
class QPushButton;

// The address input of a form: a line showing a FIAS address, "..." opening the address dialog
// on the field's own record and "X" clearing it. It can store the address in a row of
// Addresses.
class QFIASAddressLineEdit : public QWidget
{
    Q_OBJECT
public:
    // Bits of the construction flags.
    enum Flags {
        LineTakesFocus = 0x01,
        ButtonTakesFocus = 0x02,
        FullText = 0x04 // the text with region and area; else from the city down
    };

    QFIASAddressLineEdit(QWidget *parent, int flags);

    FiasAddress address;
    QString addressKey; // the Address_Key of the field's row; empty while none is stored
    QString defaultRegionCode;
    QString defaultAreaCode;
    QString defaultCityCode;
    QString defaultTownCode;
    QString defaultStreetCode;
    QString defaultHouseCode;
    int flags;
    QHBoxLayout *layout = nullptr;
    QLineEdit *edText = nullptr;
    QPushButton *pbAddress = nullptr;
    QPushButton *pbClear = nullptr;

    void setDefaultCodes(const QString &regionCode, const QString &areaCode,
                         const QString &cityCode, const QString &townCode,
                         const QString &streetCode, const QString &houseCode);
    // The defaults from one FIAS object or house; the shown address stays.
    void setDefaultAddress(const QString &guid);
    void setAddressParts(const QString &regionCode, const QString &areaCode,
                         const QString &cityCode, const QString &townCode,
                         const QString &streetCode, const QString &houseCode, const QString &house,
                         const QString &building, const QString &structure, const QString &flat,
                         const QString &room);
    void setObjectFilters(const QStringList *towns, const QStringList *streets);
    bool saveAddress();
    void loadAddress(const QString &addressKey);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void addressChanged();

public slots:
    virtual void pbAddress_clicked();
    void setAddress();
    void setText(const QString &str);
    void clear();
    void clearByButton();

protected:
    bool event(QEvent *event) override;

private:
    void setupUi();
};

#endif // QFIASADDRESSLINEEDIT_H
