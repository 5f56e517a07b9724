#ifndef REGISTEREXTRACT_H
#define REGISTEREXTRACT_H

#include <QString>

// A state-register extract of rows owners' rows for the register import: the headers the import
// expects, a premises with one, two or three owners per row group, texts as long as the
// register writes them.
bool writeRegisterExtract(const QString &path, int rows);

// Inflates every part of the archive under "xl/" with libzip alone, keeping nothing: the floor of
// reading the extract.
bool inflateWorkbookParts(const QString &path);

#endif // REGISTEREXTRACT_H
