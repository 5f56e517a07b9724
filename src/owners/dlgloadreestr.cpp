/*
 * Wraps PanelLoadReestr in a window-modal window and passes the window's clear and delete commands
 * on to it.
 */
#include "dlgloadreestr.h"

#include "QGUIExtenderGui.h"
#include "panelloadreestr.h"

#include <QHBoxLayout>

DlgLoadReestr::DlgLoadReestr(QWidget *parent)
    : QModMainWindow(parent, 1200, 800)
{
    setObjectName(QStringLiteral("DlgLoadReestr"));
    setup(tr("Загрузка реестра собственников из файла Росреестра"));
    setWindowModality(Qt::WindowModal);
    panel = new PanelLoadReestr(centralWidget);
    mainHLayout->addWidget(panel);
    // Comes after the panel is built, so that its widgets exist when the filter is installed.
    installFilterOnChildren(this, this);
    moveToCenter();
}

void DlgLoadReestr::operateClearing()
{
    panel->operateClearing(true);
}

void DlgLoadReestr::operateDeletion()
{
    panel->operateDeletion();
}
