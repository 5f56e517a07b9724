#include "qpopstandarditemmodel.h"

#include "QGUIExtender.h"

#include <QApplication>
#include <QDate>
#include <QSqlRecord>

QPopStandardItemModel::QPopStandardItemModel(QObject *parent)
    : QStandardItemModel(parent)
    , database(mainDatabase)
{ }

void QPopStandardItemModel::populate(const QString &query, bool decorate)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int aligned = alignments.size();
    clear();
    if (!query.isEmpty()) {
        QSqlQuery result(database);
        if (result.exec(query)) {
            const int columns = result.record().count();
            insertColumns(0, columns);
            // All rows at once: one insertion announced per fill, not one per row.
            insertRows(0, queryRowCount(result, database));
            for (int row = 0; row < rowCount() && result.next(); ++row) {
                for (int column = 0; column < columns; ++column) {
                    const QVariant value = result.value(column);
                    const QModelIndex cell = index(row, column);
                    if (checkColumns.contains(column)) {
                        setData(cell, blankCheckText ? QString() : value.toString(), Qt::EditRole);
                        setData(cell, value.toBool() ? Qt::Checked : Qt::Unchecked,
                                Qt::CheckStateRole);
                        continue;
                    }
                    setData(cell, formatValue(column, variantText(value)), Qt::EditRole);
                    if (!decorate)
                        continue;
                    if (column < aligned) {
                        setData(cell, alignments.at(column), Qt::TextAlignmentRole);
                    } else if (value.type() == QVariant::Int || value.type() == QVariant::Double
                               || value.type() == QVariant::Date
                               || value.type() == QVariant::Time) {
                        setData(cell, int(Qt::AlignRight | Qt::AlignVCenter),
                                Qt::TextAlignmentRole);
                    }
                }
                emit rowPopulated(row, result);
            }
        }
        errorMessage(nullptr, result);
    }
    QApplication::restoreOverrideCursor();
}

void QPopStandardItemModel::setColumnsAlignment(const QList<int> &alignments)
{
    this->alignments = alignments;
}

QString QPopStandardItemModel::formatValue(int, const QString &text) const
{
    // SQLite hands dates over as ISO text; they are shown as everywhere else.
    if (mainDatabase.driverName() == QLatin1String("QSQLITE") && text.size() == 10
        && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-'))
        return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"))
            .toString(QStringLiteral("dd.MM.yyyy"));
    return text;
}
