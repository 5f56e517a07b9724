/*
 * Hosts a PanelPersons in a window-modal window and forwards clearing and deletion to it. The
 * constructor creates the panel before anything else, since the forwarding slots use it without a
 * null check.
 */
#include "dlgpersons.h"

#include "QGUIExtenderGui.h"
#include "panelpersons.h"

#include <QHBoxLayout>

DlgPersons::DlgPersons(QWidget *parent, const QString &filterTable, const QString &initialCode,
                       bool pickerMode, const QString &tablePrefix)
    : QModMainWindow(parent, 1024, 768)
{
    setupPanel(filterTable, initialCode, pickerMode, tablePrefix);
    installFilterOnChildren(this, this);
    moveToCenter();
}

void DlgPersons::setupPanel(const QString &filterTable, const QString &initialCode, bool pickerMode,
                            const QString &tablePrefix)
{
    setup(tr("Физические лица"));
    setWindowModality(Qt::WindowModal);
    panel = new PanelPersons(centralWidget, filterTable, initialCode, pickerMode, tablePrefix);
    mainHLayout->addWidget(panel);
    // close() takes no argument, so the saved key is dropped here; callers connect to the panel
    // themselves.
    connect(panel, &PanelPersons::rowSaved, this, &QWidget::close);
}

void DlgPersons::operateClearing()
{
    panel->operateClearing(true);
}

void DlgPersons::operateDeletion()
{
    panel->operateDeletion();
}
