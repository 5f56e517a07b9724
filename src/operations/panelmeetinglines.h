#ifndef PANELMEETINGLINES_H
#define PANELMEETINGLINES_H

#include "qreferencepanel.h"

#include <optional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// The agenda of the chosen meeting (vt_meeting_items): numbered items with their wording, the
// wording put to the vote and the majority each needs. New items are numbered at the end,
// an item moves one place up or down with the election links that point at it, a deletion
// closes the gap, and the agenda is locked once a vote of the meeting is recorded or its
// protocol is drawn up.
class PanelMeetingLines : public QReferencePanel
{
    Q_OBJECT
public:
    PanelMeetingLines(QWidget *parent, const QString &initialCode, bool emitSignals,
                      const QString &meetingKey);

    QString meetingKey; // the hub's meeting; empty while none is chosen

    QLabel *lblWarning;
    QSelLineEdit *edItemNumber;
    QPushButton *pbPred;
    QPushButton *pbSucc;
    QPopComboBox *cmbDecisionType;
    QCheckBox *cbForSignature;
    QPlainTextEdit *edItemText;
    QPlainTextEdit *edVotingPropose;
    QPlainTextEdit *edComment;
    QPopComboBox *cmbPrintKind;
    QPushButton *pbPrint;

signals:
    // The agenda changed: an item was saved, moved or deleted. Sent once the change is
    // committed, so that every tab listing the items reads them afresh.
    void ItemAdded();

public slots:
    void populate();
    void SetItemNumber();
    void operateClearing(bool changeFocus = true) override;
    bool preSave() override;
    void postCommit() override;
    void pbPrint_clicked();
    void pbPrintNotifications();
    void pbPrintForVoiting_clicked();
    void setItemTextHint(bool enable);
    void pbEnabled(int EnableCode);
    int GetCodeEnable();
    void ReNumerator(bool pred);
    void pbPred_clicked();
    void pbSucc_clicked();
    bool preDel() override;
    QString deletionRefusal(bool *failed) const override;
    bool postDel() override;
    bool transactDel() override;

public:
    void fillFields(const QSqlQuery &query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    KeyColumn keyColumn() const override;
    void newKey() override;
    void copyFields() override;

private:
    void buildWidgets();
    // Whether a vote of the meeting is recorded; none when the read failed.
    std::optional<bool> voted() const;
    // Why the agenda cannot change: a vote of the meeting is recorded, or its protocol is drawn
    // up; empty while it can, none when the votes' read failed.
    std::optional<QString> lockReason() const;
    // Why a drawn-up protocol keeps the agenda; empty while it does not, none when the read
    // failed.
    std::optional<QString> protocolLockText() const;
    static QString lockText();
    // The largest item number of the meeting plus one, "1" for an empty agenda.
    QString nextNumber() const;
    // The wording put to the vote as it enters a quoted literal.
    QString votingWording() const;
};

#endif // PANELMEETINGLINES_H
