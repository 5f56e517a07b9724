#ifndef XMLREPORT_H
#define XMLREPORT_H

#include "reportinput.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRgb>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

// How setValue and setRowValue write a value.
enum ValueFlags {
    ValueNumber = 1, // the Data gets ss:Type "Number" instead of "String"
    ValueFirstCell = 2, // only the first matching cell of a row is replaced
    ValuePlain = 4,
    ValueFitHeight = 8 // the row grows to fit the new text
};

// Excel's alignment constants, as styles are read and written.
enum ExcelAlignment {
    ExcelLeft = -4131,
    ExcelCenter = -4108,
    ExcelRight = -4152,
    ExcelTop = -4160,
    ExcelBottom = -4107
};

// Excel's line-style constants of cell borders.
enum ExcelLineStyle {
    LineContinuous = 1,
    LineDash = -4115,
    LineDashDot = 4,
    LineDashDotDot = 5,
    LineDot = -4118,
    LineDouble = -4119,
    LineSlantDashDot = 13,
    LineNone = -4142
};

enum BorderPosition { BorderLeft = 1, BorderTop = 2, BorderRight = 4, BorderBottom = 8 };

enum FontFlags { FontBold = 1, FontItalic = 2, FontStrikeThrough = 4, FontUnderline = 8 };

struct CellAlignment
{
    int horizontal = ExcelLeft;
    int vertical = ExcelBottom;
    bool wrap = false;
    bool shrink = false;
    int rotation = 0; // degrees
};

struct CellFont
{
    QString name;
    int charset = 1; // Windows character set, 204 is Cyrillic
    int size = 10; // points
    int flags = 0; // FontFlags
    QRgb colour = 0xff000000;
};

struct BorderLine
{
    int position = 0; // one BorderPosition
    int lineStyle = 0; // ExcelLineStyle, 0 when the border names none
    int weight = 0; // 0 hairline, 1 thin, 2 medium, 3 thick
    QRgb colour = 0xff000000;
};

// Where the markers of a block stand in a printed copy, row positions counted from 0.
struct MarkerValues
{
    QString marker;
    QList<int> rows;
};

struct BlockValues
{
    QString name;
    QList<MarkerValues> markers;
};

// One report workbook in the XML Spreadsheet 2003 format, with the row blocks cut from its
// template. A copy shares the workbook and the blocks (the DOM handles are shared); its cursors
// and page counters are its own.
class CellTextLayout;
class CellTextLayouts;

// The rows the fill has made of the sheet it filled last, and whether a copy was refused.
struct FillRows
{
    QDomElement table;
    qint64 rows = 0;
    bool refused = false;
};

class XmlReport
{
public:
    enum { MaxColumns = 512, SheetRows = 1048576 };

    XmlReport();
    XmlReport(const XmlReport &other);
    XmlReport &operator=(const XmlReport &other);
    ~XmlReport();

    void clear();
    void setWidthScale(bool standard);

    // Files.
    bool load(const QString &fileName);
    // When the last load failed because the file's bytes are not text in the encoding its start
    // names (or in UTF-8, which a file without a declaration is read in), or that encoding is
    // unknown here: the encoding and what named it; else empty.
    reportinput::Misencoding misencoding() const { return loadMisencoding; }
    // When the last load failed because the file's sheets name rows or columns beyond a
    // spreadsheet's grid, or more rows than the report holds in memory.
    bool oversized() const { return loadOversized; }
    // Why the last load of the file failed, in words naming it as a template or a report file.
    QString loadFailure(const QString &fileName, bool templateFile) const;
    // The file is put in place only when written completely; errorString tells why it was not.
    bool save(const QString &fileName, bool asXlsx = false);
    QString errorString() const { return saveError; }

    // Worksheets.
    void selectWorksheet(const QString &name);
    void prepareWorksheet();
    void removeWorksheet(const QString &name);
    void renameWorksheet(const QString &name, const QString &newName);
    // A copy of the sheet as it stands, rows, columns and page setup, right after it under the
    // new name; the selection stays. The blocks of a template sheet are cut again when the copy
    // is selected: the block store finds the first of a name, the same either way.
    void copyWorksheet(const QString &name, const QString &newName);
    QDomElement findWorkbook() const;
    QDomElement findStyles() const;
    QDomElement findWorksheet();
    QDomElement findTable() const;
    QDomElement findPageSetup() const;
    QDomElement findPrint() const;

