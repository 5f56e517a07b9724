#ifndef DOCUMENTFIXTURE_H
#define DOCUMENTFIXTURE_H

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A working folder for the document builders: the program's templates in "Templates", the
// current directory while it lives.
class DocumentFolder
{
public:
    DocumentFolder();
    ~DocumentFolder();

    DocumentFolder(const DocumentFolder &) = delete;
    DocumentFolder &operator=(const DocumentFolder &) = delete;

    bool isValid() const { return m_valid; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &relative) const { return m_dir.filePath(relative); }
    // The report files written into "Reports".
    QStringList reports() const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
    bool m_valid = false;
};

// Printable pages of a fixed size for the page breaks (96 dots per inch): an A4 page, or
// `height` printer dots high and `width` wide.
void usePageSize(int width = 794, int height = 1123);

namespace ReportFile {

// The texts of a saved report's sheet, one line per row: its non-empty cell texts joined by
// " | ". An empty list when the file or the sheet cannot be read.
QStringList rows(const QString &path, const QString &sheet = QString());
// All rows of the sheet in one text, lines joined by "\n".
QString text(const QString &path, const QString &sheet = QString());
// The numbers of the rows after which the sheet's pages break.
QList<int> rowBreaks(const QString &path, const QString &sheet = QString());
// The names of the workbook's sheets.
QStringList sheets(const QString &path);

} // namespace ReportFile

// LibreOffice reading our report files, with a profile of its own for the test program.
class Office
{
public:
    Office();

    // Every sheet of the file as CSV text, keyed by sheet name; empty when the conversion failed.
    QMap<QString, QString> csvSheets(const QString &path);
    // The text of the file printed to PDF by LibreOffice and read by pdftotext; empty on failure.
    QString pdfText(const QString &path);

private:
    bool convert(const QString &path, const QString &filter, const QString &outDir);

    QTemporaryDir m_dir;
};

#endif // DOCUMENTFIXTURE_H
