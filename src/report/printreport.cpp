/*
 * Turns a loaded report into painted pages for a printer, a preview window or a PDF. printFile
 * loads the report and picks the target, with a resolution and scale to match. print and
 * previewImage then go through setupSheet, which selects a worksheet and splits it into pages, and
 * drawPage, which paints one of them. The selected worksheet, its pages, its margins and the scale
 * are shared members, so setupSheet has to run before drawPage, and scale has to agree with the
 * resolution of the device being painted on.
 */
#include "printreport.h"

#include "celltextlayout.h"
#include "outputfile.h"
#include "pagepreview.h"
#include "reportdom.h"
#include "workprogress.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>
#include <QWidget>

#include <memory>

namespace {

const int screenDpi = 96;
const int previewDpi = 96;
const int printerDpi = 600;
const int pdfDpi = 1200;
const int excelEnvelopeDl = 27; // Excel's paper code of the DL envelope

// A PDF whose writing stopped early (a full disk, a painter that could not begin) lacks the
// end-of-file mark of its trailer.
bool isCompletePdf(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return false;
    // A file of 40 bytes would give 40 - 64 = -24, so it is read from its start instead.
    file.seek(qMax<qint64>(0, file.size() - 64));
    return file.readAll().contains("%%EOF");
}

// The row number a RowBreak names; 0 for a break without a readable number.
int breakRow(const QDomElement &rowBreak)
{
    const QDomElement row = rowBreak.firstChildElement(QStringLiteral("Row"));
    return row.isNull() ? 0 : row.text().toInt();
}

// Tells a break without a number, for which paginate keeps the row it had, from one with an
// unreadable number. The latter becomes row 0 in breakRow, which a row count starting at 1 does
// not meet.
bool hasBreakRow(const QDomElement &rowBreak)
{
    const QDomElement row = rowBreak.firstChildElement(QStringLiteral("Row"));
    return !row.isNull() && !row.text().isEmpty();
}

// The pages to paint, in painting order, for copies of the range first..last.
QList<int> pageSequence(int first, int last, int copies, bool collate)
{
    // Pages 1 to 2 in two copies give 1, 2, 1, 2 when collated and 1, 1, 2, 2 when not. No copies,
    // or a first page past the last, give an empty list.
    QList<int> sequence;
    if (collate) {
        for (int copy = 0; copy < copies; ++copy) {
            for (int page = first; page <= last; ++page)
                sequence.append(page);
        }
    } else {
        for (int page = first; page <= last; ++page) {
            for (int copy = 0; copy < copies; ++copy)
                sequence.append(page);
        }
    }
    return sequence;
}

// Why the printer cannot take the output, for the one message that says so.
QString printerTrouble(const QPrinter *printer)
{
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    if (printer->printerName().isEmpty())
        return installed.isEmpty() ? PrintReport::tr("в системе нет ни одного принтера")
                                   : PrintReport::tr("принтер не выбран");
    if (!installed.contains(printer->printerName()))
        return PrintReport::tr("принтер не найден в системе");
    return printer->printerState() == QPrinter::Error
        ? PrintReport::tr("принтер сообщил об ошибке")
        : PrintReport::tr("принтер не принимает задания");
}

// Has to follow the painter's begin, which resets its settings. The preview and the printed page
// share these hints.
void setPageHints(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::TextAntialiasing, false);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // A PDF would otherwise keep pictures and QR codes as JPEG, which greys small pictures.
    painter->setRenderHint(QPainter::LosslessImageRendering, true);
}

} // namespace

PrintReport::PrintReport(QObject *parent)
    : QObject(parent)
    , printer(new QPrinter(QPrinterInfo::defaultPrinter(), QPrinter::ScreenResolution))
    , parentWidget(qobject_cast<QWidget *>(parent))
{ }

PrintReport::~PrintReport()
{
    // QPrinter is not a QObject, so no parent would free it.
    delete printer;
}

QString PrintReport::siblingFileName(const QString &fileName, const QString &suffix)
{
    // Only the part after the last dot is replaced and the dot stays: a.b.xml loses 3 of its 7
    // characters and becomes a.b.pdf.
    const QString oldSuffix = QFileInfo(fileName).suffix();
    if (oldSuffix.isEmpty())
        return fileName + QLatin1Char('.') + suffix;
    return fileName.left(fileName.size() - oldSuffix.size()) + suffix;
}

