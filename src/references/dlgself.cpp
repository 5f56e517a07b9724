/*
 * Puts a PanelSelf into a window-modal window, which closes on the panel's rowSaved signal and
 * hands clear and delete requests down. The panel is created during construction, before the event
 * filter is installed on the window's children.
 */
#include "dlgself.h"

#include "QGUIExtenderGui.h"
#include "panelself.h"

#include <QHBoxLayout>

DlgSelf::DlgSelf(QWidget *parent, const QString &initialCode, bool pickerMode)
    : QModMainWindow(parent, 1024, 768)
{
    setupPanel(initialCode, pickerMode);
    installFilterOnChildren(this, this);
    moveToCenter();
}

void DlgSelf::setupPanel(const QString &initialCode, bool pickerMode)
{
    setup(tr("Управляющие компании"));
    setWindowModality(Qt::WindowModal);
    panel = new PanelSelf(centralWidget, initialCode, pickerMode);
    mainHLayout->addWidget(panel);
    // Closing deletes the window later, so the rest of the panel's save still runs.
    connect(panel, &PanelSelf::rowSaved, this, &QWidget::close);
}

void DlgSelf::operateClearing()
{
    panel->operateClearing(true);
}

void DlgSelf::operateDeletion()
{
    panel->operateDeletion();
}
