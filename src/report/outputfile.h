#ifndef OUTPUTFILE_H
#define OUTPUTFILE_H

#include <QString>

// Output files (reports, PDFs, .xlsx copies) are written under a temporary name beside their
// place and put there only when complete: a write that fails never leaves a cut file, nor lets
// an older file of the same name pass for the new one.

// A new empty file beside target to write into; empty, with the reason, when the folder takes
// none.
QString temporaryFileBeside(const QString &target, QString *reason);
// Puts the complete temporary file in place of target, replacing an older one; the temporary
// file is gone afterwards whatever the result.
bool replaceWithFile(const QString &temporary, const QString &target, QString *reason);
// The one message of an output that could not be written, naming the file and the reason.
void showWriteFailure(const QString &fileName, const QString &reason);

#endif // OUTPUTFILE_H