// toPdf wins over preview. Of the copies, the sheet and the page range, the preview branch uses
// none and the PDF branch only the sheet.
bool PrintReport::printFile(const QString &fileName, bool preview, int copies, const QString &sheet,
                            int fromPage, int toPage, bool toPdf, bool keepPdfClosed)
{
    // Reading, laying out and painting the pages of a large house takes seconds.
    auto painting = std::make_unique<WorkProgress>(
        tr("Подготовка страниц документа %1…").arg(QFileInfo(fileName).fileName()));
    if (!report.load(fileName)) {
        painting.reset();
        QMessageBox::critical(parentWidget, tr("Ошибка открытия файла"),
                              report.loadFailure(fileName, false));
        return false;
    }
    setPaperSize();

    if (preview && !toPdf) {
        scale = 1.0;
        const QList<PreviewPage> layout = previewLayout();
        QList<QSize> papers;
        for (const PreviewPage &page : layout)
            papers.append(page.paper);
        painting.reset(); // the preview is the user's
        PagePreview dialog(
            papers, [this, layout](int page) { return previewImage(layout.at(page)); },
            parentWidget);
        dialog.setWindowTitle(fileName);
        // The preview always shows every worksheet; printing from it prints them all.
        bool printed = false;
        connect(&dialog, &PagePreview::printRequested, this, [this, &printed] {
            aimAtPrinter();
            // print stands first so that it runs at each request; the other way round, one success
            // would stop the later ones from printing.
            printed = print(printer) || printed;
            scale = 1.0;
        });
        dialog.setWindowState(Qt::WindowMaximized);
        dialog.exec();
        return printed;
    }

    if (toPdf) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setResolution(pdfDpi);
        // 1200 / 96 = 12.5, so a column 64 pixels wide becomes 800 dots.
        scale = double(pdfDpi) / screenDpi;
        const QString pdfName = siblingFileName(fileName, QStringLiteral("pdf"));
        QString reason;
        // The pages go into a temporary file next to the target, so an existing PDF stays as it
        // was until a complete one is ready to replace it.
        const QString temporary = temporaryFileBeside(pdfName, &reason);
        if (temporary.isEmpty()) {
            painting.reset();
            showWriteFailure(pdfName, reason);
            return false;
        }
        printer->setOutputFileName(temporary);
        print(printer, sheet);
        painting.reset();
        // Cleared so that later output does not go to the temporary name; print also takes an
        // empty name as the sign of a print job.
        printer->setOutputFileName(QString());
        if (!isCompletePdf(temporary)) {
            QFile::remove(temporary);
            showWriteFailure(pdfName, tr("файл записан не полностью"));
            return false;
        }
        if (!replaceWithFile(temporary, pdfName, &reason)) {
            showWriteFailure(pdfName, reason);
            return false;
        }
        if (!keepPdfClosed)
            QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(pdfName).absoluteFilePath()));
        return true;
    }

    // A range that ends before it starts would print nothing; the printer would turn it round.
    if (fromPage > toPage) {
        painting.reset();
        showPrintFailure(printer,
                         tr("начальная страница %1 больше конечной %2").arg(fromPage).arg(toPage));
        return false;
    }
    aimAtPrinter();
    printer->setCopyCount(copies);
    // 0 and 0 mean no range, and print then takes every page of a sheet.
    printer->setFromTo(fromPage, toPage);
    return print(printer, sheet);
}

// Format, file name, resolution and scale are set together, because a PDF or a preview may have
// left its own values. Here the scale is 600 / 96 = 6.25.
void PrintReport::aimAtPrinter()
{
    printer->setOutputFormat(QPrinter::NativeFormat);
    printer->setOutputFileName(QString());
    printer->setResolution(printerDpi);
    scale = double(printerDpi) / screenDpi;
}

