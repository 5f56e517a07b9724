#ifndef PANELCONTRACTS_H
#define PANELCONTRACTS_H

#include "qreferencepanel.h"

class QCheckBox;
class QDateLineEditWithCalendar;
class QLabel;
class QPlainTextEdit;
class QPopComboBox;
class QPushButton;
class QSelLineEdit;

// The house-management contracts of the houses a firm serves, part of the management company
// card: the card sets the firm, saves this part right after the firm and clears it. The
// contracts of one house must not overlap in time.
class PanelContracts : public QReferencePanel
{
    Q_OBJECT
public:
    PanelContracts(QWidget *parent, const QString &initialCode, bool pickerMode);

    QString firmCode; // the firm whose houses and contracts are shown
    bool overlapFound = false; // the last period check found an overlap
    QLabel *lblStartDate = nullptr;
    QDateLineEditWithCalendar *edStartDate = nullptr;
    QLabel *lblEndDate = nullptr;
    QDateLineEditWithCalendar *edEndDate = nullptr;
    QLabel *lblDocumentName = nullptr;
    QPlainTextEdit *edDocumentName = nullptr;
    QLabel *lblDocumentDate = nullptr;
    QDateLineEditWithCalendar *edDocumentDate = nullptr;
    QLabel *lblDocumentNumber = nullptr;
    QSelLineEdit *edDocumentNumber = nullptr;
    QLabel *lblContractDate = nullptr;
    QDateLineEditWithCalendar *edContractDate = nullptr;
    QLabel *lblContractNumber = nullptr;
    QSelLineEdit *edContractNumber = nullptr;
    QLabel *lblHouse = nullptr;
    QPopComboBox *cmbHouse = nullptr;
    QPushButton *pbContextSearchAddress = nullptr;
    QCheckBox *cbWithContracts = nullptr;

    void fillFields(const QSqlQuery &query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    KeyColumn keyColumn() const override;

signals:
    void pnlSaved(bool SavedOk);

public slots:
    void pbContextSearchAddress_clicked();
    void ContextAddress(const QString &AddressKey);
    void populate();
    void populateHouses();
    void operateClearing(bool changeFocus) override;
    void operateClearing();
    // No house and no contract field filled; the document fields do not count.
    bool AllFieldsEmpty();
    void operateSaving() override;
    void SetFocusFromParent();
    // True when the period overlaps no other contract of the house.
    bool CheckContractDates();
    bool preSave() override;
    bool preDel() override;

private:
    void setupUi();
    // What a held meeting's papers print of the contracts of the house stays as stored.
    bool printedContractKept();
    // The values of the update, from the ground of management to the contract number.
    QStringList contractValues() const;
};

#endif // PANELCONTRACTS_H
