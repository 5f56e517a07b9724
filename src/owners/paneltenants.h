#ifndef PANELTENANTS_H
#define PANELTENANTS_H

#include "exactvotes.h"
#include "heldmeetings.h"
#include "meetingcodes.h"
#include "qreferencepanel.h"

#include <optional>

class QCheckBox;
class QDateLineEditWithCalendar;
class QDoubleEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The owners of the premises of the houses: one row of vt_owners per ownership of a premises by
// a person of the housing register, with the share, the area and the ownership data. Entry goes
// premises by premises through a house; every save also carries the ownership and a changed
// premises area back into the housing register. In picker mode a save hands the owner's key
// back through rowSaved(QString).
class PanelTenants : public QReferencePanel
{
    Q_OBJECT
public:
    PanelTenants(QWidget *parent, const QString &initialCode, bool pickerMode);

    // The rule a typed share keeps, as the refusal of another one says it.
    static QString shareRule();
    // Whether the share's numerator exceeds its denominator, which shareRule refuses.
    static bool shareAboveWhole(const QString &numerator, const QString &denominator);
    // Whether the text is one number of a share as shareRule has it.
    static bool shareNumberKept(const QString &text);
    // Whether the share keeps shareRule: the one check of a typed share and of a share read
    // from a file.
    static bool shareKept(const QString &numerator, const QString &denominator);

    QLabel *lblHouse;
    QPopComboBox *cmbHouseCode;
    QPushButton *pbContextSearchAddress;
    QLabel *lblAreas;
    QCheckBox *cbWithArchive;
    QLabel *lblAccount;
    QPopComboBox *cmbAccountCode;
    QLabel *lblPerson;
    QPopComboBox *cmbPersonCode;
    QLabel *lblArea;
    QDoubleEdit *edArea;
    QLabel *lblShare;
    QSelLineEdit *edShareNumerator;
    QLabel *lblShareSlash;
    QSelLineEdit *edShareDenominator;
    QLabel *lblShareReal;
    QLabel *lblDate;
    QDateLineEditWithCalendar *edOwnershipDate;
    QCheckBox *cbArchive;
    QCheckBox *cbUninhabited;
    QPopComboBox *cmbOwnerKind;
    QLabel *lblDocument;
    QPlainTextEdit *edDocument;
    QLabel *lblComment;
    QPlainTextEdit *edComment;
    QPushButton *pbCheckSum;

public slots:
    void populateComboBox() override;
    void cmbAccountCode_changed();
    void cmbHouseCode_changed();
    void CheckSumShareOwnership();
    void pbContextSearchAddress_clicked();
    void ContextAddress(const QString &AddressKey);
    // Esc and the framework after a save: keeps the house and goes on to the next premises
    // that lacks owners, unless the user clears from the house or the premises field.
    void operateClearing(bool changeFocus) override;
    void operateClearing();
    void GetArea(const QString &AccountCode);
    void GetShareReal();
    // Before the save's transaction: whether a changed name is stored, a changed premises
    // area written to the register and the person made an owner there. A question inside it
    // would hold the database while it waits.
    bool validate() override;
    // The share as typed keeps its rule, and a sum of the premises' shares above 1 is stored
    // only when the user confirms it.
    bool okToSave() override;
    bool preSave() override;
    // A save that another copy beat to the same ownership is refused in words.
    void errorMessage(const QSqlQuery &query, int operation) override;
    // Inside the save: the person becomes an owner in the housing register, the other owners
    // lose the mark on request when this one holds the whole share, an archived ownership
    // removes it, and a changed premises area is written to the register on request.
    bool postSave() override;
    bool preDel() override;
    // The first premises of the house, in the order of the list, whose shares sum to less
    // than 1 and that has a living registered owner; else the last premises. None when a read
    // failed, after its report.
    std::optional<QString> GetNextAccount();
    // StartSum plus the shares of the current owners of the premises of the account (every
    // account of the same house, flat and room). None when the read failed, after its report.
    std::optional<QString> GetSumShareOwnership(const QString &AccountCode,
                                                const QString &StartSum);
    void cmbPersonCode_changed();
    void cbWithArchive_clicked();
    void ChangeOrder(int colNum);

public:
    void fillFields(const QSqlQuery &query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    KeyColumn keyColumn() const override;
    void newKey() override;
    bool transactSave() override;
    bool transactDel() override;

signals:
    // A save or deletion was committed: owners, their shares and the areas of premises may
    // have changed, and with them every meeting's figures.
    void ownersChanged();

protected:
    // An owner registered in a meeting stays, and so does one that a drawn-up protocol names.
    QString deletionRefusal(bool *failed) const override;

private:
    void createForm();
    void layOutForm();
    void setUpList();
    void connectForm();
    // The values of the columns person_code to is_juristic as SQL literals, in that order.
    QString rowValues();
    // The non-residential mark as vt_owners.is_uninhabited stores it.
    QString uninhabitedCode() const;
    // The sum of the owners' share areas of the house; empty when there are none, none when the
    // read failed.
    std::optional<ExactVotes> ownersAreaSum(const QString &houseCode);
    QString houseAreasText(const QString &houseCode);
    // The person shown in cmbPersonCode as the register shows it: name and birth date.
    // False when it cannot be read.
    bool storedPersonText(const QString &personCode, QString *text);
    // The name typed or chosen for the person: the shown text without the person's birth date.
    QString editedPersonName(const QString &personCode);
    bool renamePerson(const QString &personCode, const QString &name);
    // Why the save would rewrite a meeting already held, which keeps the owner, the premises,
    // the share and the name it counted (a change of ownership is recorded as a new ownership
    // from its date), or what a drawn-up protocol prints of the ownership; empty when it would
    // not. False when it cannot be read.
    bool heldMeetingRefusal(QString *text, QWidget **field);
    // The field of a value that a drawn-up protocol prints.
    QWidget *printedField(HeldMeetings::PrintedField field) const;
    // Whether no held meeting refuses the save; false after a failed read too. A refusal shows
    // at once, or from inside the save's transaction once it is rolled back.
    enum class RefusalShown { Now, AfterRollback };
    bool heldMeetingAllows(RefusalShown shown);
    // The same for writing the changed premises area into the register this month.
    bool areaWriteRefusal(QString *text);
    // The archive mark of another row of the same person, premises and date as the form, empty
    // when there is none; false when it cannot be read.
    bool sameOwnershipMark(QString *archived);
    bool registerOwner(const QString &personCode);
    bool askOwnerMark(const QString &personCode);
    QString otherOwners(const QString &personCode);
    bool dropOwnerMark(const QString &personCode);
    bool writeBackArea();
    // StartSum plus the shares of the current owners of the premises of the account but the
    // owner exceptOwner (none when empty). None when the read failed, after its report.
    std::optional<QString> premisesShares(const QString &AccountCode, const QString &StartSum,
                                          const QString &exceptOwner);
    void focusAfterNextAccount();
    // What a house or a premises chosen showed, taken away when one of its reads failed.
    void forgetHouseReads();
    void forgetPremisesReads();

    // The user's answers to the questions of the save under way: the name to be stored in
    // place of the one the register holds, and whether a changed area is written back.
    QString renameAccepted;
    bool areaChangeWanted = false;
    // The register's non-residential mark of the premises chosen, and whether the user changed
    // the box since it, or the owner row's own mark, was shown.
    bool registerUninhabited = false;
    bool uninhabitedChanged = false;
    // And whether the person becomes an owner in the register, the others losing the mark.
    bool ownerMarkWanted = false;
    bool otherOwnersMarkDropped = false;
};

#endif // PANELTENANTS_H
