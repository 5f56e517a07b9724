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

bool printReportFile(QString fileName, PrnSettings *settings)
{
    if (fileName.isEmpty() || !settings)
        return false;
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
        return output;
    }
    // LibreOffice reads a report file through a slow import that it gives up after a minute, on
    // the ballots of a house of a few hundred flats; the .xlsx copy, with the report's pages, it
    // reads in seconds at any size. An older copy of the same name is never shown as the new one.
    if (!saveXlsxCopy(fileName, xlsxName))
        return false;
    return xlPrintReport(xlsxName, settings->action == PrnXlPreview, settings->copies,
                         settings->sheetName, settings->startPage, settings->endPage);
}

void printReport(QString fileName, PrnSettings *settings)
{
    printReportFile(fileName, settings);
}
