#ifndef QPOPCOMBOBOX_H
#define QPOPCOMBOBOX_H

#include "qabstractpopcombobox.h"

// The lookup combo box that owns its item model and fills it from SQL.
class QPopComboBox : public QAbstractPopComboBox
{
    Q_OBJECT
public:
    QPopComboBox(QWidget *parent, bool clearInvalidateText);

    QString query; // the SQL of the last populate(QString)

public slots:
    // Refills the list (an empty query empties it); afterwards no row is current.
    void populate(const QString &query);
    void populate();
};

#endif // QPOPCOMBOBOX_H
