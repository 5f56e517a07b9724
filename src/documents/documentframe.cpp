#include "documentframe.h"

#include "QGUIExtender.h"
#include "decisionfigures.h"
#include "lookups.h"
#include "meetingdata.h"
#include "outputfile.h"
#include "reportdom.h"
#include "xmlreport.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlQuery>
#include <QStandardItemModel>

namespace {

bool execLoaderQuery(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    if (values.isEmpty())
        return query.exec(statement);
    if (!query.prepare(statement))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

void setRowTexts(QStandardItemModel *model, int row, const QSqlQuery &query)
{
    for (int column = 0; column < model->columnCount(); ++column)
        model->setData(model->index(row, column), variantText(query.value(column)), Qt::EditRole);
}

void resetModel(QStandardItemModel *model, int columns)
{
    model->clear();
    model->insertColumns(0, columns);
}

// Empties the model to its columns and runs the statement, whose rows fill takes in; false, after
// the failure's box, when the statement failed.
bool loadModelRows(QStandardItemModel *model, int columns, const QString &statement,
                   const QVariantList &values, const std::function<void(QSqlQuery &)> &fill)
{
    if (!model)
        return false;
    resetModel(model, columns);
    QSqlQuery query(liveDatabase());
    if (execLoaderQuery(query, statement, values))
        fill(query);
    return !databaseFailureBox(nullptr, query);
}

} // namespace

bool loadDocumentTemplate(XmlReport &report, const QString &fileName)
{
    const QString path = templatePath(fileName, QStringLiteral("Templates"));
    if (report.load(path))
        return true;
    // The user replaces or repairs the file the message names.
    const QString text = report.loadFailure(path, true);
    QMessageBox::critical(nullptr, QStringLiteral("Ошибка открытия файла"), text, QMessageBox::Ok);
    return false;
}

QString statementKey(const QString &key)
{
    return isIntegerKey(key) ? key : QString();
}

bool loadListModel(QStandardItemModel *model, int columns, const QString &statement,
                   const QVariantList &values)
{
    return loadModelRows(model, columns, statement, values, [model](QSqlQuery &query) {
        while (query.next()) {
            const int row = model->rowCount();
            model->insertRow(row);
            setRowTexts(model, row, query);
        }
    });
}

void loadAddresseesModel(QStandardItemModel *model, const QString &meetingKey)
{
    if (!model)
        return;
    resetModel(model, AddresseeColumns);
    // Those that were not read leave the list empty; the document is refused for the failure.
    const QVector<RegisteredOwner> owners
        = meetingAddressees(statementKey(meetingKey), true).value_or(QVector<RegisteredOwner>());
    for (const RegisteredOwner &owner : owners) {
        const int row = model->rowCount();
        model->insertRow(row);
        const QString cells[] = { owner.name,
                                  owner.premises,
                                  ownerVotesFigure(owner.votes),
                                  owner.ownershipDocument,
                                  QString::number(owner.ballot),
                                  QString::number(owner.ownerKind) };
        for (int column = 0; column < AddresseeColumns; ++column)
            model->setData(model->index(row, column), cells[column], Qt::EditRole);
    }
}

bool loadOneRowModel(QStandardItemModel *model, int columns, const QString &statement,
                     const QVariantList &values)
{
    return loadModelRows(model, columns, statement, values, [model](QSqlQuery &query) {
        model->insertRow(0);
        if (query.next())
            setRowTexts(model, 0, query);
    });
}

QString modelText(const QStandardItemModel *model, int row, int column)
{
    return model->index(row, column).data(Qt::DisplayRole).toString();
}

bool printDocumentBlock(XmlReport &report, const QString &block,
                        std::initializer_list<MarkerValue> values)
{
    if (!report.selectBlock(block))
        return false;
    report.printBlock();
    for (const MarkerValue &value : values)
        report.setValue(value.marker, value.value, value.flags);
    return true;
}

bool isHeadingRow(const XmlReport &report, const QDomElement &row)
{
    bool text = false;
    for (QDomElement cell = row.firstChildElement(QStringLiteral("Cell")); !cell.isNull();
         cell = cell.nextSiblingElement(QStringLiteral("Cell"))) {
        if (XmlReport::cellText(cell).trimmed().isEmpty())
            continue;
        CellFont font;
        if (!report.readFont(report.effectiveCellStyle(cell), &font) || !(font.flags & FontBold))
            return false;
        text = true;
    }
    return text;
}

namespace {

bool isEmptyRow(const QDomElement &row)
{
    for (QDomElement cell = row.firstChildElement(QStringLiteral("Cell")); !cell.isNull();
         cell = cell.nextSiblingElement(QStringLiteral("Cell"))) {
        if (!XmlReport::cellText(cell).trimmed().isEmpty())
            return false;
    }
    return true;
}

// Breaks the page before row, which no longer fits on it, with the rows of height going over
// from row on: the headings above row (with the empty rows between) go over with them unless
// nothing else would stay on the page or they would not leave them their room on the next, half
// a page when they are taller than one. The height that went over with row is added to the new
// page's fill.
void breakBefore(XmlReport &report, const QDomElement &row, int height)
{
    int moved = 0;
    int headings = 0;
    QDomElement start = row;
    // A bold text split to fill the page it ends, the first part of a tall question, is no
    // heading to take along: its page would overflow.
    const int page = report.pageHeight - report.pageStartHeight;
    const int room = height <= page ? page - height : page / 2;
    for (QDomElement above = row.previousSiblingElement(QStringLiteral("Row")); !above.isNull();
         above = above.previousSiblingElement(QStringLiteral("Row"))) {
        const bool heading = isHeadingRow(report, above);
        if (!heading && !isEmptyRow(above))
            break;
        moved += report.rowHeight(above, false);
        if (report.pageFill - moved <= report.pageStartHeight || moved > room)
            break;
        if (heading) {
            ++headings;
            start = above;
        }
    }
    if (headings == 0)
        start = row;
    moved = 0;
    for (QDomElement above = start; above != row; above = reportdom::nextRow(above))
        moved += report.rowHeight(above, false);
    report.currentRow = start.previousSiblingElement(QStringLiteral("Row"));
    report.insertPageBreak();
    report.pageFill += moved;
}

} // namespace

int breakFlowingPage(XmlReport &report)
{
    if (!report.hasLastRow())
        return 0;
    QDomElement last = report.currentRow;
    const QDomElement first = report.lastMeasuredRow.isNull()
        ? report.table.firstChildElement(QStringLiteral("Row"))
        : report.lastMeasuredRow.nextSiblingElement(QStringLiteral("Row"));
    int height = 0;
    for (QDomElement row = first; !row.isNull();
         row = row.nextSiblingElement(QStringLiteral("Row"))) {
        height += report.rowHeight(row, false);
        if (row == last)
            break;
    }
    int breaks = 0;
    if (report.pageFill + height > report.pageHeight) {
        const bool pageHoldsRows = report.pageFill > report.pageStartHeight;
        if (pageHoldsRows && !first.isNull()
            && report.pageStartHeight + height <= report.pageHeight) {
            // The block moves to the next page whole.
            breakBefore(report, first, height);
            report.pageFill += height;
            breaks = 1;
        } else {
            // Taller than a page: it flows over as many pages as it needs, a page ending before
            // the row that no longer fits. A row taller than a page goes on in further rows,
            // from what is left of its first page.
            QDomElement row = first;
            bool measuredAgain = false;
            while (!row.isNull()) {
                int rowHeight = report.rowHeight(row, false);
                bool tall = report.pageStartHeight + rowHeight > report.pageHeight;
                if (tall) {
                    const QDomElement rest
                        = report.splitRow(row, report.pageHeight - report.pageFill);
                    if (!rest.isNull()) {
                        if (row == last)
                            last = rest;
                        rowHeight = report.rowHeight(row, false);
                        tall = false;
                    }
                }
                if (!measuredAgain && report.pageFill + rowHeight > report.pageHeight
                    && report.pageFill > report.pageStartHeight) {
                    breakBefore(report, row, rowHeight);
                    ++breaks;
                    // A text that not a line of fitted here is split on its new page.
                    if (tall) {
                        measuredAgain = true;
                        continue;
                    }
                }
                measuredAgain = false;
                report.pageFill += rowHeight;
                if (row == last)
                    break;
                row = row.nextSiblingElement(QStringLiteral("Row"));
            }
        }
    } else {
        report.pageFill += height;
    }
    report.currentRow = last;
    report.lastMeasuredRow = last;
    return breaks;
}

QDomElement lastPageEnd(XmlReport &report)
{
    const QDomElement lastBreak = report.worksheet.firstChildElement(QStringLiteral("PageBreaks"))
                                      .firstChildElement(QStringLiteral("RowBreaks"))
                                      .lastChildElement(QStringLiteral("RowBreak"));
    int number = lastBreak.firstChildElement(QStringLiteral("Row")).text().toInt();
    if (number < 1)
        return QDomElement();
    // The engine keeps the row of the break it wrote last: a walk from the sheet's first row at
    // every break would grow with the square of the rows.
    if (number == report.breakRowNumber && !report.breakRow.isNull()
        && report.breakRow.parentNode() == report.table)
        return report.breakRow;
    QDomElement row = report.table.firstChildElement(QStringLiteral("Row"));
    while (--number > 0 && !row.isNull())
        row = reportdom::nextRow(row);
    return row;
}

int breakPageWithHead(XmlReport &report, const std::function<void(const QDomElement &)> &printHead)
{
    const int breaks = breakFlowingPage(report);
    if (breaks == 0)
        return 0;
    // The head opens the new page, which is measured again from its start.
    const QDomElement pageEnd = lastPageEnd(report);
    report.currentRow = pageEnd;
    printHead(pageEnd);
    report.lastMeasuredRow = pageEnd;
    report.pageFill = report.pageStartHeight;
    return breaks + breakFlowingPage(report);
}

int breakListPage(XmlReport &report, const QDomElement &before, const QString &heads)
{
    return breakPageWithHead(report, [&](const QDomElement &pageEnd) {
        // Headings the copy follows directly went over with it.
        if (pageEnd == before)
            printDocumentBlock(report, heads);
    });
}

bool printListRow(XmlReport &report, const QString &detail, const QString &heads,
                  std::initializer_list<MarkerValue> values, int *pages)
{
    report.hasLastRow();
    const QDomElement before = report.currentRow;
    if (!printDocumentBlock(report, detail, values))
        return false;
    const int breaks = breakListPage(report, before, heads);
    if (pages)
        *pages += breaks;
    return true;
}

void numberSheetPages(XmlReport &report, const QStringList &continuing)
{
    const QString excelNamespace = QStringLiteral("urn:schemas-microsoft-com:office:excel");
    int nextNumber = 1;
    for (QDomElement sheet = report.workbook.firstChildElement(QStringLiteral("Worksheet"));
         !sheet.isNull(); sheet = sheet.nextSiblingElement(QStringLiteral("Worksheet"))) {
        const int firstNumber
            = continuing.contains(sheet.attribute(QStringLiteral("ss:Name"))) ? nextNumber : 1;
        // Every page but the last ends at one of the sheet's page breaks.
        nextNumber = firstNumber + sheet.elementsByTagName(QStringLiteral("RowBreak")).size() + 1;
        QDomElement options = sheet.firstChildElement(QStringLiteral("WorksheetOptions"));
        if (options.isNull()) {
            options = report.document.createElement(QStringLiteral("WorksheetOptions"));
            options.setAttribute(QStringLiteral("xmlns"), excelNamespace);
            sheet.insertAfter(options, sheet.firstChildElement(QStringLiteral("Table")));
        }
        QDomElement pageSetup = options.firstChildElement(QStringLiteral("PageSetup"));
        if (pageSetup.isNull())
            pageSetup
                = options
                      .insertBefore(report.document.createElement(QStringLiteral("PageSetup")),
                                    options.firstChild())
                      .toElement();
        QDomElement footer = pageSetup.firstChildElement(QStringLiteral("Footer"));
        if (footer.isNull())
            footer = pageSetup
                         .insertBefore(report.document.createElement(QStringLiteral("Footer")),
                                       pageSetup.firstChildElement(QStringLiteral("PageMargins")))
                         .toElement();
        // Spreadsheet programs read the same codes: &C centres, &P is the page number.
        footer.setAttribute(QStringLiteral("x:Margin"), QStringLiteral("0.2"));
        footer.setAttribute(QStringLiteral("x:Data"), QStringLiteral("&CЛист &P"));
        if (firstNumber > 1) {
            QDomElement layout = pageSetup.firstChildElement(QStringLiteral("Layout"));
            if (layout.isNull())
                layout = pageSetup
                             .insertBefore(report.document.createElement(QStringLiteral("Layout")),
                                           pageSetup.firstChild())
                             .toElement();
            layout.setAttribute(QStringLiteral("x:StartPageNumber"), firstNumber);
        }
    }
}

QString fileDatePart(const QString &date)
{
    return date.right(4) + date.mid(3, 2) + date.left(2);
}

QString reportFileName(const QString &kind, const QString &datePart)
{
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("Reports"));
    QDir().mkpath(folder);
    return QStringLiteral("%1/%2_%3.xml").arg(folder, kind, datePart);
}

QString saveDocument(XmlReport &report, const QString &path, const SqlFailureWatch &reads)
{
    // A read that failed has been reported; its gaps would print as data.
    if (reads.failed())
        return QString();
    // The fill stopped before the sheet passed a spreadsheet's rows: the document is not whole.
    if (report.overfilled()) {
        QMessageBox::critical(nullptr, QStringLiteral("Ошибка"), report.fillFailure(),
                              QMessageBox::Ok);
        return QString();
    }
    report.setPrintArea(report.rowCount(), report.columnCount(), false);
    if (report.save(path, false))
        return path;
    // Nothing is printed of a file that is not there, nor of an older one of the same name.
    showWriteFailure(path, report.errorString());
    return QString();
}

QString saveMeetingDocument(XmlReport &report, const QString &path, const SqlFailureWatch &reads,
                            const QString &meetingKey)
{
    if (reads.failed() || !meetingStillStored(meetingKey))
        return QString();
    return saveDocument(report, path, reads);
}
