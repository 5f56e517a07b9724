#include "documentframe.h"

#include "QGUIExtender.h"
#include "lookups.h"
#include "outputfile.h"
#include "xmlreport.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlQuery>
#include <QStandardItemModel>

namespace {

void reportLoaderError(const QSqlQuery &query)
{
    if (query.lastError().isValid())
        QMessageBox::critical(nullptr, QObject::tr("Ошибка"), query.lastError().text(),
                              QMessageBox::Ok);
}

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

} // namespace

bool loadDocumentTemplate(XmlReport &report, const QString &fileName)
{
    const QString path = templatePath(fileName, QStringLiteral("Templates"));
    if (report.load(path))
        return true;
    // The user replaces or repairs the file the message names.
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    QMessageBox::critical(
        nullptr, QStringLiteral("Ошибка открытия файла"),
        QFileInfo(path).isFile()
            ? QStringLiteral("Файл шаблона %1 не удалось прочитать как шаблон").arg(shown)
            : QStringLiteral("Не найден файл шаблона %1").arg(shown),
        QMessageBox::Ok);
    return false;
}

QString statementKey(const QString &key)
{
    return isIntegerKey(key) ? key : QString();
}

void loadListModel(QStandardItemModel *model, int columns, const QString &statement,
                   const QVariantList &values)
{
    if (!model)
        return;
    resetModel(model, columns);
    QSqlQuery query(mainDatabase);
    if (execLoaderQuery(query, statement, values)) {
        while (query.next()) {
            const int row = model->rowCount();
            model->insertRow(row);
            setRowTexts(model, row, query);
        }
    }
    reportLoaderError(query);
}

void loadOneRowModel(QStandardItemModel *model, int columns, const QString &statement,
                     const QVariantList &values)
{
    if (!model)
        return;
    resetModel(model, columns);
    QSqlQuery query(mainDatabase);
    if (execLoaderQuery(query, statement, values)) {
        model->insertRow(0);
        if (query.next())
            setRowTexts(model, 0, query);
    }
    reportLoaderError(query);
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

int breakFlowingPage(XmlReport &report)
{
    if (!report.hasLastRow())
        return 0;
    const QDomElement last = report.currentRow;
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
            report.currentRow = first.previousSiblingElement(QStringLiteral("Row"));
            report.insertPageBreak();
            report.pageFill += height;
            breaks = 1;
        } else {
            // Taller than a page: it flows over as many pages as it needs, a page ending before
            // the row that no longer fits. A row taller than a page keeps one to itself.
            for (QDomElement row = first; !row.isNull();
                 row = row.nextSiblingElement(QStringLiteral("Row"))) {
                const int rowHeight = report.rowHeight(row, false);
                if (report.pageFill + rowHeight > report.pageHeight
                    && report.pageFill > report.pageStartHeight) {
                    report.currentRow = row.previousSiblingElement(QStringLiteral("Row"));
                    report.insertPageBreak();
                    ++breaks;
                }
                report.pageFill += rowHeight;
                if (row == last)
                    break;
            }
        }
    } else {
        report.pageFill += height;
    }
    report.currentRow = last;
    report.lastMeasuredRow = last;
    return breaks;
}

void numberSheetPages(XmlReport &report)
{
    const QString excelNamespace = QStringLiteral("urn:schemas-microsoft-com:office:excel");
    for (QDomElement sheet = report.workbook.firstChildElement(QStringLiteral("Worksheet"));
         !sheet.isNull(); sheet = sheet.nextSiblingElement(QStringLiteral("Worksheet"))) {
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

QString saveDocument(XmlReport &report, const QString &path)
{
    report.setPrintArea(report.rowCount(), report.columnCount(), false);
    if (report.save(path, false))
        return path;
    // Nothing is printed of a file that is not there, nor of an older one of the same name.
    showWriteFailure(path, report.errorString());
    return QString();
}
