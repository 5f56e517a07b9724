#ifndef QSUMTABLEWIDGET_H
#define QSUMTABLEWIDGET_H

#include "qgrouptotals.h"
#include "qtotalmodel.h"
#include "qtreetablewidget.h"

#include <QRgb>
#include <QSqlQuery>

#include <functional>
#include <memory>

class QProgressDialog;
class QProgressPanel;
class WorkGuard;
class XmlReport;
struct PrnSettings;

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
    ~QSumTableWidget() override;

    // The text colour of the rows of level L is levelColours[L - colourOffset].
    QList<QRgb> levelColours;
    int colourOffset = 0;
    int indentColumn = -1; // the column whose total texts are indented by level
    bool hasCheckColumns = false;
    QProgressPanel *progressPanel = nullptr; // the owner's; without it a progress dialog shows
    QProgressDialog *progressDialog = nullptr; // a child of the table while it exists
    std::unique_ptr<WorkGuard> progressGuard; // the window's, while the progress dialog shows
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
    // The totals rows hold the same columns at the left edge.
    void freezeColumns(int lastColumn) override;

    void startProgress(int maximum);
    bool progressCanceled() const;
    // One row filled. The progress moves (and the event loop runs) on every step of a fill of
    // up to a hundred rows, and otherwise once per percent: each run lays the growing table out
    // anew, which on a large fill would cost far more than the rows themselves.
    void stepProgress();
    void finishProgress();

    void setColumnWidths(const QList<int> &widths);
    void setHiddenColumns(const QList<int> &columns);
    void setTotalText(int column, const QString &text);

    // Printing: the table builds a report workbook of its own (a grid of narrow equal columns,
    // each table column spanning its share of them) and hands it to the print dispatcher.
    enum { BlockCount = 6, PageTextCount = 6, TitleCount = 4, SignatureCount = 3 };
    bool fitRowHeights = false;
    QString blockNames[BlockCount];
    QString pageTexts[PageTextCount]; // the upper (0-2) and the lower (3-5) title row
    int currentPart = 1;
    int partCount = 1; // modes 16 and 17
    QList<int> partRanges; // per part its first and end (exclusive) print position
    int pageNumber = 0;
    QString reportTitles[TitleCount]; // "#SuperTitle#", "#Title#", "#SubTitle#", "#DetailTitle#"
    QString signatureProfessions[SignatureCount];
    QString signatureNames[SignatureCount];
    QList<int> printExcludedColumns;
    QList<int> wrapColumns;
    QList<int> printColumnOrder; // print position -> table column
    int outputMode = 0;
    bool fitGridToTable = false; // mode 17: the grid follows the table's width
    bool noPageBreaks = false;
    bool noTotalsRowInPrint = false;
    bool numbersAsNumbers = false;
    QGroupTotals printWidths; // table column -> grid columns it spans

    // Writes the table under dir (relative: the working folder's "Reports") as name.xml, or a
    // unique "report" file, and outputs it; 0 for an empty table, else files written + 1.
    int printTable(const QString &dir, int mode, PrnSettings *settings, const QString &name);
    virtual void setBlockName(int part, const QString &name);
    virtual void setPageText(int index, const QString &text);
    virtual void setTitle(int index, const QString &text);
    virtual void setSignature(int index, const QString &name, const QString &profession);
    virtual void clearTitles();
    virtual void clearSignatures();
    virtual void setDefaultBlockNames();
    virtual void setDefaultPageTexts();
    void splitIntoParts();
    // With bits 2 and 1 set, hidden excluded columns are left out.
    int columnsWidthSum(int flags) const;
    int printColumnAt(int position) const;

public slots:
    virtual void printExcel(XmlReport *report);
    virtual int createExcelWorkbook(XmlReport *report);
    virtual void printExcelHeader(XmlReport *report, bool upper, int grid);
    virtual void printExcelTitles(XmlReport *report, int grid);
    virtual void printExcelDetail(XmlReport *report, int grid);
    virtual void printExcelColumnHeader(XmlReport *report, int firstIndex,
                                        const QGroupTotals &widths, bool lastPart);
    virtual int printExcelColumns(XmlReport *report, int firstIndex, const QGroupTotals &widths,
                                  bool lastPart);
    virtual void printExcelSignatures(XmlReport *report);
    virtual void printTemplate(XmlReport *report);
    virtual void printPageBlock(XmlReport *report, bool upper);
    virtual void printTitles(XmlReport *report);
    virtual void printColumnHeader(XmlReport *report);
    virtual void printDetail(XmlReport *report);
    virtual void printSignatures(XmlReport *report);
    virtual void printPageBreak(XmlReport *report);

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
    void needSetTitles();
    void beforeSetUpTable(XmlReport *report, int cols);
    void afterSetUpTable(XmlReport *report, int cols);
    void beforePrintHeader(XmlReport *report);
    void afterPrintHeader(XmlReport *report);
    void beforePrintFooter(XmlReport *report);
    void afterPrintFooter(XmlReport *report);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;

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
    // The table column printed at a print position.
    int printedColumn(int position) const;
    bool isPrintable(int column) const;
    QString printedText(int column, const QTableWidgetItem *item) const;

    // While the rows are filled the table is not drawn: its geometry, which every run of the
    // event loop under the progress bar would otherwise lay out anew, is laid out at the end.
    bool filling = false;
    int progressSteps = 0; // rows filled since startProgress()
    int progressMaximum = 0;
};

#endif // QSUMTABLEWIDGET_H
