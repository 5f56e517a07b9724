/*
 * Shows PanelSumOwners for the given house and meeting in a window-modal window and forwards
 * clearing to it; deletion is not overridden here.
 */
#include "frmsumowners.h"

#include "QGUIExtenderGui.h"
#include "panelsumowners.h"

#include <QHBoxLayout>

FrmSumOwners::FrmSumOwners(QWidget *parent, const QString &houseCode, const QString &meetingKey)
    : QModMainWindow(parent, 1200, 800)
{
    setObjectName(QStringLiteral("FrmSumOwners"));
    setup(tr("Реестр собственников"));
    setWindowModality(Qt::WindowModal);
    panel = new PanelSumOwners(centralWidget, houseCode, meetingKey);
    mainHLayout->addWidget(panel);
    installFilterOnChildren(this, this);
    moveToCenter();
}

void FrmSumOwners::operateClearing()
{
    panel->operateClearing(true);
}
