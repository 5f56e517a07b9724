#ifndef QIDENTITYCARDEDIT_H
#define QIDENTITYCARDEDIT_H

#include <QFrame>

class QDateLineEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPopComboBox;

// One identity document of a person (table Identity_Cards): its kind, series and number,
// issuing authority, date of issue and department code. The owning panel calls save() inside
// its own save transaction and stores cardKey in its row.
class QIdentityCardEdit : public QFrame
{
    Q_OBJECT
public:
    // placeQuery, departmentQuery: the lists of the free-text combos; empty for the values
    // already stored.
    QIdentityCardEdit(QWidget *parent, const QString &placeQuery, const QString &departmentQuery);

    QString cardKey; // of the loaded or last saved document; empty for a new one
    QString placeQuery;
    QString departmentQuery;

    QGridLayout *gridLayout;
    QLabel *lblType;
    QPopComboBox *cmbType;
    QLabel *lblNumber;
    QLineEdit *edNumber;
    QLabel *lblDate;
    QDateLineEdit *dateEdit;
    QLabel *lblDepartment;
    QPopComboBox *cmbDepartment;
    QLabel *lblPlace;
    QPopComboBox *cmbPlace;

    void load(const QString &cardKey);
    // True when written, or when there is nothing to write (no kind or no number); false when
    // the statement failed (reported).
    bool save();

public slots:
    void clear();
};

#endif // QIDENTITYCARDEDIT_H
