#ifndef MARKINGACTIONS_H
#define MARKINGACTIONS_H

#include <QAction>
#include <QList>

// The seven marking actions that the tables with check columns offer in their context menus.
// A table keeps them in its act* members and runs them through its operate* slots.

// Creates the actions as children of the table, each wired to its slot.
template<class Table> void createMarkingActions(Table *table)
{
    const auto action = [table](const QString &text, void (Table::*slot)()) {
        auto *created = new QAction(text, table);
        QObject::connect(created, &QAction::triggered, table, slot);
        return created;
    };
    table->actSelection = action(Table::tr("Отметить"), &Table::operateSelection);
    table->actSelectionSelected
        = action(Table::tr("Отметить выбранных"), &Table::operateSelectionSelected);
    table->actUnselection = action(Table::tr("Убрать отметки"), &Table::operateUnselection);
    table->actUnselectionSelected
        = action(Table::tr("Убрать отметки у выбранных"), &Table::operateUnselectionSelected);
    table->actInvertion = action(Table::tr("Инвертировать"), &Table::operateInvertion);
    table->actSelectionAll = action(Table::tr("Отметить все"), &Table::operateSelectionAll);
    table->actUnselectionAll
        = action(Table::tr("Убрать отметки у всех"), &Table::operateUnselectionAll);
}

// The actions in the order of the menu.
template<class Table> QList<QAction *> markingActions(const Table *table)
{
    return { table->actSelection,           table->actUnselection, table->actSelectionSelected,
             table->actUnselectionSelected, table->actInvertion,   table->actSelectionAll,
             table->actUnselectionAll };
}

#endif // MARKINGACTIONS_H
