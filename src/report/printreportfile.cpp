#include "printreportfile.h"

#include "printreport.h"
#include "qprndialog.h"
#include "xlapplication.h"
#include "xmlreport.h"

// A caller's first option doubles as "keep the PDF closed": only the notice sets it.
static const unsigned int keepPdfClosedOption = 32;

// The copy holds whatever the load left, as the painter draws nothing of an unreadable file.
static void saveXlsxCopy(const QString &fileName, const QString &xlsxName)
{
    XmlReport copy;
    copy.load(fileName);
    copy.save(xlsxName, true);
}

void printReportFile(QString fileName, PrnSettings *settings)
{
    if (fileName.isEmpty() || !settings)
        return;
    const bool saveXlsx = settings->options & PrnSaveXlsx;
    const QString xlsxName = PrintReport::siblingFileName(fileName, QStringLiteral("xlsx"));
    if (settings->action == PrnPrint || settings->action == PrnPreview) {
        PrintReport painter(nullptr);
        painter.printFile(fileName, settings->action == PrnPreview, settings->copies,
                          settings->sheetName, settings->startPage, settings->endPage,
                          settings->options & PrnSavePdf, settings->options & keepPdfClosedOption);
        if (saveXlsx)
            saveXlsxCopy(fileName, xlsxName);
        return;
    }
    if (saveXlsx) {
        saveXlsxCopy(fileName, xlsxName);
        fileName = xlsxName;
    }
    xlPrintReport(fileName, settings->action == PrnXlPreview, settings->copies, settings->sheetName,
                  settings->startPage, settings->endPage);
}

void printReport(QString fileName, PrnSettings *settings)
{
    printReportFile(fileName, settings);
}
