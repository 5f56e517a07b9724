#ifndef PANELINVITEDS_H
#define PANELINVITEDS_H

#include "qreferencepanel.h"

class QLabel;
class QPlainTextEdit;
class QPopComboBoxWithRefDialog;
class QSelLineEdit;

// The persons invited to general meetings: natural persons or legal entities with their
// representative, optionally standing for an owner, who is picked in the owners window.
class PanelInviteds : public QReferencePanel
{
    Q_OBJECT
public:
    PanelInviteds(QWidget *parent, const QString &initialCode, bool pickerMode);

    QLabel *lblInvitedName = nullptr;
    QSelLineEdit *edInvitedName = nullptr;
    QLabel *lblDelegateName = nullptr;
    QSelLineEdit *edDelegateName = nullptr;
    QLabel *lblOwner = nullptr;
    QPopComboBoxWithRefDialog *cmbOwner = nullptr;
    QLabel *lblDocument = nullptr;
    QPlainTextEdit *edDocument = nullptr;
    QLabel *lblComment = nullptr;
    QPlainTextEdit *edComment = nullptr;

    void fillFields(const QSqlQuery &query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    KeyColumn keyColumn() const override;
    // The papers of a meeting whose protocol is drawn up keep the person as they named him.
    bool preSave() override;

public slots:
    // A person who takes part in a meeting is not deleted: the meeting's protocol names them.
    void operateDeletion() override;
    void comboBox_select(QPopComboBoxWithRefDialog *comboBox, const QString &code);

signals:
    // Owners were saved or deleted in the owners window opened from here.
    void ownersChanged();

private:
    void setupUi();
    // The values of the name, representative, document, owner and comment columns, in order.
    QStringList recordValues() const;
};

#endif // PANELINVITEDS_H
