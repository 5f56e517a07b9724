#ifndef REPORTFIXTURES_H
#define REPORTFIXTURES_H

#include <QByteArray>
#include <QString>
#include <QStringList>

class XmlReport;

// Small SpreadsheetML workbooks written as Excel writes them, for the tests of the report engine
// and of what reads its files.
namespace ReportFixtures {

// A cell with a String Data; attributes go into the Cell element.
QString cell(const QString &text, const QString &attributes = QString());
// A row of cells made by cell(); attributes go into the Row element.
QString row(const QStringList &texts, const QString &attributes = QString());
// A worksheet whose Table holds content; tableAttributes go into the Table element, after
// the Table come the worksheet's other children.
QString worksheet(const QString &name, const QString &content,
                  const QString &tableAttributes = QString(), const QString &after = QString());
// A whole workbook in UTF-8 with the mso-application instruction.
QString workbook(const QString &worksheets, const QString &styles = QString());

bool writeUtf8(const QString &path, const QString &text);

// An XML text in UTF-7 as such a file begins: its declaration in ASCII, then every "<" written
// "+ADw-" like every character beyond ASCII.
QByteArray xmlInUtf7(const QString &text);

// Loads a workbook text into a report through a file of the current folder.
bool load(XmlReport &report, const QString &xml);

// Converts files with LibreOffice (soffice --headless --convert-to filter) into outDir, in one
// user profile of the test program's own so that tests may run side by side. importFilter,
// when given, names the import instead of LibreOffice's detection. True when LibreOffice ran
// to a successful end.
bool runLibreOffice(const QStringList &files, const QString &filter, const QString &outDir,
                    const QString &importFilter = QString());
// One file converted by runLibreOffice. format is "csv" (UTF-8, comma separated, first sheet)
// or "pdf". Returns the converted file's path, empty on failure.
QString convertWithLibreOffice(const QString &file, const QString &format, const QString &outDir);

// One file of a zip package (an .xlsx workbook); empty when it is missing.
QByteArray zipEntry(const QString &archive, const QString &name);

// The rows of a CSV file (UTF-8), without the empty fields at their ends.
QStringList csvRows(const QString &path);

QByteArray fileBytes(const QString &path);

} // namespace ReportFixtures

#endif // REPORTFIXTURES_H
