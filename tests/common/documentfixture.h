#ifndef DOCUMENTFIXTURE_H
#define DOCUMENTFIXTURE_H

#include "exactvotes.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QStandardItemModel;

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

// Pages of the printable rectangle the program paints an A4 sheet on: the sheet less the edge
// a printer keeps.
void usePrintableA4();

// A4 pages over the main database with the demo data.
void useDemoMeetings();

// Adds to the main database the generated house 900 of db/large_house.sql with that many
// premises (ten hold every kind of its ownership records) and its meeting 900 of twelve items;
// false when the script failed.
bool addGeneratedHouse(int premises);

// Meetings for the documents: lists of forms; house 1 (г. Энск, ул. Полевая, д. 1) with the
// owners Иванов Иван Петрович (flat 1, 1/3 of 100), Иванова Мария Петровна (flat 2, 1/2 of 100),
// Ким Ли (flat 3, 40) and an archived owner; house 2 without owners. Meeting 1: house 1,
// 15.04.2019 18:00, annual, mixed form, decisions until 25.04.2019, two agenda items (the second
// without a proposal); meeting 2: house 2; meeting 3: house 1, extraordinary, in person, no
// decision date.
QString meetingFixtureSql();

// The appeals of a ballot or a notice to an owner, a QTest table: the owner's "name", his
// "kind" (vt_owners.is_juristic) and the "appeal" printed; an organisation by its whole name.
void addAppealRows();

// One of a meeting's documents built as the program builds it: "register" (of the meeting's
// house), "notice" (the announcement and the individual notices), "ballots", "results" (of the
// item) or "protocol". The report file's path, empty when it was not made.
QString buildMeetingDocument(const QString &document, const QString &meeting,
                             const QString &item = QString());

// Words repeated to the given length, as a long list of works or a long name is written.
QString longText(const QString &words, int length);

// A model's rows, each its cells' texts joined by "|".
QStringList modelRows(const QStandardItemModel &model);

// The voting tab of the meeting with the item chosen, row by row: each row's cells up to
// "Отсутствует" joined by " | ", then the totals rows, each led by "total ", then the result text.
QStringList votingTabRows(const QString &meeting, const QString &item);

// The cells of a row " | "-separated, from the column on.
QStringList cells(const QString &row, int from);

// A figure printed with a decimal comma, read back exactly.
ExactVotes figure(const QString &text);

// The rows that begin with `start`, in their order.
QStringList rowsStarting(const QStringList &rows, const QString &start);

// The lines of a protocol's sheet (ReportFile::rows) that sign it, each its cells before the
// line to sign on.
QStringList protocolSignatureLines(const QStringList &protocol);

// The lines of a protocol's sheet naming the meeting's officers, between the persons present and
// the house's areas.
QStringList protocolOfficerLines(const QStringList &protocol);

namespace ReportFile {

// The texts of a saved report's sheet, one line per row: its non-empty cell texts joined by
// " | ". An empty list when the file or the sheet cannot be read.
QStringList rows(const QString &path, const QString &sheet = QString());
// All rows of the sheet in one text, lines joined by "\n".
QString text(const QString &path, const QString &sheet = QString());
// The heights in points of the sheet's rows that hold a cell of exactly this text.
QList<double> rowHeights(const QString &path, const QString &sheet, const QString &cellText);
// The numbers of the rows after which the sheet's pages break.
QList<int> rowBreaks(const QString &path, const QString &sheet = QString());
// The heights of the sheet's pages in pixels as the page breaks split its rows; pageHeight
// receives the height a page has for rows.
QList<int> pageFills(const QString &path, const QString &sheet, int *pageHeight);
// The names of the workbook's sheets.
QStringList sheets(const QString &path);

} // namespace ReportFile

// LibreOffice reading our report files, each a workbook in the XML Spreadsheet 2003 format.
class Office
{
public:
    Office();

    // Every sheet of the file as CSV text, keyed by sheet name; empty when the conversion failed.
    QMap<QString, QString> csvSheets(const QString &path);
    // The texts of the files printed to PDF by LibreOffice (in one run) and read by pdftotext,
    // in the order of the files; empty texts when the conversion failed.
    QStringList pdfTexts(const QStringList &paths);

private:
    bool convert(const QStringList &paths, const QString &filter, const QString &outDir);

    QTemporaryDir m_dir;
};

#endif // DOCUMENTFIXTURE_H
