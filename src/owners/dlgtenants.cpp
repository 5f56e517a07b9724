/*
 * Hosts PanelTenants in a window-modal window, forwards clearing and deletion to it and closes
 * when it reports a saved row.
 */
#include "dlgtenants.h"

#include "QGUIExtenderGui.h"
#include "paneltenants.h"

#include <QHBoxLayout>

DlgTenants::DlgTenants(QWidget *parent, const QString &initialCode, bool pickerMode)
    : QModMainWindow(parent, 1200, 800)
{
    setObjectName(QStringLiteral("DlgTenants"));
    setup(tr("Собственники"));
    setWindowModality(Qt::WindowModal);
    panel = new PanelTenants(centralWidget, initialCode, pickerMode);
    mainHLayout->addWidget(panel);
    // Connected whatever pickerMode is: the mode is handed to the panel and changes nothing here.
    connect(panel, &PanelTenants::rowSaved, this, &QWidget::close);
    installFilterOnChildren(this, this);
    moveToCenter();
}

void DlgTenants::operateClearing()
{
    panel->operateClearing(true);
}

void DlgTenants::operateDeletion()
{
    panel->operateDeletion();
}
