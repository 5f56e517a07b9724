#ifndef PANELPERSONS_H
#define PANELPERSONS_H

#include "qreferencepanel.h"

class QAddressLineEdit;
class QDateLineEdit;
class QIdentityCardEdit;
class QLabel;
class QPopComboBox;
class QSelLineEdit;

// Natural persons with their birth date, sex, KLADR address and identity document. A new
// person who looks like one already stored is saved only when the user insists; otherwise the
// stored person is handed over instead.
class PanelPersons : public QReferencePanel
{
    Q_OBJECT
public:
    // tablePrefix goes before "Persons" and filterTable (whose Person_Key column narrows the
    // list) in every statement: both are program constants, never user input.
    PanelPersons(QWidget *parent, const QString &filterTable, const QString &initialCode,
                 bool pickerMode, const QString &tablePrefix);

    const QString tablePrefix;
    const QString filterTable;
    QLabel *lblFirstName = nullptr;
    QSelLineEdit *edFirstName = nullptr;
    QLabel *lblMiddleName = nullptr;
    QSelLineEdit *edMiddleName = nullptr;
    QLabel *lblBirthDate = nullptr;
    QDateLineEdit *edBirthDate = nullptr;
    QLabel *lblSex = nullptr;
    QPopComboBox *cmbSex = nullptr;
    QLabel *lblAddress = nullptr;
    QAddressLineEdit *edAddress = nullptr;
    QIdentityCardEdit *edCard = nullptr;

    bool transactSave() override;
    bool preSave() override;
    void fillFields(const QSqlQuery &query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    KeyColumn keyColumn() const override;
    bool validate() override;

    // The stored persons who match the form, and how closely: 1 plus 4 for the middle name, 2 for
    // the birth date and 1 for the identity document, as far as they are filled.
    struct Duplicates
    {
        int level = 0;
        QStringList keys;
    };
    Duplicates findDuplicates();

private:
    void setupUi();
    // The values from the surname to the identity document, as the statements splice them.
    QStringList recordValues() const;
    // Asks whether the new person goes in beside the like ones found; when not, the first of
    // them is handed over instead.
    bool addedBeside(const Duplicates &found);

    QStringList acceptedDuplicates; // the like persons the user chose to add the new one beside
    Duplicates duplicateMeanwhile; // the like persons that stopped the save
};

#endif // PANELPERSONS_H