    // Columns and rows.
    void readColumnWidths();
    int defaultColumnWidth() const;
    void expandRows();
    bool nextRow();
    void lastRow();
    bool hasLastRow();
    float rowHeightPoints(const QDomElement &row, bool explicitOnly) const;
    int rowHeight(const QDomElement &row, bool explicitOnly) const;

    // Blocks.
    void cutBlocks();
    void cutBlock();
    void resetBlock();
    void clearBlocks();

    // Text search inside rows: case-sensitive substrings of a Data element's whole text.
    static QDomElement findData(const QDomElement &cell, const QString &text);
    static bool cellContains(const QDomElement &cell, const QString &text);
    static QDomElement findRowData(const QDomElement &row, const QString &text);
    static bool rowContains(const QDomElement &row, const QString &text);
    bool currentRowContains(const QString &text) const;

    // Diagnostics.
    bool saveBlocks(const QString &fileName) const;
    static void showAttributes(const QDomElement &element);
    void setColumnWidths(int width);

    // Template filling.
    bool selectBlock(const QString &name);
    // A copy that would take the sheet past a spreadsheet's rows is not printed, and nothing is
    // printed or filled after it: the report is then overfilled.
    void printBlock();
    // Whether a copy of a block was refused since the last load, here or in a copy of the
    // report; such a report is not to be saved.
    bool overfilled() const;
    // Why the fill stopped, in words naming the template file last loaded.
    QString fillFailure() const;
    void setValue(const QString &marker, const QString &value, int flags);
    bool setRowValue(const QString &marker, const QString &value, int flags);
    // The row is made at least as high as least screen pixels of text need, and a row without
    // a height of its own as high as the texts its other cells hold.
    void fitRowHeight(const QDomElement &cell, const QString &text, qreal least = 0);
    // A figure (digits with their separators and signs) is never broken over lines: where it is
    // wider than its cell, the cell takes a style of its own that sets it on one line at the
    // largest whole point size it fits at. The height of that line at the cell's own font, kept
    // by its row, so that no text of the row is cut for the smaller font; 0 when it keeps it.
    qreal fitFigure(QDomElement cell, const QString &text);
    // The id of a style like style that sets its text on one line in the font given, added to
    // the workbook's styles once.
    QString oneLineStyle(const QDomElement &style, const CellFont &font);
    // The height in screen pixels of the text in the cell as the painter lays it out, wrapped
    // when the cell's style wraps or wrap is set; 0 for turned text or a cell without width.
    qreal cellTextHeight(const QDomElement &cell, const QString &text, bool wrap) const;
    // The lines of a cell's text as the painter draws them; valid until the next call.
    const CellTextLayout &cellTextLayout(const CellFont &font, const QString &text, qreal width,
                                         int horizontal, bool wrap) const;
    // The height in pixels a row is given for the text in the cell, its margin included.
    qreal fittedTextHeight(const QDomElement &cell, const QString &text) const;
    // The height in whole pixels of a row fitted to the text in the cell.
    int fittedRowHeight(const QDomElement &cell, const QString &text) const;
    // Cuts the cell's text where the painter's lines of it break: kept the first lines, those a
    // row of room pixels holds, rest the others. False, and nothing set, when not one line fits
    // or the text is turned or its cell has no width.
    bool splitCellText(const QDomElement &cell, const QString &text, int room, QString *kept,
                       QString *rest) const;
    // Keeps in row the lines of its texts that a row of room pixels holds and moves the others
    // into a copy of the row inserted below it, both rows fitted to their lines: a text taller
    // than a page goes on in further rows. The copy; null, and nothing changed, when every text
    // fits room already, when not one line of a text does, or when a cell spans further rows.
    QDomElement splitRow(const QDomElement &row, int room);
    // A template's rows grow to hold the texts their cells already carry, as a spreadsheet
    // program fits rows without a height of their own; no row shrinks.
    void fitTemplateRows();
    // The height in screen pixels the texts of the row need as they stand, as the painter lays
    // them out; markers not yet filled take no room.
    qreal rowTextsHeight(const QDomElement &row) const;
    // Texts the painter draws as a QR code or a picture.
    static bool cellIsPicture(const QString &text);
    // A value as it is put into a cell: every '#' of it is followed by an invisible word joiner,
    // so that nothing typed reads as a marker, a block's name or a picture, in this report or in
    // its file loaded again; it prints as typed.
    static QString typedText(const QString &value);
    // A cell's text as it was typed, the joiners of typedText taken out: what the user reads and
    // edits outside the program.
    static QString asTyped(const QString &text);
    // The height in screen pixels of the text wrapped as the painter breaks it in a cell of that
    // width.
    static float textHeight(const QFont &font, const CellAlignment &alignment, int width,
                            const QString &text);
    QDomElement cellStyle(const QDomElement &cell) const;
    void setValues(const QStringList &markers, const QStringList &values, int flags);
    void registerMarkers(const QStringList &markers);
    bool hasBlockValues() const;
    void setListedValue(const QString &marker, const QString &value, int flags);

