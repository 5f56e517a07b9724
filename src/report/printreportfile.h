#ifndef PRINTREPORTFILE_H
#define PRINTREPORTFILE_H

#include <QString>

struct PrnSettings;

// Outputs a saved report file as the print dialog's settings say: the report painter prints,
// previews or writes a PDF, the spreadsheet program prints or shows its .xlsx copy, and with
// PrnSaveXlsx the painter's outputs leave that copy beside it too. Nothing happens without a name
// or settings. True when the report left the program: printed, from the painter's preview as
// well, or written to a PDF; only shown, or failed (said), false.
bool printReportFile(QString fileName, PrnSettings *settings);
void printReport(QString fileName, PrnSettings *settings);

#endif // PRINTREPORTFILE_H
