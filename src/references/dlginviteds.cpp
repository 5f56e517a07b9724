/*
 * Wraps a PanelInviteds in a window-modal window: the panel does the editing, and the window
 * passes the clear and delete commands on to it. The event filter is installed after setupPanel(),
 * when the panel's widgets already exist.
 */
#include "dlginviteds.h"

#include "QGUIExtenderGui.h"
#include "panelinviteds.h"

#include <QHBoxLayout>

DlgInviteds::DlgInviteds(QWidget *parent, const QString &initialCode, bool pickerMode)
    : QModMainWindow(parent, 1200, 800)
{
    setupPanel(initialCode, pickerMode);
    installFilterOnChildren(this, this);
    moveToCenter();
}

void DlgInviteds::setupPanel(const QString &initialCode, bool pickerMode)
{
    setup(tr("Приглашённые на собрание"));
    setWindowModality(Qt::WindowModal);
    panel = new PanelInviteds(centralWidget, initialCode, pickerMode);
    mainHLayout->addWidget(panel);
    // Closing deletes the window later, so the rest of the panel's save still runs.
    connect(panel, &PanelInviteds::rowSaved, this, &QWidget::close);
}

void DlgInviteds::operateClearing()
{
    panel->operateClearing(true);
}

void DlgInviteds::operateDeletion()
{
    panel->operateDeletion();
}
