#ifndef PANELPROTOCOLLINES_H
#define PANELPROTOCOLLINES_H

#include "qreferencepanel.h"

#include <optional>

class QPlainTextEdit;
class QPushButton;
class WrappedTextArea;

// The minutes of the chosen meeting: what was heard, proposed and decided on each agenda item,
// with the item's vote. It tells what still keeps the protocol from being printed, prints the
// protocol or one of its lists, and opens the list of the protocol's appendices. Items are
// made on the agenda; here only their three minutes change.
class PanelProtocolLines : public QReferencePanel
{
    Q_OBJECT
public:
    PanelProtocolLines(QWidget *parent, const QString &initialCode, bool emitSignals,
                       const QString &meetingKey);

    QString meetingKey; // the hub's meeting; empty while none is chosen

    QPlainTextEdit *edItemText;
    QPlainTextEdit *edListen;
    QPlainTextEdit *edPropose;
    QLabel *lblVoteResult;
    QPushButton *pbAddInDecide;
    QPlainTextEdit *edDecide;
    QPushButton *pbApps;
    QPopComboBox *cmbPrintType;
    QPushButton *pbPrint;

public slots:
    void populate();
    void operateClearing(bool changeFocus = true) override;
    void AddInDecide();
    void pbPrint_clicked();
    void pbApps_clicked();
    // Whether the protocol may be printed; the pbPrint tooltip tells what is missing, and with
    // needMessage a message box too.
    bool PbPrintEnabled(bool needMessage);
    void cmbPrintType_changed();
    // The chosen item's result as its votes stand stored; the minutes typed stay.
    void showVoteResult();
    // Another item chosen: minutes typed and not saved are asked about first.
    void operateSelection(int index) override;

public:
    bool hasUnsavedMinutes() const;
    // Asks whether to save minutes typed and not saved, to drop them or, when cancellable, to
    // stay with them; false to stay: cancelled, or a save that did not go through.
    bool settleUnsavedMinutes(bool cancellable);

    void fillFields(const QSqlQuery &query) override;
    void clearRecord() override;
    bool transactSave() override;
    // The minutes of a protocol drawn up stay as it printed them.
    bool preSave() override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void newKey() override;

private:
    void buildWidgets();
    // The ProtocolPrintKey rows as (shown text, code) pairs for the meeting's forms.
    QStringList printKeys() const;
    // A decision that still holds a vote result copied before the votes changed is shown to the
    // user, who may print the protocol as it is: false when he does not, or a read failed.
    bool outdatedResultsAccepted();

    QStringList typedMinutes() const;

    WrappedTextArea *voteResult; // holds lblVoteResult, and sets its text
    QString loadedItem; // the item whose minutes the fields show, empty when none
    QStringList loadedMinutes; // its minutes as loaded
};

#endif // PANELPROTOCOLLINES_H
