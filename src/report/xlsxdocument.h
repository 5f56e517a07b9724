#ifndef XLSXDOCUMENT_H
#define XLSXDOCUMENT_H

#include <QHash>
#include <QPair>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

struct lxw_format;

// The look of one cell of an .xlsx workbook. Unset parts keep the library's defaults.
class XlsxFormat
{
public:
    enum Horizontal { HorizontalDefault, HorizontalLeft, HorizontalCenter, HorizontalRight };
    enum Vertical { VerticalDefault, VerticalTop, VerticalCenter, VerticalBottom };
    enum Side { SideLeft, SideTop, SideRight, SideBottom };

    void setPatternBackgroundColor(QRgb colour);
    void setHorizontalAlignment(Horizontal alignment) { m_horizontal = alignment; }
    void setVerticalAlignment(Vertical alignment) { m_vertical = alignment; }
    void setTextWrap(bool wrap) { m_wrap = wrap; }
    void setRotation(int degrees) { m_rotation = degrees; }
    // An empty family and a size of 0 or less keep the library's font and size.
    void setFont(const QString &family, int pointSize, bool bold, bool italic, bool underline);
    // style is the Office Open XML border style, 0 none to 13 slanted dash-dot.
    void setBorder(Side side, int style, QRgb colour);

private:
    friend class XlsxDocument;

    // The same for the same look.
    QByteArray key() const;

    bool m_hasBackground = false;
    QRgb m_background = 0;
    Horizontal m_horizontal = HorizontalDefault;
    Vertical m_vertical = VerticalDefault;
    bool m_wrap = false;
    int m_rotation = 0;
    bool m_hasFont = false;
    QString m_family;
    int m_pointSize = 0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    int m_borderStyles[4] = { 0, 0, 0, 0 };
    QRgb m_borderColours[4] = { 0, 0, 0, 0 };
};

// How a sheet is printed. Margins in inches; the paper by Excel's paper size numbers.
struct XlsxPageSetup
{
    bool landscape = false;
    int paperSize = 9; // A4
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    // Excel's header and footer texts, with their codes (&L, &C, &R, &P ...); empty for none.
    QString header;
    double headerMargin = 0.3;
    QString footer;
    double footerMargin = 0.3;
    // Pages across and down the sheet is shrunk to; 0 across: printed at its own size, 0 down:
    // as many pages as its rows take.
    int fitWidth = 0;
    int fitHeight = 0;
    // The number of the sheet's first page; each sheet counts from its own.
    int firstPageNumber = 1;
    // The last row of every page that ends by a break, from 1, in order.
    QList<int> rowBreaks;
};

// An .xlsx workbook written from scratch into one file; rows and columns count from 1. Numbers
// in the file are written with a decimal point whatever the process locale.
// The rows of a sheet go to the file as they are left, so that a workbook of any size takes
// little memory: a sheet's rows are written in order, and a cell of a row already left is
// refused. Each look is held once however many cells show it.
class XlsxDocument
{
public:
    explicit XlsxDocument(const QString &fileName);
    ~XlsxDocument();

    // The page breaks the format holds in one sheet.
    static const int maxRowBreaks = 1023;
    // The tallest row the format holds, in points.
    static constexpr double maxRowHeight = 409;

    XlsxDocument(const XlsxDocument &) = delete;
    XlsxDocument &operator=(const XlsxDocument &) = delete;

    // Adds a sheet and makes it current. An empty name, or one the format refuses (too long,
    // forbidden characters, a name that repeats an earlier one in any letter case), lets the
    // library name the sheet.
    void addSheet(const QString &name);
    // Widths as the file holds them (Excel's character units, its padding included), taken to
    // whole pixels as Excel does; heights in points.
    void setColumnWidth(int firstColumn, int lastColumn, double width);
    void setRowHeight(int firstRow, int lastRow, double height);
    void write(int row, int column, const QString &text, const XlsxFormat &format);
    // The current sheet's print set-up; breaks past maxRowBreaks are left out.
    void setPageSetup(const XlsxPageSetup &setup);
    // Merges the rectangle, given with the text of its top left cell in the row being written;
    // it shows that text. The rectangle may reach rows not yet written: they are given its
    // borders as they are written.
    void mergeCells(int firstRow, int firstColumn, int lastRow, int lastColumn,
                    const XlsxFormat &format);
    // False also when a text or a cell the format cannot hold was left out (a text over 32,767
    // characters, a row past 1,048,576 or a column past 16,384); errorText says what.
    bool save();
    QString errorText() const { return m_losses.join(QLatin1Char('\n')); }

private:
    struct Merge
    {
        int firstRow;
        int firstColumn;
        int lastRow;
        int lastColumn;
        lxw_format *format;
        QString text;
    };

