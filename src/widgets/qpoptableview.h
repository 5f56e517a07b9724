#ifndef QPOPTABLEVIEW_H
#define QPOPTABLEVIEW_H

#include <QHash>
#include <QTableView>
#include <QVector>

class QAction;
class QPopStandardItemModel;

// The read-only record table of the reference panels over its own lookup model, filled from
// SQL, with whole-row selection, check-mark columns that a click toggles, marking operations
// over all or the selected rows, and a column layout (ColumnsLayout: titles, widths, hidden
// columns, one stretched column or proportional fitting) that its owner supplies for every fill.
class QPopTableView : public QTableView
{
    Q_OBJECT
public:
    explicit QPopTableView(QWidget *parent);
    ~QPopTableView() override;

    bool refitOnResize = false; // every resize applies the column layout again
    bool rowsFitContents = false; // each row as high as its cells' texts, wrapped, need
    // The base widths of proportional fitting, taken once from the first filled model.
    bool widthsCaptured = false;
    QList<int> capturedWidths;
    int capturedTotal = 0; // of the columns visible when the widths were taken

    // The column layout, applied by setUpColumns() after every fill.
    QStringList titles;
    QList<int> widths;
    QList<int> hiddenColumns;
    int stretchColumn = 0; // takes the width the others leave; negative for none
    // With any, the shown columns are as wide as their captions and cells need on one line; where
    // the view is too narrow for that, the widest of these columns give up room and their texts
    // take more lines. The first of them, or stretchColumn, takes what the others leave.
    QList<int> wrapColumns;
    // With any, a row is at most that many lines high: the view elides a longer text, and the
    // cell's tooltip shows it whole.
    int rowLinesLimit = 0;
    // The height of a row of rowLinesLimit lines.
    int rowLinesHeight() const;
    int fitFlags = 0; // 0x01 fit the visible columns to the view, 0x02 also shrink them
    int rowHeight = 20; // what setRowsHeight() gives the rows of a reference panel

    QAction *actSelection;
    QAction *actSelectionSelected;
    QAction *actUnselection;
    QAction *actUnselectionSelected;
    QAction *actInvertion;
    QAction *actSelectionAll;
    QAction *actUnselectionAll;

    QString query; // the last query given to populate()
    QPopStandardItemModel *model; // owned; hides QAbstractItemView::model()

    virtual void populate(const QString &query);
    void populate(const QStringList &list, int columns, bool decorate);
    virtual void setUpColumns();

    void setColumnsTitles(const QStringList &titles);
    void setColumnsWidth(const QList<int> &widths);
    void setColumnsHidden(const QList<int> &columns);
    void stretchColumnWidth(int column);
    void fitColumnsWidth(bool shrink);
    // The wrapColumns layout; true when a column's cells need more lines than one.
    bool fitColumnsToContents();
    // Each shown column at least as wide as its title.
    void widenToTitles();
    void setRowsHeight(int height);
    QModelIndexList selectedRows(int column) const;
    // The cells of column in the rows the model reports as marked, in row order.
    QModelIndexList checkedIndexes(int column) const;
    void setCheckColumns(const QList<int> &columns);
    void setColumnsAlignment(const QList<int> &alignments);
    // Offered only when the model has a check column.
    void addMarkingActions(QWidget *menu);

    // Forwarded to the model.
    void setColumnData(int column, const QVariant &value, int role);
    void setColumnAlignment(int column, int alignment);
    void checksFromValues(int column, bool clearText);
    void checksFromValues(const QList<int> &columns, bool clearText);
    void setColumnChecked(int column, bool on);
    void setChecked(int row, int column, bool on);
    void setColumnsFormat(const QList<int> &columns, int minDecimals, int maxDecimals,
                          bool groupDigits);
    void clearColumnsFormat();
    void setCheckTextHidden(bool hidden);
    void setCellText(int row, int column, const QString &text);
    void setRowForeground(int row, const QBrush &brush);
    void releaseModel();

signals:
    void rightClicked(const QModelIndex &index);
    // Emitted before the layout is applied, so that the owner can fill it.
    void columnsInfo();
    void checkStateChanged();

public slots:
    void clear();
    // Toggles the mark of a check-column cell; other cells are left alone.
    void isClicked(const QModelIndex &index);
    void operateSelection();
    void operateSelectionSelected();
    void operateUnselection();
    void operateUnselectionSelected();
    void operateInvertion();
    void operateSelectionAll();
    void operateUnselectionAll();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    enum MarkFlags { InvertMarks = 0x01, SelectedRowsOnly = 0x02, AnnounceMarks = 0x04 };
    void mark(Qt::CheckState state, int flags);
    void captureWidths();
    bool wrapped = false; // the last layout took more lines for some texts
    // By column: what its cells need on one line, taken at contentNeedsRows rows.
    QHash<int, int> contentNeeds;
    QHash<int, int> wordNeeds; // by wrapping column: its widest word
    int contentNeedsRows = 0;
    QVector<bool> unfittedRows; // by row: not yet as high as its texts need
    // Each row as high as its cells' texts, wrapped in their columns, need.
    void fitRows();
    void fitRowsInView();
    void fitRow(int row);
    // The cell's text needs more room than the cell has.
    bool cellCut(const QModelIndex &index) const;
    // What the column's caption needs, with the sort arrow's room where the table sorts.
    int captionWidth(int column) const;
    // Room for the columns: the viewport less the scroll bar's 16 pixels, from position.
    int spareWidth(int position) const;
};

#endif // QPOPTABLEVIEW_H
