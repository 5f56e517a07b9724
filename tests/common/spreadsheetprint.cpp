#include "spreadsheetprint.h"

#include "printoutput.h"
#include "printreport.h"
#include "xlapplication.h"
#include "xmlreport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <functional>

namespace {

// A text as the words are compared: without blanks and hyphens.
QString comparable(const QString &text)
{
    return text.simplified().remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
}

// The words of a text as lines may break them: at blanks and after hyphens, which pdftotext
// reads in the order of the lines of every cell on a line.
QStringList textWords(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("[\\s-]+"));
    return text.split(breaks, Qt::SkipEmptyParts);
}

// A pattern of a figure standing whole in a text: no digit, point or slash beside it, nor a
// comma that joins it to more digits; a comma or point that ends a sentence may follow it.
QString figureInText(const QString &figure)
{
    return QStringLiteral("(?<![\\d./]|\\d,)%1(?![\\d/]|[.,]\\d)").arg(figure);
}

// How often a text shows a word: whole, or broken inside where it meets its cell's edge, the
// end of one line and the start of another, with lines of other cells read between them.
int shownCount(const QString &word, const QString &text)
{
    int count = comparable(text).count(word);
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        lines << comparable(line);
    for (const QString &line : qAsConst(lines)) {
        for (int cut = 1; cut < word.size(); ++cut) {
            if (!line.endsWith(word.left(cut)))
                continue;
            for (const QString &next : qAsConst(lines))
                count += next.startsWith(word.mid(cut)) ? 1 : 0;
        }
    }
    return count;
}

} // namespace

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

QString SpreadsheetPrint::print(const QString &report, const QString &sheet)
{
    QFile::remove(printed);
    xlPrintReport(report, false, 1, sheet, 0, 0);
    watcher.poll();
    return printed;
}

QString ourPdf(const QString &report, const QString &sheet)
{
    PrintReport painter(nullptr);
    painter.printFile(report, false, 1, sheet, 0, 0, true, true);
    return PrintReport::siblingFileName(report, QStringLiteral("pdf"));
}

QList<PrintedRoute> printOnEveryRoute(SpreadsheetPrint &spreadsheet, const QString &report,
                                      const QString &sheet)
{
    QList<PrintedRoute> routes { { QStringLiteral("our painter"), ourPdf(report, sheet) } };
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        return routes;
    const QString xlsx = xlsxCopy(report);
    if (xlsx.isEmpty())
        return {};
    const QList<PrintedRoute> sources {
        { QStringLiteral("LibreOffice from the report file"), report },
        { QStringLiteral("LibreOffice from the .xlsx copy"), xlsx }
    };
    for (const PrintedRoute &source : sources) {
        const QString printed = spreadsheet.print(source.pdf, sheet);
        spreadsheet.watcher.poll();
        // Each print is caught in the same file.
        const QString kept = source.pdf + QStringLiteral(".printed.pdf");
        QFile::remove(kept);
        if (spreadsheet.watcher.count() > 0 || !QFile::rename(printed, kept))
            return {};
        routes << PrintedRoute { source.name, kept };
    }
    return routes;
}

QString xlsxCopy(const QString &report)
{
    const QString xlsx = PrintReport::siblingFileName(report, QStringLiteral("xlsx"));
    QString reason;
    return XmlReport::saveFileAsXlsx(report, xlsx, &reason) ? xlsx : QString();
}

QList<QStringList> pageTexts(const QString &report, const QString &sheet)
{
    QList<QStringList> texts;
    PrintReport painter(nullptr);
    if (!painter.report.load(report))
        return texts;
    for (const QString &name : painter.sheetNames(sheet)) {
        painter.setupSheet(name);
        for (const PrintPage &page : qAsConst(painter.pages)) {
            QStringList onPage;
            painter.report.setCurrentRow(page.rowBefore);
            while (painter.report.nextRow() && painter.report.currentRow != page.rowAfter) {
                for (QDomElement cell
                     = painter.report.currentRow.firstChildElement(QStringLiteral("Cell"));
                     !cell.isNull(); cell = cell.nextSiblingElement(QStringLiteral("Cell"))) {
                    const QString text = XmlReport::cellText(cell);
                    if (!text.trimmed().isEmpty() && !text.startsWith(QLatin1Char('#')))
                        onPage << text;
                }
            }
            texts << onPage;
        }
    }
    return texts;
}