    // Page settings, page fill, page breaks and print area.
    bool isLandscape() const;
    int paperSizeIndex() const;
    // The number the sheet's first page carries in its header and footer: Layout's
    // "x:StartPageNumber", 1 without it.
    int firstPageNumber() const;
    void pageMargins(float &left, float &right, float &top, float &bottom) const; // centimetres
    void pageMarginsPixels(int &left, int &right, int &top, int &bottom) const;
    bool calcPageSize();
    // How much a sheet marked to fit the page's width (WorksheetOptions/FitToPage with
    // Print/FitWidth) is shrunk so that its columns fit: 1 when they fit or it is not marked.
    double pageWidthScale() const;
    // The pages across and down a spreadsheet program fits the sheet to (0 down: as many as it
    // takes). A sheet not marked to fit is fitted to one page's width: a program measuring
    // columns by its own fonts, some a few percent wider, then keeps the columns our pages hold.
    QSize printFit() const;
    void setPageStartHeight(int height);
    int blockHeight(const QString &name) const;
    bool needPageBreak(bool wholeBlock);
    void insertPageBreak();
    void addRowBreak(int row);
    int rowNumber(const QDomElement &row) const;
    int currentRowNumber() const;
    int rowCount();
    int columnCount() const;
    bool setPrintArea(int rows, int cols, bool add);
    void updatePrintAreaRange(QDomElement range, int rows, int cols, bool add);
    void setTableSize(QDomElement target, int rows, int cols, bool add);

    // The painter's walk over the rows: the next nextRow() after resetRowCursor() yields the
    // first row, after setCurrentRow() the row following the one given (the first for a null
    // one). restartPageFill() starts the page fill afresh after the current row.
    void resetRowCursor();
    void setCurrentRow(const QDomElement &row);
    void restartPageFill();
    // The Table's default row height in pixels; a printed row is taken 0.76 points a pixel
    // instead of 0.75. 0 without a table.
    int defaultRowHeight(bool forPrint) const;
    // The first RowBreak of the selected worksheet's PageBreaks/RowBreaks; null without one.
    QDomElement firstRowBreak() const;
    int currentRowHeight(bool explicitOnly) const;
    // The height of a cell over its own row and its ss:MergeDown rows; with explicitOnly a row
    // without a height of its own counts defaultHeight (17 when that is not positive).
    int mergedCellHeight(const QDomElement &cell, bool explicitOnly, int defaultHeight) const;

    // Cell styles and geometry; widths and edges in pixels of columnWidths.
    QDomElement findStyle(const QString &id) const;
    // The style id a cell takes: its own, else its row's, else its table's.
    QString effectiveStyleId(const QDomElement &cell) const;
    QDomElement effectiveCellStyle(const QDomElement &cell) const;
    static QString cellText(const QDomElement &cell);
    static bool readAlignment(const QDomElement &style, CellAlignment *out);
    bool readFont(const QDomElement &style, CellFont *out) const;
    static bool readBorder(const QDomElement &style, int position, BorderLine *out);
    static bool readInterior(const QDomElement &style, QRgb *out);
    static QRgb readColor(const QDomElement &element, const QString &attribute, QRgb fallback);
    static QDomElement findStyleBorder(const QDomElement &style, int position);
    static QDomElement findBorder(const QDomElement &borders, const QString &positionName);
    static int cellColumn(const QDomElement &cell, bool honourOwnIndex);
    // The column of a cell whose row's cells before it end at previousEnd.
    static int nextCellColumn(const QDomElement &cell, int previousEnd, bool honourIndex);
    int cellLeft(const QDomElement &cell) const;
    int spanWidth(const QDomElement &cell, int column) const;
    int cellWidth(const QDomElement &cell) const;
    int cellRight(const QDomElement &cell) const;
    int columnLeft(int column) const;
    int expandedRowCount() const;
    void setHeightMargin(bool large);

