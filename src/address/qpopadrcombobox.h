#ifndef QPOPADRCOMBOBOX_H
#define QPOPADRCOMBOBOX_H

#include "qabstractpopcombobox.h"

#include <QStringList>

#include <functional>

class KladrIndex;
class QPopAdrStandardItemModel;

// The lookup combo box of one address level, filled from the KLADR index (or from FIAS rows)
// instead of SQL. A level whose parent did not change is not refilled, so a cascade of levels
// keeps the choices it can.
class QPopAdrComboBox : public QAbstractPopComboBox
{
    Q_OBJECT
public:
    explicit QPopAdrComboBox(QWidget *parent);

    QString parentCode; // of the last fill from the index

    // Fills level under parentCode unless that is the parent of the last fill; an unchanged
    // empty parent empties the list again, except for the regions, which are listed anew.
    void populate(KladrIndex *index, int level, const QString &parentCode,
                  const QStringList *allowedCodes);
    // Always refills, from FIAS rows.
    void populate(const QAbstractItemModel *source, int level, const QString &parentCode);

private:
    QPopAdrStandardItemModel *adrModel();
    void refill(const std::function<void(QPopAdrStandardItemModel *)> &fill);
};

#endif // QPOPADRCOMBOBOX_H