QList<QStringList> pageFigures(const QString &report)
{
    static const QRegularExpression figure(QStringLiteral("^[\\d+-][\\d\\s,./%+-]*$"));
    static const QRegularExpression inText(figureInText(QStringLiteral("\\d+(?:,\\d+)?")));
    QList<QStringList> figures;
    for (const QStringList &texts : pageTexts(report)) {
        QStringList onPage;
        for (const QString &text : texts) {
            const QString simple = text.simplified();
            if (figure.match(simple).hasMatch()) {
                onPage << simple;
                continue;
            }
            for (auto match = inText.globalMatch(simple); match.hasNext();)
                onPage << match.next().captured();
        }
        onPage.erase(std::remove_if(onPage.begin(), onPage.end(),
                                    [](const QString &shown) { return shown.size() < 4; }),
                     onPage.end());
        figures << onPage;
    }
    return figures;
}

QStringList brokenFigures(const QString &report, const QString &pdf)
{
    const QList<QStringList> figures = pageFigures(report);
    QStringList pages = pdfText(pdf, true).split(QLatin1Char('\f'));
    pages.removeLast();
    if (pages.size() != figures.size())
        return { QStringLiteral("%1 pages instead of %2").arg(pages.size()).arg(figures.size()) };
    QStringList broken;
    for (int page = 0; page < pages.size() && broken.size() < 10; ++page) {
        QHash<QString, int> needed;
        for (const QString &shown : figures.at(page))
            ++needed[shown];
        QStringList lines;
        for (const QString &line : pages.at(page).split(QLatin1Char('\n')))
            lines << line.simplified();
        for (auto wanted = needed.cbegin(); wanted != needed.cend(); ++wanted) {
            const QRegularExpression whole(figureInText(QRegularExpression::escape(wanted.key())));
            int found = 0;
            for (const QString &line : qAsConst(lines))
                for (auto match = whole.globalMatch(line); match.hasNext(); match.next())
                    ++found;
            if (found < wanted.value())
                broken << QStringLiteral("page %1: %2").arg(page + 1).arg(wanted.key());
        }
    }
    return broken;
}

QList<QStringList> pageWords(const QString &report, const QString &sheet)
{
    QList<QStringList> words;
    for (const QStringList &texts : pageTexts(report, sheet)) {
        QStringList onPage;
        for (const QString &text : texts)
            onPage << textWords(text);
        words << onPage;
    }
    return words;
}

QStringList missingWords(const QString &report, const QString &pdf, const QString &sheet)
{
    const QList<QStringList> words = pageWords(report, sheet);
    QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    pages.removeLast();
    if (pages.size() != words.size())
        return { QStringLiteral("%1 pages instead of %2").arg(pages.size()).arg(words.size()) };
    QStringList missing;
    for (int page = 0; page < pages.size() && missing.size() < 10; ++page) {
        // Lines broken between words and cells set side by side leave each word whole;
        // pdftotext joins a word broken after its hyphen without it.
        const QString text = comparable(pages.at(page));
        // A word the page repeats is there as often as its cells hold it: a line cut off one
        // cell is missed even when another cell shows the same word.
        QHash<QString, int> needed;
        for (const QString &word : words.at(page))
            ++needed[comparable(word)];
        for (auto word = needed.cbegin(); word != needed.cend(); ++word) {
            if (!word.key().isEmpty() && text.count(word.key()) < word.value()
                && shownCount(word.key(), pages.at(page)) < word.value())
                missing << QStringLiteral("page %1: %2").arg(page + 1).arg(word.key());
        }
    }
    return missing;
}

namespace {

struct PdfWord
{
    qreal top; // points from the page's top
    qreal middle;
    QString text;
};

// The words of each page of a PDF with their heights on the page, as pdftotext finds them.
QList<QList<PdfWord>> pdfWords(const QString &path)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"),
                 { QStringLiteral("-bbox"), path, QStringLiteral("-") });
    QList<QList<PdfWord>> pages;
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        return pages;
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"[^\"]*\" yMin=\"([^\"]*)\" xMax=\"[^\"]*\" "
                       "yMax=\"([^\"]*)\">([^<]*)</word>"));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    for (const QString &page : text.split(QStringLiteral("<page ")).mid(1)) {
        QList<PdfWord> words;
        for (auto match = word.globalMatch(page); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            const qreal top = found.captured(1).toDouble();
            words << PdfWord { top, (top + found.captured(2).toDouble()) / 2, found.captured(3) };
        }
        pages << words;
    }
    return pages;
}

// A cell's words and the band of the page its rows take, in points from the page's top.
struct CellBand
{
    QString text;
    QString first; // the first word, which is on the first line
    bool topAligned;
    QHash<QString, int> words;
    qreal top;
    qreal bottom;
};

