#ifndef QSUMTABLEWIDGET_H
#define QSUMTABLEWIDGET_H

#include "qtotalmodel.h"
#include "qtreetablewidget.h"

#include <QRgb>
#include <QSqlQuery>

#include <functional>

class QProgressDialog;
class QProgressPanel;

// The table of a summary panel. It fills itself from one query (or from a summary matrix) row by
// row and asks its owner, through signals, for each row's group codes, group headings and
// values, which the owner writes into totalModel. Every finished group becomes total rows at
// the head of the group; the grand total can instead stay pinned under the rows in a frameless
// totals table laid over the bottom of the viewport, which scrolls sideways with the table.
//
// The owner calls totalModel.setUpLevels(), then setUpTotalTable() to pin the grand total, and
// totalModel.setColumnsFlags() before the first population.
class QSumTableWidget : public QTreeTableWidget
{
    Q_OBJECT
public:
    // How closeTotal() treats a finished level.
    enum TotalCloseFlags {
        InsertTotalRow = 0x2, // insert the level's rows (or show them in the totals table)
        AddToNextLevel = 0x4, // add the level into the next one
        CheckNonZero = 0x8 // only a level that passes its check is output and rolled up
    };

    explicit QSumTableWidget(QWidget *parent = nullptr);

    // The text colour of the rows of level L is levelColours[L - colourOffset].
    QList<QRgb> levelColours;
    int colourOffset = 0;
    int indentColumn = -1; // the column whose total texts are indented by level
    bool hasCheckColumns = false;
    QProgressPanel *progressPanel = nullptr; // the owner's; without it a progress dialog shows
    QProgressDialog *progressDialog = nullptr; // a child of the table while it exists
    QTotalModel totalModel;
    int totalRowCount = 1; // the totals table's height in rows
    bool clearTotalsOnPopulate = true;
    int groupCloseFlags = InsertTotalRow | AddToNextLevel | CheckNonZero;
    QTreeTableWidget *totalTable;
    int shownLevel = -1; // the level shown in the totals table rather than inserted

    // Fills the table from the statement on the main database; with clear the rows go first.
    void populate(const QString &query, bool clear);
    // Fills the table from the rows of the matrix, in key order (or reversed by its direction).
    void populate(QGroupedRows *matrix, bool clear);
    void closeTotal(int level, int flags);
    // Pins the last level under the table (visible) or keeps it out of the table (hidden).
    void setUpTotalTable(bool visible);

    void setCheckColumns(const QList<int> &columns) override;
    void setUpColumns() override;
    void fitColumnsWidth(bool force) override;

    void startProgress(int maximum);
    bool progressCanceled() const;
    void stepProgress();
    void finishProgress();

    void setColumnWidths(const QList<int> &widths);
    void setHiddenColumns(const QList<int> &columns);
    void setTotalText(int column, const QString &text);

public slots:
    void clearContents() override;
    void updateTotalTableGeometry();
    // Gives the whole row of the item the item's background.
    void setEnteredRow(QTableWidgetItem *enteredItem);
    void updateTotalTableColumnWidth(int index, int oldSize, int newSize);

signals:
    void beforeStartPopulateCycle(const QSqlQuery &qry);
    void beforeStartPopulateCycle(SummaryMatrix *matrix);
    // The owner sets the row's code of every group level.
    void needCheckTotalData(const QSqlQuery &qry);
    void needCheckTotalData(SummaryMatrix::iterator it);
    // The group of the level is about to be closed.
    void finishTotal(int totalIndex, const QString &totalCode);
    // A group of the level begins with the current row: the owner writes its headings.
    void startTotal(int totalIndex, const QSqlQuery &qry);
    void startTotal(int totalIndex, SummaryMatrix::iterator it);
    // The owner writes the row's values into level 0.
    void getData(const QSqlQuery &qry);
    void getData(SummaryMatrix::iterator it);
    // The owner closes level 0, which inserts the row.
    void insertCurrentRow();
    void dataPassedCheck(int totalIndex);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Wait cursor, sorting and updates off, the rows cleared; returns whether sorting was on.
    bool beginFill(bool clear);
    void endFill(bool sorting);
    // The outermost group level whose code changed with the current row; 0 when none did.
    int changedLevel() const;
    // Closes levels 1 to last, innermost first; startGroup (when the population stands on a
    // row) announces the new group of each of them.
    void closeLevels(int last, const std::function<void(int)> &startGroup);
    void insertTotalRows(int level);
    void showTotals();
    QBrush levelBrush(int level) const;
    void setUpTotalColumns();
};

#endif // QSUMTABLEWIDGET_H
