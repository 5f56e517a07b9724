#ifndef DLGOWNERVOITING_H
#define DLGOWNERVOITING_H

#include "qmodmainwindow.h"

class PanelOwnerVoiting;

// The window "Индивидуальное голосование": the ballot of one participant of a meeting.
class DlgOwnerVoiting : public QModMainWindow
{
    Q_OBJECT
public:
    DlgOwnerVoiting(QWidget *parent, QString meetingKey, QString participantKey);

    PanelOwnerVoiting *panel = nullptr;

    void setupPanel(const QString &meetingKey, const QString &participantKey);

public slots:
    void operateClearing() override;
    void operateDeletion() override;

protected:
    // Ticks not saved are saved or dropped on the user's word; the window stays when the user
    // keeps them.
    void closeEvent(QCloseEvent *event) override;
};

#endif // DLGOWNERVOITING_H
