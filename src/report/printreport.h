#ifndef PRINTREPORT_H
#define PRINTREPORT_H

#include "pageborders.h"
#include "xmlreport.h"

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

class QImage;
class QPainter;
class QPrinter;
class QWidget;

// One page of a worksheet: the rows after rowBefore (from the first row when null) up to, not
// including, rowAfter (to the end of the table when null).
struct PrintPage
{
    int pageNumber = 0; // within its worksheet, from 1
    QDomElement rowBefore;
    QDomElement rowAfter;
};

// Paints a saved report file by itself, without a spreadsheet program: on the default printer,
// in a preview window or into a PDF beside the file. Pages end only at the row breaks stored in
// the file. Geometry is reckoned in pixels of a 96 dpi screen and multiplied by scale on the
// device.
class PrintReport : public QObject
{
    Q_OBJECT
public:
    explicit PrintReport(QObject *parent);
    ~PrintReport() override;

    // The whole output of one report file. With toPdf the PDF is written (and, unless
    // keepPdfClosed, handed to the desktop's viewer) instead of a preview or a print job; a PDF
    // that cannot be written completely is reported, and neither put in place nor shown. True
    // when the report left the program: printed, from the preview as well, or written to its PDF.
    bool printFile(const QString &fileName, bool preview, int copies, const QString &sheet,
                   int fromPage, int toPage, bool toPdf, bool keepPdfClosed);
    void setPaperSize();
    // The worksheets' names in the file's order; only the one named sheet when it is given.
    QStringList sheetNames(const QString &sheet) const;
    // One page of the preview: its worksheet, its number there and its sheet's paper in pixels.
    struct PreviewPage
    {
        QString sheet;
        int number = 0;
        QSize paper;
    };
    // Every worksheet's pages at preview resolution, each on paper of its sheet's orientation.
    QList<PreviewPage> previewLayout();
    // One page painted at preview resolution.
    QImage previewImage(const PreviewPage &page);
    void setupSheet(const QString &sheet);
    void paginate();
    void drawPage(QPainter *painter, int pageNumber);
    // The sheet's page footer (PageSetup/Footer), its codes &L, &C and &R starting the left,
    // centred and right parts and &P and &N standing for the page number and the page count;
    // its text ends the footer's margin above the paper's lower edge.
    void drawFooter(QPainter *painter, int pageNumber);
    // The sheet's left and top margins, from the paper's edges.
    void readMargins();
    // Where the printer's printable area, the painter's origin, lies on the paper, in screen
    // pixels.
    QPointF printableCorner() const;

    // One cell of the current page; left is the page's left margin and top the top of the
    // cell's row, in screen pixels.
    void drawCell(QPainter *painter, const QDomElement &cell, int left, int top,
                  int defaultRowHeight);
    // The rest take device pixels, corners included.
    void fillInterior(QPainter *painter, int x1, int y1, int x2, int y2, QRgb colour);
    void drawCellText(QPainter *painter, int x1, int y1, int x2, int y2, const QString &text,
                      const CellFont &font, const CellAlignment &alignment);
    void drawBorderLine(QPainter *painter, int xa, int ya, int xb, int yb, int weight, QRgb colour);
    void drawQrCode(QPainter *painter, int x1, int y1, int x2, int y2, const QString &text);
    void drawImage(QPainter *painter, int x1, int y1, int x2, int y2, const QString &fileName);
    // The height in screen pixels of a text cell's lines as drawCell lays them out; 0 for a cell
    // without text, a QR code, a picture or turned text.
    qreal paintedTextHeight(const QDomElement &cell) const;

    // The report file's name with its extension replaced, in the same folder.
    static QString siblingFileName(const QString &fileName, const QString &suffix);

    QPrinter *printer = nullptr;
    QWidget *parentWidget = nullptr; // of the preview window
    QList<PrintPage> pages; // of the worksheet selected last
    XmlReport report;
    int leftMargin = 0;
    int topMargin = 0;
    double scale = 1.0; // device pixels per screen pixel

public slots:
    // Paints every worksheet, or only the one named sheet, as one output. False, after one
    // message naming the printer and the reason when it is a print job, when the output failed.
    bool print(QPrinter *printer, const QString &sheet = QString());

private:
    // The printer itself at its resolution, not a file.
    void aimAtPrinter();
    void showPrintFailure(const QPrinter *printer, const QString &reason) const;

    // What a cell's style paints; a sheet of thousands of cells has a few dozen styles.
    struct CellLook
    {
        bool filled = false;
        QRgb interior = 0;
        CellFont font;
        CellAlignment alignment;
        BorderLine borders[4]; // left, top, right, bottom
    };
    const CellLook &cellLook(const QDomElement &cell);

    QHash<QString, CellLook> cellLooks; // by style id, of the worksheet selected last
    // A cell's upright text and its box in device pixels.
    struct PageText
    {
        QRect box;
        QString text;
        CellFont font;
        CellAlignment alignment;
    };
    // Draws the text under a painter scaled to screen pixels, the box's corner at origin.
    void drawUprightText(QPainter *painter, const QPointF &origin, const PageText &cell);
    void drawPageTexts(QPainter *painter);

    // While drawPage runs, drawCell leaves the upright texts and the border lines to it.
    bool gathering = false;
    QVector<PageText> pageTexts;
    PageBorders pageBorders;
};

#endif // PRINTREPORT_H
