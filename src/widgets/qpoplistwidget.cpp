/*
 * Fills a list from a query, a flat list of texts or a tree of linked records, and reports which
 * items the user has chosen. An item keeps its code under Qt::UserRole, and in a tree that code is
 * the whole path from the root. In a checkable list the check marks decide what is chosen,
 * otherwise the selection does; chosenItems() makes that distinction for the methods that read
 * codes, texts or flags. The menu commands for marking go through markItems(). Deleting, clearing
 * from the menu and dropping emit contentChanged(), while filling and marking do not.
 */
#include "qpoplistwidget.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Joins the codes of a tree path. A code in a tree must not contain this character, because
// populateTree() splits the path at it to find the parent.
const QChar pathSeparator = QLatin1Char('~');

Qt::CheckState checkState(bool checked)
{
    return checked ? Qt::Checked : Qt::Unchecked;
}

// A third column, when the result has one, tells whether the item starts checked.
Qt::CheckState stateOfRow(const QSqlQuery &query, int columns)
{
    // The column count is tested first, so a result of two columns is never asked for a third. A
    // NULL there reads as unchecked.
    return checkState(columns >= 3 && query.value(2).toBool());
}

// Codes come from the database, not from the user, but are still no part of the SQL text.
QString codeLiteral(const QString &code)
{
    return isIntegerKey(code) ? code : sqlQuoted(code);
}

} // namespace

QPopListWidget::QPopListWidget(int flags, QWidget *parent)
    : QListWidget(parent)
    , flags(flags)
{
    // The form helpers know the list by this name.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QPopListWidget"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setFontWeight(this, QFont::Normal);

    actSelection = newAction(tr("Отметить"));
    actUnselection = newAction(tr("Убрать отметки"));
    actInvertion = newAction(tr("Инвертировать"));
    actSelectionAll = newAction(tr("Отметить все"));
    actUnselectionAll = newAction(tr("Убрать отметки у всех"));
    actDeletion = newAction(tr("Удалить"));
    actClearing = newAction(tr("Очистить"));
    connect(actSelection, &QAction::triggered, this, &QPopListWidget::operateSelection);
    connect(actUnselection, &QAction::triggered, this, &QPopListWidget::operateUnselection);
    connect(actInvertion, &QAction::triggered, this, &QPopListWidget::operateInvertion);
    connect(actSelectionAll, &QAction::triggered, this, &QPopListWidget::operateSelectionAll);
    connect(actUnselectionAll, &QAction::triggered, this, &QPopListWidget::operateUnselectionAll);
    connect(actDeletion, &QAction::triggered, this, &QPopListWidget::operateDeletion);
    connect(actClearing, &QAction::triggered, this, &QListWidget::clear);
    // Slots run in the order they were connected, so listeners hear of the change when the list is
    // already empty.
    connect(actClearing, &QAction::triggered, this, &QPopListWidget::contentChanged);

    // The connection is decided once, at construction; a list that became checkable later would
    // not toggle on a click beside the box.
    if (isCheckable())
        connect(this, &QListWidget::itemClicked, this, &QPopListWidget::itemClickedReaction);
}

QAction *QPopListWidget::newAction(const QString &text)
{
    return new QAction(text, this);
}

// Creating the item with the list as parent appends it at the end. Without a valid code the role
// stays unset, and codes() then gives an empty string for the item.
QListWidgetItem *QPopListWidget::appendItem(const QString &text, const QVariant &code)
{
    auto *item = new QListWidgetItem(text, this);
    if (code.isValid())
        item->setData(Qt::UserRole, code);
    return item;
}

// The first column of the result is shown and the second becomes the code. An empty query is
// remembered too and leaves the list empty.
void QPopListWidget::populate(const QString &query)
{
    clear();
    this->query = query;
    if (query.isEmpty())
        return;
    QSqlQuery result(liveDatabase());
    if (result.exec(query)) {
        const int columns = result.record().count();
        while (result.next()) {
            QListWidgetItem *item = appendItem(result.value(0).toString(), result.value(1));
            if (isCheckable())
                item->setCheckState(stateOfRow(result, columns));
        }
    }
    errorMessage(nullptr, result);
}

