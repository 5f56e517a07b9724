#ifndef QREFERENCEPANEL_H
#define QREFERENCEPANEL_H

#include "qabstractbasepanel.h"

#include <QModelIndex>

class QGridLayout;
class QLabel;
class QPopComboBox;
class QPopTableView;
class QSelLineEdit;

// The record panel with a list of its records, shown twice over one model: in the lookup combo
// box cmbList, where the user types a name, and in the table tblReference, where the user
// clicks. Choosing a record loads it; the panel also copies the current record under a new key
// and deletes several selected records at once.
class QReferencePanel : public QAbstractBasePanel
{
    Q_OBJECT
public:
    QReferencePanel(QWidget *parent, int flags, const QString &initialCode);

    QGridLayout *gridLayout;
    QLabel *lblList;
    QPopComboBox *cmbList;
    QLabel *lblName;
    QSelLineEdit *edName;
    QPopTableView *tblReference;
    // The key of the record being saved: the current record's, or the one newKey() made.
    QString currentCode;
    // The key to select once the panel is initialised.
    QString initialCode;

public slots:
    void operateClearing(bool changeFocus = true) override;
    void operateDeletion() override;
    void operateCopying() override;
    virtual void operateSelection(int index);
    virtual void operateSelectionTableRow(int index);
    virtual void operateSelection(const QModelIndex &index);

signals:
    void rowSaved(const QString &code);
    void rowSelected(const QString &code);

public:
    void createActions() override;
    void deferredInit() override;
    void clearFields() override;
    void clearRecord() override;
    bool transactSave() override;
    bool recordExists() override;
    void fillFields(const QSqlQuery &query) override;
    QString *keyOfNewRecord() override;

    virtual void shareModel();
    virtual void populateList();
    // Refills the panel's other lookup lists after the list.
    virtual void populateComboBox();
    virtual void preCopy();
    // Adjusts the copy's fields before it is saved.
    virtual void copyFields();
    virtual void postCopy();

protected:
    // Attach or detach the list's reactions: loading the chosen record, selecting its table row,
    // and the table's click choosing a record.
    void followList(bool on);
    void followTable(bool on);
    void mirrorListInTable(bool on);
    // After the list is refilled: selects the last edited record in the list and the table, or
    // leaves both without a row; true when there was such a record.
    bool reselectCurrentCode();
    // For a panel whose records have no name of their own: the name's caption and field hidden
    // and out of the grid.
    void dropNameField();
};

#endif // QREFERENCEPANEL_H
