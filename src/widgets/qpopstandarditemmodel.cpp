/*
 * Fills a table model with display text, from an SQL result or from a flat list, and keeps check
 * marks as a role beside the text. Both fills take the same path: empty the model, insert all
 * columns and rows, write the cells with the model's signals held back, add distinctions to shared
 * names, then announce one change for the whole range. Formats, alignments and check columns are
 * read during a fill, so they have to be set before it; a later change leaves the cells already
 * written as they are.
 */
#include "qpopstandarditemmodel.h"

#include "QGUIExtender.h"
#include "commonutilities.h"

#include <QApplication>
#include <QDate>
#include <QHash>
#include <QSignalBlocker>
#include <QSqlRecord>

namespace {

// The one alignment the model chooses by itself: values that read as numbers or times.
const int valueAlignment = Qt::AlignRight | Qt::AlignVCenter;

// Types outside this list, such as a 64-bit integer or a date with time, get no alignment of their
// own.
bool alignedByType(const QVariant &value)
{
    switch (int(value.type())) {
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return true;
    default:
        return false;
    }
}

QList<QVariant> formatKey(int column)
{
    return { QVariant(column) };
}

} // namespace

QPopStandardItemModel::QPopStandardItemModel(QObject *parent)
    : QStandardItemModel(parent)
    , database(mainDatabase)
{ }

// With blankCheckText on, the value's text is not kept anywhere in the cell; only the check state
// tells what it was.
void QPopStandardItemModel::setCheckCell(const QModelIndex &cell, const QString &text, bool checked)
{
    setData(cell, blankCheckText ? QString() : text, Qt::EditRole);
    setData(cell, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void QPopStandardItemModel::populate(const QString &query, bool decorate)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int aligned = alignments.size();
    // This also drops the header texts, so column titles have to be set again after every fill.
    clear();
    if (!query.isEmpty()) {
        QSqlQuery result(liveDatabase(database));
        if (result.exec(query)) {
            const int columns = result.record().count();
            insertColumns(0, columns);
            // All rows at once: one insertion announced per fill, not one per row.
            insertRows(0, queryRowCount(result, database));
            // Held only from here on, so that views still hear of the inserted columns and rows.
            QSignalBlocker quiet(this);
            // Stops at whichever ends first, the inserted rows or the result, so a count that
            // differs from the rows fetched cannot write past the model.
            for (int row = 0; row < rowCount() && result.next(); ++row) {
                for (int column = 0; column < columns; ++column) {
                    const QVariant value = result.value(column);
                    const QModelIndex cell = index(row, column);
                    if (checkColumns.contains(column)) {
                        setCheckCell(cell, value.toString(), value.toBool());
                        continue;
                    }
                    setData(cell, formatValue(column, variantText(value)), Qt::EditRole);
                    if (!decorate)
                        continue;
                    // The list goes before the type: with two alignments, columns 0 and 1 use them
                    // whatever they hold, and an integer in column 2 goes right.
                    if (column < aligned)
                        setData(cell, alignments.at(column), Qt::TextAlignmentRole);
                    else if (alignedByType(value))
                        setData(cell, valueAlignment, Qt::TextAlignmentRole);
                }
                // Only the cells' own signals wait.
                quiet.unblock();
                // Handlers find the query standing on this row. They run before names are told
                // apart, so a text they write into a named column counts in that comparison.
                emit rowPopulated(row, result);
                quiet.reblock();
            }
            tellSharedNamesApart();
            quiet.unblock();
            announceCells();
        }
        errorMessage(nullptr, result);
    }
    QApplication::restoreOverrideCursor();
}

void QPopStandardItemModel::populate(const QStringList &list, int cols, bool decorate)
{
    const int aligned = alignments.size();
    clear();
    if (list.isEmpty() || cols <= 0)
        return;
    // Whole rows only: 7 texts with cols 3 give 2 rows, and the seventh text is not used.
    const int rows = list.size() / cols;
    insertColumns(0, cols);
    insertRows(0, rows);
    {
        const QSignalBlocker quiet(this);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < cols; ++column) {
                const QString &text = list.at(row * cols + column);
                const QModelIndex cell = index(row, column);
                if (checkColumns.contains(column)) {
                    // Unlike the query form, only a non-zero number counts as checked here.
                    setCheckCell(cell, text, text.toInt() != 0);
                    continue;
                }
                setData(cell, formatValue(column, text), Qt::EditRole);
                // All values are plain text here, so there is no type to align by; columns past
                // the list keep the default.
                if (decorate && column < aligned)
                    setData(cell, alignments.at(column), Qt::TextAlignmentRole);
            }
        }
        tellSharedNamesApart();
    }
    announceCells();
}

