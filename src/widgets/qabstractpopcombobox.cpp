#include "qabstractpopcombobox.h"

#include <QLineEdit>
#include <QStandardItemModel>

QAbstractPopComboBox::QAbstractPopComboBox(QWidget *parent, bool clearInvalidateText)
    : QComboBox(parent)
    , clearInvalidateText(clearInvalidateText)
{
    setEditable(true);
    setMaxVisibleItems(30);
}

QAbstractPopComboBox::~QAbstractPopComboBox()
{
    delete ownModel;
}

void QAbstractPopComboBox::setPopModel(QAbstractItemModel *model)
{
    setModel(model);
    setCurrentIndex(-1);
}

QString QAbstractPopComboBox::currentCode() const
{
    if (!model() || currentIndex() < 0)
        return QString();
    return model()->index(currentIndex(), 1).data().toString();
}

void QAbstractPopComboBox::select(const QModelIndex &index)
{
    setCurrentIndex(index.isValid() && model() ? index.row() : -1);
}

void QAbstractPopComboBox::select(int index)
{
    setCurrentIndex(index < 0 ? -1 : index);
}

void QAbstractPopComboBox::select(const QString &code)
{
    int row = -1;
    if (!code.isEmpty() && model()) {
        const QModelIndexList found
            = model()->match(model()->index(0, 1), Qt::DisplayRole, code, 1, Qt::MatchExactly);
        if (!found.isEmpty())
            row = found.first().row();
    }
    setCurrentIndex(row);
}

void QAbstractPopComboBox::setFocus()
{
    QWidget::setFocus(Qt::OtherFocusReason);
    if (isEnabled() && lineEdit())
        lineEdit()->selectAll();
}
