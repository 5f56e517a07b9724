#ifndef SPREADSHEETPRINT_H
#define SPREADSHEETPRINT_H

#include "documentfixture.h"
#include "standins.h"
#include "testsupport.h"

#include <QList>
#include <QString>
#include <QStringList>

// LibreOffice printing through the program's own path, its PDF caught on its way to the
// printer by a stand-in of lp.
struct SpreadsheetPrint
{
    SpreadsheetPrint();

    // The PDF LibreOffice printed of the report or workbook, every sheet or the one named.
    QString print(const QString &report, const QString &sheet = QString());

    DocumentFolder folder;
    ProgramStandIns programs { folder.filePath(QStringLiteral("bin")) };
    QString printed;
    DialogWatcher watcher;
};

// The PDF our own painter makes of the report, every sheet or the one named, beside it.
QString ourPdf(const QString &report, const QString &sheet = QString());

// A report printed on one of the program's routes to paper.
struct PrintedRoute
{
    QString name;
    QString pdf;
};

// The report printed, every sheet or the one named, by our painter and, when LibreOffice is
// installed, by LibreOffice from the report file and from its .xlsx copy, each PDF a file of its
// own; empty when a print failed (the watcher holds what was said).
QList<PrintedRoute> printOnEveryRoute(SpreadsheetPrint &spreadsheet, const QString &report,
                                      const QString &sheet = QString());

// The report's .xlsx copy, written beside it as the print dialog writes it; empty when it could
// not be read or written.
QString xlsxCopy(const QString &report);

// pdftotext ends every page with a form feed.
int pdfPageCount(const QString &path);

// The page number "Лист N" each page of a PDF shows, "-" for a page without one, in order.
QStringList sheetNumbers(const QString &path);

// The text of every cell our painter puts on each page, page by page through every sheet or the
// one named; the painter's QR codes and pictures are left out.
QList<QStringList> pageTexts(const QString &report, const QString &sheet = QString());

// The figures of four characters or more our painter puts on each page, page by page: a cell of
// nothing but digits, separators and signs holds one figure, any other text one for each number
// in it ("Количество голосов: 1120000,37").
QList<QStringList> pageFigures(const QString &report);

// The figures of pageFigures that a page of the PDF does not show whole on one line, at most a
// few. A page count that differs is one fault.
QStringList brokenFigures(const QString &report, const QString &pdf);

// The words of every cell's text our painter puts on each page, page by page through every
// sheet or the one named, the parts of a hyphenated word each a word; the painter's QR codes and
// pictures are left out.
QList<QStringList> pageWords(const QString &report, const QString &sheet = QString());

// The words of the report's cells missing from the page of the PDF they belong on, at most a
// few; a page count that differs is one fault.
QStringList missingWords(const QString &report, const QString &pdf,
                         const QString &sheet = QString());

// The words of the cells of every row the report file holds, on every sheet or the one named,
// that the PDF does not show as often, at most a few: a row the pages leave out, outside the
// print area or under a page, is lost to the paper.
QStringList wordsOffPaper(const QString &report, const QString &pdf,
                          const QString &sheet = QString());

// The lines of the report's texts of several lines that the PDF does not show as often as the
// report holds them, each as a printed line of its own, at most a few: a line break lost runs a
// line into the one before. The first line of a text may follow a label and is left out; the
// others must be short enough to stand whole on one printed line.
QStringList linesRunTogether(const QString &report, const QString &pdf,
                             const QString &sheet = QString());

// The words of the report's cells that LibreOffice's PDF does not show within their rows, at
// most a few: a line a row cannot hold is drawn below it and cut off at its edge, where
// pdftotext still reads it. The rows stand below the sheet's top margin at the heights
// LibreOffice is given, those of the report in whole pixels or with xlsxCopy those of the .xlsx
// copy in points, shrunk as a fit to the page's width shrinks them.
QStringList wordsOutsideRows(const QString &report, const QString &pdf, bool xlsxCopy = false);

#endif // SPREADSHEETPRINT_H
