#ifndef QBASEPANEL_H
#define QBASEPANEL_H

#include <QSqlQuery>
#include <QWidget>

class QHBoxLayout;
class QMenu;
class QPushButton;
class QVBoxLayout;

// Construction flags of the record panels, kept for the panel's life.
enum PanelFlags {
    DeferredInit = 0x01, // initialise from a 100 ms timer, once the owner has built the panel
    FitRowHeights = 0x02, // give every list row the table's row height after each fill
    EmitSignals = 0x04, // emit saved(), deleted() and rowSaved(QString)
    NoInitialFocus = 0x08, // the first clearing leaves the focus where it is
    HideList = 0x10, // hide the list combo box and its caption
    GroupDeletion = 0x20, // delete every selected row when several are selected
    KeepTableRow = 0x40 // keep the list's current row number across refills
};

// The root of every panel: a main layout ending in the confirm button, a context menu the
// panel fills, and the panel's database-error report.
class QBasePanel : public QWidget
{
    Q_OBJECT
public:
    explicit QBasePanel(QWidget *parent = nullptr);

    QVBoxLayout *mainVLayout;
    QHBoxLayout *pbOkLayout;
    QPushButton *pbOk;

    virtual void formContextMenu(QMenu *menu);
    // Reports a failed statement in an error window owned by the panel; nothing when the query
    // holds no error. operation: 0 summary loading, 1 save, 2 load, 3 delete.
    virtual void errorMessage(const QSqlQuery &query, int operation);

signals:
    void focusIn(QWidget *widget);
    void focusOut(QWidget *widget);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};

#endif // QBASEPANEL_H