// Counts each shown name first and rewrites afterwards, because a rewritten name would no longer
// match its twins. Two rows "Shop" with distinctions "12" and "" count 2: the first becomes "Shop
// (12)", the second stays "Shop" as it has nothing to add.
void QPopStandardItemModel::tellSharedNamesApart()
{
    if (distinctionColumn <= PopNameColumn || distinctionColumn >= columnCount())
        return;
    for (const int column : qAsConst(namedColumns)) {
        QHash<QString, int> uses;
        for (int row = 0; row < rowCount(); ++row)
            ++uses[index(row, column).data().toString()];
        for (int row = 0; row < rowCount(); ++row) {
            const QModelIndex name = index(row, column);
            const QString distinction = index(row, distinctionColumn).data().toString();
            if (uses.value(name.data().toString()) > 1 && !distinction.isEmpty()) {
                const QString plain = name.data().toString();
                // Both texts go in through one arg() call, so a "%2" inside a name is left as it
                // is.
                setData(name, QStringLiteral("%1 (%2)").arg(plain, distinction), Qt::EditRole);
                // Only the cells rewritten here get this role; in the others the shown text is
                // itself the plain name.
                setData(name, plain, PopPlainNameRole);
            }
        }
    }
}

void QPopStandardItemModel::announceCells()
{
    // The cells of a fill are announced together once written: a combo box's completer filters
    // the whole list again at every change it hears of, so a signal per cell made a refill
    // cost rows × cells.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void QPopStandardItemModel::setColumnData(int column, const QVariant &value, int role)
{
    for (int row = 0; row < rowCount(); ++row)
        setData(index(row, column), value, role);
}

// Empty text, "0" and "false" give no mark; other texts do. With clearText the source is gone
// afterwards, so a second call on the same column would remove every mark.
void QPopStandardItemModel::checksFromValues(int column, bool clearText)
{
    for (int row = 0; row < rowCount(); ++row) {
        const QModelIndex cell = index(row, column);
        setData(cell, cell.data().toBool() ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        if (clearText)
            setData(cell, QString(), Qt::EditRole);
    }
}

// Unlike setChecked(), this does not ask whether column is a check column, so it gives marks to
// whichever column it is told.
void QPopStandardItemModel::setColumnChecked(int column, bool checked)
{
    setColumnData(column, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void QPopStandardItemModel::setChecked(int row, int column, bool checked)
{
    if (checkColumns.contains(column))
        setData(index(row, column), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// A cell without any check state compares as not checked, so toggleChecked() turns it to checked.
bool QPopStandardItemModel::isChecked(int row, int column) const
{
    return checkColumns.contains(column)
        && index(row, column).data(Qt::CheckStateRole) == QVariant(int(Qt::Checked));
}

void QPopStandardItemModel::toggleChecked(int row, int column)
{
    setChecked(row, column, !isChecked(row, column));
}

void QPopStandardItemModel::setColumnsAlignment(const QList<int> &alignments)
{
    this->alignments = alignments;
}

void QPopStandardItemModel::setColumnsFormat(const QList<int> &columns, int minDecimals,
                                             int maxDecimals, bool groupDigits)
{
    // formatValue() reads these three texts back by position, so their order must stay the same in
    // both places.
    const QStringList format { QString::number(minDecimals), QString::number(maxDecimals),
                               QString::number(groupDigits ? 1 : 0) };
    for (int column : columns)
        numberFormats.insert(formatKey(column), format, false);
}

// A number format goes first, so a formatted column never reaches the date test. That test looks
// at the shape alone, ten characters with hyphens at positions 4 and 7: "2024-03-05" becomes
// "05.03.2024", while a longer text with a time after the date is returned unchanged.
QString QPopStandardItemModel::formatValue(int column, const QString &text) const
{
    const auto format = numberFormats.find(formatKey(column));
    if (format != numberFormats.rows.cend()) {
        const QStringList &values = format.value();
        return formatNumber(text, values.at(0).toInt(), values.at(1).toInt(),
                            values.at(2).toInt() != 0);
    }
    // SQLite and the PostgreSQL server, with the same schema, hand dates over as ISO text; they
    // are shown as everywhere else. The main database decides, whichever database this model
    // reads.
    const QString driver = mainDatabase.driverName();
    if ((driver == QLatin1String("QSQLITE") || driver == QLatin1String("QPSQL"))
        && text.size() == 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-'))
        return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"))
            .toString(QStringLiteral("dd.MM.yyyy"));
    return text;
}
