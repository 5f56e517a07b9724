#ifndef QADDRESSDIALOG_H
#define QADDRESSDIALOG_H

#include <QDialog>

class KladrAddress;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPopAdrComboBox;
class QPopComboBox;
class QPushButton;
class QSelLineEdit;
class QVBoxLayout;

// Chooses a KLADR address level by level, from the region down to the street, with the house,
// building, flat, room and postal index, and writes the choice into the caller's record on Ok.
// On Ok and Отмена the parent receives a QEvent::User event, accepted on Ok only. The dialog
// is not deleted when it closes.
class QAddressDialog : public QDialog
{
    Q_OBJECT
public:
    // selectOptions bit 0: the records' names are matched without their abbreviations.
    QAddressDialog(KladrAddress *address, QWidget *parent, const QString &title, int selectOptions);

    QHBoxLayout *mainLayout = nullptr;
    QVBoxLayout *columnLayout = nullptr;
    QGridLayout *fieldsLayout = nullptr;
    QPopAdrComboBox *cmbRegion = nullptr;
    QPopAdrComboBox *cmbArea = nullptr;
    QPopAdrComboBox *cmbCity = nullptr;
    QPopAdrComboBox *cmbTown = nullptr;
    QPopAdrComboBox *cmbStreet = nullptr;
    QSelLineEdit *edHouse = nullptr;
    QSelLineEdit *edBuilding = nullptr;
    QSelLineEdit *edFlat = nullptr;
    QSelLineEdit *edRoom = nullptr;
    QSelLineEdit *edIndex = nullptr;
    QLabel *lblObject = nullptr;
    QPopComboBox *cmbObject = nullptr;
    QHBoxLayout *buttonLayout = nullptr;
    QLineEdit *edCode = nullptr;
    QPushButton *pbOk = nullptr;
    QPushButton *pbCancel = nullptr;
    QPushButton *pbSelection = nullptr;

    KladrAddress *address; // not owned
    QString title;
    // The caller's query of the object pick-list; "%1" stands for the condition.
    QString objectQuery;
    QString *objectCode = nullptr; // receives the chosen object on Ok; not owned
    int selectOptions;

    // Runs a dialog modally and returns its result.
    static int execDialog(QWidget *parent, KladrAddress *address, const QString &title,
                          int selectOptions);

    // Arms the object pick-list: the caller's query narrowed by the chosen code and numbers.
    void setObjectQuery(QString *objectCode, const QString &caption, const QString &query);
    // Refills the levels below level and shows the deepest chosen code and its postal index.
    void populateLevel(int level);
    // Selects the record's names from level down, then shows its numbers.
    void loadChoice(int level);
    QString levelText(const QString &text) const;
    void setInitialFocus();
    void acceptChoice();
    void moveToCenter();

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void pbOk_clicked();
    void pbCancel_clicked();
    void pbSelection_clicked();
    void cmbRegion_currentIndexChanged(int index);
    void cmbArea_currentIndexChanged(int index);
    void cmbCity_currentIndexChanged(int index);
    void cmbTown_currentIndexChanged(int index);
    void cmbStreet_currentIndexChanged(int index);
    void populateObject();

private:
    void setupUi(const QString &title);
    void fixSize(int width);
    QPopAdrComboBox *levelCombo(int level) const;
    // The deepest level from level upwards with a choice; -1 when none.
    int deepestChosen(int level) const;
    QString chosenCode(int level) const;
    // Fills level under the deepest choice above it (the regions under none).
    void fillLevel(int level);
    void selectLevel(int level, const QString &name);
    void notifyOwner(bool accepted);
};

#endif // QADDRESSDIALOG_H