void QPopListWidget::populate(const QStringList &list, int cols, const QStringList &checkedFirst)
{
    clear();
    if (list.isEmpty() || cols <= 0)
        return;
    // Rows of text and code; a trailing incomplete row is dropped.
    struct Row
    {
        QString text;
        QVariant code;
    };
    QList<Row> rows;
    // Five texts with cols 2 give rows starting at 0 and 2; the text at 4 is dropped, as 4 + 2
    // exceeds 5. With one column the items have no code, and columns after the second are ignored.
    for (int start = 0; start + cols <= list.size(); start += cols)
        rows.append({ list.at(start), cols == 1 ? QVariant() : QVariant(list.at(start + 1)) });

    // A row named in checkedFirst is chosen by its shown text.
    for (const QString &first : checkedFirst) {
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i).text != first)
                continue;
            QListWidgetItem *item = appendItem(rows.at(i).text, rows.at(i).code);
            if (isCheckable())
                item->setCheckState(Qt::Checked);
            // Taking the row out keeps it from being listed again below. Each name takes one row,
            // so a name given twice takes the next row with the same text, and an unknown name
            // adds nothing.
            rows.removeAt(i);
            break;
        }
    }
    for (const Row &row : qAsConst(rows)) {
        QListWidgetItem *item = appendItem(row.text, row.code);
        if (isCheckable())
            item->setCheckState(Qt::Unchecked);
    }
}

void QPopListWidget::setTreeQueries(const QString &table, const QString &linkTable,
                                    const QString &codeColumn, const QString &nameColumn,
                                    QString condition, const QString &childColumn,
                                    const QString &parentColumn)
{
    if (!condition.isEmpty())
        condition += QLatin1String(" AND ");
    // The code column ends this common part, so that NOT IN or IN can follow it directly. Roots
    // are the records that never appear as a child in the link table.
    const QString select = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 %2")
                               .arg(nameColumn, codeColumn, table, condition);
    rootQuery = select
        + QStringLiteral(" NOT IN (SELECT %1 FROM %2) ORDER BY %3")
              .arg(childColumn, linkTable, nameColumn);
    // The placeholder %1 is passed in as a value and so survives in the finished text. With parent
    // column P and name column N the query ends in "WHERE P = %1) ORDER BY N", ready for
    // populateTree() to put in a code.
    childQuery = select
        + QStringLiteral(" IN (SELECT %1 FROM %2 WHERE %3 = %4) ORDER BY %5")
              .arg(childColumn, linkTable, parentColumn, QStringLiteral("%1"), nameColumn);
}

// Lists the records depth first, so that children follow directly below their parent. An empty
// path starts over with the roots. For the path "7~12" at level 2, a child 30 gets the code
// "7~12~30" and an indent of eight spaces.
void QPopListWidget::populateTree(const QString &parentPath, int level)
{
    // A negative maxLevel sets no limit; with 0, a run started at level 0 shows the roots alone.
    if (maxLevel >= 0 && level > maxLevel)
        return;
    QString statement;
    QStringList ancestors;
    if (parentPath.isEmpty()) {
        clear();
        statement = rootQuery;
    } else {
        // For "7~12" the ancestors are 7 and 12, and 12 is the parent asked for. A record 7 found
        // below it is still listed, as "7~12~7", but gets no children, which ends the recursion.
        ancestors = parentPath.split(pathSeparator);
        statement
            = QString(childQuery).replace(QLatin1String("%1"), codeLiteral(ancestors.constLast()));
    }
    if (statement.isEmpty())
        return;
    // Each call has its own query object, since the recursion runs while this result is still
    // being read.
    QSqlQuery result(liveDatabase());
    if (result.exec(statement)) {
        const int columns = result.record().count();
        while (result.next()) {
            const QString code = result.value(1).toString();
            const QString path = parentPath.isEmpty() ? code : parentPath + pathSeparator + code;
            // Four spaces of indent per level.
            QListWidgetItem *item = appendItem(
                QString(4 * level, QLatin1Char(' ')) + result.value(0).toString(), path);
            if (isCheckable())
                item->setCheckState(stateOfRow(result, columns));
            // A record linked under itself, directly or further down, is not descended into
            // again.
            if (!ancestors.contains(code))
                populateTree(path, level + 1);
        }
    }
    errorMessage(this, result);
}

QList<QListWidgetItem *> QPopListWidget::chosenItems(bool all) const
{
    QList<QListWidgetItem *> chosen;
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem *it = item(row);
        const bool taken
            = all || (isCheckable() ? it->checkState() == Qt::Checked : it->isSelected());
        if (taken)
            chosen.append(it);
    }
    return chosen;
}

// Combines the codes as bits: chosen items with codes 1 and 4 give 5, and no chosen item gives 0.
int QPopListWidget::checkedFlags() const
{
    int result = 0;
    for (const QListWidgetItem *it : chosenItems(false))
        result |= it->data(Qt::UserRole).toInt();
    return result;
}

