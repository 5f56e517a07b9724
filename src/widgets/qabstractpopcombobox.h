#ifndef QABSTRACTPOPCOMBOBOX_H
#define QABSTRACTPOPCOMBOBOX_H

#include <QComboBox>

class QStandardItemModel;

// The editable lookup combo box over a model in PopModelLayout (shown name in column 0, code in
// column 1). Owners read and set the chosen record by its code.
class QAbstractPopComboBox : public QComboBox
{
    Q_OBJECT
public:
    QAbstractPopComboBox(QWidget *parent, bool clearInvalidateText);
    ~QAbstractPopComboBox() override;

    QStandardItemModel *ownModel = nullptr; // made by the derived class, deleted here
    bool clearInvalidateText; // leaving the field clears a text that matches no row

    // Shows model, with no current row.
    virtual void setPopModel(QAbstractItemModel *model);
    // The code of the current row; empty without one.
    virtual QString currentCode() const;
    using QWidget::setFocus;

public slots:
    void select(const QModelIndex &index);
    void select(int index);
    void select(const QString &code);
    void setFocus();
};

#endif // QABSTRACTPOPCOMBOBOX_H
