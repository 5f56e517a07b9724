/*
 * Loads a tree kept in a record table and a parent-child link table, and saves what dragging rows
 * changes in it. setTreeQueries has to come first: it builds the statements that loading and
 * moving fill with record codes. populateTree and appendTreeRow call each other depth-first, so a
 * record's descendants stand directly under its row. A drop goes from dropEvent to
 * moveSelectedRows, which moves the rows on screen and has saveParent rewrite their links; the
 * whole tree is then loaded again. Column 0 holds the record's code and is hidden.
 */
#include "qtreetablewidget.h"

#include "QGUIExtender.h"
#include "qsqlquerywithlog.h"
#include "transactions.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSqlRecord>

namespace {

const char itemModelDragFormat[] = "application/x-qabstractitemmodeldatalist";

// The indentation of a tree-column text: five blanks per level.
QString levelIndent(int level)
{
    // Level 2 gives 10 blanks; a negative level gives none.
    return QString(qMax(0, 5 * level), QLatin1Char(' '));
}

// A statement template with the record's code for "%1" and its parent's for "%2". The codes
// are spliced in unquoted, so only whole numbers are accepted (callers check).
QString filledStatement(const QString &statement, const QString &key,
                        const QString &parentKey = QString())
{
    return QString(statement)
        .replace(QLatin1String("%1"), key)
        .replace(QLatin1String("%2"), parentKey);
}

} // namespace

void QTreeTableWidget::setTreeQueries(const QString &table, const QString &linkTable,
                                      const QString &codeColumn, const QString &nameColumn,
                                      const QString &condition, const QString &childColumn,
                                      const QString &parentColumn, int treeColumn)
{
    this->treeColumn = treeColumn;
    // A condition is joined by AND to the test on the code column that ends both record queries.
    // It gets no brackets here, so one containing OR must bring its own.
    const QString where = condition.isEmpty() ? condition : condition + QStringLiteral(" AND ");
    const QString records = QStringLiteral("SELECT ") + codeColumn + QStringLiteral(", ")
        + nameColumn + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + where
        + QStringLiteral(" ") + codeColumn;
    // Roots are the records that no link names as a child. ORDER BY 2 sorts by the second selected
    // column, the name.
    rootQuery = records + QStringLiteral(" NOT IN (SELECT ") + childColumn
        + QStringLiteral(" FROM ") + linkTable + QStringLiteral(") ORDER BY 2");
    childQuery = records + QStringLiteral(" IN (SELECT ") + childColumn + QStringLiteral(" FROM ")
        + linkTable + QStringLiteral(" WHERE ") + parentColumn
        + QStringLiteral(" = %1) ORDER BY 2");
    parentQuery = QStringLiteral("SELECT ") + parentColumn + QStringLiteral(" FROM ") + linkTable
        + QStringLiteral(" WHERE ") + childColumn + QStringLiteral(" = %1");
    unlinkQuery = QStringLiteral("DELETE FROM ") + linkTable + QStringLiteral(" WHERE ")
        + childColumn + QStringLiteral(" = %1");
    linkQuery = QStringLiteral("INSERT INTO ") + linkTable + QStringLiteral(" (") + childColumn
        + QStringLiteral(", ") + parentColumn + QStringLiteral(") VALUES (%1, %2)");
}

// Level 0 starts afresh from rootQuery; a deeper level appends the children of parentKey. The
// returned count tells appendTreeRow whether its row has children, and is 0 when the query fails.
int QTreeTableWidget::populateTree(const QString &parentKey, int level)
{
    QSqlQuery query(liveDatabase());
    QString statement;
    if (level == 0) {
        clearContents();
        loadingBranch.clear();
        statement = rootQuery;
    } else if (!childQuery.isEmpty() && isIntegerKey(parentKey)) {
        statement = filledStatement(childQuery, parentKey);
    }

    int result = 0;
    if (!statement.isEmpty() && query.exec(statement)) {
        const QString indent = levelIndent(level);
        const int columns = query.record().count();
        result = queryRowCount(query, mainDatabase);
        if (level == 0) {
            setColumnCount(columns);
            setColumnHidden(0, true);
        }
        while (query.next()) {
            QStringList values;
            for (int column = 0; column < columns; ++column)
                values.append(variantText(query.value(column)));
            appendTreeRow(values, indent, level);
        }
    }
    errorMessage(this, query);
    setUpColumns();
    if (level == 0 && branchFlagColumn >= 0 && branchFlagColumn < columnCount())
        setColumnHidden(branchFlagColumn, true);
    return result;
}

