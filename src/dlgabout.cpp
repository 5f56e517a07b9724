/*
 * Assembles the About window in its constructor: setup runs first, and the panel exists before its
 * button is connected and filters are installed.
 */
#include "dlgabout.h"

#include "QGUIExtenderGui.h"
#include "panelabout.h"

#include <QHBoxLayout>
#include <QPushButton>

DlgAbout::DlgAbout(QWidget *parent)
    : QModMainWindow(parent, 500, 300)
{
    setup(tr("О программе"));
    setWindowModality(Qt::WindowModal);
    panel = new PanelAbout(centralWidget);
    connect(panel->pbOk, &QPushButton::clicked, this, &QWidget::close);
    mainHLayout->addWidget(panel);
    installFilterOnChildren(this, this);
    moveToCenter();
}
