#include "qpopcombobox.h"

#include "qpopstandarditemmodel.h"

QPopComboBox::QPopComboBox(QWidget *parent, bool clearInvalidateText)
    : QAbstractPopComboBox(parent, clearInvalidateText)
{
    ownModel = new QPopStandardItemModel(nullptr);
    setPopModel(ownModel);
}

void QPopComboBox::populate(const QString &query)
{
    this->query = query;
    static_cast<QPopStandardItemModel *>(ownModel)->populate(query, false);
    setCurrentIndex(-1);
}

void QPopComboBox::populate()
{
    populate(query);
}
