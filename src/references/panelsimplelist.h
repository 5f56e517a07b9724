#ifndef PANELSIMPLELIST_H
#define PANELSIMPLELIST_H

#include "qreferencepanel.h"

class QLabel;
class QLineEdit;
class QPopComboBox;

// One editor for the small coded lists: the user chooses the list's type, then edits its
// entries, each with an external code where the type asks for one.
class PanelSimpleList : public QReferencePanel
{
    Q_OBJECT
public:
    // tablePrefix goes before the table names and typeFilter after the types' table (a WHERE
    // clause): both are program constants, never user input. A listType fixes the type.
    PanelSimpleList(QWidget *parent, const QString &listType, const QString &initialCode,
                    bool pickerMode, const QString &tablePrefix, const QString &typeFilter);

    QLabel *lblType = nullptr;
    QPopComboBox *cmbType = nullptr;
    QLabel *lblCode = nullptr;
    QLineEdit *edCode = nullptr;
    bool needExternalCode = false; // the chosen type needs a code
    QString listType;
    const QString tablePrefix;
    const QString typeFilter;

public slots:
    void operateClearing(bool changeFocus = true) override;
    void typeChanged();
    void operateColumnsInfo();

public:
    void deferredInit() override;
    void clearRecord() override;
    void fillFields(const QSqlQuery &query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    KeyColumn keyColumn() const override;

private:
    void setupUi();
};

#endif // PANELSIMPLELIST_H
