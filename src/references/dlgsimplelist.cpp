/*
 * Frames a PanelSimpleList in a window-modal window. The list type, starting code, table prefix
 * and type filter pass unchanged to the panel, which does the work; the window adds the title, the
 * event filter and the forwarding of clear and delete.
 */
#include "dlgsimplelist.h"

#include "QGUIExtenderGui.h"
#include "panelsimplelist.h"

#include <QHBoxLayout>

DlgSimpleList::DlgSimpleList(QWidget *parent, const QString &listType, const QString &initialCode,
                             bool pickerMode, const QString &tablePrefix, const QString &typeFilter)
    : QModMainWindow(parent, 1024, 768)
{
    setupPanel(listType, initialCode, pickerMode, tablePrefix, typeFilter);
    installFilterOnChildren(this, this);
    moveToCenter();
}

void DlgSimpleList::setupPanel(const QString &listType, const QString &initialCode, bool pickerMode,
                               const QString &tablePrefix, const QString &typeFilter)
{
    setup(tr("Мелкие справочники"));
    setWindowModality(Qt::WindowModal);
    panel = new PanelSimpleList(centralWidget, listType, initialCode, pickerMode, tablePrefix,
                                typeFilter);
    mainHLayout->addWidget(panel);
    // The signal's key is not needed for closing; a caller that wants it connects to the panel.
    connect(panel, &PanelSimpleList::rowSaved, this, &QWidget::close);
}

void DlgSimpleList::operateClearing()
{
    panel->operateClearing(true);
}

void DlgSimpleList::operateDeletion()
{
    panel->operateDeletion();
}