// Any paper code but the DL envelope's gives A4. Only the size is set here; setupSheet turns the
// paper for each worksheet.
void PrintReport::setPaperSize()
{
    const QPageSize::PageSizeId paper
        = report.paperSizeIndex() == excelEnvelopeDl ? QPageSize::EnvelopeDL : QPageSize::A4;
    printer->setPageSize(QPageSize(paper));
}

void PrintReport::showPrintFailure(const QPrinter *printer, const QString &reason) const
{
    const QString name = printer->printerName();
    QMessageBox::warning(parentWidget, tr("Печать"),
                         name.isEmpty()
                             ? tr("Не удалось напечатать: %1.").arg(reason)
                             : tr("Не удалось напечатать на принтере %1: %2.").arg(name, reason));
}

bool PrintReport::print(QPrinter *printer, const QString &sheet)
{
    if (!printer)
        return false;
    // A PDF's failures are its writer's to report; a print job's are reported here.
    const bool printJob = printer->outputFileName().isEmpty();
    // A driver that makes copies itself gets each page once; otherwise the pages are repeated
    // here. For 3 copies that is 1 pass against 3.
    const int copies = printer->supportsMultipleCopies() ? 1 : printer->copyCount();
    const bool collate = printer->collateCopies();

    const QStringList sheets = sheetNames(sheet);
    // The first page takes its orientation when the output begins.
    if (!sheets.isEmpty())
        setupSheet(sheets.first());

    QPainter painter;
    if (!painter.begin(printer)) {
        if (printJob)
            showPrintFailure(printer, printerTrouble(printer));
        return false;
    }
    setPageHints(&painter);

    // Kept across the sheets: begin has already opened the first page, so calling newPage for it
    // would put out a blank one.
    bool firstPage = true;
    for (const QString &name : qAsConst(sheets)) {
        // Runs before newPage, so that the orientation is set when the sheet's first page starts.
        setupSheet(name);
        const int count = pages.size();
        int first = 1;
        int last = count;
        // The range applies to each worksheet by its own page numbers and is held within 1 to
        // count: 2 to 9 on a sheet of 4 pages gives 2 to 4.
        if (printer->fromPage() != 0 || printer->toPage() != 0) {
            first = qMin(qMax(printer->fromPage(), 1), count);
            last = qMin(qMax(printer->toPage(), 1), count);
        }
        for (int page : pageSequence(first, last, copies, collate)) {
            // Asked before each page, so that a cancelled or broken job stops early. A cancelled
            // one ends without a message.
            const QPrinter::PrinterState state = printer->printerState();
            if (state == QPrinter::Aborted || state == QPrinter::Error) {
                painter.end();
                if (printJob && state == QPrinter::Error)
                    showPrintFailure(printer, tr("печать прервана ошибкой принтера"));
                return false;
            }
            if (!firstPage)
                printer->newPage();
            firstPage = false;
            drawPage(&painter, page);
        }
    }
    // The job goes to the printer only when the painter ends.
    if (painter.end())
        return true;
    if (printJob)
        showPrintFailure(printer, printerTrouble(printer));
    return false;
}

QStringList PrintReport::sheetNames(const QString &sheet) const
{
    QStringList sheets;
    for (QDomElement worksheet = report.workbook.firstChildElement(QStringLiteral("Worksheet"));
         !worksheet.isNull();
         worksheet = worksheet.nextSiblingElement(QStringLiteral("Worksheet"))) {
        const QString name = worksheet.attribute(QStringLiteral("ss:Name"));
        if (sheet.isEmpty() || sheet == name)
            sheets.append(name);
    }
    return sheets;
}

QList<PrintReport::PreviewPage> PrintReport::previewLayout()
{
    printer->setResolution(previewDpi);
    QList<PreviewPage> layout;
    for (const QString &name : sheetNames(QString())) {
        setupSheet(name);
        // Read after setupSheet, which turns the paper to the sheet's orientation.
        const QSize paper = printer->pageLayout().fullRectPixels(previewDpi).size();
        for (int page = 1; page <= pages.size(); ++page)
            layout.append({ name, page, paper });
    }
    return layout;
}

