#ifndef PANELMEETINGHEAD_H
#define PANELMEETINGHEAD_H

#include "qreferencepanel.h"

#include <QDate>

class InputsArea;
class QDateLineEditWithCalendar;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The meetings of a house and the card of one meeting (vt_meetings): house, number, dates,
// times, forms and places. It proposes the date and number of a new meeting, refuses a second
// meeting of the house with the same date and number, copies a meeting to a new date and
// announces the chosen meeting with MeetingKeyChanged.
class PanelMeetingHead : public QReferencePanel
{
    Q_OBJECT
public:
    PanelMeetingHead(QWidget *parent, const QString &initialCode, bool emitSignals,
                     const QString &meetingKey);

    QString meetingKey; // the meeting the card stands for; empty when none
    bool firstClearing = true; // the first clearing fills the house list
    int decisionDayOffset = -1; // remembered by a copy: meeting date to decision date
    int protocolDayOffset = 0; // and to the protocol date

    InputsArea *inputsArea; // the card's inputs above the Ok row
    QPopComboBox *cmbHouse;
    QPushButton *pbSearch;
    QSelLineEdit *edNumber;
    QLabel *lblMeetingDate;
    QDateLineEditWithCalendar *edMeetingDate;
    QLabel *lblTimeStart;
    QSelLineEdit *edTimeStart;
    QLabel *lblKind;
    QPopComboBox *cmbKind;
    QLabel *lblVotingForm;
    QPopComboBox *cmbVotingForm;
    QPopComboBox *cmbNotification;
    QLabel *lblDecisionDate;
    QDateLineEditWithCalendar *edDecisionDate;
    QLabel *lblDecisionTime;
    QSelLineEdit *edDecisionTime;
    QLabel *lblProtocolDate;
    QDateLineEditWithCalendar *edProtocolDate;
    QPlainTextEdit *edMeetingPlace;
    QLabel *lblDecisionPlace;
    QPlainTextEdit *edDecisionPlace;
    QPlainTextEdit *edReviewPlace;
    QPlainTextEdit *edStoragePlace;
    QPlainTextEdit *edStoragePlaceCopy;
    QPlainTextEdit *edComment;

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void MeetingKeyChanged(QString MeetingKey, bool FocusNeedChange);
    void MeetingHead_saved();

public slots:
    void TimeChanged1();
    void TimeChanged2();
    void TabDblClicked();
    bool preDel() override;
    bool del() override;
    QString deletionRefusal(bool *failed) const override;
    void operateClearing(bool changeFocus = false) override;
    void operateSaving() override;
    void operateCopying() override;
    void operateCopyingFromCalendar(QDate NewDate);
    void operateSelection(int index) override;
    void populate();
    void populate1();
    void changeCriteria();
    void StartComboBox();
    void SetMeetingDateAndNumber(QDate SetFromDate = QDate::currentDate());
    void GetMeetingInfo();
    void pbContextSearchAddress_clicked();
    void ContextAddress(QString AddressKey);
    void ChangeOrder(int colNum);
    void operateColumnsInfo();
    // The late protocol is pointed out before the save's transaction, which nobody then waits
    // on while the warning is read.
    bool transactSave() override;
    void warnOfLateProtocol();
    // The end of the owners' decisions and the protocol's date do not come before the
    // meeting.
    bool okToSave() override;
    // The house, the voting form and the dates choose the owners, areas and votes a meeting
    // counts: once its protocol is drawn up they stay as they were.
    bool preSave() override;
    void errorMessage(const QSqlQuery &query, int operation) override;
    void cmbVotingForm_changed();

public:
    void fillFields(const QSqlQuery &query) override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    KeyColumn keyColumn() const override;

private:
    // The house's meetings and the next number proposed: neither beside a read that failed.
    void showHouseMeetings(const QDate &proposedFrom);
    void buildInputs();
    // The dates, the kind and the voting form beside the number, or on rows of their own.
    void arrangeRows(bool narrow);
    // The one row where the card's inputs have room for it, else the rows of their own.
    void fitRows(int room);
    // The key of another meeting of the card's house with its number and date, empty for none;
    // false, after the report, when the database did not answer.
    bool readSameMeeting(QString *key);
    // The values %2 .. %17 of the insert and the update, in column order.
    QStringList columnValues() const;
    // Finds the stored meeting as its papers print it when the card would write it.
    QString printedUnchangedQuery() const;
    // The next number of the card's house in the year of date.
    QString nextNumber(const QDate &date) const;
    void followHouse(bool on);

    bool narrowRows = false;
    int wideRowsWidth = 0; // the least width of the panel with the dates and forms on one row
};

#endif // PANELMEETINGHEAD_H
