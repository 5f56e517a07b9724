/*
 * Fills the combo box from its own model, which is built on first use and then reused. Both ways
 * of filling go through refill, which drops the choice, lets the model load its rows, sorts them
 * by text and attaches the model again.
 */
#include "qpopadrcombobox.h"

#include "qpopadrstandarditemmodel.h"

#include <QSignalBlocker>

QPopAdrComboBox::QPopAdrComboBox(QWidget *parent)
    : QAbstractPopComboBox(parent, true)
{ }

QPopAdrStandardItemModel *QPopAdrComboBox::adrModel()
{
    if (!ownModel)
        ownModel = new QPopAdrStandardItemModel(nullptr);
    return static_cast<QPopAdrStandardItemModel *>(ownModel);
}

void QPopAdrComboBox::refill(const std::function<void(QPopAdrStandardItemModel *)> &fill)
{
    QPopAdrStandardItemModel *model = adrModel();
    // The owner hears that the choice is gone; the rows then come in silently, or the combo box
    // would choose the first of them for a moment.
    setCurrentIndex(-1);
    const QSignalBlocker silent(this);
    fill(model);
    model->sort(0, Qt::AscendingOrder);
    setPopModel(model);
    // Dropped once more while the signals are still blocked, so that the refilled list starts
    // without a choice.
    setCurrentIndex(-1);
}

void QPopAdrComboBox::populate(KladrIndex *index, int level, const QString &parentCode,
                               const QStringList *allowedCodes)
{
    if (parentCode == this->parentCode) {
        if (level == 0 && !parentCode.isEmpty())
            return;
        // Below the regions an unchanged parent, say the same town for level 4, keeps the rows and
        // the choice.
        if (level != 0) {
            if (parentCode.isEmpty())
                clear();
            return;
        }
    }
    this->parentCode = parentCode;
    refill([&](QPopAdrStandardItemModel *model) {
        model->populate(index, level, parentCode, allowedCodes);
    });
}

void QPopAdrComboBox::populate(const QAbstractItemModel *source, int level,
                               const QString &parentCode)
{
    refill([&](QPopAdrStandardItemModel *model) { model->populate(source, level, parentCode); });
}
