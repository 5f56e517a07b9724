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

bool breakFlowingPage(XmlReport &report)
{
    report.hasLastRow();
    const bool broken = report.needPageBreak(true);
    if (broken)
        report.insertPageBreak();
    report.hasLastRow();
    return broken;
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