void QTreeTableWidget::appendTreeRow(const QStringList &values, const QString &indent, int level)
{
    const int row = rowCount();
    QTableWidget::insertRow(row);
    const int columns = qMin(values.size(), columnCount());
    for (int column = 0; column < columns; ++column) {
        const QString &value = values.at(column);
        auto *cell = new QUserSortedTableWidgetItem(formatValue(column, value));
        if (column < alignments.size())
            cell->setData(Qt::TextAlignmentRole, alignments.at(column));
        if (column == treeColumn)
            cell->setText(indent + value);
        if (checkColumns.contains(column)) {
            cell->setText(QString());
            cell->setCheckState(value.toInt() == 1 ? Qt::Checked : Qt::Unchecked);
        }
        cell->setFlags(editableColumns.contains(column) ? cell->flags() | Qt::ItemIsEditable
                                                        : cell->flags() & ~Qt::ItemIsEditable);
        setItem(row, column, cell);
    }

    if (treeColumn >= 0) {
        // A record that is its own ancestor is shown once more, as a leaf, and the load stops.
        const QString key = values.value(0);
        bool hasChildren = false;
        if (mayHaveChildren(row) && !loadingBranch.contains(key)) {
            // loadingBranch holds the codes from the root down to this row. If 5 is above 7 and 7
            // above 5, the second 5 is found here and not loaded again. Taking the code off
            // afterwards lets the same record load under another parent.
            loadingBranch.append(key);
            hasChildren = populateTree(key, level + 1) > 0;
            loadingBranch.removeLast();
        }
        // The icon waits for the recursive load, whose result decides it. The row number still
        // holds, as the children were appended below.
        setTreeIcon(row, hasChildren ? TreeIcon::Minus : TreeIcon::Blank);
        if (QTableWidgetItem *cell = item(row, treeColumn)) {
            cell->setData(LevelRole, level);
            cell->setData(ExpandedRole, true);
        }
    }
    applyRowHeight(row);
}

bool QTreeTableWidget::mayHaveChildren(int row) const
{
    // Without a flag column each row is queried for children. A row outside the table also passes,
    // which lets a drop below the last row through in moveSelectedRows.
    if (branchFlagColumn < 0 || branchFlagColumn >= columnCount() || row < 0 || row >= rowCount())
        return true;
    const QTableWidgetItem *cell = item(row, branchFlagColumn);
    return cell && textIsTrue(cell->data(Qt::DisplayRole).toString());
}

