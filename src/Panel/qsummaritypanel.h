#ifndef QSUMMARITYPANEL_H
#define QSUMMARITYPANEL_H

#include "qbasepanel.h"
#include "summarymatrix.h"

#include <QModelIndex>
#include <QSqlQuery>

class QAction;
class QGridLayout;
class QProgressPanel;
class QSumTableWidget;

// The base of the summary panels: selection fields in gridLayout at the top, the button row
// with a progress panel, Ok (load) and "Печать", and the summary table below. Ok checks the
// required fields and calls loadRows(), which fills sumTable; the table calls back into the
// hooks below for every row and every group, and the derived panel writes group codes,
// headings and values into sumTable->totalModel there.
//
// A derived panel builds its fields into gridLayout (parented to the panel), sets the table up
// (totalModel.setUpLevels, setUpTotalTable, totalModel.setColumnsFlags, the column layout) and
// finally installs the panel as event filter on all its children (installFilterOnChildren),
// which gives it Esc, Alt+D, Alt+R and F11. The panel is cleared every time it is shown.
class QSummarityPanel : public QBasePanel
{
    Q_OBJECT
public:
    enum SummarityFlags {
        ProgressInPanel = 0x01 // the table reports its progress in progressPanel
    };

    QSummarityPanel(QWidget *parent, int flags);

    QGridLayout *gridLayout;
    QPushButton *pbPrint;
    QProgressPanel *progressPanel;
    QSumTableWidget *sumTable;
    const int flags; // SummarityFlags
    QAction *actDelete = nullptr;
    QAction *actRefresh = nullptr;

    void formContextMenu(QMenu *menu) override;
    virtual void createActions();
    virtual void createWidgets();
    // Empties the panel's input fields and the table and sets the table's columns up again.
    virtual void clearFields();
    // The required-field check: false after the message for the first empty required field.
    virtual bool okToLoad();
    virtual void loadRows() = 0;
    // A plain row loop with progress and no totals: processRow() for every row of the query.
    virtual void populateTable(const QString &query);
    virtual void processRow(const QSqlQuery &query);
    virtual bool okToDelete();

public slots:
    virtual void operateLoading();
    // Clears the panel; the focus stays where it is.
    virtual void operateClearing(bool changeFocus = true);
    virtual void operateDeletion();
    virtual void operateRefreshing();
    virtual void beforeStartPopulateCycle(const QSqlQuery &qry);
    virtual void beforeStartPopulateCycle(SummaryMatrix *matrix);
    virtual void operateSelection(const QModelIndex &index);
    // Sets the row's group code of every total level (totalModel.setLevelCode).
    virtual void needCheckTotalData(const QSqlQuery &qry) = 0;
    // Writes the row's values into level 0 (totalModel.setCellText).
    virtual void getData(const QSqlQuery &qry) = 0;
    // Closes level 0, which inserts the row: sumTable->closeTotal(0, flags).
    virtual void insertCurrentRow() = 0;
    virtual void finishTotal(int totalIndex, const QString &totalCode) = 0;
    // Writes the headings of the group that begins into its level.
    virtual void startTotal(int totalIndex, const QSqlQuery &qry) = 0;
    virtual void needCheckTotalData(SummaryMatrix::iterator it) = 0;
    virtual void getData(SummaryMatrix::iterator it) = 0;
    virtual void startTotal(int totalIndex, SummaryMatrix::iterator it) = 0;
    virtual void pbPrint_clicked() = 0;
    virtual void operateHelp();

public:
    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void showEvent(QShowEvent *event) override;
    // Unsaved work the user kept when asked: showing the panel again does not clear it.
    virtual bool keepsUnsavedWork() const;
};

#endif // QSUMMARITYPANEL_H
