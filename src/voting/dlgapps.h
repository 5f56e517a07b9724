#ifndef DLGAPPS_H
#define DLGAPPS_H

#include "QGUIExtender.h"
#include "qmodmainwindow.h"
#include "qsummaritypanel.h"

// The list of the documents attached to a meeting's protocol: rows every protocol has, rows the
// meeting's voting form, notification form and participants call for, and rows the user adds.
// The user ticks which belong to the protocol, enters sheet counts, chooses one way of listing
// the owners' representatives and saves; a save replaces the meeting's stored list.
class PanelApps : public QSummarityPanel
{
    Q_OBJECT
public:
    PanelApps(QWidget *parent, const QString &meetingKey);

    // Columns of the list.
    enum Column {
        NumberColumn = 0, // the number the protocol gives a ticked row
        StoredNumberColumn = 1,
        NameColumn = 2,
        SheetsColumn = 3,
        CheckColumn = 4,
        KeyColumn = 5,
        TypeColumn = 6 // AppendixType
    };

    const QString meetingKey;
    // One stored appendix of the list.
    struct Appendix
    {
        int type; // AppendixType
        QString number;
        QString name;
        QString sheets; // "авто": counted at printing
    };
    // Replaces the meeting's stored list with these appendices, all or none, on the connection.
    // Two copies saving the list at once store one of the lists whole, never both. Nothing is
    // stored, *meetingGone set, when another copy has deleted the meeting.
    static bool storeList(const QString &meetingKey, const QList<Appendix> &appendices,
                          QSqlError *error, const QSqlDatabase &db = mainDatabase,
                          bool *meetingGone = nullptr);
    // Set by each load.
    bool absenteePart = false;
    bool inPersonPart = false;
    bool handDelivery = false;
    bool severalInitiators = false;
    bool invitedNonOwners = false;
    bool anyInvited = false;
    // Numbering: the last number given, and whether the participant lists have theirs.
    int numberCounter = 0;
    bool participantListsNumbered = false;

    void createWidgets() override;
    void clearFields() override;
    bool okToLoad() override;
    void loadRows() override;

public slots:
    void operateLoading() override;
    void operateClearing(bool changeFocus = true) override;
    void needCheckTotalData(const QSqlQuery &qry) override;
    void getData(const QSqlQuery &qry) override;
    void insertCurrentRow() override;
    void finishTotal(int totalIndex, const QString &totalCode) override;
    void startTotal(int totalIndex, const QSqlQuery &qry) override;
    void needCheckTotalData(SummaryMatrix::iterator it) override;
    void getData(SummaryMatrix::iterator it) override;
    void startTotal(int totalIndex, SummaryMatrix::iterator it) override;
    void pbPrint_clicked() override;

    void fromCellChanged(int row, int col);
    void Add_row();
    void SaveApps();
    void countCheckCells();
    void setRowsFlags();
    void setRowNotEnabled(int row);
    void setRowEditable(int row);
    void setRowCheckable(int row);
    void setRowNocheckEditable(int row);
    // False after the message for the first row without a name.
    bool AllName();
    // A sheet count in words is refused: the papers print digits only.
    bool allSheetCounts();

    // The rows in the order the list was loaded and added to, whatever order the user sorted
    // it into: numbering and saving follow it.
    QList<int> rowsInListOrder() const;
    int typeOf(int row) const;
    bool isChecked(int row) const;
    // Rows added or edited since the list was last loaded or saved.
    bool hasUnsavedChanges() const { return unsavedChanges; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setColumns();
    void followCells(bool on);
    // The statement of the list for the flags of this load.
    QString listStatement(bool representatives) const;
    // The row of an appendix type; -1 when the list has none.
    int rowOfType(int type) const;
    int nextRowSequence = 0;
    bool unsavedChanges = false;
    // The last load read everything: a list filled from a failed read is no list to save.
    bool loaded = false;
};

// The window "Приложения к протоколу" around the appendix list of one meeting.
class DlgApps : public QModMainWindow
{
    Q_OBJECT
public:
    DlgApps(QWidget *parent, const QString &meetingKey);

    PanelApps *panel = nullptr;

    // The window's set-up for the meeting's list.
    void setup(const QString &meetingKey) override;

public slots:
    void operateClearing() override;
    void operateDeletion() override;

protected:
    // Closing with unsaved rows asks whether to save them.
    void closeEvent(QCloseEvent *event) override;
};

#endif // DLGAPPS_H
