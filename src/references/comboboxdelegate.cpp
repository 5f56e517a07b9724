/*
 * Translates between the integer codes in a model and the texts in items, for painting as well as
 * editing. The view calls createEditor(), setEditorData() and, on commit, setModelData(); the code
 * travels through the combo box as the user data of each entry.
 */
#include "comboboxdelegate.h"

#include <QColor>
#include <QComboBox>
#include <QIcon>

ComboBoxDelegate::ComboBoxDelegate(QObject *parent)
    : QItemDelegate(parent)
{ }

void ComboBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    QStyleOptionViewItem cell(option);
    // A cell without a number counts as code 0, and a code missing from items is painted as empty
    // text.
    const int code = index.model() ? index.data(Qt::DisplayRole).toInt() : 0;
    const QString text = items.value(code);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    if (foreground.isValid()) {
        const QColor colour = foreground.value<QColor>();
        if (colour.isValid())
            cell.palette.setBrush(QPalette::Text, colour);
    }
    cell.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    drawDisplay(painter, cell, cell.rect, text);
    drawFocus(painter, cell, cell.rect);
}

QWidget *ComboBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &) const
{
    auto *editor = new QComboBox(parent);
    // QMap iterates by ascending key, so the entries stand in order of code, not of text.
    for (auto item = items.constBegin(); item != items.constEnd(); ++item)
        editor->addItem(QIcon(), item.value(), item.key());
    // Tab, Enter and Esc commit or close the editor as in every item view.
    editor->installEventFilter(const_cast<ComboBoxDelegate *>(this));
    return editor;
}

void ComboBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    const int found = combo->findData(index.data(Qt::EditRole).toInt(), Qt::UserRole,
                                      Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A code that is not in the list leaves the editor on the entry it already shows.
    if (found >= 0)
        combo->setCurrentIndex(found);
}

void ComboBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    // An editor with nothing chosen leaves the model's code untouched.
    if (combo->currentIndex() >= 0)
        model->setData(index, combo->currentData(Qt::UserRole).toInt(), Qt::EditRole);
}

void ComboBoxDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}
