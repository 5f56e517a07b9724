/*
 * Wraps one participant's ballot panel in a window and passes clearing, deletion and closing to
 * that panel, which holds the votes.
 */
#include "dlgownervoiting.h"

#include "QGUIExtenderGui.h"
#include "panelownervoiting.h"

#include <QCloseEvent>
#include <QHBoxLayout>

DlgOwnerVoiting::DlgOwnerVoiting(QWidget *parent, QString meetingKey, QString participantKey)
    : QModMainWindow(parent, 1200, 800)
{
    setObjectName(QStringLiteral("DlgOwnerVoiting"));
    setupPanel(meetingKey, participantKey);
    installFilterOnChildren(this, this);
    moveToCenter();
}

void DlgOwnerVoiting::setupPanel(const QString &meetingKey, const QString &participantKey)
{
    setup(tr("Индивидуальное голосование"));
    setWindowModality(Qt::WindowModal);
    panel = new PanelOwnerVoiting(centralWidget, meetingKey, participantKey);
    mainHLayout->addWidget(panel);
}

void DlgOwnerVoiting::operateClearing()
{
    // Unsaved ticks are settled first; a participant fixed by key is then selected again, so his
    // votes reload.
    panel->operateClearing(true);
}

void DlgOwnerVoiting::operateDeletion()
{
    panel->operateDeletion();
}

void DlgOwnerVoiting::closeEvent(QCloseEvent *event)
{
    // Also true with no participant loaded or a question already open, so closing then proceeds.
    if (!panel->settleUnsavedVotes(true)) {
        event->ignore();
        return;
    }
    QModMainWindow::closeEvent(event);
}