// An item is checked when its code shares at least one bit with flags. With 5, the codes 1 and 4
// are checked and 2 is unchecked; a combined code 3 is checked too, since 3 & 5 is 1.
void QPopListWidget::setCheckedFlags(int flags)
{
    if (!isCheckable())
        return;
    for (int row = 0; row < count(); ++row)
        item(row)->setCheckState(checkState(item(row)->data(Qt::UserRole).toInt() & flags));
}

// Texts are compared whole, and in a tree the leading spaces of the indent belong to the text.
void QPopListWidget::setCheckedTexts(const QStringList &texts)
{
    if (!isCheckable())
        return;
    for (int row = 0; row < count(); ++row)
        item(row)->setCheckState(checkState(texts.contains(item(row)->text())));
}

// In a tree the codes to pass are full paths such as "7~12", the same form that codes() returns.
void QPopListWidget::setCheckedCodes(const QStringList &codes)
{
    if (!isCheckable())
        return;
    for (int row = 0; row < count(); ++row)
        item(row)->setCheckState(
            checkState(codes.contains(item(row)->data(Qt::UserRole).toString())));
}

QStringList QPopListWidget::codes(bool all) const
{
    QStringList result;
    for (const QListWidgetItem *it : chosenItems(all))
        result.append(it->data(Qt::UserRole).toString());
    return result;
}

QStringList QPopListWidget::texts(bool all) const
{
    QStringList result;
    for (const QListWidgetItem *it : chosenItems(all))
        result.append(it->text());
    return result;
}

// When inverting, state is ignored. Setting a check state gives an item a check box even in a
// plain list, so the menu offers these commands to checkable lists only and clearSelection() tests
// first.
void QPopListWidget::markItems(Qt::CheckState state, bool invert, bool selectedOnly)
{
    const QList<QListWidgetItem *> items = selectedOnly ? selectedItems() : chosenItems(true);
    for (QListWidgetItem *it : items) {
        if (invert)
            it->setCheckState(checkState(it->checkState() != Qt::Checked));
        else
            it->setCheckState(state);
    }
}

void QPopListWidget::operateSelection()
{
    markItems(Qt::Checked, false, true);
}

void QPopListWidget::operateUnselection()
{
    markItems(Qt::Unchecked, false, true);
}

void QPopListWidget::operateInvertion()
{
    markItems(Qt::Checked, true, true);
}

void QPopListWidget::operateSelectionAll()
{
    markItems(Qt::Checked, false, false);
}

void QPopListWidget::operateUnselectionAll()
{
    markItems(Qt::Unchecked, false, false);
}

void QPopListWidget::operateDeletion()
{
    // Deleting an item also takes it out of the list. The signal follows even when nothing was
    // selected.
    qDeleteAll(selectedItems());
    emit contentChanged();
}

// Hides the method of the base class, which is not virtual: a call through a base pointer clears
// the selection but leaves the check marks.
void QPopListWidget::clearSelection()
{
    if (isCheckable())
        markItems(Qt::Unchecked, false, false);
    QListWidget::clearSelection();
}

void QPopListWidget::itemClickedReaction(QListWidgetItem *item)
{
    if (!isCheckable() || !item)
        return;
    // The check box, a square of the item's height at its left, toggles by itself; the rest
    // of the item toggles here, so that a click anywhere toggles exactly once.
    const int cursorX = QCursor::pos().x();
    // With an item starting at screen x 100, 20 high and 150 wide, a click toggles here from x 120
    // to 250; further left is the box itself.
    const QRect rect = visualItemRect(item);
    const QPoint left = mapToGlobal(rect.topLeft());
    const QPoint right = mapToGlobal(rect.bottomRight() + QPoint(1, 1));
    if (cursorX >= left.x() + rect.height() && cursorX <= right.x())
        item->setCheckState(checkState(item->checkState() != Qt::Checked));
}

void QPopListWidget::contextMenuEvent(QContextMenuEvent *event)
{
    QList<QAction *> actions;
    if (isCheckable())
        actions
            = { actSelection, actUnselection, actInvertion, actSelectionAll, actUnselectionAll };
    else if (flags & Editable)
        actions = { actDeletion, actClearing };
    if (actions.isEmpty())
        return;
    // The actions belong to the list, not to the menu, so they outlive it and serve the next one.
    QMenu menu(this);
    menu.addActions(actions);
    menu.exec(event->globalPos());
}

void QPopListWidget::dropEvent(QDropEvent *event)
{
    // The base class moves the items first, so that listeners find the new order.
    QListWidget::dropEvent(event);
    emit contentChanged();
}