void QTreeTableWidget::dropEvent(QDropEvent *event)
{
    // Without tree queries there is nothing to move the rows in, nor to reload them from.
    if (rootQuery.isEmpty()) {
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        return;
    }
    if (event->dropAction() != Qt::MoveAction) {
        QTableWidget::dropEvent(event);
        return;
    }
    const QModelIndex target = indexAt(event->pos());
    const int targetRow = target.isValid() ? target.row() : rowCount();
    if (moveSelectedRows(event->mimeData(), targetRow))
        populateTree(QString(), 0);
    else
        event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

// Whether row is one of the dragged rows or lies inside the branch of one of them.
bool QTreeTableWidget::isInDraggedBranch(int row, const QList<int> &draggedRows) const
{
    // Climbs from row towards its root. A record put under its own descendant would close a loop
    // of links.
    for (int ancestor = row; ancestor >= 0; ancestor = parentRow(ancestor)) {
        if (draggedRows.contains(ancestor))
            return true;
    }
    return false;
}

bool QTreeTableWidget::moveSelectedRows(const QMimeData *data, int targetRow)
{
    // All tests come before the first change, so a refused drop leaves the tree as it was.
    const QList<int> rows = selectedRows();
    if (!data || !data->hasFormat(QLatin1String(itemModelDragFormat)) || !mayHaveChildren(targetRow)
        || rows.isEmpty() || isInDraggedBranch(targetRow, rows))
        return false;

    const int targetLevel = rowLevel(targetRow);
    bool visible = true;
    QString parentKey;
    int position = targetRow;
    if (targetLevel >= 0) {
        // The target gains a child, so its icon can't stay Blank; under a collapsed target the
        // moved rows are hidden.
        visible = isExpanded(targetRow);
        setTreeIcon(targetRow, visible ? TreeIcon::Minus : TreeIcon::Plus);
        if (const QTableWidgetItem *code = item(targetRow, 0))
            parentKey = code->text();
        position = targetRow + 1;
    }

    const int firstLevel = rowLevel(rows.first());
    // Where each row still to move stands now: every move inserts a row at the position and
    // removes the source, which shifts the rows below either of them.
    QList<int> pending = rows;
    while (!pending.isEmpty()) {
        const int source = pending.takeFirst();
        const QTableWidgetItem *code = item(source, 0);
        const QString key = code ? code->text() : QString();
        const int level = rowLevel(source);
        // moveRow inserts before it reads, so a source at or below the position has slipped one
        // row down by then.
        const int from = source >= position ? source + 1 : source;
        // Depth inside a moved branch is kept: with target level 1 and first level 2, a row of
        // level 3 gets 3 + 1 - 2 + 1 = 3, and the first row gets 2.
        moveRow(from, position, level + targetLevel - firstLevel + 1, visible);
        // Moving row 2 to position 5 turns a pending 3 into 2. Moving row 7 to position 3 takes a
        // pending 8 to 9 and back to 8.
        for (int &row : pending) {
            if (row >= position)
                ++row;
            if (row > from)
                --row;
        }
        // For a source above, insertion and removal cancel out and the same position is already
        // behind the moved row; for one below, the position must advance.
        position = from < position ? position : position + 1;
        // Rows deeper in a moved branch stay linked to the parent they travel with.
        if (level == firstLevel)
            saveParent(key, parentKey);
    }
    return true;
}

void QTreeTableWidget::moveRow(int from, int to, int level, bool visible)
{
    insertRow(to, level);
    for (int column = 0; column < columnCount(); ++column) {
        // takeItem gives up the table's ownership of the cell, so removing the old row later
        // doesn't delete it.
        if (QTableWidgetItem *cell = takeItem(from, column))
            setItem(to, column, cell);
    }
    if (isRowHidden(from) || !visible)
        setRowHidden(to, true);
    if (treeColumn >= 0) {
        if (QTableWidgetItem *cell = item(to, treeColumn)) {
            cell->setText(levelIndent(level) + cell->text().trimmed());
            cell->setData(LevelRole, level);
        }
    }
    removeRow(from);
}

bool QTreeTableWidget::saveParent(const QString &key, const QString &parentKey)
{
    if (!isIntegerKey(key) || (!parentKey.isEmpty() && !isIntegerKey(parentKey)))
        return false;
    return runTransaction(this, [&] {
        QSqlQueryWithLog query(mainDatabase);
        bool saved = true;
        // A record already under this parent is not written. Otherwise all its links are deleted
        // before the new one is added, which leaves it one parent, or none when parentKey is empty
        // and it becomes a root.
        if (selectText(filledStatement(parentQuery, key)) != parentKey) {
            saved = query.exec(filledStatement(unlinkQuery, key));
            if (saved && !parentKey.isEmpty())
                saved = query.exec(filledStatement(linkQuery, key, parentKey));
        }
        errorMessage(this, query);
        return saved;
    });
}
