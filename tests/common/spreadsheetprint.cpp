#include "spreadsheetprint.h"

#include "printoutput.h"
#include "printreport.h"
#include "xlapplication.h"
#include "xmlreport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

int pdfPageCount(const QString &path)
{
    return pdfText(path).count(QLatin1Char('\f'));
}

QStringList sheetNumbers(const QString &path)
{
    QStringList pages = pdfText(path).split(QLatin1Char('\f'));
    pages.removeLast();
    const QRegularExpression number(QStringLiteral("Лист (\\d+)"));
    QStringList numbers;
    for (const QString &page : qAsConst(pages)) {
        const QString found = number.match(page).captured(1);
        numbers << (found.isEmpty() ? QStringLiteral("-") : found);
    }
    return numbers;
}

SpreadsheetPrint::SpreadsheetPrint()
{
    programs.addLp();
    printed = QDir(programs.dir).filePath(QStringLiteral("printed.pdf"));
}

QString SpreadsheetPrint::print(const QString &report)
{
    QFile::remove(printed);
    xlPrintReport(report, false, 1, QString(), 0, 0);
    watcher.poll();
    return printed;
}

QString ourPdf(const QString &report)
{
    PrintReport painter(nullptr);
    painter.printFile(report, false, 1, QString(), 0, 0, true, true);
    return PrintReport::siblingFileName(report, QStringLiteral("pdf"));
}

QString xlsxCopy(const QString &report)
{
    XmlReport copy;
    const QString xlsx = PrintReport::siblingFileName(report, QStringLiteral("xlsx"));
    return copy.load(report) && copy.save(xlsx, true) ? xlsx : QString();
}

QList<QStringList> pageWords(const QString &report)
{
    QList<QStringList> words;
    PrintReport painter(nullptr);
    if (!painter.report.load(report))
        return words;
    for (const QString &sheet : painter.sheetNames(QString())) {
        painter.setupSheet(sheet);
        for (const PrintPage &page : qAsConst(painter.pages)) {
            QStringList onPage;
            painter.report.setCurrentRow(page.rowBefore);
            while (painter.report.nextRow() && painter.report.currentRow != page.rowAfter) {
                for (QDomElement cell
                     = painter.report.currentRow.firstChildElement(QStringLiteral("Cell"));
                     !cell.isNull(); cell = cell.nextSiblingElement(QStringLiteral("Cell"))) {
                    const QString text = XmlReport::cellText(cell);
                    if (!text.startsWith(QLatin1Char('#')))
                        onPage << text.split(QRegularExpression(QStringLiteral("\\s+")),
                                             Qt::SkipEmptyParts);
                }
            }
            words << onPage;
        }
    }
    return words;
}

QStringList missingWords(const QString &report, const QString &pdf)
{
    const QList<QStringList> words = pageWords(report);
    QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    pages.removeLast();
    if (pages.size() != words.size())
        return { QStringLiteral("%1 pages instead of %2").arg(pages.size()).arg(words.size()) };
    QStringList missing;
    for (int page = 0; page < pages.size() && missing.size() < 10; ++page) {
        // Lines broken between words and cells set side by side leave each word whole;
        // pdftotext joins a word broken after its hyphen without it.
        const QString text
            = pages.at(page).simplified().remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
        for (const QString &word : words.at(page)) {
            if (!text.contains(QString(word).remove(QLatin1Char('-'))))
                missing << QStringLiteral("page %1: %2").arg(page + 1).arg(word);
        }
    }
    return missing;
}
