#ifndef QPOPLISTWIDGET_H
#define QPOPLISTWIDGET_H

#include <QListWidget>

class QAction;

// A list whose items carry a shown text and a hidden code (Qt::UserRole) and, in a checkable
// list, a check box. It is filled from SQL, from a flat list of texts, or level by level from a
// parent-child link table (a tree shown as an indented list); the caller reads back the codes
// or texts of the checked (or selected) items, or the OR of the codes when they are bit values.
class QPopListWidget : public QListWidget
{
    Q_OBJECT
public:
    enum ListFlags {
        Checkable = 0x01, // items carry check boxes; the menu offers marking
        Editable = 0x02 // the menu offers deletion and clearing (when not checkable)
    };

    QPopListWidget(int flags, QWidget *parent);

    const int flags;
    QString query; // the last statement given to populate(QString)
    QString rootQuery; // the top level of a tree-shaped list
    QString childQuery; // the children of one item, "%1" standing for the item's own code
    int maxLevel = -1; // the deepest level populateTree() fills, the top being 0; -1 no limit

    QAction *actSelection;
    QAction *actUnselection;
    QAction *actInvertion;
    QAction *actSelectionAll;
    QAction *actUnselectionAll;
    QAction *actDeletion;
    QAction *actClearing;

    // Column 0 is the text, column 1 the code, a third column (if any) the check mark.
    void populate(const QString &query);
    // cols texts a row: the text, then the code; the rows whose text is in checkedFirst come
    // first, checked, in the order of checkedFirst.
    void populate(const QStringList &list, int cols, const QStringList &checkedFirst);
    void setTreeQueries(const QString &table, const QString &linkTable, const QString &codeColumn,
                        const QString &nameColumn, QString condition, const QString &childColumn,
                        const QString &parentColumn);
    // Each item's code is the path of the codes of its ancestors and its own, joined by "~".
    void populateTree(const QString &parentPath, int level);

    // The OR of the codes of the checked (or, in a list without check boxes, selected) items.
    int checkedFlags() const;
    void setCheckedFlags(int flags);
    void setCheckedTexts(const QStringList &texts);
    void setCheckedCodes(const QStringList &codes);
    // Of every item with all; otherwise of the checked items of a checkable list, or of the
    // selected items of another list.
    Q_INVOKABLE QStringList codes(bool all) const;
    Q_INVOKABLE QStringList texts(bool all) const;

signals:
    void contentChanged();

public slots:
    void operateSelection();
    void operateUnselection();
    void operateInvertion();
    void operateSelectionAll();
    void operateUnselectionAll();
    void operateDeletion();
    // Also removes every check mark of a checkable list.
    void clearSelection();
    void itemClickedReaction(QListWidgetItem *item);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool isCheckable() const { return flags & Checkable; }
    QListWidgetItem *appendItem(const QString &text, const QVariant &code);
    void markItems(Qt::CheckState state, bool invert, bool selectedOnly);
    QList<QListWidgetItem *> chosenItems(bool all) const;
    QAction *newAction(const QString &text);
};

#endif // QPOPLISTWIDGET_H