// The words of a band of the page, drawn at scale below the top margin, in one text.
QString shownText(const CellBand &cell, const QList<PdfWord> &words, qreal margin, qreal scale)
{
    // A word's middle may stand a little off the row drawn by another program; a line below
    // the row stands off by half a line at least.
    const qreal slack = 2;
    const qreal top = margin + (cell.top - margin) * scale - slack;
    const qreal bottom = margin + (cell.bottom - margin) * scale + slack;
    QString shown;
    for (const PdfWord &word : words) {
        if (word.middle > top && word.middle < bottom)
            shown += word.text;
    }
    return comparable(shown);
}

// The words of the cells not shown within their bands when the rows are drawn at scale.
QStringList wordsOutside(const QList<CellBand> &cells, const QList<PdfWord> &words, qreal margin,
                         qreal scale)
{
    QStringList outside;
    for (const CellBand &cell : cells) {
        const QString shown = shownText(cell, words, margin, scale);
        for (auto word = cell.words.cbegin(); word != cell.words.cend(); ++word) {
            if (shown.count(word.key()) < word.value())
                outside << QStringLiteral("%1 of \"%2\"").arg(word.key(), cell.text.left(60));
        }
    }
    return outside;
}

// The scale of the rows below the top margin: the first words of top-aligned cells found once
// on the page stand where their rows start, but for a constant distance.
qreal fittedScale(const QList<CellBand> &cells, const QList<PdfWord> &words, qreal margin)
{
    QHash<QString, int> counts;
    for (const PdfWord &word : words)
        ++counts[comparable(word.text)];
    QHash<QString, int> firsts;
    for (const CellBand &cell : cells)
        ++firsts[cell.first];
    QList<QPointF> points;
    for (const CellBand &cell : cells) {
        if (!cell.topAligned || counts.value(cell.first) != 1 || firsts.value(cell.first) != 1)
            continue;
        for (const PdfWord &word : words) {
            if (comparable(word.text) == cell.first)
                points << QPointF(cell.top - margin, word.top - margin);
        }
    }
    if (points.size() < 2)
        return 1;
    // Least squares through the points.
    qreal sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const QPointF &point : qAsConst(points)) {
        sx += point.x();
        sy += point.y();
        sxx += point.x() * point.x();
        sxy += point.x() * point.y();
    }
    const qreal n = points.size();
    const qreal spread = n * sxx - sx * sx;
    return spread > 0 ? (n * sxy - sx * sy) / spread : 1;
}

} // namespace

