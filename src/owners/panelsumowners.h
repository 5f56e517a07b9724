#ifndef PANELSUMOWNERS_H
#define PANELSUMOWNERS_H

#include "qsummaritypanel.h"

class QCheckBox;
class QLabel;
class QPopComboBox;

// The register of the current owners of one house: every owner of every premises with share,
// share of the area, date and document of ownership, numbered, with the grand total under the
// table and, on request, a total per premises. It prints the house's register document and, for
// a meeting, adds the house's owners to the meeting's participants. In the main window's dock the
// house is chosen; opened for a meeting the house is fixed.
class PanelSumOwners : public QSummarityPanel
{
    Q_OBJECT
public:
    enum Column {
        ColumnNumber = 0,
        ColumnOwner = 1,
        ColumnPremises = 2,
        ColumnShare = 3,
        ColumnShareArea = 4,
        ColumnPercent = 5,
        ColumnDate = 6,
        ColumnDocument = 7,
        ColumnGrandCode = 8,
        ColumnPremisesCode = 9,
        ColumnOwnerKey = 10,
        ColumnCount = 11
    };

    PanelSumOwners(QWidget *parent, const QString &houseCode, const QString &meetingKey);

    QString houseCode;
    QString meetingKey;
    bool needHouseList = true;
    int rowCounter = 0;
    QLabel *lblHouse = nullptr;
    QPopComboBox *cmbHouseCode = nullptr;
    QPushButton *pbContextSearchAddress = nullptr;
    QCheckBox *cbTotalsByPremises = nullptr;
    QPushButton *pbAddParticipants = nullptr;

    void createWidgets() override;
    void clearFields() override;
    bool okToLoad() override;
    void loadRows() override;

public slots:
    void populate();
    void operateLoading() override;
    void operateClearing(bool changeFocus) override;
    void operateClearing();
    void AddParticipants();
    void changeCriteria();
    void SetFocusFromMain();
    void pbContextSearchAddress_clicked();
    void ContextAddress(const QString &AddressKey);
    void GetSumShares();
    void pbPrint_clicked() override;

    void needCheckTotalData(const QSqlQuery &qry) override;
    void startTotal(int totalIndex, const QSqlQuery &qry) override;
    void getData(const QSqlQuery &qry) override;
    void insertCurrentRow() override;
    void finishTotal(int totalIndex, const QString &totalCode) override;
    void needCheckTotalData(SummaryMatrix::iterator it) override;
    void getData(SummaryMatrix::iterator it) override;
    void startTotal(int totalIndex, SummaryMatrix::iterator it) override;

signals:
    void AddedParticipants();

private:
    bool readHouseList();
    void setUpRegisterColumns();
    void widenShortColumns();
    void writePercentages();
    void roundShareAreas();
    QString registerQuery(const QString &house) const;
    void enableOutput(bool enable);
};

#endif // PANELSUMOWNERS_H