    // Moves the sheet on to row: the merged areas it passes are completed.
    void enterRow(int row);
    // Hands the merged areas ending above row to the library.
    void closeMerges(int row);
    // Notes a cell the library refused.
    void noteLoss(int result, int row, int column);

    struct Workbook;
    std::unique_ptr<Workbook> m_workbook;
    QByteArray m_temporaryFolder; // the library's own files, beside the workbook
    int m_row = 0; // of the current sheet, the row being written
    QHash<int, QString> m_rowTexts; // of the row being written, by column
    std::vector<Merge> m_merges; // of the current sheet, not yet complete
    QStringList m_sheetNames;
    QString m_sheetName;
    QStringList m_losses;
};

// The cells of one sheet of an .xlsx workbook, read once when the reader is made: the sheet the
// workbook shows when it is opened (its active tab, else the first). Texts (shared, with their
// rich-text runs, or inline), numbers (as double: 45.3 reads "45.3", 2 reads "2"), booleans, and
// dates: a number whose cell's format shows a date reads as that QDate, or as a QDateTime when
// the format shows the time as well.
// The parts are read as an XML reader reads them, in any encoding the declaration names. A file
// that cannot be read reads as a sheet without cells, and failure() says why.
class XlsxReader
{
public:
    enum Failure {
        NoFailure,
        Missing, // no such file
        Inaccessible, // the file exists but cannot be opened
        NotWorkbook, // not a zip archive, no workbook in it, or a part with a document type
        Damaged, // cut off, an entry that does not inflate, XML that is not well formed
        TooLarge, // beyond the reader's bounds: an entry too long, too many cells or strings
        CellTooLong, // a text longer than a spreadsheet program's cell holds
        TooMuchText, // more text in the cells kept than the reader's bound
        Stopped // progress stopped the reading
    };

    // The sheet is read in one pass as it is inflated; only the cells up to lastColumn are
    // kept. progress hears the percentage of the sheet read and stops the reading with false,
    // which leaves a sheet without cells.
    explicit XlsxReader(const QString &fileName, int lastColumn = 16384,
                        const std::function<bool(int)> &progress = nullptr);

    // Rows and columns count from 1; an empty or missing cell is an invalid value, and so is
    // one that cannot be read. A number whose format shows a fraction reads as the fraction's
    // text ("1/3"), one whose format shows fixed decimals, a percentage or an exponent as the
    // text it shows ("0.33", "12.50%"); a cell typed as an ISO date reads as a date. A merged range
    // reads as its first cell down its first column and empty beside it.
    QVariant read(int row, int column) const;
    // Whether the sheet holds the cell but its value cannot be read: a formula saved without
    // its result, or a shared string the workbook does not hold.
    bool unreadable(int row, int column) const;
    // The number a cell stores when its fraction format shows another ("2/7" for 0.3), or its
    // format shows a text for zero, as the General format shows it; empty when the cell shows
    // what it stores.
    QString storedOtherwise(int row, int column) const;
    // The name of the sheet read, and those of the workbook's other sheets.
    QString sheetName() const { return m_sheetName; }
    QStringList otherSheets() const { return m_otherSheets; }
    // A number as a spreadsheet's General format shows it: at most 15 significant digits,
    // written out below 1e15 ("0.333333333333333", "0.0000001").
    static QString generalText(double number);
    int cellCount() const { return int(m_cells.size()); }
    // The columns that hold a kept cell in the row or below it, left to right.
    QList<int> columnsFrom(int row) const;
    // The first row after the given one with a kept cell; 0 when there is none. Rows without
    // cells cost nothing to pass over.
    int nextRow(int row) const;
    // The last row with a kept cell; 0 without cells.
    int lastRow() const { return m_cells.empty() ? 0 : m_cells.back().row; }
    Failure failure() const { return m_failure; }
    // The damaged part of the workbook that failed it: the sheet's, or the one that holds the
    // cells' texts or looks; empty otherwise.
    QString failedPart() const { return m_failedPart; }

private:
    Failure load(const QString &fileName, const std::function<bool(int)> &progress);

    struct Cell
    {
        int row;
        int column;
        QVariant value;
        bool unreadable = false;
        QString stored; // the stored number when the sheet shows another
    };

    const Cell *cell(int row, int column) const;
    // The first cell at or after the place, in row and column order.
    std::vector<Cell>::const_iterator firstFrom(int row, int column) const;
    // Sorts the cells, keeping the last of a cell written twice.
    void putInOrder();

    const int m_lastColumn;
    Failure m_failure = NoFailure;
    QString m_failedPart;
    QString m_sheetName;
    QStringList m_otherSheets;
    // In row and column order, each cell once.
    std::vector<Cell> m_cells;
};

#endif // XLSXDOCUMENT_H
