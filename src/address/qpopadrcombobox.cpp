#include "qpopadrcombobox.h"

#include "qpopadrstandarditemmodel.h"

QPopAdrComboBox::QPopAdrComboBox(QWidget *parent)
    : QAbstractPopComboBox(parent, true)
{ }

QPopAdrStandardItemModel *QPopAdrComboBox::adrModel()
{
    if (!ownModel)
        ownModel = new QPopAdrStandardItemModel(nullptr);
    return static_cast<QPopAdrStandardItemModel *>(ownModel);
}

void QPopAdrComboBox::showSorted()
{
    ownModel->sort(0, Qt::AscendingOrder);
    setPopModel(ownModel);
    setCurrentIndex(-1);
}

void QPopAdrComboBox::populate(KladrIndex *index, int level, const QString &parentCode,
                               const QStringList *allowedCodes)
{
    if (parentCode == this->parentCode) {
        if (level == 0 && !parentCode.isEmpty())
            return;
        if (level != 0) {
            if (parentCode.isEmpty())
                clear();
            return;
        }
    }
    this->parentCode = parentCode;
    adrModel()->populate(index, level, parentCode, allowedCodes);
    showSorted();
}

void QPopAdrComboBox::populate(const QAbstractItemModel *source, int level,
                               const QString &parentCode)
{
    adrModel()->populate(source, level, parentCode);
    showSorted();
}