QStringList wordsOutsideRows(const QString &report, const QString &pdf, bool xlsxCopy)
{
    PrintReport painter(nullptr);
    if (!painter.report.load(report))
        return { QStringLiteral("%1 cannot be read").arg(report) };
    const QList<QList<PdfWord>> printed = pdfWords(pdf);
    QStringList outside;
    int pageIndex = 0;
    XmlReport &sheet = painter.report;
    const auto height = [&](const QDomElement &row) {
        return xlsxCopy ? qreal(sheet.rowHeightPoints(row, false))
                        : sheet.rowHeight(row, false) * 0.75;
    };
    for (const QString &name : painter.sheetNames(QString())) {
        painter.setupSheet(name);
        float left, right, top, bottom;
        sheet.pageMargins(left, right, top, bottom);
        const qreal margin = top / 2.54 * 72;
        for (int p = 0; p < painter.pages.size() && outside.size() < 10; ++p) {
            const PrintPage &page = painter.pages.at(p);
            const QList<PdfWord> words = printed.value(pageIndex++);
            // A sheet LibreOffice fits to the page's width shrinks, its rows with it.
            QList<QDomElement> rows;
            sheet.setCurrentRow(page.rowBefore);
            while (sheet.nextRow() && sheet.currentRow != page.rowAfter)
                rows << sheet.currentRow;
            QList<CellBand> cells;
            qreal y = margin;
            for (int r = 0; r < rows.size(); ++r) {
                for (QDomElement cell = rows.at(r).firstChildElement(QStringLiteral("Cell"));
                     !cell.isNull(); cell = cell.nextSiblingElement(QStringLiteral("Cell"))) {
                    const QString text = XmlReport::cellText(cell);
                    if (text.trimmed().isEmpty() || text.startsWith(QLatin1Char('#')))
                        continue;
                    CellAlignment alignment;
                    XmlReport::readAlignment(sheet.effectiveCellStyle(cell), &alignment);
                    CellBand band { text, {}, alignment.vertical == ExcelTop,
                                    {},   y,  y + height(rows.at(r)) };
                    const int down = cell.attribute(QStringLiteral("ss:MergeDown")).toInt();
                    for (int d = 1; d <= down && r + d < rows.size(); ++d)
                        band.bottom += height(rows.at(r + d));
                    for (const QString &word : text.split(
                             QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
                        if (!comparable(word).isEmpty())
                            ++band.words[comparable(word)];
                        if (band.first.isEmpty())
                            band.first = comparable(word);
                    }
                    if (!band.first.isEmpty())
                        cells << band;
                }
                y += height(rows.at(r));
            }
            const qreal scale = fittedScale(cells, words, margin);
            for (const QString &word : wordsOutside(cells, words, margin, scale))
                outside << QStringLiteral("%1 page %2: %3").arg(name).arg(p + 1).arg(word);
        }
    }
    return outside.mid(0, 10);
}

namespace {

// How often the cells of the rows the report file shows, on every sheet or the one named, hold
// each of the parts `parts` takes of a text: a row of no height or hidden is not on paper by
// design. error names a file that cannot be read.
QHash<QString, int> shownParts(const QString &report, const QString &sheet,
                               const std::function<QStringList(const QString &)> &parts,
                               QString *error)
{
    QHash<QString, int> counts;
    XmlReport file;
    if (!file.load(report)) {
        *error = QStringLiteral("%1 cannot be read").arg(report);
        return counts;
    }
    for (QDomElement worksheet = file.workbook.firstChildElement(QStringLiteral("Worksheet"));
         !worksheet.isNull();
         worksheet = worksheet.nextSiblingElement(QStringLiteral("Worksheet"))) {
        if (!sheet.isEmpty() && worksheet.attribute(QStringLiteral("ss:Name")) != sheet)
            continue;
        const QDomElement table = worksheet.firstChildElement(QStringLiteral("Table"));
        for (QDomElement row = table.firstChildElement(QStringLiteral("Row")); !row.isNull();
             row = row.nextSiblingElement(QStringLiteral("Row"))) {
            if (row.attribute(QStringLiteral("ss:Hidden")) == QLatin1String("1")
                || (row.hasAttribute(QStringLiteral("ss:Height"))
                    && row.attribute(QStringLiteral("ss:Height")).toDouble() == 0))
                continue;
            for (QDomElement cell = row.firstChildElement(QStringLiteral("Cell")); !cell.isNull();
                 cell = cell.nextSiblingElement(QStringLiteral("Cell"))) {
                const QString text = XmlReport::cellText(cell);
                if (text.trimmed().isEmpty() || text.startsWith(QLatin1Char('#')))
                    continue;
                for (const QString &part : parts(text))
                    ++counts[part];
            }
        }
    }
    return counts;
}

// The parts the paper shows fewer times than the report holds them, at most a few, or the
// error that kept the report from being read.
QStringList partsShort(const QHash<QString, int> &needed, const QString &error,
                       const std::function<int(const QString &)> &shown)
{
    if (!error.isEmpty())
        return { error };
    QStringList faults;
    for (auto part = needed.cbegin(); part != needed.cend() && faults.size() < 10; ++part) {
        const int count = part.key().isEmpty() ? part.value() : shown(part.key());
        if (count < part.value())
            faults << QStringLiteral("\"%1\" printed %2 times of %3")
                          .arg(part.key())
                          .arg(count)
                          .arg(part.value());
    }
    return faults;
}

} // namespace

QStringList wordsOffPaper(const QString &report, const QString &pdf, const QString &sheet)
{
    QString error;
    const QHash<QString, int> needed = shownParts(
        report, sheet,
        [](const QString &text) {
            QStringList words;
            for (const QString &word : textWords(text))
                words << comparable(word);
            return words;
        },
        &error);
    const QString paper = pdfText(pdf);
    const QString words = comparable(paper);
    return partsShort(needed, error, [&](const QString &word) {
        const int count = words.count(word);
        return count < needed.value(word) ? shownCount(word, paper) : count;
    });
}

QStringList linesRunTogether(const QString &report, const QString &pdf, const QString &sheet)
{
    QString error;
    const QHash<QString, int> needed = shownParts(
        report, sheet,
        [](const QString &text) {
            QStringList lines;
            for (const QString &line : text.split(QLatin1Char('\n')).mid(1)) {
                if (!line.trimmed().isEmpty())
                    lines << line.trimmed();
            }
            return lines;
        },
        &error);
    QHash<QString, int> printed;
    for (const QString &line : pdfText(pdf).split(QLatin1Char('\n')))
        ++printed[line.trimmed()];
    return partsShort(needed, error, [&](const QString &line) { return printed.value(line); });
}
