#ifndef QPOPCOMBOBOXWITHREFDIALOG_H
#define QPOPCOMBOBOXWITHREFDIALOG_H

#include <QWidget>

class QHBoxLayout;
class QPopComboBox;
class QPushButton;

// A lookup combo box with a "..." button that asks the owner to open the reference window of
// the field's table, and that takes back the record saved or chosen there.
class QPopComboBoxWithRefDialog : public QWidget
{
    Q_OBJECT
public:
    explicit QPopComboBoxWithRefDialog(QWidget *parent);

    QHBoxLayout *mainHLayout;
    QPopComboBox *cmbComboBox; // owners fill it and read or set its code
    QPushButton *pbSelect;
    using QWidget::setFocus;

signals:
    // The owner opens the reference window with code as initial key and connects the
    // panel's rowSaved(QString) to savedAndSelected(QString).
    void selectFromList(QPopComboBoxWithRefDialog *box, const QString &code);

public slots:
    void selectClicked();
    // Refills the list, so that a new record or a changed name is listed, and selects code.
    void savedAndSelected(const QString &code);
    void setFocus();
};

#endif // QPOPCOMBOBOXWITHREFDIALOG_H