    // Building workbooks from scratch; margins in centimetres, widths in pixels.
    void newWorkbook(const QString &sheetName, int rows, int cols);
    void addWorksheet(const QString &name, int rows, int cols);
    void addNamedRange(const QString &name, const QString &range);
    void setLandscape(bool landscape);
    void setPageMargins(float left, float right, float top, float bottom);
    // The sheet is printed shrunk to the page's width, as spreadsheets read FitToPage/FitWidth.
    void setFitToPageWidth();
    void addColumn(int width, int span);
    void addStyle(const QString &id, int horizontal, int vertical, bool wrap, bool shrink,
                  int borderPositions, int borderLineStyle, int borderWeight,
                  const QString &fontName, int fontSize, int fontFlags);
    void setStyleBorder(const QDomElement &style, int position, int lineStyle, int weight);
    void addAlignment(QDomElement style, int horizontal, int vertical, bool wrap, bool shrink);
    void addBorders(QDomElement style, int positions, int lineStyle, int weight);
    void addBorder(QDomElement borders, const QString &positionName, int lineStyle, int weight);
    static void setBorderLine(QDomElement border, int lineStyle, int weight);
    void addFont(QDomElement style, const QString &name, int size, int flags);
    bool createBlock(const QString &name);
    void addBlockRow();
    void addCell(int mergeDown, int mergeAcross, const QString &styleId);
    void addData(const QString &text);
    void addNamedCell(const QString &name);
    void appendRowAfterLast(QDomElement parent);
    void addTableRow();
    void updateBlockHeight(QDomElement block);
    void setHeader(float margin, const QString &left, const QString &center, const QString &right);
    void setFooter(float margin, const QString &left, const QString &center, const QString &right);
    void setHeaderFooter(const QString &tag, float margin, const QString &left,
                         const QString &center, const QString &right);
    static QString headerSection(const QString &text, const QString &code);
    void repeatMarkedCells(const QString &block, const QString &marker, int count);
    static void shiftCellIndexes(QDomElement cell, int column, int count);
    static void normalizeCellIndexes(const QDomElement &sheetTable);

    // The .xlsx copy.
    bool saveAsXlsx(const QString &fileName);
    // The .xlsx copy of a report file, read as it is copied: a report of any size takes little
    // memory. reason tells why it was not written.
    static bool saveFileAsXlsx(const QString &reportFile, const QString &fileName, QString *reason);
    static int xlsxBorderStyle(int lineStyle, int weight);

    QDomDocument document;
    QDomElement workbook;
    QDomElement styles;
    mutable QHash<QString, QDomElement> styleIndex; // of effectiveCellStyle, by id
    QDomElement worksheet;
    QDomElement table;
    QDomElement pageSetup;
    QDomElement printOptions;
    QDomElement currentRow;
    QDomDocument blockStore;
    QDomElement currentBlock;
    QDomElement blockAnchor;
    QDomElement buildRow;
    QDomElement buildCell;
    QString sheetName;
    QDomElement lastMeasuredRow;
    int pageFill = 0;
    int pageStartHeight = 0;
    int pageHeight = 0;
    int pageWidth = 0;
    float dotsPerCm = 0;
    float dotRatio = 0;
    int columnWidths[MaxColumns];
    float heightMargin = 1.1f;
    float pointToPixel = 0.75f;
    float widthFactor = 0.75f;
    QList<BlockValues> blockValues;
    QString blockName;
    // Shared with copies: a layout depends on nothing but its key.
    QSharedPointer<CellTextLayouts> textLayouts;
    // What the last save left out or could not write; empty after a whole save.
    QString saveError;
    reportinput::Misencoding loadMisencoding;
    bool loadOversized = false;
    QString loadedFile;
    // The rows the fill has made of a sheet; shared with copies, which fill the same workbook.
    QSharedPointer<FillRows> fillRows;
    // The row of the last page break written and its number; null when none is known.
    QDomElement breakRow;
    int breakRowNumber = 0;

private:
    // The painter's lines of the text in the cell, wrapped as cellTextHeight wraps them; null for
    // turned text or a cell without width.
    QSharedPointer<const CellTextLayout> cellLayout(const QDomElement &cell, const QString &text,
                                                    bool wrap) const;
    // The number of the row under the cursor, counted on from the last page break: the fill
    // puts its rows after it, so the rows above it need not be walked at every break.
    int rowNumberFromLastBreak() const;
    // A block printed above the last break moves the rows below it: counting starts afresh.
    void keepBreakBelow(const QDomElement &row);

    // Walks the cursor over the copy of the current block printed last, from blockAnchor, as
    // many rows as the block has; visit gets each row's position from 0 and ends the walk by
    // returning false.
    void walkLastCopy(const std::function<bool(int)> &visit);
    // Counts a copy of the current block into the rows of the sheet; false, and the report
    // overfilled, when the sheet would pass a spreadsheet's rows.
    bool copyFits();
};

#endif // XMLREPORT_H
