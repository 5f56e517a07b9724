#include "printreportfile.h"

#include "outputfile.h"
#include "printreport.h"
#include "qprndialog.h"
#include "workprogress.h"
#include "xlapplication.h"
#include "xmlreport.h"

#include <QCoreApplication>
#include <QFileInfo>

// A caller's first option doubles as "keep the PDF closed": only the notice sets it.
static const unsigned int keepPdfClosedOption = 32;
// LibreOffice reads a report file slowly and gives up on one of a large house (28 MB); the
// .xlsx copy of the same report, with its page set-up, it reads at any size.
static const qint64 largestReportForSpreadsheet = 10 * 1024 * 1024;

// False, after the message, when the copy could not be written.
static bool saveXlsxCopy(const QString &fileName, const QString &xlsxName)
{
    QString reason;
    const bool saved
        = underProgress(QCoreApplication::translate("PrintReport", "Записывается копия %1…")
                            .arg(QFileInfo(xlsxName).fileName()),
                        [&] { return XmlReport::saveFileAsXlsx(fileName, xlsxName, &reason); });
    if (!saved)
        showWriteFailure(xlsxName, reason);
    return saved;
}

void printReportFile(QString fileName, PrnSettings *settings)
{
    if (fileName.isEmpty() || !settings)
        return;
    const bool saveXlsx = settings->options & PrnSaveXlsx;
    const QString xlsxName = PrintReport::siblingFileName(fileName, QStringLiteral("xlsx"));
    if (settings->action == PrnPrint || settings->action == PrnPreview) {
        PrintReport painter(nullptr);
        const bool output = painter.printFile(
            fileName, settings->action == PrnPreview, settings->copies, settings->sheetName,
            settings->startPage, settings->endPage, settings->options & PrnSavePdf,
            settings->options & keepPdfClosedOption);
        // A PDF that failed has been reported: one message, and no copy beside a missing file.
        if (saveXlsx && (output || !(settings->options & PrnSavePdf)))
            saveXlsxCopy(fileName, xlsxName);
        return;
    }
    if (saveXlsx || QFileInfo(fileName).size() > largestReportForSpreadsheet) {
        // An older copy of the same name is never shown as the new one.
        if (!saveXlsxCopy(fileName, xlsxName))
            return;
        fileName = xlsxName;
    }
    xlPrintReport(fileName, settings->action == PrnXlPreview, settings->copies, settings->sheetName,
                  settings->startPage, settings->endPage);
}

void printReport(QString fileName, PrnSettings *settings)
{
    printReportFile(fileName, settings);
}
