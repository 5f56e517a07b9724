#ifndef PANELSELF_H
#define PANELSELF_H

#include "qreferencepanel.h"

class PanelContracts;
class QCheckBox;
class QDivider;
class QFIASAddressLineEdit;
class QLabel;
class QPlainTextEdit;
class QPopComboBox;
class QSelLineEdit;

// The card of a management company with its requisites, officials and FIAS address, and below
// it the house-management contracts of the houses it serves. The firm is saved first, then the
// contracts part in a transaction of its own; what that part reports decides the clearing.
class PanelSelf : public QReferencePanel
{
    Q_OBJECT
public:
    PanelSelf(QWidget *parent, const QString &initialCode, bool pickerMode);

    bool contractSaved = true; // the contracts part's last result
    QCheckBox *cbArchive = nullptr;
    QLabel *lblAddress = nullptr;
    QFIASAddressLineEdit *edAddress = nullptr;
    QLabel *lblType = nullptr;
    QPopComboBox *cmbType = nullptr;
    QLabel *lblShortName = nullptr;
    QSelLineEdit *edShortName = nullptr;
    QLabel *lblOkopf = nullptr;
    QPopComboBox *cmbOkopf = nullptr;
    QLabel *lblINN = nullptr;
    QSelLineEdit *edINN = nullptr;
    QLabel *lblKPP = nullptr;
    QSelLineEdit *edKPP = nullptr;
    QLabel *lblPhone = nullptr;
    QSelLineEdit *edPhone = nullptr;
    QLabel *lblOGRN = nullptr;
    QSelLineEdit *edOGRN = nullptr;
    QLabel *lblBank = nullptr;
    QSelLineEdit *edBank = nullptr;
    QLabel *lblAccount = nullptr;
    QSelLineEdit *edAccount = nullptr;
    QLabel *lblKorrAccount = nullptr;
    QSelLineEdit *edKorrAccount = nullptr;
    QLabel *lblBIK = nullptr;
    QSelLineEdit *edBIK = nullptr;
    QLabel *lblPost1 = nullptr;
    QSelLineEdit *edPost1 = nullptr;
    QLabel *lblPerson1 = nullptr;
    QSelLineEdit *edPerson1 = nullptr;
    QLabel *lblPost2 = nullptr;
    QSelLineEdit *edPost2 = nullptr;
    QLabel *lblPerson2 = nullptr;
    QSelLineEdit *edPerson2 = nullptr;
    QLabel *lblPost3 = nullptr;
    QSelLineEdit *edPost3 = nullptr;
    QLabel *lblPerson3 = nullptr;
    QSelLineEdit *edPerson3 = nullptr;
    QLabel *lblEMail = nullptr;
    QSelLineEdit *edEMail = nullptr;
    QLabel *lblSite = nullptr;
    QSelLineEdit *edSite = nullptr;
    QLabel *lblFax = nullptr;
    QSelLineEdit *edFax = nullptr;
    QLabel *lblOKTMO = nullptr;
    QSelLineEdit *edOKTMO = nullptr;
    QLabel *lblKBK = nullptr;
    QSelLineEdit *edKBK = nullptr;
    QLabel *lblComment = nullptr;
    QPlainTextEdit *edComment = nullptr;
    QDivider *divContracts = nullptr;
    PanelContracts *pnlContracts = nullptr;

    bool eventFilter(QObject *watched, QEvent *event) override;
    bool preSave() override;
    bool postSave() override;
    bool preDel() override;
    bool postDel() override;
    void fillFields(const QSqlQuery &query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    KeyColumn keyColumn() const override;
    bool validate() override;

signals:
    void ContractAndFirmSaved(bool SavOk);

public slots:
    void operateSaving() override;
    void operateClearing(bool changeFocus) override;
    void operateClearing();
    void ChangeFocusFromPnl(bool focusValue);
    void operateDeletion() override;
    void operateSelection(int index) override;

private:
    QString loadedType; // the organisation type of the link the card was loaded from

    void setupUi();
    // The list refilled with the firm the card shows current in it; false when it is gone.
    bool listedAgain(const QString &firm);
    // The name a held meeting's papers print stays as stored.
    bool printedNameKept();
    // The 35 values of the update, from Firm_Name to firm_type.
    QStringList firmValues() const;
};

#endif // PANELSELF_H
