#ifndef QFIASADDRESSDIALOG_H
#define QFIASADDRESSDIALOG_H

#include <QDialog>

class FiasAddress;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPopComboBox;
class QPushButton;
class QSelLineEdit;
class QSpacerItem;
class QVBoxLayout;

// The choice of an address level by level from the FIAS database. It edits the caller's record:
// nothing is written before Ok, which then emits addressIsSet(). Window-modal, deleted when
// closed.
class QFIASAddressDialog : public QDialog
{
    Q_OBJECT
public:
    QFIASAddressDialog(FiasAddress *address, QWidget *parent);

    QHBoxLayout *mainLayout = nullptr;
    QVBoxLayout *columnLayout = nullptr;
    QGridLayout *grid = nullptr;
    QPopComboBox *cmbRegion = nullptr;
    QPopComboBox *cmbArea = nullptr;
    QPopComboBox *cmbCity = nullptr;
    QPopComboBox *cmbTown = nullptr;
    QPopComboBox *cmbStreet = nullptr;
    QPopComboBox *cmbHouse = nullptr;
    QSelLineEdit *edHouse = nullptr;
    QSelLineEdit *edBuilding = nullptr;
    QSelLineEdit *edStructure = nullptr;
    QSelLineEdit *edFlat = nullptr;
    QSelLineEdit *edRoom = nullptr;
    QSelLineEdit *edIndex = nullptr;
    QLabel *lblObject = nullptr;
    QPopComboBox *cmbObject = nullptr;
    QPlainTextEdit *edCodes = nullptr;
    QHBoxLayout *buttonLayout = nullptr;
    QSpacerItem *buttonSpacer = nullptr;
    QPushButton *pbOk = nullptr;
    QPushButton *pbCancel = nullptr;

    FiasAddress *address;
    QString *objectCode = nullptr;
    QString objectQuery; // the caller's query, "%1" standing for the condition fragment
    QString objectPrefix;
    int objectOptions = 0; // 1: flat and room as R1/R2.Room_Number; 2: a street is enough

    // Shows the list of the caller's objects at the chosen address; Ok hands back the chosen
    // object's code.
    void setObjectQuery(QString *objectCode, const QString &caption, const QString &query,
                        const QString &prefix, int options);
    // Runs a dialog over the record modally; 1 accepted, 0 rejected.
    static int execDialog(QWidget *parent, FiasAddress *address);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void addressIsSet();

public slots:
    void pbOk_clicked();
    void pbCancel_clicked();
    void cmbRegion_currentIndexChanged(int index);
    void cmbArea_currentIndexChanged(int index);
    void cmbCity_currentIndexChanged(int index);
    void cmbTown_currentIndexChanged(int index);
    void cmbStreet_currentIndexChanged(int index);
    void cmbHouse_currentIndexChanged(int oldIndex, const QString &oldText);
    void populateObject();

private:
    void setupUi();
    QPopComboBox *addLevelRow(int row, const QString &caption);
    QSelLineEdit *addTextField(int row, int column, const QString &caption, int maxLength);
    void moveToCenter();
    void loadChoice(int level);
    void populateLevel(int level);
    // The cascade's own signals, off while the lower lists are refilled.
    void connectCascade(bool on);
    void setInitialFocus();
    void clearHouseParts();
    void applyHouseChoice(const QString &text);
    // Esc in the house list: the house is given up and the street list takes the focus.
    void leaveHouseList();
    void acceptChoice();
    QString objectCondition() const;
};

#endif // QFIASADDRESSDIALOG_H