QImage PrintReport::previewImage(const PreviewPage &page)
{
    // Printing from the preview selects sheets and a resolution of its own.
    scale = 1.0;
    printer->setResolution(previewDpi);
    // Pagination walks the whole sheet, so it is repeated only when the wanted page lies on
    // another worksheet than the selected one.
    if (report.worksheet.attribute(QStringLiteral("ss:Name")) != page.sheet)
        setupSheet(page.sheet);
    const QPageLayout layout = printer->pageLayout();
    QImage image(page.paper, QImage::Format_RGB32);
    // QImage takes its resolution per metre: 96 / 0.0254 = 3779.5, rounded to 3780.
    const int dotsPerMetre = qRound(previewDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    setPageHints(&painter);
    // A printer paints from its printable area's corner.
    painter.translate(layout.paintRectPixels(previewDpi).topLeft());
    drawPage(&painter, page.number);
    painter.end();
    return image;
}

// Selecting comes first, because the margins, the pages and the orientation are read from the
// selected worksheet. The cached looks belong to the one before and are dropped.
void PrintReport::setupSheet(const QString &sheet)
{
    report.selectWorksheet(sheet);
    cellLooks.clear();
    readMargins();
    paginate();
    printer->setPageOrientation(report.isLandscape() ? QPageLayout::Landscape
                                                     : QPageLayout::Portrait);
}

void PrintReport::readMargins()
{
    int right = 0;
    int bottom = 0;
    report.pageMarginsPixels(leftMargin, right, topMargin, bottom);
}

QPointF PrintReport::printableCorner() const
{
    // Points are 1/72 inch, so a corner 18 points in from the paper's edge lies 18 * 96 / 72 = 24
    // screen pixels in.
    const QPageLayout layout = printer->pageLayout();
    return (layout.paintRectPoints().topLeft() - layout.fullRectPoints().topLeft()) * screenDpi
        / 72.0;
}

// Each break closes a page after its row. With 5 rows and a break at 3, page 1 has a null
// rowBefore and row 4 as rowAfter, and page 2 has row 3 as rowBefore and a null rowAfter. A table
// without rows still gives one page.
void PrintReport::paginate()
{
    pages.clear();
    PrintPage page;
    page.pageNumber = 1;

    QDomElement rowBreak = report.firstRowBreak();
    int breakAt = hasBreakRow(rowBreak) ? breakRow(rowBreak) : 0;

    report.resetRowCursor();
    int count = 0;
    while (report.nextRow()) {
        WorkProgress::keepResponsive();
        ++count;
        if (rowBreak.isNull() || count != breakAt)
            continue;
        // A later break that is missing, unnumbered or not beyond this one is never met.
        rowBreak = rowBreak.nextSiblingElement(QStringLiteral("RowBreak"));
        if (hasBreakRow(rowBreak))
            breakAt = breakRow(rowBreak);
        report.restartPageFill();
        page.rowAfter = report.currentRow.nextSiblingElement(QStringLiteral("Row"));
        pages.append(page);
        page.pageNumber += 1;
        page.rowBefore = report.currentRow;
        page.rowAfter = QDomElement();
    }
    pages.append(page);
}

void PrintReport::drawPage(QPainter *painter, int pageNumber)
{
    WorkProgress::keepResponsive();
    // Rows without a height of their own take the height the page fill counted for them.
    const int defaultHeight = report.defaultRowHeight(false);
    int y = 0;
    // The check comes before save, so leaving here keeps the painter's saved states balanced.
    if (pageNumber < 1 || pageNumber > pages.size())
        return;
    const PrintPage &page = pages.at(pageNumber - 1);
    // A sheet fitted to the page's width is drawn shrunk from its margins' corner.
    const double deviceScale = scale;
    const double shrink = report.pageWidthScale();
    painter->save();
    // The painter starts at the printable area's corner; the margins count from the paper's
    // edges, and a margin narrower than the printer's edge leaves the sheet at that edge.
    const QPointF corner = printableCorner();
    // With a margin of 48, a corner at 24 and a scale of 6.25 the shift is 24 * 6.25 = 150 dots; a
    // margin of 10 would give -14 and counts as 0.
    painter->translate(int(qMax(0.0, leftMargin - corner.x()) * scale),
                       int(qMax(0.0, topMargin - corner.y()) * scale));
    // Changed only after the shift, so the margins are not shrunk. A scale of 6.25 and a shrink of
    // 0.8 draw the cells at 5 dots a pixel.
    scale *= shrink;
    report.setCurrentRow(page.rowBefore);
    // The texts go over every cell's fill and the borders over them, as in a spreadsheet
    // program.
    gathering = true;
    // The cursor stands at rowBefore, so the first step lands on the row after it. A null rowAfter
    // equals no current row, and the loop runs to the table's end.
    while (report.nextRow() && report.currentRow != page.rowAfter) {
        for (QDomElement cell = report.currentRow.firstChildElement(QStringLiteral("Cell"));
             !cell.isNull(); cell = cell.nextSiblingElement(QStringLiteral("Cell")))
            drawCell(painter, cell, 0, y, defaultHeight);
        const int height = report.currentRowHeight(true);
        // y stays in unscaled whole pixels and drawCell scales it, so rounding does not add up
        // down the page.
        y += height != 0 ? height : defaultHeight;
    }
    gathering = false;
    drawPageTexts(painter);
    pageBorders.draw(painter);
    // Put back before drawFooter, which paints unshrunk and measures from the printable corner
    // rather than from the margins.
    scale = deviceScale;
    painter->restore();
    drawFooter(painter, pageNumber);
}

void PrintReport::drawFooter(QPainter *painter, int pageNumber)
{
    const QDomElement footer = report.pageSetup.firstChildElement(QStringLiteral("Footer"));
    const QString data = footer.attribute(QStringLiteral("x:Data"));
    if (data.isEmpty())
        return;
    QString parts[3];
    const QList<QList<reportdom::HeaderFooterRun>> sections = reportdom::headerFooterSections(data);
    for (int part = 0; part < 3; ++part) {
        for (const reportdom::HeaderFooterRun &run : sections.at(part)) {
            // With a first page number of 5, the sheet's third page shows 5 + 3 - 1 = 7. The count
            // for N covers this worksheet alone.
            if (run.field == QLatin1Char('P'))
                parts[part] += QString::number(report.firstPageNumber() + pageNumber - 1);
            else if (run.field == QLatin1Char('N'))
                parts[part] += QString::number(pages.size());
            else if (run.field == QLatin1Char('A'))
                parts[part] += report.sheetName;
            else
                parts[part] += run.text;
        }
    }

    // The paper's edges in screen pixels from the printable area's corner, where painting starts.
    const QPageLayout layout = printer->pageLayout();
    // As QRectF these give the true edges, while right() and bottom() of an integer QRect fall one
    // short.
    const QRectF paper = layout.fullRectPoints();
    const QRectF printable = layout.paintRectPoints();
    const qreal pointsToScreen = screenDpi / 72.0;
    const qreal paperBottom = (paper.bottom() - printable.top()) * pointsToScreen;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    report.pageMarginsPixels(left, right, top, bottom);
    const qreal paperLeft = (paper.left() - printable.left()) * pointsToScreen;
    const qreal paperRight = (paper.right() - printable.left()) * pointsToScreen;
    // The margin is multiplied by 96, so it counts in inches: 0.3 lifts the text 28.8 pixels above
    // the paper's edge.
    const qreal bottomEdge
        = paperBottom - reportdom::attributeNumber(footer, QStringLiteral("x:Margin")) * screenDpi;

    CellFont font;
    font.name = QStringLiteral("Arial Cyr");
    font.size = 9;
    const int alignments[3] = { ExcelLeft, ExcelCenter, ExcelRight };
    const qreal x = paperLeft + left;
    // Each part gets the whole width between the margins; only the alignment sets them apart.
    const qreal width = paperRight - right - x;
    painter->save();
    painter->setPen(Qt::black);
    painter->scale(scale, scale);
    for (int i = 0; i < 3; ++i) {
        if (parts[i].isEmpty())
            continue;
        const CellTextLayout text(cellTextFont(font), parts[i], width, alignments[i], false);
        // The box starts its own height above bottomEdge, so further lines grow upward and the
        // last one stays put.
        text.draw(painter, QRectF(x, bottomEdge - text.height(), width, text.height()), ExcelTop);
    }
    painter->restore();
}
